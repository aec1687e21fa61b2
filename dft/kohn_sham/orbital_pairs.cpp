// The interaction matrices between orbital pairs of the molecular-basis-
// function step, through the fitted densities of the pairs.
#include <cstdint>
#include <vector>

#include "xc/functional.h"
#include "dft/kohn_sham/fit_metric_solve.h"
#include "dft/kohn_sham/fitted_steps.h"
#include "dft/kohn_sham/ks_records.h"
#include "integrals/drivers/fit_record_wrappers.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// Master: record = scale * record + (add ? add : 0), n doubles.
void scale_record(const char* name, double scale, const char* add, int64_t n) {
  std::vector<double> v = ks_read_vector(name, n);
  std::vector<double> u = add ? ks_read_vector(add, n) : std::vector<double>();
  // With add null, u stays empty and the conditional never indexes it, so the record is only
  // scaled.
  for (int64_t k = 0; k < n; ++k) v[k] = scale * v[k] + (add ? u[k] : 0.0);
  scf_write_doubles(name, 0, v.data(), n);
}

}  // namespace

// Every node must enter and take the same branch, since the projection, the packed product and the
// kernel steps are called outside the master guards. The master does the record arithmetic between
// them.
void dft_orbital_pair_interactions(const OrbitalPairRecords& r, const FunctionalDescriptor& functional,
                                   int32_t first, int32_t count, int32_t n, int32_t m, int32_t four,
                                   double cutoff) {
  tim_section("V2", '0');
  tim_section("V2", '-');
  // Pairs are counted once each and so are pairs of pairs: count = 3 gives p = 6 and pp = 21. The
  // products are widened to 64 bits before they can outgrow an int32_t.
  const int32_t p = count * (count + 1) / 2;
  const int64_t P = int64_t{n} * (n + 1) / 2, pm = int64_t{p} * m, pp = int64_t{p} * (p + 1) / 2;
  if (ks_master()) {
    rec_allocate(r.out_r, 8 * pp);
    rec_allocate(r.out_z, 8 * pp);
    rec_allocate(r.pair_densities, 8 * int64_t{p} * P);
    for (const char* s : {r.coef_a, r.coef_b, r.projections, r.potential_a, r.potential_b}) rec_allocate(s, 8 * pm);
  }
  dft_orbital_pair_densities(r.orbitals, r.pair_densities, first, count, n);
  // u_ij = (P|ij) and c_ij = M u_ij.
  intd_fit_project_density_records(r.projections, r.pair_densities, r.molecule, r.basis, r.fit_basis, p, four,
                                   cutoff);
  // A negative mode means the metric record is a packed matrix that can be multiplied directly.
  // Otherwise it holds a factor whose size depends on the mode, and c comes from a solve with
  // r.shift.
  if (r.factor_mode < 0) {
    scf_packed_times_block_records(r.metric, r.projections, r.coef_a, m, p);
  } else if (ks_master()) {
    const std::vector<double> factor = ks_read_vector(r.metric, dft_fit_factor_size(m, r.factor_mode));
    std::vector<double> c = ks_read_vector(r.projections, pm);
    dft_solve_fit_metric(factor.data(), c.data(), c.data(), r.shift, m, p, r.factor_mode);
    scf_write_doubles(r.coef_a, 0, c.data(), pm);
  }
  // Without exchange_scale no kernel is needed and R is just u . c; out_z is filled only in the
  // other branch.
  if (functional.exchange_scale == 0.0) {
    scf_block_product_record(r.out_r, r.projections, r.coef_a, m, p);
  } else {
    // The symmetric perturbation c on both spins: R = (u + K c / 2) . c.
    dft_xc_kernel_fitted_records(r.molecule, r.fit_basis, r.grid, r.weights, r.potential_a, r.potential_b,
                                 r.ground, r.ground, r.coef_a, r.coef_a, functional, p, 1);
    if (ks_master()) {
      // potential_a becomes K c / 2 + u in place, so one block product gives both parts of R.
      scale_record(r.potential_a, 0.5, r.projections, pm);
      scf_block_product_record(r.out_r, r.potential_a, r.coef_a, m, p);
      std::vector<double> c = ks_read_vector(r.coef_a, pm);
      for (double& x : c) x = -x;
      // coef_b is first needed by the second kernel call; the first passes coef_a for both spins.
      scf_write_doubles(r.coef_b, 0, c.data(), pm);
    }
    // The spin perturbation +c on alpha, -c on beta: Z = (K c / 2)_alpha . c.
    dft_xc_kernel_fitted_records(r.molecule, r.fit_basis, r.grid, r.weights, r.potential_a, r.potential_b,
                                 r.ground, r.ground, r.coef_a, r.coef_b, functional, p, 0);
    if (ks_master()) {
      // The second kernel call has replaced potential_a, so it is halved again. Nothing is added
      // this time: +c and -c cancel in the total density, which leaves no Coulomb part.
      scale_record(r.potential_a, 0.5, nullptr, pm);
      scf_block_product_record(r.out_z, r.potential_a, r.coef_a, m, p);
    }
  }
  // The work records go and only out_r and out_z are left for the caller.
  if (ks_master())
    for (const char* s : {r.potential_b, r.potential_a, r.projections, r.coef_b, r.coef_a, r.pair_densities})
      rec_free(s);
  tim_section("V2", '+');
  tim_section("V2", 'r');
}

}  // namespace kelvane
