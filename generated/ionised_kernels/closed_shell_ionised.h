// Closed-shell (restricted) members of the coupled-cluster ionised-state
// sigma terms written by hand: the two-hole-one-particle term linear in the
// singles (which also prints eight labelled intermediates at every call) and
// the members that complete the closed-shell flavour, so that the restricted
// sigma equals the spin-orbital one on closed shells.
//
// Arrays as in the other ionised-state kernels: x2(a,i,j), s2(a,i,j) at
// a + Nv (i + No j), the first hole the one coupled to the particle; T1(a,i),
// Fvo(a,i); Rvooo(a,i,j,k), Rvvvo(a,b,c,i) the plain spatial integrals. Each
// kernel adds to its output, takes one pool block for its intermediates and
// gives it back before it returns.
#pragma once

#include <cstdint>

namespace kelvane {

// s2 += the terms linear in T1 and x2 through Fvo, Rvvvo and Rvooo. Prints
// the labelled matrices "Quuo:", "Qvvo:", "Qvv:", "Qooo:", "Qo:", "Quuo:",
// "Qvvo:", "Qoo:" and contracts each into s2.
void gk_r_ip_s2_x2t1(double* s2, const double* T1, const double* x2, const double* Fvo, const double* Rvooo,
                     const double* Rvvvo, double s, int32_t No, int32_t Nv);

// The two members below evaluate the unrestricted member on the closed-shell
// images of their arrays (same-spin blocks antisymmetrised, mixed blocks the
// spatial ones, x1a = x1 and x2ba = x2 with the beta-hole sector zero) and
// add its alpha-hole block s2ba to s2. Their pool block holds the images and
// the discarded sigma blocks.

// s2 += the terms bilinear in a doubles array X2 and a two-hole-one-particle
// array y2 through Rvvoo (arguments of the spin-orbital member).
void gk_r_ip_s2_x2t2(double* s2, const double* X2, const double* y2, const double* Rvvoo, double s, int32_t No,
                     int32_t Nv);

// s2 += the terms in x1 carried by the doubles array X2 through Fvo, Rvooo
// and Rvvvo (arguments of the spin-orbital member).
void gk_r_ip_s2_x1t2(double* s2, const double* X2, const double* x1, const double* Fvo, const double* Rvooo,
                     const double* Rvvvo, double s, int32_t No, int32_t Nv);

}  // namespace kelvane
