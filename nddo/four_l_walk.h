// Walk over the symmetry-unique shell quadruples of a four-index angular
// tensor, block cutting and the scatter of a block to its symmetric partners:
// shared by the one- and two-centre tensor routines.
#pragma once

#include <cstdint>
#include <cstdio>

#include "runtime/runtime.h"

namespace kelvane {
namespace four_l {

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

inline Shape strides_of(int32_t l1max, int32_t l2max, int32_t l3max) {
  const int64_t s1 = int64_t{l1max + 1} * (l1max + 1), s2 = int64_t{l2max + 1} * (l2max + 1),
                s3 = int64_t{l3max + 1} * (l3max + 1);
  return Shape{{1, s1, s1 * s2, s1 * s2 * s3}};
}

// Moves the block of shells l[0..3] between the tensor and B (first index
// fastest) with the tensor strides t[0..3] taken in the block's index order.
inline void move_block(double* tensor, double* B, const int32_t* l, const int64_t* t, bool into_tensor) {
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

inline int64_t block_size(int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
  return int64_t{2 * l1 + 1} * (2 * l2 + 1) * (2 * l3 + 1) * (2 * l4 + 1);
}

// Decomposition of a whole tensor with a block analysis values(out, block,
// l1, l2, l3, l4) -> count; returns the number of values written.
template <class Values>
int32_t decompose(double* values, const double* tensor, int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max,
                  int32_t full1, int32_t full3, int32_t pairs, Values&& block_values) {
  const Shape sh = strides_of(l1max, l2max, l3max);
  int32_t n = 0;
  for_each_quadruple(l1max, l2max, l3max, l4max, full1, full3, pairs,
                     [&](int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
                       double* B = mem_take<double>(block_size(l1, l2, l3, l4));
                       const int32_t l[4] = {l1, l2, l3, l4};
                       move_block(const_cast<double*>(tensor), B, l, sh.stride, false);
                       n += block_values(values + n, B, l1, l2, l3, l4);
                       mem_release(B);
                     });
  return n;
}

// Assembly with a block synthesis make_block(out, values, l1, l2, l3, l4) ->
// used; each block is written at its place and at those of its symmetric
// partners (writes overwrite; the tensor is not cleared).
template <class Block>
int32_t assemble(double* tensor, const double* values, int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max,
                 int32_t full1, int32_t full3, int32_t pairs, Block&& make_block) {
  const Shape sh = strides_of(l1max, l2max, l3max);
  const int64_t* t = sh.stride;
  int32_t n = 0;
  for_each_quadruple(
      l1max, l2max, l3max, l4max, full1, full3, pairs, [&](int32_t l1, int32_t l2, int32_t l3, int32_t l4) {
        double* B = mem_take<double>(block_size(l1, l2, l3, l4));
        n += make_block(B, values + n, l1, l2, l3, l4);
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

// Size of a tensor over four sets.
inline int64_t tensor_size(int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max) {
  return int64_t{l1max + 1} * (l1max + 1) * (l2max + 1) * (l2max + 1) * (l3max + 1) * (l3max + 1) * (l4max + 1) *
         (l4max + 1);
}

// Decomposes the tensor, assembles a zeroed copy from the values and prints
// "L=%d,%d,%d,%d nu=%d rmax=%17.15lf" with the largest difference.
template <class Decompose, class Assemble>
void print_round_trip(const double* tensor, int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max,
                      int32_t count, Decompose&& decompose_tensor, Assemble&& assemble_tensor) {
  const int64_t size = tensor_size(l1max, l2max, l3max, l4max);
  double* values = mem_take<double>(count + size + 1);
  double* copy = values + count + 1;
  const int32_t nu = decompose_tensor(values, tensor);
  for (int64_t i = 0; i < size; ++i) copy[i] = 0.0;
  assemble_tensor(copy, values);
  double rmax = 0.0;
  for (int64_t i = 0; i < size; ++i) {
    const double d = copy[i] - tensor[i];
    rmax = d > rmax ? d : (-d > rmax ? -d : rmax);
  }
  std::printf("L=%d,%d,%d,%d nu=%d rmax=%17.15lf\n", l1max, l2max, l3max, l4max, nu, rmax);
  std::fflush(stdout);
  mem_release(values);
}

}  // namespace four_l
}  // namespace kelvane
