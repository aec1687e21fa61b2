// Theory "RIDFT": set-up, the fitted Kohn-Sham SCF, results and gradient.
#include "dft/kohn_sham/ridft.h"

#include <cstdio>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "dft/kohn_sham/fitted_steps.h"
#include "dft/kohn_sham/ks_fitted_scf.h"
#include "dft/kohn_sham/ks_xc.h"
#include "dft/kohn_sham/ks_hooks.h"
#include "input/options.h"
#include "integrals/drivers/fit_coulomb_setup.h"
#include "integrals/drivers/fit_record_wrappers.h"
#include "integrals/drivers/fit_records.h"
#include "integrals/drivers/one_electron_records.h"
#include "input/theory_class.h"
#include "integrals/drivers/dirac_one_electron.h"
#include "linalg/packed.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "ri/ri_gradient.h"
#include "runtime/runtime.h"
#include "scf/hf_scf.h"
#include "scf/occupations.h"
#include "scf/post_scf.h"
#include "scf/restart.h"
#include "scf/scf_report.h"

namespace kelvane {

namespace {

constexpr const char* kTheory = "RIDFT";

// What the run decides before the first integral.
struct RidftRun {
  const ScfData* data;
  const FunctionalDescriptor* functional;
  const char* ecp;
  int32_t four, level, direct = 0, v_alg = 0, grid_flag = 0;
  // 0 plain exchange; range-separated: 1 the attenuated exchange metric
  // replaces the plain one, 2 both are used side by side (two-spin form of
  // an open shell).
  int32_t mode = 0;
  double omega2 = 0;  // 1/R^2 of the attenuation length R
  bool closed() const { return data->restricted != 0 && data->na == data->nb; }
  bool stored() const { return direct == 0; }
  // The Hamiltonian of the integrals, the SCF and the gradient: every
  // relativistic level takes the spin-free kinetically balanced one (the
  // orbitals stay real, one set over the basis).
  int32_t hamiltonian() const { return dft_spin_free_level(four); }
  // Scale of the exchange metric U = b V^-1 - s V^-1 W V^-1.
  double s() const { return functional->exchange_scale; }
  double b() const { return mode == 1 ? 1.0 : 0.0; }
};

[[noreturn]] void refuse(const char* why) {
  if (run_state.master) std::printf("\n theory %s: %s\n", kTheory, why);
  run_fatal_stop();
}

void classify(RidftRun& r, int32_t grid_adapt) {
  int32_t values[2] = {0, 0};
  if (run_state.master) {
    rec_read("direct", 0, &values[0], 4);
    rec_read("v_alg", 0, &values[1], 4);
  }
  msg_transfer(values, 2, 1, 0, 'b');
  r.direct = values[0];
  r.v_alg = values[1];
  const FunctionalDescriptor& f = *r.functional;
  if (f.attenuation_length > 0) {
    r.omega2 = 1.0 / (f.attenuation_length * f.attenuation_length);
    r.mode = f.two_spin_flag != 0 && !r.closed() ? 2 : 1;
  }
  r.grid_flag = dft_grid_build_flag(grid_adapt);
}

// Every stop the evaluation would meet, before any integral.
void check_available(const RidftRun& r) {
  if (r.level >= 2) job_stop_unavailable("theory", kTheory, "the analytic Hessian of RI-DFT");
  if (r.data->procedure != kScfProcedureBfgs)
    refuse("the RI-DFT SCF takes quasi-Newton steps only (procedure=bfgs in group '$scf')");
  // The side-by-side metrics enter the stored SCF's unrestricted exchange
  // only.
  if (r.mode == 2 && (r.direct != 0 || r.data->restricted != 0))
    refuse("the two-spin attenuated exchange of an open shell needs unrestricted orbitals (restrict=0) and"
           " stored three-index integrals (direct=0)");
}

// The two-centre records, the one-electron integrals, the inverted Coulomb
// metric, the exchange metric of the attenuated operator and the fitted
// Coulomb set-up.
void prepare(const RidftRun& r, double* constant, double* nuclear_moments, const double* field) {
  const ScfData& d = *r.data;
  const int64_t m = d.nfit, mm = m * (m + 1) / 2;
  const bool range = r.mode != 0;
  if (run_state.master) {
    rec_allocate("VMM", 8 * mm);
    rec_allocate("UMM", range ? 16 * mm : 8);
    rec_allocate("PMM", 8 * mm);
    rec_allocate("WMM", range ? 8 * mm : 8);
    rec_allocate("Kpr", 4 * int64_t{d.natom});
    rec_allocate("Krr", 4 * int64_t{d.natom} * d.natom);
  }
  const double cut = d.cutoff[0];
  intd_stv_records("Molecule", r.ecp, "Basis", "S", "H", "T", "Sxyz", nullptr, nullptr, nullptr, nullptr, constant,
                   field, nuclear_moments, r.hamiltonian(), cut);
  intd_fit_metric_record("VMM", nullptr, nullptr, "Molecule", "Basis2", 0.0);
  intd_invert_fit_metric("VMM", "VMM", d.nfit, d.vcut[0], d.invert);
  if (range) {
    intd_fit_metric_record("UMM", nullptr, nullptr, "Molecule", "Basis2", r.omega2);
    intd_combine_attenuated_metric("UMM", "VMM", -r.s(), r.b(), d.nfit);
  }
  intd_coulomb_fit_setup("Molecule", "Basis", "Basis2", "QNN", "Kpr", "Krr", "mm_b", nullptr, nullptr, nullptr,
                         r.stored() ? "IMNN" : nullptr, r.stored() ? "VMNN" : nullptr, nullptr, nullptr,
                         r.hamiltonian(), r.v_alg, cut, d.vcut[0]);
}

bool run_scf(const RidftRun& r, const double* constant, KsEnergies* e) {
  const ScfData& d = *r.data;
  const FunctionalDescriptor& f = *r.functional;
  const int32_t gradient = r.level == 1 ? 1 : 0;
  const int32_t limit = d.iterations[0];
  if (!r.stored()) {
    const bool range = r.mode != 0;
    return scf_ks_fitted_direct(
               "Molecule", "Basis", "Basis2", "Grid", "grid_W", "Kpr", "Krr", "S", "H", "Ca", "Cb", "ea", "eb",
               "Da", "Db", "Fa", "Fb", "D", "W", "DJ", "FJ", "FKa", "FKb", "FKna", "FKnb", "dJ", "scfG", "scfX",
               "scfH", "VmnoA", "VmnoB", "VmooA", "VmooB", "PmooA", "PmooB", "VMM", range ? "UMM" : "VMM", "PMM",
               range ? "WMM" : "PMM", "da", "db", "d", "fa", "fb", "atomic_d", f, constant, e, d.restricted, d.na,
               d.nb, d.nbasis, d.nfit, r.hamiltonian(), d.cutoff[0], d.convergence[0], d.xmax, r.grid_flag, limit,
               gradient) != 0;
  }
  // The exchange metrics and the gradient weights of each mode.
  const char* const slots[3][4] = {
      {"VMM", nullptr, "PMM", nullptr}, {"UMM", nullptr, "WMM", nullptr}, {"VMM", "UMM", "PMM", "WMM"}};
  const char* const* s = slots[r.mode];
  return scf_ks_fitted_stored("Molecule", "Basis", "Basis2", "Grid", "grid_W", "S", "H", "Ca", "Cb", "ea", "eb",
                              "Da", "Db", "Fa", "Fb", "D", "W", "DJ", "FJ", "FKa", "FKb", "FKna", "FKnb", "dJ",
                              "scfG", "scfX", "scfH", "IMNN", "VMNN", "VMM", s[0], s[1], "PMM", s[2], s[3], "VmnoA",
                              "VmnoB", "PmnoA", "PmnoB", "VmooA", "VmooB", "VmooAB", "PmooA", "PmooB", "PmooAB", "da",
                              "db", "fa", "fb", "atomic_d", f, constant, e, d.restricted, d.na, d.nb, d.nbasis,
                              d.nfit, d.convergence[0], d.xmax, r.grid_flag, limit, gradient) != 0;
}

void report(const RidftRun& r, const KsEnergies& e, const double* nuclear_moments, const char* orbital_file) {
  dft_fitted_scf_report(*r.data, e.e, nuclear_moments, orbital_file);
  if (r.four >= 2) dft_write_small_component_charge(*r.data);
}

// The stored three-centre integrals of this geometry (or the gradient
// density that replaced them) are released newest first.
void release_stored(const RidftRun& r) {
  if (!r.stored()) return;
  rec_free("VMNN");
  rec_free("IMNN");
}

// The analytic gradient from the densities the SCF left. The one-electron
// term starts the gradient record, so the attenuated metric term comes
// after it; its weights also change the Coulomb metric matrix "PMM" first.
void gradient(const RidftRun& r, const double* field) {
  const ScfData& d = *r.data;
  if (r.mode != 0) intd_attenuated_metric_gradient_terms("WMM", "PMM", "UMM", "VMM", -r.s(), r.b(), d.nfit);
  // The weights of "PMM" hold for the plain inverse of the metric; the
  // corrected shifted inverse in "VMM" has a derivative of its own.
  intd_fit_metric_weights_of_inverse("PMM", "Molecule", "Basis2", d.vcut[0], d.invert);
  const RiGradientRecords g{"Molecule", "Basis", "Basis2", r.ecp, "D", "W", "Gradient", "PMM", field, r.hamiltonian(),
                            d.cutoff[0]};
  if (r.stored()) {
    ri_gradient_stored(g, "QNN", "Kpr", "Krr", "IMNN", "VMNN", r.v_alg, d.vcut[0]);
  } else {
    // The Coulomb and exchange-correlation terms are part of the
    // half-transformed densities.
    const bool unrestricted = d.restricted == 0;
    ri_gradient_direct(g, nullptr, nullptr, 0, "Kpr", "Krr", "VmnoA", "Ca", d.na, unrestricted ? "VmnoB" : nullptr,
                       "Cb", d.nb);
    if (unrestricted) rec_free("VmnoB");
    rec_free("VmnoA");
  }
  release_stored(r);
  if (r.mode != 0) intd_fit_metric_gradient_records("WMM", "Gradient", "Molecule", "Basis2", r.omega2);
  dft_xc_gradient_fitted_records("Molecule", "Basis2", "Grid", "Gradient", "da", "db", "atomic_d", *r.functional,
                                 r.closed() ? 1 : 0);
}

}  // namespace

int32_t dft_grid_build_flag(int32_t grid_adapt) {
  Grid* grid = grid_read(1, "Grid");
  const int32_t flag = grid_adapt != 0 || !ks_grid_is_constructed(grid) ? 1 : 0;
  mem_release(grid);
  return flag;
}

void dft_note_spin_free_hamiltonian(const char* theory, int32_t four) {
  if (four >= 2 && run_state.master)
    std::printf("\n theory %s at four=%d: the fitted Kohn-Sham SCF runs the spin-free kinetically balanced"
                " Hamiltonian (that of four=1)\n", theory, four);
}

void dft_write_small_component_charge(const ScfData& d) {
  Molecule* mol = mol_read(1, "Molecule");
  Basis* bas = bas_read(1, "Basis", mol);
  const int64_t np = static_cast<int64_t>(bas->nfunc) * (bas->nfunc + 1) / 2;
  double* S = run_state.master ? mem_take<double>(3 * np + 1) : nullptr;
  intd_overlap_dirac(S, bas, 2, d.cutoff[0]);
  if (run_state.master) {
    double* D = S + 2 * np;
    rec_read("D", 0, D, 8 * np);
    const double q = vec_trace_product(D, S + np, bas->nfunc, 0, 0);
    rec_write("Q1", 0, &q, 8);
    mem_release(S);
  }
  mem_release(mol);
}

void dft_fitted_scf_report(const ScfData& d, const double* e, const double* nuclear_moments,
                           const char* orbital_file) {
  if (d.restricted == 0) {
    double s2 = 0;
    scf_spin_squared("S", "Ca", "Cb", &s2, d.nbasis, d.na, d.nb);
    if (run_state.master) job_print_spin_squared(s2, d.na, d.nb);
  }
  double kinetic = 0, moments[9] = {};
  scf_expectation_values("D", "T", &kinetic, 0, 1, d.nbasis);
  scf_expectation_values("D", "Sxyz", moments, 0, 9, d.nbasis);
  if (!run_state.master) return;
  job_total_moments(moments, nuclear_moments);
  job_write_scf_results(e[0], kinetic, e[1] - kinetic, e[2], e[3], moments);
  rec_write("Ec", 0, &e[4], 8);
  const bool restricted = d.restricted != 0;
  scf_write_orbital_file(orbital_file, "Ca", restricted ? "Ca" : "Cb", "ea", restricted ? "ea" : "eb", d.nbasis);
  std::fflush(stdout);
}

void dft_ridft_driver(const char* ecp, const char* orbital_file, const ScfData& data,
                      const FunctionalDescriptor& functional, const double* field, const char* options, int32_t four,
                      int32_t level, int32_t grid_adapt) {
  RidftRun r{&data, &functional, ecp, four, level};
  classify(r, grid_adapt);
  check_available(r);
  dft_note_spin_free_hamiltonian(kTheory, four);
  double constant = 0, nuclear_moments[9] = {};
  prepare(r, &constant, nuclear_moments, field);
  KsEnergies e{};
  const bool converged = run_scf(r, &constant, &e);
  if (!converged) release_stored(r);
  scf_stop_unless_converged(converged, data.convergence[0], data.iterations[0]);
  report(r, e, nuclear_moments, orbital_file);
  if (level != 1) release_stored(r);
  ks_print_analysis(kTheory, options);
  if (level == 1) gradient(r, field);
  // the pair densities are fitted with the inverted metric of the SCF
  if (level < 0)
    dft_molecular_basis_step(data, functional, 0, nullptr, r.hamiltonian(), level, {"VMM", -1, 0.0});
}

}  // namespace kelvane
