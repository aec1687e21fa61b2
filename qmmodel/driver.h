// The QM model theory: one evaluation of the program's fitted QM model for
// the energy engine (theory "QM"), with the orbitals carried from one
// evaluation to the next through the records "Ca"/"Cb" and the orbital file
// of record "scfsave".
#pragma once

#include <cstdint>

namespace kelvane {

// level: the engine's derivative level (2 or more: Hessian, dipole
// derivatives and polarizability); mode 0 for "QM", 2 "QM_N2" and 3 "QM_N3"
// (the sparse engines: at level 0 with print value 101 the check of their
// builders against the dense ones, which ends the run; evaluations stop with
// a message, as this build lacks them); count: the evaluations before this
// one. Writes "Energy", "Gradient", "Dipole" (and "Hessian", "DipoleX",
// "Polariz"), "Ca"/"ea" ("Cb"/"eb" for an open shell), "Nbasis", "closed".
void qm_run_theory(int32_t level, int32_t mode, int32_t count);

}  // namespace kelvane
