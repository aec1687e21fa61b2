// The method table of the spin-orbital engine ("S_" theories).
#include <cstring>

#include "generated/drivers/cis.h"
#include "generated/drivers/drivers_cc2.h"
#include "generated/drivers/drivers_s_ccsd.h"
#include "generated/drivers/mp2.h"
#include "generated/drivers/mp4t.h"
#include "generated/drivers/open_shell_doubles.h"
#include "generated/higher_drivers/ccsdsd.h"
#include "generated/higher_drivers/ccsdsdi.h"
#include "generated/drivers/perturbation.h"
#include "generated/higher_drivers/ccsdt.h"
#include "generated/higher_drivers/cis2.h"
#include "generated/higher_drivers/cis2dt.h"
#include "generated/higher_drivers/cis2i.h"
#include "generated/higher_drivers/cids.h"
#include "generated/higher_drivers/cis3.h"
#include "generated/higher_drivers/cisdsd.h"
#include "generated/higher_drivers/ciss.h"
#include "generated/higher_drivers/cissd.h"
#include "generated/higher_drivers/cisd.h"
#include "generated/higher_drivers/cisd_states.h"
#include "generated/higher_drivers/cisdt.h"
#include "generated/higher_drivers/cisdi.h"
#include "generated/higher_drivers/cisdtq.h"
#include "generated/setup/method_table.h"
#include "generated/setup/method_table_run.h"

namespace kelvane {

namespace {

void run_mp2(const GenSpinOrbitalArgs& a) {
  gen_s_mp2(a.rec[kSFoo], a.rec[kSFvv], a.rec[kSRvvoo], a.no, a.nv);
}

void run_mp4t(const GenSpinOrbitalArgs& a) {
  gen_s_mp4t(a.rec[kSFoo], a.rec[kSFvv], a.rec[kSRoooo], a.rec[kSRvooo], a.rec[kSRvovo], a.rec[kSRvvoo],
             a.rec[kSRvvvo], a.rec[kSRvvvv], a.energy, a.no, a.nv);
}

void run_cis(const GenSpinOrbitalArgs& a) {
  gen_s_cis(a.rec[kSFoo], a.rec[kSFvv], a.rec[kSRvovo], a.energy, a.no, a.nv, a.ne, a.ie);
}

// The Fock blocks and the vooo, vvoo, vovo and vvvo integrals; NE passed on.
template <void (*driver)(const char* const[7], int32_t, int32_t, int32_t)>
void run_seven_blocks(const GenSpinOrbitalArgs& a) {
  const char* const blocks[7] = {a.rec[kSFoo],   a.rec[kSFvo],   a.rec[kSFvv],  a.rec[kSRvooo],
                                 a.rec[kSRvvoo], a.rec[kSRvovo], a.rec[kSRvvvo]};
  driver(blocks, a.no, a.nv, a.ne);
}

// The nine Fock and integral records in the drivers' order.
template <void (*driver)(const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                         const char*, const char*, double*, int32_t, int32_t)>
void run_nine_blocks(const GenSpinOrbitalArgs& a) {
  const char* const* r = a.rec;
  driver(r[kSFoo], r[kSFvo], r[kSFvv], r[kSRoooo], r[kSRvooo], r[kSRvvoo], r[kSRvovo], r[kSRvvvo], r[kSRvvvv],
         a.energy, a.no, a.nv);
}

void run_cis3(const GenSpinOrbitalArgs& a) { gen_s_cis3(&a.rec[kSFoo], a.energy, a.no, a.nv, a.ie); }

// The excited states less the ground state.
void run_ciss(const GenSpinOrbitalArgs& a) { gen_s_ciss(&a.rec[kSFoo], a.no, a.nv, a.ne - 1); }

// Root IE of the NE states is the energy.
void run_cissd(const GenSpinOrbitalArgs& a) { gen_s_cissd(&a.rec[kSFoo], a.energy, a.no, a.nv, a.ne, a.ie); }
void run_cissd_n8(const GenSpinOrbitalArgs& a) { gen_s_cissd_n8(&a.rec[kSFoo], a.energy, a.no, a.nv, a.ne, a.ie); }
void run_cissd1(const GenSpinOrbitalArgs& a) { gen_s_cissd1(&a.rec[kSFoo], a.energy, a.no, a.nv, a.ne, a.ie); }

void run_cids(const GenSpinOrbitalArgs& a) { gen_s_cids(&a.rec[kSFoo], a.no, a.nv, a.ne); }

// Without (flag 0) or with (flag 1) the quadruple-excitation terms; root IE
// of the NE states.
template <void (*driver)(const char* const*, double*, int32_t, int32_t, int32_t, int32_t, int32_t), int32_t flag>
void run_cisdsd(const GenSpinOrbitalArgs& a) {
  driver(&a.rec[kSFoo], a.energy, a.no, a.nv, flag, a.ne, a.ie);
}

void run_cid(const GenSpinOrbitalArgs& a) {
  gen_s_cid(a.rec[kSFoo], a.rec[kSFvv], a.rec[kSRoooo], a.rec[kSRvvoo], a.rec[kSRvovo], a.rec[kSRvvvv],
            a.rec[kSDoo], a.rec[kSDvv], a.rec[kSPoooo], a.rec[kSPvvoo], a.rec[kSPvovo], a.rec[kSPvvvv], a.energy,
            a.no, a.nv);
}

void run_ccd(const GenSpinOrbitalArgs& a) {
  gen_s_ccd(a.rec[kSFoo], a.rec[kSFvv], a.rec[kSRoooo], a.rec[kSRvvoo], a.rec[kSRvovo], a.rec[kSRvvvv],
            a.rec[kSDoo], a.rec[kSDvv], a.rec[kSPoooo], a.rec[kSPvvoo], a.rec[kSPvovo], a.rec[kSPvvvv], a.energy,
            a.no, a.nv);
}

void run_ccd_n8(const GenSpinOrbitalArgs& a) {
  gen_s_ccd_n8(a.rec[kSFoo], a.rec[kSFvv], a.rec[kSRoooo], a.rec[kSRvvoo], a.rec[kSRvovo], a.rec[kSRvvvv],
               a.energy, a.no, a.nv);
}

void run_cidd(const GenSpinOrbitalArgs& a) {
  gen_s_cidd(a.rec[kSFoo], a.rec[kSFvv], a.rec[kSRoooo], a.rec[kSRvvoo], a.rec[kSRvovo], a.rec[kSRvvvv], a.energy,
             a.no, a.nv);
}

void run_cidd_n10(const GenSpinOrbitalArgs& a) {
  gen_s_cidd_n10(a.rec[kSFoo], a.rec[kSFvv], a.rec[kSRoooo], a.rec[kSRvvoo], a.rec[kSRvovo], a.rec[kSRvvvv],
                 a.energy, a.no, a.nv);
}

// CCSD amplitudes, then the multiplier and density stage on the records
// the first stage wrote.
void run_ccsd(const GenSpinOrbitalArgs& a) {
  const char* const* r = a.rec;
  gen_s_ccsd(r + kSFoo, r[kSTvo], r[kSTvvoo], a.energy, a.no, a.nv);
  gen_s_ccsd_lambda(r + kSFoo, r[kSTvo], r[kSTvvoo], r[kSZvo], r[kSZvvoo], r + kSDoo, a.no, a.nv);
}

// The Jacobi form and its test lines, then its multiplier and density stage.
void run_ccsd_2(const GenSpinOrbitalArgs& a) {
  const char* const* r = a.rec;
  gen_s_ccsd_2(r + kSFoo, r[kSTvo], r[kSTvvoo], a.energy, a.no, a.nv);
  gen_s_ccsd_2_lambda(r + kSFoo, r[kSTvo], r[kSTvvoo], r[kSZvo], r[kSZvvoo], r + kSDoo, a.no, a.nv);
}

// The excited states solve their own ground state and only print.
void run_ccsdsd(const GenSpinOrbitalArgs& a) { gen_s_ccsdsd(a.rec + kSFoo, a.no, a.nv, a.ne, a.ie); }
// The front end has checked that the pool holds the explicit quadruples.
void run_ccsdsd_n8(const GenSpinOrbitalArgs& a) { gen_s_ccsdsd_n8(a.rec + kSFoo, a.no, a.nv, a.ne, a.ie); }

// The CCSD_2 ground state, whose amplitude records the ionised states read;
// state IE above 0 stores the energy of ionised state IE.
void run_ccsdsdi(const GenSpinOrbitalArgs& a) {
  run_ccsd_2(a);
  gen_s_ccsdsdi(a.rec + kSFoo, a.rec[kSTvo], a.rec[kSTvvoo], a.energy, a.no, a.nv, a.ne, a.ie);
}

// The same ionised states through the coefficients of exp(T) R written out.
void run_ccsdsdi_n7(const GenSpinOrbitalArgs& a) {
  run_ccsd_2(a);
  gen_s_ccsdsdi_n7(a.rec + kSFoo, a.rec[kSTvo], a.rec[kSTvvoo], a.energy, a.no, a.nv, a.ne, a.ie);
}

// One pass through explicit quadruples; the front end has checked that the
// pool holds them.
void run_ccsd_n8(const GenSpinOrbitalArgs& a) {
  gen_s_ccsd_n8(a.rec + kSFoo, a.rec + kSDoo, a.energy, a.no, a.nv);
}

// CC2 ground state, then with a state above 0 its excitation energy.
void run_cc2(const GenSpinOrbitalArgs& a) {
  gen_s_cc2(a.rec + kSFoo, a.rec[kSTvo], a.rec[kSTvvoo], a.energy, a.no, a.nv);
  // "state=k" above 0 follows CIS root k - 1 (the front end refuses k above
  // the singles count).
  if (a.ie > 0) gen_s_cc2_response(a.rec + kSFoo, a.rec[kSTvo], a.rec[kSTvvoo], a.energy, a.ie - 1, a.no, a.nv);
}
void run_cisd(const GenSpinOrbitalArgs& a) {
  gen_s_cisd(&a.rec[kSFoo], &a.rec[kSDoo], a.energy, a.no, a.nv);
}

// Several states: root IE of the last diagonalisation is the energy.
void run_cisd_states(const GenSpinOrbitalArgs& a) {
  gen_s_cisd_states(&a.rec[kSFoo], a.energy, a.no, a.nv, a.ne, a.ie);
}

void run_ccsdt(const GenSpinOrbitalArgs& a) { gen_s_ccsdt(&a.rec[kSFoo], a.energy, a.no, a.nv, a.noa, a.nva); }
void run_ccsdt_n9(const GenSpinOrbitalArgs& a) {
  gen_s_ccsdt_n9(&a.rec[kSFoo], a.energy, a.no, a.nv, a.noa, a.nva);
}
void run_cisdt1(const GenSpinOrbitalArgs& a) { gen_s_cisdt1(&a.rec[kSFoo], a.energy, a.no, a.nv); }
void run_cisdt(const GenSpinOrbitalArgs& a) { gen_s_cisdt(&a.rec[kSFoo], a.energy, a.no, a.nv, a.ne, a.ie); }
void run_cisdtq(const GenSpinOrbitalArgs& a) { gen_s_cisdtq(&a.rec[kSFoo], a.energy, a.no, a.nv, a.ne, a.ie); }
void run_ci12345(const GenSpinOrbitalArgs& a) { gen_s_ci12345(&a.rec[kSFoo], a.energy, a.no, a.nv, a.ne, a.ie); }
void run_cisdi(const GenSpinOrbitalArgs& a) { gen_s_cisdi(&a.rec[kSFoo], a.energy, a.no, a.nv, a.ne, a.ie); }
void run_cisdti(const GenSpinOrbitalArgs& a) { gen_s_cisdti(&a.rec[kSFoo], a.energy, a.no, a.nv, a.ne, a.ie); }
void run_cisdtqi(const GenSpinOrbitalArgs& a) { gen_s_cisdtqi(&a.rec[kSFoo], a.energy, a.no, a.nv, a.ne, a.ie); }

constexpr GenRowKind kE = GenRowKind::kStoresEnergy;
constexpr GenRowKind kA = GenRowKind::kAnalysis;
constexpr GenRowCondition kAny = GenRowCondition::kAlways;

// Every row of the table in its order of comparison. The mark follows the
// drivers: a row stores an energy when one of its drivers receives the
// energy cell.
constexpr GenSpinOrbitalRow kRows[] = {
    {"MP2", kAny, kA, run_mp2},
    {"CIS", kAny, kE, run_cis},
    {"CID", kAny, kE, run_cid},
    {"CISD", GenRowCondition::kOneState, kE, run_cisd},
    {"CISD", GenRowCondition::kSeveralStates, kE, run_cisd_states},
    {"MP4_N8", kAny, kE, run_nine_blocks<gen_s_mp4_n8>},
    {"MP4", kAny, kE, run_nine_blocks<gen_s_mp4>},
    {"MP4T", kAny, kA, run_mp4t},
    {"CCD", kAny, kE, run_ccd},
    {"CCD_N8", kAny, kE, run_ccd_n8},
    {"CCSD_2", kAny, kE, run_ccsd_2},
    {"CCSD", kAny, kE, run_ccsd},
    {"CC2", kAny, kE, run_cc2},
    {"CCSD_N8", kAny, kE, run_ccsd_n8},
    {"CIS2", kAny, kA, run_seven_blocks<gen_s_cis2>},
    {"CIS2I", kAny, kA, run_seven_blocks<gen_s_cis2i>},
    {"CIS3", kAny, kE, run_cis3},
    {"CIS2DT", kAny, kA, run_seven_blocks<gen_s_cis2dt>},
    {"CISDT1", kAny, kE, run_cisdt1},
    {"CISDT", kAny, kE, run_cisdt},
    {"CISDTQ", kAny, kE, run_cisdtq},
    {"CI12345", kAny, kE, run_ci12345},
    {"CIDD_N10", kAny, kE, run_cidd_n10},
    {"CIDD", kAny, kE, run_cidd},
    {"CCSDT", kAny, kE, run_ccsdt},
    {"CCSDT_N9", kAny, kE, run_ccsdt_n9},
    {"CISS", kAny, kA, run_ciss},
    {"CISSD_N8", kAny, kE, run_cissd_n8},
    {"CISSD", kAny, kE, run_cissd},
    {"CISSD1", kAny, kE, run_cissd1},
    {"CIDS", kAny, kA, run_cids},
    {"CISDSD_T", kAny, kE, run_cisdsd<gen_s_cisdsd, 0>},
    {"CISDSD_T_N10", kAny, kE, run_cisdsd<gen_s_cisdsd_n10, 0>},
    {"CISDSD_T_P", kAny, kE, run_cisdsd<gen_s_cisdsd_p, 0>},
    {"CISDSD_N10", kAny, kE, run_cisdsd<gen_s_cisdsd_n10, 1>},
    {"CISDSD", kAny, kE, run_cisdsd<gen_s_cisdsd, 1>},
    {"CISDSD_P", kAny, kE, run_cisdsd<gen_s_cisdsd_p, 1>},
    {"CCSDSD_N8", kAny, kA, run_ccsdsd_n8},
    {"CCSDSD", kAny, kA, run_ccsdsd},
    // The CCSD_2 ground state stores its energy; a selected ionised state
    // above 0 replaces it with its own.
    {"CCSDSDI_N7", kAny, kE, run_ccsdsdi_n7},
    {"CCSDSDI", kAny, kE, run_ccsdsdi},
    {"CISDI", kAny, kE, run_cisdi},
    {"CISDTI", kAny, kE, run_cisdti},
    {"CISDTQI", kAny, kE, run_cisdtqi},
};
constexpr int32_t kRowCount = sizeof kRows / sizeof kRows[0];

bool condition_holds(GenRowCondition c, int32_t ne) {
  switch (c) {
    case GenRowCondition::kAlways: return true;
    case GenRowCondition::kOneState: return ne == 1;
    case GenRowCondition::kSeveralStates: return ne != 1;
  }
  return false;
}

}  // namespace

const GenSpinOrbitalRow* gen_spin_orbital_rows(int32_t* count) {
  *count = kRowCount;
  return kRows;
}

const GenSpinOrbitalRow* gen_find_spin_orbital_row(const char* method, int32_t ne) {
  for (const GenSpinOrbitalRow& row : kRows)
    if (std::strcmp(row.method, method) == 0 && condition_holds(row.condition, ne)) return &row;
  return nullptr;
}

void gen_dispatch_spin_orbital(const GenSpinOrbitalArgs& args, const char* method) {
  gen_run_table_row(gen_find_spin_orbital_row(method, args.ne), args, "S_", method);
}

}  // namespace kelvane
