#include <gtest/gtest.h>

#include <cmath>

#include "molecule/elements.h"

namespace kelvane {
namespace {

TEST(ElementData, SymbolsAndMasses) {
  struct Row {
    int32_t Z;
    const char* symbol;
    double mass;
  };
  const Row rows[] = {{1, "H", 1.007825},   {6, "C", 12.0},        {8, "O", 15.99491},
                      {18, "Ar", 39.948},   {22, "Ti", 47.9},      {26, "Fe", 55.9349},
                      {43, "Tc", 97.0},     {53, "I", 126.9044},   {79, "Au", 196.9665},
                      {92, "U", 238.0508},  {103, "Lr", 260.1053}, {104, "Ku", 261.1087},
                      {105, "Ns", 262.0}};
  for (const Row& r : rows) {
    EXPECT_STREQ(mol_element_symbol(r.Z), r.symbol) << r.Z;
    EXPECT_DOUBLE_EQ(mol_isotope_mass(r.Z), r.mass) << r.Z;
  }
  for (int32_t Z : {0, -1, 106, 1000}) {
    EXPECT_STREQ(mol_element_symbol(Z), "?");
    EXPECT_EQ(mol_isotope_mass(Z), 0.0);
  }
  EXPECT_DOUBLE_EQ(mol_atomic_radius(0), 0.1);
  EXPECT_DOUBLE_EQ(mol_atomic_radius(1), 0.35);
  EXPECT_DOUBLE_EQ(mol_atomic_radius(87), 2.7);
  EXPECT_DOUBLE_EQ(mol_atomic_radius(91), 1.61);
  EXPECT_DOUBLE_EQ(mol_atomic_radius(105), 1.4);
  EXPECT_DOUBLE_EQ(mol_connection_radius(6), 0.7 * 1.89);
  EXPECT_LT(mol_connection_radius(105), 0.0);
}

// R = (0.836 A^(1/3) + 0.570) fm, zeta = 3/(2 R^2), c = Z (zeta/pi)^(3/2),
// checked through the mass numbers at both ends of the table.
TEST(ElementData, FiniteNucleusRadiusFormula) {
  const double fm_per_bohr = 52917.7249;
  struct Row {
    int32_t Z, A;
  };
  for (const Row& r : {Row{1, 1}, Row{8, 16}, Row{29, 63}, Row{92, 238}, Row{118, 293}}) {
    double zeta, c;
    mol_finite_nucleus_parameters(&zeta, &c, r.Z);
    const double R = (0.836 * std::cbrt(r.A) + 0.570) / fm_per_bohr;
    EXPECT_NEAR(zeta * R * R, 1.5, 1e-12) << r.Z;
    EXPECT_NEAR(c / (r.Z * std::pow(zeta / M_PI, 1.5)), 1.0, 1e-12) << r.Z;
  }
  double zeta, c;
  mol_finite_nucleus_parameters(&zeta, &c, 0);
  EXPECT_GT(zeta, 0.0);
  EXPECT_EQ(c, 0.0);
}

// 4 pi Int r^n exp(-a r^2) dr = 2 pi Gamma((n+1)/2) / a^((n+1)/2), checked
// against a plain quadrature and the listed constants.
TEST(ElementData, GaussianRadialIntegralsAgainstClosedForms) {
  EXPECT_NEAR(bas_gaussian_radial_integral(0, 1.0), 11.136655993663416, 1e-14);
  EXPECT_NEAR(bas_gaussian_radial_integral(2, 1.0), 5.568327996831708, 1e-14);
  EXPECT_DOUBLE_EQ(bas_gaussian_radial_integral(1, 1.0), 2 * M_PI);
  EXPECT_NEAR(bas_gaussian_radial_integral(21, 1.0) / 22800422.842693277, 1.0, 1e-15);
  EXPECT_EQ(bas_gaussian_radial_integral(-1, 1.0), 0.0);
  for (int32_t n : {0, 1, 2, 3, 4, 7, 12}) {
    for (double a : {0.3, 1.0, 2.7}) {
      // Simpson on [0, 12/sqrt(a)] with a fine step.
      const int steps = 20000;
      const double h = 12.0 / std::sqrt(a) / steps;
      double sum = 0;
      for (int k = 0; k <= steps; ++k) {
        const double r = k * h;
        const double w = (k == 0 || k == steps) ? 1 : (k % 2 ? 4 : 2);
        sum += w * std::pow(r, n) * std::exp(-a * r * r);
      }
      const double quadrature = 4 * M_PI * sum * h / 3;
      EXPECT_NEAR(bas_gaussian_radial_integral(n, a) / quadrature, 1.0, 1e-9) << n << " " << a;
      EXPECT_NEAR(bas_gaussian_radial_integral(n, a),
                  2 * M_PI * std::tgamma((n + 1) / 2.0) / std::pow(a, (n + 1) / 2.0),
                  1e-13 * bas_gaussian_radial_integral(n, a));
    }
  }
}

// The Coulomb energy of the s Gaussians exp(-a r^2) and exp(-b r^2) is
// 2 pi^(5/2) / (a b sqrt(a + b)); each step in l adds (l - 1/2)/(a + b).
TEST(ElementData, CoulombNormIntegral) {
  const double a = 0.7, b = 1.9;
  EXPECT_NEAR(bas_coulomb_norm_integral(0, a, b), 2 * std::pow(M_PI, 2.5) / (a * b * std::sqrt(a + b)),
              1e-13);
  EXPECT_NEAR(bas_coulomb_norm_integral(2, a, b),
              bas_coulomb_norm_integral(0, a, b) * 0.5 * 1.5 / ((a + b) * (a + b)), 1e-13);
}

}  // namespace
}  // namespace kelvane
