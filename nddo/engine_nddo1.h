// The NDDO1 engine: energy, dipole and second moments and the nuclear
// gradient of the NDDO model over the Gaussian functions of its species, and
// the theory driver that runs it on the job records.
#pragma once

#include <cstdint>

namespace kelvane {

struct Molecule;
struct NddoData;

// moments: x, y, z, xx, yy, zz, xy, xz, yz (cores positive, electrons
// negative). level 0: reference energy and its gradient; 1: energy (the
// gradient is cleared); 2: energy and gradient. `polarisability` (9) and
// `first_gradient` (Nf^2) are cleared when given. `saved`, when given, keeps
// the orbitals between calls (a block is taken on the first call and belongs
// to the caller). `start` holds at least No guess coefficients, `order` a
// permutation of the No Hückel start orbitals or null. `unconverged`, when
// given, counts optimisations that ended above a largest orbital gradient of
// 1e-6; without it such an end prints a warning line.
void nddo_engine_nddo1(const Molecule* mol, const NddoData* data, const double* field, double* energy,
                       double* gradient, double* moments, double* polarisability, double* first_gradient,
                       double** saved, const double* start, const int32_t* order, int32_t* unconverged,
                       int32_t maxit, int32_t level, int32_t print);

// Job set-up of theory "NDDO1": the input groups "order" and "ce" into the
// records "guess_na", "guess_nc", "guess_Ca" and "guess_ea" (master only).
void nddo_read_guess_groups();
// One evaluation (mode 0 energy, else energy and gradient): writes "Energy",
// "Dipole" (9 doubles) and "Gradient".
void nddo_energy_gradient_nddo1(int32_t mode);

}  // namespace kelvane
