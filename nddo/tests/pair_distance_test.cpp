// Spherical-atom pair energy of two constructed species: its distance
// derivative against central differences, the Newton search for a given
// energy (start, clipped steps, steps through zero, the final step applied)
// and the two-atom printer.
#include <gtest/gtest.h>

#include <stdexcept>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "nddo/nddo_data.h"
#include "nddo/pair_distance.h"
#include "runtime/runtime.h"
#include "nddo/tests/angular_test_util.h"
#include "nddo/tests/nddo_species_util.h"

namespace kelvane {
namespace {

struct Pair {
  species_test::Fixture fx;
  NddoSpecies A, B;
  Pair() : A(*fx.X), B(*fx.Y) {
    A.atom = 6;
    B.atom = 1;
  }
};

double energy_pair_distance(const Pair& p, double r) {
  double E;
  nddo_spherical_pair_energy(&E, nullptr, &p.A, &p.B, r);
  return E;
}

// The " r= f= g= d=" lines of a search.
std::vector<std::vector<double>> steps(const std::string& out) {
  std::vector<std::vector<double>> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<double> v(4);
    if (std::sscanf(line.c_str(), " r=%lf f=%lf g=%lf d=%lf", &v[0], &v[1], &v[2], &v[3]) == 4) lines.push_back(v);
  }
  return lines;
}

TEST(NddoPairDistance, EnergyDerivativeMatchesCentralDifferences) {
  angular_test::ensure_pool();
  const Pair p;
  for (double r : {1.2, 2.5, 4.0}) {
    double E, dE;
    nddo_spherical_pair_energy(&E, &dE, &p.A, &p.B, r);
    EXPECT_EQ(E, energy_pair_distance(p, r));
    EXPECT_NEAR(dE, (energy_pair_distance(p, r + 1e-4) - energy_pair_distance(p, r - 1e-4)) / 2e-4, 1e-7) << r;
  }
}

TEST(NddoPairDistance, SearchFindsTheDistanceOfAnEnergy) {
  angular_test::ensure_pool();
  const Pair p;
  const double target = energy_pair_distance(p, 1.8);
  double r = 2.6;
  testing::internal::CaptureStdout();
  nddo_find_pair_distance(&r, &p.A, &p.B, target);
  std::vector<std::vector<double>> s = steps(testing::internal::GetCapturedStdout());
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s[0][0], 2.6);
  EXPECT_NEAR(r, 1.8, 1e-8);
  EXPECT_LT(s.size(), 15u);
  EXPECT_LE(std::fabs(s.back()[3]), 1e-10);
  // No start: 0.5. A target below the curve: clipped steps of exactly one,
  // never through zero, and after 15 steps a stop naming the pair.
  // The target five Newton lengths beyond 0.5: the first step is +1.
  double E05, g05;
  nddo_spherical_pair_energy(&E05, &g05, &p.A, &p.B, 0.5);
  r = -1.0;
  run_fatal_stop_hook = [] { throw std::runtime_error("stop"); };
  testing::internal::CaptureStdout();
  bool stopped = false;
  try {
    nddo_find_pair_distance(&r, &p.A, &p.B, E05 + 5.0 * g05);
  } catch (const std::runtime_error&) {
    stopped = true;
  }
  const std::string out = testing::internal::GetCapturedStdout();
  run_fatal_stop_hook = nullptr;
  s = steps(out);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s[0][0], 0.5);
  EXPECT_LE(s.size(), 15u);
  bool clipped = false;
  for (const std::vector<double>& line : s) {
    EXPECT_GT(line[0], 0.0);
    clipped = clipped || std::fabs(line[3]) == 1.0;
    if (line[0] + line[3] <= 0.0) ADD_FAILURE() << "a step through zero";
  }
  EXPECT_TRUE(clipped);
  EXPECT_EQ(s[0][3], 1.0);
  EXPECT_EQ(s.size(), 15u);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find(" distance search of the pair (6,1) not converged in 15 steps"), std::string::npos) << out;
  EXPECT_EQ(r, -1.0);
}

TEST(NddoPairDistance, TwoAtomPrinter) {
  angular_test::ensure_pool();
  const Pair p;
  double U = 0.0;
  testing::internal::CaptureStdout();
  nddo_print_two_atom_model(&U, &p.A, &p.B, -1.0);
  const std::string out = testing::internal::GetCapturedStdout();
  for (const char* item : {"r=-1.0000000000\n", "U=", "\no:\n", "\nF:\n", "\neo:\n", "\nev:\n", "\ne:\n", "\nC:\n"})
    EXPECT_NE(out.find(item), std::string::npos) << item;
  char line[64];
  std::snprintf(line, sizeof line, "E=%15.10lf fo=", U);
  EXPECT_NE(out.find(line), std::string::npos) << out.substr(0, 600);
  // Seven electrons: four occupied levels.
  const size_t eo = out.find("\neo:\n"), ev = out.find("\nev:\n");
  EXPECT_EQ(std::count(out.begin() + eo + 5, out.begin() + ev + 1, '\n'), 4);
  testing::internal::CaptureStdout();
  double U2 = 0.0;
  nddo_print_two_atom_model(&U2, &p.A, &p.B, 2.0);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(std::isfinite(U2));
  EXPECT_NE(U2, U);
}

}  // namespace
}  // namespace kelvane
