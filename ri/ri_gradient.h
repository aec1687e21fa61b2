// The gradient of an energy of the fitted-integral methods from the
// densities they leave: the one-electron part from "D" and "W", the metric
// term from the two-index density "PMM", and the three-index terms, either
// from the three-index density that replaced the stored integrals or, after
// the integral-direct drivers, from the fit coefficients with the total
// density and the half-transformed exchange densities. All nodes call
// together; the gradient record (3 x atoms) is written on the master.
#pragma once

#include <cstdint>

namespace kelvane {

struct RiGradientRecords {
  const char *molecule, *basis, *fit_basis, *ecp;
  const char *density, *weighted_density, *gradient, *pmm;
  const double* field;  // master; may be null elsewhere
  int32_t relativistic;
  double cutoff;
};

// Stored three-index integrals: `weights` is the values record ("VMNN")
// holding P(m|nn'), `layout` its layout; estimates, owners and partners the
// records of the fit set-up.
void ri_gradient_stored(const RiGradientRecords& r, const char* estimates, const char* owners,
                        const char* partners, const char* layout, const char* weights, int32_t storage_form,
                        double eigenvalue_cut);
// The pair-local fit: `pair_weights` is the coefficient record ("Cmnn")
// holding dE/dc, `pair_index` its index; with a layout, `weights` ("VMNN")
// holds dE/d(m|n n') of the stored integrals as well.
void ri_gradient_pair_fit(const RiGradientRecords& r, const char* owners, const char* partners,
                          const char* pair_index, const char* pair_weights, const char* layout,
                          const char* weights, int32_t storage_form, double eigenvalue_cut);
// Integral-direct: the Coulomb term from the fit coefficients `fit` (sets of
// M) and the densities `fit_density` (sets of packed matrices), the exchange
// term from the (m|no) densities of the first na (nb) orbitals of "Ca"
// ("Cb"; no beta term when mno_b is null). A null `fit` leaves out the
// Coulomb term: the (m|no) densities then carry it (fitted Kohn-Sham).
void ri_gradient_direct(const RiGradientRecords& r, const char* fit, const char* fit_density, int32_t sets,
                        const char* owners, const char* partners, const char* mno_a, const char* ca, int32_t na,
                        const char* mno_b, const char* cb, int32_t nb);

}  // namespace kelvane
