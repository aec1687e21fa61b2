// CISD for several roots with the block Davidson solver: the spin-orbital
// flavour for NE >= 2 and the unrestricted flavour for every NE. The guess is
// the reference and the NE - 1 lowest CIS roots; every eigenvalue is an
// energy relative to the reference.
#pragma once

#include <cstdint>

namespace kelvane {

// blocks: Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv. Stores
// root ie of the last diagonalisation in *energy. Refuses NE outside
// 2 .. No Nv + 1 and IE outside 0 .. NE - 1 before anything is written.
void gen_s_cisd_states(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne,
                       int32_t ie);

// blocks: the 27 alpha/beta records Fooa, Foob, Fvoa, Fvob, Fvva, Fvvb,
// Rooooaa, Roooobb, Rooooab, Rvoooaa, Rvooobb, Rvoooab, Rvoooba, Rvvooaa,
// Rvvoobb, Rvvooab, Rvovoaa, Rvovobb, Rvovoab, Rvovoba, Rvvvoaa, Rvvvobb,
// Rvvvoab, Rvvvoba, Rvvvvaa, Rvvvvbb, Rvvvvab; densities the 27 records of
// the same letters (D for the Fock, P for the two-electron ones), written for
// root ie. Refuses NE outside 1 .. Nva Noa + Nvb Nob + 1 and IE outside
// 0 .. NE - 1 before anything is written.
void gen_u_cisd(const char* const blocks[27], const char* const densities[27], double* energy, int32_t noa,
                int32_t nob, int32_t nva, int32_t nvb, int32_t ne, int32_t ie);

// Unrestricted CISDT: the same records and limits as gen_u_cisd, the vector
// extended by the triples blocks aaa, bbb, aab, abb; the densities (written
// for root ie) are those of the singles and doubles of that root.
void gen_u_cisdt(const char* const blocks[27], const char* const densities[27], double* energy, int32_t noa,
                 int32_t nob, int32_t nva, int32_t nvb, int32_t ne, int32_t ie);

}  // namespace kelvane
