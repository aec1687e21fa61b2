#include "grid/grid_dense_dots.h"

#include <cmath>

#include "linalg/dot_tile.h"
#include "linalg/dot_tile_avx2.h"
#include "runtime/build_options.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kelvane {

namespace {

template <int T, bool ADD>
[[gnu::always_inline]] inline void tiled(const double* a, int64_t lda, const double* b, int64_t ldb, double* c,
                                         int64_t ldc, int32_t h, int32_t w, int32_t len) {
  int32_t i = 0;
  for (; i + T <= h; i += T) {
    int32_t j = 0;
    for (; j + T <= w; j += T) la_dot_tile<T, T, ADD>(a + i * lda, lda, b + j * ldb, ldb, c + j * ldc + i, ldc, len);
    for (; j < w; ++j) la_dot_tile<T, 1, ADD>(a + i * lda, lda, b + j * ldb, ldb, c + j * ldc + i, ldc, len);
  }
  for (; i < h; ++i) {
    int32_t j = 0;
    for (; j + T <= w; j += T) la_dot_tile<1, T, ADD>(a + i * lda, lda, b + j * ldb, ldb, c + j * ldc + i, ldc, len);
    for (; j < w; ++j) la_dot_tile<1, 1, ADD>(a + i * lda, lda, b + j * ldb, ldb, c + j * ldc + i, ldc, len);
  }
}

template <bool ADD>
void dots_generic(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc, int32_t h,
                  int32_t w, int32_t len) {
  tiled<2, ADD>(a, lda, b, ldb, c, ldc, h, w, len);
}

#if defined(__x86_64__)

// The new C values of a tile: the dots, added to the old values or in their
// place. A function object compiled for AVX2 like its callers (a lambda's
// conversion to a plain function would pass the vectors in the baseline
// ABI).
template <bool ADD>
struct Combine {
  [[gnu::target("avx2"), gnu::always_inline]] la_v4d operator()(la_v4d dots, la_v4d old) const {
    return ADD ? dots + old : dots;
  }
};

// Tiles of six A rows (streamed) by two B rows (held) in the register tile,
// a chunk of C columns at a time; the last rows and the last odd column by
// the three-by-three template tiles. Every dot has the operations of
// la_dot_tile whichever tile forms it, so the tiling leaves no trace in the
// results.
template <bool ADD>
[[gnu::target("avx2")]] void dots_avx2(const double* a, int64_t lda, const double* b, int64_t ldb, double* c,
                                       int64_t ldc, int32_t h, int32_t w, int32_t len) {
  const int32_t h6 = h / 6 * 6, w2 = w & ~1;
  la_held2_stream6_tiles<ADD>(a, lda, b, ldb, len, c, ldc, h6, w2, kHeld2Stream6Chunk, Combine<ADD>{});
  if (w2 < w && h6 > 0) tiled<3, ADD>(a, lda, b + w2 * ldb, ldb, c + w2 * ldc, ldc, h6, w - w2, len);
  if (h6 < h) tiled<3, ADD>(a + h6 * lda, lda, b, ldb, c + h6, ldc, h - h6, w, len);
}
#else
template <bool ADD>
[[gnu::target("avx2")]] void dots_avx2(const double* a, int64_t lda, const double* b, int64_t ldb, double* c,
                                       int64_t ldc, int32_t h, int32_t w, int32_t len) {
  tiled<3, ADD>(a, lda, b, ldb, c, ldc, h, w, len);
}
#endif

using DotsFn = void (*)(const double*, int64_t, const double*, int64_t, double*, int64_t, int32_t, int32_t, int32_t);

template <bool ADD>
DotsFn choose() {
  __builtin_cpu_init();
  return RT_CPU_SUPPORTS("avx2") ? dots_avx2<ADD> : dots_generic<ADD>;
}

}  // namespace

void grid_dense_dots(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc,
                     int32_t h, int32_t w, int32_t len, bool add) {
  static const DotsFn adding = choose<true>(), storing = choose<false>();
  if (h < 1 || w < 1) return;
  if (len < 1) {
    if (!add)
      for (int32_t j = 0; j < w; ++j)
        for (int32_t i = 0; i < h; ++i) c[j * ldc + i] = 0.0;
    return;
  }
  (add ? adding : storing)(a, lda, b, ldb, c, ldc, h, w, len);
}

void grid_dense_dots_lower(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc,
                           int32_t n, int32_t len, bool add) {
  constexpr int32_t kStrip = 12;
  for (int32_t j0 = 0; j0 < n; j0 += kStrip) {
    const int32_t j1 = j0 + kStrip < n ? j0 + kStrip : n;
    grid_dense_dots(a, lda, b + j0 * ldb, ldb, c + j0 * ldc, ldc, j1, j1 - j0, len, add);
  }
}

namespace {

// ---------------------------------------------------------------- products

// Columns of C a tile holds at most, per row, in the plain form's row of
// sums.
constexpr int32_t kPlainChunk = 64;

// The terms of column block [j0, j1) of C: l < len, or for an upper
// triangular B only l < j1.
inline int32_t product_terms(int32_t len, int32_t j1, int32_t shape) {
  return shape == kProductsUpperB && j1 < len ? j1 : len;
}

// Element (i, l) of A: a[i lda + l], or with TA (A given by its
// transpose) a[l lda + i].
template <bool TA>
inline double a_element(const double* a, int64_t lda, int64_t i, int64_t l) {
  return TA ? a[l * lda + i] : a[i * lda + l];
}

// Compiled for processors with scalar fused multiply-adds as well (the same
// roundings as std::fma anywhere, without a library call per term).
template <bool TA>
[[gnu::always_inline]] inline void products_plain_rows(const double* a, int64_t lda, const double* b, int64_t ldb,
                                                       double* c, int64_t ldc, int32_t h, int32_t w, int32_t len,
                                                       bool add, int32_t shape) {
  double sums[kPlainChunk];
  for (int32_t i = 0; i < h; ++i) {
    const int32_t wi = shape == kProductsLowerC ? ((i + 4) & ~3) < w ? ((i + 4) & ~3) : w : w;
    for (int32_t j0 = 0; j0 < wi; j0 += kPlainChunk) {
      const int32_t j1 = wi - j0 < kPlainChunk ? wi : j0 + kPlainChunk, n = j1 - j0;
      for (int32_t j = 0; j < n; ++j) sums[j] = 0.0;
      const int32_t terms = shape == kProductsLowerA ? (i + 1 < len ? i + 1 : len) : product_terms(len, j1, shape);
      for (int32_t l = 0; l < terms; ++l) {
        const double x = a_element<TA>(a, lda, i, l);
        const double* bl = b + l * ldb + j0;
        for (int32_t j = 0; j < n; ++j) sums[j] = std::fma(x, bl[j], sums[j]);
      }
      double* ci = c + i * ldc + j0;
      for (int32_t j = 0; j < n; ++j) ci[j] = add ? ci[j] + sums[j] : sums[j];
    }
  }
}

[[gnu::target_clones("fma", "default")]]
void products_plain(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc, int32_t h,
                    int32_t w, int32_t len, bool add, int32_t shape) {
  products_plain_rows<false>(a, lda, b, ldb, c, ldc, h, w, len, add, shape);
}

[[gnu::target_clones("fma", "default")]]
void products_plain_at(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc,
                       int32_t h, int32_t w, int32_t len, bool add, int32_t shape) {
  products_plain_rows<true>(a, lda, b, ldb, c, ldc, h, w, len, add, shape);
}

#if defined(__x86_64__)

// R rows of A against V vectors of four columns of B in registers: per l
// the V vectors of row l of B, each A element broadcast once, R V fused
// multiply-adds. TA: A given by its transpose (the R elements of term l
// side by side in row l).
template <int R, int V, bool TA>
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline void product_tile(const double* a, int64_t lda,
                                                                             const double* b, int64_t ldb,
                                                                             double* c, int64_t ldc, int32_t terms,
                                                                             bool add) {
  __m256d acc[R][V];
#pragma GCC unroll 4
  for (int r = 0; r < R; ++r)
#pragma GCC unroll 4
    for (int v = 0; v < V; ++v) acc[r][v] = _mm256_setzero_pd();
  for (int32_t l = 0; l < terms; ++l) {
    __m256d bv[V];
#pragma GCC unroll 4
    for (int v = 0; v < V; ++v) bv[v] = _mm256_loadu_pd(b + l * ldb + 4 * v);
#pragma GCC unroll 4
    for (int r = 0; r < R; ++r) {
      const __m256d x = _mm256_broadcast_sd(TA ? a + l * lda + r : a + r * lda + l);
#pragma GCC unroll 4
      for (int v = 0; v < V; ++v) acc[r][v] = _mm256_fmadd_pd(x, bv[v], acc[r][v]);
    }
  }
#pragma GCC unroll 4
  for (int r = 0; r < R; ++r)
#pragma GCC unroll 4
    for (int v = 0; v < V; ++v) {
      double* out = c + r * ldc + 4 * v;
      _mm256_storeu_pd(out, add ? _mm256_add_pd(_mm256_loadu_pd(out), acc[r][v]) : acc[r][v]);
    }
}

// Row blocks of R: the column blocks of twelve, then one of eight or four.
template <int R, bool TA>
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline void product_rows(const double* a, int64_t lda,
                                                                             const double* b, int64_t ldb,
                                                                             double* c, int64_t ldc, int32_t w,
                                                                             int32_t len, bool add, int32_t shape) {
  int32_t j = 0;
  for (; j + 12 <= w; j += 12)
    product_tile<R, 3, TA>(a, lda, b + j, ldb, c + j, ldc, product_terms(len, j + 12, shape), add);
  if (w - j == 8) product_tile<R, 2, TA>(a, lda, b + j, ldb, c + j, ldc, product_terms(len, j + 8, shape), add);
  if (w - j == 4) product_tile<R, 1, TA>(a, lda, b + j, ldb, c + j, ldc, product_terms(len, j + 4, shape), add);
}

// The same products with eight columns to a vector: R rows of A against V
// vectors of B in registers, the last vector holding four columns when
// HALF (masked loads and stores). Every element keeps its chain of fused
// multiply-adds over l in ascending order, so that the bits are those of
// the four-column form.
template <int R, int V, bool HALF, bool TA>
[[gnu::target("avx512f")]] [[gnu::always_inline]] inline void product_tile8(const double* a, int64_t lda,
                                                                           const double* b, int64_t ldb, double* c,
                                                                           int64_t ldc, int32_t terms, bool add) {
  constexpr __mmask8 kLast = HALF ? 0x0f : 0xff;
  __m512d acc[R][V];
#pragma GCC unroll 8
  for (int r = 0; r < R; ++r)
#pragma GCC unroll 4
    for (int v = 0; v < V; ++v) acc[r][v] = _mm512_setzero_pd();
  for (int32_t l = 0; l < terms; ++l) {
    __m512d bv[V];
#pragma GCC unroll 4
    for (int v = 0; v < V; ++v)
      bv[v] = v == V - 1 ? _mm512_maskz_loadu_pd(kLast, b + l * ldb + 8 * v) : _mm512_loadu_pd(b + l * ldb + 8 * v);
#pragma GCC unroll 8
    for (int r = 0; r < R; ++r) {
      const __m512d x = _mm512_set1_pd(TA ? a[l * lda + r] : a[r * lda + l]);
#pragma GCC unroll 4
      for (int v = 0; v < V; ++v) acc[r][v] = _mm512_fmadd_pd(x, bv[v], acc[r][v]);
    }
  }
#pragma GCC unroll 8
  for (int r = 0; r < R; ++r)
#pragma GCC unroll 4
    for (int v = 0; v < V; ++v) {
      double* out = c + r * ldc + 8 * v;
      const __mmask8 m = v == V - 1 ? kLast : 0xff;
      const __m512d sum = add ? _mm512_add_pd(_mm512_maskz_loadu_pd(m, out), acc[r][v]) : acc[r][v];
      _mm512_mask_storeu_pd(out, m, sum);
    }
}

// Row blocks of R: column blocks of 24, then the rest (4 ... 20 columns)
// in one tile.
template <int R, bool TA>
[[gnu::target("avx512f")]] [[gnu::always_inline]] inline void product_rows8(const double* a, int64_t lda,
                                                                           const double* b, int64_t ldb, double* c,
                                                                           int64_t ldc, int32_t w, int32_t len,
                                                                           bool add, int32_t shape) {
  int32_t j = 0;
  for (; j + 24 <= w; j += 24)
    product_tile8<R, 3, false, TA>(a, lda, b + j, ldb, c + j, ldc, product_terms(len, j + 24, shape), add);
  const int32_t terms = product_terms(len, w, shape);
  switch (w - j) {
    case 4: product_tile8<R, 1, true, TA>(a, lda, b + j, ldb, c + j, ldc, terms, add); break;
    case 8: product_tile8<R, 1, false, TA>(a, lda, b + j, ldb, c + j, ldc, terms, add); break;
    case 12: product_tile8<R, 2, true, TA>(a, lda, b + j, ldb, c + j, ldc, terms, add); break;
    case 16: product_tile8<R, 2, false, TA>(a, lda, b + j, ldb, c + j, ldc, terms, add); break;
    case 20: product_tile8<R, 3, true, TA>(a, lda, b + j, ldb, c + j, ldc, terms, add); break;
    default: break;
  }
}

// The vector forms' row blocks: Form::run<R> forms rows i .. i + R - 1 of
// C (R up to the form's row block RMAX, the last block shorter); for a
// lower C the columns up to the block's last row, rounded up to four.
template <bool TA>
struct FourColumnForm {
  template <int R>
  [[gnu::target("avx2,fma")]] static void run(const double* a, int64_t lda, const double* b, int64_t ldb, double* c,
                                              int64_t ldc, int32_t w, int32_t len, bool add, int32_t shape) {
    product_rows<R, TA>(a, lda, b, ldb, c, ldc, w, len, add, shape);
  }
};

template <bool TA>
struct EightColumnForm {
  template <int R>
  [[gnu::target("avx512f")]] static void run(const double* a, int64_t lda, const double* b, int64_t ldb, double* c,
                                             int64_t ldc, int32_t w, int32_t len, bool add, int32_t shape) {
    product_rows8<R, TA>(a, lda, b, ldb, c, ldc, w, len, add, shape);
  }
};

template <int R, class Form>
void last_rows(int32_t n, const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc,
               int32_t w, int32_t len, bool add, int32_t shape) {
  if (n == R)
    Form::template run<R>(a, lda, b, ldb, c, ldc, w, len, add, shape);
  else if constexpr (R > 1)
    last_rows<R - 1, Form>(n, a, lda, b, ldb, c, ldc, w, len, add, shape);
}

template <int RMAX, bool TA, class Form>
void products_in_row_blocks(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc,
                            int32_t h, int32_t w, int32_t len, bool add, int32_t shape) {
  // The start of row block i of A.
  auto rows = [&](int32_t i) { return TA ? a + i : a + i * lda; };
  auto width = [&](int32_t last) {
    if (shape != kProductsLowerC) return w;
    const int32_t n = (last + 4) & ~3;
    return n < w ? n : w;
  };
  // A lower triangular A: the terms up to the block's last row.
  auto terms = [&](int32_t last) { return shape == kProductsLowerA && last + 1 < len ? last + 1 : len; };
  const int32_t inner = shape == kProductsLowerA ? kProductsFull : shape;
  int32_t i = 0;
  for (; i + RMAX <= h; i += RMAX)
    Form::template run<RMAX>(rows(i), lda, b, ldb, c + i * ldc, ldc, width(i + RMAX - 1), terms(i + RMAX - 1), add,
                             inner);
  if (i < h)
    last_rows<RMAX - 1, Form>(h - i, rows(i), lda, b, ldb, c + i * ldc, ldc, width(h - 1), terms(h - 1), add, inner);
}

template <bool TA>
void products_avx2(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc, int32_t h,
                   int32_t w, int32_t len, bool add, int32_t shape) {
  products_in_row_blocks<4, TA, FourColumnForm<TA>>(a, lda, b, ldb, c, ldc, h, w, len, add, shape);
}

template <bool TA>
void products_avx512(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc, int32_t h,
                     int32_t w, int32_t len, bool add, int32_t shape) {
  products_in_row_blocks<8, TA, EightColumnForm<TA>>(a, lda, b, ldb, c, ldc, h, w, len, add, shape);
}

#endif

using ProductsFn = void (*)(const double*, int64_t, const double*, int64_t, double*, int64_t, int32_t, int32_t,
                            int32_t, bool, int32_t);

// Form 0: plain; 1: four columns to a vector (AVX2); 2: eight (AVX-512);
// null where the processor lacks the extension or the vector forms are
// turned off (KELVANE_KERNELS=generic).
template <bool TA>
ProductsFn products_form(int32_t form) {
  if (form == 0) return TA ? products_plain_at : products_plain;
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (form == 1 && RT_CPU_SUPPORTS("avx2") && RT_CPU_SUPPORTS("fma")) return products_avx2<TA>;
  if (form == 2 && RT_CPU_SUPPORTS("avx512f")) return products_avx512<TA>;
#endif
  return nullptr;
}

template <bool TA>
ProductsFn choose_products() {
  return rt_widest_form(products_form<TA>, 2);
}

}  // namespace

void grid_fma_products(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc,
                       int32_t h, int32_t w, int32_t len, bool add, int32_t shape) {
  static const ProductsFn chosen = choose_products<false>();
  if (h < 1 || w < 1) return;
  chosen(a, lda, b, ldb, c, ldc, h, w, len < 0 ? 0 : len, add, shape);
}

void grid_fma_products_at(const double* at, int64_t ldat, const double* b, int64_t ldb, double* c, int64_t ldc,
                          int32_t h, int32_t w, int32_t len, bool add, int32_t shape) {
  static const ProductsFn chosen = choose_products<true>();
  if (h < 1 || w < 1) return;
  chosen(at, ldat, b, ldb, c, ldc, h, w, len < 0 ? 0 : len, add, shape);
}

void grid_fma_products_plain(const double* a, int64_t lda, const double* b, int64_t ldb, double* c,
                             int64_t ldc, int32_t h, int32_t w, int32_t len, bool add, int32_t shape) {
  if (h < 1 || w < 1) return;
  products_plain(a, lda, b, ldb, c, ldc, h, w, len < 0 ? 0 : len, add, shape);
}

bool grid_fma_products_form(int32_t form, bool transposed, const double* a, int64_t lda, const double* b,
                            int64_t ldb, double* c, int64_t ldc, int32_t h, int32_t w, int32_t len, bool add,
                            int32_t shape) {
  const ProductsFn f = transposed ? products_form<true>(form) : products_form<false>(form);
  if (f == nullptr) return false;
  if (h >= 1 && w >= 1) f(a, lda, b, ldb, c, ldc, h, w, len < 0 ? 0 : len, add, shape);
  return true;
}

void grid_fma_products_at_plain(const double* at, int64_t ldat, const double* b, int64_t ldb, double* c,
                                int64_t ldc, int32_t h, int32_t w, int32_t len, bool add, int32_t shape) {
  if (h < 1 || w < 1) return;
  products_plain_at(at, ldat, b, ldb, c, ldc, h, w, len < 0 ? 0 : len, add, shape);
}

}  // namespace kelvane
