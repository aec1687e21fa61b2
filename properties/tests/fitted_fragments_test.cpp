// Fitted atomic fragments: the Laguerre functions, the two fit objectives
// and the dipole constraint against central differences, and the analyses
// CHARGE_F and CHARGE_B on small molecules.
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "grid/grid_sphere.h"
#include "grid/radial_map.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "properties/fitted_fragments.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

using Vec = std::vector<double>;
constexpr double kPi = 3.14159265358979323846;

// Random points near the centres with positive weights and densities.
struct PointSet {
  Vec xyz, w, rho;
  PointSet(int n, const Vec& centres, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.5, 1.5), v(0.1, 1.0);
    const int atoms = static_cast<int>(centres.size() / 3);
    for (int p = 0; p < n; ++p) {
      const int A = p % atoms;
      for (int a = 0; a < 3; ++a) xyz.push_back(centres[3 * A + a] + u(gen));
      w.push_back(v(gen));
      rho.push_back(0.05 + v(gen));
    }
  }
};

// Central differences of a scalar or vector function of c against the
// analytic first derivatives (columns of `analytic`, n per output).
void expect_derivatives(const std::function<void(Vec&, const Vec&)>& f, Vec c, const Vec& analytic, int outputs,
                        double tolerance) {
  const int n = static_cast<int>(c.size());
  const double h = 1e-5;
  Vec plus(outputs), minus(outputs);
  for (int i = 0; i < n; ++i) {
    const double c0 = c[i];
    c[i] = c0 + h;
    f(plus, c);
    c[i] = c0 - h;
    f(minus, c);
    c[i] = c0;
    for (int o = 0; o < outputs; ++o) {
      const double numeric = (plus[o] - minus[o]) / (2 * h), exact = analytic[static_cast<size_t>(o) * n + i];
      EXPECT_NEAR(exact, numeric, tolerance * (1.0 + std::fabs(numeric))) << "output " << o << " coefficient " << i;
    }
  }
}

// Unpacks column i of a packed symmetric matrix into a full gradient-shaped
// layout (row o of n for o < n).
Vec unpack(const Vec& packed, int n) {
  Vec full(static_cast<size_t>(n) * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) full[i * n + j] = full[j * n + i] = packed[i * (i + 1) / 2 + j];
  return full;
}

// Orthonormal over space (radial map times a Lebedev sphere), and finite far
// out where the exponential underflows while the polynomial would overflow.
TEST(FittedFragments, LaguerreFunctionsAreOrthonormalAndFinite) {
  const int L = 2, K = 5, per = (L + 1) * (L + 1) * K;
  const double centre[3] = {0.3, -0.2, 0.1}, alpha = 1.3;
  const double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  Vec gram(static_cast<size_t>(per) * per, 0.0), values(per), points(3 * 194), weights(194);
  for (int i = 0; i < 1500; ++i) {
    double r, w;
    grid_radial_point_power(&r, &w, 6.0, 3, i, 1500);
    grid_place_sphere(points.data(), weights.data(), centre, frame, r, 1.0, 194);
    for (int k = 0; k < 194; ++k) {
      prop_laguerre_functions_at_point(values.data(), points.data() + 3 * k, centre, alpha, L, K);
      const double f = weights[k] * r * r * w;
      for (int a = 0; a < per; ++a)
        for (int b = 0; b <= a; ++b) gram[a * per + b] += f * values[a] * values[b];
    }
  }
  for (int a = 0; a < per; ++a)
    for (int b = 0; b <= a; ++b) EXPECT_NEAR(gram[a * per + b], a == b ? 1.0 : 0.0, 1e-8) << a << " " << b;

  Vec far(200);
  for (double r : {40.0, 80.0, 86.4}) {
    const double p[3] = {0.0, 0.0, r}, origin[3] = {0, 0, 0};
    prop_laguerre_functions_at_point(far.data(), p, origin, 17.0, 0, 200);
    for (double v : far) ASSERT_TRUE(std::isfinite(v)) << r;
  }
  // The first function is the normalised exponential.
  const double p[3] = {0.0, 0.6, 0.8}, origin[3] = {0, 0, 0};
  prop_laguerre_functions_at_point(far.data(), p, origin, 2.0, 0, 1);
  EXPECT_NEAR(far[0], std::sqrt(4.0 / (4 * kPi)) * 4.0 * std::exp(-2.0) / std::sqrt(2.0), 1e-14);
}

// Every objective mode against central differences; in mode 0 the fit of a
// density that the model reproduces is reached by one Newton step from zero.
TEST(FittedFragments, LaguerreObjectiveDerivativesAndQuadraticStep) {
  const Vec centres = {0, 0, 0, 0, 0.9, 1.1};
  const int L = 1, K = 3, natoms = 2, n = natoms * (L + 1) * (L + 1) * K, npoints = 80;
  PointSet ps(npoints, centres, 7);
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> u(-0.2, 0.2);
  Vec c(n);
  for (double& x : c) x = u(gen);
  c[0] = c[12] = 1.0;  // positive models at most points
  for (int mode : {-1, 0, 1}) {
    auto energy = [&](Vec& out, const Vec& x) {
      double E = 0.0;
      Vec g(n), H(n * (n + 1) / 2);
      prop_laguerre_fit_objective(&E, g.data(), H.data(), x.data(), centres.data(), ps.rho.data(), ps.xyz.data(),
                                  ps.w.data(), 0.8, L, K, natoms, mode, npoints);
      out = {E};
    };
    auto gradient = [&](Vec& out, const Vec& x) {
      double E = 0.0;
      Vec H(n * (n + 1) / 2);
      out.assign(n, 0.0);
      prop_laguerre_fit_objective(&E, out.data(), H.data(), x.data(), centres.data(), ps.rho.data(), ps.xyz.data(),
                                  ps.w.data(), 0.8, L, K, natoms, mode, npoints);
    };
    double E = 0.0;
    Vec g(n, 0.0), H(n * (n + 1) / 2, 0.0);
    prop_laguerre_fit_objective(&E, g.data(), H.data(), c.data(), centres.data(), ps.rho.data(), ps.xyz.data(),
                                ps.w.data(), 0.8, L, K, natoms, mode, npoints);
    SCOPED_TRACE(mode);
    expect_derivatives(energy, c, g, 1, 1e-7);
    expect_derivatives(gradient, c, unpack(H, n), n, 1e-6);
  }

  // rho = the model of c: one step from zero coefficients returns c.
  Vec rho(npoints), values(n / natoms);
  for (int p = 0; p < npoints; ++p) {
    double t = 0.0;
    for (int A = 0; A < natoms; ++A) {
      prop_laguerre_functions_at_point(values.data(), ps.xyz.data() + 3 * p, centres.data() + 3 * A, 0.8, L, K);
      for (int i = 0; i < n / natoms; ++i) t += c[A * (n / natoms) + i] * values[i];
    }
    rho[p] = t;
  }
  double E = 0.0;
  Vec zero(n, 0.0), g(n, 0.0), H(n * (n + 1) / 2, 0.0);
  prop_laguerre_fit_objective(&E, g.data(), H.data(), zero.data(), centres.data(), rho.data(), ps.xyz.data(),
                              ps.w.data(), 0.8, L, K, natoms, -1, npoints);
  for (double& x : g) x = -x;
  const Vec step = solve_packed(H, g, 0.0, n);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(step[i], c[i], 1e-8) << i;
}

// A small fitting basis of s, p and d functions for water.
constexpr const char* kWaterFit =
    "$basis2\n1 3\n0 1\n 1.0 1.0\n0 1\n 0.3 1.0\n1 1\n 0.8 1.0\n"
    "8 6\n0 1\n 20.0 1.0\n0 1\n 5.0 1.0\n0 1\n 1.0 1.0\n1 1\n 2.0 1.0\n1 1\n 0.6 1.0\n2 1\n 1.0 1.0\n$end\n";

class FittedFragmentsRun : public AnalysisTest {};

// The basis fit and the stockholder dipoles against central differences.
TEST_F(FittedFragmentsRun, BasisObjectiveAndDipoleDerivatives) {
  energy("task=energy theory=hf print=DFIT", std::string(kWaterSto3g) + kSto3g + kWaterFit);
  Molecule* mol = mol_read(0, "Molecule");
  Basis* fit = bas_read(0, "Basis2", mol);
  bas_compute_extents(fit, 1e-20);
  const int n = fit->nfunc, natoms = mol->natom, npoints = 60;
  const Vec centres(mol->xyz, mol->xyz + 3 * natoms);
  PointSet ps(npoints, centres, 11);
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> u(0.0, 0.3);
  // s functions with positive and the others with small coefficients: a
  // positive model at every point
  std::vector<int32_t> descriptors(4 * static_cast<size_t>(n));
  bas_function_descriptors(descriptors.data(), nullptr, fit);
  Vec c(n);
  for (int i = 0; i < n; ++i) c[i] = descriptors[4 * i + 1] == 0 ? 0.2 + u(gen) : 0.02 * (u(gen) - 0.15);
  for (int information : {0, 1}) {
    SCOPED_TRACE(information);
    auto run = [&](double* E, Vec& g, Vec& H, const Vec& x) {
      g.assign(n, 0.0);
      H.assign(n * (n + 1) / 2, 0.0);
      prop_basis_fit_objective(E, g.data(), H.data(), x.data(), fit, ps.rho.data(), ps.xyz.data(), ps.w.data(),
                               information, npoints);
    };
    double E = 0.0;
    Vec g, H;
    run(&E, g, H, c);
    expect_derivatives([&](Vec& out, const Vec& x) { double e = 0.0; Vec a, b; run(&e, a, b, x); out = {e}; }, c, g,
                       1, 1e-7);
    expect_derivatives([&](Vec& out, const Vec& x) { double e = 0.0; Vec b; run(&e, out, b, x); }, c, unpack(H, n),
                       n, 1e-6);
  }
  const int m = 3 * natoms;
  Vec q(m, 0.0), B(static_cast<size_t>(m) * n, 0.0);
  prop_fragment_dipoles_basis(q.data(), B.data(), c.data(), mol->xyz, fit, ps.rho.data(), ps.xyz.data(), ps.w.data(),
                              npoints);
  expect_derivatives(
      [&](Vec& out, const Vec& x) {
        out.assign(m, 0.0);
        prop_fragment_dipoles_basis(out.data(), nullptr, x.data(), mol->xyz, fit, ps.rho.data(), ps.xyz.data(),
                                    ps.w.data(), npoints);
      },
      c, B, m, 1e-7);
  // The shares of the atoms add up to the density at every point.
  Vec moments(9 * natoms, 0.0);
  prop_fragment_multipoles_basis(moments.data(), c.data(), mol->xyz, fit, ps.rho.data(), ps.xyz.data(), ps.w.data(),
                                 2, npoints);
  double shares = 0.0, total = 0.0;
  for (int A = 0; A < natoms; ++A) shares += moments[9 * A];
  for (int p = 0; p < npoints; ++p) total += ps.w[p] * ps.rho[p];
  EXPECT_NEAR(shares, total, 1e-12 * total);
  mem_release(fit);
  mem_release(mol);
}

// The charge tables of a printed report: (Z, charge) per atom line.
std::vector<std::vector<std::pair<int, double>>> charge_tables(const std::string& out) {
  std::vector<std::vector<std::pair<int, double>>> tables;
  for (size_t at = out.find("\n Atom  Charge"); at != std::string::npos; at = out.find("\n Atom  Charge", at + 1)) {
    tables.emplace_back();
    size_t line = out.find('\n', at + 1) + 1;
    int Z;
    double q;
    while (std::sscanf(out.c_str() + line, " %d %lf", &Z, &q) == 2) {
      tables.back().emplace_back(Z, q);
      line = out.find('\n', line) + 1;
    }
  }
  return tables;
}

// Water cc-pVDZ with its fitting set: the integrated density is the electron
// count; three stages print a table each. The first (s functions, no
// constraint) converges, with charges summing to zero and equal on the two
// hydrogens; the constrained stages take their ten iterations.
TEST_F(FittedFragmentsRun, ChargeBOnWater) {
  const std::string out =
      energy("task=energy theory=hf print=CHARGE_B basis=" + shipped_basis("cc-pvdz.bas"), kWaterPeers);
  double charge = 0.0;
  ASSERT_EQ(std::sscanf(out.c_str() + out.find(" charge="), " charge=%lf", &charge), 1) << out;
  EXPECT_NEAR(charge, 10.0, 1e-7);
  const auto tables = charge_tables(out);
  ASSERT_EQ(tables.size(), 3u);
  for (const auto& t : tables) ASSERT_EQ(t.size(), 3u);
  const auto& first = tables[0];
  EXPECT_NEAR(first[0].second + first[1].second + first[2].second, 0.0, 1e-6);
  EXPECT_NEAR(first[1].second, first[2].second, 1e-7);
  EXPECT_NEAR(first[0].second, -0.82371393, 1e-6);
  EXPECT_NE(out.find(" It=4 E=0.039416371299 g=0.0000000021\n"), std::string::npos);
  EXPECT_EQ(count(out, "K0="), 18);
  expect_pool_balanced();
}

// One atom: the integrated density is its electron count, and the weighted
// least-squares fit is quadratic, so the second iteration has nothing left.
TEST_F(FittedFragmentsRun, ChargeFOnOneAtom) {
  energy("task=energy theory=hf", std::string(kHelium) + kHeliumBasis);
  testing::internal::CaptureStdout();
  prop_atomic_fragments_f("Molecule", "Basis", "D");
  const std::string out = captured_stdout();
  double charge = 0.0;
  ASSERT_EQ(std::sscanf(out.c_str() + out.find(" charge="), " charge=%lf", &charge), 1) << out.substr(0, 2000);
  EXPECT_NEAR(charge, 2.0, 1e-8);
  std::vector<double> g;
  for (size_t at = out.find("\n It="); at != std::string::npos; at = out.find("\n It=", at + 1)) {
    int it;
    double E, norm;
    if (std::sscanf(out.c_str() + at, "\n It=%d E=%lf g=%lf", &it, &E, &norm) == 3) g.push_back(norm);
  }
  ASSERT_EQ(g.size(), 2u) << out.substr(out.size() - 2000);
  EXPECT_LE(g[1], 1e-7);
  EXPECT_EQ(out.find("\n Atom  Charge"), std::string::npos);
  expect_pool_balanced();
}

}  // namespace
}  // namespace kelvane::test
