// Spin-orbital coupled-cluster terms that are products of two or three
// singles arrays. Singles (a,i) at a + Nv i, doubles (a,b,i,j) at a + Nv (b +
// Nv (i + No j)), Rvooo(c,i,m,k) and Rvvvo(e,c,a,m) first index fastest. No
// argument may be null.
#pragma once

#include <cstdint>

namespace kelvane {

// *out += s sum X1(a,i) Y1(b,j) Z2(a,b,i,j). No scratch.
void gk_s_cc_e_t1t1(double* out, const double* X1, const double* Y1, const double* Z2, double s, int32_t No,
                    int32_t Nv);

// R1(a,i) += s [X1(a,i) sum T1 Y1 + sum_e X1(e,i) Q(e,a) - sum_k X1(a,k) P(k,i)],
// P(k,i) = sum_c T1(c,i) Y1(c,k) + sum_{m,c} T1(c,m) Rvooo(c,i,m,k),
// Q(e,a) = sum_{m,c} T1(c,m) Rvvvo(e,c,a,m). Scratch No^2 + Nv^2 doubles.
void gk_s_cc_r1_t1t1(double* R1, const double* X1, const double* T1, const double* Y1, const double* Rvooo,
                     const double* Rvvvo, double s, int32_t No, int32_t Nv);

// The terms with three singles factors through Rvvoo. Scratch No^2 + No Nv +
// Nv^2 doubles.
void gk_s_cc_r1_t1t1t1(double* R1, const double* X1, const double* Y1, const double* Z1, const double* Rvvoo,
                       double s, int32_t No, int32_t Nv);

}  // namespace kelvane
