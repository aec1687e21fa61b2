#include "linalg/eigen_blocked.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

inline int64_t tri(int64_t i) { return i * (i + 1) / 2; }

void transpose(const double* X, double* Y, int32_t rows, int32_t columns) {
  for (int32_t i0 = 0; i0 < rows; i0 += 32)
    for (int32_t j0 = 0; j0 < columns; j0 += 32)
      for (int32_t i = i0; i < rows && i < i0 + 32; ++i)
        for (int32_t j = j0; j < columns && j < j0 + 32; ++j)
          Y[static_cast<int64_t>(j) * rows + i] = X[static_cast<int64_t>(i) * columns + j];
}

}  // namespace

void la_back_transform_blocked(const double* A, double* V, int32_t n, int32_t count) {
  if (n < 3 || count < 1) return;
  constexpr int32_t kBlock = 48;
  // Coordinates as rows: X = V^T (n x count); the reflectors b0 .. b1-1 touch
  // only its first b1 - 1 rows.
  std::vector<double> X(static_cast<size_t>(n) * count);
  transpose(V, X.data(), count, n);
  std::vector<double> Y(static_cast<size_t>(kBlock) * n), T(kBlock * kBlock), W(static_cast<size_t>(kBlock) * count),
      W2(static_cast<size_t>(kBlock) * count);
  for (int32_t b0 = 2; b0 < n; b0 += kBlock) {
    const int32_t b1 = b0 + kBlock < n ? b0 + kBlock : n, k = b1 - b0, L = b1 - 1;
    // Rows of Y: the reflectors u_b, padded with zeros to L.
    for (int32_t j = 0; j < k; ++j) {
      double* y = Y.data() + static_cast<int64_t>(j) * L;
      const int32_t b = b0 + j;
      std::memcpy(y, A + tri(b), sizeof(double) * b);
      std::memset(y + b, 0, sizeof(double) * (L - b));
    }
    // H_b0 ... H_b1-1 = I - Y^T T Y with T upper triangular (u . u = 2 makes
    // every reflection I - u u^T).
    for (int32_t j = 0; j < k; ++j) {
      const double* uj = Y.data() + static_cast<int64_t>(j) * L;
      double* t = T.data() + j;  // column j, row stride kBlock
      for (int32_t i = 0; i < j; ++i) {
        const double* ui = Y.data() + static_cast<int64_t>(i) * L;
        double dot = 0.0;
        for (int32_t q = 0; q < b0 + i; ++q) dot += ui[q] * uj[q];
        W[i] = dot;
      }
      for (int32_t i = 0; i < j; ++i) {
        double sum = 0.0;
        for (int32_t q = i; q < j; ++q) sum += T[i * kBlock + q] * W[q];
        t[i * kBlock] = -sum;
      }
      t[j * kBlock] = 1.0;
      for (int32_t i = j + 1; i < k; ++i) t[i * kBlock] = 0.0;
    }
    // The block applies H_b1-1 ... H_b0 = I - Y^T T^T Y to X's first L rows.
    la_multiply_blocked(Y.data(), X.data(), W.data(), k, L, count, -1, -1, -1, 1.0, 0.0);
    for (int32_t j = 0; j < k; ++j) {
      double* out = W2.data() + static_cast<int64_t>(j) * count;
      std::memset(out, 0, sizeof(double) * count);
      for (int32_t i = 0; i <= j; ++i) {
        const double tij = T[i * kBlock + j];
        if (tij == 0.0) continue;
        const double* in = W.data() + static_cast<int64_t>(i) * count;
        for (int32_t q = 0; q < count; ++q) out[q] += tij * in[q];
      }
    }
    la_multiply_blocked(Y.data(), W2.data(), X.data(), L, k, count, 1, -1, -1, -1.0, 1.0);
  }
  transpose(X.data(), V, n, count);
}

void la_eigen_symmetric_blocked(double* A, double* V, double* e, int32_t n) {
  if (n < 1) return;
  std::vector<double> d(n), t(n);
  la_tridiagonalize(A, d.data(), t.data(), n);
  la_tridiagonal_eigen(d.data(), t.data(), e, V, n);
  la_back_transform_blocked(A, V, n, n);
  la_sort_eigenpairs(V, e, n, n, 1);
}

void la_diagonalize_blocked(double* A, double* V, double* e, int32_t n) {
  if (n < 1) return;
  if (run_state.nodes > 1 && n / run_state.nodes > 64) {
    la_diagonalize(A, V, e, n);
    return;
  }
  tim_section("Diagonalize", '-');
  if (run_state.master) la_eigen_symmetric_blocked(A, V, e, n);
  tim_section("Diagonalize", '+');
}

}  // namespace kelvane
