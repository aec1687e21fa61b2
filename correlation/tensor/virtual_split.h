// Splitting the virtual orbitals into the part that a smaller projection
// basis describes and the rest, each part semi-canonical.
#pragma once

#include <cstdint>

namespace kelvane {

// out := C with its virtual columns (after the first `size`) replaced by
// first the u = m - size orbitals of the projected space, then the others,
// each group with a diagonal Fock block and in ascending orbital energy.
// C: N x N orbitals; F: packed AO Fock; S_fp: N x m overlaps of the basis
// functions with the m projection functions; S_pp: packed m x m overlap of
// the projection functions.  The output record holds N x N values.  A
// projection overlap that is not positive definite, a projected space of
// fewer than u directions, or a selection (weight >= 0.5) of other than u
// orbitals stops the run naming the counts.  Collective.
void ten_split_virtual_space(const char* out, const char* C, const char* F, const char* S_fp,
                             const char* S_pp, int32_t size, int32_t N, int32_t m);
// The second form: the virtual orbitals are first rotated to the
// eigenvectors of their projector overlap (largest first), the Fock block
// between the first u of them and the others is dropped, and the
// eigenvectors are ordered by their largest component and then by energy
// within each group.  Prints "ev:" (the energies, one line) and "Cnv:" (the
// N x n virtual coefficients).  Refuses the same inputs as the first form.
void ten_split_virtual_space_fock_block(const char* out, const char* C, const char* F,
                                        const char* S_fp, const char* S_pp, int32_t size, int32_t N,
                                        int32_t m);

}  // namespace kelvane
