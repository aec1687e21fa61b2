// Quaternions, rotation matrices, tangent-space parameterisations of unit
// quaternions and directions, and the best rigid superposition of two
// structures.
//
// Quaternion: 4 doubles (x, y, z, w), scalar last; q and -q are the same
// rotation; stored quaternions need not be normalised.  Rotation matrix: 9
// doubles row by row, row k the image of body axis k; a point s turns as a
// row vector, s'_j = sum_k s_k R[3k + j].
//
// OrientationBasis: n x n doubles row by row (n = 4, 3 or 2); row 0 the
// normalised reference point, rows 1 .. n-1 an orthonormal basis of its
// tangent space.  Tangent coordinates u (n - 1 doubles) give the point
// sqrt(1 - |u|^2) row 0 + sum_k u_k row k+1.
//
// Derivative blocks of the quaternion form: 3 first-derivative blocks of 9
// doubles (block k: dR/du_k), 6 second-derivative blocks of 9 doubles, pair
// (i, j), j <= i, at block i(i+1)/2 + j.  Direction forms: in space a block
// is six zeros and a 3-vector (2 first, 3 second derivative blocks); in a
// plane two zeros and a 2-vector (1 and 1 blocks).
//
// Structures: n points of 3 doubles (bohr); weights n doubles or null (1).
#pragma once

#include <cstdint>

namespace kelvane {

// ------------------------------------------------------------- quaternions
// R(q) without normalisation (|q|^2 times the rotation of q/|q|).
void rig_quat_to_matrix(double* R, const double* q);
// Directional derivative of rig_quat_to_matrix at q along p (symmetric in
// q and p; equals 2 R(q) for p = q).
void rig_quat_matrix_derivative(double* D, const double* q, const double* p);
// Packed symmetric 4 x 4 K with q^T K q = sum_ab M[3a+b] R(q)[3a+b].
void rig_quat_fit_matrix(double* K, const double* M);
// OrientationBasis of order n with reference point p/|p|.
void rig_orientation_basis(double* B, const double* p, int32_t n);

// Unit quaternion q(u) of basis B; copies it to q (when given) and writes
// R, and with dR (27) the first and with d2R (54) the second derivatives.
// With u null: q is read, normalised (the caller's copy unchanged) and R
// written.  |u| >= 1 is pulled back onto the unit sphere.
void rig_quat_from_tangent(double* R, double* dR, double* d2R, double* q, const double* B,
                           const double* u);
// The same map with first derivatives only.
void rig_quat_from_tangent_d1(double* R, double* dR, const double* B, const double* u);
// Unit direction in space from 2 tangent coordinates (|u| < 1).
void rig_direction_from_tangent(double* T, double* dT, double* d2T, double* v, const double* B,
                                const double* u);
// Unit direction in a plane from 1 tangent coordinate (|u| < 1).
void rig_planar_direction_from_tangent(double* T, double* dT, double* d2T, double* v,
                                       const double* B, const double* u);
// Prints a central-difference check of the quaternion derivatives at u
// (u is changed during the check and restored).
void rig_check_quat_tangent(const double* B, double* u);

// ------------------------------------------------------------- superposition
// Best proper rotation of X (about its weighted centroid) onto Y (about its
// own): value = sum_i w_i |x'_i - y_i|^2.  With dX given, dX and dY get the
// gradients with respect to every coordinate of X and Y.  apply != 0 moves
// X onto its best orientation, centred at the origin.  Returns 0 when the
// last Newton step was not longer than 1e-8, else -1.
int32_t rig_superpose_iterative(double* value, double* dX, double* dY, double* X,
                                const double* Y, const double* weights, int32_t n,
                                int32_t apply);
int32_t rig_superpose_iterative_value(double* value, const double* X, const double* Y,
                                      const double* weights, int32_t n);
// The objective at the rotation R, the ng tangent terms g_j = sum_i 2 w_i
// (D_j x_i) . r_i, the packed Gauss-Newton matrix of order nh and, with dX
// given, both coordinate gradients.
void rig_superpose_terms(double* value, double* g, double* G, double* dX, double* dY,
                         const double* X, const double* Y, const double* weights,
                         const double* R, const double* D, int32_t n, int32_t ng, int32_t nh);
void rig_superpose_tangent_terms(double* value, double* g, double* G, const double* X,
                                 const double* Y, const double* weights, const double* R,
                                 const double* D, int32_t n, int32_t ng, int32_t nh);
// The objective at q(u) with tangent gradient (3), packed tangent Hessian
// (6), coordinate gradients and q(u), each when asked for.
void rig_superpose_at_tangent(double* value, double* g, double* H, double* dX, double* dY,
                              const double* X, const double* Y, const double* weights,
                              double* q, const double* B, const double* u, int32_t n);
// X_i <- (X_i - cX) R (row-vector product), cX the weighted centroid.
void rig_rotate_about_centroid(double* X, const double* weights, const double* R, int32_t n);
void rig_rotate_by_quat(double* X, const double* weights, const double* q, int32_t n);
// Printed finite-difference checks of the tangent terms and of the
// coordinate gradients.
void rig_check_superpose_tangent(const double* X, const double* Y, const double* weights,
                                 const double* B, double* u, int32_t n);
// X and Y are moved during the check and restored.
void rig_check_superpose_gradient(double* X, double* Y, const double* weights, int32_t n);

}  // namespace kelvane
