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

// Master only, PRINT MINIMAL of restricted orbitals: the nf valence minimal
// functions (rows nc .. nc+nf-1 of `cnf`, atom after atom, `atom_rows` per
// atom) adapted to the molecule so that they span the occupied valence
// orbitals; prints the counts and per atom its largest deviation r with its
// overlap block; writes the nf functions to `cnf_out`.
void scf_minimal_basis_functions(const char* cnf_out, const char* cnf, const char* orbitals, const char* overlap,
                                 const int32_t* atom_rows, int32_t natoms, int32_t N, int32_t nc, int32_t nf,
                                 int32_t no);
// Master only: the nf functions of `cnf` orthonormalised symmetrically, the
// Fock matrix sum_i e_i O_i O_i^T of all orbitals projected on them
// (O = M S C), its eigenvectors and eigenvalues.
void scf_minimal_fock_orbitals(const char* vectors_out, const char* values_out, const char* orbitals,
                               const char* energies, const char* cnf, const char* overlap, int32_t N, int32_t nf);

}  // namespace kelvane
