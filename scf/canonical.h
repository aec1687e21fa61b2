// Canonicalisation of orbitals: diagonalisation of the Fock matrix inside
// consecutive blocks of an orbital record (closed, open, virtual; or
// occupied and virtual), and inside one block given by first orbital and
// count. Orbital records hold orbitals as rows, Fock records are packed.
#pragma once

#include <cstdint>

namespace kelvane {

// Blocks 0 .. a-1, a .. a+b-1, a+b .. n-1 (empty ones skipped); F = Fa, or
// (Fa + Fb)/2 when Fb is another record. New orbitals in ascending order of
// energy within each block; energies (n) block after block. With a
// spin-difference record: e'_i = c_i (Fa - Fb)/2 c_i of the new orbitals.
// Collective.
void scf_diagonalize_blocks(const char* fa, const char* fb, const char* orbitals, const char* energies,
                            const char* spin_difference, int32_t n, int32_t a, int32_t b);

// Diagonalises F inside orbitals first .. first+count-1; writes them back,
// the count energies at element first and, when named, the rotation V
// (count^2, row j eigenvector j). Collective; nothing happens for count < 1.
void scf_canonicalize_block(const char* fock, const char* orbitals, const char* rotation,
                            const char* energies, int32_t n, int32_t first, int32_t count);

}  // namespace kelvane
