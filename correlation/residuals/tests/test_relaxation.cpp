// Orbital relaxation of correlated densities on water STO-3G Hartree-Fock
// orbitals with a random Lagrangian: the response solution against the
// dense orbital-Hessian equations built from the full integral tensor, the
// canonical solver against the fixed local sequence, and the limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "correlation/residuals/relaxation.h"
#include "correlation/tests/transform_test_support.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;
using gradient_test::get;
using gradient_test::put;
using testing_support::printed;

constexpr int kNocc = 5;

struct Water {
  gradient_test::System s;
  int N = 0, Nv = 0;
  int64_t np = 0;
  Vec C, e, L;  // L(p,q) = sum_mu W(mu,p) C(mu,q)
};

void declare(const char* name, int64_t doubles) { rec_allocate(name, 8 * doubles); }

int count_lines(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// SCF, the work records of the relaxation and a random Lagrangian (scale:
// its size; 0 gives a zero Lagrangian).
Water setup(double scale, uint32_t seed = 3) {
  Water w;
  w.s.load(gradient_test::water());
  w.s.scf(kNocc, kNocc, 1);
  w.N = w.s.n;
  w.Nv = w.N - kNocc;
  w.np = w.s.np;
  const int64_t NN = int64_t{w.N} * w.N;
  declare("ci.Wno", NN);
  declare("ci.Wvo", 3 * NN);
  declare("ci.Xvo", 2 * NN);
  for (const char* name : {"ci.D0nn", "ci.D1nn", "ci.F1nn"}) declare(name, w.np);
  declare("ci.Doo", kNocc * kNocc);
  declare("ci.Dvv", int64_t{w.Nv} * w.Nv);
  declare("ci.do", kNocc);
  declare("ci.dv", w.Nv);
  declare("ci.eo", kNocc);
  declare("ci.ev", w.Nv);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Vec W(static_cast<size_t>(NN));
  for (double& x : W) x = scale * u(rng);
  put("ci.Wno", W);
  w.C = get("Ca", NN);
  w.e = get("ea", w.N);
  put("ci.eo", Vec(w.e.begin(), w.e.begin() + kNocc));
  put("ci.ev", Vec(w.e.begin() + kNocc, w.e.end()));
  put("ci.do", Vec(kNocc, 0.0));
  put("ci.dv", Vec(w.Nv, 0.0));
  w.L.assign(static_cast<size_t>(NN), 0.0);
  for (int q = 0; q < w.N; ++q)
    for (int p = 0; p < w.N; ++p)
      for (int m = 0; m < w.N; ++m) w.L[p + w.N * q] += W[m + w.N * p] * w.C[m + w.N * q];
  return w;
}

// Density blocks from the Lagrangian, as the driver forms them for the
// methods with diagonal densities only.
void density_blocks(const Water& w, double threshold = 1e-8) {
  cc_density_block_from_lagrangian("ci.Doo", "ci.Wno", "Ca", "ci.do", "ci.eo", 1.0, threshold,
                                   w.N, kNocc, 0);
  cc_density_block_from_lagrangian("ci.Dvv", "ci.Wno", "Ca", "ci.dv", "ci.ev", 1.0, threshold,
                                   w.N, w.Nv, kNocc);
}

std::string relax(const Water& w, int Nc, int reference, int limit, double threshold) {
  return printed([&] {
    cc_orbital_relaxation("D", "W", "ci.Doo", "ci.Dvv", "ea", "ci.Xvo", "ci.Wvo", "ci.Wno", "Ca",
                          "ci.D0nn", "ci.D1nn", "ci.F1nn", "VNNNN", w.N, Nc, kNocc - Nc, w.Nv,
                          reference, limit, threshold);
  });
}

// A random symmetric n x n block (correlation density block).
Vec random_symmetric(int n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-0.05, 0.05);
  Vec B(static_cast<size_t>(n) * n);
  for (int q = 0; q < n; ++q)
    for (int p = 0; p <= q; ++p) B[p + n * q] = B[q + n * p] = u(rng);
  return B;
}

// MO integrals (pq|rs) over the orbitals.
Vec mo_integrals(const Water& w) {
  return transform_test::mixed_integrals(transform_test::dense_integrals("VNNNN", w.N), w.C, w.N, w.N);
}

double max_diff(const Vec& a, const Vec& b) {
  double m = 0.0;
  for (size_t k = 0; k < a.size(); ++k) m = std::max(m, std::fabs(a[k] - b[k]));
  return m;
}

// The response x of the canonical solver satisfies the dense equations
// (e_a - e_i) x(a,i) + sum_bj [4(ai|bj) - (ab|ij) - (aj|ib)] x(b,j) = Z(a,i),
// Z = (L(a,i) - L(i,a))/2 - [C_v^T G(C P C^T) C_o](a,i), P the unrelaxed
// density (here with a frozen core: the core-occupied block from L).
TEST(Relaxation, ResponseSolvesTheDenseOrbitalHessianEquations) {
  Water w = setup(0.1);
  const int N = w.N, Nv = w.Nv, Nc = 1, No = kNocc - Nc;
  const Vec doo = random_symmetric(No, 9), dvv = random_symmetric(Nv, 90);
  put("ci.Doo", doo);
  put("ci.Dvv", dvv);
  const std::string out = relax(w, Nc, 1, 50, 1e-11);
  EXPECT_EQ(out.rfind("\n HF Response Contributions:\n", 0), 0u) << out;
  EXPECT_EQ(count_lines(out, "not converged"), 0) << out;
  const Vec x = get("ci.Xvo", int64_t{Nv} * kNocc);
  const Vec g = mo_integrals(w);
  auto I = [&](int p, int q, int r, int s) { return g[((int64_t(p) * N + q) * N + r) * N + s]; };
  // The unrelaxed MO density P and its two-electron operator in the MO basis.
  Vec P(int64_t{N} * N, 0.0);
  for (int q = 0; q < No; ++q)
    for (int p = 0; p < No; ++p) P[(Nc + p) + N * (Nc + q)] = doo[p + No * q];
  for (int q = 0; q < Nv; ++q)
    for (int p = 0; p < Nv; ++p) P[(kNocc + p) + N * (kNocc + q)] = dvv[p + Nv * q];
  for (int c = 0; c < Nc; ++c)
    for (int j = Nc; j < kNocc; ++j)
      P[c + N * j] = P[j + N * c] = (w.L[c + N * j] + w.L[j + N * c]) / (2.0 * (w.e[j] - w.e[c]));
  for (int i = 0; i < kNocc; ++i)
    for (int a = 0; a < Nv; ++a) {
      const int A = kNocc + a;
      double gz = 0.0, ax = (w.e[A] - w.e[i]) * x[a + Nv * i];
      for (int r = 0; r < N; ++r)
        for (int s = 0; s < N; ++s) gz += (2.0 * I(A, i, r, s) - I(A, r, i, s)) * P[r + N * s];
      for (int j = 0; j < kNocc; ++j)
        for (int b = 0; b < Nv; ++b) {
          const int B = kNocc + b;
          ax += (4.0 * I(A, i, B, j) - I(A, B, i, j) - I(A, j, i, B)) * x[b + Nv * j];
        }
      const double z = 0.5 * (w.L[A + N * i] - w.L[i + N * A]) - gz;
      EXPECT_NEAR(ax, z, 1e-9) << a << " " << i;
    }
}

// With canonical orbitals, no frozen core and the density blocks that the
// local sequence forms itself, the canonical solver and the local sequence
// of Z-vector steps give the same relaxed densities.
TEST(Relaxation, CanonicalAndLocalSequencesAgree) {
  Water w = setup(0.1);
  density_blocks(w);
  relax(w, 0, 1, 60, 1e-12);
  const Vec D = get("D", w.np), W = get("W", w.np), D0 = get("ci.D0nn", w.np), D1 = get("ci.D1nn", w.np);
  // D1nn is exactly half of D with the reference density included.
  for (int64_t k = 0; k < w.np; ++k) EXPECT_EQ(D1[k], 0.5 * D[k]);
  put("D", Vec(w.np, 0.0));
  const std::string out = printed([&] {
    cc_orbital_relaxation_local("D", "W", "ci.Wno", "Ca", "ea", "ci.Wvo", "ci.Xvo", "VNNNN",
                                "ci.D0nn", "ci.D1nn", "ci.F1nn", w.N, kNocc, 60, 1e-12);
  });
  EXPECT_GT(count_lines(out, " it. "), 1) << out;
  EXPECT_LT(max_diff(get("D", w.np), D), 1e-9);
  EXPECT_LT(max_diff(get("W", w.np), W), 1e-9);
  EXPECT_LT(max_diff(get("ci.D0nn", w.np), D0), 1e-12);
  EXPECT_LT(max_diff(get("ci.D1nn", w.np), D1), 1e-9);
}

// Limit 0: no iteration line, the outputs still written and the response
// zero; an unconverged solve prints its lines, one more saying so, and
// keeps the last solution; a zero right-hand side gives a zero response.
TEST(Relaxation, LimitsAndZeroRightHandSide) {
  Water w = setup(0.1);
  density_blocks(w);
  put("D", Vec(w.np, 5.0));
  put("W", Vec(w.np, 5.0));
  std::string out = relax(w, 0, 0, 0, 1e-10);
  EXPECT_EQ(count_lines(out, "iter."), 0) << out;
  EXPECT_EQ(count_lines(out, "not converged"), 0) << out;
  EXPECT_NE(get("D", w.np)[0], 5.0);
  EXPECT_NE(get("W", w.np)[0], 5.0);
  EXPECT_EQ(get("ci.Xvo", int64_t{w.Nv} * kNocc), Vec(int64_t{w.Nv} * kNocc, 0.0));

  out = relax(w, 0, 0, 2, 1e-14);
  EXPECT_EQ(count_lines(out, " iter. "), 2) << out;
  EXPECT_EQ(count_lines(out, "orbital response not converged in 2 iterations"), 1) << out;
  const Vec x2 = get("ci.Xvo", int64_t{w.Nv} * kNocc);
  EXPECT_GT(std::fabs(x2[0]), 0.0);

  // Zero Lagrangian and density blocks.
  put("ci.Wno", Vec(int64_t{w.N} * w.N, 0.0));
  put("ci.Doo", Vec(kNocc * kNocc, 0.0));
  put("ci.Dvv", Vec(w.Nv * w.Nv, 0.0));
  out = relax(w, 0, 1, 10, 1e-10);
  EXPECT_NE(out.find(" iter.  0: g = 0.00000000\n"), std::string::npos) << out;
  EXPECT_EQ(count_lines(out, " iter. "), 1) << out;
  for (double v : get("ci.Xvo", int64_t{w.Nv} * kNocc)) EXPECT_EQ(v, 0.0);

  put("ci.Wvo", Vec(3 * int64_t{w.N} * w.N, 0.0));
  out = printed([&] {
    ten_solve_zvector_cg("VNNNN", "ci.F1nn", "ci.D1nn", "Ca", "ea", "ci.Xvo", "ci.Wvo", "tmp.Zvo",
                         w.N, kNocc, 10, 1e-10);
  });
  EXPECT_EQ(count_lines(out, " it. "), 1) << out;
  for (double v : get("ci.Xvo", int64_t{w.Nv} * kNocc)) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(rec_exists("tmp.Zvo"), 0);
}

TEST(Relaxation, UnconvergedZVectorSolveSaysSoAndKeepsItsIterate) {
  Water w = setup(0.1);
  put("D", Vec(w.np, 0.0));
  ten_relax_lagrangian_blocks("D", "W", "ci.Wno", "Ca", "ci.Wvo", "ea", w.N, kNocc);
  std::string out = printed([&] {
    ten_solve_zvector_cg("VNNNN", "ci.F1nn", "ci.D1nn", "Ca", "ea", "ci.Xvo", "ci.Wvo", "tmp.Zvo",
                         w.N, kNocc, 1, 1e-14);
  });
  EXPECT_EQ(count_lines(out, " it. "), 1) << out;
  EXPECT_EQ(count_lines(out, "Z-vector equations not converged in 1 iterations"), 1) << out;
  // One step from zero along the preconditioned right-hand side.
  const Vec x = get("ci.Xvo", int64_t{w.Nv} * kNocc);
  EXPECT_GT(std::fabs(x[0]) + std::fabs(x[1]), 0.0);
  out = printed([&] {
    ten_solve_zvector_cg("VNNNN", "ci.F1nn", "ci.D1nn", "Ca", "ea", "ci.Xvo", "ci.Wvo", "tmp.Zvo",
                         w.N, kNocc, 0, 1e-14);
  });
  EXPECT_EQ(out, "");
  for (double v : get("ci.Xvo", int64_t{w.Nv} * kNocc)) EXPECT_EQ(v, 0.0);
}

// The open-shell relaxation with two equal spins (each with half the
// density blocks) gives the closed-shell densities: D = Da + Db, W, and per
// spin D1nn_s = D_s = D/2 and the occupied D0nn.
TEST(Relaxation, OpenShellWithEqualSpinsIsTheClosedShell) {
  Water w = setup(0.1);
  const int N = w.N, Nv = w.Nv, Nc = 1, No = kNocc - Nc;
  const int64_t NN = int64_t{N} * N;
  const Vec doo = random_symmetric(No, 5), dvv = random_symmetric(Nv, 50);
  put("ci.Doo", doo);
  put("ci.Dvv", dvv);
  relax(w, Nc, 1, 60, 1e-12);
  const Vec D = get("D", w.np), W = get("W", w.np), D0 = get("ci.D0nn", w.np);
  Vec half_oo = doo, half_vv = dvv;
  for (double& x : half_oo) x *= 0.5;
  for (double& x : half_vv) x *= 0.5;
  for (const char* name : {"ci.Dooa", "ci.Doob"}) declare(name, No * No), put(name, half_oo);
  for (const char* name : {"ci.Dvva", "ci.Dvvb"}) declare(name, Nv * Nv), put(name, half_vv);
  for (const char* name : {"ci.Xvoa", "ci.Xvob"}) declare(name, 2 * int64_t{Nv} * kNocc);
  for (const char* name : {"ci.Wvoa", "ci.Wvob"}) declare(name, 3 * int64_t{Nv} * kNocc);
  for (const char* name : {"ci.Wnoa", "ci.Wnob"}) declare(name, NN), put(name, get("ci.Wno", NN));
  for (const char* name : {"ci.D0nna", "ci.D0nnb", "ci.D1nna", "ci.D1nnb", "ci.F1nna", "ci.F1nnb",
                           "ci.Wnna", "ci.Wnnb"})
    declare(name, w.np);
  put("Cb", w.C);
  put("eb", w.e);
  const std::string out = printed([&] {
    cc_orbital_relaxation_open("Da", "Db", "D", "ci.Wnna", "ci.Wnnb", "W", "ci.Dooa", "ci.Doob",
                               "ci.Dvva", "ci.Dvvb", "ea", "eb", "ci.Xvoa", "ci.Xvob", "ci.Wvoa",
                               "ci.Wvob", "ci.Wnoa", "ci.Wnob", "Ca", "Cb", "ci.D0nna", "ci.D0nnb",
                               "ci.D1nna", "ci.D1nnb", "ci.F1nna", "ci.F1nnb", "VNNNN", N, Nc, No,
                               No, Nv, Nv, 60, 1e-12);
  });
  EXPECT_EQ(out.rfind("\n HF Response Contributions:\n", 0), 0u) << out;
  EXPECT_EQ(count_lines(out, "not converged"), 0) << out;
  EXPECT_LT(max_diff(get("D", w.np), D), 1e-9);
  EXPECT_LT(max_diff(get("W", w.np), W), 1e-9);
  Vec half = D;
  for (double& x : half) x *= 0.5;
  for (const char* name : {"Da", "Db", "ci.D1nna", "ci.D1nnb"}) EXPECT_LT(max_diff(get(name, w.np), half), 1e-9) << name;
  for (const char* name : {"ci.D0nna", "ci.D0nnb"}) EXPECT_LT(max_diff(get(name, w.np), D0), 1e-12) << name;
}

// CIS0 densities: the transition-type density is traceless in the overlap
// metric and D1nn = D/2 + D0nn/2 with D0nn the occupied density; a zero
// block gives zero D and W.
TEST(Relaxation, Cis0ResponseDensities) {
  Water w = setup(0.1);
  const int N = w.N, Nv = w.Nv, Nc = 1, No = kNocc - Nc;
  declare("ci.Dvo", int64_t{Nv} * No);
  auto run = [&](const Vec& E) {
    put("ci.Dvo", E);
    cc_cis0_response_densities("D", "W", "ci.Dvo", "Ca", "ci.D0nn", "ci.D1nn", "Fa", "ci.F1nn", "VNNNN", N, Nc, No);
  };
  run(Vec(int64_t{Nv} * No, 0.0));
  const Vec D0 = get("ci.D0nn", w.np);
  EXPECT_EQ(max_diff(get("D", w.np), Vec(w.np, 0.0)), 0.0);
  EXPECT_EQ(max_diff(get("W", w.np), Vec(w.np, 0.0)), 0.0);
  Vec half = D0;
  for (double& x : half) x *= 0.5;
  EXPECT_LT(max_diff(get("ci.D1nn", w.np), half), 1e-15);
  const Vec r = random_symmetric(std::max(Nv, No), 4);
  run(Vec(r.begin(), r.begin() + int64_t{Nv} * No));  // any values
  const Vec D = get("D", w.np), S = get("S", w.np), D1 = get("ci.D1nn", w.np);
  double trace = 0.0, trace_occ = 0.0;
  for (int i = 0, e = 0; i < N; ++i)
    for (int j = 0; j <= i; ++j, ++e) {
      const double f = i == j ? 1.0 : 2.0;
      trace += f * D[e] * S[e];
      trace_occ += f * D0[e] * S[e];
      EXPECT_NEAR(D1[e], 0.5 * D[e] + 0.5 * D0[e], 1e-14);
    }
  EXPECT_GT(max_diff(D, Vec(w.np, 0.0)), 1e-3);
  EXPECT_NEAR(trace, 0.0, 1e-12);
  EXPECT_NEAR(trace_occ, kNocc, 1e-10);
}

// Density blocks from the Lagrangian: antisymmetric part over the energy
// differences, the diagonal densities on the diagonal, and zeros for pairs
// whose energy difference is not above the threshold.
TEST(Relaxation, DensityBlockFromLagrangian) {
  Water w = setup(0.1);
  const Vec d = {0.1, 0.2, 0.3, 0.4, 0.5};
  put("ci.do", d);
  cc_density_block_from_lagrangian("ci.Doo", "ci.Wno", "Ca", "ci.do", "ci.eo", 0.5, 1e-8, w.N,
                                   kNocc, 0);
  Vec B = get("ci.Doo", kNocc * kNocc);
  for (int j = 0; j < kNocc; ++j) {
    EXPECT_EQ(B[j + kNocc * j], d[j]);
    for (int k = 0; k < j; ++k) {
      const double want = 0.5 * (-0.5 * (w.L[j + w.N * k] - w.L[k + w.N * j]) / (w.e[k] - w.e[j]));
      EXPECT_NEAR(B[k + kNocc * j], want, 1e-13);
      EXPECT_EQ(B[j + kNocc * k], B[k + kNocc * j]);
    }
  }
  cc_density_block_from_lagrangian("ci.Doo", "ci.Wno", "Ca", "ci.do", "ci.eo", 1.0, 1e3, w.N,
                                   kNocc, 0);
  B = get("ci.Doo", kNocc * kNocc);
  for (int j = 0; j < kNocc; ++j)
    for (int k = 0; k < kNocc; ++k) EXPECT_EQ(B[k + kNocc * j], k == j ? d[j] : 0.0);
}

}  // namespace
}  // namespace kelvane
