// Theory "DFT_N4": the SCF against Hartree-Fock, its gradient against
// central differences of the energy, its energies whatever room the kept
// basis values get, the unconverged run, and the C6 term's
// point functions, pair kernel, pair sums and their derivatives.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "xc/functional.h"
#include "dft/kohn_sham/dft_n4.h"
#include "dft/kohn_sham/dft_n4_c6.h"
#include "runtime/build_options.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

// A loose grid keeps the whole-SCF tests quick; the properties tested hold
// on any grid.
constexpr const char* kCoarseGrid = "$grid accuracy=1e-6,1e-4 $end\n";

class DftN4 : public AnalysisTest {
 protected:
  void prepare(const std::string& control, const char* molecule, const std::string& groups) {
    set_up("$control task=energy theory=dft_n4 " + control + " $end\n" + molecule + kSto3g + groups +
           (groups.find("$grid") != std::string::npos ? "" : kCoarseGrid));
  }
  double value(const char* name) { return read_doubles(name, 1)[0]; }

  // Central differences (h = 1e-3 bohr) of the energy against the analytic
  // gradient for the coordinates in `which`; the grid of the first
  // evaluation is kept (its weights follow the atoms).
  void expect_gradient_matches_differences(const char* molecule, const std::string& groups,
                                           const std::vector<size_t>& which, double tolerance) {
    prepare("task=gradient", molecule, "$scf convergence=1e-9 $end\n" + groups);
    const std::string out = evaluate(1);
    EXPECT_NE(out.find(" converged!"), std::string::npos) << out;
    const int32_t keep = 0;
    rec_write("grid_adapt", 0, &keep, 4);
    const std::vector<double> xyz = geometry();
    const std::vector<double> gradient = read_doubles("Gradient", static_cast<int64_t>(xyz.size()));
    double total[3] = {0, 0, 0};
    for (size_t k = 0; k < xyz.size(); ++k) total[k % 3] += gradient[k];
    for (double f : total) EXPECT_NEAR(f, 0.0, 1e-6) << groups;
    const double h = 1e-3;
    // Under the sanitizers the first coordinate alone: its displaced runs
    // drive the energy code of the moved molecule as the others would, and
    // every coordinate is compared in the optimised build.
    const size_t count = rt_pool_poisons() ? std::min<size_t>(which.size(), 1) : which.size();
    for (size_t at = 0; at < count; ++at) {
      const size_t k = which[at];
      double e[2];
      for (int side = 0; side < 2; ++side) {
        std::vector<double> moved = xyz;
        moved[k] += side == 0 ? h : -h;
        set_geometry(moved);
        evaluate(0);
        e[side] = value("Energy");
      }
      EXPECT_NEAR(gradient[k], (e[0] - e[1]) / (2 * h), tolerance) << groups << " coordinate " << k;
    }
    set_geometry(xyz);
  }
  void expect_second_derivatives(const char* molecule, const std::string& groups, const std::vector<size_t>& which);

  // Converged B3LYP water (STO-3G, 7 functions) with the shell-pair
  // estimates of the exchange builds in record "tQNN"; its functional.
  FunctionalDescriptor converged_water_b3lyp() {
    prepare("", kWaterSto3g, "$scf convergence=1e-8 $end\n$dft functional=b3lyp $end\n");
    evaluate(0);
    const int64_t np = 7 * 8 / 2;
    for (const char* name : {"tQNN", "tKa"}) rec_allocate(name, 8 * np);
    FunctionalDescriptor f{};
    rec_read("functional", 0, &f, sizeof f);
    dft_build_exchange_matrices("tKa", "tKa", "Da", "Da", "tQNN", "Molecule", "Basis", nullptr, 1, 1, 1, 0, 1.0,
                                1e-12);
    return f;
  }
};

// Functional "HF" is Hartree-Fock: the RHF energy and gradient of the
// reference programs (water, STO-3G).
TEST_F(DftN4, HartreeFockFunctionalReproducesRhf) {
  prepare("task=gradient", kWaterSto3g, "$scf convergence=1e-9 $end\n$dft functional=hf $end\n");
  const std::string out = evaluate(1);
  EXPECT_NE(out.find(" converged!\n"), std::string::npos) << out;
  EXPECT_NEAR(value("Energy"), -74.942079928192, 1e-9);
  EXPECT_EQ(value("Energy"), value("ESCF"));
  EXPECT_EQ(value("Ec"), 0.0);
  const double reference[9] = {0.0, -0.097441379263, 0.0, 0.086300058772, 0.048720689631, 0.0,
                               -0.086300058772, 0.048720689631, 0.0};
  const std::vector<double> g = read_doubles("Gradient", 9);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(g[k], reference[k], 1e-8) << k;
  // The energy parts add up, and the nine moments are written.
  const std::vector<double> e6 = read_doubles("E6", 2);
  EXPECT_EQ(e6[0], 0.0);
  EXPECT_EQ(e6[1], 0.0);
  const std::vector<double> dipole = read_doubles("Dipole", 9);
  EXPECT_GT(std::fabs(dipole[1]), 0.1);
}

// Unrestricted and restricted open-shell HF of the hydroxyl radical
// (STO-3G): energy and dE/dz of O.
TEST_F(DftN4, HartreeFockFunctionalReproducesUhf) {
  prepare("task=gradient", kHydroxyl, "$scf convergence=1e-9 restrict=0 $end\n$dft functional=hf $end\n");
  const std::string out = evaluate(1);
  EXPECT_NE(out.find(" Spin Squared = "), std::string::npos) << out;
  EXPECT_NEAR(value("Energy"), -74.362611219084, 1e-9);
  EXPECT_NEAR(read_doubles("Gradient", 6)[2], 0.056441846439, 1e-8);
  // Restricted open shell: energy and gradient of ROHF.
  JobTest::SetUp();
  prepare("task=gradient", kHydroxyl, "$scf convergence=1e-9 restrict=1 $end\n$dft functional=hf $end\n");
  evaluate(1);
  EXPECT_NEAR(value("Energy"), -74.361504791916, 1e-9);
  EXPECT_NEAR(read_doubles("Gradient", 6)[2], 0.055661136770, 1e-8);
}

TEST_F(DftN4, GradientMatchesDifferencesClosedShell) {
  // The oxygen's y, the first hydrogen's x and y (the rest by symmetry).
  expect_gradient_matches_differences(kWaterSto3g, "$dft functional=pbe $end\n", {1, 3, 4}, 1e-6);
  JobTest::SetUp();
  expect_gradient_matches_differences(kWaterSto3g, "$dft functional=b3lyp $end\n", {1, 3}, 1e-6);
}

TEST_F(DftN4, GradientMatchesDifferencesUnrestricted) {
  expect_gradient_matches_differences(kHydroxyl, "$scf restrict=0 $end\n$dft functional=b3lyp $end\n", {2}, 1e-6);
  JobTest::SetUp();
  expect_gradient_matches_differences(kHydroxyl, "$scf restrict=0 $end\n$dft functional=pbe $end\n", {2}, 1e-6);
}

// Range-separated exchange: the gradient of the attenuated operator.
TEST_F(DftN4, AttenuatedExchangeGradientMatchesDifferences) {
  expect_gradient_matches_differences(kWaterSto3g, "$dft functional=apbe $end\n", {1, 3}, 1e-6);
}

// The basis values of the grid are kept from the second iteration on in the
// room the pool has: the same energies to the bit whether they are kept or
// not (a peak of nearly the whole pool leaves no room in the second run;
// the first run's store raises the peak too, so one kept run per test).
TEST_F(DftN4, EnergiesDoNotDependOnTheRoomForKeptBasisValues) {
  auto energies = [&] {
    prepare("", kWaterSto3g, "$scf convergence=1e-8 $end\n$dft functional=b3lyp $end\n");
    evaluate(0);
    return std::vector<double>{value("Energy"), value("Ex"), value("Ec")};
  };
  const std::vector<double> kept = energies();
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  mem_release(mem_take<char>(free_bytes - (int64_t{1} << 16)));
  const std::vector<double> computed = energies();
  EXPECT_EQ(0, std::memcmp(kept.data(), computed.data(), 8 * kept.size())) << kept[0] - computed[0];
}

// A run that reaches its iteration limit says so and gives no result, an
// energy no more than a gradient: the energy record keeps what it held.
TEST_F(DftN4, IterationLimitGivesNoResult) {
  for (int32_t level : {0, 1}) {
    JobTest::SetUp();
    prepare(level == 0 ? "" : "task=gradient", kWaterSto3g, "$scf iterations=2 $end\n$dft functional=pbe $end\n");
    const double held = 1234.5;
    rec_write("Energy", 0, &held, 8);
    const std::string out = evaluate(level, true);
    EXPECT_NE(out.find(" no convergence!\n"), std::string::npos) << out;
    EXPECT_NE(out.find(scf_limit_stop("1.0e-06", 2)), std::string::npos) << out;
    EXPECT_EQ(read_doubles("Energy", 1)[0], held);
  }
}

// ------------------------------------------------------------------ second derivatives

// The analytic Hessian against central differences (h = 1e-4 bohr) of the
// analytic gradient on the held grid; every 3x3 block row sums to zero,
// "DipoleX" sums to zero over the atoms, and "Polariz" equals differences
// of the dipole in a field of +-1e-4 au.
void DftN4::expect_second_derivatives(const char* molecule, const std::string& groups,
                               const std::vector<size_t>& which) {
  prepare("task=gradient", molecule, "$scf convergence=1e-9,1e-7 $end\n" + groups);
  const std::string out = evaluate(2);
  EXPECT_NE(out.find(" It= 0: K="), std::string::npos) << out;
  const int32_t keep = 0;
  rec_write("grid_adapt", 0, &keep, 4);
  const std::vector<double> xyz = geometry();
  const int64_t n3 = static_cast<int64_t>(xyz.size()), G = n3 + 3;
  const std::vector<double> H = read_doubles("Hessian", G * (G + 1) / 2);
  const std::vector<double> dx = read_doubles("DipoleX", 3 * n3);
  const std::vector<double> polariz = read_doubles("Polariz", 6);
  auto h = [&](int64_t r, int64_t c) { return r >= c ? H[r * (r + 1) / 2 + c] : H[c * (c + 1) / 2 + r]; };
  for (int64_t r = 0; r < n3; ++r)
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      for (int64_t b = c; b < n3; b += 3) sum += h(r, b);
      EXPECT_NEAR(sum, 0.0, 1e-6) << "row " << r << " direction " << c;
    }
  for (int c = 0; c < 3; ++c)
    for (int f = 0; f < 3; ++f) {
      double sum = 0;
      for (int64_t a = c; a < n3; a += 3) sum += dx[3 * a + f];
      EXPECT_NEAR(sum, 0.0, 1e-6) << "dipole derivative " << c << " " << f;
    }
  const double step = 1e-4;
  for (size_t k : which) {
    std::vector<double> g[2];
    evaluate_displaced(xyz, k, step, 1, [&](int side) { g[side] = read_doubles("Gradient", n3); });
    for (int64_t c = 0; c < n3; ++c)
      EXPECT_NEAR(h(static_cast<int64_t>(k), c), (g[0][c] - g[1][c]) / (2 * step), 1e-5) << k << " " << c;
  }
  set_geometry(xyz);
  // Under the sanitizers the field along z alone (its row of "Polariz"):
  // fields along x and y run the same code, and all three rows are
  // compared in the optimised build.
  const int first_field = rt_pool_poisons() ? 2 : 0;
  std::vector<double> mu[3][2];
  for (int f = first_field; f < 3; ++f)
    for (int side = 0; side < 2; ++side) {
      double field[3] = {0, 0, 0};
      field[f] = side == 0 ? step : -step;
      rec_write("field", 0, field, sizeof field);
      evaluate(0);
      mu[f][side] = read_doubles("Dipole", 3);
    }
  const double zero[3] = {0, 0, 0};
  rec_write("field", 0, zero, sizeof zero);
  for (int f = first_field; f < 3; ++f)
    for (int e = 0; e <= f; ++e)
      EXPECT_NEAR(polariz[f * (f + 1) / 2 + e], (mu[f][0][e] - mu[f][1][e]) / (2 * step), 1e-5) << f << " " << e;
}

TEST_F(DftN4, SecondDerivativesClosedShell) {
  expect_second_derivatives(kWaterSto3g, "$dft functional=b3lyp $end\n", {1, 3});
}

TEST_F(DftN4, SecondDerivativesUnrestricted) {
  expect_second_derivatives(kHydroxyl, "$scf restrict=0 $end\n$dft functional=pbe $end\n", {2, 5});
}

// A restricted open shell is refused before any work, with a message.
TEST_F(DftN4, SecondDerivativesRefuseRestrictedOpenShell) {
  prepare("task=gradient", kHydroxyl, "$scf restrict=1 $end\n$dft functional=pbe $end\n");
  const std::string out = evaluate(2, true);
  EXPECT_NE(out.find("analytic second derivatives need a closed shell or an unrestricted open shell"),
            std::string::npos) << out;
  EXPECT_EQ(out.find(" it. "), std::string::npos) << out;
}

// The developer checks of the explicit second derivatives: every "max="
// is at the level of the finite-difference error, and the structure and
// the record store end as they began.
TEST_F(DftN4, SecondDerivativeChecksPrintFiniteDifferenceLevels) {
  const FunctionalDescriptor f = converged_water_b3lyp();
  const std::vector<double> xyz = geometry();
  testing::internal::CaptureStdout();
  dft_check_coulomb_hessian("D", "Molecule", "Basis", 1e-12);
  dft_check_exchange_hessian("Da", "Da", "tQNN", "Molecule", "Basis", nullptr, 1, 0.2, 1e-12);
  dft_check_xc_hessian("Da", "Da", "Molecule", "Basis", "Grid", f, 1);
  const std::string out = captured_stdout();
  const std::vector<double> largest = numbers_after(out, "max=");
  ASSERT_EQ(largest.size(), 27u) << out;
  for (double v : largest) EXPECT_LT(v, 2e-6) << out;
  EXPECT_EQ(count(out, "H:\n"), 6);
  EXPECT_EQ(geometry(), xyz);
  EXPECT_FALSE(rec_exists("H_tmp"));
  EXPECT_FALSE(rec_exists("G_tmp"));
}

// The developer checks of the derivative matrices (core Hamiltonian,
// Coulomb, exchange, exchange-correlation): every "max=" at the level of
// the finite-difference error, the structure and store as they were.
TEST_F(DftN4, FockDerivativeChecksPrintFiniteDifferenceLevels) {
  const FunctionalDescriptor f = converged_water_b3lyp();
  const std::vector<double> xyz = geometry();
  testing::internal::CaptureStdout();
  dft_check_core_hamiltonian_derivatives("Molecule", "Basis", nullptr, 7, 1e-12);
  dft_check_coulomb_fock_derivatives("D", "Molecule", "Basis", 7, 1e-12);
  dft_check_exchange_fock_derivatives("Da", "Da", "tQNN", "Molecule", "Basis", nullptr, 1, 7, 0.2, 1e-12);
  dft_check_xc_fock_derivatives("Da", "Da", "Molecule", "Basis", "Grid", f, 1, 7);
  const std::string out = captured_stdout();
  const std::vector<double> largest = numbers_after(out, "max=");
  ASSERT_EQ(largest.size(), 36u) << out;
  for (double v : largest) EXPECT_LT(v, 2e-6) << out;
  EXPECT_EQ(count(out, "H(9):\n"), 2);
  EXPECT_EQ(count(out, "Fa(9):\n"), 2);
  EXPECT_EQ(count(out, "Fb("), 0);
  EXPECT_EQ(geometry(), xyz);
  for (const char* name : {"Hx_tmp", "Sx_tmp", "H_tmp", "S_tmp", "Fax_tmp", "Fbx_tmp", "Fa_tmp", "Fb_tmp", "wg_tmp"})
    EXPECT_FALSE(rec_exists(name)) << name;
}

// ------------------------------------------------------------------ C6 term

// The three forms of u against central differences of u and of its first
// derivatives (the form p = 0 included: its derivatives are those of its
// own value).
TEST(DftN4C6, PointDerivativesMatchDifferences) {
  const double densities[][4] = {{0.3, 0.1, -0.2, 0.05}, {0.02, 0.01, 0.003, -0.004}};
  const double forms[][3] = {{1.0, 1.0, 4.0}, {0.7, 1.3, -6.0}, {1.0, 1.1, 0.0}};
  for (const auto& p : forms)
    for (const auto& d : densities) {
      double r[6];
      dft_c6_point_derivatives(r, d, p, 2);
      const double g = d[1] * d[1] + d[2] * d[2] + d[3] * d[3];
      // Moving rho, then g (through the x component of the gradient).
      const double hr = 1e-5 * d[0];
      double plus[6], minus[6];
      double dp[4] = {d[0] + hr, d[1], d[2], d[3]}, dm[4] = {d[0] - hr, d[1], d[2], d[3]};
      dft_c6_point_derivatives(plus, dp, p, 1);
      dft_c6_point_derivatives(minus, dm, p, 1);
      EXPECT_NEAR(r[1], (plus[0] - minus[0]) / (2 * hr), 1e-6 * std::fabs(r[1]) + 1e-10) << p[2];
      EXPECT_NEAR(r[3], (plus[1] - minus[1]) / (2 * hr), 1e-5 * std::fabs(r[3]) + 1e-8) << p[2];
      EXPECT_NEAR(r[4], (plus[2] - minus[2]) / (2 * hr), 1e-5 * std::fabs(r[4]) + 1e-8) << p[2];
      // A step that changes g by 1e-4 of itself.
      const double hx = 1e-4 * g / (2 * std::fabs(d[1]));
      const double gp = g - d[1] * d[1] + (d[1] + hx) * (d[1] + hx), gm = g - d[1] * d[1] + (d[1] - hx) * (d[1] - hx);
      double xp[4] = {d[0], d[1] + hx, d[2], d[3]}, xm[4] = {d[0], d[1] - hx, d[2], d[3]};
      dft_c6_point_derivatives(plus, xp, p, 1);
      dft_c6_point_derivatives(minus, xm, p, 1);
      // (with the rounding error of u over the step)
      EXPECT_NEAR(r[2], (plus[0] - minus[0]) / (gp - gm), 1e-6 * std::fabs(r[2]) + 1e-14 * r[0] / (gp - gm)) << p[2];
      EXPECT_NEAR(r[5], (plus[2] - minus[2]) / (gp - gm), 1e-5 * std::fabs(r[5]) + 1e-8) << p[2];
      EXPECT_EQ(dft_c6_point_value(d, p), r[0]);
    }
  // Only the sign of p selects the exponential form; a vanishing density
  // contributes nothing.
  const double d[4] = {0.3, 0.1, -0.2, 0.05};
  const double p4[3] = {1, 1, 4}, p10[3] = {1, 1, 10};
  EXPECT_EQ(dft_c6_point_value(d, p4), dft_c6_point_value(d, p10));
  const double empty[4] = {1e-21, 0.1, 0, 0};
  double pot[4];
  dft_c6_point_potential(pot, empty, 2.0, p4);
  EXPECT_EQ(dft_c6_point_value(empty, p4), 0.0);
  for (double v : pot) EXPECT_EQ(v, 0.0);
}

TEST(DftN4C6, PairKernelIsUndampedFarOutAndItsGradientMatchesDifferences) {
  const double r1[3] = {0.3, -0.2, 0.5};
  // b r^2 > 48: exactly -1/r^6.
  const double far[3] = {0.3 + 7.0, -0.2, 0.5};
  EXPECT_EQ(dft_c6_pair_kernel(r1, far, 1.0, 4), -1.0 / std::pow(49.0, 3));
  for (double b : {1.0, 0.3, 20.0}) {
    const double r2[3] = {-0.4, 0.6, 1.1};
    double g[3];
    dft_c6_pair_kernel_d1(g, r1, r2, b, 4);
    for (int a = 0; a < 3; ++a) {
      const double h = 1e-5;
      double p[3] = {r1[0], r1[1], r1[2]}, m[3] = {r1[0], r1[1], r1[2]};
      p[a] += h;
      m[a] -= h;
      const double fd = (dft_c6_pair_kernel(p, r2, b, 4) - dft_c6_pair_kernel(m, r2, b, 4)) / (2 * h);
      EXPECT_NEAR(g[a], fd, 1e-7 * std::fabs(g[a]) + 1e-9) << b << " " << a;
    }
  }
  // K = -(f4 - (2/3) y f4')/r^6 against a long-double series of
  // f4(y) = e^-y sum_(m>=5) y^m/m!, on both sides of the switch between
  // the two forms of the kernel (y = 1/2) and for close points.
  for (double y : {1e-4, 0.01, 0.3, 0.4999, 0.5001, 0.9, 2.0, 7.0, 30.0}) {
    const double b = 1.3, r = std::sqrt(y / b);
    const double p[3] = {0, 0, 0}, q[3] = {r, 0, 0};
    long double term = 1, sum = 0, yl = y;
    for (int m = 1; m <= 4; ++m) term *= yl / m;
    const long double t4 = term;
    for (int m = 5; m < 80; ++m) {
      term *= yl / m;
      sum += term;
    }
    const long double e = std::exp(-yl);
    const long double expected = -(e * sum - (2.0L / 3) * yl * e * t4) / std::pow((long double)r, 6);
    const double K = dft_c6_pair_kernel(p, q, b, 4);
    EXPECT_NEAR(K, static_cast<double>(expected), 1e-12 * std::fabs(static_cast<double>(expected))) << y;
  }
  // Close points: the damping keeps the kernel finite and small (and
  // repulsive below the range of the damping).
  const double near[3] = {0.3 + 1e-3, -0.2, 0.5};
  EXPECT_LT(std::fabs(dft_c6_pair_kernel(r1, near, 1.0, 4)), 1.0);
}

// Points of two clusters: the pair sum against a plain double loop, the
// explicit pair gradient against differences of 1/2 U.V with each atom's
// points moved, and the far-apart clusters against the C6 limit.
TEST(DftN4C6, PairSumsAndTheirGradient) {
  const int n = 40;
  std::vector<double> x(n), y(n), z(n), U(n);
  std::vector<int32_t> atom(n);
  for (int i = 0; i < n; ++i) {
    atom[i] = i % 3;
    x[i] = 0.8 * atom[i] + 0.37 * std::sin(1.3 * i);
    y[i] = 0.41 * std::cos(2.1 * i) - 0.5 * (atom[i] == 2);
    z[i] = 0.29 * std::sin(0.7 * i + 1);
    U[i] = 0.05 + 0.01 * std::cos(3.0 * i);
  }
  const double b = 1.5;
  std::vector<double> V(n, 0.0);
  dft_c6_pair_sum(V.data(), U.data(), x.data(), y.data(), z.data(), b, n);
  for (int i = 0; i < n; ++i) {
    double v = 0;
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      const double a[3] = {x[i], y[i], z[i]}, c[3] = {x[j], y[j], z[j]};
      v += dft_c6_pair_kernel(a, c, b, 4) * U[j];
    }
    EXPECT_NEAR(V[i], v, 1e-12 * std::fabs(v)) << i;
  }
  auto energy = [&](const std::vector<double>& xx, const std::vector<double>& yy, const std::vector<double>& zz) {
    std::vector<double> W(n, 0.0);
    dft_c6_pair_sum(W.data(), U.data(), xx.data(), yy.data(), zz.data(), b, n);
    double e = 0;
    for (int i = 0; i < n; ++i) e += 0.5 * U[i] * W[i];
    return e;
  };
  std::vector<double> g(9, 0.0), V2(n, 0.0);
  dft_c6_pair_sum_gradient(V2.data(), g.data(), U.data(), x.data(), y.data(), z.data(), atom.data(), b, n);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(V2[i], V[i], 1e-14 * std::fabs(V[i]));
  double sum[3] = {0, 0, 0}, largest = 0;
  for (double v : g) largest = std::fmax(largest, std::fabs(v));
  for (int c = 0; c < 9; ++c) {
    sum[c % 3] += g[c];
    const double h = 1e-5;
    std::vector<double> xyz[2][3] = {{x, y, z}, {x, y, z}};
    for (int i = 0; i < n; ++i)
      if (atom[i] == c / 3) {
        xyz[0][c % 3][i] += h;
        xyz[1][c % 3][i] -= h;
      }
    const double fd = (energy(xyz[0][0], xyz[0][1], xyz[0][2]) - energy(xyz[1][0], xyz[1][1], xyz[1][2])) / (2 * h);
    EXPECT_NEAR(g[c], fd, 1e-6 * largest) << c;
  }
  for (double s : sum) EXPECT_NEAR(s, 0.0, 1e-12);

  // Two compact monomers (points within 0.2 bohr) 30 bohr apart:
  // E(AB) - E(A) - E(B) = -sqrt(C6_A C6_B)/R^6 to 1e-3, C6 = -(sum U)^2 of
  // each monomer.
  const double R = 30.0;
  std::vector<double> x2(2 * n), y2(2 * n), z2(2 * n), U2(2 * n);
  for (int i = 0; i < n; ++i) {
    x[i] *= 0.1;
    y[i] *= 0.1;
    z[i] *= 0.1;
  }
  for (int i = 0; i < n; ++i) {
    x2[i] = x[i];
    y2[i] = y[i];
    z2[i] = z[i];
    U2[i] = U[i];
    x2[n + i] = x[i] + R;
    y2[n + i] = y[i];
    z2[n + i] = z[i];
    U2[n + i] = 0.5 * U[i];
  }
  std::vector<double> W(2 * n, 0.0);
  dft_c6_pair_sum(W.data(), U2.data(), x2.data(), y2.data(), z2.data(), b, 2 * n);
  double eab = 0, ua = 0;
  for (int i = 0; i < 2 * n; ++i) eab += 0.5 * U2[i] * W[i];
  for (int i = 0; i < n; ++i) ua += U[i];
  const double ea = energy(x, y, z), eb = 0.25 * ea;
  const double expected = -(ua * ua * 0.5) / std::pow(R, 6);
  EXPECT_NEAR((eab - ea - eb) / expected, 1.0, 1e-3);
}

// Second derivatives of u (all three forms) against differences of the
// point potential, and a vanishing density giving zeros.
TEST(DftN4C6, PointSecondDerivativesMatchDifferences) {
  const double forms[][3] = {{1.0, 1.0, 4.0}, {0.7, 1.3, -6.0}, {1.0, 1.1, 0.0}};
  const double d[4] = {0.05, 0.02, -0.03, 0.01};
  const double scale = 1.7;
  for (const auto& p : forms) {
    double first[4], second[10];
    dft_c6_point_second_derivatives(first, second, d, scale, p);
    double pot[4];
    dft_c6_point_potential(pot, d, scale, p);
    for (int e = 0; e < 4; ++e) EXPECT_DOUBLE_EQ(first[e], pot[e]);
    // Full symmetric 4 x 4 from the ten values.
    const int index[4][4] = {{0, 1, 2, 3}, {1, 4, 5, 7}, {2, 5, 6, 8}, {3, 7, 8, 9}};
    for (int v = 0; v < 4; ++v) {
      const double h = 1e-5 * d[0];
      double up[4] = {d[0], d[1], d[2], d[3]}, dn[4] = {d[0], d[1], d[2], d[3]};
      up[v] += h;
      dn[v] -= h;
      double pp[4], pm[4];
      dft_c6_point_potential(pp, up, scale, p);
      dft_c6_point_potential(pm, dn, scale, p);
      for (int e = 0; e < 4; ++e) {
        const double fd = (pp[e] - pm[e]) / (2 * h), a = second[index[e][v]];
        EXPECT_NEAR(a, fd, 1e-6 * std::fabs(a) + 1e-7) << p[2] << " " << e << " " << v;
      }
    }
  }
  const double empty[4] = {1e-21, 0.1, 0.2, 0.3};
  double first[4], second[10];
  dft_c6_point_second_derivatives(first, second, empty, 3.0, forms[0]);
  for (double v : first) EXPECT_EQ(v, 0.0);
  for (double v : second) EXPECT_EQ(v, 0.0);
}

// Second derivatives of the pair kernel against differences of its
// gradient (damped and undamped ranges), and the closed undamped forms.
TEST(DftN4C6, PairKernelSecondDerivatives) {
  const double r1[3] = {0.3, -0.2, 0.5}, r2[3] = {-0.4, 0.6, 1.1};
  for (double b : {0.05, 1.0, 0.3, 20.0, 200.0}) {
    double g[3], H[6];
    const double K = dft_c6_pair_kernel_d2(g, H, r1, r2, b, 4);
    double g1[3];
    EXPECT_EQ(K, dft_c6_pair_kernel_d1(g1, r1, r2, b, 4));
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(g[a], g1[a], 1e-14 * std::fabs(g1[a])) << b;
    const int index[3][3] = {{0, 1, 3}, {1, 2, 4}, {3, 4, 5}};
    for (int a = 0; a < 3; ++a) {
      const double h = 1e-5;
      double p[3] = {r1[0], r1[1], r1[2]}, m[3] = {r1[0], r1[1], r1[2]};
      p[a] += h;
      m[a] -= h;
      double gp[3], gm[3];
      dft_c6_pair_kernel_d1(gp, p, r2, b, 4);
      dft_c6_pair_kernel_d1(gm, m, r2, b, 4);
      for (int c = 0; c < 3; ++c) {
        const double fd = (gp[c] - gm[c]) / (2 * h), v = H[index[a][c]];
        EXPECT_NEAR(v, fd, 1e-7 * std::fabs(v) + 1e-8) << b << " " << a << " " << c;
      }
    }
  }
  // b r^2 > 48: gradient 6 D/r^8, block -48 Da Db/r^10 + 6 delta/r^8.
  const double far[3] = {0.3 + 7.0, -0.2 + 0.5, 0.5};
  double g[3], H[6];
  dft_c6_pair_kernel_d2(g, H, r1, far, 1.0, 4);
  const double D[3] = {r1[0] - far[0], r1[1] - far[1], r1[2] - far[2]};
  const double s = D[0] * D[0] + D[1] * D[1] + D[2] * D[2];
  const int index[3][3] = {{0, 1, 3}, {1, 2, 4}, {3, 4, 5}};
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(g[a], 6 * D[a] / std::pow(s, 4), 1e-15 * std::fabs(g[a]));
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(H[index[a][c]], -48 * D[a] * D[c] / std::pow(s, 5) + (a == c ? 6 / std::pow(s, 4) : 0.0),
                  1e-13 * std::fabs(H[index[a][a]]));
  }
}

// The multi-column pair sum against the one-column sum, and the explicit
// derivative and Hessian members against differences of V and of the
// pair gradient with each atom's points moved.
TEST(DftN4C6, DerivativePairSums) {
  const int n = 30, natom = 3, n3 = 9;
  std::vector<double> x(n), y(n), z(n), U(n);
  std::vector<int32_t> atom(n);
  for (int i = 0; i < n; ++i) {
    atom[i] = (i * 7) % 3;  // not grouped by atom
    x[i] = 0.9 * atom[i] + 0.37 * std::sin(1.3 * i);
    y[i] = 0.41 * std::cos(2.1 * i) - 0.6 * (atom[i] == 2);
    z[i] = 0.29 * std::sin(0.7 * i + 1);
    U[i] = 0.05 + 0.01 * std::cos(3.0 * i);
  }
  const double b = 1.5;
  // Multi: column c = U scaled by (c + 1) and shifted.
  const int m = 3;
  std::vector<double> Um(n * m), Vm(n * m, 0.0);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < m; ++c) Um[i * m + c] = (c + 1) * U[i] + 0.001 * c;
  dft_c6_pair_sum_multi(Vm.data(), Um.data(), x.data(), y.data(), z.data(), b, n, m);
  for (int c = 0; c < m; ++c) {
    std::vector<double> u1(n), v1(n, 0.0);
    for (int i = 0; i < n; ++i) u1[i] = Um[i * m + c];
    dft_c6_pair_sum(v1.data(), u1.data(), x.data(), y.data(), z.data(), b, n);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(Vm[i * m + c], v1[i], 1e-13 * std::fabs(v1[i])) << i << " " << c;
  }
  std::vector<double> V(n, 0.0), dV(n * n3, 0.0), V2(n, 0.0), dV2(n * n3, 0.0), H(n3 * (n3 + 1) / 2, 0.0);
  dft_c6_pair_sum_derivatives(V.data(), dV.data(), U.data(), x.data(), y.data(), z.data(), atom.data(), b, n, natom);
  dft_c6_pair_sum_hessian(V2.data(), dV2.data(), H.data(), U.data(), x.data(), y.data(), z.data(), atom.data(), b, n,
                          natom);
  EXPECT_EQ(dV, dV2);
  auto moved = [&](int c, double h, std::vector<double>& v, std::vector<double>& g) {
    std::vector<double> xyz[3] = {x, y, z};
    for (int i = 0; i < n; ++i)
      if (atom[i] == c / 3) xyz[c % 3][i] += h;
    v.assign(n, 0.0);
    g.assign(n3, 0.0);
    dft_c6_pair_sum_gradient(v.data(), g.data(), U.data(), xyz[0].data(), xyz[1].data(), xyz[2].data(), atom.data(),
                             b, n);
  };
  double largest = 0;
  for (double v : H) largest = std::fmax(largest, std::fabs(v));
  for (int c = 0; c < n3; ++c) {
    const double h = 1e-5;
    std::vector<double> vp, vm, gp, gm;
    moved(c, h, vp, gp);
    moved(c, -h, vm, gm);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(dV[i * n3 + c], (vp[i] - vm[i]) / (2 * h), 1e-6 * std::fabs(V[i])) << i;
    for (int r = 0; r < n3; ++r) {
      const double a = r >= c ? H[r * (r + 1) / 2 + c] : H[c * (c + 1) / 2 + r];
      EXPECT_NEAR(a, (gp[r] - gm[r]) / (2 * h), 1e-6 * largest) << r << " " << c;
    }
  }
  // Translation: every block row of H sums to zero.
  for (int r = 0; r < n3; ++r)
    for (int d = 0; d < 3; ++d) {
      double sum = 0;
      for (int c = d; c < n3; c += 3) sum += r >= c ? H[r * (r + 1) / 2 + c] : H[c * (c + 1) / 2 + r];
      EXPECT_NEAR(sum, 0.0, 1e-12 * largest);
    }
}

// The term in the SCF ("APBE6", exponential form; "HF6", the third form):
// E6 and a negative C6 value are written, and the gradient matches
// differences. A small grid keeps the pair sums quick.
TEST_F(DftN4, C6TermEnergyAndGradient) {
  const std::string grid = "$grid accuracy=1e-3,1e-2 nadd=-48 $end\n";
  expect_gradient_matches_differences(kWaterSto3g, "$dft functional=apbe6 $end\n" + grid, {3}, 1e-6);
  const std::vector<double> e6 = read_doubles("E6", 2);
  EXPECT_NE(e6[0], 0.0);
  EXPECT_LT(e6[1], 0.0);
  JobTest::SetUp();
  expect_gradient_matches_differences(kWaterSto3g, "$dft functional=hf6 $end\n" + grid, {1}, 1e-6);
  EXPECT_NE(read_doubles("E6", 1)[0], 0.0);
}

// The Hessian with the C6 term (its explicit second derivatives, Fock
// derivatives and response): "APBE6" closed shell, "HF6" (the third form)
// unrestricted.
constexpr const char* kC6Grid = "$grid accuracy=1e-3,1e-2 nadd=-48 $end\n";

TEST_F(DftN4, SecondDerivativesWithC6TermClosedShell) {
  expect_second_derivatives(kWaterSto3g, std::string("$dft functional=apbe6 $end\n") + kC6Grid, {1, 3});
}

TEST_F(DftN4, SecondDerivativesWithC6TermUnrestricted) {
  expect_second_derivatives(kHydroxyl, std::string("$scf restrict=0 $end\n$dft functional=hf6 $end\n") + kC6Grid, {2});
}

// The developer checks of the C6 second derivatives and derivative
// potentials on a converged "APBE6" density, and of the pair kernel and
// the point function: all at the level of the finite-difference error.
TEST_F(DftN4, C6ChecksPrintFiniteDifferenceLevels) {
  prepare("", kWaterSto3g, "$scf convergence=1e-8 $end\n$dft functional=apbe6 $end\n"
          "$grid accuracy=1e-3,1e-2 nadd=-48 $end\n");
  evaluate(0);
  const std::vector<double> xyz = geometry();
  FunctionalDescriptor f{};
  rec_read("functional", 0, &f, sizeof f);
  testing::internal::CaptureStdout();
  dft_check_c6_hessian("Da", "Da", "Molecule", "Basis", "Grid", f, 1);
  dft_check_c6_fock_derivatives("Da", "Da", "Molecule", "Basis", "Grid", f, 1, 7);
  std::string out = captured_stdout();
  std::vector<double> largest = numbers_after(out, "max=");
  ASSERT_EQ(largest.size(), 18u) << out;
  for (double v : largest) EXPECT_LT(v, 1e-6) << out;
  EXPECT_EQ(geometry(), xyz);
  for (const char* name : {"H_tmp", "G_tmp", "Fax_tmp", "Fbx_tmp", "Fa_tmp", "Fb_tmp"})
    EXPECT_FALSE(rec_exists(name)) << name;

  // The potential, gradient and response checks: the differences in
  // parentheses against the size of the quotients.
  const int64_t np = 7 * 8 / 2;
  rec_allocate("tDx", 8 * 2 * np);
  std::vector<double> trial(2 * np);
  for (int64_t k = 0; k < 2 * np; ++k) trial[k] = 0.01 * std::sin(0.7 * k + 0.3);
  rec_write("tDx", 0, trial.data(), 8 * 2 * np);
  testing::internal::CaptureStdout();
  dft_check_c6_potential("Da", "Molecule", "Basis", "Grid", "grid_W", f, 7);
  dft_check_c6_gradient("Da", "Da", "Molecule", "Basis", "Grid", f, 1, 7);
  dft_check_c6_response("Da", "tDx", "Molecule", "Basis", "Grid", "grid_W", f, 7, 2);
  out = captured_stdout();
  // "label = quotient (difference)" lines.
  auto pairs = [&](const std::string& label) {
    std::vector<std::pair<double, double>> r;
    for (size_t at = out.find(label); at != std::string::npos; at = out.find(label, at + 1)) {
      const size_t eq = out.find(" = ", at), open = out.find('(', eq);
      r.emplace_back(std::stod(out.substr(eq + 3)), std::stod(out.substr(open + 1)));
    }
    return r;
  };
  const auto potential = pairs("\nF("), gradient = pairs("\nEx(");
  ASSERT_EQ(potential.size(), 28u) << out;
  ASSERT_EQ(gradient.size(), 9u) << out;
  double size = 0;
  for (const auto& [q, d] : potential) size = std::fmax(size, std::fabs(q));
  for (const auto& [q, d] : potential) EXPECT_LT(std::fabs(d), 1e-6 * size) << out;
  for (const auto& [q, d] : gradient) EXPECT_LT(std::fabs(d), 1e-7) << out;
  largest = numbers_after(out, "max=");
  ASSERT_EQ(largest.size(), 2u) << out;
  for (double v : largest) EXPECT_LT(v, 1e-7) << out;
  for (const char* name : {"Da_tmp", "Db_tmp", "Dax_tmp", "Ex_tmp", "Fa_tmp"}) EXPECT_FALSE(rec_exists(name)) << name;

  // The pair gradient and Hessian checks on points of three atoms.
  const int n = 24;
  std::vector<double> U(n), points(3 * n);
  std::vector<int32_t> atom(n);
  for (int i = 0; i < n; ++i) {
    atom[i] = i % 3;
    points[3 * i] = 0.9 * atom[i] + 0.37 * std::sin(1.3 * i);
    points[3 * i + 1] = 0.41 * std::cos(2.1 * i);
    points[3 * i + 2] = 0.29 * std::sin(0.7 * i + 1);
    U[i] = 0.05 + 0.01 * std::cos(3.0 * i);
  }
  testing::internal::CaptureStdout();
  dft_check_c6_pair_gradient(U.data(), points.data(), atom.data(), 1.5, 4, n, 3);
  dft_check_c6_pair_hessian(U.data(), points.data(), atom.data(), 1.5, 4, n, 3);
  out = captured_stdout();
  const auto pair_gradient = pairs("\nEx(");
  ASSERT_EQ(pair_gradient.size(), 9u) << out;
  for (const auto& [g, d] : pair_gradient) EXPECT_LT(std::fabs(d), 1e-6 * std::fabs(g) + 1e-9) << out;
  largest = numbers_after(out, "max=");
  ASSERT_EQ(largest.size(), 9u) << out;
  for (double v : largest) EXPECT_LT(v, 1e-6) << out;
  EXPECT_EQ(count(out, "d     :"), 9);

  testing::internal::CaptureStdout();
  const double r1[3] = {0.3, -0.2, 0.5}, near[3] = {-0.4, 0.6, 1.1}, far[3] = {8.0, 0.1, 0.2};
  dft_check_c6_pair_kernel(r1, near, 1.0, 4);
  dft_check_c6_pair_kernel(r1, far, 1.0, 4);
  const double density[4] = {0.05, 0.02, -0.03, 0.01}, empty[4] = {1e-21, 0.0, 0.0, 0.0};
  const double forms[][3] = {{1.0, 1.0, 4.0}, {0.7, 1.3, -6.0}, {1.0, 1.1, 0.0}};
  for (const auto& p : forms) dft_check_c6_point_kernel(density, p);
  dft_check_c6_point_kernel(empty, forms[0]);
  out = captured_stdout();
  EXPECT_EQ(count(out, "max1="), 2) << out;
  for (double v : numbers_after(out, "max1=")) EXPECT_LT(v, 1e-6) << out;
  for (double v : numbers_after(out, "max2=")) EXPECT_LT(v, 1e-6) << out;
  largest = numbers_after(out, "max=");
  ASSERT_EQ(largest.size(), 4u) << out;
  for (int k = 0; k < 3; ++k) {
    double first[4], second[10], size = 0;
    dft_c6_point_second_derivatives(first, second, density, 1e6, forms[k]);
    for (double v : second) size = std::fmax(size, std::fabs(v));
    EXPECT_LT(largest[k], 1e-6 * size) << out;
  }
  EXPECT_EQ(largest[3], 0.0);
}

// The C6P print: 13 default sets from k = 0.75 to 1.5, and n = 1 gives the
// first set alone.
TEST_F(DftN4, C6CoefficientPrint) {
  prepare("", kWaterSto3g, "$scf convergence=1e-8 $end\n$dft functional=pbe $end\n");
  evaluate(0);
  testing::internal::CaptureStdout();
  dft_print_c6_coefficients("Da", "Db", "Molecule", "Basis", "Grid", "grid_W", 1);
  std::string out = captured_stdout();
  EXPECT_EQ(count(out, "c6>"), 13) << out;
  EXPECT_NE(out.find("c6> 7.50000000e-01 "), std::string::npos) << out;
  EXPECT_NE(out.find("c6> 1.50000000e+00 "), std::string::npos) << out;
  // The C6 value of the term equals the print's value for the same set.
  const double params[3] = {1.0, 1.0, 4.0};
  double c6 = 0;
  dft_compute_c6_coefficients("Da", "Db", "Molecule", "Basis", "Grid", "grid_W", &c6, params, 3, 1, 1);
  EXPECT_LT(c6, 0.0);
  set_input("$c6p n=1 p=1,2,-6,-6 $end\n");
  testing::internal::CaptureStdout();
  dft_print_c6_coefficients("Da", "Db", "Molecule", "Basis", "Grid", "grid_W", 1);
  out = captured_stdout();
  EXPECT_EQ(count(out, "c6>"), 1) << out;
  EXPECT_NE(out.find("c6> 1.00000000e+00 "), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane::test
