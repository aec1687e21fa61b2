// Orbital-energy denominators, the preconditioner, the quasi-Newton step and
// the orbital rotations, fractional occupations.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scf/denominators.h"
#include "scf/occupations.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using namespace scf_test;

TEST(Denominators, KernelsAndEmptyShapes) {
  const double eo[2] = {-1.0, -0.5}, ev[3] = {0.25, 1.0, 2.0};
  std::vector<double> out(6, 7.0), in = {1, 2, 3, 4, 5, 6};
  scf_apply_energy_gaps(out.data(), nullptr, eo, ev, 2, 3);
  EXPECT_EQ(out, (std::vector<double>{1.25, 2, 3, 0.75, 1.5, 2.5}));
  scf_apply_energy_gaps(out.data(), in.data(), eo, ev, 2, 3);
  EXPECT_EQ(out, (std::vector<double>{2.5, 6, 12, 3.75, 9, 17.5}));
  scf_divide_by_energy_gaps(out.data(), in.data(), eo, ev, 0.75, 2, 3);
  EXPECT_EQ(out, (std::vector<double>{0.5, 2.0 / 2.75, 3.0 / 3.75, 4.0 / 1.5, 5.0 / 2.25, 6.0 / 3.25}));
  std::vector<double> acc(6, 1.0);
  scf_apply_shifted_energy_gaps(acc.data(), in.data(), eo, ev, 1.0, 2, 3);
  EXPECT_EQ(acc[0], 1 + 2.25 * 1);
  EXPECT_EQ(acc[5], 1 + 3.5 * 6);
  // In place works; empty shapes touch nothing.
  scf_divide_by_energy_gaps(in.data(), in.data(), eo, ev, 0.0, 2, 3);
  EXPECT_EQ(in[0], 1 / 1.25);
  std::vector<double> untouched(6, 9.0);
  scf_apply_energy_gaps(untouched.data(), nullptr, eo, ev, 0, 3);
  scf_divide_by_energy_gaps(untouched.data(), untouched.data(), eo, ev, 0, 2, 0);
  scf_apply_energy_gaps_packed(untouched.data(), nullptr, eo, 0);
  EXPECT_EQ(untouched, std::vector<double>(6, 9.0));
  // Packed: zero diagonal, e[i] - e[j] below it.
  const double e[3] = {-1, 0.5, 0.25};
  std::vector<double> p(6);
  scf_apply_energy_gaps_packed(p.data(), nullptr, e, 3);
  EXPECT_EQ(p, (std::vector<double>{0, 1.5, 0, 1.25, -0.25, 0}));
}

void expect_near(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-14) << k;
}

class QuasiNewton : public ::testing::Test {
 protected:
  void SetUp() override { fresh_store(); }
};

TEST_F(QuasiNewton, PreconditionerShiftsSmallGaps) {
  // Closed shell, 2 occupied of 4: gaps 0.1 .. 1.1; the smallest (0.1) is
  // below the level 0.25, so every denominator rises by 0.15.
  put("e", {-1.0, -0.1, 0.0, 0.1});
  scf_diagonal_preconditioner("H0", nullptr, "e", "e", 0.25, 0, 4, 2, 2, 1, 0);
  expect_near(get("H0", 4), {1 / 1.15, 1 / 1.25, 1 / 0.25, 1 / 0.35});
  // Large gaps are not shifted; with a gradient the result is -g / d at
  // vector index 1.
  put("e2", {-2.0, 1.0, 3.0});
  put("g", {9, 9, 0.5, -6});
  declare("out", 4);
  scf_diagonal_preconditioner("out", "g", "e2", "e2", 0.25, 0, 3, 1, 1, 1, 1);
  expect_near(get("out", 2, 2), {-0.5 / 3.0, 6.0 / 5.0});
  // Restricted open shell (1 closed, 1 open, 1 virtual): closed-open,
  // halved closed-virtual, open-virtual.
  put("e3", {-2.0, -1.0, 1.0});
  scf_diagonal_preconditioner("H3", nullptr, "e3", "e3", 0.25, 0, 3, 2, 1, 1, 0);
  expect_near(get("H3", 3), {1.0, 1 / 1.5, 0.5});
  // Unrestricted: beta block from the beta energies.
  put("eb", {-3.0, 2.0, 3.0});
  scf_diagonal_preconditioner("H4", nullptr, "e3", "eb", 0.25, 0, 3, 2, 1, 0, 0);
  expect_near(get("H4", 4), {1 / 3.0, 1 / 2.0, 1 / 5.0, 1 / 6.0});
}

TEST_F(QuasiNewton, FirstStepLimitAndSecantCondition) {
  const int m = 4;
  declare("G", 3 * m);
  declare("X", m);
  declare("Z", 5 * m);
  put("Z", {1.0, 2.0, 0.5, 4.0});
  put("G", {0.1, -0.05, 0.2, 0.01});
  int pairs = 0;
  double limit = 0.5;
  scf_quasi_newton_step("X", "G", "Z", &limit, &pairs, m, 0);
  const std::vector<double> s = get("X", m);
  EXPECT_EQ(s, (std::vector<double>{-0.1, 0.1, -0.1, -0.04}));
  EXPECT_EQ(limit, 0.1);  // below the limit: unscaled, the largest element returned
  // A gradient that needs cutting: the largest element becomes the limit.
  limit = 0.5;
  int no_pairs = 0;
  declare("G2", 3 * m);
  declare("X2", m);
  put("G2", {2.0, 0, 0, -0.5});
  scf_quasi_newton_step("X2", "G2", "Z", &limit, &no_pairs, m, 0);
  EXPECT_EQ(get("X2", m), (std::vector<double>{-0.5, 0, 0, 0.5}));
  EXPECT_EQ(limit, 0.5);

  // Second call with an update: the new inverse Hessian maps the gradient
  // change onto the step applied.
  put("G", {0.1, -0.05, 0.2, 0.01});
  limit = 0.5;
  pairs = 0;
  scf_quasi_newton_step("X", "G", "Z", &limit, &pairs, m, 0);
  const std::vector<double> g0 = {0.1, -0.05, 0.2, 0.01}, g1 = {0.03, -0.02, 0.05, 0.02};
  put("G", g1);
  limit = 10;
  scf_quasi_newton_step("X", "G", "Z", &limit, &pairs, m, 1);
  ASSERT_EQ(pairs, 1);
  // H y with y = g1 - g0: a call without update gives the step -H g.
  std::vector<double> y(m);
  for (int i = 0; i < m; ++i) y[i] = g1[i] - g0[i];
  put("G", y);
  limit = 10;
  scf_quasi_newton_step("X", "G", "Z", &limit, &pairs, m, 0);
  const std::vector<double> Hy = get("X", m);
  for (int i = 0; i < m; ++i) EXPECT_NEAR(-Hy[i], s[i], 1e-15);
}

TEST_F(QuasiNewton, RotationsKeepOrbitalsOrthonormal) {
  const int n = 4;
  std::vector<double> I(n * n, 0.0);
  for (int i = 0; i < n; ++i) I[i * n + i] = 1;
  // Closed shell, 1 occupied: x rotates c_0' = cos x c_0 + sin x c_a.
  put("Ca", I);
  put("x1", {0.0, 0.3, 0.0});
  scf_rotate_orbitals("x1", "Ca", "Cb", n, 0, n, 1, 1, 1);
  std::vector<double> C = get("Ca", n * n);
  EXPECT_NEAR(C[0], std::cos(0.3), 1e-15);
  EXPECT_NEAR(C[2], std::sin(0.3), 1e-15);
  EXPECT_NEAR(C[2 * n + 0], -std::sin(0.3), 1e-15);
  EXPECT_NEAR(C[2 * n + 2], std::cos(0.3), 1e-15);
  // Restricted open shell (1 closed, 1 open): the closed-virtual angle is
  // halved, the others are taken as they are; the step record is unchanged.
  put("Ca", I);
  // closed-open (1), closed-virtual (2), open-virtual (2).
  put("x2", {0.0, 0.4, 0.0, 0.0, 0.0});
  scf_rotate_orbitals("x2", "Ca", "Cb", n, 0, n, 2, 1, 1);
  C = get("Ca", n * n);
  EXPECT_NEAR(C[2], std::sin(0.2), 1e-15);
  EXPECT_NEAR(C[0], std::cos(0.2), 1e-15);
  EXPECT_EQ(get("x2", 5)[1], 0.4);
  // Unrestricted: both records rotate, each orthonormal afterwards.
  put("Ca", I);
  put("Cb", I);
  put("x3", random_values(3 + 2 * 2, 21));
  scf_rotate_orbitals("x3", "Ca", "Cb", n, 0, n, 1, 2, 0);
  for (const char* name : {"Ca", "Cb"}) {
    C = get(name, n * n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        double s = 0;
        for (int p = 0; p < n; ++p) s += C[i * n + p] * C[j * n + p];
        EXPECT_NEAR(s, i == j ? 1 : 0, 1e-14) << name;
      }
  }
}

TEST(Occupations, SmearingFunction) {
  EXPECT_EQ(scf_smearing_function(-1.0), 1.0);
  EXPECT_EQ(scf_smearing_function(0.0), 0.5);
  EXPECT_EQ(scf_smearing_function(1.0), 0.0);
  EXPECT_EQ(scf_smearing_function(-3.0), 1.0);
  EXPECT_EQ(scf_smearing_function(2.0), 0.0);
  EXPECT_NEAR(scf_smearing_function(-1 + 1e-9), 1.0, 1e-8);
  EXPECT_NEAR(scf_smearing_function(0.3) + scf_smearing_function(-0.3), 1.0, 1e-15);
}

TEST(Occupations, FractionalOccupationModes) {
  const double e[6] = {-1.0, -0.8, -0.5, -0.3, -0.2, 0.1};
  double occ[6];
  // Relative mode with a non-negative energy at ceil(N) - 1: integral
  // aufbau with a fractional last orbital.
  const double e2[5] = {-1.0, -0.5, -0.2, 0.3, 0.6};
  EXPECT_EQ(scf_fractional_occupations(occ, e2, 0.1, 3.5, 5, 0), 4);
  EXPECT_EQ(std::vector<double>(occ, occ + 5), (std::vector<double>{1, 1, 1, 0.5, 0}));
  // Absolute mode, integral N, narrow width: aufbau.
  EXPECT_EQ(scf_fractional_occupations(occ, e, 0.01, 3.0, 6, 2), 3);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(occ[i], i < 3 ? 1.0 : 0.0, 1e-12);
  // Wide smearing: fractional occupations summing to N.
  for (int mode : {2, 0}) {
    const int k = scf_fractional_occupations(occ, e, 0.5, 2.5, 6, mode);
    double sum = 0;
    for (int i = 0; i < 6; ++i) sum += occ[i];
    EXPECT_NEAR(sum, 2.5, 1e-10) << mode;
    ASSERT_GE(k, 3) << mode;
    EXPECT_GT(occ[k - 1], 0) << mode;
    if (k < 6) {
      EXPECT_EQ(occ[k], 0) << mode;
    }
    for (int i = 1; i < 6; ++i) EXPECT_LE(occ[i], occ[i - 1]) << mode;
  }
}

}  // namespace
}  // namespace kelvane
