// The one-electron Hamiltonian of the QM model on the sparse path, block by
// block over an atom-pair pattern (block-sparse matrices, general layout:
// block (i, j) holds the functions of atom i in the row set as rows and
// those of atom j in the column set as columns, row-major), and its
// gradient contracted with a density-type matrix of the same pattern.
//
// Set selector: 0 set 1 x set 1 (a symmetric matrix kept as its lower
// triangle, each pair once); > 0 set 1 x set 2; < 0 set 1 x set 3.
// Environment: the neighbours acting on each atom's one-centre block (start
// int[n + 1], neighbour int[m]; the self entry is skipped).
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// Overwrites every block of the pattern: one-centre values on the diagonal
// blocks (zero for set 3), two-centre blocks elsewhere.
void qm_sparse_build_twocentre_blocks(double** blocks, const double* xyz, const int32_t* z, QmData* data,
                                      const int32_t* columns, const int32_t* row_starts, int32_t set, int32_t n);
// Adds the neighbours' change of every atom's one-centre block to its
// diagonal block (rows whose pattern holds the self entry): mixed 0 for
// set 1 x set 1, 1 for set 1 x set 2.
void qm_sparse_add_environment_blocks(double** blocks, const double* xyz, const int32_t* z, QmData* data,
                                      const int32_t* columns, const int32_t* row_starts, const int32_t* environment,
                                      const int32_t* environment_starts, int32_t mixed, int32_t n);
// gradient (3 n) += d/dR of sum D.H over the two-centre blocks (off-diagonal
// blocks twice for set selector 0).
void qm_sparse_add_twocentre_gradient(double* gradient, double** density, const double* xyz, const int32_t* z,
                                      QmData* data, const int32_t* columns, const int32_t* row_starts, int32_t set,
                                      int32_t n);
// gradient (3 n) += d/dR of sum D.H over the environment terms.
void qm_sparse_add_environment_gradient(double* gradient, double** density, const double* xyz, const int32_t* z,
                                        QmData* data, const int32_t* columns, const int32_t* row_starts,
                                        const int32_t* environment, const int32_t* environment_starts, int32_t mixed,
                                        int32_t n);

}  // namespace kelvane
