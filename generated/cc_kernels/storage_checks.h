// Storage checks of the generated kernels (used in assertions only).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace kelvane {

// True when the arrays [a, a + na) and [b, b + nb) share an element.
inline bool gk_storage_overlaps(const double* a, int64_t na, const double* b, int64_t nb) {
  if (na <= 0 || nb <= 0) return false;
  const std::less<const double*> before;
  return before(a, b + nb) && before(b, a + na);
}

// True when the spin-orbital array X of rank n (2, 3 or 4; n virtual then n
// occupied indices, first index fastest) holds, at every ordering of an index
// set with distinct indices of each class, the signed value of the canonical
// ordering (each class ascending), to rounding; with zeroed, also 0 wherever
// two indices of one class coincide. The kernels that read only canonical
// elements and refill the rest check their output with it on entry; it reads
// each element about once, in the order of the fill.
inline bool gk_antisymmetric_on_entry(const double* X, int n, int64_t No, int64_t Nv, bool zeroed) {
  if (No <= 0 || Nv <= 0) return true;
  // the orderings of n positions with their signs
  int perm[24][4];
  int sign[24];
  int count = 0;
  int p[4] = {0, 1, 2, 3};
  do {
    int s = 1;
    for (int x = 0; x < n; ++x)
      for (int y = x + 1; y < n; ++y)
        if (p[x] > p[y]) s = -s;
    for (int x = 0; x < n; ++x) perm[count][x] = p[x];
    sign[count++] = s;
  } while (std::next_permutation(p, p + n));
  int64_t stride[8];
  stride[0] = 1;
  for (int t = 1; t < 2 * n; ++t) stride[t] = stride[t - 1] * (t <= n ? Nv : No);
  // canonical sets: v[0] <= ... <= v[n-1] < Nv and likewise o below No
  int64_t v[4] = {0, 0, 0, 0}, o[4] = {0, 0, 0, 0};
  auto next = [n](int64_t* x, int64_t extent) {
    for (int t = 0; t < n; ++t) {
      const int64_t limit = t + 1 < n ? x[t + 1] : extent - 1;
      if (x[t] < limit) {
        ++x[t];
        for (int u = 0; u < t; ++u) x[u] = 0;
        return true;
      }
    }
    return false;
  };
  int64_t vo[24], oo[24];
  do {
    bool ocoin = false;
    for (int t = 1; t < n; ++t) ocoin = ocoin || o[t] == o[t - 1];
    for (int q = 0; q < count; ++q) {
      oo[q] = 0;
      for (int t = 0; t < n; ++t) oo[q] += o[perm[q][t]] * stride[n + t];
    }
    for (int t = 0; t < n; ++t) v[t] = 0;
    do {
      bool coin = ocoin;
      for (int t = 1; t < n; ++t) coin = coin || v[t] == v[t - 1];
      if (coin && !zeroed) continue;
      for (int q = 0; q < count; ++q) {
        vo[q] = 0;
        for (int t = 0; t < n; ++t) vo[q] += v[perm[q][t]] * stride[t];
      }
      const double c = X[vo[0] + oo[0]];
      for (int a = 0; a < count; ++a)
        for (int b = 0; b < count; ++b) {
          const double x = X[vo[a] + oo[b]];
          const double want = coin ? 0.0 : sign[a] * sign[b] * c;
          if (std::fabs(x - want) > 1e-9 * (1.0 + std::fabs(want))) return false;
        }
    } while (next(v, Nv));
  } while (next(o, No));
  return true;
}

}  // namespace kelvane
