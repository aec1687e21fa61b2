// The two-centre Coulomb metric V_PQ = (P|Q) of the fitting basis and its
// nuclear derivatives: the packed metric, its product with vectors, the
// gradient of a^T V b and of sum M_PQ V_PQ, the derivative vectors
// (dV/dR) a and the second derivatives of a^T V b; and the atom-pair block
// routines beneath them.
//
// Fitting functions are numbered atom after atom (foffs = the fitting
// Basis's atom_function_offset), by L within an atom, shell after shell
// within one L, 2L+1 spherical components per shell. Vector sets: `sets`
// vectors of nfit doubles one after another. Gradient: 3N doubles (x, y, z
// per atom); Hessian: packed lower triangle over the 3N coordinates.
// Derivative vectors: the vector of set s, atom a, direction x begins at
// (s 3N + 3a + x) nfit.
//
// omega2 <= 0 selects 1/r, omega2 > 0 erfc(omega r)/r; the apply and
// Hessian drivers always use 1/r. No screening of any kind. The metric is
// computed on the master alone; every other driver deals fitting atom i (the
// row atom) to node i mod nodes, broadcasts its vector inputs from the
// master and sums its output onto the master. Every driver except
// intd_fit_metric adds to its output; all outputs are valid on the master
// only (other nodes may pass null).
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct Basis;
struct PrimitivePair;

// V (packed nfit(nfit+1)/2, overwritten) on the master.
void intd_fit_metric(double* V, const Basis* fit, double omega2);
// y_s += V x_s for every set (Coulomb operator).
void intd_fit_metric_apply(const Basis* fit, const double* x, double* y, int32_t sets);
// G += gradient of sum_s a_s^T V b_s.
void intd_fit_metric_gradient(double* G, const double* a, const double* b, const Basis* fit, int32_t sets,
                              double omega2);
// out += (dV/dR_k,x) a_s for every set, atom k and direction x.
void intd_fit_metric_derivative_vectors(double* out, const double* a, const Basis* fit, int32_t sets,
                                        double omega2);
// G += gradient of sum over P, Q of M_PQ V_PQ (M packed symmetric).
void intd_fit_metric_gradient_matrix(double* G, const double* M, const Basis* fit, double omega2);
// H += second derivatives of sum_s a_s^T V b_s (Coulomb operator).
void intd_fit_metric_hessian(double* H, const double* a, const double* b, const Basis* fit, int32_t sets);

// ---- atom-pair blocks ------------------------------------------------------
// Per-L lists of one atom (eri_fit_atom_shell_lists with its Hermite blocks):
// lmax+2 list pointers and lmax+1 counts. Atom j is the first centre A
// (columns), atom i the second B (rows).

// block (nf(i) x nf(j), row-major) = (Q|P), Q on i, P on j.
void intd_fit_metric_atom_block(double* block, const AtomBasis* basis_j, const AtomBasis* basis_i,
                                PrimitivePair* const* lists_j, PrimitivePair* const* lists_i,
                                const int32_t* counts_j, const int32_t* counts_i, double omega2);
// Three such blocks (x, y, z): the derivatives with respect to atom j's
// coordinates (those with respect to atom i are their negatives).
void intd_fit_metric_atom_block_gradient(double* blocks, const AtomBasis* basis_j, const AtomBasis* basis_i,
                                         PrimitivePair* const* lists_j, PrimitivePair* const* lists_i,
                                         const int32_t* counts_j, const int32_t* counts_i, double omega2);

// Copies components first .. first + count - 1 of a shell-pair block of
// eri_fit_metric_shell_pair (first + count components per shell pair, B
// shell outer, A shell inner, (2lB+1) x (2lA+1) each) into planes 0 ..
// count-1 of nfB x nfA destination blocks, at the given column (A) and row
// (B) offsets; nothing else of the destination is touched.
void intd_fit_block_place(double* dest, const double* source, int32_t nf_a, int32_t nf_b, int32_t column_offset,
                          int32_t row_offset, int32_t components_a, int32_t components_b, int32_t shells_a,
                          int32_t shells_b, int32_t first, int32_t count);

}  // namespace kelvane
