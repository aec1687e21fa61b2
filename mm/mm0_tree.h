// The multipole tree over point charges: levels, the principal-axis sort,
// Cartesian expansions of order up to 16 (moments and local expansions,
// components degree after degree), their translation, the node-pair
// interaction and the direct sums. mm0_tree_coulomb_check (mm0_parallel.h)
// compares the tree with the direct sum.
#pragma once

#include <cstdint>

namespace kelvane {

// N_p = (p+1)(p+2)(p+3)/6 components of an expansion of order p, and their
// exponents (three per component, degree after degree, up to order 16).
int32_t mm0_expansion_size(int32_t p);
const int32_t* mm0_expansion_exponents();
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
// The node-pair walk of the tree sum with the separation table a[0..P], the
// cost factor f (an order-p expansion needs na nb >= (f N_p)^2) and node
// expansions at a stride of N_P doubles: adds the direct sums to energy and
// gradient and the expansion interactions to the locals, prints the pair
// counts. The half dot product of locals and moments is the caller's.
void mm0_tree_walk_general(double* energy, double* gradient, double* locals, const double* charges,
                           const double* positions, const double* moments, const double* radii, const double* centres,
                           const int32_t* bounds, const double* separation, double cost, int32_t levels, int32_t P);

// Diagnostics of the expansions (mm0_tree_diagnostics.cpp); they print and
// change nothing else.
// Adds sum_k q_k sum_j M_j T(c_j)(centre - X_k): n charges in the potential of
// the moments (order `order`).
void mm0_charges_in_expansion_energy(double* energy, const double* charges, const double* moments,
                                     const double* positions, const double* centre, int32_t n, int32_t order);
// Adds the interaction of two moment expansions of order `order`.
void mm0_expansion_pair_energy(double* energy, const double* moments_a, const double* moments_b,
                               const double* centre_a, const double* centre_b, int32_t order);
void mm0_tree_time_direct_vs_m2l(const double* charges_a, const double* charges_b, const double* positions_a,
                                 const double* positions_b, int32_t P, int32_t na, int32_t nb);
void mm0_tree_check_cluster_pair(const double* charges_a, const double* charges_b, const double* positions_a,
                                 const double* positions_b, int32_t order, int32_t na, int32_t nb);
// S_n(x) = sum_{i,j=0..n} (i+j)!/(i! j!) x^-(i+j+1).
double mm0_tree_error_series(double x, int32_t n);
void mm0_tree_print_error_table(double r0, double dr, int32_t rows, int32_t P);
void mm0_tree_check_sphere_error(double x, int32_t P, int32_t degree);
// The walk with the acceptance D - rA >= s rB and D - rB >= s rA: far node
// pairs (global node numbers) and near leaf pairs (positions of the leaves in
// the bound array), two int32 per pair; with null lists only the counts.
void mm0_tree_build_pair_lists(int32_t* near, int32_t* far, int64_t* near_count, int64_t* far_count,
                               const double* radii, const double* centres, double s, int32_t levels);
void mm0_tree_near_list_energy(double* energy, const double* charges, const double* positions, const int32_t* bounds,
                               const int32_t* near, int64_t count);
void mm0_tree_far_list_energy(double* energy, const double* moments, const double* centres, const int32_t* far,
                              int64_t count, int32_t order);

}  // namespace kelvane
