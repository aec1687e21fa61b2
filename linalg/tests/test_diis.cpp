// DIIS weights (closed cases), the printed history and the packed updates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "linalg/diis.h"
#include "linalg/tests/dense_support.h"

namespace kelvane {
namespace {

using namespace dense_test;

// The packed overlaps B(i,j) = e_i . e_j of n errors of `length` elements
// stored one after another.
std::vector<double> overlaps(const std::vector<double>& E, int n, int length) {
  std::vector<double> B(tri(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j)
      for (int k = 0; k < length; ++k) B[tri(i) + j] += E[length * i + k] * E[length * j + k];
  return B;
}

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
  const std::vector<double> E = r.vector(4 * n), B = overlaps(E, n, 4);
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

// The norm of sum_i c_i e_i for errors stored one after another.
double combined_norm(const std::vector<double>& E, const double* c, int n, int length) {
  double s = 0;
  for (int k = 0; k < length; ++k) {
    double x = 0;
    for (int i = 0; i < n; ++i) x += c[i] * E[length * i + k];
    s += x * x;
  }
  return std::sqrt(s);
}

TEST(Diis, ScaledWeightsKeepTheSmallErrorsOfTheLatePasses) {
  ensure_pool();
  // A converging history: error norms from 1 down to 1e-9 in random
  // directions (in R^24).  The best combination lies near the smallest
  // error; the weights from the overlaps as they are drop the late
  // directions under their floor and stay at the size of the middle ones.
  const int n = 10, length = 24;
  Random r(7);
  std::vector<double> E = r.vector(length * n);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < length; ++k) E[length * i + k] *= std::pow(10.0, -i);
  const std::vector<double> B = overlaps(E, n, length);
  double scaled[n], plain[n];
  la_diis_coefficients_scaled(B.data(), scaled, n);
  la_diis_coefficients(B.data(), plain, n);
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += scaled[i];
  EXPECT_NEAR(sum, 1.0, 1e-13);
  // The exact minimum, independently: |e_last + sum_i g_i (e_i - e_last)|
  // over the differences made orthonormal one by one (long double).
  std::vector<long double> rest(E.end() - length, E.end()), Q;
  // v less its parts along the orthonormal vectors of Q; returns its norm
  const auto reduce = [&](std::vector<long double>& v) {
    for (size_t q = 0; q < Q.size() / length; ++q) {
      long double p = 0;
      for (int k = 0; k < length; ++k) p += Q[length * q + k] * v[k];
      for (int k = 0; k < length; ++k) v[k] -= p * Q[length * q + k];
    }
    long double norm = 0;
    for (int k = 0; k < length; ++k) norm += v[k] * v[k];
    return std::sqrt(norm);
  };
  for (int i = 0; i + 1 < n; ++i) {
    std::vector<long double> d(length);
    for (int k = 0; k < length; ++k) d[k] = E[length * i + k] - static_cast<long double>(E[length * (n - 1) + k]);
    const long double norm = reduce(d);
    for (int k = 0; k < length; ++k) Q.push_back(d[k] / norm);
  }
  const long double best = reduce(rest);
  EXPECT_LT(combined_norm(E, scaled, n, length), 1.01 * static_cast<double>(best));
  double last[n] = {};
  last[n - 1] = 1.0;
  const double e_last = combined_norm(E, last, n, length);
  EXPECT_LT(combined_norm(E, scaled, n, length), e_last);
  EXPECT_GT(combined_norm(E, plain, n, length), 1e3 * e_last);
}

TEST(Diis, ScaledWeightsInClosedCases) {
  ensure_pool();
  double coef[3];
  const double diag14[3] = {1, 0, 4};  // orthogonal errors of norms 1 and 2
  la_diis_coefficients_scaled(diag14, coef, 2);
  EXPECT_NEAR(coef[0], 0.8, 1e-15);
  EXPECT_NEAR(coef[1], 0.2, 1e-15);
  // collinear errors e and e / 10 (one amplitude): their combination
  // vanishes, -1/9 e + 10/9 e / 10
  const double collinear[3] = {1, 0.1, 0.01};
  la_diis_coefficients_scaled(collinear, coef, 2);
  EXPECT_NEAR(coef[0], -1.0 / 9, 1e-14);
  EXPECT_NEAR(coef[1], 10.0 / 9, 1e-14);
  const double same[3] = {1, 1, 1};  // any weights of sum 1 serve
  la_diis_coefficients_scaled(same, coef, 2);
  EXPECT_EQ(coef[0] + coef[1], 1.0);
  const double solved[6] = {1, 0.5, 2, 0, 0, 0};  // the third error vanishes
  la_diis_coefficients_scaled(solved, coef, 3);
  EXPECT_EQ(coef[0], 0.0);
  EXPECT_EQ(coef[1], 0.0);
  EXPECT_EQ(coef[2], 1.0);
  // on a well-conditioned history both forms give the same weights
  Random r(51);
  const int n = 3;
  const std::vector<double> E = r.vector(4 * n), B = overlaps(E, n, 4);
  double plain[n];
  la_diis_coefficients(B.data(), plain, n);
  la_diis_coefficients_scaled(B.data(), coef, n);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(coef[i], plain[i], 1e-12) << i;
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
