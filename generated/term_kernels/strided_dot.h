// Written by generated/tools/gen_kernels.py from its helper text; do not edit.
// Dot product of two strided vectors in four independent partial sums, so
// that the products need not wait for each other; the order of the additions
// inside one sum changes only its rounding.
#pragma once

#include <cstdint>

namespace kelvane {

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
