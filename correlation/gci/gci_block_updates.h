// The update sweeps that the coupling kernels of the general CI share once
// their coefficients w (one per external orbital) are formed: a first slice
// with one external electron fewer than the second. Internal to the kernels.
#pragma once

#include <cstdint>

namespace kelvane::gci_updates {

// Scalar against vector: y1 += sum w[s] x2[s]; y2[s] += w[s] x1.
inline void scalar_vector(double* y1, double* y2, const double* x1, const double* x2, const double* w, int32_t m) {
  double acc = 0.0;
  for (int32_t s = 0; s < m; ++s) {
    acc += w[s] * x2[s];
    y2[s] += w[s] * x1[0];
  }
  y1[0] += acc;
}

// Vector against square, the new external on the slow index s:
// y1[t] += sum_s w[s] x2[s m + t]; y2[s m + t] += w[s] x1[t].
inline void vector_square_slow(double* y1, double* y2, const double* x1, const double* x2, const double* w,
                               int32_t m) {
  for (int32_t s = 0; s < m; ++s) {
    const double h = w[s];
    const double* xs = x2 + int64_t{s} * m;
    double* ys = y2 + int64_t{s} * m;
    for (int32_t t = 0; t < m; ++t) {
      y1[t] += h * xs[t];
      ys[t] += h * x1[t];
    }
  }
}

// Vector against square, the new external on the fast index t:
// y1[s] += sum_t w[t] x2[s m + t]; y2[s m + t] += w[t] x1[s].
inline void vector_square_fast(double* y1, double* y2, const double* x1, const double* x2, const double* w,
                               int32_t m) {
  for (int32_t s = 0; s < m; ++s) {
    const double* xs = x2 + int64_t{s} * m;
    double* ys = y2 + int64_t{s} * m;
    double acc = 0.0;
    for (int32_t t = 0; t < m; ++t) {
      acc += w[t] * xs[t];
      ys[t] += w[t] * x1[s];
    }
    y1[s] += acc;
  }
}

// Vector against triangle: the pair (u, v) is reached from element v with
// w[u] and from element u with -w[v].
inline void vector_triangle(double* y1, double* y2, const double* x1, const double* x2, const double* w, int32_t m) {
  for (int32_t u = 1; u < m; ++u)
    for (int32_t v = 0; v < u; ++v) {
      const int64_t P = int64_t{u} * (u - 1) / 2 + v;
      y1[v] += w[u] * x2[P];
      y2[P] += w[u] * x1[v];
      y1[u] -= w[v] * x2[P];
      y2[P] -= w[v] * x1[u];
    }
}

}  // namespace kelvane::gci_updates
