// Fractional occupations by smearing around a Fermi level, and the spin
// expectation value <S^2> of an unrestricted determinant.
#pragma once

#include <cstdint>

namespace kelvane {

// s(x): 1 for x < -1, 0 for x > 1, a polynomial step in between (s(0) = 1/2).
double scf_smearing_function(double x);
// occ_i = s((e_i - mu)/w); returns the sum.
double scf_smeared_occupations(double* occupations, const double* energies, double level, double width,
                               int32_t n);
// Occupations (0 .. 1) of n orbitals with ascending energies summing to N;
// mode 2: width absolute, otherwise relative to the level. Returns the
// number of leading orbitals with positive occupation.
int32_t scf_fractional_occupations(double* occupations, const double* energies, double width,
                                   double electrons, int32_t n, int32_t mode);
// <S^2> = (Na + Nb)/2 + (Na - Nb)^2/4 - sum (C_a,occ S C_b,occ^T)_ij^2.
// Collective products; the master reads the records and stores the value.
void scf_spin_squared(const char* overlap, const char* ca, const char* cb, double* value, int32_t n,
                      int32_t na, int32_t nb);

}  // namespace kelvane
