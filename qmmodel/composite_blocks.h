// Composite blocks of the QM model through a third atom: products of
// two-centre blocks with exact derivatives by the product rule. Derivatives
// over two position vectors U and V: order 1 gives six outputs (U then V),
// order 2 twenty-one (six packed UU, nine mixed UV at 6 + 3b + a for U_a and
// V_b, six packed VV).
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// P = T_AC^T W T_BC ((lb+1)^2 rows, (la+1)^2 columns), T_XC built with X
// first and C second in the given modes; W the expanded per-shell weights
// of C (null: 1). U = X_A, V = X_B.
void qm_build_block_via_third_atom(double* out, const double* xa, const double* xb, const double* xc,
                                   const QmPairFunction* entries_ac, const QmPairFunction* entries_bc,
                                   const double* weights_c, const double* exp_a, const double* exp_b,
                                   const double* exp_c, double rc_ac, double rc_bc, int32_t la, int32_t lb,
                                   int32_t lc, int32_t mode_ac, int32_t mode_bc, int32_t order);
// One-centre block on O of the loop O -> P -> Q -> O: T_OQ^T T_PQ T_OP, all
// three in mode 1 without exponent tables. U = X_P, V = X_Q.
void qm_build_triangle_block(double* out, const double* xp, const double* xq, const double* xo,
                             const QmPairFunction* entries_op, const QmPairFunction* entries_oq,
                             const QmPairFunction* entries_pq, double rc_pq, double rc_op, double rc_oq, int32_t lp,
                             int32_t lq, int32_t lo, int32_t order);
// E = sum over A's functions of v_B w v_C, v_X the one-row mode -1 block on A
// induced by the neighbour X. U = X_B, V = X_C.
void qm_eval_three_centre_energy(double* out, const double* xb, const double* xc, const double* xa,
                                 const QmPairFunction* entries_ab, const QmPairFunction* entries_ac,
                                 const double* weights_a, const double* neighbour_b, const double* neighbour_c,
                                 const double* exp_a, double rc_ab, double rc_ac, int32_t la, int32_t order);

}  // namespace kelvane
