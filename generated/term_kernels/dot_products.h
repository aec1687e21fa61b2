// Dot products of the generated kernels in independent partial sums, so that
// the products need not wait for each other (the contiguous form runs in
// vector registers); the order of the additions inside one sum changes only
// its rounding.
#pragma once

#include <cstdint>

namespace kelvane {

inline double gk_dot(const double* __restrict x, const double* __restrict y, int64_t n) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0, s6 = 0.0, s7 = 0.0;
  int64_t q = 0;
  for (; q + 8 <= n; q += 8) {
    s0 += x[q] * y[q];
    s1 += x[q + 1] * y[q + 1];
    s2 += x[q + 2] * y[q + 2];
    s3 += x[q + 3] * y[q + 3];
    s4 += x[q + 4] * y[q + 4];
    s5 += x[q + 5] * y[q + 5];
    s6 += x[q + 6] * y[q + 6];
    s7 += x[q + 7] * y[q + 7];
  }
  for (; q < n; ++q) s0 += x[q] * y[q];
  return ((s0 + s2) + (s4 + s6)) + ((s1 + s3) + (s5 + s7));
}

inline double gk_dot_strided(const double* __restrict x, int64_t sx, const double* __restrict y,
                             int64_t sy, int64_t n) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  int64_t q = 0;
  for (; q + 4 <= n; q += 4) {
    s0 += x[q * sx] * y[q * sy];
    s1 += x[(q + 1) * sx] * y[(q + 1) * sy];
    s2 += x[(q + 2) * sx] * y[(q + 2) * sy];
    s3 += x[(q + 3) * sx] * y[(q + 3) * sy];
  }
  for (; q < n; ++q) s0 += x[q * sx] * y[q * sy];
  return (s0 + s1) + (s2 + s3);
}

}  // namespace kelvane
