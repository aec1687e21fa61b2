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

// Packed 3N Hessian += the second derivatives of the same sum at fixed W.
void qm_add_g6_hessian(double* hessian, const double* W, const double* xyz, const int32_t* z, QmData* data,
                       int32_t n);
// For every coordinate (matrix 3k + c, `length` doubles apart, packed over
// set 1) the derivative at fixed densities of the coupling's Fock-type
// contributions: p_kk += sum_l dR_kl D_ll, p_kl += x dR_kl D_kl, and with q
// given q_kl += x dR_kl D2_kl. D is the total density.
void qm_add_g6_fock_derivatives(double* p, double* q, const double* D, const double* D2, const double* xyz,
                                const int32_t* z, QmData* data, int64_t length, int32_t n, double x);

}  // namespace kelvane
