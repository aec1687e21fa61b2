// Orthonormalisation in a metric, the failure message, rotations of vector
// sets (pair order and chunked columns), projections, overlap selection and
// row permutation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "linalg/ortho.h"
#include "linalg/packed.h"
#include "linalg/tests/dense_support.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using namespace dense_test;

// A positive definite packed metric.
std::vector<double> metric(int32_t n, uint64_t seed) {
  // Packed storage keeps the lower triangle row by row, with element (i, j), j <= i, at tri(i) +
  // j.
  std::vector<double> S = random_symmetric(n, seed);
  // A row has n - 1 off-diagonal entries, so a diagonal of 2n exceeds their absolute sum while
  // each stays below 2 in magnitude; this dominance makes the matrix positive definite.
  for (int32_t i = 0; i < n; ++i) S[tri(i) + i] = 2.0 * n;
  return S;
}

// Forms x^T S y by building w = S y from the packed metric (layout 0, beta 0) and dotting it with
// x.
double metric_product(const std::vector<double>& S, const double* x, const double* y, int32_t n) {
  std::vector<double> w(n);
  vec_matrix_vector(S.data(), y, w.data(), n, n, 0, 1.0, 0.0);
  double s = 0;
  for (int32_t i = 0; i < n; ++i) s += x[i] * w[i];
  return s;
}

TEST(Orthonormalize, RowsBecomeOrthonormalInTheMetric) {
  ensure_pool();
  const int32_t L = 9, count = 5;
  std::vector<double> S = metric(L, 3);
  Random r(4);
  std::vector<double> X = r.vector(count * L), SX(count * L);
  // The routine is not given S, just the products S x_i, so row i of SX must match row i of X on
  // entry.
  for (int32_t i = 0; i < count; ++i)
    vec_matrix_vector(S.data(), &X[i * L], &SX[i * L], L, L, 0, 1.0, 0.0);
  const std::vector<double> SX0 = SX;
  la_orthonormalize(X.data(), SX.data(), L, count);
  EXPECT_EQ(SX, SX0);
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = 0; j < count; ++j)
      EXPECT_NEAR(metric_product(S, &X[i * L], &X[j * L], L), i == j ? 1.0 : 0.0, 1e-12);
}

TEST(Orthonormalize, DependentRowsStopWithTheMessage) {
  ensure_pool();
  // Passing SX = X stands for the identity metric. Both rows are (1, 2, 3), so nothing is left of
  // row 1 once its part along row 0 is removed.
  std::vector<double> X = {1, 2, 3, 1, 2, 3}, SX = X;
  std::string out = testing_support::fatal_output(
      [&] { la_orthonormalize(X.data(), SX.data(), 3, 2); });
  // rfind with position 0 can match at index 0 alone, so this is a starts-with test.
  EXPECT_EQ(out.rfind(" orthogonalize? s(1)=", 0), 0u) << out;
  const std::string first = out.substr(0, out.find('\n') + 1);
  // The number after the prefix is checked by its width of 18 characters plus the newline, not by
  // its value.
  EXPECT_EQ(first.size(), std::string(" orthogonalize? s(1)=").size() + 18 + 1) << out;
  EXPECT_EQ(out.substr(first.size()),
            " vector 1 depends linearly on the vectors before it; starting orbitals read from a file (read= in "
            "group '$guess') or given in group '$ce' must be linearly independent\n");
}

TEST(GramSchmidt, RealWithAndWithoutMetricAndFailure) {
  ensure_pool();
  const int32_t n = 6;
  std::vector<double> S = metric(n, 8);
  Random r(5);
  std::vector<double> C = r.vector(n * n), D = C;
  la_gram_schmidt(S.data(), C.data(), n);
  la_gram_schmidt(nullptr, D.data(), n);
  // With a packed identity, metric_product becomes the plain dot product, which is what a null
  // metric has to mean for D.
  std::vector<double> I(tri(n), 0.0);
  for (int32_t i = 0; i < n; ++i) I[tri(i) + i] = 1.0;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) {
      EXPECT_NEAR(metric_product(S, &C[i * n], &C[j * n], n), i == j ? 1.0 : 0.0, 1e-12);
      EXPECT_NEAR(metric_product(I, &D[i * n], &D[j * n], n), i == j ? 1.0 : 0.0, 1e-12);
    }
  std::vector<double> Z = {1, 0, 2, 0};  // two parallel rows
  // Row 1 is twice row 0, so its remainder is 2 - 2 * 1 = 0. Unlike la_orthonormalize, the
  // expected output here is empty.
  std::string out = testing_support::fatal_output([&] { la_gram_schmidt(nullptr, Z.data(), 2); });
  EXPECT_EQ(out, "");
}

TEST(GramSchmidt, ComplexRowsInAHermitianMetric) {
  ensure_pool();
  const int32_t n = 4;
  Random r(6);
  std::vector<double> S = r.vector(2 * tri(n)), C = r.vector(2 * n * n);
  for (int32_t i = 0; i < n; ++i) {
    // A Hermitian matrix has a real diagonal, so the random imaginary parts are cleared; the real
    // part 2n again provides the dominance.
    S[2 * (tri(i) + i)] = 2.0 * n;
    S[2 * (tri(i) + i) + 1] = 0.0;
  }
  la_gram_schmidt_complex(S.data(), C.data(), n);
  const double one[2] = {1, 0};
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) {
      double w[2 * n], dot[2];
      vec_matrix_vector_hermitian(S.data(), &C[2 * j * n], w, n, n, 0, one, 0.0);
      vec_dot_complex(dot, &C[2 * i * n], w, n);
      EXPECT_NEAR(dot[0], i == j ? 1.0 : 0.0, 1e-12);
      EXPECT_NEAR(dot[1], 0.0, 1e-12);
    }
}

// ------------------------------------------------------------ rotations

TEST(Rotations, QuarterTurnOfTwoUnitRows) {
  ensure_pool();
  std::vector<double> X = {1, 0, 0, 1};
  const double angle = std::acos(-1.0) / 2;
  la_rotate_vectors(X.data(), X.data(), &angle, 2, 2, 2);
  // The turn gives x0' = cos x0 - sin x1 and x1' = sin x0 + cos x1. The cosine of the rounded
  // angle is about 6e-17 rather than 0, hence a tolerance here and exact checks for the sine
  // entries.
  EXPECT_NEAR(X[0], 0, 1e-16);
  EXPECT_EQ(X[1], -1);
  EXPECT_EQ(X[2], 1);
  EXPECT_NEAR(X[3], 0, 1e-16);
}

TEST(Rotations, SameSetPairOrder) {
  // (0,1)..(0,5), (1,2)..(1,5), ..., (4,5), then (0,6), (0,7), (1,6), (1,7),
  // ..., (5,6), (5,7), (6,7).
  std::vector<std::pair<int, int>> order;
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 6; ++j) order.push_back({i, j});
  // The first loop gives 15 pairs, this one 12 + 1, together 28 = 8 * 7 / 2. Rotations that share
  // a row do not commute, so the sequence affects the result.
  for (int i = 0; i < 7; ++i)
    for (int j = 6; j < 8; ++j)
      if (j > i) order.push_back({i, j});
  const int32_t n = 8, L = 5;
  Random r(12);
  std::vector<double> pairs(2 * n * (n - 1) / 2), X = r.vector(n * L), Y = X;
  for (size_t e = 0; e < pairs.size() / 2; ++e) {
    double t = r.next();
    pairs[2 * e] = std::sin(t);
    pairs[2 * e + 1] = std::cos(t);
  }
  vec_apply_pair_rotations(X.data(), X.data(), pairs.data(), L, n, n);
  for (auto [i, j] : order) {
    // Storage order differs from application order: pair (i, j) sits at j(j-1)/2 + i, so (2, 5)
    // uses entry 12, with the sine before the cosine.
    int e = j * (j - 1) / 2 + i;
    vec_plane_rotation(&Y[i * L], &Y[j * L], pairs[2 * e], pairs[2 * e + 1], L);
  }
  EXPECT_EQ(X, Y);
}

TEST(Rotations, ChunkedColumnsMatchTheDirectRotation) {
  ensure_pool();
  Random r(13);
  const int32_t L = 300, nx = 7, ny = 9;
  std::vector<double> X = r.vector(nx * L), Y = r.vector(ny * L), angles = r.vector(nx * ny);
  std::vector<double> X2 = X, Y2 = Y;
  la_rotate_vectors(X.data(), Y.data(), angles.data(), L, nx, ny);
  vec_apply_pair_angle_rotations(X2.data(), Y2.data(), angles.data(), L, nx, ny);
  // Each column undergoes the same sequence of rotations independently of the others, so splitting
  // the columns into chunks must not change a single bit.
  EXPECT_EQ(X, X2);
  EXPECT_EQ(Y, Y2);
  // When both pointers name the same set, there is one angle per pair i < j, 21 for seven rows
  // instead of nx * ny.
  std::vector<double> same = r.vector(nx * (nx - 1) / 2), Z = r.vector(nx * L), Z2 = Z;
  la_rotate_vectors(Z.data(), Z.data(), same.data(), L, nx, nx);
  vec_apply_pair_angle_rotations(Z2.data(), Z2.data(), same.data(), L, nx, nx);
  EXPECT_EQ(Z, Z2);
}

// ------------------------------------------------------------ projections

TEST(ShiftDirections, ReplacesAnEigenvalue) {
  ensure_pool();
  // A = diag(1, 2, 3) rotated; shift the eigenvector of 2 to 7, then remove it.
  const double c = std::cos(0.4), s = std::sin(0.4);
  // Eigenvectors: (c, s, 0) -> 1, (-s, c, 0) -> 2, (0, 0, 1) -> 3.
  std::vector<double> A = {c * c + 2 * s * s, c * s - 2 * s * c, s * s + 2 * c * c, 0, 0, 3};
  for (double value : {7.0, 0.0}) {
    std::vector<double> B = A, v = {-2 * s, 2 * c, 0};  // not normalised
    // The direction comes in with length 2 and is normalised in place, which the check of v[0]
    // shows. The effect equals adding (value - 2) z z^T, so x, being orthogonal to z, keeps its
    // eigenvalue 1.
    la_shift_directions(B.data(), v.data(), value, 3, 1);
    EXPECT_NEAR(v[0], -s, 1e-15);
    std::vector<double> x = {c, s, 0}, y(3), z = {-s, c, 0};
    vec_matrix_vector(B.data(), x.data(), y.data(), 3, 3, 0, 1.0, 0.0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(y[i], x[i], 1e-14);
    vec_matrix_vector(B.data(), z.data(), y.data(), 3, 3, 0, 1.0, 0.0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(y[i], value * z[i], 1e-14);
    EXPECT_NEAR(B[5], 3.0, 1e-15);
  }
}

TEST(SelectMaxOverlap, BestRowMovesToTheEnd) {
  ensure_pool();
  std::vector<double> A = {0.1, 0.9, 0.1};
  std::vector<double> B = {1, 0, 0, 0, 1, 0, 0, 0, 1}, e = {10, 20, 30};
  la_select_max_overlap(A.data(), B.data(), e.data(), 3, 1);
  // The overlaps of A with the rows of B are 0.1, 0.9 and 0.1, so row 1 goes last and its value 20
  // moves with it.
  EXPECT_EQ(B, (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 1, 0}));
  EXPECT_EQ(e, (std::vector<double>{10, 30, 20}));
}

TEST(PermuteRows, PermutationAndInvalidOrder) {
  ensure_pool();
  std::vector<double> M = {0, 0, 1, 1, 2, 2};
  const int32_t order[3] = {2, 0, 1};
  // New row i is old row order[i]; reading the order the other way round would give 1, 1, 2, 2, 0,
  // 0.
  vec_permute_rows(M.data(), order, 2, 3);
  EXPECT_EQ(M, (std::vector<double>{2, 2, 0, 0, 1, 1}));
  // Index 0 appears twice and 2 is absent, so this is no permutation.
  const int32_t bad[3] = {0, 0, 1};
  std::string out = testing_support::fatal_output([&] { vec_permute_rows(M.data(), bad, 2, 3); });
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace kelvane
