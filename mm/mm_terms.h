// Term families of the polarisable MM model over a molecule: the short-range
// pair terms, the bond-angle terms and the coordination sums, each adding
// energy, gradient (3N, x y z per atom) and packed Hessian (lower triangle of
// 3N x 3N, element (r, c) at r(r+1)/2 + c) where given.
//
// Shared inputs: coordinates (3N), atom groups (N), the bond list in
// compressed rows (bond offsets N+1, partners, 1-based link positions as
// mm_match_bond_rows writes them) and the pair list (offsets N+1, partners;
// symmetric, no self entries, bonded partners removed). Atoms are walked in
// order, bonded partners first, then pair-list partners; a symmetric pair term
// is met once, with the partner j < i.
#pragma once

#include <cstdint>

namespace kelvane {

struct MmData;

// The neighbour lists of a molecule as the term families read them.
struct MmNeighbours {
  const int32_t* bond_offsets;
  const int32_t* bond_partners;
  const int32_t* bond_positions;
  const int32_t* pair_offsets;
  const int32_t* pair_partners;
};

// Bond class of a neighbour pair (bond-list position >= 1, or 0 for the pair
// list) and its directed code for the ordered pair (first, second).
int32_t mm_bond_class(const MmData* mmdata, int32_t g1, int32_t g2, int32_t position);
inline int32_t mm_directed_code(int32_t bond_class, int32_t g_first, int32_t g_second) {
  return 2 * bond_class + (g_second < g_first ? 1 : 0);
}
// The row of a kind at a bond class (unflagged kinds) or a directed code
// (flagged kinds); null when the table holds -1.
const double* mm_row_at(const MmData* mmdata, int32_t kind, int32_t index);

// Adds x times a pair block (first atom a, second atom b, MmPairBlock
// layout) up to the order: energy, gradient a += g, b -= g, Hessian.
void mm_add_pair_block(double* energy, double* gradient, double* hessian, const double* block,
                       double x, int32_t a, int32_t b, int32_t order);
// Adds x times an angle block (outer A, outer F, centre Z) up to the order.
void mm_add_angle_block(double* energy, double* gradient, double* hessian, const double* block,
                        double x, int32_t A, int32_t F, int32_t Z, int32_t order);

// Penetration of the core-charge clouds, core-charge weighted neighbour
// shifts ("ub") and the bond or contact potential ("eb") of every pair.
void mm_eval_pair_terms(double* energy, double* gradient, double* hessian, const double* coordinates,
                        const int32_t* groups, const MmNeighbours& lists, const MmData* mmdata,
                        int32_t n);
// The "ec" Legendre terms (with the "cb" radial factors) of every centre and
// pair of arms allowed by its group's non-bonded arm maximum.
void mm_eval_angle_terms(double* energy, double* gradient, double* hessian, const double* coordinates,
                         const int32_t* groups, const MmNeighbours& lists, const MmData* mmdata,
                         int32_t n);
// Coordination sums: n += switching values of the "sb" rows; dn/dR (3N x N,
// element (3k + c) N + j) added to; with w the gradient and Hessian of w . n.
void mm_eval_coordination(double* sums, double* dsums, double* gradient, double* hessian,
                          const double* w, const double* coordinates, const int32_t* groups,
                          const MmNeighbours& lists, const MmData* mmdata, int32_t n);
// Node-parallel form over the atoms i with i mod nodes = node: with a null
// gradient the sum pass (clears all n, subtracts "fa" s of owned atoms, adds
// the pair values), with a gradient the back-propagation of w at order 1.
// The caller sums the results over the nodes.
void mm_eval_coordination_parallel(double* sums, const double* w, double* gradient,
                                   const double* coordinates, const int32_t* groups,
                                   const MmNeighbours& lists, const MmData* mmdata, int32_t n,
                                   int32_t nodes, int32_t node);

}  // namespace kelvane
