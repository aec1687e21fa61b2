// Foster-Boys localisation: a unitary rotation among a set of orbitals that
// maximises the sum of the squared lengths of their centroids,
// sum over i of (x_ii^2 + y_ii^2 + z_ii^2), by Jacobi sweeps over orbital
// pairs with a shrinking angle threshold. Occupied and virtual orbitals are
// localised by separate calls so that the two spaces never mix.
#pragma once

#include <cstdint>

namespace kelvane {

// D holds the three packed n x n dipole matrices over the orbitals (x, y, z,
// one after another) and is rotated in place. U (n x n, row p = new orbital
// p over the old ones) receives the rotation; centroids (3 per orbital, may
// be null) the diagonals after the last rotation. Prints
// " localize: xx=..,.. nij=.. t=.." (final and initial functional, rotations
// made, last angle threshold). Runs on the calling node alone.
void scf_localize_jacobi(double* D, double* U, double* centroids, double threshold, int32_t n);

// Localises orbitals first .. first+count-1 of `orbitals` (N coefficients
// each) with the first three packed matrices (x, y, z) of `dipoles`; writes
// them at the same positions of `out` (other orbitals of `out` untouched)
// and, when `rotation` is named, the count x count rotation. Timer
// "Localization". Collective: the products run on every node, the master
// holds the data.
void scf_localize_orbitals(const char* out, const char* rotation, const char* orbitals, const char* dipoles,
                           int32_t first, int32_t count, int32_t N);

}  // namespace kelvane
