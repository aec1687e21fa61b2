// The radial functions of the MBF: per atom and l combinations of the
// atom's contracted shells, started as the natural functions of the SCF
// density (or the shells themselves) and optimised so that the occupied
// radial functions (core and open) reproduce the occupied orbital-energy
// sum of the SCF. Every atom is its own kind here (atom i uses entry i of
// the tables and blocks).
#pragma once

#include <cstdint>

#include "molecule/mbf/atom_blocks.h"

namespace kelvane {

// Every n x n block the unit matrix.
void mbf_identity_radial_blocks(MbfBlocks blocks, MbfCounts n, const int32_t* lmax, int32_t atoms);

// Natural radial functions of the density P (packed over the orbital
// basis) in the metric S: eigenvectors of S P S of the spherically
// averaged blocks, most occupied first; their occupations to `occupations`.
void mbf_natural_radial_functions(MbfBlocks blocks, MbfBlocks occupations, const double* P, const double* S,
                                  MbfCounts n, const int32_t* lmax, int32_t atoms);

// E = sum of occupied orbital energies of F C = S C e over m functions
// (packed F and S): the first `first` and the first `second` positions of
// occ. F is overwritten with dE/dF (the occupied density), S with dE/dS
// (minus the energy-weighted density).
double mbf_orbital_energy_sum(double* F, double* S, const double* occ, int32_t m, int32_t first, int32_t second);

// E of the current radial functions (core and open classes) from the
// orbital-basis Fa, Fb and S; with gradient blocks dE/dC is added to them.
// Two spins: alpha with na, beta with nb; one set: na and nb over Fa.
double mbf_radial_energy(const double* Fa, const double* Fb, const double* S, MbfBlocks blocks, MbfBlocks gradient,
                         const double* occa, const double* occb, const int32_t* lmax, MbfCounts n, MbfCounts core,
                         MbfCounts open, int32_t atoms, int32_t na, int32_t nb, int32_t two_spins);

// Newton iterations on the rotations of the occupied radial functions
// against the further ones of the same atom and l (Hessian by central
// differences of the gradient, trust radius 0.1 per atom, elements at most
// 0.1); prints " it=..: E=.. g=.." per iteration (E relative to e0) and
// " d=..", " conv!" or " ?" (iteration limit). With a limit above 1 the
// blocks are first re-diagonalised in the averaged Fock matrix within the
// occupied and within the further functions (eigenvalues to
// `occupations`). Returns the last energy.
double mbf_optimize_radial_functions(MbfBlocks blocks, MbfBlocks occupations, double e0, const double* Fa,
                                     const double* Fb, const double* S, const double* occa, const double* occb,
                                     MbfCounts n, MbfCounts core, MbfCounts open, const int32_t* lmax, int32_t atoms,
                                     int32_t na, int32_t nb, int32_t two_spins, int32_t limit, double tolerance);

}  // namespace kelvane
