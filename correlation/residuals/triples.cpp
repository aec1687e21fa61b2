// Closed-shell perturbative triples with their derivatives.
//
// The sweep runs over the occupied pairs j < i and every k; each triple
// builds W from ten block products on the slices of i, j and k (two of
// them pre-permuted once per index, so that no product works column by
// column), takes its energy in one element loop over the Nv^3 virtual
// triples, and applies the adjoint of the W products to the energy's
// derivative V.  Derivatives of the slices of i and j gather in per-index
// accumulators that are summed onto the owner once per index; those of k
// go straight into the owner's record slices.  The products whose left
// factor is the same for every k of a pair (the first of W and the first of
// its adjoint) are taken for a few k at once, as one product over their
// columns side by side, which gives every element the same sum.
#include "correlation/residuals/triples.h"
#include "correlation/residuals/triples_elements.h"

#include <immintrin.h>

#include <cstring>

#include "correlation/tensor/frame.h"
#include "runtime/build_options.h"

namespace kelvane {

using tensor::gemm;

namespace {
constexpr int32_t kTile = 16;
// Triples of one pair whose first W product and first gradient product are
// taken together (one product over their k).
constexpr int32_t kBatch = 4;
int32_t g_sweep = 0;
int32_t g_pair_limit = -1;
int32_t g_order = 0;
}  // namespace

// Every n x n block of `count` (first index fastest) transposed into out
// (add: added to out).
void transpose_blocks(const double* in, double* out, int32_t n, int64_t count, bool add) {
  const int64_t nn = int64_t{n} * n;
  for (int64_t l = 0; l < count; ++l) {
    const double* p = in + l * nn;
    double* o = out + l * nn;
    for (int32_t c0 = 0; c0 < n; c0 += kTile)
      for (int32_t b0 = 0; b0 < n; b0 += kTile) {
        const int32_t c1 = c0 + kTile < n ? c0 + kTile : n, b1 = b0 + kTile < n ? b0 + kTile : n;
        for (int32_t c = c0; c < c1; ++c)
          if (add)
            for (int32_t b = b0; b < b1; ++b) o[b + int64_t{n} * c] += p[c + int64_t{n} * b];
          else
            for (int32_t b = b0; b < b1; ++b) o[b + int64_t{n} * c] = p[c + int64_t{n} * b];
      }
  }
}

namespace triples_elements {

// out(z,b,x) (+)= in(x,b,z) for x, b, z < n: the swap of the first and last
// of three indices (its own inverse), in tiles.
void swap_outer(const double* in, double* out, int32_t n, bool add) {
  const int64_t n1 = n, n2 = n1 * n1;
  for (int64_t b = 0; b < n; ++b)
    for (int64_t z0 = 0; z0 < n; z0 += kTile)
      for (int64_t x0 = 0; x0 < n; x0 += kTile) {
        const int64_t z1 = z0 + kTile < n ? z0 + kTile : n, x1 = x0 + kTile < n ? x0 + kTile : n;
        for (int64_t x = x0; x < x1; ++x) {
          double* o = out + n1 * b + n2 * x;
          const double* p = in + x + n1 * b;
          if (add)
            for (int64_t z = z0; z < z1; ++z) o[z] += p[n2 * z];
          else
            for (int64_t z = z0; z < z1; ++z) o[z] = p[n2 * z];
        }
      }
}

// Every n x n slab B of the Nv^3 array := B - B^T.
void antisymmetrize_slabs(double* W, int32_t n) {
  const int64_t nn = int64_t{n} * n;
  for (int64_t c = 0; c < n; ++c) {
    double* B = W + c * nn;
    for (int32_t b = 0; b < n; ++b) {
      B[b + int64_t{n} * b] = 0.0;
      for (int32_t a = b + 1; a < n; ++a) {
        const double x = B[a + int64_t{n} * b], y = B[b + int64_t{n} * a];
        B[a + int64_t{n} * b] = x - y;
        B[b + int64_t{n} * a] = y - x;
      }
    }
  }
}

}  // namespace triples_elements

using namespace triples_elements;

namespace {

// S(a,b,c) = W(a,b,c) - W(c,b,a) - W(a,c,b): the cyclic sum of W, which is
// antisymmetric in its first two indices, in two passes (the reference
// course).
void cyclic_sum_reference(const double* W, double* S, int32_t n) {
  const int64_t n1 = n, n2 = n1 * n1;
  for (int64_t b = 0; b < n; ++b)
    for (int64_t c0 = 0; c0 < n; c0 += kTile)
      for (int64_t a0 = 0; a0 < n; a0 += kTile) {
        const int64_t c1 = c0 + kTile < n ? c0 + kTile : n, a1 = a0 + kTile < n ? a0 + kTile : n;
        for (int64_t c = c0; c < c1; ++c) {
          const double* w = W + n1 * b + n2 * c;
          const double* wt = W + c + n1 * b;
          double* s = S + n1 * b + n2 * c;
          for (int64_t a = a0; a < a1; ++a) s[a] = w[a] - wt[n2 * a];
        }
      }
  for (int64_t c = 0; c < n; ++c)
    for (int64_t b = 0; b < n; ++b) {
      double* s = S + n1 * b + n2 * c;
      const double* w = W + n1 * c + n2 * b;
      for (int64_t a = 0; a < n; ++a) s[a] -= w[a];
    }
}

typedef double v4d __attribute__((vector_size(32)));

[[gnu::always_inline]] inline void load4(v4d& v, const double* p) { std::memcpy(&v, p, sizeof v); }

// u[r][q] = p[r + q stride], r, q < 4: four vectors read at the given stride
// and transposed in registers.
[[gnu::always_inline]] inline void load_transposed4(v4d (&u)[4], const double* p, int64_t stride) {
  v4d t0, t1, t2, t3;
  load4(t0, p);
  load4(t1, p + stride);
  load4(t2, p + 2 * stride);
  load4(t3, p + 3 * stride);
  const v4d lo01 = __builtin_shufflevector(t0, t1, 0, 4, 2, 6);
  const v4d hi01 = __builtin_shufflevector(t0, t1, 1, 5, 3, 7);
  const v4d lo23 = __builtin_shufflevector(t2, t3, 0, 4, 2, 6);
  const v4d hi23 = __builtin_shufflevector(t2, t3, 1, 5, 3, 7);
  u[0] = __builtin_shufflevector(lo01, lo23, 0, 1, 4, 5);
  u[1] = __builtin_shufflevector(hi01, hi23, 0, 1, 4, 5);
  u[2] = __builtin_shufflevector(lo01, lo23, 2, 3, 6, 7);
  u[3] = __builtin_shufflevector(hi01, hi23, 2, 3, 6, 7);
}

// The same sums in one pass, each S element rounded as in the reference:
// (W(a,b,c) - W(c,b,a)) - W(a,c,b).  For each b, blocks of four a by four c,
// the four W(c, b, a) columns read along c and turned into rows along a by
// a 4 x 4 transpose in registers; the rows and columns past the last whole
// block element by element.
[[gnu::always_inline]] inline void cyclic_sum_body(const double* W, double* S, int32_t n) {
  const int64_t n1 = n, n2 = n1 * n1, n4 = n1 & ~int64_t{3};
  for (int64_t b = 0; b < n1; ++b) {
    for (int64_t c0 = 0; c0 < n4; c0 += 4) {
      int64_t a0 = 0;
      for (; a0 < n4; a0 += 4) {
        const double* t = W + c0 + n1 * b + n2 * a0;
        v4d u[4];
        load_transposed4(u, t, n2);
        for (int r = 0; r < 4; ++r) {
          const int64_t c = c0 + r;
          v4d w, w2;
          load4(w, W + a0 + n1 * b + n2 * c);
          load4(w2, W + a0 + n1 * c + n2 * b);
          const v4d x = (w - u[r]) - w2;
          std::memcpy(S + a0 + n1 * b + n2 * c, &x, sizeof x);
        }
      }
      for (int64_t c = c0; c < c0 + 4; ++c)
        for (int64_t a = a0; a < n1; ++a)
          S[a + n1 * b + n2 * c] =
              (W[a + n1 * b + n2 * c] - W[c + n1 * b + n2 * a]) - W[a + n1 * c + n2 * b];
    }
    for (int64_t c = n4; c < n1; ++c)
      for (int64_t a = 0; a < n1; ++a)
        S[a + n1 * b + n2 * c] =
            (W[a + n1 * b + n2 * c] - W[c + n1 * b + n2 * a]) - W[a + n1 * c + n2 * b];
  }
}

[[gnu::target("avx2")]] void cyclic_sum_avx2(const double* W, double* S, int32_t n) {
  cyclic_sum_body(W, S, n);
}
void cyclic_sum_plain(const double* W, double* S, int32_t n) { cyclic_sum_body(W, S, n); }

// The eight-lane forms: blocks of eight by eight elements, those at the
// ends of a row or column masked (the lanes past the end read as zero and
// are never stored).

// The lanes below m.
[[gnu::target("avx512f")]] [[gnu::always_inline]] inline __mmask8 lanes(int64_t m) {
  return static_cast<__mmask8>(m >= 8 ? 0xff : (1u << m) - 1u);
}

// Pairs 0 and 2 of a, then of b; pairs 1 and 3 of a, then of b.
[[gnu::target("avx512f")]] [[gnu::always_inline]] inline __m512d even_pairs(__m512d a, __m512d b) {
  return __builtin_shufflevector(a, b, 0, 1, 4, 5, 8, 9, 12, 13);
}
[[gnu::target("avx512f")]] [[gnu::always_inline]] inline __m512d odd_pairs(__m512d a, __m512d b) {
  return __builtin_shufflevector(a, b, 2, 3, 6, 7, 10, 11, 14, 15);
}

// u[r] lane q = p[r + q stride] for q < rows and r in `cols` (else 0): eight
// rows read at the stride and transposed in registers.
[[gnu::target("avx512f")]] [[gnu::always_inline]] inline void load_transposed8(__m512d (&u)[8], const double* p,
                                                                               int64_t stride, int64_t rows,
                                                                               __mmask8 cols) {
  __m512d t[8];
#pragma GCC unroll 8
  for (int q = 0; q < 8; ++q) t[q] = _mm512_maskz_loadu_pd(q < rows ? cols : 0, q < rows ? p + q * stride : p);
  __m512d v[8];
#pragma GCC unroll 4
  for (int q = 0; q < 8; q += 2) {
    v[q] = __builtin_shufflevector(t[q], t[q + 1], 0, 8, 2, 10, 4, 12, 6, 14);
    v[q + 1] = __builtin_shufflevector(t[q], t[q + 1], 1, 9, 3, 11, 5, 13, 7, 15);
  }
  // v[2h + e] holds rows 2h, 2h + 1 at columns e, e + 2, e + 4, e + 6.
  __m512d x[8];
#pragma GCC unroll 2
  for (int h = 0; h < 8; h += 4)
#pragma GCC unroll 2
    for (int e = 0; e < 2; ++e) {
      x[h + e] = even_pairs(v[h + e], v[h + 2 + e]);
      x[h + 2 + e] = odd_pairs(v[h + e], v[h + 2 + e]);
    }
  // x[4g + f] holds rows 4g .. 4g + 3 at columns f and f + 4.
#pragma GCC unroll 4
  for (int f = 0; f < 4; ++f) {
    u[f] = even_pairs(x[f], x[4 + f]);
    u[f + 4] = odd_pairs(x[f], x[4 + f]);
  }
}

// For each b and each block of eight c by eight a of an Nv^3 array W:
// u[r] lane q = W(c0 + r, b, a0 + q), handed to row(b, c0 + r, a0, the lanes
// of a inside W, u[r]) for the rows of the block inside W.
template <class Row>
[[gnu::target("avx512f")]] [[gnu::always_inline]] inline void outer_swapped_blocks(const double* W, int64_t n1,
                                                                                   const Row& row) {
  const int64_t n2 = n1 * n1;
  for (int64_t b = 0; b < n1; ++b)
    for (int64_t c0 = 0; c0 < n1; c0 += 8) {
      const int64_t mc = n1 - c0;
      for (int64_t a0 = 0; a0 < n1; a0 += 8) {
        const __mmask8 ma = lanes(n1 - a0);
        __m512d u[8];
        load_transposed8(u, W + c0 + n1 * b + n2 * a0, n2, n1 - a0, lanes(mc));
#pragma GCC unroll 8
        for (int r = 0; r < 8; ++r) {
          if (r >= mc) break;
          row(b, c0 + r, a0, ma, u[r]);
        }
      }
    }
}

// S(a,b,c) = (W(a,b,c) - W(c,b,a)) - W(a,c,b), u = W(c,b,a) along a.
struct CyclicSumRow {
  const double* W;
  double* S;
  int64_t n1, n2;
  [[gnu::target("avx512f")]] [[gnu::always_inline]] void operator()(int64_t b, int64_t c, int64_t a0, __mmask8 ma,
                                                                    __m512d u) const {
    const __m512d w = _mm512_maskz_loadu_pd(ma, W + a0 + n1 * b + n2 * c);
    const __m512d w2 = _mm512_maskz_loadu_pd(ma, W + a0 + n1 * c + n2 * b);
    _mm512_mask_storeu_pd(S + a0 + n1 * b + n2 * c, ma, _mm512_sub_pd(_mm512_sub_pd(w, u), w2));
  }
};

// out(a,b,c) = in(c,b,a), u = in(c,b,a) along a.
struct SwapRow {
  double* out;
  int64_t n1, n2;
  [[gnu::target("avx512f")]] [[gnu::always_inline]] void operator()(int64_t b, int64_t c, int64_t a0, __mmask8 ma,
                                                                    __m512d u) const {
    _mm512_mask_storeu_pd(out + a0 + n1 * b + n2 * c, ma, u);
  }
};

[[gnu::target("avx512f")]] void cyclic_sum_avx512(const double* W, double* S, int32_t n) {
  const int64_t n1 = n;
  outer_swapped_blocks(W, n1, CyclicSumRow{W, S, n1, n1 * n1});
}

[[gnu::target("avx512f")]] void swap_outer_avx512(const double* in, double* out, int32_t n) {
  const int64_t n1 = n;
  outer_swapped_blocks(in, n1, SwapRow{out, n1, n1 * n1});
}

// W(a,b,c) = X(a,b,c) - X(b,a,c): per slab c, blocks of eight a by eight b.
[[gnu::target("avx512f")]] void antisymmetrized_copy_avx512(const double* X, double* W, int32_t n) {
  const int64_t n1 = n, n2 = n1 * n1;
  for (int64_t c = 0; c < n1; ++c) {
    const double* x = X + n2 * c;
    double* w = W + n2 * c;
    for (int64_t b0 = 0; b0 < n1; b0 += 8) {
      const int64_t mb = n1 - b0;
      for (int64_t a0 = 0; a0 < n1; a0 += 8) {
        const __mmask8 ma = lanes(n1 - a0);
        __m512d u[8];
        load_transposed8(u, x + b0 + n1 * a0, n1, n1 - a0, lanes(mb));
#pragma GCC unroll 8
        for (int r = 0; r < 8; ++r) {
          if (r >= mb) break;
          const int64_t o = a0 + n1 * (b0 + r);
          _mm512_mask_storeu_pd(w + o, ma, _mm512_sub_pd(_mm512_maskz_loadu_pd(ma, x + o), u[r]));
        }
      }
    }
  }
}

// W(a,b,c) = X(a,b,c) - X(b,a,c), slab by slab (each slab fits the cache),
// compiled plain and for AVX2.
[[gnu::always_inline]] inline void antisymmetrized_copy_body(const double* __restrict X, double* __restrict W,
                                                             int32_t n) {
  const int64_t n1 = n, n2 = n1 * n1;
  for (int64_t c = 0; c < n1; ++c) {
    const double* x = X + n2 * c;
    double* w = W + n2 * c;
    for (int64_t b = 0; b < n1; ++b)
      for (int64_t a = 0; a < n1; ++a) w[a + n1 * b] = x[a + n1 * b] - x[b + n1 * a];
  }
}

[[gnu::target("avx2")]] void antisymmetrized_copy_avx2(const double* X, double* W, int32_t n) {
  antisymmetrized_copy_body(X, W, n);
}
void antisymmetrized_copy_plain(const double* X, double* W, int32_t n) { antisymmetrized_copy_body(X, W, n); }

// Whether element form `form` (0 plain, 1 AVX2, 2 AVX-512) may run here.
bool element_form_allowed(int32_t form) {
  __builtin_cpu_init();
  switch (form) {
    case 0: return true;
    case 1: return RT_CPU_SUPPORTS("avx2");
    case 2: return RT_CPU_SUPPORTS("avx512f");
    default: return false;
  }
}

int32_t widest_element_form() {
  for (int32_t form = 2; form >= 1; --form)
    if (element_form_allowed(form)) return form;
  return 0;
}

int32_t& chosen_element_form() {
  static int32_t form = widest_element_form();
  return form;
}

}  // namespace

int32_t triples_elements::element_form() { return chosen_element_form(); }

bool cc_triples_select_element_form(int32_t which) {
  if (which == 0) {
    chosen_element_form() = widest_element_form();
    return true;
  }
  if (which < 1 || !element_form_allowed(which - 1)) return false;
  chosen_element_form() = which - 1;
  return true;
}

void triples_elements::cyclic_sum_one_pass(const double* W, double* S, int32_t n, int32_t form) {
  switch (form) {
    case 2: cyclic_sum_avx512(W, S, n); break;
    case 1: cyclic_sum_avx2(W, S, n); break;
    default: cyclic_sum_plain(W, S, n); break;
  }
}

void triples_elements::antisymmetrized_copy(const double* X, double* W, int32_t n, int32_t form) {
  switch (form) {
    case 2: antisymmetrized_copy_avx512(X, W, n); break;
    case 1: antisymmetrized_copy_avx2(X, W, n); break;
    default: antisymmetrized_copy_plain(X, W, n); break;
  }
}

void triples_elements::swap_outer_copy(const double* in, double* out, int32_t n, int32_t form) {
  const int64_t n1 = n;
  if (form == 2)
    swap_outer_avx512(in, out, n);
  else if (form == 1)
    for (int64_t b = 0; b < n1; ++b) transpose_strided(in + n1 * b, out + n1 * b, n, n1 * n1, false, 1);
  else
    swap_outer(in, out, n, false);
}

namespace {

template <bool kAdd>
[[gnu::target("avx2")]] [[gnu::always_inline]] inline void store4(double* o, __m256d v) {
  if constexpr (kAdd) v = _mm256_add_pd(_mm256_loadu_pd(o), v);
  _mm256_storeu_pd(o, v);
}

// transpose_strided under AVX2: four by four blocks in registers, the edges
// element by element.
template <bool kAdd>
[[gnu::target("avx2")]] void transpose_strided_avx2(const double* in, double* out, int64_t n, int64_t ld) {
  const int64_t n4 = n / 4 * 4;
  for (int64_t x0 = 0; x0 < n4; x0 += 4)
    for (int64_t a0 = 0; a0 < n4; a0 += 4) {
      const double* p = in + a0 + ld * x0;
      const __m256d r0 = _mm256_loadu_pd(p), r1 = _mm256_loadu_pd(p + ld), r2 = _mm256_loadu_pd(p + 2 * ld),
                    r3 = _mm256_loadu_pd(p + 3 * ld);
      const __m256d t0 = _mm256_unpacklo_pd(r0, r1), t1 = _mm256_unpackhi_pd(r0, r1), t2 = _mm256_unpacklo_pd(r2, r3),
                    t3 = _mm256_unpackhi_pd(r2, r3);
      double* o = out + x0 + ld * a0;
      store4<kAdd>(o, _mm256_permute2f128_pd(t0, t2, 0x20));
      store4<kAdd>(o + ld, _mm256_permute2f128_pd(t1, t3, 0x20));
      store4<kAdd>(o + 2 * ld, _mm256_permute2f128_pd(t0, t2, 0x31));
      store4<kAdd>(o + 3 * ld, _mm256_permute2f128_pd(t1, t3, 0x31));
    }
  for (int64_t x = 0; x < n; ++x)
    for (int64_t a = x < n4 ? n4 : 0; a < n; ++a) {
      if constexpr (kAdd)
        out[x + ld * a] += in[a + ld * x];
      else
        out[x + ld * a] = in[a + ld * x];
    }
}

}  // namespace

void triples_elements::transpose_strided(const double* in, double* out, int32_t n, int64_t ld, bool add,
                                         int32_t form) {
  const int64_t n1 = n;
  if (form >= 1) {
    if (add)
      transpose_strided_avx2<true>(in, out, n1, ld);
    else
      transpose_strided_avx2<false>(in, out, n1, ld);
    return;
  }
  for (int64_t a0 = 0; a0 < n1; a0 += kTile)
    for (int64_t x0 = 0; x0 < n1; x0 += kTile) {
      const int64_t a1 = a0 + kTile < n1 ? a0 + kTile : n1, x1 = x0 + kTile < n1 ? x0 + kTile : n1;
      for (int64_t a = a0; a < a1; ++a)
        for (int64_t x = x0; x < x1; ++x) {
          if (add)
            out[x + ld * a] += in[a + ld * x];
          else
            out[x + ld * a] = in[a + ld * x];
        }
    }
}

namespace {

// The reference course on request, else the one-pass form.
void cyclic_sum(const double* W, double* S, int32_t n) {
  if (g_sweep == 1)
    cyclic_sum_reference(W, S, n);
  else
    cyclic_sum_one_pass(W, S, n, element_form());
}

// L(a,d) = T(a,d,j,i) - T(d,a,j,i) into L.
void pair_difference(double* L, const TriplesSlice& si, int32_t j, int32_t Nv) {
  const int64_t n2 = int64_t{Nv} * Nv;
  std::memcpy(L, si.T + n2 * j, 8 * n2);
  vec_add_transposed(L, si.T + n2 * j, 1.0, -1.0, Nv);
}

}  // namespace

// Sum of n doubles in index order.
double triples_elements::sum_of(const double* x, int64_t n) {
  double s = 0.0;
  for (int64_t e = 0; e < n; ++e) s += x[e];
  return s;
}

triples_elements::TripleRows::TripleRows(double* row, int64_t n1)
    : eq(row), ep(row + n1), es(row + 2 * n1), er(row + 3 * n1), dva(row + 4 * n1),
      dvc(row + 5 * n1) {
  vec_fill(row, 0.0, 5 * n1);
}

void triples_elements::finish_triple_sums(const TripleRows& r, const double* dvb, double x_total,
                                          int32_t j, int32_t i, int32_t k, int64_t n1,
                                          bool singles, double* d_o, double* d_v, double* acc) {
  for (int64_t b = 0; b < n1; ++b) d_v[b] += sum_of(dvb + n1 * b, n1);
  for (int64_t a = 0; a < n1; ++a) d_v[a] += r.dva[a];
  d_o[i] -= x_total;
  d_o[j] -= x_total;
  d_o[k] -= x_total;
  acc[0] += sum_of(r.eq, n1);
  acc[1] += sum_of(r.ep, n1);
  if (singles) {
    acc[2] += sum_of(r.es, n1);
    acc[3] += sum_of(r.er, n1);
  }
}

namespace {

// One row (b, c fixed) of the energy loop over a: the terms of every
// element into per-element accumulators (restrict: no aliasing, so that the
// loop vectorises).
[[gnu::always_inline]] inline void energy_row(int64_t n, double eijk, double eb, double ec,
                                              double f, double two_f, double g,
                                              const double* __restrict ev,
                                              const double* __restrict w,
                                              const double* __restrict s, double* __restrict vw,
                                              double* __restrict eq, double* __restrict ep,
                                              double* __restrict dva, double* __restrict xb,
                                              double* __restrict dvc) {
  const double three_g = 3.0 * g;
  for (int64_t a = 0; a < n; ++a) {
    const double id = 1.0 / (eijk - ev[a] - eb - ec);
    const double q = f * w[a] * w[a] * id, p = g * s[a] * s[a] * id;
    eq[a] += q;
    ep[a] += p;
    const double x = (q + p) * id;
    dva[a] += x;
    xb[a] += x;
    dvc[a] += x;
    vw[a] = (two_f * w[a] + three_g * 2.0 * s[a]) * id;
  }
}

[[gnu::always_inline]] inline void energy_row_singles(
    int64_t n, double eijk, double eb, double ec, double f, double g, const double* __restrict ev,
    const double* __restrict w, const double* __restrict s, const double* __restrict z,
    const double* __restrict sz, double* __restrict vw, double* __restrict vz,
    double* __restrict eq, double* __restrict ep, double* __restrict es, double* __restrict er,
    double* __restrict dva, double* __restrict xb, double* __restrict dvc) {
  const double three_g = 3.0 * g;
  for (int64_t a = 0; a < n; ++a) {
    const double id = 1.0 / (eijk - ev[a] - eb - ec);
    const double q = f * w[a] * w[a] * id, p = g * s[a] * s[a] * id;
    const double r = f * w[a] * z[a] * id, u = g * s[a] * sz[a] * id;
    eq[a] += q;
    ep[a] += p;
    es[a] += r;
    er[a] += u;
    const double x = (r + q + (u + p)) * id;
    dva[a] += x;
    xb[a] += x;
    dvc[a] += x;
    vw[a] = (f * (z[a] + 2.0 * w[a]) + three_g * (sz[a] + 2.0 * s[a])) * id;
    vz[a] = (f * w[a] + three_g * s[a]) * id;
  }
}

// The energy of one triple, with (kSingles) or without the singles part.
// acc[0..3] receive E_q (W^2), E_p (S_W^2/9), E_s (W Z), E_r (S_W S_Z/9).
// Every element loop runs over the first (contiguous) virtual index with
// per-element accumulators, so that it vectorises; the accumulators are
// summed once per triple.
template <bool kSingles>
[[gnu::always_inline]] inline void triple_energy_body(const double* W, const double* Z, double* VW,
                                                      double* VZ, const double* eo,
                                                      const double* ev, double* d_o, double* d_v,
                                                      double* acc, int32_t j, int32_t i, int32_t k,
                                                      int32_t Nv) {
  const int64_t n1 = Nv, n2 = n1 * n1, n3 = n2 * n1;
  const double f = j == i ? 0.5 : 1.0;
  const double g = j == i ? 1.0 / 18.0 : 1.0 / 9.0;
  const double two_f = 2.0 * f;
  tensor::Scratch scratch({n3, kSingles ? n3 : 0, n2, 6 * n1});
  double* SW = scratch.take(n3);
  double* SZ = kSingles ? scratch.take(n3) : nullptr;
  double* dvb = scratch.take(n2);  // dvb(a, b): x summed over c
  cyclic_sum(W, SW, Nv);
  if constexpr (kSingles) cyclic_sum(Z, SZ, Nv);
  const TripleRows r(scratch.take(6 * n1), n1);
  double *eq = r.eq, *ep = r.ep, *es = r.es, *er = r.er, *dva = r.dva, *dvc = r.dvc;
  vec_fill(dvb, 0.0, n2);
  const double eijk = eo[i] + eo[j] + eo[k];
  double x_total = 0.0;
  for (int64_t c = 0; c < Nv; ++c) {
    vec_fill(dvc, 0.0, n1);
    for (int64_t b = 0; b < Nv; ++b) {
      const int64_t o = n1 * b + n2 * c;
      const double* w = W + o;
      const double* s = SW + o;
      double* vw = VW + o;
      double* xb = dvb + n1 * b;
      const double eb = ev[b], ec = ev[c];
      if constexpr (kSingles)
        energy_row_singles(Nv, eijk, eb, ec, f, g, ev, w, s, Z + o, SZ + o, vw, VZ + o, eq, ep,
                           es, er, dva, xb, dvc);
      else
        energy_row(Nv, eijk, eb, ec, f, two_f, g, ev, w, s, vw, eq, ep, dva, xb, dvc);
    }
    const double xc = sum_of(dvc, n1);
    d_v[c] += xc;
    x_total += xc;
  }
  finish_triple_sums(r, dvb, x_total, j, i, k, n1, kSingles, d_o, d_v, acc);
}

// The energy loops compiled for AVX-512, AVX2 and the baseline: the same
// operations on every element, so the same values.
template <bool kSingles>
[[gnu::target("avx512f")]] void triple_energy_avx512(const double* W, const double* Z, double* VW,
                                                    double* VZ, const double* eo, const double* ev,
                                                    double* d_o, double* d_v, double* acc,
                                                    int32_t j, int32_t i, int32_t k, int32_t Nv) {
  triple_energy_body<kSingles>(W, Z, VW, VZ, eo, ev, d_o, d_v, acc, j, i, k, Nv);
}

template <bool kSingles>
[[gnu::target("avx2")]] void triple_energy_avx2(const double* W, const double* Z, double* VW,
                                                double* VZ, const double* eo, const double* ev,
                                                double* d_o, double* d_v, double* acc, int32_t j,
                                                int32_t i, int32_t k, int32_t Nv) {
  triple_energy_body<kSingles>(W, Z, VW, VZ, eo, ev, d_o, d_v, acc, j, i, k, Nv);
}

template <bool kSingles>
void triple_energy_plain(const double* W, const double* Z, double* VW, double* VZ,
                         const double* eo, const double* ev, double* d_o, double* d_v,
                         double* acc, int32_t j, int32_t i, int32_t k, int32_t Nv) {
  triple_energy_body<kSingles>(W, Z, VW, VZ, eo, ev, d_o, d_v, acc, j, i, k, Nv);
}

template <bool kSingles>
void triple_energy(const double* W, const double* Z, double* VW, double* VZ, const double* eo,
                   const double* ev, double* d_o, double* d_v, double* acc, int32_t j, int32_t i,
                   int32_t k, int32_t Nv) {
  const int32_t form = g_sweep == 0 ? element_form() : 0;
  if (form == 2)
    triple_energy_avx512<kSingles>(W, Z, VW, VZ, eo, ev, d_o, d_v, acc, j, i, k, Nv);
  else if (form == 1)
    triple_energy_avx2<kSingles>(W, Z, VW, VZ, eo, ev, d_o, d_v, acc, j, i, k, Nv);
  else
    triple_energy_plain<kSingles>(W, Z, VW, VZ, eo, ev, d_o, d_v, acc, j, i, k, Nv);
}

}  // namespace

void cc_triples_build_w(double* W, const TriplesSlice& sj, const TriplesSlice& si,
                        const TriplesSlice& sk, int32_t j, int32_t i, int32_t k, int32_t No,
                        int32_t Nv) {
  const int64_t n2 = int64_t{Nv} * Nv, no = int64_t{Nv} * No;
  const int32_t Nv2 = Nv * Nv;
  tensor::Scratch scratch({n2, no});
  double* L = scratch.take(n2);
  double* Q = scratch.take(no);
  // L(a,d) = T(a,d,j,i) - T(d,a,j,i), Q(a,l) = Rvooo(a,l,j,i) - Rvooo(a,l,i,j).
  pair_difference(L, si, j, Nv);
  const double* qa = si.O + no * j;
  const double* qb = sj.O + no * i;
  for (int64_t e = 0; e < no; ++e) Q[e] = qa[e] - qb[e];
  const double* Tik = sk.T + n2 * i;
  const double* Tjk = sk.T + n2 * j;
  // Viewed as W[(ab),c] or W[a,(bc)]: the same storage.
  gemm(sj.R, Tik, W, Nv2, Nv, Nv, 1, 1, 1, -1.0, 0.0);              // 1
  gemm(Tik, sj.X, W, Nv, Nv, Nv2, 1, 1, 1, -1.0);                   // 2
  gemm(si.R, Tjk, W, Nv2, Nv, Nv, 1, 1, 1, 1.0);                    // 3
  gemm(Tjk, si.X, W, Nv, Nv, Nv2, 1, 1, 1, 1.0);                    // 4
  gemm(L, sk.R, W, Nv, Nv, Nv2, 1, -1, 1, 1.0);                     // 5
  gemm(Q, sk.T, W, Nv, No, Nv2, 1, -1, 1, -1.0);                    // 6
  gemm(sj.T, si.O + no * k, W, Nv2, No, Nv, 1, -1, 1, 1.0);         // 7
  gemm(sk.O + no * i, sj.Tt, W, Nv, No, Nv2, 1, -1, 1, 1.0);        // 8
  gemm(si.T, sj.O + no * k, W, Nv2, No, Nv, 1, -1, 1, -1.0);        // 9
  gemm(sk.O + no * j, si.Tt, W, Nv, No, Nv2, 1, -1, 1, -1.0);       // 10
  antisymmetrize_slabs(W, Nv);
}

namespace {

// The right operand of the first W product for one k: its Nv columns
// [-Tik; Tjk; Oik^T; -Ojk^T] of 2 Nv + 2 No values each (Tk the T slice of
// k, Oi and Oj the Rvooo slices of i and j).
void fill_w_first(double* BA, const double* Tk, const double* Oi, const double* Oj, int32_t j,
                  int32_t i, int32_t k, int32_t No, int32_t Nv) {
  const int64_t n1 = Nv, n2 = n1 * n1, no = n1 * No, KA = 2 * n1 + 2 * No;
  const double* Tik = Tk + n2 * i;
  const double* Tjk = Tk + n2 * j;
  const double* Oik = Oi + no * k;
  const double* Ojk = Oj + no * k;
  for (int64_t c = 0; c < Nv; ++c) {
    double* col = BA + KA * c;
    for (int64_t d = 0; d < Nv; ++d) {
      col[d] = -Tik[d + n1 * c];
      col[n1 + d] = Tjk[d + n1 * c];
    }
    for (int64_t l = 0; l < No; ++l) {
      col[2 * n1 + l] = Oik[c + n1 * l];
      col[2 * n1 + No + l] = -Ojk[c + n1 * l];
    }
  }
}

// W[a,(bc)] += [-Tik | Tjk | L | -Q | Oki | -Okj] panel_b: terms 2, 4, 5,
// 6, 8 and 10, with L(a,d) = T(a,d,j,i) - T(d,a,j,i) and Q(a,l) =
// Rvooo(a,l,j,i) - Rvooo(a,l,i,j); then W := W - W(b,a,c).
void add_w_second(double* W, const double* panel_b, const TriplesSlice& sj,
                  const TriplesSlice& si, const TriplesSlice& sk, int32_t j, int32_t i,
                  int32_t No, int32_t Nv) {
  const int64_t n1 = Nv, n2 = n1 * n1, no = n1 * No;
  const int32_t Nv2 = Nv * Nv, KB = 3 * Nv + 3 * No;
  tensor::Scratch scratch({n1 * KB});
  double* AB = scratch.take(n1 * KB);
  const double* Tik = sk.T + n2 * i;
  const double* Tjk = sk.T + n2 * j;
  double* L = AB + 2 * n2;
  double* Q = AB + 3 * n2;
  for (int64_t e = 0; e < n2; ++e) {
    AB[e] = -Tik[e];
    AB[n2 + e] = Tjk[e];
  }
  pair_difference(L, si, j, Nv);
  const double* qa = si.O + no * j;
  const double* qb = sj.O + no * i;
  const double* Oki = sk.O + no * i;
  const double* Okj = sk.O + no * j;
  for (int64_t e = 0; e < no; ++e) {
    Q[e] = qb[e] - qa[e];
    Q[no + e] = Oki[e];
    Q[2 * no + e] = -Okj[e];
  }
  gemm(AB, panel_b, W, Nv, KB, Nv2, 1, -1, 1, 1.0);
  antisymmetrize_slabs(W, Nv);
}

}  // namespace

void cc_triples_build_w_panels(double* W, const double* panel_a, const double* panel_b,
                               const TriplesSlice& sj, const TriplesSlice& si,
                               const TriplesSlice& sk, int32_t j, int32_t i, int32_t k,
                               int32_t No, int32_t Nv) {
  const int64_t n1 = Nv;
  const int32_t Nv2 = Nv * Nv, KA = 2 * Nv + 2 * No;
  tensor::Scratch scratch({int64_t{KA} * n1});
  double* BA = scratch.take(int64_t{KA} * n1);
  // W[(ab),c] = panel_a [-Tik; Tjk; Oik^T; -Ojk^T]: terms 1, 3, 7 and 9.
  fill_w_first(BA, sk.T, si.O, sj.O, j, i, k, No, Nv);
  gemm(panel_a, BA, W, Nv2, KA, Nv, 1, 1, 1, 1.0, 0.0);
  add_w_second(W, panel_b, sj, si, sk, j, i, No, Nv);
}

void cc_triples_energy(const double* W, double* V, const double* e_o, const double* e_v,
                       double* d_o, double* d_v, double* E_S, double* E_W, int32_t j, int32_t i,
                       int32_t k, int32_t Nv) {
  double acc[4] = {0.0, 0.0, 0.0, 0.0};
  triple_energy<false>(W, nullptr, V, nullptr, e_o, e_v, d_o, d_v, acc, j, i, k, Nv);
  *E_W += acc[0];
  *E_S += acc[1];
}

void cc_triples_energy_singles(const double* W, const double* Z, double* VW, double* VZ,
                               const double* e_o, const double* e_v, double* d_o, double* d_v,
                               double* E_p, double* E_q, double* E_r, double* E_s, int32_t j,
                               int32_t i, int32_t k, int32_t Nv) {
  double acc[4] = {0.0, 0.0, 0.0, 0.0};
  triple_energy<true>(W, Z, VW, VZ, e_o, e_v, d_o, d_v, acc, j, i, k, Nv);
  *E_q += acc[0];
  *E_p += acc[1];
  *E_s += acc[2];
  *E_r += acc[3];
}

void cc_triples_gradient(const double* V, const TriplesSlice& sj, const TriplesSlice& si,
                         const TriplesSlice& sk, const TriplesTargets& gj,
                         const TriplesTargets& gi, const TriplesTargets& gk, double* dL,
                         double* dQ, int32_t j, int32_t i, int32_t k, int32_t No, int32_t Nv) {
  // V is antisymmetric in its first two indices, so dE/dW' = 2V: every
  // product below is the adjoint of one term of cc_triples_build_w with
  // the factor 2 (and the term's sign) in alpha.
  const int64_t n2 = int64_t{Nv} * Nv, no = int64_t{Nv} * No;
  const int32_t Nv2 = Nv * Nv;
  const double* Tik = sk.T + n2 * i;
  const double* Tjk = sk.T + n2 * j;
  tensor::Scratch scratch({n2});
  double* L = scratch.take(n2);
  pair_difference(L, si, j, Nv);
  // 1: W[(ab),c] -= Rj[(ab),d] Tik[d,c]
  gemm(sj.R, V, gk.G + n2 * i, Nv, Nv2, Nv, -1, 1, 1, -2.0);
  gemm(V, Tik, gj.P, Nv2, Nv, Nv, 1, -1, 1, -2.0);
  // 2: W[a,(bc)] -= Tik[a,d] Xj[d,(bc)]
  gemm(V, sj.X, gk.G + n2 * i, Nv, Nv2, Nv, 1, -1, 1, -2.0);
  gemm(Tik, V, gj.PX, Nv, Nv, Nv2, -1, 1, 1, -2.0);
  // 3: W[(ab),c] += Ri[(ab),d] Tjk[d,c]
  gemm(si.R, V, gk.G + n2 * j, Nv, Nv2, Nv, -1, 1, 1, 2.0);
  gemm(V, Tjk, gi.P, Nv2, Nv, Nv, 1, -1, 1, 2.0);
  // 4: W[a,(bc)] += Tjk[a,d] Xi[d,(bc)]
  gemm(V, si.X, gk.G + n2 * j, Nv, Nv2, Nv, 1, -1, 1, 2.0);
  gemm(Tjk, V, gi.PX, Nv, Nv, Nv2, -1, 1, 1, 2.0);
  // 5: W[a,(bc)] += L[a,d] Rk[(bc),d]
  gemm(V, sk.R, dL, Nv, Nv2, Nv, 1, 1, 1, 2.0);
  gemm(V, L, gk.P, Nv2, Nv, Nv, -1, 1, 1, 2.0);
  // 6: W[a,(bc)] -= Q[a,l] Tk[(bc),l]
  {
    tensor::Scratch sq({no});
    double* Q = sq.take(no);
    const double* qa = si.O + no * j;
    const double* qb = sj.O + no * i;
    for (int64_t e = 0; e < no; ++e) Q[e] = qa[e] - qb[e];
    gemm(V, Q, gk.G, Nv2, Nv, No, -1, 1, 1, -2.0);
  }
  gemm(V, sk.T, dQ, Nv, Nv2, No, 1, 1, 1, -2.0);
  // 7: W[(ab),c] += Tj[(ab),l] Oik[c,l]
  gemm(V, si.O + no * k, gj.G, Nv2, Nv, No, 1, 1, 1, 2.0);
  gemm(V, sj.T, gi.PO + no * k, Nv, Nv2, No, -1, 1, 1, 2.0);
  // 8: W[a,(bc)] += Oki[a,l] Ttj[(bc),l]
  gemm(V, sj.Tt, gk.PO + no * i, Nv, Nv2, No, 1, 1, 1, 2.0);
  gemm(V, sk.O + no * i, gj.Gt, Nv2, Nv, No, -1, 1, 1, 2.0);
  // 9: W[(ab),c] -= Ti[(ab),l] Ojk[c,l]
  gemm(V, sj.O + no * k, gi.G, Nv2, Nv, No, 1, 1, 1, -2.0);
  gemm(V, si.T, gj.PO + no * k, Nv, Nv2, No, -1, 1, 1, -2.0);
  // 10: W[a,(bc)] -= Okj[a,l] Tti[(bc),l]
  gemm(V, si.Tt, gk.PO + no * j, Nv, Nv2, No, 1, 1, 1, -2.0);
  gemm(V, sk.O + no * j, gi.Gt, Nv2, Nv, No, -1, 1, 1, -2.0);
}

namespace {

// The derivatives through CA = panel_a^T V (KA x Nv; terms 1, 3, 7 and 9
// with respect to Tik, Tjk, Oik and Ojk) added to their targets with the
// factor 2 and the term's sign.
void add_w_first_adjoint(const double* CA, const TriplesTargets& gj, const TriplesTargets& gi,
                         const TriplesTargets& gk, int32_t j, int32_t i, int32_t k, int32_t No,
                         int32_t Nv) {
  const int64_t n1 = Nv, n2 = n1 * n1, no = n1 * No, KA = 2 * n1 + 2 * No;
  double* Gki = gk.G + n2 * i;
  double* Gkj = gk.G + n2 * j;
  for (int64_t c = 0; c < Nv; ++c) {
    const double* ca = CA + KA * c;
    for (int64_t d = 0; d < Nv; ++d) {
      Gki[d + n1 * c] += -2.0 * ca[d];
      Gkj[d + n1 * c] += 2.0 * ca[n1 + d];
    }
    for (int64_t l = 0; l < No; ++l) {
      gi.PO[no * k + c + n1 * l] += 2.0 * ca[2 * n1 + l];
      gj.PO[no * k + c + n1 * l] += -2.0 * ca[2 * n1 + No + l];
    }
  }
}

// CB = V panel_b (Nv x KB; terms 2, 4, 5, 6, 8 and 10 with respect to Tik,
// Tjk, L, Q, Oki and Okj).
void w_second_adjoint(const double* V, const double* panel_b, double* CB, int32_t No,
                      int32_t Nv) {
  gemm(V, panel_b, CB, Nv, Nv * Nv, 3 * Nv + 3 * No, 1, 1, 1, 1.0, 0.0);
}

// CB added to its targets likewise.
void add_w_second_adjoint(const double* CB, const TriplesTargets& gk, double* dL, double* dQ,
                          int32_t j, int32_t i, int32_t No, int32_t Nv) {
  const int64_t n1 = Nv, n2 = n1 * n1, no = n1 * No;
  double* Gki = gk.G + n2 * i;
  double* Gkj = gk.G + n2 * j;
  for (int64_t d = 0; d < Nv; ++d)
    for (int64_t a = 0; a < Nv; ++a) {
      Gki[a + n1 * d] += -2.0 * CB[a + n1 * d];
      Gkj[a + n1 * d] += 2.0 * CB[a + n1 * (n1 + d)];
      dL[a + n1 * d] += 2.0 * CB[a + n1 * (2 * n1 + d)];
    }
  for (int64_t l = 0; l < No; ++l)
    for (int64_t a = 0; a < Nv; ++a) {
      dQ[a + n1 * l] += -2.0 * CB[a + n1 * (3 * n1 + l)];
      gk.PO[no * i + a + n1 * l] += 2.0 * CB[a + n1 * (3 * n1 + No + l)];
      gk.PO[no * j + a + n1 * l] += -2.0 * CB[a + n1 * (3 * n1 + 2 * No + l)];
    }
}

// The right factors of the products into the target panels:
//   B1 = [-2 Tik^T | 2 Tjk^T] for [Pj | Pi] (terms 1 and 3 with respect to R),
//   B2 = [-2 Tik | 2 Tjk | 2 L] for [PXj~ | PXi~ | Pk] (terms 2 and 4 with
//        respect to X, transposed, PX~((b,c),d) = PX(d,(b,c)), and 5 to Rk),
//   B3 = [2 Oik | -2 Ojk] for [Gj | Gi] (terms 7 and 9 with respect to T),
//   B4 = [-2 Q | 2 Oki | -2 Okj] for [Gk | Gtj | Gti] (terms 6, 8 and 10
//        with respect to Tk, Ttj and Tti).
void fill_target_factors(double* B1, double* B2, double* B3, double* B4, const TriplesSlice& sj,
                         const TriplesSlice& si, const TriplesSlice& sk, int32_t j, int32_t i,
                         int32_t k, int32_t No, int32_t Nv) {
  const int64_t n1 = Nv, n2 = n1 * n1, no = n1 * No;
  const double* Tik = sk.T + n2 * i;
  const double* Tjk = sk.T + n2 * j;
  for (int64_t d = 0; d < Nv; ++d)
    for (int64_t c = 0; c < Nv; ++c) {
      B1[c + n1 * d] = -2.0 * Tik[d + n1 * c];
      B1[n2 + c + n1 * d] = 2.0 * Tjk[d + n1 * c];
    }
  for (int64_t e = 0; e < n2; ++e) {
    B2[e] = -2.0 * Tik[e];
    B2[n2 + e] = 2.0 * Tjk[e];
  }
  double* L = B2 + 2 * n2;
  pair_difference(L, si, j, Nv);
  vec_scale(L, 2.0, n2);
  const double* Oik = si.O + no * k;
  const double* Ojk = sj.O + no * k;
  for (int64_t e = 0; e < no; ++e) {
    B3[e] = 2.0 * Oik[e];
    B3[no + e] = -2.0 * Ojk[e];
  }
  const double* qa = si.O + no * j;
  const double* qb = sj.O + no * i;
  const double* Oki = sk.O + no * i;
  const double* Okj = sk.O + no * j;
  for (int64_t e = 0; e < no; ++e) {
    B4[e] = -2.0 * (qa[e] - qb[e]);
    B4[no + e] = 2.0 * Oki[e];
    B4[2 * no + e] = -2.0 * Okj[e];
  }
}

}  // namespace

void cc_triples_gradient_panels(const double* V, const double* panel_a, const double* panel_b,
                                const TriplesSlice& sj, const TriplesSlice& si,
                                const TriplesSlice& sk, const TriplesTargets& gj,
                                const TriplesTargets& gi, const TriplesTargets& gk,
                                const TriplesGradientPanels& gp, double* dL, double* dQ,
                                int32_t j, int32_t i, int32_t k, int32_t No, int32_t Nv) {
  const int64_t n1 = Nv, n2 = n1 * n1, no = n1 * No;
  const int32_t Nv2 = Nv * Nv, KA = 2 * Nv + 2 * No;
  const int64_t nkb = n1 * (3 * n1 + 3 * No);
  tensor::Scratch scratch({int64_t{KA} * n1, nkb, 2 * n2, 3 * n2, 2 * no, 3 * no});
  double* CA = scratch.take(int64_t{KA} * n1);
  double* CB = scratch.take(nkb);
  double* B1 = scratch.take(2 * n2);
  double* B2 = scratch.take(3 * n2);
  double* B3 = scratch.take(2 * no);
  double* B4 = scratch.take(3 * no);
  // The adjoints of the two build products with respect to their panels,
  // then the products into the target panels.
  gemm(panel_a, V, CA, KA, Nv2, Nv, -1, 1, 1, 1.0, 0.0);
  add_w_first_adjoint(CA, gj, gi, gk, j, i, k, No, Nv);
  w_second_adjoint(V, panel_b, CB, No, Nv);
  add_w_second_adjoint(CB, gk, dL, dQ, j, i, No, Nv);
  fill_target_factors(B1, B2, B3, B4, sj, si, sk, j, i, k, No, Nv);
  gemm(V, B1, gp.p_ji, Nv2, Nv, 2 * Nv, 1, 1, 1, 1.0);
  gemm(V, B2, gp.p_xk, Nv2, Nv, 3 * Nv, -1, 1, 1, 1.0);
  gemm(V, B3, gp.g_ji, Nv2, Nv, 2 * No, 1, 1, 1, 1.0);
  gemm(V, B4, gp.g_kt, Nv2, Nv, 3 * No, -1, 1, 1, 1.0);
}

void cc_triples_select_order(int32_t which) { g_order = which == 1 || which == 2 ? which : 0; }

void cc_triples_select_sweep(int32_t which, int32_t pairs) {
  g_sweep = which == 1 ? 1 : 0;
  g_pair_limit = pairs;
}

namespace {

// The derivatives of one triple of a batch, whose CA = panel_a^T V the
// batch formed and whose CB = V panel_b its energy step formed: the sums of
// cc_triples_gradient_panels, with the products
// into [Pj | Pi] and [Gj | Gi] taken as one, and those into [PXj~ | PXi~ |
// Pk] and [Gk | Gtj | Gti] (each pair of target panels side by side:
// gp.g_ji right after gp.p_ji, gp.g_kt right after gp.p_xk).
void gradient_of_batch_triple(const double* V, const double* CA, const double* CB,
                              const TriplesSlice& sj, const TriplesSlice& si,
                              const TriplesSlice& sk, const TriplesTargets& gj,
                              const TriplesTargets& gi, const TriplesTargets& gk,
                              const TriplesGradientPanels& gp, double* dL, double* dQ, int32_t j,
                              int32_t i, int32_t k, int32_t No, int32_t Nv) {
  const int64_t n1 = Nv, n2 = n1 * n1, no = n1 * No;
  const int32_t Nv2 = Nv * Nv;
  tensor::Scratch scratch({2 * n2 + 2 * no, 3 * n2 + 3 * no});
  double* B13 = scratch.take(2 * n2 + 2 * no);
  double* B24 = scratch.take(3 * n2 + 3 * no);
  add_w_first_adjoint(CA, gj, gi, gk, j, i, k, No, Nv);
  add_w_second_adjoint(CB, gk, dL, dQ, j, i, No, Nv);
  fill_target_factors(B13, B24, B13 + 2 * n2, B24 + 3 * n2, sj, si, sk, j, i, k, No, Nv);
  gemm(V, B13, gp.p_ji, Nv2, Nv, 2 * Nv + 2 * No, 1, 1, 1, 1.0);
  gemm(V, B24, gp.p_xk, Nv2, Nv, 3 * Nv + 3 * No, -1, 1, 1, 1.0);
}

}  // namespace

void cc_triples_build_z(double* Z, const double* Sj, const double* Si, const double* Sk,
                        const double* t, int32_t j, int32_t i, int32_t k, int32_t No,
                        int32_t Nv) {
  const int64_t n1 = Nv, n2 = n1 * n1;
  tensor::Scratch scratch({n2});
  double* M = scratch.take(n2);  // M(a,c) = Rvvoo(c,a,k,j)
  transpose_blocks(Sj + n2 * k, M, Nv, 1, false);
  const double* Sij = Si + n2 * j;  // Rvvoo(a,b,j,i)
  const double* Ski = Sk + n2 * i;  // Rvvoo(b,c,i,k)
  const double* tj = t + n1 * j;
  for (int64_t c = 0; c < Nv; ++c) {
    const double tck = t[c + n1 * k];
    const double* m = M + n1 * c;
    for (int64_t b = 0; b < Nv; ++b) {
      const double tbi = t[b + n1 * i], sbc = Ski[b + n1 * c];
      const double* s = Sij + n1 * b;
      double* z = Z + n1 * b + n2 * c;
      for (int64_t a = 0; a < Nv; ++a) z[a] = tck * s[a] + tj[a] * sbc + tbi * m[a];
    }
  }
  antisymmetrize_slabs(Z, Nv);
}

void cc_triples_gradient_singles(const double* VZ, const double* Sj, const double* Si,
                                 const double* Sk, const double* t, double* PSj, double* PSi,
                                 double* PSk, double* Y1, int32_t j, int32_t i, int32_t k,
                                 int32_t No, int32_t Nv) {
  // Element loops over Nv^3, each along a contiguous index.
  const int64_t n1 = Nv, n2 = n1 * n1;
  const double* tj = t + n1 * j;
  const double* ti = t + n1 * i;
  const double* Sij = Si + n2 * j;  // Rvvoo(a,b,j,i)
  const double* Ski = Sk + n2 * i;  // Rvvoo(b,c,i,k)
  double* Pji = PSi + n2 * j;
  double* Pik = PSk + n2 * i;
  double* Y1j = Y1 + n1 * j;
  tensor::Scratch scratch({n2, n2});
  double* U = scratch.take(n2);
  double* M = scratch.take(n2);
  transpose_blocks(Sj + n2 * k, M, Nv, 1, false);  // M(a,c) = Rvvoo(c,a,k,j)
  vec_fill(U, 0.0, n2);
  for (int64_t c = 0; c < Nv; ++c) {
    const double* v = VZ + n2 * c;
    // Pvvoo(a,b,j,i) += 2 VZ(a,b,c) t(c,k); Y1(c,k) += sum_ab VZ(a,b,c) Rvvoo(a,b,j,i)
    vec_axpy(Pji, v, 2.0 * t[c + n1 * k], n2);
    Y1[c + n1 * k] += vec_dot(v, Sij, n2);
    double* u = U + n1 * c;
    for (int64_t b = 0; b < Nv; ++b) {
      const double* vb = v + n1 * b;
      // Pvvoo(b,c,i,k) += 2 sum_a VZ(a,b,c) t(a,j); Y1(a,j) += VZ(a,b,c) Rvvoo(b,c,i,k)
      Pik[b + n1 * c] += 2.0 * vec_dot(vb, tj, n1);
      vec_axpy(Y1j, vb, Ski[b + n1 * c], n1);
      // U(a,c) = sum_b VZ(a,b,c) t(b,i); Y1(b,i) += sum_a VZ(a,b,c) M(a,c)
      vec_axpy(u, vb, ti[b], n1);
      Y1[b + n1 * i] += vec_dot(vb, M + n1 * c, n1);
    }
  }
  // Pvvoo(c,a,k,j) += 2 U(a,c)
  vec_scale(U, 2.0, n2);
  transpose_blocks(U, PSj + n2 * k, Nv, 1, true);
}

// ------------------------------------------------------------------ driver
namespace {

struct Records {
  const char *T, *Rvvvo, *Rvooo, *Rvvoo;  // Rvvoo null: no singles
  const char *G, *Pvvvo, *Pvooo, *Pvvoo;
};

// Buffers of one index role (T, R, Tt and XT in the panels of
// cc_triples_build_w_panels; XT = X~ for the roles i and j).
struct Role {
  double *T, *Tt, *R, *X, *XT, *O, *S;
  double *G, *Gt, *P, *PX, *PO, *PS;
  TriplesSlice slice() const { return {T, Tt, R, X, O, S}; }
  TriplesTargets targets() const { return {G, Gt, P, PX, PO, PS}; }
};

struct Sizes {
  int64_t t, r, o;  // doubles of a T (and Rvvoo), Rvvvo and Rvooo slice
};

// Owner reads the input slices of index m and broadcasts them; every node
// forms the permuted copies and zeroes the accumulators.
void load_role(Role& r, const Records& rec, const Sizes& z, int32_t m, int32_t Nv, int32_t No,
               bool singles) {
  if (tensor::owns(m)) {
    tensor::read_slice(rec.T, r.T, z.t, m);
    if (singles) tensor::read_slice(rec.Rvvoo, r.S, z.t, m);
    tensor::read_slice(rec.Rvvvo, r.R, z.r, m);
    tensor::read_slice(rec.Rvooo, r.O, z.o, m);
  }
  const int32_t root = tensor::owner(m);
  tensor::broadcast(r.T, z.t, root);
  if (singles) tensor::broadcast(r.S, z.t, root);
  tensor::broadcast(r.R, z.r, root);
  tensor::broadcast(r.O, z.o, root);
  transpose_blocks(r.T, r.Tt, Nv, No, false);
  swap_outer(r.R, r.X, Nv, false);
  transpose_blocks(r.R, r.XT, Nv, Nv, false);
  vec_fill(r.G, 0.0, z.t);
  vec_fill(r.Gt, 0.0, z.t);
  vec_fill(r.P, 0.0, z.r);
  vec_fill(r.PX, 0.0, z.r);
  vec_fill(r.PO, 0.0, z.o);
  if (singles) vec_fill(r.PS, 0.0, z.t);
}

// Folds the permuted accumulators in, sums every accumulator onto the
// owner of m and adds it to the record slices there.
void flush_role(Role& r, const Records& rec, const Sizes& z, int32_t m, int32_t Nv, int32_t No,
                bool singles, double* buf) {
  transpose_blocks(r.Gt, r.G, Nv, No, true);
  transpose_blocks(r.PX, r.P, Nv, Nv, true);  // PX held transposed, PX~((b,c),d)
  const int32_t root = tensor::owner(m);
  auto add = [&](const char* name, double* acc, int64_t n) {
    tensor::sum_onto(acc, n, root);
    if (!tensor::owns(m)) return;
    tensor::read_slice(name, buf, n, m);
    vec_axpy(buf, acc, 1.0, n);
    tensor::write_slice(name, buf, n, m);
  };
  add(rec.G, r.G, z.t);
  if (singles) add(rec.Pvvoo, r.PS, z.t);
  add(rec.Pvvvo, r.P, z.r);
  add(rec.Pvooo, r.PO, z.o);
}

void triples_sweep(const Records& rec, const char* t_name, const char* e_o, const char* e_v,
                   const char* Y1_name, const char* d_o_name, const char* d_v_name, double* E,
                   double* E_T1, int32_t No, int32_t Nv) {
  const bool ordered = g_order == 2 || (g_order == 0 && !rt_reference_kernels());
  if (ordered && tensor::every_node_has_room(cc_triples_ordered_doubles(No, Nv, rec.Rvvoo != nullptr))) {
    cc_triples_closed_ordered(rec.Rvvoo, rec.Rvvvo, rec.Rvooo, t_name, rec.T, e_o, e_v, rec.Pvvoo,
                              rec.Pvvvo, rec.Pvooo, Y1_name, rec.G, d_o_name, d_v_name, E, E_T1,
                              No, Nv, g_pair_limit);
    return;
  }
  tensor::Timed timed("Evvvooo", "vvvvooo terms");
  const bool singles = rec.Rvvoo != nullptr;
  // G null: the energies alone (no derivative is formed or written).
  const bool derivatives = rec.G != nullptr;
  const int64_t n1 = Nv, n2 = n1 * n1, n3 = n2 * n1;
  const int32_t Nv2 = Nv * Nv;
  const Sizes z{No * n2, n3, n1 * No * No};
  const int64_t nt = z.t, nr = z.r, no = z.o;
  // W, V (and Z, VZ), per role i and j: T, Tt, R, X, O, S and the six
  // accumulators; role k: T, R, O, S and G, P, PO, PS; dL, dQ; e_o, e_v,
  // d_o, d_v; t and Y1; one slice buffer.
  const int64_t nvo = n1 * No;
  const int64_t nbuf = nr > nt ? (nr > no ? nr : no) : (nt > no ? nt : no);
  auto r8 = [](int64_t n) { return tensor::Scratch::rounded(n); };
  // Besides the panels: X, O (and S), PO (and PS).
  auto role_doubles = [&](bool full) {
    return (full ? 1 : 0) * r8(nr) + 2 * r8(no) + (singles ? 2 * r8(nt) : 0);
  };
  const int64_t na = 2 * nr + 2 * nt, nb = 3 * nr + 3 * nt;
  // The batched course keeps W and V of up to kBatch triples of a pair, the
  // T and Rvooo slices of their k, the right factors of their first W
  // product and the results of the two products of V with the panels.
  const int32_t KA = 2 * Nv + 2 * No;
  const int64_t nka = int64_t{KA} * n1, nkb = n1 * (3 * n1 + 3 * No);
  auto scratch_doubles = [&](int32_t kb) {
    const int64_t batch = g_sweep == 0 ? kb * (r8(nt) + r8(no) + 2 * r8(nka) + r8(nkb)) : 0;
    return batch + (2 * kb + (singles ? 2 : 0)) * r8(n3) + r8(na) + r8(nb) + r8(2 * nr + 2 * nt) +
           r8(3 * nr + 3 * nt) + 2 * role_doubles(true) + role_doubles(false) + r8(n2) +
           3 * r8(nvo) + 2 * r8(No) + 2 * r8(n1) + r8(nbuf);
  };
  int32_t kb = g_sweep == 0 ? (No < kBatch ? No : kBatch) : 1;
  while (kb > 1 && !tensor::every_node_has_room(scratch_doubles(kb))) --kb;
  tensor::Scratch s(scratch_doubles(kb));
  double* W = s.take(kb * n3);
  double* V = s.take(kb * n3);
  double* Z = singles ? s.take(n3) : nullptr;
  double* VZ = singles ? s.take(n3) : nullptr;
  double* Tb = g_sweep == 0 ? s.take(kb * nt) : nullptr;
  double* BA = g_sweep == 0 ? s.take(kb * nka) : nullptr;
  double* CA = g_sweep == 0 ? s.take(kb * nka) : nullptr;
  double* CB = g_sweep == 0 ? s.take(kb * nkb) : nullptr;
  double* Ob = g_sweep == 0 ? s.take(kb * no) : nullptr;
  // panel_a = [Rj | Ri | Tj | Ti], panel_b = [XTj; XTi; Rk; Tk; Ttj; Tti].
  double* panel_a = s.take(na);
  double* panel_b = s.take(nb);
  // The derivative panels [Pj | Pi] and [Gj | Gi] side by side, likewise
  // [PXj~ | PXi~ | Pk] and [Gk | Gtj | Gti].
  double* pg_ji = s.take(2 * nr + 2 * nt);
  double* pg_xk = s.take(3 * nr + 3 * nt);
  const TriplesGradientPanels gp{pg_ji, pg_xk, pg_ji + 2 * nr, pg_xk + 3 * nr};
  auto make_role = [&](bool full, double* T, double* Tt, double* R, double* XT, double* P,
                       double* PX, double* G, double* Gt) {
    Role r{};
    r.P = P;
    r.PX = PX;
    r.G = G;
    r.Gt = Gt;
    r.T = T;
    r.Tt = Tt;
    r.R = R;
    r.XT = XT;
    r.X = full ? s.take(nr) : nullptr;
    r.O = s.take(no);
    r.S = singles ? s.take(nt) : nullptr;
    r.PO = s.take(no);
    r.PS = singles ? s.take(nt) : nullptr;
    return r;
  };
  Role rj = make_role(true, panel_a + 2 * nr, panel_b + 3 * nr + nt, panel_a, panel_b, gp.p_ji,
                      gp.p_xk, gp.g_ji, gp.g_kt + nt);
  Role ri = make_role(true, panel_a + 2 * nr + nt, panel_b + 3 * nr + 2 * nt, panel_a + nr,
                      panel_b + nr, gp.p_ji + nr, gp.p_xk + nr, gp.g_ji + nt, gp.g_kt + 2 * nt);
  Role rk = make_role(false, panel_b + 3 * nr, nullptr, panel_b + 2 * nr, nullptr,
                      gp.p_xk + 2 * nr, nullptr, gp.g_kt, nullptr);
  double* dL = s.take(n2);
  double* dQ = s.take(nvo);
  double* eo = s.take(No);
  double* ev = s.take(n1);
  double* d_o = s.take(No);
  double* d_v = s.take(n1);
  double* t = s.take(nvo);
  double* Y1 = s.take(nvo);
  double* buf = s.take(nbuf);

  tensor::read_broadcast(e_o, eo, No);
  tensor::read_broadcast(e_v, ev, n1);
  if (singles) tensor::read_broadcast(t_name, t, nvo);
  vec_fill(d_o, 0.0, No);
  vec_fill(d_v, 0.0, n1);
  vec_fill(Y1, 0.0, nvo);
  double acc[4] = {0.0, 0.0, 0.0, 0.0};  // E_q, E_p, E_s, E_r
  // Zero the outputs.
  vec_fill(buf, 0.0, nbuf);
  for (int32_t m = 0; m < No && derivatives; ++m) {
    if (!tensor::owns(m)) continue;
    tensor::write_slice(rec.G, buf, nt, m);
    if (singles) tensor::write_slice(rec.Pvvoo, buf, nt, m);
    tensor::write_slice(rec.Pvvvo, buf, nr, m);
    tensor::write_slice(rec.Pvooo, buf, no, m);
  }

  const TriplesSlice sk = rk.slice();
  const TriplesTargets gk = rk.targets();
  int32_t pairs = 0;
  auto pairs_left = [&] { return g_pair_limit < 0 || pairs < g_pair_limit; };
  for (int32_t i = 0; i < No && pairs_left(); ++i) {
    load_role(ri, rec, z, i, Nv, No, singles);
    for (int32_t j = 0; j < i && pairs_left(); ++j, ++pairs) {
      load_role(rj, rec, z, j, Nv, No, singles);
      vec_fill(dL, 0.0, n2);
      vec_fill(dQ, 0.0, nvo);
      const TriplesSlice si = ri.slice(), sj = rj.slice();
      const TriplesTargets gi = ri.targets(), gj = rj.targets();
      if (g_sweep == 1) {
        for (int32_t k = 0; k < No; ++k) {
          if (!tensor::owns(k)) continue;
          tensor::read_slice(rec.T, rk.T, nt, k);
          tensor::read_slice(rec.Rvvvo, rk.R, nr, k);
          tensor::read_slice(rec.Rvooo, rk.O, no, k);
          if (singles) tensor::read_slice(rec.Rvvoo, rk.S, nt, k);
          if (derivatives) {
            tensor::read_slice(rec.G, rk.G, nt, k);
            tensor::read_slice(rec.Pvvvo, rk.P, nr, k);
            tensor::read_slice(rec.Pvooo, rk.PO, no, k);
            if (singles) tensor::read_slice(rec.Pvvoo, rk.PS, nt, k);
          }
          cc_triples_build_w_panels(W, panel_a, panel_b, sj, si, sk, j, i, k, No, Nv);
          if (singles) {
            cc_triples_build_z(Z, rj.S, ri.S, rk.S, t, j, i, k, No, Nv);
            triple_energy<true>(W, Z, V, VZ, eo, ev, d_o, d_v, acc, j, i, k, Nv);
          } else {
            triple_energy<false>(W, nullptr, V, nullptr, eo, ev, d_o, d_v, acc, j, i, k, Nv);
          }
          if (!derivatives) continue;
          cc_triples_gradient_panels(V, panel_a, panel_b, sj, si, sk, gj, gi, gk, gp, dL, dQ, j, i,
                                     k, No, Nv);
          if (singles)
            cc_triples_gradient_singles(VZ, rj.S, ri.S, rk.S, t, rj.PS, ri.PS, rk.PS, Y1, j, i, k,
                                        No, Nv);
          tensor::write_slice(rec.G, rk.G, nt, k);
          if (singles) tensor::write_slice(rec.Pvvoo, rk.PS, nt, k);
          tensor::write_slice(rec.Pvvvo, rk.P, nr, k);
          tensor::write_slice(rec.Pvooo, rk.PO, no, k);
        }
      } else {
        // The owned k in batches of up to kb: the first W products of a
        // batch in one product; then for each triple its second W product,
        // its energy and the product of V with panel_b; the first gradient
        // products of the batch in one product; then the rest of each
        // triple's gradient, the k in their order.  The T and Rvooo slices
        // of the batch stay, so that the second pass reads no Rvvvo slice.
        int32_t ks[kBatch];
        for (int32_t next = 0; next < No;) {
          int32_t nk = 0;
          for (; next < No && nk < kb; ++next)
            if (tensor::owns(next)) ks[nk++] = next;
          if (nk == 0) break;
          auto slot = [&](int32_t q) {
            TriplesSlice kq = sk;
            kq.T = Tb + nt * q;
            kq.O = Ob + no * q;
            return kq;
          };
          for (int32_t q = 0; q < nk; ++q) {
            tensor::read_slice(rec.T, Tb + nt * q, nt, ks[q]);
            tensor::read_slice(rec.Rvooo, Ob + no * q, no, ks[q]);
            fill_w_first(BA + nka * q, Tb + nt * q, ri.O, rj.O, j, i, ks[q], No, Nv);
          }
          gemm(panel_a, BA, W, Nv2, KA, Nv * nk, 1, 1, 1, 1.0, 0.0);
          for (int32_t q = 0; q < nk; ++q) {
            const int32_t k = ks[q];
            const TriplesSlice kq = slot(q);
            std::memcpy(rk.T, kq.T, 8 * nt);
            tensor::read_slice(rec.Rvvvo, rk.R, nr, k);
            double* Wq = W + n3 * q;
            double* Vq = V + n3 * q;
            add_w_second(Wq, panel_b, sj, si, kq, j, i, No, Nv);
            if (singles) {
              tensor::read_slice(rec.Rvvoo, rk.S, nt, k);
              if (derivatives) tensor::read_slice(rec.Pvvoo, rk.PS, nt, k);
              cc_triples_build_z(Z, rj.S, ri.S, rk.S, t, j, i, k, No, Nv);
              triple_energy<true>(Wq, Z, Vq, VZ, eo, ev, d_o, d_v, acc, j, i, k, Nv);
              if (derivatives) {
                cc_triples_gradient_singles(VZ, rj.S, ri.S, rk.S, t, rj.PS, ri.PS, rk.PS, Y1, j,
                                            i, k, No, Nv);
                tensor::write_slice(rec.Pvvoo, rk.PS, nt, k);
              }
            } else {
              triple_energy<false>(Wq, nullptr, Vq, nullptr, eo, ev, d_o, d_v, acc, j, i, k, Nv);
            }
            if (derivatives) w_second_adjoint(Vq, panel_b, CB + nkb * q, No, Nv);
          }
          if (!derivatives) continue;
          gemm(panel_a, V, CA, KA, Nv2, Nv * nk, -1, 1, 1, 1.0, 0.0);
          for (int32_t q = 0; q < nk; ++q) {
            const int32_t k = ks[q];
            tensor::read_slice(rec.G, rk.G, nt, k);
            tensor::read_slice(rec.Pvvvo, rk.P, nr, k);
            tensor::read_slice(rec.Pvooo, rk.PO, no, k);
            gradient_of_batch_triple(V + n3 * q, CA + nka * q, CB + nkb * q, sj, si, slot(q), gj,
                                     gi, gk, gp, dL, dQ, j, i, k, No, Nv);
            tensor::write_slice(rec.G, rk.G, nt, k);
            tensor::write_slice(rec.Pvvvo, rk.P, nr, k);
            tensor::write_slice(rec.Pvooo, rk.PO, no, k);
          }
        }
      }
      if (!derivatives) continue;
      // dL: T(a,d,j,i) += dL(a,d), T(d,a,j,i) -= dL(a,d); dQ: Rvooo(a,l,j,i)
      // += dQ, Rvooo(a,l,i,j) -= dQ.
      vec_add_transposed(dL, dL, 1.0, -1.0, Nv);
      vec_axpy(ri.G + n2 * j, dL, 1.0, n2);
      vec_axpy(ri.PO + nvo * j, dQ, 1.0, nvo);
      vec_axpy(rj.PO + nvo * i, dQ, -1.0, nvo);
      flush_role(rj, rec, z, j, Nv, No, singles, buf);
    }
    if (derivatives) flush_role(ri, rec, z, i, Nv, No, singles, buf);
  }

  // The amplitude derivatives into the contravariant form, block by block:
  // (2/3) X + (1/3) X^T.
  for (int32_t m = 0; m < No && derivatives; ++m) {
    if (!tensor::owns(m)) continue;
    tensor::read_slice(rec.G, buf, nt, m);
    for (int32_t l = 0; l < No; ++l) vec_add_transposed(buf + n2 * l, buf + n2 * l, 2.0 / 3.0, 1.0 / 3.0, Nv);
    tensor::write_slice(rec.G, buf, nt, m);
  }

  tensor::sum_onto(acc, 4, 0);
  if (derivatives) {
    tensor::sum_onto(d_o, No, 0);
    tensor::sum_onto(d_v, n1, 0);
    if (singles) tensor::sum_onto(Y1, nvo, 0);
  }
  if (tensor::master()) {
    *E = acc[1] + acc[0];
    if (singles) *E_T1 = acc[3] + acc[2];
    if (derivatives) {
      if (singles) tensor::write_all(Y1_name, Y1, nvo);
      tensor::write_all(d_o_name, d_o, No);
      tensor::write_all(d_v_name, d_v, n1);
    }
  }
}

}  // namespace

void cc_triples_closed(const char* Rvvvo, const char* Rvooo, const char* T, const char* e_o,
                       const char* e_v, const char* Pvvvo, const char* Pvooo, const char* G,
                       const char* d_o, const char* d_v, double* E, int32_t No, int32_t Nv) {
  const Records rec{T, Rvvvo, Rvooo, nullptr, G, Pvvvo, Pvooo, nullptr};
  triples_sweep(rec, nullptr, e_o, e_v, nullptr, d_o, d_v, E, nullptr, No, Nv);
}

void cc_triples_closed_singles(const char* Rvvoo, const char* Rvvvo, const char* Rvooo,
                               const char* t, const char* T, const char* e_o, const char* e_v,
                               const char* Pvvoo, const char* Pvvvo, const char* Pvooo,
                               const char* Y1, const char* G, const char* d_o, const char* d_v,
                               double* E_D, double* E_T1, int32_t No, int32_t Nv) {
  const Records rec{T, Rvvvo, Rvooo, Rvvoo, G, Pvvvo, Pvooo, Pvvoo};
  triples_sweep(rec, t, e_o, e_v, Y1, d_o, d_v, E_D, E_T1, No, Nv);
}

}  // namespace kelvane
