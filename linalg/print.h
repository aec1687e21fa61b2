// Matrix printers: fixed-width columns on standard output, no headers and no
// row labels.
//
// PrintLayout (the layout argument), `rows` the number of printed lines:
//    0  packed triangle: line i shows (i, 0) .. (i, i);
//   -c  row-major with c columns: line i shows A[i*c + j], j < c;
//    c  column-major with `rows` rows: line i shows A[i + j*rows], j < c.
// `digits` below 1 means 8.  A real value a is printed with width digits + 3
// and precision digits - g, g = min(max(trunc(log10|a|), 0), digits - 1).
#pragma once

#include <cstdint>

namespace kelvane {

void vec_print_matrix(const double* A, int32_t rows, int32_t layout, int32_t digits);
void vec_print_int_matrix(const int32_t* M, int32_t rows, int32_t layout);
// Complex elements; with layout 0 the conjugate of the stored element is shown.
void vec_print_complex_matrix(const double* Z, int32_t rows, int32_t layout, int32_t digits);
// Row and column start lists (ascending, from 0 to the total) cut the matrix
// into blocks; a null list is one block.
void vec_print_matrix_blocks(const double* A, const int32_t* row_starts,
                             const int32_t* column_starts, int32_t rows, int32_t layout,
                             int32_t digits);
// "*" for abs(a) > threshold (or NaN), a blank otherwise, with running counts.
void vec_print_threshold_pattern(const double* A, double threshold, int32_t rows, int32_t layout);
// Counts of the elements of each row of X (rows x L) per decade of magnitude.
void vec_print_magnitude_histogram(const double* X, int32_t L, int32_t rows);
// "*" for M[i + j*rows] != 0, "." for zero.
void vec_print_pattern(const int32_t* M, int32_t rows, int32_t columns);

}  // namespace kelvane
