// Two-electron-type blocks of the QM model on the sparse path, over an
// atom-pair pattern (block-sparse matrices, general layout), and their
// gradients: the damped R^-6 ("ag6") coupling between the set-1 functions
// of two atoms, block (i, j) with the functions of i as rows.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// The set-1 two-electron pair blocks (ii|jj): block (i, j) couples the
// packed function pairs of atom i (rows, the slow index) with those of atom
// j; the diagonal block is atom i's one-centre tensor, eight-fold packed,
// changed by every neighbour of its environment list (the self entry is
// skipped; the lists may be null for a pattern without self entries).
// Overwrites every block of the pattern.
void qm_sparse_build_set1_eri_blocks(double** blocks, const double* xyz, const int32_t* z, QmData* data,
                                     const int32_t* columns, const int32_t* row_starts, const int32_t* environment,
                                     const int32_t* environment_starts, int32_t n);

// gradient (3 n) += d/dR of the sum over the pattern entries of the
// unpacked pair blocks contracted with the unpacked pair-density blocks of
// the same layout (qm_unpack_set1_pair_block).
void qm_sparse_add_set1_eri_gradient(double* gradient, double** density, const double* xyz, const int32_t* z,
                                     QmData* data, const int32_t* columns, const int32_t* row_starts,
                                     const int32_t* environment, const int32_t* environment_starts, int32_t n);
// Unpacks one set-1 pair block (or pair-density block) of entry (i, m) into
// a dense array, first index fastest: the diagonal block into (N1)^4, an
// off-diagonal one into N1(A)^2 N1(B)^2 with A the engine's first atom (the
// lower atomic number, the column atom on a tie). Returns the dense size.
int64_t qm_unpack_set1_pair_block(double* dense, double* block, const int32_t* z, QmData* data, int32_t i, int32_t m);

// The mixed pair blocks (set-1 pairs against mixed set-2/set-1 pairs, the
// mixed pair (a, b) of an atom at b N2 + a): the diagonal block is atom i's
// mixed one-centre tensor, P1(i) x Q(i); block (i, m) is P1(i) x Q(m) (the
// set-1 pair of i slow) followed by P1(m) x Q(i). Overwrites every block.
void qm_sparse_build_mixed_eri_blocks(double** blocks, const double* xyz, const int32_t* z, QmData* data,
                                      const int32_t* columns, const int32_t* row_starts, int32_t n);
// gradient (3 n) += d/dR of the two sub-blocks of every off-diagonal entry,
// each unpacked and contracted with the same sub-block of the pair density
// (the diagonal tensors do not move with the atoms).
void qm_sparse_add_mixed_eri_gradient(double* gradient, double** density, const double* xyz, const int32_t* z,
                                      QmData* data, const int32_t* columns, const int32_t* row_starts, int32_t n);
// Unpacks a sub-block of P1(b) x Q(a) doubles (atom a's mixed pair fast)
// into N2(a) N1(a) N1(b)^2 doubles, first index fastest; returns the count.
int64_t qm_unpack_mixed_pair_block(double* dense, double* block, const int32_t* z, QmData* data, int32_t a,
                                   int32_t b);

// Either kind by a flag (0 set 1, 1 mixed; the environment lists serve set
// 1 only).
void qm_sparse_build_eri_blocks(double** blocks, const double* xyz, const int32_t* z, QmData* data,
                                const int32_t* columns, const int32_t* row_starts, const int32_t* environment,
                                const int32_t* environment_starts, int32_t flag, int32_t n);
void qm_sparse_add_eri_gradient(double* gradient, double** density, const double* xyz, const int32_t* z,
                                QmData* data, const int32_t* columns, const int32_t* row_starts,
                                const int32_t* environment, const int32_t* environment_starts, int32_t flag,
                                int32_t n);

// Overwrites every block: zero on the diagonal, the R^-6 block elsewhere.
void qm_sparse_build_g6_blocks(double** blocks, const double* xyz, const int32_t* z, QmData* data,
                               const int32_t* columns, const int32_t* row_starts, int32_t n);
// gradient (3 n) += d/dR of the sum over the off-diagonal blocks of the
// pattern of block times the density-type block (weight 1).
void qm_sparse_add_g6_gradient(double* gradient, double** density, const double* xyz, const int32_t* z,
                               QmData* data, const int32_t* columns, const int32_t* row_starts, int32_t n);

// The same with the density-type block of entry (i, j) the outer product
// of the diagonals of the one-centre set-1 blocks of i (rows) and j: the
// gradient of the "ag6" coupling between the atoms' diagonal populations.
void qm_sparse_add_g6_diagonal_gradient(double* gradient, double** blocks, const double* xyz, const int32_t* z,
                                        QmData* data, const int32_t* columns, const int32_t* row_starts, int32_t n);

}  // namespace kelvane
