// The SCF orbitals expressed in the minimal basis of the free atoms' orbitals
// (PRINT MINIMAL0): a minimal-basis Fock matrix from the occupied valence
// projections and the virtual orbitals, whose eigenvectors print as a "$ce"
// group that a later run reads as its starting guess.
#pragma once

#include <cstdint>

namespace kelvane {

// Master only. `cnf` holds nc core then nf valence minimal functions (rows
// of N, orthonormal in S); orbitals and energies are the SCF records with
// nc + n_ov occupied orbitals. Writes the nf x nf eigenvectors (vector after
// vector, the n_ov most occupied first) and the nf eigenvalues. A count of
// occupied valence orbitals outside 0 .. nf stops the run with a message.
void scf_minimal_valence_orbitals(const char* vectors_out, const char* values_out, const char* orbitals,
                                  const char* energies, const char* cnf, const char* overlap, int32_t N, int32_t nc,
                                  int32_t nf, int32_t n_ov);

}  // namespace kelvane
