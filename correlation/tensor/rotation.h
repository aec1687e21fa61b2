// Orbital rotation by the exponential of an antisymmetric matrix, for the
// orbital-optimising doubles methods, and a plain power-series exponential.
//
// Orbitals are ordered core (Nc), occupied (No), virtual (Nv) inside the
// a x a matrices (column by column).  The rotation parameters are
// replicated records, column by column: R_oc (No x Nc), R_vc (Nv x Nc),
// R_vo (Nv x No).  K(Nc+o, c) = R_oc(o, c), K(Nc+No+v, c) = R_vc(v, c),
// K(Nc+No+v, Nc+o) = R_vo(v, o), each with its negated transpose.
#pragma once

#include <cstdint>

namespace kelvane {

// C := B exp(K), B the a x a record of the reference orbitals.  R_oc and
// R_vc may be null (no core rotations).  Collective; the records are read
// and written by the master.  The exponential is formed in closed form from
// the eigenvectors of K^2 (exact for any rotation angle).
void ten_rotate_orbitals_exp(const char* C, const char* B, const char* Roc, const char* Rvc,
                             const char* Rvo, int32_t a, int32_t Nc, int32_t No, int32_t Nv);
// U := exp(K) for an antisymmetric a x a matrix K (column by column); the
// master's arrays.  Collective.
void ten_exp_antisymmetric(const double* K, double* U, int32_t a);
// E := sum over k = 0 .. 23 of A^k / k! for a dense n x n matrix (local).
void ten_matrix_exponential_series(double* E, const double* A, int32_t n);

}  // namespace kelvane
