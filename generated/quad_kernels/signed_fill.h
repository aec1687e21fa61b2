// Written by generated/tools/gen_kernels.py from its fill rule; do not edit.
// Signed fill of the spin-orbital amplitude arrays. An array of rank n (2, 3
// or 4) holds every ordering of its n virtual and n occupied indices, first
// index fastest; the orderings of one index set differ by the signs of the
// two permutations. A kernel computes the canonical element (virtual and
// occupied indices each ascending) and gk_signed_fill_r<n> writes the orbit:
// v, or 0 when two virtual or two occupied indices coincide, at the
// canonical position, and sign times that value at the other (n!)^2 - 1
// positions, as straight-line stores. The canonical position is the only
// one that is read by the caller beforehand; every other one is overwritten.
//
// gk_signed_fill_array_r<n> applies the fill to every canonical element of a
// whole array with the value it holds: non-strict (every orbit, coincident
// ones zeroed) or strict (only orbits of pairwise distinct indices; the
// others keep what they hold).
#pragma once

#include <cstdint>

namespace kelvane {

inline void gk_signed_fill_r2(double* X, int64_t a, int64_t b, int64_t i, int64_t j, int64_t No, int64_t Nv,
                              double v) {
  if (a == b || i == j) v = 0.0;
  const double m = -v;
  const int64_t s1 = Nv;
  const int64_t s2 = s1 * Nv;
  const int64_t s3 = s2 * No;
  const int64_t v0 = a + s1 * b;
  const int64_t v1 = b + s1 * a;
  const int64_t o0 = s2 * i + s3 * j;
  const int64_t o1 = s2 * j + s3 * i;
  X[v0 + o0] = v;
  X[v1 + o0] = m;
  X[v0 + o1] = m;
  X[v1 + o1] = v;
}

inline void gk_signed_fill_array_r2(double* X, int64_t No, int64_t Nv, bool strict) {
  const int64_t step = strict ? 1 : 0;
  const int64_t s1 = Nv;
  const int64_t s2 = s1 * Nv;
  const int64_t s3 = s2 * No;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = i + step; j < No; ++j) {
      for (int64_t a = 0; a < Nv; ++a) {
        for (int64_t b = a + step; b < Nv; ++b) {
          gk_signed_fill_r2(X, a, b, i, j, No, Nv, X[a + s1 * b + s2 * i + s3 * j]);
        }
      }
    }
  }
}

inline void gk_signed_fill_r3(double* X, int64_t a, int64_t b, int64_t c, int64_t i, int64_t j, int64_t k, int64_t No, int64_t Nv,
                              double v) {
  if (a == b || b == c || i == j || j == k) v = 0.0;
  const double m = -v;
  const int64_t s1 = Nv;
  const int64_t s2 = s1 * Nv;
  const int64_t s3 = s2 * Nv;
  const int64_t s4 = s3 * No;
  const int64_t s5 = s4 * No;
  const int64_t v0 = a + s1 * b + s2 * c;
  const int64_t v1 = a + s1 * c + s2 * b;
  const int64_t v2 = b + s1 * a + s2 * c;
  const int64_t v3 = b + s1 * c + s2 * a;
  const int64_t v4 = c + s1 * a + s2 * b;
  const int64_t v5 = c + s1 * b + s2 * a;
  const int64_t o0 = s3 * i + s4 * j + s5 * k;
  const int64_t o1 = s3 * i + s4 * k + s5 * j;
  const int64_t o2 = s3 * j + s4 * i + s5 * k;
  const int64_t o3 = s3 * j + s4 * k + s5 * i;
  const int64_t o4 = s3 * k + s4 * i + s5 * j;
  const int64_t o5 = s3 * k + s4 * j + s5 * i;
  X[v0 + o0] = v;
  X[v1 + o0] = m;
  X[v2 + o0] = m;
  X[v3 + o0] = v;
  X[v4 + o0] = v;
  X[v5 + o0] = m;
  X[v0 + o1] = m;
  X[v1 + o1] = v;
  X[v2 + o1] = v;
  X[v3 + o1] = m;
  X[v4 + o1] = m;
  X[v5 + o1] = v;
  X[v0 + o2] = m;
  X[v1 + o2] = v;
  X[v2 + o2] = v;
  X[v3 + o2] = m;
  X[v4 + o2] = m;
  X[v5 + o2] = v;
  X[v0 + o3] = v;
  X[v1 + o3] = m;
  X[v2 + o3] = m;
  X[v3 + o3] = v;
  X[v4 + o3] = v;
  X[v5 + o3] = m;
  X[v0 + o4] = v;
  X[v1 + o4] = m;
  X[v2 + o4] = m;
  X[v3 + o4] = v;
  X[v4 + o4] = v;
  X[v5 + o4] = m;
  X[v0 + o5] = m;
  X[v1 + o5] = v;
  X[v2 + o5] = v;
  X[v3 + o5] = m;
  X[v4 + o5] = m;
  X[v5 + o5] = v;
}

inline void gk_signed_fill_array_r3(double* X, int64_t No, int64_t Nv, bool strict) {
  const int64_t step = strict ? 1 : 0;
  const int64_t s1 = Nv;
  const int64_t s2 = s1 * Nv;
  const int64_t s3 = s2 * Nv;
  const int64_t s4 = s3 * No;
  const int64_t s5 = s4 * No;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = i + step; j < No; ++j) {
      for (int64_t k = j + step; k < No; ++k) {
        for (int64_t a = 0; a < Nv; ++a) {
          for (int64_t b = a + step; b < Nv; ++b) {
            for (int64_t c = b + step; c < Nv; ++c) {
              gk_signed_fill_r3(X, a, b, c, i, j, k, No, Nv, X[a + s1 * b + s2 * c + s3 * i + s4 * j + s5 * k]);
            }
          }
        }
      }
    }
  }
}

inline void gk_signed_fill_r4(double* X, int64_t a, int64_t b, int64_t c, int64_t d, int64_t i, int64_t j, int64_t k, int64_t l, int64_t No, int64_t Nv,
                              double v) {
  if (a == b || b == c || c == d || i == j || j == k || k == l) v = 0.0;
  const double m = -v;
  const int64_t s1 = Nv;
  const int64_t s2 = s1 * Nv;
  const int64_t s3 = s2 * Nv;
  const int64_t s4 = s3 * Nv;
  const int64_t s5 = s4 * No;
  const int64_t s6 = s5 * No;
  const int64_t s7 = s6 * No;
  const int64_t v0 = a + s1 * b + s2 * c + s3 * d;
  const int64_t v1 = a + s1 * b + s2 * d + s3 * c;
  const int64_t v2 = a + s1 * c + s2 * b + s3 * d;
  const int64_t v3 = a + s1 * c + s2 * d + s3 * b;
  const int64_t v4 = a + s1 * d + s2 * b + s3 * c;
  const int64_t v5 = a + s1 * d + s2 * c + s3 * b;
  const int64_t v6 = b + s1 * a + s2 * c + s3 * d;
  const int64_t v7 = b + s1 * a + s2 * d + s3 * c;
  const int64_t v8 = b + s1 * c + s2 * a + s3 * d;
  const int64_t v9 = b + s1 * c + s2 * d + s3 * a;
  const int64_t v10 = b + s1 * d + s2 * a + s3 * c;
  const int64_t v11 = b + s1 * d + s2 * c + s3 * a;
  const int64_t v12 = c + s1 * a + s2 * b + s3 * d;
  const int64_t v13 = c + s1 * a + s2 * d + s3 * b;
  const int64_t v14 = c + s1 * b + s2 * a + s3 * d;
  const int64_t v15 = c + s1 * b + s2 * d + s3 * a;
  const int64_t v16 = c + s1 * d + s2 * a + s3 * b;
  const int64_t v17 = c + s1 * d + s2 * b + s3 * a;
  const int64_t v18 = d + s1 * a + s2 * b + s3 * c;
  const int64_t v19 = d + s1 * a + s2 * c + s3 * b;
  const int64_t v20 = d + s1 * b + s2 * a + s3 * c;
  const int64_t v21 = d + s1 * b + s2 * c + s3 * a;
  const int64_t v22 = d + s1 * c + s2 * a + s3 * b;
  const int64_t v23 = d + s1 * c + s2 * b + s3 * a;
  const int64_t o0 = s4 * i + s5 * j + s6 * k + s7 * l;
  const int64_t o1 = s4 * i + s5 * j + s6 * l + s7 * k;
  const int64_t o2 = s4 * i + s5 * k + s6 * j + s7 * l;
  const int64_t o3 = s4 * i + s5 * k + s6 * l + s7 * j;
  const int64_t o4 = s4 * i + s5 * l + s6 * j + s7 * k;
  const int64_t o5 = s4 * i + s5 * l + s6 * k + s7 * j;
  const int64_t o6 = s4 * j + s5 * i + s6 * k + s7 * l;
  const int64_t o7 = s4 * j + s5 * i + s6 * l + s7 * k;
  const int64_t o8 = s4 * j + s5 * k + s6 * i + s7 * l;
  const int64_t o9 = s4 * j + s5 * k + s6 * l + s7 * i;
  const int64_t o10 = s4 * j + s5 * l + s6 * i + s7 * k;
  const int64_t o11 = s4 * j + s5 * l + s6 * k + s7 * i;
  const int64_t o12 = s4 * k + s5 * i + s6 * j + s7 * l;
  const int64_t o13 = s4 * k + s5 * i + s6 * l + s7 * j;
  const int64_t o14 = s4 * k + s5 * j + s6 * i + s7 * l;
  const int64_t o15 = s4 * k + s5 * j + s6 * l + s7 * i;
  const int64_t o16 = s4 * k + s5 * l + s6 * i + s7 * j;
  const int64_t o17 = s4 * k + s5 * l + s6 * j + s7 * i;
  const int64_t o18 = s4 * l + s5 * i + s6 * j + s7 * k;
  const int64_t o19 = s4 * l + s5 * i + s6 * k + s7 * j;
  const int64_t o20 = s4 * l + s5 * j + s6 * i + s7 * k;
  const int64_t o21 = s4 * l + s5 * j + s6 * k + s7 * i;
  const int64_t o22 = s4 * l + s5 * k + s6 * i + s7 * j;
  const int64_t o23 = s4 * l + s5 * k + s6 * j + s7 * i;
  X[v0 + o0] = v;
  X[v1 + o0] = m;
  X[v2 + o0] = m;
  X[v3 + o0] = v;
  X[v4 + o0] = v;
  X[v5 + o0] = m;
  X[v6 + o0] = m;
  X[v7 + o0] = v;
  X[v8 + o0] = v;
  X[v9 + o0] = m;
  X[v10 + o0] = m;
  X[v11 + o0] = v;
  X[v12 + o0] = v;
  X[v13 + o0] = m;
  X[v14 + o0] = m;
  X[v15 + o0] = v;
  X[v16 + o0] = v;
  X[v17 + o0] = m;
  X[v18 + o0] = m;
  X[v19 + o0] = v;
  X[v20 + o0] = v;
  X[v21 + o0] = m;
  X[v22 + o0] = m;
  X[v23 + o0] = v;
  X[v0 + o1] = m;
  X[v1 + o1] = v;
  X[v2 + o1] = v;
  X[v3 + o1] = m;
  X[v4 + o1] = m;
  X[v5 + o1] = v;
  X[v6 + o1] = v;
  X[v7 + o1] = m;
  X[v8 + o1] = m;
  X[v9 + o1] = v;
  X[v10 + o1] = v;
  X[v11 + o1] = m;
  X[v12 + o1] = m;
  X[v13 + o1] = v;
  X[v14 + o1] = v;
  X[v15 + o1] = m;
  X[v16 + o1] = m;
  X[v17 + o1] = v;
  X[v18 + o1] = v;
  X[v19 + o1] = m;
  X[v20 + o1] = m;
  X[v21 + o1] = v;
  X[v22 + o1] = v;
  X[v23 + o1] = m;
  X[v0 + o2] = m;
  X[v1 + o2] = v;
  X[v2 + o2] = v;
  X[v3 + o2] = m;
  X[v4 + o2] = m;
  X[v5 + o2] = v;
  X[v6 + o2] = v;
  X[v7 + o2] = m;
  X[v8 + o2] = m;
  X[v9 + o2] = v;
  X[v10 + o2] = v;
  X[v11 + o2] = m;
  X[v12 + o2] = m;
  X[v13 + o2] = v;
  X[v14 + o2] = v;
  X[v15 + o2] = m;
  X[v16 + o2] = m;
  X[v17 + o2] = v;
  X[v18 + o2] = v;
  X[v19 + o2] = m;
  X[v20 + o2] = m;
  X[v21 + o2] = v;
  X[v22 + o2] = v;
  X[v23 + o2] = m;
  X[v0 + o3] = v;
  X[v1 + o3] = m;
  X[v2 + o3] = m;
  X[v3 + o3] = v;
  X[v4 + o3] = v;
  X[v5 + o3] = m;
  X[v6 + o3] = m;
  X[v7 + o3] = v;
  X[v8 + o3] = v;
  X[v9 + o3] = m;
  X[v10 + o3] = m;
  X[v11 + o3] = v;
  X[v12 + o3] = v;
  X[v13 + o3] = m;
  X[v14 + o3] = m;
  X[v15 + o3] = v;
  X[v16 + o3] = v;
  X[v17 + o3] = m;
  X[v18 + o3] = m;
  X[v19 + o3] = v;
  X[v20 + o3] = v;
  X[v21 + o3] = m;
  X[v22 + o3] = m;
  X[v23 + o3] = v;
  X[v0 + o4] = v;
  X[v1 + o4] = m;
  X[v2 + o4] = m;
  X[v3 + o4] = v;
  X[v4 + o4] = v;
  X[v5 + o4] = m;
  X[v6 + o4] = m;
  X[v7 + o4] = v;
  X[v8 + o4] = v;
  X[v9 + o4] = m;
  X[v10 + o4] = m;
  X[v11 + o4] = v;
  X[v12 + o4] = v;
  X[v13 + o4] = m;
  X[v14 + o4] = m;
  X[v15 + o4] = v;
  X[v16 + o4] = v;
  X[v17 + o4] = m;
  X[v18 + o4] = m;
  X[v19 + o4] = v;
  X[v20 + o4] = v;
  X[v21 + o4] = m;
  X[v22 + o4] = m;
  X[v23 + o4] = v;
  X[v0 + o5] = m;
  X[v1 + o5] = v;
  X[v2 + o5] = v;
  X[v3 + o5] = m;
  X[v4 + o5] = m;
  X[v5 + o5] = v;
  X[v6 + o5] = v;
  X[v7 + o5] = m;
  X[v8 + o5] = m;
  X[v9 + o5] = v;
  X[v10 + o5] = v;
  X[v11 + o5] = m;
  X[v12 + o5] = m;
  X[v13 + o5] = v;
  X[v14 + o5] = v;
  X[v15 + o5] = m;
  X[v16 + o5] = m;
  X[v17 + o5] = v;
  X[v18 + o5] = v;
  X[v19 + o5] = m;
  X[v20 + o5] = m;
  X[v21 + o5] = v;
  X[v22 + o5] = v;
  X[v23 + o5] = m;
  X[v0 + o6] = m;
  X[v1 + o6] = v;
  X[v2 + o6] = v;
  X[v3 + o6] = m;
  X[v4 + o6] = m;
  X[v5 + o6] = v;
  X[v6 + o6] = v;
  X[v7 + o6] = m;
  X[v8 + o6] = m;
  X[v9 + o6] = v;
  X[v10 + o6] = v;
  X[v11 + o6] = m;
  X[v12 + o6] = m;
  X[v13 + o6] = v;
  X[v14 + o6] = v;
  X[v15 + o6] = m;
  X[v16 + o6] = m;
  X[v17 + o6] = v;
  X[v18 + o6] = v;
  X[v19 + o6] = m;
  X[v20 + o6] = m;
  X[v21 + o6] = v;
  X[v22 + o6] = v;
  X[v23 + o6] = m;
  X[v0 + o7] = v;
  X[v1 + o7] = m;
  X[v2 + o7] = m;
  X[v3 + o7] = v;
  X[v4 + o7] = v;
  X[v5 + o7] = m;
  X[v6 + o7] = m;
  X[v7 + o7] = v;
  X[v8 + o7] = v;
  X[v9 + o7] = m;
  X[v10 + o7] = m;
  X[v11 + o7] = v;
  X[v12 + o7] = v;
  X[v13 + o7] = m;
  X[v14 + o7] = m;
  X[v15 + o7] = v;
  X[v16 + o7] = v;
  X[v17 + o7] = m;
  X[v18 + o7] = m;
  X[v19 + o7] = v;
  X[v20 + o7] = v;
  X[v21 + o7] = m;
  X[v22 + o7] = m;
  X[v23 + o7] = v;
  X[v0 + o8] = v;
  X[v1 + o8] = m;
  X[v2 + o8] = m;
  X[v3 + o8] = v;
  X[v4 + o8] = v;
  X[v5 + o8] = m;
  X[v6 + o8] = m;
  X[v7 + o8] = v;
  X[v8 + o8] = v;
  X[v9 + o8] = m;
  X[v10 + o8] = m;
  X[v11 + o8] = v;
  X[v12 + o8] = v;
  X[v13 + o8] = m;
  X[v14 + o8] = m;
  X[v15 + o8] = v;
  X[v16 + o8] = v;
  X[v17 + o8] = m;
  X[v18 + o8] = m;
  X[v19 + o8] = v;
  X[v20 + o8] = v;
  X[v21 + o8] = m;
  X[v22 + o8] = m;
  X[v23 + o8] = v;
  X[v0 + o9] = m;
  X[v1 + o9] = v;
  X[v2 + o9] = v;
  X[v3 + o9] = m;
  X[v4 + o9] = m;
  X[v5 + o9] = v;
  X[v6 + o9] = v;
  X[v7 + o9] = m;
  X[v8 + o9] = m;
  X[v9 + o9] = v;
  X[v10 + o9] = v;
  X[v11 + o9] = m;
  X[v12 + o9] = m;
  X[v13 + o9] = v;
  X[v14 + o9] = v;
  X[v15 + o9] = m;
  X[v16 + o9] = m;
  X[v17 + o9] = v;
  X[v18 + o9] = v;
  X[v19 + o9] = m;
  X[v20 + o9] = m;
  X[v21 + o9] = v;
  X[v22 + o9] = v;
  X[v23 + o9] = m;
  X[v0 + o10] = m;
  X[v1 + o10] = v;
  X[v2 + o10] = v;
  X[v3 + o10] = m;
  X[v4 + o10] = m;
  X[v5 + o10] = v;
  X[v6 + o10] = v;
  X[v7 + o10] = m;
  X[v8 + o10] = m;
  X[v9 + o10] = v;
  X[v10 + o10] = v;
  X[v11 + o10] = m;
  X[v12 + o10] = m;
  X[v13 + o10] = v;
  X[v14 + o10] = v;
  X[v15 + o10] = m;
  X[v16 + o10] = m;
  X[v17 + o10] = v;
  X[v18 + o10] = v;
  X[v19 + o10] = m;
  X[v20 + o10] = m;
  X[v21 + o10] = v;
  X[v22 + o10] = v;
  X[v23 + o10] = m;
  X[v0 + o11] = v;
  X[v1 + o11] = m;
  X[v2 + o11] = m;
  X[v3 + o11] = v;
  X[v4 + o11] = v;
  X[v5 + o11] = m;
  X[v6 + o11] = m;
  X[v7 + o11] = v;
  X[v8 + o11] = v;
  X[v9 + o11] = m;
  X[v10 + o11] = m;
  X[v11 + o11] = v;
  X[v12 + o11] = v;
  X[v13 + o11] = m;
  X[v14 + o11] = m;
  X[v15 + o11] = v;
  X[v16 + o11] = v;
  X[v17 + o11] = m;
  X[v18 + o11] = m;
  X[v19 + o11] = v;
  X[v20 + o11] = v;
  X[v21 + o11] = m;
  X[v22 + o11] = m;
  X[v23 + o11] = v;
  X[v0 + o12] = v;
  X[v1 + o12] = m;
  X[v2 + o12] = m;
  X[v3 + o12] = v;
  X[v4 + o12] = v;
  X[v5 + o12] = m;
  X[v6 + o12] = m;
  X[v7 + o12] = v;
  X[v8 + o12] = v;
  X[v9 + o12] = m;
  X[v10 + o12] = m;
  X[v11 + o12] = v;
  X[v12 + o12] = v;
  X[v13 + o12] = m;
  X[v14 + o12] = m;
  X[v15 + o12] = v;
  X[v16 + o12] = v;
  X[v17 + o12] = m;
  X[v18 + o12] = m;
  X[v19 + o12] = v;
  X[v20 + o12] = v;
  X[v21 + o12] = m;
  X[v22 + o12] = m;
  X[v23 + o12] = v;
  X[v0 + o13] = m;
  X[v1 + o13] = v;
  X[v2 + o13] = v;
  X[v3 + o13] = m;
  X[v4 + o13] = m;
  X[v5 + o13] = v;
  X[v6 + o13] = v;
  X[v7 + o13] = m;
  X[v8 + o13] = m;
  X[v9 + o13] = v;
  X[v10 + o13] = v;
  X[v11 + o13] = m;
  X[v12 + o13] = m;
  X[v13 + o13] = v;
  X[v14 + o13] = v;
  X[v15 + o13] = m;
  X[v16 + o13] = m;
  X[v17 + o13] = v;
  X[v18 + o13] = v;
  X[v19 + o13] = m;
  X[v20 + o13] = m;
  X[v21 + o13] = v;
  X[v22 + o13] = v;
  X[v23 + o13] = m;
  X[v0 + o14] = m;
  X[v1 + o14] = v;
  X[v2 + o14] = v;
  X[v3 + o14] = m;
  X[v4 + o14] = m;
  X[v5 + o14] = v;
  X[v6 + o14] = v;
  X[v7 + o14] = m;
  X[v8 + o14] = m;
  X[v9 + o14] = v;
  X[v10 + o14] = v;
  X[v11 + o14] = m;
  X[v12 + o14] = m;
  X[v13 + o14] = v;
  X[v14 + o14] = v;
  X[v15 + o14] = m;
  X[v16 + o14] = m;
  X[v17 + o14] = v;
  X[v18 + o14] = v;
  X[v19 + o14] = m;
  X[v20 + o14] = m;
  X[v21 + o14] = v;
  X[v22 + o14] = v;
  X[v23 + o14] = m;
  X[v0 + o15] = v;
  X[v1 + o15] = m;
  X[v2 + o15] = m;
  X[v3 + o15] = v;
  X[v4 + o15] = v;
  X[v5 + o15] = m;
  X[v6 + o15] = m;
  X[v7 + o15] = v;
  X[v8 + o15] = v;
  X[v9 + o15] = m;
  X[v10 + o15] = m;
  X[v11 + o15] = v;
  X[v12 + o15] = v;
  X[v13 + o15] = m;
  X[v14 + o15] = m;
  X[v15 + o15] = v;
  X[v16 + o15] = v;
  X[v17 + o15] = m;
  X[v18 + o15] = m;
  X[v19 + o15] = v;
  X[v20 + o15] = v;
  X[v21 + o15] = m;
  X[v22 + o15] = m;
  X[v23 + o15] = v;
  X[v0 + o16] = v;
  X[v1 + o16] = m;
  X[v2 + o16] = m;
  X[v3 + o16] = v;
  X[v4 + o16] = v;
  X[v5 + o16] = m;
  X[v6 + o16] = m;
  X[v7 + o16] = v;
  X[v8 + o16] = v;
  X[v9 + o16] = m;
  X[v10 + o16] = m;
  X[v11 + o16] = v;
  X[v12 + o16] = v;
  X[v13 + o16] = m;
  X[v14 + o16] = m;
  X[v15 + o16] = v;
  X[v16 + o16] = v;
  X[v17 + o16] = m;
  X[v18 + o16] = m;
  X[v19 + o16] = v;
  X[v20 + o16] = v;
  X[v21 + o16] = m;
  X[v22 + o16] = m;
  X[v23 + o16] = v;
  X[v0 + o17] = m;
  X[v1 + o17] = v;
  X[v2 + o17] = v;
  X[v3 + o17] = m;
  X[v4 + o17] = m;
  X[v5 + o17] = v;
  X[v6 + o17] = v;
  X[v7 + o17] = m;
  X[v8 + o17] = m;
  X[v9 + o17] = v;
  X[v10 + o17] = v;
  X[v11 + o17] = m;
  X[v12 + o17] = m;
  X[v13 + o17] = v;
  X[v14 + o17] = v;
  X[v15 + o17] = m;
  X[v16 + o17] = m;
  X[v17 + o17] = v;
  X[v18 + o17] = v;
  X[v19 + o17] = m;
  X[v20 + o17] = m;
  X[v21 + o17] = v;
  X[v22 + o17] = v;
  X[v23 + o17] = m;
  X[v0 + o18] = m;
  X[v1 + o18] = v;
  X[v2 + o18] = v;
  X[v3 + o18] = m;
  X[v4 + o18] = m;
  X[v5 + o18] = v;
  X[v6 + o18] = v;
  X[v7 + o18] = m;
  X[v8 + o18] = m;
  X[v9 + o18] = v;
  X[v10 + o18] = v;
  X[v11 + o18] = m;
  X[v12 + o18] = m;
  X[v13 + o18] = v;
  X[v14 + o18] = v;
  X[v15 + o18] = m;
  X[v16 + o18] = m;
  X[v17 + o18] = v;
  X[v18 + o18] = v;
  X[v19 + o18] = m;
  X[v20 + o18] = m;
  X[v21 + o18] = v;
  X[v22 + o18] = v;
  X[v23 + o18] = m;
  X[v0 + o19] = v;
  X[v1 + o19] = m;
  X[v2 + o19] = m;
  X[v3 + o19] = v;
  X[v4 + o19] = v;
  X[v5 + o19] = m;
  X[v6 + o19] = m;
  X[v7 + o19] = v;
  X[v8 + o19] = v;
  X[v9 + o19] = m;
  X[v10 + o19] = m;
  X[v11 + o19] = v;
  X[v12 + o19] = v;
  X[v13 + o19] = m;
  X[v14 + o19] = m;
  X[v15 + o19] = v;
  X[v16 + o19] = v;
  X[v17 + o19] = m;
  X[v18 + o19] = m;
  X[v19 + o19] = v;
  X[v20 + o19] = v;
  X[v21 + o19] = m;
  X[v22 + o19] = m;
  X[v23 + o19] = v;
  X[v0 + o20] = v;
  X[v1 + o20] = m;
  X[v2 + o20] = m;
  X[v3 + o20] = v;
  X[v4 + o20] = v;
  X[v5 + o20] = m;
  X[v6 + o20] = m;
  X[v7 + o20] = v;
  X[v8 + o20] = v;
  X[v9 + o20] = m;
  X[v10 + o20] = m;
  X[v11 + o20] = v;
  X[v12 + o20] = v;
  X[v13 + o20] = m;
  X[v14 + o20] = m;
  X[v15 + o20] = v;
  X[v16 + o20] = v;
  X[v17 + o20] = m;
  X[v18 + o20] = m;
  X[v19 + o20] = v;
  X[v20 + o20] = v;
  X[v21 + o20] = m;
  X[v22 + o20] = m;
  X[v23 + o20] = v;
  X[v0 + o21] = m;
  X[v1 + o21] = v;
  X[v2 + o21] = v;
  X[v3 + o21] = m;
  X[v4 + o21] = m;
  X[v5 + o21] = v;
  X[v6 + o21] = v;
  X[v7 + o21] = m;
  X[v8 + o21] = m;
  X[v9 + o21] = v;
  X[v10 + o21] = v;
  X[v11 + o21] = m;
  X[v12 + o21] = m;
  X[v13 + o21] = v;
  X[v14 + o21] = v;
  X[v15 + o21] = m;
  X[v16 + o21] = m;
  X[v17 + o21] = v;
  X[v18 + o21] = v;
  X[v19 + o21] = m;
  X[v20 + o21] = m;
  X[v21 + o21] = v;
  X[v22 + o21] = v;
  X[v23 + o21] = m;
  X[v0 + o22] = m;
  X[v1 + o22] = v;
  X[v2 + o22] = v;
  X[v3 + o22] = m;
  X[v4 + o22] = m;
  X[v5 + o22] = v;
  X[v6 + o22] = v;
  X[v7 + o22] = m;
  X[v8 + o22] = m;
  X[v9 + o22] = v;
  X[v10 + o22] = v;
  X[v11 + o22] = m;
  X[v12 + o22] = m;
  X[v13 + o22] = v;
  X[v14 + o22] = v;
  X[v15 + o22] = m;
  X[v16 + o22] = m;
  X[v17 + o22] = v;
  X[v18 + o22] = v;
  X[v19 + o22] = m;
  X[v20 + o22] = m;
  X[v21 + o22] = v;
  X[v22 + o22] = v;
  X[v23 + o22] = m;
  X[v0 + o23] = v;
  X[v1 + o23] = m;
  X[v2 + o23] = m;
  X[v3 + o23] = v;
  X[v4 + o23] = v;
  X[v5 + o23] = m;
  X[v6 + o23] = m;
  X[v7 + o23] = v;
  X[v8 + o23] = v;
  X[v9 + o23] = m;
  X[v10 + o23] = m;
  X[v11 + o23] = v;
  X[v12 + o23] = v;
  X[v13 + o23] = m;
  X[v14 + o23] = m;
  X[v15 + o23] = v;
  X[v16 + o23] = v;
  X[v17 + o23] = m;
  X[v18 + o23] = m;
  X[v19 + o23] = v;
  X[v20 + o23] = v;
  X[v21 + o23] = m;
  X[v22 + o23] = m;
  X[v23 + o23] = v;
}

inline void gk_signed_fill_array_r4(double* X, int64_t No, int64_t Nv, bool strict) {
  const int64_t step = strict ? 1 : 0;
  const int64_t s1 = Nv;
  const int64_t s2 = s1 * Nv;
  const int64_t s3 = s2 * Nv;
  const int64_t s4 = s3 * Nv;
  const int64_t s5 = s4 * No;
  const int64_t s6 = s5 * No;
  const int64_t s7 = s6 * No;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = i + step; j < No; ++j) {
      for (int64_t k = j + step; k < No; ++k) {
        for (int64_t l = k + step; l < No; ++l) {
          for (int64_t a = 0; a < Nv; ++a) {
            for (int64_t b = a + step; b < Nv; ++b) {
              for (int64_t c = b + step; c < Nv; ++c) {
                for (int64_t d = c + step; d < Nv; ++d) {
                  gk_signed_fill_r4(X, a, b, c, d, i, j, k, l, No, Nv, X[a + s1 * b + s2 * c + s3 * d + s4 * i + s5 * j + s6 * k + s7 * l]);
                }
              }
            }
          }
        }
      }
    }
  }
}

// Ionised-state arrays: n virtual and n + 1 occupied indices (n = 1, 2, 3),
// first index fastest, antisymmetric within each group. gk_signed_fill_h<n+1>p<n>
// writes the orbit of a canonical element (2, 12 or 144 positions) as above;
// gk_signed_fill_array_h<n+1>p<n> fills a whole array from its canonical
// elements.

inline void gk_signed_fill_h2p1(double* X, int64_t a, int64_t i, int64_t j, int64_t No, int64_t Nv,
                               double v) {
  if (i == j) v = 0.0;
  const double m = -v;
  const int64_t s1 = Nv;
  const int64_t s2 = s1 * No;
  const int64_t v0 = a;
  const int64_t o0 = s1 * i + s2 * j;
  const int64_t o1 = s1 * j + s2 * i;
  X[v0 + o0] = v;
  X[v0 + o1] = m;
}

inline void gk_signed_fill_array_h2p1(double* X, int64_t No, int64_t Nv) {
  const int64_t s1 = Nv;
  const int64_t s2 = s1 * No;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = i; j < No; ++j) {
      for (int64_t a = 0; a < Nv; ++a) {
        gk_signed_fill_h2p1(X, a, i, j, No, Nv, X[a + s1 * i + s2 * j]);
      }
    }
  }
}

inline void gk_signed_fill_h3p2(double* X, int64_t a, int64_t b, int64_t i, int64_t j, int64_t k, int64_t No, int64_t Nv,
                               double v) {
  if (a == b || i == j || j == k) v = 0.0;
  const double m = -v;
  const int64_t s1 = Nv;
  const int64_t s2 = s1 * Nv;
  const int64_t s3 = s2 * No;
  const int64_t s4 = s3 * No;
  const int64_t v0 = a + s1 * b;
  const int64_t v1 = b + s1 * a;
  const int64_t o0 = s2 * i + s3 * j + s4 * k;
  const int64_t o1 = s2 * i + s3 * k + s4 * j;
  const int64_t o2 = s2 * j + s3 * i + s4 * k;
  const int64_t o3 = s2 * j + s3 * k + s4 * i;
  const int64_t o4 = s2 * k + s3 * i + s4 * j;
  const int64_t o5 = s2 * k + s3 * j + s4 * i;
  X[v0 + o0] = v;
  X[v1 + o0] = m;
  X[v0 + o1] = m;
  X[v1 + o1] = v;
  X[v0 + o2] = m;
  X[v1 + o2] = v;
  X[v0 + o3] = v;
  X[v1 + o3] = m;
  X[v0 + o4] = v;
  X[v1 + o4] = m;
  X[v0 + o5] = m;
  X[v1 + o5] = v;
}

inline void gk_signed_fill_array_h3p2(double* X, int64_t No, int64_t Nv) {
  const int64_t s1 = Nv;
  const int64_t s2 = s1 * Nv;
  const int64_t s3 = s2 * No;
  const int64_t s4 = s3 * No;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = i; j < No; ++j) {
      for (int64_t k = j; k < No; ++k) {
        for (int64_t a = 0; a < Nv; ++a) {
          for (int64_t b = a; b < Nv; ++b) {
            gk_signed_fill_h3p2(X, a, b, i, j, k, No, Nv, X[a + s1 * b + s2 * i + s3 * j + s4 * k]);
          }
        }
      }
    }
  }
}

inline void gk_signed_fill_h4p3(double* X, int64_t a, int64_t b, int64_t c, int64_t i, int64_t j, int64_t k, int64_t l, int64_t No, int64_t Nv,
                               double v) {
  if (a == b || b == c || i == j || j == k || k == l) v = 0.0;
  const double m = -v;
  const int64_t s1 = Nv;
  const int64_t s2 = s1 * Nv;
  const int64_t s3 = s2 * Nv;
  const int64_t s4 = s3 * No;
  const int64_t s5 = s4 * No;
  const int64_t s6 = s5 * No;
  const int64_t v0 = a + s1 * b + s2 * c;
  const int64_t v1 = a + s1 * c + s2 * b;
  const int64_t v2 = b + s1 * a + s2 * c;
  const int64_t v3 = b + s1 * c + s2 * a;
  const int64_t v4 = c + s1 * a + s2 * b;
  const int64_t v5 = c + s1 * b + s2 * a;
  const int64_t o0 = s3 * i + s4 * j + s5 * k + s6 * l;
  const int64_t o1 = s3 * i + s4 * j + s5 * l + s6 * k;
  const int64_t o2 = s3 * i + s4 * k + s5 * j + s6 * l;
  const int64_t o3 = s3 * i + s4 * k + s5 * l + s6 * j;
  const int64_t o4 = s3 * i + s4 * l + s5 * j + s6 * k;
  const int64_t o5 = s3 * i + s4 * l + s5 * k + s6 * j;
  const int64_t o6 = s3 * j + s4 * i + s5 * k + s6 * l;
  const int64_t o7 = s3 * j + s4 * i + s5 * l + s6 * k;
  const int64_t o8 = s3 * j + s4 * k + s5 * i + s6 * l;
  const int64_t o9 = s3 * j + s4 * k + s5 * l + s6 * i;
  const int64_t o10 = s3 * j + s4 * l + s5 * i + s6 * k;
  const int64_t o11 = s3 * j + s4 * l + s5 * k + s6 * i;
  const int64_t o12 = s3 * k + s4 * i + s5 * j + s6 * l;
  const int64_t o13 = s3 * k + s4 * i + s5 * l + s6 * j;
  const int64_t o14 = s3 * k + s4 * j + s5 * i + s6 * l;
  const int64_t o15 = s3 * k + s4 * j + s5 * l + s6 * i;
  const int64_t o16 = s3 * k + s4 * l + s5 * i + s6 * j;
  const int64_t o17 = s3 * k + s4 * l + s5 * j + s6 * i;
  const int64_t o18 = s3 * l + s4 * i + s5 * j + s6 * k;
  const int64_t o19 = s3 * l + s4 * i + s5 * k + s6 * j;
  const int64_t o20 = s3 * l + s4 * j + s5 * i + s6 * k;
  const int64_t o21 = s3 * l + s4 * j + s5 * k + s6 * i;
  const int64_t o22 = s3 * l + s4 * k + s5 * i + s6 * j;
  const int64_t o23 = s3 * l + s4 * k + s5 * j + s6 * i;
  X[v0 + o0] = v;
  X[v1 + o0] = m;
  X[v2 + o0] = m;
  X[v3 + o0] = v;
  X[v4 + o0] = v;
  X[v5 + o0] = m;
  X[v0 + o1] = m;
  X[v1 + o1] = v;
  X[v2 + o1] = v;
  X[v3 + o1] = m;
  X[v4 + o1] = m;
  X[v5 + o1] = v;
  X[v0 + o2] = m;
  X[v1 + o2] = v;
  X[v2 + o2] = v;
  X[v3 + o2] = m;
  X[v4 + o2] = m;
  X[v5 + o2] = v;
  X[v0 + o3] = v;
  X[v1 + o3] = m;
  X[v2 + o3] = m;
  X[v3 + o3] = v;
  X[v4 + o3] = v;
  X[v5 + o3] = m;
  X[v0 + o4] = v;
  X[v1 + o4] = m;
  X[v2 + o4] = m;
  X[v3 + o4] = v;
  X[v4 + o4] = v;
  X[v5 + o4] = m;
  X[v0 + o5] = m;
  X[v1 + o5] = v;
  X[v2 + o5] = v;
  X[v3 + o5] = m;
  X[v4 + o5] = m;
  X[v5 + o5] = v;
  X[v0 + o6] = m;
  X[v1 + o6] = v;
  X[v2 + o6] = v;
  X[v3 + o6] = m;
  X[v4 + o6] = m;
  X[v5 + o6] = v;
  X[v0 + o7] = v;
  X[v1 + o7] = m;
  X[v2 + o7] = m;
  X[v3 + o7] = v;
  X[v4 + o7] = v;
  X[v5 + o7] = m;
  X[v0 + o8] = v;
  X[v1 + o8] = m;
  X[v2 + o8] = m;
  X[v3 + o8] = v;
  X[v4 + o8] = v;
  X[v5 + o8] = m;
  X[v0 + o9] = m;
  X[v1 + o9] = v;
  X[v2 + o9] = v;
  X[v3 + o9] = m;
  X[v4 + o9] = m;
  X[v5 + o9] = v;
  X[v0 + o10] = m;
  X[v1 + o10] = v;
  X[v2 + o10] = v;
  X[v3 + o10] = m;
  X[v4 + o10] = m;
  X[v5 + o10] = v;
  X[v0 + o11] = v;
  X[v1 + o11] = m;
  X[v2 + o11] = m;
  X[v3 + o11] = v;
  X[v4 + o11] = v;
  X[v5 + o11] = m;
  X[v0 + o12] = v;
  X[v1 + o12] = m;
  X[v2 + o12] = m;
  X[v3 + o12] = v;
  X[v4 + o12] = v;
  X[v5 + o12] = m;
  X[v0 + o13] = m;
  X[v1 + o13] = v;
  X[v2 + o13] = v;
  X[v3 + o13] = m;
  X[v4 + o13] = m;
  X[v5 + o13] = v;
  X[v0 + o14] = m;
  X[v1 + o14] = v;
  X[v2 + o14] = v;
  X[v3 + o14] = m;
  X[v4 + o14] = m;
  X[v5 + o14] = v;
  X[v0 + o15] = v;
  X[v1 + o15] = m;
  X[v2 + o15] = m;
  X[v3 + o15] = v;
  X[v4 + o15] = v;
  X[v5 + o15] = m;
  X[v0 + o16] = v;
  X[v1 + o16] = m;
  X[v2 + o16] = m;
  X[v3 + o16] = v;
  X[v4 + o16] = v;
  X[v5 + o16] = m;
  X[v0 + o17] = m;
  X[v1 + o17] = v;
  X[v2 + o17] = v;
  X[v3 + o17] = m;
  X[v4 + o17] = m;
  X[v5 + o17] = v;
  X[v0 + o18] = m;
  X[v1 + o18] = v;
  X[v2 + o18] = v;
  X[v3 + o18] = m;
  X[v4 + o18] = m;
  X[v5 + o18] = v;
  X[v0 + o19] = v;
  X[v1 + o19] = m;
  X[v2 + o19] = m;
  X[v3 + o19] = v;
  X[v4 + o19] = v;
  X[v5 + o19] = m;
  X[v0 + o20] = v;
  X[v1 + o20] = m;
  X[v2 + o20] = m;
  X[v3 + o20] = v;
  X[v4 + o20] = v;
  X[v5 + o20] = m;
  X[v0 + o21] = m;
  X[v1 + o21] = v;
  X[v2 + o21] = v;
  X[v3 + o21] = m;
  X[v4 + o21] = m;
  X[v5 + o21] = v;
  X[v0 + o22] = m;
  X[v1 + o22] = v;
  X[v2 + o22] = v;
  X[v3 + o22] = m;
  X[v4 + o22] = m;
  X[v5 + o22] = v;
  X[v0 + o23] = v;
  X[v1 + o23] = m;
  X[v2 + o23] = m;
  X[v3 + o23] = v;
  X[v4 + o23] = v;
  X[v5 + o23] = m;
}

inline void gk_signed_fill_array_h4p3(double* X, int64_t No, int64_t Nv) {
  const int64_t s1 = Nv;
  const int64_t s2 = s1 * Nv;
  const int64_t s3 = s2 * Nv;
  const int64_t s4 = s3 * No;
  const int64_t s5 = s4 * No;
  const int64_t s6 = s5 * No;
  for (int64_t i = 0; i < No; ++i) {
    for (int64_t j = i; j < No; ++j) {
      for (int64_t k = j; k < No; ++k) {
        for (int64_t l = k; l < No; ++l) {
          for (int64_t a = 0; a < Nv; ++a) {
            for (int64_t b = a; b < Nv; ++b) {
              for (int64_t c = b; c < Nv; ++c) {
                gk_signed_fill_h4p3(X, a, b, c, i, j, k, l, No, Nv, X[a + s1 * b + s2 * c + s3 * i + s4 * j + s5 * k + s6 * l]);
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace kelvane
