// Occupied-virtual transition dipoles of the SCF orbitals: the one-electron
// excitation table (PRINT DIPOLE) and the E2DIPOLE dispersion analysis
// (uncoupled polarizability, the 9 x 9 dipole-product tensor and the
// second-order dispersion sum between two copies of the molecule).
//
// A transition-dipole set of nocc occupied and nvirt virtual orbitals holds
// three blocks (x, y, z) of nocc x nvirt doubles, pair (i, a) at i nvirt + a.
#pragma once

#include <cstdint>

namespace kelvane {

// Collective: the table of all occupied-virtual pairs of the first nocc
// orbitals in order of increasing energy difference.
void prop_excitation_one_electron_estimate(const char* molecule, const char* basis, const char* orbitals,
                                           const char* energies, int32_t nocc, int32_t four, double threshold);
// Collective: E2DIPOLE with the first three packed matrices of `dipoles`;
// orbitals ncore .. ncore+nocc-1 are the occupied ones, the rest virtual.
void prop_e2_dipole_dispersion(const char* dipoles, const char* orbitals, const char* energies, int32_t N,
                               int32_t ncore, int32_t nocc);

// The transition dipoles (3 nocc nvirt) of the orbitals C (orbital after
// orbital, nocc occupied then nvirt virtual) with the three packed dipole
// matrices. Collective; the master's C, X and mu count.
void prop_transition_dipoles(double* mu, const double* C, const double* X, double* scratch, int32_t N, int32_t nocc,
                             int32_t nvirt);
// out (packed 3 x 3) = sum over pairs of mu mu^T / (e_i - e_a).
void prop_uncoupled_polarizability(double* out, const double* mu, const double* eo, const double* ev, int32_t nocc,
                                   int32_t nvirt);
// out[9 (3g + d) + 3a + b] = sum over pairs p of set 1 and q of set 2 of
// mu1_p^a mu1_p^b mu2_q^g mu2_q^d / (e_i + e_j - e_a' - e_b').
void prop_dispersion_tensor(double* out, const double* mu1, const double* mu2, const double* eo1, const double* ev1,
                            const double* eo2, const double* ev2, int32_t nocc1, int32_t nvirt1, int32_t nocc2,
                            int32_t nvirt2);
// (2/3) sum over both pair sets of |mu1|^2 |mu2|^2 / (e_i + e_j - e_a' - e_b').
double prop_dispersion_sum(const double* mu1, const double* mu2, const double* eo1, const double* ev1,
                           const double* eo2, const double* ev2, int32_t nocc1, int32_t nvirt1, int32_t nocc2,
                           int32_t nvirt2);
// The raw data on lines beginning with `prefix`: counts, energies, dipoles.
void prop_print_transition_dipoles(const char* prefix, const double* mu, const double* eo, const double* ev,
                                   int32_t nocc, int32_t nvirt);

}  // namespace kelvane
