// Orthonormalisation and rotations of vector sets (rows of a matrix).
//
// A rotation of rows x and y by the pair (s, c) is x' = c x + s y,
// y' = c y - s x; an angle theta is used as the pair (-sin theta, cos theta).
// Pair tables: within one set of n rows the pair i < j is entry j(j-1)/2 + i;
// between a set X of nx rows and a set Y of ny rows the pair (X row i, Y row
// k) is entry k nx + i.  A pair entry is two doubles (s, c), an angle one.
#pragma once

#include <cstdint>

namespace kelvane {

// Timed ("Orthogonalize"), node-shared Gram-Schmidt of the count rows of X
// (length L); SX holds the metric applied to each row and is not changed.
// Called by all nodes; a non-positive remaining norm prints
// " orthogonalize? s(%d)=%18.15lf\n" and stops the run.
void la_orthonormalize(double* X, const double* SX, int32_t L, int32_t count);
// Orthonormalises the n rows (length n) of C in the packed metric S
// (identity when S is null); stops the run on a non-positive norm.
void la_gram_schmidt(const double* S, double* C, int32_t n);
void la_gram_schmidt_complex(const double* S, double* C, int32_t n);

// Timed ("Rotate"), node-shared rotation of the rows of X (and Y) by angles;
// X == Y rotates pairs within X.  Called by all nodes.
void la_rotate_vectors(double* X, double* Y, const double* angles, int32_t L, int32_t nx,
                       int32_t ny);
void vec_apply_pair_rotations(double* X, double* Y, const double* pairs, int32_t L, int32_t nx,
                              int32_t ny);
void vec_apply_pair_angle_rotations(double* X, double* Y, const double* angles, int32_t L,
                                    int32_t nx, int32_t ny);

// Projects each row of V out of the packed A and gives it the eigenvalue
// value: A = P A P + value v v^T with P = I - v v^T, row after row.
void la_shift_directions(double* A, double* V, double value, int32_t n, int32_t count);
// Moves the count rows of B (n rows of n) that overlap most with the count
// rows of A to the end of B (and the matching entries of e when given).
void la_select_max_overlap(const double* A, double* B, double* e, int32_t n, int32_t count);
// Row i of M becomes the former row order[i]; stops the run when order is
// not a permutation.
void vec_permute_rows(double* M, const int32_t* order, int32_t L, int32_t n);

}  // namespace kelvane
