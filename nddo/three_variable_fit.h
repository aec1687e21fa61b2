// Fits of functions of a point triple's three variables t (elliptic angle),
// s (elliptic radius) and r (pair distance) in the form
//   exp(-(2 beta s + alpha r)) sum c_ijk t^i s^j r^k,
// in two stages: for every r slice a fit in t and s in the product basis
// P_k(t) exp(-2 beta s) L_l^(2)(4 beta s) (basis index l lt + k) with one
// common beta, then every coefficient as a function of r in the Laguerre
// family exp(-alpha r) L_m^(2)(2 alpha r); finally converted to monomials.
//
// Grid arrays: values and weights in Mr slices of Ms Mt entries, t fastest
// (index (ir Ms + is) Mt + it); t nodes [Mt], s values [Ms], r values [Mr].
#pragma once

#include <cstdint>

namespace kelvane {

// One point's basis row [lt ls] and (may be null) the row times 2s.
void nddo_two_variable_basis_row(double* row, double* gradient_row, double t, double s, double beta, int32_t lt,
                                 int32_t ls);
// One slice at a fixed beta: error = sum w (v - model)^2; gradient (may be
// null) = sum w (v - model) 2s model, half of d error / d beta.
void nddo_fit_two_variable_coefficients(double* error, double* gradient, double* coefficients, const double* values,
                                        const double* weights, const double* t, const double* s, double beta,
                                        int32_t Mt, int32_t Ms, int32_t lt, int32_t ls);
// Newton iteration on the common beta over nsets slices (values and weights
// advance by Mt Ms per set, coefficients by lt ls).
void nddo_optimise_two_variable_exponent(double* errors, double* beta, double* coefficients, const double* values,
                                         const double* weights, const double* t, const double* s, int32_t Mt,
                                         int32_t Ms, int32_t lt, int32_t ls, int32_t nsets, double tolerance);
// Scan of starting exponents between amin and amax, then Newton.
void nddo_scan_two_variable_exponent(double* errors, double* beta, double* coefficients, const double* values,
                                     const double* weights, const double* t, const double* s, int32_t Mt, int32_t Ms,
                                     int32_t lt, int32_t ls, int32_t nsets, int32_t nscan, double amin, double amax,
                                     double tolerance);
// Loops over lt (outer) and ls (inner) until sqrt(total error) <= target;
// prints "Nt= Ns= e=" per fit. Coefficients must hold nsets ltmax lsmax.
void nddo_fit_two_variable_orders(double* errors, double* beta, double* coefficients, const double* values,
                                  const double* weights, const double* t, const double* s, int32_t* lt, int32_t* ls,
                                  int32_t Mt, int32_t Ms, int32_t nsets, int32_t ltmin, int32_t ltmax, int32_t lsmin,
                                  int32_t lsmax, int32_t nscan, double amin, double amax, double tolerance,
                                  double target);
// norms[l lt + k] = sum over the slice of w phi_kl^2.
void nddo_product_basis_norms(double* norms, const double* weights, const double* t, const double* s, double beta,
                              int32_t Mt, int32_t Ms, int32_t lt, int32_t ls);
// Coefficients of P_i(t) L_j^(2)(4 beta s) L_k^(2)(2 alpha r) (index
// i + nt (j + ns k)) become those of t^i s^j r^k, in place.
void nddo_function3_to_monomials(double* coefficients, double beta, double alpha, int32_t nt, int32_t ns, int32_t nr);
// The staged fit: exponents[0] = beta (start when nscan < 0), exponents[1] =
// alpha out; coefficients [nt ns nr] in monomial form, index i + nt (j + ns k).
void nddo_fit_function3_staged(double* exponents, double* coefficients, const double* values, const double* weights,
                               const double* t, const double* s, const double* r, int32_t* nt, int32_t* ns,
                               int32_t* nr, int32_t Mt, int32_t Ms, int32_t Mr, int32_t ntmax, int32_t nsmax,
                               int32_t nrmax, int32_t nscan, double amin, double amax, double tolerance,
                               double target);

}  // namespace kelvane

namespace kelvane {

// ------------------------------------------- direct fit over point triples
// Basis P_i(t) exp(-2a s) L_j^(2)(4a s) exp(-a r) L_k^(2)(2a r), index
// i + nt (j + ns k), one exponent a; points are NddoPointTriple (A, B, C).
// One triple's basis row and (may be null) the row times (2s + r).
void nddo_function3_basis_row(double* row, double* gradient_row, const double* A, const double* B, const double* C,
                              double a, int32_t nt, int32_t ns, int32_t nr);
// nsets value sets (npoints each) at a fixed a: errors, gradients (may be
// null; half of d error / d a) and coefficients [nsets nt ns nr], returned as
// monomial coefficients with beta = alpha = a.
void nddo_fit_function3_coefficients(double* errors, double* gradients, double* coefficients, const double* values,
                                     const double* points, const double* weights, double a, int32_t npoints,
                                     int32_t nt, int32_t ns, int32_t nr, int32_t nsets);
void nddo_optimise_function3_exponent(double* errors, double* exponent, double* coefficients, const double* values,
                                      const double* points, const double* weights, int32_t npoints, int32_t nt,
                                      int32_t ns, int32_t nr, int32_t nsets, double tolerance);
void nddo_scan_function3_exponent(double* errors, double* exponent, double* coefficients, const double* values,
                                  const double* points, const double* weights, int32_t npoints, int32_t nt,
                                  int32_t ns, int32_t nr, int32_t nsets, int32_t nscan, double amin, double amax,
                                  double tolerance);
// Loops nt (outer), ns, nr (inner); prints "Nt= Ns= Nr= e=" per fit.
// Coefficients must hold nsets ntmax nsmax nrmax.
void nddo_fit_function3_orders(double* errors, double* exponent, double* coefficients, const double* values,
                               const double* points, const double* weights, int32_t* nt, int32_t* ns, int32_t* nr,
                               int32_t npoints, int32_t nsets, int32_t ntmin, int32_t ntmax, int32_t nsmin,
                               int32_t nsmax, int32_t nrmin, int32_t nrmax, int32_t nscan, double amin, double amax,
                               double tolerance, double target);

// ------------------------------------------------------------ diagnostics
// For each index of an na x nb x nc array (first index fastest): its Gram
// matrix over the other two indices ("A(%d):", packed), the eigenvalues
// ascending ("a:") and the eigenvectors as rows ("B:"). Returns the largest
// eigenvalue of each index in top[3] when top is not null.
void nddo_print_tensor_mode_spectra(const double* array, int32_t na, int32_t nb, int32_t nc, double* top = nullptr);

}  // namespace kelvane
