// Controls of the QM theories from group "scf": defaults and the
// abbreviation rule of the group reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "qmmodel/params/qm_params.h"

namespace kelvane {
namespace {

int32_t read(const std::string& text, QmCtrl* c) {
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  testing::internal::CaptureStdout();
  const int32_t result = qm_read_controls(f, c);
  testing::internal::GetCapturedStdout();
  std::fclose(f);
  return result;
}

TEST(QmControls, DefaultsAndAbbreviations) {
  QmCtrl c;
  ASSERT_EQ(read("$control theory=qm $end\n", &c), 0);
  EXPECT_EQ(c.convergence[0], 1e-8);
  EXPECT_EQ(c.convergence[1], 1e-6);
  EXPECT_EQ(c.distance[0], 25.0);
  EXPECT_EQ(c.distance[1], 1.0);
  EXPECT_EQ(c.penalty[1], 1.0);
  EXPECT_EQ(c.restrict, -1);
  EXPECT_EQ(c.direct, 1);
  EXPECT_EQ(c.iterations[0], 25);
  EXPECT_EQ(c.iterations[1], 24);
  EXPECT_EQ(c.print, 1);
  // "d" and "di" select distance, "p" penalty; direct needs "dir", print "pr".
  ASSERT_EQ(read("$scf d=30 2 p=0.5 0.25 dir=0 pr=7 r=1 i=40 30 c=1e-9 1e-7 $end\n", &c), 0);
  EXPECT_EQ(c.distance[0], 30.0);
  EXPECT_EQ(c.distance[1], 2.0);
  EXPECT_EQ(c.penalty[0], 0.5);
  EXPECT_EQ(c.penalty[1], 0.25);
  EXPECT_EQ(c.direct, 0);
  EXPECT_EQ(c.print, 7);
  EXPECT_EQ(c.restrict, 1);
  EXPECT_EQ(c.iterations[0], 40);
  EXPECT_EQ(c.iterations[1], 30);
  EXPECT_EQ(c.convergence[0], 1e-9);
  ASSERT_EQ(read("$scf di=12 3 $end\n", &c), 0);
  EXPECT_EQ(c.distance[0], 12.0);
  EXPECT_EQ(c.direct, 1);
  EXPECT_LT(read("$scf width=3 $end\n", &c), 0);
}

}  // namespace
}  // namespace kelvane
