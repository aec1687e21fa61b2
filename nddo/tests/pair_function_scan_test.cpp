// Pair-function scans: the list counts, the scan distances, the table files
// (80 rows, one line naming each, the homonuclear "h-" file once) and the
// refusal to replace an existing table file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "nddo/pair_function_scan.h"
#include "nddo/tests/angular_test_util.h"
#include "nddo/tests/nddo_species_util.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {
using species_test::make_species;

// Runs in a fresh directory of TMPDIR, returns to the old one and removes
// the directory with what the test wrote there.
struct ScratchDirectory {
  std::string old, made;
  ScratchDirectory() {
    char buffer[4096];
    old = getcwd(buffer, sizeof buffer);
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/nddo_scan_XXXXXX";
    EXPECT_NE(mkdtemp(name.data()), nullptr);
    made = name;
    EXPECT_EQ(chdir(made.c_str()), 0);
  }
  ~ScratchDirectory() {
    EXPECT_EQ(chdir(old.c_str()), 0);
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
  }
};

std::vector<std::vector<double>> read_table(const char* name) {
  std::ifstream in(name);
  std::vector<std::vector<double>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::vector<double> row;
    double v;
    while (s >> v) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

TEST(NddoPairFunctionScan, GridFollowsTheRadialMap) {
  double r[80], w[80];
  nddo_pair_scan_grid(r, w, 1.4);
  for (const int32_t k : {0, 40, 79}) {
    const double u = (k + 1) / 81.0, rk = -10.0 * std::log(1.0 - u * u * u);
    EXPECT_NEAR(r[k], 1.4 + rk, 1e-12 * (1 + rk));
    EXPECT_NEAR(w[k], rk * rk * 10.0 / 81.0 * 3 * u * u / (1 - u * u * u), 1e-10 * w[k]);
  }
}

TEST(NddoPairFunctionScan, SPairWritesItsTablesOnceAndRefusesToReplaceThem) {
  angular_test::ensure_pool();
  auto h = make_species({0, -1, {{0.6}}, {{1.0}}, {{0.0}}, {1}});
  h->atom = 1;
  auto li = make_species({0, -1, {{0.3, 1.2}}, {{0.5, 0.6}}, {{0.0, 0.0}}, {1}});
  li->atom = 3;
  ScratchDirectory dir;
  testing::internal::CaptureStdout();
  nddo_fit_pair_functions(h.get(), li.get(), 1.5);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("(1|3)\n Nii=1 Njj=1 Nij=1 Niijj=1\nnr=1  ", 0), 0u) << out;
  for (const char* name : {"e-01-03.dat", "h-01-03.dat", "h-03-01.dat", "f-01-03.dat", "v-01-03.dat"}) {
    EXPECT_NE(out.find(std::string(" table file ") + name), std::string::npos) << out;
    const auto rows = read_table(name);
    ASSERT_EQ(rows.size(), 80u) << name;
    EXPECT_EQ(rows[0].size(), 2u) << name;
    const double u = 80 / 81.0;
    EXPECT_NEAR(rows[79][0], 1.5 - 10.0 * std::log(1.0 - u * u * u), 1e-9);
  }
  EXPECT_NE(out.find("i= 0 m=0 cm="), std::string::npos) << out;
  EXPECT_NE(out.find("N= 1 e="), std::string::npos) << out;
  EXPECT_NE(out.find("\ne:"), std::string::npos) << out;
  // The energy row at the largest distance is near its limit, the
  // separated atoms' zero.
  EXPECT_LT(std::fabs(read_table("e-01-03.dat")[79][1]), 1e-3);

  // Homonuclear: one "h-" file.
  testing::internal::CaptureStdout();
  nddo_fit_pair_functions(h.get(), h.get(), 1.4);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(read_table("h-01-01.dat").size(), 80u);
  size_t hits = 0;
  for (size_t at = out.find(" table file h-01-01.dat"); at != std::string::npos;
       at = out.find(" table file h-01-01.dat", at + 1))
    ++hits;
  EXPECT_EQ(hits, 1u) << out;

  // A table file that exists is not replaced.
  run_fatal_stop_hook = [] { throw std::runtime_error("stop"); };
  testing::internal::CaptureStdout();
  EXPECT_THROW(nddo_fit_pair_functions(h.get(), li.get(), 1.5), std::runtime_error);
  out = testing::internal::GetCapturedStdout();
  run_fatal_stop_hook = nullptr;
  EXPECT_NE(out.find("e-01-03.dat"), std::string::npos) << out;
  for (const char* name : {"e-01-03.dat", "h-01-03.dat", "h-03-01.dat", "f-01-03.dat", "v-01-03.dat", "e-01-01.dat",
                           "h-01-01.dat", "f-01-01.dat", "v-01-01.dat"})
    std::remove(name);
}

}  // namespace
}  // namespace kelvane
