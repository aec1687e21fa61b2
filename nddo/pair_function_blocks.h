// Two-centre parameter functions of the NDDO model and the blocks built from
// them in the molecular frame.
//
// A function f(r) = exp(-a r) P(r), P(r) = sum_(k<n) c_k r^k (n <= 0: P = 0),
// optionally with q/r inside the exponential (the pair energy) or the damped
// tail q a^m F_(m-1)(a r) (m >= 1).
//
// A block between a first set of shells (l1 = 0..lA, the columns) and a
// second set (l2 = 0..lB, the rows) is built in the frame of the bond
// v = A - B, where it is axial, and rotated: (lB+1)^2 rows of (lA+1)^2, the
// block of shells (l1, l2) at row l2^2, column l1^2, components in the order
// m = 0, +1, -1, ... The records are consumed in shell-pair order (l2 outer,
// l1 inner; l1 <= l2 only in mode 0), min(l1, l2) + 1 per pair. Modes:
// >= 1 per-|m| values (a function of A against one of B); 0 multipole weights
// of L = |l1 - l2| + 2k over the pairs l1 <= l2 with the mirror blocks (two
// functions of one atom in the field of another, one symmetric set); < 0
// multipole weights over all pairs. lA, lB <= 3.
#pragma once

#include <cstdint>

namespace kelvane {

struct NddoFunction2;
struct NddoFunction3;
struct NddoSpecies;
struct NddoTriple;

// f(r) and, when df is given, f'(r).
void nddo_eval_pair_function(double* f, double* df, const NddoFunction2* fn, double r);
void nddo_eval_pair_function_with_coulomb(double* f, double* df, const NddoFunction2* fn, double r);
void nddo_eval_pair_function_with_tail(double* f, double* df, const NddoFunction2* fn, double r);

// deriv = 0: the value matrix; otherwise the three derivative matrices with
// respect to the x, y, z coordinates of A (those of B are their negatives).
// Coincident centres stop the run with a message.
void nddo_two_centre_function_block(double* out, const double* A, const double* B, const NddoFunction2* records,
                                    int32_t lA, int32_t lB, int32_t mode, int32_t deriv);
void nddo_two_centre_function_block_value(double* out, const double* A, const double* B,
                                          const NddoFunction2* records, int32_t lA, int32_t lB, int32_t mode);
// Prints "F%c:" with each analytic derivative matrix and "F%c':" with the
// central differences (step 1e-4) of the value matrix; A is moved and
// restored. Returns the largest difference.
double nddo_check_two_centre_function_derivatives(double* A, const double* B, const NddoFunction2* records,
                                                  int32_t lA, int32_t lB, int32_t mode);

// ------------------------------------------------------ three-centre terms
// Triangle variables of atoms A, B and a third atom C: r = |A - B|,
// t = (rBC - rAC)/r, s = (rAC + rBC - r)/2; C's place around the bond is
// x, y along the first two rows of the frame of A - B from the midpoint.
// f(t, s, r) = exp(-(2 beta s + alpha r)) sum c[i + nt (j + ns k)] t^i s^j r^k
// (beta = a[0], alpha = a[1]); with df_dt the three partial derivatives.
void nddo_eval_three_variable_function(double* f, double* df_dt, double* df_ds, double* df_dr,
                                       const NddoFunction3* fn, double t, double s, double r);
// Block of A's shells (columns, l1 = 0..lA) against B's (rows, l2 = 0..lB)
// from the functions of the shell pairs (l2 outer, l1 inner, 1 + l1 + l2 +
// 2 l1 l2 each, in the order of the azimuthal blocks); deriv != 0 writes the
// six derivative matrices by A_x, A_y, A_z, B_x, B_y, B_z instead (those by C
// are minus the sums). A third atom on A or B, or A on B, stops the run.
void nddo_three_centre_function_block(double* out, const double* A, const double* B, const double* C,
                                      const NddoFunction3* functions, int32_t lA, int32_t lB, int32_t deriv);
void nddo_three_centre_function_block_value(double* out, const double* A, const double* B, const double* C,
                                            const NddoFunction3* functions, int32_t lA, int32_t lB);
// The value blocks of `count` third atoms C[c], each with its own functions,
// summed: the frame of A - B is built once and the bond-frame blocks are
// rotated once per shell pair.
void nddo_three_centre_function_sum(double* out, const double* A, const double* B, const double* const* C,
                                    const NddoFunction3* const* functions, int32_t count, int32_t lA, int32_t lB);
// Self-checks (central differences, step 1e-4): "t,s,r=" and "ft=", "fs=",
// "fr=" lines; "F%c%c:" with each analytic matrix, "d:" and numerical minus
// analytic (A and B moved and restored). Both return the largest difference.
double nddo_check_three_variable_function(const NddoFunction3* fn, double t, double s, double r);
double nddo_check_three_centre_derivatives(double* A, double* B, const double* C, const NddoFunction3* functions,
                                           int32_t lA, int32_t lB);

// Prints "(Za,Zb;Zc)", then for the given positions and for the standard
// placement of the same triangle (A, B on the z axis about the origin, C in
// the xz plane) the positions ("ri=", "rj=", "rk=", "rij= rik= rjk=") and, for
// the set pairs oo, vo, ov, vv that the species have, the potential block of
// C from the Gaussian expansions ("Foo:" ...), the largest deviation of the
// triple's model block ("max(oo)=" ...) and the deviations.
void nddo_print_three_centre_comparison(const double* A, const double* B, const double* C, const NddoSpecies* a,
                                        const NddoSpecies* b, const NddoSpecies* c, const NddoTriple* triple);

}  // namespace kelvane
