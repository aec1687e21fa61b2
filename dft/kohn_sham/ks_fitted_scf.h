// Kohn-Sham SCF with the Coulomb term, the exchange-correlation potential and
// the exact exchange of hybrid functionals all evaluated through the fitting
// basis "Basis2": scf_ks_fitted_stored works from the three-centre integrals
// stored before the SCF ("IMNN"/"VMNN"), scf_ks_fitted_direct recomputes
// them in every iteration from the atom-pair lists. Quasi-Newton orbital
// steps; the first and the final iterations canonicalise the orbitals, and
// the final one uses the full exchange matrix so that the virtual orbital
// energies belong to the full Fock operator.
//
// With the gradient flag the drivers leave the fitted three-index density of
// the gradient: the stored driver overwrites "VMNN" with it and fills the
// gradient metric matrix ("PMM"); the direct driver leaves it in "VmnoA"
// ("VmnoB") with "PMM" and the fitted density "d". All nodes call together;
// only the master prints and holds the energies. Non-convergence ends
// normally after the iteration limit; the return value is 1 when the orbital
// gradient fell below the threshold.
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;

// [0] total, [1] one-electron, [2] Coulomb, [3] exchange (the functional's
// plus the scaled exact exchange), [4] correlation energy.
struct KsEnergies {
  double e[5];
};

int32_t scf_ks_fitted_stored(
    const char* molecule, const char* basis, const char* fit_basis, const char* grid, const char* weights,
    const char* overlap, const char* hamiltonian, const char* ca, const char* cb, const char* ea, const char* eb,
    const char* da, const char* db, const char* fa, const char* fb, const char* d, const char* w, const char* dj_density,
    const char* fj, const char* fk_a, const char* fk_b, const char* fkn_a, const char* fkn_b, const char* dj_fit,
    const char* scf_g, const char* scf_x, const char* scf_h, const char* layout, const char* values,
    const char* metric, const char* exchange_metric, const char* exchange_metric2, const char* pmm,
    const char* gradient_metric, const char* gradient_metric2, const char* vmno_a, const char* vmno_b,
    const char* pmno_a, const char* pmno_b, const char* vmoo_a, const char* vmoo_b, const char* vmoo_ab,
    const char* pmoo_a, const char* pmoo_b, const char* pmoo_ab, const char* fit_da, const char* fit_db,
    const char* fit_fa, const char* fit_fb, const char* atomic, const FunctionalDescriptor& functional,
    const double* constant, KsEnergies* energies, int32_t restricted, int32_t na, int32_t nb, int32_t n,
    int32_t nfit, double threshold, double step_limit, int32_t grid_flag, int32_t iteration_limit,
    int32_t gradient);

int32_t scf_ks_fitted_direct(
    const char* molecule, const char* basis, const char* fit_basis, const char* grid, const char* weights,
    const char* owners, const char* partners, const char* overlap, const char* hamiltonian, const char* ca,
    const char* cb, const char* ea, const char* eb, const char* da, const char* db, const char* fa, const char* fb,
    const char* d, const char* w, const char* dj_density, const char* fj, const char* fk_a, const char* fk_b,
    const char* fkn_a, const char* fkn_b, const char* dj_fit, const char* scf_g, const char* scf_x,
    const char* scf_h, const char* vmno_a, const char* vmno_b, const char* vmoo_a, const char* vmoo_b,
    const char* pmoo_a, const char* pmoo_b, const char* metric, const char* exchange_metric, const char* pmm,
    const char* gradient_metric, const char* fit_da, const char* fit_db, const char* fit_d, const char* fit_fa,
    const char* fit_fb, const char* atomic, const FunctionalDescriptor& functional, const double* constant,
    KsEnergies* energies, int32_t restricted, int32_t na, int32_t nb, int32_t n, int32_t nfit,
    int32_t relativistic, double cutoff, double threshold, double step_limit, int32_t grid_flag,
    int32_t iteration_limit, int32_t gradient);

}  // namespace kelvane
