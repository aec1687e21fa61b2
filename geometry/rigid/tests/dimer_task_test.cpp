// Task DIMER: the starting poses on Lebedev spheres and shells, the job
// names, and the energy minimisations from every start on a double well.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "geometry/rigid/dimer.h"
#include "geometry/rigid/tests/task_fixture.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {


// A double well in the distance r of the first two atoms:
// f(r) = (r - 2)^2 (r - 4)^2 - 0.1 (r - 2), minima near r = 2.01 and 3.98.
void double_well(int32_t level) {
  Molecule* mol = mol_read(0, "Molecule");
  const int32_t n = mol->natom;
  std::vector<double> g(3 * n, 0.0), H(3 * n * (3 * n + 1) / 2, 0.0);
  double d[3];
  for (int k = 0; k < 3; ++k) d[k] = mol->xyz[k] - mol->xyz[3 + k];
  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const double a = r - 2.0, b = r - 4.0;
  const double E = a * a * b * b - 0.1 * a;
  const double f1 = 2.0 * a * b * (a + b) - 0.1;
  const double f2 = 2.0 * (b * b + 4.0 * a * b + a * a);
  for (int k = 0; k < 3; ++k) g[k] = f1 * d[k] / r, g[3 + k] = -g[k];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) {
      const double v = (f2 - f1 / r) * d[i] * d[j] / (r * r) + (i == j ? f1 / r : 0.0);
      H[i * (i + 1) / 2 + j] += v;
      H[(3 + i) * (4 + i) / 2 + 3 + j] += v;
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double v = (f2 - f1 / r) * d[i] * d[j] / (r * r) + (i == j ? f1 / r : 0.0);
      H[(3 + i) * (4 + i) / 2 + j] -= v;
    }
  rec_write("Energy", 0, &E, 8);
  rec_write("Gradient", 0, g.data(), 8 * 3 * n);
  if (level >= 2) rec_write("Hessian", 0, H.data(), 8 * static_cast<int64_t>(H.size()));
  mem_release(mol);
}

class DimerTask : public RigidTaskTest {
 protected:
  // The molecule of the input as "Molecule" in a fresh store, then the task.
  std::string run(const std::string& text, bool* stopped) {
    rec_close_store();
    rec_open_store("", -64);
    std::FILE* f = std::fopen("input", "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    Molecule* mol = mol_read_input("input", "molecule", 1, 0);
    mol_write("Molecule", mol);
    rec_write("Natom", 0, &mol->natom, 4);
    mem_release(mol);
    return run_task("", [] { rig_dimer_task(double_well); }, stopped);
  }
};

TEST_F(DimerTask, StartingPoses) {
  std::vector<double> poses;
  testing::internal::CaptureStdout();
  EXPECT_EQ(rig_dimer_starting_poses(&poses, 5, 3, 3, 7.0, 0.25, 0), 1176);
  // Two atoms: one position and orientation per shell, rm / radius shells.
  EXPECT_EQ(rig_dimer_starting_poses(&poses, 5, 1, 0, 1.0, 0.25, 1), 4);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" L=5 Ns=14 Nr=1 M=14,84 Nu=1176\n"), std::string::npos) << out;
  ASSERT_EQ(poses.size(), 28u);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(poses[7 * s], 0.0);
    EXPECT_DOUBLE_EQ(poses[7 * s + 2], 0.25 * (s + 1));
  }
  // A linear molecule 1: 2M positions on the half circle of the xz plane.
  testing::internal::CaptureStdout();
  EXPECT_EQ(rig_dimer_starting_poses(&poses, 5, 2, 2, 7.0, 0.25, 0), 2 * 14);
  testing::internal::GetCapturedStdout();
  EXPECT_GT(poses[2], 0.0);
  EXPECT_LT(poses[7 * 14 + 2], 0.0);
  EXPECT_EQ(poses[1], 0.0);
  // No rule of degree 1.
  testing::internal::CaptureStdout();
  EXPECT_THROW(rig_dimer_starting_poses(&poses, 1, 3, 3, 7.0, 0.25, 0), FatalStop);
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("L=1?\n"), std::string::npos) << out;
}

const char* kTwoAtoms = "$molecule un=b cart\n 2 0.0 0.0 0.0\n/\n 2 0.0 0.0 2.5\n$end\n";

TEST_F(DimerTask, GlobalMinimisationFindsBothWells) {
  bool stopped = false;
  const std::string out =
      run(std::string("$dimer job=global-min distance=5.0 radius=0.5 $end\n") + kTwoAtoms, &stopped);
  ASSERT_FALSE(stopped) << out;
  // Ten shells; the two within 1 bohr are refused.
  EXPECT_NE(out.find(" L=5 Ns=14 Nr=10 M=1,1 Nu=10\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" Nu=8\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" Nu=2\n"), std::string::npos) << out;
  size_t groups = 0;
  for (size_t p = out.find("mol>$molecule"); p != std::string::npos; p = out.find("mol>$molecule", p + 1)) ++groups;
  EXPECT_EQ(groups, 2u);
  // Both minima of f: f'(r) = 2 (r - 2)(r - 4)(2r - 6) - 0.1 = 0.
  for (const double r0 : {2.0125, 3.9875}) {
    double r = r0;
    for (int i = 0; i < 50; ++i) {
      const double a = r - 2.0, b = r - 4.0;
      r -= (2.0 * a * b * (a + b) - 0.1) / (2.0 * (b * b + 4.0 * a * b + a * a));
    }
    const double a = r - 2.0, b = r - 4.0;
    char line[64];
    std::snprintf(line, sizeof line, "E=%15.10lf F=", a * a * b * b - 0.1 * a);
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
}

TEST_F(DimerTask, JobNamesAndSingleStarts) {
  bool stopped = false;
  std::string out = run(std::string("$dimer job=glbal $end\n") + kTwoAtoms, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("job \"glbal\"?"), std::string::npos) << out;
  // The level search from the input structure to the level -0.05 on the
  // inner wall of the outer well.
  out = run("$dimer job=level order=0 energy=-0.05,0 $end\n$molecule un=b cart\n 2 0.0 0.0 0.0\n/\n 2 0.0 0.0 3.7\n$end\n",
            &stopped);
  ASSERT_FALSE(stopped) << out;
  EXPECT_NE(out.find("MOL>$molecule"), std::string::npos) << out;
  // Molecule 2 at the centre of molecule 1: no ray, one line, "mol>".
  out = run("$dimer job=press order=0 $end\n$molecule un=b cart\n 2 0.0 0.0 0.0\n 2 0.0 0.0 1.5\n/\n"
            " 2 0.0 1.5 0.75\n 2 0.0 -1.5 0.75\n$end\n",
            &stopped);
  ASSERT_FALSE(stopped) << out;
  EXPECT_NE(out.find("no ray to follow"), std::string::npos) << out;
  EXPECT_NE(out.find("mol>$molecule"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane
