// Symmetric eigensolver for the full spectrum with all eigenvectors, for
// matrices of a few hundred to a few thousand rows: the stages of
// la_eigen_symmetric with the back-transformation taken in blocks of
// reflectors as matrix products.
//
// The results agree with la_eigen_symmetric (same packed input, eigenvalues
// ascending, every eigenvector's largest-magnitude component positive) to
// rounding: the eigenvalues bit for bit, the vectors to the rounding of the
// products.
#pragma once

#include <cstdint>

namespace kelvane {

// All eigenpairs of the packed lower triangle A (overwritten): values e,
// vectors as rows of V (n x n).
void la_eigen_symmetric_blocked(double* A, double* V, double* e, int32_t n);
// la_back_transform(A, V, n, count, 1) with the reflectors taken in blocks:
// in the default arithmetic as three default multiplies per block on the
// rows of V where they lie (with work storage outside the memory pool),
// under KELVANE_KERNELS=reference or generic on a transposed copy.
void la_back_transform_blocked(const double* A, double* V, int32_t n, int32_t count);
// la_diagonalize with the solver above on one node (timer "Diagonalize");
// over several nodes the shared solver of la_diagonalize.
void la_diagonalize_blocked(double* A, double* V, double* e, int32_t n);

}  // namespace kelvane
