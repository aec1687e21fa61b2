// Nuclear derivatives of the fitted exchange-correlation terms: potential
// derivatives and second derivatives against central differences of the
// potential vectors and the gradient, translational invariance, the
// expanded and excited-state gradients against differences of their
// energies and their reduction to the plain gradient.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "grid/grid_basis_values.h"
#include "grid/tests/xc_fitted_test_support.h"

namespace kelvane {
namespace {

using namespace fitted_test;

// Checks analytic nuclear derivatives of the fitted exchange-correlation terms by shifting one
// entry of sys.mol->xyz at a time and taking central differences. Grids are built once at the
// unshifted geometry and reused, while the functions passed to difference() recompute whatever
// depends on the atoms' positions, including point weights where they need them. Sums over the
// atoms then test translational invariance without any step error. The last test differs: it
// compares densities tabulated on the grid with sums of basis values formed point by point.
class FittedDerivatives : public WaterDensities {
 protected:
  // Central difference of a vector-valued function of the coordinates.
  template <class F>
  std::vector<double> difference(F&& f, int32_t i, double h = 1e-6) {
    // This is a reference into the shared geometry, so f sees the shift only if it reads the
    // coordinates afresh; a value computed before the call would contribute nothing to the
    // difference.
    double& x = sys.mol->xyz[i];
    const double x0 = x;
    x = x0 + h;
    std::vector<double> plus = f();
    x = x0 - h;
    const std::vector<double> minus = f();
    // Assigning the saved value, rather than adding h back, restores the coordinate bit for bit,
    // so rounding does not build up over the loop of coordinates.
    x = x0;
    // The result reuses the storage of plus, and both evaluations must have the same length. With
    // h = 1e-6, values 1.000002 and 0.999998 give 0.000004 / 0.000002 = 2.
    for (size_t k = 0; k < plus.size(); ++k) plus[k] = (plus[k] - minus[k]) / (2 * h);
    return plus;
  }
};

TEST_F(FittedDerivatives, PotentialDerivativesAreDifferencesOfThePotential) {
  const int64_t n = sys.nfit, N3 = 3 * sys.N;
  struct Case {
    const char* name;
    int32_t partition, closed;
  };
  for (const Case c : {Case{"S", -1, 1}, Case{"PBE", 0, 0}, Case{"PBE", -1, 0}}) {
    const FunctionalDescriptor f = descriptor(c.name);
    Grid* g = make_grid(sys.mol, 10, 110, 50, c.partition);
    // The fill of 3.0 tells overwriting from adding: if the routine added to DA, every element
    // compared below would be off by 3.
    std::vector<double> DA(N3 * n, 3.0), DB(N3 * n, 3.0);
    const std::vector<double>& b = c.closed ? alpha : beta;
    grid_xc_potential_derivatives_fitted(sys.mol, sys.fit, g, alpha.data(), b.data(), atomic.data(), DA.data(),
                                         DB.data(), &f, 1, c.closed);
    if (c.closed) {
      // In the closed-shell case the beta buffer must stay untouched, so every element still holds
      // the fill value.
      EXPECT_EQ(DB, std::vector<double>(N3 * n, 3.0));
    }
    for (int32_t i = 0; i < N3; ++i) {
      const std::vector<double> fd = difference(
          [&] {
            // The weights depend on the atomic positions through the partition. Computing them
            // outside the closure would drop their derivative from the reference values.
            const std::vector<double> w = point_weights(sys, g, atomic);
            const EnergyPotential r = energy_potential(sys, g, w, alpha, b, f, 1, c.closed);
            // Both spins are joined into one vector so that a single pair of shifted evaluations
            // serves them: entries 0 to n-1 are alpha, n to 2n-1 beta.
            std::vector<double> v = r.Va;
            v.insert(v.end(), r.Vb.begin(), r.Vb.end());
            return v;
          },
          i);
      // The tolerance follows the largest element of the row, because a small element carries the
      // difference noise of the large ones.
      const double scale = max_abs(fd);
      for (int64_t k = 0; k < n; ++k) {
        EXPECT_NEAR(DA[i * n + k], fd[k], 1e-6 * scale) << c.name << " " << i << " " << k;
        if (!c.closed) {
          EXPECT_NEAR(DB[i * n + k], fd[n + k], 1e-6 * scale) << c.name << " " << i << " " << k;
        }
      }
    }
    // Translational invariance.
    for (int64_t k = 0; k < n; ++k)
      for (int d = 0; d < 3; ++d) {
        // Shifting all atoms together changes nothing, so for a fixed direction the rows of all
        // atoms cancel. For d = 0 these are rows 0, 3 and 6.
        double s = 0;
        for (int32_t a = 0; a < sys.N; ++a) s += DA[(3 * a + d) * n + k];
        EXPECT_NEAR(s, 0.0, 1e-11);
      }
    mem_release(g);
  }
}

TEST_F(FittedDerivatives, HessianIsTheDifferenceOfTheGradient) {
  const int32_t N3 = 3 * sys.N;
  struct Case {
    const char* name;
    int32_t partition, closed;
  };
  for (const Case c : {Case{"S", 0, 1}, Case{"PBE", -1, 0}, Case{"BLYP", 0, 0}}) {
    const FunctionalDescriptor f = descriptor(c.name);
    Grid* g = make_grid(sys.mol, 10, 110, 50, c.partition);
    // H is the packed lower triangle, 45 elements for the 9 coordinates of water. The nonzero
    // start shows that the routine adds to H; the start is subtracted again before the comparison.
    const std::vector<double> start(N3 * (N3 + 1) / 2, 0.25);
    std::vector<double> H = start;
    grid_xc_hessian_fitted(sys.mol, sys.fit, g, alpha.data(), (c.closed ? alpha : beta).data(), atomic.data(),
                           H.data(), &f, 1, c.closed);
    for (auto& x : H) x -= 0.25;
    for (int32_t i = 0; i < N3; ++i) {
      // One shift gives a whole row of second derivatives. As i and j both run over all
      // coordinates, each off-diagonal element is checked twice, once from either side.
      const std::vector<double> fd = difference([&] { return gradient(g, f, c.closed); }, i);
      for (int32_t j = 0; j < N3; ++j) {
        // The larger index must select the packed row: i = 2, j = 5 reads H[5 * 6 / 2 + 2] =
        // H[17].
        const double h = i >= j ? H[i * (i + 1) / 2 + j] : H[j * (j + 1) / 2 + i];
        EXPECT_NEAR(h, fd[j], 1e-6 * std::max(1.0, std::fabs(fd[j])) + 1e-7) << c.name << " " << i << " " << j;
      }
      // Rows sum to zero over the atoms in every direction.
      for (int d = 0; d < 3; ++d) {
        double s = 0;
        for (int32_t a = 0; a < sys.N; ++a) {
          const int32_t j = 3 * a + d;
          // The row crosses the diagonal, so both index orders occur. For i = 4 and d = 1 the sum
          // takes H[11], H[14] and H[32].
          s += i >= j ? H[i * (i + 1) / 2 + j] : H[j * (j + 1) / 2 + i];
        }
        EXPECT_NEAR(s, 0.0, 1e-10) << c.name;
      }
    }
    mem_release(g);
  }
}

TEST_F(FittedDerivatives, ExpandedGradient) {
  std::vector<double> ref(sys.nfit), da(sys.nfit), db(sys.nfit);
  for (int64_t k = 0; k < sys.nfit; ++k) {
    // Each spin gets half the atomic density as its reference, and the differences are a fifth of
    // the way towards alpha and beta, which keeps the two spins distinct.
    ref[k] = 0.5 * atomic[k];
    da[k] = 0.2 * (alpha[k] - ref[k]);
    db[k] = 0.2 * (beta[k] - ref[k]);
  }
  const std::vector<double> zero(sys.nfit, 0.0);
  struct Case {
    const char* name;
    int32_t partition;
  };
  for (const Case c : {Case{"S_1", -1}, Case{"PBE_1", 0}, Case{"PBE_2", -1}, Case{"S_2", 0}}) {
    const char* name = c.name;
    const FunctionalDescriptor f = descriptor(name);
    {
      Grid* g = make_grid(sys.mol, 8, 110, 50, c.partition);
      auto expanded_gradient = [&](const std::vector<double>& a, const std::vector<double>& b, int32_t closed) {
        std::vector<double> G(3 * sys.N, 0.0);
        grid_xc_gradient_expanded(sys.mol, sys.fit, g, a.data(), b.data(), ref.data(), G.data(), &f, closed);
        return G;
      };
      // Zero differences: the plain gradient at the reference.
      std::vector<double> plain(3 * sys.N, 0.0);
      const FunctionalDescriptor p = descriptor(name[0] == 'S' ? "S" : "PBE");
      // The reference also stands in for the atomic vector, since the expanded gradient receives
      // no other vector for the weights; the energy differences below use it in the same way.
      grid_xc_gradient_fitted(sys.mol, sys.fit, g, ref.data(), ref.data(), ref.data(), plain.data(), &p, 1, 1);
      EXPECT_LT(max_abs_difference(expanded_gradient(zero, zero, 0), plain), 1e-12) << name;
      // Equal spin differences must give the same gradient through the closed-shell and the
      // open-shell path.
      EXPECT_LT(max_abs_difference(expanded_gradient(da, da, 1), expanded_gradient(da, da, 0)), 1e-13) << name;
      // Against differences of the expanded energy.
      const std::vector<double> G = expanded_gradient(da, db, 0);
      for (int32_t i = 0; i < 3 * sys.N; ++i) {
        const std::vector<double> fd = difference(
            [&] {
              const std::vector<double> w = point_weights(sys, g, ref);
              std::vector<double> Va(sys.nfit), Vb(sys.nfit);
              double e0 = 0, e1 = 0;
              grid_xc_energy_potential_expanded(sys.mol, sys.fit, g, w.data(), da.data(), db.data(), ref.data(),
                                                Va.data(), Vb.data(), &e0, &e1, &f, 0, 1);
              // The reference energy and the change due to the differences come back separately;
              // the gradient belongs to their sum.
              return std::vector<double>{e0 + e1};
            },
            i);
        EXPECT_NEAR(G[i], fd[0], 1e-7 * std::max(1.0, std::fabs(fd[0])) + 2e-8) << name << " " << i;
      }
      double total[3] = {0, 0, 0};
      for (int32_t a = 0; a < sys.N; ++a)
        for (int d = 0; d < 3; ++d) total[d] += G[3 * a + d];
      for (double t : total) EXPECT_NEAR(t, 0.0, 1e-10);
      mem_release(g);
    }
  }
}

TEST_F(FittedDerivatives, ExcitedStateGradient) {
  // Linear and quadratic densities shaped like the ground state, so that the
  // kernel does not meet them where the density vanishes.
  std::vector<double> pa = density_vector(sys.fit, 31, 0.05), pb = density_vector(sys.fit, 32, 0.05);
  std::vector<double> ta = density_vector(sys.fit, 33, 0.05), tb = density_vector(sys.fit, 34, 0.05);
  for (auto* v : {&pa, &pb, &ta, &tb})
    for (double& x : *v) x *= 0.3;
  const std::vector<double> zero(sys.nfit, 0.0);
  for (const char* name : {"PBE"}) {
    const FunctionalDescriptor f = descriptor(name);
    Grid* g = make_grid(sys.mol, 8, 110, 50, 0);
    auto excited = [&](const std::vector<double>& p_a, const std::vector<double>& p_b, const std::vector<double>& t_a,
                       const std::vector<double>& t_b, int32_t closed) {
      std::vector<double> G(3 * sys.N, 0.0);
      grid_xc_excited_gradient_fitted(sys.mol, sys.fit, g, alpha.data(), (closed ? alpha : beta).data(), p_a.data(),
                                      p_b.data(), t_a.data(), t_b.data(), atomic.data(), G.data(), &f, 1, closed);
      return G;
    };
    // With P and T zero only the ground-state term is left, so the result must reduce to the plain
    // gradient.
    EXPECT_LT(max_abs_difference(excited(zero, zero, zero, zero, 0), gradient(g, f, 0)), 1e-13) << name;
    const std::vector<double> G = excited(pa, pb, ta, tb, 0);
    // E = E_xc(ground) + V . P + (1/4) T . (kernel response to T); the
    // third derivatives are steep, so the step is short.
    for (int32_t i = 0; i < 3 * sys.N; ++i) {
      const std::vector<double> fd = difference(
          [&] {
            const std::vector<double> w = point_weights(sys, g, atomic);
            const EnergyPotential r = energy_potential(sys, g, w, alpha, beta, f, 1, 0);
            std::vector<double> ra(sys.nfit), rb(sys.nfit);
            grid_xc_kernel_response_fitted(sys.mol, sys.fit, g, w.data(), alpha.data(), beta.data(), ta.data(),
                                           tb.data(), ra.data(), rb.data(), &f, 1, 1, 0, 1);
            double e = r.Ex[0] + r.Ec[0];
            // The coefficient vectors stay fixed while the atoms move, so the differences contain
            // only the effect of the moving functions and weights, not a relaxation of the
            // densities.
            for (int64_t k = 0; k < sys.nfit; ++k)
              e += r.Va[k] * pa[k] + r.Vb[k] * pb[k] + 0.25 * (ra[k] * ta[k] + rb[k] * tb[k]);
            return std::vector<double>{e};
          },
          i, 1e-7);
      EXPECT_NEAR(G[i], fd[0], 1e-7 * std::max(1.0, std::fabs(fd[0])) + 2e-8) << name << " " << i;
    }
    mem_release(g);
  }
}

TEST_F(FittedDerivatives, DensityOnTheGrid) {
  Grid* g = make_grid(sys.mol, 6, 110, 50, 0);
  for (int32_t sel : {1, 0}) {
    std::vector<double> xyz;
    point_weights(sys, g, atomic, sel, &xyz);
    const size_t np = xyz.size() / 3;
    // Selector 1 goes with npoints[0] and selector 0 with npoints[1]; the order is reversed.
    ASSERT_EQ(np, static_cast<size_t>(g->npoints[sel ? 0 : 1]));
    std::vector<double> records(4 * np, 9.0);
    grid_fitted_density_on_grid(sys.mol, sys.fit, g, records.data(), alpha.data(), sel);
    // Against the density at the points from a one-point evaluation.
    std::vector<int32_t> list{0, 1, 2, -1}, offsets(4), index(sys.nfit);
    std::vector<double> v(4 * sys.nfit);
    // Only every seventh point is compared. As 7 divides neither 110 nor 50, the sampled angular
    // positions shift from shell to shell.
    for (size_t p = 0; p < np; p += 7) {
      const int32_t K = grid_basis_values_d1(sys.fit, &xyz[3 * p], list.data(), v.data(), index.data(), offsets.data());
      double r[4] = {0, 0, 0, 0};
      // Values are stored four to a function, the value and its three derivatives, for the K
      // functions returned; index leads from there to the coefficient.
      for (int32_t i = 0; i < K; ++i)
        for (int c = 0; c < 4; ++c) r[c] += alpha[index[i]] * v[4 * i + c];
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(records[4 * p + c], r[c], 1e-12 * (1 + std::fabs(r[c])));
    }
    const std::vector<double> zero(sys.nfit, 0.0);
    // The records still hold the previous density, so an exact zero everywhere shows that every
    // point is overwritten, including those skipped above.
    grid_fitted_density_on_grid(sys.mol, sys.fit, g, records.data(), zero.data(), sel);
    EXPECT_EQ(max_abs(records), 0.0);
  }
  mem_release(g);
}

}  // namespace
}  // namespace kelvane
