// Cartesian derivatives of 1/r on the z axis, in the layout of the Hermite
// Coulomb table (t + 41 u + 1681 v), and the gather kernels that address it.
#pragma once

#include <cstdint>

namespace kelvane {

// table(t, u, v) = d^t/dx^t d^u/dy^u d^v/dz^v (1/|r|) at r = (0, 0, 1) for
// t + u + v <= L (L <= 40; entries of higher order are not written);
// scratch[0..L] = (-1)^n (2n-1)!!. L < 0 writes scratch[0] = 1 only.
void ang_axial_coulomb_tensor(double* table, double* scratch, int32_t L);

// out[i] = sum_j table[row[i] + col[j]] coef[j] (j ascending), i < count.
void ang_gather_contract(double* out, const double* table, const double* coef, const int32_t* row,
                         const int32_t* col, int32_t count, int32_t n);

// dst[j count + i] = src[row[i] + col[j]].
void ang_gather_block(double* dst, const double* src, const int32_t* row, const int32_t* col,
                      int32_t count, int32_t n);

}  // namespace kelvane
