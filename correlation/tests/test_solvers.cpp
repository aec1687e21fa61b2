// The record-based subspace solvers on small dense matrices, and the
// start vectors of singles problems.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "correlation/solvers.h"
#include "integrals/fock/tests/fock_test_support.h"
#include "linalg/eigen.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using fock_test::Random;

constexpr int32_t kLen = 40;

class SolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fock_test::ensure_runtime();
    Random g(3);
    A.assign(kLen * kLen, 0.0);
    for (int i = 0; i < kLen; ++i)
      for (int j = 0; j <= i; ++j) A[i * kLen + j] = A[j * kLen + i] = 0.05 * g.next();
    for (int i = 0; i < kLen; ++i) A[i * kLen + i] = 1.0 + 0.25 * i;
    for (const char* name : names) rec_allocate(name, 8 * kLen * kLen);
  }
  void TearDown() override {
    for (int k = int(sizeof names / sizeof names[0]) - 1; k >= 0; --k) rec_free(names[k]);
  }
  // Products of the basis vectors nsub .. nsub + nnew - 1.
  void products(int32_t nsub, int32_t nnew) {
    std::vector<double> b(kLen), y(kLen);
    for (int32_t k = nsub; k < nsub + nnew; ++k) {
      rec_read("basis", 8 * int64_t{k} * kLen, b.data(), 8 * kLen);
      for (int i = 0; i < kLen; ++i) {
        y[i] = 0;
        for (int j = 0; j < kLen; ++j) y[i] += A[i * kLen + j] * b[j];
      }
      rec_write("products", 8 * int64_t{k} * kLen, y.data(), 8 * kLen);
    }
  }
  void write_diagonal() {
    std::vector<double> d(kLen);
    for (int i = 0; i < kLen; ++i) d[i] = A[i * kLen + i];
    rec_write("diagonal", 0, d.data(), 8 * kLen);
  }
  // The eigenvalues of A, ascending, with their vectors (vector k at k kLen
  // of V).
  std::vector<double> eigenpairs(std::vector<double>& V) {
    std::vector<double> packed(kLen * (kLen + 1) / 2), e(kLen);
    V.assign(kLen * kLen, 0.0);
    for (int i = 0, k = 0; i < kLen; ++i)
      for (int j = 0; j <= i; ++j, ++k) packed[k] = A[i * kLen + j];
    la_eigen_symmetric(packed.data(), V.data(), e.data(), kLen);
    return e;
  }
  // Davidson steps for nroots roots of A from `start` unit vectors on the
  // smallest of the estimates until a step adds no direction: the
  // eigenvalues it reports.
  std::vector<double> davidson(const std::vector<double>& estimate, int32_t mode, int32_t nroots, int32_t start) {
    std::vector<double> d(estimate);
    if (mode == 2)
      for (double& x : d) x = std::sqrt(x);  // the step squares the estimate
    rec_write("diagonal", 0, d.data(), 8 * kLen);
    corr_unit_start_vectors("basis", "diagonal", kLen, start);
    int32_t nsub = 0, nnew = start;
    std::vector<double> w(nroots), r(nroots);
    const double threshold = 1e-10;
    while (nnew > 0 && nsub + nnew <= kLen) {
      products(nsub, nnew);
      corr_davidson_step("roots", "basis", "products", "diagonal", "subspace", w.data(), r.data(), &threshold, &nsub,
                         &nnew, kLen, nroots, nroots, mode);
      EXPECT_LE(nnew, 3 * nroots);
    }
    EXPECT_EQ(nnew, 0) << "the subspace outgrew the matrix";
    return w;
  }
  std::vector<double> A;
  const char* names[7] = {"roots", "basis", "products", "diagonal", "subspace", "rhs", "projections"};
};

TEST_F(SolverTest, DavidsonFindsTheLowestEigenpairs) {
  std::vector<double> packed(kLen * (kLen + 1) / 2), V(kLen * kLen), e(kLen);
  for (int i = 0, k = 0; i < kLen; ++i)
    for (int j = 0; j <= i; ++j, ++k) packed[k] = A[i * kLen + j];
  la_eigen_symmetric(packed.data(), V.data(), e.data(), kLen);
  for (int32_t mode : {1, 2}) {
    write_diagonal();
    const int32_t nroots = 3;
    corr_unit_start_vectors("basis", "diagonal", kLen, nroots);
    int32_t nsub = 0, nnew = nroots, steps = 0;
    double w[nroots], r[nroots];
    const double threshold = 1e-11;
    while (nnew > 0) {
      products(nsub, nnew);
      const int32_t before = nsub + nnew;
      corr_davidson_step("roots", "basis", "products", "diagonal", "subspace", w, r, &threshold, &nsub, &nnew, kLen,
                         nroots, 2, mode);
      EXPECT_EQ(nsub, before);
      EXPECT_LE(nnew, 3 * nroots);
      ASSERT_LE(nsub + nnew, kLen);
      ++steps;
    }
    EXPECT_LT(steps, 20);
    for (int k = 0; k < nroots; ++k) {
      EXPECT_NEAR(w[k], e[k], 1e-10) << "mode " << mode;
      EXPECT_LT(r[k], 1e-8);  // a step ends when the orthogonalised candidates fall to the threshold
      std::vector<double> x(kLen);
      rec_read("roots", 8 * int64_t{k} * kLen, x.data(), 8 * kLen);
      double overlap = 0;
      for (int i = 0; i < kLen; ++i) overlap += x[i] * V[k * kLen + i];
      EXPECT_NEAR(std::fabs(overlap), 1.0, 1e-10);
    }
  }
}

// Two blocks that do not couple, as two symmetries do. The diagonal
// estimates lie above the diagonal, as orbital-energy gaps lie above the
// singles diagonal, by 0.1 in the first block (0.25 on its lowest element)
// and by 0.25 in the second, so that the first start vectors all lie in the
// first block while the second holds the second root. For every number of
// roots the solver must return the lowest eigenvalues of the whole matrix.
TEST_F(SolverTest, DavidsonFindsRootsOfABlockWithoutStartVectors) {
  constexpr int kHalf = kLen / 2;
  Random g(11);
  A.assign(kLen * kLen, 0.0);
  std::vector<double> estimate(kLen);
  for (int i = 0; i < kHalf; ++i) {
    const int h = kHalf + i;
    A[i * kLen + i] = 1.0 + 0.1 * i;
    A[h * kLen + h] = 1.05 + 0.1 * i;
    estimate[i] = A[i * kLen + i] + (i == 0 ? 0.25 : 0.1);
    estimate[h] = A[h * kLen + h] + 0.25;
    for (int j = 0; j < i; ++j) {
      A[i * kLen + j] = A[j * kLen + i] = 0.01 * g.next();
      A[h * kLen + kHalf + j] = A[(kHalf + j) * kLen + h] = 0.01 * g.next();
    }
  }
  std::vector<double> V;
  const std::vector<double> e = eigenpairs(V);
  // The premise: the second root lies in the second block.
  double second = 0;
  for (int i = kHalf; i < kLen; ++i) second += V[kLen + i] * V[kLen + i];
  ASSERT_GT(second, 0.9);
  for (int32_t mode : {1, 2})
    for (int32_t nroots = 1; nroots <= 8; ++nroots) {
      const std::vector<double> w = davidson(estimate, mode, nroots, nroots);
      for (int k = 0; k < nroots; ++k) EXPECT_NEAR(w[k], e[k], 1e-9) << "mode " << mode << ", " << nroots << " roots";
    }
}

// Two equal blocks that couple to nothing, as the two partners of a
// degenerate level do, and a block of single states. The lowest
// configuration of each equal block has a small estimate (its start vectors
// come early) but a matrix element far above it: in the start space the
// level lies above many single states, and only its coupling to the other
// configurations of the block brings it down among them. For every
// number of roots the solver must return the lowest eigenvalues of the whole
// matrix, each member of the level with them.
TEST_F(SolverTest, DavidsonFindsBothPartnersOfADegenerateLevel) {
  constexpr int kPair = 4, kSingle = kLen - 2 * kPair;
  Random g(5);
  A.assign(kLen * kLen, 0.0);
  std::vector<double> estimate(kLen);
  const double level[kPair] = {1.9, 2.3, 2.6, 2.9}, coupling[kPair] = {0.0, 0.45, 0.3, 0.2};
  for (int copy = 0; copy < 2; ++copy)
    for (int i = 0; i < kPair; ++i) {
      const int p = copy * kPair + i, q = copy * kPair;
      A[p * kLen + p] = level[i];
      estimate[p] = i == 0 ? 1.1 : level[i];
      if (i > 0) A[p * kLen + q] = A[q * kLen + p] = coupling[i];
    }
  for (int i = 0; i < kSingle; ++i) {
    const int p = 2 * kPair + i;
    A[p * kLen + p] = estimate[p] = 1.05 + 0.08 * i;
    for (int j = 0; j < i; ++j) A[p * kLen + 2 * kPair + j] = A[(2 * kPair + j) * kLen + p] = 0.01 * g.next();
  }
  std::vector<double> V;
  const std::vector<double> e = eigenpairs(V);
  // The premise: the level lies among the eight lowest roots.
  int in_level = 0;
  for (int k = 0; k < 8; ++k) {
    double w = 0;
    for (int i = 0; i < 2 * kPair; ++i) w += V[k * kLen + i] * V[k * kLen + i];
    in_level += w > 0.5 ? 1 : 0;
  }
  ASSERT_EQ(in_level, 2);
  for (int32_t mode : {1, 2})
    for (int32_t nroots = 1; nroots <= 8; ++nroots) {
      // Twice as many start vectors as roots, as the excited-state solvers
      // take: both partners or neither.
      const int32_t start = corr_whole_degenerate_count(estimate.data(), kLen, 2 * nroots);
      EXPECT_EQ(start, nroots == 1 ? 3 : 2 * nroots);
      const std::vector<double> w = davidson(estimate, mode, nroots, start);
      for (int k = 0; k < nroots; ++k) EXPECT_NEAR(w[k], e[k], 1e-9) << "mode " << mode << ", " << nroots << " roots";
    }
}

TEST_F(SolverTest, LinearStepSolvesSeveralRightHandSides) {
  const int32_t nrhs = 2;
  Random g(17);
  std::vector<double> f(nrhs * kLen), pre(kLen);
  for (double& x : f) x = g.next();
  for (int i = 0; i < kLen; ++i) pre[i] = 1.0 / A[i * kLen + i];
  rec_write("rhs", 0, f.data(), 8 * nrhs * kLen);
  rec_write("diagonal", 0, pre.data(), 8 * kLen);
  const double threshold = 1e-11;
  double xn[nrhs], rn[nrhs];
  int32_t nsub = 0, nnew = 0;
  corr_subspace_linear_step("roots", "rhs", "basis", "products", "diagonal", "subspace", "projections", xn, rn,
                            &threshold, nullptr, &nsub, &nnew, nrhs, kLen);
  EXPECT_EQ(nsub, 0);
  EXPECT_EQ(nnew, nrhs);
  while (nnew > 0) {
    products(nsub, nnew);
    corr_subspace_linear_step("roots", "rhs", "basis", "products", "diagonal", "subspace", "projections", xn, rn,
                              &threshold, nullptr, &nsub, &nnew, nrhs, kLen);
  }
  for (int r = 0; r < nrhs; ++r) {
    std::vector<double> x(kLen);
    rec_read("roots", 8 * int64_t{r} * kLen, x.data(), 8 * kLen);
    double worst = 0, norm = 0;
    for (int i = 0; i < kLen; ++i) {
      double s = f[r * kLen + i];
      for (int j = 0; j < kLen; ++j) s += A[i * kLen + j] * x[j];
      worst = std::max(worst, std::fabs(s));
      norm += x[i] * x[i];
    }
    EXPECT_LT(worst, 1e-10);
    EXPECT_NEAR(xn[r], std::sqrt(norm), 1e-12);
  }

  // Zero right-hand sides add no vector: the caller's loop ends at once.
  std::vector<double> zero(nrhs * kLen, 0.0);
  rec_write("rhs", 0, zero.data(), 8 * nrhs * kLen);
  nsub = nnew = 0;
  corr_subspace_linear_step("roots", "rhs", "basis", "products", "diagonal", "subspace", "projections", nullptr, rn,
                            &threshold, nullptr, &nsub, &nnew, nrhs, kLen);
  EXPECT_EQ(nnew, 0);
}

TEST_F(SolverTest, SinglesStartVectorsTakeEqualGapsInIndexOrder) {
  // Two occupied and three virtual orbitals with equal gaps 1 -> 3 and 2 -> 4.
  const std::vector<double> e = {-1.0, -0.5, 0.0, 0.5, 2.0};
  rec_allocate("energies", 8 * 5);
  rec_write("energies", 0, e.data(), 8 * 5);
  std::string out = testing_support::printed(
      [] { corr_cis_initial_vectors("basis", "diagonal", "energies", "energies", 0, 2, 2, 3, 3, 1, 3, 1); });
  EXPECT_EQ(out,
            " initial vectors:\n"
            "   2  ->    3   e =  0.5000000\n"
            "   1  ->    3   e =  1.0000000\n"
            "   2  ->    4   e =  1.0000000\n");
  std::vector<double> b(6);
  rec_read("basis", 8 * 6 * 2, b.data(), 8 * 6);
  EXPECT_EQ(b, (std::vector<double>{0, 0, 0, 0, 1, 0}));
  out = testing_support::printed(
      [] { corr_cis_initial_vectors("basis", "diagonal", "energies", "energies", 0, 2, 2, 3, 3, 1, 0, 1); });
  EXPECT_EQ(out, " initial vectors:\n");
  rec_free("energies");
}

}  // namespace
}  // namespace kelvane
