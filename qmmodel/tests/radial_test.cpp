// Radial functions of the QM model: derivatives against central differences
// on both sides of and inside the cut-off switch, and their closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "qmmodel/radial.h"

namespace kelvane {
namespace {

using Radial = std::function<void(double*, double*, double*, double)>;

// First and second derivatives against central differences of the value and
// of the first derivative (relative 1e-7).
void check_derivatives(const Radial& f, double r, const char* what) {
  double v, d1, d2;
  f(&v, &d1, &d2, r);
  const double h = 1e-5 * r;
  double vp, vm, dp, dm, unused;
  f(&vp, &dp, &unused, r + h);
  f(&vm, &dm, &unused, r - h);
  const double fd1 = (vp - vm) / (2 * h), fd2 = (dp - dm) / (2 * h);
  EXPECT_NEAR(d1, fd1, 1e-7 * std::max(1.0, std::fabs(d1))) << what << " r=" << r;
  EXPECT_NEAR(d2, fd2, 1e-7 * std::max(1.0, std::fabs(d2))) << what << " r=" << r;
}

QmPairFunction entry_radial(double z, double c1, double c2, double c3, double r0, int32_t form) {
  return QmPairFunction{z, c1, c2, c3, r0, form, 0};
}

TEST(QmRadial, DerivativesAroundTheSwitch) {
  const double rc = 6.0;
  const QmPairFunction e = entry_radial(0.9, 0.7, -0.3, 0.05, 1.2, 0);
  const QmPairFunction eb = entry_radial(0.8, 0.7, -0.3, 0.05, 1.6, 1);
  const Radial table[] = {
      [&](double* v, double* a, double* b, double r) { qm_eval_radial_pair_function(v, a, b, &e, 1.1, 0.8, r, rc); },
      [&](double* v, double* a, double* b, double r) { qm_eval_radial_pair_function(v, a, b, &eb, 1.0, 1.3, r, rc); },
      [&](double* v, double* a, double* b, double r) { qm_eval_radial_screened_coulomb(v, a, b, &e, 1.2, r, rc, 1); },
      [&](double* v, double* a, double* b, double r) { qm_eval_radial_screened_coulomb(v, a, b, &e, 1.2, r, rc, -1); },
      [&](double* v, double* a, double* b, double r) { qm_eval_radial_damped_multipole(v, a, b, &e, 1.0, 0.6, r, rc, 1); },
      [&](double* v, double* a, double* b, double r) { qm_eval_radial_damped_multipole(v, a, b, &e, 1.4, -0.4, r, rc, 2); },
      [&](double* v, double* a, double* b, double r) { qm_eval_radial_damped_r6(v, a, b, 1.3, -2.5, r, rc); },
      [&](double* v, double* a, double* b, double r) { qm_eval_radial_inverse_power(v, a, b, r, 0.7, 2); },
  };
  int i = 0;
  for (const Radial& f : table) {
    const std::string what = "function " + std::to_string(i++);
    for (double r : {1.3, 3.9, 4.6, 5.2, 5.8, 7.0}) check_derivatives(f, r, what.c_str());
  }
}

TEST(QmRadial, ClosedForms) {
  const double z = 0.9, r = 2.3;
  double v, d1, d2;
  QmPairFunction e = entry_radial(z, 1.0, 0.0, 0.0, 0.0, 0);
  qm_eval_radial_pair_function(&v, nullptr, nullptr, &e, 1.0, 1.0, r, 0.0);
  EXPECT_NEAR(v, std::exp(-z * r), 1e-15);
  e.form = 1;
  qm_eval_radial_pair_function(&v, nullptr, nullptr, &e, 1.0, 1.0, r, 0.0);
  EXPECT_NEAR(v, std::exp(-z * r) / (1 + std::exp(-2 * z * r)), 1e-15);
  // The bounded form peaks at r0/z with b c1 / 2.
  e.r0 = 1.8;
  qm_eval_radial_pair_function(&v, &d1, nullptr, &e, 1.0, 1.5, e.r0 / z, 0.0);
  EXPECT_NEAR(v, 0.75, 1e-15);
  EXPECT_NEAR(d1, 0.0, 1e-15);
  // At 0.75 rc the switch has not started; from rc on everything is zero.
  double w;
  qm_eval_radial_pair_function(&v, nullptr, nullptr, &e, 1.0, 1.0, 3.0, 4.0);
  qm_eval_radial_pair_function(&w, nullptr, nullptr, &e, 1.0, 1.0, 3.0, 0.0);
  EXPECT_EQ(v, w);
  d1 = d2 = 7.0;
  qm_eval_radial_pair_function(&v, &d1, &d2, &e, 1.0, 1.0, 4.0, 4.0);
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(d1, 0.0);
  EXPECT_EQ(d2, 0.0);
  e.z = -1.0;
  qm_eval_radial_pair_function(&v, nullptr, nullptr, &e, 1.0, 1.0, 1.0, 0.0);
  EXPECT_EQ(v, 0.0);
  // Screened Coulomb without polynomial: (1 - e^-zr)/r, z at r -> 0, 1/r from rc on.
  const QmPairFunction s = entry_radial(z, 0.0, 0.0, 0.0, 0.0, 0);
  qm_eval_radial_screened_coulomb(&v, nullptr, nullptr, &s, 1.0, r, 0.0, 1);
  EXPECT_NEAR(v, (1 - std::exp(-z * r)) / r, 1e-15);
  qm_eval_radial_screened_coulomb(&v, nullptr, nullptr, &s, 1.0, 1e-7, 0.0, 1);
  EXPECT_NEAR(v, z, 1e-6);
  qm_eval_radial_screened_coulomb(&v, nullptr, nullptr, &s, 1.0, 5.0, 5.0, 1);
  EXPECT_EQ(v, 1.0 / 5.0);
  qm_eval_radial_screened_coulomb(&v, nullptr, nullptr, &s, 1.0, 5.0, 5.0, -1);
  EXPECT_EQ(v, 0.0);
  // Damped monopole: b (1 - e^-zr)/r; a damped multipole is bare beyond rc.
  qm_eval_radial_damped_multipole(&v, nullptr, nullptr, &s, 1.0, 0.6, r, 0.0, 0);
  EXPECT_NEAR(v, 0.6 * (1 - std::exp(-z * r)) / r, 1e-15);
  qm_eval_radial_damped_multipole(&v, nullptr, nullptr, &s, 1.0, 0.6, 5.0, 5.0, 2);
  EXPECT_NEAR(v, 0.6 / 125.0, 1e-17);
  // Damped R^-6 tends to C/R^6 and vanishes for R <= 0.
  qm_eval_radial_damped_r6(&v, nullptr, nullptr, 40.0, -3.0, 4.0, 0.0);
  EXPECT_NEAR(v, -3.0 / 4096.0, 1e-15);
  qm_eval_radial_damped_r6(&v, nullptr, nullptr, 1.0, -3.0, 0.0, 0.0);
  EXPECT_EQ(v, 0.0);
  qm_eval_radial_inverse_distance(&v, &d1, &d2, 2.0);
  EXPECT_EQ(v, 0.5);
  EXPECT_EQ(d1, -0.25);
  EXPECT_EQ(d2, 0.25);
}

}  // namespace
}  // namespace kelvane
