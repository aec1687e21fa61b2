// Density blocks of bonds: the block of two atoms' minimal-basis functions
// (rows the second atom's (l2+1)^2 real solid harmonics, columns the
// first's), turned into a frame along the bond and compared over rotations
// about the bond axis; and classical multidimensional scaling of the
// resulting squared distances.
//
// Modes of the rotation: bit 0 adds the inversion of space, bit 1 compares
// the transposed block (the atoms exchanged; l1 = l2).
#pragma once

#include <cstdint>

namespace kelvane {

// block(i, j) = M(offsets[second] + i, offsets[first] + j), M packed.
void par_extract_atom_pair_block(double* block, const double* packed, const int32_t* offsets, int32_t first,
                                 int32_t second);
// The block over the functions of the frame whose third axis is the bond
// vector: B = D2 B D1^T with the solid-harmonic rotation matrices of that
// frame (S(R r) = D S(r)), so a p function along the bond becomes the z one.
void par_rotate_block_to_bond_frame(double* block, const double* bond, int32_t l1, int32_t l2);
// T(t) = R2(t)^T X' R1(t) and, for order 1 and 2, dT/dt and d2T/dt2 after
// it (each a block of the size of X).
void par_rotate_block_about_axis(double* out, const double* x, double t, int32_t mode, int32_t l1, int32_t l2,
                                 int32_t order);
// f(t) = |T(t) - Y|^2 with f' and f'' as the order asks (out: order + 1).
void par_block_misfit_order(double* out, const double* x, const double* y, double t, int32_t mode, int32_t l1,
                            int32_t l2, int32_t order);
// Least f over t: 16(l1 + l2) + 1 samples, Newton from every local minimum
// of the samples; negative (minus the best sample) when no refinement
// converged.
double par_minimize_block_misfit(const double* x, const double* y, int32_t mode, int32_t l1, int32_t l2);
// Gram matrix (packed n) of classical scaling from the squared distances
// (strictly lower packed, row r at r(r-1)/2).
void par_double_center(double* gram, const double* distances, int32_t n);
// Classical scaling into d dimensions on every node (the master's distances
// count): prints "S:", "A:", "a:", "C:", "X:"; points with fewer positive
// directions than d keep their plain eigenvector components, and
// coordinates beyond n are zero.
void par_embed_distances(double* coordinates, const double* distances, int32_t n, int32_t d);

}  // namespace kelvane
