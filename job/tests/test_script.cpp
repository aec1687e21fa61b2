// Theory "SCRIPT": the exchange files, the records filled from the outside
// program's numbers, the program started without a shell, and every failure
// of the program stopping the run without storing anything.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/engine_test_support.h"
#include "runtime/tests/test_support.h"

namespace kelvane::test {
namespace {

// Runs an outside energy program through job_energy_external_program and checks what it leaves
// behind: exchange files, records, printed text and whether the run stopped. The program's command
// line travels in the environment variable "energy", so a test sets up the job, sets that
// variable, then goes through call(), which turns a FatalStop into a flag. The exchange file names
// contain the process id and therefore repeat for every call within a test. Files left by a failed
// call must be removed before the next one.
constexpr const char* kHydrogenScript = "$molecule cartesian\n 1 0.0 0.0 0.0\n 1 0.0 0.0 0.74\n$end\n";

std::string read_file(const std::string& name) {
  std::ifstream in(name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// lstat looks at the name itself and does not follow links, so a symbolic link with a missing
// target still counts as existing.
bool file_exists(const std::string& name) {
  struct stat st;
  return lstat(name.c_str(), &st) == 0;
}

// Splits on white space. strtod gives the double nearest to the printed decimal, which lets the
// tests compare records with == instead of a tolerance.
std::vector<double> numbers_of(const std::string& text) {
  std::vector<double> values;
  std::istringstream in(text);
  std::string word;
  while (in >> word) values.push_back(std::strtod(word.c_str(), nullptr));
  return values;
}

// Every test runs in a folder of its own, where the exchange files appear,
// with "energy" and "PATH" restored afterwards.
class Script : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // mkdtemp writes the final name into its argument, so the template has to be a writable
    // string.
    std::string name_template = testing_support::temporary_template("kelvane_script_");
    char* name = name_template.data();
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
    ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(chdir(folder_.c_str()), 0);
    // The values are copied because a later setenv may invalidate the pointers getenv returned. An
    // unset "energy" is remembered separately from an empty one, so that TearDown can restore
    // either state.
    const char* e = std::getenv("energy");
    had_energy_ = e != nullptr;
    if (e) saved_energy_ = e;
    saved_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    const std::string pid = std::to_string(static_cast<long long>(getpid()));
    in_ = "z" + pid + ".in";
    out_ = "z" + pid + ".out";
  }
  void TearDown() override {
    if (had_energy_) setenv("energy", saved_energy_.c_str(), 1);
    else unsetenv("energy");
    setenv("PATH", saved_path_.c_str(), 1);
    // The process leaves the folder before it is deleted; otherwise later tests would start in a
    // directory that no longer exists.
    EXPECT_EQ(chdir(previous_), 0);
    std::string command = "rm -rf " + folder_;
    EXPECT_EQ(std::system(command.c_str()), 0);
    EngineTest::TearDown();
  }

  void use_program(const std::string& arguments) {
    setenv("energy", (std::string(morse_program()) + " " + arguments).c_str(), 1);
  }
  void set_up_job(const char* task) {
    set_up(std::string("$control task=") + task + " theory=script $end\n" + kHydrogenScript);
  }
  // Runs the outside program at `level`; returns the output and whether the
  // run stopped.
  std::string call(int32_t level, bool* stopped) {
    // The capture begins before the call and is read after the catch, so the text printed ahead of
    // a stop is returned too.
    testing::internal::CaptureStdout();
    *stopped = false;
    try {
      job_energy_external_program(level);
    } catch (const FatalStop&) {
      *stopped = true;
    }
    return captured_stdout();
  }

  std::string folder_, in_, out_;

 private:
  char previous_[4096] = {};
  bool had_energy_ = false;
  std::string saved_energy_, saved_path_;
};

TEST_F(Script, RecordsHoldTheProgramsNumbersExactly) {
  set_up_job("energy");
  for (int32_t level : {0, 1, 2, -5}) {
    SCOPED_TRACE(level);
    use_program("--save-input input.txt --save-output output.txt");
    bool stopped;
    const std::string out = call(level, &stopped);
    ASSERT_FALSE(stopped) << out;

    // The input file: level, charge and multiplicity, atom count, atoms.
    const std::vector<double> x = geometry();
    char expected[512];
    std::snprintf(expected, sizeof expected,
                  " %d\n 0 1\n 2\n   1 %20.13e %20.13e %20.13e\n   1 %20.13e %20.13e %20.13e\n",
                  level, x[0], x[1], x[2], x[3], x[4], x[5]);
    EXPECT_EQ(read_file("input.txt"), expected);

    // Energy, 3N gradient numbers at every level, the Hessian at level 2.
    const std::vector<double> numbers = numbers_of(read_file("output.txt"));
    // For two atoms 3N is 6: one energy and 6 gradient numbers make 7. Level 2 adds the lower
    // triangle of a 6 x 6 Hessian, 6 * 7 / 2 = 21, which makes 28. Level -5 is expected to give 7
    // like levels 0 and 1.
    ASSERT_EQ(numbers.size(), level == 2 ? 28u : 7u);
    EXPECT_EQ(read_value<double>("Energy"), numbers[0]);
    EXPECT_EQ(read_doubles("Gradient", 6), std::vector<double>(numbers.begin() + 1,
                                                                numbers.begin() + 7));
    if (level == 2) {
      EXPECT_EQ(read_doubles("Hessian", 21),
                std::vector<double>(numbers.begin() + 7, numbers.end()));
    }
    char line[64];
    std::snprintf(line, sizeof line, "\n\n Energy=%16.10lf\n\n", numbers[0]);
    EXPECT_EQ(out, line);
    // A successful call removes both exchange files, which also lets the next level reuse the same
    // names.
    EXPECT_FALSE(file_exists(in_));
    EXPECT_FALSE(file_exists(out_));
  }
  // The Morse energy of the pair.
  const double r = geometry()[5] - geometry()[2];
  const double e = 1.0 - std::exp(-1.0282 * (r - 1.4011));
  EXPECT_NEAR(read_value<double>("Energy"), 0.1745 * e * e, 1e-15);
  expect_pool_balanced();
}

TEST_F(Script, FailuresStopWithoutStoringAnything) {
  set_up_job("energy");
  struct Case {
    std::string program;
    int32_t level;
    std::string detail;
  };
  const std::string morse = morse_program();
  // Numbers in the messages count from 1 with the energy first, so number 2 is the first gradient
  // element. With --short one number is missing: 6 of 7 at level 1, 27 of 28 at level 2.
  const Case cases[] = {
      {morse + " --exit 3", 1, "ended with exit status 3"},
      {morse + " --signal", 1, "was ended by signal 9"},
      {folder_ + "/no-such-program", 1, "No such file or directory"},
      {morse + " --unlink-output", 1, "cannot open " + out_ + ": No such file"},
      {morse + " --short", 1, "7 numbers expected, 6 found"},
      {morse + " --short", 2, "28 numbers expected, 27 found"},
      {morse + " --garbage", 0, "number 2 (\"gradient?\") is not a finite decimal number"},
      {morse + " --nan", 0, "number 1 (\"nan\") is not a finite decimal number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    // Known values are stored before each case; finding them unchanged afterwards shows that not
    // even a partial result was written.
    write_doubles("Energy", {-7.0});
    write_doubles("Gradient", std::vector<double>(6, 3.0));
    setenv("energy", c.program.c_str(), 1);
    bool stopped;
    const std::string out = call(c.level, &stopped);
    EXPECT_TRUE(stopped);
    // rfind with position 0 matches only at the start, so the failure line must be the first thing
    // printed.
    EXPECT_EQ(out.rfind(" command failed\n ", 0), 0u) << out;
    EXPECT_NE(out.find(c.detail), std::string::npos) << out;
    EXPECT_EQ(read_value<double>("Energy"), -7.0);
    EXPECT_EQ(read_doubles("Gradient", 6), std::vector<double>(6, 3.0));
    // Both files stay for inspection.
    EXPECT_TRUE(file_exists(in_));
    // Only the "cannot open" detail begins with 'c'; there the program itself deleted its output.
    // In the other cases the output file exists, even when the program could not be started.
    if (c.detail[0] != 'c') {
      EXPECT_TRUE(file_exists(out_));
    }
    // The next case uses the same names and would otherwise stop with "File exists" instead of its
    // own failure.
    unlink(in_.c_str());
    unlink(out_.c_str());
  }
}

TEST_F(Script, ProgramRunsWithoutAShell) {
  set_up_job("energy");
  // Words are split on blanks and passed as they are: ';' and '$' are no
  // shell syntax, so the input copy gets exactly this name. Numbers after the
  // last item read are ignored.
  use_program("--extra --save-input a;touch_b$HOME");
  bool stopped;
  const std::string out = call(0, &stopped);
  ASSERT_FALSE(stopped) << out;
  // A shell would end the command at ';' and expand $HOME, so a file with this literal name shows
  // that none was involved.
  EXPECT_TRUE(file_exists("a;touch_b$HOME"));
  EXPECT_FALSE(file_exists("touch_b"));
}

TEST_F(Script, EmptyOrUnsetNameRunsTheProgramEnergyFromThePath) {
  set_up_job("energy");
  ASSERT_EQ(symlink(morse_program(), (folder_ + "/energy").c_str()), 0);
  setenv("PATH", (folder_ + ":" + std::getenv("PATH")).c_str(), 1);
  const char* values[] = {"", "   ", nullptr};
  for (const char* value : values) {
    if (value) setenv("energy", value, 1);
    else unsetenv("energy");
    // Zero is stored first, so a nonzero energy must come from this call and not from the previous
    // value.
    write_doubles("Energy", {0.0});
    bool stopped;
    const std::string out = call(0, &stopped);
    EXPECT_FALSE(stopped) << out;
    EXPECT_NE(read_value<double>("Energy"), 0.0);
  }
}

TEST_F(Script, ExistingExchangeFileIsNeverOverwritten) {
  set_up_job("energy");
  use_program("");
  {
    std::ofstream stale(in_);
    stale << "someone else's file\n";
  }
  bool stopped;
  const std::string out = call(0, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(out, " cannot create " + in_ + ": File exists\n");
  EXPECT_EQ(read_file(in_), "someone else's file\n");
  // With the input name free again, the second call gets as far as creating the output file.
  unlink(in_.c_str());

  // A link under the output name is not followed.
  ASSERT_EQ(symlink("elsewhere", out_.c_str()), 0);
  const std::string linked = call(0, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(linked.find("cannot create " + out_), std::string::npos) << linked;
  // The link's target does not exist; creating the output through the link would have made it.
  EXPECT_FALSE(file_exists("elsewhere"));
}

TEST_F(Script, OtherNodesDoNothing) {
  set_up_job("energy");
  use_program("");
  run_state.master = 0;
  bool stopped;
  EXPECT_EQ(call(1, &stopped), "");
  EXPECT_FALSE(stopped);
  // run_state is shared by the whole process, so the flag is set back before the test ends. The
  // checks in between are EXPECTs, which do not return early and skip this.
  run_state.master = 1;
  EXPECT_FALSE(file_exists(in_));
}

TEST_F(Script, TasksEnergyAndGradientRunEndToEnd) {
  use_program("");
  for (const char* task : {"energy", "gradient"}) {
    SCOPED_TRACE(task);
    rec_open_store("", -64);
    bool stopped;
    const std::string out = run(
        std::string("$control task=") + task + " theory=script $end\n" + kHydrogenScript,
        [] { job_run_task(); }, &stopped);
    ASSERT_FALSE(stopped) << out;
    const size_t block = out.find("\n\neng>$Energy\neng> E=");
    ASSERT_NE(block, std::string::npos) << out;
    // The outside program's own energy line has to come before the task's result block.
    EXPECT_LT(out.find("\n\n Energy="), block);
    // Compares two truth values: gradient lines must appear for the gradient task and be absent
    // for the energy task.
    EXPECT_EQ(out.find("eng> G=") != std::string::npos, std::strcmp(task, "gradient") == 0);
    EXPECT_EQ(read_value<int32_t>("NEval"), 1);
  }
}

}  // namespace
}  // namespace kelvane::test
