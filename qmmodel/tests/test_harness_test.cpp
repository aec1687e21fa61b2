// The builder check of the sparse QM theories on one process: its five
// differences from the dense builds, on a compact molecule, on one with
// atoms beyond the overlap radii (pairs outside the overlap list) and on a
// single atom.
#include "qmmodel/test_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "qmmodel/tests/qm_test_data.h"

namespace kelvane {
namespace {

struct CaseHarness {
  const char* name;
  std::vector<int32_t> z;
  std::vector<double> xyz;
  int32_t charge, multiplicity;
  int32_t lower_pairs;  // "nrrv=": every pair j <= i on one process
};

TEST(QmTestHarness, SparseBuildsEqualTheDenseOnes) {
  QmData* d = qm_test_load("third_set.qmdata");
  ASSERT_NE(d, nullptr);
  const CaseHarness cases[] = {
      {"compact", {1, 6, 8, 1}, {0.1, 0.2, -1.9, 0.0, 0.0, 0.0, 2.3, 0.1, 0.3, -0.4, 1.8, 0.7}, 0, 1, 10},
      {"spread doublet",
       {1, 6, 8, 1, 8, 1},
       {0.1, 0.2, -1.9, 0.0, 0.0, 0.0, 2.3, 0.1, 0.3, -0.4, 1.8, 0.7, 11.0, 0.5, 0.2, 12.6, 1.2, -0.3},
       1,
       2,
       21},
      {"one atom", {8}, {0.0, 0.0, 0.0}, 0, 1, 1},
  };
  for (const CaseHarness& c : cases) {
    testing::internal::CaptureStdout();
    const double worst = qm_run_test_harness(c.xyz.data(), c.z.data(), d, static_cast<int32_t>(c.z.size()), c.charge,
                                             c.multiplicity);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_LE(worst, 1e-12) << c.name << "\n" << out;
    const std::regex max_line("max=([0-9.e+-]+)\n");
    int32_t lines = 0;
    for (auto m = std::sregex_iterator(out.begin(), out.end(), max_line); m != std::sregex_iterator(); ++m) {
      EXPECT_LE(std::atof((*m)[1].str().c_str()), 1e-12) << c.name;
      ++lines;
    }
    EXPECT_EQ(lines, 5) << c.name << "\n" << out;
    EXPECT_NE(out.find("nrrv=" + std::to_string(c.lower_pairs) + "\n"), std::string::npos) << c.name << "\n"
                                                                                           << out;
    EXPECT_NE(out.find("krp:\n|" + std::string(c.z.size(), '*') + "|\n"), std::string::npos) << c.name << "\n"
                                                                                             << out;
    EXPECT_NE(out.find("NH="), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace kelvane
