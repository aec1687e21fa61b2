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

namespace kelvane::xc {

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
    for (int x = 0; x < n; ++x)
      for (int y = x + 1; y < n; ++y)
        if (l[y] < l[x]) {
          const int s = l[x];
          l[x] = l[y];
          l[y] = s;
        }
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

template <int N, int K>
struct Jet {
  static constexpr int n_vars = N;
  static constexpr int order = K;
  static constexpr int M = jet_size(N, K);
  double c[M];

  Jet() = default;
  constexpr explicit Jet(double v) : c{} { c[0] = v; }
  // The variable i at the value v.
  static Jet variable(int i, double v) {
    Jet x(v);
    if constexpr (K >= 1) x.c[1 + i] = 1;
    return x;
  }
  double value() const { return c[0]; }
};

template <int N, int K>
inline Jet<N, K> operator+(Jet<N, K> a, const Jet<N, K>& b) {
  for (int m = 0; m < Jet<N, K>::M; ++m) a.c[m] += b.c[m];
  return a;
}
template <int N, int K>
inline Jet<N, K> operator-(Jet<N, K> a, const Jet<N, K>& b) {
  for (int m = 0; m < Jet<N, K>::M; ++m) a.c[m] -= b.c[m];
  return a;
}
template <int N, int K>
inline Jet<N, K> operator-(Jet<N, K> a) {
  for (int m = 0; m < Jet<N, K>::M; ++m) a.c[m] = -a.c[m];
  return a;
}
template <int N, int K>
inline Jet<N, K> operator+(Jet<N, K> a, double b) {
  a.c[0] += b;
  return a;
}
template <int N, int K>
inline Jet<N, K> operator+(double b, Jet<N, K> a) {
  a.c[0] += b;
  return a;
}
template <int N, int K>
inline Jet<N, K> operator-(Jet<N, K> a, double b) {
  a.c[0] -= b;
  return a;
}
template <int N, int K>
inline Jet<N, K> operator-(double b, const Jet<N, K>& a) {
  Jet<N, K> r = -a;
  r.c[0] += b;
  return r;
}
template <int N, int K>
inline Jet<N, K> operator*(Jet<N, K> a, double b) {
  for (int m = 0; m < Jet<N, K>::M; ++m) a.c[m] *= b;
  return a;
}
template <int N, int K>
inline Jet<N, K> operator*(double b, Jet<N, K> a) {
  for (int m = 0; m < Jet<N, K>::M; ++m) a.c[m] *= b;
  return a;
}
template <int N, int K>
inline Jet<N, K> operator/(Jet<N, K> a, double b) {
  const double r = 1 / b;
  for (int m = 0; m < Jet<N, K>::M; ++m) a.c[m] *= r;
  return a;
}

template <int N, int K>
inline Jet<N, K> operator*(const Jet<N, K>& a, const Jet<N, K>& b) {
  Jet<N, K> r;
  constexpr int M = Jet<N, K>::M;
  const double a0 = a.c[0], b0 = b.c[0];
  r.c[0] = a0 * b0;
  for (int m = 1; m < M; ++m) r.c[m] = a0 * b.c[m] + a.c[m] * b0;
  if constexpr (K >= 2) {
    static constexpr JetProducts<N, K> table;
    for (const auto& t : table.t) r.c[t[2]] += a.c[t[0]] * b.c[t[1]];
  }
  return r;
}

// f(a) from the derivatives d[0..K] of f at the value of a.
template <int N, int K>
inline Jet<N, K> compose(const Jet<N, K>& a, const double* d) {
  if constexpr (K == 0) {
    return Jet<N, K>(d[0]);
  } else {
    Jet<N, K> delta = a;
    delta.c[0] = 0;
    if constexpr (K == 1) {
      Jet<N, K> r = delta * d[1];
      r.c[0] = d[0];
      return r;
    } else if constexpr (K == 2) {
      Jet<N, K> r = delta * (0.5 * d[2]);
      r.c[0] = d[1];
      r = r * delta;
      r.c[0] = d[0];
      return r;
    } else {
      Jet<N, K> r = delta * (d[3] / 6);
      r.c[0] = 0.5 * d[2];
      r = r * delta;
      r.c[0] = d[1];
      r = r * delta;
      r.c[0] = d[0];
      return r;
    }
  }
}

template <int N, int K>
inline Jet<N, K> reciprocal(const Jet<N, K>& a) {
  const double x = a.c[0], r = 1 / x;
  double d[4] = {r, 0, 0, 0};
  if constexpr (K >= 1) d[1] = -r * r;
  if constexpr (K >= 2) d[2] = -2 * d[1] * r;
  if constexpr (K >= 3) d[3] = -3 * d[2] * r;
  return compose(a, d);
}

template <int N, int K>
inline Jet<N, K> operator/(const Jet<N, K>& a, const Jet<N, K>& b) {
  if constexpr (K == 0) {
    return Jet<N, K>(a.c[0] / b.c[0]);
  } else {
    return a * reciprocal(b);
  }
}
template <int N, int K>
inline Jet<N, K> operator/(double a, const Jet<N, K>& b) {
  if constexpr (K == 0) {
    return Jet<N, K>(a / b.c[0]);
  } else {
    return reciprocal(b) * a;
  }
}

template <int N, int K>
inline Jet<N, K> exp(const Jet<N, K>& a) {
  const double e = std::exp(a.c[0]);
  const double d[4] = {e, e, e, e};
  return compose(a, d);
}

template <int N, int K>
inline Jet<N, K> log(const Jet<N, K>& a) {
  const double x = a.c[0], r = 1 / x;
  double d[4] = {std::log(x), r, 0, 0};
  if constexpr (K >= 2) d[2] = -r * r;
  if constexpr (K >= 3) d[3] = -2 * d[2] * r;
  return compose(a, d);
}

// ln(1 + a) for a small against 1.
template <int N, int K>
inline Jet<N, K> log1p(const Jet<N, K>& a) {
  const double x = a.c[0], r = 1 / (1 + x);
  double d[4] = {std::log1p(x), r, 0, 0};
  if constexpr (K >= 2) d[2] = -r * r;
  if constexpr (K >= 3) d[3] = -2 * d[2] * r;
  return compose(a, d);
}

// a^p for a > 0, the value by the library's pow.
template <int N, int K>
inline Jet<N, K> pow(const Jet<N, K>& a, double p) {
  const double x = a.c[0], v = std::pow(x, p);
  double d[4] = {v, 0, 0, 0};
  if constexpr (K >= 1) {
    const double r = 1 / x;
    d[1] = p * v * r;
    if constexpr (K >= 2) d[2] = (p - 1) * d[1] * r;
    if constexpr (K >= 3) d[3] = (p - 2) * d[2] * r;
  }
  return compose(a, d);
}

template <int N, int K>
inline Jet<N, K> sqrt(const Jet<N, K>& a) {
  const double x = a.c[0], v = std::sqrt(x);
  double d[4] = {v, 0, 0, 0};
  if constexpr (K >= 1) {
    const double r = 1 / x;
    d[1] = 0.5 * v * r;
    if constexpr (K >= 2) d[2] = -0.5 * d[1] * r;
    if constexpr (K >= 3) d[3] = -1.5 * d[2] * r;
  }
  return compose(a, d);
}

template <int N, int K>
inline Jet<N, K> cbrt(const Jet<N, K>& a) {
  const double x = a.c[0], v = std::cbrt(x);
  double d[4] = {v, 0, 0, 0};
  if constexpr (K >= 1) {
    const double r = 1 / x;
    d[1] = v * r / 3;
    if constexpr (K >= 2) d[2] = (-2.0 / 3) * d[1] * r;
    if constexpr (K >= 3) d[3] = (-5.0 / 3) * d[2] * r;
  }
  return compose(a, d);
}

template <int N, int K>
inline Jet<N, K> atan(const Jet<N, K>& a) {
  const double x = a.c[0], q = 1 / (1 + x * x);
  double d[4] = {std::atan(x), q, 0, 0};
  if constexpr (K >= 2) d[2] = -2 * x * q * q;
  if constexpr (K >= 3) d[3] = (6 * x * x - 2) * q * q * q;
  return compose(a, d);
}

template <int N, int K>
inline Jet<N, K> erf(const Jet<N, K>& a) {
  const double x = a.c[0];
  const double g = 1.1283791670955126 * std::exp(-x * x);  // 2/sqrt(pi) e^(-x^2)
  double d[4] = {std::erf(x), g, 0, 0};
  if constexpr (K >= 2) d[2] = -2 * x * g;
  if constexpr (K >= 3) d[3] = (4 * x * x - 2) * g;
  return compose(a, d);
}

// e^a - 1 for small a.
template <int N, int K>
inline Jet<N, K> expm1(const Jet<N, K>& a) {
  const double e = std::exp(a.c[0]);
  const double d[4] = {std::expm1(a.c[0]), e, e, e};
  return compose(a, d);
}

// Derivatives by the variables: first[i], second[i][j], third[i][j][k]
// (full symmetric tensors) from the Taylor coefficients.
template <int N, int K>
inline void jet_derivatives(const Jet<N, K>& a, double* first, double* second, double* third) {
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
