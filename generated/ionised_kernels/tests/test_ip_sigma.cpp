// The one-hole and two-hole-one-particle sigma terms: the spin-orbital
// members against the determinant oracle (term by term, and the whole space
// for two holes), the unrestricted members on spin images, the closed-shell
// members on the closed-shell correspondence, the canonical fill and the
// zero-count hygiene.
#include <gtest/gtest.h>

#include "generated/ionised_kernels/tests/ip_test_support.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::ip_test {
namespace {

Pair random_s_pair(int no, int nv, uint64_t seed) {
  return {random_values(no, seed), antisymmetric_ionised(2, no, nv, seed + 1)};
}

TEST(IonisedSigma, SpinOrbitalTermsMatchOracle) {
  struct Case {
    Shape sh;
    int from, to, term;
  };
  const Shape shapes[] = {{4, 0, 3, 0}, {3, 0, 4, 0}, {2, 1, 2, 2}, {1, 0, 3, 0}};
  const Case terms[] = {{{}, 1, 1, 1}, {{}, 2, 1, 2}, {{}, 1, 2, 4}, {{}, 2, 2, 8}};
  for (const Shape& sh : shapes) {
    const SpinOrbitalSystem sys = make_system(sh, 17 + sh.noa);
    const MoBlockSet b = s_blocks(sys);
    const Pair x = random_s_pair(sys.no, sys.nv, 3);
    for (const Case& c : terms) {
      const Pair s = s_sigma(b, x, c.term);
      const Vec want = oracle_ionised_sigma(sys, c.from == 1 ? x.x1 : x.x2, c.from, c.to);
      EXPECT_LT(relative_difference(c.to == 1 ? s.x1 : s.x2, want), 1e-12)
          << "no " << sys.no << " nv " << sys.nv << " s" << c.to << " from x" << c.from;
    }
  }
}

// With two occupied spin orbitals the one-hole and two-hole-one-particle
// determinants span the whole one-electron space: the sigma matrix in the
// weighted metric has the oracle's cation energies as eigenvalues.
TEST(IonisedSigma, TwoHolesAreExact) {
  for (const Shape sh : {Shape{2, 0, 3, 0}, Shape{1, 1, 2, 2}}) {
    const SpinOrbitalSystem sys = make_system(sh, 29);
    const MoBlockSet b = s_blocks(sys);
    const Vec M = ionised_matrix(2, sys.no, sys.nv, [&](const std::vector<Vec>& x, std::vector<Vec>& s) {
      const Pair r = s_sigma(b, {x[0], x[1]});
      s[0] = r.x1, s[1] = r.x2;
    });
    const Vec want = oracle_cation_energies(sys);
    const int n = static_cast<int>(want.size());
    ASSERT_EQ(M.size(), size_t(n) * n);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < r; ++c) EXPECT_NEAR(M[r + n * c], M[c + n * r], 1e-12);
    EXPECT_LT(max_gap(symmetric_eigenvalues(M, n), want), 1e-10);
  }
}

// A caller's leftovers in the diagonal and the non-canonical half of s2 are
// replaced: the result is the clean sigma, antisymmetric in the holes.
TEST(IonisedSigma, SpinOrbitalFillOverwritesImages) {
  const SpinOrbitalSystem sys = make_system(Shape{3, 0, 2, 0}, 31);
  const MoBlockSet b = s_blocks(sys);
  const Pair x = random_s_pair(sys.no, sys.nv, 5);
  const int no = sys.no, nv = sys.nv;
  for (int term : {4, 8}) {
    const Pair clean = s_sigma(b, x, term);
    Pair dirty{Vec(no, 0.0), random_values(int64_t{nv} * no * no, 8)};
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < j; ++i)
        for (int a = 0; a < nv; ++a) dirty.x2[a + nv * (i + no * j)] = 0.0;
    const Pair s = s_sigma(b, x, term, dirty);
    EXPECT_LT(relative_difference(s.x2, clean.x2), 1e-14) << "term " << term;
  }
  // One occupied orbital: the only hole pair is a diagonal one.
  const MoBlockSet one = s_blocks(make_system(Shape{1, 0, 3, 0}, 33));
  const Pair s = s_sigma(one, random_s_pair(1, 3, 7));
  for (double v : s.x2) EXPECT_EQ(v, 0.0);
}

// Unrestricted members, block by block, equal the spin-orbital ones on the
// spin image; a zero sector receives exactly nothing.
TEST(IonisedSigma, UnrestrictedEqualsSpinImage) {
  for (const Shape sh : {Shape{3, 2, 4, 5}, Shape{3, 0, 4, 5}, Shape{2, 3, 3, 2}}) {
    const SpinOrbitalSystem sys = make_system(sh, 41);
    const MoBlockSet bs = s_blocks(sys);
    const MoBlockSetU bu = u_blocks(sys);
    const Pair raw = random_s_pair(sys.no, sys.nv, 11);
    const UIonised xu = u_ionised(raw.x1, raw.x2, sh);
    const auto [x1, x2] = s_ionised(xu, sh);
    for (int term : {1, 2, 4, 8}) {
      const Pair ss = s_sigma(bs, {x1, x2}, term);
      const UIonised want = u_ionised(ss.x1, ss.x2, sh);
      const UIonised got = u_sigma(bu, xu, term);
      EXPECT_LT(relative_difference(got.x1a, want.x1a), 1e-12) << term;
      EXPECT_LT(relative_difference(got.x1b, want.x1b), 1e-12) << term;
      for (int blk = 0; blk < 4; ++blk)
        EXPECT_LT(relative_difference(u_ionised_block(got, blk), u_ionised_block(want, blk)), 1e-12)
            << "term " << term << " block " << blk << " shape " << sh.noa << sh.nob << sh.nva << sh.nvb;
    }
    // Alpha-hole sector only: the beta-hole sigma stays exactly zero.
    UIonised alpha = xu;
    std::fill(alpha.x1b.begin(), alpha.x1b.end(), 0.0);
    std::fill(alpha.x2bb.begin(), alpha.x2bb.end(), 0.0);
    std::fill(alpha.x2ab.begin(), alpha.x2ab.end(), 0.0);
    const UIonised s = u_sigma(bu, alpha);
    for (const Vec* v : {&s.x1b, &s.x2bb, &s.x2ab})
      for (double e : *v) EXPECT_EQ(e, 0.0);
  }
}

// Closed-shell members equal the spin-orbital ones on the correspondence of
// the state with an alpha hole, and the closed-shell inner product is the
// spin-orbital one there.
TEST(IonisedSigma, ClosedShellEqualsSpinOrbitalImage) {
  for (const Shape sh : {Shape{3, 3, 4, 4}, Shape{2, 2, 3, 3}}) {
    const SpinOrbitalSystem sys = make_system(sh, 47, true);
    const MoBlockSet bs = s_blocks(sys), br = r_blocks(sys);
    const int no = sh.noa, nv = sh.nva;
    const Pair xr{random_values(no, 13), random_values(int64_t{nv} * no * no, 14)};
    const auto xs = s_ionised(u_from_r_ionised(xr.x1, xr.x2, no, nv), sh);
    for (int term : {1, 2, 4, 8}) {
      const Pair sr = r_sigma(br, xr, term);
      const auto want = s_ionised(u_from_r_ionised(sr.x1, sr.x2, no, nv), sh);
      const Pair ss = s_sigma(bs, {xs.first, xs.second}, term);
      EXPECT_LT(relative_difference(ss.x1, want.first), 1e-12) << term;
      EXPECT_LT(relative_difference(ss.x2, want.second), 1e-12) << term;
    }
    const Pair yr{random_values(no, 15), random_values(int64_t{nv} * no * no, 16)};
    const auto ys = s_ionised(u_from_r_ionised(yr.x1, yr.x2, no, nv), sh);
    double r_inner = 0.0;
    for (int i = 0; i < no; ++i) r_inner += xr.x1[i] * yr.x1[i];
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int a = 0; a < nv; ++a)
          r_inner += (2 * xr.x2[a + nv * (i + no * j)] - xr.x2[a + nv * (j + no * i)]) * yr.x2[a + nv * (i + no * j)];
    EXPECT_NEAR(s_inner({xs.first, xs.second}, {ys.first, ys.second}), r_inner, 1e-12);
  }
}

// No occupied orbitals: no kernel writes; no virtual ones: the two-hole
// sigma (empty) and the one-hole sigma from x2 leave everything as it was.
// None of these kernels takes scratch.
TEST(IonisedSigma, ZeroCountsTouchNothing) {
  using gen_test::Sentinels;
  for (const auto& [no, nv] : {std::pair{0, 3}, std::pair{3, 0}}) {
    Sentinels keep;
    double* o = keep.make();
    double* in = keep.make();
    gen_test::expect_pool_use(
        [&] {
          if (no == 0) {
            gk_s_ip_s1_x1(o, in, in, no);
            gk_r_ip_s1_x1(o, in, in, no);
            gk_u_ip_s1_x1(o, o, in, in, in, in, 0, 0);
          }
          gk_s_ip_s1_x2(o, in, in, in, no, nv);
          gk_r_ip_s1_x2(o, in, in, in, no, nv);
          gk_s_ip_s2_x1(o, in, in, in, no, nv);
          gk_r_ip_s2_x1(o, in, in, in, no, nv);
          gk_s_ip_s2_x2(o, in, in, in, in, in, no, nv);
          gk_r_ip_s2_x2(o, in, in, in, in, in, in, no, nv);
          gk_u_ip_s1_x2(o, o, in, in, in, in, in, in, in, in, in, in, no, no, nv, nv);
          gk_u_ip_s2_x1(o, o, o, o, in, in, in, in, in, in, in, in, no, no, nv, nv);
          gk_u_ip_s2_x2(o, o, o, o, in, in, in, in, in, in, in, in, in, in, in, in, in, in, in, in, no, no, nv, nv);
        },
        0);
    EXPECT_TRUE(keep.untouched()) << "no " << no << " nv " << nv;
  }
}

}  // namespace
}  // namespace kelvane::ip_test
