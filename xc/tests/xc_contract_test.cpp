// Contractions of the derivative arrays: directional derivatives of the
// lower arrays, and the closed-shell identities.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "xc/functional.h"
#include "xc/xc_contract.h"
#include "xc/xc_evaluate.h"

namespace kelvane {
namespace {

// Checks the routines that contract derivative arrays with a perturbation of the density.
// xc_evaluate supplies the arrays for a pair of spin densities, and contracting those of one order
// must give the change of the next lower order along the perturbation, which is measured by moving
// both densities. The second test puts the same density in both spins and compares the
// closed-shell shortcuts with the general routines.
struct ContractArrays {
  double ex, ec, a[4], b[4], aa[10], ab[16], bb[10], aaa[20], aab[40], abb[40], bbb[20];
};

// The descriptor is that of "B3LYP", whatever the function's name suggests. It has both exchange
// and correlation parts that depend on the gradient, so the gradient entries of the arrays are
// exercised.
FunctionalDescriptor blyp() {
  FunctionalDescriptor d;
  std::memset(&d, 0, sizeof d);
  d.density_floor = kFunctionalDensityFloor;
  xc_parse_functional(&d, "B3LYP");
  d.zero[0] = 1.52587890625e-05;
  d.zero[1] = 0.0001220703125;
  return d;
}

ContractArrays at_xc_contract(const XcPointDensity& a, const XcPointDensity& b, int order) {
  const FunctionalDescriptor f = blyp();
  // Left uninitialised: arrays above the requested order are not filled, so callers may read only
  // up to the order they asked for.
  ContractArrays r;
  xc_evaluate(&r.ex, &r.ec, r.a, r.b, r.aa, r.ab, r.bb, r.aaa, r.aab, r.abb, r.bbb, &a, &b, &f,
              order);
  return r;
}

// Works on its own copy, so the base point stays fixed; p is ordered as rho, dx, dy, dz.
XcPointDensity moved(XcPointDensity d, const double* p, double t) {
  d.rho += t * p[0];
  d.dx += t * p[1];
  d.dy += t * p[2];
  d.dz += t * p[3];
  return d;
}

const XcPointDensity kContractA{0.31, 0.12, -0.07, 0.2}, kContractB{0.18, -0.05, 0.09, 0.11};
const double kPa[4] = {0.02, -0.01, 0.03, 0.015}, kPb[4] = {-0.01, 0.02, 0.01, -0.03};

// Contractions are derivatives along the perturbation of the lower arrays.
TEST(XcContract, ContractionsAreDirectionalDerivatives) {
  const ContractArrays c = at_xc_contract(kContractA, kContractB, 3);
  const double h = 1e-4;
  ContractArrays s[4];
  const double steps[4] = {-2, -1, 1, 2};
  // Order 2 suffices, because the third-order contraction is compared with differences of the
  // second derivatives.
  for (int i = 0; i < 4; ++i) s[i] = at_xc_contract(moved(kContractA, kPa, steps[i] * h), moved(kContractB, kPb, steps[i] * h), 2);
  // Fourth-order central difference: s[0] to s[3] lie at -2h, -h, h and 2h, so the order of steps
  // must not change.
  auto diff = [&](auto get) {
    return (8 * (get(s[2]) - get(s[1])) - (get(s[3]) - get(s[0]))) / (12 * h);
  };
  EXPECT_NEAR(xc_contract_first_order(c.a, c.b, kPa, kPb, 1),
              diff([](const ContractArrays& x) { return x.ex + x.ec; }), 1e-9);
  double ua[4], ub[4];
  xc_contract_second_order(ua, ub, c.aa, c.ab, c.bb, kPa, kPb, 1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(ua[i], diff([i](const ContractArrays& x) { return x.a[i]; }), 1e-8) << i;
    EXPECT_NEAR(ub[i], diff([i](const ContractArrays& x) { return x.b[i]; }), 1e-8) << i;
  }
  double waa[10], wab[16], wbb[10];
  xc_contract_third_order(waa, wab, wbb, c.aaa, c.aab, c.abb, c.bbb, kPa, kPb, 1);
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(waa[i], diff([i](const ContractArrays& x) { return x.aa[i]; }), 1e-7) << i;
    EXPECT_NEAR(wbb[i], diff([i](const ContractArrays& x) { return x.bb[i]; }), 1e-7) << i;
  }
  // The mixed block has 16 entries, since its two indices belong to different spins and no
  // symmetry shortens it.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(wab[i], diff([i](const ContractArrays& x) { return x.ab[i]; }), 1e-7) << i;
}

TEST(XcContract, ClosedShellForms) {
  const ContractArrays c = at_xc_contract(kContractA, kContractA, 3);
  const double* p = kPa;
  double ua[4], ub[4], k[16];
  xc_contract_second_order(ua, ub, c.aa, c.ab, c.bb, p, p, 1);
  xc_second_order_closed_matrix(k, c.aa, c.ab, 1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(ua[i], ub[i], 1e-12 * std::abs(ua[i]));
    double s = 0;
    // The matrix is stored row by row, and its product with one spin's perturbation already
    // includes the other spin's equal share.
    for (int j = 0; j < 4; ++j) s += k[4 * i + j] * p[j];
    EXPECT_NEAR(ua[i], s, 1e-12 * std::abs(ua[i]));
  }
  double m[16], v[4], waa[10], wab[16], wbb[10], va[4], vb[4];
  for (int j = 0; j < 4; ++j)
    for (int l = 0; l < 4; ++l) m[4 * j + l] = p[j] * p[l];
  xc_contract_third_order_closed(v, c.aaa, c.aab, m, 1);
  xc_contract_third_order(waa, wab, wbb, c.aaa, c.aab, c.abb, c.bbb, p, p, 1);
  // Contracts a second time with p, using the arrays filled just above; this must equal the closed
  // form fed with the products p[j]*p[l].
  xc_contract_second_order(va, vb, waa, wab, wbb, p, p, 1);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], va[i], 1e-11 * std::abs(va[i])) << i;
  // Density entries only: the gradient outputs keep their contents.
  double u1[4] = {5, 5, 5, 5}, u2[4] = {5, 5, 5, 5}, v0[4] = {5, 5, 5, 5};
  xc_contract_second_order(u1, u2, c.aa, c.ab, c.bb, p, p, 0);
  EXPECT_EQ(u1[0], c.aa[0] * p[0] + c.ab[0] * p[0]);
  EXPECT_EQ(u1[1], 5);
  xc_contract_third_order_closed(v0, c.aaa, c.aab, m, 0);
  // Both spins together give aaa + 2 aab + abb, and abb equals aab at a closed-shell point, hence
  // the factor 3.
  EXPECT_NEAR(v0[0], (c.aaa[0] + 3 * c.aab[0]) * m[0], 1e-15 * std::abs(v0[0]));
  EXPECT_EQ(v0[3], 5);
  const double zero[4] = {};
  EXPECT_EQ(xc_contract_first_order(c.a, c.b, zero, zero, 1), 0);
}

}  // namespace
}  // namespace kelvane
