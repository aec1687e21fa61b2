// Overlap, kinetic-energy and moment integrals of one pair of contracted
// shells given as plain arrays (exponents and coefficients of the plain
// primitives, normalisation included), for the model codes that keep their
// own shells.
//
// Output: blocks of (2lb+1) x (2la+1), element (mu of shell b, nu of shell
// a) at mu (2la+1) + nu, block k at k (2la+1)(2lb+1). Order 0: the integrals;
// order 1: only d/dA_x, d/dA_y, d/dA_z; order 2: only the six second
// derivatives xx, xy, yy, xz, yz, zz (A the first centre). A threshold <= 0
// keeps primitive pairs with mu R^2 <= 50.
#pragma once

#include <cstdint>

namespace kelvane {

void oei_overlap_shell_pair(double* out, const double* centre_a, const double* centre_b,
                            const double* exponents_a, const double* exponents_b,
                            const double* coefficients_a, const double* coefficients_b, int32_t count_a,
                            int32_t count_b, int32_t la, int32_t lb, int32_t order, double threshold);

void oei_kinetic_shell_pair(double* out, const double* centre_a, const double* centre_b,
                            const double* exponents_a, const double* exponents_b,
                            const double* coefficients_a, const double* coefficients_b, int32_t count_a,
                            int32_t count_b, int32_t la, int32_t lb, int32_t order, double threshold);

// Ten blocks: 1, x, y, z, xx, yy, zz, xy, xz, yz, moments about A.
void oei_second_moments_shell_pair(double* out, const double* centre_a, const double* centre_b,
                                   const double* exponents_a, const double* exponents_b,
                                   const double* coefficients_a, const double* coefficients_b,
                                   int32_t count_a, int32_t count_b, int32_t la, int32_t lb, double threshold);

}  // namespace kelvane
