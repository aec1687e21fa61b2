// The exponential of the default arithmetic: within 1 ulp of the library's
// over the whole range the grid kernels use (random arguments and the
// edges of its range reduction), subnormal and zero results below, NaN
// kept; the vector and plain forms bit for bit, for every count of
// arguments (the lanes of a partial vector included).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "grid/grid_exp.h"

namespace kelvane {
namespace {

// Units in the last place between a and b (both finite, same sign).
int64_t ulps(double a, double b) {
  const int64_t d = std::bit_cast<int64_t>(a) - std::bit_cast<int64_t>(b);
  return d < 0 ? -d : d;
}

std::vector<double> arguments() {
  std::vector<double> x = {0.0, -0.0, -1e-300, -1e-17, -1e-9, -0.5, -1.0, -2.0, -700.0, -708.0, -708.39,
                           -709.0, -720.0, -740.0, -745.0, -745.2, -746.0, -800.0, -999.0, -1000.0, -1001.0,
                           -1e6, -1e300, -std::numeric_limits<double>::infinity(), 1e-10, 0.5, 1.0, 100.0, 709.0};
  // Around the steps of the reduction: k ln 2 / 64 and the half steps.
  for (int k = -64 * 12; k <= 64; k += 7)
    for (double off : {-1e-12, 0.0, 1e-12}) {
      x.push_back(k * (std::log(2.0) / 64.0) + off);
      x.push_back((k + 0.5) * (std::log(2.0) / 64.0) + off);
    }
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> wide(-745.0, 0.0), narrow(-2.0, 0.0);
  for (int i = 0; i < 40000; ++i) x.push_back(wide(random));
  for (int i = 0; i < 20000; ++i) x.push_back(narrow(random));
  return x;
}

TEST(GridExp, WithinOneUlpOfTheLibraryOverTheRange) {
  const std::vector<double> x = arguments();
  std::vector<double> y(x.size());
  grid_exp(y.data(), x.data(), static_cast<int32_t>(x.size()));
  for (size_t i = 0; i < x.size(); ++i) {
    const double e = x[i] < -1000.0 ? 0.0 : std::exp(x[i]);
    if (e < std::numeric_limits<double>::min()) {
      // Subnormal results: within 2 units of the smallest subnormal.
      EXPECT_LE(std::fabs(y[i] - e), 2 * std::numeric_limits<double>::denorm_min()) << x[i];
      continue;
    }
    EXPECT_LE(ulps(y[i], e), 1) << x[i];
  }
  double one = 0.0;
  grid_exp(&one, &one, 1);
  EXPECT_EQ(one, 1.0);
  const double nan = std::nan("");
  double out;
  grid_exp(&out, &nan, 1);
  EXPECT_TRUE(std::isnan(out));
}

TEST(GridExp, VectorAndPlainFormsBitForBit) {
  // The chosen form and each vector form the processor has (four and eight
  // arguments to a vector), every count around the vector widths.
  const std::vector<double> x = arguments();
  for (int32_t n : {1, 2, 3, 4, 5, 7, 8, 9, 11, 13, 15, 16, 17, 64, static_cast<int32_t>(x.size())}) {
    std::vector<double> plain(n + 2, -7.0);
    ASSERT_TRUE(grid_exp_form(0, plain.data(), x.data() + 5, n));
    std::vector<double> chosen(n + 2, -7.0);
    grid_exp(chosen.data(), x.data() + 5, n);
    ASSERT_EQ(std::memcmp(chosen.data(), plain.data(), sizeof(double) * (n + 2)), 0) << n;
    for (int32_t form = 1; form <= 2; ++form) {
      std::vector<double> fast(n + 2, -7.0);
      if (!grid_exp_form(form, fast.data(), x.data() + 5, n)) continue;
      ASSERT_EQ(std::memcmp(fast.data(), plain.data(), sizeof(double) * (n + 2)), 0) << "form " << form << " n " << n;
      EXPECT_EQ(fast[n], -7.0);
    }
  }
  // In place.
  std::vector<double> inplace(x.begin(), x.begin() + 37), copy(37);
  grid_exp(copy.data(), inplace.data(), 37);
  grid_exp(inplace.data(), inplace.data(), 37);
  EXPECT_EQ(std::memcmp(copy.data(), inplace.data(), sizeof(double) * 37), 0);
}

}  // namespace
}  // namespace kelvane
