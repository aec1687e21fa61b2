// Helpers of the dense linear-algebra tests: the memory pool, reproducible
// random matrices, element readers for every storage code and plain
// reference products.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane::dense_test {

using cplx = std::complex<double>;

// A pool big enough for every test of the folder (created once per process).
inline void ensure_pool() {
  static bool created = false;
  if (!created) {
    mem_hook(nullptr, int64_t(256) << 20, 0);
    created = true;
  }
  testing_support::install_fatal_hook();
}

// Uniform numbers in (-1, 1) from a fixed 64-bit LCG.
struct Random {
  uint64_t state;
  explicit Random(uint64_t seed) : state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  double next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }
  std::vector<double> vector(int64_t n) {
    std::vector<double> v(static_cast<size_t>(n));
    for (auto& x : v) x = next();
    return v;
  }
};

inline int64_t tri(int64_t i) { return i * (i + 1) / 2; }

// Number of stored doubles of an R x K operand in a real code.
inline int64_t real_size(int32_t code, int64_t R, int64_t K) {
  if (code == 0 || code == 2 || code == -2) return tri(R);
  if (code == 3 || code == -3) return R * (R - 1) / 2;
  return R * K;
}

// Element (i, j) of the operand X (R rows, K columns) as the product sees it.
inline double real_element(const double* X, int32_t code, int64_t R, int64_t K, int64_t i,
                           int64_t j) {
  switch (code) {
    case -1: return X[i * K + j];
    case 1: return X[j * R + i];
    case 0: return i >= j ? X[tri(i) + j] : X[tri(j) + i];
    case -2:
    case 2: {
      double v = i > j ? X[tri(i) + j] : i < j ? -X[tri(j) + i] : 0.0;
      return code == -2 ? v : -v;
    }
    case -3:
    case 3: {
      double v = i > j ? X[i * (i - 1) / 2 + j] : i < j ? -X[j * (j - 1) / 2 + i] : 0.0;
      return code == -3 ? v : -v;
    }
  }
  return 0.0;
}

// Complex operand (codes -1, 1 conjugate transpose, 0 Hermitian packed whose
// stored lower triangle is the matrix).
inline cplx complex_element(const double* X, int32_t code, int64_t R, int64_t K, int64_t i,
                            int64_t j) {
  auto at = [X](int64_t p) { return cplx(X[2 * p], X[2 * p + 1]); };
  switch (code) {
    case -1: return at(i * K + j);
    case 1: return std::conj(at(j * R + i));
    case 0: return i >= j ? at(tri(i) + j) : std::conj(at(tri(j) + i));
  }
  return 0.0;
}

inline double max_abs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::fmax(m, std::fabs(x));
  return m;
}

// Packed symmetric matrix with a spread of eigenvalues.
inline std::vector<double> random_symmetric(int32_t n, uint64_t seed) {
  Random r(seed);
  std::vector<double> a = r.vector(tri(n));
  for (int32_t i = 0; i < n; ++i) a[tri(i) + i] += 0.5 * i;
  return a;
}

// Dense full copy of a packed symmetric matrix.
inline std::vector<double> unpack(const std::vector<double>& p, int32_t n) {
  std::vector<double> a(static_cast<size_t>(n) * n);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) a[i * n + j] = real_element(p.data(), 0, n, n, i, j);
  return a;
}

// max |A v_i - e_i v_i| over the rows v_i of V (dense A, n x n).
inline double eigen_residual(const std::vector<double>& A, const double* V, const double* e,
                             int32_t n, int32_t count) {
  double worst = 0;
  for (int32_t i = 0; i < count; ++i)
    for (int32_t r = 0; r < n; ++r) {
      double s = 0;
      for (int32_t c = 0; c < n; ++c) s += A[r * n + c] * V[i * n + c];
      worst = std::fmax(worst, std::fabs(s - e[i] * V[i * n + r]));
    }
  return worst;
}

// max |V V^T - I| over the count rows of V (length n).
inline double orthonormality_error(const double* V, int32_t n, int32_t count) {
  double worst = 0;
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = 0; j < count; ++j) {
      double s = 0;
      for (int32_t c = 0; c < n; ++c) s += V[i * n + c] * V[j * n + c];
      worst = std::fmax(worst, std::fabs(s - (i == j ? 1.0 : 0.0)));
    }
  return worst;
}

}  // namespace kelvane::dense_test
