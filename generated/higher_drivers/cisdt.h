// CISDT: configuration interaction with singles, doubles and triples.
#pragma once

#include <cstdint>

namespace kelvane {

// The NE lowest roots of the spin-orbital CISDT (1 <= NE <= No Nv + 1) with
// the block Davidson solver; root IE of the last diagonalisation is stored
// in *energy. blocks: Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv.
void gen_s_cisdt(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie);

// Closed-shell CISDT of the NE lowest singlet roots (1 <= NE <= No Nv + 1);
// root IE of the last diagonalisation is stored in *energy. blocks as above;
// the density names are received and left untouched.
void gen_r_cisdt(const char* const blocks[9], const char* const densities[9], double* energy, int32_t no,
                 int32_t nv, int32_t ne, int32_t ie);

// The lowest root alone by Jacobi steps on 1 + T1 + T2 + T3 in intermediate
// normalisation (at most 32, to a residual norm of 1e-6); *energy receives
// the Rayleigh quotient of the last iteration.
void gen_s_cisdt1(const char* const blocks[9], double* energy, int32_t no, int32_t nv);

}  // namespace kelvane
