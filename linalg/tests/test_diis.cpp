// DIIS weights (closed cases), the printed history and the packed updates.
#include <gtest/gtest.h>

#include <string>

#include "linalg/diis.h"
#include "linalg/tests/dense_support.h"

namespace kelvane {
namespace {

using namespace dense_test;

TEST(Diis, ClosedWeights) {
  ensure_pool();
  double coef[3];
  const double diag14[3] = {1, 0, 4};
  la_diis_coefficients(diag14, coef, 2);
  EXPECT_NEAR(coef[0], 0.8, 1e-15);
  EXPECT_NEAR(coef[1], 0.2, 1e-15);
  const double one[1] = {2.5};
  la_diis_coefficients(one, coef, 1);
  EXPECT_EQ(coef[0], 1.0);
  const double zero[6] = {0, 0, 0, 0, 0, 0};
  la_diis_coefficients(zero, coef, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(coef[i], 1.0 / 3);
  const double same[3] = {1, 1, 1};  // two identical error vectors
  la_diis_coefficients(same, coef, 2);
  EXPECT_NEAR(coef[0], 0.5, 1e-15);
  EXPECT_NEAR(coef[1], 0.5, 1e-15);
}

TEST(Diis, WeightsMinimiseTheErrorNorm) {
  ensure_pool();
  // Errors e_i in R^4; B_ij = e_i . e_j.  The weights minimise |sum c_i e_i|
  // with sum c_i = 1: B c is then a constant vector.
  Random r(51);
  const int n = 3;
  std::vector<double> E = r.vector(4 * n), B(tri(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j)
      for (int k = 0; k < 4; ++k) B[tri(i) + j] += E[4 * i + k] * E[4 * j + k];
  double coef[n];
  la_diis_coefficients(B.data(), coef, n);
  EXPECT_NEAR(coef[0] + coef[1] + coef[2], 1.0, 1e-14);
  double Bc[n];
  for (int i = 0; i < n; ++i) {
    Bc[i] = 0;
    for (int j = 0; j < n; ++j) Bc[i] += real_element(B.data(), 0, n, n, i, j) * coef[j];
  }
  EXPECT_NEAR(Bc[0], Bc[1], 1e-13);
  EXPECT_NEAR(Bc[0], Bc[2], 1e-13);
}

TEST(Diis, PrintsNewestFirst) {
  const double coef[4] = {0.1, 0.2, 0.3, 0.4};
  testing::internal::CaptureStdout();
  la_print_diis_coefficients(coef, 1, 4);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " diis:   0.20000   0.10000   0.40000   0.30000\n");
}

TEST(Diis, PackedUpdates) {
  std::vector<double> Q(10, 1.0), R(10, 2.0);
  const double v[4] = {1, 2, 3, 4};
  vec_packed_add_pair_sum(Q.data(), R.data(), v, 0.5, 2, 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Q[i], i == 5 ? 1.0 + 2 * 3 * 0.5 * 2 : 1.0) << i;
  // Rows 2..3, columns 1..2: Q(i, j) += (v_j x) R(i, j).
  std::vector<double> P(10, 0.0);
  vec_packed_add_column_scaled(P.data(), R.data(), v, 0.5, 1, 2, 2, 2);
  const double expect[10] = {0, 0, 0, 0, 2, 3, 0, 2, 3, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(P[i], expect[i]) << i;
  vec_packed_add_column_scaled(P.data(), R.data(), v, 0.5, 1, 0, 2, 2);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(P[i], expect[i]) << i;
}

}  // namespace
}  // namespace kelvane
