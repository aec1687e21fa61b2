// Spin-orbital doubles terms that couple three doubles arrays through the
// rank-keeping Fock and two-electron blocks. Doubles (a,b,i,j) at a + Nv (b +
// Nv (i + No j)); Foo, Fvv, Roooo, Rvovo(a,i,b,j), Rvvvv full, first index
// fastest. Only elements a < b, i < j are computed; each is added to with
// factor s and its three signed partners are then overwritten from it
// (coincident positions untouched). Scratch from the pool:
// gk_s_quad_r2_x2y2_h_scratch doubles.
#pragma once

#include <cstdint>

namespace kelvane {

void gk_s_quad_r2_x2y2_h(double* R2, const double* T2, const double* X2, const double* Y2, const double* Foo,
                         const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, double s,
                         int32_t No, int32_t Nv);

int64_t gk_s_quad_r2_x2y2_h_scratch(int32_t No, int32_t Nv);

}  // namespace kelvane
