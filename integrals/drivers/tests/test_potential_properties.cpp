// Potentials of point-like charges in property integrals: the records "Sh"
// and "Hh" (antisymmetry, the attraction part zero for one atom and changed
// by the London term under a translation against the origin), the density
// potential and field at points against the erf closed forms of s densities,
// the second derivatives against differences of the first, the point-charge
// attraction against the density potential, the nuclei against the points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/drivers/magnetic_drivers.h"
#include "integrals/drivers/nuclear_attraction.h"
#include "integrals/drivers/one_electron_drivers.h"
#include "integrals/drivers/one_electron_records.h"
#include "integrals/drivers/potential_properties.h"
#include "integrals/drivers/tests/driver_test_support.h"

namespace kelvane {
namespace {

using namespace driver_test;

std::vector<double> read_doubles_potential_properties(const char* name, int64_t count) {
  std::vector<double> v(count);
  rec_read(name, 0, v.data(), 8 * count);
  return v;
}

std::vector<double> attraction_magnetic(const System& s) {
  std::vector<double> M(3 * s.np, 0.0);
  intd_nuclear_attraction_magnetic(M.data(), s.bas, s.mol, 0.0);
  return M;
}

TEST(PotentialProperties, MagneticRecordsShAndHh) {
  System s;
  s.load(distorted_water(), shipped_library("cc-pvdz.bas"));
  const int64_t np = s.np;
  printed([&] {
    intd_stv_records("Molecule", nullptr, "Basis", nullptr, nullptr, nullptr, nullptr, "Sh", "Hh", nullptr, nullptr,
                     nullptr, nullptr, nullptr, 0, 0.0);
  });
  std::vector<double> Sh(3 * np, 0.0), Hh(3 * np, 0.0);
  intd_overlap_magnetic(Sh.data(), s.bas, 0.0);
  intd_kinetic_magnetic(Hh.data(), s.bas, 0.0);
  const std::vector<double> V = attraction_magnetic(s);
  double vmax = 0;
  for (int64_t e = 0; e < 3 * np; ++e) {
    Hh[e] += V[e];
    vmax = std::fmax(vmax, std::fabs(V[e]));
  }
  EXPECT_GT(vmax, 0.1);
  EXPECT_EQ(read_doubles_potential_properties("Sh", 3 * np), Sh);
  EXPECT_EQ(read_doubles_potential_properties("Hh", 3 * np), Hh);
  for (int k = 0; k < 3; ++k)
    for (int64_t r = 0; r < s.n; ++r) EXPECT_EQ(V[k * np + r * (r + 3) / 2], 0.0);
}

TEST(PotentialProperties, MagneticAttractionOfOneAtomIsZero) {
  System s;
  s.load({{8, 0.3, -0.8, 1.2}}, shipped_library("cc-pvdz.bas"));
  for (double v : attraction_magnetic(s)) EXPECT_EQ(v, 0.0);
}

// Translating atoms by t with the origin kept adds 1/2 (R_r - R_c) x t V_rc
// (V the attraction matrix): r about the origin gains t.
TEST(PotentialProperties, MagneticAttractionUnderTranslation) {
  System s;
  s.load(distorted_water(), shipped_library("cc-pvdz.bas"));
  const int64_t np = s.np;
  const std::vector<double> M0 = attraction_magnetic(s);
  std::vector<double> V(np, 0.0);
  intd_nuclear_attraction(V.data(), s.bas, s.mol, 0.0);
  std::vector<int> atom(s.n);
  for (int a = 0; a < s.N; ++a)
    for (int f = s.bas->atom_function_offset[a]; f < s.bas->atom_function_offset[a + 1]; ++f) atom[f] = a;
  std::vector<double> R0(s.mol->xyz, s.mol->xyz + 3 * s.N);
  const double t[3] = {0.7, -1.3, 0.4};
  for (int a = 0; a < s.N; ++a)
    for (int k = 0; k < 3; ++k) s.mol->xyz[3 * a + k] += t[k];  // the Basis shares these coordinates
  const std::vector<double> M1 = attraction_magnetic(s);
  double worst = 0;
  for (int64_t r = 0; r < s.n; ++r)
    for (int64_t c = 0; c < r; ++c) {
      const int64_t e = r * (r + 1) / 2 + c;
      double d[3];
      for (int q = 0; q < 3; ++q) d[q] = R0[3 * atom[r] + q] - R0[3 * atom[c] + q];
      for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        const double want = M0[k * np + e] + 0.5 * (d[i] * t[j] - d[j] * t[i]) * V[e];
        worst = std::fmax(worst, std::fabs(M1[k * np + e] - want));
      }
    }
  EXPECT_LT(worst, 1e-11);
}

// ---- potentials at points ----------------------------------------------------

std::vector<double> field_at_points(const System& s, const std::vector<double>& D, const std::vector<double>& pts,
                                    int order, bool serial = false) {
  const int P = static_cast<int>(pts.size() / 3);
  std::vector<double> R(P * intd_field_values(order), 0.0);
  if (serial)
    intd_density_field_at_points_serial(R.data(), pts.data(), D.data(), s.bas, order, P, 0, 0.0);
  else
    intd_density_field_at_points(R.data(), pts.data(), D.data(), s.bas, order, P, 0, 0.0);
  return R;
}

// Potential and field of the s densities of normalised primitives: each pair
// is a Gaussian charge q of exponent p at P, potential q erf(sqrt(p) d) / d.
TEST(PotentialProperties, SDensityFieldMatchesErfClosedForms) {
  System s;
  s.load_text({{1, 0.1, -0.3, 0.2}, {2, 1.2, 0.4, -0.5}, {3, -0.7, 1.1, 0.9}}, kSinglePrimitives);
  const double exps[3] = {0.8, 1.3, 0.45};
  const std::vector<double> D = random_packed(3, 17);
  const std::vector<double> pts = {0.4, 0.9, -1.1, 1.2, 0.4, -0.5, -2.0, 0.3, 0.8};
  const std::vector<double> R = field_at_points(s, D, pts, 1);
  const double* x = s.mol->xyz;
  double worst = 0;
  for (int k = 0; k < 3; ++k) {
    double want[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const double a = exps[i], b = exps[j], p = a + b, mu = a * b / p;
        double R2 = 0, P[3], d2 = 0;
        for (int c = 0; c < 3; ++c) {
          R2 += (x[3 * i + c] - x[3 * j + c]) * (x[3 * i + c] - x[3 * j + c]);
          P[c] = (a * x[3 * i + c] + b * x[3 * j + c]) / p;
          d2 += (pts[3 * k + c] - P[c]) * (pts[3 * k + c] - P[c]);
        }
        const double q = packed(D, i, j) * std::pow(4 * a * b / (M_PI * M_PI), 0.75) * std::exp(-mu * R2) *
                         std::pow(M_PI / p, 1.5);
        const double d = std::sqrt(d2), e = std::erf(std::sqrt(p) * d);
        want[0] += q * e / d;
        const double dv = q * (2 * std::sqrt(p / M_PI) * std::exp(-p * d2) / d - e / d2) / d;
        for (int c = 0; c < 3; ++c) want[1 + c] += dv * (pts[3 * k + c] - P[c]);
      }
    for (int m = 0; m < 4; ++m) worst = std::fmax(worst, std::fabs(R[4 * k + m] - want[m]));
  }
  EXPECT_LT(worst, 1e-12);
}

// Order k values are the derivatives of the order k-1 values; the serial
// twin gives the same numbers; order 0 is the head of order 2.
TEST(PotentialProperties, FieldDerivativesAreDifferencesOfLowerOrders) {
  System s;
  s.load(distorted_water(), shipped_library("cc-pvdz.bas"));
  const std::vector<double> D = random_packed(s.n, 5);
  std::vector<double> pt = {0.6, -1.1, 0.9};
  const std::vector<double> R2 = field_at_points(s, D, pt, 2);
  EXPECT_LT(max_abs_difference(field_at_points(s, D, pt, 2, true), R2), 1e-13);
  EXPECT_LT(std::fabs(field_at_points(s, D, pt, 0)[0] - R2[0]), 1e-13);
  // second derivatives xx, yy, zz, xy, xz, yz
  const int second[3][3] = {{4, 7, 8}, {7, 5, 9}, {8, 9, 6}};
  for (int c = 0; c < 3; ++c) {
    const double h = 2e-5;
    const std::vector<double> d0 = difference_vector(pt.data(), c, [&] { return field_at_points(s, D, pt, 0); }, h);
    const std::vector<double> d1 = difference_vector(pt.data(), c, [&] { return field_at_points(s, D, pt, 1); }, h);
    EXPECT_NEAR(R2[1 + c], d0[0], 1e-8) << c;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(R2[second[c][k]], d1[1 + k], 1e-8) << c << k;
  }
}

// tr(D V_q) of a unit charge at a point is minus the density's potential there.
TEST(PotentialProperties, UnitChargeAttractionTracesToThePotential) {
  System s;
  s.load(distorted_water(), shipped_library("cc-pvdz.bas"));
  const std::vector<double> D = random_packed(s.n, 9);
  const std::vector<double> pts = {0.6, -1.1, 0.9, 2.0, 0.5, -0.3};
  const std::vector<double> R = field_at_points(s, D, pts, 0);
  for (int k = 0; k < 2; ++k) {
    std::vector<double> M(s.np, 0.0);
    const double one = 1.0;
    intd_point_charge_attraction(M.data(), &one, pts.data() + 3 * k, s.bas, 1, 0, 0.0);
    EXPECT_NEAR(trace_product(D.data(), M.data(), s.n), -R[k], 1e-12);
  }
  // two charges add; no charge leaves M alone
  const double q[2] = {0.3, -1.2};
  std::vector<double> M2(s.np, 0.0), M(s.np, 0.5);
  intd_point_charge_attraction(M2.data(), q, pts.data(), s.bas, 2, 0, 0.0);
  EXPECT_NEAR(trace_product(D.data(), M2.data(), s.n), -(q[0] * R[0] + q[1] * R[1]), 1e-12);
  intd_point_charge_attraction(M.data(), q, pts.data(), s.bas, 0, 0, 0.0);
  for (double v : M) EXPECT_EQ(v, 0.5);
}

// The relativistic paths agree with each other in the same way: the pair
// density with its small-component term 0.25 D, and the attraction block
// plus 0.25 times the small-component block.
TEST(PotentialProperties, RelativisticChargeAttractionTracesToThePotential) {
  System s;
  s.load(distorted_water(), shipped_library("6-31g.bas"));
  const std::vector<double> D = random_packed(s.n, 12);
  const double pt[3] = {0.6, -1.1, 0.9}, one = 1.0;
  std::vector<double> R(1, 0.0), R0(1, 0.0), M(s.np, 0.0);
  intd_density_field_at_points(R.data(), pt, D.data(), s.bas, 0, 1, 1, 0.0);
  intd_density_field_at_points(R0.data(), pt, D.data(), s.bas, 0, 1, 0, 0.0);
  intd_point_charge_attraction(M.data(), &one, pt, s.bas, 1, 1, 0.0);
  EXPECT_NEAR(trace_product(D.data(), M.data(), s.n), -R[0], 1e-12);
  // a basis read without kinetic balance has no small-component coefficients
  EXPECT_NEAR(R[0], R0[0], 1e-13);
  std::vector<double> Rs(1, 0.0);
  intd_density_field_at_points_serial(Rs.data(), pt, D.data(), s.bas, 0, 1, 1, 0.0);
  EXPECT_NEAR(Rs[0], R[0], 1e-13);
}

// Point nuclei are points; a finite nucleus smooths the potential.
TEST(PotentialProperties, NucleiAreThePointsOfTheMolecule) {
  System s;
  s.load(distorted_water(), shipped_library("cc-pvdz.bas"));
  const std::vector<double> D = random_packed(s.n, 3);
  const std::vector<double> pts(s.mol->xyz, s.mol->xyz + 3 * s.N);
  std::vector<double> R(10 * s.N, 0.0);
  intd_density_field_at_nuclei(s.mol, s.bas, D.data(), R.data(), 2);
  EXPECT_LT(max_abs_difference(R, field_at_points(s, D, pts, 2)), 1e-10);
  s.mol->nucleus_exponent[0] = 1e9;  // very tight: nearly the point value
  std::vector<double> Rf(10 * s.N, 0.0);
  intd_density_field_at_nuclei(s.mol, s.bas, D.data(), Rf.data(), 0);
  EXPECT_NEAR(Rf[0], R[0], 1e-3);
  EXPECT_NE(Rf[0], R[0]);
  EXPECT_NEAR(Rf[1], R[10], 1e-12);
}

// ---- nuclear magnetic moments ------------------------------------------------

// Full matrix of packed slot values: (r, c) from slot (max, min), with the
// sign for the mirrored half.
std::vector<double> unpack_potential_properties(const double* M, int64_t n, double mirror) {
  std::vector<double> F(n * n);
  for (int64_t r = 0; r < n; ++r)
    for (int64_t c = 0; c <= r; ++c) {
      F[r * n + c] = M[r * (r + 1) / 2 + c];
      F[c * n + r] = (r == c ? 1.0 : mirror) * M[r * (r + 1) / 2 + c];
    }
  return F;
}

TEST(PotentialProperties, NuclearMomentRecordsAndExpectations) {
  System s;
  s.load(distorted_water(), shipped_library("6-31g.bas"));
  const int64_t n = s.n, np = s.np, N = s.N;
  printed([&] { intd_nuclear_moment_records("Molecule", "Basis", "Vqm", "Vqmh", 0.0); });
  const std::vector<double> Vqm = read_doubles_potential_properties("Vqm", 3 * N * np), Vqmh = read_doubles_potential_properties("Vqmh", 9 * N * np);
  // element sizes (tight cores near a nucleus reach ~1e6): the scale of rounding
  double vmax = 0, hmax = 0;
  for (double v : Vqm) vmax = std::fmax(vmax, std::fabs(v));
  for (double v : Vqmh) hmax = std::fmax(hmax, std::fabs(v));
  // diagonal slots of the antisymmetric operators vanish
  for (int64_t t = 0; t < 3 * N; ++t)
    for (int64_t r = 0; r < n; ++r) EXPECT_NEAR(Vqm[t * np + r * (r + 3) / 2], 0.0, 1e-15 * vmax);
  // paramagnetic: a full double sum over antisymmetric matrices
  std::vector<double> A(3 * np);
  for (int a = 0; a < 3; ++a) {
    const std::vector<double> x = random_packed(n, 40 + a);
    for (int64_t r = 0; r < n; ++r)
      for (int64_t c = 0; c <= r; ++c) A[a * np + r * (r + 1) / 2 + c] = r == c ? 0.0 : x[r * (r + 1) / 2 + c];
  }
  std::vector<double> R(9 * N, 0.0), Rh(9 * N, 0.0);
  intd_nuclear_moment_expectation(A.data(), R.data(), s.bas, s.mol->xyz, s.mol->nucleus_exponent, N, 0.0);
  double worst = 0, largest = 0;
  for (int64_t k = 0; k < N; ++k)
    for (int a = 0; a < 3; ++a) {
      const std::vector<double> Af = unpack_potential_properties(A.data() + a * np, n, -1.0);
      for (int b = 0; b < 3; ++b) {
        const std::vector<double> Vf = unpack_potential_properties(Vqm.data() + (3 * k + b) * np, n, -1.0);
        double sum = 0;
        for (int64_t e = 0; e < n * n; ++e) sum += Af[e] * Vf[e];
        worst = std::fmax(worst, std::fabs(R[9 * k + 3 * a + b] - sum));
        largest = std::fmax(largest, std::fabs(sum));
      }
    }
  EXPECT_GT(largest, 1e-2);
  EXPECT_LT(worst, 1e-15 * vmax) << vmax;
  // diamagnetic: tr(D V) with the symmetric moment-field operators
  const std::vector<double> D = random_packed(n, 44);
  intd_nuclear_moment_field_expectation(D.data(), Rh.data(), s.bas, s.mol->xyz, s.mol->nucleus_exponent, N, 0.0);
  worst = largest = 0;
  for (int64_t t = 0; t < 9 * N; ++t) {
    const double want = trace_product(D.data(), Vqmh.data() + t * np, n);
    worst = std::fmax(worst, std::fabs(Rh[t] - want));
    largest = std::fmax(largest, std::fabs(want));
  }
  EXPECT_GT(largest, 1e-2);
  EXPECT_LT(worst, 1e-15 * hmax) << hmax;
  // accumulated, not overwritten
  intd_nuclear_moment_field_expectation(D.data(), Rh.data(), s.bas, s.mol->xyz, s.mol->nucleus_exponent, N, 0.0);
  EXPECT_NEAR(Rh[4], 2 * trace_product(D.data(), Vqmh.data() + 4 * np, n), 1e-15 * hmax);
}

// The operators of two points equal those of each point alone (one pair
// list per atom pair serves all points).
TEST(PotentialProperties, NuclearMomentMatricesOfSeveralPoints) {
  System s;
  s.load(distorted_water(), shipped_library("6-31g.bas"));
  const int64_t np = s.np;
  const double pts[6] = {0.3, 0.2, -0.9, -1.0, 0.8, 0.5}, zeta[2] = {0.0, 0.0};
  std::vector<double> both(9 * 2 * np), one(9 * np);
  intd_nuclear_moment_field_matrices(both.data(), s.bas, pts, zeta, 2, 0.0);
  intd_nuclear_moment_field_matrices(one.data(), s.bas, pts + 3, zeta, 1, 0.0);
  EXPECT_LT(max_abs_difference(std::vector<double>(both.begin() + 9 * np, both.end()), one), 1e-13);
  std::vector<double> m2(3 * 2 * np), m1(3 * np);
  intd_nuclear_moment_matrices(m2.data(), s.bas, pts, zeta, 2, 0.0);
  intd_nuclear_moment_matrices(m1.data(), s.bas, pts, zeta, 1, 0.0);
  EXPECT_LT(max_abs_difference(std::vector<double>(m2.begin(), m2.begin() + 3 * np), m1), 1e-13);
}

}  // namespace
}  // namespace kelvane
