// Effective-core-potential matrices: two-centre elements of the Cd potential
// of def2-SVP against independently integrated values, the split into local
// part and channels, per-atom matrices, the stop on a bad local power, and
// the gradient, derivative matrices and Hessian against central differences;
// the kinetic-energy correction against closed forms and differences.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "integrals/drivers/ecp_drivers.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/one_electron/ecp_kernels.h"
#include "integrals/drivers/tests/ecp_test_support.h"
#include "molecule/ecp.h"

namespace kelvane {
namespace {

using driver_test::packed;
using driver_test::System;

using ecp_test::cadmium;

AtomPotential none() {
  AtomPotential e{};
  e.kind = 1;
  e.lmax = -1;
  return e;
}

// Cd at the origin; normalised s functions of exponent 0.5 at B1 = (0, 0, 2)
// and B2 = (1.2, 0, 1.6) (on H and He), functions 1 and 2.
struct TwoCentre : ::testing::Test {
  System s;
  void SetUp() override {
    s.load_text({{48, 0, 0, 0}, {1, 0, 0, 2}, {2, 1.2, 0, 1.6}},
                "$basis\n1 1\n0 1\n 0.5 1.0\n2 1\n0 1\n 0.5 1.0\n48 1\n0 1\n 1.0 1.0\n$end\n");
  }
  std::vector<double> matrix(const AtomPotential& cd, bool local, bool semilocal) {
    std::vector<AtomPotential> entries = {cd, none(), none()};
    std::vector<double> M(s.np, 0.0);
    if (local) oei_ecp_local_matrix(M.data(), s.bas, entries.data());
    if (semilocal) oei_ecp_semilocal_matrix(M.data(), s.bas, entries.data(), 0);
    return M;
  }
};

TEST_F(TwoCentre, ElementsOfLocalPartAndChannels) {
  const AtomPotential cd = cadmium();
  std::vector<double> all = matrix(cd, true, true);
  EXPECT_NEAR(packed(all, 1, 1), 0.16512958308, 1e-10);
  EXPECT_NEAR(packed(all, 2, 1), 0.15987665045, 1e-10);
  EXPECT_NEAR(packed(matrix(cd, true, false), 1, 1), -0.019284291848, 1e-10);
  // channels one by one: s alone, then s + p, then s + p + d
  const double channels[3] = {0.157890535587, 0.024887584684, 0.001635754657};
  double sum = 0;
  for (int L = 1; L <= 3; ++L) {
    AtomPotential e = cd;
    e.lmax = L;
    sum += channels[L - 1];
    EXPECT_NEAR(packed(matrix(e, false, true), 1, 1), sum, 1e-10) << "channels below " << L;
  }
}

TEST_F(TwoCentre, PerAtomMatricesSumToTheMatrix) {
  // an ECP on two atoms; the per-atom matrices add up to the one matrix
  std::vector<AtomPotential> entries = {cadmium(), cadmium(), none()};
  std::vector<double> one(s.np, 0.0), per(3 * s.np, 0.0);
  oei_ecp_local_matrix(one.data(), s.bas, entries.data());
  oei_ecp_semilocal_matrix(one.data(), s.bas, entries.data(), 0);
  oei_ecp_local_atom_matrices(per.data(), s.bas, entries.data(), 1e-12);
  oei_ecp_semilocal_matrix(per.data(), s.bas, entries.data(), 1);
  for (int64_t k = 0; k < s.np; ++k) {
    EXPECT_NEAR(per[k] + per[s.np + k] + per[2 * s.np + k], one[k], 1e-13);
    EXPECT_EQ(per[2 * s.np + k], 0.0);
  }
}

TEST(EcpKernels, SphereAverageOfAnSPrimitive) {
  // component 0 of an s primitive is exp(-a (r^2 + R^2)) sinh(2 a r R)/(2 a r R)
  const double v[3] = {0.3, -0.4, 1.2}, a = 0.7;
  const double R = std::sqrt(0.09 + 0.16 + 1.44);
  for (double r : {0.05, 0.8, 2.5}) {
    double out[1];
    oei_ecp_primitive_projection(out, v, r, a, 0, 0, 0);
    const double z = 2 * a * r * R;
    EXPECT_NEAR(out[0], std::exp(-a * (r * r + R * R)) * std::sinh(z) / z, 1e-14) << r;
  }
}

TEST(EcpKernels, RadialRuleEnds) {
  double r, w;
  oei_ecp_radial_point(&r, &w, 0, 48);
  const double x = 1.0 / 49, x3 = x * x * x;
  EXPECT_DOUBLE_EQ(r, -1.5 * std::log(1 - x3));
  EXPECT_DOUBLE_EQ(w, 4.5 * x * x / ((1 - x3) * 49));
  double v = 1;
  const double c[1] = {3.0}, z[1] = {50.0};
  const int32_t n[1] = {2};
  oei_ecp_channel_value(&v, c, z, n, 1.0, 1);
  EXPECT_EQ(v, 0.0);
}

TEST_F(TwoCentre, LocalPowerOtherThanOneOrTwoStops) {
  std::vector<AtomPotential> entries = {none(), none(), cadmium()};
  entries[2].local_power[1] = 3;
  const std::string out = driver_test::fatal_output([&] { oei_ecp_check_local_powers(entries.data(), 3); });
  EXPECT_NE(out.find("atom 3 has a local term with power 3"), std::string::npos) << out;
  entries[2].local_power[1] = 1;
  EXPECT_TRUE(driver_test::printed([&] { oei_ecp_check_local_powers(entries.data(), 3); }).empty());
}

// A kinetic-energy correction entry with Gaussian terms (c, zeta).
AtomPotential kinetic(std::initializer_list<std::pair<double, double>> terms) {
  AtomPotential e{};
  e.kind = -2;
  e.lmax = -1;
  for (const auto& [c, z] : terms) {
    e.local_coef[e.nlocal] = c;
    e.local_exponent[e.nlocal] = z;
    e.local_power[e.nlocal] = 2;
    ++e.nlocal;
  }
  return e;
}

// Cd, H and He with s, p and d functions. Effective core potentials: the Cd
// potential on atoms 0 and 2, so that functions on the potential's own atom
// and two- and three-centre terms enter. Kinetic corrections: terms on every
// atom.
const char* const kSpdLibrary =
    "$basis\n1 2\n0 1\n 0.5 1.0\n1 1\n 0.8 1.0\n2 2\n0 1\n 1.3 1.0\n2 1\n 0.9 1.0\n"
    "48 3\n0 1\n 1.0 1.0\n1 1\n 0.7 1.0\n2 1\n 1.1 1.0\n$end\n";

struct Derivatives : ::testing::TestWithParam<bool> {
  System s;
  std::vector<AtomPotential> entries;
  bool kin = false;
  void SetUp() override {
    s.load_text({{48, 0.1, -0.2, 0.05}, {1, 0.3, 0.4, 2.9}, {2, 2.1, -0.6, 1.4}}, kSpdLibrary);
    kin = GetParam();
    if (kin)
      entries = {kinetic({{0.4, 0.9}, {-0.2, 2.5}}), kinetic({{0.3, 0.6}}), kinetic({{-0.1, 1.7}})};
    else
      entries = {cadmium(), none(), cadmium()};
  }
  std::vector<double> matrix() {
    std::vector<double> M(s.np, 0.0);
    if (kin) {
      oei_kinetic_correction_matrix(M.data(), s.bas, entries.data(), 0.0);
    } else {
      oei_ecp_local_matrix(M.data(), s.bas, entries.data());
      oei_ecp_semilocal_matrix(M.data(), s.bas, entries.data(), 0);
    }
    return M;
  }
  std::vector<double> gradient(const std::vector<double>& D) {
    std::vector<double> G(3 * s.N, 0.0);
    if (kin) {
      oei_kinetic_correction_gradient(G.data(), D.data(), s.bas, entries.data(), 0.0);
    } else {
      oei_ecp_local_gradient(G.data(), D.data(), s.bas, entries.data());
      oei_ecp_semilocal_gradient(G.data(), D.data(), s.bas, entries.data());
    }
    return G;
  }
  void derivative_matrices(std::vector<double>& M, int first, int count) {
    if (kin) {
      oei_kinetic_correction_deriv_matrices(M.data(), s.bas, entries.data(), first, count, 0.0);
    } else {
      oei_ecp_local_deriv_matrices(M.data(), s.bas, entries.data(), first, count);
      oei_ecp_semilocal_deriv_matrices(M.data(), s.bas, entries.data(), first, count);
    }
  }
  void hessian(std::vector<double>& H, const std::vector<double>& D) {
    if (kin) {
      oei_kinetic_correction_hessian(H.data(), D.data(), s.bas, entries.data(), 0.0);
    } else {
      oei_ecp_local_hessian(H.data(), D.data(), s.bas, entries.data());
      oei_ecp_semilocal_hessian(H.data(), D.data(), s.bas, entries.data());
    }
  }
};

INSTANTIATE_TEST_SUITE_P(CorePotentialsAndKineticCorrections, Derivatives, ::testing::Bool());

TEST_P(Derivatives, GradientMatchesDifferencesAndSumsToZero) {
  const std::vector<double> D = driver_test::random_packed(s.n, 11);
  const std::vector<double> G = gradient(D);
  const auto energy = [&] { return driver_test::trace_product(D.data(), matrix().data(), s.n); };
  double sum[3] = {0, 0, 0};
  for (int c = 0; c < 3 * s.N; ++c) {
    EXPECT_NEAR(G[c], driver_test::difference(s.mol->xyz, c, energy), 1e-7) << c;
    sum[c % 3] += G[c];
  }
  for (double v : sum) EXPECT_NEAR(v, 0.0, 1e-11);
  double largest = 0;
  for (double g : G) largest = std::fmax(largest, std::fabs(g));
  EXPECT_GT(largest, 1e-2);  // the check has something to check
}

TEST_P(Derivatives, DerivativeMatricesMatchDifferencesAndTheGradient) {
  const int64_t np = s.np;
  const std::vector<double> D = driver_test::random_packed(s.n, 23);
  const std::vector<double> G = gradient(D);
  // the window of all atoms, and the window of atom 1 alone (no core potential)
  for (int first : {0, 1}) {
    const int count = first == 0 ? s.N : 1;
    std::vector<double> M(3 * count * np, 0.25);
    derivative_matrices(M, first, count);
    for (int k = 0; k < 3 * count; ++k) {
      const std::vector<double> d = driver_test::difference_vector(s.mol->xyz, 3 * first + k, [&] { return matrix(); });
      double worst = 0;
      for (int64_t e = 0; e < np; ++e) {
        M[k * np + e] -= 0.25;
        worst = std::fmax(worst, std::fabs(M[k * np + e] - d[e]));
      }
      EXPECT_LT(worst, 1e-7) << first << " " << k;
      EXPECT_NEAR(driver_test::trace_product(D.data(), M.data() + k * np, s.n), G[3 * first + k], 1e-11) << k;
    }
    if (first != 0) continue;
    for (int axis = 0; axis < 3; ++axis)
      for (int64_t e = 0; e < np; ++e)
        ASSERT_NEAR(M[axis * np + e] + M[(3 + axis) * np + e] + M[(6 + axis) * np + e], 0.0, 1e-11) << axis;
  }
  std::vector<double> untouched(np, 0.75);
  derivative_matrices(untouched, 1, 0);
  for (double v : untouched) ASSERT_EQ(v, 0.75);
}

TEST_P(Derivatives, HessianMatchesDifferencesOfTheGradient) {
  const std::vector<double> D = driver_test::random_packed(s.n, 5);
  const int N3 = 3 * s.N;
  std::vector<double> H(N3 * (N3 + 1) / 2, 0.0);
  hessian(H, D);
  for (int c = 0; c < N3; ++c) {
    const std::vector<double> d = driver_test::difference_vector(s.mol->xyz, c, [&] { return gradient(D); });
    for (int r = 0; r < N3; ++r) EXPECT_NEAR(driver_test::packed(H, r, c), d[r], 2e-7) << r << " " << c;
  }
}

// One normalised s function of exponent a and one term (c, zeta) on its own
// atom: T' = 3 c a^2 (2a)^(3/2) / (2a + zeta)^(5/2).
TEST(KineticCorrection, SingleSFunctionClosedForm) {
  System one;
  one.load_text({{1, 0.2, -0.1, 0.3}}, "$basis\n1 1\n0 1\n 0.8 1.0\n$end\n");
  const double a = 0.8, c = 0.3, zeta = 0.5;
  std::vector<AtomPotential> e = {kinetic({{c, zeta}})};
  std::vector<double> M(1, 0.0), G(3, 0.0);
  oei_kinetic_correction_matrix(M.data(), one.bas, e.data(), 0.0);
  EXPECT_NEAR(M[0], 3 * c * a * a * std::pow(2 * a, 1.5) / std::pow(2 * a + zeta, 2.5), 1e-13);
  // a single atom feels no force
  const std::vector<double> D = {1.0};
  oei_kinetic_correction_gradient(G.data(), D.data(), one.bas, e.data(), 0.0);
  for (double g : G) EXPECT_NEAR(g, 0.0, 1e-14);
}

// As zeta -> 0 the correction tends to c times the kinetic-energy matrix.
TEST(KineticCorrection, FlatTermGivesTheKineticEnergy) {
  System sys;
  sys.load_text({{48, 0.1, -0.2, 0.05}, {1, 0.3, 0.4, 2.9}, {2, 2.1, -0.6, 1.4}}, kSpdLibrary);
  std::vector<AtomPotential> e = {kinetic({{0.7, 1e-11}}), kinetic({}), kinetic({})};
  std::vector<double> M(sys.np, 0.0), T(sys.np, 0.0);
  oei_kinetic_correction_matrix(M.data(), sys.bas, e.data(), 0.0);
  intd_kinetic(T.data(), sys.bas, 0.0);
  for (int64_t k = 0; k < sys.np; ++k) EXPECT_NEAR(M[k], 0.7 * T[k], 1e-9) << k;
}

TEST_F(TwoCentre, RigidRotationLeavesTheMatrixOfSFunctions) {
  const std::vector<double> before = matrix(cadmium(), true, true);
  // rotate all three atoms by 0.7 rad about (1, 2, 2)/3 through (0.3, -0.1, 0.4)
  const double u[3] = {1 / 3.0, 2 / 3.0, 2 / 3.0}, o[3] = {0.3, -0.1, 0.4}, t = 0.7;
  const double c = std::cos(t), sn = std::sin(t);
  for (int a = 0; a < s.N; ++a) {
    double* x = s.mol->xyz + 3 * a;
    const double v[3] = {x[0] - o[0], x[1] - o[1], x[2] - o[2]};
    const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    const double cr[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    for (int k = 0; k < 3; ++k) x[k] = o[k] + v[k] * c + cr[k] * sn + u[k] * dot * (1 - c);
  }
  const std::vector<double> after = matrix(cadmium(), true, true);
  for (size_t k = 0; k < before.size(); ++k) EXPECT_NEAR(after[k], before[k], 1e-12) << k;
}

}  // namespace
}  // namespace kelvane
