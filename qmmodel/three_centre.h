// Three-centre terms of the QM model: the radial forms of a three-centre
// entry in (rho_A, rho_B, q) with q = R (or D = v_A . v_B for the angular
// class), the scalar term of an "ec" entry and the two-centre block
// modulated by a third atom ("fc", "uc").
//
// v_A = X_A - X_C, v_B = X_B - X_C; derivatives over (v_A, v_B): order 1 six
// items (v_A x, y, z, then v_B), order 2 twenty-one (six packed v_A v_A,
// nine cross items 3k + j for v_A component j and v_B component k, six
// packed v_B v_B). Entry fields: w[0..5] = alpha_a, alpha_b, alpha_r, r0_a,
// r0_b, r0_r, w[6..35] the coefficients, kind the class, option the power
// flag.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// Radial forms: value; first[3] (d/drho_A, d/drho_B, d/dq) or null;
// second[6] (AA, AB, BB, Aq, Bq, qq) or null (needs first).
void qm_eval_triple_angular(double* value, double* first, double* second, const QmThreeCentreEntry* e, double rho_a,
                            double rho_b, double q);
void qm_eval_triple_laguerre_legendre(double* value, double* first, double* second, const QmThreeCentreEntry* e,
                                      double rho_a, double rho_b, double q);
void qm_eval_triple_laguerre_product(double* value, double* first, double* second, const QmThreeCentreEntry* e,
                                     double rho_a, double rho_b, double q);
void qm_eval_triple_sech_legendre(double* value, double* first, double* second, const QmThreeCentreEntry* e,
                                  double rho_a, double rho_b, double q);

// The items of the order (1, 6 or 21 doubles); zero for alpha_a <= 0.
void qm_eval_three_centre_term(double* out, const double* xa, const double* xb, const double* xc,
                               const QmThreeCentreEntry* e, int32_t order);
// Mode 1: block between A (columns, shells 0..la) and B (rows, 0..lb)
// modulated by C; mode 0: symmetric block on C (la = lb) induced by A, B.
// Entries per shell pair: (l1+1)(l2+1) + l1 l2 (mode 1) or (l1+1)(l2+1)
// (mode 0). Blocks of the order, (la+1)^2 (lb+1)^2 doubles apart.
void qm_build_twocentre_block_three_body(double* out, const double* xa, const double* xb, const double* xc,
                                         const QmThreeCentreEntry* entries, int32_t la, int32_t lb, int32_t mode,
                                         int32_t order);
// Prints "g%c=..." and " h=..." lines: the Laguerre-Legendre derivatives
// against central differences (step 1e-4).
void qm_test_triple_laguerre_legendre(const QmThreeCentreEntry* e, double rho_a, double rho_b, double r);

}  // namespace kelvane
