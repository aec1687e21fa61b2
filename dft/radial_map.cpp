// The radial map of the atom-centred grids.
#include "dft/radial_map.h"

#include <cmath>

namespace kelvane {

void grid_radial_point(double* r, double* w, double scale, int32_t n, int32_t i) {
  const double x = static_cast<double>(i + 1) / static_cast<double>(n + 1);
  const double x3 = x * x * x;
  // log1p keeps the innermost radii accurate where x^3 is tiny.
  *r = -scale * std::log1p(-x3);
  *w = scale / static_cast<double>(n + 1) * 3.0 * x * x / (1.0 - x3);
}

}  // namespace kelvane
