/*
 * Computes one-electron matrices and their first and second nuclear derivatives over a basis whose
 * functions carry a large (coef1) and a small (coef2) contraction. The moment, overlap and
 * attraction routines form a large and a small block per atom pair, weight the small one by 1/4,
 * and sum the two or keep them apart where a mode asks for it. The derivatives of overlap and
 * kinetic energy instead run the plain routines on basis views with exchanged coefficients and
 * combine the results. The attraction routines share the atom pairs among the nodes and gather the
 * result.
 */
#include "integrals/drivers/dirac_one_electron.h"

#include <cstdio>

#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/one_electron_gradients.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/one_electron/overlap_kinetic.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/hessian_add.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/point_charges.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr const char* kLabel = "One-Electron Integrals";

inline const double* centre(const Basis* basis, int32_t a) { return basis->xyz + 3 * a; }
// Length of a lower triangle with its diagonal, 10 for 4 functions. The cast comes before the
// product because 50000 functions already give 2.5e9, beyond 32 bits.
inline int64_t packed(const Basis* basis) { return static_cast<int64_t>(basis->nfunc) * (basis->nfunc + 1) / 2; }

// The component blocks w + k b of a pair (large, small scalar, then for
// mode 5 the three spin parts): mode 1 places the sum of the first two as
// component 0, modes 2 and 5 each block as its own component.
template <class Place>
void place_components(double* w, int64_t b, int32_t mode, Place&& place) {
  if (mode == 1) {
    // The sum is formed in place, so after mode 1 the large block at w is gone and only the total
    // remains.
    vec_axpy(w, w + b, 1.0, b);
    place(0, w);
    return;
  }
  // Outside mode 1 the mode is also the number of blocks: 2 or 5 of them, b doubles apart.
  for (int32_t k = 0; k < mode; ++k) place(k, w + k * b);
}

// Loads into the second area of every record the Hermite potentials of the
// operators 1, x, y, z, xx, yy, zz, xy, xz, yz (ten sets): for a Hermite
// Gaussian about P, int Lambda_tuv x^a y^b z^c is the (t, u, v) derivative
// with respect to P of the moment of the plain Gaussian.
void load_moment_operators(PrimitivePair* list, int32_t count) {
  const int32_t* map = nullptr;
  eri_cartesian_tables(nullptr, &map, nullptr);
  const auto at = [map](int x, int y, int z) { return map[x + kCartesianMapStride * (y + kCartesianMapStride * z)]; };
  const int unit[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& r = list[k];
    // Number of Hermite components (t, u, v) with t + u + v up to max_order, which is also the
    // distance between two operator sets: max_order = 2 gives 3 * 4 * 5 / 6 = 10. The order must
    // be at least 2, or the second derivatives below would fall outside their set.
    const int64_t n = static_cast<int64_t>(r.max_order + 1) * (r.max_order + 2) * (r.max_order + 3) / 6;
    // f is the integral of the plain Gaussian, the moment of the operator 1. The other entries are
    // f times a polynomial in P or a derivative of it.
    const double f = r.prefactor * kEriInvTwoPi, *P = r.centre;
    double* v = r.second_area;
    // The moments are at most quadratic in P, so nearly all derivatives vanish. Clearing the ten
    // sets first means only the nonzero entries need to be written.
    vec_fill(v, 0.0, 10 * n);
    v[0] = f;
    for (int a = 0; a < 3; ++a) {
      double* x = v + (1 + a) * n;
      x[0] = f * P[a];
      x[at(unit[a][0], unit[a][1], unit[a][2])] = f;
      double* xx = v + (4 + a) * n;
      // The second moment is the squared centre plus the variance 1/(2p) of a Gaussian with
      // exponent p. For P = 3 and p = 2 the value is 9.25 f, its first derivative 6 f and its
      // second 2 f.
      xx[0] = f * (P[a] * P[a] + 0.5 / r.exponent_sum);
      xx[at(unit[a][0], unit[a][1], unit[a][2])] = 2 * f * P[a];
      xx[at(2 * unit[a][0], 2 * unit[a][1], 2 * unit[a][2])] = 2 * f;
    }
    // The order of these pairs fixes sets 7, 8 and 9 as xy, xz and yz. A product of two different
    // coordinates has no variance term, because the Gaussian factorises over the axes.
    const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (int q = 0; q < 3; ++q) {
      const int a = pairs[q][0], b = pairs[q][1];
      double* xy = v + (7 + q) * n;
      xy[0] = f * P[a] * P[b];
      xy[at(unit[a][0], unit[a][1], unit[a][2])] = f * P[b];
      xy[at(unit[b][0], unit[b][1], unit[b][2])] = f * P[a];
      xy[at(unit[a][0] + unit[b][0], unit[a][1] + unit[b][1], unit[a][2] + unit[b][2])] = f;
    }
  }
}

// The moment operators 1 .. operators (x, y, z, xx, yy, zz, xy, xz, yz)
// about the origin for every atom pair j <= i: place(k, i, j, large, b) for
// k = 1 .. operators with the large block and, b doubles later, a quarter of
// the small-component one (zero blocks for pairs without primitive pairs).
template <class Place>
void moment_pair_blocks(const Basis* basis, int operators, double threshold, Place&& place) {
  // The scratch of 20 blocks holds ten operators with a large and a small part each. The ten are
  // evaluated even when the caller wants only the three dipole components, and set 0, the operator
  // 1, is not handed on.
  intd_master_pair_frame(kLabel, basis, 20, IntdPairs::kLowerWithDiagonal, [&](int32_t i, int32_t j, double* w) {
    const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
    IntdPairList p(basis, i, j, 2, 10, threshold);
    if (!p.count) {
      // The blocks are placed even for a pair without primitive pairs, so the target receives
      // zeros there and not leftovers of the scratch.
      vec_fill(w, 0.0, 20 * b);
    } else {
      load_moment_operators(p.list, p.count);
      eri_pair_potential_matrix_dirac(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                      basis->blocks[i], w, p.count, 2, 10, 1);
    }
    // set k: large block at 2 k b, small at (2 k + 1) b
    for (int k = 1; k <= operators; ++k) {
      double* large = w + 2 * k * b;
      vec_scale(large + b, 0.25, b);
      place(k, i, j, large, b);
    }
  });
}

}  // namespace

// Sums the large and small parts and stores nine packed matrices one after another. Operator k
// goes to matrix k - 1, so xx (k = 4) starts at 3 np.
void intd_moments_dirac(double* M, const Basis* basis, double threshold) {
  const int64_t np = packed(basis);
  moment_pair_blocks(basis, 9, threshold, [&](int k, int32_t i, int32_t j, double* large, int64_t b) {
    vec_axpy(large, large + b, 1.0, b);
    intd_place_pair_block(M + (k - 1) * np, large, basis, i, j, 0);
  });
}

// Mode 1 fills three packed matrices, x, y and z. Mode 2 fills six, the three large ones first:
// the small part of y has q = 1 and k = 2 and lands in matrix 3 + 2 - 1 = 4, counted from zero.
void intd_dipole_dirac(double* M, const Basis* basis, int32_t mode, double threshold) {
  intd_check_dirac_mode(mode, "relativistic dipole");
  const int64_t np = packed(basis);
  moment_pair_blocks(basis, 3, threshold, [&](int k, int32_t i, int32_t j, double* large, int64_t b) {
    place_components(large, b, mode,
                     [&](int32_t q, double* x) { intd_place_pair_block(M + (3 * q + k - 1) * np, x, basis, i, j, 0); });
  });
}

// A shallow copy that makes plain kernels contract with the small-component coefficients. Both
// coef1 and its alias are redirected, so that no reader of either one sees the large set. The
// other pointers are still those of the source, which must outlive the view and keeps ownership.
AtomBasis intd_small_component_view(const AtomBasis* a) {
  AtomBasis v = *a;
  v.coef1 = a->coef2;
  v.coef1_alias = a->coef2;
  return v;
}

// Callers run this ahead of their timers and allocations. The message is printed on the master
// only, but the stop is called on each node that finds the bad mode.
void intd_check_dirac_mode(int32_t mode, const char* what, bool spin_parts) {
  if (mode == 1 || mode == 2 || (spin_parts && mode == 5)) return;
  if (run_state.master)
    std::printf("\n %s: unknown relativistic component mode %d (%s)\n", what, mode,
                spin_parts ? "1, 2 or 5" : "1 or 2");
  run_fatal_stop();
}

void intd_overlap_dirac(double* M, const Basis* basis, int32_t mode, double threshold) {
  intd_check_dirac_mode(mode, "relativistic overlap");
  const int64_t np = packed(basis);
  intd_master_pair_frame(kLabel, basis, 2, IntdPairs::kLowerWithDiagonal, [&](int32_t i, int32_t j, double* w) {
    const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
    const AtomBasis sj = intd_small_component_view(basis->blocks[j]);
    const AtomBasis si = intd_small_component_view(basis->blocks[i]);
    oei_kernel_overlap(w, basis->blocks[j], basis->blocks[i], centre(basis, j), centre(basis, i), threshold);
    // (1/4) <grad phi|grad phi> = (1/2) <phi|p^2/2|phi>
    oei_kernel_kinetic(centre(basis, j), centre(basis, i), &sj, &si, w + b, threshold);
    vec_scale(w + b, 0.5, b);
    place_components(w, b, mode, [&](int32_t k, double* x) { intd_place_pair_block(M + k * np, x, basis, i, j, 0); });
  });
}

// Fills a rectangular matrix with nA * nB elements per component, on the master only. The two sets
// differ, so there is no symmetry to use and the loops cover all N * N atom pairs. Both sets must
// describe the same atoms in the same order, because the atom count and both centres are taken
// from basis_b.
void intd_mixed_overlap_dirac(const Basis* basis_a, const Basis* basis_b, double* M, int32_t mode, double threshold) {
  intd_check_dirac_mode(mode, "relativistic mixed overlap");
  tim_section(kLabel, '-');
  if (run_state.master) {
    const int64_t FA = basis_a->max_atom_functions, FB = basis_b->max_atom_functions;
    double* w = mem_take<double>(2 * FA * FB);
    const int32_t N = basis_b->natom, nA = basis_a->nfunc, nB = basis_b->nfunc;
    const int64_t whole = static_cast<int64_t>(nA) * nB;
    const int32_t *offa = basis_a->atom_function_offset, *offb = basis_b->atom_function_offset;
    for (int32_t i = 0; i < N; ++i)
      for (int32_t j = 0; j < N; ++j) {
        const int64_t b = static_cast<int64_t>(offa[j + 1] - offa[j]) * (offb[i + 1] - offb[i]);
        const AtomBasis sj = intd_small_component_view(basis_a->blocks[j]);
        const AtomBasis si = intd_small_component_view(basis_b->blocks[i]);
        const double *A = centre(basis_b, j), *B = centre(basis_b, i);
        oei_kernel_overlap(w, basis_a->blocks[j], basis_b->blocks[i], A, B, threshold);
        oei_kernel_kinetic(A, B, &sj, &si, w + b, threshold);
        vec_scale(w + b, 0.5, b);
        // Component k is a whole rectangle of its own, so mode 2 needs room for 2 nA nB doubles in
        // M.
        place_components(w, b, mode, [&](int32_t k, double* x) {
          vec_block_copy(M + k * whole, x, nA, nB, 1, offa[j], offb[i], offa[j + 1] - offa[j], offb[i + 1] - offb[i],
                         0);
        });
      }
    mem_release(w);
  }
  tim_section(kLabel, '+');
}

// Mode 1 gives one packed matrix, c (k1 + k2) - c^2 k3. Mode 2 gives only the large-small coupling
// as a full nfunc by nfunc matrix, since that coupling is not symmetric, and leaves out the
// small-small term.
void intd_kinetic_dirac(double* M, const Basis* basis, int32_t mode, double threshold) {
  intd_check_dirac_mode(mode, "relativistic kinetic energy");
  const double c = basis->speed_of_light;
  intd_master_pair_frame(kLabel, basis, 3, IntdPairs::kLowerWithDiagonal, [&](int32_t i, int32_t j, double* w) {
    const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
    const AtomBasis sj = intd_small_component_view(basis->blocks[j]);
    const AtomBasis si = intd_small_component_view(basis->blocks[i]);
    const double *A = centre(basis, j), *B = centre(basis, i);
    double *k1 = w, *k2 = w + b, *k3 = w + 2 * b;
    // k1 (rows of i, columns of j) = <phi_i|p^2/2|chi_j>, k2 = <chi_i|p^2/2|phi_j>
    oei_kernel_kinetic(A, B, basis->blocks[j], &si, k1, threshold);
    oei_kernel_kinetic(A, B, &sj, basis->blocks[i], k2, threshold);
    vec_scale(k1, c, b);
    vec_scale(k2, c, b);
    if (mode == 1) {
      oei_kernel_kinetic(A, B, &sj, &si, k3, threshold);
      vec_axpy(k1, k2, 1.0, b);
      // In the Dirac equation the small component carries -2 c^2 times its overlap. That overlap
      // is half of the kinetic block k3, as in intd_overlap_dirac, which leaves -c^2.
      vec_axpy(k1, k3, -c * c, b);
      intd_place_pair_block(M, k1, basis, i, j, 0);
    } else {
      // dense large-small coupling: block (j, i) is k1 transposed, block (i, j) k2
      intd_place_pair_block(M, k1, basis, i, j, -1);
      // For i = j both calls write the same diagonal block. On one atom k2 is the transpose of k1,
      // so the second call repeats the values of the first.
      intd_place_pair_block(M, k2, basis, i, j, 1);
    }
  });
}

void intd_nuclear_attraction_dirac(double* M, const Basis* basis, const Molecule* molecule, int32_t mode,
                                   double threshold) {
  intd_check_dirac_mode(mode, "relativistic nuclear attraction", true);
  tim_section(kLabel, '-');
  // Mode 1 computes two components but stores their sum as one matrix. In modes 2 and 5 each
  // component has its own matrix.
  const int32_t matrices = mode == 1 ? 1 : mode, components = mode == 1 ? 2 : mode;
  // Only the separate matrices are cleared here. In mode 1, M reaches intd_collect_strips as the
  // caller left it.
  if (mode != 1 && run_state.master) vec_fill(M, 0.0, matrices * packed(basis));
  const int64_t nF = static_cast<int64_t>(basis->nfunc) * basis->max_atom_functions;
  const int64_t F2 = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  // One allocation serves three areas: a row strip per matrix, one strip for reading back, and the
  // component blocks of an atom pair. Only strip may be released, because the other two pointers
  // lie inside it.
  double* strip = mem_take<double>((matrices + 1) * nF + components * F2);
  double* readback = strip + matrices * nF;
  double* block = readback + nF;
  const int32_t cycles = intd_row_cycles(basis);
  for (int32_t m = 0; m < cycles; ++m) {
    // Rows are dealt out cyclically. With 5 atoms on 2 nodes, node 0 takes rows 0, 2 and 4 and
    // node 1 takes 1 and 3; in the third cycle node 1 arrives at i = 5 and has no row.
    const int32_t i = m * run_state.nodes + run_state.node;
    if (i < basis->natom) {
      const int64_t ss = intd_row_strip_size(basis, i);
      vec_fill(strip, 0.0, matrices * ss);
      for (int32_t j = 0; j <= i; ++j) {
        IntdPairList p(basis, i, j, 2, 1, threshold);
        if (!p.count) continue;
        // The potentials of the nuclei are accumulated in the pair records first, so the
        // contraction to basis functions runs once per atom pair and not once per nucleus.
        for (int32_t a = 0; a < molecule->natom; ++a)
          eri_point_charges_to_pairs(p.list, molecule->xyz + 3 * a, molecule->nucleus_exponent + a,
                                     molecule->charge + a, p.count, 1, 0);
        eri_pair_potential_matrix_dirac(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                        basis->blocks[i], block, p.count, components, 1, 1);
        const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
        // The weight 1/4 applies to every block after the large one, in mode 5 also to the three
        // spin parts.
        vec_scale(block + b, 0.25, (components - 1) * b);
        intd_spin_blocks_keep_lower(block, b, components, i == j ? intd_atom_functions(basis, i) : 0);
        place_components(block, b, mode,
                         [&](int32_t k, double* x) { intd_strip_pair_block(strip + k * ss, x, basis, i, j, 0); });
      }
    }
    // This stands outside the row test so that a node without a row in this cycle still takes part
    // in the collection.
    intd_collect_strips(M, matrices, strip, readback, basis, m);
  }
  mem_release(strip);
  tim_section(kLabel, '+');
}

// Builds a basis whose first coefficient set is the small one (kind 1) or the sum of both sets
// (kind 2), so that plain routines can be run on it unchanged. Other data are shared with the
// source basis, which must outlive the view. The block table points into this object's own vectors
// and is valid only as long as they are.
IntdBasisView::IntdBasisView(const Basis* basis, int kind) : view_(*basis) {
  const int32_t N = basis->natom;
  heads_.resize(N);
  table_.assign(static_cast<size_t>(N) + 1, nullptr);
  size_t total = 0;
  for (int32_t a = 0; a < N; ++a) total += static_cast<size_t>(basis->blocks[a]->nprim) * basis->blocks[a]->nshell;
  // The full size is set before any pointer into the vector is handed out, since a later growth
  // could move the data and leave the earlier heads dangling. The extra element keeps the vector
  // non-empty.
  sums_.resize(total + 1);
  size_t at = 0;
  for (int32_t a = 0; a < N; ++a) {
    const AtomBasis* b = basis->blocks[a];
    heads_[a] = intd_small_component_view(b);
    if (kind == 2) {
      const size_t ps = static_cast<size_t>(b->nprim) * b->nshell;
      for (size_t k = 0; k < ps; ++k) sums_[at + k] = b->coef1[k] + b->coef2[k];
      heads_[a].coef1 = heads_[a].coef1_alias = sums_.data() + at;
      at += ps;
    }
    table_[a] = &heads_[a];
  }
  // The table has one entry more than there are atoms, and the last one is passed through
  // unchanged from the source.
  table_[N] = basis->blocks[N];
  view_.blocks = table_.data();
}

namespace {

// The kinetically balanced overlap and kinetic energy in terms of the plain
// kinetic-type operator T(x, y) on coefficient views (small: the second set,
// both: the sum of the two sets):
//   S = S_plain + (1/2) T(small)
//   T = c (T(both) - T(large) - T(small)) - c^2 T(small).
// Each term of a derivative quantity (length n, on the master) is one call
// of the plain routine run(out, basis) adding to, or replacing, out.
template <class Overlap, class Kinetic>
void overlap_terms(double* out, int64_t n, const Basis* basis, Overlap&& overlap, Kinetic&& kinetic) {
  const IntdBasisView small(basis, 1);
  std::vector<double> t(static_cast<size_t>(n), 0.0);
  // This call has to precede the addition below: a plain routine may replace out, which would wipe
  // a small-component term added earlier.
  overlap(out, basis);
  // Called on every node that gets here, while the addition is left to the master, where the
  // result is held.
  kinetic(t.data(), small.get());
  if (run_state.master) vec_axpy(out, t.data(), 0.5, n);
}
// T is bilinear, so T(both) = T(large) + T(small) + the two cross terms, and subtracting the pure
// terms leaves the large-small coupling. With plain numbers 2 and 1 in place of the sets, 9 - 4 -
// 1 = 4 = 2 * (2 * 1). The result is added to out, which must hold valid values beforehand.
template <class Kinetic>
void kinetic_terms(double* out, int64_t n, const Basis* basis, Kinetic&& kinetic) {
  const double c = basis->speed_of_light;
  const IntdBasisView small(basis, 1), both(basis, 2);
  std::vector<double> tb(static_cast<size_t>(n), 0.0), tl(tb), ts(tb);
  kinetic(tb.data(), both.get());
  kinetic(tl.data(), basis);
  kinetic(ts.data(), small.get());
  if (run_state.master) {
    vec_axpy(out, tb.data(), c, n);
    vec_axpy(out, tl.data(), -c, n);
    // T(small) enters twice: -c from isolating the cross terms and -c^2 from the small-small term.
    vec_axpy(out, ts.data(), -c - c * c, n);
  }
}

// Packed lower triangle over the 3 natom coordinates, 45 elements for 3 atoms.
int64_t hessian_length(const Basis* basis) {
  const int64_t n3 = 3 * static_cast<int64_t>(basis->natom);
  return n3 * (n3 + 1) / 2;
}

}  // namespace

// W is contracted with the overlap derivatives, including their small-component part, and D with
// the kinetic ones. The kinetic contribution is added to what the overlap terms left in G.
void intd_overlap_kinetic_gradient_dirac(double* G, const double* W, const double* D, const Basis* basis,
                                         double threshold) {
  const int64_t n3 = 3 * static_cast<int64_t>(basis->natom);
  overlap_terms(
      G, n3, basis, [&](double* g, const Basis* b) { intd_overlap_gradient(g, W, b, threshold); },
      [&](double* g, const Basis* b) { intd_kinetic_gradient(g, W, b, threshold); });
  kinetic_terms(G, n3, basis, [&](double* g, const Basis* b) { intd_kinetic_gradient(g, D, b, threshold); });
}

void intd_overlap_hessian_dirac(double* H, const double* W, const Basis* basis, int32_t mode, double threshold) {
  if (mode != 1) {
    if (run_state.master)
      std::printf("\n relativistic overlap second derivatives: unknown relativistic component mode %d (1)\n", mode);
    run_fatal_stop();
  }
  overlap_terms(
      H, hessian_length(basis), basis, [&](double* h, const Basis* b) { intd_overlap_hessian(h, W, b, threshold); },
      [&](double* h, const Basis* b) { intd_kinetic_hessian(h, W, b, threshold); });
}

void intd_kinetic_hessian_dirac(double* H, const double* D, const Basis* basis, double threshold) {
  kinetic_terms(H, hessian_length(basis), basis,
                [&](double* h, const Basis* b) { intd_kinetic_hessian(h, D, b, threshold); });
}

void intd_overlap_derivatives_dirac(double* M, const Basis* basis, int32_t first, int32_t count, double threshold) {
  overlap_terms(
      M, 3 * count * packed(basis), basis,
      [&](double* m, const Basis* b) { intd_overlap_derivatives(m, b, first, count, threshold); },
      [&](double* m, const Basis* b) { intd_kinetic_derivatives(m, b, first, count, threshold); });
}

void intd_kinetic_derivatives_dirac(double* M, const Basis* basis, int32_t first, int32_t count, double threshold) {
  const int64_t n = 3 * count * packed(basis);
  // kinetic_terms only adds, so the matrices have to start at zero.
  if (run_state.master) vec_fill(M, 0.0, n);
  kinetic_terms(M, n, basis,
                [&](double* m, const Basis* b) { intd_kinetic_derivatives(m, b, first, count, threshold); });
}

// Contracts the derivatives of the dipole integrals with a fixed D. P has 3 rows of 3 natom
// values, the row being the dipole component. No nuclear term and no change of sign is applied
// here.
void intd_dipole_derivatives_dirac(double* P, const double* D, const Basis* basis, double threshold) {
  const int64_t N3 = 3 * static_cast<int64_t>(basis->natom);
  if (run_state.master) vec_fill(P, 0.0, 3 * N3);
  // scratch: 12 derivative blocks of each of the ten operators, the density
  intd_master_pair_frame("One-Electron 2nd Derivatives", basis, 121, IntdPairs::kLowerWithDiagonal,
                         [&](int32_t i, int32_t j, double* w) {
    const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
    IntdPairList p(basis, i, j, 3, 10, threshold);
    if (!p.count) return;
    double* Dij = w + 120 * b;
    load_moment_operators(p.list, p.count);
    eri_pair_potential_derivatives_dirac(p.list, centre(basis, j), centre(basis, i), basis->blocks[j],
                                         basis->blocks[i], w, p.count, 10, 1);
    intd_read_pair_block(D, Dij, basis, i, j);
    // Only pairs j <= i are visited, so an off-diagonal pair also stands for its mirror image in
    // the symmetric density.
    if (i != j) vec_scale(Dij, 2.0, b);
    // operator 1 + c (x, y, z), coordinate d of A = atom j (d < 3) or B = atom i
    for (int c = 0; c < 3; ++c)
      for (int d = 0; d < 6; ++d) {
        // Each operator has 12 blocks, a large and a small one for each of 6 coordinates. For c =
        // 1 and d = 4 the large block is 24 + 8 = 32 and the small one 33, and the value goes to
        // the y coordinate of atom i. If i = j, both halves add to the same atom.
        const double* x = w + (12 * (1 + c) + 2 * d) * b;
        const double v = vec_dot(x, Dij, b) + 0.25 * vec_dot(x + b, Dij, b);
        P[c * N3 + 3 * (d < 3 ? j : i) + d % 3] += v;
      }
  });
}

void intd_nuclear_attraction_hessian_dirac(double* H, const double* D, const Basis* basis, const Molecule* molecule,
                                           double threshold) {
  tim_section("One-Electron 2nd Derivatives", '-');
  const int64_t nh = hessian_length(basis);
  const int64_t nF = static_cast<int64_t>(basis->nfunc) * basis->max_atom_functions;
  const int64_t F2 = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  double* strip = mem_take<double>(nF + 2 * F2 + nh);
  double* block = strip + nF;
  // The master adds straight into H and the other nodes into a cleared scratch area. The final sum
  // therefore counts the earlier contents of H exactly once.
  double* h_all = run_state.master ? H : block + 2 * F2;
  if (!run_state.master) vec_fill(h_all, 0.0, nh);
  intd_fit_density_pairs(D, basis, 1, 4, 21, threshold, strip, block, [&](const IntdPairList& p, int32_t i, int32_t j) {
    // the large density and a quarter of the same for the small components
    const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
    vec_copy(block + b, block, b);
    vec_scale(block + b, 0.25, b);
    eri_pair_hessian_hermite_dirac(p.list, nullptr, centre(basis, j), centre(basis, i), basis->blocks[j],
                                   basis->blocks[i], block, p.count, 1, 1);
    // Each nucleus is treated separately because its second derivatives go to its own rows. The 21
    // values are the packed 6 by 6 triangle of the two pair centres; the derivatives for the
    // nucleus follow from translational invariance.
    for (int32_t a = 0; a < molecule->natom; ++a) {
      double v[21];
      eri_point_charge_pair_forces(v, molecule->xyz + 3 * a, p.list, molecule->nucleus_exponent[a],
                                   -molecule->charge[a], p.count, 21);
      eri_hessian_add_two_centre_block(h_all, v, 3 * j, 3 * i, 3 * a);
    }
  });
  msg_transfer(h_all, static_cast<int32_t>(nh), 2, 0, '+');
  mem_release(strip);
  tim_section("One-Electron 2nd Derivatives", '+');
}

void intd_nuclear_attraction_derivatives_dirac(double* M, const Basis* basis, const Molecule* molecule, int32_t first,
                                               int32_t count, double threshold) {
  tim_section("One-Electron 1st Derivatives", '-');
  const int64_t c3 = 3 * count;
  const int64_t nF = static_cast<int64_t>(basis->nfunc) * basis->max_atom_functions;
  const int64_t FF = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  double* work = mem_take<double>((c3 + 1) * nF + (c3 + 18) * FF);
  intd_window_derivatives(
      M, basis, first, count, 3, threshold, work,
      [&](const IntdPairList& p, int32_t a, int32_t alone) {
        eri_point_charges_to_pairs(p.list, molecule->xyz + 3 * a, molecule->nucleus_exponent + a,
                                   molecule->charge + a, p.count, 1, alone);
        return true;
      },
      [&](const IntdPairList& p, int32_t i, int32_t j, double* kernel) {
        // twelve blocks: coordinate d, part 0 (large) and 1 (small); the
        // kernel block of d is part 0 plus a quarter of part 1
        const int64_t b = static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
        // The twelve raw blocks start behind room for six blocks of the largest size, so combining
        // them into kernel never overwrites an input. For d = 2 the inputs are blocks 4 and 5.
        double* twelve = kernel + 6 * FF;
        eri_pair_potential_derivatives_dirac(p.list, centre(basis, j), centre(basis, i), basis->blocks[j],
                                             basis->blocks[i], twelve, p.count, 1, 1);
        for (int d = 0; d < 6; ++d)
          for (int64_t k = 0; k < b; ++k) kernel[d * b + k] = twelve[2 * d * b + k] + 0.25 * twelve[(2 * d + 1) * b + k];
      });
  mem_release(work);
  tim_section("One-Electron 1st Derivatives", '+');
}

void intd_nuclear_attraction_gradient_dirac(double* G, const double* D, const Basis* basis, const Molecule* molecule,
                                            int32_t mode, double threshold) {
  intd_check_dirac_mode(mode, "relativistic nuclear-attraction gradient", false);
  tim_section("One-Electron Gradient", '-');
  const int32_t N = basis->natom, matrices = mode == 1 ? 1 : 2;
  const int64_t nF = static_cast<int64_t>(basis->nfunc) * basis->max_atom_functions;
  const int64_t F2 = static_cast<int64_t>(basis->max_atom_functions) * basis->max_atom_functions;
  double* strip = mem_take<double>(matrices * nF + 2 * F2 + 3 * N);
  double* block = strip + matrices * nF;
  double* g_all = block + 2 * F2;
  // Every node, the master included, collects in scratch here. The summed result is added to G
  // once, which preserves what the caller had there.
  vec_fill(g_all, 0.0, 3 * N);
  intd_fit_density_pairs(D, basis, matrices, 3, 6, threshold, strip, block,
                         [&](const IntdPairList& p, int32_t i, int32_t j) {
                           // the large density and a quarter of the small (mode 1: of the same) one
                           const int64_t b =
                               static_cast<int64_t>(intd_atom_functions(basis, i)) * intd_atom_functions(basis, j);
                           // Mode 1 has one density for both components, so it is copied before
                           // the scaling. In mode 2 the second block already holds the
                           // small-component density.
                           if (mode == 1) vec_copy(block + b, block, b);
                           vec_scale(block + b, 0.25, b);
                           eri_pair_gradient_hermite_dirac(p.list, nullptr, centre(basis, j), centre(basis, i),
                                                           basis->blocks[j], basis->blocks[i], block, p.count, 1, 1);
                           intd_add_nuclear_pair_forces(g_all, nullptr, p.list, p.count, molecule, i, j);
                         });
  msg_transfer(g_all, 3 * N, 2, 0, '+');
  if (run_state.master) vec_axpy(G, g_all, 1.0, 3 * N);
  mem_release(strip);
  tim_section("One-Electron Gradient", '+');
}

}  // namespace kelvane
