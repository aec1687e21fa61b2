// The Dirac-Coulomb Kohn-Sham SCF and its gradient through the energy
// engine: the non-relativistic limit, gradients against differences of the
// energy, open shells and the refusals.
#include <cmath>
#include <string>
#include <vector>

#include "xc/functional.h"
#include "input/options.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

// STO-3G of H and O with the small-component coefficients equal to the
// large ones (s lines "a c1 c2", p lines "a c1 c2 c3 c4").
constexpr const char* kSto3gBalanced =
    "$basis\n"
    "1 1\n0 3\n 3.42525091 0.15432897 0.15432897\n 0.62391373 0.53532814 0.53532814\n"
    " 0.16885540 0.44463454 0.44463454\n"
    "8 3\n0 3\n 130.7093200 0.15432897 0.15432897\n 23.8088610 0.53532814 0.53532814\n"
    " 6.4436083 0.44463454 0.44463454\n"
    "0 3\n 5.0331513 -0.09996723 -0.09996723\n 1.1695961 0.39951283 0.39951283\n"
    " 0.3803890 0.70011547 0.70011547\n"
    "1 3\n 5.0331513 0.15591627 0.15591627 0.15591627 0.15591627\n"
    " 1.1695961 0.60768372 0.60768372 0.60768372 0.60768372\n"
    " 0.3803890 0.39195739 0.39195739 0.39195739 0.39195739\n"
    "$end\n";

// The same shells with small-component contractions of their own, so that
// the large-small coupling block is not symmetric.
constexpr const char* kSto3gDistinctSmall =
    "$basis\n"
    "1 1\n0 3\n 3.42525091 0.15432897 0.25\n 0.62391373 0.53532814 0.45\n"
    " 0.16885540 0.44463454 0.40\n"
    "8 3\n0 3\n 130.7093200 0.15432897 0.30\n 23.8088610 0.53532814 0.50\n"
    " 6.4436083 0.44463454 0.35\n"
    "0 3\n 5.0331513 -0.09996723 -0.2\n 1.1695961 0.39951283 0.5\n"
    " 0.3803890 0.70011547 0.6\n"
    "1 3\n 5.0331513 0.15591627 0.2 0.15591627 0.2\n"
    " 1.1695961 0.60768372 0.5 0.60768372 0.5\n"
    " 0.3803890 0.39195739 0.45 0.39195739 0.45\n"
    "$end\n";

constexpr const char* kFit =
    "$basis2\n"
    "1 3\n0 1\n 4.0 1.0\n0 1\n 1.0 1.0\n1 1\n 1.0 1.0\n"
    "8 6\n0 1\n 60.0 1.0\n0 1\n 15.0 1.0\n0 1\n 4.0 1.0\n0 1\n 1.0 1.0\n1 1\n 4.0 1.0\n1 1\n 1.0 1.0\n"
    "$end\n";

constexpr const char* kGroups = "$integral invert=0 $end\n$dft functional=pbe $end\n";
constexpr const char* kGrid = "$grid accuracy=1e-6,1e-4 $end\n";
// So tight that every shell takes the largest sphere whatever the density:
// a grid rebuilt at each geometry is then a smooth function of it.
constexpr const char* kFixedGrid = "$grid accuracy=1e-30,1e-30 nradial=10,-1,-1,-1,-1,-1,-1,12 $end\n";

class DiracKohnSham : public AnalysisTest {
 protected:
  void prepare(const std::string& control, const char* molecule, const char* basis, const std::string& scf,
               const char* grid = kGrid) {
    set_up("$control theory=dft four=2 nucleus=point " + control + " $end\n" + molecule + basis + kFit + grid +
           kGroups + "$scf " + scf + " $end\n");
  }
  double value(const char* name) { return read_doubles(name, 1)[0]; }
  void write_int(const char* name, int32_t v) { rec_write(name, 0, &v, 4); }
};

// With c = 1e6 and equal contractions the four-component energy is the
// non-relativistic one on the same grid, for a closed and an open shell.
// The residual cannot fall much below 1e-8 there: the small-component block
// of the Fock matrix lies near -2 c^2 = -2e12.
TEST_F(DiracKohnSham, NonRelativisticLimitEqualsKohnSham) {
  struct Case {
    const char* molecule;
    const char* scf;
  };
  for (const Case& c : {Case{kWaterSto3g, "convergence=1e-7"}, Case{kHydroxyl, "convergence=1e-7 restrict=0"}}) {
    JobTest::SetUp();
    prepare("a137=1e6", c.molecule, kSto3gBalanced, c.scf);
    const std::string out = evaluate(0);
    EXPECT_NE(out.find(" it.       energy       energy change    gradient     time\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" converged!\n"), std::string::npos) << out;
    const double four = value("Energy");
    const double parts = value("Ev") + value("ET") + value("EJ") + value("Ex") + value("Ec") + value("Enn");
    EXPECT_NEAR(four, parts, 1e-10);
    // The same functional, fitting set and grid without the small component.
    write_int("four", 0);
    write_int("grid_adapt", 0);
    const std::string plain = evaluate(0);
    EXPECT_NE(plain.find(" converged!\n"), std::string::npos) << plain;
    EXPECT_NEAR(four, value("Energy"), 1e-6) << c.scf;
    EXPECT_LT(four, -70.0);
  }
}

// The fitted spinor SCF (four 3) in the same limit: a closed shell equals
// Kohn-Sham DFT on the grid of its last pass.
TEST_F(DiracKohnSham, SpinorSetNonRelativisticLimitEqualsKohnSham) {
  prepare("four=3 a137=1e6", kWaterSto3g, kSto3gBalanced, "convergence=1e-7");
  const std::string out = evaluate(0);
  EXPECT_NE(out.find(" converged!\n"), std::string::npos) << out;
  const double four = value("Energy");
  write_int("four", 0);
  write_int("grid_adapt", 0);
  const std::string plain = evaluate(0);
  EXPECT_NE(plain.find(" converged!\n"), std::string::npos) << plain;
  EXPECT_NEAR(four, value("Energy"), 1e-6);
}

// The fitted spinor SCF at its iteration limit: an energy run and a
// gradient run say " no convergence!" and stop with the residual they
// reached, unless convergence was declared in the last pass the limit
// allows.
TEST_F(DiracKohnSham, SpinorSetGradientOnlyAfterConvergence) {
  const std::string scf = "convergence=1e-7";
  prepare("task=gradient four=3", kWaterSto3g, kSto3gBalanced, scf);
  std::string out = evaluate(1);
  const size_t converged = out.find(" converged!\n");
  ASSERT_NE(converged, std::string::npos) << out;
  int32_t passes = 0;
  for (size_t at = out.find(" It="); at < converged; at = out.find(" It=", at + 1)) ++passes;
  ASSERT_GE(passes, 3) << out;

  JobTest::SetUp();
  prepare("task=gradient four=3", kWaterSto3g, kSto3gBalanced, scf + " iterations=" + std::to_string(passes));
  out = evaluate(1);
  EXPECT_NE(out.find(" converged!\n"), std::string::npos) << out;
  EXPECT_EQ(out.find(" no convergence!"), std::string::npos) << out;

  const std::string limit = scf + " iterations=" + std::to_string(passes - 1);
  for (int32_t level : {0, 1}) {
    JobTest::SetUp();
    prepare(level == 0 ? "four=3" : "task=gradient four=3", kWaterSto3g, kSto3gBalanced, limit);
    out = evaluate(level, true);
    EXPECT_NE(out.find(" no convergence!\n"), std::string::npos) << out;
    EXPECT_EQ(out.find(" converged!"), std::string::npos) << out;
    EXPECT_NE(out.find("\n fitted spinor Kohn-Sham: SCF not converged: the residual is still "), std::string::npos)
        << out;
    EXPECT_NE(out.find(" above 1.0e-07 after " + std::to_string(passes - 1) + " iterations; no energy is reported"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Ex. - Corr.  Gradient"), std::string::npos) << out;
  }
}

// The Dirac-Coulomb Kohn-Sham SCF (four 2) at its iteration limit, closed and
// open shell, energy and gradient: " no convergence!" and a stop that names
// the threshold and the limit, before any gradient.
TEST_F(DiracKohnSham, IterationLimitGivesNoResult) {
  for (const char* molecule : {kWaterSto3g, kHydroxyl})
    for (int32_t level : {0, 1}) {
      JobTest::SetUp();
      prepare(level == 0 ? "" : "task=gradient", molecule, kSto3gBalanced,
              molecule == kHydroxyl ? "iterations=2 restrict=0" : "iterations=2");
      const std::string out = evaluate(level, true);
      EXPECT_NE(out.find(" no convergence!\n"), std::string::npos) << out;
      EXPECT_NE(out.find(scf_limit_stop("1.0e-06", 2)), std::string::npos) << out;
      EXPECT_EQ(out.find("Gradient"), std::string::npos) << out;
    }
}

// The test SCF (four 4) after the four-component SCF: 24 passes over the
// eight DIIS slots three times; in the non-relativistic limit its levels
// are the Kohn-Sham orbital energies, every one twice (Kramers pairs).
TEST_F(DiracKohnSham, TestScfListsEveryLevelTwice) {
  prepare("four=4 a137=1e6", kWaterSto3g, kSto3gBalanced, "convergence=1e-7");
  const std::string out = evaluate(0);
  EXPECT_NE(out.find(" converged!\n"), std::string::npos) << out;
  std::string slots;
  for (size_t at = out.find("I="); at != std::string::npos; at = out.find("I=", at + 1))
    slots += out.substr(at + 2, out.find('\n', at) - at - 2);
  EXPECT_EQ(slots, "012345670123456701234567");
  EXPECT_EQ(count(out, "r(diis)="), 24);
  const int32_t N = 7;
  const std::vector<double> ea = read_doubles("ea", N);
  const std::vector<double> levels = numbers_after(out.substr(out.rfind("e:\n")), "\n");
  ASSERT_GE(levels.size(), static_cast<size_t>(2 * N));
  for (int32_t k = 0; k < N; ++k) {
    EXPECT_NEAR(levels[2 * k], levels[2 * k + 1], 1e-9) << k;
    EXPECT_NEAR(levels[2 * k], ea[k], 1e-5) << k;
  }
}

// With strong spin-orbit terms (c = 20) the spinors of the spin-orbit
// problem make the test SCF's own residual vanish: its diagonalisation and
// its residual use one operator. The levels stay Kramers pairs.
TEST_F(DiracKohnSham, TestScfConvergesWithSpinOrbitTerms) {
  prepare("four=4 a137=20", kWaterSto3g, kSto3gDistinctSmall, "convergence=1e-8");
  const std::string out = evaluate(0);
  const std::vector<double> residuals = numbers_after(out, "r(diis)=");
  ASSERT_EQ(residuals.size(), 24u);
  EXPECT_LT(residuals.back(), 1e-7) << out;
  const std::vector<double> levels = numbers_after(out.substr(out.rfind("e:\n")), "\n");
  ASSERT_GE(levels.size(), 14u);
  for (int32_t k = 0; k < 7; ++k) EXPECT_NEAR(levels[2 * k], levels[2 * k + 1], 1e-9) << k;
}

// The analytic gradient against central differences of the energy (h =
// 1e-4 bohr) at a small speed of light and with distinct small-component
// contractions.
struct GradientCase {
  const char* control;
  const char* molecule;
  const char* scf;
  std::vector<size_t> coordinates;
  const char* grid;
};

class DiracKohnShamGradient : public DiracKohnSham {
 protected:
  void expect_gradient_matches_differences(const GradientCase& c) {
    JobTest::SetUp();
    prepare(std::string("task=gradient a137=20 ") + c.control, c.molecule, kSto3gDistinctSmall, c.scf, c.grid);
    evaluate(1);
    write_int("grid_adapt", 0);
    const std::vector<double> xyz = geometry();
    const std::vector<double> gradient = read_doubles("Gradient", static_cast<int64_t>(xyz.size()));
    for (size_t k : c.coordinates)
      EXPECT_NEAR(gradient[k], energy_difference(xyz, k, 1e-4), 1e-6) << c.control << c.scf << " coordinate " << k;
    double total[3] = {0, 0, 0};
    for (size_t k = 0; k < xyz.size(); ++k) total[k % 3] += gradient[k];
    for (double t : total) EXPECT_NEAR(t, 0.0, 1e-6);
  }
};

// The four-component SCF, closed and open shell, on the grid of the first
// evaluation.
TEST_F(DiracKohnShamGradient, FourComponentMatchesDifferences) {
  expect_gradient_matches_differences({"", kWaterSto3g, "convergence=1e-9", {1, 3, 4, 5}, kGrid});
  expect_gradient_matches_differences({"", kHydroxyl, "convergence=1e-9 restrict=0", {2, 5}, kGrid});
}

// The fitted spinor SCF rebuilds its grid in every pass: here at the largest
// spheres, so that the grid follows the geometry smoothly.
TEST_F(DiracKohnShamGradient, SpinorSetMatchesDifferences) {
  expect_gradient_matches_differences({"four=3", kWaterSto3g, "convergence=1e-8", {5}, kFixedGrid});
}

// Requests that cannot form an energy stop with a message before any pass:
// an iteration limit below 1 (possible only in the record) and a fitting
// basis whose Coulomb metric is singular (a fitting function given twice).
TEST_F(DiracKohnSham, RefusesWhatCannotFormAnEnergy) {
  prepare("", kWaterSto3g, kSto3gBalanced, "");
  ScfData data{};
  rec_read("scf_data", 0, &data, sizeof data);
  data.iterations[0] = 0;
  rec_write("scf_data", 0, &data, sizeof data);
  std::string out = evaluate(0, true);
  EXPECT_NE(out.find("\n Dirac-Coulomb Kohn-Sham: the iteration limit is 0; at least one iteration is needed"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find(" it."), std::string::npos) << out;

  JobTest::SetUp();
  std::string twice = kFit;
  twice.replace(twice.find("1 3\n0 1\n 4.0 1.0\n"), 17, "1 4\n0 1\n 4.0 1.0\n0 1\n 4.0 1.0\n");
  set_up(std::string("$control theory=dft four=2 $end\n") + kWaterSto3g + kSto3gBalanced + twice + kGrid + kGroups);
  out = evaluate(0, true);
  EXPECT_NE(out.find("the Coulomb metric of the fitting basis is singular (pivot 12 of 22"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane::test
