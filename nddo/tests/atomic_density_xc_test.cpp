// The atom grid and the atomic-density exchange-correlation terms: the grid
// integrates the reference density to the o-electron count, and at the
// reference density the expansion gives the functional's own energy, to
// first and to second order.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "xc/functional.h"
#include "xc/xc_evaluate.h"
#include "nddo/atom_grid.h"
#include "nddo/atomic_density_xc.h"
#include "nddo/cluster_algebra.h"
#include "nddo/fock_kernels.h"
#include "nddo/tests/nddo_species_util.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

void ensure_pool_atomic_density_xc() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
}

// X without its v set (s, p o shells) and Y (s o, s v): small enough for the
// kernel terms of the gradient to stay fast.
struct AtomicDensityXc : ::testing::Test {
  species_test::Fixture fx;
  std::unique_ptr<NddoSpecies> Xo = species_test::make_species(
      {1, -1, {{0.4, 1.3, 5.0}, {0.35, 1.1}}, {{0.3, 0.5, 0.3}, {0.6, 0.5}}, {}, {2, 4}});
  std::vector<const NddoSpecies*> atoms;
  std::vector<double> xyz = {0.0, 0.0, 0.0, 0.3, -0.2, 2.5};
  std::vector<int32_t> counts;
  std::vector<double> weights, points;
  int32_t no = 0, g = 0;
  void SetUp() override {
    ensure_pool_atomic_density_xc();
    atoms = {Xo.get(), fx.Y.get()};
    for (const NddoSpecies* a : atoms) no += a->no;
    g = nddo_xc_function_count(atoms.data(), 2);
    counts.assign(2 * 120, 0);
    nddo_atom_grid_angular_orders(counts.data(), xyz.data(), atoms.data(), 1e-8, 7.0, 120, 2);
    int64_t n = 0;
    for (int32_t c : counts) n += c;
    weights.resize(n);
    points.resize(3 * n);
    nddo_atom_grid_points(weights.data(), points.data(), counts.data(), xyz.data(), 7.0, 120, 2);
  }
  // The reference density at a point (total, both spins).
  double rho0(const double* p, const std::vector<double>& occ) const {
    std::vector<double> phi(no);
    nddo_function_values_at_point(phi.data(), nullptr, p, xyz.data(), atoms.data(), 0, 2);
    double r = 0.0;
    for (int32_t k = 0; k < no; ++k) r += occ[k] * phi[k] * phi[k];
    return r;
  }
};

TEST_F(AtomicDensityXc, GridIntegratesTheReferenceDensity) {
  std::vector<double> occ(no);
  nddo_function_occupations(occ.data(), atoms.data(), 2);
  double N = 0.0;
  for (size_t p = 0; p < weights.size(); ++p) N += weights[p] * rho0(points.data() + 3 * p, occ);
  EXPECT_NEAR(N, 7.0, 1e-8);  // 2 + 4 electrons of X, 1 of Y
  // Every shell count is a Lebedev size between 110 and 5810 points.
  for (int32_t c : counts) {
    EXPECT_GE(c, 110);
    EXPECT_LE(c, 5810);
  }
}

TEST_F(AtomicDensityXc, ExpansionGivesTheFunctionalAtTheReferenceDensity) {
  FunctionalDescriptor xc;
  nddo_xc_descriptor(&xc);
  std::vector<double> occ(no);
  nddo_function_occupations(occ.data(), atoms.data(), 2);
  // E_xc[rho0] on the same grid.
  double Exc = 0.0;
  for (size_t p = 0; p < weights.size(); ++p) {
    std::vector<double> phi(4 * no);
    nddo_function_values_at_point(phi.data(), nullptr, points.data() + 3 * p, xyz.data(), atoms.data(), 1, 2);
    XcPointDensity r{0.0, 0.0, 0.0, 0.0};
    for (int32_t k = 0; k < no; ++k) {
      const double* f = phi.data() + 4 * k;
      r.rho += 0.5 * occ[k] * f[0] * f[0];
      r.dx += occ[k] * f[0] * f[1];
      r.dy += occ[k] * f[0] * f[2];
      r.dz += occ[k] * f[0] * f[3];
    }
    if (!(r.rho > 1e-30)) continue;
    double ex, ec, fa[4], fb[4];
    xc_evaluate(&ex, &ec, fa, fb, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &r, &r, &xc, 1);
    Exc += weights[p] * (ex + ec);
  }
  const int64_t nh = int64_t{g} * (g + 1) / 2;
  std::vector<double> P(nh, 0.0);
  for (int32_t k = 0; k < no; ++k) P[int64_t{k} * (k + 1) / 2 + k] = occ[k];
  const auto trace = [&](const std::vector<double>& V) {
    double t = 0.0;
    for (int32_t i = 0; i < g; ++i)
      for (int32_t j = 0; j < g; ++j) t += P[i >= j ? int64_t{i} * (i + 1) / 2 + j : int64_t{j} * (j + 1) / 2 + i] *
                                           V[i >= j ? int64_t{i} * (i + 1) / 2 + j : int64_t{j} * (j + 1) / 2 + i];
    return t;
  };
  // First order.
  double E1 = 0.0;
  std::vector<double> V1(nh, 0.0);
  nddo_atomic_density_xc_integrate(&E1, V1.data(), nullptr, weights.data(), points.data(), xyz.data(), atoms.data(),
                                   &xc, 2, static_cast<int64_t>(weights.size()));
  EXPECT_NEAR(E1 + trace(V1), Exc, 1e-10);
  EXPECT_LT(Exc, -1.0);
  // Second order with the Coulomb pair density of the reference.
  double E2 = 0.0;
  std::vector<double> V2(nh, 0.0), K(nh * (nh + 1) / 2, 0.0), W(K.size());
  nddo_atomic_density_xc_integrate(&E2, V2.data(), K.data(), weights.data(), points.data(), xyz.data(), atoms.data(),
                                   &xc, 2, static_cast<int64_t>(weights.size()));
  nddo_coulomb_pair_density(W.data(), P.data(), P.data(), g);
  const double kw = nddo_contract_packed_supermatrices(K.data(), W.data(), g);
  EXPECT_NEAR(E2 + trace(V2) + kw, Exc, 1e-9);
  EXPECT_GT(std::fabs(kw), 1e-3);
}


// The gradient of E + tr(PV) (+ K.W) against central differences of the
// whole term (grid rebuilt), with and without P and W.
TEST_F(AtomicDensityXc, GradientMatchesCentralDifferences) {
  FunctionalDescriptor xc;
  nddo_xc_descriptor(&xc);
  const int64_t nh = int64_t{g} * (g + 1) / 2, nr = nh * (nh + 1) / 2;
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> uni(-0.3, 0.3);
  std::vector<double> P(nh), A(nh), B(nh), W(nr);
  for (double& x : P) x = uni(gen);
  for (double& x : A) x = uni(gen);
  for (double& x : B) x = uni(gen);
  nddo_pair_density(W.data(), A.data(), B.data(), A.data(), B.data(), g);
  // The terms at a geometry: first order (E1, V1) and second order (E2,
  // V2, K).
  struct Terms {
    double E1 = 0.0, E2 = 0.0;
    std::vector<double> V1, V2, K;
  };
  const auto terms = [&](const std::vector<double>& at) {
    Terms t;
    t.V1.assign(nh, 0.0);
    t.V2.assign(nh, 0.0);
    t.K.assign(nr, 0.0);
    nddo_atomic_density_xc(&t.E1, t.V1.data(), nullptr, at.data(), atoms.data(), &xc, 1e-8, 2);
    nddo_atomic_density_xc(&t.E2, t.V2.data(), t.K.data(), at.data(), atoms.data(), &xc, 1e-8, 2);
    return t;
  };
  const auto trace = [&](const std::vector<double>& V) {
    double e = 0.0;
    for (int32_t i = 0; i < g; ++i)
      for (int32_t j = 0; j < g; ++j) {
        const int64_t k = i >= j ? int64_t{i} * (i + 1) / 2 + j : int64_t{j} * (j + 1) / 2 + i;
        e += P[k] * V[k];
      }
    return e;
  };
  // The model of each case: constant; first order with P; second order
  // with P and W; the kernel contraction K.W alone.
  const auto model = [&](const Terms& t, int32_t c) {
    const double kw = nddo_contract_packed_supermatrices(t.K.data(), W.data(), g);
    switch (c) {
      case 0: return t.E1;
      case 1: return t.E1 + trace(t.V1);
      case 2: return t.E2 + trace(t.V2) + kw;
      default: return kw;
    }
  };
  const double h = 1e-4;
  std::vector<double> p(xyz), m(xyz);
  p[5] += h;
  m[5] -= h;
  const Terms tp = terms(p), tm = terms(m);
  const double* Ps[] = {nullptr, P.data(), P.data(), nullptr};
  const double* Ws[] = {nullptr, nullptr, W.data(), W.data()};
  for (int32_t c = 0; c < 4; ++c) {
    std::vector<double> grad(6, 0.0);
    nddo_atomic_density_xc_gradient(Ps[c], Ws[c], grad.data(), xyz.data(), atoms.data(), &xc, 1e-8, 2);
    EXPECT_NEAR(grad[5], (model(tp, c) - model(tm, c)) / (2 * h), 1e-6) << "case " << c;
    EXPECT_NEAR(grad[2] + grad[5], 0.0, 1e-7);  // translation invariance along z
  }
}

// The self-checks print their deviations: the grid motion for integrand
// values and point gradients that are constant on each shell (so that the
// turn of an atom's frame as the atoms move changes nothing to first
// order), and the point loop of the gradient on a thinned grid.
TEST_F(AtomicDensityXc, SelfChecksPrintSmallDeviations) {
  const int64_t n = static_cast<int64_t>(weights.size());
  std::vector<double> u(n), q(3 * n);
  for (int64_t p = 0, at = 0; p < 2 * 120; ++p)
    for (int32_t k = 0; k < counts[p]; ++k, ++at) {
      const double r = std::exp(-0.05 * static_cast<double>(p % 120));
      u[at] = r;
      q[3 * at] = 0.1 * r;
      q[3 * at + 1] = -0.2 * r;
      q[3 * at + 2] = 0.05 * r;
    }
  std::vector<double> at(xyz);
  testing::internal::CaptureStdout();
  const double grid = nddo_check_atom_grid_gradient(u.data(), q.data(), counts.data(), at.data(), 7.0, 120, 2);
  const std::string grid_text = testing::internal::GetCapturedStdout();
  EXPECT_LT(grid, 1e-5);
  EXPECT_EQ(at, xyz);
  EXPECT_NE(grid_text.find("g( 5)="), std::string::npos);

  FunctionalDescriptor xc;
  nddo_xc_descriptor(&xc);
  std::vector<double> w, pts;
  for (int64_t p = 0; p < n; p += 997) {
    w.push_back(weights[p]);
    pts.insert(pts.end(), points.begin() + 3 * p, points.begin() + 3 * p + 3);
  }
  const int64_t nh = int64_t{g} * (g + 1) / 2;
  std::mt19937 gen(9);
  std::uniform_real_distribution<double> uni(-0.3, 0.3);
  std::vector<double> P(nh), A(nh), W(nh * (nh + 1) / 2);
  for (double& x : P) x = uni(gen);
  for (double& x : A) x = uni(gen);
  nddo_pair_density(W.data(), A.data(), P.data(), A.data(), P.data(), g);
  const std::vector<double> pts0(pts);
  for (int32_t c = 0; c < 3; ++c) {
    testing::internal::CaptureStdout();
    const double dev = nddo_check_atomic_density_xc_gradient(c == 0 ? nullptr : P.data(), c == 2 ? W.data() : nullptr,
                                                             w.data(), pts.data(), at.data(), atoms.data(), &xc, 2,
                                                             static_cast<int64_t>(w.size()));
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_LT(dev, 1e-5) << c;
    EXPECT_EQ(pts, pts0);
    // The two energy lines agree.
    const size_t e1 = text.find("E="), e2 = text.find("E=", e1 + 1);
    ASSERT_NE(e2, std::string::npos);
    EXPECT_EQ(text.substr(e1, 14), text.substr(e2, 14)) << c;
  }
}

}  // namespace
}  // namespace kelvane
