// The fitted-density Kohn-Sham SCF of theory "DFT": the density and the
// exchange-correlation potential are fitted in the auxiliary basis "Basis2"
// under the Coulomb metric, so that one three-index contraction gives the
// whole two-electron part of the Kohn-Sham matrix; the orbitals are
// optimised by quasi-Newton (BFGS) or second-order steps in the
// occupied-virtual rotations, with a two-accuracy grid schedule.
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;
struct ScfData;

// Record names of one Kohn-Sham SCF (ecp may be null).
struct KsScfNames {
  const char *molecule, *basis, *fit_basis, *ecp, *grid, *weights, *weights2;
  const char *ca, *cb, *ea, *eb, *da, *db, *d, *fa, *fb, *w, *s, *h, *t, *sxyz;
  const char *inverse_metric, *fit_da, *fit_db, *fit_d, *fit_fa, *fit_fb, *atomic;
  const char *gradient, *step, *history;
};

// The names used by the DFT driver.
KsScfNames dft_default_scf_names(const char* ecp);

// Energy terms: [0] total, [1] kinetic, [2] one-electron minus kinetic,
// [3] Coulomb, [4] exchange, [5] correlation, [6] nuclear repulsion (plus
// the field term).
constexpr int32_t kDftEnergyTerms = 7;

// Runs the SCF from the orbitals in ca (cb). On return the master holds the
// terms, the dipole, gmax (in: the previous largest orbital-gradient
// element; out: the last one) and the counters of Fock builds and response
// Fock builds (in and out). Every node calls it. An SCF that reaches its
// iteration limit unconverged stops the run with a message, before any
// result is written.
void dft_kohn_sham_scf(const KsScfNames& names, const ScfData& data, const FunctionalDescriptor& functional,
                       double* terms, double* dipole, const double* field, double* gmax, int32_t* counters,
                       int32_t grid_adapt, int32_t four);

}  // namespace kelvane
