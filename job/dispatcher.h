// The conventional method dispatcher: Hartree-Fock-based and correlated
// electronic-structure methods over stored (unfitted) four-index integrals.
// One call of job_run_methods is one evaluation at the geometry of
// "Molecule": settings, classification of the method name, the dispatcher's
// records, one-electron and two-electron integrals, the SCF stage and its
// report, the correlation stage, the correlated-density report, the special
// evaluations of tasks "VXC" and "VC", the surface and potential, and the
// gradient.
#pragma once

#include <cstdint>

#include "input/options.h"

namespace kelvane {

constexpr int32_t kMethodNameBytes = 64;

// SCF stage classes of a method name.
constexpr int32_t kScfStageHartreeFock = 1;  // every name not listed below
constexpr int32_t kScfStageTcscf = 2;        // "TCSCF"
constexpr int32_t kScfStageCasscf = 4;       // "CASSCF" and the general-CI names
constexpr int32_t kScfStageMcscf = 5;        // "MCSCF"
constexpr int32_t kScfStageHf2 = -1;         // "HF2"

// What the correlation stage stores after its routine.
enum class EnergyRule : int32_t {
  kGround,     // "Energy" := E[0], "Ec" := E[0] - Escf
  kState,      // "Energy" := E[state0], "Ec" := E[state0] - Escf
  kStateOnly,  // "Energy" := E[state0]
  kNone,       // nothing
  kRestrictedOrbitalOptimised,  // prefix "RN_": "Energy" := E[0], scratch freed
  kGenerated,  // prefix "R_": E[0] += Escf, "Energy" := E[0], level 0 afterwards
};

// The values every node holds after the settings step. "field" and the
// first-fragment atom count are the master's alone.
struct MethodSettings {
  ScfData scf;
  int32_t four;
  int32_t state[3];  // state0 (reported state), state1 (its pair), state2 (number of states)
  int32_t necp;
  int32_t natom1;  // master only
  int32_t dual;
  int32_t nbasis1;
  int32_t n1;  // orbital-basis functions on the atoms of the first fragment
  int32_t nactive;
  int32_t na1, nb1, nc1;
  int32_t v_typ, v_alg, direct;
  int32_t esp_n;
  double esp_d[2];
  int32_t magnetic;
  int32_t ci_v4, ci_niter, ci_ndiis[2];
  double ci_ecut;
  double field[3];  // master only
  char print[kMethodNameBytes];
};

// One evaluation of the dispatcher: the settings, what the name selects, and
// the values that pass from step to step.
struct MethodRun {
  MethodSettings s;
  int32_t level;
  char theory[kMethodNameBytes];  // after the three rewrites

  int32_t scf_class;
  int32_t closed_shell;
  int32_t correlated_density;
  int32_t scf_is_final;
  int32_t correlation_row;  // the row of the correlation stage that runs, -1 none
  double convergence[2];    // c1 (possibly tightened), c2
  int32_t iterations;
  int32_t nc, nd;           // core orbitals, doubly occupied inactive (MCSCF classes)
  int32_t mcscf_nci, mcscf_diag, mcscf_prog;

  // Record names, null for none.
  const char* ecp;
  const char* dipole_matrix;                        // "Wxyz"
  const char *proj_wpp, *proj_wfp, *proj_spp, *proj_sfp;
  const char *magnetic_s, *magnetic_h;
  const char* integrals;           // "VNNNN"
  const char* magnetic_integrals;  // "VhNNNN"

  // Master only: the state energies E[0 .. state2] and their weights.
  double* energies;
  double* weights;
  double energy_constant;
  double nuclear_moments[9];
  double escf;
  double e_one, e_coulomb, e_exchange;
};

// The whole evaluation; every node calls it with the same arguments. A name
// that no step of the dispatcher computes stops the run with a message
// instead of reporting the Hartree-Fock energy under that name.
void job_run_methods(const char* theory, int32_t level);

// Whether any test of the dispatcher selects a routine for the name (exact
// names and the family prefixes), before the SCF-dependent conditions.
bool job_method_is_known(const char* theory);

// The stop for a name that the dispatcher `dispatcher` ("conventional",
// "fitted-integral") has no method of: the master prints the message and,
// for a usual name of a method ("CCSD(T)"), what to write for it here.
[[noreturn]] void job_stop_unknown_method(const char* dispatcher, const char* theory);

// Step 1: the master reads the job records and prints the field line; every
// node takes the 24 broadcasts. A name beginning "RM_" switches "magnetic" on.
void job_read_method_settings(const char* theory, MethodSettings* s);

// Step 2: the rewrites ("CIS" and "CCSDSD" without a state, "CIS01"), the SCF
// class, the flags, the convergence pair, the record-name switches and the
// correlation row. `run.s` must hold the settings.
void job_classify_method(const char* theory, int32_t level, MethodRun* run);

// Stops the run with a message when the evaluation needs a routine that this
// build does not contain, or when no routine computes the method with this
// SCF; called before any integral is computed.
void job_check_method_available(const MethodRun& run);

// Steps 3 to 7 and 8 to 14.
void job_allocate_method_records(MethodRun& run);
// The overlap records of a dual basis ("proj_Sfp", "proj_Spp", and room for
// "proj_Wfp", "proj_Wpp"), n1 functions of the second basis.
void job_dual_basis_projection_records(int64_t n1, int64_t N, int32_t four, double cut);
void job_prepare_integrals(MethodRun& run);
void job_run_scf_stage(MethodRun& run);
void job_report_scf(MethodRun& run);
void job_run_scf_properties(MethodRun& run);
void job_run_correlation_stage(MethodRun& run);
void job_store_correlated_energy(MethodRun& run, EnergyRule rule);
void job_report_correlated_density(MethodRun& run);
void job_run_special_evaluation(MethodRun& run);
void job_run_property_stage(MethodRun& run);
void job_run_gradient_stage(MethodRun& run);

// The weights of the passes of the special evaluations for `wv`: 4^k for
// k = 0 .. 5 while 2 * 4^k <= wv, then wv itself unless all six ran.
// Returns the number of passes (at most 6) written to `weights`.
int32_t job_special_evaluation_weights(double wv, double* weights);

// The fitted-integral method dispatcher: one evaluation of a method whose
// Coulomb-type terms are fitted in "Basis2" (RI Hartree-Fock, RI-MP2). Every
// node calls it; a method, option or derivative that this build cannot
// compute stops the run with a message before the SCF.
void job_run_ri_methods(const char* theory, int32_t level);
// Whether the fitted-integral dispatcher has a method of this name.
bool job_ri_method_is_known(const char* theory);

}  // namespace kelvane
