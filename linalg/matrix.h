// Dense matrix products: the blocked multiply C = beta C + alpha op(A) op(B)
// for every storage code (real, complex, real times complex), the timed
// multiply that shares the inner dimension among the nodes, and the task
// "MULTIPLY" that times it.
//
// Codes of an operand X with R rows and K columns as the product sees it:
//   -1  X[i K + j], stored as written          1  X[j R + i], stored transposed
//    0  packed symmetric (R = K)
//   -2  antisymmetric, strictly lower triangle P stored with diagonal slots:
//       P(i, j) for i > j, -P(j, i) for i < j;   2  its transpose
//   -3 / 3  as -2 / 2 without diagonal slots
// C takes -1, 1, 0, 2 and 3.  Complex operands take -1, 1 (stored as the
// conjugate transpose) and 0 (Hermitian packed).  Complex numbers are pairs
// of doubles; complex factors are passed by reference.
//
// The multiplies keep static work buffers: they are not re-entrant.
#pragma once

#include <cstdint>

namespace kelvane {

// ------------------------------------------------------- blocked multiply
void la_multiply_blocked(const double* A, const double* B, double* C, int32_t m, int32_t k,
                         int32_t n, int32_t code_a, int32_t code_b, int32_t code_c,
                         double alpha, double beta);
// The same product without the lane tiles of large products: every block by
// the register tile (or the portable kernel).  Gives the same bits; the
// tested reference path.
void la_multiply_blocked_reference(const double* A, const double* B, double* C, int32_t m,
                                   int32_t k, int32_t n, int32_t code_a, int32_t code_b,
                                   int32_t code_c, double alpha, double beta);
void la_multiply_complex(const double* A, const double* B, double* C, int32_t m, int32_t k,
                         int32_t n, int32_t code_a, int32_t code_b, int32_t code_c,
                         const double* alpha, const double* beta);
// A real, B and C complex; alpha and beta real.
void la_multiply_real_complex(const double* A, const double* B, double* C, int32_t m,
                              int32_t k, int32_t n, int32_t code_a, int32_t code_b,
                              int32_t code_c, double alpha, double beta);

// Reads a block like vec_block_copy into buffer rows of `padded` doubles; the
// positions columns .. padded-1 of every row are set to zero.
void la_pack_block_padded(const double* M, double* buffer, int32_t row_stride,
                          int32_t column_stride, int32_t layout, int32_t first_column,
                          int32_t first_row, int32_t columns, int32_t rows, int32_t padded);
// Adds one k block: c[j h + i] += la_dot_padded(a row i, b row j, p), the A
// buffer holding h rows and the B buffer w rows of p doubles.
void la_multiply_micro_kernel(const double* a, const double* b, double* c, int32_t h,
                              int32_t p, int32_t w);
// Four lane sums over the indices 0, 1, 2, 3 mod 4, each in index order;
// result (s2 + s0) + (s3 + s1).  p is a multiple of 4.
double la_dot_padded(const double* x, const double* y, int32_t p);
// Chooses the micro kernel: 0 the best for this processor (the default),
// 1 the portable one.  Both give identical results; for tests and benchmarks.
void la_multiply_select_kernel(int32_t which);
// Chooses how the real multiply reaches its operands: 0 C added to in place
// and operands read where they lie whenever their layout allows (the
// default), 1 every C block through a buffer and every operand packed.  Both
// give identical results; for tests and benchmarks.
void la_multiply_select_path(int32_t which);
// c[j h + i] += sum_l conj(a_il) b_jl over `depth` complex elements.
void la_multiply_complex_kernel(const double* a, const double* b, double* c, int32_t h,
                                int32_t depth, int32_t w);
// c[j h + i] += sum_l a_il z_jl (a real, b and c complex).
void la_multiply_real_complex_kernel(const double* a, const double* b, double* c, int32_t h,
                                     int32_t depth, int32_t w);

// ------------------------------------------------------- timed multiply
// Called by all nodes together with the same sizes, codes and factors; A, B
// and C are used on the master only, and the result is valid there.
void la_matrix_multiply(const double* A, const double* B, double* C, int32_t m, int32_t k,
                        int32_t n, int32_t code_a, int32_t code_b, int32_t code_c, double alpha,
                        double beta);

// Task "MULTIPLY": reads group "multiply" from standard input and times the
// multiply for the sizes given there.  Run by all nodes.
void la_multiply_task();

}  // namespace kelvane
