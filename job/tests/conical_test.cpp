// CONICAL and LOOP against an engine double with two crossing states of a
// triatomic: gap 2 sqrt(D^2 + V^2) with D = a (r12 - 1.5), V = b (r23 - 1.6),
// and a mean energy whose lowest point on the seam is at r13 = 2.5.
#include <cmath>
#include <string>
#include <vector>

#include "geometry/optimize.h"
#include "tests/tools/engine_test_support.h"

namespace kelvane::test {
namespace {

constexpr double kA = 0.3, kB = 0.2, kK = 0.4;
int32_t evaluations_conical = 0;

// Returns the distance between atoms i and j, counted from 0, and overwrites g with its
// derivatives by the nine coordinates: the unit vector from j to i on atom i, its negative on atom
// j, and zero on the third atom. The two atoms must not coincide, since both blocks divide by r.
double distance(const double* x, int i, int j, double* g) {
  double d[3], r = 0.0;
  for (int c = 0; c < 3; ++c) {
    d[c] = x[3 * i + c] - x[3 * j + c];
    r += d[c] * d[c];
  }
  r = std::sqrt(r);
  for (int c = 0; c < 9; ++c) g[c] = 0.0;
  for (int c = 0; c < 3; ++c) g[3 * i + c] = d[c] / r, g[3 * j + c] = -d[c] / r;
  return r;
}

// Answers two kinds of request, told apart by record "state". Equal entries ask for one state, 0
// for the lower and another value for the upper, and get its energy and gradient. Different
// entries ask for the pair and get the gradient of V as the coupling vector, with energy 0.
void evaluate_crossing(int32_t) {
  ++evaluations_conical;
  int32_t state[2];
  rec_read("state", 0, state, sizeof state);
  Molecule* mol = mol_read(0, "Molecule");
  double g12[9], g23[9], g13[9];
  const double D = kA * (distance(mol->xyz, 0, 1, g12) - 1.5);
  const double V = kB * (distance(mol->xyz, 1, 2, g23) - 1.6);
  const double s = distance(mol->xyz, 0, 2, g13) - 2.5;
  const double W = std::sqrt(D * D + V * V);
  double e, g[9];
  if (state[0] != state[1]) {
    e = 0.0;
    for (int c = 0; c < 9; ++c) g[c] = kB * g23[c];
  } else {
    const double sign = state[0] == 0 ? -1.0 : 1.0;
    e = 0.5 * kK * s * s + sign * W;
    // The derivative of W is (D dD + V dV) / W, so the quotient is defined only off the seam,
    // where W > 0.
    for (int c = 0; c < 9; ++c) g[c] = kK * s * g13[c] + sign * (D * kA * g12[c] + V * kB * g23[c]) / W;
  }
  rec_write("Energy", 0, &e, 8);
  rec_write("Gradient", 0, g, sizeof g);
  mem_release(mol);
}

// Starts close to the seam but away from its lowest point: r12 = 1.453, r23 = 1.619 and r13 =
// 2.081, against 1.5, 1.6 and 2.5.
constexpr const char* kTriatomic =
    "$molecule units=b multiplicity=2 cartesian\n 1 0.0 0.0 0.0\n 1 1.45 0.1 0.0\n 1 1.2 1.7 0.0\n$end\n";

class Crossing : public EngineTest {};

TEST_F(Crossing, ConicalReachesTheLowestPointOfTheSeam) {
  set_up(std::string("$control task=conical theory=none $end\n$optimize tolerance=1e-7 $end\n") +
         kTriatomic);
  bool stopped = false;
  const std::string out = run("", [] { opt_task_conical(evaluate_crossing); }, &stopped);
  EXPECT_FALSE(stopped) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
  EXPECT_NE(out.find(" CONVERGED in "), std::string::npos);
  EXPECT_NE(out.find("MOL>$molecule"), std::string::npos);
  const std::vector<double> x = geometry();
  double g[9];
  EXPECT_NEAR(distance(x.data(), 0, 1, g), 1.5, 1e-5);
  EXPECT_NEAR(distance(x.data(), 1, 2, g), 1.6, 1e-5);
  EXPECT_NEAR(distance(x.data(), 0, 2, g), 2.5, 1e-5);
}

TEST_F(Crossing, ConicalThatUsesUpItsStepsFails) {
  set_up(std::string("$control task=conical theory=none $end\n$optimize steps=2 $end\n") + kTriatomic);
  bool stopped = false;
  const std::string out = run("", [] { opt_task_conical(evaluate_crossing); }, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find(" CONICAL INTERSECTION NOT CONVERGED in 2 steps"), std::string::npos);
  EXPECT_EQ(out.find("MOL>"), std::string::npos);
}

TEST_F(Crossing, LoopVisitsTheUpperStateOnACircle) {
  set_up(std::string("$control task=loop theory=none $end\n$optimize radius=0.01 points=4 $end\n") +
         kTriatomic);
  const std::vector<double> x0 = geometry();
  // The counter is shared by the tests here, and evaluate_crossing raises it in the CONICAL ones
  // too, so it must start again from 0.
  evaluations_conical = 0;
  bool stopped = false;
  run("", [] { opt_task_loop(evaluate_crossing); }, &stopped);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(evaluations_conical, 3 + 4);
  // The last point (270 degrees) lies 0.01 bohr from the start.
  const std::vector<double> x = geometry();
  // The radius is the length of the whole nine-component displacement, not the shift of a single
  // atom.
  double d = 0.0;
  for (int c = 0; c < 9; ++c) d += (x[c] - x0[c]) * (x[c] - x0[c]);
  EXPECT_NEAR(std::sqrt(d), 0.01, 1e-12);
  EXPECT_EQ(read_value<int32_t>("state"), 0);
}

}  // namespace
}  // namespace kelvane::test
