// Small record helpers shared by the Kohn-Sham SCF variants.
#pragma once

#include <cstdint>
#include <vector>

#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/fitted_coulomb_gradient.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

inline bool ks_master() { return run_state.master != 0; }

// The first `count` doubles of a record (read on the calling node).
inline std::vector<double> ks_read_vector(const char* name, int64_t count) {
  std::vector<double> x(static_cast<size_t>(count));
  scf_read_doubles(name, 0, x.data(), count);
  return x;
}

// The fitted Coulomb projection and Coulomb matrix of the Kohn-Sham SCF.
// At the scalar-relativistic level (four != 0) the basis functions carry
// kinetically balanced small components, so both take the large plus small
// pair densities (one packed matrix per set).
inline void ks_fit_project_density(const double* D, double* gamma, const Basis* basis, const Basis* fit,
                                   int32_t sets, int32_t four, double threshold) {
  if (four != 0) intd_fit_project_density_dirac(D, gamma, basis, fit, sets, 1, threshold);
  else intd_fit_project_density(D, gamma, basis, fit, sets, 0.0, threshold);
}

inline void ks_coulomb_from_fit(double* J, const double* c, const Basis* basis, const Basis* fit, int32_t sets,
                                int32_t four, double threshold) {
  if (four != 0) intd_coulomb_from_fit_dirac(J, c, basis, fit, sets, 1, threshold);
  else intd_coulomb_from_fit(J, c, basis, fit, sets, 0.0, threshold);
}

// G += the three-centre term of the fitted Coulomb gradient (densities D,
// coefficients c, one packed matrix and one vector per set), with the
// small-component pair densities at four != 0.
inline void ks_coulomb_fit_gradient(double* G, const double* D, const double* c, const Basis* basis,
                                    const Basis* fit, int32_t sets, int32_t four, double threshold) {
  if (four != 0) intd_coulomb_fit_gradient_dirac(G, D, c, basis, fit, sets, 1, threshold);
  else intd_coulomb_fit_gradient(G, D, c, basis, fit, sets, 0.0, threshold);
}

// The three packed dipole matrices of the basis; at four != 0 those of the
// kinetically balanced functions, large plus small components.
inline void ks_dipole_integrals(double* M, const Basis* basis, int32_t four, double threshold) {
  if (four != 0) intd_dipole_dirac(M, basis, 1, threshold);
  else intd_dipole(M, basis, threshold);
}

}  // namespace kelvane
