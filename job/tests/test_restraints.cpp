// The confinement and anchor restraint terms: the groups and records, the
// closed form of one restrained stretch, gradients and Hessians against
// central differences, the zero-deviation limit, torsion wrapping, and the
// anchor's invariance under rigid motions.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/tools/engine_test_support.h"

namespace kelvane::test {
namespace {

// Targets given in angstrom are stored in bohr. Some tests compare the stored value with
// EXPECT_EQ, so this constant must equal the factor used by the set-up to the last bit.
constexpr double kBohr = 1.8897259885789233;  // bohr per angstrom
constexpr double kDegree = 0.017453292519943295;

// The bond lies along z, so in the coordinate list x1,y1,z1,x2,y2,z2 the stretch acts on indices 2
// and 5 alone.
constexpr const char* kHydrogenRestraints = "$molecule cartesian\n 1 0.0 0.0 0.0\n 1 0.0 0.0 0.74\n$end\n";
// A non-planar four-atom structure.
constexpr const char* kFourAtoms =
    "$molecule cartesian\n 6 0.0 0.0 0.0\n 8 1.2 0.1 -0.1\n 1 -0.5 0.9 0.2\n 1 1.7 0.8 0.6\n"
    "$end\n";

// The gradient has 3N entries. The Hessian is a packed lower triangle in which element (i, j) with
// j <= i sits at i * (i + 1) / 2 + j.
struct Results {
  double energy;
  std::vector<double> gradient, hessian;
};

class Restraints : public EngineTest {
 protected:
  int32_t natom() { return read_value<int32_t>("Natom"); }

  // Clears the result records, adds one term at `level` and reads them back.
  Results add(bool anchor, int32_t level, int32_t print = 0) {
    // Two atoms give 6 coordinates and 21 packed elements; four atoms give 12 and 78.
    const int64_t n3 = 3 * natom(), packed = n3 * (n3 + 1) / 2;
    // The terms add to what the records hold, so zeroing them first makes the values read back the
    // contribution of this one term.
    write_doubles("Energy", {0.0});
    write_doubles("Gradient", std::vector<double>(n3, 0.0));
    write_doubles("Hessian", std::vector<double>(packed, 0.0));
    if (anchor)
      job_add_anchor("Molecule", "Energy", "Gradient", "Hessian", "anchor.k", "anchor.o",
                     "anchor.h", "anchor.N", level, print);
    else
      job_add_confinement("Molecule", "Energy", "Gradient", "Hessian", "confine.k", "confine.o",
                          "confine.h", "confine.r", "confine.g", "confine.p", "confine.L",
                          "confine.M", level, print);
    return {read_value<double>("Energy"), read_doubles("Gradient", n3),
            read_doubles("Hessian", packed)};
  }

  // Central differences of the energy (level 0) and of the analytic gradient
  // (level 1) compared with the analytic gradient and packed Hessian.
  void check_derivatives(bool anchor, bool hessian, double step = 1e-5) {
    // Each call of add overwrites the result records, so the analytic values are taken into r
    // before any atom is moved. The terms read the geometry from the store, which is why each
    // displacement is written there.
    const std::vector<double> x0 = geometry();
    const Results r = add(anchor, hessian ? 2 : 1);
    const size_t n3 = x0.size();
    for (size_t i = 0; i < n3; ++i) {
      std::vector<double> x = x0;
      x[i] = x0[i] + step;
      set_geometry(x);
      // Level 1 is enough for both checks: it yields the energy for the gradient test and the
      // gradient for the Hessian test.
      const Results plus = add(anchor, 1);
      x[i] = x0[i] - step;
      set_geometry(x);
      const Results minus = add(anchor, 1);
      EXPECT_NEAR(r.gradient[i], (plus.energy - minus.energy) / (2 * step), 1e-7) << i;
      if (!hessian) continue;
      // The packed form holds j <= i, so the loop stops at the diagonal.
      for (size_t j = 0; j <= i; ++j) {
        EXPECT_NEAR(r.hessian[i * (i + 1) / 2 + j],
                    (plus.gradient[j] - minus.gradient[j]) / (2 * step), 1e-6)
            << i << "," << j;
      }
    }
    // The last displacement is undone, so that callers go on from the structure they set up.
    set_geometry(x0);
  }
};

TEST_F(Restraints, NoGroupsWriteCountsOnlyAndAddNothing) {
  const std::string out =
      set_up(std::string("$control task=energy theory=none $end\n") + kHydrogenRestraints);
  EXPECT_EQ(out.find(" p="), std::string::npos);
  EXPECT_EQ(out.find("anchor"), std::string::npos);
  EXPECT_EQ(read_value<int32_t>("confine.L"), 0);
  EXPECT_EQ(read_value<int32_t>("confine.M"), 0);
  EXPECT_EQ(read_value<int32_t>("anchor.N"), 0);
  for (bool anchor : {false, true}) {
    // Level 2 asks for everything, yet with both counts at 0 the sums must stay exactly zero.
    const Results r = add(anchor, 2);
    EXPECT_EQ(r.energy, 0.0);
    for (double g : r.gradient) EXPECT_EQ(g, 0.0);
  }
  expect_pool_balanced();
}

TEST_F(Restraints, OneStretchWithTargetOneAngstrom) {
  const std::string out = set_up(std::string("$control task=energy theory=none $end\n") +
                                 kHydrogenRestraints + "$confine k=1,1,2,0,0 o=1.0 h=1 $end\n");
  EXPECT_NE(out.find("\n p=  0.00000000,  1.00000000,  0.00000000\n"), std::string::npos) << out;
  EXPECT_NE(out.find("INTERNAL COORDINATES"), std::string::npos) << out;
  EXPECT_EQ(read_value<int32_t>("confine.L"), 1);
  EXPECT_EQ(read_value<int32_t>("confine.M"), 1);
  // Each entry is five 4-byte integers, a type and four atoms. One entry plus the closing one
  // makes 2 * 20 = 40 bytes.
  expect_record_length("confine.k", 40);  // the entry and the closing type 0
  EXPECT_EQ(read_value<double>("confine.o"), kBohr);

  const std::vector<double> x = geometry();
  const double r = x[5] - x[2];
  // With r = 0.74 angstrom = 1.3984 bohr and the target at 1.8897, d is about -0.4913 and the
  // energy d * d / 2 about 0.1207.
  const double d = r - kBohr;
  const Results res = add(false, 2);
  EXPECT_DOUBLE_EQ(res.energy, d * d / 2);
  // Gradient along the bond; Hessian 1 along the bond plus d / r across it.
  const std::vector<double> g = {0, 0, -d, 0, 0, d};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(res.gradient[i], g[i], 1e-15) << i;
  // Packed index 20 is (z2, z2), 9 is (x2, x2) and 17 is (z2, z1). The across-bond value d / r is
  // -0.26 / 0.74, about -0.351: it is negative because the bond is shorter than its target.
  EXPECT_NEAR(res.hessian[5 * 6 / 2 + 5], 1.0, 1e-15);
  EXPECT_NEAR(res.hessian[3 * 4 / 2 + 3], d / r, 1e-15);
  EXPECT_NEAR(res.hessian[5 * 6 / 2 + 2], -1.0, 1e-15);
  EXPECT_DOUBLE_EQ(read_value<double>("confine.r"), r);
  check_derivatives(false, true);

  // Printed through the engine when the block is printed.
  rec_write("PRINT", 0, std::string("ENERGY").c_str(), 7);
  const std::string printed = evaluate(1);
  char line[128];
  std::snprintf(line, sizeof line, "\nz=%12.8lf t=%12.8lf e=%12.8lf\n", std::fabs(d), 0.0,
                d * d / 2);
  EXPECT_NE(printed.find(line), std::string::npos) << printed;
  // The restraint line must come before the energy block.
  EXPECT_LT(printed.find(line), printed.find("eng>$Energy"));
  expect_pool_balanced();
}

TEST_F(Restraints, GradientAndHessianAgainstCentralDifferences) {
  // Stretch 1-2, bend 3-1-2, torsion 3-1-2-4; targets (angstrom, degrees) and
  // a direction column.
  const char* groups[] = {
      "$confine k=1,1,2,0,0, 2,3,1,2,0, 3,3,1,2,4 o=1.1,100,60 h=1,0.5,0.2 $end\n",
      "$confine k=1,1,2,0,0, 2,3,1,2,0, 3,3,1,2,4 o=1.1,100,60 h=1,0.5,0.2 p=0.3,1.5 $end\n",
      "$confine k=1,1,2,0,0, 2,3,1,2,0, 3,3,1,2,4 m=2 o=1.1,100,60, 0.3,-20,15 h=1,0.5,0.2 "
      "p=0.3,1.5,0.7 $end\n",
      "$confine k=1,1,2,0,0, 2,3,1,2,0, 3,3,1,2,4 m=2 o=1.1,100,60, 0.3,-20,15 h=1,0.5,0.2 "
      "p=0,1,0.7 $end\n",
  };
  for (const char* group : groups) {
    SCOPED_TRACE(group);
    rec_open_store("", -64);
    set_up(std::string("$control task=energy theory=none $end\n") + kFourAtoms + group);
    // A term that added nothing would pass the derivative check with zeros on both sides, so the
    // energy must first be non-zero.
    EXPECT_NE(add(false, 0).energy, 0.0);
    check_derivatives(false, true);
  }
}

TEST_F(Restraints, RadiusAndDirection) {
  // p0 = 0.5: no energy when the deviation is the radius.
  set_up(std::string("$control task=energy theory=none $end\n") + kHydrogenRestraints +
         "$confine k=1,1,2,0,0 h=1 p=0.5,1,0 $end\n");
  // The first atom is at the origin, so the second atom's z is the bond length in bohr. Targets
  // written straight to the record must be in bohr as well.
  const double r = geometry()[5];
  write_doubles("confine.o", {r - 0.5});
  EXPECT_NEAR(add(false, 0).energy, 0.0, 1e-15);
  write_doubles("confine.o", {r - 0.7});
  // The deviation is 0.7, which is 0.2 beyond the radius of 0.5. The energy is 0.5 * 0.04 / 0.7,
  // about 0.0286, so the radial term is divided by the deviation.
  EXPECT_NEAR(add(false, 0).energy, 0.5 * 0.2 * 0.2 / 0.7, 1e-15);

  // Direction along the deviation: no directional energy; opposite: 2 p2.
  rec_open_store("", -64);
  set_up(std::string("$control task=energy theory=none $end\n") + kHydrogenRestraints +
         "$confine k=1,1,2,0,0 m=2 o=1.0,0.2 h=1 p=0,0,0.25 $end\n");
  EXPECT_NEAR(add(false, 0).energy, 2 * 0.25, 1e-15);  // r < 1 angstrom: d < 0, c > 0
  // The target now lies 0.1 below the bond length, so d is positive like the direction 0.2 and the
  // directional energy falls from 2 * 0.25 to 0. With p1 at 0 no radial energy is mixed in.
  write_doubles("confine.o", {geometry()[5] - 0.1, 0.2});
  EXPECT_NEAR(add(false, 0).energy, 0.0, 1e-15);
}

TEST_F(Restraints, NoDeviationGivesNoEnergyInsteadOfADivisionByZero) {
  // Default targets (the set-up values) and default weights (0) make every
  // deviation zero, where the radial and directional terms divide by z.
  const char* groups[] = {
      "$confine k=1,1,2,0,0 h=1 m=2 p=0.5,1,0.3 $end\n",
      "$confine k=1,1,2,0,0 o=1.0 p=0.5,1,0.3 $end\n",
  };
  for (const char* group : groups) {
    SCOPED_TRACE(group);
    rec_open_store("", -64);
    set_up(std::string("$control task=energy theory=none $end\n") + kHydrogenRestraints + group);
    const Results r = add(false, 2);
    EXPECT_EQ(r.energy, 0.0);
    for (double g : r.gradient) EXPECT_EQ(g, 0.0);
    for (double h : r.hessian) EXPECT_TRUE(std::isfinite(h));
  }
  // Away from the target the terms are finite again.
  std::vector<double> x = geometry();
  // The records of the second group are still in force. The bond grows by 0.2 bohr, which takes
  // the deviation from about -0.491 to -0.291, and the weight has to be set to 1 as well, since
  // with weight 0 the term would still vanish.
  x[5] += 0.2;
  set_geometry(x);
  write_doubles("confine.h", {1.0});
  const Results moved = add(false, 2);
  EXPECT_GT(moved.energy, 0.0);
  EXPECT_TRUE(std::isfinite(moved.energy));
}

TEST_F(Restraints, TorsionDeviationIsWrapped) {
  set_up(std::string("$control task=energy theory=none $end\n") + kFourAtoms +
         "$confine k=3,3,1,2,4 h=1 $end\n");
  // This call is made for its side effect: it stores the current torsion, in radians, in
  // "confine.r".
  add(false, 0);
  const double q = read_value<double>("confine.r");
  // A target 358 degrees away is 2 degrees away.
  write_doubles("confine.o", {q + 358 * kDegree});
  // The raw deviation is -358 degrees; adding a full turn leaves 2 degrees, or 0.0349 rad, and an
  // energy of about 0.00061. Unwrapped it would be about 19.5.
  const double d = -358 * kDegree + 2 * M_PI;
  EXPECT_NEAR(add(false, 0).energy, d * d / 2, 1e-14);
}

TEST_F(Restraints, LevelsLeaveTheOtherRecordsAlone) {
  set_up(std::string("$control task=energy theory=none $end\n") + kHydrogenRestraints +
         "$confine k=1,1,2,0,0 o=1.0 h=1 $end\n$anchor h=1,1 $end\n");
  // 21 is the packed size for two atoms. The value 7 marks the records, so any write or addition
  // to them shows up.
  const std::vector<double> sentinel(21, 7.0);
  for (bool anchor : {false, true}) {
    for (int32_t level : {0, 1}) {
      write_doubles("Energy", {0.0});
      write_doubles("Gradient", std::vector<double>(6, 7.0));
      write_doubles("Hessian", sentinel);
      if (anchor)
        job_add_anchor("Molecule", "Energy", "Gradient", "Hessian", "anchor.k", "anchor.o",
                       "anchor.h", "anchor.N", level, 0);
      else
        job_add_confinement("Molecule", "Energy", "Gradient", "Hessian", "confine.k",
                            "confine.o", "confine.h", "confine.r", "confine.g", "confine.p",
                            "confine.L", "confine.M", level, 0);
      EXPECT_NE(read_value<double>("Energy"), 0.0);
      EXPECT_EQ(read_doubles("Hessian", 21), sentinel);
      // The comparison has to be true at level 0 and false at level 1, so one line checks that the
      // gradient is left alone in the first case and changed in the second.
      EXPECT_EQ(read_doubles("Gradient", 6) == std::vector<double>(6, 7.0), level == 0);
    }
  }
  // The anchor adds no Hessian even at level 2.
  write_doubles("Hessian", sentinel);
  job_add_anchor("Molecule", "Energy", "Gradient", "Hessian", "anchor.k", "anchor.o", "anchor.h",
                 "anchor.N", 2, 0);
  EXPECT_EQ(read_doubles("Hessian", 21), sentinel);
}

TEST_F(Restraints, AnchorGroup) {
  const std::string three =
      "$molecule cartesian\n 8 0 0 0\n 1 0 0 0.96\n 1 0 0.9 0\n$end\n";
  std::string out = set_up("$control task=energy theory=none $end\n" + three +
                           "$anchor h=1,1 o=0,0,0.1, 0,0,1 $end\n");
  EXPECT_NE(out.find("\n anchor: n=2\n"), std::string::npos) << out;
  EXPECT_EQ(read_value<int32_t>("anchor.N"), 2);
  // Without "k" the anchor takes the atoms in input order, stored from 0. The two 4-byte numbers 0
  // and 1 are read as one 8-byte integer, which on a little-endian machine is 1 << 32.
  EXPECT_EQ(read_value<int64_t>("anchor.k"), int64_t{1} << 32);  // atoms 0 and 1
  const std::vector<double> o = read_doubles("anchor.o", 6);
  EXPECT_EQ(o[2], 0.1 * kBohr);
  EXPECT_EQ(o[5], 1.0 * kBohr);

  // A zero weight ends the list; bohr input is kept as given.
  rec_open_store("", -64);
  // The weights 1,0,1 stop the list at the second entry, so the third atom is dropped although its
  // weight is 1. Atom 3 of the input is stored as 2.
  out = set_up("$control task=energy theory=none $end\n" + three +
               "$anchor k=3,1,2 h=1,0,1 o=0,1,2 u=bohr $end\n");
  EXPECT_NE(out.find("\n anchor: n=1\n"), std::string::npos) << out;
  EXPECT_EQ(read_value<int32_t>("anchor.k"), 2);
  EXPECT_EQ(read_doubles("anchor.o", 3), (std::vector<double>{0, 1, 2}));
  EXPECT_FALSE(rec_exists("confine.k"));

  // An atom outside the molecule is refused.
  rec_open_store("", -64);
  // The set-up itself must refuse the atom, before any evaluation, and the message quotes the
  // number as the user typed it, counted from 1.
  bool stopped = false;
  out = run(
      "$control task=energy theory=none $end\n" + three + "$anchor k=4 h=1 $end\n",
      [] {
        job_read_control_group();
        job_set_up();
      },
      &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("\n anchor: atom 4? (the molecule has 3 atoms)\n"), std::string::npos)
      << out;
}

TEST_F(Restraints, AnchorIsZeroForARigidMotionAndDifferentiatedOtherwise) {
  set_up(std::string("$control task=energy theory=none $end\n") + kFourAtoms +
         "$anchor h=1,2,0.5,1 $end\n");
  // Targets: the structure turned by 40 degrees about (1, 2, 2) / 3 and moved.
  const std::vector<double> x = geometry();
  // The targets come from the rotation formula p cos + (u x p) sin + u (u.p)(1 - cos) plus a
  // shift. It needs a unit axis: 1/9 + 4/9 + 4/9 = 1.
  const double c = std::cos(40 * kDegree), s = std::sin(40 * kDegree);
  const double u[3] = {1.0 / 3, 2.0 / 3, 2.0 / 3};
  std::vector<double> targets(12);
  for (int a = 0; a < 4; ++a) {
    const double* p = &x[3 * a];
    const double dot = u[0] * p[0] + u[1] * p[1] + u[2] * p[2];
    const double cross[3] = {u[1] * p[2] - u[2] * p[1], u[2] * p[0] - u[0] * p[2],
                             u[0] * p[1] - u[1] * p[0]};
    const double shift[3] = {0.3, -1.2, 2.0};
    for (int k = 0; k < 3; ++k)
      targets[3 * a + k] = p[k] * c + cross[k] * s + u[k] * dot * (1 - c) + shift[k];
  }
  write_doubles("anchor.o", targets);
  const Results rigid = add(true, 1);
  // The energy is quadratic in the misfit, so a misfit near 1e-10 already gives about 1e-20. The
  // gradient is linear in it and gets the wider tolerance.
  EXPECT_NEAR(rigid.energy, 0.0, 1e-20);
  for (double g : rigid.gradient) EXPECT_NEAR(g, 0.0, 1e-9);

  // A deformed target: finite differences.
  targets[4] += 0.3;
  targets[9] -= 0.2;
  write_doubles("anchor.o", targets);
  EXPECT_GT(add(true, 0).energy, 1e-3);
  // The Hessian check is left out because the anchor contributes none.
  check_derivatives(true, false);

  // The printed lines.
  testing::internal::CaptureStdout();
  // With print at 1 the energy line must open the output, and level 1 adds the gradient listing.
  add(true, 1, 1);
  const std::string out = captured_stdout();
  EXPECT_EQ(out.rfind("\n anchor: e=", 0), 0u) << out;
  EXPECT_NE(out.find("\n g:\n"), std::string::npos) << out;
  expect_pool_balanced();
}

// The stretch names atom 3 of a two-atom molecule. The set-up must stop there, and the message
// repeats the entry's position, type and four atom numbers as given, so the user can find it in
// the group.
TEST_F(Restraints, CoordinateOutsideTheMoleculeIsRefused) {
  bool stopped = false;
  const std::string out = run(
      std::string("$control task=energy theory=none $end\n") + kHydrogenRestraints +
          "$confine k=1,1,3,0,0 h=1 $end\n",
      [] {
        job_read_control_group();
        job_set_up();
      },
      &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("\n confine: coordinate 1 (type 1, atoms 1 3 0 0) does not fit the molecule "
                     "of 2 atoms\n"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace kelvane::test
