// Orbital rotation by exp(K).  With M = K K = V diag(l) V^T (symmetric,
// negative semidefinite), exp(K) = sum_i [g_i v_i + f_i K v_i] v_i^T where
// g = cos(t), f = sin(t)/t for l = -t^2 (cosh, sinh for a positive l that
// rounding may leave), and the Taylor forms near l = 0.
#include "correlation/tensor/rotation.h"

#include <cmath>
#include <vector>

#include "linalg/diag.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

void read_block(const char* name, std::vector<double>& v, int64_t n) {
  v.assign(static_cast<size_t>(n), 0.0);
  if (n > 0) rec_read(name, 0, v.data(), 8 * n);
}

}  // namespace

void ten_exp_antisymmetric(const double* K, double* U, int32_t a) {
  const int64_t n = a;
  const bool master = run_state.master != 0;
  std::vector<double> M(master ? static_cast<size_t>(n * n) : 1, 0.0);
  la_matrix_multiply(K, K, M.data(), a, a, a, 1, 1, 1, 1.0, 0.0);
  std::vector<double> packed(master ? static_cast<size_t>(n * (n + 1) / 2) : 1, 0.0);
  if (master)
    for (int64_t i = 0; i < n; ++i)
      for (int64_t j = 0; j <= i; ++j) packed[i * (i + 1) / 2 + j] = 0.5 * (M[i + n * j] + M[j + n * i]);
  // Eigenvectors come back as rows: row i of Vr is v_i, that is column i of
  // the column-major V.
  std::vector<double> V(master ? static_cast<size_t>(n * n) : 1, 0.0), l(static_cast<size_t>(n) + 1, 0.0);
  la_diagonalize(packed.data(), V.data(), l.data(), a);
  std::vector<double> W(master ? static_cast<size_t>(n * n) : 1, 0.0);
  la_matrix_multiply(K, V.data(), W.data(), a, a, a, 1, 1, 1, 1.0, 0.0);
  if (master)
    for (int64_t i = 0; i < n; ++i) {
      const double li = l[static_cast<size_t>(i)];
      double f, g;
      if (std::fabs(li) <= 1e-8) {
        g = 1.0 + li / 2.0;
        f = 1.0 + li / 6.0;
      } else if (li > 0.0) {
        const double h = std::sqrt(li);
        f = std::sinh(h) / h;
        g = std::cosh(h);
      } else {
        const double t = std::sqrt(-li);
        f = std::sin(t) / t;
        g = std::cos(t);
      }
      double* w = W.data() + n * i;
      const double* v = V.data() + n * i;
      for (int64_t p = 0; p < n; ++p) w[p] = f * w[p] + g * v[p];
    }
  // U = W V^T: V stored column-major is read as its transpose with code -1.
  la_matrix_multiply(W.data(), V.data(), U, a, a, a, 1, -1, 1, 1.0, 0.0);
}

void ten_rotate_orbitals_exp(const char* C, const char* B, const char* Roc, const char* Rvc,
                             const char* Rvo, int32_t a, int32_t Nc, int32_t No, int32_t Nv) {
  const int64_t n = a;
  const bool master = run_state.master != 0;
  std::vector<double> K(master ? static_cast<size_t>(n * n) : 1, 0.0);
  if (master) {
    std::vector<double> R;
    auto insert = [&](const char* name, int32_t rows, int32_t cols, int32_t row0, int32_t col0) {
      if (!name || rows <= 0 || cols <= 0) return;
      read_block(name, R, int64_t{rows} * cols);
      for (int64_t c = 0; c < cols; ++c)
        for (int64_t r = 0; r < rows; ++r) {
          const double x = R[static_cast<size_t>(r + rows * c)];
          K[(row0 + r) + n * (col0 + c)] = x;
          K[(col0 + c) + n * (row0 + r)] = -x;
        }
    };
    insert(Roc, No, Nc, Nc, 0);
    insert(Rvc, Nv, Nc, Nc + No, 0);
    insert(Rvo, Nv, No, Nc + No, Nc);
  }
  std::vector<double> U(master ? static_cast<size_t>(n * n) : 1, 0.0);
  ten_exp_antisymmetric(K.data(), U.data(), a);
  std::vector<double> Bm, Cm(master ? static_cast<size_t>(n * n) : 1, 0.0);
  if (master) read_block(B, Bm, n * n);
  else Bm.assign(1, 0.0);
  la_matrix_multiply(Bm.data(), U.data(), Cm.data(), a, a, a, 1, 1, 1, 1.0, 0.0);
  if (master) rec_write(C, 0, Cm.data(), 8 * n * n);
}

void ten_matrix_exponential_series(double* E, const double* A, int32_t n) {
  const int64_t nn = int64_t{n} * n;
  std::vector<double> P(A, A + nn), Q(static_cast<size_t>(nn));
  for (int64_t p = 0; p < nn; ++p) E[p] = A[p];
  for (int64_t i = 0; i < n; ++i) E[i * (n + 1)] += 1.0;
  for (int32_t k = 2; k <= 23; ++k) {
    la_multiply_blocked(P.data(), A, Q.data(), n, n, n, 1, 1, 1, 1.0 / k, 0.0);
    P.swap(Q);
    for (int64_t p = 0; p < nn; ++p) E[p] += P[p];
  }
}

}  // namespace kelvane
