// Two-component spinor one-electron matrices: closed forms of one p
// primitive (the spin-orbit splitting of the small-component attraction),
// the spin-free limit (the real kinetically balanced matrices, each
// eigenvalue twice), and the gradients against central differences.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/spinor_fitted_coulomb.h"
#include "integrals/drivers/spinor_one_electron.h"
#include "integrals/drivers/tests/fit_test_support.h"
#include "integrals/drivers/tests/driver_test_support.h"
#include "linalg/packed.h"

namespace kelvane {
namespace {

using namespace driver_test;

constexpr double kPiSpinorOneElectron = 3.14159265358979323846;

// Water shells (s, p, d on O; s, p on H) in the four-component library
// form: s lines "a c1 c2", others "a c1 c2 c3 c4" with c2 = c1, c3 = j c1,
// c4 = j c1 (j the factor of the j = l + 1/2 contractions).
std::string level_two_water_library(double j) {
  struct Line {
    int l;
    double a, c;
  };
  const auto shell = [j](int l, std::initializer_list<Line> prims) {
    std::string s = std::to_string(l) + " " + std::to_string(prims.size()) + "\n";
    for (const Line& p : prims) {
      char v[160];
      if (l == 0)
        std::snprintf(v, sizeof v, " %.10g %.10g %.10g\n", p.a, p.c, p.c);
      else
        std::snprintf(v, sizeof v, " %.10g %.10g %.10g %.10g %.10g\n", p.a, p.c, p.c, j * p.c, j * p.c);
      s += v;
    }
    return s;
  };
  std::string text = "$basis\n1 3\n";
  text += shell(0, {{0, 13.01, 0.0197}, {0, 1.962, 0.138}});
  text += shell(0, {{0, 0.122, 1.0}});
  text += shell(1, {{1, 0.727, 1.0}});
  text += "8 4\n";
  text += shell(0, {{0, 1469.0, 0.00077}, {0, 50.26, 0.0297}, {0, 4.581, 0.283}});
  text += shell(0, {{0, 0.3, 1.0}});
  text += shell(1, {{1, 5.0, 0.1}, {1, 0.6, 0.5}});
  text += shell(2, {{2, 1.185, 1.0}});
  return text + "$end\n";
}

// Dense 2n x 2n complex matrix of a packed Hermitian one.
std::vector<double> dense_hermitian(const std::vector<double>& P, int64_t m) {
  std::vector<double> D(2 * m * m);
  for (int64_t r = 0; r < m; ++r)
    for (int64_t c = 0; c <= r; ++c) {
      const double* p = &P[2 * (r * (r + 1) / 2 + c)];
      D[2 * (r * m + c)] = p[0];
      D[2 * (r * m + c) + 1] = p[1];
      D[2 * (c * m + r)] = p[0];
      D[2 * (c * m + r) + 1] = -p[1];
    }
  return D;
}

// tr(A^k), k = 1, 2, 3, of a dense complex matrix (real parts).
std::vector<double> power_traces(const std::vector<double>& A, int64_t m) {
  std::vector<double> B(A), out;
  for (int k = 1; k <= 3; ++k) {
    double t = 0;
    for (int64_t r = 0; r < m; ++r) t += B[2 * (r * m + r)];
    out.push_back(t);
    std::vector<double> C(2 * m * m, 0.0);
    for (int64_t r = 0; r < m; ++r)
      for (int64_t q = 0; q < m; ++q)
        for (int64_t c = 0; c < m; ++c) {
          const double ar = B[2 * (r * m + q)], ai = B[2 * (r * m + q) + 1];
          const double br = A[2 * (q * m + c)], bi = A[2 * (q * m + c) + 1];
          C[2 * (r * m + c)] += ar * br - ai * bi;
          C[2 * (r * m + c) + 1] += ar * bi + ai * br;
        }
    B = C;
  }
  return out;
}

// The same traces of a real packed symmetric matrix.
std::vector<double> power_traces_real(const std::vector<double>& P, int64_t n) {
  std::vector<double> Z(n * (n + 1));
  for (int64_t k = 0; k < n * (n + 1) / 2; ++k) Z[2 * k] = P[k];
  return power_traces(dense_hermitian(Z, n), n);
}

// Reproducible packed Hermitian matrix (real diagonal).
std::vector<double> random_hermitian(int64_t m, unsigned seed) {
  std::vector<double> re = random_packed(m, seed), im = random_packed(m, seed + 7), H(m * (m + 1));
  for (int64_t r = 0, k = 0; r < m; ++r)
    for (int64_t c = 0; c <= r; ++c, ++k) {
      H[2 * k] = re[k];
      H[2 * k + 1] = r == c ? 0.0 : im[k];
    }
  return H;
}

// One p primitive on a point nucleus: the small component of the j = 1/2
// spinors is s-like and that of j = 3/2 d-like, so the attraction splits.
// With f = r exp(-a r^2) and sigma.p f Omega_k = i (f' + (1 + k) f / r)
// Omega_-k: int g^2 / r gives 5 / (4a) (j = 1/2) and 1 / (2a) (j = 3/2)
// per unit normalisation N^2 = 8 (2a)^(5/2) / (3 sqrt pi).
TEST(SpinorOneElectron, SinglePPrimitiveClosedForms) {
  const double a = 0.9, c = 3.0, Z = 1.0;
  System sys;
  sys.load_text({{1, 0, 0, 0}}, "$basis\n1 1\n1 1\n 0.9 1.0 1.0 1.0 1.0\n$end\n", 2, c);
  ASSERT_EQ(sys.n, 3);
  const int64_t m = 6, pk = m * (m + 1);
  std::vector<double> S(pk), T(pk), V(pk, 0.0);
  intd_overlap_spinor(sys.bas, S.data(), 0.0);
  intd_kinetic_spinor(sys.bas, T.data(), 0.0);
  intd_nuclear_attraction_spinor(sys.mol, sys.bas, V.data(), 0.0);
  const double b = 2 * a, N2 = 8 * std::pow(b, 2.5) / (3 * std::sqrt(kPiSpinorOneElectron));
  const double v_large = -Z * N2 / (2 * b * b);
  const double v_half = v_large - Z * N2 * 5 / (4 * a) / (4 * c * c);
  const double v_three_halves = v_large - Z * N2 / (2 * a) / (4 * c * c);
  for (int64_t r = 0; r < m; ++r)
    for (int64_t q = 0; q <= r; ++q) {
      const int64_t k = 2 * (r * (r + 1) / 2 + q);
      const bool diag = r == q;
      EXPECT_NEAR(S[k], diag ? 1 + 5 * a / (4 * c * c) : 0.0, 1e-13) << r << " " << q;
      EXPECT_NEAR(T[k], diag ? 2.5 * a : 0.0, 1e-12) << r << " " << q;
      EXPECT_NEAR(V[k], diag ? (r < 2 ? v_half : v_three_halves) : 0.0, 1e-12) << r << " " << q;
      EXPECT_NEAR(S[k + 1], 0.0, 1e-13);
      EXPECT_NEAR(T[k + 1], 0.0, 1e-12);
      EXPECT_NEAR(V[k + 1], 0.0, 1e-12) << r << " " << q;
    }
}

// With the j = l + 1/2 contractions equal to the j = l - 1/2 ones the spinor
// overlap and kinetic matrices are unitary transforms of the real
// kinetically balanced matrices times the 2 x 2 unit: every eigenvalue twice
// (traces of the powers doubled); the spin-orbit part of the attraction is
// traceless.
TEST(SpinorOneElectron, SpinFreeLimitDoublesTheRealSpectrum) {
  System sys;
  sys.load_text(distorted_water(), level_two_water_library(1.0), 2, 5.0);
  const int64_t n = sys.n, m = 2 * n, pk = m * (m + 1);
  std::vector<double> S(pk), T(pk), V(pk, 0.0), Sr(sys.np), Tr(sys.np), Vr(sys.np, 0.0);
  intd_overlap_spinor(sys.bas, S.data(), 0.0);
  intd_kinetic_spinor(sys.bas, T.data(), 0.0);
  intd_nuclear_attraction_spinor(sys.mol, sys.bas, V.data(), 0.0);
  intd_overlap_dirac(Sr.data(), sys.bas, 1, 0.0);
  intd_kinetic_dirac(Tr.data(), sys.bas, 1, 0.0);
  intd_nuclear_attraction_dirac(Vr.data(), sys.bas, sys.mol, 1, 0.0);
  const auto ts = power_traces(dense_hermitian(S, m), m), tr = power_traces_real(Sr, n);
  const auto tt = power_traces(dense_hermitian(T, m), m), trt = power_traces_real(Tr, n);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(ts[k], 2 * tr[k], 1e-10 * std::fabs(tr[k])) << k;
    EXPECT_NEAR(tt[k], 2 * trt[k], 1e-10 * std::fabs(trt[k])) << k;
  }
  double tv = 0, tvr = 0;
  for (int64_t r = 0; r < m; ++r) tv += V[2 * (r * (r + 1) / 2 + r)];
  for (int64_t r = 0; r < n; ++r) tvr += Vr[r * (r + 1) / 2 + r];
  EXPECT_NEAR(tv, 2 * tvr, 1e-10 * std::fabs(tvr));
  // The spinor attraction is U (R x 1 + i sum_k K_k x sigma_k) U^H with R =
  // V_large + V_small / 4 and K_k the spin-orbit parts of the mode-5
  // matrices (antisymmetric): tr(V^2) = 2 tr(R^2) + 2 sum_k |K_k|^2.
  const int64_t np = sys.np;
  std::vector<double> V5(5 * np);
  intd_nuclear_attraction_dirac(V5.data(), sys.bas, sys.mol, 5, 0.0);
  std::vector<double> R(np);
  double spin = 0;
  for (int64_t k = 0; k < np; ++k) {
    R[k] = V5[k] + V5[np + k];
    for (int q = 2; q < 5; ++q) spin += 2 * V5[q * np + k] * V5[q * np + k];
  }
  const double tv2 = power_traces(dense_hermitian(V, m), m)[1], tr2 = power_traces_real(R, n)[1];
  EXPECT_GT(spin, 1e-5 * tr2);
  EXPECT_NEAR(tv2, 2 * tr2 + 2 * spin, 1e-10 * tv2);
}

// Gradients of Re tr(W S), Re tr(D T), Re tr(D V) against central
// differences, with distinct j = l + 1/2 contractions.
TEST(SpinorOneElectron, GradientsMatchDifferences) {
  System sys;
  sys.load_text(distorted_water(), level_two_water_library(1.3), 2, 4.0);
  const int64_t m = 2 * sys.n, pk = m * (m + 1);
  const int32_t n2 = static_cast<int32_t>(m);
  const std::vector<double> W = random_hermitian(m, 3), D = random_hermitian(m, 11);
  std::vector<double> gs(3 * sys.N, 0.0), gt(3 * sys.N, 0.0), gv(3 * sys.N, 0.0);
  intd_overlap_gradient_spinor(gs.data(), W.data(), sys.bas, 0.0);
  intd_kinetic_gradient_spinor(gt.data(), D.data(), sys.bas, 0.0);
  intd_nuclear_attraction_gradient_spinor(gv.data(), D.data(), sys.bas, sys.mol, 0.0);
  const auto energy = [&](int which) {
    return [&, which]() {
      std::vector<double> M(pk, 0.0);
      if (which == 0) intd_overlap_spinor(sys.bas, M.data(), 0.0);
      if (which == 1) intd_kinetic_spinor(sys.bas, M.data(), 0.0);
      if (which == 2) intd_nuclear_attraction_spinor(sys.mol, sys.bas, M.data(), 0.0);
      return vec_trace_product_hermitian(which == 0 ? W.data() : D.data(), M.data(), n2);
    };
  };
  for (int x = 0; x < 3 * sys.N; ++x) {
    const double ds = difference(sys.mol->xyz, x, energy(0));
    const double dt = difference(sys.mol->xyz, x, energy(1));
    const double dv = difference(sys.mol->xyz, x, energy(2));
    EXPECT_NEAR(gs[x], ds, 1e-7 * (1 + std::fabs(ds))) << x;
    EXPECT_NEAR(gt[x], dt, 1e-7 * (1 + std::fabs(dt))) << x;
    EXPECT_NEAR(gv[x], dv, 1e-7 * (1 + std::fabs(dv))) << x;
  }
  // translational invariance
  for (int k = 0; k < 3; ++k) {
    double s = 0, t = 0, v = 0;
    for (int a = 0; a < sys.N; ++a) {
      s += gs[3 * a + k];
      t += gt[3 * a + k];
      v += gv[3 * a + k];
    }
    EXPECT_NEAR(s, 0.0, 1e-10);
    EXPECT_NEAR(t, 0.0, 1e-9);
    EXPECT_NEAR(v, 0.0, 1e-9);
  }
}

// The water library of level two with the small fitting basis.
void load_fit_water(fit_test::FitSystem& s, double j, double c) {
  const std::string small = fit_test::kSmallLibrary;
  const std::string text = level_two_water_library(j) + small.substr(small.find("$basis2"));
  s.load_both(distorted_water(), basis_test::write_library(text), 2, c);
}

// gamma(D) . c = Re tr(D J(c)) for two sets; in the spin-free limit the
// trace of J is twice that of the scalar-relativistic one.
TEST(SpinorOneElectron, FittedCoulombDriversAreAdjoint) {
  fit_test::FitSystem s;
  load_fit_water(s, 1.3, 3.0);
  const int64_t m = 2 * s.n, pk = m * (m + 1), nfit = s.nfit;
  std::vector<double> D = random_hermitian(m, 5), D2 = random_hermitian(m, 9);
  D.insert(D.end(), D2.begin(), D2.end());
  const std::vector<double> c = fit_test::random_vector(2 * nfit, 3);
  std::vector<double> gamma(2 * nfit), J(2 * pk, 0.0);
  intd_fit_project_density_spinor(s.bas, s.fit, D.data(), gamma.data(), 2, 0.0);
  intd_coulomb_from_fit_spinor(s.bas, s.fit, J.data(), c.data(), 2, 0.0);
  for (int k = 0; k < 2; ++k) {
    double left = 0;
    for (int64_t q = 0; q < nfit; ++q) left += gamma[k * nfit + q] * c[k * nfit + q];
    const double right =
        vec_trace_product_hermitian(D.data() + k * pk, J.data() + k * pk, static_cast<int32_t>(m));
    EXPECT_NEAR(left, right, 1e-10 * (1 + std::fabs(left))) << k;
  }
  fit_test::FitSystem u;
  load_fit_water(u, 1.0, 3.0);
  std::vector<double> Ju(pk, 0.0), Jr(u.np, 0.0);
  intd_coulomb_from_fit_spinor(u.bas, u.fit, Ju.data(), c.data(), 1, 0.0);
  intd_coulomb_from_fit_dirac(Jr.data(), c.data(), u.bas, u.fit, 1, 1, 0.0);
  double tu = 0, tr = 0;
  for (int64_t r = 0; r < m; ++r) tu += Ju[2 * (r * (r + 1) / 2 + r)];
  for (int64_t r = 0; r < u.n; ++r) tr += Jr[r * (r + 1) / 2 + r];
  EXPECT_NEAR(tu, 2 * tr, 1e-10 * std::fabs(tr));
}

// The fitted Coulomb gradient at fixed coefficients against differences.
TEST(SpinorOneElectron, FittedCoulombGradientMatchesDifferences) {
  fit_test::FitSystem s;
  load_fit_water(s, 1.3, 3.0);
  const int64_t m = 2 * s.n, pk = m * (m + 1);
  const std::vector<double> D = random_hermitian(m, 21), c = fit_test::random_vector(s.nfit, 4);
  std::vector<double> g(3 * s.N, 0.0);
  intd_coulomb_fit_gradient_spinor(D.data(), c.data(), s.bas, s.fit, g.data(), 1, 0.0);
  for (int x = 0; x < 3 * s.N; ++x) {
    const double d = difference(s.mol->xyz, x, [&] {
      std::vector<double> J(pk, 0.0);
      intd_coulomb_from_fit_spinor(s.bas, s.fit, J.data(), c.data(), 1, 0.0);
      return vec_trace_product_hermitian(D.data(), J.data(), static_cast<int32_t>(m));
    });
    EXPECT_NEAR(g[x], d, 1e-7 * (1 + std::fabs(d))) << x;
  }
}

}  // namespace
}  // namespace kelvane
