// The closed-shell Kohn-Sham SCF with fractional (thermal) occupations: the
// orbitals are filled by a smoothed step around a Fermi level (or from the
// fixed occupations of record "oa"), Coulomb and exchange-correlation terms
// go through the fitted density, and DIIS on the Fock matrix in the basis
// of the start orbitals drives the iterations. One density serves both
// spins: every density and coefficient record is per spin.
//
// Records: in "Ca" (start orbitals, rows), "ea" (their energies, which set
// the first occupations), "oa" (read with ttype < 0); out "Ca", "ea", "oa",
// "S", "H0", "Sxyz", "invA" (packed inverse metric), "Da", "Fa", "d" (total
// fit coefficients), "da", "fa"; the grid side uses "Grid", "grid_W" and
// "atomic_d".
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;
struct ScfData;

// Collective. On the master: *energy the total energy of the last pass,
// *occupied the number of leading orbitals with a positive occupation. An
// SCF that reaches its iteration limit unconverged prints " no
// convergence!" and stops the run with a message after its report. A
// hybrid functional adds its exact exchange through the fitted three-index
// integrals (set-up records "QNN", "Kpr", "Krr").
// With occupation type -4 the start orbitals are the localised basis of
// the contracted shells (core, open, virtual classes; their sizes go to
// mbf_counts[0..2] when given) instead of the orthonormalised "Ca".
void dft_fractional_occupation_scf(const char* ecp, const ScfData& data, const FunctionalDescriptor& functional,
                                   double* energy, int32_t* occupied, int32_t four, int32_t depth, int32_t iterations,
                                   int32_t grid_adapt, int32_t* mbf_counts = nullptr);

// Collective, after a converged run with fixed occupations (the energy is
// then stationary in the orbitals): writes the
// analytic gradient to "Gradient" from the records the SCF left ("Ca",
// "ea", "oa" with the k occupied orbitals, "Da", "da", "fa"); fills "Db",
// "D", "W", "db" and "fb" for it.
void dft_fractional_occupation_gradient(const char* ecp, const ScfData& data,
                                        const FunctionalDescriptor& functional, int32_t k, int32_t four);

// Occupations of the iteration on the master: ttype < 0 reads "oa" (the
// count is one past the last positive entry), otherwise they are formed
// from the energies with width T for N electrons per spin and written to
// "oa". Returns the count.
int32_t dft_update_occupations(const char* occupations, const char* energies, double electrons, double width,
                               int32_t n, int32_t ttype);

// Master only. Packed sum over the first k orbitals of o_i c_i c_i^T.
void dft_weighted_density_records(const char* density, const char* orbitals, const char* occupations, int32_t n,
                                  int32_t k);

// Prints " i=%3d e=%11.8lf o=%10.8lf" for the first orbital with an
// occupation below 1 and every later one. Master only.
void dft_print_partial_occupations(const char* occupations, const char* energies, int32_t n);

}  // namespace kelvane
