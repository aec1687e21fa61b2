// Damping functions f_n(x) = 1 - e^-x sum_{k=0..n} x^k/k! (the regularised
// lower incomplete gamma function P(n+1, x)) with their derivatives, the
// variant whose exponential is cut smoothly to zero at a finite distance, and
// the column-name lookup of the model-file readers.
#pragma once

#include <cstdint>

namespace kelvane {

// out[0] = f_n(x), out[1..order] its first to third derivatives in x
// (f' = t_n, f'' = t_(n-1) - t_n, f''' = t_(n-2) - 2 t_(n-1) + t_n with
// t_k = e^-x x^k/k!). For x <= (n+1)/2 the value is the tail series
// t_(n+1) + t_(n+2) + ... (at most up to t_1023), free of cancellation.
// x >= 0, n >= 0, order 0..3. Returns the number of series terms formed.
int32_t mm_eval_damping(double* out, double x, int32_t n, int32_t order);
double mm_eval_damping_value(double x, int32_t n);

// out[0] = 1 - S_n(a) E(a), out[1], out[2] its first and second derivatives
// in a, E the exponential cut off at b (vec_exp_cutoff_wide) and S_m the
// partial exponential series; order 0..2 (at most out[0..2] are written).
void mm_eval_damping_cutoff(double* out, double a, double b, int32_t n, int32_t order);

// Prints the self-test line of f_n at x against central differences.
void mm_test_damping_derivatives(double x, int32_t n);

// Index of the first of `count` names of `width` characters whose first
// `width` characters equal name (as strncmp), else -1.
int32_t mm_find_column_name(const char* names, const char* name, int32_t width, int32_t count);

}  // namespace kelvane
