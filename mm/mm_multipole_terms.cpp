// Electrostatics of the MM model's multipoles: the charge-multipole and the
// multipole-multipole interaction matrices of the serial engine, with their
// gradient, Hessian and coordinate derivatives.
#include <vector>

#include "mm/mm0_kernels.h"
#include "mm/mm_data.h"
#include "mm/mm_kernels.h"
#include "mm/mm_terms.h"

namespace kelvane {

namespace {

// Columns of the rows read here.
constexpr int32_t kQaA = 2;
// Columns 0..2 give exponents for degrees 1..3. An array started at kPaA10 or kPaA1l has one
// column before the next named one, so it covers degree 1. From kPaV1 on, the value of degree deg
// is at kPaV1 + deg - 1.
constexpr int32_t kPaA1 = 0, kPaA10 = 3, kPaA1l = 4, kPaV1 = 5;

double dot(const double* x, const double* y, int32_t m) {
  double s = 0.0;
  for (int32_t k = 0; k < m; ++k) s += x[k] * y[k];
  return s;
}

// The per-degree damping exponents of a group's "pa" row from a column on.
const double* pa_exponents(const MmData* mmdata, int32_t group, int32_t column) {
  const double* pa = mm_class_row(mmdata, kMmRowPa, group);
  // A group without the row yields null, which the block kernels take as exponent 0 for each
  // degree.
  return pa ? pa + column : nullptr;
}

// Pair class of atom l seen from the marked atom: -1 excluded, 0 bare, 1 damped.
int32_t pair_kind(const MmData* mmdata, const int32_t* marks, int32_t gi, int32_t gl, int32_t l) {
  // The order of the tests matters: a negative mark means the pair gets the bare interaction, and
  // exclusion is looked up for marks of 1 or more, where the mark is the link position. Mark 0
  // always means damped.
  if (marks[l] < 0) return 0;
  if (marks[l] >= 1 && mm_excluded_pair(mmdata, gi, gl, marks[l])) return -1;
  return 1;
}

// Adds +w to the rows of atom a and -w to those of atom b in columns
// [col, col + m) of a 3N-row matrix of the given width, w[c] the c-th row
// block (stride m) of the derivative blocks times x.
void add_derivative_rows(double* dm, const double* blocks, double x, int32_t m, int64_t width, int64_t col,
                         int32_t a, int32_t b) {
  // The blocks are derivatives in the position of a. The energy depends on the difference of the
  // two positions, so b gets the opposite sign and no second evaluation is needed. The 64-bit
  // casts keep the row offsets from overflowing in large systems.
  for (int32_t c = 0; c < 3; ++c) {
    double* ra = dm + (3 * static_cast<int64_t>(a) + c) * width + col;
    double* rb = dm + (3 * static_cast<int64_t>(b) + c) * width + col;
    const double* w = blocks + static_cast<int64_t>(c) * m;
    for (int32_t k = 0; k < m; ++k) {
      ra[k] += x * w[k];
      rb[k] -= x * w[k];
    }
  }
}

// Bonded partners of atom i with their link positions, then its pair-list
// partners with position 0.
template <typename Visit>
void for_each_partner(const MmNeighbours& lists, int32_t i, Visit visit) {
  for (int32_t e = lists.bond_offsets[i]; e < lists.bond_offsets[i + 1]; ++e)
    visit(lists.bond_partners[e], lists.bond_positions[e]);
  for (int32_t e = lists.pair_offsets[i]; e < lists.pair_offsets[i + 1]; ++e) visit(lists.pair_partners[e], 0);
}

// S is the packed second derivative in one atom's position. Translation invariance makes it the
// same for the other atom and its negative for the mixed block: a value 2 in S adds 2 to both
// diagonal blocks and -2 to the cross block, so a common shift of the pair costs nothing.
void add_hessian_pair(double* hessian, const double* S, int32_t a, int32_t b) {
  mm0_hess_add_sym_block_scaled(hessian, S, 1.0, a, a);
  mm0_hess_add_sym_block_scaled(hessian, S, 1.0, b, b);
  mm0_hess_add_sym_block_scaled(hessian, S, -1.0, a, b);
}

}  // namespace

// offsets needs n + 1 entries, the last being the total number of components. Orders 1, 0, 2 give
// 0, 3, 3, 11, so an atom without multipoles has an empty range.
void mm_multipole_offsets(int64_t* offsets, const int32_t* orders, int32_t n) {
  offsets[0] = 0;
  for (int32_t i = 0; i < n; ++i) offsets[i + 1] = offsets[i] + mm_multipole_components(orders[i]);
}

void mm_build_charge_multipole_matrix(double* G, double* gradient, double* hessian, double* dF, double* dphi,
                                      const double* M, const double* q, const double* coordinates,
                                      const int32_t* groups, const int32_t* orders, const MmNeighbours& lists,
                                      const MmData* mmdata, int32_t n, int32_t set) {
  // The order decides which derivative blocks the kernel writes into T, and blocks above it hold
  // no usable values. dphi does not raise it, so dphi is filled on calls that also ask for the
  // gradient, the Hessian or dF.
  const int32_t order = hessian ? 2 : (gradient || dF) ? 1 : 0;
  std::vector<int64_t> offset(n + 1);
  mm_multipole_offsets(offset.data(), orders, n);
  const int64_t C = offset[n];
  // Clearing G leaves zeros for excluded pairs and for an atom's own charge, which the loop skips.
  // The other outputs are added to, so their starting contents are the caller's responsibility.
  if (G)
    for (int64_t k = 0; k < C * n; ++k) G[k] = 0.0;
  std::vector<int32_t> marks(n);
  // Fifteen components are degrees 1..3, the largest order an atom may have here.
  double T[10 * 15];
  for (int32_t i = 0; i < n; ++i) {
    const int32_t L = orders[i];
    if (L <= 0) continue;
    const int32_t m = mm_multipole_components(L);
    const int32_t gi = groups[i];
    const int64_t oi = offset[i];
    const double* Ri = coordinates + 3 * i;
    const double* Mi = M ? M + oi : nullptr;
    const double* exponents = pa_exponents(mmdata, gi, set ? kPaA10 : kPaA1);
    mm_mark_neighbours(marks.data(), lists, n, i);
    // All j are visited, not just j < i, because the pair is not symmetric: i carries the
    // multipole and j the charge.
    for (int32_t j = 0; j < n; ++j) {
      if (j == i) continue;
      const int32_t gj = groups[j];
      const int32_t kind = pair_kind(mmdata, marks.data(), gi, gj, j);
      if (kind < 0) continue;
      const double* qa = mm_class_row(mmdata, kMmRowQa, gj);
      // The multipole atom is passed as A, so the derivative blocks are with respect to i. For a
      // bare pair the exponents and cutoff are dummies, since kind 0 returns before any damping.
      mm_multipole_charge_blocks_mean(T, Ri, coordinates + 3 * j, kind ? exponents : nullptr, qa ? qa[kQaA] : 0.0,
                                      kind ? mm_pair_cutoff(mmdata, gi, gj) : 0.0, kind, L, order);
      // Row j is the charge, columns oi.. are the multipole components of i, so G M gives
      // potentials at the charges and its transpose times q the fields at the multipoles.
      if (G)
        for (int32_t c = 0; c < m; ++c) G[j * C + oi + c] = T[c];
      if (order < 1) continue;
      const double qj = q ? q[j] : 0.0;
      if (gradient && Mi)
        for (int32_t c = 0; c < 3; ++c) {
          const double g = qj * dot(Mi, T + (1 + c) * m, m);
          gradient[3 * i + c] += g;
          gradient[3 * j + c] -= g;
        }
      if (hessian && Mi) {
        double S[6];
        for (int32_t c = 0; c < 6; ++c) S[c] = qj * dot(Mi, T + (4 + c) * m, m);
        add_hessian_pair(hessian, S, i, j);
      }
      if (dphi && Mi)
        for (int32_t c = 0; c < 3; ++c) {
          // The potential at j from this multipole changes with both positions, so column j gets
          // entries in the rows of i and of j. The charge itself is left out.
          const double v = dot(Mi, T + (1 + c) * m, m);
          dphi[(3 * static_cast<int64_t>(i) + c) * n + j] += v;
          dphi[(3 * static_cast<int64_t>(j) + c) * n + j] -= v;
        }
      if (dF) add_derivative_rows(dF, T + m, qj, m, C, oi, i, j);
    }
  }
}

void mm_eval_charge_multipole_corrections_parallel(double* F, double* phi, double* gradient, const double* M,
                                                   const double* q, const double* coordinates, const int32_t* groups,
                                                   const int32_t* orders, const MmNeighbours& lists,
                                                   const MmData* mmdata, int32_t n, int32_t set, int32_t nodes,
                                                   int32_t node) {
  if (nodes < 1) nodes = 1;
  const int32_t order = gradient ? 1 : 0;
  std::vector<int64_t> offset(n + 1);
  mm_multipole_offsets(offset.data(), orders, n);
  double T[4 * 15];
  int32_t rank = -1;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t L = orders[i];
    // rank counts just the atoms that carry multipoles, because the increment is skipped when L <=
    // 0. With orders 1, 0, 2, 1 and two nodes, node 0 takes atoms 0 and 3 and node 1 takes atom 2.
    // All nodes must see the same orders, and their outputs must be summed.
    if (L <= 0 || ++rank % nodes != node) continue;
    const int32_t m = mm_multipole_components(L);
    const int32_t gi = groups[i];
    const int64_t oi = offset[i];
    const double* Ri = coordinates + 3 * i;
    const double* exponents = pa_exponents(mmdata, gi, set ? kPaA10 : kPaA1);
    auto visit = [&](int32_t j, int32_t position) {
      if (j == i) return;
      const int32_t gj = groups[j];
      double sign = 1.0;
      if (mm_excluded_pair(mmdata, gi, gj, position)) {
        // The bare interaction of the all-pairs sum is removed.
        mm_multipole_charge_blocks_mean(T, Ri, coordinates + 3 * j, nullptr, 0.0, 0.0, 0, L, order);
        sign = -1.0;
      } else {
        const double* qa = mm_class_row(mmdata, kMmRowQa, gj);
        // Kind -1 uses the damping factor minus one, so adding this to a bare all-pairs sum leaves
        // the damped value: a factor 0.8 contributes -0.2 to the bare 1.
        mm_multipole_charge_blocks_mean(T, Ri, coordinates + 3 * j, exponents, qa ? qa[kQaA] : 0.0,
                                        mm_pair_cutoff(mmdata, gi, gj), -1, L, order);
      }
      // The sign travels with the charge into F and the gradient; phi has no charge in it and
      // applies the sign itself. M must be given when phi or the gradient is asked for.
      const double qj = sign * q[j];
      if (F)
        for (int32_t c = 0; c < m; ++c) F[oi + c] += qj * T[c];
      if (phi) phi[j] += sign * dot(M + oi, T, m);
      if (gradient)
        for (int32_t c = 0; c < 3; ++c) {
          const double g = qj * dot(M + oi, T + (1 + c) * m, m);
          gradient[3 * i + c] += g;
          gradient[3 * j + c] -= g;
        }
    };
    for_each_partner(lists, i, visit);
  }
}

void mm_eval_multipole_corrections_parallel(double* Fp, double* Fo, double* gradient, const double* Mp,
                                            const double* Mo, const double* coordinates, const int32_t* groups,
                                            const int32_t* orders_p, const int32_t* orders_o,
                                            const MmNeighbours& lists, const MmData* mmdata, int32_t n, int32_t s,
                                            int32_t nodes, int32_t node) {
  if (nodes < 1) nodes = 1;
  const int32_t order = gradient ? 1 : 0;
  std::vector<int64_t> offp(n + 1), offo(n + 1);
  mm_multipole_offsets(offp.data(), orders_p, n);
  mm_multipole_offsets(offo.data(), orders_o, n);
  // Room for the value and three derivative blocks of two degree-3 atoms, 15 by 15 components
  // each.
  std::vector<double> Gamma(4 * 15 * 15);
  double* P = Gamma.data();
  int32_t rank = -1;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t Li = orders_o[i];
    if (Li <= 0 || ++rank % nodes != node) continue;
    const int32_t rows = mm_multipole_components(Li);
    const int32_t gi = groups[i];
    const double* Ri = coordinates + 3 * i;
    const double* Mi = Mo + offo[i];
    const double* exI = pa_exponents(mmdata, gi, kPaA1);
    auto visit = [&](int32_t t, int32_t position) {
      const int32_t Lt = orders_p[t];
      // With s == 0 both sides are the same set of multipoles, so a pair listed from both ends is
      // handled once, from the higher index. Otherwise each listed direction counts, as the two
      // sides carry different multipoles.
      if (t == i || Lt <= 0 || (s == 0 && t > i)) return;
      const int32_t gt = groups[t];
      const int32_t cols = mm_multipole_components(Lt);
      const int64_t size = static_cast<int64_t>(rows) * cols;
      double sign = 1.0;
      if (mm_excluded_pair(mmdata, gt, gi, position)) {
        // t is passed as A and i as B, so P has the components of i as rows and those of t as
        // columns, and its derivative blocks are with respect to t.
        mm_multipole_pair_blocks(P, coordinates + 3 * t, Ri, nullptr, nullptr, 0.0, 0, Lt, Li, order);
        sign = -1.0;
      } else {
        mm_multipole_pair_blocks(P, coordinates + 3 * t, Ri, pa_exponents(mmdata, gt, s == 0 ? kPaA1 : kPaA1l), exI,
                                 mm_pair_cutoff(mmdata, gt, gi), -1, Lt, Li, order);
      }
      const double* Mt = Mp ? Mp + offp[t] : nullptr;
      // Fp takes the transpose of P times the multipoles of i and Fo takes P times those of t, so
      // one block serves both fields. Without Mp, Fo and the gradient are skipped.
      if (Fp)
        for (int32_t r = 0; r < rows; ++r)
          for (int32_t c = 0; c < cols; ++c) Fp[offp[t] + c] += sign * P[r * cols + c] * Mi[r];
      if (Fo && Mt)
        for (int32_t r = 0; r < rows; ++r) Fo[offo[i] + r] += sign * dot(P + r * cols, Mt, cols);
      if (gradient && Mt)
        for (int32_t c = 0; c < 3; ++c) {
          const double* B = P + (1 + c) * size;
          double g = 0.0;
          for (int32_t r = 0; r < rows; ++r) g += Mi[r] * dot(B + r * cols, Mt, cols);
          gradient[3 * t + c] += sign * g;
          gradient[3 * i + c] -= sign * g;
        }
    };
    for_each_partner(lists, i, visit);
    // The on-site term multiplies each component by its degree's coefficient; degree 2 covers k =
    // 3..7. It sits inside the node's share of atoms, so the sum over nodes has it once. Using
    // offp[i] with the order from orders_o relies on both order lists agreeing when s == 0.
    if (s == 0 && Fp) {
      const double* pa = mm_class_row(mmdata, kMmRowPa, gi);
      for (int32_t deg = 1; deg <= Li && pa; ++deg)
        for (int32_t k = deg * deg - 1; k < (deg + 1) * (deg + 1) - 1; ++k) Fp[offp[i] + k] += pa[kPaV1 + deg - 1] * Mi[k];
    }
  }
}

void mm_build_multipole_matrix(double* matrix, double* gradient, double* hessian, double* dF1, double* dF2,
                               const double* a, const double* b, const double* coordinates, const int32_t* groups,
                               const int32_t* orders1, const int32_t* orders2, const MmNeighbours& lists,
                               const MmData* mmdata, int32_t n, int32_t s) {
  const int32_t order = hessian ? 2 : (gradient || dF1) ? 1 : 0;
  std::vector<int64_t> off1(n + 1), off2(n + 1);
  mm_multipole_offsets(off1.data(), orders1, n);
  mm_multipole_offsets(off2.data(), orders2, n);
  const int64_t C1 = off1[n], C2 = off2[n];
  if (matrix) {
    // For s == 0 the result is symmetric and stored as a packed lower triangle, otherwise as a
    // full C2 by C1 matrix.
    const int64_t size = s == 0 ? C2 * (C2 + 1) / 2 : C2 * C1;
    for (int64_t k = 0; k < size; ++k) matrix[k] = 0.0;
  }
  std::vector<int32_t> marks(n);
  std::vector<double> Gamma(10 * 15 * 15);
  double* P = Gamma.data();
  double w[15];
  for (int32_t j = 0; j < n; ++j) {
    const int32_t Lj = orders2[j];
    if (Lj <= 0) continue;
    const int32_t rows = mm_multipole_components(Lj);
    const int32_t gj = groups[j];
    const double* Rj = coordinates + 3 * j;
    const double* bj = b ? b + off2[j] : nullptr;
    const double* exB = pa_exponents(mmdata, gj, kPaA1);
    mm_mark_neighbours(marks.data(), lists, n, j);
    // The packed form needs l < j, which puts each block left of the diagonal and counts each pair
    // once.
    const int32_t last = s == 0 ? j : n;
    for (int32_t l = 0; l < last; ++l) {
      const int32_t Ll = orders1[l];
      if (l == j || Ll <= 0) continue;
      const int32_t gl = groups[l];
      const int32_t kind = pair_kind(mmdata, marks.data(), gj, gl, l);
      if (kind < 0) continue;
      const int32_t cols = mm_multipole_components(Ll);
      const int32_t size = rows * cols;
      const double* exA = pa_exponents(mmdata, gl, s == 0 ? kPaA1 : kPaA1l);
      mm_multipole_pair_blocks(P, coordinates + 3 * l, Rj, kind ? exA : nullptr, kind ? exB : nullptr,
                               kind ? mm_pair_cutoff(mmdata, gl, gj) : 0.0, kind, Ll, Lj, order);
      if (matrix)
        for (int32_t r = 0; r < rows; ++r) {
          const int64_t R = off2[j] + r;
          // Packed row R starts at R(R+1)/2: row 3 starts at 6 and its diagonal element is at 9.
          // Column offsets come from orders1, so for s == 0 they must match those of orders2.
          double* dst = s == 0 ? matrix + R * (R + 1) / 2 + off1[l] : matrix + R * C1 + off1[l];
          for (int32_t c = 0; c < cols; ++c) dst[c] = P[r * cols + c];
        }
      if (order < 1) continue;
      const double* al = a ? a + off1[l] : nullptr;
      // b_j Gamma_k a_l for the derivative blocks k = 1 .. 9.
      auto contract = [&](int32_t k) {
        const double* B = P + static_cast<int64_t>(k) * size;
        double x = 0.0;
        for (int32_t r = 0; r < rows; ++r) x += bj[r] * dot(B + r * cols, al, cols);
        return x;
      };
      if (gradient && al && bj)
        for (int32_t c = 0; c < 3; ++c) {
          const double g = contract(1 + c);
          gradient[3 * l + c] += g;
          gradient[3 * j + c] -= g;
        }
      if (hessian && al && bj) {
        double S[6];
        for (int32_t c = 0; c < 6; ++c) S[c] = contract(4 + c);
        add_hessian_pair(hessian, S, l, j);
      }
      // The multipoles are held fixed in these derivatives: dF1 is the field made by b on the
      // components of l, dF2 the field made by a on those of j.
      if (dF1 && dF2)
        for (int32_t c = 0; c < 3; ++c) {
          const double* B = P + static_cast<int64_t>(1 + c) * size;
          // Field at l's components: Gamma_c^T b_j; at j's: Gamma_c a_l.
          if (bj) {
            // The transposed product is collected in w first, so it is worked out once and then
            // added to the rows of l and subtracted from those of j.
            for (int32_t x = 0; x < cols; ++x) w[x] = 0.0;
            for (int32_t r = 0; r < rows; ++r)
              for (int32_t x = 0; x < cols; ++x) w[x] += B[r * cols + x] * bj[r];
            double* rl = dF1 + (3 * static_cast<int64_t>(l) + c) * C1 + off1[l];
            double* rj = dF1 + (3 * static_cast<int64_t>(j) + c) * C1 + off1[l];
            for (int32_t x = 0; x < cols; ++x) {
              rl[x] += w[x];
              rj[x] -= w[x];
            }
          }
          if (al) {
            double* rl = dF2 + (3 * static_cast<int64_t>(l) + c) * C2 + off2[j];
            double* rj = dF2 + (3 * static_cast<int64_t>(j) + c) * C2 + off2[j];
            for (int32_t r = 0; r < rows; ++r) {
              const double v = dot(B + r * cols, al, cols);
              rl[r] += v;
              rj[r] -= v;
            }
          }
        }
    }
    if (s == 0 && matrix) {
      const double* pa = mm_class_row(mmdata, kMmRowPa, gj);
      for (int32_t deg = 1; deg <= Lj && pa; ++deg)
        for (int32_t k = deg * deg - 1; k < (deg + 1) * (deg + 1) - 1; ++k) {
          const int64_t R = off2[j] + k;
          // Assigned rather than added, since the pair loop skips l == j and leaves the atom's own
          // block at zero. The coefficient does not depend on coordinates, so the gradient,
          // Hessian and field derivatives have no matching term.
          matrix[R * (R + 1) / 2 + R] = pa[kPaV1 + deg - 1];
        }
    }
  }
}

}  // namespace kelvane
