// Per-quartet block kernels of the integral-direct two-electron gradient
// (the two-particle density block of one shell quartet) and of the
// integral-direct transformation (one index of an integral block).
#pragma once

#include <cstdint>

namespace kelvane {

// The twelve shell-pair blocks of the interleaved density sets a quartet
// (IJ|KL) reads, in this order: (I,J), (J,I), (K,L), (L,K), (L,J), (J,L),
// (L,I), (I,L), (K,J), (J,K), (K,I), (I,K); each block row-major (first
// shell's function slower) with the sets interleaved per element.
struct QuartetDensityBlocks {
  const double* b[12];
};

// Adds the two-particle density of one quartet to `out` (n_J n_I n_L n_K
// values, nu in J fastest, then mu in I, sigma in L, lambda in K).  Three
// sets D, P, X (closed shell) or six sets Da, Db, Pa, Pb, Xa, Xb.
void ten_kernel_pair_density_three_sets(double* out, const QuartetDensityBlocks& blocks, int32_t nJ,
                                        int32_t nI, int32_t nL, int32_t nK);
void ten_kernel_pair_density_six_sets(double* out, const QuartetDensityBlocks& blocks, int32_t nJ,
                                      int32_t nI, int32_t nL, int32_t nK);

// R[((i c + j) n + k) a + t] += sum_l V[((i n + k) c + j) len + l] C[l a + t]
// (i < c2, k < n, j < c): the fastest index transformed, the middle two
// exchanged.
void ten_kernel_transform_fastest_index(double* R, const double* V, const double* C, int32_t len,
                                        int32_t c, int32_t n, int32_t c2, int32_t a);
// T_ij += C^T H_ij for the c2 c1 pairs (i, j): H_ij n rows of a at
// (i c1 + j) n a, C n rows of a, T_ij a rows of a at (i c1 + j) a^2.
void ten_kernel_transform_second_index(double* T, const double* H, const double* C, int32_t c1,
                                       int32_t n, int32_t c2, int32_t a);

}  // namespace kelvane
