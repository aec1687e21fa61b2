// Spin-orbital doubles terms from products of amplitude arrays: three doubles
// arrays through the rank-keeping Fock and two-electron blocks, overlaps of
// doubles arrays, and doubles-triples products through Fvo, Rvooo, Rvvvo. Doubles (a,b,i,j) at a + Nv (b +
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

// R2 += s times the overlaps of X2 with Y2 (over two, three or four indices)
// applied to Z2. Scratch No^4 + No^2 Nv^2 doubles.
void gk_s_quad_r2_x2y2z2(double* R2, const double* X2, const double* Y2, const double* Z2, double s, int32_t No,
                         int32_t Nv);

// R2 += s/4 times the terms bilinear in X2 and a full triples array X3
// ((a,b,c,i,j,k) at a + Nv (b + Nv (c + Nv (i + No (j + No k))))) through
// Fvo, Rvooo or Rvvvo. Scratch 4 No^3 Nv + 3 No Nv^3 doubles.
void gk_s_quad_r2_x2x3_h(double* R2, const double* X2, const double* X3, const double* Fvo, const double* Rvooo,
                         const double* Rvvvo, double s, int32_t No, int32_t Nv);

int64_t gk_s_quad_r2_x2y2z2_scratch(int32_t No, int32_t Nv);
int64_t gk_s_quad_r2_x2x3_h_scratch(int32_t No, int32_t Nv);

}  // namespace kelvane
