// The QM model's values of one training molecule for the fit, in the
// residual layout, and their derivatives by the active parameters (central
// differences of the model, two evaluations per parameter).
#pragma once

#include <cstdint>

#include "fitting/fit_blocks.h"
#include "fitting/parameters.h"
#include "fitting/reference_data.h"
#include "fitting/training_set.h"

namespace kelvane {

struct Molecule;
struct QmData;

// Blocks filled: energy, gradient, dipole derivatives and Hessian (when
// present), dipole, polarizability (zero when the molecule's weight "a" is
// zero) and the "ag6"-weighted population in the
// e2r6 slot, bond orders, point values and the MBF blocks (Fock matrices
// over the model's orbital functions, their densities at MBF level 2, the
// two-electron and one-centre arrays). The reference MBF vectors start the
// model's orbitals and the MBF values o are its occupations; scf_count is
// the iterate flag, scf_value the density penalty, the MBF values kw, ew
// and q the mode, the occupation width (default when <= 0) and the
// electron-count shift. rows (row_count rows of active_count columns) or
// null for values only. Returns 1 when the model did not converge (the
// derivative rows are then zero), kFitStatusUndefined when the structure has
// no defined orbital response at these parameters (two orbitals of one
// energy; the values are then undefined, the derivative rows zero), else 0.
int32_t qm_evaluate_for_fit(const FitBlocks& values, const FitBlocks* rows, int64_t row_count, const Molecule* m,
                            const ReferenceData& ref, const TrainingMolecule& t, QmData* data,
                            const ParameterEntry* entries, const int32_t* indices, const int32_t* offsets,
                            const int32_t* members, int32_t parameter_count, const int32_t* active,
                            int32_t active_count, int32_t mbf_level, int32_t print);

// Reference electrons of the neutral molecule and the orbital functions
// (set 1) of the model on its atoms; an element without parameters stops
// the run.
void qm_fit_molecule_sizes(int32_t* electrons, int32_t* functions, const Molecule* m, const QmData* data);

}  // namespace kelvane
