// Small dense helpers of the second-order corrections and the Z-vector
// solvers: packed indices, a multiply that accepts empty inner dimensions,
// and the spin two-electron matrices from the supermatrix.
#pragma once

#include <cstdint>

namespace kelvane {
namespace nddo_dense {

inline int64_t tri(int64_t n) { return n * (n + 1) / 2; }
inline int64_t at(int64_t i, int64_t j) { return i >= j ? tri(i) + j : tri(j) + i; }

// C = beta C + alpha op(A) op(B) (codes of la_multiply_blocked); an empty
// inner dimension leaves beta C (cleared when beta is 0).
void multiply(const double* A, const double* B, double* C, int32_t m, int32_t k, int32_t n, int32_t ca, int32_t cb,
              int32_t cc, double alpha, double beta);
// Ga = J(Da + Db) - K(Da), Gb likewise (packed over n), or with
// coulomb_only the Coulomb matrix of Da + Db for both.
void spin_two_electron(double* Ga, double* Gb, const double* Da, const double* Db, const double* R, int32_t n,
                       bool coulomb_only);

}  // namespace nddo_dense
}  // namespace kelvane
