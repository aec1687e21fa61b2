// Two-centre block engine of the QM model: blocks between the real solid
// harmonics of two atoms (or one-centre blocks induced by a neighbour),
// built in the bond frame from radial pair functions and turned into the
// molecular frame, with exact first and second derivatives in d = X_A - X_B.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// Builds the block T of (lb+1)^2 rows by (la+1)^2 columns (la, lb <= 3) for
// one derivative order: one block for order 0, three (x, y, z) for order 1,
// six (xx, xy, yy, xz, yz, zz) for order 2, (la+1)^2 (lb+1)^2 doubles apart.
// layout 1 stores T row-major, -1 its transpose.
//
// mode 1: two-centre block, columns the functions of A, rows those of B;
//         entries per shell pair (lB outer, lA = 0..la inner) one per |m|.
// mode 0: symmetric one-centre block on A (la = lb) induced by B; shell
//         pairs lA <= lB, mirrored; entries one per multipole order.
// mode -1: rectangular one-centre block between two function sets of A.
// Exponent tables hold (exponent, scale) per shell; with a column table and
// a first entry of non-zero mean the pair's exponent scale and scale combine
// the shells' values (modes 0, -1 with the neighbour pair). Returns at once
// for la < 0 or lb < 0. The atoms must be at different positions.
void qm_build_twocentre_block(double* out, const double* xa, const double* xb,
                              const QmPairFunction* entries, const double* column_exponents,
                              const double* row_exponents, const double* neighbour, double rc,
                              int32_t la, int32_t lb, int32_t mode, int32_t layout, int32_t order);

// Zero block of (l2+1)^2 rows by (l1+1)^2 columns with values[l] on the
// diagonal of every function of shell l <= min(l1, l2).
void qm_fill_onecentre_diagonal_block(double* out, const double* values, int32_t l1, int32_t l2);
// out[k] = values[l] for every function k of shell l = 0..L.
void qm_expand_shell_values(double* out, const double* values, int32_t l);

// Prints the largest deviations of the analytic first and second derivative
// blocks from central differences (step 1e-4 on X_A) of the value and first
// derivative blocks: "H%c: max=" and "H%c%c: max=" lines, each with the
// analytic block, "diff:" and the deviations. Exponent scales are 1.
void qm_test_twocentre_block_derivatives(const double* xa, const double* xb, const QmPairFunction* entries,
                                         double rc, int32_t la, int32_t lb, int32_t mode);

}  // namespace kelvane
