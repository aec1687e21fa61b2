// Complex matrix products of the spinor codes on the arrays where the
// operands already live: interleaved (real, imaginary) pairs of records and
// chunks as well as split real and imaginary arrays, read in place through
// their strides (no copies, no complex arithmetic with its NaN checks; the
// real and imaginary parts are formed with fused multiply-adds, vectorised,
// AVX-512 / AVX2 / plain chosen at run time).
#pragma once

#include <cstdint>

namespace kelvane {

// A complex matrix in place: element (i, j) has its real part at
// re[i row + j col] and its imaginary part at im[i row + j col]; conj takes
// the conjugate of every element. Column-major split parts: {r, i, 1, ld};
// column-major interleaved: {z, z + 1, 2, 2 ld}; the transpose swaps row and
// col.
struct DcComplexOperand {
  const double* re;
  const double* im;
  int64_t row, col;
  bool conj = false;
};
struct DcComplexTarget {
  double* re;
  double* im;
  int64_t row, col;
};

// C (m x n) := alpha A B (+ C when accumulate), A m x k, B k x n. Either the
// rows of A and C are contiguous (row 1 or 2: split or interleaved) or the
// columns of A and the rows of B are (the contraction runs along them); other
// operands are refused (the program stops). A real factor A (im null, rows
// contiguous) is taken with an interleaved C.
void dc_complex_multiply(int32_t m, int32_t n, int32_t k, double alpha, const DcComplexOperand& A,
                         const DcComplexOperand& B, bool accumulate, const DcComplexTarget& C);

// Views of column-major matrices (leading dimension ld in elements).
inline DcComplexOperand dc_interleaved(const double* z, int64_t ld, bool conj = false) {
  return {z, z + 1, 2, 2 * ld, conj};
}
inline DcComplexOperand dc_split(const double* re, const double* im, int64_t ld, bool conj = false) {
  return {re, im, 1, ld, conj};
}
inline DcComplexOperand dc_real(const double* a, int64_t ld) { return {a, nullptr, 1, ld, false}; }
inline DcComplexOperand dc_transposed(DcComplexOperand A) {
  const int64_t r = A.row;
  A.row = A.col, A.col = r;
  return A;
}
inline DcComplexOperand dc_adjoint(DcComplexOperand A) {
  A = dc_transposed(A);
  A.conj = !A.conj;
  return A;
}
inline DcComplexTarget dc_interleaved_target(double* z, int64_t ld) { return {z, z + 1, 2, 2 * ld}; }
inline DcComplexTarget dc_split_target(double* re, double* im, int64_t ld) { return {re, im, 1, ld}; }

}  // namespace kelvane
