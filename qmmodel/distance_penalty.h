// The distance penalty of the density iterations of the sparse QM path on
// block-sparse matrices over atom blocks (qm_movmm1/block_sparse.h): a
// matrix is cut off smoothly beyond a distance set by the atom radii, or its
// elements beyond that distance carry a penalty energy.
//
// For atoms i and j at distance d the penalty argument is m = d - (r_i + r_j
// - w); when m > 0, s = S(2m/w - 1) with S the switching function
// (vec_switching_function), -1 at d = r_i + r_j - w and +1 from d = r_i + r_j
// on. Nothing happens for m <= 0 (strictly inside) or w <= 0.
#pragma once

#include <cstdint>

namespace kelvane {

// mode > 0: every block Y_ij is multiplied by t = (1 - s)/2 (exactly zero
// from d = r_i + r_j on). mode <= 0: with u = (1 + s)/2, Y_ij += b u X_ij,
// or b u added to every element without X; with the energy pointer (X then
// required) the energy is set to 0 and gains b' u |X_ij|^2 (b' = b/2 for a
// diagonal block). offsets: the function offsets of the atoms (rows and
// columns alike).
void qm_bsm_apply_distance_penalty(double** y, double** x, double* energy, const double* xyz, const double* radii,
                                   const int32_t* offsets, const int32_t* column_atoms, const int32_t* row_starts,
                                   double w, double b, int32_t n, int32_t mode);
// Adds to the gradient (3 n) the position derivative of the penalty terms of
// the off-diagonal blocks, with p the dot product of blocks A_ih and B_ih:
// mode <= 0 o = c p S'/w; mode > 0 o = -2 c p S'/(w t^2) where t > 1e-10
// (blocks scaled to almost zero add nothing). Atom h gains o e, atom i loses
// it (e the unit vector from i to h). Nothing for w <= 0.
void qm_bsm_add_distance_penalty_gradient(double* gradient, double** a, double** b, const double* xyz,
                                          const double* radii, const int32_t* offsets, const int32_t* column_atoms,
                                          const int32_t* row_starts, double w, double c, int32_t n, int32_t mode);

}  // namespace kelvane
