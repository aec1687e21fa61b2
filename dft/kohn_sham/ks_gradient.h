// Nuclear gradient of the fitted-density Kohn-Sham energy after a converged
// SCF: nuclear repulsion, one-electron and field terms, ECP terms, the
// three-centre and two-centre terms of the fitted Coulomb and
// exchange-correlation potential, and the exchange-correlation term on the
// grid. No four-index term.
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;
struct ScfData;

// Record names of the gradient (ecp may be null).
struct KsGradientNames {
  const char *molecule, *basis, *fit_basis, *ecp, *grid, *gradient;
  const char *da, *db, *d, *w, *fit_da, *fit_db, *fit_fa, *fit_fb, *atomic;
};

KsGradientNames dft_default_gradient_names(const char* ecp);

// Writes "Gradient" (3N doubles) on the master. Every node calls it.
void dft_kohn_sham_gradient(const KsGradientNames& names, const ScfData& data,
                            const FunctionalDescriptor& functional, const double* field, double threshold,
                            int32_t four);

}  // namespace kelvane
