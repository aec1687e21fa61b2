// Orbital localisation over any number of operators and the first-order
// response of the dipole (Boys) localisation for the local gradients.
//
// Operator matrices: K packed n x n triangles one after another.  Rotation
// vectors over the b = n(n-1)/2 pairs p > q at p(p-1)/2 + q, kappa(q,p) =
// -kappa(p,q).  Antisymmetric matrices G: G(p,q), p > q, at p(p+1)/2 + q.
#pragma once

#include <cstdint>

namespace kelvane {

// Jacobi sweeps that maximise sum_i sum_k O_k(i,i)^2: O rotated in place, U
// (n x n, row p = new orbital p over the old ones) the rotation; the angle
// threshold shrinks to t_f.  Prints " localize: xx=...,... nij=.. t=..".
// Runs on the calling node.
void ten_localize_jacobi_multi(double* O, double* U, double t_f, int32_t n, int32_t K);

// The localisation response of one block of n localised orbitals (rows f ..
// f+n-1 of the orbital records, N coefficients each): solves the response
// equations of the dipole localisation for the Lagrangian rows of the
// block, writes the block's rows of the output Lagrangian (carried to the
// reference orbitals, with the dipole term) and the three AO dipole
// densities (packed, overwritten when accumulate is 0, added to otherwise).
// With L = sum_i w_i . p_i over the block's Lagrangian rows w and localised
// orbitals p, the densities are dL/dX_k and the output rows dL/dq_j, the
// localised orbitals following the dipoles X and the reference orbitals q.
// Timer "Localization(1)".  Called by all nodes; the master does the work.
void ten_localization_response(const char* dipoles, const char* reference, const char* localized,
                               const char* overlap, const char* lagrangian_in,
                               const char* lagrangian_out, const char* densities, int32_t f,
                               int32_t n, int32_t N, int32_t accumulate);
// Solves H kappa = 2G (three operators O at a localised point) by
// preconditioned conjugate gradients, printing " it=%3d: g=%7.1e" per
// iteration (at most 2b), and returns Z = the operator response of kappa.
// A zero right-hand side gives Z = 0.
void ten_localization_solve(const double* O, double* Z, const double* G, int32_t n,
                            double threshold);
// D(p,q) = sum_k (O_k(q,q) - O_k(p,p))^2 - 4 sum_k O_k(p,q)^2, the Hessian
// diagonal.
void ten_localization_preconditioner(double* D, const double* O, int32_t n);
// y = H x, the Hessian of the localisation functional at a localised point,
// without forming it.
void ten_localization_hessian_product(double* y, const double* x, const double* O, int32_t n);
// Z_k (packed) = the first-order change of O_k under the rotation kappa.
void ten_localization_operator_response(double* Z, const double* O, const double* kappa,
                                        int32_t n);
// The Hessian itself, packed over the pairs (b(b+1)/2 values), and its
// product with a vector through the formed matrix: for checks on small blocks.
void ten_localization_hessian(double* H, const double* O, int32_t n);
void ten_localization_hessian_product_full(double* y, const double* x, const double* O, int32_t n);
// f(kappa) = -1/4 sum_i sum_k ((U O_k U^T)(i,i))^2, U = 1 + K + K^2/2.
double ten_localization_functional(const double* O, const double* kappa, int32_t n);

}  // namespace kelvane
