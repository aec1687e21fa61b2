// The QM theory driver on records: what it writes for closed and open
// shells, a restart from the orbital file, orbitals carried between
// evaluations, and its stops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "molecule/molecule.h"
#include "qmmodel/driver.h"
#include "qmmodel/params/qm_params.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Runs the QM theory driver through the records it reads and writes: set_up parses parameter and
// molecule text and writes the job records, run performs one evaluation and captures its output,
// and the tests read the result records back. A hook turns a fatal stop into a StoppedDriver
// exception, so a refused run returns to the test instead of ending the process. set_up must come
// before run, and where a test sets up a second job it reopens the store first, so that records of
// the earlier job cannot satisfy the later checks.
struct StoppedDriver {};

// A model-0 set for H and C with every reference and one-electron family of
// the three-centre data.
const char* kParameters =
    "$qmdata\nm 0 ec fc uc\nn 1 0 -1 1\nn 6 1 -1 2 2\nea 1 -0.5\nea 6 -37.6\nfa 1 0 -0.5\nfa 6 0 -0.7\n"
    "fa 6 1 -0.4\nr0 1 3.0\nr0 6 3.5\nga 1 0 0 0 0 0 0.4\nga 6 0 0 0 0 0 0.4\neb 1 1 a 1.2 0 0 1.5\n"
    "eb 1 6 a 1.2 0 0 1.5\neb 6 6 a 1.2 0 0 1.5\nfb 1 6 0 0 0 b* -0.3 0.05 0 0.9 1.0\n"
    "fb 1 6 0 1 0 a -0.25 0.04 0 1.0\nfb 6 6 0 0 0 a -0.35 0.05 0 0.9\nfb 6 6 1 0 0 a -0.25 0.04 0 1.1\n"
    "fb 6 6 0 1 0 a -0.25 0.04 0 1.1\nfb 6 6 1 1 0 a 0.2 0.03 0 1.2\nfb 6 6 1 1 1 a -0.1 0.02 0 1.3\n"
    "fb 1 1 0 0 0 a -0.3 0.05 0 0.9\n"
    "ec 1 1 1 a 0.1 0.2 0.3 0.5 0.6 0.7 0.8\n$end\n";

class QmDriver : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The function-local static makes the pool once per process, even if the suite set-up is
    // entered again; the comma expression drops the call's result and stores true.
    static bool pool = (mem_hook(nullptr, int64_t{1} << 27, 0), true);
    (void)pool;
  }
  void SetUp() override {
    rec_open_store("", -64);
    // The copy is taken before a test changes the global state, as Stops does with the node count,
    // and TearDown puts it back.
    saved_ = run_state;
    // The exception unwinds through the driver up to the catch in run or has_length; a stop raised
    // outside those two fails the test.
    run_fatal_stop_hook = [] { throw StoppedDriver(); };
  }
  void TearDown() override {
    run_fatal_stop_hook = nullptr;
    run_state = saved_;
    rec_open_store("", -64);
    // The orbital file is removed here rather than in the test, so it also goes when an assertion
    // ends the test early.
    if (!file_.empty()) std::remove(file_.c_str());
  }

  // The job records the set-up leaves for theory QM.
  void set_up(const char* molecule, int32_t restrict, const char* save = "") {
    std::FILE* f = std::tmpfile();
    std::fputs(kParameters, f);
    std::fputs(molecule, f);
    std::rewind(f);
    QmData* data = qm_parse_parameter_group(f, "qmdata", 0);
    qm_store_parameters(data, "qmdata");
    mem_release(data);
    // The parameter parser has moved the stream position, so the molecule reader needs the stream
    // back at its start to find its own group in the shared file.
    std::rewind(f);
    Molecule* mol = mol_read_input_stream(f, "", "molecule", 1, 0);
    std::fclose(f);
    mol_write("Molecule", mol);
    mem_release(mol);
    QmCtrl c;
    qm_default_controls(&c);
    c.restrict = restrict;
    c.print = 0;
    rec_write("qmctrl", 0, &c, sizeof c);
    const double field[3] = {};
    rec_write("field", 0, field, sizeof field);
    // The record has a fixed 128 bytes: the array is zeroed first, so the bytes after the name are
    // defined, and snprintf cuts a longer name to 127 characters.
    char text[128] = {};
    std::snprintf(text, sizeof text, "%s", save);
    rec_write("scfsave", 0, text, sizeof text);
  }
  // One evaluation; the captured output.
  std::string run(int32_t level, int32_t count, bool* stopped = nullptr, int32_t mode = 0) {
    testing::internal::CaptureStdout();
    bool s = false;
    try {
      // The driver takes the mode before the count, while run takes it last so that tests of mode
      // 0 can leave it out.
      qm_run_theory(level, mode, count);
    } catch (const StoppedDriver&) {
      s = true;
    }
    std::fflush(stdout);
    if (stopped) *stopped = s;
    return testing::internal::GetCapturedStdout();
  }
  double energy() {
    double e = 0.0;
    rec_read("Energy", 0, &e, 8);
    return e;
  }
  // Whether the record holds exactly `bytes` bytes.
  bool has_length(const char* name, int64_t bytes) {
    if (!rec_exists(name)) return false;
    std::vector<char> buffer(static_cast<size_t>(bytes) + 1);
    // The length is probed by asking for one byte too many: a stop means the record is not longer
    // than expected. The stop's message is captured and dropped to keep the test log readable.
    testing::internal::CaptureStdout();
    bool longer = false;
    try {
      rec_read(name, 0, buffer.data(), bytes + 1);
      longer = true;
    } catch (const StoppedDriver&) {
    }
    std::fflush(stdout);
    testing::internal::GetCapturedStdout();
    // This read is outside the try block, so a record shorter than expected stops here and fails
    // the test by exception instead of returning false.
    rec_read(name, 0, buffer.data(), bytes);
    return !longer;
  }
  RunState saved_;
  std::string file_;
};

const char* kHcch =
    "$molecule units=b cartesian\n 1 0.1 0.2 -1.9\n 6 0.0 0.0 0.0\n 6 2.3 0.1 0.3\n 1 2.9 1.8 0.7\n$end\n";
const char* kHcchTriplet =
    "$molecule multiplicity=3 units=b cartesian\n 1 0.1 0.2 -1.9\n 6 0.0 0.0 0.0\n 6 2.3 0.1 0.3\n"
    " 1 2.9 1.8 0.7\n$end\n";
// The same geometry with 14 - 1 = 13 electrons, an odd number, hence the doublet.
const char* kHcchCation =
    "$molecule charge=1 multiplicity=2 units=b cartesian\n 1 0.1 0.2 -1.9\n 6 0.0 0.0 0.0\n 6 2.3 0.1 0.3\n"
    " 1 2.9 1.8 0.7\n$end\n";

TEST_F(QmDriver, ClosedShellRecordsAtEveryLevel) {
  set_up(kHcch, -1);
  run(2, 0);
  EXPECT_TRUE(has_length("Nbasis", 4));
  int32_t nbf = 0, closed = -1;
  rec_read("Nbasis", 0, &nbf, 4);
  rec_read("closed", 0, &closed, 4);
  EXPECT_EQ(nbf, 10);
  EXPECT_EQ(closed, 1);
  // The lengths follow from 1 + 4 + 4 + 1 = 10 functions and four atoms: 10 x 10 orbital
  // coefficients, 3 x 4 = 12 gradient components, 12 x 13 / 2 = 78 packed Hessian elements and 3 x
  // 12 = 36 dipole derivatives.
  EXPECT_TRUE(has_length("Ca", 8 * 100));
  EXPECT_TRUE(has_length("ea", 8 * 10));
  EXPECT_FALSE(rec_exists("Cb"));
  EXPECT_FALSE(rec_exists("eb"));
  EXPECT_TRUE(has_length("Gradient", 8 * 12));
  EXPECT_TRUE(has_length("Dipole", 24));
  EXPECT_TRUE(has_length("Hessian", 8 * 78));
  EXPECT_TRUE(has_length("DipoleX", 8 * 36));
  EXPECT_TRUE(has_length("Polariz", 48));
  // The orbital energies ascend; the gradient at level 0 is written too.
  std::vector<double> e(10);
  rec_read("ea", 0, e.data(), 80);
  for (int i = 1; i < 10; ++i) EXPECT_LE(e[i - 1], e[i]);
  const double e2 = energy();
  // The next evaluation starts from these orbitals.
  run(1, 1);
  EXPECT_NEAR(energy(), e2, 1e-12);
  // Without a new store the Hessian of the level-2 run would still be there and the check that
  // level 0 writes none would fail.
  rec_open_store("", -64);
  set_up(kHcch, -1);
  run(0, 0);
  EXPECT_TRUE(has_length("Gradient", 8 * 12));
  EXPECT_FALSE(rec_exists("Hessian"));
  EXPECT_NEAR(energy(), e2, 1e-12);
}

TEST_F(QmDriver, OpenShellsAndRestrictedDoublet) {
  set_up(kHcchTriplet, -1);
  run(1, 0);
  EXPECT_TRUE(has_length("Cb", 8 * 100));
  EXPECT_TRUE(has_length("eb", 8 * 10));
  int32_t closed = -1;
  rec_read("closed", 0, &closed, 4);
  EXPECT_EQ(closed, 0);
  const double triplet = energy();
  // restrict = 1: the doublet cation runs as a closed shell (one set).
  rec_open_store("", -64);
  set_up(kHcchCation, 1);
  const std::string out = run(1, 0);
  rec_read("closed", 0, &closed, 4);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(rec_exists("Cb"));
  EXPECT_TRUE(std::isfinite(energy()));
  EXPECT_NE(energy(), triplet);
}

TEST_F(QmDriver, RestartFromTheOrbitalFileRepeatsTheEnergy) {
  // The process id in the name keeps test processes running side by side from sharing a file; a
  // leftover of the same name is removed before the first run, which must not find one.
  file_ = "qm_driver_test." + std::to_string(static_cast<long long>(::getpid())) + ".orb";
  std::remove(file_.c_str());
  set_up(kHcchTriplet, -1, file_.c_str());
  const std::string first = run(1, 0);
  EXPECT_EQ(first.find(" read \""), std::string::npos);
  const double e = energy();
  // A new run (records gone) finds the file and starts from its orbitals.
  rec_open_store("", -64);
  set_up(kHcchTriplet, -1, file_.c_str());
  const std::string second = run(1, 0);
  EXPECT_NE(second.find("\n read \"" + file_ + "\"\n"), std::string::npos) << second;
  EXPECT_NEAR(energy(), e, 1e-12);
  // A file for another basis size is no restart.
  rec_open_store("", -64);
  // Two hydrogen atoms have 2 functions, against the 10 of the saved orbitals, so the file must be
  // passed over without a stop.
  set_up("$molecule units=b cartesian\n 1 0 0 0\n 1 0 0 1.4\n$end\n", -1, file_.c_str());
  EXPECT_EQ(run(0, 0).find(" read \""), std::string::npos);
}

TEST_F(QmDriver, Stops) {
  set_up(kHcch, -1);
  run_state.nodes = 2;
  bool stopped = false;
  std::string out = run(0, 0, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("theory QM runs on one process only (this run has 2)"), std::string::npos) << out;
  run_state.nodes = 1;
  const double field[3] = {0.0, 0.001, 0.0};
  // Overwrites the zero field that set_up wrote; the node count is back at 1, so this stop can
  // come from the field alone.
  rec_write("field", 0, field, sizeof field);
  out = run(0, 0, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("QM model 0 has no field terms: remove the field"), std::string::npos) << out;
  EXPECT_FALSE(rec_exists("Energy"));
  // A file name with a conversion is refused before anything runs.
  rec_open_store("", -64);
  set_up(kHcch, -1, "orb%d");
  out = run(0, 0, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(rec_exists("Energy"));
}

// The sparse theories: "QM_N2" refuses open shells and a field before
// anything runs; neither gives second derivatives.
TEST_F(QmDriver, SparseTheoriesStop) {
  struct Row {
    const char* molecule;
    int32_t restrict, mode, level;
    double field;
    const char* message;
  };
  // Modes 2 and 3 select QM_N2 and QM_N3, and 5 is no known mode. A row breaks one condition for
  // its mode, so the expected message identifies the check that fired.
  const Row rows[] = {
      {kHcchTriplet, -1, 2, 1, 0.0,
       "theory QM_N2 handles closed-shell singlets only (this molecule has multiplicity 3)"},
      {kHcch, 0, 2, 1, 0.0, "multiplicity 1 and $scf restrict asks for an open shell"},
      {kHcch, -1, 2, 1, 0.002, "theory QM_N2 has no field terms"},
      {kHcch, -1, 2, 2, 0.0, "theory QM_N2 gives energies and gradients only"},
      {kHcchTriplet, -1, 3, 2, 0.0, "theory QM_N3 gives energies and gradients only"},
      {kHcch, -1, 5, 1, 0.0, "QM model theory: evaluation mode 5?"},
  };
  for (const Row& row : rows) {
    rec_open_store("", -64);
    set_up(row.molecule, row.restrict);
    const double field[3] = {0.0, 0.0, row.field};
    rec_write("field", 0, field, sizeof field);
    bool stopped = false;
    const std::string out = run(row.level, 0, &stopped, row.mode);
    EXPECT_TRUE(stopped) << row.message;
    EXPECT_NE(out.find(row.message), std::string::npos) << out;
    EXPECT_FALSE(rec_exists("Energy"));
  }
}

}  // namespace
}  // namespace kelvane
