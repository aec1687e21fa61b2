// Small dense helpers of the MBF code: row-major matrices, symmetric
// eigenpairs and powers, packed conversions.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

using MbfMatrix = std::vector<double>;

// Dense n x n from packed and back (lower triangle).
MbfMatrix mbf_unpack(const double* packed, int32_t n);
void mbf_pack(double* packed, const MbfMatrix& full, int32_t n);
// C (m x p) = op(A) op(B): A m x k (or k x m transposed), B k x p (or p x k).
MbfMatrix mbf_multiply(const MbfMatrix& A, const MbfMatrix& B, int32_t m, int32_t k, int32_t p, bool ta = false,
                       bool tb = false);
// Eigenpairs of a symmetric dense matrix: rows of V, eigenvalues ascending.
void mbf_eigen(const MbfMatrix& A, MbfMatrix* V, std::vector<double>* e, int32_t n);
// A^power (symmetric, through the eigenpairs; |e|^power).
MbfMatrix mbf_power(const MbfMatrix& A, int32_t n, double power);
// The square sub-block [r0, r0 + rows) x [c0, c0 + cols) of an n x n matrix.
MbfMatrix mbf_sub(const MbfMatrix& A, int32_t n, int32_t r0, int32_t rows, int32_t c0, int32_t cols);

}  // namespace kelvane
