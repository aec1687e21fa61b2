// Theories "LEDFT" and "LE1DFT": Kohn-Sham DFT for functionals without exact
// exchange on the pair-local fit. Every density is fitted with the
// coefficients of the pair-local fit (index "IC", coefficients "Cmnn"), the
// Coulomb potential of the fitted density is V d with the two-centre metric
// V applied on the fly, and the exchange-correlation energy and potential
// come from the fitted density in the fitting basis. "LEDFT" also takes the
// nuclear attraction through the fit (the nuclear potential on the fitting
// functions, "vmq"); "LE1DFT" keeps the core Hamiltonian of the one-electron
// integrals.
//
// Energy: T + [V_ne or vmq . d] + d V d / 2 + E_xc[d_a, d_b] + E_nuc. All
// nodes call every function together; only the master prints.
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;
struct ScfData;

// The records of one le-DFT SCF (names as the DFT driver passes them).
struct LeDftRecords {
  const char *overlap, *hamiltonian, *kinetic, *pair_index, *pair_values, *molecule, *fit_basis, *grid, *weights;
  const char *ca, *cb, *ea, *eb, *da, *db, *fa, *fb, *d, *w, *scf_g, *scf_x, *scf_h, *dj_density, *fj, *dj_fit;
  const char *nuclear;  // "vmq" (LEDFT) or null (LE1DFT)
  const char *fit_da, *fit_db, *fit_fa, *fit_fb, *atomic;
};

// [0] total, [1] one-electron, [2] Coulomb, [3] exchange, [4] correlation.
struct LeDftEnergies {
  double e[5];
};

// The quasi-Newton SCF; at least two passes run whatever the limit (the
// history record is sized for them). Returns 1 when the orbital gradient
// fell below the threshold. On return "Cmnn" holds the gradient density
// sum_s v_s(m) D_s(n, n') (v_s the potential vector of spin s: the
// exchange-correlation potential, V d and, LEDFT, vmq), "W" the
// energy-weighted density and "da"/"db" the fitted spin densities.
int32_t ri_le_dft_scf(const LeDftRecords& r, const FunctionalDescriptor& functional, const double* constant,
                      LeDftEnergies* energies, int32_t restricted, int32_t na, int32_t nb, int32_t n, int32_t m,
                      double threshold, int32_t build_grid, int32_t iteration_limit);

// out = V x for one vector of M doubles (master reads x and writes out; in
// and out may be the same record), V computed on the fly.
void ri_le_dft_coulomb_potential(const char* molecule, const char* fit_basis, const char* in, const char* out);

// Adds to the gradient record the two-centre term d dV/dR d / 2 and, with a
// nuclear-fit record (LEDFT: the fitted density again), the derivative of the
// attraction between the nuclei and the fitted density of that record.
void ri_le_dft_gradient(const char* molecule, const char* fit_basis, const char* fit, const char* nuclear_fit,
                        const char* gradient);

// The path of the DFT driver: set-up, SCF, result records, analysis and,
// at level 1, the analytic gradient. ecp: the ECP record or null.
void dft_le_dft_driver(const char* theory, const char* ecp, const char* orbital_file, const ScfData& data,
                       const FunctionalDescriptor& functional, const double* field, const char* options,
                       int32_t four, int32_t level, int32_t grid_adapt);

}  // namespace kelvane
