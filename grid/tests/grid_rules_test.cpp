// Lebedev rules (orbits, sizes, exactness), the degree table, the
// Gauss-Legendre half rules and the radial maps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "grid/grid_rules.h"
#include "grid/radial_map.h"

namespace kelvane {
namespace {

double double_factorial(int k) {  // k!! for k >= -1
  double r = 1;
  for (int i = k; i > 1; i -= 2) r *= i;
  return r;
}

// Sum by halves: the rounding error grows with log n, not n.
double pairwise_sum(const double* x, int32_t n) {
  if (n <= 8) {
    double s = 0;
    for (int32_t i = 0; i < n; ++i) s += x[i];
    return s;
  }
  const int32_t half = n / 2;
  return pairwise_sum(x, half) + pairwise_sum(x + half, n - half);
}

TEST(LebedevRules, EveryRuleIsExactToItsDegree) {
  std::vector<double> p(3 * kLebedevMaxPoints), w(kLebedevMaxPoints);
  for (int32_t k = 0; k < kLebedevSizeCount; ++k) {
    const int32_t n = kLebedevRuleSizes[k], degree = kLebedevRuleDegrees[k];
    ASSERT_EQ(grid_lebedev_sphere(p.data(), w.data(), n), n);
    for (int32_t i = 0; i < n; ++i) {
      const double* v = &p[3 * i];
      EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1.0, 1e-14) << n << " point " << i;
    }
    // Pairwise sums (error a few units in the last place), so that only the
    // rule's own error shows.
    EXPECT_NEAR(pairwise_sum(w.data(), n), 1.0, 1e-14) << n;
    // Powers x^(2j), y^(2j), z^(2j), point index fastest.
    const int32_t half = degree / 2;
    std::vector<double> pw(3 * static_cast<size_t>(half + 1) * n);
    auto power = [&](int c, int32_t j) { return &pw[(static_cast<size_t>(c) * (half + 1) + j) * n]; };
    for (int c = 0; c < 3; ++c)
      for (int32_t i = 0; i < n; ++i) {
        power(c, 0)[i] = 1;
        for (int32_t j = 1; j <= half; ++j) power(c, j)[i] = power(c, j - 1)[i] * p[3 * i + c] * p[3 * i + c];
      }
    std::vector<double> wxy(n), terms(n);
    double worst = 0;
    for (int32_t a = 0; 2 * a <= degree; ++a)
      for (int32_t b = 0; b <= a && 2 * (a + b) <= degree; ++b) {
        const double* X = power(0, a);
        const double* Y = power(1, b);
        for (int32_t i = 0; i < n; ++i) wxy[i] = w[i] * X[i] * Y[i];
        for (int32_t c = 0; c <= b && 2 * (a + b + c) <= degree; ++c) {
          const double* Z = power(2, c);
          for (int32_t i = 0; i < n; ++i) terms[i] = wxy[i] * Z[i];
          const double s = pairwise_sum(terms.data(), n);
          const double exact = double_factorial(2 * a - 1) * double_factorial(2 * b - 1) *
                               double_factorial(2 * c - 1) / double_factorial(2 * (a + b + c) + 1);
          worst = std::max(worst, std::fabs(s - exact));
        }
      }
    EXPECT_LT(worst, 1e-14) << n;
  }
}

TEST(LebedevRules, FourteenAndFiftyPointRulesAsPublished) {
  double p[3 * 50], w[50];
  ASSERT_EQ(grid_lebedev_sphere(p, w, 14), 14);
  const double s = 0.5773502691896258;
  const double expected[14][3] = {{1, 0, 0},   {-1, 0, 0},  {0, 1, 0},   {0, -1, 0},  {0, 0, 1},
                                  {0, 0, -1},  {s, s, s},   {s, s, -s},  {s, -s, s},  {s, -s, -s},
                                  {-s, s, s},  {-s, s, -s}, {-s, -s, s}, {-s, -s, -s}};
  for (int i = 0; i < 14; ++i) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(p[3 * i + c], expected[i][c]) << i;
    EXPECT_EQ(w[i], i < 6 ? 0.06666666666666667 : 0.075) << i;
  }
  ASSERT_EQ(grid_lebedev_sphere(p, w, 50), 50);
  for (int i = 0; i < 50; ++i) {
    const double v = i < 6 ? 0.0126984126984127 : i < 18 ? 0.02257495590828924 : i < 26 ? 0.02109375 : 0.02017333553791887;
    EXPECT_EQ(w[i], v) << i;
  }
  // First point of the code-4 orbit (a, a, sqrt(1 - 2a^2)), a = 0.3015113445777636.
  const double a = 0.3015113445777636;
  EXPECT_EQ(p[3 * 26], a);
  EXPECT_EQ(p[3 * 26 + 1], a);
  EXPECT_EQ(p[3 * 26 + 2], std::sqrt(1.0 - (a + a) * a));
  // Edge midpoints of code 2: (0, a, a) first.
  EXPECT_EQ(p[3 * 6], 0.0);
  EXPECT_EQ(p[3 * 6 + 1], 0.7071067811865475);
}

TEST(LebedevRules, OrbitOrdersAndUnknownCodes) {
  double p[3 * 48], w[48];
  // Code 4, third group (+-c, +-a, +-a): the first sign turns fastest.
  ASSERT_EQ(grid_generate_orbit(p, w, 4, 0.25, 0, 0.5), 24);
  const double c4 = std::sqrt(1.0 - 0.5 * 0.25);
  EXPECT_EQ(p[3 * 9 + 1], -c4);   // (a, -c, a)
  EXPECT_EQ(p[3 * 10 + 2], -0.25);  // (a, c, -a)
  EXPECT_EQ(p[3 * 17], -c4);      // (-c, a, a)
  EXPECT_EQ(p[3 * 18 + 2], -0.25);  // (c, a, -a)
  EXPECT_EQ(p[3 * 20 + 1], -0.25);  // (c, -a, a)
  // Code 5: groups (a,b,0), (b,a,0), (a,0,b), (b,0,a), (0,a,b), (0,b,a).
  ASSERT_EQ(grid_generate_orbit(p, w, 5, 0.6, 0, 1.0), 24);
  const double b5 = std::sqrt(1.0 - 0.36);
  const double first[6][3] = {{0.6, b5, 0}, {b5, 0.6, 0}, {0.6, 0, b5}, {b5, 0, 0.6}, {0, 0.6, b5}, {0, b5, 0.6}};
  for (int g = 0; g < 6; ++g)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(p[12 * g + c], first[g][c]) << g;
  EXPECT_EQ(p[3 * 1 + 1], -b5);  // (a, -b, 0)
  EXPECT_EQ(p[3 * 2], -0.6);     // (-a, b, 0)
  // Code 6: permutations (a,b,c), (a,c,b), (b,a,c), ...; last sign fastest.
  ASSERT_EQ(grid_generate_orbit(p, w, 6, 0.3, 0.4, 2.0), 48);
  const double c6 = std::sqrt(1.0 - 0.09 - 0.16);
  EXPECT_EQ(p[3 * 1 + 2], -c6);
  EXPECT_EQ(p[3 * 8 + 1], c6);
  EXPECT_EQ(p[3 * 40], c6);
  EXPECT_EQ(p[3 * 40 + 1], 0.4);
  for (int i = 0; i < 48; ++i) EXPECT_EQ(w[i], 2.0);
  p[0] = 7;
  w[0] = 7;
  EXPECT_EQ(grid_generate_orbit(p, w, 0, 0.3, 0.4, 1), 0);
  EXPECT_EQ(grid_generate_orbit(p, w, 7, 0.3, 0.4, 1), 0);
  EXPECT_EQ(p[0], 7);
  EXPECT_EQ(w[0], 7);
  EXPECT_EQ(grid_lebedev_sphere(p, w, 7), 0);
  EXPECT_EQ(p[0], 7);
  ASSERT_EQ(grid_lebedev_sphere(p, w, 6), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(w[i], 0.1666666666666667);
}

TEST(LebedevRules, DegreeTable) {
  for (int32_t d : {-5, 0, 1, 132, 200}) EXPECT_EQ(grid_lebedev_count_for_degree(d), 0) << d;
  EXPECT_EQ(grid_lebedev_count_for_degree(2), 6);
  EXPECT_EQ(grid_lebedev_count_for_degree(3), 6);
  EXPECT_EQ(grid_lebedev_count_for_degree(32), -386);
  EXPECT_EQ(grid_lebedev_count_for_degree(33), -386);
  EXPECT_EQ(grid_lebedev_count_for_degree(130), 5810);
  EXPECT_EQ(grid_lebedev_count_for_degree(131), 5810);
  // Every rule is found at its degree; the positive entries are exactly the rules.
  int positive = 0;
  for (int32_t d = 2; d <= 131; d += 2) positive += grid_lebedev_count_for_degree(d) > 0;
  EXPECT_EQ(positive, kLebedevSizeCount);
  for (int32_t k = 0; k < kLebedevSizeCount; ++k)
    EXPECT_EQ(grid_lebedev_count_for_degree(kLebedevRuleDegrees[k]), kLebedevRuleSizes[k]);
  for (int32_t j = 0; j <= 21; ++j) EXPECT_GT(grid_lebedev_count_for_degree(6 * j + 5), 0) << j;
}

TEST(IntervalRules, GaussLegendreIsExact) {
  double x[30], w[30];
  ASSERT_EQ(grid_interval_rule_half(x, w, 1), 1);
  EXPECT_EQ(x[0], 0.5773502691896257);
  EXPECT_EQ(w[0], 1.0);
  x[0] = 9;
  EXPECT_EQ(grid_interval_rule_half(x, w, 0), 0);
  EXPECT_EQ(grid_interval_rule_half(x, w, 31), 0);
  EXPECT_EQ(x[0], 9);
  for (int32_t n = 1; n <= 30; ++n) {
    ASSERT_EQ(grid_interval_rule_half(x, w, n), n);
    for (int32_t i = 1; i < n; ++i) EXPECT_LT(x[i - 1], x[i]);
    // Exact for x^k, k < 4n: 2/(k+1) for even k over [-1, 1].
    for (int32_t k = 0; k < 4 * n; k += 2) {
      double s = 0;
      for (int32_t i = 0; i < n; ++i) s += 2 * w[i] * std::pow(x[i], k);
      EXPECT_NEAR(s, 2.0 / (k + 1), 2e-15) << n << " " << k;
    }
  }
  // A published value: the largest node of the 10-point rule.
  ASSERT_EQ(grid_interval_rule_half(x, w, 5), 5);
  EXPECT_NEAR(x[4], 0.9739065285171717, 1e-16);
  EXPECT_NEAR(w[4], 0.0666713443086881, 1e-16);
}

TEST(RadialMap, PowerMapAndInverse) {
  const double R = 5.0;
  for (int32_t i = 0; i < 20; ++i) {
    double r3, w3, r, w;
    grid_radial_point(&r3, &w3, R, 20, i);
    grid_radial_point_power(&r, &w, R, 3, i, 20);
    EXPECT_NEAR(r, r3, 1e-14 * r3);
    EXPECT_NEAR(w, w3, 1e-14 * w3);
    EXPECT_NEAR(grid_radial_inverse(r3, R, 3), (i + 1) / 21.0, 1e-14);
    grid_radial_point_power(&r, &w, R, 2, i, 20);
    const double x = (i + 1) / 21.0;
    EXPECT_NEAR(r, -R * std::log(1 - x * x), 1e-13);
    EXPECT_NEAR(w, R / 21 * 2 * x / (1 - x * x), 1e-13);
    EXPECT_NEAR(grid_radial_inverse(r, R, 2), x, 1e-14);
  }
  double r, w;
  grid_radial_point_power(&r, &w, R, 1, 0, 1);  // m < 2: d = x
  EXPECT_NEAR(r, -R * std::log(0.5), 1e-14);
  EXPECT_NEAR(w, R / 2 / 0.5, 1e-14);
}

}  // namespace
}  // namespace kelvane
