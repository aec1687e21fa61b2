// Timed diagonalisation: the one-node path equals la_eigen_symmetric, and the
// distributed stages (run here on one node) reproduce the serial ones.
#include <gtest/gtest.h>

#include <cmath>

#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/tests/dense_support.h"

namespace kelvane {
namespace {

using namespace dense_test;

// Pairs of routes to the same result are run on reproducible random matrices and compared, exactly
// where both should do identical arithmetic or only move data, within a tolerance elsewhere. The
// solvers overwrite their packed input, so each route gets its own copy.
TEST(Diagonalize, OneNodeEqualsTheSymmetricSolver) {
  ensure_pool();
  for (int32_t n : {1, 7, 130}) {
    std::vector<double> A = random_symmetric(n, 60 + n), a1 = A, a2 = A;
    std::vector<double> V1(n * n), V2(n * n), e1(n), e2(n);
    la_diagonalize(a1.data(), V1.data(), e1.data(), n);
    la_eigen_symmetric(a2.data(), V2.data(), e2.data(), n);
    EXPECT_EQ(e1, e2);
    EXPECT_EQ(V1, V2);
    EXPECT_EQ(a1, a2);
  }
  // Order 0 must touch none of its arrays; one sentinel stands for all three.
  double nothing = 5;
  la_diagonalize(&nothing, &nothing, &nothing, 0);
  EXPECT_EQ(nothing, 5);
}

TEST(Diagonalize, DistributedStagesReproduceTheSerialOnes) {
  ensure_pool();
  const int32_t n = 90;
  std::vector<double> A = random_symmetric(n, 70), a1 = A, a2 = A;
  std::vector<double> d1(n), t1(n), d2(n), t2(n);
  la_tridiagonalize(a1.data(), d1.data(), t1.data(), n);
  la_tridiagonalize_distributed(a2.data(), d2.data(), t2.data(), n);
  for (int32_t i = 0; i < n; ++i) {
    EXPECT_NEAR(d1[i], d2[i], 1e-12);
    // n rows have only n - 1 couplings, read here from entry 1 on, so entry 0 is not compared.
    if (i > 0) {
      EXPECT_NEAR(t1[i], t2[i], 1e-12);
    }
  }
  for (size_t i = 0; i < a1.size(); ++i) EXPECT_NEAR(a1[i], a2[i], 1e-12) << i;
  std::vector<double> V1(n * n), V2(n * n), w(n);
  la_tridiagonal_eigen(d1.data(), t1.data(), w.data(), V1.data(), n);
  // Both back transformations start from the same eigenvectors and the same a1, so a difference
  // can come only from the transformation.
  V2 = V1;
  la_back_transform(a1.data(), V1.data(), n, n, 1);
  la_back_transform_distributed(a1.data(), V2.data(), n, 1);
  for (int32_t i = 0; i < n * n; ++i) EXPECT_NEAR(V1[i], V2[i], 1e-13) << i;
  // The residual needs the untouched A, as a1 now holds the reduced form; the bound grows with the
  // order and the largest element.
  EXPECT_LE(eigen_residual(unpack(A, n), V2.data(), w.data(), n, n), 1e-12 * n * max_abs(A));
  // The reverse order undoes the forward one.
  la_back_transform_distributed(a1.data(), V2.data(), n, -1);
  // V1 was transformed in place, so the tridiagonal eigenvectors are computed again as the
  // reference.
  std::vector<double> V0(n * n);
  la_tridiagonal_eigen(d1.data(), t1.data(), w.data(), V0.data(), n);
  for (int32_t i = 0; i < n * n; ++i) EXPECT_NEAR(V2[i], V0[i], 1e-13) << i;
}

TEST(Diagonalize, DealtRowsAndColumnsRoundTrip) {
  ensure_pool();
  const int32_t n = 11;
  Random r(80);
  // B starts at zero, so an element that is not collected shows up.
  std::vector<double> A = r.vector(tri(n)), B(A.size(), 0.0);
  double* rows = la_distribute_packed_rows(A.data(), n);
  la_collect_packed_rows(B.data(), rows, n);
  // The dealt buffer belongs to the caller, who returns it to the pool.
  mem_release(rows);
  EXPECT_EQ(A, B);
  std::vector<double> V = r.vector(n * 7), W(V.size(), 0.0);
  double* columns = la_distribute_columns(V.data(), 7, n);
  la_collect_columns(W.data(), columns, 7, n);
  mem_release(columns);
  EXPECT_EQ(V, W);
}

}  // namespace
}  // namespace kelvane
