// Reaction paths: the intrinsic reaction coordinate, the approximate saddle
// point and synchronous transit between two structures, with the records
// and kernels they share.
//
// The tasks take the energy engine as `evaluate(level)`: it reads
// "Molecule" and leaves "Energy", "Gradient" and (level 2) "Hessian".
// Coordinates are 3N doubles (bohr), atom after atom; packed matrices are
// lower triangles (element (p, q), q <= p, at p(p+1)/2 + q).
#pragma once

#include <cstdint>

#include "molecule/internal_coordinate.h"

namespace kelvane {

using PathEvaluate = void (*)(int32_t level);

// ------------------------------------------------------------ point snapshots
// Saves the first n doubles of the record as its snapshot "%s:%03d" of point
// `save` (when save >= 0), then restores the snapshot of point `restore`
// over the record (when restore >= 0).
void path_copy_point_record(const char* name, int64_t n, int32_t save, int32_t restore);
// The same for the electronic state of a point (orbitals, orbital energies
// and, for grid theories, the integration grid); nothing for the
// molecular-mechanics theories and "6-12". Called on every node.
void path_copy_point_state(int32_t save, int32_t restore);
// The same for one grid record.
void path_copy_point_grid(const char* name, int32_t save, int32_t restore);

// ------------------------------------------------------------ superposition
// With a reference: moves x rigidly onto the weighted least-squares fit to
// it (three plane rotations and a translation, Gauss-Newton, one trace line
// per iteration). Without: puts x into its weighted principal-axes frame,
// centred on its weighted centroid. Weights: three per atom, the first of
// each atom's three is its weight.
void path_superpose(const double* reference, double* x, const double* weights, int32_t natom);
// Fills the M structures of the path (n = 3N each) between structures 0 and
// M-1 by linear interpolation in redundant internal coordinates (the given
// list of `count` entries, or a set of its own when count is 0), with the
// fractions chosen so that neighbours after superposition are equally far
// apart in the weighted metric. Structure 0 is put into its principal-axes
// frame first.
void path_interpolate(double* path, const double* weights, const int32_t* atomic_number,
                      const InternalCoordinate* list, int32_t n, int32_t M, int32_t count);

// ------------------------------------------------------------ model Hessian
// Packed Cartesian model Hessian of order 3N: 0.001 on the diagonal plus
// the stretch and bend terms of all atoms within 10 bohr.
void path_model_hessian(double* H, const double* xyz, const int32_t* atomic_number, int32_t natom);
// Adds c u v^T to the 3 x 3 block of atoms (a, b) of the packed H (and its
// transpose to block (b, a)); for a = b, c u u^T.
void path_add_pair_block(double* H, const double* u, const double* v, double c, int32_t a, int32_t b);

// ------------------------------------------------------------ curve frames
// Position r (3) and frame F (3 x 3, rows tangent, normal, binormal) after
// arc length s of the curve with curvature kappa0 + kappa1 t and torsion
// tau, relative to the start frame; with dr not null also the derivatives
// by kappa0, kappa1 and tau (dr 9, dF 27).
void path_frenet_frame(double* r, double* F, double* dr, double* dF, double kappa0, double kappa1,
                       double tau, double s);

// ------------------------------------------------------------ curved steps
// A curve of arc length o leaves the previous point along P0; its end point
// dx (from the start), end tangent P and the residual
//   y = t1 - (P.t1) P + c_b m,   t1 = G + H dx (H packed, or null: t1 = G),
// which vanishes when the predicted end gradient lies along the end tangent
// (b0 = 0). The free vector z (orthogonal to the fixed frame vectors) sets
// the curve's shape:
// - circle: curvature |z| towards z; m the normal at half the arc, c_b = 2 b0
//   kappa, and the term -b0 kappa0m C of the previous point's curvature;
// - ramp: curvature growing from 0 at the rate |z|, towards z; c_b = b0
//   kappa1 o, m the end normal;
// - helix: normal N0 given, initial curvature kappa0 changing at the rate
//   kappa1, torsion |z| towards z; c_b = b0 (kappa0 + kappa1 o).
// With A not null also the factored Jacobian dy/dz: J v = beta v + alpha H v
// + B_0 (A_0.v) + B_1 (A_1.v) (A, B two rows of n each), and for the helix
// the column t_col = dy/dkappa1.
void path_circle_residual(double* dx, double* P, double* y, double* alpha, double* beta, double* A, double* B,
                          const double* P0, const double* z, const double* C, const double* G, const double* H,
                          double kappa0m, double o, double b0, int32_t n);
void path_ramp_residual(double* dx, double* P, double* y, double* alpha, double* beta, double* A, double* B,
                        const double* P0, const double* z, const double* G, const double* H, double o, double b0,
                        int32_t n);
void path_helix_residual(double* dx, double* P, double* y, double* t_col, double* alpha, double* beta, double* A,
                         double* B, const double* T0, const double* N0, const double* z, const double* G,
                         const double* H, double kappa0, double kappa1, double o, double b0, int32_t n);
// Values only.
void path_circle_residual_value(double* dx, double* P, double* y, const double* P0, const double* z,
                                const double* C, const double* G, const double* H, double kappa0m, double o,
                                double b0, int32_t n);
void path_ramp_residual_value(double* dx, double* P, double* y, const double* P0, const double* z, const double* G,
                              const double* H, double o, double b0, int32_t n);
void path_helix_residual_value(double* dx, double* P, double* y, const double* T0, const double* N0,
                               const double* z, const double* G, const double* H, double kappa0, double kappa1,
                               double o, double b0, int32_t n);
// y and, with J not null, the whole Jacobian as a dense matrix (n rows of n;
// helix: n + 1 columns, the last by kappa1).
void path_circle_residual_dense(double* y, double* J, const double* P0, const double* z, const double* C,
                                const double* G, const double* H, double kappa0m, double o, double b0, int32_t n);
void path_ramp_residual_dense(double* y, double* J, const double* P0, const double* z, const double* G,
                              const double* H, double o, double b0, int32_t n);
void path_helix_residual_dense(double* y, double* J, const double* T0, const double* N0, const double* z,
                               const double* G, const double* H, double kappa0, double kappa1, double o, double b0,
                               int32_t n);
// The Jacobians against central differences (step 1e-4) of the values:
// print y, both matrices, "diff: max=" and the difference; return the max.
double path_check_circle_jacobian(const double* P0, const double* z, const double* C, const double* G,
                                  const double* H, double kappa0m, double o, double b0, int32_t n);
double path_check_ramp_jacobian(const double* P0, const double* z, const double* G, const double* H, double o,
                                double b0, int32_t n);
double path_check_helix_jacobian(const double* T0, const double* N0, const double* z, const double* G,
                                 const double* H, double kappa0, double kappa1, double o, double b0, int32_t n);
// x ~ -J^{-1} y by preconditioned conjugate residuals, orthogonal to the k
// orthonormal rows of Q (the first n entries), |x| <= R when R > 0; with t
// one extra variable x_n whose Jacobian column is t. m rank-one terms.
void path_solve_projected_system_general(double* x, const double* y, const double* H, const double* A,
                                         const double* B, const double* t, const double* Q, double alpha, double beta,
                                         double R, double tol, double ratio, int32_t n, int32_t m, int32_t k);
// The same with two rank-one terms and one projection vector p.
void path_solve_projected_system(double* x, const double* y, const double* H, const double* A, const double* B,
                                 const double* p, double alpha, double beta, double R, double tol, int32_t n);
// Newton solves of the three models from a straight step (z = 0): at most
// 32 evaluations, each correction bounded by 0.125 / o, one "It=" line each.
// The circle returns its curvature; the ramp the curve (0, kappa1, 0); the
// helix takes kappa0 from curve[0] and returns (kappa0, kappa1, tau).
// The result is 1 when the last correction was within tol, 0 when the
// passes ran out (the curve is then not a solution).
int32_t path_curved_step_circle(double* dx, double* P, const double* P0, const double* C, double* kappa,
                                const double* G, const double* H, double kappa0m, double o, double b0, double tol,
                                int32_t n);
int32_t path_curved_step_ramp(double* dx, double* P, const double* P0, double* curve, const double* G,
                              const double* H, double o, double b0, double tol, int32_t n);
int32_t path_curved_step_helix(double* dx, double* P, const double* P0, const double* N0, double* curve,
                               const double* G, const double* H, double o, double b0, double tol, int32_t n);

// ------------------------------------------------------------ tasks
void path_task_irc(PathEvaluate evaluate);
void path_task_saddle(PathEvaluate evaluate);
void path_task_transit(PathEvaluate evaluate);
void path_task_irc4(PathEvaluate evaluate);
void path_task_extremal(PathEvaluate evaluate);
void path_task_path(PathEvaluate evaluate);
void path_task_extremal2(PathEvaluate evaluate);
// Evaluates "Molecule" with its Hessian and at +-0.002 bohr along the
// gradient; writes E, the gradient g and y = H g (both without rigid
// motions), H, F = g.g/2 and K = T g + H H (the Hessian of F).
void path_evaluate_extremal_terms(const char* e_name, const char* g_name, const char* h_name, const char* f_name,
                                  const char* y_name, const char* k_name, PathEvaluate evaluate);
// The band term F (returned) of the chain X (M rows): springs (spring/2)
// (D_i - D_{i-1})^2 and the tension sum tension D_i of the superposition
// distances D_i of neighbours; the tension part and, when gradient is given,
// dF/dX of all M rows.
double path_band_energy(double* tension_part, double* gradient, const double* X, const double* weights,
                        double spring, double tension, int32_t natom, int32_t M);
// Evaluates the n structures of the geometry record in turn (energy and
// gradient rows), each with its own saved electronic state after the first
// evaluation of the run.
void path_evaluate_points(const char* energy, const char* gradient, const char* geometry, int32_t n,
                          PathEvaluate evaluate);
// ------------------------------------------------------------ point equations
// Equations of one point of a path in internal coordinates (n = 3N, m
// coordinates in K with internal weights Q, Cartesian weights w): the
// projected gradient F (the full gradient without `project`) and the
// weighted distances to the neighbours, measured through the point's own
// coordinates with the metric G = B^T diag(Q) B + the rigid outer products.
void path_point_residual(double* F, double* d_prev, double* d_next, const double* x, const double* g,
                         const double* H, const double* x_prev, const double* x_next, const double* w,
                         const double* Q, const InternalCoordinate* K, int32_t n, int32_t m, int32_t has_prev,
                         int32_t has_next, int32_t project);
// The same with the exact first derivatives (dense n x n blocks, row =
// component of F, column = coordinate; H packed is dg/dx). Blocks of a
// missing neighbour are zero. With dF_dx null only the values are formed.
void path_point_derivatives(double* F, double* dF_dx, double* dF_dxp, double* dF_dxn, double* d_prev, double* d_next,
                            double* dprev_dx, double* dnext_dx, double* dprev_dxp, double* dnext_dxn, const double* x,
                            const double* g, const double* H, const double* x_prev, const double* x_next,
                            const double* w, const double* Q, const InternalCoordinate* K, int32_t n, int32_t m,
                            int32_t has_prev, int32_t has_next, int32_t project);
// G += the outer products of the three weighted translations and the three
// rotation generators of w * (x - c) (packed).
void path_rigid_metric(double* G, const double* x, const double* w, int32_t n);
// A (dense n x n) += d/dx of (sum of those outer products) v.
void path_rigid_metric_derivative(double* A, const double* x, const double* w, const double* v, int32_t n);
// Prints the analytic derivatives next to central differences (0.001).
void path_check_point_derivatives(const double* x, const double* g, const double* H, const double* x_prev,
                                  const double* x_next, const double* w, const double* Q, const InternalCoordinate* K,
                                  int32_t n, int32_t m, int32_t has_prev, int32_t has_next, int32_t project);

// Task PATHR: the whole path in the points' own internal coordinates.
void path_task_pathr(PathEvaluate evaluate);
// Task PATHX: the whole path in mass-weighted Cartesian coordinates.
void path_task_pathx(PathEvaluate evaluate);
// Task PATH0 (no energies; master only).
void path_task_path0();

// Weights of the structures base .. base+3 (the returned base) for the
// parameter x of the curve through m structures: quadratic end pieces and
// uniform cubic Catmull-Rom segments; dw the derivative weights.
int32_t path_spline_weights(double* w, double* dw, double x, int32_t m);
// The P points X(t_k) of that curve (copied to points when given) and the
// spacing residuals r_i = D_{i+2} - D_{i+1} of their superposition distances,
// with all derivatives dr_i/dt_j in J (P rows of P-2) when J is given.
void path_spacing_residuals(double* r, double* J, const double* t, double* points, const double* Y,
                            const double* weights, int32_t natom, int32_t m, int32_t P);
void path_spacing_values(double* r, const double* t, const double* Y, const double* weights, int32_t natom,
                         int32_t m, int32_t P);
// Prints every row of the spacing Jacobian ("g:") and its difference from
// central differences of the residuals (step 1e-4, "d:"); returns the
// largest absolute difference (NaN when m < 3: no curve).
double path_check_spacing_jacobian(const double* t, const double* Y, const double* weights, int32_t natom, int32_t m,
                                   int32_t P);
// Samples sin at n points of [0, 2 pi], prints the curve and its derivative
// against sin and cos at 64 (n - 1) + 1 positions and returns the largest
// error of the value (NaN when n < 3).
double path_check_spline(int32_t n);
// P points equally spaced on the curve through the m structures Y.
void path_respace_points(double* points, const double* Y, const double* weights, int32_t natom, int32_t m, int32_t P);

// x with A x ~ -b (A packed) by minimal residuals; stops when a step is not
// longer than the tolerance.
void path_solve_conjugate_residual(double* x, const double* b, const double* A, double tolerance, int32_t n);
// The correction x that moves X onto the gradient extremal curve (H g
// parallel to g, from the linear models g + H x and y + S x) at the
// superposition distance R from Xp.
void path_correct_extremal_point(double* x, const double* X, const double* Xp, const double* g, const double* y,
                                 const double* H, const double* S, double R, double tolerance, double ratio,
                                 int32_t n);

// The cubic p(t) = g0 t + f t^2 + h t^3 through p(a) = b with p'(a) = g1:
// its minimum t and value; t = 0 (b >= 0) or a (b < 0) and value 0 when it
// has none.
void path_cubic_fit(double* t, double* value, double a, double b, double g0, double g1);

}  // namespace kelvane
