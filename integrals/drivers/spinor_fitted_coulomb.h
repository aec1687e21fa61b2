// Fitted Coulomb terms over the two-component spinor basis (the layouts of
// spinor_one_electron.h): the projection of spinor densities onto the
// fitting functions, the spinor Coulomb matrices of fit coefficients and the
// gradient of the fitted Coulomb energy. Each spinor density enters through
// its large component and 1/4 of its small-component part (spin-free and
// spin-orbit), as one real Hermite charge density per set. `sets` packed
// Hermitian matrices of order 2n lie one after another (n(2n+1) complex
// numbers each); fit vectors are real (nfit doubles per set). The operator
// is 1/r. Every node calls the drivers; they run on the master, whose
// results alone are valid.
#pragma once

#include <cstdint>

#include "molecule/basis_record.h"

namespace kelvane {

// gamma (overwritten) = the fit integrals of the densities D.
void intd_fit_project_density_spinor(const Basis* basis, const Basis* fit, const double* D, double* gamma,
                                     int32_t sets, double threshold);
// J += the spinor Coulomb matrices of the coefficients c.
void intd_coulomb_from_fit_spinor(const Basis* basis, const Basis* fit, double* J, const double* c, int32_t sets,
                                  double threshold);
// G += the gradient of sum over sets of Re tr(D J(c)) at fixed c.
void intd_coulomb_fit_gradient_spinor(const double* D, const double* c, const Basis* basis, const Basis* fit,
                                      double* G, int32_t sets, double threshold);

}  // namespace kelvane
