// Field derivatives of the overlap and kinetic-energy matrices over London
// orbitals: the London relation with the dipole matrices, antisymmetry, one
// atom, and the change under a translation of the molecule with the gauge
// origin kept (moving the origin along restores the matrices).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/drivers/magnetic_drivers.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/drivers/tests/driver_test_support.h"

namespace kelvane {
namespace {

using namespace driver_test;

// Atom of every function.
std::vector<int> function_atoms(const Basis* bas) {
  std::vector<int> atom(bas->nfunc);
  for (int a = 0; a < bas->natom; ++a)
    for (int f = bas->atom_function_offset[a]; f < bas->atom_function_offset[a + 1]; ++f) atom[f] = a;
  return atom;
}

// 1/2 (R_r - R_c) x v, component k.
double half_cross(const double* xyz, int ar, int ac, const double* v, int k) {
  double d[3];
  for (int q = 0; q < 3; ++q) d[q] = xyz[3 * ar + q] - xyz[3 * ac + q];
  const int i = (k + 1) % 3, j = (k + 2) % 3;
  return 0.5 * (d[i] * v[j] - d[j] * v[i]);
}

TEST(MagneticDrivers, LondonRelationAndAntisymmetry) {
  System s;
  s.load(distorted_water(), shipped_library("cc-pvdz.bas"));
  const int64_t np = s.np;
  std::vector<double> Sh(3 * np, -9.0), Hh(3 * np, -9.0), D(3 * np);
  intd_overlap_magnetic(Sh.data(), s.bas, 0.0);
  intd_kinetic_magnetic(Hh.data(), s.bas, 0.0);
  intd_dipole(D.data(), s.bas, 0.0);
  const std::vector<int> atom = function_atoms(s.bas);
  double worst = 0, hmax = 0;
  for (int64_t r = 0; r < s.n; ++r)
    for (int64_t c = 0; c <= r; ++c) {
      const int64_t e = r * (r + 1) / 2 + c;
      const double v[3] = {D[e], D[np + e], D[2 * np + e]};
      for (int k = 0; k < 3; ++k) {
        if (r == c) {
          EXPECT_EQ(Sh[k * np + e], 0.0);
          EXPECT_EQ(Hh[k * np + e], 0.0);
        }
        worst = std::fmax(worst, std::fabs(Sh[k * np + e] - half_cross(s.mol->xyz, atom[r], atom[c], v, k)));
        hmax = std::fmax(hmax, std::fabs(Hh[k * np + e]));
      }
    }
  EXPECT_LT(worst, 1e-13);
  EXPECT_GT(hmax, 0.1);  // the kinetic derivatives are really there
}

TEST(MagneticDrivers, OneAtom) {
  System s;
  s.load({{8, 0.3, -0.8, 1.2}}, shipped_library("cc-pvdz.bas"));
  std::vector<double> Sh(3 * s.np, -9.0), Hh(3 * s.np, -9.0), Hh0(3 * s.np);
  intd_overlap_magnetic(Sh.data(), s.bas, 0.0);
  for (double v : Sh) EXPECT_EQ(v, 0.0);
  // at one centre the kinetic derivative is 1/2 L (times i), whatever the centre
  intd_kinetic_magnetic(Hh.data(), s.bas, 0.0);
  for (int k = 0; k < 3; ++k) s.mol->xyz[k] = 0.0;
  intd_kinetic_magnetic(Hh0.data(), s.bas, 0.0);
  EXPECT_LT(max_abs_difference(Hh, Hh0), 1e-13);
}

// Translating the atoms by t with the origin kept adds 1/2 (R_r - R_c) x t S
// to "Sh" and 1/2 (R_r - R_c) x t T to "Hh".
TEST(MagneticDrivers, TranslationOfTheMoleculeAgainstTheOrigin) {
  System s;
  s.load(distorted_water(), shipped_library("cc-pvdz.bas"));
  const int64_t np = s.np;
  std::vector<double> S(np), T(np), Sh(3 * np), Hh(3 * np), Sh1(3 * np), Hh1(3 * np);
  intd_overlap(S.data(), s.bas, 0.0);
  intd_kinetic(T.data(), s.bas, 0.0);
  intd_overlap_magnetic(Sh.data(), s.bas, 0.0);
  intd_kinetic_magnetic(Hh.data(), s.bas, 0.0);
  const std::vector<int> atom = function_atoms(s.bas);
  const double t[3] = {1.3, -0.4, 2.1};
  std::vector<double> xyz(s.mol->xyz, s.mol->xyz + 3 * s.N);
  for (int a = 0; a < s.N; ++a)
    for (int k = 0; k < 3; ++k) s.mol->xyz[3 * a + k] += t[k];
  intd_overlap_magnetic(Sh1.data(), s.bas, 0.0);
  intd_kinetic_magnetic(Hh1.data(), s.bas, 0.0);
  double worst = 0;
  for (int64_t r = 0; r < s.n; ++r)
    for (int64_t c = 0; c < r; ++c) {
      const int64_t e = r * (r + 1) / 2 + c;
      for (int k = 0; k < 3; ++k) {
        const double shift = half_cross(xyz.data(), atom[r], atom[c], t, k);
        worst = std::fmax(worst, std::fabs(Sh1[k * np + e] - (Sh[k * np + e] + shift * S[e])));
        worst = std::fmax(worst, std::fabs(Hh1[k * np + e] - (Hh[k * np + e] + shift * T[e])));
      }
    }
  EXPECT_LT(worst, 1e-12);
}

}  // namespace
}  // namespace kelvane
