// DIIS pieces of the Fock-extrapolating SCF of the fitted-integral
// Hartree-Fock: the error vector of a Fock matrix and its inner products
// with the stored ones, the diagonalisation of an extrapolated Fock matrix
// in the current orbitals with the orbital classes kept apart, and the
// effective Fock matrix of a restricted open shell.
//
// Records: Fock and error histories hold one packed N(N+1)/2 triangle per
// slot (slot k at k N(N+1)/2 doubles); orbital and transformation records
// hold N rows of N (row k = orbital k). Every node may call them; the master
// reads, computes and writes, the other nodes return at once.
#pragma once

#include <cstdint>

namespace kelvane {

// e = X (S D F - F D S) X^T with D the density of the first `occupied`
// orbitals and X the transformation record as stored; its lower triangle is
// written as slot `slot`, and overlaps[k] (k < slots) = the packed sum of
// e_k times e.
void scf_diis_error_vector(const char* errors, const char* fock, const char* overlap, const char* orbitals,
                           const char* transformation, double* overlaps, int32_t occupied, int32_t n, int32_t slot,
                           int32_t slots);
// F = sum over slots with non-zero weight of w_k F_k, diagonalised in the
// current orbitals; the eigenvectors follow the largest overlap with the
// current orbitals and then ascend in energy within the classes [0, a),
// [a, a + b), [a + b, n). Orbitals and energies are replaced. With
// `mixing`, *mixing = the largest coefficient of a new orbital on a current
// orbital of another class (the size of the step taken).
void scf_diagonalize_extrapolated_fock(const char* history, const char* orbitals, const char* energies,
                                       const double* weights, int32_t a, int32_t b, int32_t n, int32_t slots,
                                       double* mixing = nullptr);
// F0 = (Fa + Fb)/2 in the orbital basis with the (closed, open) block taken
// from Fb and the (open, virtual) block from Fa, back-transformed with S C.
void scf_rohf_effective_fock(const char* out, const char* fa, const char* fb, const char* overlap,
                             const char* orbitals, int32_t nd, int32_t ns, int32_t n);

}  // namespace kelvane
