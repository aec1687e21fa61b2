#include "dft/grid_dense_dots.h"

namespace kelvane {

namespace {

// Four doubles, unaligned loads (rows start anywhere in the scratch).
typedef double v4d __attribute__((vector_size(32), aligned(8)));

template <int TI, int TJ>
[[gnu::always_inline]] inline void tile(const double* a, int64_t lda, const double* b, int64_t ldb, double* c,
                                        int64_t ldc, int32_t len) {
  v4d acc[TI][TJ];
#pragma GCC unroll 8
  for (int ii = 0; ii < TI; ++ii)
#pragma GCC unroll 8
    for (int jj = 0; jj < TJ; ++jj) acc[ii][jj] = v4d{0.0, 0.0, 0.0, 0.0};
  for (int32_t l = 0; l < len; l += 4) {
    v4d av[TI], bv[TJ];
#pragma GCC unroll 8
    for (int ii = 0; ii < TI; ++ii) av[ii] = *reinterpret_cast<const v4d*>(a + ii * lda + l);
#pragma GCC unroll 8
    for (int jj = 0; jj < TJ; ++jj) bv[jj] = *reinterpret_cast<const v4d*>(b + jj * ldb + l);
#pragma GCC unroll 8
    for (int ii = 0; ii < TI; ++ii)
#pragma GCC unroll 8
      for (int jj = 0; jj < TJ; ++jj) acc[ii][jj] += av[ii] * bv[jj];
  }
#pragma GCC unroll 8
  for (int ii = 0; ii < TI; ++ii)
#pragma GCC unroll 8
    for (int jj = 0; jj < TJ; ++jj) {
      const v4d s = acc[ii][jj];
      double* cij = c + jj * ldc + ii;
      *cij += (s[2] + s[0]) + (s[3] + s[1]);
    }
}

template <int T>
[[gnu::always_inline]] inline void tiled(const double* a, int64_t lda, const double* b, int64_t ldb, double* c,
                                         int64_t ldc, int32_t h, int32_t w, int32_t len) {
  int32_t i = 0;
  for (; i + T <= h; i += T) {
    int32_t j = 0;
    for (; j + T <= w; j += T) tile<T, T>(a + i * lda, lda, b + j * ldb, ldb, c + j * ldc + i, ldc, len);
    for (; j < w; ++j) tile<T, 1>(a + i * lda, lda, b + j * ldb, ldb, c + j * ldc + i, ldc, len);
  }
  for (; i < h; ++i) {
    int32_t j = 0;
    for (; j + T <= w; j += T) tile<1, T>(a + i * lda, lda, b + j * ldb, ldb, c + j * ldc + i, ldc, len);
    for (; j < w; ++j) tile<1, 1>(a + i * lda, lda, b + j * ldb, ldb, c + j * ldc + i, ldc, len);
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
