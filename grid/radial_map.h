// The radial map of the atom-centred grids: shell index to radius and radial
// weight.
#pragma once

#include <cstdint>

namespace kelvane {

// Point i (0-based) of the n-point radial map with scale R (bohr): with
// x = (i+1)/(n+1), r = -R ln(1 - x^3) and w = R/(n+1) 3x^2/(1 - x^3), the
// derivative dr/dx times the interval 1/(n+1). The radius rises with i.
void grid_radial_point(double* r, double* w, double scale, int32_t n, int32_t i);
// The same map with the power m in place of 3: r = -R ln(1 - x^m),
// w = R/(n+1) m x^(m-1)/(1 - x^m) (x^m by repeated products; m < 2 gives x).
void grid_radial_point_power(double* r, double* w, double scale, int32_t m, int32_t i, int32_t n);
// The inverse of the power-m map: x = (1 - exp(-r/R))^(1/m).
double grid_radial_inverse(double r, double scale, int32_t m);

}  // namespace kelvane
