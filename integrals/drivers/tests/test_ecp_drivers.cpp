// Effective-core-potential matrices: two-centre elements of the Cd potential
// of def2-SVP against independently integrated values, the split into local
// part and channels, per-atom matrices, and the stop on a bad local power.
#include <gtest/gtest.h>

#include <vector>

#include "integrals/drivers/ecp_drivers.h"
#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/one_electron/ecp_kernels.h"
#include "molecule/ecp.h"

namespace kelvane {
namespace {

using driver_test::packed;
using driver_test::System;

// The Cd entry of def2-svp.bas (28 core electrons, channels s, p, d).
AtomPotential cadmium() {
  AtomPotential e{};
  e.kind = 1;
  e.ncore = 28;
  e.lmax = 3;
  e.nlocal = 2;
  const double local[2][2] = {{-35.47662555, 15.1847957}, {-5.61767685, 7.5923978}};
  for (int k = 0; k < 2; ++k) {
    e.local_coef[k] = local[k][0];
    e.local_exponent[k] = local[k][1];
    e.local_power[k] = 2;
  }
  const double ch[3][4][2] = {
      {{270.00948324, 13.8358689}, {38.76730798, 6.8572704}, {35.47662555, 15.1847957}, {5.61767685, 7.5923978}},
      {{193.82962939, 12.4049710}, {31.89652523, 6.5677995}, {35.47662555, 15.1847957}, {5.61767685, 7.5923978}},
      {{79.19364700, 10.8969253}, {13.23082674, 4.6411649}, {35.47662555, 15.1847957}, {5.61767685, 7.5923978}}};
  for (int l = 0; l < 3; ++l) {
    e.nterms[l] = 4;
    for (int k = 0; k < 4; ++k) {
      e.coef[l][k] = ch[l][k][0];
      e.exponent[l][k] = ch[l][k][1];
      e.power[l][k] = 2;
    }
  }
  return e;
}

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

}  // namespace
}  // namespace kelvane
