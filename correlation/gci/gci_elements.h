// Comparison of occupation strings and the Slater-Condon elements of the
// general CI.
//
// An occupation string lists the occupied orbitals of one spin in strictly
// ascending order; a determinant is its alpha string followed by its beta
// string (in the spin-orbital form one string of spin orbitals). h is the
// packed one-electron operator (h_pq at pair(p, q)), R the 8-fold packed
// (pq|rs) at pair(pair(p, q), pair(r, s)).
#pragma once

#include <cstdint>

namespace kelvane {

inline int64_t gci_pair(int64_t p, int64_t q) { return p > q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p; }

// (ab|cd).
inline double gci_coulomb_integral(const double* R, int32_t a, int32_t b, int32_t c, int32_t d) {
  return R[gci_pair(gci_pair(a, b), gci_pair(c, d))];
}

// (ab|cd) - (ad|cb).
inline double gci_same_spin_double_element(const double* R, int32_t a, int32_t b, int32_t c, int32_t d) {
  return gci_coulomb_integral(R, a, b, c, d) - gci_coulomb_integral(R, a, d, c, b);
}

// Orbitals of A missing in B (only_a) and of B missing in A (only_b), both
// ascending, their number and the phase of the replacements that turn A
// into B with maximum coincidence. Both outputs need room for n entries.
void gci_compare_strings(const int32_t* A, const int32_t* B, int32_t* only_a, int32_t* only_b, int32_t* count_out,
                         int32_t* sign_out, int32_t n);

// The same comparison, stopping early: returns 0, 1 or 2 replacements (lists
// and phase as above), or 3 as soon as a third difference on either side is
// found (outputs then undefined). Outputs need room for two entries.
int32_t gci_find_excitation(const int32_t* A, const int32_t* B, int32_t* only_a, int32_t* only_b, int32_t* sign_out,
                            int32_t n);

// Diagonal element of the determinant (alpha, beta); the spin-orbital form
// passes its string as alpha with wb = 0.
double gci_diagonal_element(const double* h, const double* R, const int32_t* alpha, const int32_t* beta, int32_t wa,
                            int32_t wb);

// Element without phase between determinants that differ by p -> q in one
// spin: `same` is the string of that spin, `other` the other spin's.
double gci_single_element(const double* h, const double* R, const int32_t* same, const int32_t* other, int32_t p,
                          int32_t q, int32_t nsame, int32_t nother);

// <DB|H|DA> of two determinants of the two-string form (alpha string of wa
// orbitals, then beta of wb); zero beyond two replaced orbitals.
double gci_determinant_element(const double* h, const double* R, const int32_t* column, const int32_t* row, int32_t wa,
                               int32_t wb);

// The same, also giving the number of replaced orbitals (3 for more than
// two).
double gci_determinant_element_counted(const double* h, const double* R, const int32_t* column, const int32_t* row,
                                       int32_t wa, int32_t wb, int32_t* differences);
// The same for two spin-orbital strings of n entries.
double gci_spin_orbital_element(const double* h, const double* R, const int32_t* column, const int32_t* row,
                                int32_t n);

// Packed alpha and beta Fock matrices of one determinant over m orbitals:
// Fa_pq = h_pq + sum_{k alpha} [(pq|kk) - (pk|kq)] + sum_{k beta} (pq|kk).
void gci_determinant_fock_matrices(double* fa, double* fb, const double* h, const double* R, const int32_t* alpha,
                                   const int32_t* beta, int32_t wa, int32_t wb, int32_t m);

}  // namespace kelvane
