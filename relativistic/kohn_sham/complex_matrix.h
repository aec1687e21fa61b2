// Dense complex matrices of the spinor codes with split real and imaginary
// parts (row-major, element (i, j) at i cols + j), the complex products as
// real multiply-adds, and the conversions to the stored layouts:
//   packed Hermitian  the upper triangle column by column, element (i, j),
//                     i <= j, at j(j+1)/2 + i, complex pairs (real part
//                     first); element (j, i) is its conjugate;
//   spinor set        k spinors of n complex coefficients one after another
//                     (column j of an n x k matrix at j n).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvane {

struct ComplexMatrix {
  int32_t rows = 0, cols = 0;
  std::vector<double> re, im;
  ComplexMatrix() = default;
  ComplexMatrix(int32_t r, int32_t c)
      : rows(r), cols(c), re(static_cast<size_t>(r) * c, 0.0), im(static_cast<size_t>(r) * c, 0.0) {}
  size_t at(int32_t i, int32_t j) const { return static_cast<size_t>(i) * cols + j; }
};

// C = op(A) op(B), op 'N' the matrix, 'H' its conjugate transpose.
ComplexMatrix cm_multiply(const ComplexMatrix& A, char op_a, const ComplexMatrix& B, char op_b);
// The conjugate transpose.
ComplexMatrix cm_adjoint(const ComplexMatrix& A);

// n x n from / to a packed Hermitian array (n(n+1) doubles).
ComplexMatrix cm_from_packed_hermitian(const double* packed, int32_t n);
void cm_to_packed_hermitian(double* packed, const ComplexMatrix& M);

// The n x k matrix of a spinor set (2 n k doubles), spinors as columns; and
// back.
ComplexMatrix cm_from_spinor_set(const double* set, int32_t n, int32_t k);
void cm_to_spinor_set(double* set, const ComplexMatrix& C);

// Re tr(A B) of two packed Hermitian matrices of order n.
double cm_packed_trace_product(const double* A, const double* B, int32_t n);

// Master only: M (Hermitian, n x n) := M^(-1/2); false when M is not
// positive definite (lowest eigenvalue in *lowest).
bool cm_inverse_square_root(ComplexMatrix& M, double* lowest);

// Eigenpairs of a Hermitian matrix: energies ascending, eigenvectors as the
// columns of the returned matrix.
ComplexMatrix cm_eigen_hermitian(const ComplexMatrix& M, std::vector<double>& e);

}  // namespace kelvane
