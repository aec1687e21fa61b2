// Damping functions: values against P(n+1, x) computed at 40 digits, the two
// branches against each other, derivatives against central differences.
#include <gtest/gtest.h>

#include <cmath>

#include "linalg/damping.h"

namespace kelvane {
namespace {

TEST(Damping, ValuesAgainstIncompleteGamma) {
  struct Case {
    int32_t n;
    double x, value;
  };
  // P(n+1, x), the regularised lower incomplete gamma function.
  const Case cases[] = {{2, 1.0, 0.0803013970713942},
                        {6, 0.5, 1.0023796028843e-06},
                        {4, 1.0, 0.00365984682734371},
                        {9, 2.0, 4.64980750172638e-05},
                        {0, 3.0, 0.950212931632136},
                        {3, 10.0, 0.989663949324074}};
  for (const Case& c : cases) {
    double out[4];
    mm_eval_damping(out, c.x, c.n, 0);
    EXPECT_NEAR(out[0], c.value, 2e-15 * c.value) << c.n << " " << c.x;
    EXPECT_EQ(mm_eval_damping_value(c.x, c.n), out[0]);
  }
}

TEST(Damping, EdgesAndTermCount) {
  double out[4];
  for (int32_t n : {0, 1, 5}) {
    mm_eval_damping(out, 0.0, n, 3);
    EXPECT_EQ(out[0], 0.0);
  }
  mm_eval_damping(out, 0.0, 0, 1);
  EXPECT_EQ(out[1], 1.0);
  // n = 0: 1 - e^-x with derivatives e^-x, -e^-x, e^-x.
  mm_eval_damping(out, 2.5, 0, 3);
  const double e = std::exp(-2.5);
  EXPECT_NEAR(out[0], 1.0 - e, 1e-16);
  EXPECT_NEAR(out[1], e, 1e-17);
  EXPECT_NEAR(out[2], -e, 1e-17);
  EXPECT_NEAR(out[3], e, 1e-17);
  // n = 1: f''' = t_1 - 2 t_0.
  mm_eval_damping(out, 1.7, 1, 3);
  EXPECT_NEAR(out[3], std::exp(-1.7) * (1.7 - 2.0), 1e-16);
  // Large x: 1, derivatives vanishing.
  mm_eval_damping(out, 800.0, 4, 3);
  EXPECT_EQ(out[0], 1.0);
  EXPECT_EQ(out[1], 0.0);
  // n beyond the tail limit with small x: 0.
  mm_eval_damping(out, 10.0, 1100, 0);
  EXPECT_EQ(out[0], 0.0);
  // Only what was asked is written.
  double guard[4] = {7.0, 7.0, 7.0, 7.0};
  mm_eval_damping(guard, 1.0, 3, 1);
  EXPECT_EQ(guard[2], 7.0);
  // The tail ends soon for small x: a few terms beyond n.
  const int32_t terms = mm_eval_damping(out, 0.1, 2, 0);
  EXPECT_GT(terms, 3);
  EXPECT_LT(terms, 20);
}

TEST(Damping, BranchesAgreeAtTheSwitch) {
  for (int32_t n : {0, 1, 2, 5, 9, 20}) {
    const double x = 0.5 * (n + 1);
    const double below = mm_eval_damping_value(x, n);
    const double above = mm_eval_damping_value(std::nextafter(x, 1e9), n);
    EXPECT_NEAR(below, above, 4e-15) << n;
  }
}

TEST(Damping, DerivativesAgainstCentralDifferences) {
  for (int32_t n : {0, 1, 2, 6}) {
    for (double x : {0.3, 1.0, 2.9, 6.0}) {
      const double h = 1e-5;
      double f[4], p[4], m[4];
      mm_eval_damping(f, x, n, 3);
      mm_eval_damping(p, x + h, n, 2);
      mm_eval_damping(m, x - h, n, 2);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(f[k + 1], (p[k] - m[k]) / (2 * h), 1e-9) << n << " " << x;
    }
  }
}

TEST(Damping, CutoffVariant) {
  double out[3];
  // Beyond the cut-off: exactly 1 with no slope.
  mm_eval_damping_cutoff(out, 5.0, 5.0, 3, 2);
  EXPECT_EQ(out[0], 1.0);
  EXPECT_EQ(out[1], 0.0);
  EXPECT_EQ(out[2], 0.0);
  // Well inside: the plain damping function.
  for (int32_t n : {0, 1, 2, 4}) {
    mm_eval_damping_cutoff(out, 1.3, 20.0, n, 2);
    double f[4];
    mm_eval_damping(f, 1.3, n, 2);
    EXPECT_NEAR(out[0], f[0], 1e-15);
    EXPECT_NEAR(out[1], f[1], 1e-15);
    EXPECT_NEAR(out[2], f[2], 1e-15);
  }
  // Inside the switching region: derivatives against differences.
  for (int32_t n : {0, 3}) {
    const double a = 8.2, b = 10.0, h = 1e-5;
    double p[3], m[3];
    mm_eval_damping_cutoff(out, a, b, n, 2);
    mm_eval_damping_cutoff(p, a + h, b, n, 1);
    mm_eval_damping_cutoff(m, a - h, b, n, 1);
    EXPECT_NEAR(out[1], (p[0] - m[0]) / (2 * h), 1e-9);
    EXPECT_NEAR(out[2], (p[1] - m[1]) / (2 * h), 1e-8);
  }
}

TEST(Damping, ColumnNames) {
  const char names[] = "a\0\0\0\0\0\0\0o\0\0\0\0\0\0\0c1s\0\0\0\0\0c1s\0\0\0\0\0";
  EXPECT_EQ(mm_find_column_name(names, "o", 8, 4), 1);
  EXPECT_EQ(mm_find_column_name(names, "c1s", 8, 4), 2);
  EXPECT_EQ(mm_find_column_name(names, "c1", 8, 4), -1);
  EXPECT_EQ(mm_find_column_name(names, "a", 8, 0), -1);
}

}  // namespace
}  // namespace kelvane
