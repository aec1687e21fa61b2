// The complex full-space arrays of the "RM_" theories: overlap and core
// Hamiltonian with the imaginary antisymmetric parts of a uniform magnetic
// field and of nuclear magnetic moments, the field-moment cross terms, and
// the two-electron array with its field derivative. Complex numbers are
// pairs of doubles (real, imaginary).
#pragma once

#include <cstdint>

namespace kelvane {

// Builds the arrays at B = 0 and zero moments, reads the orbitals into
// complex storage and releases everything; no method runs.
void oo_run_complex_full_space(const char* S, const char* H, const char* Sh, const char* Hh, const char* Vqm,
                               const char* Vqmh, const char* integrals, const char* field_integrals, const char* C,
                               const char* method, double nuclear_repulsion, int32_t natoms, int32_t N, int32_t Nc,
                               int32_t Na);

// S_c, H_c (N x N complex) and V_c (N^4 complex) for the field B (3) and the
// moments (natoms x 3).
void oo_build_complex_full_space(double* S_c, double* H_c, double* V_c, const char* S, const char* H,
                                 const char* Sh, const char* Hh, const char* Vqm, const char* Vqmh,
                                 const char* integrals, const char* field_integrals, const double* B,
                                 const double* moments, int32_t N, int32_t natoms);

// Real part of M += x P (packed symmetric), both triangles.
void oo_add_real_symmetric_part(double* M, const double* P, double x, int32_t N);
// Imaginary part of M(i,j) += x A(i,j), of M(j,i) -= x A(i,j), for i > j; A
// in packed slots (diagonal slots not read).
void oo_add_imaginary_antisymmetric_part(double* M, const double* A, double x, int32_t N);
// Every plain integral of the packed supermatrix at its eight positions.
void oo_unpack_complex_four_index(double* V_c, const double* packed, int32_t N);
// The field-derivative term of one component (K x K, first pair symmetric,
// second antisymmetric) times x into the imaginary parts.
void oo_add_field_four_index(double* V_c, const double* Vh, double x, int32_t N);

}  // namespace kelvane
