// Orbital-centroid domains: for one orbital given as coefficients over
// atom-centred functions, a centre X and a smooth weight per atom (1 within
// r - h of the centre, 0 from r on), with the first and second derivatives
// of the weights and of the centre with respect to the coefficients.
//
// The centre is the population centroid of the orbital, or (with a start
// centre) the self-consistent centre X = sum w_A(X)^2 p_A R_A / sum
// w_A(X)^2 p_A, found by trust-region Newton steps on |F|^2/2 with F(X) =
// X - Xc(X) and differentiated implicitly. Atom A owns the coefficients
// offsets[A] .. offsets[A+1]-1; p_A is the sum of their squares.
#pragma once

#include <cstdint>

namespace kelvane {

// The output arrays of one domain computation, Nc = offsets[n] doubles per
// array, each filled per coefficient with its atom's value (those marked
// "x c" multiplied by the coefficient). Groups are given or null together:
// (weight_gradient, centre_derivative), (plain_weight_gradient,
// plain_centre_derivative) and the second-order group from weight_hessian
// to centre_cross_i.
struct QmDomainArrays {
  double* weights = nullptr;                  // 1: w_A (always written)
  double* weight_gradient = nullptr;          // 3: dw_A/dX_k x c
  double* centre_derivative = nullptr;        // 3: 2 dX_k/dp_A x c (= dX_k/dc)
  double* plain_weight_gradient = nullptr;    // 3: dw_A/dX_k
  double* plain_centre_derivative = nullptr;  // 3: 2 dX_k/dp_A
  double* weight_hessian = nullptr;           // 9 (array 3a + b): d2w_A/dX_a dX_b x c
  double* second_order_centre = nullptr;      // 3: 2 y_A x c
  double* weight_square = nullptr;            // 1: 2 s_A x c
  double* residual_derivative = nullptr;      // 3: 2 e_A x c
  double* centre_cross_c = nullptr;           // 9 (array r + 3 l): 2 C_A[r][l] x c
  double* centre_cross_i = nullptr;           // 9 (array r + 3 l): 2 I_A[r][l] x c
  double* mask = nullptr;                     // 1: 1 where w_A > 0, else 0
};

// Returns 0 when the centre search converged (always 0 without a centre),
// -1 otherwise; the outputs are written in both cases. With initialise the
// search starts at the most populated atom and prints its steps.
int32_t qm_compute_orbital_domains(const QmDomainArrays& out, const double* coefficients, double* centre,
                                   const double* positions, const int32_t* offsets, double r, double h, int32_t n,
                                   int32_t initialise);
// The first-order subset (weights, and the two arrays x c), no print.
int32_t qm_compute_orbital_domains_first(double* weights, double* weight_gradient, double* centre_derivative,
                                         const double* coefficients, double* centre, const double* positions,
                                         const int32_t* offsets, double r, double h, int32_t n);
// One atom's weight at X with its gradient and packed Hessian (xx, yx, yy,
// zx, zy, zz) when asked.
void qm_eval_domain_weight(double* weight, double* gradient, double* hessian, const double* X, const double* R,
                           double r, double h);
// The population centroid (into X), its weights and the domain derivatives
// x_A = (R_A - X)/P and y_A = -2 x_A/P; s_A = 1 when y is asked for.
void qm_eval_centroid_weights(double* X, double* weights, double* gradients, double* hessians, double* x, double* y,
                              double* s, const double* positions, const double* populations, double r, double h,
                              int32_t n);
// F(X) = X - Xc(X); the Jacobian rows (row j = dF/dX_j) and the second
// derivatives (six packed pairs of 3-vectors) when asked.
void qm_eval_domain_residual(double* F, double* jacobian, double* second, const double* X, const double* positions,
                             const double* populations, double r, double h, int32_t n);
// The self-consistent centre from X (in/out) and its derivatives: x_A (3 n);
// with y the second-order group y_A (3 n), s_A (n), e_A (3 n), C_A and I_A
// (9 n, [r][l] at 9 A + 3 r + l). Returns 0 or -1.
int32_t qm_find_domain_centre(double* weights, double* gradients, double* hessians, double* x, double* y, double* s,
                              double* e, double* C, double* I, double* X, const double* positions,
                              const double* populations, double r, double h, int32_t n, int32_t print);
// At a given centre: weights with derivatives, e_A = dF/dp_A, q_A, s_A =
// w_A^2 and B_A[j][k] = d2F_k/dX_j dp_A (9 n).
void qm_eval_centre_weights(double* weights, double* gradients, double* hessians, double* e, double* q, double* s,
                            double* B, const double* X, const double* positions, const double* populations, double r,
                            double h, int32_t n);
void qm_eval_centre_weights_first(double* e, double* q, double* s, double* B, const double* X,
                                  const double* positions, const double* populations, double r, double h, int32_t n);
int32_t qm_find_domain_centre_first(double* weights, double* gradients, double* x, double* X,
                                    const double* positions, const double* populations, double r, double h,
                                    int32_t n);

// Self-tests: analytic derivatives against central differences, printed.
// Each returns the largest difference it printed a maximum for.
double qm_test_orbital_domains(const double* coefficients, const double* centre, const double* positions,
                               const int32_t* offsets, double r, double h, int32_t n);
double qm_test_domain_residual(const double* X, const double* positions, const double* populations, double r,
                               double h, int32_t n);
double qm_test_centre_weights_first(const double* X, const double* positions, const double* populations, double r,
                                    double h, int32_t n);
double qm_test_domain_centre(const double* X, const double* positions, const double* populations, double r, double h,
                             int32_t n);
double qm_test_centre_weight_second(const double* X, const double* positions, const double* populations, double r,
                                    double h, int32_t n);

}  // namespace kelvane
