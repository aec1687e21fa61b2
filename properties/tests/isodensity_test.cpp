// The isodensity surface, the point search and the density with its
// derivatives at single points.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "properties/esp.h"
#include "properties/density_topology.h"
#include "properties/density_topology.h"
#include "properties/isodensity.h"
#include "properties/nuclear_density.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

constexpr double kPi = 3.14159265358979323846;

class Isodensity : public AnalysisTest {
 protected:
  void TearDown() override {
    if (bas_ != nullptr) mem_release(bas_);
    if (mol_ != nullptr) mem_release(mol_);
    AnalysisTest::TearDown();
  }
  // The evaluated run's basis (with extents) and total density.
  void load() {
    mol_ = mol_read(0, "Molecule");
    bas_ = bas_read(0, "Basis", mol_);
    bas_compute_extents(bas_, 1e-15);
    const int64_t N = bas_->nfunc;
    D_ = read_doubles("D", N * (N + 1) / 2);
  }
  double density(const double* x, double a = 0.0) {
    double rho, g[3];
    prop_density_at_point(&rho, g, nullptr, x, bas_, D_.data(), a);
    return rho;
  }
  Molecule* mol_ = nullptr;
  Basis* bas_ = nullptr;
  std::vector<double> D_;
};

// The gradient and Hessian of the plain and the probe density, and of q =
// |grad rho|^2 / 2, against central differences.
TEST_F(Isodensity, DerivativesAtAPointMatchDifferences) {
  energy("task=energy theory=hf", std::string(kWaterSto3g) + kSto3g);
  load();
  const double x[3] = {0.4, 0.9, -0.3}, h = 1e-4;
  for (double a : {0.0, 0.8}) {
    double rho, g[3], H[6];
    prop_density_at_point(&rho, g, H, x, bas_, D_.data(), a);
    for (int k = 0; k < 3; ++k) {
      double p[3] = {x[0], x[1], x[2]}, m[3] = {x[0], x[1], x[2]};
      p[k] += h;
      m[k] -= h;
      double rp, gp[3], rm, gm[3];
      prop_density_at_point(&rp, gp, nullptr, p, bas_, D_.data(), a);
      prop_density_at_point(&rm, gm, nullptr, m, bas_, D_.data(), a);
      EXPECT_NEAR(g[k], (rp - rm) / (2 * h), 1e-8) << "a=" << a << " k=" << k;
      // packed xx, xy, yy, xz, yz, zz
      for (int l = 0; l < 3; ++l) {
        const int kl = k >= l ? k * (k + 1) / 2 + l : l * (l + 1) / 2 + k;
        EXPECT_NEAR(H[kl], (gp[l] - gm[l]) / (2 * h), 1e-7) << "a=" << a << " k=" << k << " l=" << l;
      }
    }
  }
  double rho, g[3], H[6], q, qg[3], qH[6];
  prop_gradient_square_at_point(&rho, g, H, &q, qg, qH, x, bas_, D_.data());
  EXPECT_NEAR(q, 0.5 * (g[0] * g[0] + g[1] * g[1] + g[2] * g[2]), 1e-15);
  for (int k = 0; k < 3; ++k) {
    double p[3] = {x[0], x[1], x[2]}, m[3] = {x[0], x[1], x[2]};
    p[k] += h;
    m[k] -= h;
    double r1, g1[3], H1[6], q1, qg1[3], qH1[6], r2, g2[3], H2[6], q2, qg2[3], qH2[6];
    prop_gradient_square_at_point(&r1, g1, H1, &q1, qg1, qH1, p, bas_, D_.data());
    prop_gradient_square_at_point(&r2, g2, H2, &q2, qg2, qH2, m, bas_, D_.data());
    EXPECT_NEAR(qg[k], (q1 - q2) / (2 * h), 1e-7);
    for (int l = 0; l < 3; ++l) {
      const int kl = k >= l ? k * (k + 1) / 2 + l : l * (l + 1) / 2 + k;
      EXPECT_NEAR(qH[kl], (qg1[l] - qg2[l]) / (2 * h), 1e-6) << k << l;
    }
  }
}

// Mode 1 walks along the line, mode -1 within the plane normal to u; both end
// on the surface.
TEST_F(Isodensity, RaySearchesEndOnTheSurface) {
  energy("task=energy theory=hf", std::string(kWaterSto3g) + kSto3g);
  load();
  const double f = 1e-3, u[3] = {0.0, 0.6, 0.8};
  for (int32_t mode : {1, -1, 0}) {
    double x[3] = {2.5, 1.2, 1.6}, g[3];
    const double start[3] = {x[0], x[1], x[2]};
    testing::internal::CaptureStdout();
    const int32_t ok = prop_isodensity_ray_search(x, u, g, bas_, D_.data(), f, 0.0, 1e-10, mode, 1024, 1);
    const std::string out = captured_stdout();
    ASSERT_EQ(ok, 1) << mode;
    EXPECT_NE(out.find(" it="), std::string::npos);
    EXPECT_NEAR(density(x), f, 1e-12) << mode;
    const double moved[3] = {x[0] - start[0], x[1] - start[1], x[2] - start[2]};
    const double along = moved[0] * u[0] + moved[1] * u[1] + moved[2] * u[2];
    const double length = std::sqrt(moved[0] * moved[0] + moved[1] * moved[1] + moved[2] * moved[2]);
    if (mode == 1) {
      EXPECT_NEAR(std::fabs(along), length, 1e-12);
    } else if (mode == -1) {
      EXPECT_NEAR(along, 0.0, 1e-12);
    }
  }
  // A step limit too short to reach the surface leaves the point unconverged.
  double x[3] = {0.0, 30.0, 40.0};
  testing::internal::CaptureStdout();
  EXPECT_EQ(prop_isodensity_ray_search(x, u, nullptr, bas_, D_.data(), f, 0.0, 1e-10, 2, 10, 1), 0);
  EXPECT_NE(captured_stdout().find(" it= 10 ?"), std::string::npos);
}

// The surface of a closed-shell atom is a sphere: one radius, density f,
// area 4 pi R^2 and volume 4 pi R^3 / 3; by Gauss's law the field through it
// gives Z minus the electrons inside.
TEST_F(Isodensity, SurfaceOfAnAtomIsASphere) {
  energy("task=energy theory=hf", std::string(kHelium) + kHeliumBasis);
  load();
  const int32_t n = 50;
  const double d[2] = {1e-3, 0.0};
  rec_allocate("esp_s", 56 * n);
  rec_allocate("esp_t", 32 * n);
  testing::internal::CaptureStdout();
  prop_isodensity_surface("Molecule", "Basis", "D", "esp_s", d, n, 1e-10, 1e-15);
  prop_electrostatic_potential("Molecule", "Basis", "D", "esp_s", "esp_t", n, 1, 0, 1e-15);
  const std::string out = captured_stdout();
  EXPECT_NE(out.find(" Isodensity Surface: f=0.00100000 a=0.00000000 N=50"), std::string::npos);
  EXPECT_NE(out.find(" *\n"), std::string::npos) << "one pass: the centre does not move";
  EXPECT_EQ(count(out, " ?? "), 0);
  const std::vector<double> s = read_doubles("esp_s", 7 * n);
  const double* r = s.data();
  const double* w = r + 3 * n;
  const double* g = w + n;
  const double R = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  double area = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    const double* p = r + 3 * i;
    const double Ri = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    EXPECT_NEAR(Ri, R, 1e-9);
    EXPECT_NEAR(density(p), d[0], 1e-12);
    // outward unit normal along the radius
    EXPECT_NEAR((g[3 * i] * p[0] + g[3 * i + 1] * p[1] + g[3 * i + 2] * p[2]) / Ri, 1.0, 1e-12);
    area += w[i];
  }
  EXPECT_NEAR(area / (4 * kPi * R * R), 1.0, 1e-9);
  // the same sphere again from the direction weights and (unnormalised) gradients
  std::vector<double> gradients(3 * n), omega(n), weights(n);
  for (int32_t i = 0; i < n; ++i) omega[i] = w[i] / (R * R);
  for (int32_t i = 0; i < 3 * n; ++i) gradients[i] = -3.0 * g[i];
  const double origin[3] = {0, 0, 0};
  double volume, area2;
  prop_surface_area_volume(&volume, &area2, weights.data(), origin, r, gradients.data(), omega.data(), n);
  EXPECT_NEAR(area2, area, 1e-12 * area);
  EXPECT_NEAR(gradients[0], g[0], 1e-15);
  EXPECT_NEAR(volume / (4 * kPi * R * R * R / 3), 1.0, 1e-9);
  // Electrons inside R by Gauss-Legendre quadrature of 4 pi r^2 rho(r).
  const int m = 400;
  double inside = 0.0;
  for (int k = 0; k < m; ++k) {
    const double a = R * k / m, b = R * (k + 1) / m;
    const double t = std::sqrt(3.0 / 5.0), c[3] = {-t, 0.0, t}, v[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    for (int j = 0; j < 3; ++j) {
      const double rr = 0.5 * (a + b) + 0.5 * (b - a) * c[j];
      const double x[3] = {0.0, 0.0, rr};
      inside += 0.5 * (b - a) * v[j] * 4 * kPi * rr * rr * density(x);
    }
  }
  const std::vector<double> V = read_doubles("esp_t", 4 * n);
  EXPECT_NEAR(prop_gauss_law_charge(V.data() + n, g, w, n), 2.0 - inside, 1e-6);
}

// Poisson's equation at each nucleus gives the basis density there; the
// tensor is traceless and vanishes for a spherical atom; the spin density of
// a closed shell is zero and nuclei never enter it.
TEST_F(Isodensity, DensitiesAndFieldGradientsAtTheNuclei) {
  energy("task=energy theory=hf", std::string(kWaterSto3g) + kSto3g);
  load();
  const int32_t natoms = mol_->natom;
  std::vector<double> blocks(10 * natoms), spin(10 * natoms);
  prop_nuclear_potential_blocks(blocks.data(), mol_, bas_, D_.data(), 1, 0);
  const std::vector<double> zero(D_.size(), 0.0);
  prop_nuclear_potential_blocks(spin.data(), mol_, bas_, zero.data(), -1, 0);
  for (int32_t A = 0; A < natoms; ++A) {
    double* b = blocks.data() + 10 * A;
    const double rho = prop_traceless_field_gradient(b);
    EXPECT_NEAR(rho, density(mol_->xyz + 3 * A), 1e-8 * rho) << A;
    EXPECT_NEAR(b[4] + b[6] + b[9], 0.0, 1e-12);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(spin[10 * A + k], 0.0);
  }
  // the molecule's plane is z = 0: xz and yz vanish on every nucleus
  EXPECT_NEAR(blocks[7], 0.0, 1e-10);
  EXPECT_GT(std::fabs(blocks[4]), 1e-3);
}

TEST_F(Isodensity, FieldGradientOfAnAtomVanishes) {
  energy("task=energy theory=hf", std::string(kHelium) + kHeliumBasis);
  load();
  std::vector<double> atom(10);
  prop_nuclear_potential_blocks(atom.data(), mol_, bas_, D_.data(), 1, 0);
  const double rho = prop_traceless_field_gradient(atom.data());
  EXPECT_NEAR(rho, density(mol_->xyz), 1e-8 * rho);
  for (int k = 4; k < 10; ++k) EXPECT_NEAR(atom[k], 0.0, 1e-10);
  testing::internal::CaptureStdout();
  prop_nuclear_density_efg("Molecule", "Basis", "Da", "Da", 1, 0);
  const std::string out = captured_stdout();
  EXPECT_NE(out.find("\n Total Density at the Nuclei:\n   1  He"), std::string::npos) << out;
  EXPECT_NE(out.find(" atom   1  He:                     eigenvalues:"), std::string::npos) << out;
}

// H2 has one bond point, at the midpoint, with Hessian signs (-, -, +); a
// search started there stays there.
TEST_F(Isodensity, CriticalPointOfHydrogen) {
  energy("task=energy theory=hf", std::string(kHydrogen) + kSto3g);
  load();
  double x[3] = {0.03, -0.05, 0.72}, rho, H[6];
  ASSERT_EQ(prop_find_critical_point_matrix(bas_, D_.data(), x, &rho, H, 1e-6, 0.2), 1);
  EXPECT_NEAR(x[0], 0.0, 1e-9);
  EXPECT_NEAR(x[1], 0.0, 1e-9);
  EXPECT_NEAR(x[2], 0.7, 1e-9);
  double again[3] = {x[0], x[1], x[2]};
  ASSERT_EQ(prop_find_critical_point_matrix(bas_, D_.data(), again, &rho, H, 1e-6, 0.2), 1);
  EXPECT_NEAR(again[2], x[2], 1e-12);
  testing::internal::CaptureStdout();
  prop_density_critical_points("Molecule", "Basis", "D", nullptr, 2);
  const std::string out = captured_stdout();
  EXPECT_EQ(count(out, " r="), 1) << out;
  EXPECT_NE(out.find(" r=  0.000000,  0.000000,  0.370424"), std::string::npos) << out;
  const size_t at = out.find(" h=");
  ASSERT_NE(at, std::string::npos);
  double e[3];
  ASSERT_EQ(std::sscanf(out.c_str() + at, " h=%lf,%lf,%lf", e, e + 1, e + 2), 3);
  EXPECT_LT(e[0], 0.0);
  EXPECT_LT(e[1], 0.0);
  EXPECT_GT(e[2], 0.0);
}

// Water: two bond points and no ring or cage points (with the three nuclear
// maxima, 3 - 2 + 0 - 0 = 1).
TEST_F(Isodensity, CriticalPointsOfWater) {
  energy("task=energy theory=hf", std::string(kWaterSto3g) + kSto3g);
  testing::internal::CaptureStdout();
  prop_density_critical_points("Molecule", "Basis", "D", nullptr, 2);
  const std::string out = captured_stdout();
  int32_t bonds = 0, other = 0;
  for (size_t at = out.find(" h="); at != std::string::npos; at = out.find(" h=", at + 1)) {
    double e[3];
    ASSERT_EQ(std::sscanf(out.c_str() + at, " h=%lf,%lf,%lf", e, e + 1, e + 2), 3);
    (e[0] < 0 && e[1] < 0 && e[2] > 0 ? bonds : other) += 1;
  }
  EXPECT_EQ(bonds, 2) << out;
  EXPECT_EQ(other, 0) << out;
  EXPECT_NE(out.find(" #"), std::string::npos);
}

// One atom: the plot is the line from the nucleus to 8 bohr.
TEST_F(Isodensity, PlotOfOneAtomIsARadialLine) {
  energy("task=energy theory=hf", std::string(kHelium) + kHeliumBasis);
  testing::internal::CaptureStdout();
  prop_density_plot("Molecule", "Basis", "D", nullptr, 2);
  const std::string out = captured_stdout();
  EXPECT_NE(out.find("f># nx=1600 ny=0 nz=0 nf=5\n"), std::string::npos);
  EXPECT_EQ(count(out, "f> "), 1601);
  load();
  const double x[3] = {0.005 * 1600, 0, 0};
  DensityPointValues v;
  prop_density_at_point_matrix(bas_, D_.data(), x, &v);
  double rho, g[3];
  prop_density_at_point(&rho, g, nullptr, x, bas_, D_.data(), 0.0);
  EXPECT_NEAR(v.rho, rho, 1e-14 * rho);
  EXPECT_NEAR(v.gradient[0], g[0], 1e-12 * std::fabs(g[0]));
}

}  // namespace
}  // namespace kelvane::test
