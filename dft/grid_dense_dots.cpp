#include "dft/grid_dense_dots.h"

#include "linalg/dot_tile.h"

namespace kelvane {

namespace {

template <int T>
[[gnu::always_inline]] inline void tiled(const double* a, int64_t lda, const double* b, int64_t ldb, double* c,
                                         int64_t ldc, int32_t h, int32_t w, int32_t len) {
  int32_t i = 0;
  for (; i + T <= h; i += T) {
    int32_t j = 0;
    for (; j + T <= w; j += T) la_dot_tile<T, T>(a + i * lda, lda, b + j * ldb, ldb, c + j * ldc + i, ldc, len);
    for (; j < w; ++j) la_dot_tile<T, 1>(a + i * lda, lda, b + j * ldb, ldb, c + j * ldc + i, ldc, len);
  }
  for (; i < h; ++i) {
    int32_t j = 0;
    for (; j + T <= w; j += T) la_dot_tile<1, T>(a + i * lda, lda, b + j * ldb, ldb, c + j * ldc + i, ldc, len);
    for (; j < w; ++j) la_dot_tile<1, 1>(a + i * lda, lda, b + j * ldb, ldb, c + j * ldc + i, ldc, len);
  }
}

void dots_generic(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc, int32_t h,
                  int32_t w, int32_t len) {
  tiled<2>(a, lda, b, ldb, c, ldc, h, w, len);
}

[[gnu::target("avx2")]] void dots_avx2(const double* a, int64_t lda, const double* b, int64_t ldb, double* c,
                                       int64_t ldc, int32_t h, int32_t w, int32_t len) {
  tiled<3>(a, lda, b, ldb, c, ldc, h, w, len);
}

using DotsFn = void (*)(const double*, int64_t, const double*, int64_t, double*, int64_t, int32_t, int32_t, int32_t);

DotsFn choose() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? dots_avx2 : dots_generic;
}

}  // namespace

void grid_dense_dots(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc,
                     int32_t h, int32_t w, int32_t len) {
  static const DotsFn dots = choose();
  if (h < 1 || w < 1 || len < 1) return;
  dots(a, lda, b, ldb, c, ldc, h, w, len);
}

void grid_dense_dots_lower(const double* a, int64_t lda, const double* b, int64_t ldb, double* c, int64_t ldc,
                           int32_t n, int32_t len) {
  constexpr int32_t kStrip = 12;
  for (int32_t j0 = 0; j0 < n; j0 += kStrip) {
    const int32_t j1 = j0 + kStrip < n ? j0 + kStrip : n;
    grid_dense_dots(a, lda, b + j0 * ldb, ldb, c + j0 * ldc, ldc, j1, j1 - j0, len);
  }
}

}  // namespace kelvane
