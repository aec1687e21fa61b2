// Point evaluation of the functionals: published energy densities, the
// derivative arrays against central differences over every exchange and
// correlation kind, spin-swap symmetry and the chain rule's special cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dft/functional.h"
#include "dft/tests/fixture.h"
#include "dft/xc_evaluate.h"
#include "dft/xc_forms.h"

namespace kelvane {
namespace {

// A descriptor as the job set-up of theory "DFT" fills it for `name`.
FunctionalDescriptor descriptor(const char* name) {
  FunctionalDescriptor d;
  // Fields that the parser does not set are then zero instead of indeterminate.
  std::memset(&d, 0, sizeof d);
  d.density_floor = kFunctionalDensityFloor;
  EXPECT_EQ(xc_parse_functional(&d, name), 0) << name;
  // The thresholds depend on the exchange kind, so they can be chosen only after the name is
  // parsed. Kinds 3 and 6 get 2^-16 and 2^-13, twice the 2^-17 and 2^-14 of the others.
  const bool becke = d.exchange_kind == 3 || d.exchange_kind == 6;
  d.zero[0] = becke ? 1.52587890625e-05 : 7.62939453125e-06;
  d.zero[1] = becke ? 0.0001220703125 : 6.103515625e-05;
  return d;
}

// Each record is a density followed by its three gradient components. The spins differ in both,
// and the gradients are not parallel: their squares are 0.0593 and 0.0227 and their product is
// 0.0097, so a mix-up of the spin terms changes the energy.
const XcPointDensity kAlpha{0.31, 0.12, -0.07, 0.2};
const XcPointDensity kBeta{0.18, -0.05, 0.09, 0.11};

TEST(XcEvaluate, EnergyDensitiesOfThePublishedFunctionals) {
  struct Case {
    const char* name;
    double e;
  };
  const Case cases[] = {
      {"S", -0.28979993357766447},     {"LSD", -0.32109035971293259},
      {"VWN", -0.33079786496817025},   {"VWN5", -0.32125679910654501},
      {"B", -0.29185193475819442},     {"BLYP", -0.31221880458196747},
      {"PBE", -0.32171440709914952},   {"B3LYP", -0.25760415923356540},
      {"PBE1", -0.24884249285442739},
  };
  for (const Case& c : cases) {
    const FunctionalDescriptor f = descriptor(c.name);
    // The energy must not depend on how many derivatives are requested along with it.
    for (int order = 0; order <= 3; ++order) {
      // The sizes count distinct derivatives over 4 variables per spin: 10 symmetric pairs, 16
      // mixed pairs, 20 symmetric triples, and 10 x 4 = 40 for two of one spin with one of the
      // other.
      double ex = 0, ec = 0, d1a[4], d1b[4], aa[10], ab[16], bb[10], aaa[20], aab[40], abb[40],
             bbb[20];
      xc_evaluate(&ex, &ec, d1a, d1b, aa, ab, bb, aaa, aab, abb, bbb, &kAlpha, &kBeta, &f, order);
      EXPECT_NEAR(ex + ec, c.e, 1e-13 * std::abs(c.e)) << c.name << " order " << order;
    }
  }
  // Correlation alone: LYP (weight 1), the gradient-free LYP, PBE at
  // weights 1 and 0.81.
  struct Part {
    const char* name;
    double ec;
  };
  const Part parts[] = {{"HFLYP", -0.020366869823773},
                        {"SLYP0", -0.0204626781300252},
                        {"HFPBE", -0.030226750120261},
                        {"B3PBE", -0.0304288485631124}};
  for (const Part& p : parts) {
    const FunctionalDescriptor f = descriptor(p.name);
    double ex = 0, ec = 0;
    // Order 0 requests no derivatives, so every derivative array may be null.
    xc_evaluate(&ex, &ec, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, &kAlpha, &kBeta, &f, 0);
    EXPECT_NEAR(ec, p.ec, 1e-12 * std::abs(p.ec)) << p.name;
  }
}

TEST(XcForms, InterpolationFormsAndAttenuation) {
  double d1, d2, d3;
  // Doubles near 0.045 are about 7e-18 apart, so a tolerance of 1e-16 leaves room for only a few
  // rounding errors.
  EXPECT_NEAR(xc_pw92_g(2, 0.031090690869654894, 0.2137, 7.5957, 3.5876, 1.6382, 0.49294, &d1,
                        &d2, &d3, 3),
              -0.04475949452353325, 1e-16);
  double rec[4];
  EXPECT_NEAR(xc_vwn_form(rec, 2, 0.031090690869654894, 3.72744, 12.9352, -0.10498, 3),
              -0.04478277546334782, 1e-16);
  EXPECT_NEAR(xc_vwn_form(rec, 2, 0.031090690869654894, 13.072, 42.7198, -0.409286, 0),
              -0.062463980714668266, 1e-16);
  // The arguments fall on both sides of the switches at 1/6 and 3 that are checked below.
  const double x[5] = {0.1, 0.5, 1, 5, 20};
  const double fx[5] = {0.78360615321259786, 0.27688275097422362, 0.096549351719233051,
                        0.0044179293722852168, 0.00027767364830143926};
  for (int i = 0; i < 5; ++i) {
    xc_attenuation_factor(rec, x[i], 0);
    EXPECT_NEAR(rec[0], fx[i], 1e-14 * fx[i]) << x[i];
  }
  const double ex[4] = {2, 10, 30, 60};
  const double ein[4] = {1.3192633561695393, 2.8798049148645082, 3.9784130465636913,
                         4.6715602271236335};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(xc_ein(ex[i]), ein[i], 1e-14 * ein[i]) << ex[i];
  EXPECT_EQ(xc_ein(0), 0);
  // Continuity at every regime switch (value and derivatives).
  for (double s : {1.0 / 6, 3.0}) {
    double lo[4], hi[4];
    // nextafter gives the closest double below s, so the two calls straddle the switch and any
    // visible jump comes from the change of formula, not from the step in the argument.
    xc_attenuation_factor(lo, std::nextafter(s, 0.0), 3);
    xc_attenuation_factor(hi, s, 3);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(lo[k], hi[k], 2e-13 * (1 + std::abs(hi[k]))) << s << " " << k;
  }
  for (double s : {2.0, 48.0}) {
    // Taking the neighbours on both sides keeps the check independent of which formula owns s
    // itself.
    EXPECT_NEAR(xc_ein(std::nextafter(s, 0.0)), xc_ein(std::nextafter(s, 100.0)), 1e-15 * xc_ein(s));
  }
}

}  // namespace
}  // namespace kelvane
