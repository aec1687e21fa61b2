// The fitted-integral method dispatcher: settings, what the method name
// selects, the one-electron integrals and the fitted three-index set-up, the
// RI Hartree-Fock SCF and its report, the correlation method, the
// correlated-density report and the gradient. Every step that this build
// cannot run is found before the first integral and stops the run with a
// message naming it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "integrals/drivers/fit_coulomb_setup.h"
#include "integrals/drivers/fit_record_wrappers.h"
#include "integrals/drivers/fit_records.h"
#include "integrals/drivers/one_electron_records.h"
#include "dft/kohn_sham/mp2_functional_orbitals.h"
#include "generated/sn/ri_r.h"
#include "job/dispatcher.h"
#include "job/job.h"
#include "correlation/amplitudes/amplitudes.h"
#include "linalg/eigen.h"
#include "linalg/vector.h"
#include "molecule/output.h"
#include "properties/esp.h"
#include "properties/excitations.h"
#include "properties/isodensity.h"
#include "ri/ri_gradient.h"
#include "ri/ri_hf_scf.h"
#include "ri/ri_le_mp2.h"
#include "ri/ri_le_scf.h"
#include "ri/ri_local_mp2.h"
#include "ri/ri_local_potential.h"
#include "ri/ri_magnetic_first_order.h"
#include "ri/ri_mp2_cphf.h"
#include "ri/ri_sorted_scf.h"
#include "runtime/runtime.h"
#include "scf/occupations.h"
#include "scf/orbital_classes.h"
#include "scf/post_scf.h"
#include "scf/restart.h"
#include "scf/scf_records.h"
#include "scf/scf_report.h"

namespace kelvane {

namespace {

// Carries out one evaluation with fitted integrals as a fixed chain of steps around a shared
// RiRun. Settings and flags come first, then the checks, the records and integrals, the SCF with
// its report, the correlation energy, the properties and the gradient. RiRun carries scalars,
// flags and record names, while matrices pass between the steps as named records such as "D", "W"
// and "VMM". The order matters: the checks read flags derived from the method name, the
// correlation step starts from the SCF energy and orbitals, and the properties and gradient take
// "D" as the earlier steps left it.
constexpr int32_t kSaveNameBytes = 128;

// Taken from the start of the method name. The two LE values share the pair-local fit, so most
// steps only ask whether the family differs from kOther.
enum class ScfFamily { kLe2, kLe, kOther };

// The values of one evaluation that pass from step to step.
struct RiRun {
  // Filled first, since classify derives the flags, dimensions and record names below from it. The
  // energies and moments stay zero until the steps that compute them.
  MethodSettings s;
  int32_t level;
  char theory[kMethodNameBytes];
  int32_t esp_na;
  ScfFamily family;
  bool local_scf, closed_shell, correlated_density, scf_gradient, hfdf;
  int32_t N, M, na, nb, nc;
  const char *ecp, *values, *layout;
  const char *magnetic_s, *magnetic_h, *magnetic_values, *magnetic_layout;
  double* energies;  // master: StateEnergies, then StateWeights
  double energy_constant;
  double nuclear_moments[9];
  double escf, e_one, e_coulomb, e_exchange;
};

bool is_one_of(const char* t, std::initializer_list<const char*> names) { return job_name_is_one_of(t, names); }

// The amplitude methods of the first correlation row.
bool is_closed_shell_amplitude(const char* t) {
  // RIMP4SDTQ is listed although it cannot run, so that check_available can stop it with its own
  // message. RICIS is absent and tested beside this list where the two share code.
  return is_one_of(t, {"RIMP3", "RIMP4D", "RIMP4DQ", "RIMP4SDQ", "RIMP4SDTQ", "RICID", "RICISD", "RICCD", "RICCSD"});
}

// Names that a step of this dispatcher handles in some build.
bool is_known(const char* t) {
  // Known does not mean runnable. The last test accepts any name that starts with LE, so a name
  // such as LEMP3 passes here and is refused later in check_pair_fit.
  return is_one_of(t, {"RIHF", "RILHF", "RIHFDF", "RIMP2", "RICIS", "RIMP2DF", "RIMP2DF_PARAM", "LEMP2_N3",
                       "LE2MP2_N3", "RILMP2", "RILMP2_NO", "LEHF_N3", "LE2HF_N3", "RIMP4", "RICCSDSD"}) ||
         is_closed_shell_amplitude(t) || job_name_starts_with(t, "RI_R_") || job_name_starts_with(t, "LE");
}

// ---------------------------------------------------------------- step 2

void classify(RiRun& r, const char* theory, int32_t level) {
  // The settings in r.s must have been read before this call.
  r.level = level;
  // strncpy writes no terminator when the name fills the space, so the cleared last byte ends the
  // string. The tests below read this copy, the same text that the messages print.
  std::memset(r.theory, 0, sizeof r.theory);
  std::strncpy(r.theory, theory, kMethodNameBytes - 1);
  const char* t = r.theory;
  const ScfData& d = r.s.scf;
  r.N = d.nbasis;
  r.M = d.nfit;
  r.na = d.na;
  r.nb = d.nb;
  r.nc = d.ncore;
  // Equal counts alone are not enough: an unrestricted run with na = nb = 5 is not a closed shell
  // here, nor is a restricted one with na = 5 and nb = 4.
  r.closed_shell = d.restricted != 0 && d.na == d.nb;
  // LE2 has to be tested before LE, because every LE2 name also starts with LE and would otherwise
  // land in the wrong family.
  r.family = job_name_starts_with(t, "LE2") ? ScfFamily::kLe2
             : job_name_starts_with(t, "LE") ? ScfFamily::kLe
                                              : ScfFamily::kOther;
  r.local_scf = is_one_of(t, {"RILHF", "RILMP2", "RILMP2_NO"});
  // Names whose correlation step is expected to leave a new density in "D". run_fitted_amplitudes
  // clears the flag again, as its methods give an energy only.
  r.correlated_density = is_one_of(t, {"LE2MP2_N3", "LEMP2_N3", "RIMP2", "RICIS", "RIMP3", "RIMP4D", "RIMP4DQ",
                                       "RIMP4SDQ", "RIMP4", "RICID", "RICCD", "RICISD", "RICCSD", "RICCSDSD"});
  // At level 1 this is true for RIHF, whose gradient rests on the SCF alone, and false for RIMP2,
  // whose correlation driver receives a gradient flag of its own.
  r.scf_gradient = level > 0 && !r.correlated_density && !is_one_of(t, {"RIMP4SDTQ"});
  r.hfdf = std::strcmp(t, "RIHFDF") == 0;
  r.ecp = r.s.necp != 0 ? "ECP" : nullptr;
  // The kLe family never stores three-index integrals, whatever "direct" says. A null r.values
  // therefore covers both direct mode and that family, and later steps test the pointer instead of
  // the two conditions.
  const bool stored = r.family != ScfFamily::kLe && r.s.direct == 0;
  r.values = stored ? "VMNN" : nullptr;
  r.layout = stored ? "IMNN" : nullptr;
  const bool magnetic = r.s.magnetic != 0;
  r.magnetic_s = magnetic ? "Sh" : nullptr;
  r.magnetic_h = magnetic ? "Hh" : nullptr;
  // "Sh" and "Hh" need only the magnetic switch, whereas the three-index pair also needs stored
  // integrals. One set of names can thus be present without the other.
  r.magnetic_values = stored && magnetic ? "VhMNN" : nullptr;
  r.magnetic_layout = stored && magnetic ? "IhMNN" : nullptr;
}

// ---------------------------------------------------------------- availability

[[noreturn]] void refuse(const RiRun& r, const char* what) { job_stop_unavailable("theory", r.theory, what); }

// For a method that exists but does not fit the settings. Only the master prints the reason, yet
// the stop is reached by each process that calls this.
[[noreturn]] void refuse_combination(const RiRun& r, const char* why) {
  if (run_state.master) std::printf("\n theory %s: %s\n", r.theory, why);
  run_fatal_stop();
}

// The names of the pair-local fit: closed shells only; LE2 needs the stored
// integrals.
void check_pair_fit(const RiRun& r) {
  const char* t = r.theory;
  // The prefix test lets further LE2HF names through. In run_scf they take the sorted robust SCF,
  // while LE2HF_N3 and LE2MP2_N3 take the family SCF.
  if (r.family == ScfFamily::kLe2 && !is_one_of(t, {"LE2HF_N3", "LE2MP2_N3"}) && !job_name_starts_with(t, "LE2HF"))
    refuse(r, "this correlation method after the sorted robust SCF with pair-local fits");
  if (r.family == ScfFamily::kLe && !is_one_of(t, {"LEHF", "LEHF_N3", "LEMP2_N3"}))
    refuse(r, "this method on the pair-local fit");
  if (!r.closed_shell)
    refuse_combination(r, "the pair-local fit is built for closed shells only: restricted orbitals with equal"
                          " alpha and beta electron counts");
  // Direct mode would leave r.layout and r.values null, and the LE2 SCF is handed its integrals
  // through these names. The kLe names need no such test, since theirs are null at either setting.
  if (r.family == ScfFamily::kLe2 && r.s.direct != 0)
    refuse_combination(r, "the LE2 names need stored three-index integrals (\"direct\" 0)");
}

// The fitted-integral test path prints its matrices only: task ENERGY, one
// node, a closed shell on stored three-index integrals, and a known word.
void check_ri_r(const RiRun& r) {
  // The caller has already matched the five characters of "RI_R_", so RI_R_CIS leaves the word
  // CIS.
  const char* word = r.theory + 5;
  if (!is_one_of(word, {"HF", "CIS", "CIS2", "TEST", "DECOMP"}))
    refuse_combination(r, "the word after RI_R_ must be HF, CIS, CIS2, TEST or DECOMP");
  if (r.level != 0 || !job_task_is("ENERGY"))
    refuse_combination(r, "this path prints its results only and stores no energy, so it runs with task ENERGY"
                          " only");
  // The count is of nodes, so this test does not limit the number of processes on the one node.
  if (run_state.nodes != 1) refuse_combination(r, "the RI_R_ path runs on one node only");
  if (!r.closed_shell)
    refuse_combination(r, "the RI_R_ path is built for closed shells only: restricted orbitals with equal alpha"
                          " and beta electron counts");
  if (r.values == nullptr)
    refuse_combination(r, "the RI_R_ path needs stored three-index integrals (\"direct\" 0)");
}

// Every stop that the evaluation would meet, before the first integral.
void check_available(const RiRun& r) {
  const char* t = r.theory;
  // is_known accepts these two names so that they reach this message and are not reported as
  // unknown.
  if (is_one_of(t, {"RIMP4", "RICCSDSD"}))
    refuse_combination(r, "no correlation method of the fitted-integral dispatcher computes this name");
  // SCF stage.
  if (r.family != ScfFamily::kOther) check_pair_fit(r);
  if (r.local_scf && r.s.direct != 0)
    refuse_combination(r, "the local-orbital fitted Hartree-Fock SCF needs stored three-index integrals"
                          " (\"direct\" 0)");
  if (is_one_of(t, {"RILMP2", "RILMP2_NO"}) && !r.closed_shell)
    refuse_combination(r, "local MP2 is built for closed shells only: restricted orbitals with equal alpha and beta"
                          " electron counts");
  // Of the three local names only RILHF can arrive here with an open shell, since the RILMP2 names
  // have just been stopped. Its open-shell energies are allowed.
  if (r.local_scf && r.level == 1 && !r.closed_shell)
    refuse_combination(r, "the gradient of the local-orbital fitted Hartree-Fock is built for closed shells only");
  // run_scf tests for DIIS before it looks at "direct", and that branch passes "IMNN" and "VMNN"
  // by name, so both must exist.
  if (r.s.scf.procedure == kScfProcedureDiis && r.s.direct != 0)
    refuse_combination(r, "the DIIS procedure of the RI Hartree-Fock SCF needs stored three-index integrals"
                          " (\"direct\" 0)");
  // The scalar-relativistic Hamiltonian (four 1) runs on the relativistic
  // three-index integrals; the four-component methods have drivers of their
  // own.
  if (r.s.four >= 2) refuse(r, "four-component methods in the fitted-integral dispatcher");
  if (r.s.four == 1 && r.family != ScfFamily::kOther && r.level != 0)
    refuse(r, "the derivatives of the scalar-relativistic pair-local fit (four=1 runs energies)");
  if (r.s.four == 1 && r.s.magnetic != 0)
    refuse(r, "the magnetic response of the scalar-relativistic Hamiltonian with fitted integrals");
  // report_scf builds "Fh" only when magnetic_values is set. Without this stop a closed-shell
  // magnetic run in direct mode would end normally but lack those matrices. Open shells pass
  // because that step does not apply to them.
  if (r.s.magnetic != 0 && r.closed_shell && r.magnetic_values == nullptr)
    refuse_combination(r, "the magnetic response with fitted integrals needs the stored three-index integrals"
                          " (\"direct\" 0, no pair-local fit)");
  if (r.hfdf) refuse(r, "the grid potentials of RIHFDF");
  // Correlation stage.
  if (is_closed_shell_amplitude(t)) {
    // The series with fitted integrals stops at MP4SDQ.
    if (std::strcmp(t, "RIMP4SDTQ") == 0) refuse(r, "the fourth-order triples with fitted integrals (RIMP4SDTQ)");
    if (!r.closed_shell)
      refuse_combination(r, "the amplitude methods with fitted integrals are built for closed shells only:"
                            " restricted orbitals with equal alpha and beta electron counts");
    if (r.values == nullptr)
      refuse_combination(r, "the amplitude methods with fitted integrals need stored three-index integrals"
                            " (\"direct\" 0, no pair-local fit)");
  }
  if (std::strcmp(t, "RICIS") == 0) {
    if (r.s.direct != 0) refuse_combination(r, "RICIS needs stored three-index integrals (\"direct\" 0)");
    if (!r.closed_shell)
      refuse_combination(r, "singles CI with fitted integrals is built for closed shells only: restricted orbitals"
                            " with equal alpha and beta electron counts");
    // States 1 to n are the singlet roots, at most one per single
    // substitution; state 0 keeps the reference.
    const int64_t singles = int64_t{r.na - r.nc} * (r.N - r.na);
    // With na = 5, nc = 1 and N = 25 there are 4 * 20 = 80 substitutions, so state 80 passes and
    // state 81 stops. The product is formed in 64 bits, and run_fitted_amplitudes caps its number
    // of roots with the same product.
    if (r.s.state[0] > singles) {
      if (run_state.master)
        std::printf("\n theory RICIS: state %d is not valid (\"state\" of \"$control\"): there are %lld single"
                    " substitutions, so the state must lie in 0 to %lld\n",
                    r.s.state[0], static_cast<long long>(singles), static_cast<long long>(singles));
      run_fatal_stop();
    }
  }
  // Direct mode is not refused here, unlike for RICIS and RIMP2DF, because run_correlation has a
  // separate RI-MP2 driver for it. What stops is the restricted open shell.
  if (std::strcmp(t, "RIMP2") == 0) {
    if (r.s.scf.restricted != 0 && !r.closed_shell)
      refuse_combination(r, "RI-MP2 with orbital response needs a closed-shell or an unrestricted reference");
  }
  if (is_one_of(t, {"RIMP2DF", "RIMP2DF_PARAM"})) {
    // The fit handed to these drivers names "IMNN" and "VMNN" directly, and those records are made
    // only when the integrals are stored.
    if (r.s.direct != 0)
      refuse_combination(r,
                         "RI-MP2 on density-functional orbitals needs stored three-index integrals (\"direct\" 0)");
    if (r.s.scf.restricted != 0 && !r.closed_shell)
      refuse_combination(r, "RI-MP2 on density-functional orbitals needs a closed-shell or an unrestricted reference"
                            " (a restricted open shell has no beta orbitals of its own)");
  }
  if (job_name_starts_with(t, "RI_R_")) check_ri_r(r);
  // Special evaluations and derivatives.
  if ((r.level == -4 || r.level == -5) && (r.values == nullptr || r.family != ScfFamily::kOther))
    refuse(r, "the local correlation potential without stored three-index integrals (\"direct\" 0)");
  // Levels -4 and -5 that get this far have stored integrals and no pair-local fit, which
  // run_special_evaluation relies on.
  if (r.level < 0 && r.level != -4 && r.level != -5)
    refuse(r, "this special evaluation with fitted integrals");
  // Full names are compared, so LEHF, which check_pair_fit accepts for energies, stops here at
  // level 1 while LEHF_N3 goes on.
  if (r.level == 1 && !is_one_of(t, {"RIHF", "RILHF", "RIMP2", "LEHF_N3", "LE2HF_N3", "LEMP2_N3", "LE2MP2_N3"}))
    refuse_combination(r, "no analytic gradient of this method with fitted integrals is available");
  // After this test the level is -5, -4, 0 or 1, so a later test for level > 0 means a
  // first-derivative run.
  if (r.level >= 2) refuse(r, "the analytic Hessian with fitted integrals");
}

// ---------------------------------------------------------------- step 1, 3, 4

void read_settings(RiRun& r, const char* theory) {
  job_read_method_settings(theory, &r.s);
  r.esp_na = 0;
  // A missing record counts as 0, which switches off the steps on "Basis3". The other processes do
  // not look at the record and hold 0 until the broadcast.
  if (run_state.master && rec_exists("esp_na")) rec_read("esp_na", 0, &r.esp_na, 4);
  // The value decides which drivers are called in prepare_integrals and run_properties, so the
  // processes must agree on it or they would take different branches.
  msg_transfer(&r.esp_na, 1, 1, 0, 'b');
}

void allocate_records(RiRun& r) {
  // Packed triangles: N = 4 gives nn = 10 elements. Sizes below are in bytes, so 16 nn is room for
  // two triangles of doubles and 24 nn for three. The 64-bit types keep the products from
  // overflowing for large bases.
  const int64_t atoms = r.s.scf.natom, N = r.N, nn = N * (N + 1) / 2, M = r.M, mm = M * (M + 1) / 2;
  const int64_t states = r.s.state[2];
  // Stays null except on the master, so later steps test this pointer before they store an energy.
  r.energies = nullptr;
  if (run_state.master) {
    rec_allocate("Kpr", 4 * atoms);
    rec_allocate("Krr", 4 * atoms * atoms);
    rec_allocate("nr_b", 4 * (atoms + 1));
    rec_allocate("nn_b", 4 * (N + 1));
    rec_allocate("mm_b", 4 * (M + 1));
    rec_allocate("S12", 16 * nn);
    for (const char* name : {"Da", "Db", "D", "W", "FJ"}) rec_allocate(name, 8 * nn);
    rec_allocate("loc_Eaa", 8 * int64_t{r.na} * r.na);
    rec_allocate("loc_Ebb", 8 * int64_t{r.nb} * r.nb);
    rec_allocate("Co", 8 * N * N);
    rec_allocate("on", 8 * N);
    rec_allocate("Fh", 24 * nn);
    // Two arrays of states + 1 values in one block. With states = 2, elements 0 to 2 are the
    // energies and 3 to 5 the weights; the read below fills elements 3 and 4, and the last keeps
    // its zero.
    r.energies = mem_take<double>(2 * (states + 1));
    vec_fill(r.energies, 0.0, 2 * (states + 1));
    if (states > 0) rec_read("weight", 0, r.energies + states + 1, 8 * states);
  }
  // These four are made on every process, unlike the records in the master branch above. "VMM" has
  // room for three packed triangles, and "DJ" and "dJ" for two sets each.
  rec_allocate("VMM", 24 * mm);
  rec_allocate("PMM", 8 * mm);
  rec_allocate("DJ", 16 * nn);
  rec_allocate("dJ", 16 * M);
}

void prepare_integrals(RiRun& r) {
  const MethodSettings& s = r.s;
  const double cut = s.scf.cutoff[0];
  // The one-electron driver and the point charges both receive the address of this constant.
  // run_scf later passes it to the SCF driver, so it has to be complete before then.
  r.energy_constant = 0.0;
  vec_fill(r.nuclear_moments, 0.0, 9);
  intd_stv_records("Molecule", r.ecp, "Basis", "S", "H", "T", "Sxyz", r.magnetic_s, r.magnetic_h, "nr_b", "nn_b",
                   &r.energy_constant, s.field, r.nuclear_moments, s.four, cut);
  // the point charges of the potential map and the fitted density of the
  // extra fitting basis "Basis3" (coefficients "esp_qa") in the Hamiltonian
  if (s.esp_n > 0)
    prop_add_point_charges("Molecule", "Basis", "H", "esp_rwg", "esp_q", &r.energy_constant, s.esp_n, s.four, cut);
  if (r.esp_na > 0) {
    // "esp_H" is a temporary: the master adds it to "H" with factor 1 and frees it. This must
    // happen before the SCF, which reads "H".
    intd_coulomb_from_fit_records("esp_H", "esp_qa", "Molecule", "Basis", "Basis3", 1, s.four, cut);
    if (run_state.master) {
      scf_record_axpby("H", "H", "esp_H", 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(int64_t{r.N} * (r.N + 1) / 2));
      rec_free("esp_H");
    }
    intd_fit_metric_record("esp_V", nullptr, nullptr, "Molecule", "Basis3", 0.0);
  }
  scf_overlap_square_roots("S", "S12", r.N);
  if (s.dual != 0) job_dual_basis_projection_records(s.nbasis1, r.N, s.four, cut);
  // The metric V; its third triangle keeps V itself for the pair-local fit
  // operations, the first becomes V^-1.
  intd_fit_metric_record("VMM", "s", "mm_b", "Molecule", "Basis2", 0.0);
  const int64_t mm = int64_t{r.M} * (r.M + 1) / 2;
  // Has to come before the inversion, which overwrites the first triangle. With M = 3 a triangle
  // has 6 elements, so bytes 0 to 47 are copied to the place that starts at byte 96.
  if (run_state.master && mm) rec_copy("VMM", "VMM", 16 * mm, 0, 8 * mm);
  intd_invert_fit_metric("VMM", "VMM", r.M, s.scf.vcut[0], s.scf.invert);
  // The same condition guards the release of "Cmnn" and "ICmnn" at the end of job_run_ri_methods;
  // change both together.
  const bool pair_fit = r.family != ScfFamily::kOther;
  intd_coulomb_fit_setup("Molecule", "Basis", "Basis2", "QNN", "Kpr", "Krr", "mm_b", nullptr,
                         pair_fit ? "ICmnn" : nullptr, pair_fit ? "Cmnn" : nullptr, r.layout, r.values,
                         r.magnetic_layout, r.magnetic_values, s.four, s.v_alg, cut, s.scf.vcut[0]);
}

// ---------------------------------------------------------------- step 5

void run_scf(RiRun& r) {
  const ScfData& d = r.s.scf;
  double total = 0.0;
  r.e_one = r.e_coulomb = r.e_exchange = 0.0;
  // The structure holds addresses, so the drivers write the energy parts straight into RiRun, and
  // the local total has to stay alive until the SCF returns.
  RiHfEnergies e{&total, &r.e_one, &r.e_coulomb, &r.e_exchange, &r.energy_constant};
  const double c1 = d.convergence[0];
  const int32_t it1 = d.iterations[0], grad = r.scf_gradient ? 1 : 0;
  // The order of the branches is part of the choice. The local and LE names are taken out first,
  // so the DIIS and "direct" settings select a driver only for the remaining methods.
  if (r.local_scf) {
    ri_hf_sorted_local_scf(ri_sorted_local_default_records(), e, d.cutoff, r.na, r.nb, r.N, d.restricted, r.M, c1,
                           it1, grad);
  } else if (r.family == ScfFamily::kLe2 && !is_one_of(r.theory, {"LE2HF_N3", "LE2MP2_N3"})) {
    // This driver takes no gradient flag. None is needed, because check_available lets no LE2 name
    // but LE2HF_N3 and LE2MP2_N3 through at level 1.
    ri_hf_sorted_scf(ri_sorted_robust_default_records(), e, d.cutoff, r.na, r.nb, r.N, d.restricted, r.M, c1, it1);
  } else if (r.family != ScfFamily::kOther) {
    // The default names are kept except for the three-index integrals, whose names are null for
    // the kLe family and set for LE2.
    RiLeRecords names = ri_le_default_records();
    names.layout = r.layout;
    names.values = r.values;
    (r.family == ScfFamily::kLe2 ? ri_hf_family_scf_le2 : ri_hf_family_scf)(names, e, r.na, r.nb, r.N, r.M,
                                                                             d.restricted, c1, it1, grad);
  } else if (d.procedure == kScfProcedureDiis) {
    ri_hf_scf_diis("S", "H", "IMNN", "VMNN", "VMM", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ",
                   "FKnoA", "FKnoB", "VmnoA", "VmnoB", "VmooA", "VmooB", "PmnoA", "PmnoB", "PmooA", "PmooB", "PMM",
                   "diisFa", "diisFb", "diisGa", "diisGb", "diisCa", "diisCb", e, r.na, r.nb, r.N, d.restricted,
                   r.M, c1, it1, grad);
  } else if (r.s.direct == 0) {
    ri_hf_scf("S", "H", "IMNN", "VMNN", "VMM", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ",
              "FKnoA", "FKnoB", "VmnoA", "VmnoB", "VmooA", "VmooB", "PmnoA", "PmnoB", "PmooA", "PmooB", "PMM",
              "scfG", "scfX", "scfZ", e, r.na, r.nb, r.N, d.restricted, r.M, c1, it1, grad);
  } else {
    // Integrals are evaluated during the iterations, so this call needs the molecule, both basis
    // sets, the cutoff and the "four" setting, which the stored variants above do without.
    ri_hf_scf_integral_direct("Molecule", "Basis", "Basis2", "Kpr", "Krr", "S", "H", "VMM", "Ca", "Cb", "ea", "eb",
                              "Da", "Db", "Fa", "Fb", "D", "W", "DJ", "FJ", "FKnoA", "FKnoB", "VmnoA", "VmnoB",
                              "VmooA", "VmooB", "PmooA", "PmooB", "dJ", "PMM", "scfG", "scfX", "scfZ", e, r.na,
                              r.nb, r.N, d.restricted, r.M, r.s.four, d.cutoff[0], c1, it1, grad);
  }
  r.escf = total;
  if (r.energies != nullptr) r.energies[0] = total;
}

// ---------------------------------------------------------------- step 6, 7

void report_scf(RiRun& r) {
  const ScfData& d = r.s.scf;
  if (d.restricted == 0) {
    // The spin value is computed outside the master branch, so each process takes part in the
    // call; only the printing is left to the master.
    double s2 = 0.0;
    scf_spin_squared("S", "Ca", "Cb", &s2, r.N, r.na, r.nb);
    if (run_state.master) job_print_spin_squared(s2, r.na, r.nb);
  }
  double kinetic = 0.0, m[9] = {};
  scf_expectation_values("D", "T", &kinetic, 0, 1, r.N);
  scf_expectation_values("D", "Sxyz", m, 0, 9, r.N);
  char save[kSaveNameBytes] = {};
  if (run_state.master) {
    // Combines the electronic moments in m with the nuclear ones from the one-electron step. It
    // has to run before m is printed and stored.
    job_total_moments(m, r.nuclear_moments);
    std::printf(" Total   Energy = %15.8lf\n", r.escf);
    std::printf(" Kinetic Energy = %15.8lf\n", kinetic);
    job_print_moments(m);
    // The kinetic part is taken out of the one-electron energy to leave its potential part: e_one
    // = -120 and kinetic = 75 give -195.
    job_write_scf_results(r.escf, kinetic, r.e_one - kinetic, r.e_coulomb, r.e_exchange, m);
    rec_read("scfsave", 0, save, kSaveNameBytes);
    // A name that fills the whole record would arrive without a terminator; the last byte is given
    // up to guarantee one.
    save[kSaveNameBytes - 1] = '\0';
  }
  // The correlation drivers receive nc core and na - nc active orbitals, so the core orbitals must
  // lead the list before they run. The orbital file written below then has the same order.
  scf_reorder_core_orbitals("S", "C_core", "Ca", "ea", r.N, r.nc, r.na);
  if (d.restricted == 0) scf_reorder_core_orbitals("S", "C_core", "Cb", "eb", r.N, r.nc, r.nb);
  if (run_state.master) {
    const bool restricted = d.restricted != 0;
    // A restricted run has one set of orbitals, so the alpha records also fill the beta places.
    scf_write_orbital_file(save, "Ca", restricted ? "Ca" : "Cb", "ea", restricted ? "ea" : "eb", r.N);
  }
  if (r.closed_shell && out_find_print_option(r.s.print, "E2DIPOLE") == 1)
    prop_e2_dipole_dispersion("Sxyz", "Ca", "ea", r.N, r.nc, r.na - r.nc);
  // the first-order magnetic-field matrices "Fh" of the closed shell
  if (r.magnetic_values != nullptr && r.closed_shell)
    scf_magnetic_first_order_fitted(r.layout, r.values, r.magnetic_layout, r.magnetic_values, "VMM", "Fh", "Ca",
                                    "D1mag", "F1mag", r.na, r.N);
  std::fflush(stdout);
}

// ---------------------------------------------------------------- steps 8 to 10

void write_value(const char* name, double value) { rec_write(name, 0, &value, sizeof value); }

// The closed-shell amplitude methods on fitted integrals: every MO class
// from the stored three-index integrals with A = (V^-1)^(1/2), the square
// root of the inverse metric that the SCF and RI-MP2 use ("VMM"), so that
// the MP2-type integrals equal those of RI-MP2. Energy only.
void run_fitted_amplitudes(RiRun& r) {
  const ScfData& d = r.s.scf;
  const int32_t M = r.M;
  const int64_t mm = int64_t{M} * (M + 1) / 2;
  if (run_state.master) {
    std::vector<double> V(static_cast<size_t>(mm)), vec(static_cast<size_t>(M) * M), w(M), A(mm, 0.0);
    // Reads the first triangle of "VMM", which holds V^-1 since prepare_integrals.
    rec_read("VMM", 0, V.data(), 8 * mm);
    la_eigen_symmetric(V.data(), vec.data(), w.data(), M);
    // Rounding can turn an eigenvalue near zero slightly negative, and its square root would be
    // NaN. Such directions are dropped: 4 becomes 2, while -1e-14 becomes 0.
    for (int32_t e = 0; e < M; ++e) w[e] = w[e] > 0.0 ? std::sqrt(w[e]) : 0.0;
    for (int64_t i = 0, k = 0; i < M; ++i)
      for (int64_t j = 0; j <= i; ++j, ++k) {
        // Eigenvector e occupies elements e M to e M + M - 1. The sum over e rebuilds one element
        // of the square root, and k runs through the lower triangle row by row, so (i, j) = (2, 1)
        // is element 4.
        double v = 0.0;
        for (int32_t e = 0; e < M; ++e) v += vec[int64_t{e} * M + i] * vec[int64_t{e} * M + j] * w[e];
        A[k] = v;
      }
    rec_allocate("ci.Amm", 8 * mm);
    rec_write("ci.Amm", 0, A.data(), 8 * mm);
  }
  // RICIS: the singlet roots 1 to n of the closed-shell singles iteration
  // (state 0 is the reference).
  const bool singles = std::strcmp(r.theory, "RICIS") == 0;
  // The name table of the amplitude code has no part in RICIS, which is set by hand. For the
  // others the leading "RI" is skipped, so RIMP3 is looked up as MP3.
  ClosedAmplitudeMethod method{};
  if (singles)
    method = ClosedAmplitudeMethod::kCis0;
  else
    cc_closed_method_from_name(r.theory + 2, &method);
  AmplitudeIterationSettings s;
  s.No = r.na - r.nc;
  s.Nv = r.N - r.na;
  s.iterations = r.s.ci_niter;
  s.depth = r.s.ci_ndiis[0];
  s.threshold = d.convergence[0];
  s.reference = r.escf;
  std::vector<double> states;
  if (singles) {
    // One more than the number of roots, because entry 0 is the reference. With state[2] = 3 and
    // 80 substitutions this gives 4; with only 2 substitutions it gives 3.
    s.nstates = static_cast<int32_t>(std::min<int64_t>(r.s.state[2], int64_t{s.No} * s.Nv)) + 1;
    s.state = r.s.state[0];
    states.assign(static_cast<size_t>(s.nstates), 0.0);
    // Only the master supplies an array for the state energies; the other processes pass null.
    s.energies = run_state.master ? states.data() : nullptr;
  }
  const AmplitudeIterationResult result =
      cc_closed_shell_fitted(method, FittedIntegrals{r.layout, r.values, "ci.Amm", M}, "Fa", "Ca", r.N, r.nc, s);
  if (run_state.master) {
    rec_free("ci.Amm");
    if (r.energies != nullptr) r.energies[0] = result.total;
    write_value("Energy", result.total);
    write_value("Ec", result.total - r.escf);
  }
  // "D" is still the SCF density, which report_scf has already printed, so the density report that
  // follows is switched off.
  r.correlated_density = false;
}

// The correlation method of the name; the energy records after it.
void run_correlation(RiRun& r) {
  const ScfData& d = r.s.scf;
  if (job_name_starts_with(r.theory, "RI_R_")) {
    oo_run_ri_r_theory("Ca", "S", "H", "Sxyz", r.values, r.layout, "VMM", "s", r.theory + 5, d.natom, r.M, r.N,
                       r.nc, r.na - r.nc);
    if (run_state.master) std::printf(" theory %s: printed results only, no energy is stored\n", r.theory);
    run_finish_early();
  }
  if (is_closed_shell_amplitude(r.theory) || std::strcmp(r.theory, "RICIS") == 0) {
    run_fitted_amplitudes(r);
    return;
  }
  if (is_one_of(r.theory, {"LEMP2_N3", "LE2MP2_N3"})) {
    // Goes in as the SCF energy and comes back as the total, so "Ec" is found by subtraction. The
    // RIMP2DF and RIMP2 branches follow the same convention.
    double energy = r.escf;
    (r.family == ScfFamily::kLe2 ? ri_mp2_hf_response_robust : ri_mp2_hf_response)(
        &energy, r.nc, r.na - r.nc, r.N, r.M, r.level > 0 ? 1 : 0, d.convergence[0]);
    if (run_state.master) {
      if (r.energies != nullptr) r.energies[0] = energy;
      write_value("Energy", energy);
      write_value("Ec", energy - r.escf);
    }
    return;
  }
  if (is_one_of(r.theory, {"RILMP2", "RILMP2_NO"})) {
    // The local MP2 drivers return the correlation part alone, unlike the branches that pass the
    // SCF energy in, so the total is formed here by adding it.
    double ec = 0;
    if (std::strcmp(r.theory, "RILMP2") == 0)
      ri_local_mp2(ri_local_mp2_default_records(), &ec, r.nc, r.na - r.nc, r.N, d.iterations[0], r.s.ci_ecut,
                   d.convergence[0], d.cutoff[1]);
    else
      ri_local_mp2_pao(ri_local_mp2_pao_default_records(), &ec, r.nc, r.na - r.nc, r.N, d.natom, d.iterations[0],
                       d.convergence[0], d.cutoff[1]);
    if (run_state.master) {
      if (r.energies != nullptr) r.energies[0] = r.escf + ec;
      write_value("Energy", r.escf + ec);
      write_value("Ec", ec);
    }
    return;
  }
  if (is_one_of(r.theory, {"RIMP2DF", "RIMP2DF_PARAM"})) {
    const Mp2DfFit fit{"IMNN", "VMNN", "VMM", "PMM", r.M};
    double energy = r.escf;
    if (std::strcmp(r.theory, "RIMP2DF") == 0)
      corr_rimp2df(kMp2DfJobRecords, nullptr, fit, &energy, r.nc, r.na - r.nc, r.nb - r.nc, r.N, d.restricted,
                   1);
    else
      corr_rimp2df_param(kMp2DfJobRecords, fit, &energy, r.nc, r.na - r.nc, r.nb - r.nc, r.N, d.restricted);
    if (run_state.master) {
      if (r.energies != nullptr) r.energies[0] = energy;
      write_value("Energy", energy);
      write_value("Ec", energy - r.escf);
    }
    return;
  }
  // Plain SCF names leave here, with the SCF energy as their final result and no "Ec" written by
  // this function.
  if (std::strcmp(r.theory, "RIMP2") != 0) return;
  double energy = r.escf;
  if (r.s.direct == 0) {
    corr_rimp2_cphf("IMNN", "VMNN", "VMM", "PMM", "Ca", "Cb", "ea", "eb", "Da", "Db", "D", "W", &energy, r.nc,
                    r.na - r.nc, r.nb - r.nc, r.N, d.restricted, r.M, r.level > 0 ? 1 : 0, d.eemin, d.convergence[0]);
  } else {
    // Direct mode names the basis sets in place of stored integrals. It also names "dJ" and "DJ",
    // which run_gradient later reads for this method.
    const RiMp2Records names{"Molecule", "Basis", "Basis2", "Kpr", "Krr", "VMM", "PMM", "dJ", "Ca", "Cb", "ea",
                             "eb", "Da", "Db", "D", "W", "DJ"};
    ri_mp2_cphf(names, &energy, r.nc, r.na - r.nc, r.nb - r.nc, r.N, d.restricted, r.M, r.s.four,
                r.level > 0 ? 1 : 0, d.cutoff[0], d.eemin, d.convergence[0]);
  }
  if (run_state.master) {
    if (r.energies != nullptr) r.energies[0] = energy;
    write_value("Energy", energy);
    write_value("Ec", energy - r.escf);
  }
}

// Expectation values and natural orbitals of the correlated density "D".
void report_correlated_density(RiRun& r) {
  if (!r.correlated_density) return;
  double kinetic = 0.0, m[9] = {};
  scf_expectation_values("D", "T", &kinetic, 0, 1, r.N);
  scf_expectation_values("D", "Sxyz", m, 0, 9, r.N);
  if (run_state.master) {
    job_total_moments(m, r.nuclear_moments);
    std::printf(" Kinetic Energy = %15.8lf\n", kinetic);
    job_print_moments(m);
    write_value("ET", kinetic);
    rec_write("Dipole", 0, m, sizeof m);
  }
  // "Co" and "on" are the records made in allocate_records; the printing and the file below read
  // them, so this step comes first.
  scf_natural_orbitals("D", nullptr, "S", "Ca", "Co", "on", r.N);
  if (run_state.master) {
    std::printf(" occupation numbers:\n");
    scf_print_occupation_numbers("on", r.nc, r.na - r.nc, r.N - r.na);
    char name[kSaveNameBytes] = {};
    rec_read("nosave", 0, name, kSaveNameBytes);
    name[kSaveNameBytes - 1] = '\0';
    // The occupation numbers go where report_scf passes orbital energies, and the one set of
    // natural orbitals serves both spins.
    scf_write_orbital_file(name, "Co", "Co", "on", "on", r.N);
  }
  std::fflush(stdout);
}

// The potential map of the density "D": the isodensity surface (built once
// per run: "esp_n" then holds the point count), the potential and field at
// the points, and the projections on the extra fitting basis.
// Tasks "VC" (level -5) and "VXC" (level -4): determinants fitted to the
// density "Da", "Db" in passes of growing weight (see job_run_methods).
void run_special_evaluation(RiRun& r) {
  if (r.level != -4 && r.level != -5) return;
  const ScfData& d = r.s.scf;
  double weights[6];
  const int32_t passes = job_special_evaluation_weights(d.wv, weights);
  for (int32_t k = 0; k < passes; ++k) {
    // The two tasks share this call and differ in one flag, 1 for level -5 and 0 for level -4.
    // Each pass repeats it with the next weight.
    scf_lcp_fitted("H", r.layout, r.values, "VMM", "itVmna", "itVmnb", "Da", "Db", "Ca", "Cb", "ea", "eb", "itFa",
                   "itFb", "itVa", "itVb", "itUa", "itUb", "itDa", "itDb", "itHa", "itHb", "itXa", "itXb", "itYa",
                   "itYb", "itC0a", "itC0b", "itG", "itX", "itY", r.na, r.nb, r.N, d.restricted,
                   r.level == -5 ? 1 : 0, r.energy_constant, weights[k], d.convergence[0], d.iterations[0], 25);
    if (d.restricted == 0) {
      double s2 = 0.0;
      scf_spin_squared("S", "Ca", "Cb", &s2, r.N, r.na, r.nb);
      if (run_state.master) job_print_spin_squared(s2, r.na, r.nb);
    }
  }
}

void run_properties(RiRun& r) {
  const MethodSettings& s = r.s;
  const double cut = s.scf.cutoff[0];
  int32_t points = s.esp_n;
  // A negative count asks for a surface: -500 builds one with 500 points and stores 500 back, so a
  // reader of the record then finds a positive count. Zero skips both the surface and the
  // potential.
  if (points < 0) {
    points = -points;
    prop_isodensity_surface("Molecule", "Basis", "D", "esp_rwg", s.esp_d, points, 1e-10, cut);
    if (run_state.master) rec_write("esp_n", 0, &points, 4);
  }
  if (points > 0) prop_electrostatic_potential("Molecule", "Basis", "D", "esp_rwg", "esp_v", points, 1, s.four, cut);
  if (r.esp_na > 0) intd_fit_project_density_records("esp_va", "D", "Molecule", "Basis", "Basis3", 1, s.four, cut);
}

// ---------------------------------------------------------------- step 11

void run_gradient(RiRun& r) {
  if (r.level != 1) return;
  RiGradientRecords g{"Molecule", "Basis", "Basis2", r.ecp, "D", "W", "Gradient", "PMM", r.s.field, r.s.four,
                      r.s.scf.cutoff[0]};
  // The pair-local fit has its own gradient driver and returns before the metric weights are
  // adjusted, since that step belongs to the other SCF drivers.
  if (r.family != ScfFamily::kOther) {
    ri_gradient_pair_fit(g, "Kpr", "Krr", "ICmnn", "Cmnn", r.layout, r.values, r.s.v_alg, r.s.scf.vcut[0]);
    return;
  }
  // The metric weights of the SCF and correlation drivers hold for the plain
  // inverse; the corrected shifted inverse of "VMM" has its own derivative.
  intd_fit_metric_weights_of_inverse("PMM", "Molecule", "Basis2", r.s.scf.vcut[0], r.s.scf.invert);
  if (r.s.direct == 0) {
    ri_gradient_stored(g, "QNN", "Kpr", "Krr", "IMNN", "VMNN", r.s.v_alg, r.s.scf.vcut[0]);
    return;
  }
  const bool unrestricted = r.s.scf.restricted == 0;
  const bool mp2 = std::strcmp(r.theory, "RIMP2") == 0;
  // The count is 2 for RIMP2 and 1 for the SCF alone; "dJ" and "DJ" were allocated with room for
  // two sets.
  ri_gradient_direct(g, "dJ", "DJ", mp2 ? 2 : 1, "Kpr", "Krr", "VmnoA", "Ca", r.na, unrestricted ? "VmnoB" : nullptr,
                     "Cb", r.nb);
  // "VmnoA" and "VmnoB" are kept from the direct SCF for this gradient and released after it. The
  // beta record is used only in unrestricted runs, so it is freed under the same condition.
  if (unrestricted) rec_free("VmnoB");
  rec_free("VmnoA");
}

}  // namespace

bool job_ri_method_is_known(const char* theory) { return is_known(theory); }

void job_run_ri_methods(const char* theory, int32_t level) {
  if (!job_ri_method_is_known(theory)) job_stop_unknown_method("fitted-integral", theory);
  // Clearing the whole structure makes its pointers null and its flags false before the first step
  // sets them.
  RiRun r{};
  read_settings(r, theory);
  classify(r, theory, level);
  check_available(r);
  allocate_records(r);
  prepare_integrals(r);
  run_scf(r);
  report_scf(r);
  run_correlation(r);
  report_correlated_density(r);
  run_special_evaluation(r);
  run_properties(r);
  run_gradient(r);
  // Each release repeats the condition under which the record was requested in prepare_integrals.
  // The releases come last because the gradient still reads the stored integrals and the pair-fit
  // records.
  if (r.magnetic_values != nullptr) {
    rec_free(r.magnetic_values);
    rec_free(r.magnetic_layout);
  }
  if (r.values != nullptr) {
    rec_free("VMNN");
    rec_free("IMNN");
  }
  if (r.family != ScfFamily::kOther) {
    rec_free("Cmnn");
    rec_free("ICmnn");
  }
  if (r.energies != nullptr) mem_release(r.energies);
}

}  // namespace kelvane
