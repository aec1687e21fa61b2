#include "linalg/eigen_blocked.h"

#include <cmath>
#include <cstring>

#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/scratch.h"
#include "runtime/build_options.h"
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

namespace {

constexpr int32_t kReflectors = 48;  // reflectors per block
constexpr int32_t kVectors = 256;    // vectors transformed together

// Rows of Y (k x L): the reflectors u_b0 .. u_b0+k-1, padded with zeros to L.
void reflector_rows(const double* A, double* Y, int32_t b0, int32_t k, int32_t L) {
  for (int32_t j = 0; j < k; ++j) {
    double* y = Y + static_cast<int64_t>(j) * L;
    const int32_t b = b0 + j;
    std::memcpy(y, A + tri(b), sizeof(double) * b);
    std::memset(y + b, 0, sizeof(double) * (L - b));
  }
}

// H_b0 ... H_b0+k-1 = I - Y^T T Y with T upper triangular (k x k, row stride
// kReflectors); u . u = 2 makes every reflection I - u u^T. y is scratch of k.
void block_factor(const double* Y, double* T, double* y, int32_t b0, int32_t k, int32_t L) {
  for (int32_t j = 0; j < k; ++j) {
    const double* uj = Y + static_cast<int64_t>(j) * L;
    for (int32_t i = 0; i < j; ++i) {
      const double* ui = Y + static_cast<int64_t>(i) * L;
      double dot = 0.0;
      for (int32_t q = 0; q < b0 + i; ++q) dot += ui[q] * uj[q];
      y[i] = dot;
    }
    for (int32_t i = 0; i < j; ++i) {
      double sum = 0.0;
      for (int32_t q = i; q < j; ++q) sum += T[i * kReflectors + q] * y[q];
      T[i * kReflectors + j] = -sum;
    }
    for (int32_t i = j; i < k; ++i) T[i * kReflectors + j] = i == j ? 1.0 : 0.0;
  }
}

}  // namespace

namespace {

// The default arithmetic's blocked back-transformation: the rows of V taken
// where they lie, a chunk of kVectors rows at a time: for each block of
// reflectors b0 .. b1-1 (the rows Y, k x L with L = b1 - 1) the chunk Vc
// becomes Vc (I - Y^T T Y) = Vc - ((Vc Y^T) T) Y over its first L columns,
// all three products by the default multiply; T (k x k, upper) from the
// Gram matrix Y Y^T, also a product. Work storage outside the pool (the
// pool's peak stays that of the reference solver), kept between calls.
KeptBuffer g_blocks;
constexpr int64_t kBlocksKeep = int64_t(1) << 20;

// T from the Gram matrix G = Y Y^T (both k x k, row stride k): T(i, j) =
// -sum_{q = i}^{j-1} T(i, q) G(q, j) for i < j, 1 on the diagonal.
void factor_from_gram(const double* G, double* T, int32_t k) {
  for (int32_t j = 0; j < k; ++j) {
    for (int32_t i = 0; i < j; ++i) {
      double sum = 0.0;
      for (int32_t q = i; q < j; ++q) sum += T[i * k + q] * G[q * k + j];
      T[i * k + j] = -sum;
    }
    for (int32_t i = j; i < k; ++i) T[i * k + j] = i == j ? 1.0 : 0.0;
  }
}

// False when no work storage could be had (V untouched).
bool back_transform_products(const double* A, double* V, int32_t n, int32_t count) {
  const int32_t blocks = (n - 2 + kReflectors - 1) / kReflectors;
  const int32_t chunk = count < kVectors ? count : kVectors;
  const int64_t square = int64_t{kReflectors} * kReflectors;
  double* Ts = g_blocks.take(blocks * square + int64_t{kReflectors} * n + square +
                             2 * int64_t{kReflectors} * chunk);
  if (Ts == nullptr) return false;
  double* Y = Ts + blocks * square;
  double* G = Y + int64_t{kReflectors} * n;
  double* W = G + square;
  double* W2 = W + int64_t{kReflectors} * chunk;
  for (int32_t g = 0; g < blocks; ++g) {
    const int32_t b0 = 2 + g * kReflectors, b1 = b0 + kReflectors < n ? b0 + kReflectors : n;
    const int32_t k = b1 - b0, L = b1 - 1;
    reflector_rows(A, Y, b0, k, L);
    la_multiply_fma(Y, Y, G, k, L, k, -1, 1, -1, 1.0, 0.0);
    factor_from_gram(G, Ts + g * square, k);
  }
  for (int32_t r0 = 0; r0 < count; r0 += chunk) {
    const int32_t c = count - r0 < chunk ? count - r0 : chunk;
    double* Vc = V + static_cast<int64_t>(r0) * n;
    for (int32_t g = 0; g < blocks; ++g) {
      const int32_t b0 = 2 + g * kReflectors, b1 = b0 + kReflectors < n ? b0 + kReflectors : n;
      const int32_t k = b1 - b0, L = b1 - 1;
      reflector_rows(A, Y, b0, k, L);
      // W = Vc Y^T (c x k), W2 = W T, Vc -= W2 Y.
      la_multiply_fma_strided(Vc, n, Y, L, W, k, c, L, k, -1, 1, -1, 1.0, 0.0);
      la_multiply_fma(W, Ts + g * square, W2, c, k, k, -1, -1, -1, 1.0, 0.0);
      la_multiply_fma_strided(W2, k, Y, L, Vc, n, c, k, L, -1, -1, -1, -1.0, 1.0);
    }
  }
  g_blocks.trim(kBlocksKeep);
  return true;
}

}  // namespace

void la_back_transform_blocked(const double* A, double* V, int32_t n, int32_t count) {
  if (n < 3 || count < 1) return;
  if (!rt_reference_kernels() && back_transform_products(A, V, n, count)) return;
  const int32_t blocks = (n - 2 + kReflectors - 1) / kReflectors;
  const int32_t chunk = count < kVectors ? count : kVectors;
  const int64_t square = int64_t{kReflectors} * kReflectors;
  double* Ts = mem_take(blocks * square + int64_t{kReflectors} * n + int64_t{n} * chunk + 2 * int64_t{kReflectors} * chunk);
  double* Y = Ts + blocks * square;
  double* X = Y + int64_t{kReflectors} * n;
  double* W = X + int64_t{n} * chunk;
  double* W2 = W + int64_t{kReflectors} * chunk;
  for (int32_t g = 0; g < blocks; ++g) {
    const int32_t b0 = 2 + g * kReflectors, b1 = b0 + kReflectors < n ? b0 + kReflectors : n;
    reflector_rows(A, Y, b0, b1 - b0, b1 - 1);
    block_factor(Y, Ts + g * square, W, b0, b1 - b0, b1 - 1);
  }
  for (int32_t r0 = 0; r0 < count; r0 += chunk) {
    const int32_t c = count - r0 < chunk ? count - r0 : chunk;
    double* Vc = V + static_cast<int64_t>(r0) * n;
    // Coordinates as rows: X = Vc^T (n x c); the reflectors b0 .. b1-1 touch
    // only its first b1 - 1 rows, to which the block applies
    // H_b1-1 ... H_b0 = I - Y^T T^T Y.
    transpose(Vc, X, c, n);
    for (int32_t g = 0; g < blocks; ++g) {
      const int32_t b0 = 2 + g * kReflectors, b1 = b0 + kReflectors < n ? b0 + kReflectors : n;
      const int32_t k = b1 - b0, L = b1 - 1;
      const double* T = Ts + g * square;
      reflector_rows(A, Y, b0, k, L);
      la_multiply_blocked(Y, X, W, k, L, c, -1, -1, -1, 1.0, 0.0);
      for (int32_t j = 0; j < k; ++j) {
        double* out = W2 + static_cast<int64_t>(j) * c;
        std::memset(out, 0, sizeof(double) * c);
        for (int32_t i = 0; i <= j; ++i) {
          const double tij = T[i * kReflectors + j];
          if (tij == 0.0) continue;
          const double* in = W + static_cast<int64_t>(i) * c;
          for (int32_t q = 0; q < c; ++q) out[q] += tij * in[q];
        }
      }
      la_multiply_blocked(Y, W2, X, L, k, c, 1, -1, -1, -1.0, 1.0);
    }
    transpose(X, Vc, n, c);
  }
  mem_release(Ts);
}

void la_eigen_symmetric_blocked(double* A, double* V, double* e, int32_t n) {
  if (n < 1) return;
  double* d = mem_take(2 * static_cast<int64_t>(n));
  double* t = d + n;
  la_tridiagonalize(A, d, t, n);
  la_tridiagonal_eigen(d, t, e, V, n);
  mem_release(d);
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
