// Task UNIQ: classes of equal structures, their successions, the unique
// structures written through the safe file names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "geometry/rigid/rigid.h"
#include "geometry/rigid/tests/task_fixture.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {


using Vec = std::vector<double>;

// A five-atom structure without symmetry (C, H, H, O, C) and a second
// conformer; atoms of one element may be listed in any order.
const Vec kA = {0.0, 0.0, 0.0, 2.0, 0.1, 0.0, -0.5, 1.9, 0.2, -0.4, -0.6, 1.8, -1.1, -0.9, -0.9};
const Vec kB = {0.0, 0.0, 0.0, 2.0, 0.1, 0.0, -0.5, 1.9, 0.2, 0.9, -0.6, -1.7, -1.1, -0.9, -0.9};
const int kZ[5] = {6, 1, 1, 8, 6};

// The structure turned about z by t, shifted, optionally mirrored (x -> -x)
// and with its atoms listed in the order `order`.
std::string group(const Vec& x, double t, double shift, bool mirror, const std::vector<int>& order) {
  std::ostringstream s;
  s.precision(17);
  s << "$molecule units=b cartesian\n";
  for (int a : order) {
    const double px = mirror ? -x[3 * a] : x[3 * a], py = x[3 * a + 1], pz = x[3 * a + 2];
    s << " " << kZ[a] << " " << std::cos(t) * px - std::sin(t) * py + shift << " "
      << std::sin(t) * px + std::cos(t) * py << " " << pz - shift << "\n";
  }
  s << "$end\n";
  return s.str();
}

class Uniq : public RigidTaskTest {
 protected:
  std::string run(const std::string& text, bool* stopped) { return run_task(text, rig_task_uniq, stopped); }
};

std::string slurp(const char* name) {
  std::ifstream in(name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(Uniq, CopiesJoinOneClassAndMirrorImagesJoinIt) {
  bool stopped;
  const std::string out = run(group(kA, 0.0, 0.0, false, {0, 1, 2, 3, 4}) + group(kA, 1.1, 0.7, false, {0, 2, 1, 3, 4}) +
                                  group(kA, -2.0, -1.3, true, {0, 2, 1, 3, 4}) + "$uniq file=c%03d $end\n",
                              &stopped);
  EXPECT_FALSE(stopped) << out;
  EXPECT_NE(out.find(" 5 atoms\n***\n 3 molecules\n"), std::string::npos) << out;
  EXPECT_NE(out.find("     1 =>     1\n     2 =      1"), std::string::npos) << out;
  EXPECT_NE(out.find("     3 =      1"), std::string::npos) << out;
  EXPECT_NE(out.find("\n 1 unique\n\n    1 [   3] :\n"), std::string::npos) << out;
  EXPECT_NE(slurp("c001").find("$molecule"), std::string::npos);
  EXPECT_FALSE(std::ifstream("c002").good());
}

TEST_F(Uniq, AlternatingConformersAndTheirSuccessions) {
  bool stopped;
  const std::string in = group(kA, 0, 0, false, {0, 1, 2, 3, 4}) + group(kB, 0.3, 0, false, {0, 1, 2, 3, 4}) +
                         group(kA, 0.5, 1, false, {0, 2, 1, 3, 4}) + group(kB, 0, 0, false, {0, 1, 2, 3, 4});
  std::string out = run(in + "$uniq file=u%03d $end\n", &stopped);
  EXPECT_FALSE(stopped) << out;
  EXPECT_NE(out.find("\n 2 unique\n\n    1 [   2] :    2 (   2)\n    2 [   2] :    1 (   1)\n\n"),
            std::string::npos)
      << out;
  EXPECT_NE(slurp("u001").find("$end"), std::string::npos);
  EXPECT_NE(slurp("u002").find("$end"), std::string::npos);
  // A file that was there before the run stops it, naming the file, and is
  // left as it was.
  std::FILE* f = std::fopen("p001", "w");
  std::fputs("keep\n", f);
  std::fclose(f);
  out = run(in + "$uniq file=p%03d $end\n", &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("p001"), std::string::npos) << out;
  EXPECT_EQ(slurp("p001"), "keep\n");
  // One file for every class without a conversion; an unsafe format refused.
  out = run(in + "$uniq file=all $end\n", &stopped);
  EXPECT_FALSE(stopped) << out;
  const std::string all = slurp("all");
  EXPECT_NE(all.find("$end"), all.rfind("$end"));
  out = run(in + "$uniq file=u%n $end\n", &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("'file'"), std::string::npos) << out;
}

TEST_F(Uniq, OneStructureAndAWrongAtomCount) {
  bool stopped;
  std::string out = run(group(kA, 0, 0, false, {0, 1, 2, 3, 4}), &stopped);
  EXPECT_FALSE(stopped);
  EXPECT_NE(out.find("     1 =>     1\n\n 1 unique\n\n    1 [   1] :\n\n"), std::string::npos) << out;
  out = run(group(kA, 0, 0, false, {0, 1, 2, 3, 4}) + group(kA, 0, 0, false, {0, 1, 2, 3}), &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find(" N = 4 != 5 ?\n"), std::string::npos) << out;
  out = run("$uniq $end\n", &stopped);
  EXPECT_TRUE(stopped);
}

TEST(ClassSuccessions, RowsAreSortedAndCounted) {
  const int32_t cls[7] = {0, 1, 0, 2, 0, 1, 1};
  int32_t counts[7], succ[7], rows[4], sizes[3];
  rig_class_successions(counts, succ, rows, sizes, cls, 3, 7);
  EXPECT_EQ(std::vector<int32_t>(sizes, sizes + 3), (std::vector<int32_t>{3, 3, 1}));
  // 0 -> 1, 2, 1; 1 -> 0, 1; 2 -> 0.
  EXPECT_EQ(std::vector<int32_t>(rows, rows + 4), (std::vector<int32_t>{0, 2, 4, 5}));
  EXPECT_EQ(std::vector<int32_t>(succ, succ + 5), (std::vector<int32_t>{1, 2, 0, 1, 0}));
  EXPECT_EQ(std::vector<int32_t>(counts, counts + 5), (std::vector<int32_t>{2, 1, 1, 1, 1}));
}

}  // namespace
}  // namespace kelvane
