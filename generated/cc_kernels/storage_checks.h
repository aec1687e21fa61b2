// Storage checks of the generated kernels (used in assertions only).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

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
// the distinct orbits in the order of the fill and the rest in storage order.
inline bool gk_antisymmetric_on_entry(const double* X, int n, int64_t No, int64_t Nv, bool zeroed) {
  if (No <= 0 || Nv <= 0) return true;
  auto near = [](double x, double want) { return std::fabs(x - want) <= 1e-9 * (1.0 + std::fabs(want)); };
  int64_t nvt = 1, not_ = 1;
  for (int t = 0; t < n; ++t) nvt *= Nv, not_ *= No;
  // which index tuples of one class (first index fastest) repeat an index
  auto repeats = [n](int64_t extent, int64_t count) {
    std::vector<char> rep(static_cast<size_t>(count));
    for (int64_t p = 0; p < count; ++p) {
      int64_t x[4], rest = p;
      for (int t = 0; t < n; ++t) x[t] = rest % extent, rest /= extent;
      bool r = false;
      for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) r = r || x[a] == x[b];
      rep[static_cast<size_t>(p)] = r;
    }
    return rep;
  };
  if (zeroed) {
    const std::vector<char> vrep = repeats(Nv, nvt), orep = repeats(No, not_);
    for (int64_t o = 0; o < not_; ++o) {
      const double* block = X + o * nvt;
      for (int64_t v = 0; v < nvt; ++v)
        if ((orep[static_cast<size_t>(o)] || vrep[static_cast<size_t>(v)]) && !near(block[v], 0.0)) return false;
    }
  }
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
  if (Nv < n || No < n) return true;
  // distinct canonical sets: v[0] < ... < v[n-1] < Nv and likewise o below No
  auto first = [n](int64_t* x) {
    for (int t = 0; t < n; ++t) x[t] = t;
  };
  auto next = [n](int64_t* x, int64_t extent) {
    for (int t = 0; t < n; ++t) {
      const int64_t limit = t + 1 < n ? x[t + 1] - 1 : extent - 1;
      if (x[t] < limit) {
        ++x[t];
        for (int u = 0; u < t; ++u) x[u] = u;
        return true;
      }
    }
    return false;
  };
  int64_t v[4], o[4], vo[24], oo[24];
  first(o);
  do {
    for (int q = 0; q < count; ++q) {
      oo[q] = 0;
      for (int t = n - 1; t >= 0; --t) oo[q] = oo[q] * No + o[perm[q][t]];
      oo[q] *= nvt;
    }
    first(v);
    do {
      for (int q = 0; q < count; ++q) {
        vo[q] = 0;
        for (int t = n - 1; t >= 0; --t) vo[q] = vo[q] * Nv + v[perm[q][t]];
      }
      const double c = X[vo[0] + oo[0]];
      for (int b = 0; b < count; ++b)
        for (int a = 0; a < count; ++a)
          if (!near(X[vo[a] + oo[b]], sign[a] * sign[b] * c)) return false;
    } while (next(v, Nv));
  } while (next(o, No));
  return true;
}

}  // namespace kelvane
