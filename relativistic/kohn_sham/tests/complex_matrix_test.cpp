// The complex matrix helpers of the spinor codes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "job/tests/job_test_support.h"
#include "relativistic/kohn_sham/complex_matrix.h"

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

}  // namespace
}  // namespace kelvane::test
