// The chain rule from kernel variables to density variables: identity
// records, orders, the plain variant as the two-spin one without cross
// terms, and a negative density that removes its spin.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "xc/xc_evaluate.h"
#include "xc/xc_regularise.h"

namespace kelvane {
namespace {

// Nine arrays filled with distinct values.
struct Arrays {
  double a[4], b[4], aa[10], ab[16], bb[10], aaa[20], aab[40], abb[40], bbb[20];
  Arrays() {
    double* p = a;
    for (size_t i = 0; i < sizeof(Arrays) / sizeof(double); ++i) p[i] = std::sin(1.0 + 0.7 * i);
  }
  std::vector<double> all() const { return std::vector<double>(a, a + sizeof(Arrays) / sizeof(double)); }
};

const XcPointDensity kA{2.1e-5, 3e-6, -1e-6, 2e-6}, kB{6e-6, -1e-6, 2e-6, 1e-6};

TEST(XcChainRule, IdentityRecordsAndOrders) {
  const double r_a[5] = {kA.rho, 1, 0, 0, 0}, r_b[5] = {kB.rho, 1, 0, 0, 0};
  const double w[4] = {1, 0, 0, 0};
  Arrays x;
  const std::vector<double> before = x.all();
  xc_chain_rule_plain(x.a, x.b, x.aa, x.ab, x.bb, x.aaa, x.aab, x.abb, x.bbb, &kA, &kB, r_a, r_b, w,
                      w, 3);
  const std::vector<double> after = x.all();
  for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i], 1e-15) << i;
  // Real records: order 1 changes only the first arrays, order 0 nothing.
  double ra[5], rb[5], wa[4], wb[4];
  xc_regularised_density(ra, kA.rho, 7.62939453125e-06, 8.881784197001252e-16);
  xc_regularised_density(rb, kB.rho, 7.62939453125e-06, 8.881784197001252e-16);
  xc_gradient_weight(wa, kA.rho, 7.62939453125e-06);
  xc_gradient_weight(wb, kB.rho, 7.62939453125e-06);
  for (int order : {0, 1, 2}) {
    Arrays y;
    xc_chain_rule_plain(y.a, y.b, y.aa, y.ab, y.bb, nullptr, nullptr, nullptr, nullptr, &kA, &kB, ra,
                        rb, wa, wb, order);
    const std::vector<double> v = y.all();
    EXPECT_EQ(v[0] == before[0], order == 0);
    EXPECT_EQ(v[8] == before[8], order < 2);           // aa[0]
    EXPECT_EQ(v[60], before[60]);                      // aaa untouched below order 3
  }
}

// The two-spin variant with records that have no cross-spin derivatives
// gives the plain result.
TEST(XcChainRule, PlainIsTwoSpinWithoutCrossTerms) {
  const double t = 7.62939453125e-06, c = 8.881784197001252e-16;
  double ra[5], rb[5], wa[4], wb[4];
  xc_regularised_density(ra, kA.rho, t, c);
  xc_regularised_density(rb, kB.rho, t, c);
  xc_gradient_weight(wa, kA.rho, t);
  xc_gradient_weight(wb, kB.rho, t);
  auto two = [](const double* r) {
    return std::vector<double>{r[0], r[1], 0, r[2], 0, 0, r[3], 0, 0, 0};
  };
  const std::vector<double> ra2 = two(ra), rb2 = two(rb), wa2 = two(wa), wb2 = two(wb);
  Arrays x, y;
  xc_chain_rule_plain(x.a, x.b, x.aa, x.ab, x.bb, x.aaa, x.aab, x.abb, x.bbb, &kA, &kB, ra, rb, wa,
                      wb, 3);
  xc_chain_rule_two_spin(y.a, y.b, y.aa, y.ab, y.bb, y.aaa, y.aab, y.abb, y.bbb, &kA, &kB, ra2.data(),
                         rb2.data(), wa2.data(), wb2.data(), 3);
  const std::vector<double> u = x.all(), v = y.all();
  for (size_t i = 0; i < u.size(); ++i) EXPECT_NEAR(u[i], v[i], 1e-12 * (1 + std::abs(u[i]))) << i;
  // A negative beta density: every output with a beta variable is zero.
  double rn[5], wn[4];
  xc_regularised_density(rn, -1e-9, t, c);
  xc_gradient_weight(wn, -1e-9, t);
  const XcPointDensity neg{-1e-9, 0.2, 0.1, 0.3};
  Arrays z;
  xc_chain_rule_plain(z.a, z.b, z.aa, z.ab, z.bb, z.aaa, z.aab, z.abb, z.bbb, &kA, &neg, ra, rn, wa,
                      wn, 3);
  for (double e : z.b) EXPECT_EQ(e, 0);
  for (double e : z.ab) EXPECT_EQ(e, 0);
  for (double e : z.abb) EXPECT_EQ(e, 0);
  for (double e : z.aab) EXPECT_EQ(e, 0);
  for (double e : z.bbb) EXPECT_EQ(e, 0);
}

}  // namespace
}  // namespace kelvane
