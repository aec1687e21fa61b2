// The energy engine: every task obtains energies and derivatives through
// job_evaluate_energy, which hands the evaluation to the handler of the theory
// named in record "theory", adds the restraint terms, counts the evaluation in
// "NEval" and prints the "$Energy" block.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "correlation/incore/incore.h"
#include "dft/kohn_sham/driver.h"
#include "dft/kohn_sham/grid_coulomb_exchange.h"
#include "input/options.h"
#include "generated/sn/sn_spinor.h"
#include "job/dispatch_rows.h"
#include "job/dispatcher.h"
#include "job/engine.h"
#include "job/job.h"
#include "linalg/vector.h"
#include "molecule/output.h"
#include "properties/analysis.h"
#include "relativistic/kohn_sham/dirac_ks.h"
#include "relativistic/spinor/spinor_drivers.h"
#include "runtime/runtime.h"
#include "scf/guess.h"

namespace kelvane {

using namespace dispatch;

namespace {

// An energy or gradient that is no finite number is never a result: a
// parameter or input value far outside its range got into the evaluation.
void stop_unless_finite_result(const char* theory, int32_t level, int32_t natom) {
  double energy = 0.0;
  if (rec_exists("Energy")) rec_read("Energy", 0, &energy, 8);
  bool finite = std::isfinite(energy);
  if (finite && level >= 1 && natom > 0 && rec_exists("Gradient")) {
    std::vector<double> g(3 * static_cast<size_t>(natom));
    rec_read("Gradient", 0, g.data(), 24 * static_cast<int64_t>(natom));
    for (double v : g) finite = finite && std::isfinite(v);
  }
  if (finite) return;
  std::printf("\n theory %s: the %s is not a finite number (energy %g): a value of the input or of the "
              "parameters of the theory is far outside its range\n",
              theory, std::isfinite(energy) ? "gradient" : "energy", energy);
  run_fatal_stop();
}

constexpr int32_t kNameBytes = 64;
constexpr int32_t kScfDataBytes = 168;
constexpr int32_t kSaveNameBytes = 128;

int32_t print_flag(PrintRule rule, const char* options) {
  switch (rule) {
    case PrintRule::kAlways: return 1;
    case PrintRule::kWhenOn: return out_find_print_option(options, "ENERGY") == 1 ? 1 : 0;
    case PrintRule::kUnlessOff: return out_find_print_option(options, "ENERGY") != -1 ? 1 : 0;
    case PrintRule::kNever: return 0;
  }
  return 0;
}

// What an electronic-structure evaluation needs besides the theory name: the
// broadcast switches, the SCF data image and the master's restart file name.
struct ElectronicSettings {
  const char* theory;
  const char* options;
  int32_t level;
  int32_t four, fit, direct;
  unsigned char scf_data[kScfDataBytes];
  char scfsave[kSaveNameBytes];
  // Cleared by a handler whose method leaves no dipole in "Dipole".
  bool dipole = true;
};

// One route of the electronic-structure dispatch: its handler (null while not
// built) and what is missing; `analysis` marks the routes that the post-SCF
// analysis follows; `check_name` (null: every name) stops on a name that the
// route has no method of.
struct ElectronicRoute {
  void (*handler)(ElectronicSettings& settings);
  const char* missing;
  bool analysis;
  void (*check_name)(const ElectronicSettings& settings) = nullptr;
};

void run_conventional_methods(ElectronicSettings& s) { job_run_methods(s.theory, s.level); }
void run_ri_methods(ElectronicSettings& s) { job_run_ri_methods(s.theory, s.level); }
void check_conventional_name(const ElectronicSettings& s) {
  if (!job_method_is_known(s.theory)) job_stop_unknown_method("conventional", s.theory);
}
void check_ri_name(const ElectronicSettings& s) {
  if (!job_ri_method_is_known(s.theory)) job_stop_unknown_method("fitted-integral", s.theory);
}
void check_in_core_name(const ElectronicSettings& s) { icci_check_theory_name(s.theory); }
void check_dirac_coulomb_name(const ElectronicSettings& s) { dc_check_theory_name(s.theory, s.fit); }
// The Kohn-Sham driver runs the post-SCF analysis itself.
void run_kohn_sham(ElectronicSettings& s) { dft_run_theory(s.theory, s.options, s.four, s.level); }

// Dirac-Coulomb Hartree-Fock and MP2 ("four" 2 or more): "fit" chooses the
// stored or the fitted integrals.
void run_dirac_coulomb(ElectronicSettings& s) {
  dc_spinor_path_hook = [](const char* S, const char* H, const char* list, const char* orbitals, const char* word,
                           double enuc, int32_t n, int32_t nc, int32_t no, double* energies) {
    SpinorEnergies e;
    oo_sn_spinor_driver(S, H, list, orbitals, word, enuc, n, nc, no, &e);
    energies[0] = e.e0;
    energies[1] = e.e2;
    energies[2] = e.cisd;
  };
  dc_run_theory(s.theory, s.level, s.fit, s.scf_data, s.scfsave);
}

// The grid-based Coulomb and exchange energies of the "PS_" theories.
void run_grid_coulomb_exchange(ElectronicSettings& s) { scf_ps_theory(s.theory, s.level); }

// The in-core program computes energies; a gradient comes from central
// differences of them, second derivatives stop before any work. Its
// correlated methods have no dipole.
void run_in_core(ElectronicSettings& s) {
  if (s.level >= 2)
    run_fatal_stop_printf("\n theory %s: the in-core program (integral direct=-1) gives energies and gradients "
                          "only, no second derivatives\n", s.theory);
  s.dipole = s.level == 1 ? icci_run_methods_with_gradient() : icci_run_methods();
}

// The fitted Kohn-Sham SCFs of theories RIDFT, LEDFT, LE1DFT, TDDFT and
// OSDFT, and the fractional-occupation SCF that any Kohn-Sham name runs with
// a non-zero occupation type, run the spin-free kinetically balanced
// Hamiltonian at every relativistic level: their start (atomic solutions,
// real orbitals over the basis) is that of level 1, whatever level "four"
// names; the record is restored for the run.
void spin_free_initial_guess(int32_t four) {
  const int32_t spin_free = 1;
  if (run_state.master) rec_write("four", 0, &spin_free, 4);
  guess_initial_orbitals();
  if (run_state.master) rec_write("four", 0, &four, 4);
}

bool is_kohn_sham_name(const char* theory) {
  for (const char* name : {"DFT", "TDDFT", "RIDFT", "DFT_N4", "OSDFT", "DFCIS", "LE1DFT", "LEDFT"})
    if (std::strcmp(theory, name) == 0) return true;
  return false;
}

bool runs_spin_free(const ElectronicSettings& s) {
  static_assert(sizeof(ScfData) == kScfDataBytes, "the settings hold record \"scf_data\" whole");
  ScfData data{};
  std::memcpy(&data, s.scf_data, sizeof data);
  if (data.ttype != 0 && is_kohn_sham_name(s.theory)) return true;
  for (const char* name : {"RIDFT", "LEDFT", "LE1DFT", "TDDFT", "OSDFT"})
    if (std::strcmp(s.theory, name) == 0) return true;
  return false;
}

// The route of a name, in the order of the tests: the Kohn-Sham names, the
// prefix "PS_", then by "four", "direct" and "fit".
ElectronicRoute choose_electronic_route(const ElectronicSettings& s) {
  if (is_kohn_sham_name(s.theory)) return {run_kohn_sham, nullptr, false};
  if (std::strncmp(s.theory, "PS_", 3) == 0) return {run_grid_coulomb_exchange, nullptr, false};
  if (s.four < 2) {
    if (s.direct == -1) return {run_in_core, nullptr, false, check_in_core_name};
    if (s.fit != 0) return {run_ri_methods, nullptr, true, check_ri_name};
    return {run_conventional_methods, nullptr, true, check_conventional_name};
  }
  return {run_dirac_coulomb, nullptr, false, check_dirac_coulomb_name};
}

// Steps of an electronic-structure evaluation up to and including its
// handler: the switches and the field line on the master, their broadcast,
// the initial guess before the first evaluation of the run, the dispatch.
// Returns false when the method left no dipole.
bool evaluate_electronic(const char* theory, const char* options, int32_t level, int32_t count) {
  ElectronicSettings s{};
  s.theory = theory;
  s.options = options;
  s.level = level;
  if (run_state.master) {
    double field[3];
    rec_read("scf_data", 0, s.scf_data, kScfDataBytes);
    rec_read("four", 0, &s.four, 4);
    rec_read("fit", 0, &s.fit, 4);
    rec_read("direct", 0, &s.direct, 4);
    rec_read("field", 0, field, sizeof field);
    if (vec_max_abs(field, 3) > 0.0)
      std::printf("\n field=%9.6lf,%9.6lf,%9.6lf\n\n", field[0], field[1], field[2]);
    rec_read("scfsave", 0, s.scfsave, kSaveNameBytes);
    s.scfsave[kSaveNameBytes - 1] = '\0';
  }
  msg_transfer(s.scf_data, kScfDataBytes, 0, 0, 'b');
  msg_transfer(&s.fit, 1, 1, 0, 'b');
  msg_transfer(&s.four, 1, 1, 0, 'b');
  msg_transfer(&s.direct, 1, 1, 0, 'b');

  const ElectronicRoute route = choose_electronic_route(s);
  if (route.handler == nullptr) job_stop_unavailable("theory", theory, route.missing);
  // A name that the route has no method of stops before any work, the
  // initial guess included.
  if (route.check_name != nullptr) route.check_name(s);
  // The starting orbitals, once per run, before the first evaluation.
  if (count == 0) {
    // The Dirac-Coulomb Kohn-Sham SCF over large and small components
    // ("four" 2 and 4) starts from the non-relativistic guess; the fitted
    // spinor SCF ("four" 3) from the four-component guess's spinors.
    if (s.four >= 2 && runs_spin_free(s)) spin_free_initial_guess(s.four);
    else if (s.four >= 2 && s.four != 3 && std::strcmp(theory, "DFT") == 0) dc_ks_initial_guess();
    else guess_initial_orbitals();
  }
  route.handler(s);
  if (route.analysis) prop_run_print_analysis(theory, options);
  return s.dipole;
}

void write_polariz_or_magnetic(const char* name) {
  if (!run_state.master) return;
  const int32_t one = 1;
  rec_write(name, 0, &one, sizeof one);
}

}  // namespace

int32_t job_energy_print_flag(const char* theory, const char* options) {
  const ModelTheory* model = find_model_theory(theory);
  return print_flag(model != nullptr ? model->print : PrintRule::kAlways, options);
}

namespace {

// The evaluation; with `report` the energy block is printed whatever the
// theory's own rule, unless the print options switch "energy" off.
void evaluate_energy(int32_t level, bool report) {
  char theory[kNameBytes] = {};
  char options[kNameBytes] = {};
  int32_t natom = 0;
  int32_t count = 0;
  if (run_state.master) {
    rec_read("theory", 0, theory, kNameBytes);
    rec_read("Natom", 0, &natom, 4);
    rec_read("NEval", 0, &count, 4);
    rec_read("PRINT", 0, options, kNameBytes);
  }
  msg_transfer(theory, kNameBytes, 0, 0, 'b');
  msg_transfer(options, kNameBytes, 0, 0, 'b');
  msg_transfer(&natom, 1, 1, 0, 'b');
  msg_transfer(&count, 1, 1, 0, 'b');
  msg_transfer(&level, 1, 1, 0, 'b');
  theory[kNameBytes - 1] = '\0';
  options[kNameBytes - 1] = '\0';

  int32_t print;
  bool dipole = true;
  if (const ModelTheory* model = find_model_theory(theory)) {
    if (model->handler == nullptr) job_stop_unavailable("theory", theory, model->missing);
    model->handler(level, count);
    print = print_flag(model->print, options);
    if (report && out_find_print_option(options, "ENERGY") != -1) print = 1;
  } else {
    dipole = evaluate_electronic(theory, options, level, count);
    print = 1;
  }

  job_add_confinement("Molecule", "Energy", "Gradient", "Hessian", "confine.k", "confine.o",
                      "confine.h", "confine.r", "confine.g", "confine.p", "confine.L",
                      "confine.M", level, print);
  job_add_anchor("Molecule", "Energy", "Gradient", "Hessian", "anchor.k", "anchor.o", "anchor.h",
                 "anchor.N", level, print);

  if (!run_state.master) return;
  const int32_t evaluations = count + 1;
  rec_write("NEval", 0, &evaluations, 4);
  if (level >= 0) stop_unless_finite_result(theory, level, natom);
  if (print)
    out_print_energy_block("Energy", level >= 1 ? "Gradient" : nullptr,
                           level >= 2 ? "Hessian" : nullptr, dipole ? "Dipole" : nullptr,
                           level >= 2 ? "Polariz" : nullptr, level >= 2 ? "DipoleX" : nullptr,
                           nullptr, natom, "eng>", -1);
}

}  // namespace

void job_evaluate_energy(int32_t level) { evaluate_energy(level, false); }

// The energy and gradient tasks end with the energy block for every theory,
// also the models that print it only on request in the geometry tasks.
void job_task_energy() { evaluate_energy(0, true); }
void job_task_gradient() { evaluate_energy(1, true); }
void job_task_polarizability() {
  write_polariz_or_magnetic("polariz");
  job_evaluate_energy(0);
}
// Only the closed-shell, non-relativistic Kohn-Sham driver computes the
// shieldings; any other request stops before the work instead of ending
// without them.
void job_task_nmr() {
  char theory[kNameBytes] = {};
  int32_t refused = 0;
  if (run_state.master) {
    int32_t closed = 0, four = 0;
    rec_read("theory", 0, theory, kNameBytes);
    theory[kNameBytes - 1] = '\0';
    // Theories without orbitals (model, force-field and external ones) set up
    // no SCF and have no closed-shell flag.
    if (!rec_exists("closed")) {
      std::printf("\n task NMR with theory %s: NMR shieldings need an SCF theory; they are available for closed-shell "
                  "dft only (theory=dft, restricted, equal alpha and beta electrons, non-relativistic)\n",
                  theory);
      refused = 1;
    } else {
      rec_read("closed", 0, &closed, 4);
      rec_read("four", 0, &four, 4);
      refused = std::strcmp(theory, "DFT") != 0 || closed == 0 || four != 0 ? 1 : 0;
    }
    if (refused && rec_exists("closed"))
      std::printf("\n task NMR with theory %s%s%s: NMR shieldings are available for closed-shell dft only "
                  "(theory=dft, restricted, equal alpha and beta electrons, non-relativistic)\n",
                  theory, closed == 0 ? ", open shell" : "", four != 0 ? ", relativistic" : "");
  }
  msg_transfer(&refused, 1, 1, 0, 'b');
  if (refused) run_fatal_stop();
  write_polariz_or_magnetic("magnetic");
  job_evaluate_energy(0);
}
void job_task_etest() { job_evaluate_energy(-255); }
void job_task_vc() { job_evaluate_energy(-5); }
void job_task_vxc() { job_evaluate_energy(-4); }
void job_task_mbf() { job_evaluate_energy(-1); }
void job_task_mbf2() { job_evaluate_energy(-2); }

}  // namespace kelvane
