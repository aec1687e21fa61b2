// Helpers of the block-kernel tests: the determinants of a block in the
// kernels' phase convention, mapped onto the brute-force reference.
//
// A block determinant is (alpha string operator)(beta string operator)
// applied to the reference determinant; a string with holes h_0 < ... and
// particles p_0 < ... is a+(p_0)...a+(p_{k-1}) a(h_{k-1})...a(h_0).
#pragma once

#include <cstdint>
#include <vector>

#include "correlation/ci/tests/determinant_oracle.h"

namespace kelvane::dci_test {

using ci_oracle::Space;

inline int64_t binomial(int n, int k) {
  if (k < 0 || k > n) return 0;
  int64_t c = 1;
  for (int i = 0; i < k; ++i) c = c * (n - i) / (i + 1);
  return c;
}
inline bool level_ok(int N, int n, int k) { return k >= 0 && k <= N && k <= n - N; }
inline int64_t block_size(int Na, int Nb, int n, int ka, int kb) {
  if (!level_ok(Na, n, ka) || !level_ok(Nb, n, kb)) return 0;
  return binomial(Na, ka) * binomial(n - Na, ka) * binomial(Nb, kb) * binomial(n - Nb, kb);
}

// Sets of k of L values, colexicographic (masks ascending).
inline std::vector<uint64_t> sets(int L, int k) { return ci_oracle::strings(L, k); }

// Applies the string operator of (holes, particles) of one spin: a(h_0)
// first, a+(p_0) last. Returns the sign, 0 when it vanishes.
inline int apply_string_operator(uint64_t& det, uint64_t holes, uint64_t particles, int N, int offset) {
  int sign = 1;
  for (int h = 0; h < 64; ++h)
    if (holes >> h & 1) sign *= ci_oracle::apply(det, h + offset, false);
  for (int p = 63; p >= 0; --p)
    if (particles >> p & 1) sign *= ci_oracle::apply(det, N + p + offset, true);
  return sign;
}

// Oracle index and sign of every element of block (ka, kb).
struct BlockMap {
  std::vector<int64_t> index;
  std::vector<int> sign;
};
inline BlockMap block_map(const Space& sp, int ka, int kb) {
  const int n = sp.n, Na = sp.na, Nb = sp.nb;
  BlockMap m;
  const uint64_t ref = ((uint64_t{1} << Na) - 1) | (((uint64_t{1} << Nb) - 1) << n);
  for (uint64_t hb : sets(Nb, kb))
    for (uint64_t ha : sets(Na, ka))
      for (uint64_t pb : sets(n - Nb, kb))
        for (uint64_t pa : sets(n - Na, ka)) {
          uint64_t d = ref;
          int s = apply_string_operator(d, hb, pb, Nb, n);
          s *= apply_string_operator(d, ha, pa, Na, 0);
          m.index.push_back(sp.index(d));
          m.sign.push_back(s);
        }
  return m;
}

// Deterministic values in [-1, 1).
inline std::vector<double> random_vector(int64_t size, uint64_t seed) {
  ci_oracle::Random g(seed);
  std::vector<double> v(size);
  for (double& x : v) x = g.next();
  return v;
}

// Reference Fock operators and energy of the reference determinant.
struct ReferenceFock {
  std::vector<double> Fa, Fb;
  double E = 0;
};
inline ReferenceFock reference_fock(const ci_oracle::Integrals& x, int Na, int Nb) {
  const int n = x.n;
  ReferenceFock f;
  f.Fa.assign(n * (n + 1) / 2, 0.0);
  f.Fb = f.Fa;
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q) {
      double a = x.one(p, q), b = x.one(p, q);
      for (int j = 0; j < Na; ++j) {
        a += x.two(p, q, j, j) - x.two(p, j, q, j);
        b += x.two(p, q, j, j);
      }
      for (int j = 0; j < Nb; ++j) {
        a += x.two(p, q, j, j);
        b += x.two(p, q, j, j) - x.two(p, j, q, j);
      }
      f.Fa[ci_oracle::packed(p, q)] = a;
      f.Fb[ci_oracle::packed(p, q)] = b;
    }
  for (int i = 0; i < Na; ++i) f.E += 0.5 * (x.one(i, i) + f.Fa[ci_oracle::packed(i, i)]);
  for (int i = 0; i < Nb; ++i) f.E += 0.5 * (x.one(i, i) + f.Fb[ci_oracle::packed(i, i)]);
  return f;
}

}  // namespace kelvane::dci_test
