// The Kohn-Sham theory driver.
#include "dft/kohn_sham/driver.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "xc/functional.h"
#include "dft/kohn_sham/dft_n4.h"
#include "dft/kohn_sham/dft_n4_c6.h"
#include "dft/kohn_sham/fitted_steps.h"
#include "dft/kohn_sham/fractional_scf.h"
#include "dft/kohn_sham/ks_hooks.h"
#include "dft/kohn_sham/ks_gradient.h"
#include "dft/kohn_sham/ks_scf.h"
#include "dft/kohn_sham/le_dft.h"
#include "dft/kohn_sham/os_singlet.h"
#include "dft/kohn_sham/ridft.h"
#include "dft/response/cis_dft.h"
#include "dft/response/hessian.h"
#include "dft/response/polarizability.h"
#include "dft/response/tddft.h"
#include "input/options.h"
#include "integrals/drivers/one_electron_records.h"
#include "input/theory_class.h"
#include "molecule/group_writers.h"
#include "molecule/mbf/construction.h"
#include "runtime/runtime.h"
#include "scf/restart.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

constexpr int32_t kSaveNameBytes = 128;

// What every node knows at entry; the field and the restart path are the
// master's.
struct DftEntry {
  int32_t state[3] = {0, 0, 0};
  int32_t necp = 0, polariz = 0, magnetic = 0, nwave = 0, grid_adapt = 0;
  FunctionalDescriptor functional{};
  ScfData data{};
  double field[3] = {0, 0, 0};
  char scfsave[kSaveNameBytes] = {};
  bool closed() const { return data.restricted != 0 && data.na == data.nb; }
};

void read_entry(DftEntry& e) {
  if (run_state.master) {
    rec_read("state", 0, e.state, sizeof e.state);
    rec_read("Necp", 0, &e.necp, 4);
    rec_read("functional", 0, &e.functional, sizeof e.functional);
    rec_read("polariz", 0, &e.polariz, 4);
    rec_read("magnetic", 0, &e.magnetic, 4);
    rec_read("nwave", 0, &e.nwave, 4);
    rec_read("field", 0, e.field, sizeof e.field);
    rec_read("grid_adapt", 0, &e.grid_adapt, 4);
    rec_read("scf_data", 0, &e.data, sizeof e.data);
    rec_read("scfsave", 0, e.scfsave, kSaveNameBytes);
    e.scfsave[kSaveNameBytes - 1] = '\0';
  }
  msg_transfer(e.state, 3, 1, 0, 'b');
  for (int32_t* v : {&e.necp, &e.polariz, &e.magnetic, &e.nwave, &e.grid_adapt}) msg_transfer(v, 1, 1, 0, 'b');
  msg_transfer(&e.functional, sizeof e.functional, 0, 0, 'b');
  msg_transfer(&e.data, sizeof e.data, 0, 0, 'b');
}

void stop_with(const char* message, const char* theory) {
  if (run_state.master) std::printf(message, theory);
  run_fatal_stop();
}

void write_double(const char* name, double value) { rec_write(name, 0, &value, 8); }

// The "C6P" print of the post-SCF report, on the run's density and grid.
void print_c6_coefficients(int32_t closed) {
  dft_print_c6_coefficients("Da", "Db", "Molecule", "Basis", "Grid", "grid_W", closed);
}

// Steps a to d of the Kohn-Sham path: the SCF, its result records and the
// largest orbital-gradient element on every node.
double kohn_sham_path(const DftEntry& e, int32_t four) {
  double gmax = 1.0;
  int32_t counters[2] = {0, 0};
  if (run_state.master) {
    rec_read("scf_Gmax", 0, &gmax, 8);
    rec_read("NevalF", 0, counters, sizeof counters);
  }
  double terms[kDftEnergyTerms] = {}, dipole[3] = {};
  const char* ecp = e.necp != 0 ? "ECP" : nullptr;
  dft_kohn_sham_scf(dft_default_scf_names(ecp), e.data, e.functional, terms, dipole, e.field, &gmax, counters,
                    e.grid_adapt, four);
  if (run_state.master) {
    std::printf(" %3d F, %4d F1\n", counters[0], counters[1]);
    rec_write("NevalF", 0, counters, sizeof counters);
    rec_write("scf_Gmax", 0, &gmax, 8);
    write_double("Energy", terms[0]);
    write_double("ESCF", terms[0]);
    const char* const parts[5] = {"ET", "Ev", "EJ", "Ex", "Ec"};
    for (int32_t k = 0; k < 5; ++k) write_double(parts[k], terms[k + 1]);
    rec_write("Dipole", 0, dipole, sizeof dipole);
    // A restricted calculation keeps one set of orbitals: it is saved for
    // both spins.
    const bool restricted = e.data.restricted != 0;
    scf_write_orbital_file(e.scfsave, "Ca", restricted ? "Ca" : "Cb", "ea", restricted ? "ea" : "eb",
                           e.data.nbasis);
    std::fflush(stdout);
  }
  msg_transfer(&gmax, 1, 2, 0, 'b');
  return gmax;
}

// The factor of the fitting metric that the plain Kohn-Sham SCF leaves in "invA".
MbfFitMetric factor_metric(const ScfData& d) { return {"invA", d.invert, d.vcut[0]}; }

void refuse_unless_converged(double gmax, double limit) {
  if (gmax <= limit) return;
  if (run_state.master) std::printf("\n SCF is far from convergence\n");
  run_fatal_stop();
}

// Branch of a non-zero occupation type, whatever the theory name: the
// fractional-occupation SCF with its records "ESCF", "Energy" and "No".
void fractional_path(const DftEntry& e, const char* theory, int32_t four, int32_t level) {
  // Derivatives that are not built are refused before any work. Smeared
  // occupations move with the orbital energies: only fixed ones have a
  // gradient (of their energy).
  if (level == 1 && e.data.ttype >= 0)
    job_stop_unavailable("theory", theory, "the gradient of smeared occupations (fixed ones, ttype<0, have one)");
  if (level >= 2) job_stop_unavailable("theory", theory, "the Hessian of the fractional-occupation SCF");
  // every relativistic level runs the spin-free kinetically balanced
  // Hamiltonian of four=1 (the level of its integrals and fitted exchange);
  // the gradient would be that of four=1, not of the four-component energy
  // the level names
  if (four >= 2 && level >= 1)
    job_stop_unavailable("theory", theory,
                         "the gradient of the fractional-occupation SCF at four >= 2 (its energy runs the spin-free"
                         " Hamiltonian of four=1; four=1 gives its gradient)");
  const double electrons = (e.data.na + e.data.nb - e.data.fraction) / 2;
  if (!(electrons > 0) || electrons > e.data.nbasis) {
    if (run_state.master)
      std::printf("\n scf: fraction=%g leaves %g electrons per spin for %d orbitals; it must leave more than 0"
                  " and at most one per orbital\n", e.data.fraction, electrons, e.data.nbasis);
    run_fatal_stop();
  }
  double energy = 0;
  int32_t occupied = 0;
  const char* ecp = e.necp != 0 ? "ECP" : nullptr;
  int32_t classes[3] = {0, 0, 0};
  dft_note_spin_free_hamiltonian(theory, four);
  const int32_t hamiltonian = dft_spin_free_level(four);
  dft_fractional_occupation_scf(ecp, e.data, e.functional, &energy, &occupied, hamiltonian, 5, e.data.iterations[0],
                                e.grid_adapt, classes);
  if (run_state.master) {
    write_double("ESCF", energy);
    write_double("Energy", energy);
    rec_write("No", 0, &occupied, 4);
    std::fflush(stdout);
  }
  if (level < 0) {
    msg_transfer(&occupied, 1, 1, 0, 'b');
    return dft_molecular_basis_step(e.data, e.functional, occupied, classes, hamiltonian, level,
                                    {"invA", -1, 0.0});
  }
  if (level < 1) return;
  msg_transfer(&occupied, 1, 1, 0, 'b');
  dft_fractional_occupation_gradient(ecp, e.data, e.functional, occupied, hamiltonian);
}

// The molecular-basis-function step of the open-shell singlet: its one
// orbital set with the singlet's occupations (core 1, the two open orbitals
// 1/2 each per spin: the total density of the model, no spin density), the
// dipole integrals and, for the pair interactions, the fitted density per
// spin (the mean of the two spins of the mixed determinant) and the
// factorised metric of its SCF.
void open_shell_singlet_mbf(const DftEntry& e, int32_t four, int32_t level) {
  const ScfData& s = e.data;
  double repulsion = 0;
  intd_stv_records("Molecule", nullptr, "Basis", nullptr, nullptr, nullptr, "mbf_Sx", nullptr, nullptr, nullptr,
                   nullptr, &repulsion, nullptr, nullptr, four, s.cutoff[0]);
  if (run_state.master) {
    std::vector<double> occupations(s.nbasis, 0.0);
    for (int32_t i = 0; i < s.na + 1; ++i) occupations[i] = i < s.na - 1 ? 1.0 : 0.5;
    scf_write_doubles("mbf_o", 0, occupations.data(), s.nbasis);
    std::vector<double> a(s.nfit), b(s.nfit);
    scf_read_doubles("da", 0, a.data(), s.nfit);
    scf_read_doubles("db", 0, b.data(), s.nfit);
    for (int32_t k = 0; k < s.nfit; ++k) a[k] = 0.5 * (a[k] + b[k]);
    scf_write_doubles("mbf_d", 0, a.data(), s.nfit);
  }
  const MbfOrbitalSet set{"mbf_o", s.na + 1, "mbf_Sx", "mbf_d"};
  dft_molecular_basis_step(s, e.functional, 0, nullptr, four, level, {"invA", 0, 0.0}, &set);
  if (run_state.master)
    for (const char* name : {"mbf_d", "mbf_o", "mbf_Sx"}) rec_free(name);
}

// Theory "OSDFT": the open-shell singlet by the sum method, its records,
// the analysis and, at level 1, its gradient.
void open_shell_singlet_path(const DftEntry& e, const char* theory, const char* options, int32_t four,
                             int32_t level) {
  // the model has no four-component form: every relativistic level runs
  // the spin-free kinetically balanced Hamiltonian of four=1, whose gradient
  // is not that of the four-component energy the level names
  if (four >= 2 && level >= 1)
    job_stop_unavailable("theory", theory,
                         "the gradient of the open-shell singlet model at four >= 2 (its energy runs the spin-free"
                         " Hamiltonian of four=1; four=1 gives its gradient)");
  const ScfData& s = e.data;
  if (s.na != s.nb || s.na < 1) {
    if (run_state.master)
      std::printf("\n theory %s describes an open-shell singlet: it needs equal numbers of alpha and beta"
                  " electrons, at least one of each (here %d and %d)\n", theory, s.na, s.nb);
    run_fatal_stop();
  }
  if (s.nbasis < s.na + 1) {
    if (run_state.master)
      std::printf("\n theory %s needs at least %d orbitals for %d core and two open orbitals; the basis has %d\n",
                  theory, s.na + 1, s.na - 1, s.nbasis);
    run_fatal_stop();
  }
  // The model has no exact exchange: a functional with some (also the "HF"
  // that the set-up chooses when group "dft" names none) is refused.
  if (!(e.functional.exact_exchange == 0)) {
    if (run_state.master)
      std::printf("\n theory %s takes no exact exchange: name a functional without it in group '$dft'"
                  " (functional=blyp, pbe, ...)\n", theory);
    run_fatal_stop();
  }
  if (level >= 2) job_stop_unavailable("theory", theory, "the analytic Hessian of the open-shell singlet model");
  OsSingletTerms terms{};
  const char* ecp = e.necp != 0 ? "ECP" : nullptr;
  dft_note_spin_free_hamiltonian(theory, four);
  const int32_t hamiltonian = dft_spin_free_level(four);
  dft_open_shell_singlet_scf(ecp, e.functional, &terms, s.cutoff[0], s.na, s.nbasis, s.convergence[0],
                             s.iterations[0], e.grid_adapt, hamiltonian);
  if (run_state.master) {
    write_double("Energy", terms.total);
    write_double("ESCF", terms.total);
    write_double("EJ", terms.coulomb);
    write_double("Ex", terms.exchange);
    write_double("Ec", terms.correlation);
    scf_write_orbital_file(e.scfsave, "Ca", "Ca", "ea", "ea", s.nbasis);
    std::fflush(stdout);
  }
  ks_print_analysis(theory, options);
  if (level < 0) return open_shell_singlet_mbf(e, hamiltonian, level);
  if (level < 1) return;
  dft_os_singlet_gradient(ecp, e.functional, s.cutoff[0], hamiltonian);
}

// Theory "DFT_N4": Coulomb and exact exchange from four-index integrals; it
// writes its own records and runs its own derivatives.
void four_index_path(const DftEntry& e, const char* theory, const char* options, int32_t four, int32_t level) {
  // four=1 changes the two-electron integrals as well (kinetically balanced
  // pair densities); the four-index Coulomb, exchange and grid terms of
  // this method have only the plain form
  if (four != 0)
    job_stop_unavailable("theory", theory,
                         "relativistic four-index Kohn-Sham DFT (its Coulomb, exchange and grid terms have no"
                         " small components; theory DFT runs four=1)");
  // the pair interactions of task MBF2 are those of fitted pair densities
  if (level < -1)
    job_stop_unavailable("theory", theory,
                         "the pair interactions of task MBF2 (they are fitted; DFT_N4 has no fitting basis, task MBF"
                         " runs)");
  if (level >= 2 && e.data.restricted != 0 && e.data.na != e.data.nb)
    stop_with("\n theory %s: analytic second derivatives need a closed shell or an unrestricted open shell"
              " (restrict=0 in group '$scf')\n", theory);
  DftN4Input in;
  in.theory = theory;
  in.options = options;
  in.ecp = e.necp != 0 ? "ECP" : nullptr;
  in.scfsave = e.scfsave;
  in.functional = e.functional;
  in.data = e.data;
  for (int32_t k = 0; k < 3; ++k) in.field[k] = e.field[k];
  in.four = four;
  in.level = level;
  in.grid_adapt = e.grid_adapt;
  dft_run_four_index_scf(in);
  if (level < 0) dft_molecular_basis_step(e.data, e.functional, 0, nullptr, four, level, {"invA", -1, 0.0});
}

// Theory "DFT" with "four" 2 or more: the Dirac-Coulomb Kohn-Sham codes.
void four_component_path(const DftEntry& e, const char* theory, int32_t four, int32_t level) {
  if (four > 4) stop_with("\n theory %s: no relativistic level above 4 exists (record four)\n", theory);
  if (four == 4 && level >= 1)
    stop_with("\n theory %s: the four-component test SCF (four=4) gives no gradient; use four=2 for gradients\n",
              theory);
  // The MBF are built from one real orbital set over the basis functions
  // with its overlap; these orbitals have large and small components (four
  // 2 and 4) or are complex spinors (four 3).
  if (level < 0)
    stop_with("\n theory %s: the molecular-basis-function step needs one real orbital set over the basis; the"
              " four-component Kohn-Sham orbitals (large and small components at four=2 and 4, complex spinors at"
              " four=3) are not one (theory RIDFT runs the step at every level)\n", theory);
  if (level >= 2) job_stop_unavailable("theory", theory, "second derivatives of four-component Kohn-Sham DFT");
  ks_four_component(e.data, e.functional, four, level);
}

}  // namespace

// The molecular-basis-function step after the SCF (task MBF): the Fock
// matrices over the MBF (or, with occupation type -4, over the localised
// start basis of the fractional SCF, whose class sizes come in `classes`),
// and below level -1 (task MBF2) the interactions of their orbital pairs
// through the fitted pair densities, printed as "mbf>" groups, then
// released.
// `metric` names the fitting-metric record the pair densities are fitted
// with: the plain Kohn-Sham SCF leaves the factor of the metric in "invA",
// the fractional one and RI-DFT its inverse.
void dft_molecular_basis_step(const ScfData& d, const FunctionalDescriptor& functional, int32_t occupied,
                              const int32_t* classes, int32_t four, int32_t level, const MbfFitMetric& metric,
                              const MbfOrbitalSet* set) {
  const bool localized = d.ttype == -4;
  int32_t first = 0, count = 0, extra = 0;
  if (localized) {
    first = classes[0], count = classes[1], extra = classes[2];
    scf_transform_to_mo("mbf_Fa", nullptr, "Fa", "Ca", d.nbasis, d.nbasis);
    count += extra;
  } else if (set != nullptr) {
    mbf_build_molecular_basis("mbf_Ca", "mbf_Cb", "mbf_Fa", "mbf_Fb", nullptr, "S", set->multipoles, "Ca", "Ca", "ea",
                              "ea", set->occupations, set->occupations, "Molecule", "Basis", &first, &count, 0.0,
                              set->count, set->count, 1, 1, 1, 0);
  } else {
    const bool fractional = occupied > 0 && d.ttype != 0;
    const bool single = fractional || d.restricted != 0;
    const char* cb = single ? "Ca" : "Cb";
    const char* eb = single ? "ea" : "eb";
    mbf_build_molecular_basis("mbf_Ca", "mbf_Cb", "mbf_Fa", "mbf_Fb", nullptr, "S", "Sxyz", "Ca", cb, "ea", eb,
                              fractional ? "oa" : nullptr, fractional ? "oa" : nullptr, "Molecule", "Basis", &first,
                              &count, fractional ? 0.001 : 0.0, fractional ? occupied : d.na,
                              fractional ? occupied : d.nb, single ? 1 : 0, 1, 1, 0);
  }
  const bool beta = !localized && set == nullptr && d.restricted == 0 && d.ttype == 0;
  const bool pairs = level != -1, exchange = functional.exchange_scale != 0.0;
  if (pairs) {
    OrbitalPairRecords r{"Molecule", "Basis",  "Basis2",  "Grid",    "grid_W",  "mbf_R2",
                         "mbf_Z2",   localized ? "Ca" : "mbf_Ca", "tmp_D1", metric.name, set ? set->ground : "da",
                         "tmp_da1",  "tmp_db1", "tmp_u1", "tmp_va1", "tmp_vb1"};
    r.factor_mode = metric.factor_mode;
    r.shift = metric.shift;
    dft_orbital_pair_interactions(r, functional, first, count, d.nbasis, d.nfit, four, d.cutoff[0]);
  }
  if (run_state.master) {
    if (d.ttype != 0) {
      std::printf("mbf>$mbf kw=%d ew=%10.8lf q=%+11.8lf $end\n", d.ttype, d.temperature, d.fraction);
      prop_write_matrix_group("oa", "mbf", "o", nullptr, "mbf>", "%17.15lf", 0.0, first, count, 1);
    }
    if (extra > 0) std::printf("mbf>$mbf N=%d,%d $end\n", count, extra);
    prop_write_matrix_group("mbf_Fa", "mbf", "Fa", "N", "mbf>", "%11.8lf", 1e-8, first, count, 0);
    if (beta) prop_write_matrix_group("mbf_Fb", "mbf", "Fb", "N", "mbf>", "%11.8lf", 1e-8, first, count, 0);
    if (pairs) {
      const int32_t p = count * (count + 1) / 2;
      prop_write_matrix_group("mbf_R2", "mbf", "R", "M", "mbf>", "%11.8lf", 1e-8, 0, p, 0);
      if (exchange) prop_write_matrix_group("mbf_Z2", "mbf", "Z", "M", "mbf>", "%11.8lf", 1e-8, 0, p, 0);
      rec_free("mbf_Z2");
      rec_free("mbf_R2");
    }
    if (beta) rec_free("mbf_Fb");
    if (!localized && !beta && rec_exists("mbf_Fb")) rec_free("mbf_Fb");
    rec_free("mbf_Fa");
    if (!localized) {
      rec_free("mbf_Cb");
      rec_free("mbf_Ca");
    }
    std::fflush(stdout);
  }
}

void dft_run_theory(const char* theory, const char* options, int32_t four, int32_t level) {
  ks_set_c6_print(print_c6_coefficients);
  DftEntry e;
  read_entry(e);
  auto is = [&](const char* name) { return std::strcmp(theory, name) == 0; };

  // Branches of other parts of the program, refused before any work.
  if (e.data.ttype != 0) return fractional_path(e, theory, four, level);
  if (is("DFT") && four >= 2) return four_component_path(e, theory, four, level);
  if (is("DFT_N4")) return four_index_path(e, theory, options, four, level);
  if (is("OSDFT")) return open_shell_singlet_path(e, theory, options, four, level);
  if (is("RIDFT"))
    return dft_ridft_driver(e.necp != 0 ? "ECP" : nullptr, e.scfsave, e.data, e.functional, e.field, options, four,
                            level, e.grid_adapt);
  if (is("LEDFT") || is("LE1DFT"))
    return dft_le_dft_driver(theory, e.necp != 0 ? "ECP" : nullptr, e.scfsave, e.data, e.functional, e.field, options,
                             four, level, e.grid_adapt);
  if (is("TDDFT")) {
    if (e.data.restricted != 0 && e.data.na != e.data.nb)
      stop_with("\n theory %s needs a closed shell or an unrestricted open shell (restrict=0 in group '$scf')\n",
                theory);
    resp_check_tddft_request(e.data, e.functional, e.state[2], e.state[0], level);
    // every relativistic level runs the states of the spin-free Hamiltonian
    // of four=1; their gradient is that of four=1 only, not of the
    // four-component energy the level names
    if (four >= 2 && level >= 1)
      job_stop_unavailable("theory", theory,
                           "the gradient of TDDFT states at four >= 2 (the states run the spin-free Hamiltonian of"
                           " four=1; four=1 gives their gradient)");
    dft_note_spin_free_hamiltonian(theory, four);
    const int32_t hamiltonian = dft_spin_free_level(four);
    const double gmax = kohn_sham_path(e, hamiltonian);
    if (four >= 2) dft_write_small_component_charge(e.data);
    if (level >= 1) refuse_unless_converged(gmax, 0.001);
    double escf = 0;
    if (run_state.master) rec_read("ESCF", 0, &escf, 8);
    std::vector<double> root;
    const double omega = resp_tddft(e.data, e.functional, escf, e.state[2], e.state[0] - 1, &root, hamiltonian);
    if (run_state.master) write_double("Energy", escf + omega);
    if (level >= 1)
      resp_tddft_gradient(e.data, e.functional, e.necp != 0 ? "ECP" : nullptr, hamiltonian, e.state[0] - 1, omega,
                          root);
    ks_print_analysis(theory, options);
    if (level < 0)
      dft_molecular_basis_step(e.data, e.functional, 0, nullptr, hamiltonian, level, factor_metric(e.data));
    return;
  }
  if (is("DFCIS")) {
    if (!e.closed() || four != 0)
      stop_with("\n theory %s needs a non-relativistic closed shell\n", theory);
    resp_check_cis_dft_request(e.data, e.functional, e.state[2], four, level);
    kohn_sham_path(e, 0);
    ks_print_analysis(theory, options);
    // The nuclear-repulsion term: the SCF energy less its electronic parts.
    double energies[2] = {0, 0};
    if (run_state.master) {
      double part = 0;
      rec_read("ESCF", 0, &energies[0], 8);
      energies[1] = energies[0];
      for (const char* name : {"ET", "Ev", "EJ", "Ex", "Ec"}) {
        rec_read(name, 0, &part, 8);
        energies[1] -= part;
      }
    }
    msg_transfer(energies, 2, 2, 0, 'b');
    resp_cis_dft(e.data, e.functional, energies[1], energies[0], e.state[2]);
    if (level < 0) dft_molecular_basis_step(e.data, e.functional, 0, nullptr, 0, level, factor_metric(e.data));
    return;
  }
  if (!is("DFT")) stop_with("\n theory %s is not one of the Kohn-Sham theories\n", theory);
  if (level >= 2) resp_check_hessian_request(e.data, e.functional);

  const double gmax = kohn_sham_path(e, four);
  ks_print_analysis(theory, options);
  if (level < 0)
    return dft_molecular_basis_step(e.data, e.functional, 0, nullptr, four, level, factor_metric(e.data));
  if (e.magnetic != 0 && four == 0 && e.closed())
    ks_nmr_shieldings("Molecule", "Basis", "Basis2", "Ca", "ea", "fa", e.data);
  if (e.polariz != 0 && e.closed() && four == 0 && e.necp == 0) {
    // Without a wavelength the static polarisability (frequency 0).
    std::vector<double> wave(e.nwave > 0 ? e.nwave : 1, 0.0);
    if (run_state.master && e.nwave > 0) rec_read("wave", 0, wave.data(), 8 * static_cast<int64_t>(e.nwave));
    msg_transfer(wave.data(), static_cast<int32_t>(wave.size()), 2, 0, 'b');
    resp_dynamic_polarizabilities(e.data, e.functional, wave.data(), static_cast<int32_t>(wave.size()));
  } else if (e.polariz != 0) {
    job_stop_unavailable("theory", theory,
                         "dynamic polarisabilities of open shells, relativistic levels or core potentials");
  }
  if (level < 1) return;
  refuse_unless_converged(gmax, 0.001);
  dft_kohn_sham_gradient(dft_default_gradient_names(e.necp != 0 ? "ECP" : nullptr), e.data, e.functional,
                         e.field, e.data.cutoff[0], four);
  if (level < 2) return;
  refuse_unless_converged(gmax, 1e-5);
  resp_analytic_hessian(e.necp != 0 ? "ECP" : nullptr, e.data, e.functional, four);
}

}  // namespace kelvane
