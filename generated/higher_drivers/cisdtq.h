// CISDTQ (singles to quadruples) and CI12345, which adds an uncoupled
// quintuples block: its energies are CISDTQ's and its T5 norms print as 0.
#pragma once

#include <cstdint>

namespace kelvane {

// The NE lowest roots in spin orbitals (1 <= NE <= No Nv + 1); root IE of the
// last diagonalisation is stored in *energy. blocks: Foo, Fvo, Fvv, Roooo,
// Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv.
void gen_s_cisdtq(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie);
void gen_s_ci12345(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie);

}  // namespace kelvane
