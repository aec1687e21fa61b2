// What the generated-engine front ends refuse before the SCF, one case a
// row: each stops with a message naming the theory and the reason.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "generated/setup/front_ends.h"
#include "generated/setup/front_internal.h"
#include "molecule/tests/basis_test_support.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

// Stores the task name in the "task" record as a fixed 64-byte field. The first call creates the
// record and later ones overwrite all 64 bytes, so nothing of a longer earlier name survives. Each
// test that calls this frees the record at its end.
void write_task(const char* task) {
  char name[64] = {};
  // At most 63 characters are copied into the zeroed buffer, so the last byte stays 0 and the
  // stored name is terminated whatever its length.
  std::strncpy(name, task, sizeof name - 1);
  if (!rec_exists("task")) rec_allocate("task", sizeof name);
  rec_write("task", 0, name, sizeof name);
}

// Water in a basis of 24 functions, all electrons correlated, one state.
GenEngineRequest water_front_check(const char* theory) {
  // Zero initialisation matters: what is not set below stays 0 or null, so the base request has
  // derivative level 0, no direct SCF, no frozen core and selected state 0. The rows of the
  // refusal table rely on these values and change only what they are about.
  GenEngineRequest q{};
  q.theory = theory;
  q.restricted = 1;
  // With 24 functions, 5 occupied orbitals leave 19 virtual ones. The limits expected below
  // follow: 5 x 19 = 95 closed-shell singles, 2 x 95 = 190 unrestricted ones, and 10 x 38 = 380 in
  // spin orbitals.
  q.na = q.nb = 5;
  q.nbasis = 24;
  q.natoms = 3;
  // Entry 2 is the number of states asked for, while entry 0 selects one state. The rows that set
  // them show the difference: "191 states asked for" against "state=96 selects no excited state".
  q.state[2] = 1;
  q.integrals = "VNNNN";
  return q;
}

TEST(FrontCheck, RefusalsBeforeTheScf) {
  basis_test::ensure_runtime();
  struct Case {
    const char* what;
    GenEngineRequest q;
    const char* task;
    const char* message;
  };
  // The request comes in by value, so the change touches a private copy and a row shows just its
  // difference from plain water.
  auto with = [](GenEngineRequest q, auto change) {
    change(q);
    return q;
  };
  // A message here is a fragment that must occur somewhere in the output, not the whole text.
  // Limits are tested at the first refused value: 96 where states run from 1 to 95, but 380 where
  // roots are numbered 0 to 379. Freezing all 5 orbitals, or a basis of 5 functions, makes one
  // factor of occupied times virtual zero; those rows include the line break, so they also fix
  // that the reason starts on a new line after the state message.
  const Case cases[] = {
      {"no row", water_front_check("R_CCSDT"), "ENERGY", "theory R_CCSDT: the generated closed-shell engine has no method \"CCSDT\""},
      {"silent stop of the series", water_front_check("R_PT4SDQ"), "ENERGY", "has no method \"PT4SDQ\""},
      {"lower case", water_front_check("S_mp2"), "ENERGY", "spin-orbital engine has no method \"mp2\""},
      {"no unrestricted row", water_front_check("U_CCSDT"), "ENERGY",
       "theory U_CCSDT: the generated unrestricted engine has no method \"CCSDT\""},
      {"analysis under GRADIENT", water_front_check("S_MP2"), "GRADIENT",
       "theory S_MP2: this method prints its results only and stores no energy, so it runs with task ENERGY only "
       "(the task is GRADIENT)"},
      {"U_ preamble is an analysis", water_front_check("U_MP2"), "OPTIMIZE", "runs with task ENERGY only (the task is OPTIMIZE)"},
      {"gradient", with(water_front_check("R_MP2"), [](GenEngineRequest& q) { q.level = 1; }), "GRADIENT",
       "theory R_MP2: the generated engines compute energies only: derivative level 1"},
      {"special evaluation", with(water_front_check("R_MP2"), [](GenEngineRequest& q) { q.level = -4; }), "VXC",
       "derivative level -4"},
      {"integral-direct", with(water_front_check("R_MP2"), [](GenEngineRequest& q) { q.direct = 1; q.integrals = nullptr; }),
       "ENERGY", "which an integral-direct SCF (\"direct\" 1) does not keep"},
      {"open shell", with(water_front_check("R_MP2"), [](GenEngineRequest& q) { q.nb = 4; }), "ENERGY",
       "the closed-shell engine needs a closed-shell restricted SCF"},
      {"unrestricted SCF", with(water_front_check("R_MP2"), [](GenEngineRequest& q) { q.restricted = 0; }), "ENERGY",
       "the closed-shell engine needs a closed-shell restricted SCF"},
      {"CIS state 0", water_front_check("R_CIS"), "ENERGY", "theory R_CIS: state=0 selects no excited state: state k (1 to 95)"},
      {"CIS state above the roots", with(water_front_check("R_CIS"), [](GenEngineRequest& q) { q.state[0] = 96; }), "ENERGY",
       "state=96 selects no excited state"},
      {"S_ CIS root", with(water_front_check("S_CIS"), [](GenEngineRequest& q) { q.state[0] = 380; }), "ENERGY",
       "theory S_CIS: state 380 is not a root: the spin-orbital CIS has 380 roots, state 0 to 379"},
      {"U_ CIS states", with(water_front_check("U_MP2"), [](GenEngineRequest& q) { q.state[2] = 191; }), "ENERGY",
       "191 states asked for, but the unrestricted CIS printed before every method has 190 excitations"},
      {"core above the electrons", with(water_front_check("S_CIS"), [](GenEngineRequest& q) { q.ncore = 6; }), "ENERGY",
       "the frozen core (6 orbitals, \"core\" of \"$scf\") exceeds the 5 beta electrons"},
      {"not a generated theory", water_front_check("MP2"), "ENERGY", "theory MP2: is not a theory of the generated engines"},
      {"closed-shell CC2 state", with(water_front_check("R_CC2"), [](GenEngineRequest& q) { q.state[0] = 1; }), "ENERGY",
       "theory R_CC2: state=1 asks for a CC2 excited state, which the closed-shell CC2 does not compute"},
      {"closed-shell CC2 state beyond the singles", with(water_front_check("R_CC2"), [](GenEngineRequest& q) { q.state[0] = 41; }),
       "ENERGY", "the CC2 excitation energies are built in the spin-orbital engine, theory S_CC2"},
      // Nothing to excite or ionise: the state message, then why.
      {"U_ with the whole occupied space frozen", with(water_front_check("U_CCSD"), [](GenEngineRequest& q) { q.ncore = 5; }),
       "ENERGY",
       "has 0 excitations (\"state\" of \"$control\")\n nothing is left to excite: core=5 of $scf freezes all 5 "
       "doubly occupied orbitals, so no correlated occupied orbital remains\n"},
      {"closed-shell CIS without virtuals", with(water_front_check("R_CIS"), [](GenEngineRequest& q) { q.nbasis = 5; }), "ENERGY",
       "(\"state\" of \"$control\")\n nothing is left to excite: the 5 alpha and 5 beta electrons occupy every "
       "orbital of the 5 basis functions, so no virtual orbital remains\n"},
      {"ionised CI with the whole occupied space frozen",
       with(water_front_check("S_CISDI"), [](GenEngineRequest& q) { q.ncore = 5; }), "ENERGY",
       "(\"state\" of \"$control\")\n nothing is left to ionise: core=5 of $scf freezes all 5"},
      {"closed-shell ionised CI, no hole", with(water_front_check("R_CISDI"), [](GenEngineRequest& q) { q.ncore = 5; }), "ENERGY",
       "\n nothing is left to ionise: core=5 of $scf"},
  };
  for (const Case& c : cases) {
    // The task is not part of the request, so the record has to hold this row's task before the
    // check runs.
    write_task(c.task);
    const std::string out = testing_support::fatal_output([&] { gen_check_engine_request(c.q); });
    // The label and the captured text are printed on failure, since all rows share this one line.
    EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
  }
  rec_free("task");
}

// The accepted side of the limits above: no output at all means that the check let the request
// through.
TEST(FrontCheck, RunnableRequestsPass) {
  basis_test::ensure_runtime();
  // S_MP2 and U_MP2 only print results, so they pass under ENERGY alone; the record must not hold
  // another task here.
  write_task("ENERGY");
  GenEngineRequest q = water_front_check("S_MP2");
  EXPECT_EQ(testing_support::printed([&] { gen_check_engine_request(q); }), "");
  q = water_front_check("R_CIS");
  // The last closed-shell CIS state, 5 x 19 = 95; the refusal table stops at 96.
  q.state[0] = 95;
  EXPECT_EQ(testing_support::printed([&] { gen_check_engine_request(q); }), "");
  q = water_front_check("U_MP2");
  // Exactly as many states as there are unrestricted excitations, 2 x 95 = 190; one more is
  // refused.
  q.state[2] = 190;
  EXPECT_EQ(testing_support::printed([&] { gen_check_engine_request(q); }), "");
  // A storing method runs under any task at level 0.
  write_task("SCAN");
  q = water_front_check("R_MP2");
  EXPECT_EQ(testing_support::printed([&] { gen_check_engine_request(q); }), "");
  rec_free("task");
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

// The energy rule after a storing row: a finite cell gives "Energy" and
// "Ec"; a cell the method left unset (NaN) or infinite stops the run and
// stores nothing.
TEST(FrontCheck, EnergyRuleOfAStoringRow) {
  basis_test::ensure_runtime();
  for (const char* r : {"Energy", "Ec"})
    if (!rec_exists(r)) rec_allocate(r, 8);
  // A marker that no result in this test equals, so any write to "Energy" in the failing cases
  // would show.
  const double old = -1.0;
  rec_write("Energy", 0, &old, 8);
  rec_write("Ec", 0, &old, 8);
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
    double states[2] = {bad, 0.0};
    // The cell is checked before the reference energy -76 is stored with it: after the stop
    // "Energy" must still read -1.
    const std::string out = testing_support::fatal_output([&] { gen_apply_energy_rule("R_MP2", 1, -76.0, states); });
    EXPECT_NE(out.find("theory R_MP2: the method left no finite correlation energy"), std::string::npos) << out;
    double e = 0;
    rec_read("Energy", 0, &e, 8);
    EXPECT_EQ(e, old);
  }
  double states[2] = {-0.25, 0.0};
  // The cell goes in as the correlation energy and comes back as the total: -76 + (-0.25) =
  // -76.25, while "Ec" keeps -0.25. These values are exact in binary, so the comparisons below
  // need no tolerance.
  gen_apply_energy_rule("R_CIS", 1, -76.0, states);
  double e = 0, ec = 0;
  rec_read("Energy", 0, &e, 8);
  rec_read("Ec", 0, &ec, 8);
  EXPECT_EQ(states[0], -76.25);
  EXPECT_EQ(e, -76.25);
  EXPECT_EQ(ec, -0.25);
  rec_free("Ec");
  rec_free("Energy");
}

// The operator blocks of the "MMP2" family start as block 0 of the Fock
// blocks (the closed-shell records hold four blocks); other methods leave
// them alone.
TEST(FrontCheck, OperatorBlocksOfTheMmp2FamilyStartAtTheFockBlocks) {
  basis_test::ensure_runtime();
  const int32_t no = 2, nv = 3;
  // Four blocks each, stored one after another: 4 x 4 = 16 and 4 x 9 = 36 numbers.
  std::vector<double> foo(4 * no * no), fvv(4 * nv * nv);
  // Every element is nonzero and different from the others in its array, so a copy from a wrong
  // block or a wrong offset cannot pass. Block 0 holds 0.5 to 3.5 here and -1.25 to -9.25 in the
  // virtual array.
  for (size_t k = 0; k < foo.size(); ++k) foo[k] = 0.5 + k;
  for (size_t k = 0; k < fvv.size(); ++k) fvv[k] = -1.25 - k;
  const char* names[] = {"ci_Foo", "ci_Fvv", "ci_Voo", "ci_Vvv"};
  // The operator records hold a single block each, 32 and 72 bytes, against 128 and 288 for the
  // Fock records.
  const int64_t bytes[] = {8 * int64_t(foo.size()), 8 * int64_t(fvv.size()), 8 * no * no, 8 * nv * nv};
  for (int k = 0; k < 4; ++k) rec_allocate(names[k], bytes[k]);
  rec_write("ci_Foo", 0, foo.data(), bytes[0]);
  rec_write("ci_Fvv", 0, fvv.data(), bytes[1]);
  for (const char* method : {"MMP2", "MMP2(CCD)", "MMP2J", "MP3"}) {
    // Both operator records are cleared for each method; otherwise "MP3" would find the blocks
    // written for "MMP2J" and its zeros could not be checked.
    std::vector<double> zero_o(no * no, 0.0), zero_v(nv * nv, 0.0);
    rec_write("ci_Voo", 0, zero_o.data(), bytes[2]);
    rec_write("ci_Vvv", 0, zero_v.data(), bytes[3]);
    // Only the name and the sizes are passed, so the data travel through the four records, which
    // must exist and be filled by now.
    gen_start_restricted_operator(method, no, nv);
    std::vector<double> voo(no * no), vvv(nv * nv);
    rec_read("ci_Voo", 0, voo.data(), bytes[2]);
    rec_read("ci_Vvv", 0, vvv.data(), bytes[3]);
    // "MP3" is the counterexample: its operator blocks must still be the zeros written above.
    const bool family = std::strcmp(method, "MP3") != 0;
    // The index stays below no * no = 4, so the comparison is with block 0 of the 16 stored
    // numbers.
    for (int32_t k = 0; k < no * no; ++k) EXPECT_EQ(voo[k], family ? foo[k] : 0.0) << method;
    for (int32_t k = 0; k < nv * nv; ++k) EXPECT_EQ(vvv[k], family ? fvv[k] : 0.0) << method;
  }
  // Freed in the reverse of the order in which they were allocated.
  for (int k = 3; k >= 0; --k) rec_free(names[k]);
}

}  // namespace
}  // namespace kelvane
