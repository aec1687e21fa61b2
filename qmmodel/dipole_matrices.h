// The electronic dipole operator of the QM model (x, y, z matrices, block
// diagonal by atom, carrying the electron's negative charge): each function
// has its atom's coordinate on the diagonal, functions of one atom whose l
// differ by one are coupled by the fitted "qa", "q1a" and "q2a" moments.
// Also the charge part of the dipole derivatives.
//
// Matrices: three, `stride` doubles apart; packed over set 1 or over the
// combined numbering (set 2 at N1 + its offset), or dense N1 x N2 for the
// set-1 x set-2 part. Blocks replace what the matrices held there.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// Combined packed matrices; zeroes 3 (N1+N2)(N1+N2+1)/2 doubles first.
void qm_build_dipole_matrices(double* mats, const double* xyz, const int32_t* z, QmData* data, int32_t n);
void qm_set_set1_dipole_blocks(double* mats, const double* xyz, const int32_t* z, QmData* data, int64_t stride,
                               int32_t n);
// dense 1: N1 x N2 matrices; 0: combined packed.
void qm_set_mixed_dipole_blocks(double* mats, const int32_t* z, QmData* data, int64_t stride, int32_t n,
                                int32_t dense);
void qm_set_set2_dipole_blocks(double* mats, const double* xyz, const int32_t* z, QmData* data, int64_t stride,
                               int32_t n);

// derivatives (3N rows of 3: direction, component) += -(population change
// of each atom) on its diagonal; dP: packed density minus the reference
// occupations, over set 1 (set-1 form) or the combined numbering.
void qm_add_charge_dipole_derivatives(double* derivatives, const double* dP, const int32_t* z, QmData* data,
                                      int32_t n);
void qm_add_set1_charge_dipole_derivatives(double* derivatives, const double* dP, const int32_t* z, QmData* data,
                                           int32_t n);

}  // namespace kelvane
