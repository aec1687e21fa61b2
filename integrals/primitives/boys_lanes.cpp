// Boys values eight arguments at a time, every step in vector lanes: one
// expression of lane vectors for every form (the forms differ only in the
// width of the vectors, the registers the compiler gives them and in how the
// coefficient rows of the table are loaded), so that every lane of every
// form takes the same operations in the same order. The AVX2 form takes a
// block of eight as two halves of four lanes: a vector of eight doubles has
// no register of its own there, and the compiler would keep every one of
// them in memory.
#include "integrals/primitives/boys_lanes.h"

#include <immintrin.h>

#include <cmath>
#include <cstring>

#include "integrals/primitives/boys.h"
#include "integrals/primitives/boys_polynomial.h"
#include "integrals/primitives/lane_transposes.h"
#include "linalg/exp_taylor.h"
#include "runtime/build_options.h"

namespace kelvane {


namespace {
// (a namespace of its own: the file shares a unity batch with boys.cpp)
namespace vector_boys {

constexpr int kLanes = 8;
constexpr int kOrders = 41;
typedef double Lanes __attribute__((vector_size(8 * kLanes)));
typedef int64_t LaneBits __attribute__((vector_size(8 * kLanes)));
typedef int32_t LaneIndex __attribute__((vector_size(4 * kLanes)));
// half a block, for the AVX2 form (one register each)
typedef double Lanes4 __attribute__((vector_size(32)));
typedef int32_t LaneIndex4 __attribute__((vector_size(16)));

constexpr double kPiQuarter = 0.7853981633974483;
constexpr double kLn2High = kExpLn2High;
constexpr double kLn2Low = kExpLn2Low;
constexpr double kLog2E = kExpLog2E;
constexpr double kRoundShift = kExpRoundShift;

// k + 1/2 (exact) and the rounded reciprocals 1 / (k + 1/2), k = 0..40.
struct LaneConstants {
  double half[kOrders];
  double inverse_half[kOrders];
};
constexpr LaneConstants lane_constants() {
  LaneConstants t{};
  for (int k = 0; k < kOrders; ++k) {
    t.half[k] = k + 0.5;
    t.inverse_half[k] = 1.0 / (k + 0.5);
  }
  return t;
}
constexpr LaneConstants kConst = lane_constants();

// The fused multiply-add a b + c of the lone value (an instruction in the
// forms compiled for processors that have one, the library's correctly
// rounded function in the plain form: the same bits).
struct LoneFused {
  [[gnu::always_inline]] static double fma(double a, double b, double c) { return std::fma(a, b, c); }
};

// exp(x) / 2 for 0 >= x > -700 into out, for one double or a vector of them
// (one expression: every lane and the lone value take the same operations,
// each fused multiply-add by F::fma; no vector passes through a call's
// arguments or value): x = k ln 2 + r with k the nearest integer to x / ln 2
// and |r| <= ln 2 / 2 (r in two fused steps, as exact as the parts of ln 2
// allow), the Taylor polynomial of degree 13 of exp(r) by Estrin's scheme
// (truncation below 5e-18 relative), times 2^(k - 1) made from the exponent
// bits.
template <class F, class V>
[[gnu::always_inline]] inline void reduced_half_exp(V& out, const V& x) {
  const V shifted = F::fma(x, V{} + kLog2E, V{} + kRoundShift);
  const V k = shifted - kRoundShift;
  const V r = F::fma(k, V{} - kLn2Low, F::fma(k, V{} - kLn2High, x));
  const V p = exp_taylor13_fused<F>(r);
  if constexpr (sizeof(V) == sizeof(double)) {
    int64_t bits, shift;
    std::memcpy(&bits, &shifted, sizeof(bits));
    std::memcpy(&shift, &kRoundShift, sizeof(shift));
    bits = (bits - shift + 1022) << 52;
    double power;
    std::memcpy(&power, &bits, sizeof(power));
    out = p * power;
  } else {
    using Bits = decltype(x < x);  // the integer lanes of V's width
    const Bits bits = (reinterpret_cast<Bits>(shifted) - reinterpret_cast<Bits>(V{} + kRoundShift) + 1022) << 52;
    out = p * reinterpret_cast<V>(bits);
  }
}

// The table polynomials as the lanes of the orders above 8 read them (the
// lower orders take the Taylor rows below): for each order n and
// interval k one row of sixteen doubles on a 128-byte boundary (two cache
// lines, two aligned vector loads), the coefficients 0..12 of the order's
// polynomial in (T - T_k), then T_k, then two zeros; the rows of one order
// side by side (a pass of one order touches only its 4.5 kB). The same
// values as boys_table, copied once: the lanes' results keep their bits.
constexpr int kIntervals = 35;
constexpr int kRow = 16;
constexpr int kPointAt = 13;
struct LaneTable {
  alignas(128) double rows[kOrders][kIntervals][kRow];
};
LaneTable lane_table;

void lane_table_build() {
  boys_table_ready();
  for (int n = 0; n < kOrders; ++n)
    for (int k = 0; k < kIntervals; ++k) {
      double* row = lane_table.rows[n][k];
      for (int p = 0; p < kPointAt; ++p) row[p] = boys_table.poly_coefficients[533 * k + 13 * n + p];
      row[kPointAt] = boys_table.expansion_point[k];
      row[14] = row[15] = 0.0;
    }
}

void taylor_table_build();

// Builds the lane rows (and boys_table under them) at the first call, once
// even when threads arrive together.
inline void lane_table_ready() {
  static const bool built = (lane_table_build(), taylor_table_build(), true);
  (void)built;
}

// The row of order m for the argument T of the table branch (T < 2m + 36),
// at = trunc(10 T).
[[gnu::always_inline]] inline const double* lane_row(int m, int at) {
  return lane_table.rows[m][boys_table.interval_index[at]];
}

// The low orders (m <= 8, the orders of the fixed-order blocks) take
// shorter rows: at the points T_i = i / 32 (i = 0 .. 32 (2m + 36)) the
// Taylor coefficients (-1)^k F_(m+k)(T_i) / k!, k = 0..6, and exp(-T_i) / 2,
// eight doubles on a 64-byte boundary (one cache line, two AVX2 loads). An
// argument takes its nearest point: |T - T_i| <= 1/64 (exact: T_i = i / 32
// and T lie within a factor two of each other), so that degree 6 leaves
// below 5e-17 of F_m and of exp(-(T - T_i)) alike; the exponential needs
// no reduction. The values come from F_14 by its series and the downward
// recursion in extended precision, once at the first call.
constexpr int kTaylorOrders = 9;
constexpr int kTaylorRow = 8;
constexpr int kTaylorTerms = 7;
constexpr int kTaylorExp = 7;
constexpr double kTaylorPerUnit = 32.0;
constexpr double kTaylorStep = 1.0 / 32.0;
constexpr int taylor_points(int m) { return 32 * (2 * m + 36) + 1; }
constexpr int taylor_first(int m) { return m == 0 ? 0 : taylor_first(m - 1) + taylor_points(m - 1); }
constexpr int kTaylorRows = taylor_first(kTaylorOrders);
// The fixed orders M that take the Taylor rows (the others, and the orders
// chosen at run time, M < 0, the table polynomials).
template <int M>
constexpr bool kTaylorOrder = M >= 0 && M < kTaylorOrders;
struct TaylorTable {
  alignas(64) double rows[kTaylorRows][kTaylorRow];
};
TaylorTable taylor_table;

void taylor_table_build() {
  constexpr int top = kTaylorOrders - 1 + kTaylorTerms - 1;  // F_14
  double factorial[kTaylorTerms];
  factorial[0] = 1.0;
  for (int k = 1; k < kTaylorTerms; ++k) factorial[k] = factorial[k - 1] * k;
  for (int i = 0; i < taylor_points(kTaylorOrders - 1); ++i) {
    const long double T = static_cast<long double>(i) / 32.0L;
    // F_top(T) = exp(-T) sum_k (2T)^k / ((2 top + 1)(2 top + 3) ... (2 top + 2k + 1)), terms all positive
    long double term = 1.0L / (2 * top + 1), sum = term;
    for (int k = 1; term > 1e-24L * sum; ++k) {
      term *= 2 * T / (2 * top + 2 * k + 1);
      sum += term;
    }
    const long double e = expl(-T);
    long double F[top + 1];
    F[top] = e * sum;
    for (int n = top; n > 0; --n) F[n - 1] = (2 * T * F[n] + e) / (2 * n - 1);
    for (int m = 0; m < kTaylorOrders; ++m) {
      if (i >= taylor_points(m)) continue;
      double* row = taylor_table.rows[taylor_first(m) + i];
      for (int k = 0; k < kTaylorTerms; ++k)
        row[k] = static_cast<double>((k % 2 ? -F[m + k] : F[m + k]) / factorial[k]);
      row[kTaylorExp] = static_cast<double>(e / 2);
    }
  }
}

// The row of order m <= 8 at point i.
[[gnu::always_inline]] inline const double* taylor_row(int m, int i) {
  return taylor_table.rows[taylor_first(m) + i];
}

// The nearest point of T >= 0 (below 2^51) as a double and the distance
// x = T - T_i (both exact).
template <class V>
[[gnu::always_inline]] inline void taylor_point(V& point, V& x, const V& T) {
  point = (T * kTaylorPerUnit + kRoundShift) - kRoundShift;
  x = T - point * kTaylorStep;
}

// F_m(T_i + x) and exp(-(T_i + x)) / 2 from the row's entries q[0..7], each
// polynomial by Estrin's scheme.
template <class F, class V>
[[gnu::always_inline]] inline V taylor_value(const V* q, const V& x, const V& x2, const V& x4) {
  const V low = F::fma(F::fma(q[3], x, q[2]), x2, F::fma(q[1], x, q[0]));
  const V high = F::fma(q[6], x2, F::fma(q[5], x, q[4]));
  return F::fma(high, x4, low);
}
template <class F, class V>
[[gnu::always_inline]] inline V taylor_half_exp(const V& half_exp_point, const V& x, const V& x2, const V& x4) {
  constexpr double c2 = 1.0 / 2, c3 = -1.0 / 6, c4 = 1.0 / 24, c5 = -1.0 / 120, c6 = 1.0 / 720;
  const V low = F::fma(F::fma(V{} + c3, x, V{} + c2), x2, V{} + 1.0 - x);
  const V high = F::fma(V{} + c6, x2, F::fma(V{} + c5, x, V{} + c4));
  return half_exp_point * F::fma(high, x4, low);
}

// One argument by the operations of a lane of the blocks below, into
// out[pitch n], n = 0..m: the same bits as its lane would hold.
template <int M>
[[gnu::always_inline]] inline void boys_one(double* out, int64_t pitch, double R2, double s, double c, int order) {
  const int m = M >= 0 ? M : order;
  const double T = R2 * s;
  const bool table = 2 * m + 36 > T;
  double v[M >= 0 ? M + 1 : kOrders];
  if (table) {
    double e = 0;
    if constexpr (kTaylorOrder<M>) {
      double point, x;
      taylor_point(point, x, T);
      const double* row = taylor_row(m, static_cast<int>(point));
      const double x2 = x * x, x4 = x2 * x2;
      v[m] = taylor_value<LoneFused>(row, x, x2, x4);
      if (m > 0) e = taylor_half_exp<LoneFused>(row[kTaylorExp], x, x2, x4);
    } else {
      const double* row = lane_row(m, static_cast<int>(10 * T));
      boys_estrin_fused<LoneFused>(v[m], row, T - row[kPointAt]);
      if (m > 0) reduced_half_exp<LoneFused>(e, -T);
    }
    if (m > 0) {
      double x = v[m];
      for (int n = m; n >= 2; --n) {
        x = std::fma(T, x, e) * kConst.inverse_half[n - 1];
        v[n - 1] = x;
      }
      v[0] = std::fma(T, x, e) * 2.0;
    }
  } else {
    const double inv = 1.0 / T;
    double x = std::sqrt(kPiQuarter * inv);
    for (int n = 0; n <= m; ++n) {
      if (n > 0) x = x * kConst.half[n - 1] * inv;
      v[n] = x;
    }
  }
  double f = c * std::sqrt(s);
  const double step = -2.0 * s;
  for (int n = 0; n <= m; ++n) {
    if (n > 0) f = f * step;
    out[pitch * n] = v[n] * f;
  }
}

// Each lane's truncated 10 Tt (Tt the table lanes' T, zero in the others:
// their row is the first), through memory to the scalar address arithmetic
// (a chain of lane extractions would cost more). The forms' vectors: V of
// width lanes, their integer lanes Bits, the interval numbers Index.
template <class V, class Index>
struct LaneIntervals {
  typedef V Vector;
  typedef decltype(V{} < V{}) Bits;
  static constexpr int kWidth = sizeof(V) / sizeof(double);
  [[gnu::always_inline]] static void intervals(const V& Tt, int32_t* at) {
    const Index at_lanes = __builtin_convertvector(10 * Tt, Index);
    std::memcpy(at, &at_lanes, sizeof(at_lanes));
  }
  // the lanes' nearest Taylor points (whole numbers as doubles)
  [[gnu::always_inline]] static void points(const V& point, int32_t* at) {
    const Index at_lanes = __builtin_convertvector(point, Index);
    std::memcpy(at, &at_lanes, sizeof(at_lanes));
  }
};

// The rows of each lane's interval for the polynomial of order m (at[r] the
// truncated 10 T of lane r): lane r of q[p] is entry p of its row, the
// coefficients in q[0..12] and the expansion point in q[13]. Loads only: the
// forms differ here in how, never in the values.
struct PlainRows : LaneIntervals<Lanes, LaneIndex> {
  // the first live values of p, pad in the other lanes
  static void inputs(Lanes* x, const double* p, int live, double pad) {
    for (int r = 0; r < kLanes; ++r) (*x)[r] = r < live ? p[r] : pad;
  }
  static void load(Lanes* q, int m, const int32_t* at) {
    for (int r = 0; r < kLanes; ++r) {
      const double* row = lane_row(m, at[r]);
      for (int p = 0; p <= kPointAt; ++p) q[p][r] = row[p];
    }
  }
  static void load_taylor(Lanes* q, int m, const int32_t* at) {
    for (int r = 0; r < kLanes; ++r) {
      const double* row = taylor_row(m, at[r]);
      for (int p = 0; p < kTaylorRow; ++p) q[p][r] = row[p];
    }
  }
  static void sqrt(Lanes* x) {
    double* d = reinterpret_cast<double*>(x);
    for (int r = 0; r < kLanes; r += 2) _mm_storeu_pd(d + r, _mm_sqrt_pd(_mm_loadu_pd(d + r)));
  }
  static bool any_clear(const LaneBits& mask) {
    bool any = false;
    for (int r = 0; r < kLanes; ++r) any |= mask[r] == 0;
    return any;
  }
  // a b + c lane by lane, each rounded once
  static Lanes fma(const Lanes& a, const Lanes& b, const Lanes& c) {
    Lanes out;
    for (int r = 0; r < kLanes; ++r) out[r] = std::fma(a[r], b[r], c[r]);
    return out;
  }
};

// Four lanes, one register of each vector.
struct Avx2Rows : LaneIntervals<Lanes4, LaneIndex4> {
  [[gnu::target("avx2")]] static void inputs(Lanes4* x, const double* p, int live, double pad) {
    const __m256i low = _mm256_cmpgt_epi64(_mm256_set1_epi64x(live), _mm256_setr_epi64x(0, 1, 2, 3));
    *x = reinterpret_cast<Lanes4>(
        _mm256_blendv_pd(_mm256_set1_pd(pad), _mm256_maskload_pd(p, low), _mm256_castsi256_pd(low)));
  }
  // four rows, each 4 x 4 block of their entries transposed
  [[gnu::target("avx2")]] static void load(Lanes4* q, int m, const int32_t* at) {
    __m256d w[kRow];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
      const double* row = lane_row(m, at[j]);
#pragma GCC unroll 4
      for (int b = 0; b < kRow; b += 4) w[b + j] = _mm256_load_pd(row + b);
    }
#pragma GCC unroll 4
    for (int b = 0; b < kRow; b += 4) transpose_4x4(w + b);
#pragma GCC unroll 14
    for (int p = 0; p <= kPointAt; ++p) q[p] = reinterpret_cast<Lanes4>(w[p]);
  }
  // four rows of eight, each half transposed
  [[gnu::target("avx2")]] static void load_taylor(Lanes4* q, int m, const int32_t* at) {
    __m256d w[kTaylorRow];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
      const double* row = taylor_row(m, at[j]);
      w[j] = _mm256_load_pd(row);
      w[4 + j] = _mm256_load_pd(row + 4);
    }
    transpose_4x4(w);
    transpose_4x4(w + 4);
#pragma GCC unroll 8
    for (int p = 0; p < kTaylorRow; ++p) q[p] = reinterpret_cast<Lanes4>(w[p]);
  }
  [[gnu::target("avx2")]] static void sqrt(Lanes4* x) {
    *x = reinterpret_cast<Lanes4>(_mm256_sqrt_pd(reinterpret_cast<__m256d>(*x)));
  }
  [[gnu::target("avx2")]] static bool any_clear(const Bits& mask) {
    return _mm256_movemask_pd(reinterpret_cast<__m256d>(mask)) != 0xf;
  }
  [[gnu::target("avx2,fma")]] static Lanes4 fma(const Lanes4& a, const Lanes4& b, const Lanes4& c) {
    return reinterpret_cast<Lanes4>(
        _mm256_fmadd_pd(reinterpret_cast<__m256d>(a), reinterpret_cast<__m256d>(b), reinterpret_cast<__m256d>(c)));
  }
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
struct Avx512Rows : LaneIntervals<Lanes, LaneIndex> {
  [[gnu::target("avx512f,avx512dq,avx512vl")]] static void inputs(Lanes* x, const double* p, int live, double pad) {
    const __mmask8 lanes = static_cast<__mmask8>((1u << live) - 1);
    *x = reinterpret_cast<Lanes>(_mm512_mask_loadu_pd(_mm512_set1_pd(pad), lanes, p));
  }
  // entries 0..7 and 8..15 of the eight rows, each block transposed
  [[gnu::target("avx512f,avx512dq,avx512vl")]] static void load(Lanes* q, int m, const int32_t* at) {
    __m512d w[2 * kLanes];
#pragma GCC unroll 8
    for (int j = 0; j < kLanes; ++j) {
      const double* row = lane_row(m, at[j]);
      w[j] = _mm512_load_pd(row);
      w[kLanes + j] = _mm512_load_pd(row + kLanes);
    }
    transpose_8x8(w);
    transpose_8x8(w + kLanes);
    for (int p = 0; p <= kPointAt; ++p) q[p] = reinterpret_cast<Lanes>(w[p]);
  }
  // eight rows of eight, transposed
  [[gnu::target("avx512f,avx512dq,avx512vl")]] static void load_taylor(Lanes* q, int m, const int32_t* at) {
    __m512d w[kTaylorRow];
#pragma GCC unroll 8
    for (int j = 0; j < kLanes; ++j) w[j] = _mm512_load_pd(taylor_row(m, at[j]));
    transpose_8x8(w);
    for (int p = 0; p < kTaylorRow; ++p) q[p] = reinterpret_cast<Lanes>(w[p]);
  }
  [[gnu::target("avx512f,avx512dq,avx512vl")]] static void sqrt(Lanes* x) {
    double* d = reinterpret_cast<double*>(x);
    _mm512_storeu_pd(d, _mm512_sqrt_pd(_mm512_loadu_pd(d)));
  }
  [[gnu::target("avx512f,avx512dq,avx512vl")]] static bool any_clear(const LaneBits& mask) {
    const __m512i v = reinterpret_cast<__m512i>(mask);
    return _mm512_test_epi64_mask(v, v) != 0xff;
  }
  [[gnu::target("avx512f,avx512dq,avx512vl,fma")]] static Lanes fma(const Lanes& a, const Lanes& b, const Lanes& c) {
    return reinterpret_cast<Lanes>(
        _mm512_fmadd_pd(reinterpret_cast<__m512d>(a), reinterpret_cast<__m512d>(b), reinterpret_cast<__m512d>(c)));
  }
};
#pragma GCC diagnostic pop

// The asymptotic form upward, v[n] for n = 0..m: into every lane, or with
// Blend only into the lanes outside table.
template <class Rows, int M, bool Blend, class V = typename Rows::Vector, class Bits = typename Rows::Bits>
[[gnu::always_inline]] inline void boys_asymptotic(V* v, const V& T, const Bits& table, int order) {
  const int m = M >= 0 ? M : order;
  const V inv = 1.0 / T;
  V x = kPiQuarter * inv;
  Rows::sqrt(&x);
#pragma GCC unroll 41
  for (int n = 0; n <= m; ++n) {
    if (n > 0) x = x * kConst.half[n - 1] * inv;
    if constexpr (Blend) v[n] = table ? v[n] : x;
    else v[n] = x;
  }
}

// One block of the form's width W (eight or four) of arguments (live of them
// real; the inputs of the others taken as R2 = 0, s = 1, c = 0) into
// out[8 n + r], r < W, n = 0..m, for the order M (fixed: the loops unrolled,
// the values in registers) or, with M = -1, m. Each lane's values do not
// depend on the other lanes: two halves of four give the bits of one block
// of eight.
template <class Rows, int M>
[[gnu::always_inline]] inline void boys_block(double* out, const double* R2, const double* s, const double* c,
                                              int order, int live) {
  typedef typename Rows::Vector V;
  typedef typename Rows::Bits Bits;
  constexpr int W = Rows::kWidth;
  const int m = M >= 0 ? M : order;
  V R2v, sv, cv;
  if (live == W) {
    std::memcpy(&R2v, R2, sizeof(V));
    std::memcpy(&sv, s, sizeof(V));
    std::memcpy(&cv, c, sizeof(V));
  } else {
    Rows::inputs(&R2v, R2, live, 0.0);
    Rows::inputs(&sv, s, live, 1.0);
    Rows::inputs(&cv, c, live, 0.0);
  }
  Bits lane_numbers{};
  for (int r = 0; r < W; ++r) lane_numbers[r] = r;
  const Bits live_lanes = lane_numbers < live;
  const V T = R2v * sv;
  const Bits table = (V{} + (2.0 * m + 36)) > T;
  // the table lanes' T (zero in the others: their interval is the first)
  const V Tt = table ? T : V{};
  // A block whose live arguments all take the asymptotic form (a quarter of
  // the low orders' blocks in exchange) skips the table branch: its rows,
  // polynomial, exponential and recursion; the lanes past live take the
  // asymptotic form too and are cleared below. (~x has no clear lane exactly
  // where every lane of x is set: a live lane of the table branch exists.)
  V v[M >= 0 ? M + 1 : kOrders];
  if (!Rows::any_clear(~(table & live_lanes))) {
    boys_asymptotic<Rows, M, false>(v, T, table, m);
  } else {
    alignas(32) int32_t at[kLanes];
    V e{};
    if constexpr (kTaylorOrder<M>) {
      V point, x;
      taylor_point(point, x, Tt);
      Rows::points(point, at);
      V q[kTaylorRow];
      Rows::load_taylor(q, m, at);
      const V x2 = x * x, x4 = x2 * x2;
      v[m] = taylor_value<Rows>(q, x, x2, x4);
      if (m > 0) e = taylor_half_exp<Rows>(q[kTaylorExp], x, x2, x4);
    } else {
      Rows::intervals(Tt, at);
      V q[kPointAt + 1];
      Rows::load(q, m, at);
      boys_estrin_fused<Rows>(v[m], q, Tt - q[kPointAt]);
      if (m > 0) reduced_half_exp<Rows>(e, -Tt);
    }
    if (m > 0) {
      // the downward recursion from the table value of order m, its last
      // step a doubling (exact)
      V x = v[m];
#pragma GCC unroll 40
      for (int n = m; n >= 2; --n) {
        x = Rows::fma(Tt, x, e) * kConst.inverse_half[n - 1];
        v[n - 1] = x;
      }
      v[0] = Rows::fma(Tt, x, e) * 2.0;
    }
    if (Rows::any_clear(table)) boys_asymptotic<Rows, M, true>(v, T, table, m);
  }
  // scaling by c sqrt(s) (-2s)^n; zeros in the lanes past live
  V root_s = sv;
  Rows::sqrt(&root_s);
  V f = cv * root_s;
  const V step = -2.0 * sv;
#pragma GCC unroll 41
  for (int n = 0; n <= m; ++n) {
    if (n > 0) f = f * step;
    const V value = live_lanes ? v[n] * f : V{};
    std::memcpy(out + kLanes * n, &value, sizeof(V));
  }
}

// A block of eight live arguments (2 < live <= 8) in blocks of the form's
// width: the second half of the AVX2 form's block is zeros when no argument
// lies there.
template <class Rows, int M>
[[gnu::always_inline]] inline void boys_block_of_eight(double* out, const double* R2, const double* s,
                                                       const double* c, int m, int live) {
  constexpr int W = Rows::kWidth;
  if constexpr (W == kLanes) {
    boys_block<Rows, M>(out, R2, s, c, m, live);
  } else {
    static_assert(2 * W == kLanes);
    boys_block<Rows, M>(out, R2, s, c, m, live < W ? live : W);
    if (live > W) {
      boys_block<Rows, M>(out + W, R2 + W, s + W, c + W, m, live - W);
      return;
    }
    for (int n = 0; n <= m; ++n)
      for (int r = W; r < kLanes; ++r) out[kLanes * n + r] = 0.0;
  }
}

// The blocks of one call (the last one's inputs read by masks when it is
// partial: R2 = 0, s = 1, c = 0 in its other lanes).
// One or two arguments in a block take the lone form, the other lanes
// cleared.
template <class Rows, int M>
[[gnu::always_inline]] inline void boys_blocks_of(double* out, const double* R2, const double* s, const double* c,
                                                  int count, int m) {
  for (int k = 0; k < count; k += kLanes, out += kLanes * (m + 1)) {
    const int live = count - k < kLanes ? count - k : kLanes;
    if (live > 2) {
      boys_block_of_eight<Rows, M>(out, R2 + k, s + k, c + k, m, live);
      continue;
    }
    for (int i = 0; i < kLanes * (m + 1); ++i) out[i] = 0.0;
    for (int r = 0; r < live; ++r) boys_one<M>(out + r, kLanes, R2[k + r], s[k + r], c[k + r], m);
  }
}

// The orders of the lane tables (up to 8) fixed, the others as they come.
template <class Rows>
[[gnu::always_inline]] inline void boys_blocks(double* out, const double* R2, const double* s, const double* c,
                                               int count, int m) {
  switch (m) {
    case 0: return boys_blocks_of<Rows, 0>(out, R2, s, c, count, m);
    case 1: return boys_blocks_of<Rows, 1>(out, R2, s, c, count, m);
    case 2: return boys_blocks_of<Rows, 2>(out, R2, s, c, count, m);
    case 3: return boys_blocks_of<Rows, 3>(out, R2, s, c, count, m);
    case 4: return boys_blocks_of<Rows, 4>(out, R2, s, c, count, m);
    case 5: return boys_blocks_of<Rows, 5>(out, R2, s, c, count, m);
    case 6: return boys_blocks_of<Rows, 6>(out, R2, s, c, count, m);
    case 7: return boys_blocks_of<Rows, 7>(out, R2, s, c, count, m);
    case 8: return boys_blocks_of<Rows, 8>(out, R2, s, c, count, m);
    default: return boys_blocks_of<Rows, -1>(out, R2, s, c, count, m);
  }
}

// Each form's entry flattened: the loads and square roots of its form (which
// the shared body, compiled for no target of its own, cannot take inline
// itself) go into its code.
[[gnu::flatten]] void boys_vector_lanes_plain(double* out, const double* R2, const double* s, const double* c, int count, int m) {
  boys_blocks<PlainRows>(out, R2, s, c, count, m);
}
[[gnu::target("avx2,fma"), gnu::flatten]] void boys_vector_lanes_avx2(double* out, const double* R2, const double* s,
                                                    const double* c, int count, int m) {
  boys_blocks<Avx2Rows>(out, R2, s, c, count, m);
}
[[gnu::target("avx512f,avx512dq,avx512vl,fma"), gnu::flatten]] void boys_vector_lanes_avx512(double* out, const double* R2,
                                                                           const double* s, const double* c,
                                                                           int count, int m) {
  boys_blocks<Avx512Rows>(out, R2, s, c, count, m);
}

// Rows of a few arguments, one after another by the lone form (no vector
// set up for up to four of them; more take the lanes).
constexpr int kRowsOneByOne = 4;
template <int M>
[[gnu::always_inline]] inline void boys_rows_of(double* out, int64_t stride, const double* R2, const double* s,
                                                const double* c, int count, int m) {
  for (int k = 0; k < count; ++k) boys_one<M>(out + k * stride, 1, R2[k], s[k], c[k], m);
}
[[gnu::always_inline]] inline void boys_rows(double* out, int64_t stride, const double* R2, const double* s,
                                             const double* c, int count, int m) {
  switch (m) {
    case 0: return boys_rows_of<0>(out, stride, R2, s, c, count, m);
    case 1: return boys_rows_of<1>(out, stride, R2, s, c, count, m);
    case 2: return boys_rows_of<2>(out, stride, R2, s, c, count, m);
    case 3: return boys_rows_of<3>(out, stride, R2, s, c, count, m);
    case 4: return boys_rows_of<4>(out, stride, R2, s, c, count, m);
    case 5: return boys_rows_of<5>(out, stride, R2, s, c, count, m);
    case 6: return boys_rows_of<6>(out, stride, R2, s, c, count, m);
    case 7: return boys_rows_of<7>(out, stride, R2, s, c, count, m);
    case 8: return boys_rows_of<8>(out, stride, R2, s, c, count, m);
    default: return boys_rows_of<-1>(out, stride, R2, s, c, count, m);
  }
}
// The lone values' fused multiply-adds are instructions where the processor
// has them (any vector form), calls of the library's function elsewhere.
[[gnu::flatten]] void boys_rows_plain(double* out, int64_t stride, const double* R2, const double* s,
                                      const double* c, int count, int m) {
  boys_rows(out, stride, R2, s, c, count, m);
}
[[gnu::target("avx2,fma"), gnu::flatten]] void boys_rows_fused(double* out, int64_t stride, const double* R2,
                                                               const double* s, const double* c, int count, int m) {
  boys_rows(out, stride, R2, s, c, count, m);
}

}  // namespace vector_boys

int best_form() {
  __builtin_cpu_init();
  if (!RT_CPU_SUPPORTS("fma")) return 0;
  if (RT_CPU_SUPPORTS("avx512f") && RT_CPU_SUPPORTS("avx512dq") && RT_CPU_SUPPORTS("avx512vl")) return 2;
  return RT_CPU_SUPPORTS("avx2") ? 1 : 0;
}

}  // namespace

int prim_boys_vector_lanes_best_form() {
  static const int form = best_form();
  return form;
}

void prim_boys_vector_lanes(int form, double* out, const double* R2, const double* s, const double* c, int count,
                            int m) {
  if (count <= 0) return;
  vector_boys::lane_table_ready();
  const int best = prim_boys_vector_lanes_best_form();
  if (form > best) form = best;
  if (form == 2) return vector_boys::boys_vector_lanes_avx512(out, R2, s, c, count, m);
  if (form == 1) return vector_boys::boys_vector_lanes_avx2(out, R2, s, c, count, m);
  vector_boys::boys_vector_lanes_plain(out, R2, s, c, count, m);
}

void prim_boys_vector_rows(double* out, int64_t stride, const double* R2, const double* s, const double* c,
                           int count, int m) {
  if (count <= 0) return;
  using namespace vector_boys;
  lane_table_ready();
  if (count > kRowsOneByOne) {
    // blocks of eight in lanes, each value n of lane r copied to its row
    const int form = prim_boys_vector_lanes_best_form();
    alignas(64) double block[kLanes * kOrders];
    for (int k = 0; k < count; k += kLanes) {
      const int live = count - k < kLanes ? count - k : kLanes;
      prim_boys_vector_lanes(form, block, R2 + k, s + k, c + k, live, m);
      for (int r = 0; r < live; ++r)
        for (int n = 0; n <= m; ++n) out[(k + r) * stride + n] = block[kLanes * n + r];
    }
    return;
  }
  static void (*const lone_rows)(double*, int64_t, const double*, const double*, const double*, int, int) =
      prim_boys_vector_lanes_best_form() > 0 ? boys_rows_fused : boys_rows_plain;
  lone_rows(out, stride, R2, s, c, count, m);
}

}  // namespace kelvane
