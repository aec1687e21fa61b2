// Pair densities for the stored-integral gradient: the values of a node's
// IntegralBlockList record (see stored_integrals.h) are overwritten in place,
// block for block, by the separable two-particle density of two one-particle
// densities D1 (reference) and D2 (total density of the method); labels,
// head, order and size stay. With D2 = D1 = D (one spin, no factor 2) the
// restricted value at (k, l, i, j) is
//   16 D(i,j) D(k,l) - 4 [D(i,k) D(j,l) + D(i,l) D(j,k)].
// The values carry no permutational weight. After the call the record holds
// no integrals. Both builders are collective; every node rewrites its own
// record.
#pragma once

#include <cstdint>

namespace kelvane {

// X = 2 D2 - D1; D1 and D2 packed records of n functions.
void jk_pair_density_restricted(const char* integrals, const char* d1, const char* d2, int32_t n);
// Xa = 2 Da2 - Da1, Xb = 2 Db2 - Db1.
void jk_pair_density_unrestricted(const char* integrals, const char* da1, const char* db1, const char* da2,
                                  const char* db2, int32_t n);

// Block kernels: add the pair density of one block (k slowest, j fastest) to
// the zeroed work area. d holds the base pointers of the shell-blocked
// density blocks of the pairs (I,J), (K,L), (L,J), (L,I), (K,J), (K,I), each
// at set 0 of the block's first element; sets (D1, X) restricted, (Da1, Xa,
// Db1, Xb) unrestricted.
void jk_fill_block_pair_density(double* work, const double* const* d, int32_t nJ, int32_t nI, int32_t nL,
                                int32_t nK);
void jk_fill_block_pair_density_uhf(double* work, const double* const* d, int32_t nJ, int32_t nI, int32_t nL,
                                    int32_t nK);

}  // namespace kelvane
