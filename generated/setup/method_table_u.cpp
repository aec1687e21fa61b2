// The method table of the unrestricted engine ("U_" theories).
#include "generated/higher_drivers/cisd_states.h"
#include "generated/setup/method_table.h"
#include "generated/setup/method_table_run.h"

namespace kelvane {

namespace {

// "MP2": the MP2 energy and CIS excitations that the front end prints
// before every method are the whole result.
void run_preamble_only(const GenUnrestrictedArgs&) {}

// The integral records in the drivers' order: the Fock blocks, then the 21
// two-electron blocks; the densities alike.
void run_cisd(const GenUnrestrictedArgs& a) {
  const char* blocks[27];
  const char* densities[27];
  for (int k = 0; k < 6; ++k) blocks[k] = a.f6[k], densities[k] = a.d6[k];
  for (int k = 0; k < 21; ++k) blocks[6 + k] = a.r21[k], densities[6 + k] = a.p21[k];
  gen_u_cisd(blocks, densities, a.energy, a.noa, a.nob, a.nva, a.nvb, a.nstates, a.state);
}

constexpr GenRowKind kE = GenRowKind::kStoresEnergy;
constexpr GenRowKind kA = GenRowKind::kAnalysis;
constexpr GenRowCondition kAny = GenRowCondition::kAlways;

constexpr GenUnrestrictedRow kRows[] = {
    {"CISM", kAny, kE, nullptr},
    {"CIS2", kAny, kE, nullptr},
    {"CID", kAny, kE, nullptr},
    {"CIDAB", kAny, kE, nullptr},
    {"CCD", kAny, kE, nullptr},
    {"CCDAB", kAny, kE, nullptr},
    {"CCDAA", kAny, kE, nullptr},
    {"CISD", kAny, kE, run_cisd},
    {"CISDT", kAny, kE, nullptr},
    {"MP4", kAny, kE, nullptr},
    {"CCSD", kAny, kE, nullptr},
    {"CCSDSD", kAny, kE, nullptr},
    {"CIS2DT", kAny, kA, nullptr},
    {"CISDI", kAny, kE, nullptr},
    {"CCSDSDI", kAny, kE, nullptr},
    // Handled by the front end itself: "MP2" stops after the printed MP2
    // energy and CIS excitations, "MP2_DIAG" runs its analysis before the
    // amplitude records exist.
    {"MP2", kAny, kA, run_preamble_only},
    {"MP2_DIAG", kAny, kA, nullptr},
};
constexpr int32_t kRowCount = sizeof kRows / sizeof kRows[0];

}  // namespace

const GenUnrestrictedRow* gen_unrestricted_rows(int32_t* count) {
  *count = kRowCount;
  return kRows;
}

const GenUnrestrictedRow* gen_find_unrestricted_row(const char* method) {
  return gen_find_row_by_name(kRows, kRowCount, method);
}

void gen_dispatch_unrestricted(const GenUnrestrictedArgs& args, const char* method) {
  gen_run_table_row(gen_find_unrestricted_row(method), args, "U_", method);
}

}  // namespace kelvane
