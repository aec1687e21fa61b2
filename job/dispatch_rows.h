// The rows of the method dispatcher, shared by the files of the theory
// families and the dispatcher that walks their tables: the HF and MCSCF
// stages (dispatch_scf.cpp), the correlated methods (dispatch_correlated.cpp),
// the generated engines (dispatch_generated.cpp) and the model theories
// (dispatch_models.cpp). Internal to job/.
#pragma once

#include <cstdint>

#include "job/dispatcher.h"

namespace kelvane::dispatch {

// A step of the dispatcher that belongs to another part of the program: its
// routine (null while that part is not in this build) and what is missing.
struct MethodHandler {
  void (*run)(MethodRun& run);
  const char* missing;
};

enum class RowCondition : int32_t {
  kAlways,
  kClosedShell,      // closed_shell
  kUnrestricted,     // restrict = 0
  kRestricted,       // restrict nonzero
  kDirect,           // "direct" nonzero
  kDirectClosed,     // "direct" nonzero and closed_shell
  kDirectNotClosed,  // "direct" nonzero, not closed_shell
  kStored,           // "direct" 0
};

// One row of the correlation chain: its test on the name (an exact name, a
// list or a prefix), its condition, its routine and the energy rule.
struct CorrelationRow {
  const char* name;           // exact name or prefix; null: the list test
  bool (*list)(const char*);  // list test, or null
  bool prefix;
  RowCondition condition;
  EnergyRule rule;
  MethodHandler handler;
  bool reports_density = false;  // the correlated density is reported after the routine
  bool ends_run = false;         // the routine ends the process (or the run) itself
};

// One family's rows in the order of their tests, and the stops the family
// makes for the row that holds before its routine is checked (null: none).
struct CorrelationRowTable {
  const CorrelationRow* rows;
  int32_t count;
  void (*check)(const CorrelationRow& row, const MethodRun& run);
};

// ---------------------------------------------------------------- HF and MCSCF
// Methods whose result is the SCF stage itself.
bool is_scf_method(const char* t);
// The SCF stage class of a name (kScfStage...).
int32_t scf_class_of(const char* t);
// The orbital classes and integrals that HF2 needs; stops otherwise.
void check_hf2(const MethodRun& r);
// The SCF stage of the evaluation, with the stops the stage makes itself.
const MethodHandler& scf_stage_handler(const MethodRun& r);
// The analytic second derivatives of the evaluation (level 2), or the stop
// that names what is missing: Hartree-Fock alone has them here.
const MethodHandler& hessian_handler(const MethodRun& r);

// ---------------------------------------------------------------- correlated methods
extern const CorrelationRowTable kCorrelatedRows;
// Closed-shell amplitude methods (their relaxed densities feed the gradient).
bool is_closed_amplitude_method(const char* t);
// Whether the open-shell amplitude routine of the name leaves relaxed densities.
bool open_amplitude_density(const MethodRun& r);
// The excitation level of a name "CI(n)"; -1 unless n is a whole number closed by ")".
int32_t ci_level_of(const char* t);

// ---------------------------------------------------------------- generated engines
extern const CorrelationRowTable kGeneratedRows;

// ---------------------------------------------------------------- model theories
// When the energy block follows an evaluation, by the "ENERGY" print option.
enum class PrintRule { kAlways, kWhenOn, kUnlessOff, kNever };

// A model theory: an exact name, its handler (null while the subsystem that
// computes it is not part of this build, with what is missing), and its print
// rule. The handler receives the level and the evaluation count.
struct ModelTheory {
  const char* name;
  void (*handler)(int32_t level, int32_t count);
  PrintRule print;
  const char* missing;
};

// The model theory of this exact name; null for an electronic-structure name.
const ModelTheory* find_model_theory(const char* name);

}  // namespace kelvane::dispatch
