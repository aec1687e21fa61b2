// The method table of the unrestricted engine ("U_" theories).
#include <algorithm>

#include "generated/drivers/cis.h"
#include "generated/drivers/mp2.h"
#include "generated/drivers/open_shell_doubles.h"
#include "generated/drivers/drivers_u_ccsd.h"
#include "generated/higher_drivers/ccsdsd.h"
#include "generated/higher_drivers/ccsdsdi.h"
#include "generated/drivers/perturbation.h"
#include "generated/higher_drivers/cis2.h"
#include "generated/higher_drivers/cis2dt.h"
#include "generated/higher_drivers/cisd_states.h"
#include "generated/higher_drivers/cisdi.h"
#include "generated/setup/front_internal.h"
#include "generated/setup/method_table.h"
#include "generated/setup/method_table_run.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// "CISM": spin-flip CIS over the alpha occupied and beta virtual blocks;
// stores the excitation energy of the selected root.
void run_cism(const GenUnrestrictedArgs& a) {
  gen_u_cism("ci_Fooa", "ci_Fvvb", "ci_Rvovoba", "ci_Dooa", "ci_Dvvb", "ci_Pvovoba", a.energy, a.noa, a.nvb,
             a.nstates, a.state);
}

// "MP2_DIAG": the spin-block MP2 energies and the spectrum of the alpha
// same-spin amplitudes.
void run_mp2_diag(const GenUnrestrictedArgs& a) {
  gen_u_mp2_diag(a.f6[0], a.f6[1], a.f6[4], a.f6[5], a.r21[7], a.r21[8], a.r21[9], a.noa, a.nob, a.nva, a.nvb);
}

// "MP2": the MP2 energy and CIS excitations that the front end prints
// before every method are the whole result.
void run_preamble_only(const GenUnrestrictedArgs&) {}

// CID and CCD read the Fock diagonal blocks and the oooo, vvoo, vovo and
// vvvv integrals, and write the density records of the same shapes.
void run_doubles(const GenUnrestrictedArgs& a,
                 void (*driver)(const char* const*, const char* const*, double*, int32_t, int32_t, int32_t, int32_t)) {
  const int r[13] = {0, 1, 2, 7, 8, 9, 10, 11, 12, 13, 18, 19, 20};
  const char* in[17] = {a.f6[0], a.f6[1], a.f6[4], a.f6[5]};
  const char* out[17] = {a.d6[0], a.d6[1], a.d6[4], a.d6[5]};
  for (int k = 0; k < 13; ++k) {
    in[4 + k] = a.r21[r[k]];
    out[4 + k] = a.p21[r[k]];
  }
  driver(in, out, a.energy, a.noa, a.nob, a.nva, a.nvb);
  // These methods have no singles: their Dvo, Pvooo and Pvvvo blocks are
  // zero. Write them so, or the records keep whatever an earlier run left.
  const char* zero[10] = {a.d6[2], a.d6[3]};
  for (int k = 0; k < 4; ++k) zero[2 + k] = a.p21[3 + k], zero[6 + k] = a.p21[14 + k];
  int64_t most = 0;
  for (const char* name : zero) most = std::max(most, gen_unrestricted_record_doubles(name, a.noa, a.nob, a.nva, a.nvb));
  double* zeros = mem_take(most);
  vec_fill(zeros, 0.0, most);
  for (const char* name : zero)
    rec_write(name, 0, zeros, 8 * gen_unrestricted_record_doubles(name, a.noa, a.nob, a.nva, a.nvb));
  mem_release(zeros);
}

void run_cid(const GenUnrestrictedArgs& a) { run_doubles(a, gen_u_cid); }
void run_cidab(const GenUnrestrictedArgs& a) { run_doubles(a, gen_u_cidab); }
void run_ccd(const GenUnrestrictedArgs& a) { run_doubles(a, gen_u_ccd); }
void run_ccdab(const GenUnrestrictedArgs& a) { run_doubles(a, gen_u_ccdab); }
void run_ccdaa(const GenUnrestrictedArgs& a) { run_doubles(a, gen_u_ccdaa); }

// The six Fock blocks, then the 21 two-electron blocks.
struct Blocks27 {
  const char* name[27];
  explicit Blocks27(const GenUnrestrictedArgs& a) {
    for (int k = 0; k < 6; ++k) name[k] = a.f6[k];
    for (int k = 0; k < 21; ++k) name[6 + k] = a.r21[k];
  }
};

// CCSD reads the six Fock blocks and the 21 two-electron blocks and leaves
// its amplitudes in the five amplitude records.
void run_ccsd(const GenUnrestrictedArgs& a) {
  gen_u_ccsd(Blocks27(a).name, a.t5, a.energy, a.noa, a.nob, a.nva, a.nvb);
}

// The excited states solve their own ground state; state IE above 0 stores
// the energy of excited state IE, state 0 the CCSD energy.
void run_ccsdsd(const GenUnrestrictedArgs& a) {
  gen_u_ccsdsd(Blocks27(a).name, a.energy, a.noa, a.nob, a.nva, a.nvb, a.nstates, a.state);
}

// The CCSD ground state, then the ionised states on its amplitudes; state
// IE above 0 stores the energy of ionised state IE.
void run_ccsdsdi(const GenUnrestrictedArgs& a) {
  run_ccsd(a);
  const char* blocks[24];
  for (int k = 0; k < 6; ++k) blocks[k] = a.f6[k];
  for (int k = 0; k < 18; ++k) blocks[6 + k] = a.r21[k];
  gen_u_ccsdsdi(blocks, a.t5, a.energy, a.noa, a.nob, a.nva, a.nvb, a.nstates, a.state);
}

void run_mp4(const GenUnrestrictedArgs& a) { gen_u_mp4(Blocks27(a).name, a.energy, a.noa, a.nob, a.nva, a.nvb); }

// The integral records in the drivers' order: the Fock blocks, then the 21
// two-electron blocks; the densities alike.
void run_multi_state_ci(const GenUnrestrictedArgs& a,
                        void (*driver)(const char* const*, const char* const*, double*, int32_t, int32_t, int32_t,
                                       int32_t, int32_t, int32_t)) {
  const char* blocks[27];
  const char* densities[27];
  for (int k = 0; k < 6; ++k) blocks[k] = a.f6[k], densities[k] = a.d6[k];
  for (int k = 0; k < 21; ++k) blocks[6 + k] = a.r21[k], densities[6 + k] = a.p21[k];
  driver(blocks, densities, a.energy, a.noa, a.nob, a.nva, a.nvb, a.nstates, a.state);
}

void run_cisd(const GenUnrestrictedArgs& a) { run_multi_state_ci(a, gen_u_cisd); }
void run_cisdt(const GenUnrestrictedArgs& a) { run_multi_state_ci(a, gen_u_cisdt); }

// The ionised-state CI reads the first twenty blocks of the same list.
void run_cisdi(const GenUnrestrictedArgs& a) {
  const char* blocks[20];
  const char* densities[20];
  for (int k = 0; k < 6; ++k) blocks[k] = a.f6[k], densities[k] = a.d6[k];
  for (int k = 0; k < 14; ++k) blocks[6 + k] = a.r21[k], densities[6 + k] = a.p21[k];
  gen_u_cisdi(blocks, densities, a.energy, a.noa, a.nob, a.nva, a.nvb, a.nstates, a.state);
}

// CIS(DT) and CIS2 read the Fock blocks and the vooo, vvoo, vovo and vvvo
// blocks.
struct Blocks21 {
  const char* name[21];
  explicit Blocks21(const GenUnrestrictedArgs& a) {
    for (int k = 0; k < 6; ++k) name[k] = a.f6[k];
    for (int k = 0; k < 15; ++k) name[6 + k] = a.r21[3 + k];
  }
};

void run_cis2dt(const GenUnrestrictedArgs& a) { gen_u_cis2dt(Blocks21(a).name, a.noa, a.nob, a.nva, a.nvb, a.nstates); }

void run_cis2(const GenUnrestrictedArgs& a) {
  gen_u_cis2(Blocks21(a).name, a.energy, a.noa, a.nob, a.nva, a.nvb, a.nstates, a.state);
}

constexpr GenRowKind kE = GenRowKind::kStoresEnergy;
constexpr GenRowKind kA = GenRowKind::kAnalysis;
constexpr GenRowCondition kAny = GenRowCondition::kAlways;

constexpr GenUnrestrictedRow kRows[] = {
    {"CISM", kAny, kE, run_cism},
    {"CIS2", kAny, kE, run_cis2},
    {"CID", kAny, kE, run_cid},
    {"CIDAB", kAny, kE, run_cidab},
    {"CCD", kAny, kE, run_ccd},
    {"CCDAB", kAny, kE, run_ccdab},
    {"CCDAA", kAny, kE, run_ccdaa},
    {"CISD", kAny, kE, run_cisd},
    {"CISDT", kAny, kE, run_cisdt},
    {"MP4", kAny, kE, run_mp4},
    {"CCSD", kAny, kE, run_ccsd},
    {"CCSDSD", kAny, kE, run_ccsdsd},
    {"CIS2DT", kAny, kA, run_cis2dt},
    {"CISDI", kAny, kE, run_cisdi},
    {"CCSDSDI", kAny, kE, run_ccsdsdi},
    // Handled by the front end itself: "MP2" stops after the printed MP2
    // energy and CIS excitations, "MP2_DIAG" runs its analysis before the
    // amplitude records exist.
    {"MP2", kAny, kA, run_preamble_only},
    {"MP2_DIAG", kAny, kA, run_mp2_diag},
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
