#pragma once
// Square blocks of doubles transposed in vector registers: 8 x 8 in AVX-512
// ones, 4 x 4 in AVX2 ones, and the first lanes of an AVX2 register loaded
// and stored without masks, shared by the Boys function lanes, the Hermite
// lane tables, gathers and dot blocks and the Fock plane kernels. Internal to the
// integral libraries; include only from files that compile these paths under
// a function target.
#include <immintrin.h>

namespace kelvane {

// GCC 12 starts several AVX-512 intrinsic results from an undefined vector
// and then warns that it may be used uninitialized; every lane is written.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// r[q] lane j becomes r[j] lane q: pairs side by side, then four of each
// lane j (low half) and j + 4 (high half), then all eight.
[[gnu::target("avx512f"), gnu::always_inline]] inline void transpose_8x8(__m512d* r) {
  const __m512i even = _mm512_setr_epi64(0, 1, 8, 9, 4, 5, 12, 13);
  const __m512i odd = _mm512_setr_epi64(2, 3, 10, 11, 6, 7, 14, 15);
  __m512d w[8];
#pragma GCC unroll 2
  for (int h = 0; h < 8; h += 4) {
    const __m512d a01 = _mm512_unpacklo_pd(r[h], r[h + 1]), b01 = _mm512_unpackhi_pd(r[h], r[h + 1]);
    const __m512d a23 = _mm512_unpacklo_pd(r[h + 2], r[h + 3]), b23 = _mm512_unpackhi_pd(r[h + 2], r[h + 3]);
    w[h] = _mm512_permutex2var_pd(a01, even, a23);
    w[h + 2] = _mm512_permutex2var_pd(a01, odd, a23);
    w[h + 1] = _mm512_permutex2var_pd(b01, even, b23);
    w[h + 3] = _mm512_permutex2var_pd(b01, odd, b23);
  }
#pragma GCC unroll 4
  for (int j = 0; j < 4; ++j) {
    r[j] = _mm512_shuffle_f64x2(w[j], w[j + 4], 0x44);
    r[j + 4] = _mm512_shuffle_f64x2(w[j], w[j + 4], 0xee);
  }
}

#pragma GCC diagnostic pop

// r[q] lane j becomes r[j] lane q: pairs side by side, then the halves.
[[gnu::target("avx2"), gnu::always_inline]] inline void transpose_4x4(__m256d* r) {
  const __m256d t0 = _mm256_unpacklo_pd(r[0], r[1]), t1 = _mm256_unpackhi_pd(r[0], r[1]);
  const __m256d t2 = _mm256_unpacklo_pd(r[2], r[3]), t3 = _mm256_unpackhi_pd(r[2], r[3]);
  r[0] = _mm256_permute2f128_pd(t0, t2, 0x20);
  r[1] = _mm256_permute2f128_pd(t1, t3, 0x20);
  r[2] = _mm256_permute2f128_pd(t0, t2, 0x31);
  r[3] = _mm256_permute2f128_pd(t1, t3, 0x31);
}

// The first m <= 4 doubles at p, zeros above (the last one to three by
// 128-bit and scalar loads: AVX2 masked moves are slow on some machines).
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d load_first_terms(const double* p, int m) {
  if (m >= 4) return _mm256_loadu_pd(p);
  if (m == 1) return _mm256_zextpd128_pd256(_mm_load_sd(p));
  if (m <= 0) return _mm256_setzero_pd();
  const __m128d lo = _mm_loadu_pd(p);
  return _mm256_insertf128_pd(_mm256_castpd128_pd256(lo), m == 3 ? _mm_load_sd(p + 2) : _mm_setzero_pd(), 1);
}
// The first m <= 4 lanes of v stored to p .. p + m - 1 (by 128-bit and
// scalar moves, as load_first_terms loads them).
[[gnu::target("avx2"), gnu::always_inline]] inline void store_first_terms(double* p, __m256d v, int m) {
  if (m >= 4) return _mm256_storeu_pd(p, v);
  const __m128d lo = _mm256_castpd256_pd128(v);
  if (m == 1) return _mm_store_sd(p, lo);
  if (m <= 0) return;
  _mm_storeu_pd(p, lo);
  if (m == 3) _mm_store_sd(p + 2, _mm256_extractf128_pd(v, 1));
}

}  // namespace kelvane
