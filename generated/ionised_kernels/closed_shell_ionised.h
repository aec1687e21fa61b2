// Closed-shell (restricted) members of the coupled-cluster ionised-state
// sigma terms written by hand: the two-hole-one-particle term linear in the
// singles, which also prints eight labelled intermediates at every call.
// The members that complete the closed-shell flavour (gk_r_ip_s2_x2t2,
// gk_r_ip_s2_x1t2) are generated, with the other ionised kernels.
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

}  // namespace kelvane
