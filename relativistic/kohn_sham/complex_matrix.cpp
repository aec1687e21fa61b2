// Dense complex matrices with split real and imaginary parts.
#include "relativistic/kohn_sham/complex_matrix.h"

#include <algorithm>
#include <cmath>

#include "linalg/eigen.h"
#include "linalg/matrix.h"

namespace kelvane {

ComplexMatrix cm_adjoint(const ComplexMatrix& A) {
  ComplexMatrix T(A.cols, A.rows);
  for (int32_t i = 0; i < A.rows; ++i)
    for (int32_t j = 0; j < A.cols; ++j) {
      T.re[T.at(j, i)] = A.re[A.at(i, j)];
      T.im[T.at(j, i)] = -A.im[A.at(i, j)];
    }
  return T;
}

namespace {

// C (m x n) = A (m x k) B (k x n) with split parts: four real products of
// the blocked real multiply (C_r = A_r B_r - A_i B_i, C_i = A_r B_i +
// A_i B_r), no complex arithmetic with its NaN checks.
void multiply_into(const double* ar, const double* ai, const double* br, const double* bi, double* cr, double* ci,
                  int32_t m, int32_t k, int32_t n) {
  if (m <= 0 || k <= 0 || n <= 0) return;
  la_multiply_blocked(ar, br, cr, m, k, n, -1, -1, -1, 1.0, 0.0);
  la_multiply_blocked(ai, bi, cr, m, k, n, -1, -1, -1, -1.0, 1.0);
  la_multiply_blocked(ar, bi, ci, m, k, n, -1, -1, -1, 1.0, 0.0);
  la_multiply_blocked(ai, br, ci, m, k, n, -1, -1, -1, 1.0, 1.0);
}

}  // namespace

ComplexMatrix cm_multiply(const ComplexMatrix& A, char op_a, const ComplexMatrix& B, char op_b) {
  const ComplexMatrix a = op_a == 'H' ? cm_adjoint(A) : ComplexMatrix();
  const ComplexMatrix b = op_b == 'H' ? cm_adjoint(B) : ComplexMatrix();
  const ComplexMatrix& x = op_a == 'H' ? a : A;
  const ComplexMatrix& y = op_b == 'H' ? b : B;
  ComplexMatrix C(x.rows, y.cols);
  multiply_into(x.re.data(), x.im.data(), y.re.data(), y.im.data(), C.re.data(), C.im.data(), x.rows, x.cols,
               y.cols);
  return C;
}

ComplexMatrix cm_from_packed_hermitian(const double* packed, int32_t n) {
  ComplexMatrix M(n, n);
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i <= j; ++i) {
      const double* z = packed + 2 * (static_cast<int64_t>(j) * (j + 1) / 2 + i);
      M.re[M.at(i, j)] = z[0];
      M.im[M.at(i, j)] = z[1];
      M.re[M.at(j, i)] = z[0];
      M.im[M.at(j, i)] = -z[1];
    }
  return M;
}

void cm_to_packed_hermitian(double* packed, const ComplexMatrix& M) {
  for (int32_t j = 0; j < M.rows; ++j)
    for (int32_t i = 0; i <= j; ++i) {
      double* z = packed + 2 * (static_cast<int64_t>(j) * (j + 1) / 2 + i);
      z[0] = M.re[M.at(i, j)];
      z[1] = i == j ? 0.0 : M.im[M.at(i, j)];
    }
}

ComplexMatrix cm_from_spinor_set(const double* set, int32_t n, int32_t k) {
  ComplexMatrix C(n, k);
  for (int32_t j = 0; j < k; ++j)
    for (int32_t i = 0; i < n; ++i) {
      const double* z = set + 2 * (static_cast<int64_t>(j) * n + i);
      C.re[C.at(i, j)] = z[0];
      C.im[C.at(i, j)] = z[1];
    }
  return C;
}

void cm_to_spinor_set(double* set, const ComplexMatrix& C) {
  for (int32_t j = 0; j < C.cols; ++j)
    for (int32_t i = 0; i < C.rows; ++i) {
      double* z = set + 2 * (static_cast<int64_t>(j) * C.rows + i);
      z[0] = C.re[C.at(i, j)];
      z[1] = C.im[C.at(i, j)];
    }
}

double cm_packed_trace_product(const double* A, const double* B, int32_t n) {
  double diagonal = 0, off = 0;
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i <= j; ++i) {
      const int64_t k = 2 * (static_cast<int64_t>(j) * (j + 1) / 2 + i);
      // tr(A B) = sum over i, j of A(i, j) conj(B(i, j)) for Hermitian B
      const double t = A[k] * B[k] + A[k + 1] * B[k + 1];
      if (i == j) diagonal += t;
      else off += t;
    }
  return diagonal + 2 * off;
}

ComplexMatrix cm_eigen_hermitian(const ComplexMatrix& M, std::vector<double>& e) {
  const int32_t n = M.rows;
  std::vector<double> packed(static_cast<size_t>(n) * (n + 1)), Z(static_cast<size_t>(2) * n * n);
  cm_to_packed_hermitian(packed.data(), M);
  e.assign(n, 0.0);
  la_eigen_hermitian(packed.data(), Z.data(), e.data(), n);
  // Z holds the eigenvectors as rows: the spinor-set layout of the columns.
  ComplexMatrix V = cm_from_spinor_set(Z.data(), n, n);
  // One first-order correction in the basis of those vectors. For a nearly
  // diagonal matrix with pairs of equal eigenvalues (a converged Fock matrix
  // of Kramers pairs, an overlap near 1) the eigenvectors come back
  // orthonormal but with residuals near 1e-8; A = V^H M V then has off-
  // diagonal elements of that size, and v_j + sum_i v_i A(i, j) / (e_j - e_i)
  // removes them between separated eigenvalues (within a cluster of equal
  // ones any combination is an eigenvector).
  const ComplexMatrix A = cm_multiply(V, 'H', cm_multiply(M, 'N', V, 'N'), 'N');
  double scale = 1.0;
  for (double v : e) scale = std::max(scale, std::fabs(v));
  ComplexMatrix T(n, n);
  for (int32_t i = 0; i < n; ++i) {
    T.re[T.at(i, i)] = 1.0;
    for (int32_t j = 0; j < n; ++j) {
      const double d = e[j] - e[i];
      // (a first-order step only where it is small)
      if (i == j || !(std::fabs(d) > 1e-6 * scale) ||
          !(std::hypot(A.re[A.at(i, j)], A.im[A.at(i, j)]) < 1e-2 * std::fabs(d)))
        continue;
      T.re[T.at(i, j)] = A.re[A.at(i, j)] / d;
      T.im[T.at(i, j)] = A.im[A.at(i, j)] / d;
    }
  }
  V = cm_multiply(V, 'N', T, 'N');
  // 1 + T is unitary to first order: restore orthonormality to second,
  // V (3 - V^H V) / 2.
  ComplexMatrix N = cm_multiply(V, 'H', V, 'N');
  for (size_t k = 0; k < N.re.size(); ++k) {
    N.re[k] *= -0.5;
    N.im[k] *= -0.5;
  }
  for (int32_t i = 0; i < n; ++i) N.re[N.at(i, i)] += 1.5;
  return cm_multiply(V, 'N', N, 'N');
}

bool cm_inverse_square_root(ComplexMatrix& M, double* lowest) {
  const int32_t n = M.rows;
  if (n == 0) return true;
  std::vector<double> e;
  ComplexMatrix V = cm_eigen_hermitian(M, e);
  *lowest = e[0];
  if (!(e[0] > 1e-14 * std::max(std::fabs(e[0]), std::fabs(e[n - 1])))) return false;
  ComplexMatrix W = V;  // V diag(e^-1/2)
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < n; ++k) {
      const double s = 1.0 / std::sqrt(e[k]);
      W.re[W.at(i, k)] *= s;
      W.im[W.at(i, k)] *= s;
    }
  M = cm_multiply(W, 'N', V, 'H');
  return true;
}

}  // namespace kelvane
