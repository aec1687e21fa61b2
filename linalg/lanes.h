// The bodies of vec_axpy and vec_dot with four elements per vector
// operation, for kernels compiled for AVX2 (or any vector width) that inline
// them: every element of an axpy is rounded as in the one-element loop, and
// the dot product keeps vec_dot's four partial sums as the four lanes, so the
// values are the ones of vec_axpy_reference and vec_dot_reference bit for
// bit.
#pragma once

#include <cstdint>
#include <cstring>

namespace kelvane {

typedef double lanes_v4d __attribute__((vector_size(32)));

// y += a x (y and x coincide whole or lie apart).
[[gnu::always_inline]] inline void vec_axpy_lanes(double* y, const double* x, double a, int64_t n) {
  const lanes_v4d av = {a, a, a, a};
  int64_t i = 0;
  for (; i + 4 <= n; i += 4) {
    lanes_v4d xv, yv;
    std::memcpy(&xv, x + i, sizeof xv);
    std::memcpy(&yv, y + i, sizeof yv);
    yv += av * xv;
    std::memcpy(y + i, &yv, sizeof yv);
  }
  for (; i < n; ++i) y[i] += a * x[i];
}

// sum x_i y_i in vec_dot's order (n >= 1): head term k into sum k, then
// term r + 4 g + k into sum k, the sums combined as (s2 + (s0 + s1)) + s3.
[[gnu::always_inline]] inline double vec_dot_lanes(const double* x, const double* y, int64_t n) {
  lanes_v4d s = {0.0, 0.0, 0.0, 0.0};
  const int64_t r = n % 4;
  if (r > 0) s[0] += x[0] * y[0];
  if (r > 1) s[1] += x[1] * y[1];
  if (r > 2) s[2] += x[2] * y[2];
  for (int64_t i = r; i < n; i += 4) {
    lanes_v4d xv, yv;
    std::memcpy(&xv, x + i, sizeof xv);
    std::memcpy(&yv, y + i, sizeof yv);
    s += xv * yv;
  }
  return (s[2] + (s[0] + s[1])) + s[3];
}

}  // namespace kelvane
