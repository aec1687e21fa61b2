// Boys function: piecewise degree-12 polynomials on 35 intervals for the
// highest requested order, downward recursion for the lower ones, and the
// asymptotic form for large arguments.
#include "integrals/primitives/boys.h"

#include <immintrin.h>

#include <cmath>

#include "integrals/primitives/boys_polynomial.h"
#include "integrals/primitives/lane_transposes.h"
#include "runtime/build_options.h"

namespace kelvane {

BoysTable boys_table = {1, {}, {}, {}};

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kPiQuarter = 0.7853981633974483;
constexpr int kBoysOrders = 41;

// The downward recursion F_(n-1) = (T F_n + e) / (n - 1/2) ends at n = 1 with
// a division by one half, which is a doubling: the same value for every
// operand (exact; overflow, NaN and signed zeros alike) at a fraction of the
// latency of a division. Every form takes its last step so.
constexpr double kLastStep = 2.0;

// k + 1/2 for k = 0..40 (exact): the divisors n - 1/2 of the downward
// recursion and the factors n + 1/2 of the upward one, read from memory
// rather than converted from n at every step.
struct HalfIntegers {
  double v[kBoysOrders];
};
constexpr HalfIntegers half_integers() {
  HalfIntegers h{};
  for (int k = 0; k < kBoysOrders; ++k) h.v[k] = k + 0.5;
  return h;
}
alignas(64) constexpr HalfIntegers kHalf = half_integers();

// The polynomial value of order m at T (the table path, 2m + 36 > T).
inline double boys_table_top(double T, int m) {
  const int k = boys_table.interval_index[static_cast<int>(10 * T)];
  const double y = T - boys_table.expansion_point[k];
  double value;
  boys_estrin(value, boys_table.poly_coefficients + 533 * k + 13 * m, y);
  return value;
}
}  // namespace

void prim_boys_series(double* values, double x, int m) {
  if (x < 200.0) {
    double term = 1.0 / (m + 0.5);
    double sum = term;
    for (int i = 1;; ++i) {
      term = term * x / (m + i + 0.5);
      const double next = sum + term;
      if (next == sum) break;
      sum = next;
    }
    const double ex = std::exp(-x);
    values[m] = (sum / 2) * ex;
    const double e = ex / 2;
    for (int n = m; n >= 1; --n) values[n - 1] = (x * values[n] + e) / (n - 0.5);
  } else {
    values[0] = std::sqrt(kPiQuarter / x);
    for (int n = 0; n < m; ++n) values[n + 1] = values[n] * (n + 0.5) / x;
  }
}

void prim_boys_table_build(double* expansion_point, double* poly_coefficients, int32_t* interval_index,
                           double scale, int N, int d) {
  const int nodes = d + 1;
  const int block = kBoysOrders * nodes;
  for (int i = 0; i < N * N; ++i) interval_index[i] = static_cast<int32_t>(std::sqrt(static_cast<double>(i)));
  double f[kBoysOrders];
  double cheb[64];   // Chebyshev coefficients of one order
  double tk[64];     // y-coefficients of Ch_r
  double tkm1[64];   // y-coefficients of Ch_(r-1)
  for (int k = 0; k < N; ++k) {
    const double a = scale * (k * k);
    const double b = scale * ((k + 1) * (k + 1));
    expansion_point[k] = (a + b) / 2;
    double* c = poly_coefficients + static_cast<long>(block) * k;
    for (int i = 0; i < block; ++i) c[i] = 0.0;
    // Chebyshev fit through the d+1 nodes of the interval.
    const double w = 2.0 / nodes;
    for (int j = 0; j < nodes; ++j) {
      const double xj = std::cos((j + 0.5) * kPi / nodes);
      const double t = ((a + b) + xj * (b - a)) / 2;
      prim_boys_series(f, t, kBoysOrders - 1);
      for (int r = 0; r < nodes; ++r) {
        const double cr = w * std::cos(r * kPi * (j + 0.5) / nodes);
        for (int n = 0; n < kBoysOrders; ++n) c[nodes * n + r] += cr * f[n];
      }
    }
    // Rewrite c_0/2 + sum_r c_r Ch_r(h y) as a power series in y = T - T_k.
    const double h = 2.0 / (b - a);
    for (int n = 0; n < kBoysOrders; ++n) {
      double* dn = c + nodes * n;
      for (int r = 0; r < nodes; ++r) cheb[r] = dn[r];
      for (int p = 0; p < nodes; ++p) dn[p] = 0.0;
      dn[0] = cheb[0] / 2;
      if (nodes > 1) dn[1] = h * cheb[1];
      // Ch_0 = 1, Ch_1 = h y
      for (int p = 0; p < nodes; ++p) tkm1[p] = tk[p] = 0.0;
      tkm1[0] = 1.0;
      tk[1] = h;
      for (int r = 2; r < nodes; ++r) {
        // Ch_r = 2 h y Ch_(r-1) - Ch_(r-2)
        double next[64];
        next[0] = -tkm1[0];
        for (int p = 1; p <= r; ++p) next[p] = 2 * h * tk[p - 1] - (p < r - 1 ? tkm1[p] : 0.0);
        for (int p = 0; p <= r; ++p) {
          tkm1[p] = tk[p];
          tk[p] = next[p];
        }
        for (int p = 0; p <= r; ++p) dn[p] += cheb[r] * tk[p];
      }
    }
  }
}

void prim_boys_table_init() {
  prim_boys_table_build(boys_table.expansion_point, boys_table.poly_coefficients, boys_table.interval_index,
                        0.1, 35, 12);
}

// Each value F_n times its factor f_n = c sqrt(s) (-2s)^n (the factors
// raised order by order, independent of the values) as it is made.
void prim_boys_function(double* out, double R2, double s, double c, int m) {
  boys_table_ready();
  const double T = R2 * s;
  const double step = -2 * s;
  double f = c * std::sqrt(s);
  if (2 * m + 36 > T) {
    double x = boys_table_top(T, m);
    if (m == 0) {
      out[0] = x * f;
      return;
    }
    double factor[kBoysOrders];
    factor[0] = f;
    for (int n = 1; n <= m; ++n) factor[n] = f = f * step;
    const double e = std::exp(-T) / 2;
    out[m] = x * f;
    for (int n = m; n >= 2; --n) {
      x = (T * x + e) / kHalf.v[n - 1];
      out[n - 1] = x * factor[n - 1];
    }
    out[0] = ((T * x + e) * kLastStep) * factor[0];
  } else {
    double x = std::sqrt(kPiQuarter * (1 / T));
    const double inv = 1 / T;
    out[0] = x * f;
    for (int n = 0; n < m; ++n) {
      x = x * kHalf.v[n] * inv;
      f = f * step;
      out[n + 1] = x * f;
    }
  }
}

namespace {

// The vector forms give every lane the operations of prim_boys_function in
// the same order (the vector divisions, square roots, products and sums
// round as the scalar ones do): eight arguments in two vectors of four (two
// independent chains of divisions in flight) or in one of eight.
constexpr int kBoysLanes = 8;

// One step of the downward recursion in four lanes, from order n to n - 1.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d boys_down_step(__m256d T, __m256d x, __m256d e, int n) {
  const __m256d sum = _mm256_add_pd(_mm256_mul_pd(T, x), e);
  return n > 1 ? _mm256_div_pd(sum, _mm256_broadcast_sd(kHalf.v + n - 1))
               : _mm256_mul_pd(sum, _mm256_set1_pd(kLastStep));
}

// boys_table_top in four lanes: the coefficient rows of the lanes' intervals
// loaded four at a time and transposed into vectors, then the same Estrin
// scheme lane by lane. Lanes outside in_table read the first interval (their
// 10 T may lie past the interval table); their values are not used.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d boys_table_top4(__m256d T, __m256d in_table, int m) {
  alignas(16) int32_t at[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(at),
                  _mm256_cvttpd_epi32(_mm256_and_pd(_mm256_mul_pd(_mm256_set1_pd(10.0), T), in_table)));
  __m256d q[13];  // four coefficients of each lane in q[4 g + j], then transposed
  double last[4], point[4];
#pragma GCC unroll 4
  for (int j = 0; j < 4; ++j) {
    const int k = boys_table.interval_index[at[j]];
    const double* row = boys_table.poly_coefficients + 533 * k + 13 * m;
    q[j] = _mm256_loadu_pd(row);
    q[4 + j] = _mm256_loadu_pd(row + 4);
    q[8 + j] = _mm256_loadu_pd(row + 8);
    last[j] = row[12];
    point[j] = boys_table.expansion_point[k];
  }
  transpose_4x4(q);
  transpose_4x4(q + 4);
  transpose_4x4(q + 8);
  q[12] = _mm256_setr_pd(last[0], last[1], last[2], last[3]);
  __m256d value;
  boys_estrin(value, q, _mm256_sub_pd(T, _mm256_setr_pd(point[0], point[1], point[2], point[3])));
  return value;
}

// Five to eight arguments in two vectors of four lanes, live (5..8) of them
// real (masked loads): the branch between the table and the asymptotic form
// a mask per vector, the table polynomial in vectors (boys_table_top4),
// exp(-T) lane by lane from the library, the downward recursion in two
// chains of four lanes (one where the table lanes all lie in one vector), and
// the values transposed four orders at a time and stored by lane into
// out[j stride + n], or, lane-major, value n of every lane to out[8 n + j]
// (zeros in the lanes from live on). Every lane takes the operations of
// prim_boys_function in the same order.
template <bool kLaneMajor>
[[gnu::target("avx2")]] void boys_lanes_avx2(double* out, int64_t stride, const double* R2, const double* s,
                                             const double* c, int m, int live) {
  const __m256i first = _mm256_setr_epi64x(0, 1, 2, 3);
  const __m256i lanes1 = _mm256_cmpgt_epi64(_mm256_set1_epi64x(live - 4), first);
  const unsigned live_bits = (1u << live) - 1;
  const __m256d edge = _mm256_set1_pd(2 * m + 36);
  alignas(32) double t[kBoysLanes], half_exp[kBoysLanes] = {};
  alignas(32) double v[41 * kBoysLanes];
  unsigned table;
  {
    const __m256d T0 = _mm256_mul_pd(_mm256_loadu_pd(R2), _mm256_loadu_pd(s));
    const __m256d T1 = _mm256_mul_pd(_mm256_maskload_pd(R2 + 4, lanes1), _mm256_maskload_pd(s + 4, lanes1));
    _mm256_store_pd(t, T0);
    _mm256_store_pd(t + 4, T1);
    const __m256d in0 = _mm256_cmp_pd(edge, T0, _CMP_GT_OQ), in1 = _mm256_cmp_pd(edge, T1, _CMP_GT_OQ);
    table = (static_cast<unsigned>(_mm256_movemask_pd(in0)) | static_cast<unsigned>(_mm256_movemask_pd(in1)) << 4) &
            live_bits;
    // the table values of order m first: their loads and polynomials run
    // while the exponentials are computed
    if (table & 0xf) _mm256_store_pd(v + kBoysLanes * m, boys_table_top4(T0, in0, m));
    if (table >> 4) _mm256_store_pd(v + kBoysLanes * m + 4, boys_table_top4(T1, in1, m));
  }
  // the library's exponential, lane by lane (no vector lives across the calls)
  if (m > 0)
    for (unsigned left = table; left != 0; left &= left - 1) {
      const int j = __builtin_ctz(left);
      half_exp[j] = std::exp(-t[j]) / 2;
    }
  const __m256d T0 = _mm256_load_pd(t), T1 = _mm256_load_pd(t + 4);
  const __m256d in0 = _mm256_cmp_pd(edge, T0, _CMP_GT_OQ), in1 = _mm256_cmp_pd(edge, T1, _CMP_GT_OQ);
  const unsigned table0 = table & 0xf, table1 = table >> 4;
  if (table) {
    // the downward recursion from the table value of order m
    __m256d x0 = table0 ? _mm256_load_pd(v + kBoysLanes * m) : _mm256_setzero_pd();
    __m256d x1 = table1 ? _mm256_load_pd(v + kBoysLanes * m + 4) : _mm256_setzero_pd();
    const __m256d e0 = _mm256_load_pd(half_exp), e1 = _mm256_load_pd(half_exp + 4);
    if (table0 && table1) {
      for (int n = m; n >= 1; --n) {
        x0 = boys_down_step(T0, x0, e0, n);
        x1 = boys_down_step(T1, x1, e1, n);
        _mm256_store_pd(v + kBoysLanes * (n - 1), x0);
        _mm256_store_pd(v + kBoysLanes * (n - 1) + 4, x1);
      }
    } else if (table0) {
      for (int n = m; n >= 1; --n) {
        x0 = boys_down_step(T0, x0, e0, n);
        _mm256_store_pd(v + kBoysLanes * (n - 1), x0);
      }
    } else {
      for (int n = m; n >= 1; --n) {
        x1 = boys_down_step(T1, x1, e1, n);
        _mm256_store_pd(v + kBoysLanes * (n - 1) + 4, x1);
      }
    }
  }
  if (table != live_bits) {
    // the asymptotic form, upward; lanes of the table path keep their values
    const __m256d quarter = _mm256_set1_pd(kPiQuarter), one = _mm256_set1_pd(1.0);
    const __m256d i0 = _mm256_div_pd(one, T0), i1 = _mm256_div_pd(one, T1);
    __m256d x0 = _mm256_sqrt_pd(_mm256_mul_pd(quarter, i0)), x1 = _mm256_sqrt_pd(_mm256_mul_pd(quarter, i1));
    for (int n = 0;; ++n) {
      double* w = v + kBoysLanes * n;
      _mm256_store_pd(w, table0 ? _mm256_blendv_pd(x0, _mm256_load_pd(w), in0) : x0);
      _mm256_store_pd(w + 4, table1 ? _mm256_blendv_pd(x1, _mm256_load_pd(w + 4), in1) : x1);
      if (n == m) break;
      const __m256d h = _mm256_broadcast_sd(kHalf.v + n);
      x0 = _mm256_mul_pd(_mm256_mul_pd(x0, h), i0);
      x1 = _mm256_mul_pd(_mm256_mul_pd(x1, h), i1);
    }
  }
  // scaling by c sqrt(s) (-2s)^n, four orders at a time transposed to rows
  const __m256d s0 = _mm256_loadu_pd(s), s1 = _mm256_maskload_pd(s + 4, lanes1);
  __m256d f0 = _mm256_mul_pd(_mm256_loadu_pd(c), _mm256_sqrt_pd(s0));
  __m256d f1 = _mm256_mul_pd(_mm256_maskload_pd(c + 4, lanes1), _mm256_sqrt_pd(s1));
  const __m256d two = _mm256_set1_pd(-2.0);
  const __m256d step0 = _mm256_mul_pd(two, s0), step1 = _mm256_mul_pd(two, s1);
  if constexpr (kLaneMajor) {
    const __m256d keep1 = _mm256_castsi256_pd(lanes1);
    for (int n = 0; n <= m; ++n) {
      if (n > 0) {
        f0 = _mm256_mul_pd(f0, step0);
        f1 = _mm256_mul_pd(f1, step1);
      }
      _mm256_storeu_pd(out + kBoysLanes * n, _mm256_mul_pd(_mm256_load_pd(v + kBoysLanes * n), f0));
      _mm256_storeu_pd(out + kBoysLanes * n + 4,
                       _mm256_and_pd(_mm256_mul_pd(_mm256_load_pd(v + kBoysLanes * n + 4), f1), keep1));
    }
    return;
  }
  for (int n0 = 0; n0 <= m; n0 += 4) {
    const int rows = m + 1 - n0 < 4 ? m + 1 - n0 : 4;
    __m256d r0[4], r1[4];
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
      if (q >= rows) {
        r0[q] = r1[q] = _mm256_setzero_pd();
        continue;
      }
      if (n0 + q > 0) {
        f0 = _mm256_mul_pd(f0, step0);
        f1 = _mm256_mul_pd(f1, step1);
      }
      r0[q] = _mm256_mul_pd(_mm256_load_pd(v + kBoysLanes * (n0 + q)), f0);
      r1[q] = _mm256_mul_pd(_mm256_load_pd(v + kBoysLanes * (n0 + q) + 4), f1);
    }
    transpose_4x4(r0);
    transpose_4x4(r1);
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) store_first_terms(out + j * stride + n0, r0[j], rows);
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j)
      if (j + 4 < live) store_first_terms(out + (j + 4) * stride + n0, r1[j], rows);
  }
}

// Up to four arguments in one vector of four lanes, live (1..4) of them
// real: masked loads, the table polynomial in a vector (boys_table_top4),
// exp(-T) lane by lane, the recursions in vectors, the values transposed four
// orders at a time and stored by lane straight into out[j stride + n].
// Cheaper than eight lanes for a few arguments: no spare lanes, one chain of
// divisions. The same operations per lane as
// prim_boys_function, in the same order. Lane-major: value n of lane j at
// out[8 n + j], zeros in the other lanes of eight.
template <bool kLaneMajor>
[[gnu::target("avx2")]] void boys_lanes4_avx2(double* out, int64_t stride, const double* R2, const double* s,
                                              const double* c, int m, int live) {
  const __m256i first = _mm256_setr_epi64x(0, 1, 2, 3);
  const __m256i lanes = _mm256_cmpgt_epi64(_mm256_set1_epi64x(live), first);
  const __m256d sv = _mm256_maskload_pd(s, lanes);
  const __m256d T = _mm256_mul_pd(_mm256_maskload_pd(R2, lanes), sv);
  const __m256d in_table = _mm256_cmp_pd(_mm256_set1_pd(2 * m + 36), T, _CMP_GT_OQ);
  const unsigned live_bits = (1u << live) - 1;
  const unsigned table = static_cast<unsigned>(_mm256_movemask_pd(in_table)) & live_bits;
  alignas(32) double v[41 * 4];
  if (table) {
    alignas(32) double t[4], half_exp[4] = {};
    _mm256_store_pd(t, T);
    // the table values of order m first: their loads and polynomial run
    // while the exponentials are computed
    __m256d x = boys_table_top4(T, in_table, m);
    _mm256_store_pd(v + 4 * m, x);
    if (m > 0)
      for (unsigned left = table; left != 0; left &= left - 1) {
        const int j = __builtin_ctz(left);
        half_exp[j] = std::exp(-t[j]) / 2;
      }
    const __m256d e = _mm256_load_pd(half_exp);
    for (int n = m; n >= 1; --n) {
      x = boys_down_step(T, x, e, n);
      _mm256_store_pd(v + 4 * (n - 1), x);
    }
  }
  if (table != live_bits) {
    // the asymptotic form, upward; lanes of the table path keep their values
    const __m256d inv = _mm256_div_pd(_mm256_set1_pd(1.0), T);
    __m256d x = _mm256_sqrt_pd(_mm256_mul_pd(_mm256_set1_pd(kPiQuarter), inv));
    for (int n = 0;; ++n) {
      double* w = v + 4 * n;
      _mm256_store_pd(w, table ? _mm256_blendv_pd(x, _mm256_load_pd(w), in_table) : x);
      if (n == m) break;
      x = _mm256_mul_pd(_mm256_mul_pd(x, _mm256_broadcast_sd(kHalf.v + n)), inv);
    }
  }
  // scaling by c sqrt(s) (-2s)^n, four orders at a time transposed to rows
  __m256d f = _mm256_mul_pd(_mm256_maskload_pd(c, lanes), _mm256_sqrt_pd(sv));
  const __m256d step = _mm256_mul_pd(_mm256_set1_pd(-2.0), sv);
  if constexpr (kLaneMajor) {
    const __m256d zero = _mm256_setzero_pd();
    for (int n = 0; n <= m; ++n) {
      if (n > 0) f = _mm256_mul_pd(f, step);
      const __m256d r = _mm256_mul_pd(_mm256_load_pd(v + 4 * n), f);
      _mm256_storeu_pd(out + kBoysLanes * n, _mm256_and_pd(r, _mm256_castsi256_pd(lanes)));
      _mm256_storeu_pd(out + kBoysLanes * n + 4, zero);
    }
    return;
  }
  for (int n0 = 0; n0 <= m; n0 += 4) {
    const int rows = m + 1 - n0 < 4 ? m + 1 - n0 : 4;
    __m256d r[4];
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
      if (q >= rows) {
        r[q] = _mm256_setzero_pd();
        continue;
      }
      if (n0 + q > 0) f = _mm256_mul_pd(f, step);
      r[q] = _mm256_mul_pd(_mm256_load_pd(v + 4 * (n0 + q)), f);
    }
    transpose_4x4(r);
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j)
      if (j < live) store_first_terms(out + j * stride + n0, r[j], rows);
  }
}

// GCC 12's AVX-512 intrinsics start several results from an undefined
// vector and then warn that it may be used uninitialized; every lane is
// written.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#define KELVANE_BOYS_AVX512 gnu::target("avx512f,avx512vl,avx512dq")

// Eight arguments in one vector of eight lanes: the branch between the table
// and the asymptotic form is a mask, the coefficient rows of the lanes'
// intervals are loaded whole and transposed into vectors, the downward
// recursion runs in two chains of four lanes (one when the table lanes are
// all among the first four: shorter division latency than one chain of
// eight), and the values
// go straight to out[j stride + n] for the live lanes j < live (1..8), or,
// lane-major, value n of every lane to out[8 n + j] (zeros in the lanes from
// live on). Every lane takes the operations of prim_boys_function in the same
// order; only exp(-T) is the library's, one lane at a time.
template <bool kLaneMajor>
[[KELVANE_BOYS_AVX512]] void boys_lanes_avx512(double* out, int64_t stride, const double* R2, const double* s,
                                               const double* c, int m, int live) {
  const __mmask8 lanes = static_cast<__mmask8>((1u << live) - 1);
  const __m512d zero = _mm512_setzero_pd();
  const __m512d sv = _mm512_maskz_loadu_pd(lanes, s);
  const __m512d T = _mm512_mul_pd(_mm512_maskz_loadu_pd(lanes, R2), sv);
  const __mmask8 table = _mm512_mask_cmp_pd_mask(lanes, _mm512_set1_pd(2 * m + 36), T, _CMP_GT_OQ);
  const __mmask8 asymptotic = lanes & static_cast<__mmask8>(~table);
  alignas(64) double v[41 * kBoysLanes];
  if (table) {
    // the polynomial of order m on the interval of each lane, the rows
    // of coefficients transposed into vectors (the other lanes read the
    // first interval: their 10 T may lie past the interval table)
    alignas(32) int32_t at[kBoysLanes];
    alignas(64) double point[kBoysLanes];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                       _mm512_maskz_cvttpd_epi32(table, _mm512_mul_pd(_mm512_set1_pd(10.0), T)));
    __m512d cp[2 * kBoysLanes];  // coefficients 0..7 and 8..12 of lane j at j and 8 + j, then transposed
#pragma GCC unroll 8
    for (int j = 0; j < kBoysLanes; ++j) {
      const int k = boys_table.interval_index[at[j]];
      const double* row = boys_table.poly_coefficients + 533 * k + 13 * m;
      point[j] = boys_table.expansion_point[k];
      cp[j] = _mm512_loadu_pd(row);
      cp[kBoysLanes + j] = _mm512_maskz_loadu_pd(0x1f, row + 8);
    }
    transpose_8x8(cp);
    transpose_8x8(cp + kBoysLanes);
    __m512d top;
    boys_estrin(top, cp, _mm512_sub_pd(T, _mm512_load_pd(point)));
    _mm512_store_pd(v + kBoysLanes * m, top);
    if (m > 0) {
      // downward recursion from the table value of order m
      alignas(64) double t[kBoysLanes], half_exp[kBoysLanes] = {};
      _mm512_store_pd(t, T);
      for (unsigned left = table; left != 0; left &= left - 1) {
        const int j = __builtin_ctz(left);
        half_exp[j] = std::exp(-t[j]) / 2;
      }
      const __m256d T0 = _mm512_castpd512_pd256(T), T1 = _mm512_extractf64x4_pd(T, 1);
      const __m256d e0 = _mm256_load_pd(half_exp), e1 = _mm256_load_pd(half_exp + 4);
      __m256d x0 = _mm512_castpd512_pd256(top), x1 = _mm512_extractf64x4_pd(top, 1);
      if (table & 0xf0) {
        for (int n = m; n >= 1; --n) {
          x0 = boys_down_step(T0, x0, e0, n);
          x1 = boys_down_step(T1, x1, e1, n);
          _mm256_store_pd(v + kBoysLanes * (n - 1), x0);
          _mm256_store_pd(v + kBoysLanes * (n - 1) + 4, x1);
        }
      } else {
        for (int n = m; n >= 1; --n) {
          x0 = boys_down_step(T0, x0, e0, n);
          _mm256_store_pd(v + kBoysLanes * (n - 1), x0);
        }
      }
    }
  }
  if (asymptotic) {
    // the asymptotic form, upward, into the lanes of that branch
    const __m512d inv = _mm512_div_pd(_mm512_set1_pd(1.0), T);
    __m512d x = _mm512_sqrt_pd(_mm512_mul_pd(_mm512_set1_pd(kPiQuarter), inv));
    for (int n = 0;; ++n) {
      double* w = v + kBoysLanes * n;
      _mm512_store_pd(w, table ? _mm512_mask_mov_pd(_mm512_load_pd(w), asymptotic, x) : x);
      if (n == m) break;
      x = _mm512_mul_pd(_mm512_mul_pd(x, _mm512_set1_pd(kHalf.v[n])), inv);
    }
  }
  // scaling by c sqrt(s) (-2s)^n
  __m512d f = _mm512_mul_pd(_mm512_maskz_loadu_pd(lanes, c), _mm512_sqrt_pd(sv));
  const __m512d step = _mm512_mul_pd(_mm512_set1_pd(-2.0), sv);
  if constexpr (kLaneMajor) {
    for (int n = 0; n <= m; ++n) {
      if (n > 0) f = _mm512_mul_pd(f, step);
      _mm512_storeu_pd(out + kBoysLanes * n, _mm512_maskz_mul_pd(lanes, _mm512_load_pd(v + kBoysLanes * n), f));
    }
    return;
  }
  // eight orders at a time, each block transposed in registers and stored
  // by lane into the caller's rows
  for (int n0 = 0; n0 <= m; n0 += 8) {
    const int rows = m + 1 - n0 < 8 ? m + 1 - n0 : 8;
    __m512d r[8];
#pragma GCC unroll 8
    for (int q = 0; q < 8; ++q) {
      if (q >= rows) {
        r[q] = zero;
        continue;
      }
      if (n0 + q > 0) f = _mm512_mul_pd(f, step);
      r[q] = _mm512_mul_pd(_mm512_load_pd(v + kBoysLanes * (n0 + q)), f);
    }
    transpose_8x8(r);
    const __mmask8 keep = static_cast<__mmask8>((1u << rows) - 1);
#pragma GCC unroll 8
    for (int j = 0; j < kBoysLanes; ++j)
      if (j < live) _mm512_mask_storeu_pd(out + j * stride + n0, keep, r[j]);
  }
}
#undef KELVANE_BOYS_AVX512
#pragma GCC diagnostic pop

// The forms of the batch: 0 plain (one call per argument), 1 AVX2, 2 AVX-512.
int boys_best_form() {
  __builtin_cpu_init();
  if (RT_CPU_SUPPORTS("avx512f") && RT_CPU_SUPPORTS("avx512vl") && RT_CPU_SUPPORTS("avx512dq"))
    return 2;
  return RT_CPU_SUPPORTS("avx2") ? 1 : 0;
}

// Five to eight arguments take the lanes of eight, three or four the lanes of
// four; one or two are faster one call at a time.
void boys_batch_avx2(double* out, int64_t stride, const double* R2, const double* s, const double* c, int count,
                     int m) {
  int k = 0;
  for (; count - k > 4; k += kBoysLanes)
    boys_lanes_avx2<false>(out + k * stride, stride, R2 + k, s + k, c + k, m,
                           count - k < kBoysLanes ? count - k : kBoysLanes);
  if (count - k > 2) {
    boys_lanes4_avx2<false>(out + k * stride, stride, R2 + k, s + k, c + k, m, count - k);
    return;
  }
  for (; k < count; ++k) prim_boys_function(out + k * stride, R2[k], s[k], c[k], m);
}

// Five to eight arguments take the lanes of eight, three or four the lanes of
// four; one or two are faster one call at a time.
void boys_batch_avx512(double* out, int64_t stride, const double* R2, const double* s, const double* c, int count,
                       int m) {
  int k = 0;
  for (; count - k > 4; k += kBoysLanes)
    boys_lanes_avx512<false>(out + k * stride, stride, R2 + k, s + k, c + k, m,
                      count - k < kBoysLanes ? count - k : kBoysLanes);
  if (count - k > 2) {
    boys_lanes4_avx2<false>(out + k * stride, stride, R2 + k, s + k, c + k, m, count - k);
    return;
  }
  for (; k < count; ++k) prim_boys_function(out + k * stride, R2[k], s[k], c[k], m);
}

// Lane-major blocks of eight arguments (prim_boys_function_lanes): one call
// per argument (the plain form, and one or two arguments in a block).
void boys_block_plain(double* out, const double* R2, const double* s, const double* c, int live, int m) {
  double row[41];
  for (int j = 0; j < kBoysLanes; ++j) {
    if (j < live) prim_boys_function(row, R2[j], s[j], c[j], m);
    for (int n = 0; n <= m; ++n) out[kBoysLanes * n + j] = j < live ? row[n] : 0.0;
  }
}
void boys_lanes_major_plain(double* out, const double* R2, const double* s, const double* c, int count, int m) {
  for (int k = 0; k < count; k += kBoysLanes, out += kBoysLanes * (m + 1))
    boys_block_plain(out, R2 + k, s + k, c + k, count - k < kBoysLanes ? count - k : kBoysLanes, m);
}
// Three to eight arguments in one AVX2 kernel: five or more in the lanes of
// eight, three or four in the lanes of four.
template <bool kLaneMajor>
[[gnu::always_inline]] inline void boys_block_avx2(double* out, int64_t stride, const double* R2, const double* s,
                                                   const double* c, int m, int live) {
  if (live > 4) return boys_lanes_avx2<kLaneMajor>(out, stride, R2, s, c, m, live);
  boys_lanes4_avx2<kLaneMajor>(out, stride, R2, s, c, m, live);
}
// As the batch: five to eight arguments in the lanes of eight (AVX-512 or
// two AVX2 vectors of four), three or four in the lanes of four, one or two
// one call at a time.
template <bool kWide>
void boys_lanes_major_vectors(double* out, const double* R2, const double* s, const double* c, int count, int m) {
  for (int k = 0; k < count; k += kBoysLanes, out += kBoysLanes * (m + 1)) {
    const int live = count - k < kBoysLanes ? count - k : kBoysLanes;
    if (kWide && live > 4) {
      boys_lanes_avx512<true>(out, 0, R2 + k, s + k, c + k, m, live);
    } else if (live > 2) {
      boys_block_avx2<true>(out, 0, R2 + k, s + k, c + k, m, live);
    } else {
      boys_block_plain(out, R2 + k, s + k, c + k, live, m);
    }
  }
}

void boys_batch_plain(double* out, int64_t stride, const double* R2, const double* s, const double* c, int count,
                      int m) {
  for (int k = 0; k < count; ++k) prim_boys_function(out + k * stride, R2[k], s[k], c[k], m);
}

using BoysBatch = void (*)(double*, int64_t, const double*, const double*, const double*, int, int);
constexpr BoysBatch kBoysForms[3] = {boys_batch_plain, boys_batch_avx2, boys_batch_avx512};

// The machine's form, fixed when the program starts (read by every batch:
// no guard of a function-local static on the way; a call before it is set
// takes the plain form, the same values).
const int boys_form = boys_best_form();
}  // namespace

int prim_boys_batch_best_form() { return boys_form; }

void prim_boys_function_batch_form(int form, double* out, int64_t stride, const double* R2, const double* s,
                                   const double* c, int count, int m) {
  boys_table_ready();
  const int best = prim_boys_batch_best_form();
  kBoysForms[form < best ? form : best](out, stride, R2, s, c, count, m);
}

namespace {
// Three to eight arguments (one kernel) on AVX2 with the table built: the
// entries' way straight to the kernel, in which they save no registers.
inline bool boys_one_avx2_block(int count) {
  return count > 2 && count <= kBoysLanes && boys_form == 1 && !boys_table.needs_build;
}

// The batch past the entry's quick ways, out of line.
[[gnu::noinline]] void boys_batch_rest(double* out, int64_t stride, const double* R2, const double* s,
                                       const double* c, int count, int m) {
  // two arguments take every form's way straight: one call each
  if (count == 2) {
    prim_boys_function(out, R2[0], s[0], c[0], m);
    return prim_boys_function(out + stride, R2[1], s[1], c[1], m);
  }
  boys_table_ready();
  // the vector forms called directly (no indirect call)
  const int best = boys_form;
  if (best == 2) return boys_batch_avx512(out, stride, R2, s, c, count, m);
  if (best == 1) return boys_batch_avx2(out, stride, R2, s, c, count, m);
  boys_batch_plain(out, stride, R2, s, c, count, m);
}

// The lane-major values past the entry's quick way, out of line.
[[gnu::noinline]] void boys_lanes_rest(double* out, const double* R2, const double* s, const double* c, int count,
                                       int m) {
  prim_boys_function_lanes_form(boys_form, out, R2, s, c, count, m);
}
}  // namespace

void prim_boys_function_batch(double* out, int64_t stride, const double* R2, const double* s, const double* c,
                              int count, int m) {
  // one argument (a third of the integral-direct batches) takes every form's
  // way straight: one call
  if (count == 1) return prim_boys_function(out, R2[0], s[0], c[0], m);
  // as boys_batch_avx2 takes them
  if (boys_one_avx2_block(count)) return boys_block_avx2<false>(out, stride, R2, s, c, m, count);
  boys_batch_rest(out, stride, R2, s, c, count, m);
}

void prim_boys_function_lanes_form(int form, double* out, const double* R2, const double* s, const double* c,
                                   int count, int m) {
  boys_table_ready();
  const int best = prim_boys_batch_best_form();
  if (form >= 2 && best >= 2) boys_lanes_major_vectors<true>(out, R2, s, c, count, m);
  else if (form >= 1 && best >= 1) boys_lanes_major_vectors<false>(out, R2, s, c, count, m);
  else boys_lanes_major_plain(out, R2, s, c, count, m);
}

bool prim_boys_lanes_in_vectors() { return boys_form >= 1; }

void prim_boys_function_lanes(double* out, const double* R2, const double* s, const double* c, int count, int m) {
  // the list pass asks for no block where all its kept records take rows
  // (about half the calls)
  if (count <= 0) return;
  // as boys_lanes_major_vectors takes one block
  if (boys_one_avx2_block(count)) return boys_block_avx2<true>(out, 0, R2, s, c, m, count);
  boys_lanes_rest(out, R2, s, c, count, m);
}

void prim_boys_function_attenuated(double* out, double R2, double s, double omega2, double c1, double c2,
                                   int m) {
  double local[42];
  prim_boys_function(out, R2, s, c1, m);
  prim_boys_function(local, R2, s * omega2 / (omega2 + s), c2, m);
  for (int n = 0; n <= m; ++n) out[n] += local[n];
}

}  // namespace kelvane
