// The symmetric eigensolver's stages (reduction, bisection, inverse
// iteration inside the eigenpair stage, back-transformation) against their one-step-at-a-time
// references, bit for bit: every element of the reduced matrix, the
// tridiagonal, the transformed rows and the final eigenpairs compared by
// memcmp (the final vectors of large orders to rounding in the default
// arithmetic), over sizes 1-70, 100, 400 and 616 (616 in the optimised
// build only) and spectra of every shape the solver distinguishes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "linalg/eigen.h"
#include "linalg/tests/dense_support.h"
#include "runtime/build_options.h"

namespace kelvane {
namespace {

using namespace dense_test;

enum Spectrum { kRandom, kDegenerate, kCluster, kDiagonal, kSplit };

// Packed test matrices: random elements; 2 I + w w^T (one eigenvalue
// (n-1)-fold); 50 I plus elements of 1e-4 (the whole spectrum one cluster,
// as a CI matrix with a large diagonal shift gives it); a random diagonal;
// two random blocks without coupling (zero couplings in the tridiagonal).
std::vector<double> test_matrix(Spectrum kind, int32_t n, Random& r) {
  std::vector<double> A(static_cast<size_t>(tri(n)), 0.0);
  const std::vector<double> w = r.vector(n);
  const int32_t half = n / 2;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      double& a = A[tri(i) + j];
      switch (kind) {
        case kRandom: a = r.next(); break;
        case kDegenerate: a = w[i] * w[j] + (i == j ? 2.0 : 0.0); break;
        case kCluster: a = 1e-4 * r.next() + (i == j ? 50.0 : 0.0); break;
        case kDiagonal: a = i == j ? r.next() : 0.0; break;
        case kSplit: a = (i < half) == (j < half) ? r.next() : 0.0; break;
      }
    }
  return A;
}

bool same_bits_eigen_stages(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(EigenStages, EveryStageEqualsItsReferenceBitForBit) {
  ensure_pool();
  Random r(36);
  std::vector<int32_t> sizes;
  for (int32_t n = 1; n <= 70; ++n) sizes.push_back(n);
  // Order 400 runs every stage past the order 384 from which they go by
  // blocks. Order 616 runs the paths of larger orders: n^2 over the 2^18 up
  // to which inverse iteration keeps its starting vectors and its factors
  // between solves, full chunks of 256 vectors and a last one of more than a
  // block of 64 in the blocked back-transformation, a partial last block of
  // 48 reflectors, and rows that leave the same residues by 4, 6, 8 and 64
  // as order 1000 does for the tiles of its products. Only in the optimised
  // build: under the sanitizers (where the pool poisons fresh memory) it
  // takes minutes.
  for (const int32_t n : {100, 400, 616})
    if (n < 616 || !rt_pool_poisons()) sizes.push_back(n);
  const char* names[] = {"random", "degenerate", "cluster", "diagonal", "split"};
  for (const int32_t n : sizes)
    for (const Spectrum kind : {kRandom, kDegenerate, kCluster, kDiagonal, kSplit}) {
      // Under the sanitizers order 400 (nearly all of this test's work)
      // takes the dense spectrum, the clustered one and the diagonal (no
      // reflectors) through the blocked stages; the degenerate and split
      // spectra run there at the smaller orders, all five at every order in
      // the optimised build.
      if (n >= 384 && rt_pool_poisons() && (kind == kDegenerate || kind == kSplit)) continue;
      const std::string where = std::string(names[kind]) + " n " + std::to_string(n);
      const std::vector<double> A = test_matrix(kind, n, r);
      // Reduction: reflectors, diagonal and couplings.
      std::vector<double> R1 = A, R2 = A, d1(n), d2(n), t1(n), t2(n);
      la_tridiagonalize(R1.data(), d1.data(), t1.data(), n);
      la_tridiagonalize_reference(R2.data(), d2.data(), t2.data(), n);
      ASSERT_TRUE(same_bits_eigen_stages(R1, R2)) << where;
      ASSERT_TRUE(same_bits_eigen_stages(d1, d2)) << where;
      ASSERT_TRUE(same_bits_eigen_stages(t1, t2)) << where;
      std::vector<double> R3 = A, d3(n), t3(n);
      la_tridiagonalize_rows_reference(R3.data(), d3.data(), t3.data(), n);
      ASSERT_TRUE(same_bits_eigen_stages(R1, R3)) << where;
      ASSERT_TRUE(same_bits_eigen_stages(d1, d3)) << where;
      ASSERT_TRUE(same_bits_eigen_stages(t1, t3)) << where;
      // Bisection of the whole tridiagonal (zero couplings included), and of
      // its diagonal alone (every coupling zero: the values of equal
      // diagonal elements share every step).
      for (const bool couplings : {true, false}) {
        std::vector<double> c1 = couplings ? t1 : std::vector<double>(n, 0.0), w1(n), w2(n);
        la_tridiagonal_eigenvalues(d1.data(), c1.data(), n, w1.data());
        la_tridiagonal_eigenvalues_reference(d1.data(), c1.data(), n, w2.data());
        ASSERT_TRUE(same_bits_eigen_stages(w1, w2)) << where << " couplings " << couplings;
      }
      // Back-transformation of random rows both ways, all rows and a number
      // that leaves rows past the groups of four.
      for (const int32_t count : {n, n / 3 + 1})
        for (const int32_t direction : {1, -1}) {
          std::vector<double> X = r.vector(static_cast<int64_t>(count) * n), Y = X;
          la_back_transform(R1.data(), X.data(), n, count, direction);
          la_back_transform_reference(R1.data(), Y.data(), n, count, direction);
          ASSERT_TRUE(same_bits_eigen_stages(X, Y)) << where << " count " << count << " direction " << direction;
        }
      // The whole solver: the same values; the same vectors under the
      // reference arithmetic, to rounding in the default one (which
      // back-transforms large orders by matrix products).
      std::vector<double> S1 = A, S2 = A, V1(static_cast<size_t>(n) * n), V2 = V1, e1(n), e2(n);
      la_eigen_symmetric(S1.data(), V1.data(), e1.data(), n);
      la_eigen_symmetric_reference(S2.data(), V2.data(), e2.data(), n);
      ASSERT_TRUE(same_bits_eigen_stages(e1, e2)) << where;
      if (rt_reference_kernels()) {
        ASSERT_TRUE(same_bits_eigen_stages(V1, V2)) << where;
      } else {
        for (size_t x = 0; x < V1.size(); ++x) ASSERT_NEAR(V1[x], V2[x], 1e-12) << where << " at " << x;
      }
    }
}

// The stages' plain forms, as KELVANE_KERNELS=generic selects them for the
// whole program: the test above run again by this program in a child with
// that setting (the setting is read once per process).
TEST(EigenStages, PlainFormsEqualTheirReferencesBitForBit) {
  const char* kernels = std::getenv("KELVANE_KERNELS");
  if (kernels != nullptr && std::strcmp(kernels, "generic") == 0) GTEST_SKIP() << "already the plain forms";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = "KELVANE_KERNELS=generic '" + self +
                              "' --gtest_filter=EigenStages.EveryStageEqualsItsReferenceBitForBit >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

// The solver takes no more of the memory pool than its reference at any
// time, so a job's printed peak stays as it was: a block first lifts the
// pool's top above every earlier peak, then the reference and the solver
// run on copies of each matrix and must leave the same peak.
TEST(EigenStages, PoolPeakIsTheReferenceOne) {
  ensure_pool();
  Random r(11);
  const int32_t n = 150;
  for (const Spectrum kind : {kRandom, kDegenerate, kCluster, kDiagonal, kSplit}) {
    const std::vector<double> A = test_matrix(kind, n, r);
    int64_t top = 0, peak = 0;
    mem_hook(&top, 0, 't');
    mem_hook(&peak, 0, 'u');
    double* pad = mem_take(1 + (peak - top) / static_cast<int64_t>(sizeof(double)));
    std::vector<double> S1 = A, S2 = A, V(static_cast<size_t>(n) * n), e(n);
    int64_t reference = 0, fast = 0;
    la_eigen_symmetric_reference(S1.data(), V.data(), e.data(), n);
    mem_hook(&reference, 0, 'u');
    la_eigen_symmetric(S2.data(), V.data(), e.data(), n);
    mem_hook(&fast, 0, 'u');
    mem_release(pad);
    EXPECT_GT(reference, peak) << kind;
    EXPECT_EQ(fast, reference) << kind;
  }
}

// Past about 2000 the back-transformation passes over the reflectors once
// for several groups of rows: random reflectors (any stored rows serve), a
// number of rows that leaves a part-filled pass and rows past the groups.
TEST(EigenStages, LongReflectorsBackTransformEqualsItsReferenceBitForBit) {
  ensure_pool();
  Random r(2050);
  for (const int32_t n : {2050, 2051})
    for (const int32_t count : {37, 70})
      for (const int32_t direction : {1, -1}) {
        // Under the sanitizers each order with one of the counts (the
        // part-filled pass and the rows past the groups both ways); every
        // pair in the optimised build.
        if (rt_pool_poisons() && (n == 2050) == (count == 37)) continue;
        // Rows of norm below one keep the transformed rows finite.
        std::vector<double> A = r.vector(tri(n));
        for (double& a : A) a /= std::sqrt(static_cast<double>(n));
        std::vector<double> X = r.vector(static_cast<int64_t>(count) * n), Y = X;
        la_back_transform(A.data(), X.data(), n, count, direction);
        la_back_transform_reference(A.data(), Y.data(), n, count, direction);
        for (const double x : X) ASSERT_TRUE(std::isfinite(x));
        ASSERT_TRUE(same_bits_eigen_stages(X, Y)) << "n " << n << " count " << count << " direction " << direction;
      }
}

}  // namespace
}  // namespace kelvane
