// The IM model of rigid molecules: every atom is labelled "type:atom#k"
// (molecule type, atom of the type, instance k from 1); each instance gets
// its best rigid pose, atoms are tied to their posed reference positions by
// h |x - x_ref|^2, and the sites of different instances interact by damped
// charges, damped dispersion and exponential repulsion.
#pragma once

#include <cstdint>

#include "fitting/fit_blocks.h"
#include "fitting/parameters.h"

namespace kelvane {

struct ImData;
struct Molecule;

// Energy, dipole (3), "e2r6" (sum of the dispersion coefficients) and the
// potential of the site charges at P points, at the current parameters. A
// label that does not fit the model stops the run naming the atom.
void par_im_energy(double* energy, double* dipole, double* e2r6, double* point_values, const double* points,
                   const double* xyz, const int32_t* atomic_numbers, const char* type_names, const ImData* d,
                   int32_t n, int32_t p);

// Evaluator of the IM fit: prepares the model, writes the energy, the
// electric block (dipole and e2r6) and the point values; with rows, the
// derivatives of every given block by central differences (step 1e-4 on
// every entry of each active parameter; zero rows for what the model does
// not give).
void par_im_parameter_derivatives(const FitBlocks& values, const FitBlocks* rows, const Molecule* molecule,
                                  ImData* d, const ParameterEntry* entries, const int32_t* indices,
                                  const int32_t* offsets, const int32_t* members, const int32_t* active,
                                  int32_t active_count, const double* points, int32_t point_count, int32_t kind);

// Instances of the molecule: per instance its type and the atoms in type
// order; -1 after printing why the labels do not fit.
int32_t par_im_group_atoms(int32_t* instance_type, int32_t* instance_atoms, const int32_t* atomic_numbers,
                           const char* type_names, const ImData* d, int32_t n);
// Best rigid pose {centre, quaternion x y z w} of reference atoms s onto x.
void par_im_fit_pose(double* pose, const double* x, const double* s, int32_t count);

}  // namespace kelvane
