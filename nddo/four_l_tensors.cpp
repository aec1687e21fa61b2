// Four-index angular tensors of one centre: decomposition into coupled
// values and assembly with the scatter to the symmetric partners.
#include "nddo/four_l_tensors.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "integrals/angular/coupling.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "nddo/four_l_walk.h"
#include "runtime/runtime.h"

namespace kelvane {

using four_l::for_each_quadruple;

namespace {

// Both pairs must be able to couple to L, so the larger of the two lower triangle limits decides:
// (1,1|0,2) gives max(0, 2) = 2.
int32_t lowest_L(int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
  const int32_t a = std::abs(l1 - l2), b = std::abs(l3 - l4);
  return a > b ? a : b;
}
int32_t highest_L(int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
  return l1 + l2 < l3 + l4 ? l1 + l2 : l3 + l4;
}

}  // namespace

// Shells (1,1|1,1) have L = 0 and 2, hence two values. Shells (0,0|0,2) pass the parity test but
// have lo = 2 above hi = 0, hence none.
int32_t nddo_four_l_block_count(int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
  // An even sum gives the lower limits of both pairs the same parity, so stepping L by 2 from the
  // larger one suits both.
  if ((l1 + l2 + l3 + l4) % 2 != 0) return 0;
  const int32_t lo = lowest_L(l1, l2, l3, l4), hi = highest_L(l1, l2, l3, l4);
  return hi < lo ? 0 : (hi - lo) / 2 + 1;
}

int32_t nddo_four_l_block_values(double* u, const double* block, int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
  const int32_t count = nddo_four_l_block_count(l1, l2, l3, l4);
  if (count == 0) return 0;
  const int32_t n12 = (2 * l1 + 1) * (2 * l2 + 1), n34 = (2 * l3 + 1) * (2 * l4 + 1);
  const int32_t Lmax = highest_L(l1, l2, l3, l4);
  // One allocation holds C12, C34 and T, sized for the largest L and reused for each smaller one;
  // releasing C12 frees all three.
  double* C12 = mem_take<double>(int64_t{2 * Lmax + 1} * (n12 + n34 + n34));
  double* C34 = C12 + int64_t{2 * Lmax + 1} * n12;
  double* T = C34 + int64_t{2 * Lmax + 1} * n34;
  int32_t k = 0;
  for (int32_t L = lowest_L(l1, l2, l3, l4); L <= Lmax; L += 2, ++k) {
    const int32_t nL = 2 * L + 1;
    ang_coupling_block(C12, L, l1, l2);
    ang_coupling_block(C34, L, l3, l4);
    // Squared norms summed over all nL components M, so one component has norm N12 / nL or N34 /
    // nL.
    const double N12 = vec_dot(C12, C12, int64_t{nL} * n12), N34 = vec_dot(C34, C34, int64_t{nL} * n34);
    // T (n34 x nL) = B^T-as-(cd, ab) times C12 (ab, M); s = sum T o C34.
    la_multiply_blocked(block, C12, T, n34, n12, nL, -1, -1, -1, 1.0, 0.0);
    const double s = vec_dot(T, C34, int64_t{nL} * n34);
    // Projecting u C34 C12^T back gives s = u N12 N34 / nL, given orthogonal components of equal
    // norm, and this line inverts that. With nL = 3 and N12 = N34 = 3, a block of u = 2 gives s =
    // 6 and 6 * 3 / 9 = 2.
    u[k] = s * nL / (N12 * N34);
    std::printf("u(%d|%d,%d|%d,%d)=%15.12lf\n", L, l1, l2, l3, l4, u[k]);
  }
  mem_release(C12);
  return count;
}

// Reads u in the order nddo_four_l_block_values writes it, ascending L in steps of 2; the two
// loops must stay alike.
int32_t nddo_four_l_block(double* block, const double* u, int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
  const int32_t n12 = (2 * l1 + 1) * (2 * l2 + 1), n34 = (2 * l3 + 1) * (2 * l4 + 1);
  // Cleared before the early return because the loop accumulates into the block, and because the
  // assembly copies the block into the tensor even when it has no values.
  vec_fill(block, 0.0, int64_t{n12} * n34);
  const int32_t count = nddo_four_l_block_count(l1, l2, l3, l4);
  if (count == 0) return 0;
  const int32_t Lmax = highest_L(l1, l2, l3, l4);
  double* C12 = mem_take<double>(int64_t{2 * Lmax + 1} * (n12 + n34));
  double* C34 = C12 + int64_t{2 * Lmax + 1} * n12;
  int32_t k = 0;
  for (int32_t L = lowest_L(l1, l2, l3, l4); L <= Lmax; L += 2, ++k) {
    const int32_t nL = 2 * L + 1;
    ang_coupling_block(C12, L, l1, l2);
    ang_coupling_block(C34, L, l3, l4);
    // block (cd, ab) += u C34 (cd, M) C12^T (M, ab)
    la_multiply_blocked(C34, C12, block, n34, nL, n12, -1, 1, -1, u[k], 1.0);
  }
  mem_release(C12);
  return count;
}

// Uses the same walk as decomposition and assembly, so the result matches the length of their
// value lists. With all maxima 1 and all flags 0, (0,0|0,0), (0,1|0,1) and (0,0|1,1) give one
// value each and (1,1|1,1) gives two, 5 in total.
int32_t nddo_four_l_tensor_count(int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max, int32_t full1,
                                 int32_t full3, int32_t pairs) {
  int32_t n = 0;
  for_each_quadruple(l1max, l2max, l3max, l4max, full1, full3, pairs,
                     [&](int32_t l1, int32_t l2, int32_t l3, int32_t l4) { n += nddo_four_l_block_count(l1, l2, l3, l4); });
  return n;
}

// Quadruples without values do not advance the output position, so the list is packed without
// gaps.
int32_t nddo_decompose_four_l_tensor(double* values, const double* tensor, int32_t l1max, int32_t l2max,
                                     int32_t l3max, int32_t l4max, int32_t full1, int32_t full3, int32_t pairs) {
  return four_l::decompose(values, tensor, l1max, l2max, l3max, l4max, full1, full3, pairs,
                           nddo_four_l_block_values);
}

// With full1 = 0 the walk bounds l1 by l2 and ignores l1max, which still sets the strides, so
// l1max must equal l2max; full3 = 0 ties l3max to l4max likewise.
int32_t nddo_assemble_four_l_tensor(double* tensor, const double* values, int32_t l1max, int32_t l2max,
                                    int32_t l3max, int32_t l4max, int32_t full1, int32_t full3, int32_t pairs) {
  return four_l::assemble(tensor, values, l1max, l2max, l3max, l4max, full1, full3, pairs, nddo_four_l_block);
}

// The decomposition step also prints its u(...) lines, which come before the summary line.
void nddo_check_four_l_tensor(const double* tensor, int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max,
                              int32_t full1, int32_t full3, int32_t pairs) {
  four_l::print_round_trip(
      tensor, l1max, l2max, l3max, l4max, nddo_four_l_tensor_count(l1max, l2max, l3max, l4max, full1, full3, pairs),
      [&](double* v, const double* t) {
        return nddo_decompose_four_l_tensor(v, t, l1max, l2max, l3max, l4max, full1, full3, pairs);
      },
      [&](double* t, const double* v) {
        return nddo_assemble_four_l_tensor(t, v, l1max, l2max, l3max, l4max, full1, full3, pairs);
      });
}

void nddo_one_centre_counts(int32_t* counts, int32_t Lo, int32_t Lv) {
  // Sets (first index fastest) and symmetry of the six lists.
  struct List {
    // True where that index runs over shells up to Lv, false for Lo. A flag may be 0 only where
    // the sets it relates are the same: vvoo has full1 = full3 = 0 but pairs = 1.
    bool v[4];
    int32_t full1, full3, pairs;
  } lists[6] = {{{false, false, false, false}, 0, 0, 0}, {{true, false, false, false}, 1, 0, 1},
                {{true, true, false, false}, 0, 0, 1},   {{true, false, true, false}, 1, 1, 0},
                {{true, true, true, false}, 0, 1, 1},    {{true, true, true, true}, 0, 0, 0}};
  for (int32_t k = 0; k < 6; ++k) {
    const List& s = lists[k];
    const int32_t m[4] = {s.v[0] ? Lv : Lo, s.v[1] ? Lv : Lo, s.v[2] ? Lv : Lo, s.v[3] ? Lv : Lo};
    // A negative maximum marks an absent set and empties each list that uses it: with Lv = -1 only
    // the first count can be nonzero.
    counts[k] = (m[0] < 0 || m[1] < 0 || m[2] < 0 || m[3] < 0)
                    ? 0
                    : nddo_four_l_tensor_count(m[0], m[1], m[2], m[3], s.full1, s.full3, s.pairs);
  }
}

}  // namespace kelvane
