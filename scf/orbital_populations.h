// Mulliken populations of single orbitals on single atoms: the localisation
// that drives each orbital onto one atom, its printed state, and the "pop:"
// table of orbitals read from records.
//
// Orbitals C: norb rows of N doubles; SC = S C with the same layout (the
// same array when the overlap is the unit matrix). Function offsets: natoms
// + 1 values, atom A owning functions offsets[A] .. offsets[A+1] - 1.
#pragma once

#include <cstdint>

namespace kelvane {

// Jacobi pair rotations (at most 128 sweeps, until the largest angle is below
// 1e-6) that maximise sum over orbitals and atoms of (Q_i^A)^2; C and SC are
// rotated together. Prints the state before and after. Master only.
void prop_localize_orbitals(double* C, double* SC, const int32_t* offsets, int32_t N, int32_t norb, int32_t natoms);
// "  localization sum = ..." and the population table (atoms as rows,
// orbitals as columns, headed by each orbital's measure).
void prop_print_localization(const double* C, const double* SC, const int32_t* offsets, int32_t N, int32_t norb,
                             int32_t natoms);
// Collective: the "pop:" table of `count` orbitals of `orbitals` from orbital
// `first` on; with `squared` the entries are sum (SC)^2 instead.
void prop_print_orbital_populations(const char* overlap, const char* orbitals, const char* offsets, int32_t natoms,
                                    int32_t N, int32_t first, int32_t count, int32_t squared);
// out[i natoms + A] = Q_i^A.
void prop_orbital_atomic_populations(double* out, const double* C, const double* SC, const int32_t* offsets, int32_t N,
                                     int32_t norb, int32_t natoms);

}  // namespace kelvane
