// The complex matrix helpers of the spinor codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "relativistic/kohn_sham/complex_matrix.h"
#include "tests/tools/job_test_support.h"

namespace kelvane::test {
namespace {

ComplexMatrix random_matrix(int32_t r, int32_t c, std::mt19937& g) {
  std::uniform_real_distribution<double> u(-1, 1);
  ComplexMatrix A(r, c);
  for (size_t k = 0; k < A.re.size(); ++k) {
    A.re[k] = u(g);
    A.im[k] = u(g);
  }
  return A;
}

// Products against the plain complex sum, the packed Hermitian round trip,
// and eigenpairs and the inverse square root of a Hermitian matrix.
// (The fixture provides the memory pool of the eigensolver.)
class ComplexMatrixTest : public JobTest {};

TEST_F(ComplexMatrixTest, ProductsEigenpairsAndInverseSquareRoot) {
  std::mt19937 g(7);
  const int32_t n = 9;
  const ComplexMatrix A = random_matrix(n, 5, g), B = random_matrix(n, 5, g);
  const ComplexMatrix C = cm_multiply(A, 'N', B, 'H');
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) {
      double re = 0, im = 0;
      for (int32_t k = 0; k < 5; ++k) {
        // A(i,k) conj(B(j,k))
        const double ar = A.re[A.at(i, k)], ai = A.im[A.at(i, k)], br = B.re[B.at(j, k)], bi = -B.im[B.at(j, k)];
        re += ar * br - ai * bi;
        im += ar * bi + ai * br;
      }
      EXPECT_NEAR(C.re[C.at(i, j)], re, 1e-14);
      EXPECT_NEAR(C.im[C.at(i, j)], im, 1e-14);
    }
  // H = A A^H + 1 is Hermitian positive definite.
  ComplexMatrix H = cm_multiply(A, 'N', A, 'H');
  for (int32_t i = 0; i < n; ++i) H.re[H.at(i, i)] += 1.0;
  std::vector<double> packed(static_cast<size_t>(n) * (n + 1));
  cm_to_packed_hermitian(packed.data(), H);
  const ComplexMatrix back = cm_from_packed_hermitian(packed.data(), n);
  for (size_t k = 0; k < H.re.size(); ++k) {
    EXPECT_NEAR(back.re[k], H.re[k], 1e-15);
    EXPECT_NEAR(back.im[k], H.im[k], 1e-15);
  }
  std::vector<double> e;
  const ComplexMatrix V = cm_eigen_hermitian(H, e);
  const ComplexMatrix HV = cm_multiply(H, 'N', V, 'N');
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < n; ++k) {
      EXPECT_NEAR(HV.re[HV.at(i, k)], e[k] * V.re[V.at(i, k)], 1e-12) << i << " " << k;
      EXPECT_NEAR(HV.im[HV.at(i, k)], e[k] * V.im[V.at(i, k)], 1e-12) << i << " " << k;
    }
  ComplexMatrix X = H;
  double lowest = 0;
  ASSERT_TRUE(cm_inverse_square_root(X, &lowest));
  const ComplexMatrix I = cm_multiply(cm_multiply(X, 'N', H, 'N'), 'N', X, 'N');
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) {
      EXPECT_NEAR(I.re[I.at(i, j)], i == j ? 1.0 : 0.0, 1e-12);
      EXPECT_NEAR(I.im[I.at(i, j)], 0.0, 1e-12);
    }
}

// A nearly diagonal matrix whose eigenvalues come in equal pairs, as a
// converged Fock matrix of Kramers pairs in the basis of its own spinors (H =
// [[A, B], [-conj(B), conj(A)]], A Hermitian, B antisymmetric): the
// eigenvectors must still have residuals at rounding, for a spread of
// small off-diagonal parts; so must M^(-1/2) of an overlap near 1 of the
// same form.
TEST_F(ComplexMatrixTest, EigenpairsOfANearlyDiagonalMatrixWithPairs) {
  std::mt19937 g(5);
  const int32_t m = 14, n = 2 * m;
  for (double size : {1e-3, 1e-6, 1e-9}) {
    const ComplexMatrix A = random_matrix(m, m, g), B = random_matrix(m, m, g);
    ComplexMatrix H(n, n);
    for (int32_t i = 0; i < m; ++i)
      for (int32_t j = 0; j < m; ++j) {
        const double ar = 0.5 * size * (A.re[A.at(i, j)] + A.re[A.at(j, i)]);
        const double ai = 0.5 * size * (A.im[A.at(i, j)] - A.im[A.at(j, i)]);
        const double br = 0.5 * size * (B.re[B.at(i, j)] - B.re[B.at(j, i)]);
        const double bi = 0.5 * size * (B.im[B.at(i, j)] - B.im[B.at(j, i)]);
        H.re[H.at(i, j)] = ar, H.im[H.at(i, j)] = ai;
        H.re[H.at(i + m, j + m)] = ar, H.im[H.at(i + m, j + m)] = -ai;
        H.re[H.at(i, j + m)] = br, H.im[H.at(i, j + m)] = bi;
        H.re[H.at(j + m, i)] = br, H.im[H.at(j + m, i)] = -bi;
      }
    // energies of a small molecule's spinors, each twice
    for (int32_t i = 0; i < m; ++i) {
      const double level = i < 5 ? -20.0 / (1 + i * i) : 0.1 * i;
      H.re[H.at(i, i)] += level;
      H.re[H.at(i + m, i + m)] += level;
    }
    std::vector<double> e;
    const ComplexMatrix V = cm_eigen_hermitian(H, e);
    const ComplexMatrix HV = cm_multiply(H, 'N', V, 'N');
    double residual = 0;
    for (int32_t i = 0; i < n; ++i)
      for (int32_t k = 0; k < n; ++k)
        residual = std::max(residual, std::hypot(HV.re[HV.at(i, k)] - e[k] * V.re[V.at(i, k)],
                                                 HV.im[HV.at(i, k)] - e[k] * V.im[V.at(i, k)]));
    EXPECT_LT(residual, 1e-12) << "size " << size;
    for (int32_t k = 1; k < n; ++k) EXPECT_LE(e[k - 1], e[k]);

    ComplexMatrix M = H;  // an overlap near 1: 1 + H / 100
    for (size_t k = 0; k < M.re.size(); ++k) M.re[k] *= 0.01, M.im[k] *= 0.01;
    for (int32_t i = 0; i < n; ++i) M.re[M.at(i, i)] += 1.0;
    ComplexMatrix X = M;
    double lowest = 0;
    ASSERT_TRUE(cm_inverse_square_root(X, &lowest));
    const ComplexMatrix I = cm_multiply(cm_multiply(X, 'N', M, 'N'), 'N', X, 'N');
    double worst = 0;
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < n; ++j)
        worst = std::max(worst, std::hypot(I.re[I.at(i, j)] - (i == j ? 1.0 : 0.0), I.im[I.at(i, j)]));
    EXPECT_LT(worst, 1e-12) << "size " << size;
  }
}

}  // namespace
}  // namespace kelvane::test
