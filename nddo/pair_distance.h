// The interaction energy of two spherically averaged NDDO atoms as a
// function of their distance, the damped Newton search for the distance at
// which it takes a given value, and a printer of the whole model for two
// atoms at one distance.
#pragma once

namespace kelvane {

struct NddoSpecies;

// Atom A at (0, 0, r), atom B at the origin: the core repulsion, the
// electrons of each atom in the bare potential of the other and the
// repulsion of the two electron clouds (full exchange); dE/dr when dE is
// given.
void nddo_spherical_pair_energy(double* E, double* dE, const NddoSpecies* A, const NddoSpecies* B, double r);
// Newton steps from *r (0.5 when *r <= 0) towards E(r) = target: at most 15,
// steps clipped to +-1, a step through zero halves r; one line per step
// (" r= f= g= d="); *r holds the last point plus its step. A search not
// converged after 15 steps stops the run naming the pair.
void nddo_find_pair_distance(double* r, const NddoSpecies* A, const NddoSpecies* B, double target);
// The model of the two atoms as one cluster at distance r (two separate
// atoms for r <= 0): prints "r=", "U=", the occupations ("o:"), the
// one-electron matrix ("F:"), the energies ("E= fo= eo-fo="), the occupied
// and empty levels ("eo:", "ev:", "e:") and the orbitals ("C:"); *U is the
// cluster energy plus the occupation-weighted diagonal of F.
void nddo_print_two_atom_model(double* U, const NddoSpecies* A, const NddoSpecies* B, double r);

}  // namespace kelvane
