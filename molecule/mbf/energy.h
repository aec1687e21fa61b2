// How well a set of MBF reproduces the SCF: occupied orbital-energy sums in
// the MBF space (with frozen core functions and their second-order
// coupling to the empty orbitals), and second-order estimates over the
// whole radial space (core, open and further radial functions).
#pragma once

#include <cstdint>

#include "molecule/mbf/atom_blocks.h"

namespace kelvane {

// One spin over O MBF (H, S packed): energy in = the reference, out = E -
// reference + E2 with the first c functions frozen (their diagonal
// energies) and the rest diagonalised; D (packed) and S.D (dense O x O) of
// the first a orbital positions with their occupations. Prints " E =",
// " E2=" and " E =" (with debug also "e:", "C:" and "Hvc:").
void mbf_subspace_energy(double* energy, double* D, double* SD, const double* H, const double* S, const double* occ,
                         int32_t O, int32_t c, int32_t a, int32_t debug);

// One spin over c core, o open and v further functions (F, S packed over
// c + o + v): blocks orthonormalised in the order core, open, further,
// each diagonalised in its own Fock matrix; E over the first ne positions
// plus the second-order couplings E2oc, E2vc, E2vo (printed with their
// sum).
void mbf_second_order_terms(double* energy, const double* F, const double* S, const double* occ, int32_t c,
                            int32_t o, int32_t v, int32_t ne);
// One orbital set for both spins (electron counts na and nb).
void mbf_second_order_terms_shared(double* energy, const double* F, const double* S, const double* occ, int32_t c,
                                   int32_t o, int32_t v, int32_t na, int32_t nb);

// The estimate over every atom's radial functions (blocks `radial`, atom i
// of kind list[i] or i): S and Fa (Fb with two spins) from the orbital
// basis into the core, open and further functions; with core_separate 0
// core and open form one block.
void mbf_second_order_estimate(double* energy, const double* Fa, const double* Fb, const double* S, MbfBlocks radial,
                               const double* occa, const double* occb, MbfCounts n, MbfCounts core, MbfCounts open,
                               MbfCounts rest, const int32_t* lmax, const int32_t* list, int32_t atoms, int32_t na,
                               int32_t nb, int32_t two_spins, int32_t core_separate);

}  // namespace kelvane
