// The fitted-density Kohn-Sham SCF, its gradient and the theory driver.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "xc/functional.h"
#include "dft/kohn_sham/fit_metric_solve.h"
#include "dft/kohn_sham/fitted_steps.h"
#include "input/options.h"
#include "integrals/drivers/fit_metric_driver.h"
#include "grid/grid_record.h"
#include "dft/kohn_sham/xc_records.h"
#include "grid/xc_dm.h"
#include "molecule/basis_record.h"
#include "runtime/build_options.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

// ------------------------------------------------------------ metric solves

// ------------------------------------------------------------ whole SCF runs

// A small s and p fitting set of H and O.
constexpr const char* kFit =
    "$basis2\n"
    "1 3\n0 1\n 4.0 1.0\n0 1\n 1.0 1.0\n1 1\n 1.0 1.0\n"
    "8 6\n0 1\n 60.0 1.0\n0 1\n 15.0 1.0\n0 1\n 4.0 1.0\n0 1\n 1.0 1.0\n1 1\n 4.0 1.0\n1 1\n 1.0 1.0\n"
    "$end\n";

// A looser grid than the default keeps the tests quick; the properties
// tested hold on any grid.
constexpr const char* kCoarseGridKohnSham = "$grid accuracy=1e-6,1e-4 $end\n";

class KohnSham : public AnalysisTest {
 protected:
  // Set-up of theory DFT on the molecule with STO-3G and the fitting set
  // above; `no_xc` replaces the functional by one without exchange and
  // correlation terms (the Coulomb model of the fitted density).
  void prepare(const std::string& control, const char* molecule, const std::string& groups, bool no_xc) {
    set_up("$control task=energy theory=dft " + control + " $end\n" + molecule + kSto3g + kFit + groups +
           (no_xc || groups.find("$grid") != std::string::npos ? "" : kCoarseGridKohnSham));
    if (no_xc) {
      FunctionalDescriptor f{};
      rec_read("functional", 0, &f, sizeof f);
      f.exchange_kind = f.correlation_kind = 0;
      rec_write("functional", 0, &f, sizeof f);
    }
  }
  double value(const char* name) { return read_doubles(name, 1)[0]; }
  // Nuclear repulsion of the current geometry.
  double repulsion() {
    Molecule* mol = mol_read(0, "Molecule");
    double e = 0;
    for (int32_t i = 0; i < mol->natom; ++i)
      for (int32_t j = 0; j < i; ++j) {
        const double* a = mol->xyz + 3 * i;
        const double* b = mol->xyz + 3 * j;
        e += mol->charge[i] * mol->charge[j] /
             std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
      }
    mem_release(mol);
    return e;
  }
  void expect_parts_sum_to_energy() {
    const double parts = value("ET") + value("Ev") + value("EJ") + value("Ex") + value("Ec") + repulsion();
    EXPECT_NEAR(value("Energy"), parts, 1e-10);
    EXPECT_EQ(value("Energy"), value("ESCF"));
  }
  // Central differences (h = 1e-3 bohr) of the energy against the analytic
  // gradient.
  // With a functional the grid of the first evaluation is kept (grid_adapt
  // 0), so that the differences see one quadrature.
  // Only the coordinates in `which` (all when empty) are differenced; under
  // the sanitizers the first of them alone (its displaced runs drive the
  // energy code of the moved molecule as the others would, and every one is
  // compared in the optimised build).
  void expect_gradient_matches_differences(const std::string& scf, const char* molecule,
                                           const std::string& groups = "", bool no_xc = true,
                                           const std::vector<size_t>& which = {}) {
    KohnSham& t = *this;
    t.prepare("task=gradient", molecule, "$scf convergence=1e-9 " + scf + " $end\n" + groups, no_xc);
    t.evaluate(1);
    const int32_t keep = 0;
    rec_write("grid_adapt", 0, &keep, 4);
    const std::vector<double> xyz = t.geometry();
    const std::vector<double> gradient = t.read_doubles("Gradient", static_cast<int64_t>(xyz.size()));
    const double h = 1e-3;
    double total[3] = {0, 0, 0};
    int differenced = 0;
    for (size_t k = 0; k < xyz.size(); ++k) {
      total[k % 3] += gradient[k];
      if (!which.empty() && std::find(which.begin(), which.end(), k) == which.end()) continue;
      if (differenced++ > 0 && rt_pool_poisons()) continue;
      double e[2];
      for (int side = 0; side < 2; ++side) {
        std::vector<double> moved = xyz;
        moved[k] += side == 0 ? h : -h;
        t.set_geometry(moved);
        t.evaluate(0);
        e[side] = t.value("Energy");
      }
      EXPECT_NEAR(gradient[k], (e[0] - e[1]) / (2 * h), 2e-6) << scf << groups << " coordinate " << k;
    }
    for (double f : total) EXPECT_NEAR(f, 0.0, no_xc ? 1e-8 : 1e-6);
    t.set_geometry(xyz);
  }
};


TEST_F(KohnSham, FitMetricSolvesAgreeWithDirectSolves) {
  const int m = 7;
  std::mt19937 random(5);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> packed(m * (m + 1) / 2), rhs(2 * m);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j <= i; ++j) packed[i * (i + 1) / 2 + j] = i == j ? 3.0 + i : 0.3 * u(random);
  for (double& v : rhs) v = u(random);
  const double shift = 0.05;
  for (int32_t mode : {0, 1, 2}) {
    std::vector<double> factor(static_cast<size_t>(dft_fit_factor_size(m, mode)));
    std::copy(packed.begin(), packed.end(), factor.begin());
    dft_factor_fit_metric(factor.data(), m, mode);
    std::vector<double> x(2 * m);
    dft_solve_fit_metric(factor.data(), x.data(), rhs.data(), shift, m, 2, mode);
    for (int s = 0; s < 2; ++s) {
      // Mode 2 corrects the shifted solve x1 to x1 + shift (V + shift)^-1 x1.
      std::vector<double> expect =
          solve_packed(packed, std::vector<double>(rhs.begin() + s * m, rhs.begin() + (s + 1) * m),
                      mode == 0 ? 0.0 : shift, m);
      if (mode == 2) {
        const std::vector<double> correction = solve_packed(packed, expect, shift, m);
        for (int i = 0; i < m; ++i) expect[i] += shift * correction[i];
      }
      for (int i = 0; i < m; ++i) EXPECT_NEAR(x[s * m + i], expect[i], 1e-13) << mode << " " << s << " " << i;
    }
    // In place gives the same.
    std::vector<double> y = rhs;
    dft_solve_fit_metric(factor.data(), y.data(), y.data(), shift, m, 2, mode);
    for (int i = 0; i < 2 * m; ++i) EXPECT_EQ(y[i], x[i]);
  }
}

// BFGS and second-order steps, the three factorisations of the metric
// (invert 1 with a negligible shift: the shift is part of its fit), and the
// restricted and unrestricted forms of a closed shell give one energy.
TEST_F(KohnSham, CoulombModelEnergyIsTheSameForEveryProcedureAndFactor) {
  struct Case {
    const char* scf;
    const char* integral;
  };
  const Case cases[] = {{"procedure=bfgs", "invert=0"}, {"procedure=nr", "invert=0"}, {"procedure=bfgs", "invert=1 vcut=1e-13"},
                        {"procedure=nr", "invert=2"},   {"procedure=bfgs restrict=0", "invert=2"},
                        {"procedure=nr restrict=0", "invert=0"}};
  double reference = 0;
  for (const Case& c : cases) {
    JobTest::SetUp();
    prepare("", kWaterSto3g,
            std::string("$scf convergence=1e-8 ") + c.scf + " $end\n$integral " + c.integral + " $end\n", true);
    const std::string out = evaluate(0);
    EXPECT_NE(out.find(" converged!\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n SCF\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  it          E            dE            g          x               t\n"),
              std::string::npos);
    EXPECT_NE(out.find(" F, "), std::string::npos) << out;
    expect_parts_sum_to_energy();
    EXPECT_EQ(value("Ex"), 0.0);
    if (&c == cases) reference = value("Energy");
    EXPECT_NEAR(value("Energy"), reference, 1e-8) << c.scf << " " << c.integral;
  }
}

TEST_F(KohnSham, CoulombModelGradientClosedShell) { expect_gradient_matches_differences("", kWaterSto3g); }

TEST_F(KohnSham, CoulombModelGradientOpenShells) {
  expect_gradient_matches_differences("restrict=0", kHydroxyl);
  JobTest::SetUp();
  expect_gradient_matches_differences("restrict=1", kHydroxyl);
}

TEST_F(KohnSham, GradientWithFunctionalsMatchesDifferences) {
  // The oxygen's y, the first hydrogen's x and y (the rest follows by
  // symmetry); the hydroxyl's bond direction.
  expect_gradient_matches_differences("procedure=bfgs", kWaterSto3g, "$dft functional=pbe $end\n", false, {1, 3, 4});
  JobTest::SetUp();
  expect_gradient_matches_differences("restrict=0 procedure=bfgs", kHydroxyl,
                                      "$dft functional=blyp $end\n$grid type=old accuracy=1e-6,1e-4 $end\n", false, {2});
}

// A rigid motion of the input moves the grid with the molecule (it is built
// in the frames of the atoms): the energy stays.
TEST_F(KohnSham, EnergyIsInvariantUnderRigidMotionOfTheInput) {
  prepare("", kWaterSto3g, "$scf convergence=1e-8 $end\n$dft functional=pbe $end\n", false);
  evaluate(0);
  const double reference = value("Energy");
  expect_parts_sum_to_energy();
  const std::vector<double> xyz = geometry();
  const double c = std::cos(0.7), s = std::sin(0.7);
  std::string moved = "$molecule units=b cartesian\n";
  const int z[3] = {8, 1, 1};
  for (size_t a = 0; a < xyz.size(); a += 3) {
    char line[160];
    std::snprintf(line, sizeof line, " %d %.15f %.15f %.15f\n", z[a / 3], c * xyz[a] - s * xyz[a + 2] + 0.3,
                  xyz[a + 1] - 0.2, s * xyz[a] + c * xyz[a + 2] + 0.1);
    moved += line;
  }
  moved += "$end\n";
  JobTest::SetUp();
  prepare("", moved.c_str(), "$scf convergence=1e-8 $end\n$dft functional=pbe $end\n", false);
  evaluate(0);
  EXPECT_NEAR(value("Energy"), reference, 1e-7);
}

// A closed shell run restricted and unrestricted, with BFGS and
// second-order steps, gives one energy.
TEST_F(KohnSham, ClosedShellAgreesRestrictedAndUnrestricted) {
  double reference = 0;
  for (const char* scf : {"procedure=nr", "procedure=bfgs restrict=0", "procedure=nr restrict=0"}) {
    // Under the sanitizers the second-order steps both ways: the
    // unrestricted BFGS steps with a functional run in
    // GradientWithFunctionalsMatchesDifferences (the hydroxyl radical).
    if (rt_pool_poisons() && std::strstr(scf, "bfgs") != nullptr) continue;
    JobTest::SetUp();
    prepare("", kWaterSto3g, std::string("$scf convergence=1e-8 ") + scf + " $end\n$dft functional=pbe $end\n",
            false);
    evaluate(0);
    expect_parts_sum_to_energy();
    if (reference == 0) reference = value("Energy");
    EXPECT_NEAR(value("Energy"), reference, 1e-8) << scf;
  }
}

// He, Be and Ne (closed shells, cc-pVDZ with its fitting set, invert 0): the
// orbital energies of the Kohn-Sham SCF agree with those of the
// spherical-atom SCF of the same fitted model (independent radial code on
// its own grid) that the start-up prints, for Slater exchange and PBE.
TEST_F(KohnSham, AtomsAgreeWithTheSphericalAtomScf) {
  for (int z : {2, 4, 10}) {
    for (const char* functional : {"s", "pbe"}) {
      JobTest::SetUp();
      const std::string molecule = "$molecule units=b cartesian\n " + std::to_string(z) + " 0 0 0\n$end\n";
      set_up("$control task=energy theory=dft print=atomic basis=" + shipped_basis("cc-pvdz.bas") + " $end\n" +
             molecule + "$dft functional=" + functional + " $end\n$scf convergence=1e-8 $end\n" +
             "$integral invert=0 $end\n");
      const std::string out = evaluate(0);
      // The atomic solution: its orbital energies are the line after the
      // column numbers, each l block's orbitals once per component.
      const size_t block = out.find(" atomic solutions:");
      ASSERT_NE(block, std::string::npos) << out;
      size_t line = out.find('\n', out.find('\n', out.find('\n', block) + 1) + 1) + 1;
      std::vector<double> atom;
      for (const char* p = out.c_str() + line; *p != '\n' && *p != '\0';) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p) break;
        atom.push_back(v);
        p = end;
      }
      const int32_t n = read_value<int32_t>("Nbasis");
      ASSERT_GE(atom.size(), 5u) << out;
      std::vector<double> ks = read_doubles("ea", n);
      std::sort(atom.begin(), atom.end());
      std::sort(ks.begin(), ks.end());
      // Occupied orbitals and the lowest virtual ones.
      for (size_t k = 0; k < 5 && k < atom.size(); ++k)
        EXPECT_NEAR(ks[k], atom[k], 1e-4) << "Z=" << z << " " << functional << " orbital " << k;
    }
  }
}

// The restricted open shell with BFGS and second-order steps (the latter
// with Hessian products by differences of the gradient) gives one energy.
TEST_F(KohnSham, RestrictedOpenShellProceduresAgree) {
  double reference = 0;
  for (const char* scf : {"procedure=bfgs", "procedure=nr"}) {
    JobTest::SetUp();
    prepare("", kHydroxyl, std::string("$scf restrict=1 convergence=1e-8 ") + scf + " $end\n$dft functional=blyp $end\n",
            false);
    const std::string out = evaluate(0);
    EXPECT_NE(out.find(" converged!"), std::string::npos) << out;
    expect_parts_sum_to_energy();
    if (reference == 0) reference = value("Energy");
    EXPECT_NEAR(value("Energy"), reference, 1e-8) << scf;
  }
}

// The grid schedule: a run started far from convergence builds the coarse
// grid and rebuilds it to the first accuracy before " converged!"; a second
// run at the same geometry, started converged and without grid_adapt, keeps
// the grid; at the iteration limit the run stops before the gradient.
TEST_F(KohnSham, GridScheduleAndTheIterationLimit) {
  prepare("", kWaterSto3g, "$dft functional=pbe $end\n", false);
  const double far = 1.0;
  rec_write("scf_Gmax", 0, &far, 8);
  std::string out = evaluate(0);
  const size_t first = out.find(" grid: "), second = out.find(" grid: ", first + 1);
  const size_t converged = out.find(" converged!");
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_LT(second, converged);
  EXPECT_EQ(out.find(" grid: ", second + 1), std::string::npos) << out;
  // The first build works to the looser accuracy: fewer points.
  EXPECT_LT(std::atoi(out.c_str() + first + 7), std::atoi(out.c_str() + second + 7)) << out;
  const int32_t points = read_value<int32_t>("Grid", 48);  // first point total
  const int32_t keep = 0;
  rec_write("grid_adapt", 0, &keep, 4);
  out = evaluate(0);
  EXPECT_EQ(out.find(" grid: "), std::string::npos) << out;
  EXPECT_NE(out.find(" converged!"), std::string::npos) << out;
  EXPECT_EQ(read_value<int32_t>("Grid", 48), points);
  // NevalF counts the Fock builds of both runs.
  EXPECT_NE(out.find(" F, "), std::string::npos);

  JobTest::SetUp();
  prepare("task=gradient", kWaterSto3g, "$scf iterations=2 $end\n$dft functional=pbe $end\n", false);
  testing::internal::CaptureStdout();
  bool stopped = false;
  try {
    job_evaluate_energy(1);
  } catch (const FatalStop&) {
    stopped = true;
  }
  out = captured_stdout();
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find(" no convergence!\n"), std::string::npos) << out;
  EXPECT_NE(out.find(scf_limit_stop("1.0e-06", 2)), std::string::npos) << out;
  EXPECT_EQ(out.find("Gradient"), std::string::npos) << out;
}

// An SCF that ends at its iteration limit gives no result, whatever the
// theory, the spin and the step: the run stops with a message that names the
// threshold and the limit, and the energy record keeps what it held. Started
// far from convergence with one iteration, H2 (whose orbital gradient
// vanishes by symmetry) ends on the coarse grid: no result either.
TEST_F(KohnSham, IterationLimitGivesNoResult) {
  struct Case {
    const char *control, *molecule, *scf;
    bool far;
    std::string message;
  };
  const std::string gradient = scf_limit_stop("1.0e-06", 2);
  const Case cases[] = {
      {"theory=dft", kWaterSto3g, "iterations=2", false, gradient},
      {"theory=dft", kWaterSto3g, "iterations=2 procedure=nr", false, gradient},
      {"theory=dft", kHydroxyl, "iterations=2 restrict=0", false, gradient},
      {"theory=dft", kHydroxyl, "iterations=2 restrict=1", false, gradient},
      {"theory=tddft state=1,2", kWaterSto3g, "iterations=2", false, gradient},
      {"theory=dfcis state=1,2", kWaterSto3g, "iterations=2", false, gradient},
      {"theory=osdft", kWaterSto3g, "iterations=2", false, gradient},
      {"theory=dft", kWaterSto3g, "iterations=2 ttype=1 temperature=0.01", false,
       "\n SCF not converged: the change of the Kohn-Sham matrix is still above 1.0e-06 after 2 iterations; no"
       " energy is reported\n"},
      {"theory=dft", kHydrogen, "iterations=1", true,
       "\n SCF not converged: its 1 iterations ended before the fine grid was built; no energy is reported\n"},
  };
  for (const Case& c : cases) {
    JobTest::SetUp();
    set_up(std::string("$control task=energy ") + c.control + " $end\n" + c.molecule + kSto3g + kFit +
           "$dft functional=pbe $end\n$scf " + c.scf + " $end\n" + kCoarseGridKohnSham);
    const double held = 1234.5, far = 1.0;
    rec_write("Energy", 0, &held, 8);
    if (c.far) rec_write("scf_Gmax", 0, &far, 8);
    const std::string out = evaluate(0, true);
    EXPECT_NE(out.find(" no convergence!\n"), std::string::npos) << c.control << " " << c.scf << "\n" << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.control << " " << c.scf << "\n" << out;
    EXPECT_EQ(value("Energy"), held) << c.control << " " << c.scf;
  }
}

// The record-level fitted-density steps: closed-shell coefficients and
// energy, potentials with their copy, the exchange-correlation energy of the
// SCF's fitted density and the layout of the orbital-pair densities.
TEST_F(KohnSham, FittedDensityRecordSteps) {
  prepare("", kWaterSto3g, "$scf convergence=1e-8 $end\n$dft functional=pbe $end\n", false);
  evaluate(0);
  // Inverse of a small metric and right-hand sides.
  const int32_t m = 3;
  write_doubles("tM", {2.0, 0.5, 1.0, 0.0, 0.25, 3.0});
  write_doubles("tg", {1.0, -1.0, 0.5});
  write_doubles("tca", {0, 0, 0});
  write_doubles("tcb", {0, 0, 0});
  double energy = 0;
  dft_fit_coefficients_records("tM", "tca", "tcb", "tg", &energy, m, 1);
  const std::vector<double> ca = read_doubles("tca", m), total = read_doubles("tg", m);
  const std::vector<double> expect = {2.0 - 0.5, 0.5 - 1.0 + 0.125, -0.25 + 1.5};
  for (int i = 0; i < m; ++i) {
    EXPECT_NEAR(ca[i], expect[i], 1e-15);
    EXPECT_NEAR(total[i], 2 * expect[i], 1e-15);
  }
  EXPECT_NEAR(energy, 2 * (expect[0] - expect[1] + 0.5 * expect[2]), 1e-14);
  write_doubles("tu", {1.0, 2.0, 3.0});
  write_doubles("tpa", {1.0, 0.0, 0.0});
  write_doubles("tpb", {0.0, 1.0, 0.0});
  write_doubles("tcopy", std::vector<double>(3 * m, 7.0));
  dft_fit_potential_records("tM", "tpa", "tpb", "tu", "tcopy", m, 2);
  EXPECT_EQ(read_doubles("tcopy", 3 * m), (std::vector<double>{7, 7, 7, 2.0, 0.5, 0.0, 0.5, 1.0, 0.25}));
  EXPECT_EQ(read_doubles("tpa", m), (std::vector<double>{3.0, 2.5, 3.0}));
  EXPECT_EQ(read_doubles("tpb", m), (std::vector<double>{1.5, 3.0, 3.25}));
  // An inverse metric with elements of 2^20 (a near-singular fitting
  // metric) whose large part cancels exactly on the right-hand sides: the
  // coefficients and potentials are those of the small part to a few ulps,
  // not the 1e-11 that a plain sum of the large products would leave (a
  // rounding noise that made fitted Kohn-Sham energies wander by 1e-7 Eh).
  {
    const int32_t k = 40;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> small(-1.0, 1.0), size(0.1, 1.0);
    std::vector<double> A(k * (k + 1) / 2), big(A.size()), rhs(2 * k);
    // The small part is what the large element holds exactly.
    for (size_t e = 0; e < A.size(); ++e) big[e] = small(random) + 1048576.0, A[e] = big[e] - 1048576.0;
    // Pairs of opposite entries: the sum of each vector is exactly 0.
    for (int32_t v = 0; v < 2; ++v)
      for (int32_t i = 0; i < k; i += 2) rhs[v * k + i] = size(random), rhs[v * k + i + 1] = -rhs[v * k + i];
    std::vector<double> expect(2 * k, 0.0);
    for (int32_t v = 0; v < 2; ++v)
      for (int32_t i = 0; i < k; ++i)
        for (int32_t j = 0; j < k; ++j)
          expect[v * k + i] += A[i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i] * rhs[v * k + j];
    write_doubles("tM40", big);
    write_doubles("tg40", rhs);
    write_doubles("tca40", std::vector<double>(k, 0.0));
    write_doubles("tcb40", std::vector<double>(k, 0.0));
    dft_fit_coefficients_records("tM40", "tca40", "tcb40", "tg40", &energy, k, 2);
    write_doubles("tu40", std::vector<double>(k, 0.0));
    write_doubles("tpa40", std::vector<double>(rhs.begin(), rhs.begin() + k));
    write_doubles("tpb40", std::vector<double>(rhs.begin() + k, rhs.end()));
    dft_fit_potential_records("tM40", "tpa40", "tpb40", "tu40", nullptr, k, 2);
    const std::vector<double> got[4] = {read_doubles("tca40", k), read_doubles("tcb40", k), read_doubles("tpa40", k),
                                        read_doubles("tpb40", k)};
    for (int32_t r = 0; r < 4; ++r)
      for (int32_t i = 0; i < k; ++i) EXPECT_NEAR(got[r][i], expect[(r % 2) * k + i], 1e-14) << r << " " << i;
  }
  // The SCF's own exchange-correlation energy from its records.
  FunctionalDescriptor f{};
  rec_read("functional", 0, &f, sizeof f);
  const int32_t nfit = read_value<int32_t>("scf_data", 116);
  write_doubles("tva", std::vector<double>(nfit, 0.0));
  write_doubles("tvb", std::vector<double>(nfit, 0.0));
  double ex = 0, ec = 0;
  dft_xc_fitted_records("Molecule", "Basis2", "Grid", "grid_W", "da", "db", "tva", "tvb", "atomic_d", f, &ex, &ec, 1,
                        0, 0);
  EXPECT_NEAR(ex, value("Ex"), 1e-10);
  EXPECT_NEAR(ec, value("Ec"), 1e-10);
  EXPECT_EQ(read_doubles("tva", nfit), read_doubles("tvb", nfit));
  // Pairs of orbitals 1 and 2 (two orbitals, three pairs) of "Ca".
  const int32_t n = read_value<int32_t>("Nbasis");
  const int64_t np = n * (n + 1) / 2;
  write_doubles("tpairs", std::vector<double>(3 * np, 0.0));
  dft_orbital_pair_densities("Ca", "tpairs", 1, 2, n);
  const std::vector<double> C = read_doubles("Ca", 3 * n), pairs = read_doubles("tpairs", 3 * np);
  const double* c1 = C.data() + n;
  const double* c2 = C.data() + 2 * n;
  EXPECT_NEAR(pairs[0 * np + 1], c1[1] * c1[0], 1e-15);                      // pair (0, 0)
  EXPECT_NEAR(pairs[1 * np + 1], 0.5 * (c2[1] * c1[0] + c1[1] * c2[0]), 1e-15);  // pair (1, 0)
  EXPECT_NEAR(pairs[2 * np + 2], c2[1] * c2[1], 1e-15);                      // pair (1, 1)
}


// ------------------------------------------------------------ record-level drivers

// After a closed-shell run: the energy driver equals a direct integration
// of the same densities on the same weights and writes the alpha matrix
// only; the two linear components of the VGGA model fill both halves of
// each record, combine into the matrices of any model with those two
// coefficients, and their traces with the density are the component values.
TEST_F(KohnSham, RecordLevelExchangeCorrelationDrivers) {
  prepare("", kWaterSto3g, "$scf convergence=1e-8 $end\n$dft functional=pbe $end\n", false);
  evaluate(0);
  const int32_t n = read_value<int32_t>("Nbasis");
  const int64_t np = n * (n + 1) / 2;
  FunctionalDescriptor f{};
  rec_read("functional", 0, &f, sizeof f);
  const std::vector<double> sentinel(2 * np, 7.0);
  write_doubles("tVa", sentinel);
  write_doubles("tVb", sentinel);
  double ex = 0, ec = 0;
  testing::internal::CaptureStdout();
  dft_xc_matrices_energy_records("tVa", "tVb", "Da", "Db", "Molecule", "Basis", "Grid", "tW", f, &ex, &ec, 1, 0, 1);
  EXPECT_EQ(captured_stdout().find(" grid: "), std::string::npos);
  Molecule* mol = mol_read(0, "Molecule");
  Basis* basis = bas_read(0, "Basis", mol);
  Grid* grid = grid_read(0, "Grid");
  std::vector<double> w(grid->npoints[0] + 1), V(np), D = read_doubles("Da", np);
  grid_expand_points(w.data(), nullptr, nullptr, basis, grid, 1);
  double dx = 0, dc = 0;
  grid_xc_energy_matrix(&dx, &dc, V.data(), V.data(), D.data(), D.data(), basis, grid, w.data(), &f, 1, 1);
  EXPECT_EQ(ex, dx);
  EXPECT_EQ(ec, dc);
  EXPECT_NEAR(ex + ec, value("Ex") + value("Ec"), 5e-3);  // exact against fitted density
  EXPECT_EQ(read_doubles("tVa", np), V);
  EXPECT_EQ(read_doubles("tVb", 2 * np), sentinel);
  EXPECT_EQ(read_doubles("tW", grid->npoints[0]), std::vector<double>(w.begin(), w.end() - 1));
  mem_release(mol);

  // The two components, then a model of coefficients 0.3 and -0.7.
  testing::internal::CaptureStdout();
  dft_xc_vgga_components_records("Molecule", "Basis", "Grid", "grid_W", "Da", "Db", "tVa", "tVb", 1);
  EXPECT_NE(captured_stdout().find(" grid: "), std::string::npos);
  const std::vector<double> components = read_doubles("tVa", 2 * np);
  EXPECT_EQ(read_doubles("tVb", 2 * np), sentinel);
  FunctionalDescriptor model{};
  model.exchange_scale = 1;
  model.density_floor = f.density_floor;
  model.p[0] = 0.5;
  model.p[1] = 2.0;
  model.p[2] = 0.3;
  model.p[3] = -0.7;
  model.functional_type = model.vgga_flag = 1;
  model.n[0] = model.n[1] = 1;
  model.n[2] = 2;
  model.vgga_terms = 4;
  rec_write("functional", 0, &model, sizeof model);
  dft_xc_matrices_records("Molecule", "Basis", "ignored", "Grid", "grid_W", "Da", "Db", "tVa", "tVb", 1, 0);
  const std::vector<double> combined = read_doubles("tVa", np);
  double largest = 0;
  for (int64_t k = 0; k < np; ++k) {
    EXPECT_NEAR(combined[k], 0.3 * components[k] - 0.7 * components[np + k], 1e-12);
    largest = std::max(largest, std::fabs(components[k]) + std::fabs(components[np + k]));
  }
  EXPECT_GT(largest, 0.01);
  dft_xc_terms_records("Molecule", "Basis", "ignored", "Grid", "grid_W", "tvalues", "Da", "Db", "Da", "Db", 1);
  const std::vector<double> values = read_doubles("tvalues", 4);
  for (int32_t k = 0; k < 2; ++k) {
    double trace = 0;
    for (int32_t p = 0, at = 0; p < n; ++p)
      for (int32_t q = 0; q <= p; ++q, ++at) trace += (p == q ? 2.0 : 4.0) * D[at] * components[k * np + at];
    EXPECT_NEAR(values[2 + k], trace, 1e-10) << k;
  }
}

// ------------------------------------------------------------ open-shell singlet

class OpenShellSinglet : public KohnSham {
 protected:
  // Set-up of theory OSDFT (water, STO-3G, BLYP unless `dft` says
  // otherwise); the first evaluation builds an adaptive grid, later ones
  // keep it.
  void prepare_singlet(const std::string& control, const std::string& groups,
                       const std::string& dft = "$dft functional=blyp $end\n") {
    set_up("$control theory=osdft " + control + " $end\n" + kWaterSto3g + kSto3g + kFit + dft + kCoarseGridKohnSham + groups);
    const int32_t adapt = 1;
    rec_write("grid_adapt", 0, &adapt, 4);
  }
  // A run expected to stop at evaluation level `level`: what was printed.
  std::string stopped_evaluation(int32_t level) { return evaluate(level, true); }
};

// E = 2 E(1) - E(2), recomputed from the records of the two determinants:
// one-electron energies from the densities, Coulomb energies from the fit
// coefficients and the metric, exchange and correlation on the stored grid.
TEST_F(OpenShellSinglet, EnergyIsTwiceTheMixedMinusTheTripletDeterminant) {
  prepare_singlet("task=energy", "$scf convergence=1e-8 $end\n");
  const std::string out = evaluate(0);
  EXPECT_NE(out.find("\n Open-Shell Singlet Density Functional Model:\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n it.       energy         change         gradient     change       time\n"),
            std::string::npos) << out;
  EXPECT_EQ(out.find(" no convergence!"), std::string::npos) << out;
  const int32_t n = read_value<int32_t>("Nbasis"), m = read_value<int32_t>("scf_data", 116);
  const int64_t np = n * (n + 1) / 2;
  const std::vector<double> Da = read_doubles("Da", 2 * np), Db = read_doubles("Db", 2 * np),
                            H = read_doubles("H0", np), ca = read_doubles("da", 2 * m), cb = read_doubles("db", 2 * m);
  Molecule* mol = mol_read(0, "Molecule");
  Basis* fit = bas_read(0, "Basis2", mol);
  std::vector<double> V(static_cast<size_t>(m) * (m + 1) / 2);
  intd_fit_metric(V.data(), fit, 0.0);
  mem_release(mol);
  FunctionalDescriptor f{};
  rec_read("functional", 0, &f, sizeof f);
  double E[2], EJ[2], Ex[2];
  for (int k = 0; k < 2; ++k) {
    double e1 = 0;
    for (int32_t p = 0, at = 0; p < n; ++p)
      for (int32_t q = 0; q <= p; ++q, ++at) e1 += (p == q ? 1.0 : 2.0) * H[at] * (Da[k * np + at] + Db[k * np + at]);
    std::vector<double> c(m);
    for (int32_t i = 0; i < m; ++i) c[i] = ca[k * m + i] + cb[k * m + i];
    double ej = 0;
    for (int32_t i = 0, at = 0; i < m; ++i)
      for (int32_t j = 0; j <= i; ++j, ++at) ej += (i == j ? 0.5 : 1.0) * c[i] * V[at] * c[j];
    write_doubles("tca", std::vector<double>(ca.begin() + k * m, ca.begin() + (k + 1) * m));
    write_doubles("tcb", std::vector<double>(cb.begin() + k * m, cb.begin() + (k + 1) * m));
    write_doubles("tva", std::vector<double>(m, 0.0));
    write_doubles("tvb", std::vector<double>(m, 0.0));
    double ex = 0, ec = 0;
    dft_xc_fitted_records("Molecule", "Basis2", "Grid", "grid_W", "tca", "tcb", "tva", "tvb", "atomic_d", f, &ex, &ec,
                          0, 0, 0);
    E[k] = repulsion() + e1 + ej + ex + ec;
    EJ[k] = ej;
    Ex[k] = ex;
  }
  EXPECT_NEAR(value("Energy"), 2 * E[0] - E[1], 1e-9);
  EXPECT_EQ(value("ESCF"), value("Energy"));
  EXPECT_NEAR(value("EJ"), 2 * EJ[0] - EJ[1], 1e-9);
  EXPECT_NEAR(value("Ex"), 2 * Ex[0] - Ex[1], 1e-9);
  // The open-shell singlet lies above the triplet of the same orbitals.
  EXPECT_GT(value("Energy"), E[1]);
}

// The analytic gradient against central differences of the energy.
TEST_F(OpenShellSinglet, GradientMatchesDifferences) {
  prepare_singlet("task=gradient", "$scf convergence=1e-9 $end\n");
  evaluate(1);
  const int32_t keep = 0;
  rec_write("grid_adapt", 0, &keep, 4);
  const std::vector<double> xyz = geometry();
  const std::vector<double> gradient = read_doubles("Gradient", static_cast<int64_t>(xyz.size()));
  const double h = 1e-3;
  // The oxygen's y and the first hydrogen's x (the rest follows from
  // symmetry and the vanishing sum checked below); under the sanitizers the
  // oxygen's y alone (the displaced runs drive the same energy code, and
  // both are compared in the optimised build).
  const std::vector<size_t> which = rt_pool_poisons() ? std::vector<size_t>{1} : std::vector<size_t>{1, 3};
  for (size_t k : which) {
    double e[2];
    for (int side = 0; side < 2; ++side) {
      std::vector<double> moved = xyz;
      moved[k] += side == 0 ? h : -h;
      set_geometry(moved);
      evaluate(0);
      e[side] = value("Energy");
    }
    EXPECT_NEAR(gradient[k], (e[0] - e[1]) / (2 * h), 2e-6) << "coordinate " << k;
  }
  double total[3] = {0, 0, 0};
  for (size_t k = 0; k < xyz.size(); ++k) total[k % 3] += gradient[k];
  for (double t : total) EXPECT_NEAR(t, 0.0, 1e-6);
}

// Unequal electron counts, a functional with exact exchange and a Hessian
// are refused with a message; a gradient run at the iteration limit stops.
TEST_F(OpenShellSinglet, RefusesWhatTheModelCannotDo) {
  set_up(std::string("$control theory=osdft $end\n") + kHydroxyl + kSto3g + kFit + "$dft functional=blyp $end\n");
  EXPECT_NE(stopped_evaluation(0).find("needs equal numbers of alpha and beta electrons"), std::string::npos);
  JobTest::SetUp();
  prepare_singlet("", "", "$dft functional=b3lyp $end\n");
  EXPECT_NE(stopped_evaluation(0).find("theory OSDFT takes no exact exchange"), std::string::npos);
  JobTest::SetUp();
  prepare_singlet("", "");
  EXPECT_NE(stopped_evaluation(2).find("the analytic Hessian of the open-shell singlet model is not available"),
            std::string::npos);
  JobTest::SetUp();
  prepare_singlet("task=gradient", "$scf iterations=2 $end\n");
  const std::string out = stopped_evaluation(1);
  EXPECT_NE(out.find(" no convergence!\n"), std::string::npos) << out;
  EXPECT_NE(out.find(scf_limit_stop("1.0e-06", 2)), std::string::npos) << out;
}

// ------------------------------------------------------------ fractional occupations

class Fractional : public KohnSham {
 protected:
  // A converged Kohn-Sham run of water (PBE unless the descriptor is
  // changed by `adjust`), then a second one on the grid the first left:
  // returns its energy. Later runs keep that grid (grid_adapt 0).
  double converged_kohn_sham(void (*adjust)(FunctionalDescriptor&) = nullptr) {
    prepare("", kWaterSto3g, "$scf convergence=1e-9 $end\n$dft functional=pbe $end\n", false);
    if (adjust != nullptr) {
      FunctionalDescriptor f{};
      rec_read("functional", 0, &f, sizeof f);
      adjust(f);
      rec_write("functional", 0, &f, sizeof f);
    }
    evaluate(0);
    const int32_t keep = 0;
    rec_write("grid_adapt", 0, &keep, 4);
    evaluate(0);
    return value("Energy");
  }
  // The next evaluations with occupation type `ttype`, width `t`.
  void set_occupation_type(int32_t ttype, double t, double fraction = 0) {
    ScfData data{};
    rec_read("scf_data", 0, &data, sizeof data);
    data.ttype = ttype;
    data.temperature = t;
    data.fraction = fraction;
    rec_write("scf_data", 0, &data, sizeof data);
  }
};

// A small width on a gapped closed shell fills the orbitals in whole
// numbers: the energy is that of theory DFT on the same grid, also for a
// descriptor whose exchange scale is 0 but which keeps its correlation (the
// correlation must not be lost); fixed whole occupations from "oa"
// (ttype < 0) give the same energy and are kept as they are.
TEST_F(Fractional, SmallWidthEqualsKohnSham) {
  auto correlation_only = [](FunctionalDescriptor& f) { f.exchange_scale = 0; };
  for (int32_t variant = 0; variant < 2; ++variant) {
    JobTest::SetUp();
    const double reference = converged_kohn_sham(variant == 0 ? nullptr : +correlation_only);
    set_occupation_type(1, 1e-3);
    const std::string out = evaluate(0);
    EXPECT_NEAR(value("Energy"), reference, 1e-7) << out;
    EXPECT_EQ(value("ESCF"), value("Energy"));
    EXPECT_EQ(read_value<int32_t>("No"), 5);
    EXPECT_NE(out.find("* E="), std::string::npos) << out;
    EXPECT_NE(out.find(" t=0.00100000,1 q= 0.00000000\n i="), std::string::npos) << out;
    EXPECT_NE(out.find("\n i=  7 e="), std::string::npos) << out;
    const int32_t n = read_value<int32_t>("Nbasis");
    const std::vector<double> o = read_doubles("oa", n);
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(o[i], i < 5 ? 1.0 : 0.0, 1e-10);
    // Fixed occupations: a zero entry below the last positive one counts.
    std::vector<double> fixed(n, 0.0);
    for (int32_t i = 0; i < 5; ++i) fixed[i] = 1.0;
    write_doubles("oa", fixed);
    set_occupation_type(-1, 0);
    evaluate(0);
    EXPECT_NEAR(value("Energy"), reference, 1e-7);
    EXPECT_EQ(read_doubles("oa", n), fixed);
    fixed[4] = 0;
    fixed[5] = 1;
    write_doubles("oa", fixed);
    // The excited determinant needs 33 iterations of the fractional SCF
    // (an unconverged one gives no energy).
    ScfData data{};
    rec_read("scf_data", 0, &data, sizeof data);
    data.iterations[0] = 64;
    rec_write("scf_data", 0, &data, sizeof data);
    evaluate(0);
    EXPECT_EQ(read_value<int32_t>("No"), 6);
    EXPECT_GT(value("Energy"), reference + 0.1);
  }
}

// A wide smearing and a removed charge: the occupations lie between 0 and 1
// and sum to the electrons per spin, with partial occupations printed from
// the first one below 1; the energy rises above the ground state.
TEST_F(Fractional, OccupationsSumToTheElectronCount) {
  const double reference = converged_kohn_sham();
  const int32_t n = read_value<int32_t>("Nbasis");
  for (const auto& [ttype, width, fraction] : {std::tuple{2, 0.5, 0.0}, std::tuple{1, 0.9, 0.5}}) {
    set_occupation_type(ttype, width, fraction);
    const std::string out = evaluate(0);
    const std::vector<double> o = read_doubles("oa", n);
    double sum = 0;
    int32_t first = -1;
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_GE(o[i], 0.0);
      EXPECT_LE(o[i], 1.0);
      if (first < 0 && o[i] < 1) first = i;
      sum += o[i];
    }
    EXPECT_NEAR(sum, 5 - fraction / 2, 1e-9) << out;
    ASSERT_GE(first, 0) << out;
    char line[32];
    std::snprintf(line, sizeof line, "\n i=%3d e=", first + 1);
    EXPECT_NE(out.find(line), std::string::npos) << out;
    EXPECT_GT(value("Energy"), reference);
  }
  // The iteration limit is announced after the report of the last pass,
  // and the run stops there without an energy.
  ScfData data{};
  rec_read("scf_data", 0, &data, sizeof data);
  data.iterations[0] = 1;
  rec_write("scf_data", 0, &data, sizeof data);
  const double held = value("Energy");
  const std::string out = evaluate(0, true);
  EXPECT_NE(out.find(" It= 0: E="), std::string::npos) << out;
  EXPECT_NE(out.find(" no convergence!\n t="), std::string::npos) << out;
  EXPECT_NE(out.find("\n SCF not converged: the change of the Kohn-Sham matrix is still above 1.0e-09 after 1"
                     " iterations; no energy is reported\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(value("Energy"), held);
}

}  // namespace
}  // namespace kelvane::test
