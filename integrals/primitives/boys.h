// Boys function F_n(T) = int_0^1 t^(2n) exp(-T t^2) dt for orders 0..40,
// scaled for the McMurchie-Davidson recursion, from a process-wide table of
// piecewise polynomials built at the first evaluation.
#pragma once

#include <cstdint>

namespace kelvane {

// Process-wide Boys table: 35 intervals [0.1 k^2, 0.1 (k+1)^2] covering
// 0 <= T < 122.5, one degree-12 polynomial in (T - T_k) per order 0..40.
struct BoysTable {
  int needs_build;                  // 1 until the first evaluation built the table
  int32_t interval_index[1225];     // floor(sqrt(i)): interval of trunc(10 T)
  double poly_coefficients[35 * 41 * 13];  // 533 k + 13 n + p: coefficient of (T - T_k)^p
  double expansion_point[35];       // T_k, midpoint of interval k
};
extern BoysTable boys_table;

// out[n] = c sqrt(s) (-2s)^n F_n(s R2), n = 0..m (m <= 40).
void prim_boys_function(double* out, double R2, double s, double c, int m);

// The same values for count arguments: out[k stride + n] for R2[k], s[k],
// c[k], bit for bit what prim_boys_function gives for each (eight arguments
// at a time in vector registers where the machine has AVX-512 or AVX2).
void prim_boys_function_batch(double* out, int64_t stride, const double* R2, const double* s, const double* c,
                              int count, int m);

// The batch through one form, for tests and benchmarks: 0 one call per
// argument, 1 AVX2, 2 AVX-512 (a form the machine lacks falls back to the
// best it has, prim_boys_batch_best_form()).
void prim_boys_function_batch_form(int form, double* out, int64_t stride, const double* R2, const double* s,
                                   const double* c, int count, int m);
int prim_boys_batch_best_form();

// The same values lane-major, as the lane tables take them: argument
// 8 b + r has value n at out[8 (b (m + 1) + n) + r]; the lanes past count in
// the last block of eight hold zeros. Bit for bit prim_boys_function's values;
// in vector lanes where the machine has AVX2 or AVX-512
// (prim_boys_lanes_in_vectors), else one call per argument. The form 0 (one
// call per argument), 1 (AVX2) or 2 (AVX-512) for tests, as for the batch.
void prim_boys_function_lanes(double* out, const double* R2, const double* s, const double* c, int count, int m);
void prim_boys_function_lanes_form(int form, double* out, const double* R2, const double* s, const double* c,
                                   int count, int m);
bool prim_boys_lanes_in_vectors();

// out[n] = c1 sqrt(s) (-2s)^n F_n(s R2) + c2 sqrt(s') (-2s')^n F_n(s' R2),
// s' = s omega2 / (s + omega2): the plain plus the erf-attenuated operator.
void prim_boys_function_attenuated(double* out, double R2, double s, double omega2, double c1,
                                   double c2, int m);

// values[n] = F_n(x), n = 0..m, unscaled, by the series (x >= 0).
void prim_boys_series(double* values, double x, int m);

// Builds boys_table (degree-12 fit on 35 intervals of scale 0.1).
void prim_boys_table_init();

// General builder into caller arrays: N intervals [scale k^2, scale (k+1)^2],
// N^2 interval_index entries, degree d, 41 (d+1) coefficients per interval
// (order n at offset (d+1) n inside the interval block), orders 0..40.
void prim_boys_table_build(double* expansion_point, double* poly_coefficients, int32_t* interval_index,
                           double scale, int N, int d);

}  // namespace kelvane
