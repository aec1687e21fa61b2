// CISS: CIS excited states each corrected variationally by the doubles
// made of its singles vector and an optimised singles array.
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals: blocks Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo,
// Rvvvv (Rvvoo not read); the n lowest CIS states (the dispatcher passes
// NE - 1). Prints the CIS energies, each state's second-order estimate and
// its iterations; returns nothing. n above No Nv stops with a message.
void gen_s_ciss(const char* const blocks[9], int32_t no, int32_t nv, int32_t n);

}  // namespace kelvane
