// Random numbers, the inverse error function, switching functions, smooth
// cut-offs of e^-x and cubic splines.
#pragma once

#include <cstdint>

namespace kelvane {

// A function value and its first three derivatives; only entries 0 .. order
// are written.
using ValueDerivatives = double[4];

// 48-bit linear congruential generator (multiplier 0x2875A2E7B175), one state
// per process starting at 1.  A nonzero seed first replaces the state.
double vec_random_uniform(uint32_t seed);
// A uniform point of the unit n-ball (rejection from the cube), n >= 1.
void vec_random_in_unit_ball(double* v, int32_t n);

// x with erf(x) = y for abs(y) < 1: closed-form estimate and Newton steps.
double vec_inverse_erf(double y);
double vec_inverse_erf_estimate(double y);
// Prints the inverse for y = 1 - e^(-i x), i = 0 .. count, while y < 1.
void vec_inverse_erf_test(double x, int32_t count);

// tanh(sqrt(3) x / (1 - x^2)) on (-1, 1), -1 and +1 outside, with derivatives.
void vec_switching_function(double* out, double x, int32_t order);
// The same function evaluated as a ratio of exponentials.
void vec_switching_function_ratio(double* out, double x, int32_t order);
// Prints the switching function and its derivatives beside central differences.
void vec_switching_function_test();

// e^-x cut smoothly to 0 at xc over a width 1.4825738233405736 (narrow) or
// 3.158310080245582 (wide).
void vec_exp_cutoff_narrow(double* out, double x, double xc, int32_t order);
void vec_exp_cutoff_wide(double* out, double x, double xc, int32_t order);
// exp(-x (1 + d e^(-c/x) / (b - x))) with derivatives up to order 3.
void vec_exp_cutoff_general(double* out, double x, double b, double c, double d, int32_t order);

// Cubic spline through (x_i, y_i), i = 0 .. last, z_i one sixth of the second
// derivatives; linear extrapolation outside the knots.
double vec_spline_value(const double* x, const double* y, const double* z, int32_t last, double t);
// Derivative of the spline at t clamped to [x_0, x_last].
double vec_spline_derivative(const double* x, const double* y, const double* z, int32_t last,
                             double t);

}  // namespace kelvane
