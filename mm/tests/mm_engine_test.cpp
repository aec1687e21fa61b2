// The serial MM engine: a direct sum of the published terms for four atoms,
// one atom, invariances, the finite-difference check of gradient, Hessian
// and dipole derivatives, and the stops for faulty models.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "linalg/damping.h"
#include "mm/mm_data.h"
#include "mm/tests/mm_test_support.h"
#include "mm/mm_engine.h"
#include "mm/mm_fit.h"
#include "mm/im_data.h"
#include "mm/mm_kernels.h"
#include "mm/mm_terms.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;

using mm_test::read_mmdata;

// A molecule: atomic numbers, type strings, coordinates and the connection
// table (4 slots per atom, bond value 1).
struct Mol {
  std::vector<int32_t> z;
  std::vector<char> types;
  Vec x;
  std::vector<int32_t> partners, values;
  int32_t n = 0;
  Mol(std::vector<int32_t> zz, Vec xx, const std::vector<std::pair<int, int>>& bonds, std::vector<std::string> names = {})
      : z(std::move(zz)), x(std::move(xx)) {
    n = static_cast<int32_t>(z.size());
    types.assign(32 * n, '\0');
    for (int i = 0; i < n; ++i) {
      const std::string s = names.empty() ? (z[i] == 8 ? "O" : "H") : names[i];
      std::memcpy(types.data() + 32 * i, s.c_str(), s.size());
    }
    partners.assign(4 * n, -1);
    values.assign(4 * n, 0);
    std::vector<int> used(n, 0);
    for (auto [a, b] : bonds) {
      partners[4 * a + used[a]] = b;
      values[4 * a + used[a]++] = 1;
      partners[4 * b + used[b]] = a;
      values[4 * b + used[b]++] = 1;
    }
  }
};

struct Result {
  double e = 0.0, dipole[3] = {};
  Vec g;
};

Result evaluate_mm_engine(const Mol& m, const MmData* d, const double* field = nullptr) {
  Result r;
  r.g.assign(3 * m.n, 0.0);
  const double zero[3] = {0.0, 0.0, 0.0};
  mm_evaluate_serial(&r.e, r.dipole, r.g.data(), nullptr, nullptr, nullptr, field ? field : zero, m.x.data(), m.z.data(),
                     m.types.data(), m.partners.data(), m.values.data(), d, 4, m.n, 0);
  return r;
}

const char* kChargeOnly = R"($mmdata
ta
  1 H
  8 O
ea { e }
 H -0.5
 O -75.0
fa { s r0 }
 H 0.0 40.0
 O 0.0 40.0
qa { cq q a b c6 u1 u2 u3 m6 }
 H 1.0 0.2 1.8 0.3 2.5 0.1 0.9 0.0 0
 O 6.0 -0.4 1.4 -0.2 4.0 -0.3 0.7 0.2 2
eb { b0 b1 b2 a o ce ae mv m }
 O 1 H 0.1 0.5 0 0 1.8 0 0 1 -1
qb { qb q a o hi hj g k }
 O 1 H 0.05 0.3 0 0 0.2 0.1 0.05 0
ub { c c2 a o k }
 O 1 H 0.3 0.2 0.0 1.0 0
 H 1 O -0.2 0.1 0.0 1.0 0
$end
)";

// Four charge-only atoms (O bonded to H1 and H2, H3 free) against the terms
// written out from their published forms: atom energies counted from the
// reference charges, penetration, core-weighted shifts and the harmonic bond,
// increments and flux, potentials, the charge matrix with its hardness
// shifts, the population dispersion and the exponential self-energy.
TEST(MmEngine, FourAtomsEqualTheDirectSum) {
  MmData* d = read_mmdata(kChargeOnly);
  ASSERT_NE(d, nullptr);
  const Mol m({8, 1, 1, 1}, {0.1, -0.2, 0.05, 1.75, 0.3, -0.1, -0.6, 1.6, 0.2, 0.4, -0.5, 2.9}, {{0, 1}, {0, 2}});
  struct Qa { double cq, q, a, b, c6, u1, u2, u3; int m6; double e; };
  const Qa H{1.0, 0.2, 1.8, 0.3, 2.5, 0.1, 0.9, 0.0, 0, -0.5}, O{6.0, -0.4, 1.4, -0.2, 4.0, -0.3, 0.7, 0.2, 2, -75.0};
  const Qa* qa[4] = {&O, &H, &H, &H};
  auto r = [&](int i, int j) {
    double s = 0.0;
    for (int k = 0; k < 3; ++k) s += (m.x[3 * i + k] - m.x[3 * j + k]) * (m.x[3 * i + k] - m.x[3 * j + k]);
    return std::sqrt(s);
  };
  auto bonded = [](int i, int j) { return (i == 0 && (j == 1 || j == 2)) || (j == 0 && (i == 1 || i == 2)); };
  auto hm = [](double a, double b) { return 2.0 * a * b / (a + b); };
  auto S = [](double x, const Qa& a) {
    if (a.u3 == 0.0) return 0.0;
    const double e = a.u3 / a.u2;
    return a.u2 / (e * e) * std::expm1(e * x) - a.u2 / e * x - 0.5 * a.u2 * x * x;
  };
  auto U = [&](double x, const Qa& a) { return a.u1 * x + 0.5 * a.u2 * x * x + S(x, a); };
  // Charges: increments (O gains 0.3 per bond, both atoms 0.05), then the
  // flux g + hj q_H - hi q_O from H to O with the increment charges.
  Vec Q(4);
  for (int i = 0; i < 4; ++i) Q[i] = qa[i]->q;
  for (int h = 1; h <= 2; ++h) {
    Q[0] += 0.05 + 0.3;
    Q[h] += 0.05 - 0.3;
  }
  Vec q = Q;
  for (int h = 1; h <= 2; ++h) {
    const double delta = 0.05 + 0.1 * Q[h] - 0.2 * Q[0];
    q[0] += delta;
    q[h] -= delta;
  }
  double e = 0.0;
  for (int i = 0; i < 4; ++i) e += qa[i]->e - U(qa[i]->q, *qa[i]);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < i; ++j) {
      const double rr = r(i, j), s = hm(qa[i]->a, qa[j]->a), a = 0.5 * (qa[i]->b + qa[j]->b);
      const double T = std::exp(-s * rr);
      e += -qa[i]->cq * qa[j]->cq * (a * s * T - T / rr);  // penetration
      if (bonded(i, j)) {
        e += -O.cq * 0.3 - H.cq * -0.2;  // shifts weighted by core charges
        e += 0.1 + 0.5 * (rr - 1.8) * (rr - 1.8) / rr;
      }
      // Charge matrix (every pair is a neighbour within the long cut-off).
      e += q[i] * q[j] * (a * s * T + (1.0 - T) / rr);
      // Dispersion of the populations.
      const int order = ((qa[i]->m6 + qa[j]->m6) >> 1) + 5;
      const double damping = mm_eval_damping_value(s * rr, order);
      e += -(q[i] - qa[i]->cq) * (q[j] - qa[j]->cq) * qa[i]->c6 * qa[j]->c6 * damping / std::pow(rr, 6);
    }
  // Potentials, hardness with its shifts, self-energy.
  const double phi[4] = {O.u1 + 2 * 0.3, H.u1 - 0.2, H.u1 - 0.2, H.u1};
  const double hard[4] = {O.u2 + 2 * 0.2, H.u2 + 0.1, H.u2 + 0.1, H.u2};
  for (int i = 0; i < 4; ++i) e += q[i] * phi[i] + 0.5 * hard[i] * q[i] * q[i] + S(q[i], *qa[i]);
  const Result res = evaluate_mm_engine(m, d);
  EXPECT_NEAR(res.e, e, 1e-12 * std::fabs(e));
  double dip[3] = {};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) dip[k] += q[i] * m.x[3 * i + k];
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(res.dipole[k], dip[k], 1e-13);
  mem_release(d);
}

TEST(MmEngine, OneAtomAndFormalCharges) {
  MmData* d = read_mmdata(kChargeOnly);
  ASSERT_NE(d, nullptr);
  // O with formal charge -1: q = -1 - trunc(-0.4) + (-0.4) = -1.4.
  const Mol m({8}, {0.3, -0.7, 1.1}, {}, {"O:-1"});
  const Result r = evaluate_mm_engine(m, d);
  auto U = [](double x) {
    const double u2 = 0.7, e = 0.2 / 0.7;
    return -0.3 * x + 0.5 * u2 * x * x + u2 / (e * e) * std::expm1(e * x) - u2 / e * x - 0.5 * u2 * x * x;
  };
  EXPECT_NEAR(r.e, -75.0 + U(-1.4) - U(-0.4), 1e-12);
  EXPECT_NEAR(r.dipole[0], -1.4 * 0.3, 1e-15);
  EXPECT_NEAR(r.dipole[2], -1.4 * 1.1, 1e-15);
  mem_release(d);
}

const char* kFullChargeModel = R"($mmdata
ta
  1 H
  8 O
ea { e }
 H -0.5
 O -75.0
fa { s ap op ae ce r0 }
 H 1.0 1.2 0.4 1.5 0.8 9.0
 O 2.0 0.9 0.6 1.1 1.3 10.0
qa { cq q a b c6 u1 u2 u3 m6 }
 H 1.0 0.1 1.8 0.3 2.5 0.2 0.9 0.1 1
 O 6.0 -0.2 1.4 -0.2 4.0 -0.3 0.7 0.2 2
eb { b0 b1 b2 a o ce ae mv m }
 O 1 H 0.2 0.5 -0.1 1.1 0.3 0.7 0.9 1 7
 H 0 H 0.3 -0.2 0.05 0.8 0.0 0.6 1.2 1 5
 O 0 H 0.1 0.2 0.3 0.0 0.0 0.5 1.0 1 4
 O 0 O 0.1 0.2 0.3 0.0 0.0 0.5 1.0 1 -1
qb { qb q a o hi hj g k }
 O 1 H 0.05 0.3 1.2 1.9 0.2 0.1 0.05 1
 H 0 H 0.02 0.0 1.0 2.4 0.15 0.15 0.0 2
 O 0 H -0.01 0.2 0.8 2.6 0.1 0.3 0.02 3
sb { a o b k }
 O 1 H 1.3 1.8 0 1
ub { c c2 a o k }
 O 1 H 0.4 0.3 1.2 1.9 0
 H 1 O -0.3 -0.2 0.9 1.8 0
 H 0 H 0.25 0.1 1.0 2.5 0
qcb { a o }
 O 1 H 1.1 1.8
 O 0 H 0.7 2.4
cb { a o m }
 O 1 H 1.0 1.8 2
 O 0 H 0.8 2.5 2
 H 1 O 0.0 0.0 0
ec { c0 c1 c2 c3 m }
 H 1 O 1 H 0.3 -0.4 0.2 0.1 0
 H 0 O 1 H 0.2 0.1 -0.3 0.05 -1
qc { c0 c1 c2 c3 db c0r c1r c2r c3r ar m }
 H 1 O 1 H 0.02 -0.05 0.04 0.01 0.0 0.03 0.02 -0.01 0.02 0.8 2
 H 0 O 1 H 0.01 0.03 -0.02 0.01 0.4 0.5 0 0 0 0.9 1
uc { c0 c1 c2 c3 da db m }
 H 1 O 1 H 0.2 -0.3 0.4 0.1 0.7 0.0 0
usc { c0 c1 c2 c3 da db m }
 H 1 O 1 H -0.1 0.3 0.2 0.0 0.3 0.0 -1
 H 0 O 1 H 0.3 0.1 0.2 -0.2 0.9 -0.5 0
$end
)";

// Two water molecules.
Mol water_dimer() {
  return Mol({8, 1, 1, 8, 1, 1},
             {0.0, 0.0, 0.0, 1.45, 1.1, 0.1, -1.5, 1.05, -0.1, 0.4, -0.3, 5.3, 1.2, 0.9, 6.0, -0.9, -0.2, 6.1},
             {{0, 1}, {0, 2}, {3, 4}, {3, 5}});
}

// The derivative check in a field: its largest gradient and Hessian
// differences and its printout.
std::string check_derivatives_mm_engine(const Mol& m, const MmData* d, double* gmax, double* hmax) {
  const double field[3] = {0.01, -0.02, 0.015};
  testing::internal::CaptureStdout();
  mm_check_derivatives(field, m.x.data(), m.z.data(), m.types.data(), m.partners.data(), m.values.data(), d, 4, m.n,
                       gmax, hmax);
  return testing::internal::GetCapturedStdout();
}

TEST(MmEngine, DerivativeCheckOfGradientHessianAndDipole) {
  MmData* d = read_mmdata(kFullChargeModel);
  ASSERT_NE(d, nullptr);
  double gmax = 1.0, hmax = 1.0;
  const std::string out = check_derivatives_mm_engine(water_dimer(), d, &gmax, &hmax);
  EXPECT_LT(gmax, 1e-6);
  EXPECT_LT(hmax, 1e-6);
  EXPECT_NE(out.find("\nE="), std::string::npos);
  EXPECT_NE(out.find("hmax="), std::string::npos);
  mem_release(d);
}

std::string multipole_model();

TEST(MmEngine, RotationAndRenumbering) {
 for (const std::string& model : {std::string(kFullChargeModel), multipole_model()}) {
  MmData* d = read_mmdata(model);
  ASSERT_NE(d, nullptr);
  const Mol m = water_dimer();
  const Result r = evaluate_mm_engine(m, d);
  // Rotation about an axis through a shifted origin.
  const double c = std::cos(0.7), s = std::sin(0.7);
  const double R[3][3] = {{c, -s, 0.0}, {s * 0.6, c * 0.6, -0.8}, {s * 0.8, c * 0.8, 0.6}};
  Mol rot = m;
  for (int i = 0; i < m.n; ++i)
    for (int a = 0; a < 3; ++a) {
      rot.x[3 * i + a] = 0.3 * a;
      for (int b = 0; b < 3; ++b) rot.x[3 * i + a] += R[a][b] * m.x[3 * i + b];
    }
  const Result rr = evaluate_mm_engine(rot, d);
  EXPECT_NEAR(rr.e, r.e, 1e-11 * std::fabs(r.e));
  // The molecule is neutral only up to the qb charges: compare the dipole
  // about the charge-weighted shift.
  double total = 0.0;
  {
    Mol shifted = m;
    for (int i = 0; i < m.n; ++i) shifted.x[3 * i] += 1.0;
    total = evaluate_mm_engine(shifted, d).dipole[0] - r.dipole[0];
  }
  for (int a = 0; a < 3; ++a) {
    double expected = 0.3 * a * total;
    for (int b = 0; b < 3; ++b) expected += R[a][b] * r.dipole[b];
    EXPECT_NEAR(rr.dipole[a], expected, 1e-11) << a;
  }
  // Renumbering: the second water first.
  const int perm[6] = {3, 4, 5, 0, 1, 2};  // new index of old atom
  Vec x(18);
  for (int i = 0; i < 6; ++i)
    for (int k = 0; k < 3; ++k) x[3 * perm[i] + k] = m.x[3 * i + k];
  const Mol p({8, 1, 1, 8, 1, 1}, x, {{3, 4}, {3, 5}, {0, 1}, {0, 2}});
  const Result rp = evaluate_mm_engine(p, d);
  EXPECT_NEAR(rp.e, r.e, 1e-12 * std::fabs(r.e));
  for (int i = 0; i < 6; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(rp.g[3 * perm[i] + k], r.g[3 * i + k], 1e-12) << i;
  mem_release(d);
 }
}

// The full charge model with permanent multipoles: "pa" orders 1 (H) and
// 3 (O), "pb" rows of both radial forms with coordination slopes, "vb" rows,
// and the intramolecular O-H bond excluded from the electrostatics ("eb" mv 0).
std::string multipole_model() {
  std::string text(kFullChargeModel);
  text.replace(text.find(" O 1 H 0.2 0.5 -0.1 1.1 0.3 0.7 0.9 1 7"), 40, " O 1 H 0.2 0.5 -0.1 1.1 0.3 0.7 0.9 0 7");
  text.insert(text.find("eb {"), R"(pa { a1 a2 a3 a10 a1l v1 v2 v3 h b L L1 nh }
 H 1.5 1.2 1.0 0 0 0.8 0.6 0.5 0 0 1 0 0
 O 1.3 1.1 0.9 0 0 0.7 0.5 0.4 0 0 3 0 0
)");
  text.insert(text.find("qcb {"), R"(pb { c1 c2 c3 c1s c2s c3s a o k }
 O 1 H 0.05 0.02 0.01 0.01 -0.02 0.005 1.1 1.8 2
 H 1 O -0.04 0.0 0.0 0.02 0.0 0.0 0.0 0.0 1
 O 0 H 0.01 0.005 0.002 0.003 0.001 0.0 0.9 2.5 2
 H 0 O 0.02 0.0 0.0 -0.01 0.0 0.0 0.8 2.2 2
 O 0 O 0.015 -0.01 0.004 0.002 0.0 0.001 0.0 0.0 1
vb { c1 c2 c3 a o k }
 O 1 H 0.03 0.01 0.004 1.0 1.8 2
 H 1 O 0.02 0.0 0.0 0.0 0.0 1
 H 0 H 0.02 0.0 0.0 0.9 2.3 2
)");
  return text;
}

// Three waters: the first two within the pair cut-off (damped partners), the
// third beyond it (bare interactions).
Mol water_trimer() {
  return Mol({8, 1, 1, 8, 1, 1, 8, 1, 1},
             {0.0, 0.0, 0.0, 1.45, 1.1, 0.1, -1.5, 1.05, -0.1, 0.4, -0.3, 5.3, 1.2, 0.9, 6.0, -0.9, -0.2, 6.1,
              0.2, 11.0, 2.0, 1.5, 12.0, 2.3, -1.2, 12.1, 1.6},
             {{0, 1}, {0, 2}, {3, 4}, {3, 5}, {6, 7}, {6, 8}});
}

TEST(MmEngine, MultipolesPassTheDerivativeCheck) {
  MmData* d = read_mmdata(multipole_model());
  ASSERT_NE(d, nullptr);
  const Mol m = water_trimer();
  double gmax = 1.0, hmax = 1.0;
  check_derivatives_mm_engine(m, d, &gmax, &hmax);
  EXPECT_LT(gmax, 1e-6);
  EXPECT_LT(hmax, 1e-6);
  // The multipoles change energy and dipole.
  MmData* c = read_mmdata(kFullChargeModel);
  const Result with = evaluate_mm_engine(m, d), without = evaluate_mm_engine(m, c);
  EXPECT_GT(std::fabs(with.e - without.e), 1e-4);
  EXPECT_GT(std::fabs(with.dipole[2] - without.dipole[2]), 1e-4);
  mem_release(c);
  mem_release(d);
}

// Induced dipoles ("pa" L1 = 1) with the three polarisability laws (nh 0,
// 1, 2), with and without permanent multipoles: energy, gradient, Hessian,
// dipole, dipole derivatives and polarisability against central
// differences over the coordinates and the field.
std::string induced_model(bool permanent) {
  std::string text = multipole_model();
  const size_t at = text.find("pa {");
  text.erase(at, text.find("eb {") - at);
  text.insert(text.find("eb {"), permanent ? R"(pa { a1 a2 a3 a10 a1l v1 v2 v3 h b L L1 nh }
 H 1.5 1.2 1.0 1.7 1.3 0.8 0.6 0.5 4.5 0 1 1 1
 O 1.3 1.1 0.9 1.2 1.6 0.7 0.5 0.4 7.5 1.5 3 1 2
)"
                                           : R"(pa { a1 a2 a3 a10 a1l v1 v2 v3 h b L L1 nh }
 H 1.5 1.2 1.0 1.7 1.3 0.8 0.6 0.5 4.5 0 0 1 0
 O 1.3 1.1 0.9 1.2 1.6 0.7 0.5 0.4 7.5 2.5 0 1 2
)");
  return text;
}

TEST(MmEngine, InducedDipolesPassTheDerivativeCheck) {
  for (bool permanent : {true, false}) {
    MmData* d = read_mmdata(induced_model(permanent));
    ASSERT_NE(d, nullptr);
    const Mol m = water_trimer();
    double gmax = 1.0, hmax = 1.0;
    check_derivatives_mm_engine(m, d, &gmax, &hmax);
    EXPECT_LT(gmax, 1e-6) << permanent;
    EXPECT_LT(hmax, 1e-6) << permanent;
    // The induced dipoles lower the energy and give a polarisability.
    MmData* c = read_mmdata(permanent ? multipole_model() : std::string(kFullChargeModel));
    const Result with = evaluate_mm_engine(m, d), without = evaluate_mm_engine(m, c);
    EXPECT_LT(with.e, without.e - 1e-4) << permanent;
    double alpha[6], e = 0.0;
    const double zero[3] = {};
    mm_evaluate_serial(&e, nullptr, nullptr, alpha, nullptr, nullptr, zero, m.x.data(), m.z.data(), m.types.data(),
                       m.partners.data(), m.values.data(), d, 4, m.n, 0);
    EXPECT_LT(alpha[0], -1.0);
    EXPECT_LT(alpha[5], -1.0);
    mem_release(c);
    mem_release(d);
  }
}

// The potentials at outside points: for points R u and -R u far away their
// difference times R^2 / 2 is the dipole along u (charges, permanent and
// induced moments all enter; the quadrupole cancels); the c6 sum is
// -sum c6 (q - cq).
TEST(MmEngine, OutsidePotentialsAndC6Sum) {
  MmData* d = read_mmdata(induced_model(true));
  ASSERT_NE(d, nullptr);
  const Mol m = water_trimer();
  const double zero[3] = {};
  const double R = 1e5;
  const double u[3][3] = {{0.6, 0.0, 0.8}, {0.0, 1.0, 0.0}, {-0.48, 0.6, 0.64}};
  Vec points;
  for (const auto& v : u)
    for (double sign : {1.0, -1.0})
      for (int c = 0; c < 3; ++c) points.push_back(sign * R * v[c]);
  double e = 0.0, dipole[3], c6 = 0.0, potentials[6];
  mm_evaluate_serial(&e, dipole, nullptr, nullptr, nullptr, nullptr, zero, m.x.data(), m.z.data(), m.types.data(),
                     m.partners.data(), m.values.data(), d, 4, m.n, 0, &c6, potentials, points.data(), 6);
  for (int k = 0; k < 3; ++k) {
    const double along = dipole[0] * u[k][0] + dipole[1] * u[k][1] + dipole[2] * u[k][2];
    EXPECT_NEAR((potentials[2 * k] - potentials[2 * k + 1]) * R * R / 2.0, along, 1e-7) << k;
  }
  const Result r = evaluate_mm_engine(m, d);
  EXPECT_EQ(r.e, e);
  // A lone O keeps its reference charge -0.2: c6 sum -4.0 (-0.2 - 6.0).
  const Mol one({8}, {0.0, 0.0, 0.0}, {});
  mm_evaluate_serial(&e, dipole, nullptr, nullptr, nullptr, nullptr, zero, one.x.data(), one.z.data(),
                     one.types.data(), one.partners.data(), one.values.data(), d, 4, 1, 0, &c6);
  EXPECT_DOUBLE_EQ(c6, -4.0 * (-0.2 - 6.0));
  mem_release(d);
}

// Fitting: names bound to their rows ("eb" stored as O 1 H resolves only in
// that order; the first of two equal rows), failures by index, and the
// parameter derivatives: exact for the linear atom energies (tied with
// both signs), central differences for a charge parameter, the parameters
// restored.
TEST(MmFit, ResolveNamesAndParameterDerivatives) {
  std::string text = induced_model(true);
  text.insert(text.find("fa {"), "ea { e }\n O 1.0\n");  // a second "ea" row of O, never read
  text.erase(text.find("ea { e }\n H -0.5\n O -75.0\n"), std::string("ea { e }\n H -0.5\n O -75.0\n").size());
  text.insert(text.find("ea { e }\n"), "ea { e }\n H -0.5\n O -75.0\n");
  MmData* d = read_mmdata(text);
  ASSERT_NE(d, nullptr);
  auto slot = [](const char* name) {
    FitParameterSlot s = {};
    std::strncpy(s.name, name, 31);
    return s;
  };
  FitParameterSlot p[4] = {slot("ea[O]e"), slot("ea[H]e"), slot("qa[H]q"), slot("eb[O:1:H]b0")};
  ASSERT_EQ(mm_resolve_mm_parameters(p, d, 4), 4);
  EXPECT_EQ(*p[0].address, -75.0);
  EXPECT_EQ(*p[3].address, 0.2);
  EXPECT_EQ(p[3].elements[0], 8);  // the types' numbers
  EXPECT_EQ(p[3].elements[1], 1);
  EXPECT_EQ(p[3].elements[2], -1);
  for (const char* bad : {"eb[H:1:O]b0", "eb[O:2:H]b0", "eb[O:1:H]mv", "eb[O:x:H]b0", "eb[O:1]b0", "ebO:1:H]b0",
                          "zz[O]e", "ea[C]e"}) {
    FitParameterSlot q[2] = {slot("ea[O]e"), slot(bad)};
    EXPECT_EQ(mm_resolve_mm_parameters(q, d, 2), -1) << bad;
    EXPECT_EQ(mm_resolve_mm_parameters(q + 1, d, 1), 0) << bad;
  }
  mem_release(d);
  // Variables: (ea O - ea H) and qa H q, on the model without the second row.
  d = read_mmdata(induced_model(true));
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(mm_resolve_mm_parameters(p, d, 4), 4);
  const Mol m = water_dimer();
  const int32_t offsets[3] = {0, 2, 3}, entries[3] = {0, 1, 2}, signs[3] = {1, -1, 1};
  const int64_t n3 = 3 * m.n;
  double e = 0.0, ed[2];
  Vec g(n3), gd(2 * n3), v(10), vd(20);
  const MmFitResults results{&e, g.data(), v.data(), nullptr, nullptr, nullptr};
  const MmFitResults derivatives{ed, gd.data(), vd.data(), nullptr, nullptr, nullptr};
  const double q0 = *p[2].address;
  mm_parameter_derivatives(results, &derivatives, m.x.data(), m.z.data(), m.types.data(), m.partners.data(),
                           m.values.data(), 4, m.n, d, p, offsets, entries, signs, nullptr, 0, 2);
  EXPECT_EQ(*p[0].address, -75.0);
  EXPECT_EQ(*p[1].address, -0.5);
  EXPECT_NEAR(*p[2].address, q0, 1e-15);
  EXPECT_NEAR(ed[0], 2.0 - 4.0, 1e-8);
  for (int64_t k = 0; k < n3; ++k) EXPECT_NEAR(gd[k], 0.0, 1e-8);
  const Result r = evaluate_mm_engine(m, d);
  EXPECT_EQ(e, r.e);
  *p[2].address = q0 + 1e-3;
  const Result up = evaluate_mm_engine(m, d);
  *p[2].address = q0 - 1e-3;
  const Result down = evaluate_mm_engine(m, d);
  *p[2].address = q0;
  EXPECT_NEAR(ed[1], (up.e - down.e) / 2e-3, 1e-5);
  for (int64_t k = 0; k < n3; ++k) EXPECT_NEAR(gd[n3 + k], (up.g[k] - down.g[k]) / 2e-3, 1e-5) << k;
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(vd[10 + a], (up.dipole[a] - down.dipole[a]) / 2e-3, 1e-5) << a;
  EXPECT_NE(vd[10 + 9], 0.0);  // the c6 sum moves with the H charges
  mem_release(d);
}

TEST(MmFit, ResolveImNames) {
  std::FILE* f = std::tmpfile();
  std::fputs((std::string(mm_test::kImTwoTypes) + "& water ion\n 0.11 0.22\n& water water\n 1\n 2 3\n$end\n").c_str(), f);
  auto d = std::make_unique<ImData>();
  testing::internal::CaptureStdout();
  mm_read_imdata_group(f, "imdata", d.get());
  testing::internal::GetCapturedStdout();
  std::fclose(f);
  ASSERT_EQ(d->count, 2);
  auto slot = [](const char* name) {
    FitParameterSlot s = {};
    std::strncpy(s.name, name, 31);
    return s;
  };
  FitParameterSlot p[5] = {slot("c[water]2"), slot("b[water]1"), slot("b[water:ion]2"), slot("b[ion:water]2"),
                           slot("b[water:water]3")};
  ASSERT_EQ(mm_resolve_im_parameters(p, d.get(), 5), 5);
  EXPECT_EQ(*p[0].address, 0.3);
  EXPECT_EQ(*p[1].address, 3.0);
  EXPECT_EQ(*p[2].address, 0.22);
  EXPECT_EQ(p[3].address, p[2].address);
  EXPECT_EQ(*p[4].address, 3.0);
  for (const char* bad : {"c[water]3", "c[water]0", "x[water]1", "c[water]:1", "c[wat]1", "b[water:water]4",
                          "c[water:ion]1", "b[water:ion]3", "c[water"}) {
    FitParameterSlot q = slot(bad);
    EXPECT_EQ(mm_resolve_im_parameters(&q, d.get(), 1), 0) << bad;
  }
}

// A third group (N, order 3 permanent moments, induced dipoles with
// nh = 0, its own rows of every pair, angle and charge kind) beside the
// polarisable water model: water and ammonia at jittered geometries pass the
// derivative check in a field.
std::string three_group_model() {
  std::string text = induced_model(true);
  auto add = [&](const std::string& header, const std::string& rows) {
    const size_t at = text.find("\n" + header);
    ASSERT_NE(at, std::string::npos) << header;
    text.insert(text.find('\n', at + 1) + 1, rows);
  };
  add("ta", "  7 N\n");
  add("ea {", " N -54.0\n");
  add("fa {", " N 1.5 1.0 0.5 1.2 1.0 9.5\n");
  add("qa {", " N 5.0 -0.3 1.6 -0.1 3.5 -0.2 0.8 0.15 1\n");
  add("pa {", " N 1.4 1.0 0.8 1.1 1.4 0.6 0.5 0.3 6.0 0 3 1 0\n");
  add("eb {", " N 1 H 0.15 0.4 -0.05 1.0 0.2 0.6 0.8 1 7\n N 0 O 0.1 0.2 0.3 0.0 0.0 0.5 1.0 1 4\n");
  add("qb {", " N 1 H 0.04 0.25 1.1 1.8 0.15 0.1 0.03 2\n");
  add("sb {", " N 1 H 1.2 1.7 0 1\n");
  add("ub {", " N 1 H 0.3 0.2 1.1 1.8 0\n");
  add("pb {", " N 1 H 0.04 0.02 0.01 0.01 -0.01 0.004 1.0 1.7 2\n H 1 N -0.03 0.0 0.0 0.01 0.0 0.0 0.0 0.0 1\n");
  add("vb {", " N 1 H 0.02 0.01 0.003 1.0 1.7 2\n");
  add("qcb {", " N 1 H 1.0 1.7\n");
  add("cb {", " N 1 H 0.9 1.7 2\n");
  add("ec {", " H 1 N 1 H 0.25 -0.3 0.15 0.1 0\n");
  add("qc {", " H 1 N 1 H 0.02 -0.04 0.03 0.01 0.0 0.02 0.01 -0.01 0.02 0.8 2\n");
  add("uc {", " H 1 N 1 H 0.1 -0.2 0.3 0.1 0.6 0.0 0\n");
  add("usc {", " H 1 N 1 H -0.1 0.2 0.1 0.0 0.3 0.0 -1\n");
  return text;
}

TEST(MmEngine, ThreeGroupsPassTheDerivativeCheck) {
  MmData* d = read_mmdata(three_group_model());
  ASSERT_NE(d, nullptr);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(-0.15, 0.15);
  for (int trial = 0; trial < 2; ++trial) {
    Vec x = {0.0, 0.0, 0.0, 1.45, 1.1, 0.1, -1.5, 1.05, -0.1,
             0.4, -0.3, 5.0, 2.2, -0.2, 5.6, -0.3, 1.4, 5.7, -0.2, -1.7, 5.9};
    for (double& v : x) v += jitter(random);
    const Mol m({8, 1, 1, 7, 1, 1, 1}, x, {{0, 1}, {0, 2}, {3, 4}, {3, 5}, {3, 6}},
                {"O", "H", "H", "N", "H", "H", "H"});
    double gmax = 1.0, hmax = 1.0;
    check_derivatives_mm_engine(m, d, &gmax, &hmax);
    EXPECT_LT(gmax, 1e-6) << trial;
    EXPECT_LT(hmax, 1e-6) << trial;
  }
  mem_release(d);
}

// The node-parallel "pb" moments (value and gradient pass) and "vb" fields
// summed over 1 to 4 simulated nodes equal the serial evaluation.
TEST(MmEngine, ParallelBondMultipolesEqualTheSerialOnes) {
  MmData* d = read_mmdata(multipole_model());
  ASSERT_NE(d, nullptr);
  const Mol w = water_trimer();
  MmMolecule m;
  mm_setup_molecule(&m, w.x.data(), w.z.data(), w.types.data(), w.partners.data(), w.values.data(), d, 4, w.n);
  const MmNeighbours L = m.lists();
  const int32_t* orders = m.orders.data();
  const int64_t C = 3 * 15 + 6 * 3;
  Vec s(w.n), psi(C);
  for (int i = 0; i < w.n; ++i) s[i] = 0.3 * std::cos(1.0 + i);
  for (int64_t c = 0; c < C; ++c) psi[c] = 0.2 * std::sin(0.5 + 1.7 * c);
  Vec M(C, 0.0), g(3 * w.n, 0.0), u(w.n, 0.0), F(C, 0.0), gf(3 * w.n, 0.0);
  mm_bond_multipoles_pb(M.data(), nullptr, g.data(), nullptr, psi.data(), u.data(), nullptr, s.data(), nullptr,
                        w.x.data(), m.groups.data(), orders, L.bond_partners, L.bond_positions, L.pair_partners,
                        L.bond_offsets, L.pair_offsets, d, w.n);
  mm_bond_multipoles_vb(F.data(), gf.data(), nullptr, nullptr, M.data(), w.x.data(), m.groups.data(), orders,
                        L.bond_partners, L.bond_positions, L.pair_partners, L.bond_offsets, L.pair_offsets, d, w.n);
  for (int nodes = 1; nodes <= 4; ++nodes) {
    Vec Ms(C, 0.0), gs(3 * w.n, 0.0), us(w.n, 0.0), Fs(C, 0.0), gfs(3 * w.n, 0.0), part(C, 7.0);
    for (int node = 0; node < nodes; ++node) {
      EXPECT_EQ(mm_eval_bond_multipoles_parallel(part.data(), nullptr, nullptr, nullptr, s.data(), w.x.data(),
                                                 m.groups.data(), orders, L, d, w.n, nodes, node),
                0);
      for (int64_t c = 0; c < C; ++c) Ms[c] += part[c];
      mm_eval_bond_multipoles_parallel(nullptr, psi.data(), gs.data(), us.data(), s.data(), w.x.data(),
                                       m.groups.data(), orders, L, d, w.n, nodes, node);
      mm_eval_bond_fields_parallel(Fs.data(), gfs.data(), M.data(), w.x.data(), m.groups.data(), orders, L, d, w.n,
                                   nodes, node);
    }
    for (int64_t c = 0; c < C; ++c) {
      EXPECT_NEAR(Ms[c], M[c], 1e-15) << nodes << " " << c;
      EXPECT_NEAR(Fs[c], F[c], 1e-15) << nodes << " " << c;
    }
    for (int k = 0; k < 3 * w.n; ++k) {
      EXPECT_NEAR(gs[k], g[k], 1e-14) << nodes << " " << k;
      EXPECT_NEAR(gfs[k], gf[k], 1e-14) << nodes << " " << k;
    }
    for (int i = 0; i < w.n; ++i) EXPECT_NEAR(us[i], u[i], 1e-14) << nodes << " " << i;
  }
  double norm = 0.0;
  for (double x : M) norm += x * x;
  EXPECT_GT(norm, 1e-6);
  mem_release(d);
}

// The water trimer with the multipole model, its lists and orders, the
// offsets of the atoms' components and a set of moments.
struct TrimerMultipoles {
  MmData* d = read_mmdata(multipole_model());
  Mol w = water_trimer();
  MmMolecule m;
  std::vector<int64_t> off;
  Vec M;
  TrimerMultipoles() {
    if (!d) return;
    mm_setup_molecule(&m, w.x.data(), w.z.data(), w.types.data(), w.partners.data(), w.values.data(), d, 4, w.n);
    off.assign(w.n + 1, 0);
    mm_multipole_offsets(off.data(), m.orders.data(), w.n);
    M.resize(off[w.n]);
    for (size_t c = 0; c < M.size(); ++c) M[c] = 0.1 * std::sin(1.0 + 2.3 * c);
  }
  ~TrimerMultipoles() {
    if (d) mem_release(d);
  }
};

// The node-parallel charge-multipole corrections plus the bare sum over all
// pairs equal the serial matrix: field, potential and gradient.
TEST(MmEngine, ParallelChargeMultipoleCorrectionsCompleteTheBareSum) {
  TrimerMultipoles t;
  ASSERT_NE(t.d, nullptr);
  const MmData* d = t.d;
  const Mol& w = t.w;
  const MmMolecule& m = t.m;
  const int32_t* orders = m.orders.data();
  const std::vector<int64_t>& off = t.off;
  const int64_t C = off[w.n], n3 = 3 * w.n;
  const Vec& M = t.M;
  Vec q(w.n);
  for (int i = 0; i < w.n; ++i) q[i] = 0.3 * std::cos(0.4 + 1.9 * i);
  Vec G(w.n * C), g(n3, 0.0);
  mm_build_charge_multipole_matrix(G.data(), g.data(), nullptr, nullptr, nullptr, M.data(), q.data(), w.x.data(),
                                   m.groups.data(), orders, m.lists(), d, w.n, 0);
  // Serial minus bare over every (multipole atom, atom) pair.
  Vec F(C, 0.0), phi(w.n, 0.0);
  for (int i = 0; i < w.n; ++i) {
    const int32_t mi = mm_multipole_components(orders[i]);
    for (int j = 0; j < w.n; ++j) {
      if (mi == 0 || j == i) continue;
      double T[4 * 15];
      mm_multipole_charge_blocks_mean(T, &w.x[3 * i], &w.x[3 * j], nullptr, 0.0, 0.0, 0, orders[i], 1);
      for (int c = 0; c < mi; ++c) {
        const double x = G[j * C + off[i] + c] - T[c];
        F[off[i] + c] += x * q[j];
        phi[j] += x * M[off[i] + c];
        for (int k = 0; k < 3; ++k) {
          g[3 * i + k] -= q[j] * M[off[i] + c] * T[(1 + k) * mi + c];
          g[3 * j + k] += q[j] * M[off[i] + c] * T[(1 + k) * mi + c];
        }
      }
    }
  }
  for (int nodes = 1; nodes <= 4; ++nodes) {
    Vec Fs(C, 0.0), phis(w.n, 0.0), gs(n3, 0.0);
    for (int node = 0; node < nodes; ++node)
      mm_eval_charge_multipole_corrections_parallel(Fs.data(), phis.data(), gs.data(), M.data(), q.data(), w.x.data(),
                                                    m.groups.data(), orders, m.lists(), d, w.n, 0, nodes, node);
    for (int64_t c = 0; c < C; ++c) EXPECT_NEAR(Fs[c], F[c], 1e-13) << nodes << " " << c;
    for (int j = 0; j < w.n; ++j) EXPECT_NEAR(phis[j], phi[j], 1e-13) << nodes << " " << j;
    for (int k = 0; k < n3; ++k) EXPECT_NEAR(gs[k], g[k], 1e-13) << nodes << " " << k;
  }
}

// The node-parallel multipole-multipole corrections (with the self term)
// plus the bare sum over all pairs equal the serial matrix.
TEST(MmEngine, ParallelMultipoleCorrectionsCompleteTheBareSum) {
  TrimerMultipoles t;
  ASSERT_NE(t.d, nullptr);
  const MmData* d = t.d;
  const Mol& w = t.w;
  const MmMolecule& m = t.m;
  const int32_t* orders = m.orders.data();
  const std::vector<int64_t>& off = t.off;
  const int64_t C = off[w.n], n3 = 3 * w.n;
  const Vec& M = t.M;
  Vec R(C * (C + 1) / 2), g(n3, 0.0);
  mm_build_multipole_matrix(R.data(), g.data(), nullptr, nullptr, nullptr, M.data(), M.data(), w.x.data(),
                            m.groups.data(), orders, orders, m.lists(), d, w.n, 0);
  // Serial minus bare: subtract the bare blocks of every pair from R and g.
  for (int j = 0; j < w.n; ++j)
    for (int l = 0; l < j; ++l) {
      const int32_t rows = mm_multipole_components(orders[j]), cols = mm_multipole_components(orders[l]);
      Vec P(4 * rows * cols);
      mm_multipole_pair_blocks(P.data(), &w.x[3 * l], &w.x[3 * j], nullptr, nullptr, 0.0, 0, orders[l], orders[j], 1);
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          const int64_t a = off[j] + r, b = off[l] + c;
          R[a * (a + 1) / 2 + b] -= P[r * cols + c];
          for (int k = 0; k < 3; ++k) {
            const double x = M[a] * P[(1 + k) * rows * cols + r * cols + c] * M[b];
            g[3 * l + k] -= x;
            g[3 * j + k] += x;
          }
        }
    }
  Vec psi(C, 0.0);
  for (int64_t a = 0; a < C; ++a)
    for (int64_t b = 0; b < C; ++b) psi[a] += (a >= b ? R[a * (a + 1) / 2 + b] : R[b * (b + 1) / 2 + a]) * M[b];
  for (int nodes = 1; nodes <= 4; ++nodes) {
    Vec ps(C, 0.0), gs(n3, 0.0);
    for (int node = 0; node < nodes; ++node)
      mm_eval_multipole_corrections_parallel(ps.data(), ps.data(), gs.data(), M.data(), M.data(), w.x.data(),
                                             m.groups.data(), orders, orders, m.lists(), d, w.n, 0, nodes, node);
    for (int64_t c = 0; c < C; ++c) EXPECT_NEAR(ps[c], psi[c], 1e-13) << nodes << " " << c;
    for (int k = 0; k < n3; ++k) EXPECT_NEAR(gs[k], g[k], 1e-13) << nodes << " " << k;
  }
}

// Charge-multipole and multipole-multipole matrices on five atoms: O0-H1
// bonded with "eb" mv 0 (excluded), O2 a pair-list partner of O0 and H1
// (damped), H3 and O4 beyond the cut-off (bare).
const char* kMultipoleMatrices = R"($mmdata
ta
  1 H
  8 O
fa { s r0 }
 H 0.0 8.0
 O 0.0 8.0
qa { cq q a b c6 u1 u2 u3 m6 }
 H 1.0 0.2 1.8 0.3 2.5 0.1 0.9 0.0 0
 O 6.0 -0.4 1.4 -0.2 4.0 -0.3 0.7 0.0 2
pa { a1 a2 a3 a10 a1l v1 v2 v3 h b L L1 nh }
 O 1.3 1.1 0.9 0 0 1.0 0.5 0.4 0 0 2 0 0
eb { b0 b1 b2 a o ce ae mv m }
 O 1 H 0.1 0.5 0 0 1.8 0 0 0 -1
$end
)";

struct MultipoleMatrices {
  Vec G, R, dF, dphi, dR;
};

MultipoleMatrices multipole_matrices(const Mol& w, const MmData* d, const Vec& M, const Vec& q, bool derivatives) {
  MmMolecule m;
  mm_setup_molecule(&m, w.x.data(), w.z.data(), w.types.data(), w.partners.data(), w.values.data(), d, 4, w.n);
  std::vector<int64_t> offsets(w.n + 1);
  mm_multipole_offsets(offsets.data(), m.orders.data(), w.n);
  const int64_t C = offsets[w.n], n3 = 3 * w.n;
  MultipoleMatrices r;
  r.G.assign(w.n * C, 1.0);
  r.R.assign(C * (C + 1) / 2, 1.0);
  if (derivatives) r.dF.assign(n3 * C, 0.0), r.dphi.assign(n3 * w.n, 0.0), r.dR.assign(n3 * C, 0.0);
  mm_build_charge_multipole_matrix(r.G.data(), nullptr, nullptr, derivatives ? r.dF.data() : nullptr,
                                   derivatives ? r.dphi.data() : nullptr, M.data(), q.data(), w.x.data(),
                                   m.groups.data(), m.orders.data(), m.lists(), d, w.n, 0);
  mm_build_multipole_matrix(r.R.data(), nullptr, nullptr, derivatives ? r.dR.data() : nullptr,
                            derivatives ? r.dR.data() : nullptr, M.data(), M.data(), w.x.data(), m.groups.data(),
                            m.orders.data(), m.orders.data(), m.lists(), d, w.n, 0);
  return r;
}

TEST(MmEngine, MultipoleMatricesFollowThePairRules) {
  MmData* d = read_mmdata(kMultipoleMatrices);
  ASSERT_NE(d, nullptr);
  const Mol w({8, 1, 8, 1, 8}, {0, 0, 0, 1.8, 0, 0.2, 0.5, 3, 0.4, 9, 4, -3, 1, 13, 2}, {{0, 1}});
  const int64_t C = 24;  // three atoms of order 2
  Vec M(C), q = {-0.4, 0.3, -0.2, 0.25, 0.1};
  for (int64_t c = 0; c < C; ++c) M[c] = 0.1 * std::sin(1.0 + 2.3 * c);
  const MultipoleMatrices r = multipole_matrices(w, d, M, q, false);
  // Dipole (components z, x, y times sqrt 3) of an atom's block.
  auto dipole = [&](int64_t o) { return std::array<double, 3>{std::sqrt(3.0) * M[o + 1], std::sqrt(3.0) * M[o + 2], std::sqrt(3.0) * M[o]}; };
  auto vec = [&](int a, int b) { return std::array<double, 3>{w.x[3 * b] - w.x[3 * a], w.x[3 * b + 1] - w.x[3 * a + 1], w.x[3 * b + 2] - w.x[3 * a + 2]}; };
  auto dot3 = [](const std::array<double, 3>& a, const std::array<double, 3>& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  // Excluded bond: no interaction of O0's moments with H1.
  for (int c = 0; c < 8; ++c) EXPECT_EQ(r.G[1 * C + c], 0.0);
  // Bare dipole potential at a distant charge: mu . (R3 - R0) / r^3.
  {
    const auto d03 = vec(0, 3), mu = dipole(0);
    const double r3 = std::pow(dot3(d03, d03), 1.5);
    double gm = 0.0;
    for (int c = 0; c < 3; ++c) gm += r.G[3 * C + c] * M[c];
    EXPECT_NEAR(gm, dot3(mu, d03) / r3, 1e-14);
  }
  // Bare dipole-dipole energy of O4 with O0.
  {
    const auto u = vec(0, 4), a = dipole(0), b = dipole(16);
    const double r2 = dot3(u, u), r3 = r2 * std::sqrt(r2);
    const double expected = (dot3(a, b) - 3.0 * dot3(a, u) * dot3(b, u) / r2) / r3;
    double e = 0.0;
    for (int64_t i = 16; i < 19; ++i)
      for (int64_t c = 0; c < 3; ++c) e += M[i] * r.R[i * (i + 1) / 2 + c] * M[c];
    EXPECT_NEAR(e, expected, 1e-14);
  }
  // Self blocks: "v1" on the dipole, "v2" on the quadrupole components.
  for (int64_t k = 0; k < C; ++k) EXPECT_EQ(r.R[k * (k + 1) / 2 + k], k % 8 < 3 ? 1.0 : 0.5) << k;
  // The damped partner O2 differs from the bare value; with both damping
  // exponents 0 the partner interacts bare (no 0/0).
  const auto d02 = vec(0, 2), mu0 = dipole(0);
  const double bare = dot3(mu0, d02) / std::pow(dot3(d02, d02), 1.5);
  auto partner = [&](const MultipoleMatrices& x) {
    double gm = 0.0;
    for (int c = 0; c < 3; ++c) gm += x.G[2 * C + c] * M[c];
    return gm;
  };
  EXPECT_GT(std::fabs(partner(r) - bare), 1e-6);
  std::string undamped(kMultipoleMatrices);
  undamped.replace(undamped.find(" O 1.3 1.1 0.9"), 14, " O 0.0 0.0 0.9");
  undamped.replace(undamped.find(" O 6.0 -0.4 1.4"), 15, " O 6.0 -0.4 0.0");
  MmData* z = read_mmdata(undamped);
  ASSERT_NE(z, nullptr);
  EXPECT_NEAR(partner(multipole_matrices(w, z, M, q, false)), bare, 1e-14);
  mem_release(z);
  // dF/dR (J^T q), dphi/dR (J M) and d(R M)/dR against central differences.
  const MultipoleMatrices a = multipole_matrices(w, d, M, q, true);
  auto fields = [&](const MultipoleMatrices& x) {
    Vec F(C, 0.0), phi(w.n, 0.0), RM(C, 0.0);
    for (int j = 0; j < w.n; ++j)
      for (int64_t c = 0; c < C; ++c) F[c] += x.G[j * C + c] * q[j], phi[j] += x.G[j * C + c] * M[c];
    for (int64_t i = 0; i < C; ++i)
      for (int64_t c = 0; c < C; ++c) RM[i] += (i >= c ? x.R[i * (i + 1) / 2 + c] : x.R[c * (c + 1) / 2 + i]) * M[c];
    return std::array<Vec, 3>{F, phi, RM};
  };
  double worst = 0.0;
  for (int k = 0; k < 3 * w.n; ++k) {
    Mol p = w, m = w;
    p.x[k] += 1e-4;
    m.x[k] -= 1e-4;
    const auto fp = fields(multipole_matrices(p, d, M, q, false)), fm = fields(multipole_matrices(m, d, M, q, false));
    for (int64_t c = 0; c < C; ++c) {
      worst = std::max(worst, std::fabs(a.dF[k * C + c] - (fp[0][c] - fm[0][c]) / 2e-4));
      worst = std::max(worst, std::fabs(a.dR[k * C + c] - (fp[2][c] - fm[2][c]) / 2e-4));
    }
    for (int j = 0; j < w.n; ++j) worst = std::max(worst, std::fabs(a.dphi[k * w.n + j] - (fp[1][j] - fm[1][j]) / 2e-4));
  }
  EXPECT_LT(worst, 1e-8);
  mem_release(d);
}

struct StoppedMmEngine {};
[[noreturn]] void throw_stop_mm_engine() { throw StoppedMmEngine(); }

// Faulty models and molecules stop with a message that names the problem.
TEST(MmEngine, FaultsStopWithAMessage) {
  run_fatal_stop_hook = throw_stop_mm_engine;
  struct Case {
    std::string model;
    Mol mol;
    const char* message;
  };
  const std::string base(kChargeOnly);
  auto without = [&](const std::string& line) {
    std::string t = base;
    t.erase(t.find(line), line.size());
    return t;
  };
  const Mol water({8, 1, 1}, {0, 0, 0, 1.4, 1.1, 0, -1.4, 1.1, 0}, {{0, 1}, {0, 2}});
  Mol unknown_bond = water;
  unknown_bond.values[0] = 2;  // O-H1 with value 2: no such bond class
  unknown_bond.values[4] = 2;
  const Case cases[] = {
      {without(" H 0.0 40.0\n"), water, "group 'H' (atom 2) has no \"fa\" row"},
      {without(" O 6.0 -0.4 1.4 -0.2 4.0 -0.3 0.7 0.2 2\n"), water, "group 'O' (atom 1) has no \"qa\" row"},
      {base, unknown_bond, "the bond of atoms 1 and 2 (O-H, types 'O' and 'H') has the value 2"},
      {base, Mol({6}, {0, 0, 0}, {}, {"C"}), "type='C'"},
  };
  for (const Case& k : cases) {
    MmData* d = read_mmdata(k.model);
    ASSERT_NE(d, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_THROW(evaluate_mm_engine(k.mol, d), StoppedMmEngine) << k.message;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(k.message), std::string::npos) << out;
    mem_release(d);
  }
  // Induced multipoles above dipoles are not evaluated by this build: both
  // engines stop.
  {
    std::string text = base;
    text.insert(text.find("eb {"), "pa { a1 a2 a3 a10 a1l v1 v2 v3 h b L L1 nh }\n O 1 1 1 0 0 1 1 1 0 0 1 2 0\n");
    MmData* d = read_mmdata(text);
    ASSERT_NE(d, nullptr);
    double e = 0.0, dipole[3];
    Vec g(3 * water.n);
    testing::internal::CaptureStdout();
    EXPECT_THROW(evaluate_mm_engine(water, d), StoppedMmEngine);
    EXPECT_THROW(mm_evaluate_parallel(&e, dipole, g.data(), water.x.data(), water.z.data(), water.types.data(),
                                      water.partners.data(), water.values.data(), d, 4, water.n),
                 StoppedMmEngine);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("atom 1 (group 'O'): induced multipoles above dipoles"), std::string::npos) << out;
    mem_release(d);
  }
  // A charge-dependent polarisability (nh = 1 or 2) of a group whose "qa" cq
  // is 0 would divide by zero: both engines stop naming the group and the
  // rows; the constant law (nh = 0) needs no cq.
  for (int nh : {0, 1, 2}) {
    std::string text = base;
    text.replace(text.find(" H 1.0 0.2 1.8"), 14, " H 0.0 0.2 1.8");
    text.insert(text.find("eb {"), "pa { h b L L1 nh }\n H 1.5 2 0 1 " + std::to_string(nh) + "\n");
    MmData* d = read_mmdata(text);
    ASSERT_NE(d, nullptr);
    double e = 0.0, dipole[3];
    Vec g(3 * water.n);
    testing::internal::CaptureStdout();
    if (nh == 0) {
      EXPECT_NO_THROW(evaluate_mm_engine(water, d));
      EXPECT_NO_THROW(mm_evaluate_parallel(&e, dipole, g.data(), water.x.data(), water.z.data(),
                                           water.types.data(), water.partners.data(), water.values.data(), d, 4,
                                           water.n));
      EXPECT_TRUE(std::isfinite(e));
    } else {
      EXPECT_THROW(evaluate_mm_engine(water, d), StoppedMmEngine);
      EXPECT_THROW(mm_evaluate_parallel(&e, dipole, g.data(), water.x.data(), water.z.data(), water.types.data(),
                                        water.partners.data(), water.values.data(), d, 4, water.n),
                   StoppedMmEngine);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string message = "group 'H' (atom 2): the \"pa\" row makes the polarisability depend on the charge "
                                "(nh = " + std::to_string(nh) + "), which divides by the \"qa\" row's cq, but cq is 0";
    EXPECT_EQ(out.find(message) != std::string::npos, nh != 0) << out;
    mem_release(d);
  }
  run_fatal_stop_hook = nullptr;
}

// Theory "MM" on 1 to 4 simulated nodes: its three phases with the sums
// between them equal the serial engine when the model has no charge flux and
// no exponential self-energy (u3 = hi = hj = g = 0).
// Without the charge flux ("qb" hi, hj, g) and the exponential self-energy
// ("qa" u3), which theory MM leaves out.
std::string without_flux(std::string text) {
  auto set = [&](const std::string& from, const std::string& to) { text.replace(text.find(from), from.size(), to); };
  set(" H 1.0 0.1 1.8 0.3 2.5 0.2 0.9 0.1 1", " H 1.0 0.1 1.8 0.3 2.5 0.2 0.9 0.0 1");
  set(" O 6.0 -0.2 1.4 -0.2 4.0 -0.3 0.7 0.2 2", " O 6.0 -0.2 1.4 -0.2 4.0 -0.3 0.7 0.0 2");
  set(" O 1 H 0.05 0.3 1.2 1.9 0.2 0.1 0.05 1", " O 1 H 0.05 0.3 1.2 1.9 0 0 0 1");
  set(" H 0 H 0.02 0.0 1.0 2.4 0.15 0.15 0.0 2", " H 0 H 0.02 0.0 1.0 2.4 0 0 0 2");
  set(" O 0 H -0.01 0.2 0.8 2.6 0.1 0.3 0.02 3", " O 0 H -0.01 0.2 0.8 2.6 0 0 0 3");
  return text;
}

// Theory "MM" on 1 to 4 simulated nodes: its phases with the sums between
// them equal the serial engine for the charge model, permanent multipoles
// (orders 1 and 3, damped partners, an excluded bond, distant bare pairs)
// and induced dipoles with and without permanent multipoles.
TEST(MmEngine, ParallelPhasesEqualTheSerialEngine) {
  const std::string models[] = {without_flux(kFullChargeModel), without_flux(multipole_model()),
                                without_flux(induced_model(true)), without_flux(induced_model(false))};
  for (int model = 0; model < 4; ++model) {
    MmData* d = read_mmdata(models[model]);
    ASSERT_NE(d, nullptr);
    const Mol w = model == 0 ? water_dimer() : water_trimer();
    const Result serial = evaluate_mm_engine(w, d);
    MmMolecule m;
    mm_setup_molecule(&m, w.x.data(), w.z.data(), w.types.data(), w.partners.data(), w.values.data(), d, 4, w.n);
    int64_t H = 0, Vn = 0;
    for (int i = 0; i < w.n; ++i) H += mm_multipole_components(m.orders[i]), Vn += mm_multipole_components(m.induced[i]);
    auto add = [](Vec& to, const Vec& from) {
      for (size_t k = 0; k < to.size(); ++k) to[k] += from[k];
    };
    for (int nodes = 1; nodes <= 4; ++nodes) {
      Vec q(w.n, 0.0), K(w.n, 0.0), M(H + 1, 0.0), F(Vn, 0.0), V(w.n, 0.0), C(w.n, 0.0), psi(H, 0.0), g(3 * w.n, 0.0);
      for (int node = 0; node < nodes; ++node) {
        Vec part(w.n), kpart(w.n);
        mm_parallel_charges(part.data(), kpart.data(), m, d, nodes, node);
        add(q, part);
        add(K, kpart);
      }
      for (int node = 0; node < nodes; ++node) {
        Vec part(H + 1, 0.0);
        mm_parallel_moments(part.data(), K.data(), m, d, nodes, node);
        add(M, part);
      }
      std::vector<MmParallelNode> parts(nodes);
      for (int node = 0; node < nodes; ++node) {
        mm_parallel_potentials(&parts[node], q.data(), K.data(), M.data(), m, d, nodes, node);
        add(F, parts[node].F);
      }
      double e = 0.0;
      Vec mu;
      for (int node = 0; node < nodes; ++node) {
        mm_parallel_induced(&parts[node], F.data(), q.data(), M.data(), m, d, nodes, node);
        add(V, parts[node].V);
        add(C, parts[node].C);
        add(psi, parts[node].psi);
        add(g, parts[node].gradient);
        e += parts[node].energy;
        mu = parts[node].mu;
      }
      Vec u(w.n, 0.0);
      for (int node = 0; node < nodes; ++node) {
        Vec part(w.n);
        mm_parallel_back_moments(part.data(), g.data(), psi.data(), K.data(), m, d, nodes, node);
        add(u, part);
      }
      add(C, u);
      for (int node = 0; node < nodes; ++node) mm_parallel_back(g.data(), V.data(), C.data(), m, d, nodes, node);
      EXPECT_NEAR(e, serial.e, 1e-10) << model << " " << nodes;
      for (int k = 0; k < 3 * w.n; ++k) EXPECT_NEAR(g[k], serial.g[k], 1e-10) << model << " " << nodes << " " << k;
      EXPECT_EQ(mu.size(), static_cast<size_t>(Vn));
    }
    // The whole engine on this (single) process.
    double e = 0.0, dipole[3];
    Vec g(3 * w.n);
    mm_evaluate_parallel(&e, dipole, g.data(), w.x.data(), w.z.data(), w.types.data(), w.partners.data(),
                         w.values.data(), d, 4, w.n);
    EXPECT_NEAR(e, serial.e, 1e-10) << model;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(dipole[k], serial.dipole[k], 1e-12) << model;
    for (int k = 0; k < 3 * w.n; ++k) EXPECT_NEAR(g[k], serial.g[k], 1e-10) << model << " " << k;
    mem_release(d);
  }
}

}  // namespace
}  // namespace kelvane
