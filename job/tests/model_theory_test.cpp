// Theories "6-12" and "H0" through the energy engine, and the "Opt." records
// of group "optimize".
#include <cmath>
#include <random>
#include <string>

#include "geometry/model_hessian.h"
#include "geometry/optimize.h"
#include "tests/tools/engine_test_support.h"

namespace kelvane::test {
namespace {

// Fixture for the two model theories: its helper turns coordinates into input text, so a test only
// has to choose a geometry and a control group.
class ModelTheory : public EngineTest {
 protected:
  // Gives every atom the same nuclear charge z and takes the multiplicity from the parity of the
  // electron count, atoms times z. Two hydrogens make 2 electrons and a singlet, nine make a
  // doublet, three oxygens have 24 and are a singlet again. Coordinates are in bohr and must come
  // in threes.
  std::string molecule(const std::vector<double>& xyz, int32_t z = 1) {
    std::string text = "$molecule units=b multiplicity=" +
                       std::to_string(xyz.size() / 3 * z % 2 == 0 ? 1 : 2) + " cartesian\n";
    char line[128];
    for (size_t a = 0; a < xyz.size(); a += 3) {
      std::snprintf(line, sizeof line, " %d %.15f %.15f %.15f\n", z, xyz[a], xyz[a + 1], xyz[a + 2]);
      text += line;
    }
    return text + "$end\n";
  }
};

TEST_F(ModelTheory, PairPotentialOfTwoAtoms) {
  // At 1 bohr the pair minimum: E = -1, no force.  At 2^(1/6) bohr E = -0.75
  // and a gradient of 6 2^(-7/6) along the bond, the energy rising outward.
  const double r = std::pow(2.0, 1.0 / 6.0);
  // Both numbers follow from E = d^-12 - 2 d^-6. At d = 1 that is 1 - 2 = -1; at 2^(1/6) it is 1/4
  // - 1 = -0.75, and the slope -12 d^-13 + 12 d^-7 becomes (-6 + 12) 2^(-7/6).
  for (double d : {1.0, r}) {
    set_up("$control task=gradient theory=6-12 $end\n" + molecule({0, 0, 0, 0, 0, d}));
    evaluate(1);
    const double E = read_doubles("Energy", 1)[0];
    const std::vector<double> g = read_doubles("Gradient", 6);
    if (d == 1.0) {
      EXPECT_DOUBLE_EQ(E, -1.0);
      for (double v : g) EXPECT_NEAR(v, 0.0, 1e-14);
    } else {
      EXPECT_NEAR(E, -0.75, 1e-14);
      // Index 5 is z of the second atom, index 2 z of the first. The two must cancel, because
      // moving both atoms together leaves the energy unchanged.
      EXPECT_NEAR(g[5], 6.0 * std::pow(2.0, -7.0 / 6.0), 1e-12);
      EXPECT_NEAR(g[5], 2.6726961544, 1e-10);
      EXPECT_NEAR(g[2], -g[5], 1e-14);
    }
    free_job_records();
  }
  expect_pool_balanced();
}

TEST_F(ModelTheory, PairGradientMatchesCentralDifferences) {
  // Nine atoms: two blocks (8 + 1) and three block pairs.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-1.4, 1.4);
  std::vector<double> x(27);
  for (double& v : x) v = u(rng);
  set_up("$control task=gradient theory=6-12 $end\n" + molecule(x));
  // The input text carries only 15 decimals, so the stored geometry is read back: the differences
  // have to be taken about the very point where the gradient is evaluated.
  x = geometry();
  evaluate(1);
  // Copied out before the loop, which moves the geometry and evaluates 54 more times.
  const std::vector<double> g = read_doubles("Gradient", 27);
  const double h = 1e-5;
  for (int i = 0; i < 27; ++i) {
    // Each displacement starts from the undisturbed x, so exactly one coordinate is off by h and
    // no steps pile up.
    std::vector<double> y = x;
    y[i] = x[i] + h;
    set_geometry(y);
    evaluate(0);
    const double ep = read_doubles("Energy", 1)[0];
    y[i] = x[i] - h;
    set_geometry(y);
    evaluate(0);
    const double em = read_doubles("Energy", 1)[0];
    // The tolerance grows with the component, since random atoms may lie close together, where the
    // repulsive wall makes both the gradient and the error of the difference large.
    EXPECT_NEAR(g[i], (ep - em) / (2 * h), 1e-6 * (1.0 + std::fabs(g[i]))) << i;
  }
  expect_pool_balanced();
}

TEST_F(ModelTheory, ModelHessianTheoryWritesZeroEnergyAndGradient) {
  const std::vector<double> x = {0.1, -0.2, 0.3, 1.9, 0.1, -0.1, -0.5, 1.7, 0.2};
  set_up("$control task=hessian theory=h0 $end\n" + molecule(x, 8));
  // Nonzero values are planted first, so the zeros checked below can only come from the evaluation
  // having written them.
  write_doubles("Energy", {7.0});
  write_doubles("Gradient", std::vector<double>(9, 7.0));
  evaluate(2);
  EXPECT_EQ(read_doubles("Energy", 1)[0], 0.0);
  for (double v : read_doubles("Gradient", 9)) EXPECT_EQ(v, 0.0);
  // Packed triangle of a 9 by 9 matrix: 9 * 10 / 2 = 45 values.
  std::vector<double> expected(45);
  const std::vector<double> xyz = geometry();
  const int32_t z[3] = {8, 8, 8};
  opt_build_model_hessian(expected.data(), xyz.data(), z, 3);
  const std::vector<double> h = read_doubles("Hessian", 45);
  // Exact equality is intended: the expected matrix is built from the stored geometry, not from x,
  // so even rounding in the input text cannot make the two differ.
  for (int i = 0; i < 45; ++i) EXPECT_EQ(h[i], expected[i]) << i;
  expect_pool_balanced();
}

TEST_F(ModelTheory, OptimizeGroupTrustRadiiAndDefaults) {
  struct Case {
    const char* group;
    double trust[3];
    int32_t steps, cartesian;
  };
  // With one radius given or defaulted, the other two are 1/16 and 1/4 of it: 0.3 gives 0.01875
  // and 0.075. A given second radius of 0.1 lifts the third from 0.075 to 0.1. Cartesian steps
  // halve the default first radius from 0.2 to 0.1 and keep the ratios.
  const Case cases[] = {
      {"", {0.2, 0.0125, 0.05}, 128, 0},
      {"$optimize trust=0.3 $end\n", {0.3, 0.01875, 0.075}, 128, 0},
      {"$optimize trust=0.3,0.1 $end\n", {0.3, 0.1, 0.1}, 128, 0},
      {"$optimize cartesian=1 steps=5 $end\n", {0.1, 0.00625, 0.025}, 5, 1},
  };
  for (const Case& c : cases) {
    set_up(std::string("$control task=optimize theory=6-12 $end\n") + c.group +
           molecule({0, 0, 0, 0, 0, 1.5}));
    const std::vector<double> t = read_doubles("Opt.trust", 3);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(t[i], c.trust[i]) << c.group;
    EXPECT_EQ(read_value<int32_t>("Opt.MaxSteps"), c.steps);
    EXPECT_EQ(read_value<int32_t>("Opt.cartesian"), c.cartesian);
    EXPECT_EQ(read_value<int32_t>("Opt.step"), -1);
    EXPECT_EQ(read_value<int32_t>("Opt.NK"), 0);
    free_job_records();
  }
}

TEST_F(ModelTheory, ConstraintsAndTheirTargets) {
  // A stretch with a value in angstrom and a bend that keeps its current
  // value; with Cartesian steps the constraints are dropped.
  const std::string mol = molecule({0, 0, 0, 0, 0, 1.8, 0, 1.7, -0.5}, 8);
  // An entry of "fix" is five numbers: the kind, then atoms counted from 1, padded with zeros. The
  // single value belongs to the first entry, the stretch 1-2; the bend gets none.
  set_up("$control task=optimize theory=6-12 $end\n$optimize fix=1,1,2,0,0,2,2,1,3,0 value=1.0 $end\n" + mol);
  EXPECT_EQ(read_value<int32_t>("Opt.Nfix"), 2);
  const std::vector<double> r = read_doubles("Opt.Rfix", 4);
  // This is 1 angstrom in bohr, not the present distance of 1.8 bohr, so the given value has
  // replaced the current one. The record holds the two targets twice, hence r[2] and r[3] repeat
  // r[0] and r[1].
  EXPECT_DOUBLE_EQ(r[0], 1.8897259885789233);
  EXPECT_DOUBLE_EQ(r[2], r[0]);
  const std::vector<double> x = geometry();
  // The bend 2-1-3 has its vertex at atom 1.
  const double a[3] = {x[3] - x[0], x[4] - x[1], x[5] - x[2]};
  const double b[3] = {x[6] - x[0], x[7] - x[1], x[8] - x[2]};
  const double cosine = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) /
                        std::sqrt((a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) * (b[0] * b[0] + b[1] * b[1] + b[2] * b[2]));
  EXPECT_NEAR(r[1], std::acos(cosine), 1e-12);
  EXPECT_DOUBLE_EQ(r[3], r[1]);
  free_job_records();
  set_up("$control task=optimize theory=6-12 $end\n$optimize cartesian=1 fix=1,1,2,0,0 $end\n" + mol);
  EXPECT_EQ(read_value<int32_t>("Opt.Nfix"), 0);
}

TEST_F(ModelTheory, ACoordinateOutsideTheMoleculeStops) {
  bool stopped = false;
  // The molecule has two atoms, so atom 4 in the stretch is out of range. The set-up steps are run
  // here by hand to let the stop be caught and its message compared.
  const std::string out = run(
      "$control task=optimize theory=6-12 $end\n$optimize fix=1,1,4,0,0 $end\n" +
          molecule({0, 0, 0, 0, 0, 1.5}),
      [] {
        job_read_control_group();
        job_set_up();
      },
      &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("entry 1 of \"fix\" (1,1,4,0,0) is not a coordinate"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane::test
