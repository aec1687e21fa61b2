/*
 * Computes exponentials of an array by reducing each argument to a multiple of ln 2 / 64 plus a
 * small rest, then joining a table value, a short polynomial and two powers of two. The scalar
 * loop and the two vector kernels carry out the same rounded operations in the same order, so a
 * step changed in one must change in the others or their bits part. The ordinary entry point picks
 * a form on its first call and keeps it in a static pointer, the only state held between calls;
 * the other entry points name their form directly.
 */
#include "grid/grid_exp.h"

#include <bit>
#include <cmath>

#include "runtime/build_options.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kelvane {

namespace {

// 2^(j / 64), correctly rounded.
alignas(64) constexpr double kPowers[64] = {
    0x1.0000000000000p+0,    0x1.02c9a3e778061p+0,    0x1.059b0d3158574p+0,    0x1.0874518759bc8p+0,
    0x1.0b5586cf9890fp+0,    0x1.0e3ec32d3d1a2p+0,    0x1.11301d0125b51p+0,    0x1.1429aaea92de0p+0,
    0x1.172b83c7d517bp+0,    0x1.1a35beb6fcb75p+0,    0x1.1d4873168b9aap+0,    0x1.2063b88628cd6p+0,
    0x1.2387a6e756238p+0,    0x1.26b4565e27cddp+0,    0x1.29e9df51fdee1p+0,    0x1.2d285a6e4030bp+0,
    0x1.306fe0a31b715p+0,    0x1.33c08b26416ffp+0,    0x1.371a7373aa9cbp+0,    0x1.3a7db34e59ff7p+0,
    0x1.3dea64c123422p+0,    0x1.4160a21f72e2ap+0,    0x1.44e086061892dp+0,    0x1.486a2b5c13cd0p+0,
    0x1.4bfdad5362a27p+0,    0x1.4f9b2769d2ca7p+0,    0x1.5342b569d4f82p+0,    0x1.56f4736b527dap+0,
    0x1.5ab07dd485429p+0,    0x1.5e76f15ad2148p+0,    0x1.6247eb03a5585p+0,    0x1.6623882552225p+0,
    0x1.6a09e667f3bcdp+0,    0x1.6dfb23c651a2fp+0,    0x1.71f75e8ec5f74p+0,    0x1.75feb564267c9p+0,
    0x1.7a11473eb0187p+0,    0x1.7e2f336cf4e62p+0,    0x1.82589994cce13p+0,    0x1.868d99b4492edp+0,
    0x1.8ace5422aa0dbp+0,    0x1.8f1ae99157736p+0,    0x1.93737b0cdc5e5p+0,    0x1.97d829fde4e50p+0,
    0x1.9c49182a3f090p+0,    0x1.a0c667b5de565p+0,    0x1.a5503b23e255dp+0,    0x1.a9e6b5579fdbfp+0,
    0x1.ae89f995ad3adp+0,    0x1.b33a2b84f15fbp+0,    0x1.b7f76f2fb5e47p+0,    0x1.bcc1e904bc1d2p+0,
    0x1.c199bdd85529cp+0,    0x1.c67f12e57d14bp+0,    0x1.cb720dcef9069p+0,    0x1.d072d4a07897cp+0,
    0x1.d5818dcfba487p+0,    0x1.da9e603db3285p+0,    0x1.dfc97337b9b5fp+0,    0x1.e502ee78b3ff6p+0,
    0x1.ea4afa2a490dap+0,    0x1.efa1bee615a27p+0,    0x1.f50765b6e4540p+0,    0x1.fa7c1819e90d8p+0,
};

constexpr double kScale = 92.33248261689366;             // 64 / ln 2
// The step is split because a double cannot hold ln 2 / 64 exactly. With the leading part alone
// the error would grow with k: at k = -92332 it is about 92332 * 3.6e-19 = 3.3e-14, far above one
// ulp of the result.
constexpr double kStepHi = 0.010830424696249145;         // ln 2 / 64, leading part
constexpr double kStepLo = 3.623510646634843e-19;        // the rest
constexpr double kShift = 6755399441055744.0;            // 1.5 2^52: kd's low bits hold k
// exp(-1000) is already 0 in double precision, so clamping here changes no result. It bounds the
// exponents: k = -92332 gives q = -1443, split into -722 and -721, both still normal.
constexpr double kFloor = -1000.0;
// k + kBias is positive for every argument kept (|k| < 2^17): its bits give
// k mod 64 and, shifted, the biased powers of two.
constexpr int64_t kBias = int64_t{1} << 20;
// (k + kBias) >> 6 = q + 2^14 with q = k div 64; q1 = q div 2 and q2 = q - q1
// are the exponents of the two factors (each a normal number for every
// argument kept, so that only the last product can round into the
// subnormals).
constexpr int64_t kHalfBias = int64_t{1} << 13;

// Without the instruction std::fma is a library call, slower but rounded identically, so both
// clones agree.
[[gnu::target_clones("fma", "default")]]
void exp_plain(double* y, const double* x, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    double v = x[i];
    // A NaN fails the comparison and passes through; it then spreads through r and p to the
    // result.
    v = v < kFloor ? kFloor : v;
    // For v = 1 the product is 92.33, so k = 92 and r is about 0.0036.
    const double kd = std::fma(v, kScale, kShift);
    const double k = kd - kShift;
    // Fusing keeps the product k kStepHi unrounded, which matters because it nearly cancels v.
    double r = std::fma(k, -kStepHi, v);
    r = std::fma(k, -kStepLo, r);
    double p = std::fma(1.0 / 120.0, r, 1.0 / 24.0);
    p = std::fma(p, r, 1.0 / 6.0);
    p = std::fma(p, r, 0.5);
    p = std::fma(p, r, 1.0);
    p = p * r;  // e^r - 1
    // Both doubles share one exponent, so the difference of their bit patterns is k itself. For v
    // = -1, k = -92 = -2 * 64 + 36: the table index is 36 and qb is 2^14 - 2.
    const int64_t kb = std::bit_cast<int64_t>(kd) - std::bit_cast<int64_t>(kShift) + kBias;
    const int64_t qb = kb >> 6, q1 = qb >> 1;
    // One factor could not hold the smallest exponents. At v = -745, k = -68788 and q = -1075,
    // which is no double's exponent; the halves -538 and -537 are.
    const double s1 = std::bit_cast<double>((q1 + (1023 - kHalfBias)) << 52);
    const double s2 = std::bit_cast<double>((qb - q1 + (1023 - kHalfBias)) << 52);
    const double t = kPowers[kb & 63];
    y[i] = (std::fma(t, p, t) * s1) * s2;
  }
}

#if defined(__x86_64__)

// Four-lane counterpart of the loop body in exp_plain. The ordered comparison is false for NaN, so
// the blend keeps NaN lanes as the scalar test does.
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline __m256d exp4(__m256d v) {
  const __m256d floor = _mm256_set1_pd(kFloor), shift = _mm256_set1_pd(kShift);
  v = _mm256_blendv_pd(v, floor, _mm256_cmp_pd(v, floor, _CMP_LT_OQ));
  const __m256d kd = _mm256_fmadd_pd(v, _mm256_set1_pd(kScale), shift);
  const __m256d k = _mm256_sub_pd(kd, shift);
  __m256d r = _mm256_fmadd_pd(k, _mm256_set1_pd(-kStepHi), v);
  r = _mm256_fmadd_pd(k, _mm256_set1_pd(-kStepLo), r);
  __m256d p = _mm256_fmadd_pd(_mm256_set1_pd(1.0 / 120.0), r, _mm256_set1_pd(1.0 / 24.0));
  p = _mm256_fmadd_pd(p, r, _mm256_set1_pd(1.0 / 6.0));
  p = _mm256_fmadd_pd(p, r, _mm256_set1_pd(0.5));
  p = _mm256_fmadd_pd(p, r, _mm256_set1_pd(1.0));
  p = _mm256_mul_pd(p, r);
  const __m256i kb = _mm256_add_epi64(_mm256_sub_epi64(_mm256_castpd_si256(kd), _mm256_castpd_si256(shift)),
                                      _mm256_set1_epi64x(kBias));
  const __m256d t = _mm256_i64gather_pd(kPowers, _mm256_and_si256(kb, _mm256_set1_epi64x(63)), 8);
  // AVX2 has no arithmetic right shift for 64-bit lanes; the logical one gives the same value
  // because kBias has made kb positive.
  const __m256i qb = _mm256_srli_epi64(kb, 6), q1 = _mm256_srli_epi64(qb, 1);
  const __m256i bias = _mm256_set1_epi64x(1023 - kHalfBias);
  const __m256d s1 = _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_add_epi64(q1, bias), 52));
  const __m256d s2 = _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_add_epi64(_mm256_sub_epi64(qb, q1), bias), 52));
  return _mm256_mul_pd(_mm256_mul_pd(_mm256_fmadd_pd(t, p, t), s1), s2);
}

[[gnu::target("avx2,fma")]] void exp_avx2(double* y, const double* x, int32_t n) {
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) _mm256_storeu_pd(y + i, exp4(_mm256_loadu_pd(x + i)));
  // The last one to three arguments go through a full vector on the stack, so nothing outside x
  // and y is read or written and the bits do not depend on an argument's position.
  if (i < n) {
    alignas(32) double lanes[4] = {0.0, 0.0, 0.0, 0.0};
    for (int32_t j = i; j < n; ++j) lanes[j - i] = x[j];
    _mm256_store_pd(lanes, exp4(_mm256_load_pd(lanes)));
    for (int32_t j = i; j < n; ++j) y[j] = lanes[j - i];
  }
}

// The same steps eight arguments to a vector; the last partial vector by
// masked loads and stores (its idle lanes take exp(0)). The shifts and the
// table read are written in their all-lanes masked forms: the same values,
// without the undefined source vector g++ 12 warns about.
[[gnu::target("avx512f")]] [[gnu::always_inline]] inline __m512d exp8(__m512d v) {
  constexpr __mmask8 kAll = 0xFF;
  const __m512d floor = _mm512_set1_pd(kFloor), shift = _mm512_set1_pd(kShift);
  v = _mm512_mask_mov_pd(v, _mm512_cmp_pd_mask(v, floor, _CMP_LT_OQ), floor);
  const __m512d kd = _mm512_fmadd_pd(v, _mm512_set1_pd(kScale), shift);
  const __m512d k = _mm512_sub_pd(kd, shift);
  __m512d r = _mm512_fmadd_pd(k, _mm512_set1_pd(-kStepHi), v);
  r = _mm512_fmadd_pd(k, _mm512_set1_pd(-kStepLo), r);
  __m512d p = _mm512_fmadd_pd(_mm512_set1_pd(1.0 / 120.0), r, _mm512_set1_pd(1.0 / 24.0));
  p = _mm512_fmadd_pd(p, r, _mm512_set1_pd(1.0 / 6.0));
  p = _mm512_fmadd_pd(p, r, _mm512_set1_pd(0.5));
  p = _mm512_fmadd_pd(p, r, _mm512_set1_pd(1.0));
  p = _mm512_mul_pd(p, r);
  const __m512i kb = _mm512_add_epi64(_mm512_sub_epi64(_mm512_castpd_si512(kd), _mm512_castpd_si512(shift)),
                                      _mm512_set1_epi64(kBias));
  const __m512d t =
      _mm512_mask_i64gather_pd(_mm512_setzero_pd(), kAll, _mm512_and_si512(kb, _mm512_set1_epi64(63)), kPowers, 8);
  const __m512i qb = _mm512_maskz_srli_epi64(kAll, kb, 6), q1 = _mm512_maskz_srli_epi64(kAll, qb, 1);
  const __m512i bias = _mm512_set1_epi64(1023 - kHalfBias);
  const __m512d s1 = _mm512_castsi512_pd(_mm512_maskz_slli_epi64(kAll, _mm512_add_epi64(q1, bias), 52));
  const __m512d s2 =
      _mm512_castsi512_pd(_mm512_maskz_slli_epi64(kAll, _mm512_add_epi64(_mm512_sub_epi64(qb, q1), bias), 52));
  return _mm512_mul_pd(_mm512_mul_pd(_mm512_fmadd_pd(t, p, t), s1), s2);
}

[[gnu::target("avx512f")]] void exp_avx512(double* y, const double* x, int32_t n) {
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) _mm512_storeu_pd(y + i, exp8(_mm512_loadu_pd(x + i)));
  if (i < n) {
    // n - i is 1 to 7 here; 3 left over gives the mask 0b111. Masked-off lanes touch no memory, so
    // the arrays need no padding.
    const __mmask8 m = static_cast<__mmask8>((1u << (n - i)) - 1u);
    _mm512_mask_storeu_pd(y + i, m, exp8(_mm512_maskz_loadu_pd(m, x + i)));
  }
}

#endif

using ExpFn = void (*)(double*, const double*, int32_t);

// Form 0: plain; 1: four arguments to a vector (AVX2); 2: eight (AVX-512);
// null where the processor lacks the extension or the vector forms are
// turned off.
ExpFn exp_form(int32_t form) {
  if (form == 0) return exp_plain;
#if defined(__x86_64__)
  __builtin_cpu_init();
  // AVX2 and FMA are separate processor features, and exp4 uses both.
  if (form == 1 && RT_CPU_SUPPORTS("avx2") && RT_CPU_SUPPORTS("fma")) return exp_avx2;
  if (form == 2 && RT_CPU_SUPPORTS("avx512f")) return exp_avx512;
#endif
  return nullptr;
}

// 2 is the highest number exp_form knows; a wider form added there must raise it here.
ExpFn choose() { return rt_widest_form(exp_form, 2); }

}  // namespace

void grid_exp(double* y, const double* x, int32_t n) {
  static const ExpFn chosen = choose();
  chosen(y, x, n);
}

// The result tells whether the form exists, so an empty array still returns true for an available
// form.
bool grid_exp_form(int32_t form, double* y, const double* x, int32_t n) {
  const ExpFn f = exp_form(form);
  if (f == nullptr) return false;
  if (n > 0) f(y, x, n);
  return true;
}

void grid_exp_plain(double* y, const double* x, int32_t n) { exp_plain(y, x, n); }

}  // namespace kelvane
