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

// The one-centre dipole operator D_k of every atom (set 0: set 1 x set 1
// with the atom's position on the diagonal, the position operator; set 1:
// set 1 x set 2, the "q1a" moments only) on one diagonal block per atom
// (blocks[i], rows of set 1). direction 0: block_i += -F_k D_k (a uniform
// field F); direction 1: F_k -= sum of D_k * block_i element-wise (the
// caller presets F and reads the dipole contraction).
void qm_sparse_apply_dipole_blocks(double** blocks, double* field, const double* xyz, const int32_t* z,
                                   QmData* data, int32_t set, int32_t n, int32_t direction);
// N_i = trace of atom i's set-1 block. With a field: out[3 i + k] -= N_i F_k
// (the field's gradient term); without: the diagonal of the atom's 3 x 3
// block of dipole derivatives, out[9 i + 4 k], drops by N_i.
void qm_sparse_subtract_population_terms(double* out, double** blocks, const double* field, const int32_t* z,
                                         QmData* data, int32_t n);

}  // namespace kelvane
