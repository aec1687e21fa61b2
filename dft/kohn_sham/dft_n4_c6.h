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
// The point potential (first) and the ten second derivatives of u times
// scale over (rho, d rho/dx, d rho/dy, d rho/dz) in the order rr, rx, ry, rz,
// xx, xy, yy, xz, yz, zz (second); zero for rho <= 1e-20.
void dft_c6_point_second_derivatives(double first[4], double second[10], const double* density, double scale,
                                     const double* params);

// K(r1, r2) with damping order n_damp (callers pass 4).
double dft_c6_pair_kernel(const double* r1, const double* r2, double b, int32_t n_damp);
// K and its gradient with respect to r1.
double dft_c6_pair_kernel_d1(double gradient[3], const double* r1, const double* r2, double b, int32_t n_damp);
// K, its gradient and its second derivatives (xx, xy, yy, xz, yz, zz) with
// respect to r1.
double dft_c6_pair_kernel_d2(double gradient[3], double second[6], const double* r1, const double* r2, double b,
                             int32_t n_damp);

// V_i += sum_(j != i) K_ij U_j over n points (x, y, z separate arrays), the
// pairs (i, j), j < i, numbered i(i-1)/2 + j and dealt to the nodes by their
// number modulo the node count. Damping order 4.
void dft_c6_pair_sum(double* V, const double* U, const double* x, const double* y, const double* z, double b,
                     int64_t n);
// As dft_c6_pair_sum, and gradient (3N) += the explicit pair gradient of
// 1/2 sum_i U_i V_i when the points move with their atoms.
void dft_c6_pair_sum_gradient(double* V, double* gradient, const double* U, const double* x, const double* y,
                              const double* z, const int32_t* atom_of_point, double b, int64_t n);

// V (n rows of m) += sum_j K_ij (row j of U), the same pairs and nodes.
void dft_c6_pair_sum_multi(double* V, const double* U, const double* x, const double* y, const double* z, double b,
                           int64_t n, int32_t m);
// As dft_c6_pair_sum, and dV (n rows of 3 natom) += the explicit
// derivatives dV_i/dX when the points move with their atoms; with `hessian`
// also the explicit second derivatives of 1/2 sum_i U_i V_i added to the
// packed lower triangle (3 natom variables).
void dft_c6_pair_sum_derivatives(double* V, double* dV, const double* U, const double* x, const double* y,
                                 const double* z, const int32_t* atom_of_point, double b, int64_t n, int32_t natom);
void dft_c6_pair_sum_hessian(double* V, double* dV, double* hessian, const double* U, const double* x,
                             const double* y, const double* z, const int32_t* atom_of_point, double b, int64_t n,
                             int32_t natom);

// The term in one SCF iteration: E6 and the C6 value (master), the
// potential matrix added to record fa and, unless closed, to fb.
void dft_add_c6_term(const char* fa, const char* fb, const char* da, const char* db, const char* molecule,
                     const char* basis, const char* grid, const char* weights, const FunctionalDescriptor& f,
                     double* e6, double* c6_value, int32_t closed);
// As dft_add_c6_term without the C6 value, the potential added to "Fa_tmp"
// (and "Fb_tmp"); a null weights record expands the weights afresh.
void dft_add_c6_term_tmp(const char* da, const char* db, const char* molecule, const char* basis, const char* grid,
                         const char* weights, const FunctionalDescriptor& f, double* e6, int32_t closed);
// gradient += dE6/dX (weights and points moving with their atoms).
void dft_add_c6_gradient(const char* gradient, const char* da, const char* db, const char* molecule,
                         const char* basis, const char* grid, const FunctionalDescriptor& f, int32_t closed);

// The second-derivative pieces (points and weights moving with their atoms,
// fixed density matrices): d2E6/dXdY added to the nuclear block of a Hessian
// record; the derivative dP/dX of the potential matrix added to the first
// 3 natom matrices of fax (and, unless closed, fbx); and the change of the
// potential caused by m trial densities (dax, dbx: m matrices each, the
// total change 2 dax closed, dax + dbx otherwise) added to fax (fbx).
void dft_add_c6_hessian(const char* hessian, const char* da, const char* db, const char* molecule, const char* basis,
                        const char* grid, const FunctionalDescriptor& f, int32_t closed);
void dft_add_c6_fock_derivatives(const char* fax, const char* fbx, const char* da, const char* db,
                                 const char* molecule, const char* basis, const char* grid,
                                 const FunctionalDescriptor& f, int32_t closed);
void dft_add_c6_response(const char* fax, const char* fbx, const char* dax, const char* dbx, const char* da,
                         const char* db, const char* molecule, const char* basis, const char* grid,
                         const char* weights, const FunctionalDescriptor& f, int32_t m, int32_t closed);

// Developer checks against central differences (1e-4 bohr, points and
// weights moving with their atoms): the second derivatives against the
// C6 gradient ("H:", "d:", rows and "max=%5.0e" per coordinate, as the
// other Hessian checks), the derivative potential matrices against the
// potential ("Fa(i):", "max=%5.0e", differences); both leave the structure
// and the record store as they found them.
void dft_check_c6_hessian(const char* da, const char* db, const char* molecule, const char* basis, const char* grid,
                          const FunctionalDescriptor& f, int32_t closed);
void dft_check_c6_fock_derivatives(const char* da, const char* db, const char* molecule, const char* basis,
                                   const char* grid, const FunctionalDescriptor& f, int32_t closed, int32_t n);
// The potential matrix against differences of E6 in the elements of a
// closed-shell Da ("F:", then "F(%2d,%2d) = quotient (difference)" per
// packed element); the gradient against differences of E6 ("Ex:", then
// "Ex(%2d) = quotient (difference)"); the response to the m trial densities
// of record dax against differences of the potential along them ("F1(k):"
// with the analytic matrix, then "F1(k): max=%5.0e" and the differences).
void dft_check_c6_potential(const char* da, const char* molecule, const char* basis, const char* grid,
                            const char* weights, const FunctionalDescriptor& f, int32_t n);
void dft_check_c6_gradient(const char* da, const char* db, const char* molecule, const char* basis, const char* grid,
                           const FunctionalDescriptor& f, int32_t closed, int32_t n);
void dft_check_c6_response(const char* da, const char* dax, const char* molecule, const char* basis, const char* grid,
                           const char* weights, const FunctionalDescriptor& f, int32_t n, int32_t m);
// The explicit pair gradient against differences of 1/2 U.V with every
// point of an atom moved ("E=", "Ex:", "Ex(%2d) = analytic (difference)"),
// and the explicit dV/dX and Hessian against differences of V and of the
// pair gradient ("ux:", "Exx:", then per coordinate "ux(%2d): max=%5.0e",
// "ex(%2d):" with the quotient row and "d     :" with the differences).
// Points as x, y, z per point.
void dft_check_c6_pair_gradient(const double* U, const double* coordinates, const int32_t* atom_of_point, double b,
                                int32_t n_damp, int64_t n, int32_t natom);
void dft_check_c6_pair_hessian(const double* U, const double* coordinates, const int32_t* atom_of_point, double b,
                               int32_t n_damp, int64_t n, int32_t natom);
// The pair kernel's second derivatives against differences of its gradient
// ("f%c=", "f%c%c=", "max1=%5.0e max2=%5.0e"), and the point function's
// second derivatives (scale 1e6) against differences of its first
// ("vv: d=", the 4 x 4 matrix, "max=%5.0e", the differences).
void dft_check_c6_pair_kernel(const double* r1, const double* r2, double b, int32_t n_damp);
void dft_check_c6_point_kernel(const double* density, const double* params);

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
