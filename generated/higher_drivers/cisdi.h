// Configuration interaction of the singly ionised states: one-hole and
// two-hole-one-particle configurations on the reference (the higher members
// add three-hole-two-particle and four-hole-three-particle ones), solved for
// the NE lowest roots with the block Davidson solver. The eigenvalues, relative to
// the reference energy, are ionisation energies.
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals. blocks: Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo,
// Rvvvv (Rvvoo, Rvvvo and Rvvvv are not read). Root IE of the last
// diagonalisation is stored in *energy. Refuses NE outside 1 .. No and IE
// outside 0 .. NE - 1 before anything is written.
void gen_s_cisdi(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie);

// The same with the three-hole-two-particle configurations (CISDT(I)) and
// also the four-hole-three-particle ones (CISDTQ(I)); every block is read,
// at most 32 iterations to a largest squared residual norm of 1e-6.
void gen_s_cisdti(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie);
void gen_s_cisdtqi(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ne, int32_t ie);

// Alpha and beta. blocks: the first twenty of the unrestricted records,
// Fooa .. Rvovoba (Rvvooaa and Rvvoobb are not read); the density names are
// received and left untouched. Root IE is stored in *energy. Refuses NE
// outside 1 .. Noa + Nob and IE outside 0 .. NE - 1 before anything is
// written. At most 32 iterations to a largest squared residual norm of 1e-12.
void gen_u_cisdi(const char* const blocks[20], const char* const densities[20], double* energy, int32_t noa,
                 int32_t nob, int32_t nva, int32_t nvb, int32_t ne, int32_t ie);

// Closed shell. blocks: Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo;
// densities: Doo, Dvo, Dvv, Poooo, Pvooo, Pvvoo, Pvovo, written for root s
// (0-based) of the last diagonalisation, whose eigenvalue is stored in
// *energy. Refuses NE outside 1 .. No and s outside 0 .. NE - 1 before
// anything is written. At most 32 iterations to a largest residual norm of
// 1e-12.
void gen_r_cisdi(const char* const blocks[7], const char* const densities[7], double* energy, int32_t no,
                 int32_t nv, int32_t ne, int32_t s);

}  // namespace kelvane
