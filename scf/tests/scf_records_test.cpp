// Record operations of the SCF code against explicit sums.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "scf/scf_records.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using namespace scf_test;

// Runs the SCF record operations on small matrices and compares what they leave in the store with
// sums formed in memory or worked out by hand. Inputs go in by name through put, the operation
// runs on the names, and get reads the result back. Steps inside a test build on records that
// earlier steps left behind, so their order matters. The fixture asks for a fresh store before
// each test, which lets the tests reuse the same record names.
class ScfRecords : public ::testing::Test {
 protected:
  void SetUp() override { fresh_store(); }
};

TEST_F(ScfRecords, SliceOperations) {
  // alpha = beta = 0 reads neither input (they do not even exist).
  scf_record_axpby("zero", "missingA", "missingB", 0.0, 0.0, 0, 0, 0, 4);
  EXPECT_EQ(get("zero", 4), std::vector<double>(4, 0.0));
  put("A", {1, 2, 3, 4, 5});
  put("B", {10, 20, 30, 40, 50});
  // In place: A[1..4) = 2 A[1..4) - B[0..3).
  scf_record_axpby("A", "A", "B", 2.0, -1.0, 1, 1, 0, 3);
  // With offset 1 in A and 0 in B, the three elements are 2*2 - 10 = -6, 2*3 - 20 = -14 and 2*4 -
  // 30 = -22. Elements 0 and 4 lie outside the slice and must keep 1 and 5.
  EXPECT_EQ(get("A", 5), (std::vector<double>{1, -6, -14, -22, 5}));
  // beta 0 never reads B.
  scf_record_axpby("A", "A", "missing", 0.5, 0.0, 0, 0, 0, 1);
  EXPECT_EQ(get("A", 1)[0], 0.5);
  double r = -1;
  scf_record_dot("A", "B", &r, 1, 2, 3);
  // The two offsets differ, 1 in A and 2 in B, so the sum is -180 - 560 - 1100 = -1840.
  EXPECT_EQ(r, -6.0 * 30 - 14.0 * 40 - 22.0 * 50);
  scf_record_max_abs("A", &r, 0, 5);
  EXPECT_EQ(r, 22.0);
  scf_record_max_abs("A", &r, 0, 0);
  // An empty range must overwrite r with 0, not leave the 22 of the previous call.
  EXPECT_EQ(r, 0.0);
}

TEST_F(ScfRecords, DensityAndTransformation) {
  const int n = 5, occ = 3;
  const std::vector<double> C = random_values(n * n, 7), M = random_values(n * (n + 1) / 2, 8);
  put("C", C);
  put("M", M);
  put("D", std::vector<double>(n * (n + 1) / 2, 0.25));
  scf_density_from_orbitals("D", "dD", "C", n, occ);
  const std::vector<double> D = get("D", n * (n + 1) / 2), dD = get("dD", n * (n + 1) / 2);
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q) {
      double s = 0;
      // Orbitals are the rows of C, and an occupied one enters with weight 1, not 2.
      for (int i = 0; i < occ; ++i) s += C[i * n + p] * C[i * n + q];
      EXPECT_NEAR(packed(D, p, q), s, 1e-15);
      EXPECT_NEAR(packed(dD, p, q), s - 0.25, 1e-15);
    }
  // No occupied orbital: zero density; the difference is minus the old one.
  scf_density_from_orbitals("D", "dD", "C", n, 0);
  EXPECT_EQ(get("D", 15), std::vector<double>(15, 0.0));
  // The local D still holds the density of the first call, which was the old record of the second
  // call until that call replaced it with zeros.
  for (int k = 0; k < 15; ++k) EXPECT_EQ(get("dD", 15)[k], -D[k]);

  // One orbital fewer than C holds, so the result is packed over 4 orbitals and has 10 elements
  // instead of 15.
  const int count = 4;
  scf_transform_to_mo("Mmo", "Mdiag", "M", "C", n, count);
  const std::vector<double> T = get("Mmo", count * (count + 1) / 2), d = get("Mdiag", count);
  for (int i = 0; i < count; ++i)
    for (int j = 0; j <= i; ++j) {
      double s = 0;
      for (int p = 0; p < n; ++p)
        for (int q = 0; q < n; ++q) s += C[i * n + p] * packed(M, p, q) * C[j * n + q];
      EXPECT_NEAR(packed(T, i, j), s, 1e-14);
      if (i == j) {
        // Compared exactly: the diagonal record must repeat the packed diagonal, not a separately
        // rounded value.
        EXPECT_EQ(d[i], packed(T, i, i));
      }
    }
}

TEST_F(ScfRecords, OrthonormalisationKeepsLeadingDirections) {
  const int n = 5;
  // The off-diagonal elements of this metric are at most 0.1 in size, so a row adds up to at most
  // 0.4 beside a diagonal of at least 1. That keeps it positive definite, as orthonormalisation
  // needs.
  const std::vector<double> S = random_metric(n, 3), source = random_values(n * n, 4);
  put("S", S);
  put("src", source);
  // k = n: the destination is not read (it holds NaN).
  put("dst", std::vector<double>(n * n, std::numeric_limits<double>::quiet_NaN()));
  scf_copy_orthonormal_orbitals("S", "src", "dst", n, n);
  std::vector<double> X = get("dst", n * n);
  put("self", source);
  scf_orthonormalize_orbitals("S", "self", n);
  // Bitwise equality: copying all n orbitals must give the same numbers as orthonormalising the
  // source in place.
  EXPECT_EQ(get("self", n * n), X);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) EXPECT_NEAR(metric_dot(S, &X[i * n], &X[j * n], n), i == j ? 1 : 0, 1e-13);

  // k = 2: the two source orbitals keep their span, the later destination
  // orbitals come out orthogonal to them.
  const std::vector<double> later = random_values(n * n, 5);
  put("dst", later);
  scf_copy_orthonormal_orbitals("S", "src", "dst", n, 2);
  X = get("dst", n * n);
  // The first orbital is only normalised, so the factor found from its first component must hold
  // for the others too. The check that it is positive rules out a flipped sign.
  const double scale = X[0] / source[0];
  for (int p = 0; p < n; ++p) EXPECT_NEAR(X[p], scale * source[p], 1e-13);
  EXPECT_GT(scale, 0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) EXPECT_NEAR(metric_dot(S, &X[i * n], &X[j * n], n), i == j ? 1 : 0, 1e-13);
}

TEST_F(ScfRecords, PackedAndBlockProducts) {
  const int n = 4, m = 3;
  const std::vector<double> A = random_values(n * (n + 1) / 2, 11), B = random_values(n * m, 12),
                            B2 = random_values(n * m, 13);
  put("A", A);
  put("B", B);
  put("B2", B2);
  scf_packed_times_block_records("A", "B", "AB", n, m);
  std::vector<double> R = get("AB", n * m);
  for (int r = 0; r < m; ++r)
    for (int p = 0; p < n; ++p) {
      double s = 0;
      for (int q = 0; q < n; ++q) s += packed(A, p, q) * B[r * n + q];
      EXPECT_NEAR(R[r * n + p], s, 1e-15);
    }
  // Blocks as n rows of m.
  scf_block_product_record("P", "B", "B2", m, n);
  R = get("P", n * (n + 1) / 2);
  // The 12 numbers of each block are now read as 4 rows of 3, so m is the inner dimension. The
  // full product is not symmetric, so for the stored lower triangle row i must come from B and row
  // j from B2.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) {
      double s = 0;
      for (int k = 0; k < m; ++k) s += B[i * m + k] * B2[j * m + k];
      EXPECT_NEAR(R[i * (i + 1) / 2 + j], s, 1e-15);
    }
}

TEST_F(ScfRecords, OuterProductUpdates) {
  const int n = 3;
  put("V", {1, 2, 3, -1, 0.5, 2});
  // beta 0: M is not read (NaN before the call).
  put("M", std::vector<double>(6, std::numeric_limits<double>::quiet_NaN()));
  scf_packed_outer_product_record("M", "V", 2.0, 0.0, n, 1);
  // Twice x_i x_j for x = (1, 2, 3), row by row: 2*1*1 = 2, then 2*2*1 = 4 and 2*2*2 = 8, then 6,
  // 12 and 18.
  EXPECT_EQ(get("M", 6), (std::vector<double>{2, 4, 8, 6, 12, 18}));
  scf_packed_outer_product_record("M", "V", 1.0, 1.0, n, 2);
  const double x[3] = {1, 2, 3}, y[3] = {-1, 0.5, 2};
  const std::vector<double> M = get("M", 6);
  // Two vectors add their symmetrised half product to what the first call left. For i = 1, j = 0
  // that is 2*2*1 + (2*(-1) + 0.5*1)/2 = 4 - 0.75 = 3.25.
  for (int i = 0, k = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j, ++k) EXPECT_DOUBLE_EQ(M[k], 2 * x[i] * x[j] + (x[i] * y[j] + y[i] * x[j]) / 2);
  // Three vectors: a fatal stop without a message.
  put("V3", std::vector<double>(9, 1.0));
  EXPECT_EQ(fatal_output([] { scf_packed_outer_product_record("M", "V3", 1.0, 1.0, 3, 3); }), "");
}

}  // namespace
}  // namespace kelvane
