// The closed-shell doubles residual against the connected spin-orbital
// coupled-cluster doubles equations on random integrals and amplitudes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "correlation/doubles.h"
#include "correlation/doubles_records.h"
#include "correlation/tests/doubles_test_support.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

struct Model {
  int32_t no, nv, n;
  std::vector<double> eri;  // (pq|rs) over n spatial orbitals
  std::vector<double> e;
  double g(int p, int q, int r, int s) const { return eri[((int64_t{p} * n + q) * n + r) * n + s]; }
};

Model random_model(int32_t no, int32_t nv, unsigned seed) {
  Model m{no, nv, no + nv, {}, {}};
  const int n = m.n;
  m.eri = doubles_random_eri(n, seed);
  for (int p = 0; p < n; ++p) m.e.push_back(p < no ? -1.0 + 0.1 * p : 0.5 + 0.2 * (p - no));
  return m;
}

ClosedDoublesIntegrals closed_integrals(const Model& m) {
  const int no = m.no, nv = m.nv, ov = no * nv;
  ClosedDoublesIntegrals I;
  I.no = no;
  I.nv = nv;
  I.K.resize(ov * ov);
  I.J.resize(ov * ov);
  I.O.resize(no * no * no * no);
  for (int i = 0; i < no; ++i)
    for (int a = 0; a < nv; ++a)
      for (int j = 0; j < no; ++j)
        for (int b = 0; b < nv; ++b) {
          I.K[(i * nv + a) * ov + j * nv + b] = m.g(i, no + a, j, no + b);
          I.J[(i * nv + a) * ov + j * nv + b] = m.g(i, j, no + b, no + a);
        }
  for (int p = 0; p < no; ++p)
    for (int q = 0; q < no; ++q)
      for (int r = 0; r < no; ++r)
        for (int s = 0; s < no; ++s) I.O[((p * no + q) * no + r) * no + s] = m.g(p, q, r, s);
  return I;
}

// Spin orbital P: spatial P/2, spin P%2; occupied 0 .. 2no-1, virtual after.
struct SpinOrbital {
  const Model& m;
  const std::vector<double>& t;
  int sp(int P) const { return P < 2 * m.no ? P / 2 : m.no + (P - 2 * m.no) / 2; }
  double anti(int p, int q, int r, int s) const {  // <pq||rs>
    double v = 0;
    if (p % 2 == r % 2 && q % 2 == s % 2) v += m.g(sp(p), sp(r), sp(q), sp(s));
    if (p % 2 == s % 2 && q % 2 == r % 2) v -= m.g(sp(p), sp(s), sp(q), sp(r));
    return v;
  }
  double amp(int i, int j, int a, int b) const {  // t_ij^ab, a and b virtual spin orbitals (0-based)
    const int no = m.no, nv = m.nv;
    const int I = i / 2, J = j / 2, A = a / 2, B = b / 2;
    auto at = [&](int x, int y, int z, int w) { return t[((x * no + y) * nv + z) * nv + w]; };
    double v = 0;
    if (i % 2 == a % 2 && j % 2 == b % 2) v += at(I, J, A, B);
    if (i % 2 == b % 2 && j % 2 == a % 2) v -= at(I, J, B, A);
    return v;
  }
};

// A pair-symmetric random amplitude array t(i,j,a,b) = t(j,i,b,a).
std::vector<double> pair_symmetric_amplitudes(int32_t no, int32_t nv, unsigned seed) {
  const int64_t nt = int64_t{no} * no * nv * nv;
  auto at = [&](int i, int j, int a, int b) { return ((int64_t{i} * no + j) * nv + a) * nv + b; };
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-0.2, 0.2);
  std::vector<double> r(nt), t(nt);
  for (auto& x : r) x = u(rng);
  for (int i = 0; i < no; ++i)
    for (int j = 0; j < no; ++j)
      for (int a = 0; a < nv; ++a)
        for (int b = 0; b < nv; ++b) t[at(i, j, a, b)] = r[at(i, j, a, b)] + r[at(j, i, b, a)];
  return t;
}

TEST(DoublesCcd, ClosedResidualEqualsSpinOrbitalEquations) {
  const int32_t no = 2, nv = 3;
  const Model m = random_model(no, nv, 7);
  const int64_t nt = int64_t{no} * no * nv * nv;
  auto at = [&](int i, int j, int a, int b) { return ((int64_t{i} * no + j) * nv + a) * nv + b; };
  const std::vector<double> t = pair_symmetric_amplitudes(no, nv, 11);

  const ClosedDoublesIntegrals I = closed_integrals(m);
  std::vector<double> V(nt, 0.0), G(nt), R(nt);
  for (int i = 0; i < no; ++i)
    for (int j = 0; j < no; ++j)
      for (int a = 0; a < nv; ++a)
        for (int b = 0; b < nv; ++b) {
          for (int e = 0; e < nv; ++e)
            for (int f = 0; f < nv; ++f) V[at(i, j, a, b)] += t[at(i, j, e, f)] * m.g(no + a, no + e, no + b, no + f);
          R[at(i, j, a, b)] = m.g(i, no + a, j, no + b);
        }
  corr_ccd_closed_residual(G.data(), t.data(), V.data(), I, m.e.data(), m.e.data() + no, 1);

  const SpinOrbital so{m, t};
  const int O = 2 * no, Vn = 2 * nv;
  auto A = [&](int p, int q, int r2, int s) { return so.anti(p, q, r2, s); };
  // occupied spin orbitals 0..O-1, virtual O..O+Vn-1; amp takes virtual offsets
  auto T = [&](int i, int j, int a, int b) { return so.amp(i, j, a - O, b - O); };
  auto eps = [&](int P) { return m.e[so.sp(P)]; };
  auto Fae = [&](int a, int e) {
    double s = 0;
    for (int mm = 0; mm < O; ++mm)
      for (int n = 0; n < O; ++n)
        for (int f = O; f < O + Vn; ++f) s -= 0.5 * T(mm, n, a, f) * A(mm, n, e, f);
    return s;
  };
  auto Fmi = [&](int mm, int i) {
    double s = 0;
    for (int n = 0; n < O; ++n)
      for (int e = O; e < O + Vn; ++e)
        for (int f = O; f < O + Vn; ++f) s += 0.5 * T(i, n, e, f) * A(mm, n, e, f);
    return s;
  };
  auto Wmnij = [&](int mm, int n, int i, int j) {
    double s = A(mm, n, i, j);
    for (int e = O; e < O + Vn; ++e)
      for (int f = O; f < O + Vn; ++f) s += 0.25 * T(i, j, e, f) * A(mm, n, e, f);
    return s;
  };
  auto Wabef = [&](int a, int b, int e, int f) {
    double s = A(a, b, e, f);
    for (int mm = 0; mm < O; ++mm)
      for (int n = 0; n < O; ++n) s += 0.25 * T(mm, n, a, b) * A(mm, n, e, f);
    return s;
  };
  auto Wmbej = [&](int mm, int b, int e, int j) {
    double s = A(mm, b, e, j);
    for (int n = 0; n < O; ++n)
      for (int f = O; f < O + Vn; ++f) s -= 0.5 * T(j, n, f, b) * A(mm, n, e, f);
    return s;
  };
  auto ring = [&](int i, int j, int a, int b) {
    double s = 0;
    for (int mm = 0; mm < O; ++mm)
      for (int e = O; e < O + Vn; ++e) s += T(i, mm, a, e) * Wmbej(mm, b, e, j);
    return s;
  };
  double max_diff = 0;
  for (int i = 0; i < no; ++i)
    for (int j = 0; j < no; ++j)
      for (int a = 0; a < nv; ++a)
        for (int b = 0; b < nv; ++b) {
          const int si = 2 * i, sj = 2 * j + 1, sa = O + 2 * a, sb = O + 2 * b + 1;
          double res = A(si, sj, sa, sb) + (eps(sa) + eps(sb) - eps(si) - eps(sj)) * T(si, sj, sa, sb);
          for (int e = O; e < O + Vn; ++e) res += T(si, sj, sa, e) * Fae(sb, e) - T(si, sj, sb, e) * Fae(sa, e);
          for (int mm = 0; mm < O; ++mm) res -= T(si, mm, sa, sb) * Fmi(mm, sj) - T(sj, mm, sa, sb) * Fmi(mm, si);
          for (int mm = 0; mm < O; ++mm)
            for (int n = 0; n < O; ++n) res += 0.5 * T(mm, n, sa, sb) * Wmnij(mm, n, si, sj);
          for (int e = O; e < O + Vn; ++e)
            for (int f = O; f < O + Vn; ++f) res += 0.5 * T(si, sj, e, f) * Wabef(sa, sb, e, f);
          res += ring(si, sj, sa, sb) - ring(sj, si, sa, sb) - ring(si, sj, sb, sa) + ring(sj, si, sb, sa);
          max_diff = std::max(max_diff, std::fabs(res - G[at(i, j, a, b)]));
        }
  EXPECT_LT(max_diff, 1e-12);

  // The closed-shell dot 2 s + o is the spin-orbital energy 1/4 <ij||ab> t.
  double s = 0, o = 0, E = 0;
  corr_doubles_dots(R.data(), t.data(), no, nv, &s, &o);
  for (int i = 0; i < O; ++i)
    for (int j = 0; j < O; ++j)
      for (int a = O; a < O + Vn; ++a)
        for (int b = O; b < O + Vn; ++b) E += 0.25 * A(i, j, a, b) * T(i, j, a, b);
  EXPECT_NEAR(2 * s + o, E, 1e-13);
}

// The CI residual is affine in t; the coupled-cluster part beyond it is
// quadratic: Q(s t) = s^2 Q(t).
TEST(DoublesCcd, QuadraticTermsScaleAsSquare) {
  const int32_t no = 3, nv = 2;
  const Model m = random_model(no, nv, 3);
  const int64_t nt = int64_t{no} * no * nv * nv;
  const ClosedDoublesIntegrals I = closed_integrals(m);
  const std::vector<double> t = pair_symmetric_amplitudes(no, nv, 5);
  std::vector<double> zero(nt, 0.0);
  auto quadratic_part = [&](double scale) {
    std::vector<double> ts(nt), Gc(nt), Gi(nt), Q(nt);
    for (int64_t p = 0; p < nt; ++p) ts[p] = scale * t[p];
    corr_ccd_closed_residual(Gc.data(), ts.data(), zero.data(), I, m.e.data(), m.e.data() + no, 1);
    corr_ccd_closed_residual(Gi.data(), ts.data(), zero.data(), I, m.e.data(), m.e.data() + no, 0);
    for (int64_t p = 0; p < nt; ++p) Q[p] = Gc[p] - Gi[p];
    return Q;
  };
  const std::vector<double> q1 = quadratic_part(1.0), q3 = quadratic_part(3.0);
  double norm = 0;
  for (int64_t p = 0; p < nt; ++p) {
    EXPECT_NEAR(q3[p], 9.0 * q1[p], 1e-12);
    norm += q1[p] * q1[p];
  }
  EXPECT_GT(norm, 1e-6);
  // The CI residual is affine: G(2t) - G(t) = G(t) - G(0).
  std::vector<double> g0(nt), g1(nt), g2(nt), t2(nt);
  for (int64_t p = 0; p < nt; ++p) t2[p] = 2 * t[p];
  corr_ccd_closed_residual(g0.data(), zero.data(), zero.data(), I, m.e.data(), m.e.data() + no, 0);
  corr_ccd_closed_residual(g1.data(), t.data(), zero.data(), I, m.e.data(), m.e.data() + no, 0);
  corr_ccd_closed_residual(g2.data(), t2.data(), zero.data(), I, m.e.data(), m.e.data() + no, 0);
  for (int64_t p = 0; p < nt; ++p) EXPECT_NEAR(g2[p] - g1[p], g1[p] - g0[p], 1e-12);
}

double closed_dot(const std::vector<double>& x, const std::vector<double>& y, int32_t no, int32_t nv) {
  double s = 0, o = 0;
  corr_doubles_dots(x.data(), y.data(), no, nv, &s, &o);
  return 2 * s + o;
}

// The CI doubles matrix is symmetric in the closed-shell metric, so the
// converged amplitudes make the energy stationary: <x|A y> = <y|A x> with
// A y = G(y) - G(0), ladder included.
TEST(DoublesCcd, CiDoublesMatrixIsSymmetric) {
  const int32_t no = 2, nv = 3;
  const Model m = random_model(no, nv, 13);
  const ClosedDoublesIntegrals I = closed_integrals(m);
  const int64_t nt = int64_t{no} * no * nv * nv;
  auto at = [&](int i, int j, int a, int b) { return ((int64_t{i} * no + j) * nv + a) * nv + b; };
  auto apply = [&](const std::vector<double>& t) {
    std::vector<double> V(nt, 0.0), G(nt), G0(nt), zero(nt, 0.0);
    for (int i = 0; i < no; ++i)
      for (int j = 0; j < no; ++j)
        for (int a = 0; a < nv; ++a)
          for (int b = 0; b < nv; ++b)
            for (int e = 0; e < nv; ++e)
              for (int f = 0; f < nv; ++f)
                V[at(i, j, a, b)] += t[at(i, j, e, f)] * m.g(no + a, no + e, no + b, no + f);
    corr_ccd_closed_residual(G.data(), t.data(), V.data(), I, m.e.data(), m.e.data() + no, 0);
    corr_ccd_closed_residual(G0.data(), zero.data(), zero.data(), I, m.e.data(), m.e.data() + no, 0);
    for (int64_t p = 0; p < nt; ++p) G[p] -= G0[p];
    return G;
  };
  const std::vector<double> x = pair_symmetric_amplitudes(no, nv, 1), y = pair_symmetric_amplitudes(no, nv, 2);
  const double xy = closed_dot(x, apply(y), no, nv), yx = closed_dot(y, apply(x), no, nv);
  EXPECT_GT(std::fabs(xy), 1e-3);
  EXPECT_NEAR(xy, yx, 1e-12);
}

// The CI energy at fixed amplitudes is linear in each integral class: its
// value with one class alone equals the contraction with that class's
// density (twice the Fock diagonal for one spin's density blocks).
TEST(DoublesCcd, CidDensitiesAreTheIntegralDerivatives) {
  const int32_t no = 3, nv = 2;
  const Model m = random_model(no, nv, 17);
  const ClosedDoublesIntegrals full = closed_integrals(m);
  const std::vector<double> t = pair_symmetric_amplitudes(no, nv, 4);
  const int64_t nt = int64_t{no} * no * nv * nv;
  const double c0sq = 0.8;
  ClosedDoublesDensities d;
  corr_cid_closed_densities(&d, t.data(), c0sq, no, nv);
  auto dot = [](const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0;
    for (size_t k = 0; k < a.size(); ++k) s += a[k] * b[k];
    return s;
  };
  enum Class { kK, kJ, kO, kFock };
  for (Class c : {kK, kJ, kO, kFock}) {
    ClosedDoublesIntegrals I = full;
    std::vector<double> e(m.n, 0.0), zero(nt, 0.0), G(nt), R(nt, 0.0);
    if (c != kK) std::fill(I.K.begin(), I.K.end(), 0.0);
    if (c != kJ) std::fill(I.J.begin(), I.J.end(), 0.0);
    if (c != kO) std::fill(I.O.begin(), I.O.end(), 0.0);
    if (c == kFock) e = m.e;
    corr_ccd_closed_residual(G.data(), t.data(), zero.data(), I, e.data(), e.data() + no, 0);
    corr_ccd_closed_residual(R.data(), zero.data(), zero.data(), I, e.data(), e.data() + no, 0);
    const double energy = c0sq * (closed_dot(t, R, no, nv) + closed_dot(t, G, no, nv));
    double want = 0;
    if (c == kK) want = dot(d.dK, I.K);
    if (c == kJ) want = dot(d.dJ, I.J);
    if (c == kO) want = dot(d.dO, I.O);
    if (c == kFock) {
      for (int i = 0; i < no; ++i) want += 2 * d.Poo[i * no + i] * e[i];
      for (int a = 0; a < nv; ++a) want += 2 * d.Pvv[a * nv + a] * e[no + a];
    }
    EXPECT_GT(std::fabs(energy), 1e-3) << "class " << c;
    EXPECT_NEAR(energy, want, 1e-12) << "class " << c;
  }
  for (int i = 0; i < no; ++i)
    for (int k = 0; k < no; ++k) EXPECT_EQ(d.Poo[i * no + k], d.Poo[k * no + i]);
}

// The closed-shell residual keeps the pair symmetry G(i,j,a,b) = G(j,i,b,a)
// of pair-symmetric amplitudes (coupled-cluster and CI forms), and twice the
// trace of the occupied intermediate is the energy 2 E_aa + E_ab.
TEST(DoublesCcd, ResidualKeepsPairSymmetryAndQooTraceIsTheEnergy) {
  const int32_t no = 3, nv = 3;
  const Model m = random_model(no, nv, 19);
  const ClosedDoublesIntegrals I = closed_integrals(m);
  const int64_t nt = int64_t{no} * no * nv * nv;
  auto at = [&](int i, int j, int a, int b) { return ((int64_t{i} * no + j) * nv + a) * nv + b; };
  const std::vector<double> t = pair_symmetric_amplitudes(no, nv, 8);
  std::vector<double> V(nt, 0.0), G(nt), R(nt);
  for (int i = 0; i < no; ++i)
    for (int j = 0; j < no; ++j)
      for (int a = 0; a < nv; ++a)
        for (int b = 0; b < nv; ++b) {
          R[at(i, j, a, b)] = m.g(i, no + a, j, no + b);
          for (int e = 0; e < nv; ++e)
            for (int f = 0; f < nv; ++f)
              V[at(i, j, a, b)] += t[at(i, j, e, f)] * m.g(no + a, no + e, no + b, no + f);
        }
  for (int quadratic : {1, 0}) {
    corr_ccd_closed_residual(G.data(), t.data(), V.data(), I, m.e.data(), m.e.data() + no, quadratic);
    double norm = 0;
    for (int i = 0; i < no; ++i)
      for (int j = 0; j < no; ++j)
        for (int a = 0; a < nv; ++a)
          for (int b = 0; b < nv; ++b) {
            EXPECT_NEAR(G[at(i, j, a, b)], G[at(j, i, b, a)], 1e-12) << "quadratic " << quadratic;
            norm += G[at(i, j, a, b)] * G[at(i, j, a, b)];
          }
    EXPECT_GT(norm, 1e-4);
  }
  std::vector<double> Qoo(no * no);
  corr_ccd_closed_qoo(Qoo.data(), t.data(), I);
  double trace = 0;
  for (int i = 0; i < no; ++i) trace += Qoo[i * no + i];
  EXPECT_GT(std::fabs(trace), 1e-3);
  EXPECT_NEAR(2 * trace, closed_dot(R, t, no, nv), 1e-12);
}

// DIIS: the first step gives weight 1 to the newest slot (the plain step,
// T and G unchanged) and the slots run 0, 1, 2, 3, 0, 1.
TEST(DoublesCcd, DiisFirstStepIsPlainAndSlotsCycle) {
  scf_test::fresh_store();
  const int32_t no = 2, nv = 2;
  DoublesDiis d;
  corr_doubles_diis_init(&d, no, nv);
  std::vector<int32_t> slots;
  for (int k = 0; k < 6; ++k) {
    std::vector<double> T = pair_symmetric_amplitudes(no, nv, 30 + k), G = pair_symmetric_amplitudes(no, nv, 40 + k);
    const std::vector<double> T0 = T, G0 = G;
    slots.push_back(corr_doubles_diis_extrapolate(&d, T.data(), G.data(), false));
    if (k == 0) {
      EXPECT_DOUBLE_EQ(d.w[0], 1.0);
      for (size_t p = 0; p < T.size(); ++p) {
        EXPECT_NEAR(T[p], T0[p], 1e-15);
        EXPECT_NEAR(G[p], G0[p], 1e-15);
      }
    }
    double sum = 0;
    for (int j = 0; j < d.m; ++j) sum += d.w[j];
    EXPECT_NEAR(sum, 1.0, 1e-12);
  }
  EXPECT_EQ(slots, (std::vector<int32_t>{0, 1, 2, 3, 0, 1}));
  EXPECT_EQ(d.m, 4);
}

// ------------------------------------------------------------ doubles records
// The record kernels run here on one node, where every block is local; the
// runs on two and three processes (also with nodes that hold no block) are
// whole-program checks of the MPI build.

// The model's integral blocks and amplitudes as doubles records; freed in
// reverse order on leaving, also when a check fails.
struct RecordModel {
  const Model& m;
  RecordModel(const Model& model, const std::vector<double>& t, bool coupled) : m(model) {
    scf_test::fresh_store();
    const int no = m.no, nv = m.nv;
    std::vector<double> vovo, vvoo, oooo;
    for (int i = 0; i < no; ++i)
      for (int j = 0; j < no; ++j) {
        for (int b = 0; b < nv; ++b)
          for (int a = 0; a < nv; ++a) {
            vovo.push_back(m.g(no + a, j, no + b, i));
            vvoo.push_back(m.g(no + a, no + b, j, i));
          }
        for (int l = 0; l < no; ++l)
          for (int k = 0; k < no; ++k) oooo.push_back(m.g(k, j, l, i));
      }
    scf_test::declare("etest", m.n);
    scf_test::put("etest", m.e);
    for (const char* name : {"Rvovotest", "Rvvootest", "Ttest", "Gtest", "Xtest"}) {
      corr_doubles_size_record(name, no, nv, 1);
      names.push_back(name);
    }
    corr_doubles_size_record("Roooootest", no, no, 1);
    names.push_back("Roooootest");
    scf_test::put("Rvovotest", vovo);
    scf_test::put("Rvvootest", vvoo);
    scf_test::put("Roooootest", oooo);
    scf_test::put("Ttest", t);
    if (!coupled) return;
    if (run_state.master) {
      scf_test::declare("Qootest", no * no);
      scf_test::declare("Qvvtest", nv * nv);
      names.push_back("Qootest");
      names.push_back("Qvvtest");
    }
    corr_doubles_size_record("Qootesto", no, no, 1);
    corr_doubles_size_record("Qvovopptest", no, nv, 1);
    corr_doubles_size_record("Qvovoptest", no, nv, 1);
    for (const char* name : {"Qootesto", "Qvovopptest", "Qvovoptest"}) names.push_back(name);
  }
  ~RecordModel() {
    for (auto it = names.rbegin(); it != names.rend(); ++it) rec_free(*it);
    rec_free("etest");
  }
  // G := R + D T + the linear terms but the particle-particle ladder, and
  // with `coupled` the quadratic terms.
  void residual(bool coupled) const {
    const int no = m.no, nv = m.nv;
    corr_doubles_record_axpby("Gtest", "Rvovotest", 0.0, 1.0, 0, 0, no, nv, 0);
    corr_doubles_apply_denominator("Gtest", "Ttest", "etest", 1.0, 1.0, 0, no, nv, 1);
    corr_doubles_ladder_occupied("Gtest", "Ttest", "Roooootest", no, nv);
    corr_doubles_ring("Gtest", "Ttest", "Rvvootest", "Rvovotest", no, nv);
    if (!coupled) return;
    corr_ccd_build_q_oooo("Qootesto", "Rvovotest", "Ttest", no, nv);
    corr_ccd_build_q_vovo("Rvovotest", "Ttest", "Qvovopptest", "Qvovoptest", "Qootest", "Qvvtest", no, nv);
    corr_ccd_add_q_oooo("Gtest", "Ttest", "Qootesto", no, nv);
    corr_ccd_add_q_vovo("Gtest", "Ttest", "Qvovopptest", "Qvovoptest", "Qootest", "Qvvtest", no, nv);
  }
  std::vector<const char*> names;
};

// The record residual against the in-memory one: the CI residual, and the
// coupled-cluster residual with the unlinked product E(T) T, 2 tr Qoo being
// the correlation energy of T; the residual keeps the pair symmetry, and so
// do the amplitudes after the update T - G / D. One occupied orbital is the
// smallest case of the occupied ladder, (00|00) T.
TEST(DoublesRecords, ResidualMatchesInMemoryResidual) {
  struct Case {
    int32_t no, nv;
    bool coupled;
  };
  for (const Case c : {Case{3, 4, false}, Case{3, 4, true}, Case{1, 3, false}, Case{1, 3, true}, Case{2, 5, true}}) {
    SCOPED_TRACE(testing::Message() << "no=" << c.no << " nv=" << c.nv << " coupled=" << c.coupled);
    const int32_t no = c.no, nv = c.nv;
    const int64_t nt = int64_t{no} * no * nv * nv;
    const Model m = random_model(no, nv, 23 + no);
    const std::vector<double> t = pair_symmetric_amplitudes(no, nv, 29 + nv), zero(nt, 0.0);
    const RecordModel r(m, t, c.coupled);
    r.residual(c.coupled);
    const ClosedDoublesIntegrals I = closed_integrals(m);
    std::vector<double> G(nt), R = scf_test::get("Rvovotest", nt);
    corr_ccd_closed_residual(G.data(), t.data(), zero.data(), I, m.e.data(), m.e.data() + no, c.coupled ? 1 : 0);
    const double Ec = closed_dot(R, t, no, nv);
    const std::vector<double> Gr = scf_test::get("Gtest", nt);
    double norm = 0;
    for (int64_t p = 0; p < nt; ++p) {
      EXPECT_NEAR(Gr[p], G[p] + (c.coupled ? Ec * t[p] : 0.0), 1e-12) << p;
      norm += G[p] * G[p];
    }
    EXPECT_GT(norm, 1e-4);
    if (c.coupled) {
      const std::vector<double> Qoo = scf_test::get("Qootest", int64_t{no} * no);
      double trace = 0;
      for (int32_t i = 0; i < no; ++i) trace += Qoo[i * no + i];
      EXPECT_NEAR(2 * trace, Ec, 1e-12);
    }
    corr_doubles_apply_denominator("Ttest", "Gtest", "etest", 1.0, -1.0, 0, no, nv, -1);
    const std::vector<double> Tn = scf_test::get("Ttest", nt);
    auto at = [&](int i, int j, int b, int a) { return ((int64_t{i} * no + j) * nv + b) * nv + a; };
    for (int i = 0; i < no; ++i)
      for (int j = 0; j < no; ++j)
        for (int b = 0; b < nv; ++b)
          for (int a = 0; a < nv; ++a) {
            EXPECT_NEAR(Gr[at(i, j, b, a)], Gr[at(j, i, a, b)], 1e-13);
            EXPECT_NEAR(Tn[at(i, j, b, a)], Tn[at(j, i, a, b)], 1e-13);
            const double D = m.e[no + a] + m.e[no + b] - m.e[i] - m.e[j];
            EXPECT_NEAR(Tn[at(i, j, b, a)], t[at(i, j, b, a)] - Gr[at(i, j, b, a)] / D, 1e-13);
          }
  }
}

// The block arithmetic: dots against the in-memory dots, the exchange
// combination 2Y - Y^T, zeroing with alpha = beta = 0 on one record, the
// denominator divided in and multiplied out again, slots of a history, and
// pair completion (the upper blocks become transposes of the lower ones,
// the blocks of equal indices stay).
TEST(DoublesRecords, BlockArithmetic) {
  const int32_t no = 3, nv = 4;
  const int64_t nt = int64_t{no} * no * nv * nv, vv = nv * nv;
  const Model m = random_model(no, nv, 41);
  const std::vector<double> t = pair_symmetric_amplitudes(no, nv, 43);
  const RecordModel r(m, t, false);
  const std::vector<double> R = scf_test::get("Rvovotest", nt);
  {
    double s = 0, o = 0, sr = 0, orr = 0;
    corr_doubles_dots(R.data(), t.data(), no, nv, &s, &o);
    corr_doubles_record_dots("Rvovotest", "Ttest", &sr, &orr, 0, 0, no, nv);
    EXPECT_NEAR(sr, s, 1e-14);
    EXPECT_NEAR(orr, o, 1e-14);
    corr_doubles_record_dots("Ttest", "Ttest", &sr, &orr, 0, 0, no, nv);
    EXPECT_GE(sr, 0.0);
    EXPECT_GT(orr, 0.0);
  }
  corr_doubles_record_axpby("Xtest", "Ttest", 0.0, 3.0, 0, 0, no, nv, 1);
  const std::vector<double> X = scf_test::get("Xtest", nt);
  for (int64_t ij = 0; ij < no * no; ++ij)
    for (int b = 0; b < nv; ++b)
      for (int a = 0; a < nv; ++a)
        EXPECT_NEAR(X[ij * vv + b * nv + a], 3.0 * (2 * t[ij * vv + b * nv + a] - t[ij * vv + a * nv + b]), 1e-14);
  corr_doubles_record_axpby("Xtest", "Xtest", 0.0, 0.0, 0, 0, no, nv, 0);
  for (double x : scf_test::get("Xtest", nt)) EXPECT_EQ(x, 0.0);
  corr_doubles_apply_denominator("Xtest", "Rvovotest", "etest", 0.0, 1.0, 0, no, nv, -1);
  corr_doubles_apply_denominator("Gtest", "Xtest", "etest", 0.0, 1.0, 0, no, nv, 1);
  const std::vector<double> back = scf_test::get("Gtest", nt);
  for (int64_t p = 0; p < nt; ++p) EXPECT_NEAR(back[p], R[p], 1e-14);
  // a history of two slots: slot 1 := T, then X := 0.5 R + 2 H[1]
  corr_doubles_size_record("Htest", no, nv, 2);
  corr_doubles_record_axpby("Htest", "Ttest", 0.0, 1.0, 1, 0, no, nv, 0);
  corr_doubles_record_axpby("Xtest", "Rvovotest", 0.0, 0.5, 0, 0, no, nv, 0);
  corr_doubles_record_axpby("Xtest", "Htest", 1.0, 2.0, 0, 1, no, nv, 0);
  const std::vector<double> H = scf_test::get("Htest", nt, nt), Y = scf_test::get("Xtest", nt);
  rec_free("Htest");
  for (int64_t p = 0; p < nt; ++p) {
    EXPECT_EQ(H[p], t[p]);
    EXPECT_NEAR(Y[p], 0.5 * R[p] + 2 * t[p], 1e-14);
  }
  // pair completion of an unsymmetric record
  const std::vector<double> u = scf_test::random_values(nt, 47);
  scf_test::put("Xtest", u);
  corr_doubles_complete_pairs("Xtest", no, nv);
  const std::vector<double> c = scf_test::get("Xtest", nt);
  for (int i = 0; i < no; ++i)
    for (int j = 0; j < no; ++j)
      for (int b = 0; b < nv; ++b)
        for (int a = 0; a < nv; ++a) {
          const int64_t p = (int64_t{i} * no + j) * vv + b * nv + a;
          const double want = j <= i ? u[p] : u[(int64_t{j} * no + i) * vv + a * nv + b];
          EXPECT_EQ(c[p], want) << i << " " << j;
        }
}

// The one-particle density blocks from S = c0^2 T and T and the four-index
// densities by last occupied index against the in-memory CI doubles
// densities (with frozen core rows), and a single amplitude: Dvv(a, a) =
// 2 t^2, Doo(j, j) = -2 t^2, nothing else.
TEST(DoublesRecords, DensityBlocks) {
  const int32_t no = 3, nv = 4, nc = 2, n = nc + no + nv;
  const int64_t nt = int64_t{no} * no * nv * nv, d = int64_t{n} * (n + 1) / 2;
  const double c0sq = 0.9;
  const Model m = random_model(no, nv, 51);
  const std::vector<double> t = pair_symmetric_amplitudes(no, nv, 53);
  const RecordModel r(m, t, false);
  scf_test::declare("Dtest", d + 3);
  struct Free {
    ~Free() { rec_free("Dtest"); }
  } free_density;
  scf_test::put("Dtest", std::vector<double>(d + 3, 7.0));
  corr_doubles_record_axpby("Xtest", "Ttest", 0.0, c0sq, 0, 0, no, nv, 0);
  corr_doubles_density_blocks("Xtest", "Ttest", "Dtest", nc, no, nv);
  ClosedDoublesDensities dens;
  corr_cid_closed_densities(&dens, t.data(), c0sq, no, nv);
  const std::vector<double> P = scf_test::get("Dtest", d + 3);
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q) {
      double want = 0;
      if (p >= nc && p < nc + no && q >= nc) want = dens.Poo[(p - nc) * no + q - nc];
      if (p >= nc + no && q >= nc + no) want = dens.Pvv[(p - nc - no) * nv + q - nc - no];
      EXPECT_NEAR(P[p * (p + 1) / 2 + q], want, 1e-13) << p << " " << q;
    }
  for (int64_t k = d; k < d + 3; ++k) EXPECT_EQ(P[k], 7.0);
  // the four-index densities by their last occupied index
  corr_cid_density_records("PKtest", "PJtest", "POtest", "Ttest", c0sq, no, nv);
  const int64_t ov = no * nv;
  const std::vector<double> PK = scf_test::get("PKtest", nt), PJ = scf_test::get("PJtest", nt),
                            PO = scf_test::get("POtest", int64_t{no} * no * no * no);
  for (const char* name : {"POtest", "PJtest", "PKtest"}) rec_free(name);
  double size = 0;
  for (int j = 0; j < no; ++j)
    for (int64_t r = 0; r < ov; ++r)
      for (int b = 0; b < nv; ++b) {
        EXPECT_NEAR(PK[(j * ov + r) * nv + b], dens.dK[r * ov + j * nv + b], 1e-13);
        EXPECT_NEAR(PJ[(j * ov + r) * nv + b], dens.dJ[r * ov + j * nv + b], 1e-13);
        size += std::fabs(dens.dK[r * ov + j * nv + b]) + std::fabs(dens.dJ[r * ov + j * nv + b]);
      }
  for (int j = 0; j < no; ++j)
    for (int64_t r = 0; r < int64_t{no} * no * no; ++r) EXPECT_NEAR(PO[j * no * no * no + r], dens.dO[r * no + j], 1e-13);
  EXPECT_GT(size, 1e-2);
  // one amplitude T(a j, b i) = S = 0.3 with a = 1, b = 2, j = 0, i = 2
  std::vector<double> one(nt, 0.0);
  one[((int64_t{2} * no + 0) * nv + 2) * nv + 1] = 0.3;
  scf_test::put("Ttest", one);
  corr_doubles_density_blocks("Ttest", "Ttest", "Dtest", nc, no, nv);
  const std::vector<double> Q = scf_test::get("Dtest", d);
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q) {
      const double want = p != q ? 0.0 : p == nc + 0 ? -2 * 0.09 : p == nc + no + 1 ? 2 * 0.09 : 0.0;
      EXPECT_NEAR(Q[p * (p + 1) / 2 + q], want, 1e-15) << p << " " << q;
    }
}

// The layout over the nodes: every outer index on exactly one node, the
// counts of the nodes adding up, nodes beyond the outer range holding no
// block, and the largest per-node record falling as nodes are added.
TEST(DoublesRecords, LayoutOverNodes) {
  struct Case {
    int32_t outer, nodes;
  };
  for (const Case c : {Case{5, 1}, Case{5, 2}, Case{5, 3}, Case{2, 3}, Case{1, 3}, Case{12, 4}}) {
    SCOPED_TRACE(testing::Message() << "outer=" << c.outer << " nodes=" << c.nodes);
    int64_t total = 0;
    for (int32_t node = 0; node < c.nodes; ++node) {
      int64_t held = 0;
      for (int32_t i = 0; i < c.outer; ++i) held += corr_doubles_owner(i, c.nodes) == node ? 1 : 0;
      EXPECT_EQ(corr_doubles_local_blocks(c.outer, c.nodes, node), held);
      if (node >= c.outer) {
        EXPECT_EQ(held, 0);
      }
      total += held;
    }
    EXPECT_EQ(total, c.outer);
    if (c.nodes == 1) {
      EXPECT_EQ(corr_doubles_local_blocks(c.outer, 1, 0), c.outer);
    }
  }
  // The record shapes each node would declare, seen from every node in
  // turn: the blocks fill the node's record once each, and the largest
  // record of a node shrinks with every node added.
  const int32_t no = 12, nv = 57;  // the water trimer in cc-pVDZ with a frozen core
  const NodeLayoutRestore restore;
  int64_t previous = -1;
  for (int32_t nodes = 1; nodes <= 4; ++nodes) {
    int64_t largest = 0, total = 0;
    for (int32_t node = 0; node < nodes; ++node) {
      run_state.nodes = nodes;
      run_state.node = node;
      const DoublesRecord r = corr_doubles_record(no, no, nv, 4);
      largest = std::max(largest, 8 * r.doubles());
      total += r.doubles();
      std::vector<int64_t> starts;
      for (int32_t i = node; i < no; i += nodes)
        for (int32_t slot = 0; slot < 4; ++slot) starts.push_back(r.byte(i, slot));
      std::sort(starts.begin(), starts.end());
      for (size_t k = 0; k < starts.size(); ++k) EXPECT_EQ(starts[k], int64_t(k) * 8 * r.block()) << nodes;
    }
    EXPECT_EQ(total, int64_t{4} * no * no * nv * nv);
    if (previous > 0) {
      EXPECT_LT(largest, previous) << nodes;
    }
    previous = largest;
  }
}

}  // namespace
}  // namespace kelvane
