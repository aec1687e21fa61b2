// The model theories' family of the dispatch: the theories that compute
// their energy and derivatives without the electronic-structure dispatchers
// (NONE, SCRIPT, FREP, H0, 6-12, the force fields MMA, MM and MM0, the QM
// models and the NDDO theories), each with its handler and print rule.
#include <cstdint>
#include <cstring>

#include "geometry/frep/frep.h"
#include "geometry/model_hessian.h"
#include "job/dispatch_rows.h"
#include "job/engine.h"
#include "mm/mm0.h"
#include "mm/mm_engine.h"
#include "mm/mma.h"
#include "nddo/engine_nddo1.h"
#include "nddo/nddo_theory.h"
#include "qmmodel/driver.h"
#include "runtime/runtime.h"

namespace kelvane::dispatch {

namespace {

// Theory "NONE" computes nothing: the energy, gradient and Hessian are those
// given with the input ("energy" group, zero when none). They are kept at the
// first evaluation and put back before every later one, so that the restraint
// terms of an evaluation never add onto those of the previous one.
void run_nothing(int32_t, int32_t) {
  if (!run_state.master) return;
  int32_t natom = 0;
  rec_read("Natom", 0, &natom, 4);
  const int64_t n3 = 3 * static_cast<int64_t>(natom);
  const int64_t packed = n3 * (n3 + 1) / 2;
  double* base = mem_take<double>(1 + n3 + packed);
  if (!rec_exists("NoneBase")) {
    rec_read("Energy", 0, base, 8);
    rec_read("Gradient", 0, base + 1, 8 * n3);
    rec_write("NoneBase", 0, base, 8 * (1 + n3));
    if (rec_exists("Hessian")) {
      rec_read("Hessian", 0, base, 8 * packed);
      rec_write("NoneBaseH", 0, base, 8 * packed);
    }
  } else {
    rec_read("NoneBase", 0, base, 8 * (1 + n3));
    rec_write("Energy", 0, base, 8);
    rec_write("Gradient", 0, base + 1, 8 * n3);
    if (rec_exists("NoneBaseH")) {
      rec_read("NoneBaseH", 0, base, 8 * packed);
      rec_write("Hessian", 0, base, 8 * packed);
    }
  }
  mem_release(base);
}
void run_outside_program(int32_t level, int32_t) { job_energy_external_program(level); }
void run_model_hessian(int32_t, int32_t) { opt_theory_h0("Energy", "Gradient", "Hessian", "Molecule"); }
void run_pair_model(int32_t level, int32_t) {
  // The pair model has energies and gradients only.
  if (level >= 2) job_stop_unavailable("theory", "6-12", "the Hessian of the pair model (task=hessian differentiates gradients)");
  opt_theory_6_12("Energy", "Gradient", "Molecule");
}
void run_mma(int32_t level, int32_t) { mm_evaluate_mma("Energy", "Gradient", "Molecule", level); }
void run_mm0(int32_t level, int32_t) { mm0_run_theory(level, 0); }
void run_mm_serial(int32_t level, int32_t) { mm_evaluate(level, 0); }
void run_mm_parallel(int32_t level, int32_t) { mm_evaluate(level, 1); }
void run_frep(int32_t level, int32_t) {
  frep_evaluate("Energy", "Gradient", "Hessian", "Molecule", "frep", level);
}
void run_mm0_n2(int32_t level, int32_t) { mm0_run_theory(level, 2); }
void run_qm(int32_t level, int32_t count) { qm_run_theory(level, 0, count); }
void run_qm_n2(int32_t level, int32_t count) { qm_run_theory(level, 2, count); }
void run_qm_n3(int32_t level, int32_t count) { qm_run_theory(level, 3, count); }
void run_nddo1(int32_t level, int32_t) { nddo_energy_gradient_nddo1(level); }
void run_nddo(int32_t, int32_t) { nddo_energy_gradient(0); }
void run_nddo_n1(int32_t, int32_t) { nddo_energy_gradient(1); }

constexpr const char* kMechanics = "molecular mechanics";

// The model theories in the order of the tests; every other name is an
// electronic-structure theory.
constexpr ModelTheory kModelTheories[] = {
    {"NONE", run_nothing, PrintRule::kWhenOn, nullptr},
    {"SCRIPT", run_outside_program, PrintRule::kAlways, nullptr},
    {"FREP", run_frep, PrintRule::kNever, nullptr},
    {"H0", run_model_hessian, PrintRule::kWhenOn, nullptr},
    {"6-12", run_pair_model, PrintRule::kWhenOn, nullptr},
    {"MMA", run_mma, PrintRule::kWhenOn, nullptr},
    {"MM_1", run_mm_serial, PrintRule::kWhenOn, nullptr},
    {"MM", run_mm_parallel, PrintRule::kWhenOn, nullptr},
    {"MM0", run_mm0, PrintRule::kWhenOn, nullptr},
    {"MM0_N2", run_mm0_n2, PrintRule::kWhenOn, nullptr},
    {"QM", run_qm, PrintRule::kUnlessOff, nullptr},
    {"QM_N3", run_qm_n3, PrintRule::kWhenOn, nullptr},
    {"QM_N2", run_qm_n2, PrintRule::kWhenOn, nullptr},
    {"NDDO1", run_nddo1, PrintRule::kAlways, nullptr},
    {"NDDO", run_nddo, PrintRule::kAlways, nullptr},
    {"NDDO_N1", run_nddo_n1, PrintRule::kNever, nullptr},
};

}  // namespace

const ModelTheory* find_model_theory(const char* name) {
  for (const ModelTheory& theory : kModelTheories)
    if (std::strcmp(theory.name, name) == 0) return &theory;
  return nullptr;
}

}  // namespace kelvane::dispatch
