// Dense products of the correlation programs: C = beta C + alpha op(A)
// op(B) with a dense row-major result (codes of la_multiply_blocked), safe
// for empty dimensions.
#pragma once

#include <cstdint>

#include "linalg/matrix.h"
#include "linalg/vector.h"

namespace kelvane {

inline void corr_multiply(const double* A, const double* B, double* C, int64_t m, int64_t k, int64_t n, int32_t ca,
                          int32_t cb, double alpha, double beta) {
  if (m <= 0 || n <= 0) return;
  if (k <= 0) {
    if (beta == 0.0)
      vec_fill(C, 0.0, m * n);
    else
      vec_scale(C, beta, m * n);
    return;
  }
  la_multiply_blocked(A, B, C, static_cast<int32_t>(m), static_cast<int32_t>(k), static_cast<int32_t>(n), ca, cb,
                      -1, alpha, beta);
}

// Packed lower triangle of a square n x n matrix (its lower half).
inline void corr_pack_lower(const double* M, double* P, int64_t n) {
  for (int64_t p = 0, k = 0; p < n; ++p)
    for (int64_t q = 0; q <= p; ++q, ++k) P[k] = M[p * n + q];
}

inline void corr_unpack(const double* P, double* M, int64_t n) {
  for (int64_t p = 0, k = 0; p < n; ++p)
    for (int64_t q = 0; q <= p; ++q, ++k) M[p * n + q] = M[q * n + p] = P[k];
}

}  // namespace kelvane
