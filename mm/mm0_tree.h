// The multipole tree over point charges: levels, the principal-axis sort,
// Cartesian expansions of order up to 16 (moments and local expansions,
// components degree after degree), their translation, the node-pair
// interaction and the direct sums. mm0_tree_coulomb_check (mm0_parallel.h)
// compares the tree with the direct sum.
#pragma once

#include <cstdint>

namespace kelvane {

// a_p = 2^(21/(p+1)): a node pair at gap >= (a_p - 1) R is expanded to order p.
double mm0_tree_separation(int32_t p);
// The expansion order of two nodes at `gap` with the larger radius R and
// na, nb charges, or -1 when they are too close or too few for it.
int32_t mm0_tree_pair_order(double gap, double R, double na, double nb);
// Levels for leaves of at most `leaf` charges; with bounds, fills and prints
// the level boundaries (level k at offset k + 2^k - 1, 2^k + 1 entries).
int32_t mm0_tree_level_bounds(int32_t* bounds, int32_t leaf, int32_t n);
// Orders a slice (perm and positions together) along its largest extent.
void mm0_tree_split_along_axis(int32_t* perm, double* positions, int32_t count);
// Moments sum q d^t / t! about centre of order `order`.
void mm0_moments_from_charges(double* moments, const double* charges, const double* positions, const double* centre,
                              int32_t order, int32_t count);
// Adds q_k times the gradient of the local expansion at every charge.
void mm0_gradient_from_local(double* gradient, const double* local, const double* charges, const double* positions,
                             const double* centre, int32_t order, int32_t count);
// Moves an expansion to a centre displaced by h: direction +1 moments, -1 locals.
void mm0_translate_expansion(double* expansion, const double* h, int32_t order, int32_t direction);
// Adds to each local expansion the order-p expansion of the other node's potential.
void mm0_interact_node_pair(double* local_a, double* local_b, const double* moments_a, const double* moments_b,
                            const double* centre_a, const double* centre_b, int32_t p);
void mm0_direct_coulomb_self(double* energy, double* gradient, const double* positions, const double* charges,
                             int32_t count);
void mm0_direct_coulomb_cross(double* energy, double* gradient_a, double* gradient_b, const double* positions_a,
                              const double* positions_b, const double* charges_a, const double* charges_b, int32_t na,
                              int32_t nb);
// The tree energy with its gradient (3n, input order, overwritten), printed
// with the level bounds, radii and pair counts.
double mm0_tree_coulomb_sum(double* gradient, const double* charges, const double* positions, int32_t n);

}  // namespace kelvane
