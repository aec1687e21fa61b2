// Theory "RIDFT": Kohn-Sham DFT in which the Coulomb term, the
// exchange-correlation potential and the exact exchange of hybrid
// functionals all go through the fitting basis "Basis2". The driver prepares
// the one-electron integrals, the inverted Coulomb metric ("VMM"), for
// range-separated functionals the exchange metric of the attenuated operator
// ("UMM"), and the fitted three-centre set-up (stored in "IMNN"/"VMNN", or
// integral-direct with record "direct" != 0); runs the fitted Kohn-Sham SCF;
// prints the spin contamination of unrestricted solutions; writes "Energy",
// "ESCF", "ET", "Ev", "EJ", "Ex", "Ec", "Dipole" and the orbital file; runs
// the post-SCF analysis and, at derivative level 1, adds the analytic
// gradient to "Gradient". Every node calls it.
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;
struct ScfData;

// ecp: the ECP record or null; orbital_file: the path of record "scfsave"
// (master); field: three doubles (master); options: the print options;
// four: the relativistic level; level: the derivative level; grid_adapt: the
// value of record "grid_adapt" (a grid that is not built yet, or one to be
// adapted, is built in the first iteration).
void dft_ridft_driver(const char* ecp, const char* orbital_file, const ScfData& data,
                      const FunctionalDescriptor& functional, const double* field, const char* options, int32_t four,
                      int32_t level, int32_t grid_adapt);

// 1 when the first SCF pass must build the integration grid "Grid": it is
// not built yet, or grid_adapt asks for a grid adapted to the molecule.
int32_t dft_grid_build_flag(int32_t grid_adapt);

// The fitted Kohn-Sham codes (RIDFT, le-DFT, TDDFT) run the spin-free
// kinetically balanced Hamiltonian of four=1 at every relativistic level:
// the level of their integrals, SCF and gradient.
inline int32_t dft_spin_free_level(int32_t four) { return four != 0 ? 1 : 0; }

// At four >= 2 the master prints the one line that says the spin-free
// Hamiltonian runs in place of the four-component one.
void dft_note_spin_free_hamiltonian(const char* theory, int32_t four);

// "Q1": the charge of the small components, tr(D S_small) with the density
// "D" over "Basis", which the report of a four-component level prints.
void dft_write_small_component_charge(const ScfData& data);

// After a fitted Kohn-Sham SCF: the spin line of unrestricted orbitals, the
// expectation values, the result records ("Energy", "ESCF", "ET", "Ev",
// "EJ", "Ex", "Ec", "Dipole") and the orbital file. energies: total,
// one-electron, Coulomb, exchange, correlation (master).
void dft_fitted_scf_report(const ScfData& data, const double* energies, const double* nuclear_moments,
                           const char* orbital_file);

}  // namespace kelvane
