// CC2 of the generated engines: the complete CCSD singles equations with
// doubles equations that hold the singles-dressed integrals and couple the
// doubles only through the Fock blocks.
#pragma once

#include <cstdint>

namespace kelvane {

// Closed-shell CC2 in spatial orbitals from the generated term kernels.
// `blocks`: Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv. Stores
// the energy once after the loop and writes T1, T2 to tvo, tvvoo.
void gen_r_cc2(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
               int32_t nv, double threshold);

}  // namespace kelvane
