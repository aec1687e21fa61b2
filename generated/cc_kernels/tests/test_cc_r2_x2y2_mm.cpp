// The matrix-product form of the closed-shell trilinear doubles terms
// against the loop form: equal for pair-symmetric X2 and Y2 and any Z2,
// different once either loses the pair symmetry; the lambda pair of calls;
// then the hygiene cases. The spin-orbital form against its loop form: equal
// for antisymmetric Y2 and any X2 and Z2.
#include <string>
#include <vector>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/cc_kernels/cc_r2_x2y2_mm.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "runtime/tests/test_support.h"

namespace kelvane::gen_test {
namespace {

namespace bf = kelvane::block_fixture;
using Vec = std::vector<double>;

Vec increment(bool mm, const Vec& X, const Vec& Y, const Vec& Z, double s, int no, int nv) {
  Vec R = bf::random_values(static_cast<int64_t>(X.size()), 99);
  const Vec R0 = R;
  (mm ? gk_r_cc_r2_x2y2_mm : gk_r_cc_r2_x2y2)(R.data(), X.data(), Y.data(), Z.data(), s, no, nv);
  for (size_t q = 0; q < R.size(); ++q) R[q] -= R0[q];
  return R;
}

TEST(CcMatrixProductTerms, EqualTheLoopFormForPairSymmetricInputs) {
  bf::ensure_pool();
  for (auto [no, nv] : {std::pair{3, 4}, std::pair{2, 5}, std::pair{4, 2}}) {
    const int64_t n = int64_t{nv} * nv * no * no;
    const Vec X = bf::pair_symmetrized(bf::random_values(n, 1), no, nv);
    const Vec Y = bf::pair_symmetrized(bf::random_values(n, 2), no, nv);
    const Vec Z = bf::random_values(n, 3);
    const Vec want = increment(false, X, Y, Z, 0.7, no, nv);
    EXPECT_LT(relative_difference(increment(true, X, Y, Z, 0.7, no, nv), want), 1e-12) << no << " " << nv;
    // breaking the pair symmetry of X2 or of Y2 alone makes the two differ
    const Vec Xb = bf::random_values(n, 4), Yb = bf::random_values(n, 5);
    EXPECT_GT(relative_difference(increment(true, Xb, Y, Z, 0.7, no, nv), increment(false, Xb, Y, Z, 0.7, no, nv)), 1e-6);
    EXPECT_GT(relative_difference(increment(true, X, Yb, Z, 0.7, no, nv), increment(false, X, Yb, Z, 0.7, no, nv)), 1e-6);
  }
  // the lambda pair (V, L, T) and (L, V, T) gives the same sum in both forms
  const int no = 3, nv = 4;
  const int64_t n = int64_t{nv} * nv * no * no;
  const Vec V = bf::pair_symmetrized(bf::random_values(n, 6), no, nv), L = bf::pair_symmetrized(bf::random_values(n, 7), no, nv),
            T = bf::pair_symmetrized(bf::random_values(n, 8), no, nv);
  Vec a = increment(true, V, L, T, 1.0, no, nv), b = increment(false, V, L, T, 1.0, no, nv);
  const Vec a2 = increment(true, L, V, T, 1.0, no, nv), b2 = increment(false, L, V, T, 1.0, no, nv);
  for (int64_t q = 0; q < n; ++q) a[q] += a2[q], b[q] += b2[q];
  EXPECT_LT(relative_difference(a, b), 1e-12);
}

TEST(CcMatrixProductTerms, SpinOrbitalFormEqualsTheLoopFormForAntisymmetricY2) {
  bf::ensure_pool();
  for (auto [no, nv] : {std::pair{4, 6}, std::pair{2, 5}, std::pair{6, 2}, std::pair{0, 3}}) {
    const int64_t n = int64_t{nv} * nv * no * no;
    const Vec X = bf::random_values(n, 11), Z = bf::random_values(n, 13);
    const Vec Y = bf::antisymmetrized(bf::random_values(n, 12), no, nv);
    Vec R[2];
    for (const bool mm : {false, true}) {
      R[mm] = bf::random_values(n, 99);
      (mm ? gk_s_cc_r2_x2y2_mm : gk_s_cc_r2_x2y2)(R[mm].data(), X.data(), Y.data(), Z.data(), -0.6, no, nv);
    }
    if (n == 0) continue;
    EXPECT_LT(relative_difference(R[1], R[0]), 1e-13) << no << " " << nv;
  }
  const int64_t free_before = pool_query('m');
  Vec R(1, 0.0);
  gk_s_cc_r2_x2y2_mm(R.data(), R.data(), R.data(), R.data(), 1.0, 0, 0);
  EXPECT_EQ(pool_query('m'), free_before);
}

TEST(CcMatrixProductTerms, HygieneTable) {
  // empty spaces add nothing; the two pool blocks are released
  for (auto [no, nv] : {std::pair{0, 3}, std::pair{3, 0}}) {
    Sentinels sent;
    const int64_t o = no, v = nv, n2 = o * o * v * v;
    const std::string out = testing_support::printed([&, no = no, nv = nv] {
      mem_hook(nullptr, int64_t{1} << 24, 0);
      const int64_t free_before = pool_query('m');
      gk_r_cc_r2_x2y2_mm(sent.make(), sent.make(), sent.make(), sent.make(), 1.0, no, nv);
      EXPECT_EQ(pool_query('m'), free_before);
      EXPECT_EQ(pool_query('u'), (8 * (o * o * o * o + 2 * n2 + o * o + v * v) + 63) / 64 * 64 + (8 * 2 * n2 + 63) / 64 * 64);
    });
    EXPECT_EQ(out, "");
    EXPECT_TRUE(sent.untouched());
  }
  // s = 0 leaves R2 as it was
  bf::ensure_pool();
  const int no = 3, nv = 4;
  const int64_t n = int64_t{nv} * nv * no * no;
  const Vec X = bf::random_values(n, 1), Y = bf::random_values(n, 2), Z = bf::random_values(n, 3);
  Vec R = bf::random_values(n, 4);
  const Vec R0 = R;
  gk_r_cc_r2_x2y2_mm(R.data(), X.data(), Y.data(), Z.data(), 0.0, no, nv);
  EXPECT_EQ(R, R0);
}

}  // namespace
}  // namespace kelvane::gen_test
