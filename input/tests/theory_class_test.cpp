/*
 * Checks class membership of theory names and the level read from names such as CI(2), each
 * against a table of literal cases. Both tests loop over their table with EXPECT_EQ and print the
 * name at fault, so one wrong row does not hide the rows after it. The calls share no state and
 * need no set-up or order.
 */
#include <gtest/gtest.h>

#include "input/theory_class.h"

namespace kelvane {
namespace {

struct ClassCase {
  const char* theory;
  const char* class_name;
  int32_t answer;
};

// Matching is exact and minds the case, so "dft" and "DFT_N4X" belong nowhere. "R_" alone is
// enough for the GRID prefix, while "R" is one character short of it.
TEST(TheoryClass, AnswersOfTheClassLists) {
  const ClassCase cases[] = {
      {"DFT_N4", "DFT", 2},     {"DFT", "DFT", 1},          {"OSDFT", "DFT", 0},
      {"RIDFT", "DFT", 1},      {"LE1DFT", "DFT", 1},       {"HF", "DFT", 0},
      {"R_CCSD", "GRID", 1},    {"R_", "GRID", 1},          {"RIMP2", "FIT", 1},
      {"RIMP2", "GRID", 0},     {"RIHFDF", "GRID", 1},      {"RIHFDF", "FIT", 1},
      {"DFT_N4", "GRID", 1},    {"DFT_N4", "FIT", 0},       {"OSDFT", "FIT", 1},
      {"OSDFT", "GRID", 0},     {"CCD&MP2", "CI", 1},       {"CCD&MP2", "DUAL", 1},
      {"CCSD4T#2", "CI", 1},    {"LCCD+MP2", "CI", 1},      {"CCSDT", "CI", 0},
      {"SN_CCSD&MP2", "DUAL", 1}, {"CCSD&MP2", "DUAL", 0},  {"TEST_VNNNN", "FIT", 1},
      {"LE2MP2_N3", "FIT", 1},  {"LEMP2", "FIT", 0},        {"HF", "FIT", 0},
      {"dft", "DFT", 0},        {"DFT", "dft", 0},          {"DFT", "SCF", 0},
      {"", "FIT", 0},           {"R", "GRID", 0},           {"DFT_N4X", "DFT", 0},
  };
  for (const ClassCase& c : cases)
    EXPECT_EQ(job_theory_in_class(c.theory, c.class_name), c.answer)
        << c.theory << " in " << c.class_name;
}

// A level in parentheses is a whole number closed by ")" ending the name;
// anything else (a fraction, trailing letters, a missing parenthesis) is no
// level, rather than the leading digits.
TEST(TheoryClass, LevelInParenthesesIsAWholeNumber) {
  struct Case {
    const char* name;
    const char* prefix;
    // Kept apart from level because CI() and CI(0) succeed with level 0, the value a rejected name
    // leaves too.
    bool whole;
    int32_t level;
  };
  const Case cases[] = {
      {"CI(2)", "CI(", true, 2},        {"CI(12)", "CI(", true, 12},     {"CI(02)", "CI(", true, 2},
      {"CI()", "CI(", true, 0},         {"CI(0)", "CI(", true, 0},       {"CI(-2)", "CI(", true, -2},
      {"UCI(3)", "UCI(", true, 3},      {"CI(99999999999)", "CI(", true, 1000000},
      {"CI(2.5)", "CI(", false, 0},     {"CI(2X)", "CI(", false, 0},     {"CI(2", "CI(", false, 0},
      {"CI(2)X", "CI(", false, 0},      {"CI(X)", "CI(", false, 0},      {"CI(-)", "CI(", false, 0},
      {"CI( 2)", "CI(", false, 0},      {"CI(2e1)", "CI(", false, 0},    {"UCI(2)", "CI(", false, 0},
      {"CI(2)", "UCI(", false, 0},      {"UCI(TWO)", "UCI(", false, 0},  {"CI(", "CI(", false, 0},
  };
  for (const Case& c : cases) {
    // No row expects 77, so a call that returned without writing the level would fail the second
    // check.
    int32_t level = 77;
    EXPECT_EQ(job_theory_level(c.name, c.prefix, &level), c.whole) << c.name;
    EXPECT_EQ(level, c.level) << c.name;
  }
}

}  // namespace
}  // namespace kelvane
