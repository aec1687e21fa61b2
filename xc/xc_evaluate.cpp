// Point evaluation of the functional: regularisation, kernels over jets in
// the density invariants, the derivatives by the kernel variables, and the
// chain rule to the density variables.
//
// The kernels are written once over jets (xc/xc_jet.h) in the invariants
// (r_a, r_b, s_aa, s_ab, s_bb) with s the products of the weighted
// gradients. Order 1 goes by hand from the invariant gradient to the
// arrays; orders 2 and 3 through dense derivative tensors over the eight
// variables (alpha rho, x, y, z = 0..3, beta = 4..7).
#include "xc/xc_evaluate.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "xc/functional.h"
#include "xc/xc_forms.h"
#include "xc/xc_kernels.h"
#include "xc/xc_regularise.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

using xc::Jet;
using xc::JetMonomials;

namespace {

// ---------------------------------------------------------------- layouts

// Variable lists of every entry of the nine arrays (alpha 0..3, beta 4..7).
struct Layouts {
  std::array<std::array<int, 2>, 10> second_same{};  // offset 0 (aa)
  std::array<std::array<int, 2>, 16> second_ab{};
  std::array<std::array<int, 3>, 20> third_same{};  // offset 0 (aaa)
  std::array<std::array<int, 3>, 40> third_mixed{};  // D = alpha, S = beta (aab)
  constexpr Layouts() {
    int pi[6] = {}, pj[6] = {};
    for (int i = 0, n = 0; i < 3; ++i)
      for (int j = 0; j <= i; ++j, ++n) pi[n] = i, pj[n] = j;
    second_same[0] = {0, 0};
    for (int i = 0; i < 3; ++i) second_same[1 + i] = {0, 1 + i};
    for (int p = 0; p < 6; ++p) second_same[4 + p] = {1 + pi[p], 1 + pj[p]};
    second_ab[0] = {0, 4};
    for (int j = 0; j < 3; ++j) second_ab[1 + j] = {0, 5 + j};
    for (int i = 0; i < 3; ++i) second_ab[4 + i] = {1 + i, 4};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) second_ab[7 + i + 3 * j] = {1 + i, 5 + j};
    third_same[0] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) third_same[1 + i] = {0, 0, 1 + i};
    for (int p = 0; p < 6; ++p) third_same[4 + p] = {0, 1 + pi[p], 1 + pj[p]};
    for (int i = 0, n = 10; i < 3; ++i)
      for (int j = 0; j <= i; ++j)
        for (int k = 0; k <= j; ++k, ++n) third_same[n] = {1 + i, 1 + j, 1 + k};
    third_mixed[0] = {0, 0, 4};
    for (int i = 0; i < 3; ++i) third_mixed[1 + i] = {0, 1 + i, 4};
    for (int j = 0; j < 3; ++j) third_mixed[4 + j] = {0, 0, 5 + j};
    for (int p = 0; p < 6; ++p) third_mixed[7 + p] = {1 + pi[p], 1 + pj[p], 4};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) third_mixed[13 + i + 3 * j] = {0, 1 + i, 5 + j};
    for (int k = 0; k < 3; ++k)
      for (int p = 0; p < 6; ++p) third_mixed[22 + p + 6 * k] = {1 + pi[p], 1 + pj[p], 5 + k};
  }
};
constexpr Layouts kLayout;

// The other spin's variable of v.
constexpr int swap_spin(int v) { return v < 4 ? v + 4 : v - 4; }

// Dense symmetric derivative tensors over the eight variables.
struct Dense {
  double d1[8];
  double d2[64];
  double d3[512];
};

inline double& at2(double* t, int p, int q) { return t[p * 8 + q]; }
inline double& at3(double* t, int p, int q, int r) { return t[(p * 8 + q) * 8 + r]; }

struct Arrays {
  double *first_a, *first_b, *aa, *ab, *bb, *aaa, *aab, *abb, *bbb;
};

void unpack(Dense& t, const Arrays& a, int order) {
  for (int i = 0; i < 4; ++i) t.d1[i] = a.first_a[i], t.d1[4 + i] = a.first_b[i];
  if (order < 2) return;
  for (int e = 0; e < 10; ++e) {
    const auto& v = kLayout.second_same[e];
    at2(t.d2, v[0], v[1]) = at2(t.d2, v[1], v[0]) = a.aa[e];
    at2(t.d2, v[0] + 4, v[1] + 4) = at2(t.d2, v[1] + 4, v[0] + 4) = a.bb[e];
  }
  for (int e = 0; e < 16; ++e) {
    const auto& v = kLayout.second_ab[e];
    at2(t.d2, v[0], v[1]) = at2(t.d2, v[1], v[0]) = a.ab[e];
  }
  if (order < 3) return;
  auto put = [&t](int p, int q, int r, double x) {
    at3(t.d3, p, q, r) = at3(t.d3, p, r, q) = at3(t.d3, q, p, r) = at3(t.d3, q, r, p) =
        at3(t.d3, r, p, q) = at3(t.d3, r, q, p) = x;
  };
  for (int e = 0; e < 20; ++e) {
    const auto& v = kLayout.third_same[e];
    put(v[0], v[1], v[2], a.aaa[e]);
    put(v[0] + 4, v[1] + 4, v[2] + 4, a.bbb[e]);
  }
  for (int e = 0; e < 40; ++e) {
    const auto& v = kLayout.third_mixed[e];
    put(v[0], v[1], v[2], a.aab[e]);
    put(swap_spin(v[0]), swap_spin(v[1]), swap_spin(v[2]), a.abb[e]);
  }
}

void pack(const Dense& t, const Arrays& a, int order) {
  for (int i = 0; i < 4; ++i) a.first_a[i] = t.d1[i], a.first_b[i] = t.d1[4 + i];
  if (order < 2) return;
  double* d2 = const_cast<double*>(t.d2);
  double* d3 = const_cast<double*>(t.d3);
  for (int e = 0; e < 10; ++e) {
    const auto& v = kLayout.second_same[e];
    a.aa[e] = at2(d2, v[0], v[1]);
    a.bb[e] = at2(d2, v[0] + 4, v[1] + 4);
  }
  for (int e = 0; e < 16; ++e) a.ab[e] = at2(d2, kLayout.second_ab[e][0], kLayout.second_ab[e][1]);
  if (order < 3) return;
  for (int e = 0; e < 20; ++e) {
    const auto& v = kLayout.third_same[e];
    a.aaa[e] = at3(d3, v[0], v[1], v[2]);
    a.bbb[e] = at3(d3, v[0] + 4, v[1] + 4, v[2] + 4);
  }
  for (int e = 0; e < 40; ++e) {
    const auto& v = kLayout.third_mixed[e];
    a.aab[e] = at3(d3, v[0], v[1], v[2]);
    a.abb[e] = at3(d3, swap_spin(v[0]), swap_spin(v[1]), swap_spin(v[2]));
  }
}

// out = derivatives of F(phi(v)) by the eight variables v, from those of F
// by its M arguments (f) and of phi (jac[a][p], hess[a][p][q], third
// [a][p][q][r], the last may be null).
template <int M>
void compose_dense(Dense& out, const double* f1, const double* f2, const double* f3,
                   const double* jac, const double* hess, const double* third, int order) {
  for (int p = 0; p < 8; ++p) {
    double s = 0;
    for (int a = 0; a < M; ++a) s += f1[a] * jac[a * 8 + p];
    out.d1[p] = s;
  }
  if (order < 2) return;
  double fj[M * 8];  // fj[a][q] = sum_b f2[a][b] jac[b][q]
  for (int a = 0; a < M; ++a)
    for (int q = 0; q < 8; ++q) {
      double s = 0;
      for (int b = 0; b < M; ++b) s += f2[a * M + b] * jac[b * 8 + q];
      fj[a * 8 + q] = s;
    }
  for (int p = 0; p < 8; ++p)
    for (int q = 0; q < 8; ++q) {
      double s = 0;
      for (int a = 0; a < M; ++a) s += jac[a * 8 + p] * fj[a * 8 + q] + f1[a] * hess[(a * 8 + p) * 8 + q];
      out.d2[p * 8 + q] = s;
    }
  if (order < 3) return;
  // sum f3 J J J by successive contractions
  double a3[M * M * 8], b3[M * 64];
  for (int a = 0; a < M; ++a)
    for (int b = 0; b < M; ++b)
      for (int r = 0; r < 8; ++r) {
        double s = 0;
        for (int c = 0; c < M; ++c) s += f3[(a * M + b) * M + c] * jac[c * 8 + r];
        a3[(a * M + b) * 8 + r] = s;
      }
  for (int a = 0; a < M; ++a)
    for (int q = 0; q < 8; ++q)
      for (int r = 0; r < 8; ++r) {
        double s = 0;
        for (int b = 0; b < M; ++b) s += a3[(a * M + b) * 8 + r] * jac[b * 8 + q];
        b3[(a * 8 + q) * 8 + r] = s;
      }
  // x[p][q][r] = sum_a hess[a][p][q] fj[a][r]
  double x[512];
  for (int p = 0; p < 8; ++p)
    for (int q = 0; q < 8; ++q)
      for (int r = 0; r < 8; ++r) {
        double s = 0;
        for (int a = 0; a < M; ++a) s += hess[(a * 8 + p) * 8 + q] * fj[a * 8 + r];
        x[(p * 8 + q) * 8 + r] = s;
      }
  for (int p = 0; p < 8; ++p)
    for (int q = 0; q < 8; ++q)
      for (int r = 0; r < 8; ++r) {
        double s = 0;
        for (int a = 0; a < M; ++a) s += jac[a * 8 + p] * b3[(a * 8 + q) * 8 + r];
        s += x[(p * 8 + q) * 8 + r] + x[(p * 8 + r) * 8 + q] + x[(q * 8 + r) * 8 + p];
        if (third)
          for (int a = 0; a < M; ++a) s += f1[a] * third[((a * 8 + p) * 8 + q) * 8 + r];
        out.d3[(p * 8 + q) * 8 + r] = s;
      }
}

// ---------------------------------------------------------------- chain rule

// Derivatives of a regularised quantity of one spin by (rho_a, rho_b).
struct RegDerivs {
  double v, d1[2], d2[2][2], d3[2][2][2];
};

RegDerivs from_plain(const double* rec, int spin, int n_derivs) {
  RegDerivs r{};
  r.v = rec[0];
  const int s = spin;
  r.d1[s] = rec[1];
  r.d2[s][s] = rec[2];
  r.d3[s][s][s] = n_derivs >= 3 ? rec[3] : 0;
  return r;
}

// Two-spin record [v, o, x, oo, ox, xx, ooo, oox, oxx, xxx] by (own, other).
RegDerivs from_two_spin(const double* rec, int spin, int order) {
  RegDerivs r{};
  r.v = rec[0];
  for (int t = 0; t < 2; ++t) {
    const int nt = t != spin;
    if (order >= 1) r.d1[t] = rec[1 + nt];
    for (int u = 0; u < 2; ++u) {
      const int nu = nt + (u != spin);
      if (order >= 2) r.d2[t][u] = rec[3 + nu];
      for (int w = 0; w < 2; ++w)
        if (order >= 3) r.d3[t][u][w] = rec[6 + nu + (w != spin)];
    }
  }
  return r;
}

const double* gradient_of(const XcPointDensity* d) { return &d->dx; }

// The chain rule for both variants, given the derivative records.
void chain_rule(const Arrays& a, const XcPointDensity* alpha, const XcPointDensity* beta,
                const RegDerivs* R, const RegDerivs* W, int order) {
  if (order <= 0) return;
  const double* g[2] = {gradient_of(alpha), gradient_of(beta)};
  if (order == 1) {
    double* first[2] = {a.first_a, a.first_b};
    double out[2];
    for (int t = 0; t < 2; ++t) {
      double s = 0;
      for (int sp = 0; sp < 2; ++sp) {
        s += first[sp][0] * R[sp].d1[t];
        double dot = 0;
        for (int k = 0; k < 3; ++k) dot += first[sp][1 + k] * g[sp][k];
        s += dot * W[sp].d1[t];
      }
      out[t] = s;
    }
    for (int sp = 0; sp < 2; ++sp) {
      first[sp][0] = out[sp];
      for (int k = 0; k < 3; ++k) first[sp][1 + k] *= W[sp].v;
    }
    return;
  }
  // The inner map v -> u: u_s0 = R_s(rho_a, rho_b), u_sk = W_s g_sk.
  static thread_local double jac[64], hess[512], third[4096];
  std::memset(jac, 0, sizeof jac);
  std::memset(hess, 0, sizeof hess);
  if (order >= 3) std::memset(third, 0, sizeof third);
  const int rho_of[2] = {0, 4};
  for (int sp = 0; sp < 2; ++sp) {
    const int i0 = 4 * sp;
    for (int t = 0; t < 2; ++t) {
      const int pt = rho_of[t];
      jac[i0 * 8 + pt] = R[sp].d1[t];
      for (int k = 0; k < 3; ++k) jac[(i0 + 1 + k) * 8 + pt] = W[sp].d1[t] * g[sp][k];
      for (int u = 0; u < 2; ++u) {
        const int pu = rho_of[u];
        hess[(i0 * 8 + pt) * 8 + pu] = R[sp].d2[t][u];
        for (int k = 0; k < 3; ++k) hess[((i0 + 1 + k) * 8 + pt) * 8 + pu] = W[sp].d2[t][u] * g[sp][k];
        if (order >= 3)
          for (int w = 0; w < 2; ++w) {
            const int pw = rho_of[w];
            third[((i0 * 8 + pt) * 8 + pu) * 8 + pw] = R[sp].d3[t][u][w];
            for (int k = 0; k < 3; ++k)
              third[(((i0 + 1 + k) * 8 + pt) * 8 + pu) * 8 + pw] = W[sp].d3[t][u][w] * g[sp][k];
          }
      }
    }
    for (int k = 0; k < 3; ++k) {
      const int i = i0 + 1 + k;
      jac[i * 8 + i] = W[sp].v;
      for (int t = 0; t < 2; ++t) {
        const int pt = rho_of[t];
        hess[(i * 8 + pt) * 8 + i] = hess[(i * 8 + i) * 8 + pt] = W[sp].d1[t];
        if (order >= 3)
          for (int u = 0; u < 2; ++u) {
            const int pu = rho_of[u];
            const double v = W[sp].d2[t][u];
            third[((i * 8 + pt) * 8 + pu) * 8 + i] = third[((i * 8 + pt) * 8 + i) * 8 + pu] =
                third[((i * 8 + i) * 8 + pt) * 8 + pu] = v;
          }
      }
    }
  }
  static thread_local Dense in, out;
  unpack(in, a, order);
  compose_dense<8>(out, in.d1, in.d2, in.d3, jac, hess, order >= 3 ? third : nullptr, order);
  pack(out, a, order);
}

// True when the records leave both spins alone (R = rho, W = 1).
bool identity(const RegDerivs* R, const RegDerivs* W, const XcPointDensity* alpha,
              const XcPointDensity* beta) {
  const double rho[2] = {alpha->rho, beta->rho};
  for (int s = 0; s < 2; ++s) {
    if (R[s].v != rho[s] || W[s].v != 1) return false;
    for (int t = 0; t < 2; ++t) {
      if (R[s].d1[t] != (t == s ? 1 : 0) || W[s].d1[t] != 0) return false;
      for (int u = 0; u < 2; ++u) {
        if (R[s].d2[t][u] != 0 || W[s].d2[t][u] != 0) return false;
        for (int w = 0; w < 2; ++w)
          if (R[s].d3[t][u][w] != 0 || W[s].d3[t][u][w] != 0) return false;
      }
    }
  }
  return true;
}

// ---------------------------------------------------------------- kernels

template <int K, class T = double>
using Inv = Jet<5, K, T>;
using xc::Lanes;

// Monomial map of a small jet into the invariant jet: variables of the
// small jet to invariants v0, v1 (and, when `total` is set, the third
// variable to the total sigma s_aa + 2 s_ab + s_bb).
template <int N, int K, int V0, int V1, bool Total>
struct ScatterTable {
  static constexpr int M = xc::jet_size(5, K);
  std::array<int, M> from{};
  std::array<double, M> factor{};
  constexpr ScatterTable() {
    constexpr JetMonomials<5, K> big;
    constexpr JetMonomials<N, K> small;
    for (int m = 0; m < M; ++m) {
      int e[5] = {};
      for (int t = 0; t < big.degree[m]; ++t) ++e[big.idx[m][t]];
      int list[3] = {}, n = 0;
      double f = 1;
      bool ok = true;
      for (int v = 0; v < 5; ++v) {
        int small_var = -1;
        if (v == V0) small_var = 0;
        if (v == V1) small_var = 1;
        if (Total && v >= 2) small_var = 2;
        if (small_var < 0 && e[v] > 0) ok = false;
        for (int c = 0; c < e[v]; ++c) list[n++] = small_var;
      }
      if (Total) {
        // multinomial (e2 + e3 + e4)! / (e2! e3! e4!) 2^e3
        const int fact[4] = {1, 1, 2, 6};
        f = static_cast<double>(fact[e[2] + e[3] + e[4]]) / (fact[e[2]] * fact[e[3]] * fact[e[4]]);
        for (int c = 0; c < e[3]; ++c) f *= 2;
      }
      xc::sort_indices(list, n);
      from[m] = ok ? small.find(list, n) : -1;
      factor[m] = ok ? f : 0;
    }
  }
};

template <int N, int V0, int V1, bool Total, int K, class T>
inline void scatter(Inv<K, T>& tot, const Jet<N, K, T>& j, double weight) {
  static constexpr ScatterTable<N, K, V0, V1, Total> table;
  for (int m = 0; m < Inv<K, T>::M; ++m)
    if (table.from[m] >= 0) tot.c[m] += weight * table.factor[m] * j.c[table.from[m]];
}

[[noreturn]] void no_higher_derivatives() {
  if (run_state.master)
    std::printf(
        "\n second and third derivatives of the two-spin attenuated exchange (\"A2S\", \"A2PBE\") "
        "are not available in this build\n");
  run_fatal_stop();
}

template <int K>
Jet<2, K> exchange_spin_other(const FunctionalDescriptor* f, const Jet<2, K>& x, const Jet<2, K>& s);

// Exchange of one spin in (r, sigma); over lanes the kinds that
// lanes_cover admits only.
template <int K, class T>
Jet<2, K, T> exchange_spin(const FunctionalDescriptor* f, T r, T sigma) {
  using J = Jet<2, K, T>;
  const J x = J::variable(0, r), s = J::variable(1, sigma);
  switch (f->exchange_kind) {
    case 1: return xc::exchange_slater(x);
    case 2: return xc::exchange_pbe(x, s);
    case 3: return xc::exchange_b88(x, s, f->p);
    default: break;
  }
  if constexpr (!std::is_same_v<T, double>) {
    return J(0.0);
  } else {
    return exchange_spin_other<K>(f, x, s);
  }
}

template <int K>
Jet<2, K> exchange_spin_other(const FunctionalDescriptor* f, const Jet<2, K>& x, const Jet<2, K>& s) {
  switch (f->exchange_kind) {
    case 4: return xc::exchange_mpbe(x, s);
    case 5: return xc::exchange_b88_pbe(x, s, f->p);
    case 6: return xc::exchange_optx(x, s);
    case 7: return xc::exchange_b88_half(x, s, f->p);
    case 9: return xc::exchange_attenuated_slater(x, f->attenuation_length);
    case 10: return xc::exchange_scaled_pbe(x, s, f->p, f->attenuation_length);
    case 11: return xc::exchange_hole_attenuated(x, s, f->attenuation_length);
    case 12: return xc::exchange_scaled_pbe(x, s, f->p, 0.0);
    default: return Jet<2, K>(0.0);
  }
}

// Two-spin attenuated exchange (kinds 19 and 20), orders 0 and 1.
template <int K>
Inv<K> exchange_two_spin(const FunctionalDescriptor* f, const Inv<K>* v) {
  double e2[3] = {};
  const double ra = v[0].value(), rb = v[1].value();
  if (f->exchange_kind == 20 && 0.5 * (ra + rb) < 1e-10) return Inv<K>(0.0);
  xc_two_spin_attenuated(e2, ra, rb, f->attenuation_length, K);
  Inv<K> e(e2[0]);
  if constexpr (K >= 1) e.c[1] = e2[1], e.c[2] = e2[2];
  if (f->exchange_kind == 19) return e;
  const Inv<K> rho = 0.5 * (v[0] + v[1]);
  const Inv<K> zeta = (v[0] - v[1]) / (v[0] + v[1]);
  const Inv<K> z = 1 - zeta * zeta;
  const Inv<K> z2 = z * z;
  const Inv<K> sbar = 0.25 * (v[2] + 2 * v[3] + v[4]) * (z2 * z2);
  return e * xc::pbe_enhancement(f->p[0], rho, sbar);
}

// Ex, Ec and the invariant jet of Ex + Ec.
template <int K, class T>
void kernels(Inv<K, T>& tot, T* ex, T* ec, const FunctionalDescriptor* f, const T* inv, bool same_spins) {
  using xc::broadcast;
  using xc::select;
  const T zero = broadcast(0.0, T{});
  for (int m = 0; m < Inv<K, T>::M; ++m) tot.c[m] = zero;
  const double scale = f->exchange_scale;
  T x = zero;
  if (f->exchange_kind == 19 || f->exchange_kind == 20) {
    if constexpr (K >= 2) {
      no_higher_derivatives();
    } else if constexpr (std::is_same_v<T, double>) {
      Inv<K> v[5];
      for (int i = 0; i < 5; ++i) v[i] = Inv<K>::variable(i, inv[i]);
      Inv<K> e = exchange_two_spin<K>(f, v);
      if (!(scale == 1)) e = e * scale;
      x = e.value();
      tot = tot + e;
    }
  } else {
    const Jet<2, K, T> ea = exchange_spin<K>(f, inv[0], inv[2]);
    const Jet<2, K, T> eb = same_spins ? ea : exchange_spin<K>(f, inv[1], inv[4]);
    const double w = scale == 1 ? 1.0 : scale;
    scatter<2, 0, 2, false>(tot, ea, w);
    scatter<2, 1, 4, false>(tot, eb, w);
    x = ea.value() * w + eb.value() * w;
  }
  *ex = x;
  // correlation
  T c = zero;
  const int kind = f->correlation_kind;
  const double weight = f->p[2];
  auto local = [&](int form, double wt) {
    using J = Jet<2, K, T>;
    const J e = xc::correlation_local(J::variable(0, inv[0]), J::variable(1, inv[1]), form);
    scatter<2, 0, 1, false>(tot, e, wt);
    c += wt * e.value();
  };
  auto lyp = [&](double wt, bool is_local) {
    using J = Jet<2, K, T>;
    J coef[4];
    // Lanes below the threshold are left as they are.
    const auto valid = xc::correlation_lyp(coef, J::variable(0, inv[0]), J::variable(1, inv[1]), is_local);
    if (!xc::any_lane(valid)) return;
    // E0 + a_F F + a_B B + a_L L with F, L, B the invariants 2, 3, 4
    Inv<K, T> e(0.0);
    scatter<2, 0, 1, false>(e, coef[0], 1.0);
    if (!is_local) {
      const int slot[3] = {2, 4, 3};  // F, B, L
      for (int t = 0; t < 3; ++t) {
        Inv<K, T> a(0.0);
        scatter<2, 0, 1, false>(a, coef[1 + t], 1.0);
        e = e + a * Inv<K, T>::variable(slot[t], inv[slot[t]]);
      }
    }
    tot = select(valid, tot + e * wt, tot);
    c = select(valid, c + wt * e.value(), c);
  };
  auto pbe = [&](double wt) {
    using J = Jet<3, K, T>;
    const J e = xc::correlation_pbe(J::variable(0, inv[0]), J::variable(1, inv[1]),
                                    J::variable(2, inv[2] + 2 * inv[3] + inv[4]), wt);
    scatter<3, 0, 1, true>(tot, e, 1.0);
    c += e.value();
  };
  switch (kind) {
    case 1: local(0, 1.0); break;
    case 2: local(1, 1.0); break;
    case 8: local(2, 1.0); break;
    case 3: pbe(1.0); break;
    case 5: pbe(weight); break;
    case 4: lyp(1.0, false); break;
    case 6:
      lyp(weight, false);
      local(1, 1 - weight);
      break;
    case 7:
      lyp(weight, false);
      local(0, 1 - weight);
      break;
    case 9: lyp(1.0, true); break;
    default: break;
  }
  *ec = c;
}

// First derivatives by the kernel variables u from the invariant jet.
template <class T>
void first_derivatives(T* first_a, T* first_b, const Inv<1, T>& tot, const T* u) {
  const T* c = tot.c;
  first_a[0] = c[1];
  first_b[0] = c[2];
  for (int k = 0; k < 3; ++k) {
    first_a[1 + k] = 2 * c[3] * u[1 + k] + c[4] * u[5 + k];
    first_b[1 + k] = 2 * c[5] * u[5 + k] + c[4] * u[1 + k];
  }
}

// Derivatives by the kernel variables u (alpha R, Wg; beta R, Wg) from the
// invariant jet; u holds the kernel variables.
template <int K>
void kernel_derivatives(const Arrays& a, const Inv<K>& tot, const double* u) {
  if constexpr (K == 1) {
    first_derivatives(a.first_a, a.first_b, tot, u);
  } else if constexpr (K >= 2) {
    double f1[5] = {}, f2[25] = {}, f3[125] = {};
    xc::jet_derivatives(tot, f1, f2, f3);
    // inner map u -> invariants
    double jac[40] = {}, hess[320] = {};
    jac[0 * 8 + 0] = 1;
    jac[1 * 8 + 4] = 1;
    for (int k = 0; k < 3; ++k) {
      const int ia = 1 + k, ib = 5 + k;
      jac[2 * 8 + ia] = 2 * u[ia];
      jac[3 * 8 + ia] = u[ib];
      jac[3 * 8 + ib] = u[ia];
      jac[4 * 8 + ib] = 2 * u[ib];
      hess[(2 * 8 + ia) * 8 + ia] = 2;
      hess[(3 * 8 + ia) * 8 + ib] = hess[(3 * 8 + ib) * 8 + ia] = 1;
      hess[(4 * 8 + ib) * 8 + ib] = 2;
    }
    static thread_local Dense out;
    compose_dense<5>(out, f1, f2, f3, jac, hess, nullptr, K);
    pack(out, a, K);
  }
}

// True where the regularisation leaves both densities alone: far above the
// largest scale and the floor.
bool regularisation_inactive(const FunctionalDescriptor* f, const XcPointDensity* alpha,
                             const XcPointDensity* beta) {
  const bool two_spin = f->zero[1] > 0;
  const double largest = two_spin ? f->zero[0] + f->zero[1] : f->zero[0];
  return largest > 0 && alpha->rho > 64 * largest && beta->rho > 64 * largest && alpha->rho > f->density_floor &&
         beta->rho > f->density_floor;
}

// Step 1 of the evaluation: the regularised densities R and the gradient
// weights W of both spins with their derivatives up to order K. Returns
// true where the regularisation leaves both densities alone (R = rho, W =
// 1; the derivatives are then not set).
bool regularise(RegDerivs* R, RegDerivs* W, const FunctionalDescriptor* f, const XcPointDensity* alpha,
                const XcPointDensity* beta, int K) {
  const bool two_spin = f->zero[1] > 0;
  if (regularisation_inactive(f, alpha, beta)) {
    R[0].v = alpha->rho;
    R[1].v = beta->rho;
    W[0].v = W[1].v = 1;
    return true;
  }
  if (two_spin) {
    double ra[10], rb[10], wa[10], wb[10];
    xc_regularise_two_spin(ra, rb, wa, wb, alpha->rho, beta->rho, f->zero[0], f->zero[1],
                           f->density_floor, K);
    R[0] = from_two_spin(ra, 0, K);
    R[1] = from_two_spin(rb, 1, K);
    W[0] = from_two_spin(wa, 0, K);
    W[1] = from_two_spin(wb, 1, K);
  } else {
    const XcPointDensity* d[2] = {alpha, beta};
    for (int s = 0; s < 2; ++s) {
      double r[5], w[4];
      xc_regularised_density(r, d[s]->rho, f->zero[0], f->density_floor);
      xc_gradient_weight(w, d[s]->rho, f->zero[0]);
      R[s] = from_plain(r, s, 3);
      W[s] = from_plain(w, s, 3);
    }
  }
  return false;
}

// Step 2: the kernel variables u (alpha R, W g; beta R, W g).
void kernel_variables(double* u, const RegDerivs* R, const RegDerivs* W, const XcPointDensity* alpha,
                      const XcPointDensity* beta) {
  const double v[8] = {R[0].v,          W[0].v * alpha->dx, W[0].v * alpha->dy, W[0].v * alpha->dz,
                       R[1].v,          W[1].v * beta->dx,  W[1].v * beta->dy,  W[1].v * beta->dz};
  for (int k = 0; k < 8; ++k) u[k] = v[k];
}

template <int K>
void evaluate(double* ex, double* ec, const Arrays& a, const XcPointDensity* alpha,
              const XcPointDensity* beta, const FunctionalDescriptor* f) {
  // 1. regularisation; densities far above the largest scale are left alone
  RegDerivs R[2], W[2];
  const bool inactive = regularise(R, W, f, alpha, beta, K);
  // 2. kernel variables and invariants
  double u[8];
  kernel_variables(u, R, W, alpha, beta);
  const double inv[5] = {u[0], u[4], u[1] * u[1] + u[2] * u[2] + u[3] * u[3],
                         u[1] * u[5] + u[2] * u[6] + u[3] * u[7],
                         u[5] * u[5] + u[6] * u[6] + u[7] * u[7]};
  const bool same = alpha == beta || std::memcmp(alpha, beta, sizeof *alpha) == 0;
  // 3. kernels
  Inv<K> tot;
  kernels<K>(tot, ex, ec, f, inv, same);
  if constexpr (K >= 1) {
    kernel_derivatives<K>(a, tot, u);
    // 4. chain rule, skipped where the regularisation is the identity
    if (!inactive && !identity(R, W, alpha, beta)) chain_rule(a, alpha, beta, R, W, K);
  }
}

// The functional kinds evaluated over lanes of points.
bool lanes_cover(const FunctionalDescriptor* f) {
  return f->exchange_kind >= 0 && f->exchange_kind <= 3 && f->correlation_kind >= 0 && f->correlation_kind <= 9;
}

// Order 1 at four points, lane l the point of kernel variables u[l] (8
// each: alpha R, W g, beta R, W g; same: the two spins alike at every
// point): the operations of evaluate<1> on such a point from its step 2,
// lane by lane (the kernels inlined into each form), the elementary
// functions as lanes_own_functions says; the first derivatives are those by
// the kernel variables (the chain rule of the regularisation is the
// caller's).
[[gnu::always_inline]] inline void evaluate_lanes(double* ex, double* ec, double* const* first_a,
                                                  double* const* first_b, const double (*v)[8], bool same,
                                                  const FunctionalDescriptor* f) {
  Lanes u[8];
  for (int l = 0; l < 4; ++l)
    for (int k = 0; k < 8; ++k) u[k][l] = v[l][k];
  const Lanes inv[5] = {u[0], u[4], u[1] * u[1] + u[2] * u[2] + u[3] * u[3],
                        u[1] * u[5] + u[2] * u[6] + u[3] * u[7], u[5] * u[5] + u[6] * u[6] + u[7] * u[7]};
  Inv<1, Lanes> tot;
  Lanes x, c, fa[4], fb[4];
  kernels<1>(tot, &x, &c, f, inv, same);
  first_derivatives(fa, fb, tot, u);
  for (int l = 0; l < 4; ++l) {
    ex[l] = x[l];
    ec[l] = c[l];
    for (int k = 0; k < 4; ++k) first_a[l][k] = fa[k][l], first_b[l][k] = fb[k][l];
  }
}

// The forms of the lane evaluator: the same operations in the registers
// of the baseline, of AVX2 and of AVX-512 (the same bits).
using LanesFn = void (*)(double*, double*, double* const*, double* const*, const double (*)[8], bool,
                         const FunctionalDescriptor*);

[[gnu::flatten]] void evaluate_lanes_plain(double* ex, double* ec, double* const* first_a, double* const* first_b,
                                           const double (*u)[8], bool same, const FunctionalDescriptor* f) {
  evaluate_lanes(ex, ec, first_a, first_b, u, same, f);
}

#if defined(__x86_64__)
[[gnu::target("avx2"), gnu::flatten]] void evaluate_lanes_avx2(double* ex, double* ec, double* const* first_a,
                                                                double* const* first_b, const double (*u)[8],
                                                                bool same, const FunctionalDescriptor* f) {
  evaluate_lanes(ex, ec, first_a, first_b, u, same, f);
}

[[gnu::target("avx512f,avx512vl,avx512dq"), gnu::flatten]] void evaluate_lanes_avx512(
    double* ex, double* ec, double* const* first_a, double* const* first_b, const double (*u)[8], bool same,
    const FunctionalDescriptor* f) {
  evaluate_lanes(ex, ec, first_a, first_b, u, same, f);
}
#endif

LanesFn lanes_form(int32_t form) {
  if (form == 0) return evaluate_lanes_plain;
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (form == 1 && RT_CPU_SUPPORTS("avx2")) return evaluate_lanes_avx2;
  if (form == 2 && RT_CPU_SUPPORTS("avx512f") && RT_CPU_SUPPORTS("avx512vl") && RT_CPU_SUPPORTS("avx512dq"))
    return evaluate_lanes_avx512;
#endif
  return nullptr;
}

void evaluate_points(LanesFn lanes, double* ex, double* ec, double* potentials, const double* densities, int n,
                     int closed, const FunctionalDescriptor* f);

}  // namespace

void xc_evaluate_points(double* ex, double* ec, double* potentials, const double* densities, int n, int closed,
                        const FunctionalDescriptor* f) {
  static const LanesFn chosen = rt_widest_form(lanes_form, 2);
  evaluate_points(chosen, ex, ec, potentials, densities, n, closed, f);
}

bool xc_evaluate_points_form(int32_t form, double* ex, double* ec, double* potentials, const double* densities,
                             int n, int closed, const FunctionalDescriptor* f) {
  const LanesFn lanes = lanes_form(form);
  if (lanes == nullptr) return false;
  evaluate_points(lanes, ex, ec, potentials, densities, n, closed, f);
  return true;
}

namespace {

void evaluate_points(LanesFn lanes, double* ex, double* ec, double* potentials, const double* densities, int n,
                     int closed, const FunctionalDescriptor* f) {
  auto alpha_of = [&](int p) { return reinterpret_cast<const XcPointDensity*>(densities + 8 * int64_t{p}); };
  auto beta_of = [&](int p) {
    return reinterpret_cast<const XcPointDensity*>(densities + 8 * int64_t{p} + (closed ? 0 : 4));
  };
  auto one = [&](int p) {
    double* v = potentials + 8 * int64_t{p};
    xc_evaluate(ex + p, ec + p, v, v + 4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, alpha_of(p),
                beta_of(p), f, 1);
  };
  if (!lanes_cover(f)) {
    for (int p = 0; p < n; ++p) one(p);
    return;
  }
  // Points in groups of four through the lanes: those the regularisation
  // leaves alone, and with the lanes' own functions also the others, whose
  // first derivatives then take the chain rule of their regularisation
  // point by point; with the library's functions the others one by one.
  // With the lanes' own functions every point of the kind goes through
  // lanes (the same bits wherever it stands): the last group is filled up
  // with copies of its first point, whose results go to scratch.
  const bool own = xc::lanes_own_functions();
  int group[4], m = 0;
  double u[4][8], spare[4][8];
  bool chain[4], same = true;
  RegDerivs R[4][2], W[4][2];
  auto run = [&](int count) {
    double x[4], c[4];
    double* fa[4];
    double* fb[4];
    for (int l = 0; l < 4; ++l) {
      fa[l] = l < count ? potentials + 8 * int64_t{group[l]} : spare[l];
      fb[l] = fa[l] + 4;
      if (l >= count)
        for (int k = 0; k < 8; ++k) u[l][k] = u[0][k];
    }
    lanes(x, c, fa, fb, u, same, f);
    for (int l = 0; l < count; ++l) {
      ex[group[l]] = x[l], ec[group[l]] = c[l];
      if (chain[l]) {
        const Arrays a{fa[l], fb[l], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        chain_rule(a, alpha_of(group[l]), beta_of(group[l]), R[l], W[l], 1);
      }
    }
    m = 0;
    same = true;
  };
  for (int p = 0; p < n; ++p) {
    const XcPointDensity* a = alpha_of(p);
    const XcPointDensity* b = beta_of(p);
    const bool inactive = regularisation_inactive(f, a, b);
    if (!inactive && !own) {
      one(p);
      continue;
    }
    regularise(R[m], W[m], f, a, b, 1);
    kernel_variables(u[m], R[m], W[m], a, b);
    chain[m] = !inactive && !identity(R[m], W[m], a, b);
    same = same && (a == b || std::memcmp(a, b, sizeof *a) == 0);
    group[m++] = p;
    if (m == 4) run(4);
  }
  if (m == 0) return;
  if (!own) {
    for (int l = 0; l < m; ++l) one(group[l]);
    return;
  }
  run(m);
}

}  // namespace

void xc_evaluate(double* ex, double* ec, double* first_a, double* first_b, double* second_aa,
                 double* second_ab, double* second_bb, double* third_aaa, double* third_aab,
                 double* third_abb, double* third_bbb, const XcPointDensity* alpha,
                 const XcPointDensity* beta, const FunctionalDescriptor* f, int order) {
  const Arrays a{first_a, first_b, second_aa, second_ab, second_bb,
                 third_aaa, third_aab, third_abb, third_bbb};
  if (order <= 0) {
    evaluate<0>(ex, ec, a, alpha, beta, f);
  } else if (order == 1) {
    evaluate<1>(ex, ec, a, alpha, beta, f);
  } else if (order == 2) {
    evaluate<2>(ex, ec, a, alpha, beta, f);
  } else {
    evaluate<3>(ex, ec, a, alpha, beta, f);
  }
}

void xc_chain_rule_plain(double* first_a, double* first_b, double* second_aa, double* second_ab,
                         double* second_bb, double* third_aaa, double* third_aab,
                         double* third_abb, double* third_bbb, const XcPointDensity* alpha,
                         const XcPointDensity* beta, const double* r_alpha, const double* r_beta,
                         const double* w_alpha, const double* w_beta, int order) {
  const Arrays a{first_a, first_b, second_aa, second_ab, second_bb,
                 third_aaa, third_aab, third_abb, third_bbb};
  const RegDerivs R[2] = {from_plain(r_alpha, 0, 3), from_plain(r_beta, 1, 3)};
  const RegDerivs W[2] = {from_plain(w_alpha, 0, 3), from_plain(w_beta, 1, 3)};
  chain_rule(a, alpha, beta, R, W, order > 3 ? 3 : order);
}

void xc_chain_rule_two_spin(double* first_a, double* first_b, double* second_aa,
                            double* second_ab, double* second_bb, double* third_aaa,
                            double* third_aab, double* third_abb, double* third_bbb,
                            const XcPointDensity* alpha, const XcPointDensity* beta,
                            const double* r_alpha, const double* r_beta, const double* w_alpha,
                            const double* w_beta, int order) {
  const Arrays a{first_a, first_b, second_aa, second_ab, second_bb,
                 third_aaa, third_aab, third_abb, third_bbb};
  const int k = order > 3 ? 3 : order;
  const RegDerivs R[2] = {from_two_spin(r_alpha, 0, k), from_two_spin(r_beta, 1, k)};
  const RegDerivs W[2] = {from_two_spin(w_alpha, 0, k), from_two_spin(w_beta, 1, k)};
  chain_rule(a, alpha, beta, R, W, k);
}

}  // namespace kelvane
