// The in-core program (integral direct=-1) through the job set-up: an energy
// evaluation writes the SCF total as the energy, a gradient evaluation stops
// before any work, and task RIOPT gives back the theory it was run with.
#include <cmath>
#include <string>

#include "correlation/incore/incore.h"
#include "job/tests/engine_test_support.h"

namespace kelvane::test {
namespace {

constexpr const char* kHydrogen =
    "$molecule units=b cartesian\n"
    " 1 0.0 0.0 0.0\n"
    " 1 0.0 0.0 1.4\n"
    "$end\n"
    "$integral direct=-1 $end\n"
    "$basis\n1 1\n0 3\n  3.42525091 0.15432897\n  0.62391373 0.53532814\n  0.16885540 0.44463454\n$end\n"
    "$basis2\n1 2\n0 1\n 1.5 1.0\n0 1\n 0.5 1.0\n$end\n";

class InCoreProgram : public EngineTest {
 protected:
  void set_up_hydrogen(const std::string& control) { set_up("$control " + control + " $end\n" + kHydrogen); }
};

TEST_F(InCoreProgram, EnergyEvaluationWritesTheScfTotal) {
  set_up_hydrogen("task=energy theory=hf");
  rec_write("Energy", 0, std::vector<double>{123.0}.data(), 8);
  const std::string out = evaluate(0);
  EXPECT_NE(out.find(" E =      -1.11671433"), std::string::npos) << out;
  EXPECT_NEAR(read_doubles("Energy", 1)[0], -1.116714325063, 1e-9);
  expect_pool_balanced();
}

TEST_F(InCoreProgram, GradientEvaluationStopsBeforeAnyWork) {
  set_up_hydrogen("task=gradient theory=hf");
  const std::string out = evaluate(1, true);
  EXPECT_NE(out.find("gives energies only, no gradient"), std::string::npos) << out;
  EXPECT_EQ(out.find(" E = "), std::string::npos) << out;
}

TEST_F(InCoreProgram, RioptRestoresTheTheory) {
  set_up_hydrogen("task=riopt theory=rihf");
  bool stopped = false;
  const std::string out = run("", [] { icci_task_riopt(); }, &stopped);
  ASSERT_FALSE(stopped) << out;
  EXPECT_NE(out.find(" CONVERGED!"), std::string::npos) << out;
  char theory[64] = {};
  rec_read("theory", 0, theory, 64);
  EXPECT_STREQ(theory, "RIHF");
  // Every iteration line shows a fitting error that is not positive.
  size_t at = 0;
  int lines = 0;
  while ((at = out.find("iter=", at)) != std::string::npos) {
    double e = 1;
    ASSERT_EQ(std::sscanf(out.c_str() + at, "iter=%*d E=%lf", &e), 1);
    EXPECT_LE(e, 0.0);
    ++lines;
    ++at;
  }
  EXPECT_GT(lines, 0);
  EXPECT_NE(out.find("bas>"), std::string::npos);
}

}  // namespace
}  // namespace kelvane::test
