// The record selections' common store: the kept lanes of eight candidate
// record pairs, compressed to the front and appended to the kept columns.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace kelvane {

// Appends the lanes of `mask` (record numbers first + lane) at position
// `count`: alpha, c and R^2 into their columns, the record numbers into
// `index` and the P - Q triples into pq (three per record). Returns the
// number appended.
[[gnu::target("avx512f,avx512vl"), gnu::always_inline]] inline int32_t eri_append_kept_lanes(
    __mmask8 mask, int32_t first, __m512d alpha, __m512d c, __m512d R2, __m512d dx, __m512d dy, __m512d dz,
    int32_t count, double* alpha_out, double* c_out, double* R2_out, int32_t* index, double* pq_out) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  alignas(64) double vx[8], vy[8], vz[8];
  // compressed in registers, then stored under the mask of the first `kept` lanes
  const int kept = __builtin_popcount(mask);
  const __mmask8 front = static_cast<__mmask8>((1u << kept) - 1);
  _mm512_mask_storeu_pd(alpha_out + count, front, _mm512_maskz_compress_pd(mask, alpha));
  _mm512_mask_storeu_pd(c_out + count, front, _mm512_maskz_compress_pd(mask, c));
  _mm512_mask_storeu_pd(R2_out + count, front, _mm512_maskz_compress_pd(mask, R2));
  _mm256_mask_storeu_epi32(index + count, front,
                           _mm256_maskz_compress_epi32(mask, _mm256_add_epi32(lane, _mm256_set1_epi32(first))));
  _mm512_store_pd(vx, _mm512_maskz_compress_pd(mask, dx));
  _mm512_store_pd(vy, _mm512_maskz_compress_pd(mask, dy));
  _mm512_store_pd(vz, _mm512_maskz_compress_pd(mask, dz));
  double* pq = pq_out + 3 * count;
  for (int j = 0; j < kept; ++j) {
    pq[3 * j] = vx[j];
    pq[3 * j + 1] = vy[j];
    pq[3 * j + 2] = vz[j];
  }
  return count + kept;
}

// Appends the lanes of `mask` of one more column at position `count` (the
// same compression, for a column that only some selections keep).
[[gnu::target("avx512f,avx512vl"), gnu::always_inline]] inline void eri_append_kept_column(__mmask8 mask,
                                                                                         __m512d values,
                                                                                         int32_t count,
                                                                                         double* out) {
  const __mmask8 front = static_cast<__mmask8>((1u << __builtin_popcount(mask)) - 1);
  _mm512_mask_storeu_pd(out + count, front, _mm512_maskz_compress_pd(mask, values));
}

}  // namespace kelvane
