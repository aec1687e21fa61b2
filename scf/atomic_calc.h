// The atomic calculations that precede every initial guess: each atom of the
// molecule solved alone as a spherical atom in its own basis functions, the
// solution stored in the atom's AtomBasis block of record "Basis", and, with
// a fitting basis, the superposed fitted atomic densities "atomic_d", "da",
// "db".
//
// Where the solution lives in a block (these fields belong to the atomic
// calculations):
//   atomic_word7    nm, the minimal orbitals (rows 0 .. nm-1)
//   atomic_word8    nc, the core orbitals (rows 0 .. nc-1)
//   atomic_word9    lv, the highest l with valence shells (-1: none, ghost)
//   atomic_matrix   nf x nf orbitals, one per row over the atom's functions
//   atomic_vector1  nf orbital energies
//   atomic_vector2  nf occupations (electrons per spatial component)
//   per l (L+1 each): minimal shells, core shells, electrons of l
// and in the Basis head: atomic_sum7 = Sum nm, atomic_sum8 = Sum nc,
// atomic_sum9 = Sum (lv+1)^2, atom_word7_offset the prefix sums of nm.
#pragma once

#include <cstdint>

#include "molecule/basis_record.h"

namespace kelvane {

struct AtomPotential;
struct FunctionalDescriptor;

// The accessors atom_solution_minimal_shells, atom_solution_core_shells and
// atom_solution_electrons of these per-l counts are declared with the blocks.

// Master does the work, every node runs the timer calls. Reads "Molecule",
// "four", "Necp", "fit", "fitxc", "functional", "ECP" (with "Necp"), "Atoms",
// "Basis" and with "fit" "Basis2"; rewrites "Basis"; with "fit" writes
// "atomic_d", "da", "db". print: " atomic solutions:" and every atom's
// orbitals.
void atom_run_atomic_calculations(int32_t print);

// Solves one atom (|Z| = z) and stores its solution in its block; with a
// fitting block the atom's fitted coefficients of the s fitting functions go
// to fitted[0 ..]. The functional descriptor is the caller's private copy
// and is changed (atoms are solved with density-functional exchange).
void atom_solve_atom(AtomBasis* basis, const AtomBasis* fit, const AtomPotential* potential,
                     const int32_t* atoms_entry, double* fitted, double speed_of_light, double zeta, int32_t z,
                     FunctionalDescriptor* functional, int32_t fitxc, int32_t four);

// Stores the per-l orbitals C[l] (n_l x n_l), energies e[l] and electrons
// alpha[l][k] + beta[l][k] of radial orbital k as the block's solution, with
// the minimal, core and electron counts per l of the "Atoms" entry.
void atom_store_solution(AtomBasis* basis, double* const* C, double* const* e, const double* const* alpha,
                         const double* const* beta, const int32_t* atoms_entry);

// Four-component form: C[b], e[b] of the spinor blocks b = 0 .. 2 lmax
// (atom_model_orbitals_four), occupation[b][k] the electrons of each spinor
// of radial orbital k. The block's rows hold 2 nf spinor coefficients (real)
// over the atom's 2 nf spinor functions; rows 0 .. 2 nc - 1 are the core
// spinors, 2 nc .. 2 nm - 1 the other minimal ones (nm and nc count
// functions, half the spinors); energies of the 2j + 1 spinors of one radial
// orbital are spread as for the 2l + 1 components; the occupation vector
// holds electrons per spinor.
void atom_store_solution_four(AtomBasis* basis, double* const* C, double* const* e, const double* const* occupation,
                              const int32_t* atoms_entry);

}  // namespace kelvane
