// Function sets of the QM model on the atoms of a structure: offsets, counts,
// shell sizes, reference electrons and per-function vectors.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// Fills every output given (null to skip). With set-1 offsets and no set-2
// array the set-2 offsets follow in the same array from entry n on, shifted
// by N1 (2n+1 entries in all).
void qm_lay_out_basis(int32_t* set1, int32_t* set2, int32_t* set3, int32_t* sizes1, int32_t* n1,
                      int32_t* n2, int32_t* n3, int32_t* electrons, const int32_t* atomic_numbers,
                      const QmData* block, int32_t n);
int32_t qm_count_orbital_functions(const int32_t* atomic_numbers, const QmData* block, int32_t n);
int32_t qm_list_shell_sizes(int32_t* out, const int32_t* atomic_numbers, const QmData* block,
                            int32_t n);
void qm_fill_reference_occupations(double* out, const int32_t* atomic_numbers,
                                   const QmData* block, int32_t n);
void qm_fill_onecentre_diagonal(double* out, const int32_t* atomic_numbers, QmData* block,
                                int32_t n);
void qm_fill_set3_diagonal(double* out, const int32_t* atomic_numbers, QmData* block, int32_t n);
void qm_average_groups(double* out, const double* in, const int32_t* lengths);
void qm_apply_reciprocal_one_plus(double* x, double* v, int32_t n);

}  // namespace kelvane
