// The radial map: closed form at one point, monotone radii, and the weight
// as the derivative of the radius times the interval.
#include <gtest/gtest.h>

#include <cmath>

#include "grid/radial_map.h"

namespace kelvane {
namespace {

TEST(RadialMap, OnePointIsTheMidpointOfTheInterval) {
  double r = 0, w = 0;
  grid_radial_point(&r, &w, 5.0, 1, 0);
  EXPECT_NEAR(r, -5.0 * std::log(7.0 / 8.0), 1e-15);
  EXPECT_NEAR(w, 5.0 / 2.0 * (3.0 / 4.0) / (7.0 / 8.0), 1e-15);
}

TEST(RadialMap, WeightIsDerivativeOfRadiusTimesInterval) {
  const double scale = 7.0;
  const int32_t n = 40;
  double previous = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    double r = 0, w = 0;
    grid_radial_point(&r, &w, scale, n, i);
    EXPECT_GT(r, previous) << i;
    previous = r;
    // dr/dx by central differences of the map at x = (i+1)/(n+1).
    const double x = (i + 1.0) / (n + 1.0), h = 1e-6;
    auto radius = [&](double t) { return -scale * std::log(1.0 - t * t * t); };
    const double derivative = (radius(x + h) - radius(x - h)) / (2 * h);
    EXPECT_NEAR(w, derivative / (n + 1), 1e-7 * (1 + w)) << i;
  }
  // The outermost shell lies at x = n/(n+1).
  double r = 0, w = 0;
  grid_radial_point(&r, &w, scale, n, n - 1);
  const double x = n / (n + 1.0);
  EXPECT_DOUBLE_EQ(r, -scale * std::log1p(-x * x * x));
}

}  // namespace
}  // namespace kelvane
