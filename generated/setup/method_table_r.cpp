// The method table of the closed-shell engine ("R_" theories).
#include "generated/drivers/cis.h"
#include "generated/drivers/mp2.h"
#include "generated/higher_drivers/cisd.h"
#include "generated/higher_drivers/cisdt.h"
#include "generated/setup/method_table.h"
#include "generated/setup/method_table_run.h"

namespace kelvane {

namespace {

void run_mp2(const GenRestrictedArgs& a) {
  gen_r_mp2(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRRvvoo], a.rec[kRDoo], a.rec[kRDvv], a.rec[kRPvvoo], a.energy,
            a.no, a.nv);
}

// "state=k" selects root k - 1 (the front end refuses k = 0).
void run_cis(const GenRestrictedArgs& a) {
  gen_r_cis(a.rec[kRFoo], a.rec[kRFvv], a.rec[kRRvovo], a.rec[kRRvvoo], a.rec[kRDoo], a.rec[kRDvv],
            a.rec[kRPvovo], a.rec[kRPvvoo], a.energy, a.no, a.nv, a.istate - 1);
}

// The nine Fock and integral records in the drivers' order.
struct Blocks9 {
  const char* name[9];
  explicit Blocks9(const GenRestrictedArgs& a)
      : name{a.rec[kRFoo],   a.rec[kRFvo],   a.rec[kRFvv],   a.rec[kRRoooo], a.rec[kRRvooo],
             a.rec[kRRvvoo], a.rec[kRRvovo], a.rec[kRRvvvo], a.rec[kRRvvvv]} {}
};

void run_cisd(const GenRestrictedArgs& a) { gen_r_cisd(Blocks9(a).name, &a.rec[kRDoo], a.energy, a.no, a.nv); }

void run_cisdt(const GenRestrictedArgs& a) {
  gen_r_cisdt(Blocks9(a).name, &a.rec[kRDoo], a.energy, a.no, a.nv, a.nstates, a.istate);
}

constexpr GenRowKind kE = GenRowKind::kStoresEnergy;
constexpr GenRowKind kA = GenRowKind::kAnalysis;
constexpr GenRowCondition kAny = GenRowCondition::kAlways;

constexpr GenRestrictedRow kRows[] = {
    {"HCIS", kAny, kA, nullptr},
    {"MP2", kAny, kE, run_mp2},
    {"LMP2", kAny, kA, nullptr},
    {"OLMP2", kAny, kE, nullptr},
    {"POOOO", kAny, kA, nullptr},
    {"POOOO_L", kAny, kA, nullptr},
    {"MP2_DIAG", kAny, kE, nullptr},
    {"MP2_DIAG_L", kAny, kE, nullptr},
    {"MMP2", kAny, kE, nullptr},
    {"MMP2J", kAny, kE, nullptr},
    {"MMP2(CCD)", kAny, kE, nullptr},
    {"MMP2C(CCD)", kAny, kE, nullptr},
    {"CIS", kAny, kE, run_cis},
    {"CIS2", kAny, kE, nullptr},
    {"CIS3", kAny, kE, nullptr},
    {"CIS3_N8", kAny, kE, nullptr},
    {"CIS2DT", kAny, kE, nullptr},
    {"CC2", kAny, kE, nullptr},
    {"MP3", kAny, kE, nullptr},
    {"CID", kAny, kE, nullptr},
    {"CID_MM", kAny, kE, nullptr},
    {"MP4DQ", kAny, kE, nullptr},
    {"MP4SDQ", kAny, kE, nullptr},
    {"PT4SDQ_V", kAny, kE, nullptr},
    {"CCD1", kAny, kE, nullptr},
    {"CCD", kAny, kE, nullptr},
    {"CCD_MM", kAny, kE, nullptr},
    {"SCCD", kAny, kE, nullptr},
    {"CCD4S", kAny, kE, nullptr},
    {"CISD", kAny, kE, run_cisd},
    {"CISDT", kAny, kE, run_cisdt},
    {"CISDI", kAny, kE, nullptr},
    {"CISDSD_T", kAny, kA, nullptr},
    {"MP4", kAny, kE, nullptr},
    {"QCISD", kAny, kE, nullptr},
    {"VQCISD", kAny, kE, nullptr},
    {"CCSD", kAny, kE, nullptr},
    {"CCSD_1", kAny, kE, nullptr},
    {"CCSDSD", kAny, kE, nullptr},
    {"CCSDSDI", kAny, kE, nullptr},
    {"VCCSD", kAny, kE, nullptr},
    {"SCCSD", kAny, kE, nullptr},
};
constexpr int32_t kRowCount = sizeof kRows / sizeof kRows[0];

}  // namespace

const GenRestrictedRow* gen_restricted_rows(int32_t* count) {
  *count = kRowCount;
  return kRows;
}

const GenRestrictedRow* gen_find_restricted_row(const char* method) {
  return gen_find_row_by_name(kRows, kRowCount, method);
}

void gen_dispatch_restricted(const GenRestrictedArgs& args, const char* method) {
  gen_run_table_row(gen_find_restricted_row(method), args, "R_", method);
}

}  // namespace kelvane
