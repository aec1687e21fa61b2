// The exponential of the default arithmetic for the grid kernels: radial
// parts of basis functions and partition weights, many arguments at a time.
// x = (k + r 64 / ln 2) ln 2 / 64 with k an integer and |r| <= ln 2 / 128;
// exp(x) = 2^(k div 64) 2^((k mod 64) / 64) e^r, the middle factor t from a
// table of the 64 correctly rounded powers, e^r - 1 by its Taylor
// polynomial of degree 5 (truncation below 4e-17 relative), the product as
// t + t (e^r - 1), every step a fused multiply-add. Results are within 1 ulp
// of the correctly rounded exponential for -708 <= x <= 709, subnormal
// below, 0 below -745.2 (and for every x < -1000); NaN stays NaN. The
// AVX-512, AVX2 and plain forms give the same bits.
#pragma once

#include <cstdint>

namespace kelvane {

// y[i] = exp(x[i]) for i < n (y may be x); the form for this processor.
void grid_exp(double* y, const double* x, int32_t n);

// The plain form whatever the processor (the tests compare the two).
void grid_exp_plain(double* y, const double* x, int32_t n);

// One form by number, for the tests and benchmarks: 0 plain, 1 four
// arguments to a vector (AVX2), 2 eight (AVX-512). False (nothing done)
// where the processor lacks the form's extension or the vector forms are
// turned off (KELVANE_KERNELS=generic).
bool grid_exp_form(int32_t form, double* y, const double* x, int32_t n);

}  // namespace kelvane
