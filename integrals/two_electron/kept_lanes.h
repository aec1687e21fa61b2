// The record selections' common store: the kept lanes of eight (AVX-512) or
// four (AVX2) candidate record pairs, compressed to the front and appended
// to the kept columns.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace kelvane {

// The x, y, z lanes of four records as the triples x0 y0 z0 x1 | y1 z1 x2 y2
// | z2 x3 y3 z3 at pq (twelve doubles).
[[gnu::target("avx2"), gnu::always_inline]] inline void eri_store_triples4(double* pq, __m256d x, __m256d y,
                                                                          __m256d z) {
  const __m256d xy = _mm256_unpacklo_pd(x, y);       // x0 y0 | x2 y2
  const __m256d zx = _mm256_blend_pd(z, x, 0b1010);  // z0 x1 | z2 x3
  const __m256d yz = _mm256_unpackhi_pd(y, z);       // y1 z1 | y3 z3
  _mm256_storeu_pd(pq, _mm256_permute2f128_pd(xy, zx, 0x20));
  _mm256_storeu_pd(pq + 4, _mm256_permute2f128_pd(yz, xy, 0x30));
  _mm256_storeu_pd(pq + 8, _mm256_permute2f128_pd(zx, yz, 0x31));
}

// The positions of the triples x0 y0 z0 x1 ... of eight records in three
// vectors of eight: for each vector, the lanes of x (r) and y (8 + r) for
// one permutation of two sources, those of z (r) and the lanes z goes to.
struct TripleOrder {
  alignas(64) int64_t xy[3][8];
  alignas(64) int64_t z[3][8];
  __mmask8 z_lanes[3];
};
constexpr TripleOrder triple_order() {
  TripleOrder t{};
  for (int p = 0; p < 24; ++p) {
    const int part = p / 8, lane = p % 8, record = p / 3, component = p % 3;
    t.xy[part][lane] = component == 1 ? 8 + record : record;
    t.z[part][lane] = record;
    if (component == 2) t.z_lanes[part] = static_cast<__mmask8>(t.z_lanes[part] | (1u << lane));
  }
  return t;
}
inline constexpr TripleOrder kTripleOrder = triple_order();

// Appends the lanes of `mask` (record numbers first + lane) at position
// `count`: alpha, c and R^2 into their columns, the record numbers into
// `index` and the P - Q triples into pq (three per record). Returns the
// number appended.
[[gnu::target("avx512f,avx512vl"), gnu::always_inline]] inline int32_t eri_append_kept_lanes(
    __mmask8 mask, int32_t first, __m512d alpha, __m512d c, __m512d R2, __m512d dx, __m512d dy, __m512d dz,
    int32_t count, double* alpha_out, double* c_out, double* R2_out, int32_t* index, double* pq_out) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  // compressed in registers, then stored under the mask of the first `kept` lanes
  const int kept = __builtin_popcount(mask);
  const __mmask8 front = static_cast<__mmask8>((1u << kept) - 1);
  _mm512_mask_storeu_pd(alpha_out + count, front, _mm512_maskz_compress_pd(mask, alpha));
  _mm512_mask_storeu_pd(c_out + count, front, _mm512_maskz_compress_pd(mask, c));
  _mm512_mask_storeu_pd(R2_out + count, front, _mm512_maskz_compress_pd(mask, R2));
  _mm256_mask_storeu_epi32(index + count, front,
                           _mm256_maskz_compress_epi32(mask, _mm256_add_epi32(lane, _mm256_set1_epi32(first))));
  // the triples interleaved in registers (x and y by one permutation, z put
  // in by a second) and stored as the first 3 kept doubles of three vectors
  const __m512d x = _mm512_maskz_compress_pd(mask, dx), y = _mm512_maskz_compress_pd(mask, dy),
                z = _mm512_maskz_compress_pd(mask, dz);
  double* pq = pq_out + 3 * count;
  const int n = 3 * kept;
  for (int part = 0; part < 3 && n > 8 * part; ++part) {
    const int left = n - 8 * part;
    const __m512i xy = _mm512_load_si512(kTripleOrder.xy[part]);
    const __m512i zi = _mm512_load_si512(kTripleOrder.z[part]);
    const __m512d v =
        _mm512_mask_permutexvar_pd(_mm512_permutex2var_pd(x, xy, y), kTripleOrder.z_lanes[part], zi, z);
    const __mmask8 store = left >= 8 ? static_cast<__mmask8>(0xff) : static_cast<__mmask8>((1u << left) - 1);
    _mm512_mask_storeu_pd(pq + 8 * part, store, v);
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

// The AVX2 form over four lanes: the kept lanes brought to the front by a
// permutation from a table (by the 4-bit mask) and stored as whole vectors,
// so up to four values (twelve of pq) past the appended ones are written too:
// the columns must leave that room.
struct KeptLanes4 {
  // the 32-bit elements that bring the kept doubles to the front; the lane
  // numbers of the kept lanes in order
  alignas(32) int32_t doubles[16][8];
  alignas(16) int32_t lanes[16][4];
};
constexpr KeptLanes4 kept_lanes4() {
  KeptLanes4 t{};
  for (int mask = 0; mask < 16; ++mask)
    for (int lane = 0, kept = 0; lane < 4; ++lane)
      if ((mask >> lane) & 1) {
        t.doubles[mask][2 * kept] = 2 * lane;
        t.doubles[mask][2 * kept + 1] = 2 * lane + 1;
        t.lanes[mask][kept++] = lane;
      }
  return t;
}
inline constexpr KeptLanes4 kKeptLanes4 = kept_lanes4();

[[gnu::target("avx2"), gnu::always_inline]] inline __m256d eri_kept_front4(int mask, __m256d values) {
  const __m256i order = _mm256_load_si256(reinterpret_cast<const __m256i*>(kKeptLanes4.doubles[mask]));
  return _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(values), order));
}

// Appends the lanes of `mask` (record numbers first + lane) at position
// `count`, as eri_append_kept_lanes does. Returns the new count.
[[gnu::target("avx2"), gnu::always_inline]] inline int32_t eri_append_kept_lanes4(
    int mask, int32_t first, __m256d alpha, __m256d c, __m256d R2, __m256d dx, __m256d dy, __m256d dz,
    int32_t count, double* alpha_out, double* c_out, double* R2_out, int32_t* index, double* pq_out) {
  _mm256_storeu_pd(alpha_out + count, eri_kept_front4(mask, alpha));
  _mm256_storeu_pd(c_out + count, eri_kept_front4(mask, c));
  _mm256_storeu_pd(R2_out + count, eri_kept_front4(mask, R2));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(index + count),
                   _mm_add_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(kKeptLanes4.lanes[mask])),
                                 _mm_set1_epi32(first)));
  eri_store_triples4(pq_out + 3 * count, eri_kept_front4(mask, dx), eri_kept_front4(mask, dy),
                     eri_kept_front4(mask, dz));
  return count + __builtin_popcount(mask);
}

// One more column under the same compression (four values stored).
[[gnu::target("avx2"), gnu::always_inline]] inline void eri_append_kept_column4(int mask, __m256d values,
                                                                               int32_t count, double* out) {
  _mm256_storeu_pd(out + count, eri_kept_front4(mask, values));
}

}  // namespace kelvane
