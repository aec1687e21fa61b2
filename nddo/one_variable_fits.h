// Fits of functions of one distance r by an exponential times a polynomial,
// with the exponent and the linear coefficients both optimised by weighted
// least squares (sum_i w_i (y_i - model(r_i))^2), and the orthogonal
// polynomials the NDDO fits use.
//
// Laguerre family: nsets data sets on common distances, each with its own
// values and weights (set j at j npoints), one common exponent a, basis
// exp(-a r) L_k^(2)(2 a r); coefficients nsets rows of nbasis.
// Two-centre function family: data sets on common distances and weights
// (values set after set), fitted in the shifted basis
// exp(-a (r - shift)) L_k^(alpha)(2 a (r - shift)) after removing the tail
// q a^m F_(m-1)(a r) from set 0 (q != 0, m >= 1); coefficients returned as
// monomials: model_j = exp(-a r) sum_k c_jk r^k.
//
// Packed coefficient triangles: row j (j = 0..n) holds j + 1 coefficients in
// ascending powers and starts at j(j+1)/2.
#pragma once

#include <cstdint>

namespace kelvane {

// P_0(x) .. P_n(x).
void nddo_legendre_values(double* p, double x, int32_t n);
void nddo_legendre_coefficients(double* T, int32_t n);
// exp(-x/2) L_k^(alpha)(x), k = 0..n.
void nddo_laguerre_functions(double* f, double x, int32_t alpha, int32_t n);
// Rows of L_j^(alpha)(scale (r - shift)) in ascending powers of r.
void nddo_laguerre_coefficients(double* T, double shift, double scale, int32_t alpha, int32_t n);
// F_n(x) = (1/n!) integral_0^1 t^n exp(-x t) dt; n = -1 gives 1 - exp(-x).
double nddo_scaled_incomplete_gamma(double x, int32_t n);
// Inverse of a packed normal matrix: through its Cholesky factor when every
// pivot is at least 1e-10 of the largest diagonal element, otherwise through
// its eigenpairs with every eigenvalue by its absolute value; unit_diagonal
// scales to a unit diagonal first.
void nddo_normal_matrix_inverse(double* N, int32_t n, bool unit_diagonal);

// ------------------------------------------------------------ Laguerre family
// One set at a fixed exponent; gradient (may be null) is half the derivative
// of the error with respect to a.
void nddo_fit_laguerre_coefficients(double* error, double* gradient, double* coefficients, const double* values,
                                    const double* weights, const double* distances, double a, int32_t npoints,
                                    int32_t nbasis);
// Newton iteration on the common exponent (at most 16 passes; a negative
// tolerance fits once at the given exponent).
void nddo_optimise_laguerre_exponent(double* errors, double* exponent, double* coefficients, const double* values,
                                     const double* weights, const double* distances, int32_t npoints, int32_t nbasis,
                                     int32_t nsets, double tolerance);
// Newton runs from nscan + 1 starts between amin and amax (geometric), the
// smallest total error wins (the earlier start on a tie), then one more run.
// nscan < 0: one run from the exponent passed in.
void nddo_scan_laguerre_exponent(double* errors, double* exponent, double* coefficients, const double* values,
                                 const double* weights, const double* distances, int32_t npoints, int32_t nbasis,
                                 int32_t nsets, int32_t nscan, double amin, double amax, double tolerance);
// Orders nmin, nmin + 1, ... until sqrt(total error) <= target, the gain
// falls to target/4 or nmax is reached; coefficients must hold nsets nmax.
void nddo_fit_laguerre_order(double* errors, double* exponent, double* coefficients, const double* values,
                             const double* weights, const double* distances, int32_t* order, int32_t npoints,
                             int32_t nsets, int32_t nmin, int32_t nmax, int32_t nscan, double amin, double amax,
                             double tolerance, double target);

// ------------------------------------------------- two-centre function family
// Fixed exponent; gradients (may be null) = d error_j / d a, the tail of set 0
// included.
void nddo_fit_function2_coefficients(double* errors, double* gradients, double* coefficients, const double* values,
                                     const double* distances, const double* weights, double a, double shift,
                                     double q, int32_t m, int32_t npoints, int32_t alpha, int32_t nbasis,
                                     int32_t nsets);
void nddo_optimise_function2_exponent(double* errors, double* exponent, double* coefficients, const double* values,
                                      const double* distances, const double* weights, double shift, double q,
                                      int32_t m, int32_t npoints, int32_t nbasis, int32_t nsets);
// Scan and Newton at one order; errors become sqrt(|error_j|).
void nddo_fit_function2(double* errors, double* exponent, double* coefficients, const double* values,
                        const double* distances, const double* weights, double shift, double q, int32_t m,
                        double amin, double amax, int32_t nscan, int32_t npoints, int32_t nbasis, int32_t nsets);
// Orders nmin..nmax until the largest sqrt(|error_j|) <= target; prints one
// line per order and returns the order reached.
int32_t nddo_fit_function2_order(double* errors, double* exponent, double* coefficients, const double* values,
                                 const double* distances, const double* weights, double shift, double q, int32_t m,
                                 double amin, double amax, int32_t nscan, int32_t npoints, int32_t nmin, int32_t nmax,
                                 int32_t nsets, double target);

}  // namespace kelvane
