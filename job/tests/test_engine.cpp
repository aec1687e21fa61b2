// The energy engine and the job set-up: print rules of the energy block,
// "NEval", the dispatch of the model and electronic-structure theories, and
// the records the set-up creates.
#include <cstring>
#include <string>

#include "tests/tools/engine_test_support.h"

namespace kelvane::test {
namespace {

// Two atoms of atomic number 1 on the z axis, 0.74 apart. Tests that need just a valid molecule
// append it to their own control group.
constexpr const char* kHydrogenEngine =
    "$molecule cartesian\n 1 0.0 0.0 0.0\n 1 0.0 0.0 0.74\n$end\n";

// Each row pins one theory name to three results, so a theory moved to another class fails in the
// column that changed. Nothing is evaluated here: the flag depends on the two strings passed in.
TEST(EnginePrintRules, EveryTheoryClass) {
  // Columns: "ENERGY" absent, switched on, switched off.
  struct Row {
    const char* theory;
    int32_t absent, on, off;
  };
  // Four patterns occur. 1,1,1 prints whatever the option says; 0,1,0 prints on request; 1,1,0
  // prints unless switched off, as for "QM"; 0,0,0 stays silent even when asked.
  const Row rows[] = {
      {"SCRIPT", 1, 1, 1}, {"NDDO", 1, 1, 1},    {"NDDO1", 1, 1, 1},  {"HF", 1, 1, 1},
      {"DFT", 1, 1, 1},    {"none", 1, 1, 1},    // names are exact: "none" is electronic
      {"NONE", 0, 1, 0},   {"H0", 0, 1, 0},      {"6-12", 0, 1, 0},   {"MMA", 0, 1, 0},
      {"MM_1", 0, 1, 0},   {"MM", 0, 1, 0},      {"MM0", 0, 1, 0},    {"MM0_N2", 0, 1, 0},
      {"QM_N3", 0, 1, 0},  {"QM_N2", 0, 1, 0},   {"QM", 1, 1, 0},     {"FREP", 0, 0, 0},
      {"NDDO_N1", 0, 0, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(job_energy_print_flag(row.theory, ""), row.absent) << row.theory;
    // "XENERGY" contains "ENERGY" but must count as absent. A plain substring search would return
    // 1 instead of 0 for "NONE", whose absent and on columns differ.
    EXPECT_EQ(job_energy_print_flag(row.theory, "MOLDEN+XENERGY"), row.absent) << row.theory;
    EXPECT_EQ(job_energy_print_flag(row.theory, "ENERGY"), row.on) << row.theory;
    EXPECT_EQ(job_energy_print_flag(row.theory, "MOLDEN+ENERGY"), row.on) << row.theory;
    // A minus sign before the word switches it off, which is not the same as leaving it out: "QM"
    // gives 1 when the word is absent and 0 here.
    EXPECT_EQ(job_energy_print_flag(row.theory, "MOLDEN-ENERGY"), row.off) << row.theory;
  }
}

// The handlers are compared as function pointers and no task is run, so this checks the name table
// alone.
TEST(EngineTasks, TasksThatOnlyCallTheEngineAreWired) {
  EXPECT_EQ(job_find_task("ENERGY")->handler, job_task_energy);
  EXPECT_EQ(job_find_task("GRADIENT")->handler, job_task_gradient);
  EXPECT_EQ(job_find_task("POLARIZABILITY")->handler, job_task_polarizability);
  EXPECT_EQ(job_find_task("NMR")->handler, job_task_nmr);
  EXPECT_EQ(job_find_task("ETEST")->handler, job_task_etest);
  EXPECT_EQ(job_find_task("VC")->handler, job_task_vc);
  EXPECT_EQ(job_find_task("VXC")->handler, job_task_vxc);
  EXPECT_EQ(job_find_task("MBF")->handler, job_task_mbf);
  EXPECT_EQ(job_find_task("MBF2")->handler, job_task_mbf2);
}

// The empty subclass gives these tests their own suite name; the store, set-up and evaluation
// helpers are inherited from EngineTest.
class Engine : public EngineTest {};

TEST_F(Engine, SetUpOfTheoryScriptWritesOnlyTheMoleculeRestraintsAndResults) {
  set_up(std::string("$control task=energy theory=script $end\n") + kHydrogenEngine);
  EXPECT_EQ(read_value<int32_t>("Natom"), 2);
  EXPECT_EQ(read_value<int32_t>("Nbasis"), 0);
  // The two counts differ in width: "Nbasis" takes 4 bytes and "Necp" 8, which is why the next
  // read uses int64_t. A reader with the wrong width would break on these records.
  expect_record_length("Nbasis", 4);
  expect_record_length("Necp", 8);
  EXPECT_EQ(read_value<int64_t>("Necp"), 0);
  EXPECT_EQ(read_value<int32_t>("Nfit"), 0);
  EXPECT_EQ(read_value<int32_t>("esp_na"), 0);
  EXPECT_EQ(read_value<int32_t>("confine.L"), 0);
  EXPECT_EQ(read_value<int32_t>("confine.M"), 0);
  EXPECT_EQ(read_value<int32_t>("anchor.N"), 0);
  // With no restraint group in the input the counts are written as 0 but the arrays are not
  // created, so code must look at the count before it opens the array.
  EXPECT_FALSE(rec_exists("confine.k"));
  EXPECT_FALSE(rec_exists("anchor.k"));
  EXPECT_TRUE(rec_exists("haveE"));
  EXPECT_TRUE(rec_exists("Hessian"));  // the Hessian is accepted for "ENERGY"
  for (const char* option_record : {"scf_data", "Basis", "Basis2", "Atoms", "direct"})
    EXPECT_FALSE(rec_exists(option_record)) << option_record;
  expect_pool_balanced();
}

TEST_F(Engine, SetUpOfTaskGradientCreatesNoHessian) {
  set_up(std::string("$control task=gradient theory=none $end\n") + kHydrogenEngine);
  EXPECT_TRUE(rec_exists("Gradient"));
  EXPECT_FALSE(rec_exists("Hessian"));
}

TEST_F(Engine, SetUpReadsTheFittingBasisWhenAskedFor) {
  // Library groups come from standard input when "basis" is not given.
  const std::string rest =
      "$molecule cartesian\n 2 0 0 0\n$end\n$basis2\n2 1\n0 1\n 1.0 1.0\n$end\n";
  // One atom with one basis function makes the expected count 1 or 0. The cases reach the fitting
  // basis through a print word or through "fit", and the last one switches the print word off.
  struct Case {
    const char* control;
    int32_t nfit;
  };
  for (const Case& c : {Case{"theory=script print=dfit", 1}, Case{"theory=none fit=s", 1},
                        Case{"theory=none print=molden+afit", 1},
                        Case{"theory=script print=-dfit", 0}}) {
    // Every case needs a store without the records of the one before. Otherwise "Basis2" from the
    // third case would still exist in the fourth, which expects it to be missing.
    rec_open_store("", -64);
    set_up(std::string("$control task=energy ") + c.control + " $end\n" + rest);
    EXPECT_EQ(read_value<int32_t>("Nfit"), c.nfit) << c.control;
    // The count doubles as the expected truth value. This works because nfit is 0 or 1 here; a
    // larger basis would need a comparison with nfit > 0.
    EXPECT_EQ(rec_exists("Basis2"), c.nfit) << c.control;
  }
}

// Each input lacks one thing the set-up needs, and the test pins the full text of the message that
// ends the run.
TEST_F(Engine, SetUpStops) {
  struct Case {
    const char* input;
    const char* message;
  };
  const Case cases[] = {
      {"$control task=energy theory=script $end\n",
       "\n molecule?\n the input has no group '$molecule': give one, with cartesian (one atom a line: atomic number, "
       "x, y, z) or z-matrix after $molecule, ended by $end\n"},
      // No library named and no group "basis" in the input.
      {"$control task=energy theory=hf $end\n$molecule cartesian\n 2 0 0 0\n$end\n",
       "\n'basis'? (basis library '(the input)' has no group '$basis')\n"},
      {"$control task=energy theory=mm $end\n$molecule cartesian\n 2 0 0 0\n$end\n",
       "\n'mmdata'? (the model data file '(the input)' has no group '$mmdata')\n"},
      {"$control task=energy theory=mm0 $end\n$molecule cartesian\n 2 0 0 0\n$end\n",
       "\n 'mm0data'?\n theory MM0 reads its model from a group '$mm0data' (in the input or the model file): give "
       "one\n"},
  };
  for (const Case& c : cases) {
    rec_open_store("", -64);
    bool stopped = false;
    // run feeds the text as input, returns what was printed and reports through the flag whether
    // the code stopped. Both steps belong in the callback, because the set-up works from the
    // control group read just before it.
    const std::string out = run(
        c.input,
        [] {
          job_read_control_group();
          job_set_up();
        },
        &stopped);
    EXPECT_TRUE(stopped) << c.input;
    // This has to be an ASSERT: with output shorter than the message, the unsigned subtraction
    // below would wrap round and substr would throw instead of giving a readable failure.
    ASSERT_GE(out.size(), std::strlen(c.message)) << out;
    // The comparison covers the tail, so anything printed before the stop does not matter, but
    // nothing may follow the message.
    EXPECT_EQ(out.substr(out.size() - std::strlen(c.message)), c.message) << c.input;
  }
}

// Without a print request both evaluations return empty output, yet "NEval" rises by one each
// time, at level 1 as well as at level 0.
TEST_F(Engine, TheoryNoneCountsEvaluationsAndPrintsOnlyWhenAsked) {
  set_up(std::string("$control task=energy theory=none $end\n$energy e=-1.5 $end\n") +
         kHydrogenEngine);
  EXPECT_EQ(evaluate(0), "");
  EXPECT_EQ(read_value<int32_t>("NEval"), 1);
  EXPECT_EQ(evaluate(1), "");
  EXPECT_EQ(read_value<int32_t>("NEval"), 2);
  // Nothing computed: the given energy stays.
  EXPECT_EQ(read_value<double>("Energy"), -1.5);
  expect_pool_balanced();
}

TEST_F(Engine, EnergyBlockListsWhatTheLevelAsksFor) {
  set_up(std::string("$control task=energy theory=none print=energy $end\n"
                     "$energy e=-1.5 $end\n") +
         kHydrogenEngine);
  // The levels build on each other: -1 and 0 list the energy and the D entry, 1 adds the gradient
  // and its maximum, and 2 adds the Hessian.
  struct Case {
    int32_t level;
    bool gradient, hessian;
  };
  for (const Case& c : {Case{-1, false, false}, Case{0, false, false}, Case{1, true, false},
                        Case{2, true, true}}) {
    const std::string out = evaluate(c.level);
    // rfind with position 0 can match at the very start only, so this is a prefix test: the block
    // must be the first thing printed.
    EXPECT_EQ(out.rfind("\n\neng>$Energy\neng> E=-1.5000000000000e+00\neng> D=", 0), 0u) << out;
    EXPECT_NE(out.find("eng>$end\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("eng> G=") != std::string::npos, c.gradient) << c.level;
    EXPECT_EQ(out.find("G(max)") != std::string::npos, c.gradient) << c.level;
    EXPECT_EQ(out.find("eng> H=") != std::string::npos, c.hessian) << c.level;
  }
  // Four cases give four evaluations, so level -1 is counted too.
  EXPECT_EQ(read_value<int32_t>("NEval"), 4);
  expect_pool_balanced();
}

// The sparse QM theories reach the QM driver (which stops here for want of
// the parameter record; its own tests check its stops), counting nothing.
TEST_F(Engine, SparseQmTheoriesReachTheQmDriver) {
  // The set-up runs with theory "none", and the loop then overwrites the "theory" record. The
  // dispatch is thus reached without going through the set-up of a QM theory.
  set_up(std::string("$control task=energy theory=none $end\n") + kHydrogenEngine);
  for (const char* theory : {"QM_N3", "QM_N2"}) {
    // The record is a fixed 64 bytes, so the name is copied into a zeroed buffer of that size and
    // written whole.
    char name[64] = {};
    std::strcpy(name, theory);
    rec_write("theory", 0, name, 64);
    testing::internal::CaptureStdout();
    EXPECT_THROW(job_evaluate_energy(0), FatalStop);
    const std::string out = captured_stdout();
    EXPECT_EQ(out.find(" is not available in this build\n"), std::string::npos) << out;
    EXPECT_NE(out.find("qmdata"), std::string::npos) << out;
  }
  EXPECT_EQ(read_value<int32_t>("NEval"), 0);
}

// Several rows set options that compete, so the route taken shows which is tested first. DFT has
// "four" 5, "fit" 1 and "direct" -1 and must stop on the level; HF with "four" 1 and "fit" 1 must
// reach the fitted route. An unknown name such as "FOO" goes the conventional way.
TEST_F(Engine, ElectronicStructureDispatchOrder) {
  struct Case {
    const char* theory;
    int32_t four, fit, direct;
    const char* route;
  };
  const Case cases[] = {
      {"DFT", 5, 1, -1, "no relativistic level above 4"},
      {"LEDFT", 0, 0, 0, "le-DFT"},
      {"XPS_HF", 0, 0, 0, "conventional"},
      {"PS", 0, 0, 0, "conventional"},
      // "direct" -1 with "four" below 2 runs the in-core program: see
      // incore_program_test.cpp.
      {"HF", 1, 1, 0, "fitted-integral"},
      {"FOO", 0, 0, 0, "conventional"},
      // "four" 2: the Dirac-Coulomb drivers ("direct" plays no part); an
      // empty "scf_data" gives no SCF pass, a name the driver lacks stops.
      {"HF", 2, 0, -1, "four-component driver on stored integrals needs at least one SCF pass"},
      {"MP2", 2, 1, 0, "not available with the four-component integrals fitted"},
  };
  for (const Case& c : cases) {
    rec_open_store("", -64);
    char name[64] = {};
    std::strcpy(name, c.theory);
    // The records are written by hand instead of by set_up, which allows combinations and names
    // that need not pass the input reader. Any record the dispatch newly reads has to be added
    // here.
    rec_write("theory", 0, name, 64);
    const int32_t natom[2] = {1, 1};
    rec_write("Natom", 0, natom, 8);
    const int32_t count = 3;
    rec_write("NEval", 0, &count, 4);
    char print[128] = {};
    rec_write("PRINT", 0, print, 128);
    const char scf[168] = {};
    rec_write("scf_data", 0, scf, 168);
    rec_write("four", 0, &c.four, 4);
    rec_write("fit", 0, &c.fit, 4);
    rec_write("direct", 0, &c.direct, 4);
    // The field is non-zero for the "four" 1 row alone, and that row must print the field line
    // ahead of the theory line. The other rows must begin directly with the theory line.
    const double field[3] = {0.0, 0.0, c.four == 1 ? -0.001 : 0.0};
    rec_write("field", 0, field, 24);
    char save[128] = {};
    rec_write("scfsave", 0, save, 128);
    // What the Kohn-Sham driver reads at its entry.
    const char zeros[456] = {};
    rec_write("state", 0, zeros, 12);
    rec_write("functional", 0, zeros, 456);
    for (const char* name : {"Necp", "polariz", "magnetic", "nwave", "grid_adapt"}) rec_write(name, 0, zeros, 4);

    testing::internal::CaptureStdout();
    EXPECT_THROW(job_evaluate_energy(0), FatalStop);
    const std::string out = captured_stdout();
    const std::string head = std::string("\n theory ") + c.theory + ": ";
    const std::string field_line = "\n field= 0.000000, 0.000000,-0.001000\n\n";
    EXPECT_EQ(out.rfind(c.four == 1 ? field_line + head : head, 0), 0u) << out;
    // The route text may stand anywhere after the heading, so wording around it can change without
    // breaking the test.
    EXPECT_NE(out.find(c.route), std::string::npos) << c.theory << ": " << out;
  }
}

TEST_F(Engine, TaskPolarizabilitySetsItsRecordAndEvaluates) {
  set_up(std::string("$control task=polarizability theory=none $end\n") + kHydrogenEngine);
  // The output is captured and dropped to keep it out of the test log; what counts is the records
  // left behind.
  testing::internal::CaptureStdout();
  job_task_polarizability();
  captured_stdout();
  EXPECT_EQ(read_value<int32_t>("polariz"), 1);
  EXPECT_EQ(read_value<int32_t>("NEval"), 1);
}

}  // namespace
}  // namespace kelvane::test
