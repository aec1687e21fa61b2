// CIDS: the reference-plus-singles states, each multiplied by the CID
// correlation operator of the ground state, diagonalised together.
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals: blocks Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo,
// Rvvvv; prints the CID iterations, the subspace matrices and the NE
// lowest roots; returns nothing. NE above No Nv + 1 stops with a message.
void gen_s_cids(const char* const blocks[9], int32_t no, int32_t nv, int32_t ne);

}  // namespace kelvane
