// The couplings with three-hole-two-particle and four-hole-three-particle
// amplitudes: every block against the determinant oracle, the whole space of
// four holes and three particles, adjoint pairs in the weighted metric, the
// canonical fill with its edge cases, and zero counts.
#include <gtest/gtest.h>

#include "generated/ionised_kernels/tests/ip_test_support.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::ip_test {
namespace {

Vec random_ionised(int r, int no, int nv, uint64_t seed) {
  return r == 1 ? random_values(no, seed) : antisymmetric_ionised(r, no, nv, seed);
}

const std::pair<int, int> kCouplings[] = {{3, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 2},
                                          {2, 4}, {4, 3}, {3, 4}, {4, 4}};

TEST(IonisedCouplings, EveryBlockMatchesOracle) {
  for (const Shape sh : {Shape{4, 0, 3, 0}, Shape{3, 2, 2, 2}}) {
    const SpinOrbitalSystem sys = make_system(sh, 53);
    const MoBlockSet b = s_blocks(sys);
    for (const auto& [from, to] : kCouplings) {
      const Vec x = random_ionised(from, sys.no, sys.nv, 60 + from);
      Vec s(oracle::ionised_size(to, sys.no, sys.nv), 0.0);
      ASSERT_TRUE(s_term(b, from, to, x, s));
      EXPECT_LT(relative_difference(s, oracle_ionised_sigma(sys, x, from, to)), 1e-12)
          << "s" << to << " from x" << from << " no " << sys.no << " nv " << sys.nv;
    }
  }
}

// Four holes, three particles: one-hole to four-hole-three-particle
// determinants are all 35 three-electron determinants, so the weighted sigma
// matrix is symmetric and has the oracle's cation energies as eigenvalues.
TEST(IonisedCouplings, FourHolesAreExact) {
  const SpinOrbitalSystem sys = make_system(Shape{4, 0, 3, 0}, 59);
  const MoBlockSet b = s_blocks(sys);
  const Vec M = ionised_matrix(4, sys.no, sys.nv,
                               [&](const std::vector<Vec>& x, std::vector<Vec>& s) { s_sigma_all(b, 4, x, s); });
  const Vec want = oracle_cation_energies(sys);
  const int n = static_cast<int>(want.size());
  ASSERT_EQ(n, 35);
  ASSERT_EQ(M.size(), size_t(n) * n);
  double asym = 0.0;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < r; ++c) asym = std::fmax(asym, std::fabs(M[r + n * c] - M[c + n * r]));
  EXPECT_LT(asym, 1e-12);
  EXPECT_LT(max_gap(symmetric_eigenvalues(M, n), want), 1e-10);
}

// <y_to, s_to(x_from)> = <s_from(y_to), x_from> in the weighted metric for
// random antisymmetric vectors; the diagonal blocks are self-adjoint.
TEST(IonisedCouplings, AdjointPairs) {
  const double w[5] = {0.0, 1.0, 0.5, 1.0 / 12.0, 1.0 / 144.0};
  const SpinOrbitalSystem sys = make_system(Shape{5, 0, 3, 0}, 61);
  const MoBlockSet b = s_blocks(sys);
  const int no = sys.no, nv = sys.nv;
  const std::pair<int, int> pairs[] = {{1, 3}, {2, 3}, {2, 4}, {3, 4}, {3, 3}, {4, 4}};
  for (const auto& [p, q] : pairs) {
    const Vec x = random_ionised(q, no, nv, 71), y = random_ionised(p, no, nv, 72);
    Vec sx(oracle::ionised_size(p, no, nv), 0.0), sy(oracle::ionised_size(q, no, nv), 0.0);
    s_term(b, q, p, x, sx);
    s_term(b, p, q, y, sy);
    double left = 0.0, right = 0.0;
    for (size_t k = 0; k < y.size(); ++k) left += w[p] * y[k] * sx[k];
    for (size_t k = 0; k < x.size(); ++k) right += w[q] * x[k] * sy[k];
    EXPECT_NEAR(left, right, 1e-12 * std::fmax(1.0, std::fabs(left))) << "s" << p << "_x" << q;
  }
}

// Outputs whose canonical elements all have a repeated index come back zero
// whatever they held; leftovers outside the canonical elements are replaced
// by images; a single non-canonical entry with zero amplitudes is erased.
TEST(IonisedCouplings, CanonicalFill) {
  struct Case {
    int no, nv;
  };
  for (const Case c : {Case{2, 3}, Case{3, 1}, Case{3, 2}, Case{4, 2}, Case{4, 3}}) {
    const SpinOrbitalSystem sys = make_system(Shape{c.no, 0, c.nv, 0}, 67);
    const MoBlockSet b = s_blocks(sys);
    for (const auto& [from, to] : kCouplings) {
      if (to == 1) continue;
      const Vec x = random_ionised(from, c.no, c.nv, 80 + from);
      const int64_t n = oracle::ionised_size(to, c.no, c.nv);
      Vec clean(n, 0.0);
      s_term(b, from, to, x, clean);
      // Dirty start: random everywhere except the canonical elements of
      // distinct indices, which hold zero as in a cleared vector.
      Vec dirty = random_values(n, 90);
      for (int64_t pos : canonical_positions(to, c.no, c.nv)) dirty[pos] = 0.0;
      s_term(b, from, to, x, dirty);
      EXPECT_EQ(relative_difference(dirty, clean), 0.0) << "s" << to << "_x" << from << " no " << c.no;
      const bool empty = (to == 3 && (c.no < 3 || c.nv < 2)) || (to == 4 && (c.no < 4 || c.nv < 3));
      if (empty) {
        for (double e : dirty) EXPECT_EQ(e, 0.0) << "s" << to << "_x" << from;
      }
      // Zero amplitudes, one non-canonical entry (all indices reversed).
      if (c.no >= to && c.nv >= to - 1) {
        Vec one(n, 0.0);
        int64_t pos = 0, stride = 1;
        for (int k = to - 2; k >= 0; --k) pos += k * stride, stride *= c.nv;
        for (int k = to - 1; k >= 0; --k) pos += k * stride, stride *= c.no;
        one[pos] = 1.0;
        s_term(b, from, to, Vec(x.size(), 0.0), one);
        for (double e : one) EXPECT_EQ(e, 0.0) << "s" << to << "_x" << from;
      }
    }
  }
}

TEST(IonisedCouplings, ZeroCountsTouchNothing) {
  for (const auto& [no, nv] : {std::pair{0, 3}, std::pair{4, 0}}) {
    gen_test::Sentinels keep;
    double* o = keep.make();
    const double* in = keep.make();
    MoBlockSet b;
    b.no = no, b.nv = nv;
    gen_test::expect_pool_use(
        [&] {
          gk_s_ip_s1_x3(o, in, in, no, nv);
          gk_s_ip_s2_x3(o, in, in, in, in, no, nv);
          gk_s_ip_s3_x1(o, in, in, no, nv);
          gk_s_ip_s3_x2(o, in, in, in, in, no, nv);
          gk_s_ip_s3_x3(o, in, in, in, in, in, in, no, nv);
          gk_s_ip_s4_x2(o, in, in, no, nv);
          gk_s_ip_s2_x4(o, in, in, no, nv);
          gk_s_ip_s3_x4(o, in, in, in, in, no, nv);
          gk_s_ip_s4_x3(o, in, in, in, in, no, nv);
          gk_s_ip_s4_x4(o, in, in, in, in, in, in, no, nv);
        },
        0);
    EXPECT_TRUE(keep.untouched()) << "no " << no << " nv " << nv;
  }
}

}  // namespace
}  // namespace kelvane::ip_test
