// Four-index angular tensors of one centre: decomposition into coupled
// values and assembly with the scatter to the symmetric partners.
#include "nddo/four_l_tensors.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "integrals/angular/coupling.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

int32_t lowest_L(int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
  const int32_t a = std::abs(l1 - l2), b = std::abs(l3 - l4);
  return a > b ? a : b;
}
int32_t highest_L(int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
  return l1 + l2 < l3 + l4 ? l1 + l2 : l3 + l4;
}

// Calls visit(l1, l2, l3, l4) for every symmetry-unique shell quadruple.
template <class Visit>
void for_each_quadruple(int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max, int32_t full1, int32_t full3,
                        int32_t pairs, Visit&& visit) {
  for (int32_t l4 = 0; l4 <= l4max; ++l4)
    for (int32_t l3 = 0; l3 <= (full3 ? l3max : l4); ++l3)
      for (int32_t l2 = 0; l2 <= (pairs ? l2max : l4); ++l2)
        for (int32_t l1 = 0; l1 <= (full1 ? l1max : l2); ++l1) {
          if (!pairs && l2 == l4 && l1 > l3) continue;
          visit(l1, l2, l3, l4);
        }
}

struct Shape {
  int64_t stride[4];
};

Shape strides_of(int32_t l1max, int32_t l2max, int32_t l3max) {
  const int64_t s1 = int64_t{l1max + 1} * (l1max + 1), s2 = int64_t{l2max + 1} * (l2max + 1),
                s3 = int64_t{l3max + 1} * (l3max + 1);
  return Shape{{1, s1, s1 * s2, s1 * s2 * s3}};
}

// Moves the block of shells l[0..3] between the tensor and B (first index
// fastest) with the tensor strides t[0..3] taken in the block's index order.
void move_block(double* tensor, double* B, const int32_t* l, const int64_t* t, bool into_tensor) {
  const int32_t n0 = 2 * l[0] + 1, n1 = 2 * l[1] + 1, n2 = 2 * l[2] + 1, n3 = 2 * l[3] + 1;
  int64_t k = 0;
  for (int32_t d = 0; d < n3; ++d)
    for (int32_t c = 0; c < n2; ++c)
      for (int32_t b = 0; b < n1; ++b) {
        const int64_t base = (l[1] * l[1] + b) * t[1] + (l[2] * l[2] + c) * t[2] + (l[3] * l[3] + d) * t[3];
        for (int32_t a = 0; a < n0; ++a, ++k) {
          double& x = tensor[base + (l[0] * l[0] + a) * t[0]];
          if (into_tensor)
            x = B[k];
          else
            B[k] = x;
        }
      }
}

int64_t block_size(int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
  return int64_t{2 * l1 + 1} * (2 * l2 + 1) * (2 * l3 + 1) * (2 * l4 + 1);
}

}  // namespace

int32_t nddo_four_l_block_count(int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
  if ((l1 + l2 + l3 + l4) % 2 != 0) return 0;
  const int32_t lo = lowest_L(l1, l2, l3, l4), hi = highest_L(l1, l2, l3, l4);
  return hi < lo ? 0 : (hi - lo) / 2 + 1;
}

int32_t nddo_four_l_block_values(double* u, const double* block, int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
  const int32_t count = nddo_four_l_block_count(l1, l2, l3, l4);
  if (count == 0) return 0;
  const int32_t n12 = (2 * l1 + 1) * (2 * l2 + 1), n34 = (2 * l3 + 1) * (2 * l4 + 1);
  const int32_t Lmax = highest_L(l1, l2, l3, l4);
  double* C12 = mem_take<double>(int64_t{2 * Lmax + 1} * (n12 + n34 + n34));
  double* C34 = C12 + int64_t{2 * Lmax + 1} * n12;
  double* T = C34 + int64_t{2 * Lmax + 1} * n34;
  int32_t k = 0;
  for (int32_t L = lowest_L(l1, l2, l3, l4); L <= Lmax; L += 2, ++k) {
    const int32_t nL = 2 * L + 1;
    ang_coupling_block(C12, L, l1, l2);
    ang_coupling_block(C34, L, l3, l4);
    const double N12 = vec_dot(C12, C12, int64_t{nL} * n12), N34 = vec_dot(C34, C34, int64_t{nL} * n34);
    // T (n34 x nL) = B^T-as-(cd, ab) times C12 (ab, M); s = sum T o C34.
    la_multiply_blocked(block, C12, T, n34, n12, nL, -1, -1, -1, 1.0, 0.0);
    const double s = vec_dot(T, C34, int64_t{nL} * n34);
    u[k] = s * nL / (N12 * N34);
    std::printf("u(%d|%d,%d|%d,%d)=%15.12lf\n", L, l1, l2, l3, l4, u[k]);
  }
  mem_release(C12);
  return count;
}

int32_t nddo_four_l_block(double* block, const double* u, int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
  const int32_t n12 = (2 * l1 + 1) * (2 * l2 + 1), n34 = (2 * l3 + 1) * (2 * l4 + 1);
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

int32_t nddo_four_l_tensor_count(int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max, int32_t full1,
                                 int32_t full3, int32_t pairs) {
  int32_t n = 0;
  for_each_quadruple(l1max, l2max, l3max, l4max, full1, full3, pairs,
                     [&](int32_t l1, int32_t l2, int32_t l3, int32_t l4) { n += nddo_four_l_block_count(l1, l2, l3, l4); });
  return n;
}

int32_t nddo_decompose_four_l_tensor(double* values, const double* tensor, int32_t l1max, int32_t l2max,
                                     int32_t l3max, int32_t l4max, int32_t full1, int32_t full3, int32_t pairs) {
  const Shape sh = strides_of(l1max, l2max, l3max);
  int32_t n = 0;
  for_each_quadruple(l1max, l2max, l3max, l4max, full1, full3, pairs,
                     [&](int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
                       double* B = mem_take<double>(block_size(l1, l2, l3, l4));
                       const int32_t l[4] = {l1, l2, l3, l4};
                       move_block(const_cast<double*>(tensor), B, l, sh.stride, false);
                       n += nddo_four_l_block_values(values + n, B, l1, l2, l3, l4);
                       mem_release(B);
                     });
  return n;
}

int32_t nddo_assemble_four_l_tensor(double* tensor, const double* values, int32_t l1max, int32_t l2max,
                                    int32_t l3max, int32_t l4max, int32_t full1, int32_t full3, int32_t pairs) {
  const Shape sh = strides_of(l1max, l2max, l3max);
  const int64_t* t = sh.stride;
  int32_t n = 0;
  for_each_quadruple(
      l1max, l2max, l3max, l4max, full1, full3, pairs, [&](int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
        double* B = mem_take<double>(block_size(l1, l2, l3, l4));
        n += nddo_four_l_block(B, values + n, l1, l2, l3, l4);
        const int32_t l[4] = {l1, l2, l3, l4};
        const int64_t orders[8][4] = {{t[0], t[1], t[2], t[3]}, {t[1], t[0], t[2], t[3]},
                                      {t[0], t[1], t[3], t[2]}, {t[1], t[0], t[3], t[2]},
                                      {t[2], t[3], t[0], t[1]}, {t[3], t[2], t[0], t[1]},
                                      {t[2], t[3], t[1], t[0]}, {t[3], t[2], t[1], t[0]}};
        for (int32_t w = 0; w < 8; ++w) {
          const bool swap12 = (w & 1) != 0, swap34 = (w & 2) != 0, swap_pairs = (w & 4) != 0;
          if ((swap12 && full1) || (swap34 && full3) || (swap_pairs && pairs)) continue;
          move_block(tensor, B, l, orders[w], true);
        }
        mem_release(B);
      });
  return n;
}

void nddo_check_four_l_tensor(const double* tensor, int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max,
                              int32_t full1, int32_t full3, int32_t pairs) {
  const int64_t size = int64_t{l1max + 1} * (l1max + 1) * (l2max + 1) * (l2max + 1) * (l3max + 1) * (l3max + 1) *
                       (l4max + 1) * (l4max + 1);
  const int32_t count = nddo_four_l_tensor_count(l1max, l2max, l3max, l4max, full1, full3, pairs);
  double* values = mem_take<double>(count + size + 1);
  double* copy = values + count + 1;
  const int32_t nu = nddo_decompose_four_l_tensor(values, tensor, l1max, l2max, l3max, l4max, full1, full3, pairs);
  vec_fill(copy, 0.0, size);
  nddo_assemble_four_l_tensor(copy, values, l1max, l2max, l3max, l4max, full1, full3, pairs);
  double rmax = 0.0;
  for (int64_t i = 0; i < size; ++i) rmax = std::fmax(rmax, std::fabs(copy[i] - tensor[i]));
  std::printf("L=%d,%d,%d,%d nu=%d rmax=%17.15lf\n", l1max, l2max, l3max, l4max, nu, rmax);
  std::fflush(stdout);
  mem_release(values);
}

void nddo_one_centre_counts(int32_t* counts, int32_t Lo, int32_t Lv) {
  // Sets (first index fastest) and symmetry of the six lists.
  struct List {
    bool v[4];
    int32_t full1, full3, pairs;
  } lists[6] = {{{false, false, false, false}, 0, 0, 0}, {{true, false, false, false}, 1, 0, 1},
                {{true, true, false, false}, 0, 0, 1},   {{true, false, true, false}, 1, 1, 0},
                {{true, true, true, false}, 0, 1, 1},    {{true, true, true, true}, 0, 0, 0}};
  for (int32_t k = 0; k < 6; ++k) {
    const List& s = lists[k];
    const int32_t m[4] = {s.v[0] ? Lv : Lo, s.v[1] ? Lv : Lo, s.v[2] ? Lv : Lo, s.v[3] ? Lv : Lo};
    counts[k] = (m[0] < 0 || m[1] < 0 || m[2] < 0 || m[3] < 0)
                    ? 0
                    : nddo_four_l_tensor_count(m[0], m[1], m[2], m[3], s.full1, s.full3, s.pairs);
  }
}

}  // namespace kelvane
