// The diagnostic runs of theory "QM_N3", chosen by the print value of the
// model's controls: 100-199 the density-matrix test bench on the
// one-electron matrix before the iteration, 200-299 the bench after it,
// 300-399 the localized-orbital solver, 400-499 the orbital-rotation test
// and 500-599 the rotation eigensolver, each on the Fock matrix after the
// iteration. A run that is chosen ends the program with status 0.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

enum QmN3Stage : int32_t { kQmN3BeforeIteration = 0, kQmN3AfterIteration = 1 };

struct QmN3DiagnosticInput {
  const double* matrix = nullptr;       // packed, master: H before the iteration, F after it
  const double* one_electron = nullptr;  // packed H (master), the bench's matrix after the iteration
  const double* coordinates = nullptr;  // 3 per atom, bohr
  const int32_t* offsets = nullptr;     // set-1 function offsets, natom + 1
  const QmCtrl* controls = nullptr;
  int32_t occupied = 0;  // alpha electrons
  int32_t natom = 0;
};

// Collective: when the print value selects a run of this stage, runs it and
// ends the program (status 0); otherwise returns at once.
void qm_run_sparse_n3_diagnostic(QmN3Stage stage, const QmN3DiagnosticInput& in);

}  // namespace kelvane
