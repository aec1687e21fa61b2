// The outputs of one QM model evaluation and their central-difference
// derivatives with respect to the fitted parameters (2 count + 1
// evaluations), for the parametrisation of the model.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

struct Molecule;

// One entry of a fitted parameter: the double of the parameter block it
// stands for, then the caller's own 48 bytes.
struct QmParameterEntry {
  double* value;
  unsigned char caller[48];
};
static_assert(sizeof(QmParameterEntry) == 56, "QmParameterEntry layout");

// Fitted parameters: parameter i moves the entries of group groups[i], the
// entry numbers from starts[g] up to starts[g + 1] (pointers into one list);
// an entry with a positive sign moves with it, any other against it.
struct QmFittedParameters {
  const QmParameterEntry* entries = nullptr;
  const int32_t* signs = nullptr;
  const int32_t* const* starts = nullptr;
  const int32_t* groups = nullptr;
  int32_t count = 0;
};

// Outputs (the optional ones may be null) and their derivatives: for an
// output of m values, value r's derivative by parameter i at r count + i.
// properties: dipole (3), polarizability (6), "ag6"-weighted population
// (1). matrices: Fock output (per spin), density output (when asked), the
// two-electron and the one-centre output, one after another.
struct QmParameterOutputs {
  double *energy = nullptr, *gradient = nullptr, *dipole_derivatives = nullptr, *hessian = nullptr;
  double *properties = nullptr, *matrices = nullptr, *bond_indices = nullptr, *point_values = nullptr;
  double *d_energy = nullptr, *d_gradient = nullptr, *d_dipole_derivatives = nullptr, *d_hessian = nullptr;
  double *d_properties = nullptr, *d_matrices = nullptr, *d_bond_indices = nullptr, *d_point_values = nullptr;
  // out: nonzero when any evaluation did not converge; kQmResponseUndefined
  // (qmmodel/evaluator.h) when the first evaluation's orbital response is
  // undefined (with soft_response set).
  int32_t* not_converged = nullptr;
};

struct QmParameterRequest {
  const Molecule* molecule = nullptr;
  const double* points = nullptr;
  const double* occupations = nullptr;
  const double* start = nullptr;
  QmData* data = nullptr;
  QmFittedParameters parameters;
  int32_t point_count = 0, fock_length = 0, density = 0, two_electron_length = 0, one_centre_length = 0;
  int32_t closed = 1, iterate = 1, mode = 0, print = 0;
  double width = 0.25, shift = 0.0, penalty = 0.0;
  // Passed on to every evaluation (QmEvalRequest::soft_response).
  int32_t soft_response = 0;
  // 0: the polarizability is not formed (its 6 values and their
  // derivatives stay zero), which spares the self-consistent models a
  // response solve per evaluation when no Hessian is asked for.
  int32_t polarizability = 1;
};

// Step 1e-4 per parameter; the parameter values are restored exactly.
// Without d_energy only the outputs are formed. A first evaluation that does
// not converge leaves the derivatives zero; a displaced one that does not
// converge sets the flag.
void qm_evaluate_parameter_derivatives(const QmParameterOutputs& out, const QmParameterRequest& in);

}  // namespace kelvane
