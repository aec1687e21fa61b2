// Helpers of the residual-builder tests: water with converged Hartree-Fock
// orbitals and its transformed integral classes, the amplitude, residual
// and scratch records of the closed-shell builders, whole-record access on
// one node, and a plain amplitude iteration (Rayleigh-quotient energy
// shift, DIIS, orbital-energy step) over a builder.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "correlation/integral_transform.h"
#include "correlation/residuals/residuals.h"
#include "correlation/tensor/records.h"
#include "correlation/tests/transform_test_support.h"
#include "scf/hf_scf.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane::residual_test {

using scf_test::get;
using scf_test::put;
using testing_support::printed;

// Water at the geometry of the reference table (bohr).
inline std::vector<basis_test::TestAtom> water() {
  return {{8, 0, 0, 0}, {1, 0, 1.430428809173, 1.107157044534}, {1, 0, -1.430428809173, 1.107157044534}};
}

struct Sizes {
  int32_t N = 0, Nc = 0, No = 0, Nv = 0;
  int64_t vo() const { return int64_t{Nv} * No; }
  int64_t vvoo() const { return vo() * vo(); }
};

// The records the closed-shell builders read and write.
inline void declare_amplitude_records(const Sizes& s) {
  const int32_t No = s.No, Nv = s.Nv, N = s.N;
  for (const char* r : {"ci.Tvo", "ci.Gvo", "ci.Zvo", "ci.Qvo"}) ten_size_record(r, Nv, No, 0, 0, 1);
  ten_size_record("ci.Qoo", No, No, 0, 0, 1);
  ten_size_record("ci.Qvv", Nv, Nv, 0, 0, 1);
  for (const char* r : {"ci.Tvvoo", "ci.Gvvoo", "ci.Zvvoo", "ci.Qvvoo", "ci.Avvoo", "ci.Bvvoo", "ci.Hvvoo"})
    ten_size_record(r, Nv, Nv, No, No, 1);
  ten_size_record("ci.Qoooo", No, No, No, No, 1);
  ten_size_record("ci.Qvooo", Nv, No, No, No, 1);
  ten_size_record("ci.Tnnoo", N, N, No, No, 1);
  ten_size_record("ci.Gnnoo", N, N, No, No, 1);
}

// A fresh store with the closed-shell molecule (`pairs` doubly occupied
// orbitals) in the named basis, converged RHF orbitals ("Ca", "Fa"), the
// Fock blocks, orbital energies and all integral classes of the
// transformation (Nc frozen-core orbitals), and the amplitude records.
// *reference receives the SCF energy.
inline Sizes load_molecule(const std::vector<basis_test::TestAtom>& atoms, int32_t pairs, const char* library,
                           int32_t Nc, double* reference) {
  double nuclear = 0.0;
  const int n = scf_test::load_hf_system(atoms, library, &nuclear);
  double total = 0, e1, ej, ek;
  printed([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", &total, &e1, &ej, &ek, &nuclear, pairs, pairs, n, 0, 1, 1e-11, 200);
  });
  *reference = total;
  Sizes s{n, Nc, pairs - Nc, n - pairs};
  const struct {
    const char* name;
    int64_t n;
  } fock[] = {{"ci.Fnc", int64_t{n} * Nc}, {"ci.Fno", int64_t{n} * s.No}, {"ci.Fnv", int64_t{n} * s.Nv},
              {"ci.Fcc", int64_t{Nc} * Nc}, {"ci.Foc", int64_t{s.No} * Nc}, {"ci.Fvc", int64_t{s.Nv} * Nc},
              {"ci.Foo", int64_t{s.No} * s.No}, {"ci.Fvo", s.vo()}, {"ci.Fvv", int64_t{s.Nv} * s.Nv},
              {"ci.ec", Nc},                  {"ci.eo", s.No},   {"ci.ev", s.Nv}};
  for (const auto& f : fock) scf_test::declare(f.name, f.n);
  for (const transform_test::ClassRule& r : transform_test::closed_classes(n, Nc, s.No, s.Nv))
    ten_size_record(r.name.c_str(), r.a, r.b, r.c, r.d, 1);
  printed([&] { ten_transform_integrals("VNNNN", "Fa", "Ca", ClosedTransformNames{}, n, Nc, s.No, s.Nv, 1, 4, 0); });
  declare_amplitude_records(s);
  return s;
}
inline Sizes load_water(const char* library, int32_t Nc, double* reference) {
  return load_molecule(water(), 5, library, Nc, reference);
}

// Spin-adapted doubles product sum X(a,b,i,j) [2Y(a,b,i,j) - Y(b,a,i,j)].
inline double dot_sa(const std::vector<double>& X, const std::vector<double>& Y, const Sizes& s) {
  const int64_t Nv = s.Nv, nn = Nv * Nv;
  double t = 0;
  for (int64_t p = 0; p < int64_t{s.No} * s.No; ++p)
    for (int64_t b = 0; b < Nv; ++b)
      for (int64_t a = 0; a < Nv; ++a) t += X[p * nn + a + Nv * b] * (2 * Y[p * nn + a + Nv * b] - Y[p * nn + b + Nv * a]);
  return t;
}
inline double dot(const std::vector<double>& X, const std::vector<double>& Y) {
  double t = 0;
  for (size_t k = 0; k < X.size(); ++k) t += X[k] * Y[k];
  return t;
}

// Random pair-symmetric doubles X(a,b,i,j) = X(b,a,j,i) of the given size.
inline std::vector<double> random_doubles(const Sizes& s, double scale, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-scale, scale);
  const int64_t Nv = s.Nv, No = s.No;
  std::vector<double> X(s.vvoo());
  for (double& x : X) x = u(g);
  for (int64_t j = 0; j < No; ++j)
    for (int64_t i = 0; i < No; ++i)
      for (int64_t b = 0; b < Nv; ++b)
        for (int64_t a = 0; a < Nv; ++a) {
          const int64_t p = a + Nv * (b + Nv * (i + No * j)), q = b + Nv * (a + Nv * (j + No * i));
          if (p < q) X[q] = X[p];
        }
  return X;
}
inline std::vector<double> random_singles(const Sizes& s, double scale, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-scale, scale);
  std::vector<double> X(s.vo());
  for (double& x : X) x = u(g);
  return X;
}

// The pair average (X(a,b,i,j) + X(b,a,j,i))/2 of a doubles vector.
inline std::vector<double> pair_symmetrised(const std::vector<double>& X, int64_t No, int64_t Nv) {
  std::vector<double> Y(X.size());
  for (int64_t j = 0; j < No; ++j)
    for (int64_t i = 0; i < No; ++i)
      for (int64_t b = 0; b < Nv; ++b)
        for (int64_t a = 0; a < Nv; ++a)
          Y[a + Nv * (b + Nv * (i + No * j))] =
              0.5 * (X[a + Nv * (b + Nv * (i + No * j))] + X[b + Nv * (a + Nv * (j + No * i))]);
  return Y;
}

inline double max_difference(const std::vector<double>& a, const std::vector<double>& b) {
  double e = 0;
  for (size_t k = 0; k < a.size(); ++k) e = std::max(e, std::fabs(a[k] - b[k]));
  return e;
}

// DIIS: the combination sum c T, sum c G of the history with sum c = 1 that
// minimises |sum c G| (bordered system, pivoted elimination).
inline void diis_extrapolate(const std::vector<std::vector<double>>& hist_t,
                             const std::vector<std::vector<double>>& hist_g, std::vector<double>* t_out,
                             std::vector<double>* g_out) {
  const size_t m = hist_t.size();
  std::vector<double> A((m + 1) * (m + 1), 0.0), c(m + 1, 0.0);
  for (size_t p = 0; p < m; ++p) {
    for (size_t q = 0; q < m; ++q) A[p * (m + 1) + q] = dot(hist_g[p], hist_g[q]);
    A[p * (m + 1) + m] = A[m * (m + 1) + p] = -1.0;
  }
  c[m] = -1.0;
  for (size_t col = 0; col <= m; ++col) {
    size_t piv = col;
    for (size_t r = col + 1; r <= m; ++r)
      if (std::fabs(A[r * (m + 1) + col]) > std::fabs(A[piv * (m + 1) + col])) piv = r;
    for (size_t k = 0; k <= m; ++k) std::swap(A[col * (m + 1) + k], A[piv * (m + 1) + k]);
    std::swap(c[col], c[piv]);
    for (size_t r = 0; r <= m; ++r) {
      if (r == col) continue;
      const double f = A[r * (m + 1) + col] / A[col * (m + 1) + col];
      for (size_t k = col; k <= m; ++k) A[r * (m + 1) + k] -= f * A[col * (m + 1) + k];
      c[r] -= f * c[col];
    }
  }
  t_out->assign(hist_t[0].size(), 0.0);
  g_out->assign(hist_g[0].size(), 0.0);
  for (size_t p = 0; p < m; ++p) {
    const double w = c[p] / A[p * (m + 1) + p];
    for (size_t k = 0; k < t_out->size(); ++k) {
      (*t_out)[k] += w * hist_t[p][k];
      (*g_out)[k] += w * hist_g[p][k];
    }
  }
}

// The amplitude iteration of the closed-shell methods on one node: T1
// ("ci.Tvo", only with singles) and T2 ("ci.Tvvoo") start at first order;
// every pass runs `residual` (which writes "ci.Gvo", "ci.Gvvoo"), forms
// E = (<T|V> + <T|G>) / (1 + <T|T>) in the singles-and-doubles metric,
// shifts G -= E T, extrapolates (T, G) by DIIS and steps T -= G / D.
// Returns the correlation energy of the last pass; *norm the residual norm.
inline double iterate(const Sizes& s, bool singles, const std::function<void()>& residual, double threshold,
                      int limit, double* norm = nullptr) {
  const int64_t n1 = singles ? s.vo() : 0, n2 = s.vvoo();
  const std::vector<double> eo = get("ci.eo", s.No), ev = get("ci.ev", s.Nv);
  const std::vector<double> F = get("ci.Fvo", s.vo()), K = get("ci.Rvvoo", n2);
  std::vector<double> D1(s.vo()), D2(n2);
  for (int64_t i = 0; i < s.No; ++i)
    for (int64_t a = 0; a < s.Nv; ++a) D1[a + s.Nv * i] = ev[a] - eo[i];
  for (int64_t j = 0; j < s.No; ++j)
    for (int64_t i = 0; i < s.No; ++i)
      for (int64_t b = 0; b < s.Nv; ++b)
        for (int64_t a = 0; a < s.Nv; ++a)
          D2[a + s.Nv * (b + s.Nv * (i + s.No * j))] = ev[a] + ev[b] - eo[i] - eo[j];
  std::vector<double> T1(s.vo(), 0.0), T2(n2);
  for (int64_t k = 0; k < n1; ++k) T1[k] = -F[k] / D1[k];
  for (int64_t k = 0; k < n2; ++k) T2[k] = -K[k] / D2[k];
  // (X, Y) = 2 <X1|Y1> + <X2|Y2>_sa.
  auto metric = [&](const std::vector<double>& x1, const std::vector<double>& x2, const std::vector<double>& y1,
                    const std::vector<double>& y2) { return 2 * dot(x1, y1) + dot_sa(x2, y2, s); };
  std::vector<std::vector<double>> hist_t, hist_g;
  const size_t depth = 8;
  double E = 0, g = 0;
  for (int pass = 0; pass < limit; ++pass) {
    if (singles) put("ci.Tvo", T1);
    put("ci.Tvvoo", T2);
    residual();
    std::vector<double> G1 = singles ? get("ci.Gvo", s.vo()) : std::vector<double>(s.vo(), 0.0);
    std::vector<double> G2 = get("ci.Gvvoo", n2);
    if (!singles) std::fill(G1.begin(), G1.end(), 0.0);
    const double t = metric(T1, T2, T1, T2);
    E = (metric(T1, T2, F, K) + metric(T1, T2, G1, G2)) / (1 + t);
    for (int64_t k = 0; k < s.vo(); ++k) G1[k] -= E * T1[k];
    for (int64_t k = 0; k < n2; ++k) G2[k] -= E * T2[k];
    g = std::sqrt(std::fabs(metric(G1, G2, G1, G2)));
    if (g <= threshold) break;
    std::vector<double> tv(T1), gv(G1);
    tv.insert(tv.end(), T2.begin(), T2.end());
    gv.insert(gv.end(), G2.begin(), G2.end());
    if (hist_t.size() == depth) {
      hist_t.erase(hist_t.begin());
      hist_g.erase(hist_g.begin());
    }
    hist_t.push_back(tv);
    hist_g.push_back(gv);
    std::vector<double> tn, gn;
    diis_extrapolate(hist_t, hist_g, &tn, &gn);
    for (int64_t k = 0; k < s.vo(); ++k) T1[k] = singles ? tn[k] - gn[k] / D1[k] : 0.0;
    for (int64_t k = 0; k < n2; ++k) T2[k] = tn[s.vo() + k] - gn[s.vo() + k] / D2[k];
  }
  if (norm) *norm = g;
  return E;
}

}  // namespace kelvane::residual_test
