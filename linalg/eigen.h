// Eigensolvers of real symmetric and complex Hermitian matrices.
//
// Inputs are packed lower triangles (element (i, j), j <= i, at i(i+1)/2 + j)
// and are overwritten.  Eigenvectors are returned as rows; the solvers finish
// with la_sort_eigenpairs: eigenvalues ascending and every eigenvector with
// its largest-magnitude component (the first such) positive.
//
// The Hermitian solvers read the stored lower triangle S as the matrix M with
// M(k, i) = S_ik and M(i, k) = conj(S_ik) for k <= i, and return eigenvectors
// z with M z = lambda z.
//
// Tridiagonal matrices: diagonal d[0 .. n-1], couplings e[1 .. n-1] with
// e[b] = T(b, b-1) (e[0] unused).
#pragma once

#include <cstdint>

namespace kelvane {

// ------------------------------------------------ Householder + bisection
// In the default arithmetic from order 384 on the vectors are
// back-transformed by la_back_transform_blocked (the same values, the
// vectors to rounding); otherwise, and under KELVANE_KERNELS=reference or
// generic, the eigenpairs are those of la_eigen_symmetric_reference bit for
// bit.
void la_eigen_symmetric(double* A, double* V, double* e, int32_t n);
// The eigenpairs from the reference stages below, one row, reflector and
// vector after another (the tested reference).
void la_eigen_symmetric_reference(double* A, double* V, double* e, int32_t n);
void la_eigen_hermitian(double* H, double* Z, double* e, int32_t n);
// Reduces A to tridiagonal form; row b of A then holds the reflector u_b
// (u . u = 2, the reflection being I - u u^T), zeros where none was needed.
void la_tridiagonalize(double* A, double* d, double* e, int32_t n);
// The same reduction bit for bit, each step's product, vector and rank
// update as separate passes (the tested reference; the routine above defers
// each rank update into the next step's product pass).
void la_tridiagonalize_reference(double* A, double* d, double* e, int32_t n);
// The same reduction bit for bit by the deferred pass one row of A at a time
// (the tested reference of the routine's two rows at a time).
void la_tridiagonalize_rows_reference(double* A, double* d, double* e, int32_t n);
// One row b of the reduction: sets d[b] and e[b] and turns the row (its first
// b elements) into the reflector, or into zeros when no reflection is needed
// (returns 0 then, 1 otherwise).
int32_t la_householder_row(double* row, int32_t b, double* d, double* e);
void la_tridiagonalize_hermitian(double* H, double* d, double* e, double* phases, int32_t n);
// Applies the reflectors b = 2 .. n-1 (direction >= 0) or n-1 .. 2 to count
// rows of V (length n).
void la_back_transform(const double* A, double* V, int32_t n, int32_t count,
                       int32_t direction);
// The same rows bit for bit, one row and one reflector after another (the
// tested reference; the routine above takes four rows per pass over a
// reflector and updates by one reflector while summing against the next).
void la_back_transform_reference(const double* A, double* V, int32_t n, int32_t count,
                                 int32_t direction);
void la_back_transform_hermitian(double* Z, const double* H, const double* phases, int32_t n);
// All eigenpairs of T: values w, vectors as rows of V (n x n).
void la_tridiagonal_eigen(const double* d, const double* e, double* w, double* V, int32_t n);
// The same with la_tridiagonal_eigenvalues_reference and
// la_tridiagonal_eigenvectors_reference (the tested reference).
void la_tridiagonal_eigen_reference(const double* d, const double* e, double* w, double* V, int32_t n);
// The k-th smallest eigenvalue (k from 0) of an unreduced T, by bisection.
double la_tridiagonal_eigenvalue(const double* d, const double* e, int32_t n, int32_t k);
// All n eigenvalues of an unreduced T, ascending: w[k] is bit for bit
// la_tridiagonal_eigenvalue(d, e, n, k); the indices whose searches share an
// interval share its Sturm count, up to sixteen counts at a time in vector
// lanes.
void la_tridiagonal_eigenvalues(const double* d, const double* e, int32_t n, double* w);
// The same values one index after another (the tested reference).
void la_tridiagonal_eigenvalues_reference(const double* d, const double* e, int32_t n, double* w);
// Eigenvectors of a cluster of m eigenvalues w by inverse iteration; rows of
// V at the given row stride.
void la_tridiagonal_eigenvectors(const double* d, const double* e, const double* w, double* V,
                                 int32_t n, int32_t m, int32_t stride);
// The same vectors bit for bit, one vector after another (the tested
// reference; the solver above runs two vectors' orthogonalisations side by
// side).
void la_tridiagonal_eigenvectors_reference(const double* d, const double* e, const double* w, double* V,
                                           int32_t n, int32_t m, int32_t stride);
// Solves (T + shift) x = b in place for count rows of X (no pivoting).
void la_tridiagonal_solve(const double* d, const double* e, double* X, double shift, int32_t n,
                          int32_t count);
// y += T x.
void la_tridiagonal_multiply_add(const double* d, const double* e, const double* x, double* y,
                                 int32_t n);
// max_i |((T - lambda) v)_i| / (n D), D = max(1e-30, max |d_i|, max |e_i|).
double la_tridiagonal_residual(const double* d, const double* e, const double* v, double lambda,
                               int32_t n);

// ------------------------------------------------ Jacobi solvers
// stride 0: V starts as the identity (stride n); else the n given rows of V
// (length stride) are rotated along.
void la_jacobi_eigen(double* A, double* V, double* e, int32_t n, int32_t stride);
// Hermitian counterpart (stride in complex numbers); prints one trace line
// per iteration.
void la_jacobi_eigen_hermitian(double* H, double* Z, double* e, int32_t n, int32_t stride);
// Repeated simultaneous rotations of all pairs; called by all nodes.
void la_eigen_by_rotations(const double* A, double* V, double* e, int32_t n);
// Rotates rows of A (n x n), and of B (n rows of m) along, until A is symmetric.
void la_jacobi_two_sided(double* A, double* B, int32_t n, int32_t m);

// ------------------------------------------------ ordering
// mode 1 ascending, -1 descending, -2 descending magnitude, 0/2/3/-3 vector j
// with the largest component j; |mode| <= 3 also fixes signs; 5 / -5 sort
// ascending / descending without the sign step.
void la_sort_eigenpairs(double* V, double* e, int32_t stride, int32_t n, int32_t mode);
// Makes the largest-modulus component of every vector real and positive;
// mode 1 / -1 sorts ascending / descending.
void la_sort_eigenpairs_complex(double* Z, double* e, int32_t length, int32_t n, int32_t mode);

// ------------------------------------------------ rotation pieces
// Rotation that annihilates Apq; updates App and Aqq.
void la_jacobi_rotation_2x2(double* s, double* c, double* App, double* Aqq, double Apq);
// The same sine and cosine from Apq and App - Aqq, without the update.
void la_jacobi_rotation_sincos(double* s, double* c, double Apq, double difference);
// Rotation that symmetrises the block [[a, g], [h, b]].
void la_two_sided_rotation_2x2(double* c, double* s, double* det, double a, double b, double g,
                               double h);
// x' = (b - i h) x + (a + i g) y, y' = (b + i h) y + (-a + i g) x (complex).
void vec_plane_rotation_complex_general(double* x, double* y, double a, double b, double g,
                                        double h, int32_t n);
// The same unitary applied to rows and columns p < q of a packed Hermitian H.
void vec_packed_rotation_hermitian(double* H, int32_t p, int32_t q, double a, double b, double g,
                                   double h, int32_t n);
// Sum of squares of the strictly lower elements of a packed matrix.
double vec_packed_offdiag_sum_squares(const double* A, int32_t n);
// Sine and cosine of the pair rotation of la_eigen_by_rotations for diagonal
// values a, b and coupling g; shift is added to the discriminant.
void la_pair_rotation_sincos(double* s, double* c, double a, double b, double g, double shift);
// Angles of all pairs of the packed matrix S (strictly lower layout, pair
// (p, q) at q(q-1)/2 + p); pairs with (|a| + |b|) threshold >= |g| get 0,
// the others -theta clamped to [-clamp, clamp].  Returns the largest |sin|.
double la_pair_rotation_angles(const double* S, double* angles, int32_t n, double threshold,
                               double clamp);

}  // namespace kelvane
