// Adaptive grid for fitted densities: the Slater energy and the electron
// count of a Gaussian density, the invariances of the construction (Slater
// codes whatever the functional, partition codes 0 and 4, spins) and the
// energy it integrates.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "grid/grid_basis_values.h"
#include "grid/xc_fitted_support.h"
#include "runtime/runtime.h"
#include "grid/tests/xc_fitted_test_support.h"

namespace kelvane {
namespace {

using namespace fitted_test;
using FittedGrid = WaterDensities;

TEST(FittedAdaptiveGrid, SlaterEnergyOfAGaussianDensity) {
  FitSystem sys;
  sys.load_both({{1, 0.1, 0.2, -0.3}},
                basis_test::write_library("$basis\n1 1\n0 1\n 1.0 1.0\n$end\n$basis2\n1 1\n0 1\n 1.0 1.0\n$end\n"));
  const std::vector<double> v{std::pow(M_PI, -1.5) / sys.fit->blocks[0]->coef1[0]};
  FunctionalDescriptor f = descriptor("S");
  f.zero[0] = 1e-14;
  f.zero[1] = 0.0;
  const int32_t shells = 56;  // the default radial grid of hydrogen
  Grid* g = make_grid(sys.mol, shells, 1202, 302, -1, 1e-14);
  g->accuracy[0] = g->accuracy[1] = 1e-10;
  FunctionalDescriptor copy = f;
  grid_construct_adaptive_fitted(sys.mol, sys.fit, g, v.data(), v.data(), v.data(), &copy, 1, 1);
  // A spherical density: every shell settles on the smallest rule.
  EXPECT_EQ(g->npoints[0], shells * 26);
  EXPECT_EQ(g->npoints[1], shells * 26);
  std::vector<double> xyz;
  const std::vector<double> w = point_weights(sys, g, v, 1, &xyz);
  const EnergyPotential r = energy_potential(sys, g, w, v, v, f, 1, 1);
  EXPECT_NEAR(r.Ex[0], -0.6819858182557267, 1e-8);
  std::vector<int32_t> list{0, -1}, offsets(2), index(1);
  double n = 0, value;
  for (size_t p = 0; p < w.size(); ++p) {
    if (grid_basis_values(sys.fit, &xyz[3 * p], list.data(), &value, index.data(), offsets.data()) == 1)
      n += 2 * w[p] * v[0] * value;
  }
  EXPECT_NEAR(n, 2.0, 1e-9);
  mem_release(g);
}

TEST_F(FittedGrid, AdaptiveGridInvariances) {
  auto build = [&](const char* name, int32_t partition, int32_t use43, int32_t closed, double acc2) {
    Grid* g = make_grid(sys.mol, 8, 1202, 302, partition);
    g->use43 = use43;
    g->accuracy[0] = 1e-6;
    g->accuracy[1] = acc2;
    FunctionalDescriptor f = descriptor(name);
    grid_construct_adaptive_fitted(sys.mol, sys.fit, g, alpha.data(), (closed ? alpha : beta).data(),
                                   atomic.data(), &f, closed, 1);
    std::vector<int32_t> codes(g->codes, g->codes + 2 * g->nshells);
    codes.push_back(g->npoints[0]);
    codes.push_back(g->npoints[1]);
    if (use43) {
      EXPECT_EQ(f.functional_type, 0);
    }
    mem_release(g);
    return codes;
  };
  const std::vector<int32_t> slater = build("S", -1, 1, 0, 1e-5);
  EXPECT_EQ(build("PBE", -1, 1, 0, 1e-5), slater);
  EXPECT_NE(build("PBE", -1, 0, 0, 1e-5), slater);
  EXPECT_EQ(build("PBE", 4, 0, 0, 1e-5), build("PBE", 0, 0, 0, 1e-5));
  EXPECT_EQ(build("PBE", 0, 0, 1, 1e-5), [&] {
    beta = alpha;
    return build("PBE", 0, 0, 0, 1e-5);
  }());
  // Grid 2 never finer than grid 1 when its accuracy is looser; the shells
  // are not all alike.
  int32_t larger = 0;
  for (size_t s = 0; s + 2 < slater.size(); s += 2) {
    EXPECT_LE(slater[s + 1], slater[s]);
    EXPECT_GE(slater[s], 26);
    larger += slater[s] > 26;
  }
  EXPECT_GT(larger, 3);
  int32_t total = 0;
  for (size_t s = 0; s + 2 < slater.size(); s += 2) total += slater[s];
  EXPECT_EQ(total, slater[slater.size() - 2]);
}

TEST_F(FittedGrid, AdaptiveGridIntegratesTheEnergy) {
  const FunctionalDescriptor f = descriptor("PBE");
  Grid* fine = make_grid(sys.mol, 30, 1202, 302, -1);
  const double reference = energy(fine, f, 0);
  Grid* g = make_grid(sys.mol, 30, 1202, 302, -1);
  g->accuracy[0] = 1e-7;
  FunctionalDescriptor copy = f;
  grid_construct_adaptive_fitted(sys.mol, sys.fit, g, alpha.data(), beta.data(), atomic.data(), &copy, 0, 1);
  EXPECT_LT(g->npoints[0], fine->npoints[0] / 2);
  EXPECT_NEAR(energy(g, f, 0), reference, 2e-6);
  mem_release(fine);
}

// The shell energies of the construction in blocks (the default
// arithmetic) against the point-by-point sums of the reference, for every
// shell of every atom at three rules: both partitions, a local and a
// gradient functional, closed and open shells. The two differ only in the
// rounding of the exponentials and the order of the sums.
TEST_F(FittedGrid, BlockedShellEnergiesEqualThePointwiseSums) {
  int32_t compared = 0;
  for (int32_t partition : {-1, 0})
    for (const char* name : {"S", "PBE"})
      for (int32_t closed : {1, 0}) {
        Grid* g = make_grid(sys.mol, 12, 1202, 302, partition);
        const FunctionalDescriptor f = descriptor(name);
        const int32_t h = f.functional_type > 0 ? 4 : 1;
        FittedWork work = fitted_take_work(sys.fit, sys.N, h);
        bas_compute_extents(sys.fit, g->cutoff[0]);
        fitted_partition_scales(work, sys.fit, g);
        FittedShellBlocks* blocks = fitted_take_shell_blocks(sys.fit, sys.N, h);
        const std::vector<double>& b = closed ? alpha : beta;
        for (int32_t a = 0; a < sys.N; ++a)
          for (int32_t j = 0; j < g->shell_count[a]; ++j)
            for (int32_t code : {50, 302, 1202}) {
              int32_t own;
              const int32_t n = fitted_place_shell(work, &own, sys.fit, g, sys.mol->xyz, sys.N, a, j, code);
              const double fast = fitted_shell_energy(blocks, work, sys.fit, g, sys.mol->xyz, atomic.data(),
                                                      alpha.data(), b.data(), &f, closed, a, own, n, code);
              const double slow = fitted_shell_energy_pointwise(work, sys.fit, g, sys.mol->xyz, atomic.data(),
                                                                alpha.data(), b.data(), &f, closed, own, n, code);
              ASSERT_NE(slow, 0.0);
              ASSERT_NEAR(fast, slow, 1e-13 * std::fabs(slow) + 1e-18)
                  << name << " partition " << partition << " closed " << closed << " atom " << a << " shell " << j
                  << " code " << code;
              ++compared;
            }
        fitted_release_shell_blocks(blocks);
        fitted_release_work(work);
        mem_release(g);
      }
  EXPECT_EQ(compared, 8 * 3 * 12 * sys.N);
}

}  // namespace
}  // namespace kelvane
