// Two-electron-type blocks of the QM model on the sparse path, over an
// atom-pair pattern (block-sparse matrices, general layout), and their
// gradients: the damped R^-6 ("ag6") coupling between the set-1 functions
// of two atoms, block (i, j) with the functions of i as rows.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// Overwrites every block: zero on the diagonal, the R^-6 block elsewhere.
void qm_sparse_build_g6_blocks(double** blocks, const double* xyz, const int32_t* z, QmData* data,
                               const int32_t* columns, const int32_t* row_starts, int32_t n);
// gradient (3 n) += d/dR of the sum over the off-diagonal blocks of the
// pattern of block times the density-type block (weight 1).
void qm_sparse_add_g6_gradient(double* gradient, double** density, const double* xyz, const int32_t* z,
                               QmData* data, const int32_t* columns, const int32_t* row_starts, int32_t n);

}  // namespace kelvane
