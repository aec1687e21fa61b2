// Far-field kernels of the sparse QM path: Cartesian multipole moments of
// the atoms from their one-centre density blocks, the potentials the
// moments create at the other atoms of an atom-pair pattern, the feedback of
// the potentials into the one-centre Fock-type blocks, the R^-6 potentials,
// and the per-shell "ag6" weights of the damped pair term.
//
// A multipole vector of order t (-1 .. 3) holds the Cartesian components of
// every degree L = 0 .. t, degree L from L(L+1)(L+2)/6 on, each degree in
// the order 1; x y z; xx yy zz xy xz yz; xxx yyy zzz xxy xxz xyy yyz xzz yzz
// xyz. Potential vectors hold the Cartesian derivatives of the potential in
// the same layout. One-centre blocks are row-major, shells l at rows and
// columns l^2: set 1 (L1+1)^2 square, mixed (L1+1)^2 rows (set 1) by
// (L2+1)^2 columns (set 2).
//
// Parameter rows "qa" (set 1) and "q1a" (mixed): one value per (l1, l2, L),
// l1 = 0 .. L1 outer, l2 = 0 .. (mixed ? L2 : l1), L = |l1 - l2| .. l1 + l2
// in steps of 2 inner.
#pragma once

#include <cstdint>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

// (t + 1)(t + 2)(t + 3)/6: the length of a multipole vector of order t.
inline int32_t qm_multipole_length(int32_t t) { return (t + 1) * (t + 2) * (t + 3) / 6; }

// The order the row asks for: without the mixed flag every entry counts (an
// entry of L = 0 or a zero value at least 0, a non-zero value of L > 0 up to
// L); with it only non-zero values of L > 0. -1 for an empty row.
int32_t qm_max_multipole_order(const double* row, int32_t inner_limit, int32_t outer_limit, int32_t mixed);
// Adds the moments (order t) of the block to the moment vector: for each
// sub-block (l1, l2) and each kept L, f x sum G(L M; l2 m2, l1 m1) P(m1, m2)
// turned Cartesian (f = 2 for l1 != l2 without the flag; L = 0 uses x = 1
// without the flag and is skipped with it).
void qm_atom_multipoles_from_block(double* moments, const double* block, const double* row, int32_t l2_limit,
                                   int32_t l1_limit, int32_t t, int32_t mixed);
// The transpose: adds x G V to every sub-block (and, without the flag, the
// transpose to the mirrored sub-block, keeping a set-1 block symmetric).
void qm_add_multipole_potential_to_block(double* block, const double* potential, const double* row, int32_t l2_limit,
                                         int32_t l1_limit, int32_t t, int32_t mixed);

// Shell weights with A_l the amplitude (second number) of shell l of the
// "ag6" row (null: no weights).
void qm_weighted_shell_trace(double* s, const double* block, const double* ag6, int32_t l1);
void qm_add_weighted_shell_diagonal(double* block, const double* s, const double* ag6, int32_t l1);
void qm_weighted_shell_sum(double* s, const double* vector, const double* ag6, int32_t l1);
void qm_add_weighted_shell_value(double* vector, const double* s, const double* ag6, int32_t l1);

// The Cartesian interaction blocks between the components up to order a at
// xA and up to order b at xB (rows b, columns a; derivatives in xA - xB for
// order 1). Nothing for a negative order.
void qm_multipole_interaction_cartesian(double* out, const double* xA, const double* xB, int32_t a, int32_t b,
                                        int32_t order);
// The dense (LB+1)^2 x (LA+1)^2 solid-harmonic interaction matrix (rows the
// components at xB); nothing for a negative limit.
void qm_multipole_interaction_sh_matrix(double* out, const double* xA, const double* xB, int32_t LA, int32_t LB);
// The same matrix built in the bond frame: axial values 1/r^(lA+lB+1) with
// the multipole interaction factors, turned by the rotations of both
// degrees (degrees up to 3).
void qm_multipole_interaction_sh_axial(double* out, const double* xA, const double* xB, int32_t LA, int32_t LB);
// out = -1/r^6.
void qm_eval_inverse_r6(double* out, const double* xA, const double* xB);

// ------------------------------------------------------------ per atom
// t[i] of every atom from its "qa" (mixed 0) or "q1a" (mixed 1) row;
// returns the total multipole length. An order above 3 stops the run naming
// the element.
int64_t qm_sparse_multipole_orders(int32_t* t, const int32_t* z, QmData* data, int32_t mixed, int32_t n);
void qm_sparse_atom_multipoles(double** moments, double** blocks, const int32_t* t, const int32_t* z, QmData* data,
                               int32_t mixed, int32_t n);
void qm_sparse_add_multipole_potentials(double** blocks, double** potentials, const int32_t* t, const int32_t* z,
                                        QmData* data, int32_t mixed, int32_t n);
void qm_sparse_weighted_shell_traces(double* s, double** blocks, const int32_t* z, QmData* data, int32_t n);
void qm_sparse_add_weighted_shell_diagonals(double** blocks, const double* s, const int32_t* z, QmData* data,
                                            int32_t n);
// vector: the set-1 functions of all atoms, atom after atom.
void qm_sparse_weighted_shell_sums(double* s, const double* vector, const int32_t* z, QmData* data, int32_t n);
void qm_sparse_add_weighted_shell_values(double* vector, const double* s, const int32_t* z, QmData* data, int32_t n);

// ------------------------------------------------------------ per pair
// Every entry (i, j) of the pattern (no self entries: one stops the run):
// V_j += T(j, i) M_i and V_i += T(i, j) M_j; tV and tM the orders of the
// potential and moment vectors.
void qm_sparse_multipole_potentials(double** V, double** M, const double* xyz, const int32_t* tV, const int32_t* tM,
                                    const int32_t* columns, const int32_t* row_starts, int32_t n);
// The same for two potential vectors at once, V0 of orders t0 and V1 of
// orders t1 (V1 may be null), from one interaction block per entry.
void qm_sparse_multipole_potentials_two(double** V0, const int32_t* t0, double** V1, const int32_t* t1, double** M,
                                        const int32_t* tM, const double* xyz, const int32_t* columns,
                                        const int32_t* row_starts, int32_t n);
// gradient += c d/dR of sum_i B_i . V_i, V the potentials of the moments A
// (tV = tB, tM = tA).
void qm_sparse_add_multipole_gradient(double* gradient, double** A, double** B, const double* xyz, const int32_t* tA,
                                      const int32_t* tB, const int32_t* columns, const int32_t* row_starts, double c,
                                      int32_t n);
// The same on vectors of real solid-harmonic components ((t+1)^2, degree L
// from L^2 on): through the Cartesian interaction (moments expanded,
// potentials projected back), or directly with the solid-harmonic matrices.
void qm_sparse_multipole_potentials_sh(double** V, double** M, const double* xyz, const int32_t* tV, const int32_t* tM,
                                       const int32_t* columns, const int32_t* row_starts, int32_t n);
void qm_sparse_multipole_potentials_sh_direct(double** V, double** M, const double* xyz, const int32_t* tV,
                                              const int32_t* tM, const int32_t* columns, const int32_t* row_starts,
                                              int32_t n);
// v[j] -= s[i]/r^6 and v[i] -= s[j]/r^6 for every entry.
void qm_sparse_r6_potentials(double* v, const double* s, const double* xyz, const int32_t* columns,
                             const int32_t* row_starts, int32_t n);
// gradient (3 n) += d/dR of the sum over the entries of -s[i] s[j]/r^6.
void qm_sparse_add_r6_gradient(double* gradient, const double* s, const double* xyz, const int32_t* columns,
                               const int32_t* row_starts, int32_t n);

}  // namespace kelvane
