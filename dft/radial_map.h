// The radial map of the atom-centred grids: shell index to radius and radial
// weight.
#pragma once

#include <cstdint>

namespace kelvane {

// Point i (0-based) of the n-point radial map with scale R (bohr): with
// x = (i+1)/(n+1), r = -R ln(1 - x^3) and w = R/(n+1) 3x^2/(1 - x^3), the
// derivative dr/dx times the interval 1/(n+1). The radius rises with i.
void grid_radial_point(double* r, double* w, double scale, int32_t n, int32_t i);

}  // namespace kelvane
