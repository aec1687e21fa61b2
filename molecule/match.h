// Comparison of two structures under translation, rotation, permutation of
// atoms of equal type and, optionally, inversion; and the closed-form best
// superposition it scores each atom correspondence with.
//
// Structures: n points of 3 doubles (bohr), atom after atom; weights n
// doubles or null (every weight 1).  Rotation matrices as in quaternion.h
// (a point turns as a row vector, x'_j = sum_k x_k R[3k + j]).
#pragma once

#include <cstdint>

namespace kelvane {

// M[3a + b] = sum_i w_i (X_i - cX)_a (Y_i - cY)_b about the weighted
// centroids cX and cY.
void rig_correlation_matrix(double* M, const double* Y, const double* X, const double* weights,
                            int32_t n);

// value = sum_i w_i |(X_i - cX) R - (Y_i - cY)|^2 at the given rotation; with
// dX given, dX and dY get the gradients with respect to every coordinate of
// X and Y (centroid terms included).
void rig_superpose_fixed_terms(double* value, double* dX, double* dY, const double* X,
                               const double* Y, const double* weights, const double* R,
                               int32_t n);

// The same objective minimised over proper rotations in closed form (largest
// eigenvector of the quaternion fit matrix).  apply != 0 turns X onto Y about
// its own weighted centroid and leaves it centred at the origin.
void rig_superpose_closed_form(double* value, double* dX, double* dY, double* X,
                               const double* Y, const double* weights, int32_t n,
                               int32_t apply);

// Distance between structures A and B up to translation, rotation and any
// permutation of atoms of equal type (types_a[l] == types_b[k]); mirror != 0
// inverts A through its centroid first.  Returns the root of the summed
// squared atom distances of the best correspondence found; a result not
// above `bound` means a correspondence within the bound was found, a larger
// one is only a rough measure (candidate frames whose distances from the
// centroid differ by more than the bound are skipped).  Returns -1.0 for
// n < 1 or when an atom of B has no free partner of its type in A, 0.0 for
// n == 1.  perm (n entries, or null): perm[l] = the atom of B paired with
// atom l of A (the identity when no correspondence was scored).
double rig_match_structures(int32_t* perm, const double* A, const double* B,
                            const int32_t* types_a, const int32_t* types_b, int32_t n,
                            int32_t mirror, double bound);

}  // namespace kelvane
