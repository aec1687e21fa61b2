// Matrix-vector products, rank updates and packed-matrix utilities.
//
// Storage codes: -1 dense row-major (m rows of n), 1 dense stored transposed
// (n rows of m), 0 packed symmetric (element (i, j), j <= i, at i(i+1)/2 + j).
// Packed complex matrices hold the lower triangle S_ik, k <= i, as complex
// pairs.  Diagonal routines take a row-length code: non-zero is the row length
// of a dense square matrix, 0 means packed.
//
// Rows are processed with the vector kernels (vec_dot, vec_axpy, vec_scale,
// and their complex forms), so their summation orders and the rule that a
// factor 0 stores zeros apply.  Nothing is allocated and nothing is reported.
#pragma once

#include <cstdint>

namespace kelvane {

// ------------------------------------------- matrix-vector, rank updates
// y = beta y + alpha op(A) x.
void vec_matrix_vector(const double* A, const double* x, double* y, int32_t m, int32_t n,
                       int32_t layout, double alpha, double beta);
// Y = A X for a packed symmetric A (n x n) and `count` vectors of n (X and Y
// vector-major, Y must not overlap X), each element summed in twice the
// working precision and rounded once. An inverse fitting metric has elements
// up to 1/lambda_min while A X is of order one: the plain sum would lose
// about lambda_max/lambda_min ulps to cancellation.
void vec_packed_times_vectors_compensated(const double* A, const double* X, double* Y, int32_t n,
                                          int32_t count);
// A = beta A + alpha (x y^T / y x^T / symmetric half-sum), by layout.
void vec_rank_update(double* A, const double* x, const double* y, int32_t m, int32_t n,
                     int32_t layout, double alpha, double beta);
// Complex forms; alpha complex by reference, beta real.
void vec_matrix_vector_hermitian(const double* A, const double* x, double* y, int32_t m,
                                 int32_t n, int32_t layout, const double* alpha, double beta);
void vec_rank_update_hermitian(double* A, const double* x, const double* y, int32_t m,
                               int32_t n, int32_t layout, const double* alpha, double beta);
// layout != 0: A_ij += (x_j + y_i) a; layout 0 (packed): A_ij += (x_i + x_j) a.
void vec_add_pair_sums(double* A, const double* x, const double* y, int32_t m, int32_t n,
                       int32_t layout, double a);

// ------------------------------------------- whole-matrix combinations
// A = a A + b B^T (n x n); A may be B.
void vec_add_transposed(double* A, const double* B, double a, double b, int32_t n);
// A = a A + b B^H (complex n x n); A may be B.
void vec_add_adjoint(double* A, const double* B, double a, double b, int32_t n);
// dense != 0: A (dense) += a B (packed); dense == 0: A (packed) += a sym(B dense).
void vec_add_symmetric_converted(double* A, const double* B, double a, int32_t n, int32_t dense);
void vec_packed_scatter_add(double* A, const double* B, const int32_t* index, double a,
                            int32_t n);
// direction != 0: small = sub-block of big at offset; 0: the reverse.
void vec_packed_subblock_copy(double* big, double* small, int32_t offset, int32_t n,
                              int32_t direction);

// ------------------------------------------- traces and bounds
double vec_trace(const double* A, int32_t n, int32_t dense);
double vec_trace_product(const double* A, const double* B, int32_t n, int32_t layoutA,
                         int32_t layoutB);
double vec_trace_product_hermitian(const double* A, const double* B, int32_t n);
double vec_gershgorin_lower(const double* A, int32_t n);
double vec_gershgorin_upper(const double* A, int32_t n);

// ------------------------------------------- diagonals
void vec_add_to_diagonal(double* A, const double* x, double a, int32_t first, int32_t count,
                         int32_t code);
void vec_get_diagonal(const double* A, double* out, int32_t first, int32_t count, int32_t code);
void vec_shift_diagonal(double* A, double value, int32_t n, int32_t dense);
void vec_packed_shift_diagonal_range(double* A, double value, int32_t first, int32_t count);
void vec_packed_scale_diagonal(double* A, double a, int32_t n);
void vec_packed_zero_diagonal(double* A, int32_t n);
// d_i = sqrt(1/A_ii); A_ij = (d_i d_j) A_ij.
void vec_packed_unit_diagonal(double* A, double* d, int32_t n);

// ------------------------------------------- rows and columns
void vec_scale_rows(double* A, const double* B, const double* d, int32_t L, int32_t rows);
void vec_scale_columns(double* A, const double* B, const double* d, int32_t L, int32_t rows);
void vec_scale_rows_power(double* X, const double* d, int32_t L, int32_t rows, int32_t code);
void vec_add_row_dots(double* y, const double* A, const double* B, int32_t L, int32_t rows);
void vec_add_column_products(double* y, const double* A, const double* B, int32_t L,
                             int32_t rows);
void vec_packed_scale_by_vector(double* A, const double* d, int32_t n);
void vec_scale_by_sums(double* A, const double* d, int32_t m, int32_t n, int32_t layout);

// ------------------------------------------- block additions
void vec_block_axpy(double* M, const double* B, double a, int32_t fc, int32_t fr,
                    int32_t columns, int32_t rows, int32_t L);
void vec_block_axpy_dense(double* M, const double* B, double a, int32_t L, int32_t fc,
                          int32_t fr, int32_t columns, int32_t rows);
void vec_block_axpy_complex(double* M, const double* B, double a, int32_t L, int32_t fc,
                            int32_t fr, int32_t columns, int32_t rows);
// B_rc += a M[(fr + r) L + fc + c] (complex).
void vec_block_axpy_complex_get(const double* M, double* B, double a, int32_t L, int32_t fc,
                                int32_t fr, int32_t columns, int32_t rows);
void vec_block_axpy_strided(double* M, const double* B, double a, int32_t lenK, int32_t lenJ,
                            int32_t firstK, int32_t firstJ, int32_t firstI, int32_t countK,
                            int32_t countJ, int32_t countI, int32_t order);

// ------------------------------------------- packed index operations
void vec_packed_swap_indices(double* A, int32_t p, int32_t q, int32_t n);
void vec_inverse_sqrt_divided_differences(double* out, const double* K, const double* e,
                                          int32_t n, int32_t m);

}  // namespace kelvane
