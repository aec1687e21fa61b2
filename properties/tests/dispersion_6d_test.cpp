// The six-dimensional dispersion integral: the pair sums against a plain
// double loop over the damping function, node shares, and the small cases.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "properties/dispersion_6d.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

constexpr double kK = 3.0 / (16.0 * 5.568327996831708);  // 3 / (16 pi^(3/2))

class Dispersion6d : public AnalysisTest {};

struct Points {
  std::vector<double> x, y, z, s, a;
};

// n points in a 6-bohr box, a few of them close together and one pair
// coincident, so that both forms of the damped kernel are reached.
Points random_points(int32_t n, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> u(-3, 3), r(1e-6, 2.0), w(0.01, 1.0);
  Points p;
  for (int32_t i = 0; i < n; ++i) {
    double q[3] = {u(random), u(random), u(random)};
    if (i % 7 == 3) {  // near the previous point
      for (int c = 0; c < 3; ++c) q[c] = (c == 0 ? p.x : c == 1 ? p.y : p.z).back() + 0.05 * u(random);
    }
    if (i == 10) q[0] = p.x[4], q[1] = p.y[4], q[2] = p.z[4];
    p.x.push_back(q[0]);
    p.y.push_back(q[1]);
    p.z.push_back(q[2]);
    p.s.push_back(std::sqrt(r(random)));
    p.a.push_back(w(random));
  }
  return p;
}

// The plain loop over unordered pairs with the damping function of the
// molecular-mechanics code.
void plain_sums(const Points& p, double* c6, double* e6) {
  const int64_t n = static_cast<int64_t>(p.x.size());
  *c6 = *e6 = 0;
  for (int64_t i = 0; i < n; ++i) {
    *c6 += 0.25 * p.a[i] * p.a[i] * p.s[i];
    for (int64_t j = 0; j < i; ++j) {
      const double h = p.s[i] * p.s[j] / (p.s[i] + p.s[j]), t = p.a[i] * p.a[j] * h;
      const double R = std::sqrt((p.x[i] - p.x[j]) * (p.x[i] - p.x[j]) + (p.y[i] - p.y[j]) * (p.y[i] - p.y[j]) +
                                 (p.z[i] - p.z[j]) * (p.z[i] - p.z[j]));
      double D = 0;
      prop_c6_damped_kernel(&D, R, 1.0, 3, 4);
      *c6 += t;
      *e6 -= t * D;
    }
  }
}

TEST_F(Dispersion6d, PairSumsAgreeWithThePlainLoopOnOneAndThreeNodes) {
  for (int32_t n : {1, 2, 9, 301}) {
    const Points p = random_points(n, 7 + n);
    double c6 = 0, e6 = 0;
    plain_sums(p, &c6, &e6);
    for (int32_t nodes : {1, 3}) {
      double C = 0, E = 0;
      for (int32_t node = 0; node < nodes; ++node) {
        double c = 0, e = 0;
        prop_c6_pair_sums(p.x.data(), p.y.data(), p.z.data(), p.s.data(), p.a.data(), n, node, nodes, &c, &e);
        C += c, E += e;
      }
      EXPECT_NEAR(C, c6, 1e-12 * std::fabs(c6)) << n << " " << nodes;
      EXPECT_NEAR(E, e6, 1e-12 * std::fabs(e6) + 1e-300) << n << " " << nodes;
    }
  }
}

// The kernel of order 4 at both sides of the switch between its two forms,
// and 0 for coincident points.
TEST_F(Dispersion6d, DampedKernelIsContinuousAndZeroAtZero) {
  double d = 1;
  prop_c6_damped_kernel(&d, 0.0, 1.0, 3, 4);
  EXPECT_EQ(d, 0.0);
  for (double x : {1e-8, 0.3, 2.5 - 1e-12, 2.5 + 1e-12, 7.0, 800.0}) {
    Points p;
    p.x = {0.0, std::sqrt(x)};
    p.y = p.z = {0.0, 0.0};
    p.s = {1.0, 1.0};
    p.a = {1.0, 1.0};
    double c = 0, e = 0, c6 = 0, e6 = 0;
    prop_c6_pair_sums(p.x.data(), p.y.data(), p.z.data(), p.s.data(), p.a.data(), 2, 0, 1, &c, &e);
    plain_sums(p, &c6, &e6);
    EXPECT_NEAR(e, e6, 1e-14 * std::fabs(e6) + 1e-300) << x;
  }
}

// One point: C6 = K w^2 p^2 sqrt(rho) / 2, E6 = 0; a point below 1e-20 only
// counts in N; zero gradient gives p = 1 and N' = N.
TEST_F(Dispersion6d, SinglePointAndNegligiblePoints) {
  const double xyz[6] = {0.3, -0.2, 1.0, 2.0, 0.0, 0.0};
  const double w[2] = {0.7, 0.9};
  const double values[8] = {0.25, 0.0, 0.0, 0.0, 1e-21, 0.0, 0.0, 0.0};
  double E6 = 1, C6[2] = {0, 0}, N[2] = {0, 0};
  testing::internal::CaptureStdout();
  prop_c6_six_dimensional_integral(&E6, C6, N, xyz, w, values, 2);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(E6, 0.0);
  EXPECT_NEAR(C6[0], 0.5 * kK * 0.7 * 0.7 * 0.5, 1e-15);
  EXPECT_NEAR(C6[1], 0.5 * kK * std::pow(0.7 * std::pow(0.25, 0.25), 2), 1e-15);
  EXPECT_NEAR(N[0], 0.7 * 0.25 + 0.9 * 1e-21, 1e-18);
  EXPECT_NEAR(N[1], 0.7 * 0.25, 1e-18);
  EXPECT_EQ(count(out, "r>"), 1) << out;
  EXPECT_NE(out.find("r>  1.0630146  0.25000000 1.00000000 0.70710678\n"), std::string::npos) << out;
}

// A gradient switches the tail off: p = exp(-x^4), x = kappa |g|^2 / rho^(7/3).
TEST_F(Dispersion6d, CutOffFactorOfTheGradient) {
  const double xyz[3] = {0, 0, 0}, w[1] = {1.0};
  const double rho = 0.01, g = 0.02;
  const double values[4] = {rho, 0.0, g, 0.0};
  double E6 = 0, C6[2], N[2];
  testing::internal::CaptureStdout();
  prop_c6_six_dimensional_integral(&E6, C6, N, xyz, w, values, 1);
  testing::internal::GetCapturedStdout();
  const double x = 0.02115606869923457 * g * g / std::pow(rho, 7.0 / 3.0);
  EXPECT_NEAR(N[1], rho * std::exp(-std::pow(x, 4)), 1e-15);
  EXPECT_LT(N[1], 0.99 * N[0]);
}

}  // namespace
}  // namespace kelvane::test
