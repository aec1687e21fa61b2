// Boys values for the lane tables of the default arithmetic, eight arguments
// at a time with every operation lane-wise.
#pragma once

#include <cstdint>

namespace kelvane {

// out as prim_boys_function_lanes: argument 8 b + r has value n at
// out[8 (b (m + 1) + n) + r] = c sqrt(s) (-2s)^n F_n(s R2), and the lanes
// past count in the last block of eight hold zeros (m <= 40; count <= 0
// writes nothing). The same branches as prim_boys_function (a table value of
// order m and the downward recursion where 2m + 36 > T, the asymptotic form
// elsewhere), but every step in vector lanes, and the table value of the
// orders up to 8 from rows of their own: the Taylor polynomial of degree 6
// about the nearest of the points i / 32, with exp(-T) from the same point;
// above 8, prim_boys_function's table polynomial with exp(-T) from a
// polynomial of the reduced argument. The recursion multiplies by the
// rounded reciprocals of n - 1/2; the polynomials, the reduction and the
// recursion's steps T x + e by fused multiply-adds. The values of the orders
// up to 8 lie within 2e-15 of the true ones (prim_boys_function's within
// 3e-14), those above 8 within a few units in the last place of
// prim_boys_function's. Forms: 0 plain,
// 1 AVX2, 2 AVX-512 (a form the processor lacks runs as the widest it has);
// every form gives the same bits.
void prim_boys_vector_lanes(int form, double* out, const double* R2, const double* s, const double* c, int count,
                            int m);

// The same values in rows, out[k stride + n] for argument k, the same bits
// as its lane of prim_boys_vector_lanes holds: up to four arguments one
// after another by a lane's operations in plain registers (the vector set-up
// would cost more than it saves), more in blocks of eight lanes copied to
// the rows. count <= 0 writes nothing.
void prim_boys_vector_rows(double* out, int64_t stride, const double* R2, const double* s, const double* c,
                           int count, int m);

// The widest form of prim_boys_vector_lanes the processor has.
int prim_boys_vector_lanes_best_form();

}  // namespace kelvane
