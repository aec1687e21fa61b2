// Intrinsic atomic fragments: the interpolation of a fragment table, the
// ladder of angular orders, the split of shells over the nodes and the
// analysis of a single atom.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "properties/atomic_fragments.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

// A table that is a polynomial of degree 7 in the shell index is reproduced
// between the shells; beyond the last shell (more than about 12.2 bohr from
// the atom, so two atoms 20 bohr apart never reach each other's tail) the
// fragment is zero however the table ends.
TEST(AtomicFragments, InterpolationIsExactForPolynomialsAndZeroBeyondTheTable) {
  const int32_t S = kFragmentShells;
  std::vector<double> table(S);
  auto f = [](double t) { return 0.3 + 0.01 * t - 2e-4 * t * t + 1e-9 * std::pow(t, 7); };
  for (int32_t s = 0; s < S; ++s) table[s] = f(s);
  const double centre[3] = {1.0, -2.0, 0.5};
  for (double t : {3.4, 10.0, 37.25, 70.9}) {
    // the radius whose fractional shell index is t
    const double x = (t + 1) / (kFragmentMapPoints + 1);
    const double r = -kFragmentScale * std::log1p(-x * x * x);
    const double p[3] = {centre[0], centre[1] + 0.6 * r, centre[2] + 0.8 * r};
    double v;
    prop_fragment_value_at_point(&v, table.data(), p, centre, kFragmentScale, kFragmentPower, kFragmentMapPoints, S,
                                 0);
    EXPECT_NEAR(v, f(t), 1e-11 * std::fabs(f(t))) << t;
  }
  std::vector<double> large(S, 1e3);
  const double far[3] = {centre[0] + 20.0, centre[1], centre[2]};
  double v = 1.0;
  prop_fragment_value_at_point(&v, large.data(), far, centre, kFragmentScale, kFragmentPower, kFragmentMapPoints, S, 0);
  EXPECT_EQ(v, 0.0);
}

TEST(AtomicFragments, OrdersClimbTheLadderAndShellsSplitOverNodes) {
  std::vector<int32_t> a(4), b(4);
  EXPECT_EQ(prop_raise_angular_orders(a.data(), nullptr, 4), 0);
  EXPECT_EQ(a, (std::vector<int32_t>{50, 50, 50, 50}));
  const std::vector<int32_t> src = {50, 434, 3074, 194};
  EXPECT_EQ(prop_raise_angular_orders(b.data(), src.data(), 4), 0);
  EXPECT_EQ(b, (std::vector<int32_t>{110, 770, 5810, 434}));
  const std::vector<int32_t> top = {5810, 110, 51};
  std::vector<int32_t> c(3);
  EXPECT_EQ(prop_raise_angular_orders(c.data(), top.data(), 3), 1);
  EXPECT_EQ(c, (std::vector<int32_t>{5810, 194, 51}));

  // Three nodes: contiguous ranges covering every item once, balanced by cost.
  const std::vector<int32_t> costs = {50, 50, 110, 50, 434, 50, 50, 50, 110, 50};
  const RunState saved = run_state;
  int32_t next = 0;
  for (int32_t node = 0; node < 3; ++node) {
    run_state.nodes = 3;
    run_state.node = node;
    run_state.master = node == 0;
    int32_t first = -1, count = -1;
    prop_split_shells_over_nodes(&first, &count, costs.data(), 10);
    EXPECT_EQ(first, next) << node;
    next = first + count;
  }
  run_state = saved;
  EXPECT_EQ(next, 10);
  int32_t first = -1, count = -1;
  prop_split_shells_over_nodes(&first, &count, costs.data(), 10);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(count, 10);
}

// One atom takes the whole density: its charge is the nuclear charge less
// the integrated density (zero for the neutral atom), without a dipole.
TEST_F(AnalysisTest, FragmentsOfOneAtomHoldTheWholeDensity) {
  energy("task=energy theory=hf", std::string(kHelium) + kHeliumBasis);
  testing::internal::CaptureStdout();
  prop_atomic_fragments_n("Molecule", "Basis", "D");
  const std::string out = captured_stdout();
  const size_t at = out.find("\n Atom  Charge      |Dipole|");
  ASSERT_NE(at, std::string::npos) << out;
  int32_t Z = 0;
  double q = 1.0, d = 1.0;
  ASSERT_EQ(std::sscanf(out.c_str() + out.find('\n', at + 1) + 1, " %d %lf %lf", &Z, &q, &d), 3) << out;
  EXPECT_EQ(Z, 2);
  EXPECT_NEAR(q, 0.0, 2e-8);
  EXPECT_NEAR(d, 0.0, 1e-8);
  EXPECT_EQ(count(out, "plot>"), 1 + kFragmentShells);
  EXPECT_NE(out.find(" iter=  0 E="), std::string::npos);
}

}  // namespace
}  // namespace kelvane::test
