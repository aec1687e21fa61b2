// Point weights, exchange-correlation energy and potential of fitted
// densities: quadrature weights of one atom, electron counts, the Slater
// energy of a Gaussian density, the potential as the derivative of the
// energy, spin and set invariances, the blocked loop against the
// point-by-point one, the expanded energy.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "grid/grid_basis_values.h"
#include "grid/grid_rules.h"
#include "grid/grid_sphere.h"
#include "grid/radial_map.h"
#include "grid/tests/xc_fitted_test_support.h"

namespace kelvane {
namespace {

using namespace fitted_test;

// Sum over the points of w rho, rho from the fit vector at the coordinates.
double electrons(const FitSystem& sys, const std::vector<double>& w, const std::vector<double>& xyz,
                 const std::vector<double>& c) {
  // The atom list names every atom and ends with -1. The value and index buffers have room for all
  // nfit functions, the most a point can return.
  std::vector<int32_t> list(sys.N + 1), offsets(sys.N + 1), index(sys.nfit);
  for (int32_t a = 0; a < sys.N; ++a) list[a] = a;
  list[sys.N] = -1;
  std::vector<double> v(sys.nfit);
  double n = 0;
  for (size_t p = 0; p < w.size(); ++p) {
    const int32_t K = grid_basis_values(sys.fit, &xyz[3 * p], list.data(), v.data(), index.data(), offsets.data());
    double rho = 0;
    // Only the K functions returned for this point are summed; index maps each one back to its
    // place in the full coefficient vector.
    for (int32_t i = 0; i < K; ++i) rho += c[index[i]] * v[i];
    n += w[p] * rho;
  }
  return n;
}

// The integral of the fitted density: only s functions contribute,
// sum over primitives of c (pi / alpha)^(3/2).
double analytic_electrons(const FitSystem& sys, const std::vector<double>& c) {
  double n = 0;
  for (int32_t a = 0; a < sys.N; ++a) {
    const AtomBasis* b = sys.fit->blocks[a];
    for (int32_t s = 0; s < b->nshell; ++s) {
      // Functions with l > 0 integrate to zero over the angles and can be skipped.
      if (b->shell_l[s] != 0) continue;
      double integral = 0;
      // Coefficients are stored primitive by primitive with the shell running fastest: with 5
      // shells, primitive 2 of shell 1 is coef1[11]. An exponent of 1 contributes a factor 5.568,
      // an exponent of 4 an eighth of that, 0.696.
      for (int32_t p = 0; p < b->nprim; ++p)
        integral += b->coef1[p * b->nshell + s] * std::pow(M_PI / b->exponents[p], 1.5);
      n += c[sys.fit->atom_function_offset[a] + b->shell_offset[s]] * integral;
    }
  }
  return n;
}

using FittedWater = WaterDensities;

// A single atom has no neighbour to share a point with, so each partition must leave the product
// of radial and angular weight unchanged.
TEST(FittedWeights, OneAtomCarriesTheBareQuadratureWeights) {
  FitSystem sys;
  sys.load_small({{8, 0.3, -0.2, 0.1}});
  const std::vector<double> atomic = density_vector(sys.fit, 3, 0.0);
  for (int32_t partition : {-1, 0, 4}) {
    Grid* g = make_grid(sys.mol, 6, 50, 26, partition);
    std::vector<double> xyz;
    for (int32_t sel : {1, 0}) {
      const std::vector<double> w = point_weights(sys, g, atomic, sel, &xyz);
      const int32_t code = sel ? 50 : 26;
      ASSERT_EQ(w.size(), 6u * code);
      std::vector<double> P(3 * code), W(code);
      for (int32_t j = 0; j < 6; ++j) {
        double r, wr;
        // The scale 5.0 and the count 6 must match those of the grid, or the radii would differ
        // from the expanded points.
        grid_radial_point(&r, &wr, 5.0, 6, j);
        // The radial weight is multiplied by r * r for the volume element. Points run shell by
        // shell, so with 50 angular points, point 7 of shell 2 is entry 107.
        grid_place_sphere(P.data(), W.data(), sys.mol->xyz, g->frame, r, r * r * wr, code);
        for (int32_t p = 0; p < code; ++p) {
          EXPECT_NEAR(w[j * code + p], W[p], 1e-15 * W[p]) << partition;
          for (int c = 0; c < 3; ++c) EXPECT_EQ(xyz[3 * (j * code + p) + c], P[3 * p + c]);
        }
      }
    }
    mem_release(g);
  }
}

TEST_F(FittedWater, BothPartitionsCountTheElectrons) {
  const double exact = analytic_electrons(sys, alpha);
  // The tolerances below are relative to this count, so a vanishing density would make the
  // comparison meaningless.
  ASSERT_GT(exact, 1.0);
  std::vector<double> reference;
  for (int32_t partition : {-1, 0, 4}) {
    Grid* g = make_grid(sys.mol, 60, 302, 110, partition);
    std::vector<double> xyz;
    const std::vector<double> w = point_weights(sys, g, atomic, 1, &xyz);
    // The atomic-density partition of these compact model atoms switches
    // sharply between atoms far out, which costs quadrature accuracy for
    // the diffuse parts of the density.
    EXPECT_NEAR(electrons(sys, w, xyz, alpha), exact, (partition < 0 ? 2e-6 : 5e-5) * exact) << partition;
    EXPECT_NEAR(electrons(sys, w, xyz, atomic), analytic_electrons(sys, atomic), 5e-6) << partition;
    // The weights of partition 0 are kept for the comparison with partition 4, so 0 must come
    // before 4 in the list. The two must agree bit for bit.
    if (partition == 0) reference = w;
    if (partition == 4) {
      EXPECT_EQ(w, reference);
    }
    mem_release(g);
  }
}

TEST(FittedEnergy, SlaterEnergyOfAGaussianDensity) {
  // rho_sigma = c exp(-r^2) with one electron per spin: Ex of "S" is
  // -2 Cx c^(4/3) (3 pi / 4)^(3/2).
  FitSystem sys;
  sys.load_both({{1, 0.1, 0.2, -0.3}},
                basis_test::write_library("$basis\n1 1\n0 1\n 1.0 1.0\n$end\n$basis2\n1 1\n0 1\n 1.0 1.0\n$end\n"));
  ASSERT_EQ(sys.nfit, 1);
  // Dividing by the contraction coefficient cancels it in the basis function, which leaves
  // pi^(-3/2) exp(-r^2), a density that integrates to one.
  const double c = std::pow(M_PI, -1.5) / sys.fit->blocks[0]->coef1[0];
  const std::vector<double> v{c};
  // The density is spherical about the only atom, so few angular points suffice and the accuracy
  // rests on the 120 radial shells.
  Grid* g = make_grid(sys.mol, 120, 26, 6, -1, 1e-14);
  const std::vector<double> w = point_weights(sys, g, v);
  FunctionalDescriptor f = descriptor("S");
  f.zero[0] = 1e-14;
  f.zero[1] = 0.0;
  const EnergyPotential r = energy_potential(sys, g, w, v, v, f, 1, 1);
  EXPECT_NEAR(r.Ex[0], -0.6819858182557267, 1e-9);
  // "S" has exchange only, so correlation must be exactly zero and not merely small.
  EXPECT_EQ(r.Ec[0], 0.0);
  // V = dE/dc = (4/3) Ex / c for the single function.
  EXPECT_NEAR(r.Va[0], 4.0 / 3.0 * r.Ex[0] / c / 2.0, 1e-9 * std::fabs(r.Va[0]));
  mem_release(g);
}

TEST_F(FittedWater, ClosedShellAndSetsAgreeWithSeparateCalls) {
  for (const char* name : {"S", "PBE", "BLYP"}) {
    const FunctionalDescriptor f = descriptor(name);
    for (int32_t partition : {-1, 0}) {
      Grid* g = make_grid(sys.mol, 12, 110, 50, partition);
      const std::vector<double> w = point_weights(sys, g, atomic);
      const EnergyPotential closed = energy_potential(sys, g, w, alpha, alpha, f, 1, 1);
      // The same density for both spins goes through the open-shell path; the results may differ
      // from the closed-shell ones by rounding only.
      const EnergyPotential open = energy_potential(sys, g, w, alpha, alpha, f, 1, 0);
      EXPECT_NEAR(closed.Ex[0], open.Ex[0], 1e-13) << name;
      EXPECT_NEAR(closed.Ec[0], open.Ec[0], 1e-13) << name;
      EXPECT_LT(max_abs_difference(closed.Va, open.Va), 1e-13) << name;
      EXPECT_EQ(closed.Va, closed.Vb);
      // Two sets at once.
      std::vector<double> a2 = alpha, b2 = beta;
      // Sets are stacked one after the other, nfit coefficients each: set 0 is (alpha, beta) and
      // set 1 is (beta, alpha).
      a2.insert(a2.end(), beta.begin(), beta.end());
      b2.insert(b2.end(), alpha.begin(), alpha.end());
      const EnergyPotential both = energy_potential(sys, g, w, a2, b2, f, 2, 0);
      const EnergyPotential first = energy_potential(sys, g, w, alpha, beta, f, 1, 0);
      const EnergyPotential second = energy_potential(sys, g, w, beta, alpha, f, 1, 0);
      // Exact equality is required here: computing two sets together must not change a single bit
      // of either one.
      EXPECT_EQ(both.Ex[0], first.Ex[0]);
      EXPECT_EQ(both.Ex[1], second.Ex[0]);
      EXPECT_EQ(both.Ec[1], second.Ec[0]);
      EXPECT_EQ(std::vector<double>(both.Va.begin() + sys.nfit, both.Va.end()), second.Va);
      EXPECT_EQ(std::vector<double>(both.Vb.begin(), both.Vb.begin() + sys.nfit), first.Vb);
      // Swapping the spins swaps the potentials.
      EXPECT_NEAR(second.Ex[0] + second.Ec[0], first.Ex[0] + first.Ec[0], 1e-13);
      // Exchanging the spins may change the order of the arithmetic, so this comparison allows
      // rounding, unlike the one between sets.
      EXPECT_LT(max_abs_difference(second.Va, first.Vb), 1e-13);
      mem_release(g);
    }
  }
}

TEST_F(FittedWater, BlockedLoopEqualsPointByPoint) {
  for (const char* name : {"S", "PBE"}) {
    const FunctionalDescriptor f = descriptor(name);
    Grid* g = make_grid(sys.mol, 10, 194, 50, -1);
    for (int32_t sel : {1, 0}) {
      // The weights belong to one of the two grids, so the selector used here must be the one
      // passed to the energy calls below.
      const std::vector<double> w = point_weights(sys, g, atomic, sel);
      for (int32_t closed : {0, 1}) {
        const EnergyPotential a = energy_potential(sys, g, w, alpha, beta, f, 1, closed, true, sel);
        const EnergyPotential b = energy_potential(sys, g, w, alpha, beta, f, 1, closed, false, sel);
        EXPECT_NEAR(a.Ex[0], b.Ex[0], 1e-13 * std::fabs(b.Ex[0])) << name;
        // The small absolute term is needed for "S", whose correlation energy is zero and would
        // leave a tolerance of zero.
        EXPECT_NEAR(a.Ec[0], b.Ec[0], 1e-13 * std::fabs(b.Ec[0]) + 1e-16) << name;
        EXPECT_LT(max_abs_difference(a.Va, b.Va), 1e-13 * max_abs(b.Va)) << name;
        EXPECT_LT(max_abs_difference(a.Vb, b.Vb), 1e-13 * max_abs(b.Vb)) << name;
        // Two potentials that are both zero would also agree; this bound rules that out.
        EXPECT_GT(max_abs(a.Va), 0.1);
      }
    }
    mem_release(g);
  }
}

TEST_F(FittedWater, PotentialIsTheDerivativeOfTheEnergy) {
  for (const char* name : {"S", "PBE"}) {
    const FunctionalDescriptor f = descriptor(name);
    Grid* g = make_grid(sys.mol, 10, 110, 50, 0);
    // The weights come from the atomic vector and not from the varied coefficients, so they can
    // stay fixed while the energy is differentiated.
    const std::vector<double> w = point_weights(sys, g, atomic);
    // The lambda below captures these copies by reference, so a change to a[k] or b[k] reaches the
    // next energy evaluation.
    std::vector<double> a = alpha, b = beta;
    const EnergyPotential r = energy_potential(sys, g, w, a, b, f, 1, 0);
    auto energy = [&] {
      const EnergyPotential e = energy_potential(sys, g, w, a, b, f, 1, 0);
      return e.Ex[0] + e.Ec[0];
    };
    // An s, p and d function of oxygen and the p function of a hydrogen.
    for (int32_t k : {0, 2, 6, 16 + 2}) {
      // Only one spin's coefficient moves, so the difference equals that spin's potential element
      // directly, without the factor 2 of a closed shell.
      const double da = central(energy, a[k], 1e-6);
      const double db = central(energy, b[k], 1e-6);
      EXPECT_NEAR(r.Va[k], da, 1e-7 * std::max(1.0, std::fabs(da))) << name << " " << k;
      EXPECT_NEAR(r.Vb[k], db, 1e-7 * std::max(1.0, std::fabs(db))) << name << " " << k;
    }
    mem_release(g);
  }
}

TEST_F(FittedWater, ExpandedEnergyAboutTheReference) {
  Grid* g = make_grid(sys.mol, 10, 110, 50, -1);
  const std::vector<double> w = point_weights(sys, g, atomic);
  const std::vector<double> zero(sys.nfit, 0.0);
  // A small change about the reference, target = ref + d, of the shape of
  // the reference atom by atom (where the reference vanishes the expansion
  // of rho^(4/3) does not converge).
  std::vector<double> d(sys.nfit), ref(sys.nfit), target(sys.nfit);
  for (int64_t k = 0; k < sys.nfit; ++k) {
    ref[k] = 0.5 * atomic[k];
    // The change is 5, 10 or 15 percent of the reference, cycling with k: for k = 4 it is 10
    // percent, so the target is 1.10 times the reference.
    d[k] = 0.05 * (1 + k % 3) * ref[k];
    target[k] = ref[k] + d[k];
  }
  auto expanded = [&](const char* name, const std::vector<double>& da, const std::vector<double>& db, int32_t closed) {
    const FunctionalDescriptor f = descriptor(name);
    // In this result Ex holds the energy at the reference and Ec the change from the expansion;
    // they are not exchange and correlation.
    EnergyPotential r;
    r.Ex.assign(1, 0.0);
    r.Ec.assign(1, 0.0);
    r.Va.assign(sys.nfit, 0.0);
    r.Vb.assign(sys.nfit, 0.0);
    grid_xc_energy_potential_expanded(sys.mol, sys.fit, g, w.data(), da.data(), db.data(), ref.data(), r.Va.data(),
                                      r.Vb.data(), r.Ex.data(), r.Ec.data(), &f, closed, 1);
    return r;
  };
  for (const char* name : {"S_1", "PBE_1", "S_2", "PBE_2"}) {
    const char* plain = name[0] == 'S' ? "S" : "PBE";
    const EnergyPotential at_ref = energy_potential(sys, g, w, ref, ref, descriptor(plain), 1, 0);
    const EnergyPotential e0 = expanded(name, zero, zero, 0);
    // Without a difference no expansion term may remain, hence the exact zero; the whole plain
    // energy, correlation included, then appears in Ex.
    EXPECT_EQ(e0.Ec[0], 0.0) << name;
    EXPECT_NEAR(e0.Ex[0], at_ref.Ex[0] + at_ref.Ec[0], 1e-13) << name;
    EXPECT_LT(max_abs_difference(e0.Va, at_ref.Va), 1e-13) << name;
    const EnergyPotential e1 = expanded(name, d, d, 0);
    const EnergyPotential c1 = expanded(name, d, d, 1);
    EXPECT_NEAR(c1.Ec[0], e1.Ec[0], 1e-13) << name;
    EXPECT_LT(max_abs_difference(c1.Va, e1.Va), 1e-13) << name;
    EXPECT_EQ(c1.Va, c1.Vb);
    if (name[std::strlen(name) - 1] == '1') {
      std::vector<double> d2 = d;
      for (double& x : d2) x *= 2;
      // A first-order expansion is linear in the difference, so doubling d must double its energy
      // term.
      EXPECT_NEAR(expanded(name, d2, d2, 0).Ec[0], 2 * e1.Ec[0], 1e-12) << name;
    } else {
      // Second order: close to the energy at the full density, with the
      // error shrinking as the cube of the difference.
      std::vector<double> half(sys.nfit), mid(sys.nfit);
      for (int64_t k = 0; k < sys.nfit; ++k) {
        half[k] = 0.5 * d[k];
        mid[k] = ref[k] + half[k];
      }
      const EnergyPotential full = energy_potential(sys, g, w, target, target, descriptor(plain), 1, 0);
      const EnergyPotential at_mid = energy_potential(sys, g, w, mid, mid, descriptor(plain), 1, 0);
      // What remains after second order starts with the cube of the difference. Halving d
      // therefore divides the error by about 8, and the window from 6 to 10 leaves room for higher
      // orders.
      const double err1 = e1.Ex[0] + e1.Ec[0] - full.Ex[0] - full.Ec[0];
      const EnergyPotential e_half = expanded(name, half, half, 0);
      const double err2 = e_half.Ex[0] + e_half.Ec[0] - at_mid.Ex[0] - at_mid.Ec[0];
      EXPECT_NEAR(err1 / err2, 8.0, 2.0) << name;
    }
  }
  mem_release(g);
}

TEST_F(FittedWater, EmptyGridAndVggaDescriptor) {
  // With no radial shells there are no points, so the empty weight vector is enough and energies
  // and potential come out as zero.
  Grid* g = make_grid(sys.mol, 0, 110, 50, -1);
  const std::vector<double> w;
  const EnergyPotential r = energy_potential(sys, g, w, alpha, beta, descriptor("PBE"), 1, 0);
  EXPECT_EQ(r.Ex[0], 0.0);
  EXPECT_EQ(r.Ec[0], 0.0);
  EXPECT_EQ(max_abs(r.Va), 0.0);
  FunctionalDescriptor vgga = descriptor("PBE");
  vgga.functional_type = 2;
  // The grid is still the empty one, so the descriptor must be refused even when there is no point
  // to evaluate.
  const std::string out = testing_support::fatal_output([&] { energy_potential(sys, g, w, alpha, beta, vgga, 1, 0); });
  EXPECT_NE(out.find("VGGA model potentials are not available with fitted densities"), std::string::npos) << out;
  mem_release(g);
}

}  // namespace
}  // namespace kelvane
