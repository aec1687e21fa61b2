// 3 x 3 block adders of the packed Hessian.
#include "qmmodel/hessian_blocks.h"

#include <cassert>

namespace kelvane {
namespace {

// Valid for r >= c only; callers that cannot guarantee this go through add().
inline int64_t at(int64_t r, int64_t c) { return r * (r + 1) / 2 + c; }

// Element (row, column) of the full symmetric matrix, stored or mirrored.
inline void add(double* H, int64_t row, int64_t col, double v) {
  if (row >= col)
    H[at(row, col)] += v;
  else
    H[at(col, row)] += v;
}

// Reads the six stored values as a full 3 x 3 block: (0, 2) and (2, 0) both give S[3].
inline double sym(const double* S, int32_t k, int32_t l) {
  return k >= l ? S[k * (k + 1) / 2 + l] : S[l * (l + 1) / 2 + k];
}

void sym_block(double* H, const double* S, int32_t a, int32_t b, double f) {
  const int64_t ra = 3 * int64_t{a}, rb = 3 * int64_t{b};
  // On the diagonal the nine elements would fold onto six and count the off-diagonal ones twice,
  // so only the lower triangle is visited.
  if (a == b) {
    for (int32_t k = 0; k < 3; ++k)
      for (int32_t l = 0; l <= k; ++l) H[at(ra + k, ra + l)] += f * S[k * (k + 1) / 2 + l];
    return;
  }
  for (int32_t k = 0; k < 3; ++k)
    for (int32_t l = 0; l < 3; ++l) add(H, ra + k, rb + l, f * sym(S, k, l));
}

// Rows of b, columns of a += f M.
void full_block(double* H, const double* M, int32_t a, int32_t b, double f) {
  const int64_t ra = 3 * int64_t{a}, rb = 3 * int64_t{b};
  if (a == b) {
    // Here the block and its mirror image fall on the same place, so both M and its transpose
    // enter; a diagonal element such as (0, 0) gets 2 M[0].
    for (int32_t k = 0; k < 3; ++k)
      for (int32_t l = 0; l <= k; ++l) H[at(ra + k, ra + l)] += f * (M[3 * k + l] + M[3 * l + k]);
    return;
  }
  for (int32_t k = 0; k < 3; ++k)
    for (int32_t l = 0; l < 3; ++l) add(H, rb + k, ra + l, f * M[3 * k + l]);
}

}  // namespace

void qm_hessian_add_sym_block(double* H, const double* S, int32_t a, int32_t b) { sym_block(H, S, a, b, 1.0); }
void qm_hessian_sub_sym_block(double* H, const double* S, int32_t a, int32_t b) { sym_block(H, S, a, b, -1.0); }
void qm_hessian_add_half_sym_block(double* H, const double* S, int32_t a, int32_t b) { sym_block(H, S, a, b, 0.5); }
void qm_hessian_sub_half_sym_block(double* H, const double* S, int32_t a, int32_t b) { sym_block(H, S, a, b, -0.5); }
void qm_hessian_add_block(double* H, const double* M, int32_t a, int32_t b) { full_block(H, M, a, b, 1.0); }
void qm_hessian_sub_block(double* H, const double* M, int32_t a, int32_t b) { full_block(H, M, a, b, -1.0); }
void qm_hessian_add_half_block(double* H, const double* M, int32_t a, int32_t b) { full_block(H, M, a, b, 0.5); }
void qm_hessian_sub_half_block(double* H, const double* M, int32_t a, int32_t b) { full_block(H, M, a, b, -0.5); }

void qm_hessian_add_scaled_sym_block(double* H, const double* S, double x, int32_t a, int32_t b) {
  // The element is addressed directly without mirroring, so a <= b would hit wrong elements.
  assert(a > b);
  for (int32_t k = 0; k < 3; ++k)
    for (int32_t l = 0; l < 3; ++l) H[at(3 * int64_t{a} + k, 3 * int64_t{b} + l)] += x * sym(S, k, l);
}

void qm_hessian_add_scaled_block(double* H, const double* M, double x, int32_t a, int32_t b) {
  assert(a > b);
  // The transposed read keeps the convention of full_block: rows of M belong to b, columns to a.
  for (int32_t k = 0; k < 3; ++k)
    for (int32_t l = 0; l < 3; ++l) H[at(3 * int64_t{a} + k, 3 * int64_t{b} + l)] += x * M[3 * l + k];
}

void qm_hessian_add_two_body(double* H, const double* S, int32_t p, int32_t q) {
  qm_hessian_add_sym_block(H, S, p, p);
  qm_hessian_add_sym_block(H, S, q, q);
  qm_hessian_sub_sym_block(H, S, p, q);
}

// The energy depends on P - A and Q - A only, so a derivative in A is minus the sum of those in P
// and Q. This gives every apex block from S1, M and S2.
void qm_hessian_add_three_body(double* H, const double* v, int32_t P, int32_t Q, int32_t A, int32_t half) {
  const double *S1 = v, *M = v + 6, *S2 = v + 15;
  double apex[6];
  // Differentiating twice in A gives S1 + S2 + M + M^T. For j = 1, k = 0 this is S1[1] + S2[1] +
  // M[3] + M[1].
  for (int32_t j = 0, q = 0; j < 3; ++j)
    for (int32_t k = 0; k <= j; ++k, ++q) apex[q] = S1[q] + S2[q] + M[3 * j + k] + M[3 * k + j];
  auto add_sym = half ? qm_hessian_add_half_sym_block : qm_hessian_add_sym_block;
  auto sub_sym = half ? qm_hessian_sub_half_sym_block : qm_hessian_sub_sym_block;
  auto add_full = half ? qm_hessian_add_half_block : qm_hessian_add_block;
  auto sub_full = half ? qm_hessian_sub_half_block : qm_hessian_sub_block;
  add_sym(H, S1, P, P);
  add_sym(H, S2, Q, Q);
  sub_sym(H, S1, P, A);
  sub_sym(H, S2, Q, A);
  // M has Q's coordinates as rows and P's as columns. The argument order here and in the next two
  // calls keeps that orientation when A replaces Q or P; swapping arguments would transpose the
  // block.
  add_full(H, M, P, Q);
  sub_full(H, M, P, A);
  sub_full(H, M, A, Q);
  add_sym(H, apex, A, A);
}

}  // namespace kelvane
