/*
 * Forms the h by w dot products of rows of a with rows of b, each len long, into c[j * ldc + i],
 * either stored or added to what is there. The first call of grid_dense_dots picks an AVX2 or a
 * generic kernel for the CPU, and later calls reuse the choice. Both kernels cut the block into
 * tiles and finish the edges with smaller ones. The triangular variant goes through
 * grid_dense_dots strip by strip.
 */
#include "dft/grid_dense_dots.h"

#include "linalg/dot_tile.h"
#include "linalg/dot_tile_avx2.h"
#include "runtime/build_options.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kelvane {

namespace {

// Covers each (i, j) exactly once, which matters when adding. With T = 3, h = 7, w = 5, rows 0-5
// take 3x3 tiles for columns 0-2 and 3x1 tiles for columns 3 and 4; row 6 takes one 1x3 and two
// 1x1.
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

// Tiles of six A rows (streamed) by two B rows (held) in the register tile,
// a chunk of C columns at a time; the last rows and the last odd column by
// the three-by-three template tiles. Every dot has the operations of
// la_dot_tile whichever tile forms it, so the tiling leaves no trace in the
// results.
template <bool ADD>
[[gnu::target("avx2")]] void dots_avx2(const double* a, int64_t lda, const double* b, int64_t ldb, double* c,
                                       int64_t ldc, int32_t h, int32_t w, int32_t len) {
  // For h = 20, w = 7 the register tiles cover rows 0-17 of columns 0-5, the next call column 6 of
  // those rows, and the last call rows 18 and 19 over all seven columns, so the corner is not
  // added twice.
  const int32_t h6 = h / 6 * 6, w2 = w & ~1;
  la_held2_stream6_tiles<ADD>(a, lda, b, ldb, len, c, ldc, h6, w2, kHeld2Stream6Chunk,
                              [](la_v4d dots, la_v4d old) __attribute__((always_inline)) {
                                return ADD ? dots + old : dots;
                              });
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
  // An empty dot is zero: storing must still clear the block, while adding leaves c as it is.
  if (len < 1) {
    if (!add)
      for (int32_t j = 0; j < w; ++j)
        for (int32_t i = 0; i < h; ++i) c[j * ldc + i] = 0.0;
    return;
  }
  (add ? adding : storing)(a, lda, b, ldb, c, ldc, h, w, len);
}

// Fills the entries with i <= j, plus the rest of each strip's diagonal block; entries with i
// beyond the strip are untouched. For n = 30 the strips have 12, 24 and 30 rows, 612 dots instead
// of 900.
void grid_dense_dots_lower(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc,
                           int32_t n, int32_t len, bool add) {
  // A multiple of 6 and of 2, so that full strips leave no edge rows or columns to the AVX2
  // kernel.
  constexpr int32_t kStrip = 12;
  for (int32_t j0 = 0; j0 < n; j0 += kStrip) {
    const int32_t j1 = j0 + kStrip < n ? j0 + kStrip : n;
    grid_dense_dots(a, lda, b + j0 * ldb, ldb, c + j0 * ldc, ldc, j1, j1 - j0, len, add);
  }
}

}  // namespace kelvane
