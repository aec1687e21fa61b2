// Reference energies of the QM model that depend only on the atoms'
// reference shell occupations and the parameters: the pair energy ("eb"
// minus the monopole interaction of the shell charges through "gb"), the
// atom repulsion (from the one-centre tensor or its monopole parameters)
// and the three-body term.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// out[0] (order 0), the gradient out[0..2] (order 1) or the packed Hessian
// out[0..5] (order 2) with respect to d = X_A - X_B. aeb_a null: exponent
// scale 1. exp_a null: the monopole entries take exponent scale 1.
void qm_eval_pair_reference_energy(double* out, const double* xa, const double* xb, const QmPairFunction* eb,
                                   const QmPairFunction* gb, const double* aeb_a, const double* aeb_b,
                                   const double* exp_a, const double* exp_b, const int32_t* occ_a,
                                   const int32_t* occ_b, double rc, int32_t la, int32_t lb, int32_t order);
// Subtracts n_A(o) n_B(i) times the screening part of every monopole entry
// of the "gb" list (and its r-derivatives up to the order) from acc[0..order].
void qm_subtract_reference_shell_coulomb(double* acc, const QmPairFunction* gb, const double* exp_a,
                                         const double* exp_b, const int32_t* occ_a, const int32_t* occ_b, double r,
                                         double rc, int32_t la, int32_t lb, int32_t order);
// -sum n_i n_j / (2 (2i+1)(2j+1)) sum [(kk|ll) - (kl|kl)/2] over the
// eight-fold packed tensor (exchange part with the flag).
void qm_eval_atom_reference_eri_energy(double* out, const double* tensor, const int32_t* occ, int32_t l,
                                       int32_t exchange);
// -1/2 sum over l <= i of w n_i n_l g(ii|ll; 0), w = 1 (l = i) or 2.
void qm_eval_atom_reference_monopole_energy(double* out, const double* ga, const int32_t* occ, int32_t l);
// 1/6 sum over j >= m >= b of w n_j n_m n_b h(jj, mm, bb; 0, 0, 0), w = 6, 2
// or 1 for three, two or one different shells.
void qm_eval_atom_reference_three_body_energy(double* out, const double* ha, const int32_t* occ, int32_t l);
// Sum of n_A(k) n_B(j) / (2 (2k+1)(2j+1)) times the diagonal of a packed
// pair-product matrix at f + (LA+1)^2 g.
void qm_eval_pair_reference_exchange_energy(double* out, const double* packed, const int32_t* occ_a,
                                            const int32_t* occ_b, int32_t la, int32_t lb);
// The shell-charge subtraction over one set of shells (canonical
// pair-of-pairs list) with the pair function.
void qm_subtract_reference_shell_coulomb_same_kind(double* acc, const QmPairFunction* list, const double* exps,
                                                   const double* exponent, const int32_t* occ, double r, double rc,
                                                   int32_t l, int32_t order);

// Positions of the canonical entries in the "ga" and "ha" lists (for the
// callers that read single entries): -1 when the list has no such entry.
int32_t qm_onecentre_monopole_position(int32_t i, int32_t l, int32_t lmax);
int32_t qm_three_body_position(int32_t j, int32_t m, int32_t b, int32_t lmax);

}  // namespace kelvane
