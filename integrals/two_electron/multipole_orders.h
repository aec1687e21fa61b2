// Point-multipole limit of the Coulomb interaction of two families of Hermite
// expansions one unit apart along z, split by total order.
#pragma once

#include <cstdint>

namespace kelvane {

// X: count packed Hermite vectors of order b centred at (0, 0, 1); Y: d
// vectors of order c centred at the origin. out[(k count + i)(b + c + 1) + N]
// (cleared first) = sum over g + l = N of (-1)^g sum_{lambda of order l,
// gamma of order g} X_i(lambda) T(lambda + gamma) Y_k(gamma), T the Cartesian
// derivatives of 1/r at (0, 0, 1). At a separation R along z the interaction
// is sum_N out(N) / R^(N+1). b + c <= 40, b, c <= 22.
void eri_hermite_multipole_orders(double* out, const double* X, const double* Y, int32_t b, int32_t c,
                                  int32_t count, int32_t d);

}  // namespace kelvane
