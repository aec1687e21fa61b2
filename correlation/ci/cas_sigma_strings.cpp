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
  const Sums<L> sums = f.opposite;
  const int64_t n2 = n * n;
  OppositeTables tables = opposite_tables(ta, tb, ca, cb, n, half);
  const std::vector<int64_t>& first = tables.first;
  std::vector<int64_t>& last = tables.last;
  const std::vector<Term>& terms = tables.terms;
  const std::vector<std::vector<Move>>& moves = tables.moves;
  std::vector<double> W(2 * n2);
  Aligned rows(L * cb), out(L * kChunk);
  const double* src[L];
  double* dst[L];
  alignas(32) double sign[L];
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
    for (size_t l0 = 0; l0 < m.size(); l0 += L) {
      const int32_t count = static_cast<int32_t>(std::min<size_t>(L, m.size() - l0));
      for (int32_t l = 0; l < L; ++l) {
        const Move& e = m[l0 + std::min(l, count - 1)];
        src[l] = xt + int64_t{e.source} * cb;
        dst[l] = ut + int64_t{e.target} * cb;
        sign[l] = l < count ? e.sign : 0.0;
      }
      if (!f.gather(rows.p, src, sign, cb)) continue;
      for (int64_t ib0 = 0; ib0 < cb; ib0 += kChunk) {
        const int64_t ib1 = std::min(cb, ib0 + kChunk);
        sums(out.p, terms.data(), first.data(), last.data(), ib0, ib1, W.data(), rows.p);
        f.scatter(dst, out.p, count, ib0, ib1);
      }
    }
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

// The opposite-spin elements from c1t and c2t (rows of cb doubles, one per
// alpha string): for every alpha operator A the blocks of its moves, the
// sources of c1 (with the move's sign) and the targets of c2 gathered for
// all beta strings, the lane products of each beta replacement into a
// target summed by beta operator B; `half` as for the sigma vector (the
// element of A and B then takes twice the sum).
void opposite_density(double* D, const double* c1t, const double* c2t, const StringTable& ta, const StringTable& tb,
                      int64_t ca, int64_t cb, int64_t n, bool half, const DensityIndex& ix, const DensityForms& f,
                      int32_t node, int32_t nodes) {
  constexpr int32_t L = 16;
  const int64_t n2 = n * n;
  OppositeTables tables = opposite_tables(ta, tb, ca, cb, n, half);
  const std::vector<int64_t>& first = tables.first;
  std::vector<int64_t>& last = tables.last;
  const std::vector<Term>& terms = tables.terms;
  const std::vector<std::vector<Move>>& moves = tables.moves;
  std::vector<double> W(2 * n2);
  Aligned acc(L * n2), r1(L * cb), r2(L * cb);
  const double* src[L];
  const double* dst[L];
  alignas(32) double sign[L], ones[L];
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
    for (size_t l0 = 0; l0 < m.size(); l0 += L) {
      const int32_t count = static_cast<int32_t>(std::min<size_t>(L, m.size() - l0));
      for (int32_t l = 0; l < L; ++l) {
        const Move& e = m[l0 + std::min(l, count - 1)];
        src[l] = c1t + int64_t{e.source} * cb;
        dst[l] = c2t + int64_t{e.target} * cb;
        sign[l] = l < count ? e.sign : 0.0;
        ones[l] = l < count ? 1.0 : 0.0;
      }
      if (!f.gather(r1.p, src, sign, cb)) continue;
      if (!f.gather(r2.p, dst, ones, cb)) continue;
      f.sums(acc.p, terms.data(), first.data(), last.data(), cb, W.data(), r1.p, r2.p);
    }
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

}  // namespace kelvane
