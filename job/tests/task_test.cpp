#include <cstring>
#include <regex>
#include <string>

#include "linalg/matrix.h"
#include "tests/tools/job_test_support.h"

namespace kelvane::test {
namespace {

// The smallest molecule group, for the tasks that run the set-up.
constexpr const char* kHelium = "$molecule cartesian\n 2 0 0 0\n$end\n";

class TaskDriver : public JobTest {
 protected:
  // Runs the driver on the input; returns what was printed and whether the
  // run stopped.
  std::string run(const std::string& input, bool* stopped) {
    set_input(input);
    testing::internal::CaptureStdout();
    *stopped = false;
    try {
      job_run_task();
    } catch (const FatalStop&) {
      *stopped = true;
    }
    return captured_stdout();
  }
};

TEST(TaskTable, NamesAndSetUp) {
  const char* without_set_up[] = {"MPITEST", "MULTIPLY", "NDDO_INTEGRAL", "QM",    "MM",   "IM",
                                  "MM0",     "DMTYPE",   "MOLBF",         "MOLDF", "UNIQ", "ORIENT"};
  for (const char* name : without_set_up) {
    const JobTask* task = job_find_task(name);
    ASSERT_NE(task, nullptr) << name;
    EXPECT_FALSE(task->set_up) << name;
  }
  for (const char* name : {"ENERGY", "GRADIENT", "OPTIMIZE+HESSIAN", "ISOGRID", "TEST_V", "RIOPT"}) {
    const JobTask* task = job_find_task(name);
    ASSERT_NE(task, nullptr) << name;
    EXPECT_TRUE(task->set_up) << name;
  }
  EXPECT_EQ(job_find_task("MPITEST")->handler, job_task_mpitest);
  EXPECT_EQ(job_find_task("MULTIPLY")->handler, la_multiply_task);
  // Whole names only, case-sensitive; other TEST names go to the test hook.
  for (const char* name : {"gradient", "ENERG", "ENERGYX", "TESTX", "TEST_V44BBA", "FOO", ""})
    EXPECT_EQ(job_find_task(name), nullptr) << name;
}

TEST_F(TaskDriver, EveryUnbuiltTaskStopsWithAMessage) {
  // Walk the whole table through the driver: a row never falls through
  // silently.
  int rows = 0;
  for (const char* name :
       {"NDDO_INTEGRAL", "QM", "MM", "IM", "MM0", "DMTYPE", "MOLBF", "MOLDF", "UNIQ",
        "ORIENT", "ENERGY", "GUESS", "FRAGMENT_GUESS", "GRADIENT", "OPTIMIZE", "HESSIAN",
        "OPTIMIZE+HESSIAN", "CONICAL", "LOOP", "ANHARMONIC", "DIPOLE", "DIPOLE1X", "DIPOLE1",
        "DIPOLE2", "POLARIZABILITY", "NMR", "NSS_NUM", "SCAN", "STRETCH", "OPT_N1", "THERMOSTAT",
        "DYNAMIC", "WALK", "DYNAMICN2", "DYNAMIC1P", "MM0DIMER", "SADDLE", "IRC", "IRC4",
        "EXTREMAL", "EXTREMAL2", "CHAIN", "PATH0", "PATH", "PATHR", "PATHX", "TRANSIT", "PRESS",
        "FORCECONST", "POTENTIAL", "ETEST", "VC", "VXC", "MBF", "MBF2", "FUNCTIONAL", "ISOGRID",
        "STERIC", "DIMER", "COMPARE", "NUMERIC", "RITEST", "RIOPT", "TEST_V"}) {
    const JobTask* task = job_find_task(name);
    ASSERT_NE(task, nullptr) << name;
    if (task->handler != nullptr) continue;  // built in this program
    ++rows;
    free_job_records();
    bool stopped;
    const std::string out = run(std::string("$control task=") + name + " $end\n", &stopped);
    EXPECT_TRUE(stopped) << name;
    EXPECT_EQ(out, std::string("\n task ") + name + ": " + task->missing +
                       " is not available in this build\n");
  }
  // Every row of this build has its handler today; the walk still checks any
  // row added without one.
  static_cast<void>(rows);
}

TEST_F(TaskDriver, MessageNamesTheTaskAndWhatIsMissing) {
  bool stopped;
  // The shared stop of whatever this build lacks: the kind, the name and what
  // is missing, on a line of its own.
  testing::internal::CaptureStdout();
  stopped = false;
  try {
    job_stop_unavailable("task", "EXAMPLE", "an example handler");
  } catch (const FatalStop&) {
    stopped = true;
  }
  EXPECT_TRUE(stopped);
  EXPECT_EQ(captured_stdout(), "\n task EXAMPLE: an example handler is not available in this build\n");
  std::string out;
  // Without group "control" the task is "GRADIENT" with theory "DFT": the
  // set-up runs (and stops without a molecule),
  free_job_records();
  out = run("", &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(read_text("task", 64), "GRADIENT");
  EXPECT_NE(out.find("\n molecule?\n"), std::string::npos) << out;
  free_job_records();
  out = run(std::string(kHelium) +
                "$basis\n2 1\n0 1\n 1.0 1.0\n$end\n$basis2\n2 1\n0 1\n 2.0 1.0\n$end\n",
            &stopped);
  // and the Kohn-Sham gradient of helium follows.
  EXPECT_FALSE(stopped) << out;
  EXPECT_NE(out.find("\neng> G="), std::string::npos) << out;
}

TEST_F(TaskDriver, UnknownTaskStopsBeforeTheSetUp) {
  bool stopped;
  // A typing error in the task name: a message naming it, no set-up.
  std::string out = run(std::string("$control task=foo theory=none $end\n") + kHelium, &stopped);
  EXPECT_TRUE(stopped) << out;
  EXPECT_NE(out.find("\n unknown task FOO\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("molecule input"), std::string::npos) << out;
  // An empty task name is no task either.
  out = run(std::string("$control task=\"\" theory=none $end\n") + kHelium, &stopped);
  EXPECT_TRUE(stopped) << out;
  EXPECT_NE(out.find("\n unknown task (empty name)\n"), std::string::npos) << out;
}

// The spinor gradient check needs a four-component basis and a fitting
// basis; without them it stops naming what is missing.
TEST_F(TaskDriver, SpinorGradientCheckNeedsFourComponentBasis) {
  bool stopped;
  const std::string out =
      run(std::string("$control task=test_v44bba theory=none $end\n") + kHelium, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("task TEST_V44BBA: the spinor gradient check needs a four-component basis"), std::string::npos)
      << out;
}

TEST_F(TaskDriver, MpiTestOnOneNode) {
  bool stopped;
  const std::string out = run("$control task=mpitest $end\n$mpitest n=1 m=3 $end\n", &stopped);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(out.rfind("\n MPI performance test: N=1048576 M=3, 25165824 bytes\n", 0), 0u) << out;
  // One node: the transfers return at once; the rate is whole MB over whole
  // seconds (infinite when no whole second passed).
  EXPECT_TRUE(std::regex_search(out, std::regex("\n distribute: +(inf|[0-9]+\\.[0-9]) MB/s\n")))
      << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("\n reduce    : +(inf|[0-9]+\\.[0-9]) MB/s\n")))
      << out;
  EXPECT_LT(out.find(" distribute:"), out.find(" reduce    :"));
}

TEST_F(TaskDriver, MpiTestRefusesBlocksBeyondTheMessageCount) {
  bool stopped;
  const std::string out = run("$control task=mpitest $end\n$mpitest n=2048 $end\n", &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("n=2048 m=128?"), std::string::npos) << out;
  free_job_records();
  EXPECT_EQ(run("$control task=mpitest $end\n$mpitest x=1 $end\n", &stopped),
            "*** error in '$mpitest' : unknown name x\n the keys of group '$mpitest' are n, m (each may be "
            "shortened to a leading part)\n");
  EXPECT_TRUE(stopped);
}

TEST_F(TaskDriver, BannerLines) {
  testing::internal::CaptureStdout();
  job_print_banner();
  std::string out = captured_stdout();
  EXPECT_TRUE(std::regex_match(
      out, std::regex(" Kelvane 0\\.1\\.0 \\(2026\\.12\\.16\\)\n\n date: .{24}\n\n")))
      << out;

  run_state.nodes = 4;
  run_state.per_host = 1;
  testing::internal::CaptureStdout();
  job_print_banner();
  out = captured_stdout();
  EXPECT_NE(out.find("\n parallel on 4 processors\n"), std::string::npos) << out;

  run_state.per_host = 2;
  testing::internal::CaptureStdout();
  job_print_banner();
  out = captured_stdout();
  EXPECT_NE(out.find("\n parallel on 4 (2*2) processors\n"), std::string::npos) << out;

  run_state.master = 0;
  testing::internal::CaptureStdout();
  job_print_banner();
  EXPECT_EQ(captured_stdout(), "");
}

}  // namespace
}  // namespace kelvane::test
