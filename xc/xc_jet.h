// Truncated Taylor polynomials ("jets") in N variables to total degree K,
// the arithmetic the functional kernels are written in: a kernel written
// once as a template over the jet type gives its value (K = 0), its
// gradient (K = 1, a dual number) or all derivatives to third order.
//
// Coefficients are Taylor coefficients (derivative / multi-index
// factorial), graded by degree: the value, the N linear terms, the
// monomials x_i x_j (i <= j), then x_i x_j x_k (i <= j <= k), each degree in
// lexicographic order of the sorted index lists.
#pragma once

#include <array>
#include <cmath>
#include <type_traits>

#include "runtime/build_options.h"
#include "xc/xc_lane_math.h"

// Jet arithmetic is inlined into the kernels: a call per operation would
// cost more than the operation at low orders.
#define KELVANE_JET_INLINE [[gnu::always_inline]] inline

namespace kelvane::xc {

// Sorts a short index list in place (ascending).
constexpr void sort_indices(int* l, int n) {
  for (int x = 0; x < n; ++x)
    for (int y = x + 1; y < n; ++y)
      if (l[y] < l[x]) {
        const int s = l[x];
        l[x] = l[y];
        l[y] = s;
      }
}

constexpr int jet_size(int n, int k) {
  int m = 1;
  if (k >= 1) m += n;
  if (k >= 2) m += n * (n + 1) / 2;
  if (k >= 3) m += n * (n + 1) * (n + 2) / 6;
  return m;
}

// Sorted index list of every monomial of a jet (-1 for unused places).
template <int N, int K>
struct JetMonomials {
  static constexpr int M = jet_size(N, K);
  std::array<std::array<int, 3>, M> idx{};
  std::array<int, M> degree{};
  constexpr JetMonomials() {
    int m = 0;
    idx[m] = {-1, -1, -1};
    degree[m++] = 0;
    if (K >= 1)
      for (int i = 0; i < N; ++i) idx[m] = {i, -1, -1}, degree[m++] = 1;
    if (K >= 2)
      for (int i = 0; i < N; ++i)
        for (int j = i; j < N; ++j) idx[m] = {i, j, -1}, degree[m++] = 2;
    if (K >= 3)
      for (int i = 0; i < N; ++i)
        for (int j = i; j < N; ++j)
          for (int k = j; k < N; ++k) idx[m] = {i, j, k}, degree[m++] = 3;
  }
  // Position of the monomial with the sorted index list l of length d.
  constexpr int find(const int* l, int d) const {
    for (int m = 0; m < M; ++m) {
      if (degree[m] != d) continue;
      bool same = true;
      for (int t = 0; t < d; ++t) same = same && idx[m][t] == l[t];
      if (same) return m;
    }
    return -1;
  }
  // Position of the product of monomials a and b (-1 above degree K).
  constexpr int product(int a, int b) const {
    const int d = degree[a] + degree[b];
    if (d > K) return -1;
    int l[3] = {}, n = 0;
    for (int t = 0; t < degree[a]; ++t) l[n++] = idx[a][t];
    for (int t = 0; t < degree[b]; ++t) l[n++] = idx[b][t];
    sort_indices(l, n);
    return find(l, d);
  }
  // Factor from Taylor coefficient to derivative (the multi-index factorial).
  constexpr double factorial(int m) const {
    const auto& l = idx[m];
    if (degree[m] == 2) return l[0] == l[1] ? 2 : 1;
    if (degree[m] == 3) {
      if (l[0] == l[2]) return 6;
      if (l[0] == l[1] || l[1] == l[2]) return 2;
    }
    return 1;
  }
};

// Products of monomials with a non-zero constant-free part: triples
// (a, b, a*b) with a, b of degree >= 1 and total degree <= K.
template <int N, int K>
struct JetProducts {
  static constexpr int count() {
    constexpr JetMonomials<N, K> mono;
    int n = 0;
    for (int a = 1; a < mono.M; ++a)
      for (int b = 1; b < mono.M; ++b)
        if (mono.product(a, b) >= 0) ++n;
    return n;
  }
  static constexpr int P = count();
  std::array<std::array<unsigned char, 3>, P == 0 ? 1 : P> t{};
  constexpr JetProducts() {
    constexpr JetMonomials<N, K> mono;
    int n = 0;
    for (int a = 1; a < mono.M; ++a)
      for (int b = 1; b < mono.M; ++b) {
        const int c = mono.product(a, b);
        if (c >= 0)
          t[n++] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b),
                    static_cast<unsigned char>(c)};
      }
  }
};

// Jets over four points at once (Lanes, xc/xc_lane_math.h): each
// coefficient a vector of four lanes, every operation the scalar one lane by
// lane (the same roundings). The elementary functions are the library's,
// called lane by lane, in the reference arithmetic (the bits of the points
// one by one), and the vector forms of xc/xc_lane_math.h in the default
// arithmetic.

KELVANE_JET_INLINE constexpr double broadcast(double v, double) { return v; }
KELVANE_JET_INLINE constexpr Lanes broadcast(double v, Lanes) { return Lanes{v, v, v, v}; }

// f lane by lane.
template <class F>
KELVANE_JET_INLINE double lanewise(F f, double x) {
  return f(x);
}
template <class F>
KELVANE_JET_INLINE Lanes lanewise(F f, Lanes x) {
  return Lanes{f(x[0]), f(x[1]), f(x[2]), f(x[3])};
}

// Whether the lanes take the vector forms of the elementary functions (the
// default arithmetic) rather than the library's lane by lane.
KELVANE_JET_INLINE bool lanes_own_functions() {
  static const bool own = !rt_reference_kernels();
  return own;
}

// The library function f at x; over lanes, own(x) where the lanes take
// their own forms.
template <class F, class G>
KELVANE_JET_INLINE double elementary(F f, G, double x) {
  return f(x);
}
template <class F, class G>
KELVANE_JET_INLINE Lanes elementary(F f, G own, Lanes x) {
  if (lanes_own_functions()) return own(x);
  return lanewise(f, x);
}

// The lanes' own pow: the cube root for p = 1/3, its square for 2/3,
// e^(p ln a) otherwise (NaN below zero, as the library's).
KELVANE_JET_INLINE Lanes lane_pow(Lanes x, double p) {
  Lanes y;
  if (p == 1.0 / 3) {
    y = lane_cbrt(x);
  } else if (p == 2.0 / 3) {
    const Lanes c = lane_cbrt(x);
    y = c * c;
  } else {
    y = lane_exp(p * lane_log(x));
  }
  return x < 0.0 ? lane_math::all(lane_math::kNaN) : y;
}

// The lanes' own functions as objects whose calls are always inlined (no
// vector crosses a call).
struct OwnExp {
  KELVANE_JET_INLINE Lanes operator()(Lanes x) const { return lane_exp(x); }
};
struct OwnLog {
  KELVANE_JET_INLINE Lanes operator()(Lanes x) const { return lane_log(x); }
};
struct OwnLog1p {
  KELVANE_JET_INLINE Lanes operator()(Lanes x) const { return lane_log1p(x); }
};
struct OwnCbrt {
  KELVANE_JET_INLINE Lanes operator()(Lanes x) const { return lane_cbrt(x); }
};
struct OwnAtan {
  KELVANE_JET_INLINE Lanes operator()(Lanes x) const { return lane_atan(x); }
};
struct OwnPow {
  double p;
  KELVANE_JET_INLINE Lanes operator()(Lanes x) const { return lane_pow(x, p); }
};

// Conditions: a bool for one point, a mask of lanes for four.
KELVANE_JET_INLINE bool all_lanes(bool c) { return c; }
KELVANE_JET_INLINE bool all_lanes(LaneMask c) { return (c[0] & c[1] & c[2] & c[3]) != 0; }
KELVANE_JET_INLINE bool any_lane(bool c) { return c; }
KELVANE_JET_INLINE bool any_lane(LaneMask c) { return (c[0] | c[1] | c[2] | c[3]) != 0; }
KELVANE_JET_INLINE bool either(bool a, bool b) { return a || b; }
KELVANE_JET_INLINE LaneMask either(LaneMask a, LaneMask b) { return a | b; }
KELVANE_JET_INLINE bool negate(bool c) { return !c; }
KELVANE_JET_INLINE LaneMask negate(LaneMask c) { return c == 0; }
KELVANE_JET_INLINE double select(bool c, double a, double b) { return c ? a : b; }
KELVANE_JET_INLINE Lanes select(LaneMask c, Lanes a, Lanes b) { return c ? a : b; }

template <int N, int K, class T = double>
struct Jet {
  static constexpr int n_vars = N;
  static constexpr int order = K;
  static constexpr int M = jet_size(N, K);
  using Value = T;
  T c[M];

  Jet() = default;
  constexpr explicit Jet(double v) : c{} { c[0] = broadcast(v, T{}); }
  explicit Jet(const Lanes& v) requires(!std::is_same_v<T, double>) : c{} { c[0] = v; }
  // The variable i at the value v.
  static Jet variable(int i, T v) {
    Jet x(0.0);
    x.c[0] = v;
    if constexpr (K >= 1) x.c[1 + i] = broadcast(1.0, T{});
    return x;
  }
  T value() const { return c[0]; }
};

// The jet a where the condition holds, b elsewhere.
template <int N, int K, class C, class T>
KELVANE_JET_INLINE Jet<N, K, T> select(C cond, const Jet<N, K, T>& a, const Jet<N, K, T>& b) {
  Jet<N, K, T> r;
  for (int m = 0; m < Jet<N, K, T>::M; ++m) r.c[m] = select(cond, a.c[m], b.c[m]);
  return r;
}

template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> operator+(Jet<N, K, T> a, const Jet<N, K, T>& b) {
  for (int m = 0; m < Jet<N, K, T>::M; ++m) a.c[m] += b.c[m];
  return a;
}
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> operator-(Jet<N, K, T> a, const Jet<N, K, T>& b) {
  for (int m = 0; m < Jet<N, K, T>::M; ++m) a.c[m] -= b.c[m];
  return a;
}
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> operator-(Jet<N, K, T> a) {
  for (int m = 0; m < Jet<N, K, T>::M; ++m) a.c[m] = -a.c[m];
  return a;
}
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> operator+(Jet<N, K, T> a, double b) {
  a.c[0] += b;
  return a;
}
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> operator+(double b, Jet<N, K, T> a) {
  a.c[0] += b;
  return a;
}
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> operator-(Jet<N, K, T> a, double b) {
  a.c[0] -= b;
  return a;
}
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> operator-(double b, const Jet<N, K, T>& a) {
  Jet<N, K, T> r = -a;
  r.c[0] += b;
  return r;
}
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> operator*(Jet<N, K, T> a, double b) {
  for (int m = 0; m < Jet<N, K, T>::M; ++m) a.c[m] *= b;
  return a;
}
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> operator*(double b, Jet<N, K, T> a) {
  for (int m = 0; m < Jet<N, K, T>::M; ++m) a.c[m] *= b;
  return a;
}
// A jet over lanes times a value per lane.
template <int N, int K>
KELVANE_JET_INLINE Jet<N, K, Lanes> operator*(Jet<N, K, Lanes> a, const Lanes& b) {
  for (int m = 0; m < Jet<N, K, Lanes>::M; ++m) a.c[m] *= b;
  return a;
}
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> operator/(Jet<N, K, T> a, double b) {
  const double r = 1 / b;
  for (int m = 0; m < Jet<N, K, T>::M; ++m) a.c[m] *= r;
  return a;
}

template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> operator*(const Jet<N, K, T>& a, const Jet<N, K, T>& b) {
  Jet<N, K, T> r;
  constexpr int M = Jet<N, K, T>::M;
  const T a0 = a.c[0], b0 = b.c[0];
  r.c[0] = a0 * b0;
  for (int m = 1; m < M; ++m) r.c[m] = a0 * b.c[m] + a.c[m] * b0;
  if constexpr (K >= 2) {
    static constexpr JetProducts<N, K> table;
    for (const auto& t : table.t) r.c[t[2]] += a.c[t[0]] * b.c[t[1]];
  }
  return r;
}

// f(a) from the derivatives d[0..K] of f at the value of a.
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> compose(const Jet<N, K, T>& a, const T* d) {
  if constexpr (K == 0) {
    Jet<N, K, T> r(0.0);
    r.c[0] = d[0];
    return r;
  } else {
    Jet<N, K, T> delta = a;
    delta.c[0] = broadcast(0.0, T{});
    if constexpr (K == 1) {
      Jet<N, K, T> r = delta * d[1];
      r.c[0] = d[0];
      return r;
    } else if constexpr (K == 2) {
      Jet<N, K, T> r = delta * (0.5 * d[2]);
      r.c[0] = d[1];
      r = r * delta;
      r.c[0] = d[0];
      return r;
    } else {
      Jet<N, K, T> r = delta * (d[3] / 6);
      r.c[0] = 0.5 * d[2];
      r = r * delta;
      r.c[0] = d[1];
      r = r * delta;
      r.c[0] = d[0];
      return r;
    }
  }
}


template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> reciprocal(const Jet<N, K, T>& a) {
  const T x = a.c[0], r = 1.0 / x;
  const T zero = broadcast(0.0, T{});
  T d[4] = {r, zero, zero, zero};
  if constexpr (K >= 1) d[1] = -r * r;
  if constexpr (K >= 2) d[2] = -2 * d[1] * r;
  if constexpr (K >= 3) d[3] = -3 * d[2] * r;
  return compose(a, d);
}

template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> operator/(const Jet<N, K, T>& a, const Jet<N, K, T>& b) {
  if constexpr (K == 0) {
    Jet<N, K, T> r(0.0);
    r.c[0] = a.c[0] / b.c[0];
    return r;
  } else {
    return a * reciprocal(b);
  }
}
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> operator/(double a, const Jet<N, K, T>& b) {
  if constexpr (K == 0) {
    Jet<N, K, T> r(0.0);
    r.c[0] = a / b.c[0];
    return r;
  } else {
    return reciprocal(b) * a;
  }
}

template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> exp(const Jet<N, K, T>& a) {
  const T e = elementary([](double x) { return std::exp(x); }, OwnExp{}, a.c[0]);
  const T d[4] = {e, e, e, e};
  return compose(a, d);
}

template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> log(const Jet<N, K, T>& a) {
  const T x = a.c[0], r = 1.0 / x;
  const T zero = broadcast(0.0, T{});
  T d[4] = {elementary([](double v) { return std::log(v); }, OwnLog{}, x), r, zero, zero};
  if constexpr (K >= 2) d[2] = -r * r;
  if constexpr (K >= 3) d[3] = -2 * d[2] * r;
  return compose(a, d);
}

// ln(1 + a) for a small against 1.
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> log1p(const Jet<N, K, T>& a) {
  const T x = a.c[0], r = 1.0 / (1 + x);
  const T zero = broadcast(0.0, T{});
  T d[4] = {elementary([](double v) { return std::log1p(v); }, OwnLog1p{}, x), r, zero,
            zero};
  if constexpr (K >= 2) d[2] = -r * r;
  if constexpr (K >= 3) d[3] = -2 * d[2] * r;
  return compose(a, d);
}

// a^p for a > 0 from the value v = a^p (power rule).
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> power_of(const Jet<N, K, T>& a, T v, double p) {
  const T zero = broadcast(0.0, T{});
  T d[4] = {v, zero, zero, zero};
  if constexpr (K >= 1) {
    const T r = 1.0 / a.c[0];
    d[1] = p * v * r;
    if constexpr (K >= 2) d[2] = (p - 1) * d[1] * r;
    if constexpr (K >= 3) d[3] = (p - 2) * d[2] * r;
  }
  return compose(a, d);
}

// a^p by the library's pow; square and cube roots by their own functions.
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> pow(const Jet<N, K, T>& a, double p) {
  return power_of(
      a, elementary([p](double x) { return std::pow(x, p); }, OwnPow{p}, a.c[0]), p);
}
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> sqrt(const Jet<N, K, T>& a) {
  return power_of(a, lanewise([](double x) { return std::sqrt(x); }, a.c[0]), 0.5);
}
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> cbrt(const Jet<N, K, T>& a) {
  return power_of(a, elementary([](double x) { return std::cbrt(x); }, OwnCbrt{}, a.c[0]),
                  1.0 / 3);
}

template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> atan(const Jet<N, K, T>& a) {
  const T x = a.c[0], q = 1.0 / (1 + x * x);
  const T zero = broadcast(0.0, T{});
  T d[4] = {elementary([](double v) { return std::atan(v); }, OwnAtan{}, x), q, zero,
            zero};
  if constexpr (K >= 2) d[2] = -2 * x * q * q;
  if constexpr (K >= 3) d[3] = (6 * x * x - 2) * q * q * q;
  return compose(a, d);
}

template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> erf(const Jet<N, K, T>& a) {
  const T x = a.c[0];
  const T g = 1.1283791670955126 * lanewise([](double v) { return std::exp(v); }, -x * x);  // 2/sqrt(pi) e^(-x^2)
  const T zero = broadcast(0.0, T{});
  T d[4] = {lanewise([](double v) { return std::erf(v); }, x), g, zero, zero};
  if constexpr (K >= 2) d[2] = -2 * x * g;
  if constexpr (K >= 3) d[3] = (4 * x * x - 2) * g;
  return compose(a, d);
}

// e^a - 1 for small a.
template <int N, int K, class T>
KELVANE_JET_INLINE Jet<N, K, T> expm1(const Jet<N, K, T>& a) {
  const T e = lanewise([](double x) { return std::exp(x); }, a.c[0]);
  const T d[4] = {lanewise([](double x) { return std::expm1(x); }, a.c[0]), e, e, e};
  return compose(a, d);
}

// Derivatives by the variables: first[i], second[i][j], third[i][j][k]
// (full symmetric tensors) from the Taylor coefficients.
template <int N, int K>
KELVANE_JET_INLINE void jet_derivatives(const Jet<N, K>& a, double* first, double* second, double* third) {
  static constexpr JetMonomials<N, K> mono;
  for (int m = 1; m < mono.M; ++m) {
    const double v = a.c[m] * mono.factorial(m);
    const auto& l = mono.idx[m];
    if (mono.degree[m] == 1) {
      first[l[0]] = v;
    } else if (mono.degree[m] == 2) {
      second[l[0] * N + l[1]] = second[l[1] * N + l[0]] = v;
    } else {
      const int i = l[0], j = l[1], k = l[2];
      third[(i * N + j) * N + k] = third[(i * N + k) * N + j] = third[(j * N + i) * N + k] =
          third[(j * N + k) * N + i] = third[(k * N + i) * N + j] = third[(k * N + j) * N + i] = v;
    }
  }
}

}  // namespace kelvane::xc
