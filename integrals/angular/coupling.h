// Coupling coefficients of the real solid harmonics (components and order of
// cart_sph.h: S_lm = sqrt(2l+1) C_lm, m = 0, +1, -1, ..., +l, -l).
#pragma once

#include <cstdint>

namespace kelvane {

// out[(2l1+1)(2l2+1)(2l3+1)]: c(l1 m1, l2 m2, l3 m3), the sphere average of
// the product of the three components, at mu1 + (2l1+1)(mu2 + (2l2+1) mu3);
// every other entry zero. Degrees 0..9.
void ang_coupling_block(double* out, int32_t l1, int32_t l2, int32_t l3);

// out[min(la, lb) + 1]: the axial coupling coefficients F(la, lb, m),
// m = 0 .. min(la, lb), of two multipoles on a common z axis. Degrees 0..6.
void ang_axial_coupling_row(double* out, int32_t la, int32_t lb);

}  // namespace kelvane
