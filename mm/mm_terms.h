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
// With nodes > 1 only the atoms i with i mod nodes = node (the node-parallel
// share, summed over the nodes by the caller).
void mm_eval_pair_terms(double* energy, double* gradient, double* hessian, const double* coordinates,
                        const int32_t* groups, const MmNeighbours& lists, const MmData* mmdata,
                        int32_t n, int32_t nodes = 1, int32_t node = 0);
// The "ec" Legendre terms (with the "cb" radial factors) of every centre and
// pair of arms allowed by its group's non-bonded arm maximum.
void mm_eval_angle_terms(double* energy, double* gradient, double* hessian, const double* coordinates,
                         const int32_t* groups, const MmNeighbours& lists, const MmData* mmdata,
                         int32_t n, int32_t nodes = 1, int32_t node = 0);
// Angle-dependent atom increments of the "usc" (kind_selector 1) or "uc"
// (0) rows: y += the weighted Legendre values per atom of every angle,
// dy/dR (3N x N) added to; with w the gradient and Hessian of w . y.
void mm_eval_angle_atom_terms(double* y, double* gradient, double* hessian, double* dy, const double* w,
                              const double* coordinates, const int32_t* groups, const MmNeighbours& lists,
                              const MmData* mmdata, int32_t n, int32_t kind_selector, int32_t nodes = 1,
                              int32_t node = 0);
// Angle charge flux of the "qc" rows (arms from the "qcb" rows): the
// symmetric flux distributed over the three atoms by "db" and the
// antisymmetric flux moved from F to A; q and dq/dR added to; with V the
// gradient and Hessian of V . q.
void mm_eval_angle_charge_flux(double* q, double* dq, double* gradient, double* hessian, const double* V,
                               const double* coordinates, const int32_t* groups, const MmNeighbours& lists,
                               const MmData* mmdata, int32_t n, int32_t nodes = 1, int32_t node = 0);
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

// ------------------------------------------------------------ charges
// Row number of a kind at a bond class or directed code, -1 for none.
int32_t mm_row_number_at(const MmData* mmdata, int32_t kind, int32_t index);

// Bond charge increments of the "qb" rows: with q, every pair adds "qb" to
// both atoms and moves s "q" f(r) from i to j (s the row's orientation); dq/dR
// (3N x N) added to; with V the gradient and Hessian of V . q.
void mm_eval_bond_charge_increments(double* q, double* dq, double* gradient, double* hessian,
                                    const double* V, const double* coordinates, const int32_t* groups,
                                    const MmNeighbours& lists, const MmData* mmdata, int32_t n);
// Charge-dependent flux f(r) ("g" + "hj" q_B - "hi" q_A) from A to B added to
// q' (and dq'/dR from the input dq/dR); with V' the back-propagation: the
// potential V of the input charges (added to), dV/dR, gradient and Hessian.
void mm_eval_charge_flux(double* q_out, double* dq_out, double* gradient, double* hessian,
                         const double* V_out, double* V_in, double* dV_in, const double* q,
                         const double* dq, const double* coordinates, const int32_t* groups,
                         const MmNeighbours& lists, const MmData* mmdata, int32_t n);
// Node-parallel increments: value pass (null gradient: clears q, sets the
// reference charges offset + "q" of the owned atoms, adds their increments) or
// gradient pass with V.
void mm_eval_charge_increments_parallel(double* q, const double* V, double* gradient,
                                        const double* coordinates, const int32_t* groups,
                                        const int32_t* offsets, const MmNeighbours& lists,
                                        const MmData* mmdata, int32_t n, int32_t nodes, int32_t node);

// Atom potentials: phi_i += "u1" + the "ub" shifts of all neighbours;
// gradient and Hessian of q . phi; dphi/dR added to.
void mm_eval_potential_shifts(double* phi, double* gradient, double* hessian, double* dphi,
                              const double* q, const double* coordinates, const int32_t* groups,
                              const MmNeighbours& lists, const MmData* mmdata, int32_t n);
// The same over the owned atoms at order 1 (phi and gradient).
void mm_eval_potential_shifts_parallel(double* phi, double* gradient, const double* q,
                                       const double* coordinates, const int32_t* groups,
                                       const MmNeighbours& lists, const MmData* mmdata, int32_t n,
                                       int32_t nodes, int32_t node);

// The packed N x N charge interaction matrix A (written), with the gradient
// and Hessian of q A q / 2 and d(A q)/dR added to.
void mm_build_charge_matrix(double* A, double* gradient, double* hessian, double* dV,
                            const double* q, const double* coordinates, const int32_t* groups,
                            const MmNeighbours& lists, const MmData* mmdata, int32_t n);
// Node-parallel neighbour corrections to the bare 1/r sum and the diagonal:
// V += (A - bare) q, gradient of q (A - bare) q / 2.
void mm_eval_charge_corrections_parallel(double* V, double* gradient, const double* q,
                                         const double* coordinates, const int32_t* groups,
                                         const MmNeighbours& lists, const MmData* mmdata, int32_t n,
                                         int32_t nodes, int32_t node);

// The packed population dispersion matrix D (written, zero diagonal), with the
// gradient and Hessian of p D p / 2 and d(D p)/dR added to.
void mm_build_population_dispersion_matrix(double* D, double* gradient, double* hessian, double* dV,
                                           const double* p, const double* coordinates,
                                           const int32_t* groups, const MmNeighbours& lists,
                                           const MmData* mmdata, int32_t n);
// Node-parallel dispersion of x = c6 p: neighbour corrections, and the bare
// -1/r^6 sum over all pairs (atom i >= 1 with every l < i); V added to, the
// energy being x . V / 2.
void mm_eval_dispersion_corrections_parallel(double* V, double* gradient, const double* x,
                                             const double* coordinates, const int32_t* groups,
                                             const MmNeighbours& lists, const MmData* mmdata,
                                             int32_t n, int32_t nodes, int32_t node);
void mm_eval_dispersion_all_pairs_parallel(double* V, double* gradient, const double* x,
                                           const double* coordinates, int32_t n, int32_t nodes,
                                           int32_t node);
// The bare 1/r sum over all pairs (atom i >= 1 with every l < i): V += the
// potentials of q, gradient of the energy q . V / 2.
void mm_eval_coulomb_all_pairs_parallel(double* V, double* gradient, const double* q,
                                        const double* coordinates, int32_t n, int32_t nodes, int32_t node);

// ------------------------------------------------------------ multipoles
// Neighbour marks of atom i: -1 none, 0 pair list, p >= 1 bonded at position p.
void mm_mark_neighbours(int32_t* marks, const MmNeighbours& lists, int32_t n, int32_t i);
// True for a bonded pair whose "eb" row has "mv" = 0 (no electrostatics).
bool mm_excluded_pair(const MmData* mmdata, int32_t gi, int32_t gl, int32_t position);
// Cut-off of a pair: the mean of the groups' "fa" r0 (0 without the rows).
double mm_pair_cutoff(const MmData* mmdata, int32_t gi, int32_t gl);
// Start of each atom's block of multipole components (N + 1 entries, the
// total last) for the per-atom orders.
void mm_multipole_offsets(int64_t* offsets, const int32_t* orders, int32_t n);

// Node-parallel "pb" moments over the owned multipole atoms (the k-th atom
// of order above 0 belongs to node k mod nodes), the strengths from the
// coordination sums s: value pass (null gradient: clears M, adds the owned
// moments) or gradient pass (the moment potential psi into the gradient and
// the coordination potential u). The "vb" fields: psi += the owned atoms'
// fields, gradient of M . psi. The caller sums over the nodes. Return 0, or
// -1 - i for an atom whose group lacks its "fa" row.
int32_t mm_eval_bond_multipoles_parallel(double* M, const double* psi, double* gradient, double* u, const double* s,
                                         const double* positions, const int32_t* classes, const int32_t* degrees,
                                         const MmNeighbours& lists, const MmData* mmdata, int32_t n, int32_t nodes,
                                         int32_t node);
int32_t mm_eval_bond_fields_parallel(double* psi, double* gradient, const double* M, const double* positions,
                                     const int32_t* classes, const int32_t* degrees, const MmNeighbours& lists,
                                     const MmData* mmdata, int32_t n, int32_t nodes, int32_t node);

// Charge-multipole interaction over all ordered (multipole atom i, atom j)
// pairs: G (N rows of C, row j the interaction of every component with a
// unit charge at j; written) and, for the moments M and charges q, the
// gradient and packed Hessian of q G M, dF/dR (3N x C: the field of the
// charges at the components) and dphi/dR (3N x N: the potential of the
// moments at the charges) added to. Bonded pairs whose "eb" row has "mv" = 0
// are left out, bonded and pair-list partners are damped with the per-degree
// "pa" exponents ("a1".. for set 0, "a10".. for set 1) against the "qa" "a"
// of the charge, all other pairs are bare.
void mm_build_charge_multipole_matrix(double* G, double* gradient, double* hessian, double* dF, double* dphi,
                                      const double* M, const double* q, const double* coordinates,
                                      const int32_t* groups, const int32_t* orders, const MmNeighbours& lists,
                                      const MmData* mmdata, int32_t n, int32_t set);
// Node-parallel short-range corrections of the charge-multipole interaction
// relative to the bare all-pairs sum, over the owned multipole atoms and
// their bonded and pair-list partners: excluded pairs remove the bare value,
// partners add (damping - 1) times it. F (the field of the charges at the
// components, C), phi (the potential of the moments at the charges, N) and
// the gradient of q G M are added to; each may be null.
void mm_eval_charge_multipole_corrections_parallel(double* F, double* phi, double* gradient, const double* M,
                                                   const double* q, const double* coordinates, const int32_t* groups,
                                                   const int32_t* orders, const MmNeighbours& lists,
                                                   const MmData* mmdata, int32_t n, int32_t set, int32_t nodes,
                                                   int32_t node);
// Node-parallel short-range corrections of the multipole-multipole
// interaction (the own set on the owned atoms i, the partner set on their
// bonded and pair-list partners t; s = 0: both the permanent set, each pair
// once with t < i, plus the self term on Fp; s = 1: the partner set
// induced): Fp at t's components += Gamma^T M_i, Fo at i's += Gamma M_t, and
// the gradient of M_i Gamma M_t, Gamma the excluded (minus bare) or damped
// minus bare block. Fp, Fo, gradient and Mp may be null.
void mm_eval_multipole_corrections_parallel(double* Fp, double* Fo, double* gradient, const double* Mp,
                                            const double* Mo, const double* coordinates, const int32_t* groups,
                                            const int32_t* orders_p, const int32_t* orders_o,
                                            const MmNeighbours& lists, const MmData* mmdata, int32_t n, int32_t s,
                                            int32_t nodes, int32_t node);
// Multipole-multipole interaction of set 1 (moments a, orders1) with set 2
// (moments b, orders2) with the pair rules of the charge-multipole matrix.
// s = 0 (both the permanent set): the packed lower triangle of the symmetric
// C x C matrix with the self blocks "v1".."v3" on the diagonal; s = 1 (set 1
// induced): a dense C2 x C1 matrix. Gradient and packed Hessian of b Gamma a,
// and the field derivatives dF1/dR (3N x C1) and dF2/dR (3N x C2, may be the
// same array for s = 0) added to.
void mm_build_multipole_matrix(double* matrix, double* gradient, double* hessian, double* dF1, double* dF2,
                               const double* a, const double* b, const double* coordinates, const int32_t* groups,
                               const int32_t* orders1, const int32_t* orders2, const MmNeighbours& lists,
                               const MmData* mmdata, int32_t n, int32_t s);

// ------------------------------------------------- bare Cartesian fields
// Cartesian per-atom blocks: an atom of order p holds the (p+1)(p+2)(p+3)/6
// monomials of orders 0..p (1; x y z; xx yy zz xy xz yz; xxx ...). Moment
// blocks hold the charge and the Cartesian moments, field blocks the
// potential and its Cartesian derivatives.
// Block starts (offsets or null) and the total for the per-atom orders.
int64_t mm_count_cartesian_components(int64_t* offsets, const int32_t* orders, int32_t n);
// node_of[i] = the number of earlier atoms of i's group modulo the nodes.
void mm_deal_atoms_to_nodes(int32_t* node_of, const int32_t* groups, int32_t group_count, int32_t n, int32_t nodes);
// One pair in both directions: the fields of orders e1, e2 at the two
// sites from the other site's moments of orders p2, p1, added to F1 and F2.
void mm_multipole_pair_fields(double* F1, double* F2, const double* M1, const double* M2, const double* R1,
                              const double* R2, int32_t e1, int32_t e2, int32_t p1, int32_t p2);
// The bare sum over every pair (j < i) whose atom i belongs to this node,
// added to the fields (not cleared).
void mm_eval_multipole_fields_parallel(double* fields, const double* moments, const double* coordinates,
                                       const int32_t* field_orders, const int32_t* moment_orders,
                                       const int32_t* node_of, int32_t n, int32_t node);
// The same sum with the atoms sorted into classes of equal orders and eight
// pairs of a class pair at a time; equal to the plain walk up to the order in
// which pairs are added. Orders outside 0..3 take the plain walk.
void mm_eval_multipole_fields_batched(double* fields, const double* moments, const double* coordinates,
                                      const int32_t* field_orders, const int32_t* moment_orders,
                                      const int32_t* node_of, int32_t n, int32_t node);
// Counting sort of the atoms by the class field order + 4 moment order
// (orders 0..3): order holds the atoms class after class, in atom order
// within a class; class_offsets[17] the class starts and the total. Returns
// false (nothing sorted) when an order lies outside 0..3.
bool mm_sort_atoms_by_orders(int32_t* order, int32_t* class_offsets, const int32_t* field_orders,
                             const int32_t* moment_orders, int32_t n);
// mm_multipole_pair_fields for eight pairs of the same orders (per lane the
// blocks and positions of the two sites); the same numbers as eight calls.
void mm_multipole_pair_fields_x8(double* const* F1, double* const* F2, const double* const* M1,
                                 const double* const* M2, const double* const* R1, const double* const* R2,
                                 int32_t e1, int32_t e2, int32_t p1, int32_t p2);
// Eight lanes side by side (element 8 k + lane): D_k for k = 0..n from the
// squared distances, and the Coulomb tensor up to order n (<= 7) in a table
// of edge n + 1 (element t + (n+1) u + (n+1)^2 v) from D and the components
// X, Y, Z of R.
void mm_radial_inverse_derivatives_x8(double* D, const double* r2, int32_t n);
void mm_cartesian_tensor_x8(double* T, const double* D, const double* X, const double* Y, const double* Z,
                            int32_t n);
// Between Cartesian blocks and charge-like vectors (spherical orders null:
// the order-0 slot) or solid-harmonic multipole vectors (degrees 1..L_i):
// direction >= 0 adds s times the other into the Cartesian blocks, < 0 adds
// s times the Cartesian blocks reduced into the other.
void mm_convert_moments(double* cartesian, double* other, const int32_t* cartesian_orders,
                        const int32_t* spherical_orders, double s, int32_t n, int32_t direction);
// The gradient of one site's moments (order p) in its field block (order p + 1).
void mm_multipole_site_force(double* out, const double* field, const double* moments, int32_t order);
// gradient_i += s times the site force of every atom.
void mm_multipole_forces(double* gradient, const double* fields, const double* moments, const int32_t* field_orders,
                         const int32_t* moment_orders, double s, int32_t n);
// mode > 0: x_i = (y_i - "cq") "c6"; otherwise y_i += "c6" x_i.
void mm_charge_c6_scaling(double* x, double* y, const int32_t* groups, const MmData* mmdata, int32_t n,
                          int32_t mode);
// out = -sum "c6" shifts_i.
void mm_sum_c6_charge_shift(double* out, const double* shifts, const int32_t* groups, const MmData* mmdata,
                            int32_t n);

}  // namespace kelvane
