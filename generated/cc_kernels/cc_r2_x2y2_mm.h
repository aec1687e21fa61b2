// Closed-shell trilinear doubles terms by matrix products: the terms of
// gk_r_cc_r2_x2y2 (ladder, rings, traces and scalar of X2 contracted with
// Z2, applied to Y2, scaled by s), with the ladder and ring contractions as
// dense products through la_multiply_blocked. Equal to gk_r_cc_r2_x2y2 for
// pair-symmetric X2 and Y2 (X(a,b,i,j) = X(b,a,j,i)), whatever Z2 holds.
// Takes two pool blocks per call (No^4 + 2 No^2 Nv^2 + No^2 + Nv^2 and
// 2 No^2 Nv^2 doubles); R2 must not share storage with an input.
#pragma once

#include <cstdint>

namespace kelvane {

void gk_r_cc_r2_x2y2_mm(double* R2, const double* X2, const double* Y2, const double* Z2, double s, int32_t No,
                        int32_t Nv);

// The spin-orbital terms of gk_s_cc_r2_x2y2 the same way: the ring
// intermediate Q(c,b,k,j) as one product of matrices of (virtual, occupied)
// pairs, its four ring terms as one more, the vv and oo terms as one product
// each. Equal to gk_s_cc_r2_x2y2 for Y2 antisymmetric within its virtual
// and within its occupied pair, whatever X2 and Z2 hold. Takes one pool
// block per call (No^4 + 3 No^2 Nv^2 + No^2 + Nv^2 doubles); R2 must not
// share storage with an input.
void gk_s_cc_r2_x2y2_mm(double* R2, const double* X2, const double* Y2, const double* Z2, double s, int32_t No,
                        int32_t Nv);

}  // namespace kelvane
