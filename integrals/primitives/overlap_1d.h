// One-dimensional overlap, kinetic-energy and moment tables of a primitive
// pair (Obara-Saika recursion along one axis).
//
// OverlapTable1D: up to three blocks of 23 x 23 doubles, entry (i, j) at
// i + 23 j: block 0 the integrals, block 1 (at +529) c d/dA, block 2 (at
// +1058) c d2/dA2. Entry (0, 0) of block 0 is the caller's input c.
#pragma once

namespace kelvane {

constexpr int kOverlap1DStride = 23;
constexpr int kOverlap1DBlock = 529;

// I(i, j), 0 <= i <= imax+extra, 0 <= j <= jmax, and derivative blocks for
// extra = 1, 2; ab = A - B on this axis.
void prim_overlap_1d_table(double* table, double alpha, double beta, double ab, int imax, int jmax,
                           int extra);

// Kinetic table T(i, j) = 1/2 int phi_i' chi_j' (with offset 1: one extra
// power of (x - A) on the first factor) from a block-0 overlap table of the
// same pair, plus derivative blocks as prim_overlap_1d_table.
void prim_kinetic_1d_table(double* out, const double* overlap, double alpha, double beta, int offset,
                           int imax, int jmax, int extra);

// m[k] = int t^k exp(-x t^2) dt scaled by m[0]/sqrt(pi/x), k = 1..n (m[1] always).
void prim_gaussian_moments_1d(double* m, double x, int n);

}  // namespace kelvane
