// Start blocks and amplitude updates of the ionised-state iterations.
//
// Amplitudes: x1(i); x2(a,i,j) at a + Nv (i + No j); x3(a,b,i,j,k) and
// x4(a,b,c,i,j,k,l) likewise, first index fastest. Spin-orbital arrays hold
// every signed image and are antisymmetric within the virtual and within the
// occupied indices; unrestricted blocks x2aa, x2bb, x2ab (alpha particle and
// first hole, beta second hole), x2ba; closed-shell x2 has no symmetry.
//
// The start blocks write minus the occupied Fock block as a packed lower
// triangle (element (i,j), j <= i, at i(i+1)/2 + j). The updates add
// g / (sum of hole Foo diagonals - sum of particle Fvv diagonals + shift)
// to their target; the spin-orbital x2, x3 and x4 updates work at canonical
// elements only and overwrite every image with its signed value (zero where
// two indices of one group coincide). No denominator is guarded.
#pragma once

#include <cstdint>

namespace kelvane {

void gk_s_ip_h11_pack(double* P, const double* Foo, int32_t No);
void gk_r_ip_h11_pack(double* P, const double* Foo, int32_t No);
void gk_u_ip_h11_pack(double* P, const double* Fooa, const double* Foob, int32_t Noa, int32_t Nob);

void gk_s_ip_x1_update(double* x1, const double* g1, const double* Foo, double shift, int32_t No);
void gk_r_ip_x1_update(double* x1, const double* g1, const double* Foo, double shift, int32_t No);
void gk_u_ip_x1_update(double* x1a, double* x1b, const double* g1a, const double* g1b, const double* Fooa,
                       const double* Foob, double shift, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);

void gk_s_ip_x2_update(double* x2, const double* g2, const double* Foo, const double* Fvv, double shift, int32_t No,
                       int32_t Nv);
void gk_r_ip_x2_update(double* x2, const double* g2, const double* Foo, const double* Fvv, double shift, int32_t No,
                       int32_t Nv);
void gk_u_ip_x2_update(double* x2aa, double* x2bb, double* x2ab, double* x2ba, const double* g2aa, const double* g2bb,
                       const double* g2ab, const double* g2ba, const double* Fooa, const double* Foob,
                       const double* Fvva, const double* Fvvb, double shift, int32_t Noa, int32_t Nob, int32_t Nva,
                       int32_t Nvb);
void gk_s_ip_x3_update(double* x3, const double* g3, const double* Foo, const double* Fvv, double shift, int32_t No,
                       int32_t Nv);
void gk_s_ip_x4_update(double* x4, const double* g4, const double* Foo, const double* Fvv, double shift, int32_t No,
                       int32_t Nv);

}  // namespace kelvane
