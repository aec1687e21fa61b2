/*
 * Feeds small inputs to job_read_control_group and compares the records it leaves in the record
 * store, and the text it prints, with expected values. Most tests are tables of cases run in a
 * loop. Records outlive a successful read, so a test that reads again calls free_job_records
 * first. Faulty input must end in a FatalStop with an exact message. The file name tests also
 * depend on the environment variables HOME and "basis", which belong to the whole process and are
 * therefore put back or unset after use.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/job_test_support.h"

namespace kelvane::test {
namespace {

class ControlGroup : public JobTest {
 protected:
  // Reads the given input; returns what was printed.
  std::string read_control(const std::string& input) {
    set_input(input);
    testing::internal::CaptureStdout();
    // The capture has to end on the way out of a failed read as well: Google Test allows one
    // stdout capture at a time, so one left open would break the next test that starts its own.
    try {
      job_read_control_group();
    } catch (...) {
      captured_stdout();
      throw;
    }
    return captured_stdout();
  }
  // Reads the given input expecting a fatal stop; returns what was printed.
  std::string read_control_stops(const std::string& input) {
    set_input(input);
    testing::internal::CaptureStdout();
    // EXPECT_THROW catches the stop, so the function goes on and can return the message. A read
    // that does not stop is recorded as a failure, with the input shown, and still returns its
    // output.
    EXPECT_THROW(job_read_control_group(), FatalStop) << input;
    return captured_stdout();
  }
  // Reads the first `count` values only; that the record has no more than these is a separate
  // check, made with expect_record_length.
  std::vector<int32_t> ints(const char* name, int count) {
    std::vector<int32_t> v(count);
    rec_read(name, 0, v.data(), 4LL * count);
    return v;
  }
  std::vector<double> doubles(const char* name, int count) {
    std::vector<double> v(count);
    rec_read(name, 0, v.data(), 8LL * count);
    return v;
  }
};

TEST_F(ControlGroup, NoGroupGivesTheDefaults) {
  EXPECT_EQ(read_control("$molecule\n$end\n"), "");
  EXPECT_EQ(read_value<double>("a137"), 137.0359895);
  EXPECT_EQ(read_value<int32_t>("fit"), 86);  // "DFT" is a fitted theory
  EXPECT_EQ(read_text("task", 64), "GRADIENT");
  EXPECT_EQ(read_text("theory", 64), "DFT");
  EXPECT_EQ(ints("state", 3), (std::vector<int32_t>{0, 0, 1}));
  EXPECT_EQ(doubles("weight", 1), std::vector<double>{1.0});
  EXPECT_EQ(read_value<int32_t>("four"), 0);
  // -1 stands for "no choice made". The job set-up then takes the finite nucleus when "four" is
  // not 0, and 0 otherwise.
  EXPECT_EQ(read_value<int32_t>("nuc"), -1);
  EXPECT_EQ(read_value<int32_t>("dual"), 0);
  EXPECT_EQ(doubles("field", 3), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(read_value<int32_t>("num_nd"), 0);
  EXPECT_EQ(read_value<double>("num_dx"), 0.001);
  EXPECT_EQ(ints("num_kd", 3), (std::vector<int32_t>{0, -1, 0}));
  EXPECT_EQ(read_value<int32_t>("nwave"), 0);
  // The record exists with one zero even though "nwave" is 0, which is why its length below is 8
  // and not 0.
  EXPECT_EQ(doubles("wave", 1), std::vector<double>{0.0});
  EXPECT_EQ(ints("polariz", 2), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(read_text("PRINT", 128), "");
  EXPECT_EQ(read_value<int32_t>("NEval"), 0);
  EXPECT_EQ(read_value<int32_t>("grid"), 0);
  EXPECT_EQ(read_value<int32_t>("magnetic"), 0);
  EXPECT_EQ(read_text("scfsave", 128), "");
  EXPECT_EQ(read_text("nosave", 128), "");
  EXPECT_EQ(read_text("bfname", 128), "");
  // Byte lengths in the order of kJobRecords. The loop is bounded by kJobRecords, so a record
  // added there needs its length at the same position here.
  const int64_t lengths[] = {8, 4, 64, 64, 12, 8, 4, 4, 4, 24, 4, 8,
                             12, 4, 8, 8, 128, 4, 4, 4, 128, 128, 128};
  for (size_t i = 0; i < std::size(kJobRecords); ++i)
    expect_record_length(kJobRecords[i], lengths[i]);
}

TEST_F(ControlGroup, KeywordsAreUpperCasedAndAbbreviated) {
  // Covers shortened keys (ta, th, pr, ba) and values in lower case in one input. The quotes keep
  // "energy+molden" together as one value, and the colon in save= separates the orbital file name
  // from the second one.
  read_control("$control ta=energy th=hf nuc=finite pr=\"energy+molden\" "
               "save=Run.orb:Run.no ba=./My.bas $end\n");
  EXPECT_EQ(read_text("task", 64), "ENERGY");
  EXPECT_EQ(read_text("theory", 64), "HF");
  EXPECT_EQ(read_value<int32_t>("nuc"), 1);
  EXPECT_EQ(read_text("PRINT", 128), "ENERGY+MOLDEN");
  // File names keep their case.
  EXPECT_EQ(read_text("scfsave", 128), "Run.orb");
  EXPECT_EQ(read_text("nosave", 128), "Run.no");
  EXPECT_EQ(read_text("bfname", 128), "./My.bas");
  // "f" is the earliest key it abbreviates: "four".
  free_job_records();
  read_control("$control f=1 $end\n");
  EXPECT_EQ(read_value<int32_t>("four"), 1);
}

// `state` is the whole "state" record: the selected state twice, then the number of weights. An
// empty `weight` means that the values are not compared.
struct StateCase {
  const char* input;
  std::vector<int32_t> state;
  std::vector<double> weight;
};

// The input gives state=selected,count. Without a count, tddft state=7 stores 8 weights, just
// enough to reach index 7, while hf stores one. For cis a selected state of 0 becomes 1. Given
// weights are scaled to the sum 1: 1,1,2 becomes 0.25, 0.25, 0.5. With 0,0,5 and a count of 2 the
// 5 falls outside, the rest add up to 0, and the selected state 1 gets the full weight.
TEST_F(ControlGroup, StatesAndWeights) {
  const StateCase cases[] = {
      {"theory=cis", {1, 1, 6}, {0, 1, 0, 0, 0, 0}},
      {"theory=tddft state=7", {7, 7, 8}, {0, 0, 0, 0, 0, 0, 0, 1}},
      {"theory=tddft state=2,3", {2, 2, 3}, {0, 0, 1}},
      {"theory=cis state=0,2", {1, 1, 2}, {0, 1}},
      {"theory=hf state=0,3 weight=1,1,2", {0, 0, 3}, {0.25, 0.25, 0.5}},
      // Weight 2 is set but not stored: one state.
      {"theory=hf state=2", {2, 2, 1}, {0.0}},
      {"theory=hf state=1,2 weight=0,0,5", {1, 1, 2}, {0, 1}},
      {"theory=tddft state=1023", {1023, 1023, 1024}, {}},
  };
  for (const StateCase& c : cases) {
    free_job_records();
    read_control(std::string("$control ") + c.input + " $end\n");
    EXPECT_EQ(ints("state", 3), c.state) << c.input;
    if (!c.weight.empty()) {
      EXPECT_EQ(doubles("weight", static_cast<int>(c.weight.size())), c.weight) << c.input;
    }
    // Checked for the case without listed weights too: 1024 states need 8192 bytes.
    expect_record_length("weight", 8LL * c.state[2]);
  }
}

// Just past the limit that state=1023 reaches above. The same message covers a count that is too
// large (1025), zero or negative, as well as a bad selected state. No "weight" record may be left
// behind by a stop.
TEST_F(ControlGroup, StatesOutsideTheWeightTableStop) {
  for (const char* input : {"theory=tddft state=1024", "theory=hf state=0,1025",
                            "theory=hf state=-1", "theory=hf state=0,0", "theory=hf state=0,-3"}) {
    free_job_records();
    const std::string out = read_control_stops(std::string("$control ") + input + " $end\n");
    EXPECT_NE(out.find("the selected state must lie in 0 to 1023"), std::string::npos) << input;
    EXPECT_FALSE(rec_exists("weight")) << input;
  }
}

struct CodeCase {
  const char* input;
  int32_t fit, dual, nuc;
};

// "fit" holds a character code: 83 is 'S', for which the set-up passes metric flag 0, and 86 is
// 'V'. 0 means no fitting, but rimp2 overrides fit=0 and still gets 86. "dual" 1 makes the set-up
// read a second orbital basis.
TEST_F(ControlGroup, FitDualAndNucleusCodes) {
  const CodeCase cases[] = {
      {"fit=s", 83, 0, -1},
      {"fit=sv", 83, 0, -1},  // only the first character counts
      {"fit=0", 0, 0, -1},
      {"theory=rimp2 fit=0", 86, 0, -1},
      {"theory=hf", 0, 0, -1},
      {"theory=osdft", 86, 0, -1},
      {"theory=dft_n4", 0, 0, -1},
      {"theory=ccd&mp2", 0, 1, -1},
      {"theory=hf nucleus=new", 0, 0, 2},
      {"theory=hf nucleus=point", 0, 0, 0},
  };
  for (const CodeCase& c : cases) {
    free_job_records();
    read_control(std::string("$control ") + c.input + " $end\n");
    EXPECT_EQ(read_value<int32_t>("fit"), c.fit) << c.input;
    EXPECT_EQ(read_value<int32_t>("dual"), c.dual) << c.input;
    EXPECT_EQ(read_value<int32_t>("nuc"), c.nuc) << c.input;
  }
}

TEST_F(ControlGroup, SpeedOfLight) {
  read_control("$control a137=137.036 $end\n");
  EXPECT_EQ(read_value<double>("a137"), 137.036);
  free_job_records();
  read_control("$control a137=new $end\n");
  EXPECT_EQ(read_value<double>("a137"), 137.035999173);
  free_job_records();
  const std::string values =
      " a137= in group '$control' takes OLD, NEW or the speed of light in atomic units as a finite positive "
      "number (such as 137.036)\n";
  // The message repeats the value as text after upper-casing, so x comes back as X while -1.0
  // keeps its decimals. "nan" is refused although number parsers commonly accept it, because the
  // value must be finite.
  EXPECT_EQ(read_control_stops("$control a137=x $end\n"), " ? X\n" + values);
  EXPECT_EQ(read_control_stops("$control a137=nan $end\n"), " ? NAN\n" + values);
  EXPECT_EQ(read_control_stops("$control a137=-1.0 $end\n"), " ? -1.0\n" + values);
  EXPECT_EQ(read_control_stops("$control a137=0 $end\n"), " ? 0\n" + values);
}

struct DerivativeCase {
  const char* input;
  int32_t nd;
  double dx;
  std::vector<int32_t> kd;
};

// Each case in the table carries a "d2edr2" group, so the defaults 0, 0.001 and {0, -1, 0} show
// that the group was left unused. That happens for four=1, for script and for an explicit
// derivative=analytic. Otherwise displace=4 and length=0.005 are taken over, and steps=1,2 fills
// the first two entries of "num_kd" while the third stays 0.
TEST_F(ControlGroup, SecondDerivatives) {
  const char* d2 = "$d2edr2 length=0.005 displace=4 steps=1,2 $end\n";
  const DerivativeCase cases[] = {
      {"theory=dft four=1", 0, 0.001, {0, -1, 0}},
      {"theory=script", 0, 0.001, {0, -1, 0}},
      {"theory=dft four=2", 4, 0.005, {1, 2, 0}},
      {"theory=hf", 4, 0.005, {1, 2, 0}},
      {"theory=hf derivative=analytic", 0, 0.001, {0, -1, 0}},
      {"theory=mm0 derivative=numeric", 4, 0.005, {1, 2, 0}},
  };
  for (const DerivativeCase& c : cases) {
    free_job_records();
    read_control(std::string("$control ") + c.input + " $end\n" + d2);
    EXPECT_EQ(read_value<int32_t>("num_nd"), c.nd) << c.input;
    EXPECT_EQ(read_value<double>("num_dx"), c.dx) << c.input;
    EXPECT_EQ(ints("num_kd", 3), c.kd) << c.input;
  }
  // Numerical derivatives without group "d2edr2" take its defaults.
  free_job_records();
  read_control("$control theory=hf $end\n");
  // 2 is the default of the group itself; 0 would mean that no numerical derivatives were chosen.
  EXPECT_EQ(read_value<int32_t>("num_nd"), 2);
  free_job_records();
  EXPECT_EQ(read_control_stops("$control derivative=both $end\n"),
            " BOTH?\n derivative= in group '$control' takes ANALYTIC or NUMERIC\n");
  // A faulty "d2edr2" group stops the run with the reader's message.
  free_job_records();
  const std::string out = read_control_stops("$control theory=hf $end\n$d2edr2 bad=1 $end\n");
  EXPECT_NE(out.find("d2edr2"), std::string::npos);
}

TEST_F(ControlGroup, WavelengthsBecomePhotonEnergies) {
  const std::string out = read_control("$control wavelength=500,0 $end\n");
  // 1e7 / 500 nm is 20000 per cm, and divided by 219474.6 per cm for one atomic unit this gives
  // about 0.09113 au.
  const double e = 1.0e7 / (500.0 * 219474.6);
  char line[128];
  std::snprintf(line, sizeof line, "\n wavelength=%10.5lf nm : energy=%10.8lf au\n",
                1.0e7 / (e * 219474.6), e);
  // Only one line is expected for two wavelengths: the 0 is a static field, stored as energy 0.0
  // but not printed.
  EXPECT_EQ(out, line);
  EXPECT_EQ(read_value<int32_t>("nwave"), 2);
  EXPECT_EQ(doubles("wave", 2), (std::vector<double>{e, 0.0}));
  expect_record_length("wave", 16);
  EXPECT_EQ(ints("polariz", 2), (std::vector<int32_t>{0, 1}));

  // Only "DFT" with "four" 0 asks for dynamic polarisabilities.
  free_job_records();
  // 0.01 and 1e9 are the two ends of the accepted range, and both are taken.
  read_control("$control theory=hf wavelength=600,0.01,1e9 $end\n");
  EXPECT_EQ(read_value<int32_t>("nwave"), 3);
  EXPECT_EQ(ints("polariz", 2), (std::vector<int32_t>{0, 0}));
  free_job_records();
  // The theory is left at its default DFT here, so it is four=1 alone that keeps the second
  // "polariz" entry at 0.
  EXPECT_EQ(read_control("$control four=1 wavelength=0 $end\n"), "\n");
  EXPECT_EQ(ints("polariz", 2), (std::vector<int32_t>{0, 0}));
}

// A wavelength is 0 (a static field) or one that gives a photon energy a
// molecule can take: a tiny one printed an energy of inf or of 300 digits,
// and a negative one silently ended the list.
TEST_F(ControlGroup, WavelengthsOutsideTheirRangeStop) {
  const char* range = "of 'wavelength' is outside its range 0.01 to 1e+09 (nm; 0 for a static field)\n";
  // Here the message shows the parsed number in short form, not the typed text: 2e9 is reported as
  // 2e+09 and 4.9e-324 as 4.94066e-324. In a list the first value out of range is named, such as
  // the -1 in 600,-1,700.
  const struct {
    const char* value;
    std::string message;
  } cases[] = {
      {"4.9e-324", std::string("*** error in '$control' : value 4.94066e-324 ") + range},
      {"1e-300", std::string("*** error in '$control' : value 1e-300 ") + range},
      {"0.00999", std::string("*** error in '$control' : value 0.00999 ") + range},
      {"-1", std::string("*** error in '$control' : value -1 ") + range},
      {"600,-1,700", std::string("*** error in '$control' : value -1 ") + range},
      {"2e9", std::string("*** error in '$control' : value 2e+09 ") + range},
      {"1e300", std::string("*** error in '$control' : value 1e+300 ") + range},
      {"(3)=500", "*** error in '$control' : 'wavelength' gives entry 3 but not entry 1: give the wavelengths as one "
                  "list from the first\n"},
  };
  for (const auto& c : cases) {
    free_job_records();
    // A value that opens with a bracket is an index and brings its own equals sign, as in
    // wavelength(3)=500; the others need one put in front.
    EXPECT_EQ(read_control_stops(std::string("$control theory=hf wavelength") + (c.value[0] == '(' ? "" : "=") +
                                 c.value + " $end\n"),
              c.message)
        << c.value;
  }
}

struct FileCase {
  const char* input;
  const char* home;       // null: unset
  const char* directory;  // value of "basis"; null: unset
  const char* bfname;
  const char* scfsave;
  const char* nosave;
};

// A plain library name gets the folder in variable "basis" in front, while one starting with ./ is
// kept as it is. "~" is replaced by HOME and a slash, so ~/x with HOME=/h gives /h//x, and without
// HOME only the rest remains. save= is split at its first colon: :b:c gives an empty first name
// and b:c as the second.
TEST_F(ControlGroup, FileNames) {
  const FileCase cases[] = {
      {"basis=x.bas", nullptr, "/lib", "/lib/x.bas", "", ""},
      {"basis=x.bas", nullptr, nullptr, "x.bas", "", ""},
      {"basis=./x.bas", nullptr, "/lib", "./x.bas", "", ""},
      {"basis=~/x", "/h", "/lib", "/h//x", "", ""},
      {"basis=~x", nullptr, nullptr, "x", "", ""},
      {"save=a:b", nullptr, nullptr, "", "a", "b"},
      {"save=a", nullptr, nullptr, "", "a", ""},
      {"save=:b:c", nullptr, nullptr, "", "", "b:c"},
  };
  const char* old_home = std::getenv("HOME");
  // Copied, because the setenv calls below may invalidate the pointer from getenv. Afterwards
  // old_home only tells whether HOME was set at all.
  const std::string saved_home = old_home ? old_home : "";
  for (const FileCase& c : cases) {
    free_job_records();
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    c.directory ? setenv("basis", c.directory, 1) : unsetenv("basis");
    read_control(std::string("$control ") + c.input + " $end\n");
    EXPECT_EQ(read_text("bfname", 128), c.bfname) << c.input;
    EXPECT_EQ(read_text("scfsave", 128), c.scfsave) << c.input;
    EXPECT_EQ(read_text("nosave", 128), c.nosave) << c.input;
  }
  // A name that grows past the 127 characters of the record stops, naming
  // the limit, instead of being cut to a file that is not there.
  free_job_records();
  // 120 characters, a slash and the 9 of basis.lib make the 130 in the message.
  const std::string directory(120, 'd');
  setenv("basis", directory.c_str(), 1);
  EXPECT_EQ(read_control_stops("$control basis=basis.lib $end\n"),
            "\n basis=basis.lib in group '$control': the library file '" + directory +
                "/basis.lib' has a path of 130 characters, and at most 127 are taken: name it by a shorter path (a "
                "link to it, or a folder nearer the root)\n");
  unsetenv("basis");
  // "~" alone names the home folder, no file: it is not read as "no library".
  setenv("HOME", "/h", 1);
  for (const char* name : {"~", "~/"})
    EXPECT_EQ(read_control_stops(std::string("$control basis=") + name + " $end\n"),
              std::string("\n basis=") + name +
                  " in group '$control' names no file: '~' stands for the folder $HOME; write ~/NAME for the file "
                  "NAME in it\n");
  old_home ? setenv("HOME", saved_home.c_str(), 1) : unsetenv("HOME");
}

// A library file in a folder whose path is longer than the record holds: the
// file is there, and the stop names the limit (it used to be cut and then
// not found). A short name that several shipped sets answer names them.
TEST_F(ControlGroup, LongLibraryPathsAndAmbiguousShortNamesStop) {
  const char* tmp = std::getenv("TMPDIR");
  std::string top = std::string(tmp ? tmp : "/tmp") + "/kelvane_control_long.XXXXXX";
  // mkdtemp writes the unique name over the six X in place, so it needs the string's own buffer,
  // and `top` holds the real path only after this call.
  ASSERT_NE(mkdtemp(top.data()), nullptr);
  // Deletes the whole tree when the test ends, also when an assertion leaves it early.
  struct Remove {
    std::string path;
    ~Remove() { std::filesystem::remove_all(path); }
  } remove{top};
  std::string folder = top;
  while (folder.size() < 140) folder += "/a_long_folder_name";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/sto-3g.bas") << "$basis\n$end\n";
  setenv("basis", folder.c_str(), 1);
  const std::string out = read_control_stops("$control basis=sto-3g.bas $end\n");
  unsetenv("basis");
  // The added 11 is the length of "/sto-3g.bas". The folder alone has at least 140 characters, so
  // the limit is passed wherever TMPDIR points.
  EXPECT_NE(out.find("the library file '" + folder + "/sto-3g.bas' has a path of " +
                     std::to_string(folder.size() + 11) + " characters, and at most 127 are taken"),
            std::string::npos)
      << out;
  // The list comes from the shipped basis folder, so adding or removing a set whose name begins
  // with def2 changes this expected text.
  EXPECT_EQ(read_control_stops("$control basis=def2 $end\n"),
            "\n basis=def2 in group '$control' matches several shipped sets: def2-qzvp.bas def2-svp.bas "
            "def2-tzvp.bas def2-tzvpp.bas; name one of them\n");
}

// A plain name is taken from the "basis" folder when it is there, else from
// the shipped basis folder; a name the shipped folder lacks stays as it was.
TEST_F(ControlGroup, PlainBasisNameFallsBackToTheShippedFolder) {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp ? tmp : "/tmp") + "/kelvane_control_basis.XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string own = folder + "/sto-3g.bas";
  // Removes the folder and its file however the test ends.
  struct Scratch {
    std::string folder, file;
    ~Scratch() {
      // The file goes first, since std::remove deletes a folder only when it is empty. If the test
      // has already removed the file, this call merely fails and its result is ignored.
      std::remove(file.c_str());
      std::remove(folder.c_str());
      unsetenv("basis");
    }
  } scratch{folder, own};
  std::FILE* f = std::fopen(own.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // An empty file is enough: the reader of the control group only has to find it, not to take a
  // basis set from it.
  std::fclose(f);
  setenv("basis", folder.c_str(), 1);
  read_control("$control basis=sto-3g.bas $end\n");
  EXPECT_EQ(read_text("bfname", 128), own);
  // With its own copy gone, the same input must now lead to the shipped file.
  std::remove(own.c_str());
  free_job_records();
  read_control("$control basis=sto-3g.bas $end\n");
  const std::string shipped = read_text("bfname", 128);
  const std::string tail = "/basis/sto-3g.bas";
  // Guards the unsigned subtraction below, which would wrap around for a path shorter than the
  // tail.
  ASSERT_GT(shipped.size(), tail.size());
  EXPECT_EQ(shipped.substr(shipped.size() - tail.size()), tail);
  EXPECT_NE(shipped.substr(0, folder.size()), folder);
  std::FILE* g = std::fopen(shipped.c_str(), "r");
  EXPECT_NE(g, nullptr) << shipped;
  if (g != nullptr) std::fclose(g);
  free_job_records();
  read_control("$control basis=none.bas $end\n");
  // Found in neither folder, the name keeps the path built from variable "basis", and this read
  // does not stop.
  EXPECT_EQ(read_text("bfname", 128), folder + "/none.bas");
}

TEST_F(ControlGroup, ReaderFailureStops) {
  const std::string out = read_control_stops("$control colour=red $end\n");
  EXPECT_EQ(out.substr(0, out.find('\n') + 1), "*** error in '$control' : unknown name colour\n");
  EXPECT_NE(out.find(" the keys of group '$control' are task, theory, a137, four,"), std::string::npos) << out;
  // "a137" is missing even as a default, so the failure came before that record was written.
  EXPECT_FALSE(rec_exists("a137"));
}

// Plays node 1 of 2, which is not the master: a valid group must neither print nor create records
// there, because the control records belong to the master.
TEST_F(ControlGroup, OtherNodesWriteNothing) {
  run_state.master = 0;
  run_state.node = 1;
  run_state.nodes = 2;
  EXPECT_EQ(read_control("$control task=energy $end\n"), "");
  EXPECT_FALSE(rec_exists("a137"));
  EXPECT_FALSE(rec_exists("bfname"));
}

}  // namespace
}  // namespace kelvane::test
