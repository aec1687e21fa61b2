// Transformations between redundant internal coordinates and Cartesian
// coordinates: the rigid-motion basis, the weighted metric solve
// G x = b with G = B^T diag(w) B + V^T V, Cartesian steps, internal
// gradients, the iterative back-transformation, the constrained step basis
// and the second-order transformations (internal gradient change of a step,
// transport of the Cartesian Hessian).
//
// Geometry 3N doubles (bohr); internal vectors n doubles in list order;
// B first-derivative blocks (12 per coordinate), H second-derivative blocks
// (78 per coordinate) of the list at the named geometry; w n weights.
// Packed matrices are lower triangles of order 3N.
#pragma once

#include <cstdint>

#include "molecule/internal_coordinate.h"

namespace kelvane {

// Up to six orthonormal rows of 3N: translations x, y, z, then the rotations
// about the centroid whose Gram eigenvalue is not below 1e-8 (5 rows for a
// straight molecule, 3 for one atom).  V has room for 6 rows.
void icoord_rigid_motion_basis(double* V, const double* xyz, int32_t* count, int32_t n3);
// The same rows; returns their count.
int32_t opt_rigid_motion_vectors(double* R, const double* xyz, int32_t n3);

// Conjugate-gradient solve of G x = b (x and b may be one array).
void icoord_solve_metric(double* x, const double* b, const double* xyz, const double* B,
                         const double* w, const InternalCoordinate* list, int32_t n3, int32_t n);
// dx = G^-1 B^T (w * dq).
void icoord_to_cartesian_step(double* dx, const double* dq, const double* xyz, const double* B,
                              const double* w, const InternalCoordinate* list, int32_t n3,
                              int32_t n);
// out = w * (B G^-1 v): the internal gradient of a Cartesian gradient v.
void icoord_internal_from_cartesian(double* out, const double* v, const double* xyz,
                                    const double* B, const double* w,
                                    const InternalCoordinate* list, int32_t n3, int32_t n);
// Moves the geometry until the values reach the targets (Gauss-Newton, steps
// capped at 0.1 bohr per component, at most 64 iterations).
void icoord_to_cartesian_geometry(double* xyz, const double* target, const double* w,
                                  const InternalCoordinate* list, int32_t n3, int32_t n,
                                  int32_t print);

// Step basis: the eigenvectors u/sqrt(lambda) (lambda > 1e-8) of the metric
// B^T W B after the c constraint directions B^T C_i have been decoupled from
// the rest, ordered by ascending constraint content (the constraint
// directions last).  rows: room for 3N rows of 3N.  Returns 1 (after the
// message "Constraints are not independent!" and its tables) when the
// constraint directions are dependent, else 0; dependent directions are left
// out of the decoupling.
int32_t icoord_constrained_step_basis(double* rows, const double* B, const double* w,
                                      const double* C, const InternalCoordinate* list,
                                      int32_t* count, int32_t n3, int32_t n, int32_t c);

// Constraint solvers over the n constraint rows B of a constraint list; each
// returns 1 when the iteration limit (largest iteration number) was reached
// before the tolerance, else 0.
// (M M^T) y = r, M the constraint B matrix extended by the row u^T when u
// is given (then y and r have n + 1 entries); conjugate gradients.
int32_t icoord_solve_constraint_normal(double* y, const double* r, const double* u,
                                       const double* B, const InternalCoordinate* list, int32_t n3,
                                       int32_t n, int32_t limit, double tolerance);
// (B2 B3^T) y = r by a residual-minimising iteration; one line per iteration.
int32_t icoord_solve_constraint_chord(double* y, const double* r, const double* B2,
                                      const double* B3, const InternalCoordinate* list, int32_t n3,
                                      int32_t n, int32_t limit, double tolerance);
// x + sum_k mu_k (d2q_k/dx dx) x + B^T lambda = a, B x = b, by conjugate
// gradients on the squared bordered operator; one line per iteration.
int32_t icoord_solve_constraint_kkt(double* x, double* lambda, const double* a, const double* b,
                                    const double* mu, const double* B, const double* H,
                                    const InternalCoordinate* list, int32_t n3, int32_t n,
                                    int32_t limit, double tolerance);

// The internal gradient change W B G^-1 (P h + curvature terms) that the
// Cartesian matrix P predicts for the internal step s at the gradient v
// (R must be null: the metric solve is used).
void icoord_internal_gradient_change(double* out, const double* s, const double* P,
                                     const double* v, const double* R, const double* xyz,
                                     const double* B, const double* H, const double* w,
                                     const InternalCoordinate* list, int32_t n3, int32_t n);

// The Cartesian Hessian X of geometry 1 (values q1, blocks B1, H1) carried
// to geometry 0 (q0, B0, H0), keeping its internal-coordinate part: the
// gradient term of geometry 1 comes off, that of geometry 0 goes on. v is
// the Cartesian gradient and P the projector of the step basis (packed) of
// geometry 1, where X belongs; an optimiser step passes its old geometry as
// geometry 1 and the new one as geometry 0. O packed, lower triangle written.
void icoord_transport_cartesian_hessian(double* O, const double* X, const double* v,
                                        const double* P, const double* q1, const double* B1,
                                        const double* H1, const double* q0, const double* B0,
                                        const double* H0, const double* w,
                                        const InternalCoordinate* list, int32_t n3, int32_t n);

}  // namespace kelvane
