// Storage codes, block movers and the vector kernels.
//
// Matrices live in plain arrays of doubles; complex numbers are pairs of
// doubles (real part first).  A symmetric n x n matrix is packed as its lower
// triangle row after row, element (i, j), j <= i, at i(i+1)/2 + j.  Antisymmetric
// matrices keep their strictly lower triangle either in the same slots (zero
// diagonal slots) or at i(i-1)/2 + j; Hermitian matrices keep their lower
// triangle as complex numbers.
//
// MatrixLayout codes for the block movers (r, c: row and column of the whole
// matrix M):
//    1  M[r * row_stride + c]        (rows one after another)
//   -1  M[c * column_stride + r]     (columns one after another; complex: conjugate)
//    0  packed symmetric / Hermitian
//    2  antisymmetric with diagonal slots: +P(r,c) below, -P(c,r) above, 0 diagonal
//   -2  as 2 with every sign reversed
//    3 / -3  as 2 / -2 without diagonal slots
//
// The kernels allocate nothing, keep no state and report no error; a count of
// zero or less is an empty vector.  Reductions use fixed summation orders so
// that results are reproducible bit for bit:
//   S   one running sum in index order;
//   G4  head of n mod 4 terms summed in order, then groups of four summed
//       left to right, each group sum added to the total;
//   P4  four partial sums s0..s3 (head term k into s_k, then term r+4g+k into
//       s_k), result (s2 + (s0 + s1)) + s3.
#pragma once

#include <cstdint>

namespace kelvane {

// ------------------------------------------------------------ block movers
// Direction 0 writes the dense block B (rows x columns, row-major) into M;
// any other direction reads the block of M into B.
void vec_block_copy(double* M, double* B, int32_t row_stride, int32_t column_stride,
                    int32_t layout, int32_t first_column, int32_t first_row, int32_t columns,
                    int32_t rows, int32_t direction);
// Complex form: layout codes 1, -1 and 0 only.
void vec_block_copy_complex(double* M, double* B, int32_t row_stride, int32_t column_stride,
                            int32_t layout, int32_t first_column, int32_t first_row,
                            int32_t columns, int32_t rows, int32_t direction);

// ------------------------------------------------ fill, copy, convert, swap
void vec_fill(double* x, double value, int64_t n);
void vec_fill_complex(double* z, const double* value, int32_t n);
void vec_add_scalar(double* x, double value, int32_t n);
// Copies, swaps, gathers and scatters move 8-byte elements unchanged.
void vec_copy(double* dst, const double* src, int64_t n);
void vec_copy(int64_t* dst, const int64_t* src, int64_t n);
void vec_copy_complex(double* dst, const double* src, int32_t n);
// z_i = (x_i, 0), from the last element down: x may start at the address of z.
void vec_real_to_complex(double* z, const double* x, int32_t n);
void vec_complex_real_part(double* x, const double* z, int32_t n);
void vec_conjugate(double* z, int32_t n);
void vec_swap(double* x, double* y, int32_t n);
void vec_swap(int64_t* x, int64_t* y, int32_t n);
void vec_swap_int(int32_t* x, int32_t* y, int32_t n);

// ------------------------------------------------ scaling, element-wise
// a == 0 (either sign) stores zeros, clearing NaN and infinite elements.
void vec_scale(double* x, double a, int64_t n);
// a == 0 + 0i stores zeros; a == 1 + 0i writes nothing.
void vec_scale_complex(double* z, const double* a, int32_t n);
void vec_divide_shifted(double* y, const double* x, const double* d, double shift, int64_t n);
void vec_multiply_elementwise(double* y, const double* x, const double* z, int64_t n);
void vec_multiply_add_elementwise(double* y, const double* x, const double* z, int64_t n);
void vec_scale_complex_elementwise(double* w, const double* z, const double* r, int32_t n);

// ------------------------------------------------ axpy family
void vec_axpy(double* y, const double* x, double a, int64_t n);
// vec_axpy and vec_dot one element at a time (the tested references: the
// two take four elements per vector operation where the machine has AVX2,
// with the same values bit for bit).
void vec_axpy_reference(double* y, const double* x, double a, int64_t n);
double vec_dot_reference(const double* x, const double* y, int64_t n);
void vec_axpy_scatter(double* y, const double* x, const int32_t* index, double a, int32_t n);
void vec_axpy_complex(double* y, const double* x, const double* a, int32_t n);
void vec_axpy_complex_real(double* y, const double* x, double a, int32_t n);
void vec_axpy_strided(double* y, const double* x, double a, int32_t n, int32_t sy, int32_t sx);

// ------------------------------------------------ gathers and scatters
void vec_gather(double* y, const double* x, const int32_t* index, int32_t n);
void vec_gather(int64_t* y, const int64_t* x, const int32_t* index, int32_t n);
void vec_scatter(double* y, const double* x, const int32_t* index, int32_t n);
void vec_scatter(int64_t* y, const int64_t* x, const int32_t* index, int32_t n);
void vec_gather_rows(double* Y, const double* X, const int32_t* index, int32_t L, int32_t count);
void vec_gather_rows(int64_t* Y, const int64_t* X, const int32_t* index, int32_t L,
                     int32_t count);
void vec_scatter_rows(double* Y, const double* X, const int32_t* index, int32_t L, int32_t count);
void vec_scatter_rows(int64_t* Y, const int64_t* X, const int32_t* index, int32_t L,
                      int32_t count);

// ------------------------------------------------ reductions
double vec_dot(const double* x, const double* y, int64_t n);                     // P4
double vec_dot3(const double* x, const double* y, const double* z, int32_t n);   // G4
// out = sum conj(x_i) y_i (G4 on each part).
void vec_dot_complex(double* out, const double* x, const double* y, int32_t n);
// Re sum conj(x_i) y_i (G4 over complex elements of two products each).
double vec_dot_complex_real(const double* x, const double* y, int32_t n);
// out = sum x_i z_i, x real, z complex (G4).
void vec_dot_real_complex(double* out, const double* x, const double* z, int32_t n);
double vec_sum(const double* x, int64_t n);                                      // S
double vec_distance_squared(const double* x, const double* y, int64_t n);        // S
double vec_max_abs(const double* x, int64_t n);
double vec_max_abs_complex(const double* z, int32_t n);
double vec_max_block_norm(const double* x, int64_t n, int64_t block);
int32_t vec_count_not_less(const double* x, double value, int32_t n);

// ------------------------------------------------ extremes and searches
// All return the first index of the extreme (strict comparisons).
int64_t vec_index_max_abs(const double* x, int64_t n);
int64_t vec_index_min_abs(const double* x, int64_t n);
int64_t vec_index_max(const double* x, int64_t n);
int64_t vec_index_min(const double* x, int64_t n);
int64_t vec_index_min_int(const int32_t* v, int64_t n);
int32_t vec_index_max_abs_complex(const double* z, int32_t n);
int64_t vec_index_max_abs_strided(const double* x, int64_t n, int64_t stride);
// First i with x_i == value, n when there is none, 0 for n <= 0.
int64_t vec_find_value(const double* x, double value, int64_t n);

// ------------------------------------------------ selection, counting sort
void vec_select_smallest(const double* x, double* best, int32_t* best_index, int32_t n,
                         int32_t k);
void vec_select_largest_abs(const double* x, double* best, int32_t* best_index, int32_t n,
                            int32_t k);
// Stable counting sort of 0 .. n-1 by keys in 0 .. nkeys-1; starts has nkeys+1 entries.
void vec_bucket_sort(int32_t* order, int32_t* starts, const int32_t* keys, int32_t n,
                     int32_t nkeys);

// ------------------------------------------------ plane rotations
// x' = c x + s y, y' = c y - s x.
void vec_plane_rotation(double* x, double* y, double s, double c, int32_t n);
// x' = c x + s y, y' = c y - conj(s) x (complex s and c by reference).
void vec_plane_rotation_complex(double* x, double* y, const double* s, const double* c,
                                int32_t n);
// Two-sided rotation of rows/columns p < q of the packed symmetric n x n matrix A.
void vec_packed_rotation(double* A, int32_t p, int32_t q, double s, double c, int32_t n);

// ------------------------------------------------ point sets (x, y, z triples)
// c non-null: c = centroid; c null: the points are shifted so the centroid is 0.
void vec_centroid3(double* c, double* points, int32_t n);
int32_t vec_farthest_point(double* distance, const double* p, const double* points, int32_t n);
int32_t vec_nearest_point(double* distance, const double* p, const double* points, int32_t n);
void vec_displacement_inertia(double* T, const double* a, const double* b, int32_t n);
void vec_bounding_box(double* min, double* max, const double* points, int32_t n);
// counts_k = trunc((max_k - min_k) / size + 1); returns nx*ny*nz.
int32_t vec_cell_counts(int32_t* counts, const double* min, const double* max, double size);
// Counting sort of the points by cell; starts has nx*ny*nz + 1 entries.
void vec_bin_points(int32_t* order, int32_t* starts, const int32_t* counts,
                    const double* points, const double* min, double size, int32_t n);

}  // namespace kelvane
