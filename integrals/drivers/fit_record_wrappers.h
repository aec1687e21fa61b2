// Record forms of the fitted-Coulomb drivers: each reads the Molecule and the
// basis images, reads its inputs on the master, calls one driver on all
// nodes, writes its result on the master and releases everything. All
// records are read and written at offset 0; all nodes call together. A set
// relativistic flag stops the run: the four-component fitted integrals are
// not part of this build.
#pragma once

#include <cstdint>

namespace kelvane {

// out (sets x nfit) = projections of the packed densities of `density`.
void intd_fit_project_density_records(const char* out, const char* density, const char* molecule,
                                      const char* basis, const char* fit_basis, int32_t sets, int32_t relativistic,
                                      double threshold);
// out (sets packed matrices) = Coulomb matrices of the fit coefficients.
void intd_coulomb_from_fit_records(const char* out, const char* coefficients, const char* molecule,
                                   const char* basis, const char* fit_basis, int32_t sets, int32_t relativistic,
                                   double threshold);
// gradient record (3N) += gradient of the direct fitted Coulomb term.
void intd_direct_coulomb_fit_gradient_records(const char* coefficients, const char* density, const char* gradient,
                                              const char* molecule, const char* basis, const char* fit_basis,
                                              int32_t sets, int32_t relativistic, double threshold);
// gradient record (3N) += gradient of sum M_PQ V_PQ, M the packed matrix record.
void intd_fit_metric_gradient_records(const char* matrix, const char* gradient, const char* molecule,
                                      const char* fit_basis, double attenuation);

}  // namespace kelvane
