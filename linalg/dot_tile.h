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

// The lane sums of the tile, before they are combined.
template <int TI, int TJ>
[[gnu::always_inline]] inline void la_dot_tile_sums(const double* a, int64_t lda, const double* b,
                                                    int64_t ldb, int32_t len,
                                                    la_v4d (&acc)[TI][TJ]) {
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
}

// The same tile handing each finished dot to `put(ii, jj, dot)`.
template <int TI, int TJ, class Put>
[[gnu::always_inline]] inline void la_dot_tile_put(const double* a, int64_t lda, const double* b,
                                                   int64_t ldb, int32_t len, Put&& put) {
  la_v4d acc[TI][TJ];
  la_dot_tile_sums<TI, TJ>(a, lda, b, ldb, len, acc);
#pragma GCC unroll 8
  for (int ii = 0; ii < TI; ++ii)
#pragma GCC unroll 8
    for (int jj = 0; jj < TJ; ++jj) {
      const la_v4d s = acc[ii][jj];
      put(ii, jj, (s[2] + s[0]) + (s[3] + s[1]));
    }
}

// The dots of four tiles' lane sums x0 .. x3 side by side, each combined as
// (s2 + s0) + (s3 + s1) exactly as la_dot_tile_put does, in vector lanes.
[[gnu::always_inline]] inline void la_dot_combine4(const la_v4d& x0, const la_v4d& x1,
                                                   const la_v4d& x2, const la_v4d& x3,
                                                   la_v4d& dots) {
  typedef long long la_v4i __attribute__((vector_size(32)));
  const la_v4d y02 = __builtin_shuffle(x0, x2, la_v4i{2, 3, 6, 7}) +
                     __builtin_shuffle(x0, x2, la_v4i{0, 1, 4, 5});
  const la_v4d y13 = __builtin_shuffle(x1, x3, la_v4i{2, 3, 6, 7}) +
                     __builtin_shuffle(x1, x3, la_v4i{0, 1, 4, 5});
  dots = __builtin_shuffle(y02, y13, la_v4i{0, 4, 2, 6}) +
         __builtin_shuffle(y02, y13, la_v4i{1, 5, 3, 7});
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
