#include "correlation/ci/cas_sigma_strings.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "correlation/ci/cas_walk.h"
#include "runtime/build_options.h"

namespace kelvane {

namespace {

using cas_walk::Pair;
using cas_walk::Single;
using cas_walk::Space;
using cas_walk::StringTable;

// Source strings gathered per opposite-spin block, and columns per block of
// the same-spin operator: the gathered block (strings x lanes doubles) stays
// in the second-level cache beside the streamed terms.
constexpr int32_t kOppositeLanes = 16;
constexpr int32_t kSpinLanes = 32;
// Target strings summed before their block is scattered onto the output.
constexpr int64_t kChunk = 64;

inline int64_t pk(int64_t p, int64_t q) { return p >= q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p; }

// One term of a block sum: the row of the gathered block that it reads (its
// source string) and the index of its factor.
struct Term {
  int32_t source, w;
};

// ---------------------------------------------------------------- forms
//
// For every target t in [t0, t1):
//   out[(t - t0) L + l] = sum over the terms e in [first[t], last[t]) of W[e.w] rows[e.source L + l],
// each lane summed in term order with fused multiply-adds from zero, so that
// every form gives the same bits.

template <int L>
void sums_plain(double* out, const Term* terms, const int64_t* first, const int64_t* last, int64_t t0, int64_t t1,
                const double* W, const double* rows) {
  for (int64_t t = t0; t < t1; ++t) {
    double acc[L] = {};
    for (const Term *e = terms + first[t], *end = terms + last[t]; e != end; ++e) {
      const double f = W[e->w];
      const double* r = rows + int64_t{e->source} * L;
      for (int32_t l = 0; l < L; ++l) acc[l] = std::fma(f, r[l], acc[l]);
    }
    std::memcpy(out + (t - t0) * L, acc, sizeof acc);
  }
}

template <int L>
[[gnu::target("avx2,fma")]] void sums_avx2(double* out, const Term* terms, const int64_t* first, const int64_t* last,
                                            int64_t t0, int64_t t1, const double* W, const double* rows) {
  constexpr int32_t K = L / 4;
  for (int64_t t = t0; t < t1; ++t) {
    __m256d acc[K];
#pragma GCC unroll 8
    for (int32_t k = 0; k < K; ++k) acc[k] = _mm256_setzero_pd();
    for (const Term *e = terms + first[t], *end = terms + last[t]; e != end; ++e) {
      const __m256d f = _mm256_broadcast_sd(W + e->w);
      const double* r = rows + int64_t{e->source} * L;
#pragma GCC unroll 8
      for (int32_t k = 0; k < K; ++k) acc[k] = _mm256_fmadd_pd(f, _mm256_load_pd(r + 4 * k), acc[k]);
    }
    double* o = out + (t - t0) * L;
#pragma GCC unroll 8
    for (int32_t k = 0; k < K; ++k) _mm256_store_pd(o + 4 * k, acc[k]);
  }
}

template <int L>
[[gnu::target("avx512f")]] void sums_avx512(double* out, const Term* terms, const int64_t* first,
                                             const int64_t* last, int64_t t0, int64_t t1, const double* W,
                                             const double* rows) {
  constexpr int32_t K = L / 8;
  for (int64_t t = t0; t < t1; ++t) {
    __m512d acc[K];
#pragma GCC unroll 4
    for (int32_t k = 0; k < K; ++k) acc[k] = _mm512_setzero_pd();
    for (const Term *e = terms + first[t], *end = terms + last[t]; e != end; ++e) {
      const __m512d f = _mm512_set1_pd(W[e->w]);
      const double* r = rows + int64_t{e->source} * L;
#pragma GCC unroll 4
      for (int32_t k = 0; k < K; ++k) acc[k] = _mm512_fmadd_pd(f, _mm512_load_pd(r + 8 * k), acc[k]);
    }
    double* o = out + (t - t0) * L;
#pragma GCC unroll 4
    for (int32_t k = 0; k < K; ++k) _mm512_store_pd(o + 8 * k, acc[k]);
  }
}

template <int L>
using Sums = void (*)(double*, const Term*, const int64_t*, const int64_t*, int64_t, int64_t, const double*,
                      const double*);

template <int L>
Sums<L> sums_of(CasSigmaForm form) {
  switch (form) {
    case CasSigmaForm::kAvx512: return sums_avx512<L>;
    case CasSigmaForm::kAvx2: return sums_avx2<L>;
    default: return sums_plain<L>;
  }
}

// ---------------------------------------------------------------- moves
//
// The gather of an opposite-spin block, rows[j L + l] = sign[l] src[l][j]
// for j in [0, cb), and the scatter of summed targets, dst[l][t] +=
// out[(t - t0) L + l] for the first `count` lanes and t in [t0, t1): the
// same values and the same additions in every form. The gather returns
// whether any gathered value is non-zero.

bool gather_plain(double* rows, const double* const* src, const double* sign, int64_t cb) {
  constexpr int32_t L = kOppositeLanes;
  bool any = false;
  for (int64_t j = 0; j < cb; ++j) {
    double* r = rows + j * L;
    for (int32_t l = 0; l < L; ++l) {
      r[l] = sign[l] * src[l][j];
      any |= r[l] != 0.0;
    }
  }
  return any;
}

void scatter_plain(double* const* dst, const double* out, int32_t count, int64_t t0, int64_t t1) {
  constexpr int32_t L = kOppositeLanes;
  for (int32_t l = 0; l < count; ++l) {
    double* d = dst[l];
    const double* o = out + l;
    for (int64_t t = t0; t < t1; ++t) d[t] += o[(t - t0) * L];
  }
}

// The 4 x 4 transpose of four rows of four doubles.
[[gnu::target("avx2")]] inline void transpose4(__m256d& a, __m256d& b, __m256d& c, __m256d& d) {
  const __m256d t0 = _mm256_unpacklo_pd(a, b), t1 = _mm256_unpackhi_pd(a, b);
  const __m256d t2 = _mm256_unpacklo_pd(c, d), t3 = _mm256_unpackhi_pd(c, d);
  a = _mm256_permute2f128_pd(t0, t2, 0x20);
  b = _mm256_permute2f128_pd(t1, t3, 0x20);
  c = _mm256_permute2f128_pd(t0, t2, 0x31);
  d = _mm256_permute2f128_pd(t1, t3, 0x31);
}

[[gnu::target("avx2")]] bool gather_avx2(double* rows, const double* const* src, const double* sign, int64_t cb) {
  constexpr int32_t L = kOppositeLanes;
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
  __m256d seen = _mm256_setzero_pd();
  int64_t j = 0;
  for (; j + 4 <= cb; j += 4) {
#pragma GCC unroll 4
    for (int32_t q = 0; q < L; q += 4) {
      __m256d a = _mm256_loadu_pd(src[q] + j), b = _mm256_loadu_pd(src[q + 1] + j);
      __m256d c = _mm256_loadu_pd(src[q + 2] + j), d = _mm256_loadu_pd(src[q + 3] + j);
      transpose4(a, b, c, d);
      const __m256d s = _mm256_loadu_pd(sign + q);
      a = _mm256_mul_pd(a, s);
      b = _mm256_mul_pd(b, s);
      c = _mm256_mul_pd(c, s);
      d = _mm256_mul_pd(d, s);
      _mm256_store_pd(rows + j * L + q, a);
      _mm256_store_pd(rows + (j + 1) * L + q, b);
      _mm256_store_pd(rows + (j + 2) * L + q, c);
      _mm256_store_pd(rows + (j + 3) * L + q, d);
      seen = _mm256_or_pd(seen, _mm256_or_pd(_mm256_or_pd(a, b), _mm256_or_pd(c, d)));
    }
  }
  const __m256i bits = _mm256_castpd_si256(_mm256_and_pd(seen, magnitude));
  bool any = !_mm256_testz_si256(bits, bits);
  for (; j < cb; ++j) {
    double* r = rows + j * L;
    for (int32_t l = 0; l < L; ++l) {
      r[l] = sign[l] * src[l][j];
      any |= r[l] != 0.0;
    }
  }
  return any;
}

[[gnu::target("avx2")]] void scatter_avx2(double* const* dst, const double* out, int32_t count, int64_t t0,
                                           int64_t t1) {
  constexpr int32_t L = kOppositeLanes;
  int64_t t = t0;
  for (; t + 4 <= t1; t += 4) {
    const double* o = out + (t - t0) * L;
    for (int32_t q = 0; q < count; q += 4) {
      __m256d a = _mm256_load_pd(o + q), b = _mm256_load_pd(o + L + q);
      __m256d c = _mm256_load_pd(o + 2 * L + q), d = _mm256_load_pd(o + 3 * L + q);
      transpose4(a, b, c, d);
      const __m256d v[4] = {a, b, c, d};
      for (int32_t k = 0; k < 4 && q + k < count; ++k) {
        double* p = dst[q + k] + t;
        _mm256_storeu_pd(p, _mm256_add_pd(_mm256_loadu_pd(p), v[k]));
      }
    }
  }
  for (int32_t l = 0; l < count; ++l) {
    double* d = dst[l];
    const double* o = out + l;
    for (int64_t u = t; u < t1; ++u) d[u] += o[(u - t0) * L];
  }
}

// What one form of the kernel runs.
struct Forms {
  Sums<kOppositeLanes> opposite;
  Sums<kSpinLanes> spin;
  bool (*gather)(double*, const double* const*, const double*, int64_t);
  void (*scatter)(double* const*, const double*, int32_t, int64_t, int64_t);
};
Forms forms_of(CasSigmaForm form) {
  const bool vector = form != CasSigmaForm::kPlain;
  return {sums_of<kOppositeLanes>(form), sums_of<kSpinLanes>(form), vector ? gather_avx2 : gather_plain,
          vector ? scatter_avx2 : scatter_plain};
}

// A block of doubles aligned for the vector loads, released with the block.
struct Aligned {
  double* p;
  explicit Aligned(int64_t count)
      : p(static_cast<double*>(std::aligned_alloc(64, ((sizeof(double) * count + 63) / 64) * 64))) {}
  ~Aligned() { std::free(p); }
  Aligned(const Aligned&) = delete;
  Aligned& operator=(const Aligned&) = delete;
};

// ---------------------------------------------------------------- tables

// The one-spin operator of a string set: for each source string its target
// strings and the summed values of the single (h) and pair (antisymmetrised
// integral) replacements that lead there, in the order first reached. The
// operator is symmetric, so the list of a string serves it as a target too.
struct SpinOperator {
  std::vector<int64_t> start;
  std::vector<Term> terms;  // the other string and the index of the value
  std::vector<double> value;
};

SpinOperator spin_operator(const StringTable& t, int64_t count, const double* h, const double* v) {
  SpinOperator op;
  op.start.reserve(count + 1);
  std::vector<double> sum(count, 0.0);
  std::vector<uint8_t> seen(count, 0);
  std::vector<int32_t> order;
  for (int64_t J = 0; J < count; ++J) {
    op.start.push_back(static_cast<int64_t>(op.terms.size()));
    order.clear();
    auto add = [&](int32_t K, double x) {
      if (!seen[K]) {
        seen[K] = 1;
        order.push_back(K);
      }
      sum[K] += x;
    };
    for (const Single* e = t.singles_of(J); e != t.singles_end(J); ++e) add(e->rank, e->sign * h[pk(e->q, e->p)]);
    for (const Pair* e = t.pairs_of(J); e != t.pairs_end(J); ++e) {
      const double b = v[pk(pk(e->q, e->s), pk(e->p, e->r))] - v[pk(pk(e->q, e->r), pk(e->s, e->p))];
      add(e->rank, e->sign * b);
    }
    for (const int32_t K : order) {
      op.terms.push_back({K, static_cast<int32_t>(op.value.size())});
      op.value.push_back(sum[K]);
      sum[K] = 0.0;
      seen[K] = 0;
    }
  }
  op.start.push_back(static_cast<int64_t>(op.terms.size()));
  return op;
}

// y rows (of `len` doubles, one per string) += the one-spin operator applied
// to the rows of x, kSpinLanes columns at a time: the columns of all source
// rows gathered into one block, each target row's block summed over its
// sources and added; targets K with K % nodes == node.
void apply_spin_operator(double* y, const double* x, const SpinOperator& op, int64_t count, int64_t len,
                         const Forms& f, int32_t node, int32_t nodes) {
  constexpr int32_t L = kSpinLanes;
  const Sums<L> sums = f.spin;
  Aligned rows(L * count), out(L * kChunk);
  for (int64_t c0 = 0; c0 < len; c0 += L) {
    const int64_t w = std::min<int64_t>(L, len - c0);
    bool any = false;
    for (int64_t J = 0; J < count; ++J) {
      double* r = rows.p + J * L;
      const double* xr = x + J * len + c0;
      int64_t l = 0;
      for (; l < w; ++l) {
        r[l] = xr[l];
        any |= xr[l] != 0.0;
      }
      for (; l < L; ++l) r[l] = 0.0;
    }
    if (!any) continue;
    for (int64_t K0 = 0; K0 < count; K0 += kChunk) {
      const int64_t K1 = std::min(count, K0 + kChunk);
      sums(out.p, op.terms.data(), op.start.data(), op.start.data() + 1, K0, K1, op.value.data(), rows.p);
      for (int64_t K = K0; K < K1; ++K) {
        if (K % nodes != node) continue;
        const double* o = out.p + (K - K0) * L;
        double* yr = y + K * len + c0;
        for (int64_t l = 0; l < w; ++l) yr[l] += o[l];
      }
    }
  }
}

// The tables of the opposite-spin terms: for each target beta string ib
// its beta terms sorted by operator (the source jb reached from ib by
// p -> q comes back to ib through the operator with q removed and p
// inserted, index B = q n + p; its factor sits at 2 B, plus one when the
// sign is negative), last[ib] the end of those taken at the start (all, or
// none for `half`, where the alpha operator's loop moves it on), and the
// alpha moves by operator p n + q.
struct Move {
  int32_t source, target;
  double sign;
};
// The rows of the moves l0 .. l0 + count - 1 of m, one lane each: the
// source rows of x (cs doubles apart) with their signs, the target rows of
// y (ct doubles apart); the lanes past count repeat the last move with sign 0.
template <typename Target>
void move_lanes(const std::vector<Move>& m, size_t l0, int32_t count, const double* x, int64_t cs, Target* y,
                int64_t ct, const double** src, Target** dst, double* sign) {
  for (int32_t l = 0; l < kOppositeLanes; ++l) {
    const Move& e = m[l0 + std::min(l, count - 1)];
    src[l] = x + int64_t{e.source} * cs;
    dst[l] = y + int64_t{e.target} * ct;
    sign[l] = l < count ? e.sign : 0.0;
  }
}
struct OppositeTables {
  std::vector<int64_t> first, last;
  std::vector<Term> terms;
  std::vector<std::vector<Move>> moves;
};
OppositeTables opposite_tables(const StringTable& ta, const StringTable& tb, int64_t ca, int64_t cb, int64_t n,
                               bool half) {
  OppositeTables t;
  t.first.assign(cb + 1, 0);
  t.last.assign(cb, 0);
  t.terms.reserve(tb.singles.size());
  for (int64_t ib = 0; ib < cb; ++ib) {
    t.first[ib] = static_cast<int64_t>(t.terms.size());
    for (const Single* e = tb.singles_of(ib); e != tb.singles_end(ib); ++e)
      t.terms.push_back({e->rank, static_cast<int32_t>(2 * (e->q * n + e->p) + (e->sign < 0 ? 1 : 0))});
    std::sort(t.terms.begin() + t.first[ib], t.terms.end(), [](const Term& a, const Term& b) { return a.w < b.w; });
  }
  t.first[cb] = static_cast<int64_t>(t.terms.size());
  for (int64_t ib = 0; ib < cb; ++ib) t.last[ib] = half ? t.first[ib] : t.first[ib + 1];
  t.moves.resize(n * n);
  for (int64_t ja = 0; ja < ca; ++ja)
    for (const Single* e = ta.singles_of(ja); e != ta.singles_end(ja); ++e)
      t.moves[e->p * n + e->q].push_back({static_cast<int32_t>(ja), e->rank, static_cast<double>(e->sign)});
  return t;
}

// The moves m of one alpha operator, 16 at a time: their source rows of x
// (cs doubles each, with the move's sign) gathered, the terms of every
// target beta string summed with the factors W and the sums added onto the
// target rows of y (ct doubles each).
void move_blocks(double* y, int64_t ct, const double* x, int64_t cs, const std::vector<Move>& m, const Term* terms,
                 const int64_t* first, const int64_t* last, const double* W, const Forms& f, double* rows,
                 double* out) {
  constexpr int32_t L = kOppositeLanes;
  const double* src[L];
  double* dst[L];
  alignas(32) double sign[L];
  for (size_t l0 = 0; l0 < m.size(); l0 += L) {
    const int32_t count = static_cast<int32_t>(std::min<size_t>(L, m.size() - l0));
    move_lanes(m, l0, count, x, cs, y, ct, src, dst, sign);
    if (!f.gather(rows, src, sign, cs)) continue;
    for (int64_t ib0 = 0; ib0 < ct; ib0 += kChunk) {
      const int64_t ib1 = std::min(ct, ib0 + kChunk);
      f.opposite(out, terms, first, last, ib0, ib1, W, rows);
      f.scatter(dst, out, count, ib0, ib1);
    }
  }
}

// The opposite-spin terms onto ut from xt (both rows of cb doubles, one per
// alpha string): for every alpha operator A (p removed, q inserted, index
// A = p n + q), blocks of its source strings are gathered for all beta
// strings, the beta replacements into each target beta string combined
// with (B | A) for their operator B, and the blocks added onto the rows of
// the target alpha strings.
//
// `half`: only the beta operators B <= A are taken, B = A with half its
// integral; symmetrised over the exchange of the spins this gives all the
// terms for a vector symmetric under that exchange.
void opposite_spins(double* ut, const double* xt, const StringTable& ta, const StringTable& tb, const double* v,
                    int64_t ca, int64_t cb, int64_t n, bool half, const Forms& f, int32_t node, int32_t nodes) {
  constexpr int32_t L = kOppositeLanes;
  const int64_t n2 = n * n;
  OppositeTables tables = opposite_tables(ta, tb, ca, cb, n, half);
  const std::vector<int64_t>& first = tables.first;
  std::vector<int64_t>& last = tables.last;
  const std::vector<Term>& terms = tables.terms;
  const std::vector<std::vector<Move>>& moves = tables.moves;
  std::vector<double> W(2 * n2);
  Aligned rows(L * cb), out(L * kChunk);
  for (int64_t A = node; A < n2; A += nodes) {
    const std::vector<Move>& m = moves[A];
    const int64_t pa = A / n, qa = A % n;
    for (int64_t B = 0; B < n2; ++B) {
      const int64_t r = B / n, s = B % n;
      double w = v[pk(pk(r, s), pk(pa, qa))];
      if (half) w = B < A ? w : B == A ? 0.5 * w : 0.0;
      W[2 * B] = w;
      W[2 * B + 1] = -w;
    }
    if (half)
      for (int64_t ib = 0; ib < cb; ++ib)
        while (last[ib] < first[ib + 1] && terms[last[ib]].w / 2 <= A) ++last[ib];
    if (m.empty()) continue;
    move_blocks(ut, cb, xt, cb, m, terms.data(), first.data(), last.data(), W.data(), f, rows.p, out.p);
  }
}

// b[j * rows + i] = a[i * cols + j] for an rows x cols matrix a, in tiles.
void transpose(double* b, const double* a, int64_t rows, int64_t cols) {
  constexpr int64_t T = 32;
  for (int64_t i0 = 0; i0 < rows; i0 += T)
    for (int64_t j0 = 0; j0 < cols; j0 += T)
      for (int64_t i = i0; i < std::min(rows, i0 + T); ++i)
        for (int64_t j = j0; j < std::min(cols, j0 + T); ++j) b[j * rows + i] = a[i * cols + j];
}

// ---------------------------------------------------------------- densities
//
// The density elements are sums over the replacements I -> J of
// sign c2_J c1_I: each packed element stands for a replacement and its
// reverse, so these sums are those of the symmetrised products. They are
// accumulated here into one array of the l one-particle and o two-particle
// elements (index ix.one and l + ix.two), unscaled.

struct DensityIndex {
  int64_t l;
  static int64_t one(int64_t p, int64_t q) { return pk(p, q); }
  int64_t two(int64_t a, int64_t b) const { return l + pk(a, b); }
};

// Dot products of 16 doubles in one fixed order (four interleaved chains,
// then the chains pairwise): the same in every form.
double dot16_plain(const double* a, const double* b) {
  double p[4];
  for (int32_t j = 0; j < 4; ++j) p[j] = a[j] * b[j];
  for (int32_t k = 1; k < 4; ++k)
    for (int32_t j = 0; j < 4; ++j) p[j] = std::fma(a[4 * k + j], b[4 * k + j], p[j]);
  return (p[0] + p[1]) + (p[2] + p[3]);
}

// S[k] += dot16(r1[J_k], r2[K_k]) for the pairs k of [k0, k1).
struct StringPair {
  int32_t J, K;
};
void pair_dots_plain(double* S, const StringPair* pairs, int64_t k0, int64_t k1, const double* r1, const double* r2) {
  for (int64_t k = k0; k < k1; ++k)
    S[k] += dot16_plain(r1 + int64_t{pairs[k].J} * 16, r2 + int64_t{pairs[k].K} * 16);
}
[[gnu::target("avx2,fma")]] void pair_dots_avx2(double* S, const StringPair* pairs, int64_t k0, int64_t k1,
                                                 const double* r1, const double* r2) {
  for (int64_t k = k0; k < k1; ++k) {
    const double* a = r1 + int64_t{pairs[k].J} * 16;
    const double* b = r2 + int64_t{pairs[k].K} * 16;
    __m256d p = _mm256_mul_pd(_mm256_load_pd(a), _mm256_load_pd(b));
    p = _mm256_fmadd_pd(_mm256_load_pd(a + 4), _mm256_load_pd(b + 4), p);
    p = _mm256_fmadd_pd(_mm256_load_pd(a + 8), _mm256_load_pd(b + 8), p);
    p = _mm256_fmadd_pd(_mm256_load_pd(a + 12), _mm256_load_pd(b + 12), p);
    const __m128d lo = _mm256_castpd256_pd128(p), hi = _mm256_extractf128_pd(p, 1);
    const __m128d s01 = _mm_add_sd(lo, _mm_unpackhi_pd(lo, lo)), s23 = _mm_add_sd(hi, _mm_unpackhi_pd(hi, hi));
    S[k] += _mm_cvtsd_f64(_mm_add_sd(s01, s23));
  }
}

// acc[B 16 + l] += (W[e.w] r2[t 16 + l]) r1[e.source 16 + l] over the terms
// e of the targets t in [0, count), B = e.w / 2: each lane in term order.
void density_sums_plain(double* acc, const Term* terms, const int64_t* first, const int64_t* last, int64_t count,
                        const double* W, const double* r1, const double* r2) {
  for (int64_t t = 0; t < count; ++t) {
    const double* b = r2 + t * 16;
    for (const Term *e = terms + first[t], *end = terms + last[t]; e != end; ++e) {
      const double f = W[e->w];
      const double* a = r1 + int64_t{e->source} * 16;
      double* c = acc + int64_t{e->w / 2} * 16;
      for (int32_t l = 0; l < 16; ++l) c[l] = std::fma(f * b[l], a[l], c[l]);
    }
  }
}
[[gnu::target("avx2,fma")]] void density_sums_avx2(double* acc, const Term* terms, const int64_t* first,
                                                    const int64_t* last, int64_t count, const double* W,
                                                    const double* r1, const double* r2) {
  for (int64_t t = 0; t < count; ++t) {
    const double* b = r2 + t * 16;
    const __m256d b0 = _mm256_load_pd(b), b1 = _mm256_load_pd(b + 4), b2 = _mm256_load_pd(b + 8),
                  b3 = _mm256_load_pd(b + 12);
    for (const Term *e = terms + first[t], *end = terms + last[t]; e != end; ++e) {
      const __m256d f = _mm256_broadcast_sd(W + e->w);
      const double* a = r1 + int64_t{e->source} * 16;
      double* c = acc + int64_t{e->w / 2} * 16;
      _mm256_store_pd(c, _mm256_fmadd_pd(_mm256_mul_pd(f, b0), _mm256_load_pd(a), _mm256_load_pd(c)));
      _mm256_store_pd(c + 4, _mm256_fmadd_pd(_mm256_mul_pd(f, b1), _mm256_load_pd(a + 4), _mm256_load_pd(c + 4)));
      _mm256_store_pd(c + 8, _mm256_fmadd_pd(_mm256_mul_pd(f, b2), _mm256_load_pd(a + 8), _mm256_load_pd(c + 8)));
      _mm256_store_pd(c + 12,
                      _mm256_fmadd_pd(_mm256_mul_pd(f, b3), _mm256_load_pd(a + 12), _mm256_load_pd(c + 12)));
    }
  }
}

struct DensityForms {
  void (*pair_dots)(double*, const StringPair*, int64_t, int64_t, const double*, const double*);
  void (*sums)(double*, const Term*, const int64_t*, const int64_t*, int64_t, const double*, const double*,
               const double*);
  bool (*gather)(double*, const double* const*, const double*, int64_t);
};
DensityForms density_forms_of(CasSigmaForm form) {
  if (form == CasSigmaForm::kPlain) return {pair_dots_plain, density_sums_plain, gather_plain};
  return {pair_dots_avx2, density_sums_avx2, gather_avx2};
}

// The same-spin elements of one spin (strings of rows `len` long in c1 and
// c2): the products of the rows of every pair of strings one replacement
// apart, 16 columns at a time, given to the replacements between them;
// sources J with J % nodes == node; `factor` scales what is added.
void spin_density(double* D, const double* c1, const double* c2, const StringTable& t, int64_t count, int64_t len,
                  const DensityIndex& ix, double factor, const DensityForms& f, int32_t node, int32_t nodes) {
  std::vector<StringPair> pairs;
  std::vector<int64_t> start;
  struct Share {
    int64_t element;
    double sign;
  };
  std::vector<Share> shares;
  std::vector<int32_t> slot(count, -1);
  std::vector<std::vector<Share>> of;
  std::vector<int32_t> order;
  for (int64_t J = node; J < count; J += nodes) {
    order.clear();
    auto add = [&](int32_t K, int64_t element, double sign) {
      if (slot[K] < 0) {
        slot[K] = static_cast<int32_t>(order.size());
        order.push_back(K);
        if (of.size() < order.size()) of.emplace_back();
        of[slot[K]].clear();
      }
      of[slot[K]].push_back({element, sign});
    };
    for (const Single* e = t.singles_of(J); e != t.singles_end(J); ++e) add(e->rank, ix.one(e->p, e->q), e->sign);
    for (const Pair* e = t.pairs_of(J); e != t.pairs_end(J); ++e) {
      add(e->rank, ix.two(ix.one(e->r, e->p), ix.one(e->s, e->q)), e->sign);
      add(e->rank, ix.two(ix.one(e->r, e->q), ix.one(e->s, e->p)), -e->sign);
    }
    for (size_t k = 0; k < order.size(); ++k) {
      pairs.push_back({static_cast<int32_t>(J), order[k]});
      start.push_back(static_cast<int64_t>(shares.size()));
      shares.insert(shares.end(), of[k].begin(), of[k].end());
      slot[order[k]] = -1;
    }
  }
  start.push_back(static_cast<int64_t>(shares.size()));
  const int64_t m = static_cast<int64_t>(pairs.size());
  std::vector<double> S(m, 0.0);
  Aligned r1(16 * count), r2(16 * count);
  for (int64_t c0 = 0; c0 < len; c0 += 16) {
    const int64_t w = std::min<int64_t>(16, len - c0);
    for (int64_t J = 0; J < count; ++J) {
      int64_t l = 0;
      for (; l < w; ++l) {
        r1.p[J * 16 + l] = c1[J * len + c0 + l];
        r2.p[J * 16 + l] = c2[J * len + c0 + l];
      }
      for (; l < 16; ++l) r1.p[J * 16 + l] = r2.p[J * 16 + l] = 0.0;
    }
    f.pair_dots(S.data(), pairs.data(), 0, m, r1.p, r2.p);
  }
  for (int64_t k = 0; k < m; ++k)
    for (int64_t e = start[k]; e < start[k + 1]; ++e) D[shares[e].element] += factor * shares[e].sign * S[k];
}

// The density sums of the moves m of one alpha operator, 16 at a time:
// their source rows of x1 (cs doubles each, with the move's sign) and
// target rows of x2 (ct doubles each) gathered, the lane products of the
// terms of every target beta string added onto acc by beta operator.
void density_move_blocks(double* acc, const double* x1, int64_t cs, const double* x2, int64_t ct,
                         const std::vector<Move>& m, const Term* terms, const int64_t* first, const int64_t* last,
                         const double* W, const DensityForms& f, double* r1, double* r2) {
  constexpr int32_t L = kOppositeLanes;
  const double* src[L];
  const double* dst[L];
  alignas(32) double sign[L], ones[L];
  for (size_t l0 = 0; l0 < m.size(); l0 += L) {
    const int32_t count = static_cast<int32_t>(std::min<size_t>(L, m.size() - l0));
    move_lanes(m, l0, count, x1, cs, x2, ct, src, dst, sign);
    for (int32_t l = 0; l < L; ++l) ones[l] = l < count ? 1.0 : 0.0;
    if (!f.gather(r1, src, sign, cs)) continue;
    if (!f.gather(r2, dst, ones, ct)) continue;
    f.sums(acc, terms, first, last, ct, W, r1, r2);
  }
}

// The opposite-spin elements from c1t and c2t (rows of cb doubles, one per
// alpha string): for every alpha operator A the blocks of its moves, the
// sources of c1 (with the move's sign) and the targets of c2 gathered for
// all beta strings, the lane products of each beta replacement into a
// target summed by beta operator B; `half` as for the sigma vector (the
// element of A and B then takes twice the sum).
void opposite_density(double* D, const double* c1t, const double* c2t, const StringTable& ta, const StringTable& tb,
                      int64_t ca, int64_t cb, int64_t n, bool half, const DensityIndex& ix, const DensityForms& f,
                      int32_t node, int32_t nodes) {
  constexpr int32_t L = kOppositeLanes;
  const int64_t n2 = n * n;
  OppositeTables tables = opposite_tables(ta, tb, ca, cb, n, half);
  const std::vector<int64_t>& first = tables.first;
  std::vector<int64_t>& last = tables.last;
  const std::vector<Term>& terms = tables.terms;
  const std::vector<std::vector<Move>>& moves = tables.moves;
  std::vector<double> W(2 * n2);
  Aligned acc(L * n2), r1(L * cb), r2(L * cb);
  for (int64_t A = node; A < n2; A += nodes) {
    const std::vector<Move>& m = moves[A];
    for (int64_t B = 0; B < n2; ++B) {
      const double w = !half || B < A ? 1.0 : B == A ? 0.5 : 0.0;
      W[2 * B] = w;
      W[2 * B + 1] = -w;
    }
    if (half)
      for (int64_t ib = 0; ib < cb; ++ib)
        while (last[ib] < first[ib + 1] && terms[last[ib]].w / 2 <= A) ++last[ib];
    if (m.empty()) continue;
    std::memset(acc.p, 0, sizeof(double) * L * n2);
    density_move_blocks(acc.p, c1t, cb, c2t, cb, m, terms.data(), first.data(), last.data(), W.data(), f, r1.p, r2.p);
    const int64_t pa = A / n, qa = A % n;
    for (int64_t B = 0; B < n2; ++B) {
      if (half && B > A) break;
      double sum = 0.0;
      for (int32_t l = 0; l < L; ++l) sum += acc.p[B * L + l];
      D[ix.two(ix.one(qa, pa), ix.one(B % n, B / n))] += half ? 2.0 * sum : sum;
    }
  }
}

}  // namespace

CasSigmaForm dci_cas_sigma_strings_form() {
  __builtin_cpu_init();
  if (RT_CPU_SUPPORTS("avx512f")) return CasSigmaForm::kAvx512;
  if (RT_CPU_SUPPORTS("avx2") && RT_CPU_SUPPORTS("fma")) return CasSigmaForm::kAvx2;
  return CasSigmaForm::kPlain;
}

void dci_cas_sigma_strings(double* y, const double* x, const double* h, const double* v, int32_t na, int32_t nb,
                           int32_t no, CasSigmaForm form, int32_t node, int32_t nodes, bool exchange_symmetric) {
  const Space sp(na, nb, no);
  const int64_t ca = sp.ca, cb = sp.cb, g = sp.g, n = no;
  const bool half = exchange_symmetric && na == nb;
  // Negligible coefficients (and NaNs) count as zero; a vector taken as
  // symmetric under the exchange of the spins is made so. The vector-sized
  // scratch is kept from call to call (the iterative CI calls again and
  // again with the same sizes).
  static std::vector<double> xs, u;
  xs.resize(g);
  for (int64_t I = 0; I < g; ++I) {
    const double c = half ? 0.5 * (x[I] + x[(I % ca) * ca + I / ca]) : x[I];
    xs[I] = std::fabs(c) > 1e-15 ? c : 0.0;
  }
  const StringTable ta(sp, na, ca), tb(sp, nb, cb);
  const bool opposite = na >= 1 && nb >= 1;
  const Forms f = forms_of(form);

  if (half) {
    // u = the beta same-spin terms (rows of the alpha index) plus half of
    // the opposite-spin terms (rows of the beta index: for a symmetric
    // vector the rows of x by alpha string are its rows by beta string);
    // y += u + (u with the spins exchanged).
    u.assign(g, 0.0);
    apply_spin_operator(u.data(), xs.data(), spin_operator(tb, cb, h, v), cb, ca, f, node, nodes);
    if (opposite) opposite_spins(u.data(), xs.data(), ta, tb, v, ca, cb, n, true, f, node, nodes);
    constexpr int64_t T = 32;
    for (int64_t i0 = 0; i0 < ca; i0 += T)
      for (int64_t j0 = 0; j0 < ca; j0 += T)
        for (int64_t i = i0; i < std::min(ca, i0 + T); ++i)
          for (int64_t j = j0; j < std::min(ca, j0 + T); ++j) y[i * ca + j] += u[i * ca + j] + u[j * ca + i];
    return;
  }

  // Beta strings: rows of the alpha index.
  apply_spin_operator(y, xs.data(), spin_operator(tb, cb, h, v), cb, ca, f, node, nodes);
  // Alpha strings and the opposite-spin terms work on the transposed
  // vectors (rows of the beta index, one per alpha string).
  std::vector<double>& xt = u;
  std::vector<double> yt(g, 0.0);
  xt.resize(g);
  transpose(xt.data(), xs.data(), cb, ca);
  apply_spin_operator(yt.data(), xt.data(), spin_operator(ta, ca, h, v), ca, cb, f, node, nodes);
  if (opposite) opposite_spins(yt.data(), xt.data(), ta, tb, v, ca, cb, n, false, f, node, nodes);
  constexpr int64_t T = 32;
  for (int64_t i0 = 0; i0 < cb; i0 += T)
    for (int64_t j0 = 0; j0 < ca; j0 += T)
      for (int64_t ib = i0; ib < std::min(cb, i0 + T); ++ib)
        for (int64_t ia = j0; ia < std::min(ca, j0 + T); ++ia) y[ib * ca + ia] += yt[ia * cb + ib];
}

void dci_cas_density_strings(const double* c1, const double* c2, double* d1, double* d2, int32_t na, int32_t nb,
                             int32_t no, CasSigmaForm form, int32_t node, int32_t nodes, bool exchange_symmetric) {
  const Space sp(na, nb, no);
  const int64_t ca = sp.ca, cb = sp.cb, g = sp.g, n = no, l = n * (n + 1) / 2, o = l * (l + 1) / 2;
  const bool half = exchange_symmetric && na == nb;
  const DensityForms f = density_forms_of(form);
  const DensityIndex ix{l};
  // Negligible coefficients count as zero (a NaN stays, and shows in the
  // densities); vectors taken as symmetric under the exchange of the spins
  // are made so.
  std::vector<double> x1(g), x2(g);
  for (int64_t I = 0; I < g; ++I) {
    const int64_t T = half ? (I % ca) * ca + I / ca : I;
    const double a = half ? 0.5 * (c1[I] + c1[T]) : c1[I], b = half ? 0.5 * (c2[I] + c2[T]) : c2[I];
    x1[I] = std::fabs(a) <= 1e-15 ? 0.0 : a;
    x2[I] = std::fabs(b) <= 1e-15 ? 0.0 : b;
  }
  const StringTable ta(sp, na, ca), tb(sp, nb, cb);
  std::vector<double> D(l + o, 0.0);
  // Beta strings: rows of the alpha index; with the exchange symmetry the
  // alpha elements equal the beta ones.
  spin_density(D.data(), x1.data(), x2.data(), tb, cb, ca, ix, half ? 2.0 : 1.0, f, node, nodes);
  if (half) {
    if (na >= 1) opposite_density(D.data(), x1.data(), x2.data(), ta, tb, ca, cb, n, true, ix, f, node, nodes);
  } else {
    std::vector<double> t1(g), t2(g);
    transpose(t1.data(), x1.data(), cb, ca);
    transpose(t2.data(), x2.data(), cb, ca);
    spin_density(D.data(), t1.data(), t2.data(), ta, ca, cb, ix, 1.0, f, node, nodes);
    if (na >= 1 && nb >= 1)
      opposite_density(D.data(), t1.data(), t2.data(), ta, tb, ca, cb, n, false, ix, f, node, nodes);
  }
  for (int64_t k = 0; k < l; ++k) d1[k] += D[k];
  for (int64_t k = 0; k < o; ++k) d2[k] += D[l + k];
}


// ---------------------------------------------------------------- symmetry

CasSymmetrySpace dci_cas_symmetry_space(int32_t na, int32_t nb, int32_t no, const int32_t* orbital_irreps,
                                        int32_t target) {
  const Space sp(na, nb, no);
  CasSymmetrySpace s;
  s.na = na;
  s.nb = nb;
  s.no = no;
  s.target = target;
  s.ca = sp.ca;
  s.cb = sp.cb;
  s.orbital_irrep.assign(orbital_irreps, orbital_irreps + no);
  auto classify = [&](int32_t n, int64_t count, std::vector<int32_t>& irrep, std::vector<int32_t>& local,
                      std::vector<int32_t>* of) {
    int32_t buffer[cas_walk::kMaxOrbitals + 2];
    int32_t* str = buffer + 1;
    sp.first(str, n);
    irrep.assign(count, 0);
    local.assign(count, 0);
    for (int64_t k = 0; k < count; ++k) {
      if (k) Space::next(str, n);
      int32_t r = 0;
      for (int32_t i = 0; i < n; ++i) r ^= orbital_irreps[str[i]];
      irrep[k] = r;
      local[k] = static_cast<int32_t>(of[r].size());
      of[r].push_back(static_cast<int32_t>(k));
    }
  };
  classify(na, s.ca, s.alpha_irrep, s.alpha_local, s.alpha_of);
  classify(nb, s.cb, s.beta_irrep, s.beta_local, s.beta_of);
  for (int32_t r = 0; r < 8; ++r) s.offset[r + 1] = s.offset[r] + s.alpha_count(r) * s.beta_count(r ^ target);
  s.size = s.offset[8];
  return s;
}

void dci_cas_symmetry_pack(const CasSymmetrySpace& s, const double* full, double* compact) {
  for (int32_t r = 0; r < 8; ++r) {
    const std::vector<int32_t>& A = s.alpha_of[r];
    const std::vector<int32_t>& B = s.beta_of[r ^ s.target];
    double* c = compact + s.offset[r];
    for (size_t jb = 0; jb < B.size(); ++jb)
      for (size_t ja = 0; ja < A.size(); ++ja) c[jb * A.size() + ja] = full[int64_t{B[jb]} * s.ca + A[ja]];
  }
}

void dci_cas_symmetry_unpack(const CasSymmetrySpace& s, const double* compact, double* full) {
  std::fill(full, full + s.ca * s.cb, 0.0);
  for (int32_t r = 0; r < 8; ++r) {
    const std::vector<int32_t>& A = s.alpha_of[r];
    const std::vector<int32_t>& B = s.beta_of[r ^ s.target];
    const double* c = compact + s.offset[r];
    for (size_t jb = 0; jb < B.size(); ++jb)
      for (size_t ja = 0; ja < A.size(); ++ja) full[int64_t{B[jb]} * s.ca + A[ja]] = c[jb * A.size() + ja];
  }
}

namespace {

// The replacements of the strings of one irrep with the ranks of their
// targets replaced by their places among the strings of the target's irrep;
// `same` keeps only those that stay in the irrep (the pairs always do so).
StringTable local_table(const StringTable& t, const std::vector<int32_t>& ranks, const std::vector<int32_t>& irrep,
                        const std::vector<int32_t>& local, bool same) {
  StringTable out;
  for (const int32_t k : ranks) {
    out.single_start.push_back(static_cast<int64_t>(out.singles.size()));
    out.pair_start.push_back(static_cast<int64_t>(out.pairs.size()));
    for (const Single* e = t.singles_of(k); e != t.singles_end(k); ++e) {
      if (same && irrep[e->rank] != irrep[k]) continue;
      Single x = *e;
      x.rank = local[e->rank];
      out.singles.push_back(x);
    }
    if (!same) continue;
    for (const Pair* e = t.pairs_of(k); e != t.pairs_end(k); ++e) {
      if (irrep[e->rank] != irrep[k]) continue;
      Pair x = *e;
      x.rank = local[e->rank];
      out.pairs.push_back(x);
    }
  }
  out.single_start.push_back(static_cast<int64_t>(out.singles.size()));
  out.pair_start.push_back(static_cast<int64_t>(out.pairs.size()));
  return out;
}

// The string tables of one spin by irrep: the same-irrep replacements (for
// the one-spin operator and densities) and all single replacements (for the
// opposite-spin terms).
struct IrrepTables {
  StringTable same[8], singles[8];
};
IrrepTables irrep_tables(const Space& sp, int32_t n, int64_t count, const std::vector<int32_t>& irrep,
                         const std::vector<int32_t>& local, const std::vector<int32_t>* of) {
  const StringTable t(sp, n, count);
  IrrepTables out;
  for (int32_t r = 0; r < 8; ++r) {
    out.same[r] = local_table(t, of[r], irrep, local, true);
    out.singles[r] = local_table(t, of[r], irrep, local, false);
  }
  return out;
}

// The opposite-spin tables by symmetry: for target beta irrep t and
// operator irrep g the terms of each target string (sources of irrep t ^ g,
// by their places), sorted by operator as in opposite_tables; the alpha
// moves by operator A and the irrep r of their source, at A 8 + r.
struct SymmetryTables {
  std::vector<int64_t> first[8][8];
  std::vector<Term> terms[8][8];
  std::vector<std::vector<Move>> moves;
};
SymmetryTables symmetry_tables(const CasSymmetrySpace& s, const IrrepTables& ta, const IrrepTables& tb) {
  const int64_t n = s.no;
  const int32_t* orb = s.orbital_irrep.data();
  SymmetryTables t;
  for (int32_t r = 0; r < 8; ++r) {
    const StringTable& b = tb.singles[r];
    const int64_t count = s.beta_count(r);
    for (int32_t g = 0; g < 8; ++g) t.first[r][g].assign(count + 1, 0);
    for (int64_t ib = 0; ib < count; ++ib) {
      for (int32_t g = 0; g < 8; ++g) t.first[r][g][ib] = static_cast<int64_t>(t.terms[r][g].size());
      for (const Single* e = b.singles_of(ib); e != b.singles_end(ib); ++e)
        t.terms[r][orb[e->p] ^ orb[e->q]].push_back(
            {e->rank, static_cast<int32_t>(2 * (e->q * n + e->p) + (e->sign < 0 ? 1 : 0))});
      for (int32_t g = 0; g < 8; ++g)
        std::sort(t.terms[r][g].begin() + t.first[r][g][ib], t.terms[r][g].end(),
                  [](const Term& x, const Term& y) { return x.w < y.w; });
    }
    for (int32_t g = 0; g < 8; ++g) t.first[r][g][count] = static_cast<int64_t>(t.terms[r][g].size());
  }
  t.moves.resize(n * n * 8);
  for (int32_t r = 0; r < 8; ++r) {
    const StringTable& a = ta.singles[r];
    for (int64_t ja = 0; ja < s.alpha_count(r); ++ja)
      for (const Single* e = a.singles_of(ja); e != a.singles_end(ja); ++e)
        t.moves[(e->p * n + e->q) * 8 + r].push_back(
            {static_cast<int32_t>(ja), e->rank, static_cast<double>(e->sign)});
  }
  return t;
}

int64_t largest_beta_block(const CasSymmetrySpace& s) {
  int64_t m = 1;
  for (int32_t r = 0; r < 8; ++r) m = std::max(m, s.beta_count(r));
  return m;
}

// opposite_spins within the space: xt and yt hold the blocks transposed
// (rows of the beta strings of the block, one per alpha string). An alpha
// move of operator A (irrep g) from a string of irrep r reads the block r
// and writes the block r ^ g; only the beta replacements of irrep g join it.
// `half` as for opposite_spins.
void opposite_spins_symmetry(double* yt, const double* xt, const CasSymmetrySpace& s, const SymmetryTables& t,
                             const double* v, const Forms& f, int32_t node, int32_t nodes, bool half = false) {
  constexpr int32_t L = kOppositeLanes;
  const int64_t n = s.no, n2 = n * n;
  const int32_t* orb = s.orbital_irrep.data();
  std::vector<double> W(2 * n2);
  Aligned rows(L * largest_beta_block(s)), out(L * kChunk);
  // The end of the terms taken for each target: all, or (half) those of
  // the beta operators up to A, moved on with A.
  std::vector<int64_t> last[8][8];
  for (int32_t r = 0; r < 8; ++r)
    for (int32_t g = 0; g < 8; ++g) {
      const std::vector<int64_t>& first = t.first[r][g];
      last[r][g].assign(first.begin() + (half ? 0 : 1), first.end() - (half ? 1 : 0));
    }
  for (int64_t A = node; A < n2; A += nodes) {
    const int64_t pa = A / n, qa = A % n;
    const int32_t g = orb[pa] ^ orb[qa];
    // The tables of irrep g serve the operators of irrep g alone: theirs
    // move on when such an operator comes.
    if (half)
      for (int32_t r = 0; r < 8; ++r) {
        const std::vector<int64_t>& first = t.first[r][g];
        const std::vector<Term>& terms = t.terms[r][g];
        std::vector<int64_t>& end = last[r][g];
        for (size_t ib = 0; ib < end.size(); ++ib)
          while (end[ib] < first[ib + 1] && terms[end[ib]].w / 2 <= A) ++end[ib];
      }
    bool any = false;
    for (int32_t r = 0; r < 8; ++r) any |= !t.moves[A * 8 + r].empty();
    if (!any) continue;
    for (int64_t B = 0; B < n2; ++B) {
      double w = v[pk(pk(B / n, B % n), pk(pa, qa))];
      if (half) w = B < A ? w : B == A ? 0.5 * w : 0.0;
      W[2 * B] = w;
      W[2 * B + 1] = -w;
    }
    for (int32_t r = 0; r < 8; ++r) {
      const std::vector<Move>& m = t.moves[A * 8 + r];
      const int32_t sb = r ^ s.target, tb = sb ^ g;
      const int64_t cbs = s.beta_count(sb), cbt = s.beta_count(tb);
      if (m.empty() || cbs == 0 || cbt == 0) continue;
      const double* xb = xt + s.offset[r];
      double* yb = yt + s.offset[r ^ g];
      move_blocks(yb, cbt, xb, cbs, m, t.terms[tb][g].data(), t.first[tb][g].data(), last[tb][g].data(), W.data(), f,
                  rows.p, out.p);
    }
  }
}

// opposite_density within the space, on the transposed blocks as above.
void opposite_density_symmetry(double* D, const double* c1t, const double* c2t, const CasSymmetrySpace& s,
                               const SymmetryTables& t, const DensityIndex& ix, const DensityForms& f, int32_t node,
                               int32_t nodes) {
  constexpr int32_t L = kOppositeLanes;
  const int64_t n = s.no, n2 = n * n;
  const int32_t* orb = s.orbital_irrep.data();
  std::vector<double> W(2 * n2);
  for (int64_t B = 0; B < n2; ++B) {
    W[2 * B] = 1.0;
    W[2 * B + 1] = -1.0;
  }
  const int64_t widest = largest_beta_block(s);
  Aligned acc(L * n2), r1(L * widest), r2(L * widest);
  for (int64_t A = node; A < n2; A += nodes) {
    const int64_t pa = A / n, qa = A % n;
    const int32_t g = orb[pa] ^ orb[qa];
    bool any = false;
    for (int32_t r = 0; r < 8; ++r) any |= !t.moves[A * 8 + r].empty();
    if (!any) continue;
    std::memset(acc.p, 0, sizeof(double) * L * n2);
    for (int32_t r = 0; r < 8; ++r) {
      const std::vector<Move>& m = t.moves[A * 8 + r];
      const int32_t sb = r ^ s.target, tb = sb ^ g;
      const int64_t cbs = s.beta_count(sb), cbt = s.beta_count(tb);
      if (m.empty() || cbs == 0 || cbt == 0) continue;
      const std::vector<int64_t>& first = t.first[tb][g];
      density_move_blocks(acc.p, c1t + s.offset[r], cbs, c2t + s.offset[r ^ g], cbt, m, t.terms[tb][g].data(),
                          first.data(), first.data() + 1, W.data(), f, r1.p, r2.p);
    }
    for (int64_t B = 0; B < n2; ++B) {
      double sum = 0.0;
      for (int32_t l = 0; l < L; ++l) sum += acc.p[B * L + l];
      D[ix.two(ix.one(qa, pa), ix.one(B % n, B / n))] += sum;
    }
  }
}

// The blocks of the space transposed: t[off + ja nB + jb] = x[off + jb nA + ja].
void transpose_blocks(double* t, const double* x, const CasSymmetrySpace& s) {
  for (int32_t r = 0; r < 8; ++r)
    transpose(t + s.offset[r], x + s.offset[r], s.beta_count(r ^ s.target), s.alpha_count(r));
}

// The tables of the last space asked for, its one-spin operators for the
// last integrals and the vector-sized scratch: the iterative CI calls again
// and again with the same space and integrals.
struct SymmetryCache {
  int32_t na = -1, nb = -1, no = -1, target = -1;
  std::vector<int32_t> orbital;
  IrrepTables ta, tb;
  SymmetryTables t;
  std::vector<double> h, v;
  std::vector<SpinOperator> alpha_ops, beta_ops;
  std::vector<int64_t> partner;  // Na = Nb: the determinant with the spins exchanged
  std::vector<double> x1, x2, t1, t2;
};

SymmetryCache& symmetry_cache(const CasSymmetrySpace& s, const double* h, const double* v, bool operators) {
  static SymmetryCache c;
  if (c.na != s.na || c.nb != s.nb || c.no != s.no || c.target != s.target || c.orbital != s.orbital_irrep) {
    const Space sp(s.na, s.nb, s.no);
    c = SymmetryCache{};
    c.ta = irrep_tables(sp, s.na, s.ca, s.alpha_irrep, s.alpha_local, s.alpha_of);
    c.tb = irrep_tables(sp, s.nb, s.cb, s.beta_irrep, s.beta_local, s.beta_of);
    c.t = symmetry_tables(s, c.ta, c.tb);
    c.na = s.na;
    c.nb = s.nb;
    c.no = s.no;
    c.target = s.target;
    c.orbital = s.orbital_irrep;
    if (s.na == s.nb) {
      c.partner.resize(s.size);
      for (int32_t r = 0; r < 8; ++r) {
        const int32_t u = r ^ s.target;
        const int64_t nA = s.alpha_count(r), nB = s.beta_count(u);
        for (int64_t jb = 0; jb < nB; ++jb)
          for (int64_t ja = 0; ja < nA; ++ja)
            c.partner[s.offset[r] + jb * nA + ja] = s.offset[u] + ja * s.alpha_count(u) + jb;
      }
    }
  }
  const int64_t l = int64_t{s.no} * (s.no + 1) / 2, o = l * (l + 1) / 2;
  if (operators && (c.alpha_ops.empty() || std::memcmp(c.h.data(), h, sizeof(double) * l) != 0 ||
                    std::memcmp(c.v.data(), v, sizeof(double) * o) != 0)) {
    c.h.assign(h, h + l);
    c.v.assign(v, v + o);
    c.alpha_ops.clear();
    c.beta_ops.clear();
    for (int32_t r = 0; r < 8; ++r) {
      c.alpha_ops.push_back(spin_operator(c.ta.same[r], s.alpha_count(r), h, v));
      c.beta_ops.push_back(spin_operator(c.tb.same[r], s.beta_count(r), h, v));
    }
  }
  for (std::vector<double>* w : {&c.x1, &c.x2, &c.t1, &c.t2}) w->resize(s.size);
  return c;
}

}  // namespace

void dci_cas_sigma_strings_symmetry(const CasSymmetrySpace& s, double* y, const double* x, const double* h,
                                    const double* v, CasSigmaForm form, int32_t node, int32_t nodes,
                                    bool exchange_symmetric) {
  const int64_t G = s.size;
  const bool half = exchange_symmetric && s.na == s.nb;
  SymmetryCache& c = symmetry_cache(s, h, v, true);
  double* xs = c.x1.data();
  double* u = c.x2.data();
  double* xt = c.t1.data();
  double* yt = c.t2.data();
  const int64_t* partner = c.partner.data();
  for (int64_t I = 0; I < G; ++I) {
    const double a = half ? 0.5 * (x[I] + x[partner[I]]) : x[I];
    xs[I] = std::fabs(a) > 1e-15 ? a : 0.0;
  }
  std::fill(yt, yt + G, 0.0);
  // With the exchange symmetry: u = the beta same-spin terms and half the
  // opposite-spin ones, y += u + (u with the spins exchanged).
  double* z = half ? u : y;
  if (half) std::fill(u, u + G, 0.0);
  const Forms f = forms_of(form);
  for (int32_t r = 0; r < 8; ++r) {
    const int64_t nA = s.alpha_count(r), nB = s.beta_count(r ^ s.target);
    if (nA == 0 || nB == 0) continue;
    apply_spin_operator(z + s.offset[r], xs + s.offset[r], c.beta_ops[r ^ s.target], nB, nA, f, node, nodes);
  }
  transpose_blocks(xt, xs, s);
  if (!half)
    for (int32_t r = 0; r < 8; ++r) {
      const int64_t nA = s.alpha_count(r), nB = s.beta_count(r ^ s.target);
      if (nA == 0 || nB == 0) continue;
      apply_spin_operator(yt + s.offset[r], xt + s.offset[r], c.alpha_ops[r], nA, nB, f, node, nodes);
    }
  if (s.na >= 1 && s.nb >= 1) opposite_spins_symmetry(yt, xt, s, c.t, v, f, node, nodes, half);
  for (int32_t r = 0; r < 8; ++r) {
    const int64_t nA = s.alpha_count(r), nB = s.beta_count(r ^ s.target);
    double* zb = z + s.offset[r];
    const double* w = yt + s.offset[r];
    for (int64_t jb = 0; jb < nB; ++jb)
      for (int64_t ja = 0; ja < nA; ++ja) zb[jb * nA + ja] += w[ja * nB + jb];
  }
  if (half)
    for (int64_t I = 0; I < G; ++I) y[I] += u[I] + u[partner[I]];
}

void dci_cas_density_strings_symmetry(const CasSymmetrySpace& s, const double* c1, const double* c2, double* d1,
                                      double* d2, CasSigmaForm form, int32_t node, int32_t nodes) {
  const int64_t G = s.size, n = s.no, l = n * (n + 1) / 2, o = l * (l + 1) / 2;
  const DensityForms f = density_forms_of(form);
  const DensityIndex ix{l};
  SymmetryCache& c = symmetry_cache(s, nullptr, nullptr, false);
  double* x1 = c.x1.data();
  double* x2 = c.x2.data();
  double* t1 = c.t1.data();
  double* t2 = c.t2.data();
  for (int64_t I = 0; I < G; ++I) {
    x1[I] = std::fabs(c1[I]) <= 1e-15 ? 0.0 : c1[I];
    x2[I] = std::fabs(c2[I]) <= 1e-15 ? 0.0 : c2[I];
  }
  std::vector<double> D(l + o, 0.0);
  for (int32_t r = 0; r < 8; ++r) {
    const int64_t nA = s.alpha_count(r), nB = s.beta_count(r ^ s.target);
    if (nA == 0 || nB == 0) continue;
    spin_density(D.data(), x1 + s.offset[r], x2 + s.offset[r], c.tb.same[r ^ s.target], nB, nA, ix, 1.0, f, node,
                 nodes);
  }
  transpose_blocks(t1, x1, s);
  transpose_blocks(t2, x2, s);
  for (int32_t r = 0; r < 8; ++r) {
    const int64_t nA = s.alpha_count(r), nB = s.beta_count(r ^ s.target);
    if (nA == 0 || nB == 0) continue;
    spin_density(D.data(), t1 + s.offset[r], t2 + s.offset[r], c.ta.same[r], nA, nB, ix, 1.0, f, node, nodes);
  }
  if (s.na >= 1 && s.nb >= 1) opposite_density_symmetry(D.data(), t1, t2, s, c.t, ix, f, node, nodes);
  for (int64_t k = 0; k < l; ++k) d1[k] += D[k];
  for (int64_t k = 0; k < o; ++k) d2[k] += D[l + k];
}

}  // namespace kelvane
