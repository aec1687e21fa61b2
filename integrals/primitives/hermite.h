// McMurchie-Davidson Hermite machinery: expansion coefficients of a product of
// two one-dimensional Gaussians, Hermite Coulomb integrals R(t,u,v) and the
// operations on packed Hermite vectors.
#pragma once

#include <cstdint>

namespace kelvane {

// HermiteCoeffTable: E(t; i, j) at t + 46 i + 1058 j, i, j 0..22, t 0..45.
constexpr int kHermiteCoeffStrideI = 46;
constexpr int kHermiteCoeffStrideJ = 1058;
constexpr int kHermiteCoeffTableSize = 24334;

// HermiteCoulombTable: R(t,u,v) at t + 41 u + 1681 v, orders up to 40.
constexpr int kHermiteCoulombStrideU = 41;
constexpr int kHermiteCoulombStrideV = 1681;
constexpr int kHermiteCoulombTableSize = 68921;

// Length of a packed Hermite vector of order L: (L+1)(L+2)(L+3)/6.
constexpr int prim_hermite_length(int L) { return (L + 1) * (L + 2) * (L + 3) / 6; }

// Fills rows (i, j), 0 <= i <= imax, 0 <= j <= jmax, of the coefficients of
// (x-A)^i (x-B)^j exp(-p (x-P)^2) = sum_t E(t; i, j) Lambda_t(x), with four
// explicit zeros above the top order of every row. a_minus_p = A - P,
// b_minus_p = B - P on this axis, p = alpha + beta. The Gaussian prefactor
// exp(-(alpha beta/p)(A-B)^2) is not included.
void prim_hermite_coeffs(double* out, int imax, int jmax, double a_minus_p, double b_minus_p, double p);

// R(t,u,v) for t+u+v <= L (L <= 40) from the starting vector boys[0..L] and
// the centre vector (X, Y, Z); writes exactly the entries of total order <= L.
// boys and centre lie outside the table.
void prim_hermite_coulomb_table(double* out, const double* boys, const double* centre, int L);
// The same through one form of the orders below 8, for tests: 0 plain, 1
// AVX2, 2 AVX-512 (a form the machine lacks falls back to the best it has).
void prim_hermite_coulomb_table_form(int form, double* out, const double* boys, const double* centre, int L);
// Raising steps 9..L on a table that holds the result of steps 1..8.
void prim_hermite_coulomb_extend(double* out, const double* boys, const double* centre, int L);

// out[i] += sum_k coefficients[k] source[index[i] + index[k]], i < count, k < terms.
void prim_gather_combine(double* out, const double* source, const double* coefficients,
                         const int32_t* index, int count, int terms);

// prim_gather_combine for `sets` coefficient vectors at once: set s adds into
// out + s out_stride from coefficients + s coefficient_stride. Every value is
// summed exactly as prim_gather_combine sums it; the source values are
// gathered once for all sets and the sums run over four rows at a time.
void prim_gather_combine_sets(double* out, int64_t out_stride, const double* source, const double* coefficients,
                              int64_t coefficient_stride, int sets, const int32_t* index, int count, int terms);

// prim_gather_combine_sets with the values of odd total order sign-changed
// as if the terms (kGatherOddTerms: the coefficient vectors) or the rows
// (kGatherOddRows: the results) had been parity-flipped, bit for bit what
// flipping the vectors in place, or the added sums, gives.
constexpr int kGatherNoSigns = 0;
constexpr int kGatherOddTerms = 1;
constexpr int kGatherOddRows = 2;
void prim_gather_combine_sets_signed(double* out, int64_t out_stride, const double* source,
                                     const double* coefficients, int64_t coefficient_stride, int sets,
                                     const int32_t* index, int count, int terms, int signs);

// The kernel that prim_gather_combine_sets_signed calls for this shape,
// chosen once by a caller that gathers one shape many times (same arguments
// after `index`, which is not taken), or null when it takes a general path.
using HermiteGatherKernel = void (*)(double* out, int64_t out_stride, const double* source,
                                     const double* coefficients, int64_t coefficient_stride, int sets);
HermiteGatherKernel prim_gather_fixed_kernel(const int32_t* index, int sets, int count, int terms, int signs);

// Coulomb tables of several records at once, one vector lane per record:
// R(t,u,v) of order k = t+u+v <= L (1 <= L <= kHermiteLaneOrders) of lane r
// at r + kHermiteLanes (n(k-1) + (u+v)(u+v+1)/2 + v), from the Boys values
// boys + records[r] boys_stride and the centre vector centres + 3 records[r],
// r < count <= kHermiteLanes (the lanes past count repeat lane 0). Every
// lane's values are bit for bit those of prim_hermite_coulomb_table (the same
// raising steps in the same order). out: kHermiteLanes n(L) doubles on a
// 64-byte boundary.
constexpr int kHermiteLanes = 8;
constexpr int kHermiteLaneOrders = 8;
void prim_hermite_coulomb_lanes(double* out, const double* boys, int64_t boys_stride, const double* centres,
                                const int32_t* records, int count, int L);
// The same tables for records 0 .. count - 1 from lane-major Boys values
// (value m of lane r at boys[kHermiteLanes m + r], m <= L, as
// prim_boys_function_lanes leaves them) and the centre vectors centres + 3 r
// (only those of the count records are read); the lanes past count are not
// to be used.
void prim_hermite_coulomb_lanes_major(double* out, const double* boys, const double* centres, int count, int L);

// The gathers of prim_gather_fixed_kernel from such a table: for r = 0 ..
// count - 1 in turn, adds what the fixed kernel of this shape (standard index
// list) adds from lane r's table with the coefficient vectors at
// coefficients[r], bit for bit; null where there is no fixed kernel.
using HermiteLaneGatherKernel = void (*)(double* out, int64_t out_stride, const double* lanes,
                                         const double* const* coefficients, int64_t coefficient_stride, int sets,
                                         int count);
HermiteLaneGatherKernel prim_gather_lanes_kernel(int sets, int count, int terms, int signs);

// Negates the entries of odd total order k <= min(L, 21) of a packed vector.
void prim_hermite_parity_flip(double* vector, int L);

// Dot products of two packed Hermite vectors of fixed order L = 0..22.
using HermiteDotKernel = double (*)(const double* a, const double* b);
extern const HermiteDotKernel prim_hermite_dot_kernels[23];

// Blocks of such dots in one call: out[r row_stride + c col_stride] = (or +=)
// the dot of a + r a_stride with b + c b_stride, r < rows, c < cols, every
// dot summed as prim_hermite_dot_kernels[L] sums it.
using HermiteDotBlockKernel = void (*)(double* out, int64_t row_stride, int64_t col_stride, const double* a,
                                       int64_t a_stride, int rows, const double* b, int64_t b_stride, int cols);
extern const HermiteDotBlockKernel prim_hermite_dot_block_kernels[23];      // out = dot
extern const HermiteDotBlockKernel prim_hermite_dot_add_block_kernels[23];  // out += dot

double prim_hermite_dot_0(const double* a, const double* b);
double prim_hermite_dot_1(const double* a, const double* b);
double prim_hermite_dot_2(const double* a, const double* b);
double prim_hermite_dot_3(const double* a, const double* b);
double prim_hermite_dot_4(const double* a, const double* b);
double prim_hermite_dot_5(const double* a, const double* b);
double prim_hermite_dot_6(const double* a, const double* b);
double prim_hermite_dot_7(const double* a, const double* b);
double prim_hermite_dot_8(const double* a, const double* b);
double prim_hermite_dot_9(const double* a, const double* b);
double prim_hermite_dot_10(const double* a, const double* b);
double prim_hermite_dot_11(const double* a, const double* b);
double prim_hermite_dot_12(const double* a, const double* b);
double prim_hermite_dot_13(const double* a, const double* b);
double prim_hermite_dot_14(const double* a, const double* b);
double prim_hermite_dot_15(const double* a, const double* b);
double prim_hermite_dot_16(const double* a, const double* b);
double prim_hermite_dot_17(const double* a, const double* b);
double prim_hermite_dot_18(const double* a, const double* b);
double prim_hermite_dot_19(const double* a, const double* b);
double prim_hermite_dot_20(const double* a, const double* b);
double prim_hermite_dot_21(const double* a, const double* b);
double prim_hermite_dot_22(const double* a, const double* b);

}  // namespace kelvane
