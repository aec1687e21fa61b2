// Tasks RITEST and RIOPT: fitting errors of orbital-pair self-repulsions,
// the gradient of the fitting-basis objective against finite differences,
// and the stop on a fitting metric that is not positive definite.
#include <cmath>
#include <cstdio>
#include <sstream>

#include "correlation/incore/tests/incore_test_support.h"

namespace kelvane::incore_test {
namespace {

// One row of the task's report. The orbital pair is printed with the smaller index first, so j <=
// i.
struct RitestLine {
  int j, i;
  double exact, error;
};

// A line counts as a row when sscanf converts all four fields, so headings and other text drop out
// without being named. A message that happened to begin with two integers and two numbers would be
// counted too.
std::vector<RitestLine> ritest_lines(const std::string& out) {
  std::vector<RitestLine> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    RitestLine l{};
    if (std::sscanf(line.c_str(), " %d %d %lf %lf", &l.j, &l.i, &l.exact, &l.error) == 4) lines.push_back(l);
  }
  return lines;
}

// Two s orbitals with exponents 1 and 3. Their products on one centre are s Gaussians with
// exponents 1+1=2, 1+3=4 and 3+3=6, which are exactly the three fitting exponents, so the fit has
// no error to report.
const char* kHeliumLibrary =
    "$basis\n2 2\n0 1\n 1.0 1.0\n0 1\n 3.0 1.0\n$end\n"
    "$basis2\n2 3\n0 1\n 2.0 1.0\n0 1\n 4.0 1.0\n0 1\n 6.0 1.0\n$end\n";

// Self-repulsion of the normalised s Gaussians a and b on one centre.
double same_centre(double a, double b) {
  // Both charge distributions are the product a*b with exponent p, so the repulsion is 2 pi^(5/2)
  // / (p p sqrt(p+p)) times the squared norms.
  const double p = a + b, na = std::pow(2 * a / M_PI, 0.75), nb = std::pow(2 * b / M_PI, 0.75);
  return na * na * nb * nb * 2 * std::pow(M_PI, 2.5) / (p * p * std::sqrt(2 * p));
}

TEST(InCoreRitest, ExactFitOfHeliumGivesZeroErrors) {
  System sys;
  // With plain false, sys.G stays empty; the test fills an array of its own further down. The task
  // takes no arguments and works on the molecule and basis sets that load wrote.
  sys.load({{2, 0, 0, 0}}, basis_test::write_library(kHeliumLibrary), true, false);
  // The printed errors have 8 decimals: recompute them to 1e-12 from the
  // same arrays the task uses.
  const std::vector<RitestLine> lines = ritest_lines(printed([] { icci_task_ritest(); }));
  // Stops here on a wrong count, because the loop below indexes lines[0] to lines[2].
  ASSERT_EQ(lines.size(), 3u);
  const double exps[2] = {1.0, 3.0};
  const int order[3][2] = {{0, 0}, {0, 1}, {1, 1}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(lines[k].j, order[k][0]);
    EXPECT_EQ(lines[k].i, order[k][1]);
    EXPECT_NEAR(lines[k].exact, same_centre(exps[order[k][0]], exps[order[k][1]]), 1e-8);
    EXPECT_EQ(lines[k].error, 0.0);
  }
  // Unrounded: fitted (ij|ij) equals the exact one.
  std::vector<double> G(tri(sys.m));
  double enuc = 0;
  printed([&] { icci_integrals(sys.mol, sys.basis, &enuc, sys.S.data(), sys.T.data(), sys.H.data(), G.data()); });
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j <= i; ++j) {
      // Pair (1,0) has P = 1, and its self-repulsion is the diagonal element tri(1)+1 = 2 of the
      // packed array.
      const int64_t P = tri(i) + j;
      EXPECT_NEAR(G[tri(P) + P], same_centre(exps[i], exps[j]), 1e-12);
      EXPECT_NEAR(sys.gfit(i, j, i, j), G[tri(P) + P], 1e-12);
    }
}

// The error of a Coulomb-metric fit is the self-repulsion of the density left unfitted, so it
// can't be negative beyond rounding.
TEST(InCoreRitest, WaterErrorsAreNonNegativeInPairOrder) {
  System sys;
  sys.load(water(), shipped_library("cc-pvdz.bas"), true, false);
  const std::vector<RitestLine> lines = ritest_lines(printed([] { icci_task_ritest(); }));
  ASSERT_EQ(static_cast<int64_t>(lines.size()), sys.m);
  int i = 0, j = 0;
  for (const RitestLine& l : lines) {
    EXPECT_EQ(l.j, j);
    EXPECT_EQ(l.i, i);
    EXPECT_GE(l.error, -1e-12);
    // Steps through the packed pairs: (j,i) = (0,0), (0,1), (1,1), (0,2) and so on.
    if (++j > i) j = 0, ++i;
  }
  // Unrounded errors of every pair from the fitted arrays.
  std::vector<double> G(tri(sys.m));
  double enuc = 0;
  printed([&] { icci_integrals(sys.mol, sys.basis, &enuc, sys.S.data(), sys.T.data(), sys.H.data(), G.data()); });
  for (int p = 0; p < sys.n; ++p)
    for (int q = 0; q <= p; ++q) {
      const int64_t P = tri(p) + q;
      EXPECT_GE(G[tri(P) + P] - sys.gfit(p, q, p, q), -1e-12);
    }
}

TEST(InCoreRiopt, GradientEqualsCentralDifferences) {
  const char* library =
      "$basis\n1 1\n0 3\n  3.42525091 0.15432897\n  0.62391373 0.53532814\n  0.16885540 0.44463454\n$end\n"
      "$basis2\n1 1\n0 2\n 1.5 0.7\n 0.5 0.4\n$end\n";
  System sys;
  sys.load(hydrogen(), basis_test::write_library(library), true, false);
  const System::Scf r = sys.scf(1, 1, 1, true);
  for (int K : {1, sys.n}) {
    FitObjective f{};
    icci_fit_objective_open(&f, sys.basis, sys.fit, r.Ca.data(), sys.n, 1, K, 0);
    ASSERT_EQ(f.P, 6);
    std::vector<double> g(f.P);
    const double H = icci_fit_objective_evaluate(&f, g.data());
    EXPECT_LE(H - f.R, 1.0);
    const double h = 1e-5;
    // Scaling by exp(h) and exp(-h) differentiates with respect to the logarithm of the parameter,
    // so g[j] is compared with x dH/dx. For x = 1.5 the upper point is 1.500015. The parameter is
    // put back before the next one is moved, otherwise the later differences would be taken around
    // another point.
    for (int j = 0; j < f.P; ++j) {
      const double x = *f.params[j];
      *f.params[j] = x * std::exp(h);
      const double up = icci_fit_objective_evaluate(&f, nullptr);
      *f.params[j] = x * std::exp(-h);
      const double down = icci_fit_objective_evaluate(&f, nullptr);
      *f.params[j] = x;
      EXPECT_NEAR(g[j], (up - down) / (2 * h), 1e-7) << "parameter " << j << " K " << K;
    }
    icci_fit_objective_close(&f);
  }
}

TEST(InCoreRiopt, ExponentPenaltyDerivatives) {
  // Three primitives, two s and one p. The expected sum pairs them regardless of angular momentum.
  const char* library = "$basis\n1 1\n0 1\n 1.0 1.0\n$end\n$basis2\n1 3\n0 1\n 2.0 1.0\n0 1\n 0.7 1.0\n1 1\n 1.1 1.0\n$end\n";
  System sys;
  sys.load(hydrogen(), basis_test::write_library(library), true, false);
  AtomBasis* a = sys.fit->blocks[0];
  std::vector<double> grad(2 * a->nprim, 0.0), none(2 * a->nprim, 0.0);
  const double R = icci_exponent_penalty(sys.fit, grad.data(), -1e-4);
  // Adds each pair once, while the function's value is twice this. Exponents 2.0 and 0.7 give
  // ln(0.35)^2 = 1.102 and a term of -1e-4 * 0.332.
  double expected = 0;
  for (int k = 0; k < a->nprim; ++k)
    for (int l = 0; l < k; ++l) expected += -1e-4 * std::exp(-std::pow(std::log(a->exponents[l] / a->exponents[k]), 2));
  EXPECT_NEAR(R, 2 * expected, 1e-15);
  for (int p = 0; p < a->nprim; ++p) {
    // Here the step is in the exponent itself, not in its logarithm, and scales with it. The
    // displaced calls get their own gradient array so that grad keeps the values of the
    // undisplaced basis.
    const double x = a->exponents[p], h = 1e-6 * x;
    a->exponents[p] = x + h;
    const double up = icci_exponent_penalty(sys.fit, none.data(), -1e-4);
    a->exponents[p] = x - h;
    const double down = icci_exponent_penalty(sys.fit, none.data(), -1e-4);
    a->exponents[p] = x;
    EXPECT_NEAR(grad[p], (up - down) / (2 * h), 1e-9);
  }
}

TEST(InCoreRiSetup, MetricThatIsNotPositiveDefiniteStops) {
  // Two identical fitting functions: a singular metric.
  const char* library = "$basis\n1 1\n0 1\n 1.0 1.0\n$end\n$basis2\n1 2\n0 1\n 2.0 1.0\n0 1\n 2.0 1.0\n$end\n";
  const std::string path = basis_test::write_library(library);
  System sys;
  // Loaded without the fitted arrays: building them from this singular metric would stop the
  // program outside fatal_output. The fitting basis is therefore read separately below.
  sys.load(hydrogen(), path, false);
  printed([&] {
    bas_read_basis_sets(path.c_str(), "basis2", "Basis2", "Molecule", "Nfit", nullptr, nullptr, 0.0, 0, 0, 1, 0);
  });
  // Packed 2x2 matrix: V[0] and V[2] are the diagonal and V[1] is the off-diagonal element, so the
  // eigenvalues are 1 + V[1] and 1 - V[1].
  std::vector<double> V(3, 1.0), Vinv(3);
  V[1] = 1.0 + 1e-3;  // eigenvalues 2.001 and -0.001
  double vmin = 0, vmax = 0;
  const std::string out = testing_support::fatal_output(
      [&] { icci_invert_fit_metric(V.data(), Vinv.data(), 2, &vmin, &vmax, 0); });
  EXPECT_NE(out.find("not positive definite: vmin=-1.0e-03"), std::string::npos) << out;
  // The same stop reached through the whole task, with the duplicated functions read from the
  // store.
  const std::string task = testing_support::fatal_output([] { icci_task_ritest(); });
  EXPECT_NE(task.find("not positive definite"), std::string::npos) << task;
}

}  // namespace
}  // namespace kelvane::incore_test
