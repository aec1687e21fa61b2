#include <gtest/gtest.h>

#include "input/theory_class.h"

namespace kelvane {
namespace {

struct ClassCase {
  const char* theory;
  const char* class_name;
  int32_t answer;
};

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

}  // namespace
}  // namespace kelvane
