// Nuclear gradient of the fitted-density exchange-correlation energy:
// central differences of the energy, zero total force, rigid rotations,
// spins, sets and accumulation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "grid/grid_basis_values.h"
#include "grid/tests/xc_fitted_test_support.h"

namespace kelvane {
namespace {

using namespace fitted_test;

using FittedGradient = WaterDensities;

// The frames stored in the grid stay those of the undisplaced geometry, while each energy call
// rebuilds the point weights from the displaced coordinates, so the analytic gradient must include
// the motion of points and weights.
TEST_F(FittedGradient, GradientIsTheDerivativeOfTheEnergy) {
  struct Case {
    const char* name;
    int32_t partition, closed;
  };
  for (const Case& c : {Case{"S", -1, 1}, Case{"PBE", -1, 0}, Case{"PBE", 0, 1}, Case{"BLYP", 0, 0}}) {
    const FunctionalDescriptor f = descriptor(c.name);
    Grid* g = make_grid(sys.mol, 12, 110, 50, c.partition);
    const std::vector<double> G = gradient(g, f, c.closed);
    // x points into the molecule's own coordinates, so the step made by central() is seen by the
    // next energy call; central() puts the old value back, and every coordinate starts from the
    // same geometry.
    double* x = sys.mol->xyz;
    for (int32_t i = 0; i < 3 * sys.N; ++i) {
      const double fd = central([&] { return energy(g, f, c.closed); }, x[i], 1e-5);
      // The bound is absolute for small derivatives and relative above 1: a derivative of 0.5 may
      // be off by 1.2e-7, one of 3 by 3.2e-7.
      EXPECT_NEAR(G[i], fd, 1e-7 * std::max(1.0, std::fabs(fd)) + 2e-8) << c.name << " " << i;
    }
    // Moving all three atoms together leaves the energy unchanged, so for k = 1 the entries 1, 4
    // and 7 must cancel.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(G[k] + G[3 + k] + G[6 + k], 0.0, 1e-10) << c.name;
    mem_release(g);
  }
}

TEST_F(FittedGradient, SpinsSetsAndAccumulation) {
  const FunctionalDescriptor f = descriptor("PBE");
  Grid* g = make_grid(sys.mol, 8, 110, 50, 0);
  const std::vector<double> closed = gradient(g, f, 1);
  const std::vector<double> b = beta;
  // The open-shell call reads the fixture's beta, which therefore equals alpha for this one call
  // and is restored for the two-set check below.
  beta = alpha;
  const std::vector<double> open = gradient(g, f, 0);
  beta = b;
  EXPECT_LT(max_abs_difference(closed, open), 1e-13);
  const std::vector<double> start{1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<double> added = gradient(g, f, 1, start);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(added[i] - start[i], closed[i], 1e-13);
  // Two sets in one call.
  std::vector<double> a2 = alpha, b2 = beta;
  // Sets lie one behind the other: set 0 is (alpha, beta), set 1 is (beta, alpha), and their
  // gradients take 9 entries each in G2.
  a2.insert(a2.end(), beta.begin(), beta.end());
  b2.insert(b2.end(), alpha.begin(), alpha.end());
  std::vector<double> G2(6 * sys.N, 0.0);
  grid_xc_gradient_fitted(sys.mol, sys.fit, g, a2.data(), b2.data(), atomic.data(), G2.data(), &f, 2, 0);
  const std::vector<double> first = gradient(g, f, 0);
  std::swap(alpha, beta);
  const std::vector<double> second = gradient(g, f, 0);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(G2[i], first[i]);
    EXPECT_EQ(G2[9 + i], second[i]);
  }
  mem_release(g);
}

TEST_F(FittedGradient, RigidRotationKeepsTheEnergy) {
  // Spherical atomic pieces only, so the density turns with the molecule.
  alpha = beta = atomic;
  const FunctionalDescriptor f = descriptor("PBE");
  for (int32_t partition : {-1, 0}) {
    Grid* g = make_grid(sys.mol, 12, 110, 50, partition);
    const double e0 = energy(g, f, 1);
    const std::vector<double> saved(sys.mol->xyz, sys.mol->xyz + 3 * sys.N);
    double R[9];
    const double axis[3] = {0.48, -0.6, 0.64};
    fit_test::rotation(R, axis, 0.7);
    const double shift[3] = {0.3, -1.1, 0.25};
    fit_test::move_rigidly(sys.mol->xyz, sys.N, R, shift);
    // The sphere points are oriented by the atom frames; with the old frames the molecule would
    // turn against its spheres and the energy would shift by the angular quadrature error.
    for (int32_t a = 0; a < sys.N; ++a) grid_atom_frame(g->frame + 9 * a, sys.mol->xyz, a, sys.N);
    EXPECT_NEAR(energy(g, f, 1), e0, 1e-10) << partition;
    std::copy(saved.begin(), saved.end(), sys.mol->xyz);
    mem_release(g);
  }
}

TEST_F(FittedGradient, OneAtomHasNoGradient) {
  FitSystem one;
  one.load_small({{8, 0.3, -0.2, 0.1}});
  const std::vector<double> c = density_vector(one.fit, 5, 0.05);
  Grid* g = make_grid(one.mol, 8, 110, 50, 0);
  std::vector<double> G(3, 0.0);
  const FunctionalDescriptor f = descriptor("PBE");
  grid_xc_gradient_fitted(one.mol, one.fit, g, c.data(), c.data(), c.data(), G.data(), &f, 1, 1);
  EXPECT_EQ(G, std::vector<double>(3, 0.0));
}

}  // namespace
}  // namespace kelvane
