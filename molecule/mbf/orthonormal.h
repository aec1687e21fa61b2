// Turning atomic MBF into an orthonormal, atom-localised set: projection
// onto the orbital space, symmetric, per-atom and weighted
// orthonormalisation, alignment with reference functions and localisation
// by a bond-dipole criterion. A set of functions is a dense array of rows
// over the orbital basis (row length N); S is the packed orbital-basis
// overlap; a transformation T makes new row m = sum_k T[m][k] old row k.
#pragma once

#include <cstdint>

namespace kelvane {

// T (dense b x b) for a set with packed overlap M: per atom its first-class
// functions symmetrically orthonormal, its second-class functions
// orthogonal to them and symmetrically orthonormal among themselves (first
// class: all atoms' first-class functions, then all second-class ones).
// Without first-class counts only the second class (P = M_oo per atom).
void mbf_atom_block_orthonormalizer(double* T, const double* M, const int32_t* first, const int32_t* second,
                                    int32_t atoms);
// The p leading rows symmetrically orthonormal over the molecule, removed
// from the following r - p rows, which then (with per-atom counts) are
// orthonormalised atom by atom. out may be in.
void mbf_orthonormalize_block(double* out, const double* in, const double* S, const int32_t* counts, int32_t atoms,
                              int32_t N, int32_t r, int32_t p);
// new rows = (W M W)^(-1/2) W P, M = P S P^T, W = diag(weights).
void mbf_weighted_orthonormalize(double* out, const double* in, const double* weights, const double* S, int32_t N,
                                 int32_t r);
// In: A[n][k] = <c_n|S|b_k> (dense m x m); out (same array): per atom the
// rotation R[j][n] = U[n][j], U = (A_AA A_AA^T)^(-1/2) A_AA, zero between
// atoms.
void mbf_align_atom_blocks(double* A, const int32_t* counts, int32_t atoms);
// F and its gradient matrices (packed) of the bond-dipole criterion over
// the set's x, y, z matrices (packed, m functions), pairs of functions on
// different atoms only.
double mbf_bond_dipole_functional(double* gx, double* gy, double* gz, const double* x, const double* y,
                                  const double* z, const double* coordinates, const int32_t* counts, int32_t atoms,
                                  int32_t projected);
// The orthogonal U (dense m x m) that lowers the criterion by rotations
// between functions of different atoms (at most 16 Newton steps by
// conjugate gradients, angles at most 0.125); prints " It=" and " g="
// lines.
void mbf_localize_by_bond_dipoles(double* U, const double* x, const double* y, const double* z,
                                  const double* coordinates, const int32_t* counts, int32_t atoms, int32_t projected,
                                  double tolerance);

// Projects the O MBF rows B onto the orbital space of the N orbital rows C
// (occupations occ): the occupied orbitals and the directions of the empty
// space with the largest MBF overlap (with e > 0 chosen by e times the MBF
// projector plus the occupations), then orthonormalises per atom (first-
// and second-class counts).
void mbf_project_onto_orbitals(double* out, const double* B, const double* C, const double* S, const double* occ,
                               const int32_t* first, const int32_t* second, double e, int32_t atoms, int32_t N,
                               int32_t O, int32_t na);

}  // namespace kelvane
