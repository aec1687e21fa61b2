// Dipole polarizability, first hyperpolarizability and atomic polar tensors
// by finite differences of the energy, dipole and gradient in a homogeneous
// electric field (tasks DIPOLE, DIPOLE1X, DIPOLE1, DIPOLE2).
//
// The energy engine adds the field as +F . mu: the polarizabilities printed
// are therefore minus the usual static ones (alpha = d mu / dF = -alpha_0).
#pragma once

#include <cstdint>

namespace kelvane {

// All nodes. `evaluate` runs one evaluation at the derivative level given
// (the energy engine); level 1 also differentiates the gradient, `mixed`
// displaces the off-diagonal field pairs too (19 evaluations instead of 7).
void prop_numeric_polarizability(int32_t level, int32_t mixed, void (*evaluate)(int32_t level));

// The result blocks: zero-field dipole with the energy first differences g,
// alpha (row i = d mu / dF_i) with w, and beta when given.
void prop_print_polarizability(const double* D0, const double* g, const double* alpha, const double* w,
                               const double* beta);
// " Atomic Polar Tensors:" from DipoleX (entry 3q + i).
void prop_print_polar_tensors(const double* dipole_x, int32_t natoms);
// Each set of elements of beta (element (i, j, c) at 9i + 3j + c) related by
// a permutation of the indices becomes its mean; returns the largest spread.
double prop_symmetrize_third_order(double* beta);
// Each off-diagonal pair of the 3 x 3 matrix becomes its mean; returns the
// largest |a_ij - a_ji|.
double prop_symmetrize_second_order(double* a);

}  // namespace kelvane
