// The non-local C6 dispersion term of the four-index Kohn-Sham method:
//   E6 = 1/2 sum_i sum_(j != i) U_i U_j K(|r_i - r_j|),  U_i = w_i u(rho_i, g_i),
// over the points of grid 1 (weights w_i, total density rho_i, g_i the
// squared norm of its gradient), with the damped pair kernel
//   K = -(f4(y) - (2/3) y f4'(y)) / r^6,  y = b r^2,  K = -1/r^6 for y > 48,
// f4(y) = 1 - e^-y sum_(m<=4) y^m/m!. The molecular C6 value is
// -(sum_i U_i)^2. Functionals "APBE6" and "HF6" switch the term on; the
// descriptor holds {c, k, p} (C6KernelParameters) and b.
//
// Point densities: rho, d rho/dx, d rho/dy, d rho/dz. Point potentials:
// V du/drho, 2 V du/dg grad rho.
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;

// u and its derivatives by rho and g: [u, u_r, u_g, u_rr, u_rg, u_gg]
// (order 0 writes [0], order 1 also [1], [2]); zero for rho <= 1e-20.
// params: {c, k, p}; p > 0 the exponential form, p < 0 the rational form
// of power -p, p = 0 c (1 + (k^2 g rho^(-8/3))^4)^(-1/2), each with the
// derivatives of its own value.
void dft_c6_point_derivatives(double out[6], const double* density, const double* params, int32_t order);
// u at one point.
double dft_c6_point_value(const double* density, const double* params);
// The point potential for the scale V.
void dft_c6_point_potential(double out[4], const double* density, double scale, const double* params);

// K(r1, r2) with damping order n_damp (callers pass 4).
double dft_c6_pair_kernel(const double* r1, const double* r2, double b, int32_t n_damp);
// K and its gradient with respect to r1.
double dft_c6_pair_kernel_d1(double gradient[3], const double* r1, const double* r2, double b, int32_t n_damp);

// V_i += sum_(j != i) K_ij U_j over n points (x, y, z separate arrays), the
// pairs (i, j), j < i, numbered i(i-1)/2 + j and dealt to the nodes by their
// number modulo the node count. Damping order 4.
void dft_c6_pair_sum(double* V, const double* U, const double* x, const double* y, const double* z, double b,
                     int64_t n);
// As dft_c6_pair_sum, and gradient (3N) += the explicit pair gradient of
// 1/2 sum_i U_i V_i when the points move with their atoms.
void dft_c6_pair_sum_gradient(double* V, double* gradient, const double* U, const double* x, const double* y,
                              const double* z, const int32_t* atom_of_point, double b, int64_t n);

// The term in one SCF iteration: E6 and the C6 value (master), the
// potential matrix added to record fa and, unless closed, to fb.
void dft_add_c6_term(const char* fa, const char* fb, const char* da, const char* db, const char* molecule,
                     const char* basis, const char* grid, const char* weights, const FunctionalDescriptor& f,
                     double* e6, double* c6_value, int32_t closed);
// gradient += dE6/dX (weights and points moving with their atoms).
void dft_add_c6_gradient(const char* gradient, const char* da, const char* db, const char* molecule,
                         const char* basis, const char* grid, const FunctionalDescriptor& f, int32_t closed);

// results[t] = -(sum_i w_i u_t(rho_i, g_i))^2 for `count` parameter sets at
// params + t stride (the master's sets are used).
void dft_compute_c6_coefficients(const char* da, const char* db, const char* molecule, const char* basis,
                                 const char* grid, const char* weights, double* results, const double* params,
                                 int32_t stride, int32_t count, int32_t closed);
// Print option "C6P": reads group "c6p" (n sets, p = first and last k,
// first and last form selector) and prints "c6>%15.8e %15.8e" per set.
void dft_print_c6_coefficients(const char* da, const char* db, const char* molecule, const char* basis,
                               const char* grid, const char* weights, int32_t closed);

}  // namespace kelvane
