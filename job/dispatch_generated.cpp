// The generated engines' family of the method dispatcher: the rows of the
// correlation stage for the names of the generated spin-orbital ("S_",
// "SN_"), unrestricted ("U_", "UN_") and restricted ("RM_", "RN_", "R_")
// engines. The dispatcher walks this table after the correlated methods'.
#include "generated/setup/front_ends.h"
#include "job/dispatch_rows.h"

namespace kelvane::dispatch {

namespace {

// What the generated engines' front ends receive of one evaluation.
GenEngineRequest engine_request(const MethodRun& r) {
  GenEngineRequest q{};
  q.theory = r.theory;
  q.level = r.level;
  q.direct = r.s.direct;
  q.restricted = r.s.scf.restricted;
  q.na = r.s.scf.na;
  q.nb = r.s.scf.nb;
  q.ncore = r.s.scf.ncore;
  q.nbasis = r.s.scf.nbasis;
  q.natoms = r.s.scf.natom;
  for (int32_t k = 0; k < 3; ++k) q.state[k] = r.s.state[k];
  q.integrals = r.integrals;
  return q;
}

// "S_", "U_", "R_": the front end stores "Energy" and "Ec" itself (or ends
// the run after an analysis).
void run_generated_engine(MethodRun& r) { gen_run_engine(engine_request(r), r.escf, r.energies); }

// Before the SCF: what the front end of the name cannot run.
void check_generated_row(const CorrelationRow& row, const MethodRun& r) {
  if (row.handler.run == run_generated_engine) gen_check_engine_request(engine_request(r));
}

// The rows in the order of their tests; at most one row holds for a name.
constexpr CorrelationRow kRows[] = {
    {"S_", nullptr, true, RowCondition::kAlways, EnergyRule::kNone, {run_generated_engine, nullptr}},
    {"U_", nullptr, true, RowCondition::kAlways, EnergyRule::kNone, {run_generated_engine, nullptr}},
    {"SN_", nullptr, true, RowCondition::kAlways, EnergyRule::kNone,
     {nullptr, "orbital-optimised spin-orbital correlation"}},
    {"UN_", nullptr, true, RowCondition::kAlways, EnergyRule::kNone,
     {nullptr, "unrestricted orbital-optimised correlation"}},
    {"RM_", nullptr, true, RowCondition::kAlways, EnergyRule::kNone,
     {nullptr, "restricted orbital-optimised correlation"}, true},
    {"RN_", nullptr, true, RowCondition::kAlways, EnergyRule::kRestrictedOrbitalOptimised,
     {nullptr, "restricted orbital-optimised correlation"}},
    {"R_", nullptr, true, RowCondition::kAlways, EnergyRule::kNone, {run_generated_engine, nullptr}},
};

}  // namespace

const CorrelationRowTable kGeneratedRows = {kRows, sizeof kRows / sizeof kRows[0], check_generated_row};

}  // namespace kelvane::dispatch
