// The density-independent reference energy of a structure under the QM
// model, with its gradient and packed Hessian: per-atom constants and
// reference repulsions, pair energies less the shell-charge Coulomb
// interaction, the neighbour change of each atom's reference repulsion,
// and the three-centre "e" terms.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// Sets *energy to 0 and adds the terms: one-centre ones when order_mode >= 0,
// pair ones when order_mode >= -1, three-centre ones always (e-mode != 0).
void qm_eval_reference_energy(double* energy, const double* xyz, const int32_t* z, QmData* data, int32_t n,
                              int32_t order_mode);
// Adds the first derivatives of the pair and three-centre terms (3N).
void qm_eval_reference_gradient(double* gradient, const double* xyz, const int32_t* z, QmData* data, int32_t n);
// Adds their second derivatives to the packed 3N Hessian.
void qm_eval_reference_hessian(double* hessian, const double* xyz, const int32_t* z, QmData* data, int32_t n);

}  // namespace kelvane
