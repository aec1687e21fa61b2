// The MBF tables of a molecule's basis: per atom and l the contracted
// shells and their split into core, open and further radial functions
// (from the atomic solutions stored in the Basis blocks), and the sign and
// mean radius of radial functions over an atom's shells.
#pragma once

#include <cstdint>

#include "molecule/mbf/atom_blocks.h"

namespace kelvane {

struct AtomBasis;

// Per-atom tables in one pool block that starts at *lmax (release it):
// and the n, core, open and rest counts per l. With d = occupied - core
// shells of l: d > 1 gives core = occupied - 1 and open = 1, otherwise
// core = core shells and open = d; rest = n - core - open.
void mbf_atom_function_tables(int32_t** lmax, int32_t*** n, int32_t*** core, int32_t*** open, int32_t*** rest,
                              AtomBasis* const* blocks, int32_t atoms);

// For each of the count[l] rows of l (radial function over the atom's
// shells of l): r R(r) on the radii 0.005 x 2000^(i/50) bohr, i = 0..50;
// the row is negated when the value of largest magnitude (first on ties)
// is negative. Primitives with alpha r^2 > 40 are skipped.
void atom_fix_radial_signs(double* const* rows, const AtomBasis* block, const int32_t* count, int32_t lmax);
// values[l][k] = <R_k| r^power |R_k> / <R_k|R_k> over the radial integrals
// of the atom's shells (power 1: the mean radius in bohr).
void atom_radial_expectation(double* const* values, double* const* rows, const AtomBasis* block,
                             const int32_t* count, int32_t power, int32_t lmax);

// Signs of every atom's radial functions fixed and their mean radii.
void mbf_fix_phase_and_radii(MbfBlocks blocks, MbfBlocks radii, AtomBasis* const* basis, const int32_t* lmax,
                             MbfCounts n, int32_t atoms);

}  // namespace kelvane
