// C6 density kernels and the VGGA model potentials: reference values and
// derivatives against central differences.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "xc/functional.h"
#include "xc/xc_c6.h"
#include "xc/xc_vgga.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

// Checks the two C6 density kernels and the VGGA potential against fixed numbers, and their
// derivatives against central differences of the lower-order results. The potential and its
// parameter gradient are called with the same point, parameters and sizes, so that one can be
// differenced to test the other. The last test parses VGGA names into a descriptor and looks at
// which sizes the settings check stops on.
TEST(XcC6, ValuesAndDerivatives) {
  double r[6];
  xc_c6_kernel_exp(r, 0.8, 0.35, 0.9, 1.3, 0);
  EXPECT_NEAR(r[0], 0.110443003795862, 1e-15);
  xc_c6_kernel_rational(r, 0.8, 0.35, 0.9, 1.3, 4, 0);
  EXPECT_NEAR(r[0], 0.110443003795863, 1e-15);
  // Derivatives at a point where s is not small, both forms.
  for (int form = 0; form < 2; ++form) {
    // Gives both kernels one signature, so the same difference checks serve each; the rational
    // form takes one parameter more, here 3.5.
    auto eval = [form](double* out, double rho, double sigma, int order) {
      if (form == 0) {
        xc_c6_kernel_exp(out, rho, sigma, 0.9, 9.0, order);
      } else {
        xc_c6_kernel_rational(out, rho, sigma, 0.9, 9.0, 3.5, order);
      }
    };
    const double rho = 0.3, sigma = 0.2;
    // The results are laid out as value, d/drho, d/dsigma, then the second derivatives rho-rho,
    // rho-sigma and sigma-sigma.
    double c[6], p[6], m[6];
    eval(c, rho, sigma, 2);
    const double hr = 1e-5 * rho, hs = 1e-5 * sigma;
    // Order 1 is enough at the shifted points, because second derivatives are tested as
    // differences of first ones.
    eval(p, rho + hr, sigma, 1);
    eval(m, rho - hr, sigma, 1);
    EXPECT_NEAR(c[1], (p[0] - m[0]) / (2 * hr), 1e-7 * std::abs(c[1])) << form;
    EXPECT_NEAR(c[3], (p[1] - m[1]) / (2 * hr), 1e-7 * std::abs(c[3])) << form;
    EXPECT_NEAR(c[4], (p[2] - m[2]) / (2 * hr), 1e-7 * std::abs(c[4])) << form;
    eval(p, rho, sigma + hs, 1);
    eval(m, rho, sigma - hs, 1);
    EXPECT_NEAR(c[2], (p[0] - m[0]) / (2 * hs), 1e-7 * std::abs(c[2])) << form;
    EXPECT_NEAR(c[5], (p[2] - m[2]) / (2 * hs), 1e-7 * std::abs(c[5])) << form;
  }
  // sigma = 0: the gradient derivative vanishes.
  xc_c6_kernel_exp(r, 0.8, 0, 0.9, 1.3, 1);
  EXPECT_NEAR(r[0], 0.12975474056555453 * 0.9 * std::pow(0.8, 0.25), 1e-16);
  EXPECT_EQ(r[2], 0);
}

TEST(XcVgga, SlaterPotentialAndParameterGradient) {
  const VggaPointDensity d{0.27, 0.11, -0.05, 0.08, 0.9, -0.4, 1.7, 0};
  double p[32] = {};
  // A single nonzero parameter isolates one term of the sum. Sizes 1, 1, 2 with kind 0 give 1*1*2
  // + 2 = 4 parameters, of which p[2] and p[3] are the last two.
  p[2] = 1;
  int32_t n[5] = {1, 1, 2, 0, 0};
  double v = 0;
  xc_vgga_potential(&v, &d, p, n);
  EXPECT_NEAR(v, -1.2407009817988 * std::cbrt(0.27), 1e-15);
  p[2] = 0;
  p[3] = 1;
  xc_vgga_potential(&v, &d, p, n);
  const double g2 = 0.11 * 0.11 + 0.05 * 0.05 + 0.08 * 0.08;
  EXPECT_NEAR(v, -1.2407009817988 * std::cbrt(0.27) * (1 - g2 / (4 * 0.27 * 0.9)), 1e-15);
  // Parameter gradients of every kind against central differences in p.
  struct Case {
    int32_t n0, n1, n2, kind, terms;
  };
  // The last number is the parameter count of the kind: 3*2*2 + 2 = 14, 3*(2*3 + 1) + 2 = 23 and
  // 3*2 = 6.
  for (const Case c : {Case{3, 2, 2, 0, 14}, Case{2, 3, 3, 1, 23}, Case{3, 2, 0, 2, 6}}) {
    int32_t nn[5] = {c.n0, c.n1, c.n2, 0, c.kind};
    double q[32];
    for (int i = 0; i < 32; ++i) q[i] = 0.3 + 0.1 * std::sin(1.7 * i);
    double grad[32] = {}, w = 0.7;
    // The weight goes in by address and can be changed, as the low-density case below shows, so
    // the comparison uses the literal 0.7.
    xc_vgga_parameter_gradient(&w, &d, grad, q, nn);
    for (int k = 0; k < c.terms; ++k) {
      const double h = 1e-6;
      double qp[32], qm[32], vp = 0, vm = 0;
      std::memcpy(qp, q, sizeof q);
      std::memcpy(qm, q, sizeof q);
      qp[k] += h;
      qm[k] -= h;
      xc_vgga_potential(&vp, &d, qp, nn);
      xc_vgga_potential(&vm, &d, qm, nn);
      EXPECT_NEAR(grad[k], 0.7 * (vp - vm) / (2 * h), 1e-8) << "kind " << c.kind << " p" << k;
    }
  }
  // Below the density threshold: v = 0, weight 0, gradient untouched.
  const VggaPointDensity tiny{1e-11, 0, 0, 0, 0, 0, 0, 0};
  double grad[32] = {}, w = 1;
  xc_vgga_potential(&v, &tiny, p, n);
  xc_vgga_parameter_gradient(&w, &tiny, grad, p, n);
  // v still held the nonzero result of the earlier call, so a 0 here shows it was written.
  EXPECT_EQ(v, 0);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(grad[2], 0);
}

TEST(XcVgga, SettingsOutsideTheModelAreRefused) {
  FunctionalDescriptor f;
  std::memset(&f, 0, sizeof f);
  f.n[0] = 3;
  f.n[1] = 3;
  f.n[2] = 4;  // 38 parameters
  // Parsed after n is set, since the term count comes from it: 3*3*4 + 2 = 38.
  xc_parse_functional(&f, "VGGA");
  std::string out = testing_support::fatal_output([&] { xc_vgga_check_settings(&f); });
  EXPECT_NE(out.find("VGGA model: n = 3, 3, 4 gives 38 parameters"), std::string::npos) << out;
  // 9*1 = 9 terms would be a small count, so this stop comes from the limit on a single size.
  f.n[0] = 9;
  f.n[1] = 1;
  f.n[2] = 1;
  xc_parse_functional(&f, "VT2");
  out = testing_support::fatal_output([&] { xc_vgga_check_settings(&f); });
  EXPECT_NE(out.find("between 0 and 8"), std::string::npos) << out;
  f.n[0] = 2;
  xc_parse_functional(&f, "VGGA#1");
  xc_vgga_check_settings(&f);  // 2 * 1 * 1 + ... fits: no stop
  // Parsing "PBE" turns the VGGA flag off, so the size of 40 set next is not looked at.
  xc_parse_functional(&f, "PBE");
  f.n[0] = 40;
  xc_vgga_check_settings(&f);  // not a VGGA functional
}

}  // namespace
}  // namespace kelvane
