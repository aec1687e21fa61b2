/*
 * Assembles the gradient of a fitted-integral energy by handing one set of records to a series of
 * term routines that share r.gradient. Each entry point begins with the one-electron and metric
 * terms and goes on to the three-index terms for its kind of density. The stored form is the
 * pair-fit form without pair records; the direct form treats each orbital set separately.
 */
#include "ri/ri_gradient.h"

#include "integrals/drivers/fit_record_wrappers.h"
#include "integrals/drivers/fit_three_centre_gradient.h"
#include "integrals/fock/one_electron_gradient.h"

namespace kelvane {

namespace {

// These terms need only the records in r, so they are the same for every way of keeping the
// three-index density.
void one_electron_and_metric(const RiGradientRecords& r) {
  jk_one_electron_gradient(r.molecule, r.basis, r.ecp, r.density, r.weighted_density, r.gradient, r.field, 1, 1,
                           r.relativistic, r.cutoff);
  intd_fit_metric_gradient_records(r.pmm, r.gradient, r.molecule, r.fit_basis, 0.0);
}

}  // namespace

void ri_gradient_pair_fit(const RiGradientRecords& r, const char* owners, const char* partners,
                          const char* pair_index, const char* pair_weights, const char* layout,
                          const char* weights, int32_t storage_form, double eigenvalue_cut) {
  one_electron_and_metric(r);
  intd_coulomb_fit_gradient_records(r.molecule, r.basis, r.fit_basis, nullptr, owners, partners, pair_index,
                                    pair_weights, layout, weights, r.gradient, r.relativistic, storage_form,
                                    r.cutoff, eigenvalue_cut);
}

void ri_gradient_stored(const RiGradientRecords& r, const char* estimates, const char* owners,
                        const char* partners, const char* layout, const char* weights, int32_t storage_form,
                        double eigenvalue_cut) {
  (void)estimates;  // not read by the three-centre gradient
  // The two null arguments stand for the absent pair-fit records; layout and weights then supply
  // the three-index density.
  ri_gradient_pair_fit(r, owners, partners, nullptr, nullptr, layout, weights, storage_form, eigenvalue_cut);
}

void ri_gradient_direct(const RiGradientRecords& r, const char* fit, const char* fit_density, int32_t sets,
                        const char* owners, const char* partners, const char* mno_a, const char* ca, int32_t na,
                        const char* mno_b, const char* cb, int32_t nb) {
  one_electron_and_metric(r);
  if (fit != nullptr)
    intd_direct_coulomb_fit_gradient_records(fit, fit_density, r.gradient, r.molecule, r.basis, r.fit_basis, sets,
                                             r.relativistic, r.cutoff);
  // This term does not depend on fit: when that is null, these densities carry the Coulomb part as
  // well.
  intd_half_transformed_coulomb_gradient(mno_a, ca, r.gradient, r.molecule, r.basis, r.fit_basis, owners, partners,
                                         0, na, r.relativistic, r.cutoff);
  // With mno_b null, cb and nb are not used.
  if (mno_b)
    intd_half_transformed_coulomb_gradient(mno_b, cb, r.gradient, r.molecule, r.basis, r.fit_basis, owners,
                                           partners, 0, nb, r.relativistic, r.cutoff);
}

}  // namespace kelvane
