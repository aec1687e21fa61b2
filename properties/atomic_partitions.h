// Charges and spins of the atoms from the fitted density divided among them
// by the weights of a promolecule (PRINT CHARGES): the share of atom A at a
// point is rho0_A / sum_B rho0_B, rho0 the superposed spherical-atom
// densities, integrated over each atom's own part of the molecular grid
// (its radial shells and angular rules, without the partition weights).
#pragma once

#include <cstdint>

namespace kelvane {

// All nodes together. Records: "Molecule", "Grid", "Basis2"; the promolecule
// fit vector (m doubles) and `sets` sets of alpha and beta fit vectors (m
// each). The master prints one line per atom with the charge and spin of
// each set (a later set added to set 0) and a total line of the electrons
// and spin of each set alone. populations (master, optional): the alpha
// populations of every set and atom (set s, atom A at s N + A), then the
// beta ones.
void prop_atomic_partitions(const char* promolecule, const char* alpha, const char* beta, int32_t sets,
                            double* populations = nullptr);

}  // namespace kelvane
