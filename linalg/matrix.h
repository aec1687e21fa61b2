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
// C = beta C + alpha op(A) op(B): la_multiply_fma in the default arithmetic,
// la_multiply_blocked_reference under KELVANE_KERNELS=reference or generic.
void la_multiply_blocked(const double* A, const double* B, double* C, int32_t m, int32_t k,
                         int32_t n, int32_t code_a, int32_t code_b, int32_t code_c,
                         double alpha, double beta);
// The default arithmetic: packed panels and register tiles of fused
// multiply-adds. Per k block of 256 every C element's products are summed in
// k order, one fused multiply-add each from zero, and the sum s goes into C
// as fma(alpha, s, beta C) in the first block (0 for beta 0: C is not read)
// and fma(alpha, s, C) after it, whatever the form (AVX-512, AVX2, plain).
// Operands that share storage with C take the reference multiply.
void la_multiply_fma(const double* A, const double* B, double* C, int32_t m, int32_t k,
                     int32_t n, int32_t code_a, int32_t code_b, int32_t code_c, double alpha,
                     double beta);
// la_multiply_fma for the dense codes -1 and 1 of A, B and C with leading
// dimensions: the distance between the stored rows (code -1) or columns
// (code 1) of op(A), op(B) and C, at least their contiguous ones. Operands
// must not share storage with C (if they do, the result is that of the
// element-by-element order over the storage as it changes). Other codes do
// nothing; beta C for alpha 0 or k < 1 (0 for beta 0).
void la_multiply_fma_strided(const double* A, int64_t lda, const double* B, int64_t ldb,
                             double* C, int64_t ldc, int32_t m, int32_t k, int32_t n,
                             int32_t code_a, int32_t code_b, int32_t code_c, double alpha,
                             double beta);
// la_multiply_fma with both operands read through tables of positions, so
// that an operand scattered over an array is packed for the product where it
// lies (no gathered copy): op(A)(i, l) = A[a_rows[i] + a_depth[l]] (i < m,
// l < k), op(B)(l, j) = B[b_depth[l] + b_columns[j]] (j < n); C dense, m x n,
// code 1 (columns) or -1 (rows), contiguous. The operands must not share
// storage with C. The same bits as la_multiply_fma of the gathered matrices.
// False (C untouched) where it cannot run: no scratch for the panels, or C's
// code is another.
bool la_multiply_fma_mapped(const double* A, const int64_t* a_rows, const int64_t* a_depth,
                            const double* B, const int64_t* b_depth, const int64_t* b_columns,
                            double* C, int32_t m, int32_t k, int32_t n, int32_t code_c,
                            double alpha, double beta);
// la_multiply_fma_mapped with C too read and written through tables:
// C(i, j) at C[c_rows[i] + c_columns[j]] (distinct positions), code_c only
// choosing which of its indices the product runs along fastest (1 i, -1 j).
// The same bits as la_multiply_fma_mapped into a dense C whose elements are
// then copied to those positions. False (C untouched) where it cannot run.
bool la_multiply_fma_mapped_to(const double* A, const int64_t* a_rows, const int64_t* a_depth,
                               const double* B, const int64_t* b_depth, const int64_t* b_columns,
                               double* C, const int64_t* c_rows, const int64_t* c_columns, int32_t m,
                               int32_t k, int32_t n, int32_t code_c, double alpha, double beta);
// Chooses the form of la_multiply_fma: 0 the best for this processor (the
// default), 1 plain, 2 AVX2 (its tile of 8 x 6 or 12 x 4 by the shape of
// C), 3 AVX-512, 4 and 5 AVX2 by the 12 x 4 or the 8 x 6 tile alone. All give
// identical results; false (the choice kept) where the processor or the
// kernel setting lacks the form. For tests and benchmarks.
bool la_multiply_fma_select_form(int32_t which);
// Chooses how la_multiply_fma reaches the rows of the product's tiles (those
// of op(A), or of op(B)^T for a row-major C) where they are stored by
// columns: 0 by the shape (the default), 1 always through packed panels, 2
// always where they lie. All give identical results; for tests and
// benchmarks.
void la_multiply_fma_select_rows(int32_t which);
// The reference arithmetic: every C element receives beta C once, then, k
// block after k block of 64, one dot product of alpha-scaled A values with B
// values in four lane sums combined as (s2 + s0) + (s3 + s1).
void la_multiply_blocked_reference(const double* A, const double* B, double* C, int32_t m,
                                   int32_t k, int32_t n, int32_t code_a, int32_t code_b,
                                   int32_t code_c, double alpha, double beta);
// The same product without the lane tiles of large products: every block by
// the register tile (or the portable kernel).  Gives the same bits; the
// tested reference path.
void la_multiply_blocked_register_tiles(const double* A, const double* B, double* C, int32_t m,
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
// Chooses the reference multiply's micro kernel: 0 the best for this
// processor (the default), 1 the portable one.  Both give identical results; for tests and benchmarks.
void la_multiply_select_kernel(int32_t which);
// Chooses how the reference multiply reaches its operands: 0 C added to in place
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
