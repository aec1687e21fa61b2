// The task driver: one run performs one task, named in group "control".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "correlation/incore/incore.h"
#include "geometry/dynamics/dynamics.h"
#include "geometry/optimize.h"
#include "geometry/rigid/dimer.h"
#include "geometry/rigid/rigid.h"
#include "geometry/paths/paths.h"
#include "geometry/vibrations.h"
#include "integrals/drivers/spinor_gradient_check.h"
#include "job/job_molecule.h"
#include "job/engine.h"
#include "job/finite_difference.h"
#include "job/job.h"
#include "fitting/dmtype.h"
#include "fitting/engine.h"
#include "fitting/mbf/molbf.h"
#include "fitting/mbf/moldf.h"
#include "linalg/matrix.h"
#include "mm/mm0.h"
#include "nddo/integral_task.h"
#include "nddo/nddo_theory.h"
#include "properties/density_fit.h"
#include "properties/esp.h"
#include "properties/fragment_guess.h"
#include "properties/isogrid.h"
#include "properties/matrix_groups.h"
#include "properties/numeric_radial.h"
#include "properties/polarizability.h"
#include "runtime/runtime.h"
#include "scf/guess.h"

namespace kelvane {

namespace {

// The finite-field dipole tasks: derivative level and mixed field pairs.
void task_dipole() { prop_numeric_polarizability(1, 1, job_evaluate_energy); }
void task_dipole1x() { prop_numeric_polarizability(1, 0, job_evaluate_energy); }
void task_dipole1() { prop_numeric_polarizability(0, 0, job_evaluate_energy); }
void task_dipole2() { prop_numeric_polarizability(0, 1, job_evaluate_energy); }
void task_steric() { prop_steric_task(job_evaluate_energy); }
void task_test_v() { prop_test_v_solver("Molecule", "Basis2"); }
void task_isogrid() {
  prop_isogrid_check_size();
  job_evaluate_energy(0);
  prop_isodensity_grid_task();
}
void task_numeric() {
  job_evaluate_energy(0);
  prop_numeric_radial_functions();
}

void run_optimize();
void run_hessian();
void run_force_constants();
void run_anharmonic();
void run_scan() { opt_run_scan(job_evaluate_energy); }
void run_stretch() { opt_run_stretch(job_evaluate_energy); }
void run_chain() { opt_run_chain(job_evaluate_energy); }
void run_opt_n1() { opt_task_opt_n1(job_evaluate_energy); }
void run_irc() { path_task_irc(job_evaluate_energy); }
void run_saddle() { path_task_saddle(job_evaluate_energy); }
void run_transit() { path_task_transit(job_evaluate_energy); }
void run_irc4() { path_task_irc4(job_evaluate_energy); }
void run_extremal() { path_task_extremal(job_evaluate_energy); }
void run_path() { path_task_path(job_evaluate_energy); }
void run_press() { rig_run_press(job_evaluate_energy); }
void run_dimer() { rig_dimer_task(job_evaluate_energy); }
void run_extremal2() { path_task_extremal2(job_evaluate_energy); }
void run_pathx() { path_task_pathx(job_evaluate_energy); }
void run_pathr() { path_task_pathr(job_evaluate_energy); }
void run_dynamic() { dyn_run_dynamic(job_evaluate_energy); }
void run_dynamic_n2() { dyn_run_dynamic_n2(job_evaluate_energy); }
void run_thermostat() { dyn_run_thermostat(job_evaluate_energy); }
void run_walk() { dyn_run_walk(job_evaluate_energy); }

// CONICAL and LOOP need a theory that returns two states and the coupling
// vector of the pair when record "state" asks for them. No theory of this
// build does; running them anyway would use one state twice and report a
// crossing that was never computed.
bool theory_gives_state_couplings(const char* /*theory*/) { return false; }

void require_state_couplings(const char* task) {
  char theory[64] = {};
  int32_t able = 0;
  if (run_state.master) {
    rec_read("theory", 0, theory, sizeof theory);
    theory[sizeof theory - 1] = '\0';
    able = theory_gives_state_couplings(theory) ? 1 : 0;
  }
  msg_transfer(&able, 1, 1, 0, 'b');
  if (able != 0) return;
  if (run_state.master)
    std::printf("\n task %s: theory %s cannot return two electronic states and their coupling vector\n",
                task, theory);
  run_fatal_stop();
}
void run_conical() {
  require_state_couplings("CONICAL");
  opt_task_conical(job_evaluate_energy);
}
void run_loop() {
  require_state_couplings("LOOP");
  opt_task_loop(job_evaluate_energy);
}
void run_optimize_hessian();
void run_fit_qm() { par_run_parametrization(8); }
void run_fit_mm() { par_run_parametrization(2); }
void run_fit_im() { par_run_parametrization(3); }
void run_fit_mm0() { par_run_parametrization(1); }

// The task table, in the order of the comparisons. The first twelve tasks run
// without the job set-up.
constexpr JobTask kTasks[] = {
    {"MPITEST", false, job_task_mpitest, nullptr},
    {"MULTIPLY", false, la_multiply_task, nullptr},
    {"NDDO_INTEGRAL", false, nddo_integral_task, nullptr},
    {"QM", false, run_fit_qm, nullptr},
    {"MM", false, run_fit_mm, nullptr},
    {"IM", false, run_fit_im, nullptr},
    {"MM0", false, run_fit_mm0, nullptr},
    {"DMTYPE", false, par_task_dmtype, nullptr},
    {"MOLBF", false, mbf_task_molbf, nullptr},
    {"MOLDF", false, mbf_task_moldf, nullptr},
    {"UNIQ", false, rig_task_uniq, nullptr},
    {"ORIENT", false, rig_run_orient, nullptr},
    {"ENERGY", true, job_task_energy, nullptr},
    {"GUESS", true, guess_initial_orbitals, nullptr},
    {"FRAGMENT_GUESS", true, guess_run_fragment_guess_task, nullptr},
    {"GRADIENT", true, job_task_gradient, nullptr},
    {"OPTIMIZE", true, run_optimize, nullptr},
    {"HESSIAN", true, run_hessian, nullptr},
    {"OPTIMIZE+HESSIAN", true, run_optimize_hessian, nullptr},
    {"CONICAL", true, run_conical, nullptr},
    {"LOOP", true, run_loop, nullptr},
    {"ANHARMONIC", true, run_anharmonic, nullptr},
    {"DIPOLE", true, task_dipole, nullptr},
    {"DIPOLE1X", true, task_dipole1x, nullptr},
    {"DIPOLE1", true, task_dipole1, nullptr},
    {"DIPOLE2", true, task_dipole2, nullptr},
    {"POLARIZABILITY", true, job_task_polarizability, nullptr},
    {"NMR", true, job_task_nmr, nullptr},
    {"NSS_NUM", true, job_task_nss_num, nullptr},
    {"SCAN", true, run_scan, nullptr},
    {"STRETCH", true, run_stretch, nullptr},
    {"OPT_N1", true, run_opt_n1, nullptr},
    {"THERMOSTAT", true, run_thermostat, nullptr},
    {"DYNAMIC", true, run_dynamic, nullptr},
    {"WALK", true, run_walk, nullptr},
    {"DYNAMICN2", true, run_dynamic_n2, nullptr},
    {"DYNAMIC1P", true, dyn_run_dynamic_1p, nullptr},
    {"MM0DIMER", true, mm0_task_dimer, nullptr},
    {"SADDLE", true, run_saddle, nullptr},
    {"IRC", true, run_irc, nullptr},
    {"IRC4", true, run_irc4, nullptr},
    {"EXTREMAL", true, run_extremal, nullptr},
    {"EXTREMAL2", true, run_extremal2, nullptr},
    {"CHAIN", true, run_chain, nullptr},
    {"PATH0", true, path_task_path0, nullptr},
    {"PATH", true, run_path, nullptr},
    {"PATHR", true, run_pathr, nullptr},
    {"PATHX", true, run_pathx, nullptr},
    {"TRANSIT", true, run_transit, nullptr},
    {"PRESS", true, run_press, nullptr},
    {"FORCECONST", true, run_force_constants, nullptr},
    {"POTENTIAL", true, job_task_potential, nullptr},
    {"ETEST", true, job_task_etest, nullptr},
    {"VC", true, job_task_vc, nullptr},
    {"VXC", true, job_task_vxc, nullptr},
    {"MBF", true, job_task_mbf, nullptr},
    {"MBF2", true, job_task_mbf2, nullptr},
    {"FUNCTIONAL", true, job_task_functional, nullptr},
    {"ISOGRID", true, task_isogrid, nullptr},
    {"STERIC", true, task_steric, nullptr},
    {"DIMER", true, run_dimer, nullptr},
    {"COMPARE", true, prop_task_compare, nullptr},
    {"NUMERIC", true, task_numeric, nullptr},
    {"RITEST", true, icci_task_ritest, nullptr},
    {"RIOPT", true, icci_task_riopt, nullptr},
    {"TEST_V", true, task_test_v, nullptr},
};

void run_optimize() { opt_run_optimize(job_evaluate_energy); }

void read_given_from_input(const char* group, int32_t hessian_accepted) {
  job_read_given_values(group, hessian_accepted);
}

// The Hessian, then the vibrational analysis when it is complete.
void run_hessian() {
  if (vib_compute_hessian(job_evaluate_energy, read_given_from_input) == 0) vib_analyse_vibrations();
}
// Force constants of the given Hessian, or of one computed first when the
// input gives none.
void run_force_constants() {
  if (vib_compute_hessian(job_evaluate_energy, read_given_from_input) == 0) opt_compute_force_constants();
}
// The Hessian (whatever its result), then the scans along the modes.
void run_anharmonic() {
  vib_compute_hessian(job_evaluate_energy, read_given_from_input);
  vib_scan_anharmonic(job_evaluate_energy);
}
void run_optimize_hessian() {
  run_optimize();
  run_hessian();
}

void run_task(const JobTask& task) {
  if (task.handler == nullptr) job_stop_unavailable("task", task.name, task.missing);
  task.handler();
}

}  // namespace

const JobTask* job_find_task(const char* name) {
  for (const JobTask& task : kTasks)
    if (std::strcmp(task.name, name) == 0) return &task;
  return nullptr;
}

void job_run_test_task(const char* name) {
  if (std::strcmp(name, "TEST_V44BBA") == 0) intd_test_spinor_gradients();
  // A test ends the process here, without the end-of-run statistics; the
  // record store is cleaned up at exit.
  msg_release_buffers();
  run_check_output();
  std::exit(0);
}

namespace {

// Tasks on the orbitals need a theory with orbitals: the set-up of such a
// theory leaves the SCF settings ("scf_data"); a model theory has none.
void job_check_orbital_theory(const char* task) {
  int32_t orbitals = run_state.master ? rec_exists("scf_data") : 0;
  msg_transfer(&orbitals, 1, 1, 0, 'b');
  if (orbitals != 0) return;
  if (run_state.master) {
    char theory[64] = {};
    rec_read("theory", 0, theory, sizeof theory);
    theory[sizeof theory - 1] = '\0';
    std::printf("\n task %s: theory %s has no orbitals (choose an electronic-structure theory such as HF)\n",
                task, theory);
  }
  run_fatal_stop();
}

// The task name of record "task" on every node (empty without the record).
void read_task_name(char (&name)[64]) {
  std::memset(name, 0, sizeof name);
  if (run_state.master && rec_exists("task")) rec_read("task", 0, name, sizeof name);
  msg_transfer(name, sizeof name, 0, 0, 'b');
  name[sizeof name - 1] = '\0';
}

}  // namespace

bool job_task_is(const char* name) {
  char task[64];
  read_task_name(task);
  return std::strcmp(task, name) == 0;
}

void job_run_task() {
  job_read_control_group();

  char name[64];
  read_task_name(name);

  const JobTask* task = job_find_task(name);
  // A task that this build cannot run stops before the set-up reads and
  // prints the molecule.
  if (task != nullptr && task->handler == nullptr)
    job_stop_unavailable("task", task->name, task->missing);
  if (task != nullptr && !task->set_up) {
    run_task(*task);
    return;
  }
  // A name that matches no task is a typing error: it stops before the
  // set-up instead of ending normally with nothing computed.
  const bool test = std::strncmp(name, "TEST", 4) == 0;
  if (task == nullptr && !test) {
    if (run_state.master) std::printf("\n unknown task %s\n", name[0] != '\0' ? name : "(empty name)");
    run_fatal_stop();
  }
  // Theories that compute no energy refuse the other tasks before any work.
  char theory[64] = {};
  if (run_state.master) rec_read("theory", 0, theory, sizeof theory);
  msg_transfer(theory, sizeof theory, 0, 0, 'b');
  theory[sizeof theory - 1] = '\0';
  nddo_check_task(name, theory);
  job_set_up();
  if (task != nullptr && task->handler == guess_initial_orbitals) job_check_orbital_theory(task->name);
  if (task != nullptr) {
    run_task(*task);
  } else {
    job_run_test_task(name);
  }
}

}  // namespace kelvane
