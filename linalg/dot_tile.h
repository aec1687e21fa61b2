// The register tile of the dot-product kernels: TI rows of A against TJ rows
// of B, each dot summed in four lanes (indices 0, 1, 2, 3 mod 4, each in
// index order) and combined as (s2 + s0) + (s3 + s1), added to C. Rows are
// `len` doubles (a multiple of 4) read at strides lda and ldb; element (i, j)
// of the tile goes to c[j ldc + i] (ADD false: stored in place of C), or to a
// caller's `put`. Inlined into kernels compiled for the vector width of their
// callers.
#pragma once

#include <cstdint>

namespace kelvane {

// Four doubles, unaligned loads (rows may start anywhere).
typedef double la_v4d __attribute__((vector_size(32), aligned(8)));

// The same tile handing each finished dot to `put(ii, jj, dot)`.
template <int TI, int TJ, class Put>
[[gnu::always_inline]] inline void la_dot_tile_put(const double* a, int64_t lda, const double* b,
                                                   int64_t ldb, int32_t len, Put&& put) {
  la_v4d acc[TI][TJ];
#pragma GCC unroll 8
  for (int ii = 0; ii < TI; ++ii)
#pragma GCC unroll 8
    for (int jj = 0; jj < TJ; ++jj) acc[ii][jj] = la_v4d{0.0, 0.0, 0.0, 0.0};
  for (int32_t l = 0; l < len; l += 4) {
    la_v4d av[TI], bv[TJ];
#pragma GCC unroll 8
    for (int ii = 0; ii < TI; ++ii) av[ii] = *reinterpret_cast<const la_v4d*>(a + ii * lda + l);
#pragma GCC unroll 8
    for (int jj = 0; jj < TJ; ++jj) bv[jj] = *reinterpret_cast<const la_v4d*>(b + jj * ldb + l);
#pragma GCC unroll 8
    for (int ii = 0; ii < TI; ++ii)
#pragma GCC unroll 8
      for (int jj = 0; jj < TJ; ++jj) acc[ii][jj] += av[ii] * bv[jj];
  }
#pragma GCC unroll 8
  for (int ii = 0; ii < TI; ++ii)
#pragma GCC unroll 8
    for (int jj = 0; jj < TJ; ++jj) {
      const la_v4d s = acc[ii][jj];
      put(ii, jj, (s[2] + s[0]) + (s[3] + s[1]));
    }
}

template <int TI, int TJ, bool ADD = true>
[[gnu::always_inline]] inline void la_dot_tile(const double* a, int64_t lda, const double* b, int64_t ldb,
                                               double* c, int64_t ldc, int32_t len) {
  la_dot_tile_put<TI, TJ>(a, lda, b, ldb, len, [&](int ii, int jj, double dot) __attribute__((always_inline)) {
    double* cij = c + jj * ldc + ii;
    *cij = ADD ? dot + *cij : dot;
  });
}

}  // namespace kelvane
