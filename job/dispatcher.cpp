// The conventional method dispatcher: one evaluation of a Hartree-Fock-based
// or correlated method with stored (or integral-direct) four-index
// integrals. Every node runs the same steps on broadcast values; the master
// alone reads the job records, prints, and writes the result records. The
// SCF stages and the rows of the correlation stage sit in the files of their
// families (dispatch_rows.h); this file walks them.
#include "job/dispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "xc/functional.h"
#include "input/usual_names.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/one_electron_records.h"
#include "integrals/fock/direct_gradient.h"
#include "integrals/fock/one_electron_gradient.h"
#include "integrals/fock/pair_densities.h"
#include "integrals/fock/two_electron_gradient.h"
#include "job/dispatch_rows.h"
#include "job/job.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "properties/esp.h"
#include "properties/excitations.h"
#include "properties/isodensity.h"
#include "runtime/runtime.h"
#include "scf/local_potential.h"
#include "scf/magnetic_first_order.h"
#include "scf/occupations.h"
#include "scf/orbital_classes.h"
#include "scf/post_scf.h"
#include "scf/restart.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"
#include "scf/scf_report.h"

namespace kelvane {

using namespace dispatch;

namespace {

constexpr int32_t kSaveNameBytes = 128;

// ---------------------------------------------------------------- name lists

// Correlated methods whose SCF converges a hundred times tighter and whose
// correlated density is reported ("list B").
bool in_list_b(const char* t) {
  return job_name_is_one_of(t, {"CID_OLD", "CCD_OLD", "MP3",    "MP4D",     "MP4DQ",    "MP4SDQ",
                       "MP4SDTQ", "PT4SDQ",  "PT4SDTQ", "CCD&MP2",  "LCCD+MP2", "CID",
                       "CC2",     "CCD",     "CCD4S",  "CCD4ST",   "CCSD4T",   "CCSD4T#1",
                       "CCSD4T#2", "CISD",   "CISDI",  "CCSDI",    "CCSD",     "CCSDSD",
                       "CC0D",    "CC02",    "CIS2",   "CIS2X",    "OCID",     "GSCI",
                       "GCI",     "GCI1",    "GCI2",   "CCI1",     "CCI2",     "GCI_DISK"});
}

// ---------------------------------------------------------------- handlers

void run_handler(const MethodHandler& h, MethodRun& run) {
  if (h.run == nullptr) job_stop_unavailable("theory", run.theory, h.missing);
  h.run(run);
}

// --- other parts of the program that single options call for

// The charges "esp_q" at the points of the potential map enter the core
// Hamiltonian, and their interaction with the nuclei the energy constant.
constexpr MethodHandler kPointCharges = {[](MethodRun& r) {
  prop_add_point_charges("Molecule", "Basis", "H", "esp_rwg", "esp_q", &r.energy_constant, r.s.esp_n, r.s.four,
                         r.s.scf.cutoff[0]);
}, nullptr};
constexpr MethodHandler kE2Dipole = {[](MethodRun& r) {
  const ScfData& d = r.s.scf;
  prop_e2_dipole_dispersion("Sxyz", "Ca", "ea", d.nbasis, d.ncore, d.na - d.ncore);
}, nullptr};
// The first-order magnetic-field matrices "Fh" of the closed-shell
// determinant from the stored magnetic integrals.
constexpr MethodHandler kMagneticResponse = {[](MethodRun& r) {
  const ScfData& d = r.s.scf;
  scf_magnetic_first_order_stored(r.magnetic_integrals, "Fh", "Ca", "D1mag", "F1mag", d.na, d.nbasis);
}, nullptr};
void report_correlated_density(MethodRun& r);
constexpr MethodHandler kCorrelatedDensity = {report_correlated_density, nullptr};
void run_local_potential(MethodRun& r);
constexpr MethodHandler kLocalPotential = {run_local_potential, nullptr};
// The surface is built once per run: "esp_n" then holds the point count and
// later evaluations reuse the points.
constexpr MethodHandler kIsodensity = {[](MethodRun& r) {
  const int32_t n = -r.s.esp_n;
  prop_isodensity_surface("Molecule", "Basis", "D", "esp_rwg", r.s.esp_d, n, 1e-10, r.s.scf.cutoff[0]);
  if (run_state.master) rec_write("esp_n", 0, &n, 4);
  r.s.esp_n = n;
}, nullptr};
constexpr MethodHandler kPotential = {[](MethodRun& r) {
  prop_electrostatic_potential("Molecule", "Basis", "D", "esp_rwg", "esp_v", r.s.esp_n, 1, r.s.four,
                               r.s.scf.cutoff[0]);
}, nullptr};

// --- correlation stage

// The family tables in the order of their tests: the correlated methods,
// then the generated engines. At most one row of them all holds for a name;
// a row's index counts through the tables in this order.
constexpr const CorrelationRowTable* kRowTables[] = {&kCorrelatedRows, &kGeneratedRows};

// The row of an index from find_correlation_row, and its table.
const CorrelationRow& correlation_row_at(int32_t index, const CorrelationRowTable** table = nullptr) {
  const CorrelationRowTable* t = kRowTables[0];
  for (const CorrelationRowTable* candidate : kRowTables) {
    t = candidate;
    if (index < t->count) break;
    index -= t->count;
  }
  if (table != nullptr) *table = t;
  return t->rows[index];
}

bool row_name_matches(const CorrelationRow& row, const char* t) {
  if (row.list != nullptr) return row.list(t);
  return row.prefix ? job_name_starts_with(t, row.name) : std::strcmp(t, row.name) == 0;
}

bool row_condition_holds(RowCondition c, const MethodRun& r) {
  const bool direct = r.s.direct != 0;
  switch (c) {
    case RowCondition::kAlways: return true;
    case RowCondition::kClosedShell: return r.closed_shell != 0;
    case RowCondition::kUnrestricted: return r.s.scf.restricted == 0;
    case RowCondition::kRestricted: return r.s.scf.restricted != 0;
    case RowCondition::kDirect: return direct;
    case RowCondition::kDirectClosed: return direct && r.closed_shell != 0;
    case RowCondition::kDirectNotClosed: return direct && r.closed_shell == 0;
    case RowCondition::kStored: return !direct;
  }
  return false;
}
int32_t find_correlation_row(const MethodRun& r) {
  int32_t first = 0;
  for (const CorrelationRowTable* t : kRowTables) {
    for (int32_t i = 0; i < t->count; ++i)
      if (row_name_matches(t->rows[i], r.theory) && row_condition_holds(t->rows[i].condition, r)) return first + i;
    first += t->count;
  }
  return -1;
}

// --- gradient stage

// Names whose routines leave the relaxed densities for the common gradient.
bool in_gradient_list(const char* t) {
  return job_name_is_one_of(t, {"CASSCF", "MCSCF",  "CID_OLD", "HF2",     "MP2",      "MP3",      "MP4D",
                       "MP4DQ",  "MP4SDQ", "MP4SDTQ", "PT3",     "PT4DQ",    "PT4SDQ",   "PT4SDTQ",
                       "CCD&MP2", "LCCD+MP2", "LMP2_N5", "CID",  "CIS0",     "CIS2",     "CIS2X",
                       "CC2",    "CCD",    "CCD4S",   "CCD4ST",  "CCSD4T",   "CCSD4T#1", "CCSD4T#2",
                       "CISD",   "CISDI",  "CCSDI",   "CCSD",    "CCSDSD"}) ||
         job_name_starts_with(t, "CI(") || job_name_starts_with(t, "RN_");
}

// The gradient of the relaxed densities that the method left: the
// one-particle density in "D", the energy-weighted density in "W" and the
// two-particle density in place of the stored integrals. The one-electron
// part writes "Gradient"; the other terms add to it.
void run_common_gradient(MethodRun& r) {
  const MethodSettings& s = r.s;
  const double cut = s.scf.cutoff[0];
  const int32_t repulsion = s.state[0] == s.state[1] ? 1 : 0;
  jk_one_electron_gradient("Molecule", "Basis", r.ecp, "D", "W", "Gradient", s.field, repulsion, 1, s.four, cut);
  if (s.four == 0) jk_moment_weight_gradient("Molecule", "Basis", r.dipole_matrix, "Gradient", cut);
  jk_stored_two_electron_gradient("Molecule", "Basis", r.integrals, "Gradient", s.four, s.v_alg, cut);
}

// Hartree-Fock with stored integrals: the integrals give way to the pair
// density of the SCF densities, then the common gradient.
void run_hartree_fock_gradient(MethodRun& r) {
  const int32_t N = r.s.scf.nbasis;
  if (r.closed_shell != 0)
    jk_pair_density_restricted(r.integrals, "Da", "Da", N);
  else
    jk_pair_density_unrestricted(r.integrals, "Da", "Db", "Da", "Db", N);
  run_common_gradient(r);
}

// Hartree-Fock after an integral-direct SCF: the whole gradient from the
// densities, the two-electron integrals recomputed.
void run_direct_hartree_fock_gradient(MethodRun& r) {
  jk_direct_hf_gradient("Molecule", "Basis", r.ecp, "Da", "Db", "W", "Gradient", r.s.field, r.closed_shell,
                        r.s.scf.cutoff[0]);
}

constexpr MethodHandler kHartreeFockGradient = {run_hartree_fock_gradient, nullptr};
constexpr MethodHandler kDirectGradient = {run_direct_hartree_fock_gradient, nullptr};
constexpr MethodHandler kExcitedStateGradient = {nullptr, "the integral-direct excited-state gradient"};
// MP2, CAS-SCF, closed-shell CID_OLD and the closed-shell amplitude methods
// leave the relaxed densities for the common gradient; the other correlated
// names stop.
constexpr MethodHandler kCommonGradient = {run_common_gradient, nullptr};
constexpr MethodHandler kCorrelatedGradient = {
    nullptr, "the relaxed densities of the correlated methods for the gradient"};

constexpr MethodHandler kRelativisticDirectGradient = {
    nullptr, "the relativistic gradient with integral-direct integrals"};
constexpr MethodHandler kNoGradient = {nullptr, "the analytic gradient of this method"};
// CC2 leaves no relaxed density ("D" stays the SCF density).
constexpr MethodHandler kNoCc2Gradient = {nullptr, "the analytic gradient of CC2"};

// The gradient routine of the name, or the stop that names what is missing.
const MethodHandler& gradient_handler(const MethodRun& r) {
  const bool direct = r.s.direct != 0, four = r.s.four != 0;
  if (std::strcmp(r.theory, "HF") == 0) {
    if (!direct) return kHartreeFockGradient;
    return four ? kRelativisticDirectGradient : kDirectGradient;
  }
  if (std::strcmp(r.theory, "CIS") == 0) return four ? kRelativisticDirectGradient : kExcitedStateGradient;
  if (job_name_is_one_of(r.theory, {"MP2", "CASSCF", "MCSCF"})) return kCommonGradient;
  if (std::strcmp(r.theory, "HF2") == 0) return kCommonGradient;
  if (std::strcmp(r.theory, "CC2") == 0) return kNoCc2Gradient;
  if (r.closed_shell != 0 && is_closed_amplitude_method(r.theory)) return kCommonGradient;
  if (r.s.scf.restricted == 0 && open_amplitude_density(r)) return kCommonGradient;
  if (r.s.scf.restricted != 0 && job_name_starts_with(r.theory, "CI(")) return kCommonGradient;
  if (r.closed_shell != 0 && job_name_is_one_of(r.theory, {"LMP2_N5", "LCCD+MP2", "CID_OLD"})) return kCommonGradient;
  // The full-space driver leaves "D", "W" and the rewritten list; which of
  // its methods leave relaxed densities is checked with the method.
  if (job_name_starts_with(r.theory, "RN_")) return kCommonGradient;
  if (in_gradient_list(r.theory)) return kCorrelatedGradient;
  return kNoGradient;
}

// ---------------------------------------------------------------- small steps

void read_int_at(const char* name, int64_t offset, int32_t* value) { rec_read(name, offset, value, 4); }

void write_double(const char* name, double value) { rec_write(name, 0, &value, sizeof value); }

// The stops that an evaluation would meet after its SCF, found before it.
void check_handler(const MethodHandler& h, const MethodRun& r) {
  if (h.run == nullptr) job_stop_unavailable("theory", r.theory, h.missing);
}

// Step 7's dispersion analysis: closed-shell Hartree-Fock with "E2DIPOLE" on.
bool wants_e2_dipole(const MethodRun& r) {
  return r.closed_shell != 0 && r.scf_class == kScfStageHartreeFock && std::strcmp(r.theory, "HF2") != 0 &&
         out_find_print_option(r.s.print, "E2DIPOLE") == 1;
}

// Step 10 runs after the CAS-SCF stage, for the correlated methods and after
// every name beginning "RN_".
bool reports_correlated_density(const MethodRun& r) {
  return r.scf_class == kScfStageCasscf || r.correlated_density != 0 || job_name_starts_with(r.theory, "RN_");
}

const char* scf_description(const MethodRun& r) {
  if (r.s.scf.restricted == 0) return "an unrestricted SCF";
  return r.closed_shell != 0 ? "a closed-shell SCF" : "a restricted open-shell SCF";
}

}  // namespace

// ================================================================ names

bool job_method_is_known(const char* theory) {
  if (is_scf_method(theory) || std::strcmp(theory, "CIS01") == 0) return true;
  for (const CorrelationRowTable* t : kRowTables)
    for (int32_t i = 0; i < t->count; ++i)
      if (row_name_matches(t->rows[i], theory)) return true;
  return false;
}

void job_stop_unknown_method(const char* dispatcher, const char* theory) {
  if (run_state.master) {
    std::printf("\n theory %s: the %s method dispatcher has no method of this name\n", theory, dispatcher);
    std::fputs(inp_usual_theory_hint(theory).c_str(), stdout);
  }
  run_fatal_stop();
}

int32_t job_special_evaluation_weights(double wv, double* weights) {
  int32_t count = 0;
  double w = 1.0;
  for (int32_t k = 0; k <= 5; ++k, w *= 4.0) {
    if (2.0 * w <= wv) {
      weights[count++] = w;
    } else {
      weights[count++] = wv;
      break;
    }
  }
  return count;
}

// ================================================================ step 1

void job_read_method_settings(const char* theory, MethodSettings* s) {
  std::memset(s, 0, sizeof *s);
  if (run_state.master) {
    rec_read("scf_data", 0, &s->scf, sizeof s->scf);
    read_int_at("four", 0, &s->four);
    rec_read("state", 0, s->state, sizeof s->state);
    read_int_at("Necp", 0, &s->necp);
    read_int_at("Natom", 4, &s->natom1);
    read_int_at("dual", 0, &s->dual);
    read_int_at("Nbasis1", 0, &s->nbasis1);
    read_int_at("Na", 4, &s->na1);
    read_int_at("Nb", 4, &s->nb1);
    read_int_at("Ncore", 4, &s->nc1);
    read_int_at("Nactive", 0, &s->nactive);
    rec_read("field", 0, s->field, sizeof s->field);
    read_int_at("esp_n", 0, &s->esp_n);
    rec_read("esp_d", 0, s->esp_d, sizeof s->esp_d);
    read_int_at("v_typ", 0, &s->v_typ);
    read_int_at("v_alg", 0, &s->v_alg);
    read_int_at("direct", 0, &s->direct);
    read_int_at("magnetic", 0, &s->magnetic);
    read_int_at("ci_Niter", 0, &s->ci_niter);
    rec_read("ci_ndiis", 0, s->ci_ndiis, sizeof s->ci_ndiis);
    read_int_at("ci_v4", 0, &s->ci_v4);
    rec_read("ci_ecut", 0, &s->ci_ecut, sizeof s->ci_ecut);
    if (vec_max_abs(s->field, 3) > 0.0)
      std::printf("\n field=%9.6lf,%9.6lf,%9.6lf\n\n", s->field[0], s->field[1], s->field[2]);
    read_int_at("n_basis", 4 * static_cast<int64_t>(s->natom1), &s->n1);
    rec_read("PRINT", 0, s->print, kMethodNameBytes);
    if (job_name_starts_with(theory, "RM_")) s->magnetic = 1;
  }
  msg_transfer(&s->scf, sizeof s->scf, 0, 0, 'b');
  msg_transfer(&s->four, 1, 1, 0, 'b');
  for (int32_t& state : s->state) msg_transfer(&state, 1, 1, 0, 'b');
  for (int32_t* v : {&s->necp, &s->dual, &s->nbasis1, &s->n1, &s->nactive, &s->na1, &s->nb1, &s->nc1,
                     &s->v_typ, &s->v_alg, &s->direct, &s->esp_n})
    msg_transfer(v, 1, 1, 0, 'b');
  msg_transfer(s->esp_d, 2, 2, 0, 'b');
  for (int32_t* v : {&s->magnetic, &s->ci_v4, &s->ci_niter}) msg_transfer(v, 1, 1, 0, 'b');
  msg_transfer(s->ci_ndiis, 2, 1, 0, 'b');
  msg_transfer(&s->ci_ecut, 1, 2, 0, 'b');
  msg_transfer(s->print, kMethodNameBytes, 0, 0, 'b');
  s->print[kMethodNameBytes - 1] = '\0';
}

// ================================================================ step 2

void job_classify_method(const char* theory, int32_t level, MethodRun* run) {
  MethodRun& r = *run;
  MethodSettings& s = r.s;
  r.level = level;
  std::memset(r.theory, 0, sizeof r.theory);
  std::strncpy(r.theory, theory, kMethodNameBytes - 1);
  char* t = r.theory;

  r.closed_shell = s.scf.restricted != 0 && s.scf.na == s.scf.nb ? 1 : 0;

  const bool no_state = s.state[0] == 0 && s.state[1] == 0;
  if (std::strcmp(t, "CIS") == 0 && no_state) {
    std::strcpy(t, "HF");
  } else if (std::strcmp(t, "CCSDSD") == 0 && no_state) {
    std::strcpy(t, "CCSD");
  } else if (std::strcmp(t, "CIS01") == 0) {
    std::strcpy(t, "CIS0");
    s.state[0] = 0;
  }

  r.scf_class = scf_class_of(t);
  r.correlated_density = job_name_is_one_of(t, {"MP2", "LMP2_N5", "CISPT2", "CIS"}) || in_list_b(t) ? 1 : 0;
  r.scf_is_final = r.correlated_density != 0 ? 0 : 1;

  r.convergence[0] = r.convergence[1] = s.scf.convergence[0];
  if (in_list_b(t) && r.scf_class == kScfStageHartreeFock) r.convergence[0] *= 0.01;
  if (job_name_starts_with(t, "R_")) r.convergence[0] = 1e-10;
  if (std::strcmp(t, "MP2") == 0) r.convergence[0] *= 0.01;
  r.iterations = s.scf.iterations[0];
  r.nc = s.scf.ncore;
  r.nd = 0;

  if (!job_name_is_one_of(t, {"OCID", "OMP2", "HF2"})) s.nactive = 0;

  r.ecp = s.necp != 0 ? "ECP" : nullptr;
  // LCCD takes the same record for the dipole weights of its localisations.
  r.dipole_matrix = job_name_is_one_of(t, {"LCCD+MP2", "LMP2_N5", "LCCD"}) ? "Wxyz" : nullptr;
  if (s.dual != 0) {
    r.proj_wpp = "proj_Wpp";
    r.proj_wfp = "proj_Wfp";
    r.proj_spp = "proj_Spp";
    r.proj_sfp = "proj_Sfp";
  } else {
    r.proj_wpp = r.proj_wfp = r.proj_spp = r.proj_sfp = nullptr;
    s.nbasis1 = 0;
  }
  r.magnetic_s = s.magnetic != 0 ? "Sh" : nullptr;
  r.magnetic_h = s.magnetic != 0 ? "Hh" : nullptr;
  r.integrals = s.direct != 0 ? nullptr : "VNNNN";
  r.magnetic_integrals = s.direct == 0 && s.magnetic != 0 ? "VhNNNN" : nullptr;

  r.correlation_row = find_correlation_row(r);
}

// ================================================================ availability

// The excited and ionised states of the closed-shell amplitude driver are
// numbered from 1 ("state=k,n": state k of n); CIS0 has the ground state 0
// and n - 1 singlet roots.  A state outside the range would read records
// that no step wrote.
void check_state_range(const MethodRun& r) {
  const int32_t state = r.s.state[0], nstates = r.s.state[2];
  const char* t = r.theory;
  bool bad = false;
  const char* need = "";
  if (std::strcmp(t, "CIS0") == 0) {
    // "CIS01" asks for the pair (0, k): k must be a root as well.
    bad = nstates < 2 || state >= nstates || r.s.state[1] < 0 || r.s.state[1] >= nstates;
    need = "at least two states (the ground state 0 and singlet roots 1 to n - 1) and a state below their number";
  } else if (std::strcmp(t, "CCSDI") == 0) {
    bad = state < 1;
    need = "a state of 1 or more (state 1 is the lowest state with one electron removed)";
  } else if (std::strcmp(t, "CISDI") == 0) {
    // One start vector per correlated occupied orbital, and a subspace of
    // (iterations + 1) vectors per state that must exceed two per state.
    const int32_t occupied = r.s.scf.na - r.s.scf.ncore;
    bad = state < 1 || state > nstates || nstates > occupied || r.s.ci_niter < 2;
    if (bad && run_state.master)
      std::printf("\n theory CISDI: state=%d,%d with %d correlated occupied orbitals and %d iterations (\"ci\" "
                  "\"iterations\") is not valid: the method needs a state from 1 to the number of states, at most "
                  "one state per correlated occupied orbital, and at least 2 iterations\n",
                  state, nstates, occupied, r.s.ci_niter);
    if (bad) run_fatal_stop();
  } else if (std::strcmp(t, "CCSDSD") == 0) {
    bad = state < 1 || state >= nstates;
    need = "a state from 1 to the number of states minus 1";
  } else if (job_name_starts_with(t, "CI(")) {
    bad = nstates < 1 || state < 0 || state >= nstates;
    need = "at least one state and a state below their number (state 0 is the lowest)";
  } else if (std::strcmp(t, "CIS") == 0) {
    // States 1 to n are the CIS roots, at most one per single substitution
    // (alpha and beta ones of an unrestricted reference).
    const ScfData& d = r.s.scf;
    const int64_t singles = int64_t{d.na} * (d.nbasis - d.na) +
                            (d.restricted != 0 && d.na == d.nb ? 0 : int64_t{d.nb} * (d.nbasis - d.nb));
    bad = state < 1 || state > singles;
    if (bad && run_state.master)
      std::printf("\n theory CIS: state %d is not valid (\"state\" of \"$control\"): there are %lld single "
                  "substitutions, so the state must lie in 1 to %lld\n",
                  state, static_cast<long long>(singles), static_cast<long long>(singles));
    if (bad) run_fatal_stop();
  } else if (std::strcmp(t, "CISM") == 0) {
    // Roots 1 to n of the spin-flip singles (alpha occupied to beta
    // virtual); state 0 keeps the reference.
    const ScfData& d = r.s.scf;
    const int64_t singles = int64_t{d.na} * (d.nbasis - d.nb);
    const int64_t roots = std::min<int64_t>(nstates, singles);
    bad = state < 0 || state > roots;
    if (bad && run_state.master)
      std::printf("\n theory CISM: state %d is not valid (\"state\" of \"$control\"): %d states are asked for and "
                  "there are %lld spin-flip single substitutions, so the state must lie in 0 to %lld\n",
                  state, nstates, static_cast<long long>(singles), static_cast<long long>(roots));
    if (bad) run_fatal_stop();
  } else if (job_name_is_one_of(t, {"CIS2", "CIS2X"})) {
    // Every state starts from a CIS root (at most one per single
    // substitution), and the subspace grows by one direction per
    // iteration from nstates ("ci" "iterations" of at least 1).
    const int64_t singles = int64_t{r.s.scf.na - r.s.scf.ncore} * (r.s.scf.nbasis - r.s.scf.na);
    bad = state >= nstates || nstates > singles || r.s.ci_niter < 1;
    if (bad && run_state.master)
      std::printf("\n theory %s: state=%d,%d with %lld single substitutions and %d iterations (\"ci\" "
                  "\"iterations\") is not valid: the method needs a state below the number of states, at most one "
                  "state per single substitution, and at least 1 iteration\n",
                  t, state, nstates, static_cast<long long>(singles), r.s.ci_niter);
    if (bad) run_fatal_stop();
  }
  // Methods of the ground state alone would report it whatever state is named.
  const bool ground_only = r.correlation_row >= 0 ? correlation_row_at(r.correlation_row).rule == EnergyRule::kGround
                                                  : std::strcmp(t, "HF") == 0;
  if (!bad && ground_only && state != 0) {
    if (run_state.master)
      std::printf("\n theory %s: state %d cannot be given (\"state\" of \"$control\"): the method gives the ground"
                  " state only (state 0)\n",
                  t, state);
    run_fatal_stop();
  }
  if (!bad) return;
  if (run_state.master)
    std::printf("\n theory %s: state=%d,%d is not valid: the method needs %s\n", t, state, nstates, need);
  run_fatal_stop();
}

namespace {

// The SCF report matches the first core= orbitals (of group '$scf', or of
// '$mcscf' for the CAS-SCF and MCSCF stages) with the atoms' core orbitals;
// more than the atoms have would stop only there, after the SCF and its
// CAS-SCF or MCSCF iterations.
void check_core_count(const MethodRun& r) {
  if (r.nc <= 0 || r.s.four != 0) return;
  int32_t cores = 0;
  if (run_state.master) {
    Molecule* mol = mol_read(0, "Molecule");
    cores = bas_read(0, "Basis", mol)->atomic_sum8;  // the rows of "C_core"
    mem_release(mol);
  }
  msg_transfer(&cores, 1, 1, 0, 'b');
  if (r.nc <= cores) return;
  if (run_state.master)
    std::printf("\n theory %s: core= in group '$scf' (or '$mcscf') freezes more orbitals than the atoms have core"
                " orbitals (%d asked, %d there): give a smaller core=\n", r.theory, r.nc, cores);
  run_fatal_stop();
}

}  // namespace

void job_check_method_available(const MethodRun& r) {
  // A name without a routine for this SCF would otherwise report the SCF
  // energy under its own name.
  if (r.correlation_row < 0 && !is_scf_method(r.theory)) {
    if (run_state.master)
      std::printf("\n theory %s: the conventional method dispatcher has no routine for this method with %s\n",
                  r.theory, scf_description(r));
    run_fatal_stop();
  }
  check_state_range(r);
  if (job_name_starts_with(r.theory, "CI(") && ci_level_of(r.theory) < 1) {
    if (run_state.master)
      std::printf("\n theory %s: the excitation level after \"CI(\" must be a whole number of 1 or more\n",
                  r.theory);
    run_fatal_stop();
  }
  // The exchange-correlation series computes its energy at the full fourth
  // order only; the lower orders would stop after the transformation.
  if (std::strcmp(r.theory, "PT4SDQ") == 0)
    job_stop_unavailable("theory", r.theory, "the series below PT4SDTQ (only \"PT4SDTQ\" computes an energy)");
  // The CI gradient includes the orbital response of a closed-shell RHF;
  // an open shell has it only where none is needed, full CI over every
  // orbital.
  if (job_name_starts_with(r.theory, "CI(") && r.level == 1 && r.s.scf.na != r.s.scf.nb &&
      (r.nc != 0 || ci_level_of(r.theory) < r.s.scf.na + r.s.scf.nb))
    job_stop_unavailable("theory", r.theory, "the orbital response of an open-shell CI gradient with a truncated"
                         " level or a frozen core (it is built for a closed shell, and for full CI with \"core\" 0)");
  // These methods read the stored four-index integrals (and CI(n) rewrites
  // them with its density), which an integral-direct SCF does not keep.
  if (r.s.direct != 0 && (job_name_starts_with(r.theory, "CI(") ||
                          job_name_is_one_of(r.theory, {"CC0D", "CC02", "PT3", "PT4DQ", "PT4SDQ", "PT4SDTQ",
                                                        "CCD&MP2", "LMP2_N5", "LCCD", "LCCD+MP2"})))
    job_stop_unavailable("theory", r.theory, "this method after an integral-direct SCF (\"direct\" 1)");
  // The exchange-correlation partitioning of PT4SDTQ integrates the VGGA
  // model potential only; any other functional would enter as zero.
  if (std::strcmp(r.theory, "PT4SDTQ") == 0) {
    FunctionalDescriptor f{};
    if (run_state.master) rec_read("functional", 0, &f, sizeof f);
    msg_transfer(&f, sizeof f, 0, 0, 'b');
    if (f.vgga_flag == 0 && (f.exchange_kind != 0 || f.correlation_kind != 0))
      job_stop_unavailable("theory", r.theory, "the exchange-correlation partitioning with this \"functional\" (it"
                           " takes \"HF\", no partitioning, or the VGGA model)");
  }
  // These give the energy alone: no relaxed densities for the gradient.
  if (r.level == 1 && job_name_is_one_of(r.theory, {"CCD&MP2", "PT4SDTQ"}))
    job_stop_unavailable("theory", r.theory, "the gradient of this method (its relaxed densities)");
  if (std::strcmp(r.theory, "CIS") == 0 || std::strcmp(r.theory, "CISM") == 0) {
    if (r.s.direct != 0) job_stop_unavailable("theory", r.theory, "singles CI after an integral-direct SCF");
    if (r.s.scf.restricted != 0 && r.closed_shell == 0)
      job_stop_unavailable("theory", r.theory, "singles CI of a restricted open-shell reference");
  }
  if (r.scf_class == kScfStageHf2) check_hf2(r);
  check_handler(scf_stage_handler(r), r);
  if (r.s.esp_n > 0) check_handler(kPointCharges, r);
  if (wants_e2_dipole(r)) check_handler(kE2Dipole, r);
  if (r.s.magnetic != 0 && r.closed_shell != 0) {
    // the magnetic integrals are stored next to the ordinary ones
    if (r.magnetic_integrals == nullptr)
      job_stop_unavailable("theory", r.theory, "the magnetic response after an integral-direct SCF (\"direct\" 1)");
    check_handler(kMagneticResponse, r);
  }
  const CorrelationRowTable* table = nullptr;
  const CorrelationRow* row = r.correlation_row >= 0 ? &correlation_row_at(r.correlation_row, &table) : nullptr;
  if (row != nullptr) {
    if (table->check != nullptr) table->check(*row, r);
    check_handler(row->handler, r);
  }
  // Second derivatives (exact=1 of '$optimize', an analytic task=hessian):
  // a method without them would return the energy alone and leave the
  // gradient and Hessian of an earlier structure in their records.
  if (r.level >= 2) check_handler(hessian_handler(r), r);
  if (row != nullptr && row->ends_run) return;
  if (reports_correlated_density(r) || (row != nullptr && row->reports_density))
    check_handler(kCorrelatedDensity, r);
  const bool generated = job_name_starts_with(r.theory, "R_");
  if (!generated && (r.level == -4 || r.level == -5)) {
    // The potential is fitted with the stored integrals, which HF2 and
    // CAS-SCF replace by their pair densities.
    if (r.s.direct != 0)
      job_stop_unavailable("theory", r.theory, "the local correlation potential with integral-direct integrals");
    if (r.scf_class == kScfStageHf2 || job_name_is_one_of(r.theory, {"CASSCF", "MCSCF"}))
      job_stop_unavailable("theory", r.theory, "the local correlation potential after a method that replaces the"
                           " stored integrals by its pair density");
    check_handler(kLocalPotential, r);
  }
  if (r.s.esp_n < 0) check_handler(kIsodensity, r);
  if (r.s.esp_n != 0) check_handler(kPotential, r);
  if (!generated && (r.level == 1 || r.level == 2)) check_handler(gradient_handler(r), r);
}

// ================================================================ step 3

void job_allocate_method_records(MethodRun& r) {
  const int64_t natoms = r.s.scf.natom, N = r.s.scf.nbasis, nn = N * (N + 1) / 2;
  const int64_t na = r.s.scf.na, nb = r.s.scf.nb, states = r.s.state[2];
  r.energies = r.weights = nullptr;
  if (run_state.master) {
    rec_allocate("Kpr", 4 * natoms);
    rec_allocate("Krr", 4 * natoms * natoms);
    rec_allocate("nr_b", 4 * (natoms + 1));
    rec_allocate("nn_b", 4 * (N + 1));
    rec_allocate("n_cov", 4 * N);
    rec_allocate("n_o1", 8 * N);
    rec_allocate("S12", 16 * nn);
    rec_allocate("DaN", 8 * states * nn);
    rec_allocate("DbN", 8 * states * nn);
    for (const char* name : {"Da", "Db", "D", "W", "FJ"}) rec_allocate(name, 8 * nn);
    rec_allocate("loc_Eaa", 8 * na * na);
    rec_allocate("loc_Ebb", 8 * nb * nb);
    if (r.dipole_matrix != nullptr) rec_allocate(r.dipole_matrix, 24 * nn);
    rec_allocate("Co", 8 * N * N);
    rec_allocate("on", 8 * N);
    rec_allocate("Fh", 24 * nn);
    // the second derivatives over the coordinates and the field, below the
    // integral list and the scratch records of the stages
    if (r.level == 2) {
      const int64_t G = 3 * natoms + 3;
      if (rec_exists("Hessian") == 0) rec_allocate("Hessian", 8 * G * (G + 1) / 2);
      if (rec_exists("DipoleX") == 0) rec_allocate("DipoleX", 8 * 3 * 3 * natoms);
      if (rec_exists("Polariz") == 0) rec_allocate("Polariz", 8 * 33);
    }

    // The state block, cleared so that a stage which fills no energy leaves
    // zeros rather than pool garbage.
    r.energies = mem_take<double>(2 * (states + 1));
    vec_fill(r.energies, 0.0, 2 * (states + 1));
    r.weights = r.energies + states + 1;
    if (states > 0) rec_read("weight", 0, r.weights, 8 * states);

    if (std::strcmp(r.theory, "CIS") == 0) {
      rec_allocate("DaT", 8 * states * N * N);
      rec_allocate("DbT", 8 * states * N * N);
      rec_allocate("WaCIS", 8 * states * nn);
      rec_allocate("WbCIS", 8 * states * nn);
    }
  }

  if (r.scf_class != kScfStageCasscf && r.scf_class != kScfStageMcscf) return;
  int32_t nactive = r.s.nactive;
  if (run_state.master) {
    read_int_at("MCSCF.Nc", 0, &r.nc);
    read_int_at("MCSCF.Nd", 0, &r.nd);
    read_int_at("MCSCF.No", 0, &nactive);
    read_int_at("MCSCF.NCI", 0, &r.mcscf_nci);
    read_int_at("MCSCF.diag", 0, &r.mcscf_diag);
    read_int_at("MCSCF.prog", 0, &r.mcscf_prog);
    rec_read("MCSCF.conv", 0, r.convergence, sizeof r.convergence);
    read_int_at("MCSCF.Niter", 0, &r.iterations);
  }
  for (int32_t* v : {&r.nc, &r.nd, &nactive, &r.mcscf_nci, &r.mcscf_diag, &r.mcscf_prog})
    msg_transfer(v, 1, 1, 0, 'b');
  msg_transfer(r.convergence, 2, 2, 0, 'b');
  msg_transfer(&r.iterations, 1, 1, 0, 'b');
  // A single pass would leave densities of orbitals and CI vectors from
  // different passes; none would leave them unwritten.
  if (r.scf_class == kScfStageMcscf && r.iterations < 2)
    run_fatal_stop_printf("\n theory MCSCF: \"iterations\" %d in $mcscf is too few: the optimisation needs at"
                          " least 2 passes\n", r.iterations);
  r.s.nactive = nactive;
  r.s.scf.restricted = 1;

  // Without the explicit CI the orbital response of the final CAS-SCF step
  // lacks the relaxation of the CI vectors: the gradient of a state average
  // or a state pair would be wrong.
  int32_t averaged = 0;
  if (run_state.master && r.s.state[0] < r.s.state[2])
    averaged = r.s.state[0] != r.s.state[1] || std::fabs(r.weights[r.s.state[0]] - 1.0) > 1e-10 ? 1 : 0;
  msg_transfer(&averaged, 1, 1, 0, 'b');
  if (r.level == 1 && r.mcscf_diag == 0 && averaged != 0 && r.scf_class == kScfStageCasscf)
    run_fatal_stop_printf("\n theory %s: the gradient of a state average or a state pair needs the explicit CI"
                          " (\"diagonalize\" 1 in $mcscf)\n", r.theory);
  // Without "diagonalize" the CAS-SCF chooses its CI solver by size, but
  // such a gradient takes the explicit one whatever the size.
  if (r.level == 1 && r.mcscf_diag < 0 && averaged != 0 && r.scf_class == kScfStageCasscf) r.mcscf_diag = 1;
}

// ================================================================ step 4

void job_dual_basis_projection_records(int64_t n1, int64_t N, int32_t four, double cut) {
  if (run_state.master) {
    rec_allocate("proj_Sfp", 8 * N * n1);
    rec_allocate("proj_Spp", 8 * n1 * n1);
    rec_allocate("proj_Wfp", 8 * N * n1);
    rec_allocate("proj_Wpp", 8 * n1 * n1);
  }
  intd_mixed_overlap_records("Molecule", "Basis", "Basis1", "proj_Sfp", "proj_Spp", four, cut);
}

void job_prepare_integrals(MethodRun& r) {
  const MethodSettings& s = r.s;
  const int32_t N = s.scf.nbasis;
  const double cut = s.scf.cutoff[0];
  r.energy_constant = 0.0;
  vec_fill(r.nuclear_moments, 0.0, 9);
  intd_stv_records("Molecule", r.ecp, "Basis", "S", "H", "T", "Sxyz", r.magnetic_s, r.magnetic_h, "nr_b", "nn_b",
                   &r.energy_constant, s.field, r.nuclear_moments, s.four, cut);
  if (s.esp_n > 0) run_handler(kPointCharges, r);
  scf_overlap_square_roots("S", "S12", N);
  if (s.dual != 0) job_dual_basis_projection_records(s.nbasis1, N, s.four, cut);
  // The Hartree-Fock SCF over the stored list writes two orbital sets, its
  // gradient (3 vectors of the rotations), step and history (2 per
  // iteration and 1): the space advice of the list counts them.
  if (run_state.master && r.integrals != nullptr && r.scf_class == kScfStageHartreeFock) {
    const int64_t m = scf_rotation_count(N, s.scf.na, s.scf.nb, s.scf.restricted);
    const int64_t iterations = r.iterations > 0 ? r.iterations : 0;
    rec_note_later_records(r.integrals, 8 * (2 * int64_t{N} * N + (2 * iterations + 5) * m));
  }
  intd_ao_integral_records("Molecule", "Basis", "QNN", r.integrals, r.magnetic_integrals, s.four, s.v_typ,
                           s.v_alg, cut);
}

// ================================================================ step 5

void job_run_scf_stage(MethodRun& r) {
  r.escf = 0.0;
  r.e_one = r.e_coulomb = r.e_exchange = 0.0;
  run_handler(scf_stage_handler(r), r);
  if (run_state.master) {
    const double* E = r.energies;
    const int32_t states = r.s.state[2];
    switch (r.scf_class) {
      case kScfStageMcscf:
        for (int32_t i = 0; i < states; ++i) r.escf += E[i] * r.weights[i];
        break;
      case kScfStageCasscf: r.escf = E[r.s.state[0]]; break;
      // The two-configuration SCF leaves the ground-state energy of its
      // second analysis in entry 0.
      default: r.escf = E[0]; break;
    }
  }
  if (r.scf_class == kScfStageHartreeFock && r.s.scf.restricted == 0) {
    double s2 = 0.0;
    scf_spin_squared("S", "Ca", "Cb", &s2, r.s.scf.nbasis, r.s.scf.na, r.s.scf.nb);
    if (run_state.master) job_print_spin_squared(s2, r.s.scf.na, r.s.scf.nb);
  }
}

// ================================================================ step 6

void job_report_scf(MethodRun& r) {
  const ScfData& d = r.s.scf;
  const int32_t N = d.nbasis;
  double kinetic = 0.0, m[9] = {};
  scf_expectation_values("D", "T", &kinetic, 0, 1, N);
  scf_expectation_values("D", "Sxyz", m, 0, 9, N);
  if (run_state.master) {
    // The CAS-SCF and MCSCF stages return no one-electron energy: their
    // potential energy is the total less the kinetic energy.
    const bool multiconfiguration = r.scf_class == kScfStageCasscf || r.scf_class == kScfStageMcscf;
    const double potential = multiconfiguration ? r.escf - kinetic : r.e_one - kinetic;
    job_total_moments(m, r.nuclear_moments);
    // The CAS-SCF energy is that of its multi-configuration wave function.
    if (r.scf_class == kScfStageCasscf) {
      std::printf(" CAS-SCF Total Energy = %17.10lf\n", r.escf);
    } else {
      std::printf(" SCF Total Energy = %17.10lf\n", r.escf);
    }
    std::printf(" Kinetic   Energy = %15.8lf\n", kinetic);
    std::printf(" Potential Energy = %15.8lf\n", potential);
    job_print_moments(m);
    job_write_scf_results(r.escf, kinetic, potential, r.e_coulomb, r.e_exchange, m);
  }
  char save[kSaveNameBytes] = {};
  if (run_state.master) rec_read("scfsave", 0, save, kSaveNameBytes);
  save[kSaveNameBytes - 1] = '\0';

  scf_reorder_core_orbitals("S", "C_core", "Ca", "ea", N, r.nc, d.na);
  if (d.restricted == 0) scf_reorder_core_orbitals("S", "C_core", "Cb", "eb", N, r.nc, d.nb);
  if (run_state.master) {
    const bool restricted = d.restricted != 0;
    scf_write_orbital_file(save, "Ca", restricted ? "Ca" : "Cb", "ea", restricted ? "ea" : "eb", N);
  }
  std::fflush(stdout);
}

// ================================================================ step 7

void job_run_scf_properties(MethodRun& r) {
  if (wants_e2_dipole(r)) run_handler(kE2Dipole, r);
  if (r.s.magnetic != 0 && r.closed_shell != 0) run_handler(kMagneticResponse, r);
}

// ================================================================ steps 8, 9

void job_run_correlation_stage(MethodRun& r) {
  if (r.correlation_row < 0) return;
  const CorrelationRow& row = correlation_row_at(r.correlation_row);
  run_handler(row.handler, r);
  if (row.reports_density) r.correlated_density = 1;
  job_store_correlated_energy(r, row.rule);
}

void job_store_correlated_energy(MethodRun& r, EnergyRule rule) {
  double* E = r.energies;
  const bool master = run_state.master;
  switch (rule) {
    case EnergyRule::kGround:
      if (master) {
        write_double("Energy", E[0]);
        write_double("Ec", E[0] - r.escf);
      }
      break;
    case EnergyRule::kState:
      if (master) {
        write_double("Energy", E[r.s.state[0]]);
        write_double("Ec", E[r.s.state[0]] - r.escf);
      }
      break;
    case EnergyRule::kStateOnly:
      if (master) write_double("Energy", E[r.s.state[0]]);
      break;
    case EnergyRule::kNone: break;
    case EnergyRule::kRestrictedOrbitalOptimised:
      if (master) write_double("Energy", E[0]);
      if (std::strcmp(r.theory, "RN_01CIS") == 0) {
        r.s.state[0] = 0;
        r.s.state[1] = 1;
      }
      if (master) {
        rec_free("D0");
        rec_free("Vq");
      }
      break;
    case EnergyRule::kGenerated:
      if (master) {
        E[0] += r.escf;
        write_double("Energy", E[0]);
      }
      r.level = 0;
      break;
  }
}

// ================================================================ steps 10 to 13

void job_report_correlated_density(MethodRun& r) { run_handler(kCorrelatedDensity, r); }

namespace {

// Step 10: expectation values of the correlated density "D", "Da"/"Db" as
// its halves for a closed shell, and its natural orbitals.
void report_correlated_density(MethodRun& r) {
  const ScfData& d = r.s.scf;
  const int32_t N = d.nbasis;
  double electrons = 0.0, kinetic = 0.0, one = 0.0, m[9] = {};
  scf_expectation_values("D", "S", &electrons, 0, 1, N);
  scf_expectation_values("D", "T", &kinetic, 0, 1, N);
  scf_expectation_values("D", "H", &one, 0, 1, N);
  scf_expectation_values("D", "Sxyz", m, 0, 9, N);
  if (run_state.master) {
    job_total_moments(m, r.nuclear_moments);
    // One-electron terms of the correlated density: its electron count, its
    // kinetic energy and its energy in the potential of the nuclei (not the
    // total less the kinetic energy printed with the SCF energy).
    std::printf(" Correlated density:\n");
    std::printf(" n = %15.11lf\n", electrons);
    std::printf(" Kinetic   Energy = %15.8lf\n", kinetic);
    std::printf(" Nuclear Potential Energy = %15.8lf\n", one - kinetic);
    job_print_moments(m);
    write_double("ET", kinetic);
    write_double("Ev", one - kinetic);
    rec_write("Dipole", 0, m, sizeof m);
    if (r.closed_shell != 0) {
      const int32_t nn = N * (N + 1) / 2;
      scf_record_axpby("Da", "D", nullptr, 0.5, 0.0, 0, 0, 0, nn);
      scf_record_axpby("Db", "D", nullptr, 0.5, 0.0, 0, 0, 0, nn);
    }
  }
  scf_natural_orbitals("D", nullptr, "S", "Ca", "Co", "on", N);
  if (run_state.master) {
    std::printf(" occupation numbers:\n");
    scf_print_occupation_numbers("on", r.nc, d.na - r.nc, N - d.na);
    char name[kSaveNameBytes] = {};
    rec_read("nosave", 0, name, kSaveNameBytes);
    name[kSaveNameBytes - 1] = '\0';
    scf_write_orbital_file(name, "Co", "Co", "on", "on", N);
  }
  std::fflush(stdout);
}

}  // namespace

void job_run_special_evaluation(MethodRun& r) {
  if (r.level != -4 && r.level != -5) return;
  run_handler(kLocalPotential, r);
}

namespace {

// Tasks "VC" (level -5: Hartree-Fock energy, the penalty potential standing
// for correlation) and "VXC" (level -4: the fixed Fermi-Amaldi potential of
// the target, the penalty standing for exchange and correlation): a
// determinant fitted to the density "Da", "Db" left by the method, in passes
// of growing weight, each starting from the orbitals of the one before.
void run_local_potential(MethodRun& r) {
  const ScfData& d = r.s.scf;
  const int32_t N = d.nbasis, vc = r.level == -5 ? 1 : 0;
  double weights[6];
  const int32_t passes = job_special_evaluation_weights(d.wv, weights);
  for (int32_t k = 0; k < passes; ++k) {
    scf_lcp_stored("H", r.integrals, "Da", "Db", "Ca", "Cb", "ea", "eb", "itDa", "itDb", "itFa", "itFb", "itVa",
                   "itVb", "itUa", "itUb", "itHa", "itHb", "itXa", "itXb", "itYa", "itYb", "itC0a", "itC0b", "itG",
                   "itX", "itY", d.na, d.nb, N, d.restricted, vc, r.energy_constant, weights[k], r.convergence[0],
                   r.iterations, 25);
    if (d.restricted == 0) {
      double s2 = 0.0;
      scf_spin_squared("S", "Ca", "Cb", &s2, N, d.na, d.nb);
      if (run_state.master) job_print_spin_squared(s2, d.na, d.nb);
    }
    double t[2] = {0.0, 0.0};
    scf_expectation_values("itDa", "T", &t[0], 0, 1, N);
    if (r.closed_shell == 0) scf_expectation_values("itDb", "T", &t[1], 0, 1, N);
    if (run_state.master) {
      std::printf(" Kinetic Energy = %15.8lf\n", r.closed_shell != 0 ? 2 * t[0] : t[0] + t[1]);
      std::fflush(stdout);
      rec_free("itDb");
      rec_free("itDa");
    }
  }
}

}  // namespace

void job_run_property_stage(MethodRun& r) {
  if (r.s.esp_n < 0) run_handler(kIsodensity, r);
  if (r.s.esp_n != 0) run_handler(kPotential, r);
}

void job_run_gradient_stage(MethodRun& r) {
  if (r.level != 1 && r.level != 2) return;
  // the Hessian reads the stored integrals, which the gradient of a stored
  // list replaces by the pair density
  if (r.level == 2) run_handler(hessian_handler(r), r);
  run_handler(gradient_handler(r), r);
}

// ================================================================ the whole call

void job_run_methods(const char* theory, int32_t level) {
  if (!job_method_is_known(theory)) job_stop_unknown_method("conventional", theory);
  MethodRun r{};
  job_read_method_settings(theory, &r.s);
  job_classify_method(theory, level, &r);
  job_check_method_available(r);

  job_allocate_method_records(r);
  check_core_count(r);
  job_prepare_integrals(r);
  job_run_scf_stage(r);
  job_report_scf(r);
  job_run_scf_properties(r);
  job_run_correlation_stage(r);

  // After a name beginning "R_" the level is 0: no special evaluation and no
  // gradient follow.
  if (reports_correlated_density(r)) job_report_correlated_density(r);
  job_run_special_evaluation(r);
  job_run_property_stage(r);
  job_run_gradient_stage(r);

  if (r.magnetic_integrals != nullptr) rec_free(r.magnetic_integrals);
  if (r.integrals != nullptr) rec_free(r.integrals);
  if (r.energies != nullptr) mem_release(r.energies);
}

}  // namespace kelvane
