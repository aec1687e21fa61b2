// Far-field kernels of the sparse QM path (see the header for the layouts).
#include "qmmodel/sparse_multipoles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "integrals/angular/cart_sph.h"
#include "integrals/angular/coupling.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "mm/coulomb_tensor.h"
#include "molecule/elements.h"
#include "nddo/axial_blocks.h"
#include "qmmodel/bond_frame.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Largest multipole vector (order 3) and Cartesian interaction block.
constexpr int32_t kMaxLength = 20;
constexpr int32_t kMaxBlock = kMaxLength * kMaxLength;

// body(l1, l2, L, x, kept) over the entries of a parameter row in its order;
// x the entry's weight (1 for L = 0 without the flag), kept false where the
// entry adds nothing for order t.
template <class Body>
void walk_row(const double* row, int32_t l2_limit, int32_t l1_limit, int32_t t, int32_t mixed, Body body) {
  // The position in the row advances for each (l1, l2, L), including triples skipped below, so an
  // entry's place depends on the limits alone. Without the flag and with l1_limit = 1 the order is
  // (0,0,0), (1,0,1), (1,1,0), (1,1,2). qm_max_multipole_order repeats these loops and must keep
  // the same order.
  int32_t index = 0;
  for (int32_t l1 = 0; l1 <= l1_limit; ++l1)
    for (int32_t l2 = 0; l2 <= (mixed ? l2_limit : l1); ++l2)
      for (int32_t L = std::abs(l1 - l2); L <= l1 + l2; L += 2, ++index) {
        // A null row reads as zeros. Without the flag the L = 0 entries still pass, since their
        // weight does not come from the row; with the flag nothing is left.
        const double value = row != nullptr ? row[index] : 0.0;
        if (L == 0 && mixed) continue;
        // L = 0 arises only for l1 = l2. Its weight is fixed at 1, so a stored value there is
        // ignored.
        const double x = L == 0 ? 1.0 : value;
        // With t = -1 even L = 0 is dropped, so an atom without moments never reaches the body.
        if (L > t || x == 0.0) continue;
        body(l1, l2, L, x);
      }
}

// Parameter slot of an element with the highest angular momenta of its function sets 1 and 2; a
// negative limit stands for an empty set.
struct AtomSlot {
  int32_t slot, l1, l2;
};

AtomSlot atom_slot(QmData* data, const int32_t* z, int32_t i) {
  const int32_t slot = qm_slot_of(data, z[i]);
  return AtomSlot{slot, qm_slot_l(data, 1, slot), qm_slot_l(data, 2, slot)};
}

// The row and limits of an atom's moments: "qa" with L1 twice, or "q1a"
// with L2 (inner) and L1 (outer).
struct MomentRow {
  // May be null; walk_row and qm_max_multipole_order both handle that case.
  const double* row;
  int32_t inner, outer;
};

// Without the flag both indices run over set 1, so inner equals outer and the walk covers only l2
// <= l1. With the flag the two sets differ and the full l1 by l2 rectangle is walked.
MomentRow moment_row(QmData* data, const AtomSlot& a, int32_t mixed) {
  if (mixed) return MomentRow{qm_element_values(data, kQmQ1a, a.slot), a.l2, a.l1};
  return MomentRow{qm_element_values(data, kQmQa, a.slot), a.l1, a.l1};
}

// Number of functions in shells 0 to l: 1, 4, 9, 16 for l = 0 to 3, and 0 for an empty set. Shell
// l therefore starts at index l * l, which the block addressing below relies on.
inline int32_t functions(int32_t l) { return l < 0 ? 0 : (l + 1) * (l + 1); }

// The interaction kernels divide by powers of the distance, which is zero for an atom with itself,
// so such an entry ends the run. The message counts atoms from 1.
[[noreturn]] void self_entry(const char* what, int32_t i) {
  run_fatal_stop_printf(" %s: the atom-pair pattern pairs atom %d with itself.\n", what, i + 1);
}

}  // namespace

// Highest order an atom's row can produce, or -1 for none. A null row gives -1 with or without the
// flag, and passing that on as t switches off the L = 0 terms of walk_row too.
int32_t qm_max_multipole_order(const double* row, int32_t inner_limit, int32_t outer_limit, int32_t mixed) {
  int32_t t = -1, index = 0;
  if (row == nullptr) return t;
  for (int32_t l1 = 0; l1 <= outer_limit; ++l1)
    for (int32_t l2 = 0; l2 <= (mixed ? inner_limit : l1); ++l2)
      for (int32_t L = std::abs(l1 - l2); L <= l1 + l2; L += 2, ++index) {
        const double x = row[index];
        // Without the flag any entry guarantees order 0, whatever its value, because the charge
        // term has weight 1. With the limits at 1, the row {0, 0, 0, 0.3} gives 2, from (1,1,2),
        // and an all-zero row gives 0. With the flag an all-zero row gives -1, as L = 0 is not
        // used there.
        if (x != 0.0 && L > 0)
          t = std::max(t, L);
        else if (!mixed)
          t = std::max(t, 0);
      }
  return t;
}

// Contracts each (l1, l2) sub-block with the coupling coefficients to 2L + 1 spherical components,
// scales them by the row weight and expands them to Cartesian form. Results are added, so the
// caller must clear moments first if it wants only this block's share.
void qm_atom_multipoles_from_block(double* moments, const double* block, const double* row, int32_t l2_limit,
                                   int32_t l1_limit, int32_t t, int32_t mixed) {
  const int32_t columns = functions(mixed ? l2_limit : l1_limit);
  // 7 = 2 * 3 + 1, so these buffers hold l1, l2 and L up to 3; cart holds the 10 Cartesian
  // components of order 3.
  double C[7 * 7 * 7], q[7], cart[10];
  walk_row(row, l2_limit, l1_limit, t, mixed, [&](int32_t l1, int32_t l2, int32_t L, double x) {
    const int32_t c1 = 2 * l1 + 1, c2 = 2 * l2 + 1;
    ang_coupling_block(C, l1, l2, L);
    // Without the flag the walk visits only l2 <= l1. The factor 2 stands in for the mirrored
    // sub-block, which is not read, so the block has to be symmetric.
    const double f = (!mixed && l1 != l2) ? 2.0 * x : x;
    for (int32_t M = 0; M < 2 * L + 1; ++M) {
      double sum = 0.0;
      for (int32_t m1 = 0; m1 < c1; ++m1)
        for (int32_t m2 = 0; m2 < c2; ++m2)
          sum += C[m1 + c1 * (m2 + c2 * M)] * block[int64_t{l1 * l1 + m1} * columns + l2 * l2 + m2];
      q[M] = f * sum;
    }
    ang_cart_sph_block(cart, q, L, kSphBackward);
    // Orders are stored one after another: order L starts at L(L+1)(L+2)/6 and has (L+1)(L+2)/2
    // components. For L = 2 that is offset 4 and length 6, so indices 4 to 9.
    vec_axpy(moments + L * (L + 1) * (L + 2) / 6, cart, 1.0, (L + 1) * (L + 2) / 2);
  });
}

// Transpose of qm_atom_multipoles_from_block: it projects the Cartesian potential to spherical
// components and spreads them over the block with the same coefficients and weights. Both must use
// the same row, limits and t, or the potential no longer matches the moments.
void qm_add_multipole_potential_to_block(double* block, const double* potential, const double* row, int32_t l2_limit,
                                         int32_t l1_limit, int32_t t, int32_t mixed) {
  const int32_t columns = functions(mixed ? l2_limit : l1_limit);
  double C[7 * 7 * 7], v[7];
  walk_row(row, l2_limit, l1_limit, t, mixed, [&](int32_t l1, int32_t l2, int32_t L, double x) {
    const int32_t c1 = 2 * l1 + 1, c2 = 2 * l2 + 1;
    ang_coupling_block(C, l1, l2, L);
    ang_cart_sph_block(const_cast<double*>(potential) + L * (L + 1) * (L + 2) / 6, v, L, kSphForward);
    for (int32_t m1 = 0; m1 < c1; ++m1)
      for (int32_t m2 = 0; m2 < c2; ++m2) {
        double sum = 0.0;
        for (int32_t M = 0; M < 2 * L + 1; ++M) sum += C[m1 + c1 * (m2 + c2 * M)] * v[M];
        double& e = block[int64_t{l1 * l1 + m1} * columns + l2 * l2 + m2];
        // No factor 2 here, unlike in the moments: each of the two mirrored elements receives the
        // plain weight.
        e += x * sum;
        // The mirror element is assigned, not incremented, so the block must be symmetric on entry
        // or its upper part is lost. When several L belong to one shell pair, such as L = 1 and 3
        // for l1 = 2, l2 = 1, the last copy carries the full sum.
        if (!mixed && l1 != l2) block[int64_t{l2 * l2 + m2} * columns + l1 * l1 + m1] = e;
      }
  });
}

// ------------------------------------------------------------ shell weights
void qm_weighted_shell_trace(double* s, const double* block, const double* ag6, int32_t l1) {
  // An element without these weights contributes nothing, and s keeps its value.
  if (ag6 == nullptr) return;
  const int32_t n = functions(l1);
  for (int32_t l = 0; l <= l1; ++l) {
    double sum = 0.0;
    // Diagonal elements of shell l: for l = 1 these are k = 1, 2, 3. The weight is read from the
    // odd positions of ag6, so l = 0, 1, 2 use entries 1, 3 and 5.
    for (int32_t k = l * l; k < (l + 1) * (l + 1); ++k) sum += block[int64_t{k} * n + k];
    *s += ag6[2 * l + 1] * sum;
  }
}

// Transpose of qm_weighted_shell_trace: the atom's single value is spread over the diagonal with
// the same shell weights. Off-diagonal elements stay unchanged.
void qm_add_weighted_shell_diagonal(double* block, const double* s, const double* ag6, int32_t l1) {
  if (ag6 == nullptr) return;
  const int32_t n = functions(l1);
  for (int32_t l = 0; l <= l1; ++l)
    for (int32_t k = l * l; k < (l + 1) * (l + 1); ++k) block[int64_t{k} * n + k] += ag6[2 * l + 1] * *s;
}

// Same sum as qm_weighted_shell_trace, but for a vector with one value per function; a vector
// holding the block's diagonal gives the same result.
void qm_weighted_shell_sum(double* s, const double* vector, const double* ag6, int32_t l1) {
  if (ag6 == nullptr) return;
  for (int32_t l = 0; l <= l1; ++l) {
    double sum = 0.0;
    for (int32_t k = l * l; k < (l + 1) * (l + 1); ++k) sum += vector[k];
    *s += ag6[2 * l + 1] * sum;
  }
}

void qm_add_weighted_shell_value(double* vector, const double* s, const double* ag6, int32_t l1) {
  if (ag6 == nullptr) return;
  for (int32_t l = 0; l <= l1; ++l)
    for (int32_t k = l * l; k < (l + 1) * (l + 1); ++k) vector[k] += ag6[2 * l + 1] * *s;
}

// ------------------------------------------------------------ interactions
void qm_multipole_interaction_cartesian(double* out, const double* xA, const double* xB, int32_t a, int32_t b,
                                        int32_t order) {
  // A negative order on either side leaves out untouched, so callers must not read the matrix in
  // that case.
  if (a < 0 || b < 0) return;
  const double R[3] = {xA[0] - xB[0], xA[1] - xB[1], xA[2] - xB[2]};
  mm0_build_multipole_interaction_cart(out, R, a, b, order);
}

// Assembles the matrix from one small block per (lB, lA). Rows run over the functions of B and
// columns over those of A, so each block row is copied separately to the wider row stride.
void qm_multipole_interaction_sh_matrix(double* out, const double* xA, const double* xB, int32_t LA, int32_t LB) {
  if (LA < 0 || LB < 0) return;
  const double R[3] = {xA[0] - xB[0], xA[1] - xB[1], xA[2] - xB[2]};
  const int32_t columns = functions(LA);
  // 49 = 7 * 7 limits both orders to 3.
  double block[49];
  for (int32_t lB = 0; lB <= LB; ++lB)
    for (int32_t lA = 0; lA <= LA; ++lA) {
      mm0_build_multipole_interaction_sh(block, R, lA, lB, 0);
      for (int32_t mB = 0; mB < 2 * lB + 1; ++mB)
        vec_copy(out + int64_t{lB * lB + mB} * columns + lA * lA, block + mB * (2 * lA + 1), 2 * lA + 1);
    }
}

// Fills the same row and column layout as qm_multipole_interaction_sh_matrix, but builds each
// block in a frame along the bond and rotates it back.
void qm_multipole_interaction_sh_axial(double* out, const double* xA, const double* xB, int32_t LA, int32_t LB) {
  if (LA < 0 || LB < 0) return;
  const double d[3] = {xA[0] - xB[0], xA[1] - xB[1], xA[2] - xB[2]};
  double r;
  qm_eval_distance(&r, nullptr, nullptr, d, 0);
  QmBondRotations rot;
  // One set of rotations up to the larger order serves both sides of every block.
  qm_bond_rotations(&rot, d, std::max(LA, LB), 0);
  const int32_t columns = functions(LA);
  double axial[49], block[49], v[4];
  for (int32_t lB = 0; lB <= LB; ++lB)
    for (int32_t lA = 0; lA <= LA; ++lA) {
      // Radial factor of the multipole interaction: 1/r for two charges, r^-3 for two dipoles. The
      // same value is handed over for each m up to min(lA, lB), at most 3 with v[4].
      const double value = std::pow(r, -(lA + lB + 1));
      for (int32_t m = 0; m <= std::min(lA, lB); ++m) v[m] = value;
      nddo_axial_interaction_matrix(axial, v, lA, lB);
      qm_rotate_block_pair(block, rot.rotation[lB], axial, rot.rotation[lA], lB, lA, 0);
      for (int32_t mB = 0; mB < 2 * lB + 1; ++mB)
        vec_copy(out + int64_t{lB * lB + mB} * columns + lA * lA, block + mB * (2 * lA + 1), 2 * lA + 1);
    }
}

// Depends on the squared distance only, so the order of the two points does not matter and no root
// is taken. For r = 2, r2 = 4 and the result is -1/64. The points must not coincide.
void qm_eval_inverse_r6(double* out, const double* xA, const double* xB) {
  const double dx = xA[0] - xB[0], dy = xA[1] - xB[1], dz = xA[2] - xB[2];
  const double r2 = dx * dx + dy * dy + dz * dz;
  *out = -1.0 / (r2 * r2 * r2);
}

// ------------------------------------------------------------ per atom
int64_t qm_sparse_multipole_orders(int32_t* t, const int32_t* z, QmData* data, int32_t mixed, int32_t n) {
  // Sum of the per-atom vector lengths, which gives the size of one contiguous store for all
  // moments.
  int64_t total = 0;
  for (int32_t i = 0; i < n; ++i) {
    const AtomSlot a = atom_slot(data, z, i);
    const MomentRow r = moment_row(data, a, mixed);
    t[i] = qm_max_multipole_order(r.row, r.inner, r.outer, mixed);
    // The pair kernels use fixed buffers for order 3 (20 components), so a higher order has to
    // stop here, before they run. The t filled in this loop is what the later steps expect.
    if (t[i] > 3)
      run_fatal_stop_printf(
          " The QM parameters \"%s\" of element %s ask for multipoles of order %d; the sparse QM theories support "
          "orders up to 3.\n",
          mixed ? "q1a" : "qa", mol_element_symbol(z[i]), t[i]);
    total += qm_multipole_length(t[i]);
  }
  return total;
}

void qm_sparse_atom_multipoles(double** moments, double** blocks, const int32_t* t, const int32_t* z, QmData* data,
                               int32_t mixed, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const MomentRow r = moment_row(data, atom_slot(data, z, i), mixed);
    // Adds to moments[i]; t[i] must come from qm_sparse_multipole_orders with the same flag, since
    // the row is walked again with it.
    qm_atom_multipoles_from_block(moments[i], blocks[i], r.row, r.inner, r.outer, t[i], mixed);
  }
}

void qm_sparse_add_multipole_potentials(double** blocks, double** potentials, const int32_t* t, const int32_t* z,
                                        QmData* data, int32_t mixed, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const MomentRow r = moment_row(data, atom_slot(data, z, i), mixed);
    qm_add_multipole_potential_to_block(blocks[i], potentials[i], r.row, r.inner, r.outer, t[i], mixed);
  }
}

void qm_sparse_weighted_shell_traces(double* s, double** blocks, const int32_t* z, QmData* data, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const AtomSlot a = atom_slot(data, z, i);
    qm_weighted_shell_trace(s + i, blocks[i], qm_element_values(data, kQmAg6, a.slot), a.l1);
  }
}

void qm_sparse_add_weighted_shell_diagonals(double** blocks, const double* s, const int32_t* z, QmData* data,
                                            int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const AtomSlot a = atom_slot(data, z, i);
    qm_add_weighted_shell_diagonal(blocks[i], s + i, qm_element_values(data, kQmAg6, a.slot), a.l1);
  }
}

void qm_sparse_weighted_shell_sums(double* s, const double* vector, const int32_t* z, QmData* data, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const AtomSlot a = atom_slot(data, z, i);
    qm_weighted_shell_sum(s + i, vector, qm_element_values(data, kQmAg6, a.slot), a.l1);
    // The vector holds the atoms back to back, so it advances by the atom's function count even
    // when the element has no weights and nothing was summed.
    vector += functions(a.l1);
  }
}

void qm_sparse_add_weighted_shell_values(double* vector, const double* s, const int32_t* z, QmData* data, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const AtomSlot a = atom_slot(data, z, i);
    qm_add_weighted_shell_value(vector, s + i, qm_element_values(data, kQmAg6, a.slot), a.l1);
    // Same stepping as in qm_sparse_weighted_shell_sums, so both can work on vectors of one
    // layout.
    vector += functions(a.l1);
  }
}

// ------------------------------------------------------------ per pair
void qm_sparse_multipole_potentials(double** V, double** M, const double* xyz, const int32_t* tV, const int32_t* tM,
                                    const int32_t* columns, const int32_t* row_starts, int32_t n) {
  double T[kMaxBlock];
  // Each entry handles both directions, so the pattern must list an unordered pair once; listing
  // (i, j) and (j, i) would count it twice.
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t j = columns[k];
      if (j == i) self_entry("Sparse multipole potentials", i);
      const double *xi = xyz + 3 * i, *xj = xyz + 3 * j;
      qm_multipole_interaction_cartesian(T, xj, xi, tV[j], tM[i], 0);
      // Direction 1 applies the transpose: T has the moments of i as rows and the potential at j
      // as columns, and V[j] is added to.
      vec_matrix_vector(T, M[i], V[j], qm_multipole_length(tV[j]), qm_multipole_length(tM[i]), 1, 1.0, 1.0);
      // The same matrix serves the other direction when the orders match.
      if (tM[j] != tV[j] || tV[i] != tM[i]) qm_multipole_interaction_cartesian(T, xj, xi, tM[j], tV[i], 0);
      // Direction -1 applies T as stored: rows are now the potential at i, columns the moments of
      // j. This holds for the reused matrix as well as the rebuilt one.
      vec_matrix_vector(T, M[j], V[i], qm_multipole_length(tV[i]), qm_multipole_length(tM[j]), -1, 1.0, 1.0);
    }
}

// Serves two potential sets of different orders from one set of moments with a single matrix per
// pair. V1 may be null, and t1 is then not read.
void qm_sparse_multipole_potentials_two(double** V0, const int32_t* t0, double** V1, const int32_t* t1, double** M,
                                        const int32_t* tM, const double* xyz, const int32_t* columns,
                                        const int32_t* row_starts, int32_t n) {
  double T[kMaxBlock];
  // Potential vector v (length lv) += the rows (or columns) of T that it needs.
  auto top = [](int32_t a, int32_t b, int32_t c) { return std::max(a, std::max(b, c)); };
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t j = columns[k];
      if (j == i) self_entry("Sparse multipole potentials", i);
      // Highest order needed at each atom, as potential or as moment. With t0[j] = 0, t1[j] = 2
      // and tM[j] = 1, aj is 2, and the smaller orders use the leading part of the same rows and
      // columns.
      const int32_t aj = top(t0[j], V1 ? t1[j] : -1, tM[j]), bi = top(t0[i], V1 ? t1[i] : -1, tM[i]);
      // Skips the pair when one side takes no part at all or when neither atom has moments to act
      // as a source.
      if (aj < 0 || bi < 0 || (tM[i] < 0 && tM[j] < 0)) continue;
      // T: rows the components at i (order bi), columns those at j (order aj);
      // between two charges 1/r.
      if (aj == 0 && bi == 0) {
        const double* a = xyz + 3 * i;
        const double* b = xyz + 3 * j;
        T[0] = 1.0 / std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                               (a[2] - b[2]) * (a[2] - b[2]));
      } else {
        qm_multipole_interaction_cartesian(T, xyz + 3 * j, xyz + 3 * i, aj, bi, 0);
      }
      // The row stride follows aj, the order T was built with, not the shorter lengths used in the
      // loops below.
      const int32_t stride = qm_multipole_length(aj);
      const int32_t mi = qm_multipole_length(tM[i]), mj = qm_multipole_length(tM[j]);
      const int32_t lj0 = qm_multipole_length(t0[j]), li0 = qm_multipole_length(t0[i]);
      const int32_t lj1 = V1 ? qm_multipole_length(t1[j]) : 0, li1 = V1 ? qm_multipole_length(t1[i]) : 0;
      // The potential at j from the moments at i (u), at i from those at j
      // (w), each formed once for both vectors.
      const int32_t lj = std::max(lj0, lj1), li = std::max(li0, li1);
      // u is summed up over the rows of T and must start at zero; w is assigned one element at a
      // time and needs no start value.
      double u[kMaxLength] = {}, w[kMaxLength];
      for (int32_t r = 0; r < mi; ++r) {
        const double m = M[i][r];
        const double* row = T + int64_t{r} * stride;
        for (int32_t c = 0; c < lj; ++c) u[c] += row[c] * m;
      }
      for (int32_t r = 0; r < li; ++r) {
        const double* row = T + int64_t{r} * stride;
        double sum = 0.0;
        for (int32_t c = 0; c < mj; ++c) sum += row[c] * M[j][c];
        w[r] = sum;
      }
      // Lower orders come first in the vectors, so each output takes only the leading part of u or
      // w that its own order covers.
      for (int32_t c = 0; c < lj0; ++c) V0[j][c] += u[c];
      for (int32_t r = 0; r < li0; ++r) V0[i][r] += w[r];
      for (int32_t c = 0; c < lj1; ++c) V1[j][c] += u[c];
      for (int32_t r = 0; r < li1; ++r) V1[i][r] += w[r];
    }
}

void qm_sparse_add_multipole_gradient(double* gradient, double** A, double** B, const double* xyz, const int32_t* tA,
                                      const int32_t* tB, const int32_t* columns, const int32_t* row_starts, double c,
                                      int32_t n) {
  // Room for four matrices: the interaction itself, then its x, y and z derivatives.
  double T[4 * kMaxBlock], y[kMaxLength];
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t j = columns[k];
      if (j == i) self_entry("Sparse multipole gradient", i);
      const double *xi = xyz + 3 * i, *xj = xyz + 3 * j;
      // Derivative of the pair term with respect to x_j, collected from both directions before c
      // is applied. If A and B are the same moments, the two directions are equal and g holds
      // twice the pair's derivative.
      double g[3] = {0.0, 0.0, 0.0};
      // B_j . T^T A_i, T of (x_j, x_i) with rows tA[i] and columns tB[j].
      int32_t rows = qm_multipole_length(tA[i]), cols = qm_multipole_length(tB[j]);
      qm_multipole_interaction_cartesian(T, xj, xi, tB[j], tA[i], 1);
      for (int32_t q = 0; q < 3 && rows > 0 && cols > 0; ++q) {
        // q + 1 skips the undifferentiated matrix at the front. The final factor 0.0 makes y
        // overwritten rather than added to, so one buffer serves all three components.
        vec_matrix_vector(T + (q + 1) * rows * cols, A[i], y, cols, rows, 1, 1.0, 0.0);
        g[q] += vec_dot(B[j], y, cols);
      }
      // B_i . T A_j, T of (x_j, x_i) with rows tB[i] and columns tA[j].
      if (tA[j] != tB[j] || tB[i] != tA[i]) qm_multipole_interaction_cartesian(T, xj, xi, tA[j], tB[i], 1);
      // The lengths change roles for the second direction and must be reset even when T is reused,
      // as they also locate the derivative matrices.
      rows = qm_multipole_length(tB[i]);
      cols = qm_multipole_length(tA[j]);
      for (int32_t q = 0; q < 3 && rows > 0 && cols > 0; ++q) {
        vec_matrix_vector(T + (q + 1) * rows * cols, A[j], y, rows, cols, -1, 1.0, 0.0);
        g[q] += vec_dot(B[i], y, rows);
      }
      for (int32_t q = 0; q < 3; ++q) {
        // The interaction depends only on x_j - x_i, so atom i receives the exact opposite and the
        // pair adds no net force.
        gradient[3 * j + q] += c * g[q];
        gradient[3 * i + q] -= c * g[q];
      }
    }
}

namespace {

// Spherical (L^2 on) <-> Cartesian (L(L+1)(L+2)/6 on) vectors of order t:
// moments expand (cart = U sph), potentials project (sph = U^T cart).
void spherical_to_cartesian(double* cart, const double* sph, int32_t t) {
  // Order L moves from offset L * L with 2L + 1 values to the longer Cartesian range. With t = -1
  // nothing is written, and cart keeps its old contents.
  for (int32_t L = 0; L <= t; ++L)
    ang_cart_sph_block(cart + L * (L + 1) * (L + 2) / 6, const_cast<double*>(sph) + L * L, L, kSphBackward);
}
void add_cartesian_to_spherical(double* sph, const double* cart, int32_t t) {
  double v[7];
  for (int32_t L = 0; L <= t; ++L) {
    ang_cart_sph_block(const_cast<double*>(cart) + L * (L + 1) * (L + 2) / 6, v, L, kSphForward);
    // Adds to sph, so the contributions of successive pairs build up in the caller's vector.
    vec_axpy(sph + L * L, v, 1.0, 2 * L + 1);
  }
}

}  // namespace

void qm_sparse_multipole_potentials_sh(double** V, double** M, const double* xyz, const int32_t* tV, const int32_t* tM,
                                       const int32_t* columns, const int32_t* row_starts, int32_t n) {
  double mi[kMaxLength], mj[kMaxLength], vi[kMaxLength], vj[kMaxLength];
  double* mp[2] = {mi, mj};
  double* vp[2] = {vi, vj};
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t j = columns[k];
      if (j == i) self_entry("Sparse multipole potentials", i);
      // The pair alone as a two-atom Cartesian problem: atom 0 = i, 1 = j.
      const double x[6] = {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], xyz[3 * j], xyz[3 * j + 1], xyz[3 * j + 2]};
      // A two-atom pattern: row 0 is empty and row 1 holds the single entry 0, so the pair is
      // visited once, as (1, 0).
      const int32_t t_v[2] = {tV[i], tV[j]}, t_m[2] = {tM[i], tM[j]}, one[1] = {0}, starts[3] = {0, 0, 1};
      spherical_to_cartesian(mi, M[i], tM[i]);
      spherical_to_cartesian(mj, M[j], tM[j]);
      // The Cartesian kernel adds to its output, so the buffers are cleared for each pair;
      // otherwise earlier pairs would be added to V again.
      vec_fill(vi, 0.0, kMaxLength);
      vec_fill(vj, 0.0, kMaxLength);
      qm_sparse_multipole_potentials(vp, mp, x, t_v, t_m, one, starts, 2);
      add_cartesian_to_spherical(V[i], vi, tV[i]);
      add_cartesian_to_spherical(V[j], vj, tV[j]);
    }
}

// Gives the potentials directly from spherical matrices, without the Cartesian detour of
// qm_sparse_multipole_potentials_sh. Outputs are added to, and each unordered pair must appear
// once.
void qm_sparse_multipole_potentials_sh_direct(double** V, double** M, const double* xyz, const int32_t* tV,
                                              const int32_t* tM, const int32_t* columns, const int32_t* row_starts,
                                              int32_t n) {
  // 16 = (3 + 1)^2 spherical components per side, enough for order 3.
  double T[16 * 16];
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t j = columns[k];
      if (j == i) self_entry("Sparse multipole potentials", i);
      const double *xi = xyz + 3 * i, *xj = xyz + 3 * j;
      // Rows the moments of i, columns the potential of j.
      qm_multipole_interaction_sh_matrix(T, xj, xi, tV[j], tM[i]);
      vec_matrix_vector(T, M[i], V[j], functions(tV[j]), functions(tM[i]), 1, 1.0, 1.0);
      // Built anew for the second direction, with the orders of j's moments as columns and of i's
      // potential as rows.
      qm_multipole_interaction_sh_matrix(T, xj, xi, tM[j], tV[i]);
      vec_matrix_vector(T, M[j], V[i], functions(tV[i]), functions(tM[j]), -1, 1.0, 1.0);
    }
}

void qm_sparse_r6_potentials(double* v, const double* s, const double* xyz, const int32_t* columns,
                             const int32_t* row_starts, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t j = columns[k];
      if (j == i) self_entry("Sparse R^-6 potentials", i);
      double x;
      qm_eval_inverse_r6(&x, xyz + 3 * j, xyz + 3 * i);
      // The kernel is symmetric in the two atoms, so one value serves both directions; v is added
      // to, not cleared.
      v[j] += s[i] * x;
      v[i] += x * s[j];
    }
}

// Gradient of the sum of -s_i s_j r^-6 over the pairs, with the values s held fixed. Each
// unordered pair must be listed once.
void qm_sparse_add_r6_gradient(double* gradient, const double* s, const double* xyz, const int32_t* columns,
                               const int32_t* row_starts, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t j = columns[k];
      if (j == i) self_entry("Sparse R^-6 gradient", i);
      const double d[3] = {xyz[3 * i] - xyz[3 * j], xyz[3 * i + 1] - xyz[3 * j + 1], xyz[3 * i + 2] - xyz[3 * j + 2]};
      const double r2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
      // d/dR_i of -s_i s_j r^-6 = 6 s_i s_j r^-8 (R_i - R_j).
      const double f = 6.0 * s[i] * s[j] / (r2 * r2 * r2 * r2);
      // For s_i = s_j = 1 at distance 2 along x, r2 = 4, f = 6/256 and the x component is 2f =
      // 0.046875, which equals 6/r^7. The opposite signs keep the sum over both atoms at zero.
      for (int32_t c = 0; c < 3; ++c) {
        gradient[3 * i + c] += f * d[c];
        gradient[3 * j + c] -= f * d[c];
      }
    }
}

}  // namespace kelvane
