// Closed-shell CISDSD_T: singlet states (1 + T1 + T2)(x0 + X1 + X2) on the
// CISD ground state, without the quadruple-excitation terms.
#pragma once

#include <cstdint>

namespace kelvane {

// Blocks Foo, Fvo, Fvv, Roooo, Rvooo, Rvovo, Rvvoo, Rvvvo, Rvvvv (Rvovo
// before Rvvoo); the nine density names are not used. NE states, the
// energy of state IE (its " St." line) stored in *energy. NE outside
// 1 .. No Nv + 1 or IE outside the NE states stops with a message.
void gen_r_cisdsd_t(const char* const blocks[9], const char* const densities[9], double* energy, int32_t no,
                    int32_t nv, int32_t ie, int32_t ne);

}  // namespace kelvane
