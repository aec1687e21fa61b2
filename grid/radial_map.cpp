// The radial map of the atom-centred grids.
#include "grid/radial_map.h"

#include <cmath>

namespace kelvane {

void grid_radial_point(double* r, double* w, double scale, int32_t n, int32_t i) {
  const double x = static_cast<double>(i + 1) / static_cast<double>(n + 1);
  const double x3 = x * x * x;
  // log1p keeps the innermost radii accurate where x^3 is tiny.
  *r = -scale * std::log1p(-x3);
  *w = scale / static_cast<double>(n + 1) * 3.0 * x * x / (1.0 - x3);
}

void grid_radial_point_power(double* r, double* w, double scale, int32_t m, int32_t i, int32_t n) {
  const double x = static_cast<double>(i + 1) / static_cast<double>(n + 1);
  double d = x;
  for (int32_t k = 1; k < m; ++k) d *= x;
  *r = -scale * std::log1p(-d);
  *w = scale / static_cast<double>(n + 1) * static_cast<double>(m) * d / (x * (1.0 - d));
}

double grid_radial_inverse(double r, double scale, int32_t m) {
  return std::pow(-std::expm1(-r / scale), 1.0 / static_cast<double>(m));
}

}  // namespace kelvane
