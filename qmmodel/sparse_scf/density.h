// The density-matrix test bench of "QM_N3" (print values 100-299): a
// density with occupations 1 restricted to a distance mask, by canonical
// purification of the one-electron matrix, followed by one of the sparse
// density methods (an augmented-Lagrangian optimiser, a search for the
// potential that empties the outside of the mask) or one of the density
// analyses. Packed matrices are lower triangles; atom A owns the functions
// offsets[A] .. offsets[A+1]-1. Matrices live on the master; the functions
// marked collective are entered by every node (their products and
// diagonalisations are shared), the others run on the master alone.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

// ------------------------------------------------------------ the bench
// Collective. H read on the master; r_c and w the radius and switching
// width, p0 and p1 accepted and not used; code selects the method (1, 3, 5,
// 10, 11, 51; any other value purifies only).
void qm_solve_density_test(const double* H, const double* coordinates, const int32_t* offsets, double r_c, double w,
                           double p0, double p1, int32_t N, int32_t natom, int32_t code);
// Collective: trace-conserving purification of H on the element mask M with
// trace N; E0 the reference band energy, a the weight of the idempotency
// term of the printed trial value. D out (packed).
void qm_purify_density_canonical(double* D, const double* H, const double* M, double E0, double a, int32_t n,
                                 int32_t N);
// The packed mask: weight 1 for atom pairs at most r - w apart, 0 from r on,
// the switching function between (w = 0: a hard cut at r).
void qm_build_distance_mask(double* M, const double* coordinates, const int32_t* offsets, double r, double w,
                            int32_t natom);
// The atom blocks holding an element above the threshold, both orientations,
// rows sorted. Counting pass with cols null (exclusive prefix sums left in
// rowstart), then the filling pass. Returns the number of entries.
int32_t qm_build_block_pattern(int32_t* cols, int32_t* rowstart, const int32_t* offsets, const double* M,
                               double threshold, int32_t natom);
// Collective: the pair-rotation eigensolver on A (print values 500-599).
void qm_test_rotation_eigensolver(const double* A, int32_t n);

// ------------------------------------------------------------ analyses
// Collective: "D - DD:" and D - D^2 in atom blocks.
void qm_print_idempotency_error(const double* D, const int32_t* offsets, int32_t natom);
// Collective: the natural occupations (decreasing) and orbitals.
void qm_print_natural_orbitals(const double* D, const int32_t* offsets, int32_t N, int32_t natom);
// Master: every diagonal atom block rebuilt from idempotency and the
// off-diagonal blocks of its rows.
void qm_rebuild_atom_blocks_idempotent(double* D, const int32_t* offsets, int32_t natom);
// Master: the eigenvalues of D over every atom domain (the atom and its
// pattern row) and the overlaps of the occupied domain spaces of atom pairs.
void qm_analyze_domain_orbitals(const double* D, const int32_t* offsets, const int32_t* cols, const int32_t* rowstart,
                                double threshold, int32_t natom);
// Master: the function count of the atoms both sorted domain lists hold;
// with outputs, the columns of those atoms' functions of the first k_I rows
// of V_I (rows of the length of domain I) and the first k_J rows of V_J go
// to consecutive columns of A_I (k_I rows) and A_J (k_J rows).
int32_t qm_gather_common_domain_rows(double* A_I, double* A_J, const double* V_I, const double* V_J,
                                     const int32_t* offsets, const int32_t* list_I, const int32_t* list_J, int32_t k_I,
                                     int32_t k_J, int32_t length_I, int32_t length_J);
// The blocks of the listed atoms between a full packed matrix and a compact
// one (mode > 0 full to compact, else compact added into full).
void qm_move_atom_blocks_compact(double* full, double* compact, const int32_t* offsets, const int32_t* atoms,
                                 int32_t count, int32_t mode);

// ------------------------------------------------------------ sparse optimiser
// Collective: minimises tr(H D) with D = P^2 sparse on the mask by an
// augmented Lagrangian; c_inner = 0 checks the derivatives instead.
void qm_optimize_density_sparse(double* D, const double* H, const double* M, int32_t n, int32_t N, int32_t c_inner,
                                int32_t d_outer);
// Collective: value and packed gradients (at the pattern positions) of the
// Lagrangian; r the residual N - tr P^2.
void qm_eval_density_lagrangian(double* E, double* gP, double* gQ, double* gX, double* r, const double* H,
                                const double* xP, const double* xQ, const double* xX, double mu,
                                const int32_t* mask, const int32_t* square, double b, double c, int32_t Ld,
                                int32_t Lu, int32_t n, int32_t N);
// Collective: the Hessian of the Lagrangian along (dP, dQ, dX, dmu).
void qm_apply_density_lagrangian_hessian(double* sP, double* sQ, double* sX, double* smu, const double* H,
                                         const double* xP, const double* xQ, const double* xX, double mu,
                                         const double* dP, const double* dQ, const double* dX, double dmu,
                                         const int32_t* mask, const int32_t* square, double b, double c, int32_t Ld,
                                         int32_t Lu, int32_t n, int32_t N);
// The positions j < count with values[j] > threshold (mode != 0) or <=
// threshold (mode 0), increasing; NaN is never selected.
std::vector<int32_t> qm_select_element_indices(const double* values, double threshold, int32_t mode, int64_t count);
// E -= a sum_A |v_A|^4 (E may be null) and G_A -= 4 a |v_A|^2 v_A.
void qm_add_block_quartic_penalty(double* E, double* G, const double* v, const int32_t* offsets, double a,
                                  int32_t natom);
// out_A -= 4 a (|v_A|^2 w_A + 2 (v_A . w_A) v_A).
void qm_apply_block_quartic_hessian(double* out, const double* v, const double* w, const int32_t* offsets, double a,
                                    int32_t natom);

// ------------------------------------------------------------ potential search
// Collective: a potential on the elements outside the mask that makes the
// density of H + U vanish there (Gauss-Newton, at most 64 iterations); C
// (n x n) and W (packed density) are overwritten, e0 is not read.
void qm_fit_sparse_density_potential(double* C, const double* e0, double* W, const double* H, const double* M,
                                     const int32_t* offsets, double thr, int32_t n, int32_t N, int32_t natom);
// Master: R (packed L x L) = the first-order response of the listed packed
// density elements to symmetric changes of the listed Hamiltonian elements;
// an occupied-virtual pair of equal energies has no finite response and is
// left out.
void qm_build_density_response(double* R, const double* C, const double* e, const int32_t* list, int32_t L, int32_t n,
                               int32_t N);

}  // namespace kelvane
