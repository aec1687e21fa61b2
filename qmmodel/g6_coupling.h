// The "ag6" coupling of the QM model (models 2 and 3): a damped r^-6 term
// between the set-1 functions of different atoms, one value per shell pair,
// stored as a packed symmetric matrix R over the set-1 functions (zero atom
// diagonal blocks). The SCF couples the density with R through
// qm_add_diagonal_coupling and qm_add_elementwise_coupling (eri_builds.h).
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

void qm_build_g6_matrix(double* R, const double* xyz, const int32_t* z, QmData* data, int32_t n);
// w: the "b" coefficient of the shell of every set-1 function.
void qm_fill_g6_weights(double* w, const int32_t* z, QmData* data, int32_t n);
// gradient (3N) += d/dR of sum over the stored elements of R times W.
void qm_add_g6_gradient(double* gradient, const double* W, const double* xyz, const int32_t* z, QmData* data,
                        int32_t n);

}  // namespace kelvane
