// Private cluster grids: the power sums, the inverse-power partition, the
// angular orders chosen by the basis-function test with their printed
// lines, and the cluster energy of a Gaussian density.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "grid/grid_rules.h"
#include "grid/tests/xc_fitted_test_support.h"
#include "grid/xc_fitted_cluster.h"

namespace kelvane {
namespace {

using namespace fitted_test;

TEST(FittedCluster, PowerSumsAndInversePowerPartition) {
  const double values[3] = {0.5, -2.0, 3.0};
  const int32_t index[3] = {2, 0, 1};
  for (int32_t power : {2, 3, 4, 5, 1}) {
    double sums[3] = {1, 1, 1};
    grid_accumulate_value_powers(sums, values, index, 0.5, 3, power);
    const bool used = power >= 2 && power <= 4;
    EXPECT_DOUBLE_EQ(sums[2], 1 + (used ? 0.5 * std::pow(0.5, power) : 0.0)) << power;
    EXPECT_DOUBLE_EQ(sums[0], 1 + (used ? 0.5 * std::pow(-2.0, power) : 0.0)) << power;
  }
  const double atoms[9] = {0, 0, 0, 1.4, 0, 0, 0.3, 1.1, -0.4};
  const double P[3] = {0.6, 0.4, 0.2};
  for (int32_t k : {1, 3}) {
    double sum = 0;
    for (int32_t own = 0; own < 3; ++own) {
      double w;
      grid_partition_weight_inverse_power(&w, P, atoms, k, own, 3);
      EXPECT_GT(w, 0.0);
      sum += w;
    }
    EXPECT_NEAR(sum, 1.0, 1e-14);
  }
  double w;
  grid_partition_weight_inverse_power(&w, atoms + 3, atoms, 2, 1, 3);
  EXPECT_EQ(w, 1.0);
  grid_partition_weight_inverse_power(&w, atoms + 3, atoms, 2, 0, 3);
  EXPECT_EQ(w, 0.0);
}

TEST(FittedCluster, ClusterEnergyOfAGaussianDensity) {
  FitSystem sys;
  sys.load_both({{1, 0.1, 0.2, -0.3}},
                basis_test::write_library("$basis\n1 1\n0 1\n 1.0 1.0\n$end\n$basis2\n1 1\n0 1\n 1.0 1.0\n$end\n"));
  bas_compute_extents(sys.fit, 1e-14);
  const std::vector<double> v{std::pow(M_PI, -1.5) / sys.fit->blocks[0]->coef1[0]};
  FunctionalDescriptor f = descriptor("S");
  f.zero[0] = 1e-14;
  f.zero[1] = 0.0;
  double E = 0, V = 0;
  const std::string out = testing_support::printed([&] {
    grid_xc_cluster_energy_potential(&E, &V, v.data(), sys.fit->blocks[0], nullptr, nullptr, nullptr,
                                     sys.mol->xyz, nullptr, nullptr, nullptr, &f);
  });
  EXPECT_NEAR(E, -0.6819858182557267, 1e-7);
  EXPECT_NEAR(V, 4.0 / 3.0 * E / v[0] / 2.0, 1e-7 * std::fabs(V));
  // One atom, s functions: every trial after the first compares equal sums
  // (the 6-point rule integrates a spherical function exactly), so each shell
  // takes the start degree (5: 14 points); the summary lists 80 shells.
  size_t summary = 0, trials = 0;
  for (size_t at = 0; (at = out.find("nw=", at)) != std::string::npos; ++at) {
    const size_t end = out.find('\n', at);
    (out.find(" e=", at) < end ? trials : summary) += 1;
  }
  EXPECT_EQ(summary, 80u);
  EXPECT_GE(trials, 80u);
  EXPECT_NE(out.find("nw=  14\n"), std::string::npos) << out.substr(0, 400);
  EXPECT_EQ(out.find("nw=  26\n"), std::string::npos);
}

TEST(FittedCluster, AngularOrdersRiseWithTheBasis) {
  FitSystem sys;
  sys.load_small_water();
  bas_compute_extents(sys.fit, 1e-12);
  std::vector<double> frames(9 * sys.N);
  std::vector<int32_t> counts(6 * sys.N);
  int32_t total = 0;
  std::string out = testing_support::printed([&] {
    grid_choose_angular_orders(frames.data(), counts.data(), &total, sys.fit, 1e-6, 5.0, 6);
  });
  // The fitting basis reaches f functions: the trials start at degree 11.
  int32_t sum = 0, largest = 0, smallest = 1 << 30;
  for (int32_t c : counts) {
    sum += c;
    largest = std::max(largest, c);
    smallest = std::min(smallest, c);
  }
  EXPECT_EQ(sum, total);
  EXPECT_EQ(smallest, grid_lebedev_count_for_degree(11));
  EXPECT_GT(largest, smallest);
  EXPECT_NE(out.find("nw=  50 e="), std::string::npos);
  // The expanded points carry positive weights.
  std::vector<double> w(total), xyz(3 * total);
  grid_expand_fuzzy_points(w.data(), xyz.data(), sys.mol->xyz, frames.data(), counts.data(), 5.0, 6, sys.N);
  double s = 0;
  for (double x : w) s += x;
  EXPECT_GT(s, 0.0);
  // On the explicit points the potential is the derivative of the energy.
  const FunctionalDescriptor f = descriptor("PBE");
  std::vector<double> c = density_vector(sys.fit, 3, 0.05), V(sys.nfit);
  double E;
  grid_xc_energy_potential_points(&E, V.data(), c.data(), sys.fit, w.data(), xyz.data(), &f, total);
  for (int32_t k : {0, 5, 20}) {
    std::vector<double> scratch(sys.nfit);
    const double fd = central(
        [&] {
          double e;
          grid_xc_energy_potential_points(&e, scratch.data(), c.data(), sys.fit, w.data(), xyz.data(), &f, total);
          return e;
        },
        c[k], 1e-5);
    // The fit vector is one spin's density of a closed shell: dE/dc = 2 V.
    EXPECT_NEAR(2 * V[k], fd, 1e-6 * std::max(1.0, std::fabs(fd))) << k;
  }
}

}  // namespace
}  // namespace kelvane
