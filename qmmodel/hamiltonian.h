// The model one-electron Hamiltonian H of the QM model over the function
// sets 1 and 2 (one-centre values, two-centre blocks, the neighbour change
// of every one-centre block and the three-centre modulations of the f- and
// u-modes), the first and second derivatives of sum D.H at fixed D, and the
// 3N matrices dH/dR.
//
// Storage: packed lower triangles (element (i, j), j <= i, at i(i+1)/2 + j)
// over the N1 set-1 functions or over all N1 + N2 functions (set-2
// function q at N1 + q); the set-1 by set-2 part alone may be dense, N1
// rows of N2. Blocks on the diagonal of H enter as their symmetric part.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// order_mode >= 0: one-centre values, >= -1: neighbour and two-centre terms;
// three-centre terms always. Each writes its part of M (the rest untouched).
void qm_build_h11(double* M, const double* xyz, const int32_t* z, QmData* data, int32_t n, int32_t order_mode);
// dense != 0: M is N1 x N2; 0: M is the packed H over sets 1 and 2.
void qm_build_h12(double* M, const double* xyz, const int32_t* z, QmData* data, int32_t n, int32_t dense,
                  int32_t order_mode);
void qm_build_h22(double* M, const double* xyz, const int32_t* z, QmData* data, int32_t n, int32_t order_mode);
void qm_build_h(double* M, const double* xyz, const int32_t* z, QmData* data, int32_t n, int32_t order_mode);

// g (3N) += d/dR sum_mn D_mn H_mn. D symmetric, in the form of the part.
void qm_add_h11_gradient(double* g, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n);
void qm_add_h12_gradient(double* g, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n,
                         int32_t dense);
void qm_add_h22_gradient(double* g, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n);
void qm_add_h_gradient(double* g, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n);

// The packed 3N Hessian += the second derivatives of the same sums.
void qm_add_h11_hessian(double* H, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n);
void qm_add_h12_hessian(double* H, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n,
                        int32_t dense);
void qm_add_h22_hessian(double* H, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n);
void qm_add_h_hessian(double* H, const double* D, const double* xyz, const int32_t* z, QmData* data, int32_t n);

// dH/dR for atom 0 (x, y, z), atom 1, ...: 3N matrices `stride` doubles
// apart, added to. The whole form zeroes 3N (N1+N2)(N1+N2+1)/2 doubles
// first. storage 1: dense N1 x N2 mixed matrices; 0: combined packed.
void qm_build_hamiltonian_derivatives(double* mats, const double* xyz, const int32_t* z, QmData* data, int32_t n);
void qm_add_set1_hamiltonian_derivatives(double* mats, const double* xyz, const int32_t* z, QmData* data,
                                         int64_t stride, int32_t n);
void qm_add_mixed_hamiltonian_derivatives(double* mats, const double* xyz, const int32_t* z, QmData* data,
                                          int64_t stride, int32_t n, int32_t storage);
void qm_add_set2_hamiltonian_derivatives(double* mats, const double* xyz, const int32_t* z, QmData* data,
                                         int64_t stride, int32_t n);

}  // namespace kelvane
