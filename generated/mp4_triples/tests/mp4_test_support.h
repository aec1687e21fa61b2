// Helpers of the factorised-triples checks: random arrays with the
// antisymmetries the scheme relies on, the expansion and projection as
// whole-pair operations, the triples Fock operator written out, and inner
// products.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "generated/mp4_triples/mp4_triples.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::mp4_test {

using Vec = std::vector<double>;

// Extents as occupied then virtual, so {3, 4} means no = 3, nv = 4. Each count starts from an
// int64_t factor, which makes the whole product 64-bit. For {3, 4} they give 144 for t2, 108 for
// vooo, 192 for vvvo and 1728 for t3.
struct Sizes {
  int no, nv;
  int64_t t2() const { return int64_t{nv} * nv * no * no; }
  int64_t vooo() const { return int64_t{nv} * no * no * no; }
  int64_t vvvo() const { return int64_t{nv} * nv * nv * no; }
  int64_t t3() const { return int64_t{nv} * nv * nv * no * no * no; }
  int64_t oooo() const { return int64_t{no} * no * no * no; }
  int64_t vvvv() const { return int64_t{nv} * nv * nv * nv; }
};

// Values lie in [-1, 1) and each draw advances g, so reordering calls on a shared generator
// changes the arrays that follow.
inline Vec random_vec(int64_t n, std::mt19937& g) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Vec v(n);
  for (double& x : v) x = u(g);
  return v;
}

// Sums over the full arrays, so for triples each set of distinct indices is counted 3! * 3! = 36
// times and callers divide by 36. y must be at least as long as x.
inline double dot(const Vec& x, const Vec& y) {
  double s = 0.0;
  for (size_t n = 0; n < x.size(); ++n) s += x[n] * y[n];
  return s;
}

inline double max_abs(const Vec& x) {
  double m = 0.0;
  for (double v : x) m = std::max(m, std::fabs(v));
  return m;
}

// Antisymmetrised in the two positions p < q of a four-index array of the
// given extents.
inline Vec anti4(const Vec& t, const int d[4], int p, int q) {
  Vec x(t.size());
  int e[4];
  for (e[3] = 0; e[3] < d[3]; ++e[3])
    for (e[2] = 0; e[2] < d[2]; ++e[2])
      for (e[1] = 0; e[1] < d[1]; ++e[1])
        for (e[0] = 0; e[0] < d[0]; ++e[0]) {
          // The swapped index is looked up with the same extents, so d[p] and d[q] must be equal.
          // When e[p] == e[q] both lookups coincide and the element becomes exactly zero.
          int f[4] = {e[0], e[1], e[2], e[3]};
          std::swap(f[p], f[q]);
          auto at = [&](const int* g) { return g[0] + int64_t{d[0]} * (g[1] + int64_t{d[1]} * (g[2] + int64_t{d[2]} * g[3])); };
          // The factor 0.5 leaves input that is already antisymmetric unchanged: 0.6 and 0.2
          // become 0.2 and -0.2, and a second pass returns the same.
          x[at(e)] = 0.5 * (t[at(e)] - t[at(f)]);
        }
  return x;
}
inline Vec random_t2(Sizes s, std::mt19937& g) {
  const int d[4] = {s.nv, s.nv, s.no, s.no};
  // The two swaps act on separate positions, so the second pass keeps the antisymmetry of the
  // first.
  return anti4(anti4(random_vec(s.t2(), g), d, 0, 1), d, 2, 3);
}
inline Vec random_vooo(Sizes s, std::mt19937& g) {
  const int d[4] = {s.nv, s.no, s.no, s.no};
  return anti4(random_vec(s.vooo(), g), d, 2, 3);
}
inline Vec random_vvvo(Sizes s, std::mt19937& g) {
  const int d[4] = {s.nv, s.nv, s.nv, s.no};
  return anti4(random_vec(s.vvvo(), g), d, 0, 1);
}
inline Vec random_symmetric(int n, std::mt19937& g) {
  Vec f = random_vec(int64_t{n} * n, g);
  for (int q = 0; q < n; ++q)
    for (int p = 0; p < q; ++p) f[p + int64_t{n} * q] = f[q + int64_t{n} * p];
  return f;
}

// Antisymmetric in each pair of positions, unchanged when the pairs swap.
inline Vec random_ladder_block(int n, std::mt19937& g) {
  const int d[4] = {n, n, n, n};
  const Vec r = anti4(anti4(random_vec(int64_t{n} * n * n * n, g), d, 0, 1), d, 2, 3);
  Vec x(r.size());
  // Averaging with the pair-swapped element gives the exchange symmetry and keeps both
  // antisymmetries, because r already has them in each pair.
  for (int64_t s = 0; s < n; ++s)
    for (int64_t q = 0; q < n; ++q)
      for (int64_t p = 0; p < n; ++p)
        for (int64_t o = 0; o < n; ++o)
          x[o + n * (p + n * (q + n * s))] = 0.5 * (r[o + n * (p + n * (q + n * s))] + r[q + n * (s + n * (o + n * p))]);
  return x;
}

// Fully antisymmetric triples: the signed sum over the 36 permutations.
inline Vec random_t3(Sizes s, std::mt19937& g) {
  const Vec t = random_vec(s.t3(), g);
  Vec x(t.size(), 0.0);
  // Three cyclic permutations first, then three single swaps, in step with the signs below.
  static const int perm[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {1, 0, 2}, {0, 2, 1}, {2, 1, 0}};
  static const double sign[6] = {1, 1, 1, -1, -1, -1};
  const int64_t nv = s.nv, no = s.no;
  auto pos = [&](const int v[3], const int o[3]) {
    return v[0] + nv * (v[1] + nv * (v[2] + nv * (o[0] + no * (o[1] + no * o[2]))));
  };
  int v[3], o[3];
  for (o[2] = 0; o[2] < s.no; ++o[2])
    for (o[1] = 0; o[1] < s.no; ++o[1])
      for (o[0] = 0; o[0] < s.no; ++o[0])
        for (v[2] = 0; v[2] < s.nv; ++v[2])
          for (v[1] = 0; v[1] < s.nv; ++v[1])
            for (v[0] = 0; v[0] < s.nv; ++v[0]) {
              double sum = 0.0;
              for (int p = 0; p < 6; ++p)
                for (int q = 0; q < 6; ++q) {
                  // Virtual and occupied indices are permuted independently. If two indices of one
                  // kind are equal, the terms cancel in pairs, so with nv or no below 3 the array
                  // is zero up to rounding.
                  const int w[3] = {v[perm[p][0]], v[perm[p][1]], v[perm[p][2]]};
                  const int u[3] = {o[perm[q][0]], o[perm[q][1]], o[perm[q][2]]};
                  sum += sign[p] * sign[q] * t[pos(w, u)];
                }
              x[pos(v, o)] = sum / 36.0;
            }
  return x;
}

// L(Xvooo, Xvvvo) on a cleared array.
inline Vec expand(Sizes s, const Vec& t2, const Vec& xo, const Vec& xv) {
  // Both kernels add to X3, so it has to start from zero and ends up holding the sum of the two
  // parts.
  Vec x3(s.t3(), 0.0);
  gk_s_mp4_x3_t2vooo(x3.data(), t2.data(), xo.data(), s.no, s.nv);
  gk_s_mp4_x3_t2vvvo(x3.data(), t2.data(), xv.data(), s.no, s.nv);
  return x3;
}

struct Pair {
  Vec vooo, vvvo;
};
// Both blocks enter unweighted; the adjoint relation with its 1/36 depends on this.
inline double dot(const Pair& x, const Pair& y) { return dot(x.vooo, y.vooo) + dot(x.vvvo, y.vvvo); }

// L^T(Y3).
inline Pair project(Sizes s, const Vec& t2, const Vec& y3) {
  Pair g{Vec(s.vooo()), Vec(s.vvvo())};
  // With a null R2 the kernels leave Z unread, so both may be null here.
  gk_s_mp4_g_vooo(y3.data(), nullptr, g.vooo.data(), t2.data(), nullptr, s.no, s.nv);
  gk_s_mp4_g_vvvo(y3.data(), nullptr, g.vvvo.data(), t2.data(), nullptr, s.no, s.nv);
  return g;
}

// The Fock part of the triples operator, written out.
inline Vec fock3(Sizes s, const Vec& foo, const Vec& fvv, const Vec& y3) {
  const int64_t nv = s.nv, no = s.no;
  Vec r(y3.size(), 0.0);
  auto at = [&](int64_t a, int64_t b, int64_t c, int64_t i, int64_t j, int64_t k) {
    return a + nv * (b + nv * (c + nv * (i + no * (j + no * k))));
  };
  for (int k = 0; k < no; ++k)
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int c = 0; c < nv; ++c)
          for (int b = 0; b < nv; ++b)
            for (int a = 0; a < nv; ++a) {
              // With diagonal blocks this is y3 times fvv_aa + fvv_bb + fvv_cc - foo_ii - foo_jj -
              // foo_kk. y3 is only read, so earlier results do not feed later ones.
              double v = 0.0;
              for (int d = 0; d < nv; ++d)
                v += fvv[a + nv * d] * y3[at(d, b, c, i, j, k)] + fvv[b + nv * d] * y3[at(a, d, c, i, j, k)] +
                     fvv[c + nv * d] * y3[at(a, b, d, i, j, k)];
              for (int l = 0; l < no; ++l)
                v -= foo[i + no * l] * y3[at(a, b, c, l, j, k)] + foo[j + no * l] * y3[at(a, b, c, i, l, k)] +
                     foo[k + no * l] * y3[at(a, b, c, i, j, l)];
              r[at(a, b, c, i, j, k)] = v;
            }
  return r;
}

}  // namespace kelvane::mp4_test
