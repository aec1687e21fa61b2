// A density-only model of dispersion (PRINT VDW): double integrals over all
// pairs of points of the second molecular grid of the kernel
// sqrt(rho) sqrt(rho') / (sqrt(rho) + sqrt(rho')), with a cut-off factor
// p = exp(-x^4), x = kappa |grad rho|^2 / rho^(7/3), that switches off the
// density tails. Printed: the electrons on the grid N and inside the cut-off
// N', the C6 coefficient exactly and with the kernel replaced by
// (rho rho')^(1/4) / 2, and the damped dispersion energy E6 of the
// molecule's own density.
#pragma once

#include <cstdint>

namespace kelvane {

// All nodes together. Records: "Molecule", the fitting basis and "Grid";
// on the master the reference (partition) fit vector and the alpha and beta
// fit vectors. Prints the "r>" lines and N, N', C6, C6', E6.
void prop_c6_six_dimensional(const char* molecule, const char* fit_basis, const char* grid, const char* reference,
                             const char* alpha, const char* beta);

// The sums of M points (coordinates, weights, values rho, d rho/dx, d/dy,
// d/dz per point), master's arrays broadcast; E6, C6 = {C6, C6'} and
// N = {N, N'} on the master. All nodes together.
void prop_c6_six_dimensional_integral(double* E6, double* C6, double* N, const double* coordinates,
                                      const double* weights, const double* values, int32_t M);

// The damped kernel (Phi_n(b R^2) - b R^2 Phi_n'(b R^2) / (k - 1.5)) / R^(2k),
// Phi_n the damping function of order n; 0 for R <= 0.
void prop_c6_damped_kernel(double* value, double R, double b, int32_t k, int32_t n);

// The pair sums of the points this node takes (outer index i with
// i mod nodes = node), over j < i: c6 += a_i a_j h_ij (plus the self term
// a_i^2 s_i / 4), e6 -= a_i a_j h_ij D(R_ij^2), h_ij = s_i s_j / (s_i + s_j),
// D the order-4 damped kernel of b = 1, k = 3 in closed form (one
// exponential per pair). Points as separate arrays: x, y, z, s = sqrt(rho),
// a = w p, all points significant.
void prop_c6_pair_sums(const double* x, const double* y, const double* z, const double* s, const double* a,
                       int64_t n, int32_t node, int32_t nodes, double* c6, double* e6);

}  // namespace kelvane
