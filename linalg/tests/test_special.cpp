// Random numbers, inverse error function, switching functions, cut-offs and
// splines: closed forms and derivatives against central differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "linalg/special.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using testing_support::printed;

TEST(RandomNumbers, LinearCongruentialSequence) {
  const uint64_t a = 44485709377909ull, mask = (1ull << 48) - 1;
  EXPECT_EQ(vec_random_uniform(1), std::ldexp(static_cast<double>(a), -48));
  EXPECT_NEAR(vec_random_uniform(1), 0.15804, 1e-5);
  // The product wraps modulo 2^64, which leaves its low 48 bits correct, so the mask still gives
  // the exact next state.
  const uint64_t second = (a * a) & mask;
  // A nonzero argument restarts the sequence from that seed, and 0 continues it. The state is
  // therefore a after the calls above, and this draw yields a * a modulo 2^48.
  EXPECT_EQ(vec_random_uniform(0), std::ldexp(static_cast<double>(second), -48));
  const uint64_t seeded = (uint64_t{0xFFFFFFFFu} * a) & mask;
  // The seed has to be widened as unsigned: sign extension would turn it into 2^64 - 1 and change
  // the product. Exact equality is fair because a double holds 48 bits without rounding.
  EXPECT_EQ(vec_random_uniform(0xFFFFFFFFu), std::ldexp(static_cast<double>(seeded), -48));
  for (int i = 0; i < 1000; ++i) {
    const double u = vec_random_uniform(0);
    // An odd state times the odd multiplier stays odd modulo 2^48, so zero cannot occur after the
    // odd seed above.
    ASSERT_GT(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

TEST(RandomNumbers, PointsInTheUnitBall) {
  // Called for its side effect: seeding makes the sampled points the same on each run.
  vec_random_uniform(7);
  double mean[3] = {0, 0, 0};
  for (int i = 0; i < 2000; ++i) {
    double v[3];
    vec_random_in_unit_ball(v, 3);
    const double r2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    ASSERT_GT(r2, 0.0);
    ASSERT_LE(r2, 1.0);
    for (int k = 0; k < 3; ++k) mean[k] += v[k] / 2000;
  }
  // A coordinate of a uniform point in the unit ball has variance 1/5, so the mean of 2000 has a
  // standard error of sqrt(0.2 / 2000) = 0.01. The tolerance is five of those.
  for (double m : mean) EXPECT_NEAR(m, 0.0, 0.05);
}

TEST(InverseErf, NewtonRefinesTheClosedFormEstimate) {
  EXPECT_EQ(vec_inverse_erf(0.0), 0.0);
  EXPECT_NEAR(vec_inverse_erf(std::erf(1.5)), 1.5, 1e-8);
  for (double y : {0.1, 0.5, 0.9, 0.999, 1 - 1e-12}) {
    EXPECT_EQ(vec_inverse_erf(-y), -vec_inverse_erf(y));
    // The check goes back through erf because near y = 1 the curve is so flat that a rounding
    // error in y becomes a much larger one in x.
    EXPECT_NEAR(std::erf(vec_inverse_erf(y)), y, 1e-15);
    EXPECT_NEAR(vec_inverse_erf_estimate(y), vec_inverse_erf(y), 5e-3 * vec_inverse_erf(y));
  }
  const std::string out = printed([] { vec_inverse_erf_test(1.0, 1); });
  char expected[200];
  const double y = 1 - std::exp(-1.0), x = vec_inverse_erf(y);
  // The zero row comes first, then the row for y = 1 - exp(-1). The last column is the residual y
  // - erf(x), recomputed here in the same way so that the text matches to the last digit.
  std::snprintf(expected, sizeof expected,
                "x= 0.000000000000000 y= 0.000000000000000 d= 0.000000000000000\n"
                "x=%18.15lf y=%18.15lf d=%18.15lf\n",
                x, y, y - std::erf(x));
  EXPECT_EQ(out, expected);
}

// Central differences of out[k] give out[k+1].
template <class F>
void expect_derivatives(F f, double x, double h, double tol) {
  double c[4], p_special[4], m[4];
  f(c, x);
  f(p_special, x + h);
  f(m, x - h);
  // The loop stops at 2 because out[3] has no higher entry to compare with. The added 1 makes the
  // tolerance absolute for small derivatives and relative for large ones.
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR((p_special[k] - m[k]) / (2 * h), c[k + 1], tol * (1 + std::fabs(c[k + 1])))
        << "x=" << x << " order " << k + 1;
}

TEST(SwitchingFunction, ValuesSymmetryAndDerivatives) {
  double out[4];
  vec_switching_function(out, 0.0, 3);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_NEAR(out[1], std::sqrt(3.0), 1e-15);
  EXPECT_EQ(out[2], 0.0);
  // From |x| = 1 outwards the function is flat at the sign of x, end points included.
  for (double x : {1.0, -1.0, 1.5}) {
    vec_switching_function(out, x, 3);
    EXPECT_EQ(out[0], x < 0 ? -1.0 : 1.0);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[3], 0.0);
  }
  for (double x : {-0.9, -0.5, -0.1, 0.05, 0.3, 0.7, 0.95}) {
    double a[4], b[4], r[4];
    vec_switching_function(a, x, 3);
    vec_switching_function(b, -x, 3);
    // The function is odd and its first derivative even, and both must hold exactly, not just
    // within rounding.
    EXPECT_EQ(a[0], -b[0]);
    EXPECT_EQ(a[1], b[1]);
    expect_derivatives([](double* o, double t) { vec_switching_function(o, t, 3); }, x, 1e-5, 1e-6);
    vec_switching_function_ratio(r, x, 3);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(r[k], a[k], 1e-12 * (1 + std::fabs(a[k])));
  }
  // Only the entries up to the order are written.
  double partial[4] = {9, 9, 9, 9};
  vec_switching_function(partial, 0.2, 1);
  EXPECT_EQ(partial[2], 9);
  const std::string table = printed([] { vec_switching_function_test(); });
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 1001);
  // Ten characters cover the nine of -1.000000 and the space after it.
  EXPECT_EQ(table.substr(0, 10), "-1.000000 ");
}

TEST(ExpCutoff, ContinuousAndSmoothAcrossTheWindow) {
  const double W = 1.4825738233405736, xc = 4.0;
  double out[4];
  vec_exp_cutoff_narrow(out, xc - W, xc, 3);
  // At the lower edge xc - W, about 2.517, the function is still the plain exponential, so its
  // first derivative is exactly minus its value.
  EXPECT_EQ(out[0], std::exp(-(xc - W)));
  EXPECT_EQ(out[1], -out[0]);
  vec_exp_cutoff_narrow(out, xc - W + 1e-9, xc, 3);
  EXPECT_NEAR(out[0], std::exp(-(xc - W)), 1e-8);
  EXPECT_NEAR(out[1], -std::exp(-(xc - W)), 1e-8);
  vec_exp_cutoff_narrow(out, xc - 1e-9, xc, 0);
  EXPECT_NEAR(out[0], 0.0, 1e-12);
  for (double x : {xc, xc + 1}) {
    // From the cut-off on, the value and all three derivatives are exactly zero, including at x =
    // xc itself.
    vec_exp_cutoff_narrow(out, x, xc, 3);
    for (double v : out) EXPECT_EQ(v, 0.0);
  }
  // These points lie strictly inside the window from 2.517 to 4, so the steps of 1e-5 do not cross
  // a join.
  for (double x : {2.7, 3.0, 3.5, 3.9}) {
    expect_derivatives([=](double* o, double t) { vec_exp_cutoff_narrow(o, t, xc, 3); }, x, 1e-5,
                       1e-5);
    expect_derivatives([=](double* o, double t) { vec_exp_cutoff_wide(o, t, xc, 3); }, x - 1, 1e-5,
                       1e-5);
  }
  // The general form with b = W, c = Q, d = K is the narrow window shifted to 0.
  double g[4];
  const double u = 0.8;
  vec_exp_cutoff_general(g, u, W, 1.4851353844781423, 1.0970752212239354, 3);
  vec_exp_cutoff_narrow(out, u + xc - W, xc, 3);
  // exp(-(u + xc - W)) = exp(W - xc) * exp(-u), and a shift of the argument leaves derivatives
  // alone, so one constant factor relates all four entries.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(out[k], std::exp(W - xc) * g[k], 1e-12);
  expect_derivatives([](double* o, double t) { vec_exp_cutoff_general(o, t, 2.0, 1.0, 0.5, 3); }, 1.2,
                     1e-5, 1e-5);
}

// A cubic is reproduced exactly by the spline whose z are p''/6 at the knots.
double p_special(double t) { return 1 + 2 * t - t * t + 0.5 * t * t * t; }
double dp(double t) { return 2 - 2 * t + 1.5 * t * t; }

TEST(Splines, CubicReproducedAndExtrapolatedAlongTheEndTangents) {
  const double x[5] = {0, 0.5, 1.5, 2, 3};
  double y[5], z[5];
  for (int i = 0; i < 5; ++i) {
    y[i] = p_special(x[i]);
    // p'' is -2 + 3t, so the knot at 1.5 gets z = 2.5 / 6. The spacing is uneven on purpose of
    // coverage: the 4 passed below counts the intervals, not the five knots.
    z[i] = (-2 + 3 * x[i]) / 6;
  }
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(vec_spline_value(x, y, z, 4, x[i]), y[i], 1e-14);
  for (double t : {0.1, 0.7, 1.9, 2.6}) {
    EXPECT_NEAR(vec_spline_value(x, y, z, 4, t), p_special(t), 1e-13);
    EXPECT_NEAR(vec_spline_derivative(x, y, z, 4, t), dp(t), 1e-13);
  }
  // Beyond the last knot the spline goes on as a straight line: 11.5 + 9.5 = 21 at t = 4, where
  // the cubic itself would give 25.
  EXPECT_NEAR(vec_spline_value(x, y, z, 4, 4.0), p_special(3) + dp(3) * 1.0, 1e-13);
  EXPECT_NEAR(vec_spline_value(x, y, z, 4, -0.5), p_special(0) - dp(0) * 0.5, 1e-13);
  EXPECT_NEAR(vec_spline_derivative(x, y, z, 4, 5.0), dp(3), 1e-13);
  EXPECT_NEAR(vec_spline_derivative(x, y, z, 4, -1.0), dp(0), 1e-13);
}

}  // namespace
}  // namespace kelvane
