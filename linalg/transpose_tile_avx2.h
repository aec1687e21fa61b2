// One 4 x 4 tile transposed through the AVX2 registers: the four rows of
// `in` (stride ldi, four doubles each) become the four rows of `out` (stride
// ldo) as columns.  Inlined into callers compiled for AVX2
// (gnu::target("avx2")) that have checked the processor.
#pragma once

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>

namespace kelvane {

[[gnu::target("avx2")]] inline void la_transpose_tile4_avx2(double* out, int64_t ldo, const double* in,
                                                            int64_t ldi) {
  const __m256d a = _mm256_loadu_pd(in), b = _mm256_loadu_pd(in + ldi), c = _mm256_loadu_pd(in + 2 * ldi),
                d = _mm256_loadu_pd(in + 3 * ldi);
  const __m256d t0 = _mm256_unpacklo_pd(a, b), t1 = _mm256_unpackhi_pd(a, b);
  const __m256d t2 = _mm256_unpacklo_pd(c, d), t3 = _mm256_unpackhi_pd(c, d);
  _mm256_storeu_pd(out, _mm256_permute2f128_pd(t0, t2, 0x20));
  _mm256_storeu_pd(out + ldo, _mm256_permute2f128_pd(t1, t3, 0x20));
  _mm256_storeu_pd(out + 2 * ldo, _mm256_permute2f128_pd(t0, t2, 0x31));
  _mm256_storeu_pd(out + 3 * ldo, _mm256_permute2f128_pd(t1, t3, 0x31));
}

}  // namespace kelvane

#endif
