// Pair, angle and coordination term families of the MM model.
#include "mm/mm_terms.h"

#include "mm/mm0_kernels.h"
#include "mm/mm_data.h"
#include "mm/mm_kernels.h"

namespace kelvane {

namespace {

int32_t packed_pair(int32_t a, int32_t b) { return a >= b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a; }
int32_t block_size(int32_t order) { return order <= 0 ? 1 : order == 1 ? 4 : 10; }
double harmonic_mean(double x, double y) { return mm_mean_exponent(x, y); }

// Column indices of the rows read here.
enum : int32_t { kFaS = 0, kFaAp = 1, kFaOp = 2, kFaAe = 3, kFaCe = 4, kFaR0 = 5 };
enum : int32_t { kQaCq = 0, kQaQ = 1, kQaA = 2, kQaB = 3 };
enum : int32_t { kEbB0 = 0, kEbB1 = 1, kEbB2 = 2, kEbA = 3, kEbO = 4, kEbCe = 5, kEbAe = 6 };
enum : int32_t { kUbC = 0, kUbA = 2, kUbO = 3 };

}  // namespace

int32_t mm_bond_class(const MmData* mmdata, int32_t g1, int32_t g2, int32_t position) {
  const int32_t* offsets = mm_table(mmdata, kMmSlotPairOffsets);
  const int32_t G = mmdata->G;
  const int32_t p = packed_pair(g1, g2);
  if (position > 0) {
    if (offsets[p] + position - 1 >= offsets[p + 1]) return -1;
    return offsets[p] + position - 1;
  }
  return offsets[G * (G + 1) / 2] + p;
}

const double* mm_row_at(const MmData* mmdata, int32_t kind, int32_t index) {
  if (index < 0 || mmdata->rows[kind] <= 0) return nullptr;
  const int32_t row = mm_lookup(mmdata, kind)[index];
  return row < 0 ? nullptr : reinterpret_cast<const double*>(mm_row(mmdata, kind, row));
}

const double* mm_pair_row(const MmData* mmdata, int32_t kind, int32_t ci, int32_t cj, int32_t position) {
  if (position < 0) return nullptr;
  const int32_t c = mm_bond_class(mmdata, ci, cj, position);
  if (c < 0) return nullptr;
  return mm_row_at(mmdata, kind, mm_term_kind(nullptr, kind)->flag ? mm_directed_code(c, ci, cj) : c);
}

void mm_add_pair_block(double* energy, double* gradient, double* hessian, const double* block,
                       double x, int32_t a, int32_t b, int32_t order) {
  if (energy) *energy += x * block[0];
  if (order >= 1 && gradient)
    for (int c = 0; c < 3; ++c) {
      gradient[3 * a + c] += x * block[1 + c];
      gradient[3 * b + c] -= x * block[1 + c];
    }
  if (order >= 2 && hessian) {
    mm0_hess_add_sym_block_scaled(hessian, block + 4, x, a, a);
    mm0_hess_add_sym_block_scaled(hessian, block + 4, x, b, b);
    mm0_hess_add_sym_block_scaled(hessian, block + 4, -x, a, b);
  }
}

void mm_add_angle_block(double* energy, double* gradient, double* hessian, const double* block,
                        double x, int32_t A, int32_t F, int32_t Z, int32_t order) {
  if (energy) *energy += x * block[0];
  if (order >= 1 && gradient)
    for (int c = 0; c < 3; ++c) {
      gradient[3 * A + c] += x * block[1 + c];
      gradient[3 * F + c] += x * block[4 + c];
      gradient[3 * Z + c] -= x * (block[1 + c] + block[4 + c]);
    }
  if (order < 2 || !hessian) return;
  // Blocks over (A, F, Z) in kernel order: AA, FA, FF, ZA, ZF, ZZ.
  const double* P = block + 7;
  const double* X = block + 13;
  const double* Q = block + 22;
  auto sym = [](const double* S, int r, int c) { return r >= c ? S[r * (r + 1) / 2 + c] : S[c * (c + 1) / 2 + r]; };
  double b[6 + 9 + 6 + 9 + 9 + 6];
  for (int i = 0; i < 6; ++i) b[i] = P[i];
  for (int i = 0; i < 9; ++i) b[6 + i] = X[i];
  for (int i = 0; i < 6; ++i) b[15 + i] = Q[i];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      b[21 + 3 * r + c] = -(sym(P, r, c) + X[3 * r + c]);
      b[30 + 3 * r + c] = -(X[3 * c + r] + sym(Q, r, c));
    }
  int k = 39;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c <= r; ++c) b[k++] = sym(P, r, c) + sym(Q, r, c) + X[3 * r + c] + X[3 * c + r];
  const int32_t atoms[3] = {A, F, Z};
  mm0_hess_add_kernel_blocks(hessian, b, x, atoms, 3);
}

// ------------------------------------------------------------------ pairs
namespace {

// Walks the neighbours of atom i (bond list, then pair list) and calls
// visit(j, position) for each.
template <typename Visit>
void for_each_neighbour(const MmNeighbours& lists, int32_t i, Visit visit) {
  for (int32_t e = lists.bond_offsets[i]; e < lists.bond_offsets[i + 1]; ++e)
    visit(lists.bond_partners[e], lists.bond_positions[e]);
  for (int32_t e = lists.pair_offsets[i]; e < lists.pair_offsets[i + 1]; ++e) visit(lists.pair_partners[e], 0);
}

int32_t order_of(const double* gradient, const double* hessian) { return hessian ? 2 : gradient ? 1 : 0; }

}  // namespace

void mm_eval_pair_terms(double* energy, double* gradient, double* hessian, const double* coordinates,
                        const int32_t* groups, const MmNeighbours& lists, const MmData* mmdata,
                        int32_t n) {
  const int32_t order = order_of(gradient, hessian);
  const int32_t m = block_size(order);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t gi = groups[i];
    const double* fi = mm_class_row(mmdata, kMmRowFa, gi);
    const double* qi = mm_class_row(mmdata, kMmRowQa, gi);
    if (!fi || !qi) continue;
    const double* Ri = coordinates + 3 * i;
    for_each_neighbour(lists, i, [&](int32_t j, int32_t position) {
      if (j >= i) return;
      const int32_t gj = groups[j];
      const double* fj = mm_class_row(mmdata, kMmRowFa, gj);
      const double* qj = mm_class_row(mmdata, kMmRowQa, gj);
      const int32_t c = mm_bond_class(mmdata, gi, gj, position);
      if (!fj || !qj || c < 0) return;
      const double* Rj = coordinates + 3 * j;
      const double rc = 0.5 * (fi[kFaR0] + fj[kFaR0]);
      const double* eb = mm_row_at(mmdata, kMmRowEb, c);
      const int32_t* eb_int = eb ? mm_row_integers(mmdata, kMmRowEb, eb) : nullptr;
      const double s_qa = harmonic_mean(qi[kQaA], qj[kQaA]);
      double sum[kMmPairBlock] = {};
      double one[kMmPairBlock];
      auto add = [&](double w) {
        for (int32_t k = 0; k < m; ++k) sum[k] += w * one[k];
      };
      // Penetration of the two core-charge clouds.
      if (!eb || eb_int[0] != 0) {
        mm_kernel_shielded_coulomb(one, Rj, Ri, 0.5 * (qi[kQaB] + qj[kQaB]), s_qa, rc, 0, order);
        add(-(qi[kQaCq] * qj[kQaCq]));
      }
      // Neighbour shifts of each atom's potential, weighted by its core charge.
      const double* ub_j = mm_row_at(mmdata, kMmRowUb, mm_directed_code(c, gj, gi));
      const double* ub_i = mm_row_at(mmdata, kMmRowUb, mm_directed_code(c, gi, gj));
      if (ub_j) {
        mm_kernel_radial_linear(one, Rj, Ri, ub_j[kUbC], 0.0, ub_j[kUbA], ub_j[kUbO], rc, order);
        add(-qj[kQaCq]);
      }
      if (ub_i) {
        mm_kernel_radial_linear(one, Rj, Ri, ub_i[kUbC], 0.0, ub_i[kUbA], ub_i[kUbO], rc, order);
        add(-qi[kQaCq]);
      }
      // Bond or contact potential by the "eb" form.
      const int32_t form = eb ? eb_int[1] : -2;
      if (form == -1) {
        mm_kernel_harmonic_over_r(one, Rj, Ri, eb[kEbB0], eb[kEbB1], eb[kEbO], order);
        add(1.0);
      } else if (form > 0) {
        const double hm_ap = harmonic_mean(fi[kFaAp], fj[kFaAp]);
        if (form & 2) {
          const double s = eb[kEbA] * ((form & 1) ? hm_ap : 1.0);
          const double d = 0.5 * (fi[kFaOp] + fj[kFaOp]) + eb[kEbO];
          mm_kernel_radial_linear(one, Rj, Ri, eb[kEbB0], eb[kEbB1], s, d, rc, order);
          add(1.0);
        } else {
          const double s = (form & 1) ? eb[kEbA] * hm_ap : s_qa;
          mm_kernel_poly_exp_add(sum, Rj, Ri, eb + kEbB0, s, rc, order);
        }
        if (form & 4)
          mm_kernel_exp_add(sum, Rj, Ri, eb[kEbCe] * fi[kFaCe] * fj[kFaCe],
                            eb[kEbAe] * harmonic_mean(fi[kFaAe], fj[kFaAe]), rc, order);
      }
      mm_add_pair_block(energy, gradient, hessian, sum, 1.0, j, i, order);
    });
  }
}

// ----------------------------------------------------------------- angles
void mm_eval_angle_terms(double* energy, double* gradient, double* hessian, const double* coordinates,
                         const int32_t* groups, const MmNeighbours& lists, const MmData* mmdata,
                         int32_t n) {
  if (mmdata->M <= 0 || n < 1) return;
  const int32_t order = order_of(gradient, hessian);
  const int32_t* arms = mm_table(mmdata, kMmSlotAngleArms);
  const int32_t* angle_offsets = mm_table(mmdata, kMmSlotAngleOffsets);
  const int32_t* nonbonded = mm_table(mmdata, kMmSlotNonBondedArms);
  double block[kMmAngleBlock];
  for (int32_t Z = 0; Z < n; ++Z) {
    const int32_t gZ = groups[Z];
    const double* fZ = mm_class_row(mmdata, kMmRowFa, gZ);
    if (!fZ) continue;
    const double* RZ = coordinates + 3 * Z;
    const int32_t b0 = lists.bond_offsets[Z], b1 = lists.bond_offsets[Z + 1];
    const int32_t p0 = lists.pair_offsets[Z], p1 = lists.pair_offsets[Z + 1];
    for (int32_t pass = 0; pass <= nonbonded[gZ] && pass <= 2; ++pass) {
      // Entries of the first arm F, then the range of the second arm A.
      const int32_t f_begin = pass < 2 ? b0 : p0, f_end = pass < 2 ? b1 : p1;
      for (int32_t ef = f_begin; ef < f_end; ++ef) {
        const int32_t F = pass < 2 ? lists.bond_partners[ef] : lists.pair_partners[ef];
        const int32_t gF = groups[F];
        const int32_t cF = mm_bond_class(mmdata, gZ, gF, pass < 2 ? lists.bond_positions[ef] : 0);
        const double* fF = mm_class_row(mmdata, kMmRowFa, gF);
        if (cF < 0 || !fF) continue;
        const double* cbF = mm_row_at(mmdata, kMmRowCb, mm_directed_code(cF, gZ, gF));
        if (!cbF) continue;
        const double rcF = 0.5 * (fZ[kFaR0] + fF[kFaR0]);
        const int32_t y = arms[mm_directed_code(cF, gF, gZ)];
        const int32_t a_begin = pass == 1 ? p0 : pass == 0 ? b0 : p0;
        const int32_t a_end = pass == 1 ? p1 : ef;
        for (int32_t ea = a_begin; ea < a_end; ++ea) {
          const bool bonded = pass == 0;
          const int32_t A = bonded ? lists.bond_partners[ea] : lists.pair_partners[ea];
          const int32_t gA = groups[A];
          const int32_t cA = mm_bond_class(mmdata, gZ, gA, bonded ? lists.bond_positions[ea] : 0);
          if (cA < 0) continue;
          const double* cbA = mm_row_at(mmdata, kMmRowCb, mm_directed_code(cA, gZ, gA));
          if (!cbA) continue;
          const int32_t x = arms[mm_directed_code(cA, gA, gZ)];
          if (x < 0 || y < 0) continue;
          const double* ec = mm_row_at(mmdata, kMmRowEc, angle_offsets[gZ] + packed_pair(x, y));
          if (!ec) continue;
          const double* RA = coordinates + 3 * A;
          const double* RF = coordinates + 3 * F;
          if (mm_row_integers(mmdata, kMmRowEc, ec)[0] < 0) {
            mm_kernel_angle_legendre(block, RA, RF, RZ, ec, order);
          } else {
            const double* fA = mm_class_row(mmdata, kMmRowFa, gA);
            if (!fA) continue;
            const double rcA = 0.5 * (fZ[kFaR0] + fA[kFaR0]);
            mm_kernel_angle_radial(block, RA, RF, RZ, ec, cbA[0], cbF[0], cbA[1], cbF[1], rcA, rcF,
                                   mm_row_integers(mmdata, kMmRowCb, cbA)[0],
                                   mm_row_integers(mmdata, kMmRowCb, cbF)[0], order);
          }
          mm_add_angle_block(energy, gradient, hessian, block, 1.0, A, F, Z, order);
        }
      }
    }
  }
}

// ----------------------------------------------------------- coordination
namespace {

// The switching value of an "sb" row (k != 0) with j the first atom.
void coordination_kernel(double* out, const double* Rj, const double* Ri, const double* sb, int32_t k,
                         double rc, int32_t order) {
  if (k == 1) mm_kernel_radial_linear(out, Rj, Ri, 1.0, 0.0, sb[0], sb[1], rc, order);
  else if (k == 2) mm_kernel_fermi_switch(out, Rj, Ri, 1.0, sb[0], sb[1], rc, order);
  else mm_kernel_double_exp_switch(out, Rj, Ri, 1.0, sb[0], sb[1], rc, order);
}

// One atom's pairs j < i of the coordination sums.
void coordination_atom(double* sums, double* dsums, double* gradient, double* hessian, const double* w,
                       const double* coordinates, const int32_t* groups, const MmNeighbours& lists,
                       const MmData* mmdata, int32_t n, int32_t i, int32_t order) {
  const int32_t gi = groups[i];
  const double* fi = mm_class_row(mmdata, kMmRowFa, gi);
  for_each_neighbour(lists, i, [&](int32_t j, int32_t position) {
    if (j >= i) return;
    const int32_t gj = groups[j];
    const int32_t c = mm_bond_class(mmdata, gi, gj, position);
    const double* sb = mm_row_at(mmdata, kMmRowSb, c);
    if (!sb) return;
    const int32_t k = mm_row_integers(mmdata, kMmRowSb, sb)[0];
    if (k == 0) {
      if (sums) {
        sums[i] += 1.0;
        sums[j] += 1.0;
      }
      return;
    }
    const double* fj = mm_class_row(mmdata, kMmRowFa, gj);
    if (!fi || !fj) return;
    double out[kMmPairBlock];
    coordination_kernel(out, coordinates + 3 * j, coordinates + 3 * i, sb, k, 0.5 * (fi[kFaR0] + fj[kFaR0]), order);
    if (sums) {
      sums[i] += out[0];
      sums[j] += out[0];
    }
    if (w) mm_add_pair_block(nullptr, gradient, hessian, out, w[i] + w[j], j, i, order);
    if (dsums && order >= 1)
      for (int32_t cc = 0; cc < 3; ++cc) {
        const double g = out[1 + cc];
        double* rj = dsums + (3 * static_cast<int64_t>(j) + cc) * n;
        double* ri = dsums + (3 * static_cast<int64_t>(i) + cc) * n;
        rj[j] += g;
        rj[i] += g;
        ri[j] -= g;
        ri[i] -= g;
      }
  });
}

}  // namespace

void mm_eval_coordination(double* sums, double* dsums, double* gradient, double* hessian,
                          const double* w, const double* coordinates, const int32_t* groups,
                          const MmNeighbours& lists, const MmData* mmdata, int32_t n) {
  const int32_t order = hessian ? 2 : (gradient || dsums) ? 1 : 0;
  for (int32_t i = 0; i < n; ++i)
    coordination_atom(sums, dsums, gradient, hessian, w, coordinates, groups, lists, mmdata, n, i, order);
}

void mm_eval_coordination_parallel(double* sums, const double* w, double* gradient,
                                   const double* coordinates, const int32_t* groups,
                                   const MmNeighbours& lists, const MmData* mmdata, int32_t n,
                                   int32_t nodes, int32_t node) {
  if (nodes < 1) nodes = 1;
  if (!gradient) {
    for (int32_t i = 0; i < n; ++i) sums[i] = 0.0;
    for (int32_t i = 0; i < n; ++i) {
      if (i % nodes != node) continue;
      const double* fa = mm_class_row(mmdata, kMmRowFa, groups[i]);
      if (fa) sums[i] -= fa[kFaS];
      coordination_atom(sums, nullptr, nullptr, nullptr, nullptr, coordinates, groups, lists, mmdata, n, i, 0);
    }
    return;
  }
  for (int32_t i = 0; i < n; ++i)
    if (i % nodes == node)
      coordination_atom(nullptr, nullptr, gradient, nullptr, w, coordinates, groups, lists, mmdata, n, i, 1);
}

}  // namespace kelvane
