// Task FRAGMENT_GUESS: localised minimal-basis model orbitals, their
// centres and their populations on atoms and fragments.
#include <sstream>
#include <string>
#include <vector>

#include "properties/fragment_guess.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

class FragmentGuess : public AnalysisTest {
 protected:
  // The rows of the table that follows the k-th "pop:" line.
  static std::vector<std::vector<double>> table(const std::string& out, int k, int rows) {
    size_t at = out.find("pop:\n");
    for (int i = 0; i < k; ++i) at = out.find("pop:\n", at + 1);
    std::istringstream lines(out.substr(at + 5));
    std::vector<std::vector<double>> result;
    std::string line;
    for (int r = 0; r < rows && std::getline(lines, line); ++r) {
      std::istringstream values(line);
      result.emplace_back();
      for (double v; values >> v;) result.back().push_back(v);
    }
    return result;
  }
  std::string run_task(const char* molecule) {
    set_up(std::string("$control task=fragment_guess theory=hf $end\n") + molecule + kSto3g);
    bool stopped = false;
    testing::internal::CaptureStdout();
    try {
      guess_run_fragment_guess_task();
    } catch (const FatalStop&) {
      stopped = true;
    }
    const std::string out = captured_stdout();
    EXPECT_FALSE(stopped) << out;
    return out;
  }
};

// One fragment: one fragment row, the sum of the atom rows, and every
// orbital's populations sum to 1; two fragments (two waters far apart):
// each fragment row sums its own atoms and holds five whole orbitals.
TEST_F(FragmentGuess, FragmentRowsSumTheirAtoms) {
  std::string out = run_task(kWaterSto3g);
  EXPECT_NE(out.find(" Atomic Coordinates:\n   8 "), std::string::npos) << out;
  EXPECT_NE(out.find("\n #\npop:\n"), std::string::npos) << out;
  auto atoms = table(out, 0, 3), fragment = table(out, 1, 1);
  ASSERT_EQ(fragment.size(), 1u);
  ASSERT_EQ(fragment[0].size(), 5u) << out;
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(fragment[0][i], atoms[0][i] + atoms[1][i] + atoms[2][i], 2e-8) << out;
    EXPECT_NEAR(fragment[0][i], 1.0, 1e-8) << out;
  }
  // Five orbital centres after the three atoms.
  const size_t from = out.find(" Atomic Coordinates:\n");
  EXPECT_EQ(count(out.substr(from, out.find(" #\n") - from), "\n   0 "), 5) << out;

  JobTest::SetUp();
  out = run_task(
      "$molecule units=b cartesian\n"
      " 8  0 -0.143225816552 0\n 1  1.638036840407  1.136548822547 0\n 1 -1.638036840407  1.136548822547 0\n"
      "/\n"
      " 8  0 -0.143225816552 20\n 1  1.638036840407  1.136548822547 20\n 1 -1.638036840407  1.136548822547 20\n"
      "$end\n");
  atoms = table(out, 0, 6);
  fragment = table(out, 1, 2);
  ASSERT_EQ(fragment.size(), 2u) << out;
  ASSERT_EQ(fragment[0].size(), 10u) << out;
  double whole[2] = {0, 0};
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_NEAR(fragment[0][i], atoms[0][i] + atoms[1][i] + atoms[2][i], 2e-8);
    EXPECT_NEAR(fragment[1][i], atoms[3][i] + atoms[4][i] + atoms[5][i], 2e-8);
    EXPECT_NEAR(fragment[0][i] + fragment[1][i], 1.0, 1e-8);
    whole[0] += fragment[0][i];
    whole[1] += fragment[1][i];
  }
  EXPECT_NEAR(whole[0], 5.0, 1e-6) << out;
  EXPECT_NEAR(whole[1], 5.0, 1e-6) << out;
}

}  // namespace
}  // namespace kelvane::test
