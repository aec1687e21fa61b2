// The doubles terms in explicit powers of the singles: against the
// determinant oracle in operator form, against the tau-form kernels they
// stand in for, their symmetry for distinct singles arrays, and the
// empty-space and pool table.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::block_fixture {
namespace {

using Vec = std::vector<double>;

// The array is taken by value, so the caller's copy stays unscaled and can be used again.
Vec scaled(Vec x, double w) {
  for (double& v : x) v *= w;
  return x;
}

// B(a,b,i,j) = T1(a,i) T1(b,j) - T1(a,j) T1(b,i).
Vec singles_pair(const Vec& t1, int no, int nv) {
  Vec b(static_cast<size_t>(no) * no * nv * nv);
  // The two products cancel at a = b and at i = j. For no = 2 and nv = 3, the element a = 0, bb =
  // 1, i = 0, j = 1 is t1[0] t1[4] - t1[3] t1[1], stored at 3 (1 + 3 * 2) = 21.
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int bb = 0; bb < nv; ++bb)
        for (int a = 0; a < nv; ++a)
          b[a + nv * (bb + nv * (i + int64_t{no} * j))] =
              t1[a + nv * i] * t1[bb + nv * j] - t1[a + nv * j] * t1[bb + nv * i];
  return b;
}

// This wrapper and the two below add s times their term to r and take the dimensions from b, so
// the amplitude arrays must be laid out for b.no and b.nv.
void t1t1(Vec& r, const Vec& x1, const Vec& y1, const MoBlockSet& b, double s) {
  gk_s_cc_r2_t1t1(r.data(), x1.data(), y1.data(), b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(),
                  b.rvvvv.data(), s, b.no, b.nv);
}
void t1t1t1(Vec& r, const Vec& x1, const Vec& y1, const MoBlockSet& b, double s) {
  gk_s_cc_r2_t1t1t1(r.data(), x1.data(), y1.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), s, b.no, b.nv);
}
void t1t1x2(Vec& r, const Vec& x1, const Vec& y1, const Vec& t2, const MoBlockSet& b, double s) {
  gk_s_cc_r2_t1t1x2(r.data(), x1.data(), y1.data(), t2.data(), b.rvvoo.data(), s, b.no, b.nv);
}

double largest_cc_t1_powers(const Vec& x) {
  double m = 0.0;
  for (double v : x) m = std::max(m, std::fabs(v));
  return m;
}

// The sizes are chosen so that both outcomes occur: the cubic term vanishes only for {2, 3}, the
// term with two singles and T2 for {2, 3} and {3, 4}.
TEST(CcSinglesPowers, OperatorFormsAndTauForms) {
  ensure_pool();
  for (const auto& [no, nv] : std::vector<std::pair<int, int>>{{2, 3}, {3, 4}, {4, 4}, {4, 5}}) {
    SCOPED_TRACE("No = " + std::to_string(no) + ", Nv = " + std::to_string(nv));
    const SpinOrbitalSystem sys = make_system(Shape{no, 0, nv, 0}, 500 + 10 * no + nv);
    const MoBlockSet b = s_blocks(sys);
    const Vec x1 = antisymmetric_amplitudes(1, no, nv, 1), y1 = antisymmetric_amplitudes(1, no, nv, 2),
              t2 = antisymmetric_amplitudes(2, no, nv, 3);
    const size_t n2 = t2.size();
    // H[0] X X, H[-1] X X X and V[-2] X Y T2 on the reference
    Vec r(n2, 0.0);
    // With s = 1 the kernel matches the plain operator product, without the 1/2 of the exponential
    // series; the tau comparisons below put such factors in s.
    t1t1(r, x1, x1, b, 1.0);
    EXPECT_LT(relative_difference(r, oracle_product_block(sys, {{1, &x1}, {1, &x1}}, 2)), 1e-12);
    r.assign(n2, 0.0);
    t1t1t1(r, x1, x1, b, 1.0);
    const Vec cube = oracle_product_block(sys, {{1, &x1}, {1, &x1}, {1, &x1}}, 2);
    // Three single excitations need three different occupied and three different virtual orbitals.
    // With fewer, the product is zero and a relative difference has no scale, so the bound is
    // absolute.
    if (no < 3 || nv < 3) {
      EXPECT_LT(largest_cc_t1_powers(r), 1e-14);
    } else {
      // This guards the relative comparison that follows: the oracle must be clearly nonzero for
      // agreement to mean something.
      EXPECT_GT(largest_cc_t1_powers(cube), 1e-4);
      EXPECT_LT(relative_difference(r, cube), 1e-12);
    }
    r.assign(n2, 0.0);
    t1t1x2(r, x1, y1, t2, b, 1.0);
    const Vec quartic = oracle_product_block(sys, {{1, &x1}, {1, &y1}, {2, &t2}}, 2);
    // Two singles and one double excite four electrons, so the limit here is four orbitals of each
    // kind.
    if (no < 4 || nv < 4) {
      EXPECT_LT(largest_cc_t1_powers(r), 1e-14);
    } else {
      EXPECT_GT(largest_cc_t1_powers(quartic), 1e-4);
      EXPECT_LT(relative_difference(r, quartic), 1e-12);
    }
    // the tau-form kernels of the live step for X1 = Y1 = T1 and B its pair product
    const Vec pair = singles_pair(x1, no, nv);
    Vec want(n2, 0.0);
    r.assign(n2, 0.0);
    // Half the square of the singles operator is a doubles operator with amplitudes B, hence s =
    // 0.5 against a tau kernel fed with pair at full weight.
    t1t1(r, x1, x1, b, 0.5);
    gk_s_ci_r2_t2(want.data(), pair.data(), b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(), b.rvvvv.data(),
                  no, nv);
    EXPECT_LT(relative_difference(r, want), 1e-12);
    r.assign(n2, 0.0);
    want.assign(n2, 0.0);
    t1t1t1(r, x1, x1, b, 1.0 / 6.0);
    // T1^3 / 6 equals T1 times (T1^2 / 2) / 3, so the doubles slot takes B / 3 when the explicit
    // form has s = 1/6.
    const Vec third = scaled(pair, 1.0 / 3.0);
    gk_s_cc_r2_t1x2(want.data(), x1.data(), third.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), 1.0, no, nv);
    // The added 1 keeps the bound usable where the term vanishes, as for {2, 3}, when want holds
    // no more than rounding noise.
    EXPECT_LT(largest_cc_t1_powers(added(r, scaled(want, -1.0))), 1e-13 * (1.0 + largest_cc_t1_powers(want)));
    r.assign(n2, 0.0);
    want.assign(n2, 0.0);
    t1t1x2(r, x1, x1, t2, b, 0.5);
    // Putting T2 + B in both slots of the bilinear kernel gives two cross terms, one for each
    // order. Both are needed, and want is deliberately not cleared between the calls.
    gk_s_cc_r2_x2y2(want.data(), t2.data(), pair.data(), b.rvvoo.data(), 1.0, no, nv);
    gk_s_cc_r2_x2y2(want.data(), pair.data(), t2.data(), b.rvvoo.data(), 1.0, no, nv);
    EXPECT_LT(largest_cc_t1_powers(added(r, scaled(want, -1.0))), 1e-13 * (1.0 + largest_cc_t1_powers(want)));
  }
}

TEST(CcSinglesPowers, DistinctSinglesArrays) {
  ensure_pool();
  // Four occupied and five virtual orbitals are enough for all three terms to be nonzero, which
  // the lower bound in the loop relies on.
  const int no = 4, nv = 5;
  const SpinOrbitalSystem sys = make_system(Shape{no, 0, nv, 0}, 77);
  const MoBlockSet b = s_blocks(sys);
  const Vec x1 = antisymmetric_amplitudes(1, no, nv, 4), y1 = antisymmetric_amplitudes(1, no, nv, 5),
            t2 = antisymmetric_amplitudes(2, no, nv, 6);
  const size_t n2 = t2.size();
  const std::function<void(Vec&, const Vec&, const Vec&)> calls[] = {
      [&](Vec& r, const Vec& x, const Vec& y) { t1t1(r, x, y, b, 0.7); },
      [&](Vec& r, const Vec& x, const Vec& y) { t1t1t1(r, x, y, b, 0.7); },
      [&](Vec& r, const Vec& x, const Vec& y) { t1t1x2(r, x, y, t2, b, 0.7); },
  };
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    Vec r(n2, 0.0);
    calls[k](r, x1, y1);
    // antisymmetric increments, zero at a = b and at i = j, also for X1 != Y1
    Vec anti = r;
    // The fill works in place, so it is given a copy and r stays as the kernel left it for the
    // comparison.
    gk_signed_fill_array_r2(anti.data(), no, nv, false);
    EXPECT_LT(largest_cc_t1_powers(added(r, scaled(anti, -1.0))), 1e-13 * (1.0 + largest_cc_t1_powers(r)));
    // An increment of zeros would pass the antisymmetry check trivially, so a visible size is
    // required too.
    EXPECT_GT(largest_cc_t1_powers(r), 1e-4);
    // X1 = 0 adds nothing
    Vec z(n2, 0.0);
    calls[k](z, Vec(x1.size(), 0.0), y1);
    // The comparison is exact: a zero factor must leave no rounding residue.
    EXPECT_EQ(z, Vec(n2, 0.0));
  }
  // the Rvvoo kernel depends on X1 and Y1 only through their symmetrised
  // product: exchanging them changes nothing
  Vec r(n2, 0.0), q(n2, 0.0);
  t1t1x2(r, x1, y1, t2, b, 1.0);
  t1t1x2(q, y1, x1, t2, b, 1.0);
  EXPECT_LT(relative_difference(r, q), 1e-13);
}

TEST(CcSinglesPowers, EmptySpacesAndPool) {
  using gen_test::expect_pool_use;
  using gen_test::Sentinels;
  // scratch gives the expected pool use in elements for (No, Nv). For t1t1 at {3, 4} it is 12 +
  // 108 + 192 = 312. It need not vanish for an empty space: t1t1x2 still takes 81 + 9 = 90 at {3,
  // 0}.
  struct Case {
    const char* name;
    std::function<void(double* const*, int, int)> call;
    std::function<int64_t(int64_t, int64_t)> scratch;
  };
  const Case cases[] = {
      {"t1t1",
       [](double* const* a, int no, int nv) { gk_s_cc_r2_t1t1(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], 1.0, no, nv); },
       [](int64_t o, int64_t v) { return o * v + o * o * o * v + o * v * v * v; }},
      {"t1t1t1", [](double* const* a, int no, int nv) { gk_s_cc_r2_t1t1t1(a[0], a[1], a[2], a[3], a[4], a[5], 1.0, no, nv); },
       [](int64_t o, int64_t v) { return 2 * o * o * v * v + 2 * o * o * o * v + 2 * o * o * o * o + 2 * o * v + o * o; }},
      {"t1t1x2", [](double* const* a, int no, int nv) { gk_s_cc_r2_t1t1x2(a[0], a[1], a[2], a[3], a[4], 1.0, no, nv); },
       [](int64_t o, int64_t v) { return o * o * o * o + o * o * v * v + o * o + v * v; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [no, nv] : std::vector<std::pair<int, int>>{{0, 3}, {3, 0}, {3, 4}}) {
      Sentinels s;
      // Eight pointers cover the longest argument list, that of t1t1; the other two calls leave
      // the last ones unused.
      double* a[8];
      for (double*& x : a) x = s.make();
      expect_pool_use([&] { c.call(a, no, nv); }, c.scratch(no, nv));
      // Only the empty sizes promise an untouched output; {3, 4} is there for its pool use.
      if (no == 0 || nv == 0) {
        EXPECT_TRUE(s.untouched()) << no << " " << nv;
      }
    }
  }
}

}  // namespace
}  // namespace kelvane::block_fixture
