#include "correlation/ci/cas_sigma_strings.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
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

constexpr int32_t kLanes = 32;  // source strings gathered per opposite-spin block

inline int64_t pk(int64_t p, int64_t q) { return p >= q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p; }

// ---------------------------------------------------------------- forms

// One replacement seen from its target string: the source string, the
// index of its coefficient (the integral column p No + q of the beta
// operator E_pq that leads to the target, or the value of a one-spin
// operator) and its sign.
struct Into {
  int32_t source, w;
  double sign;
};

// out[0..32) = sum over the entries e of sign_e W[w_e] rows[source_e],
// rows of kLanes doubles, in entry order.
void rows_plain(double* out, const Into* e, const Into* end, const double* W, const double* rows) {
  double acc[kLanes] = {};
  for (; e != end; ++e) {
    const double f = e->sign * W[e->w];
    const double* r = rows + int64_t{e->source} * kLanes;
    for (int32_t l = 0; l < kLanes; ++l) acc[l] = std::fma(f, r[l], acc[l]);
  }
  std::memcpy(out, acc, sizeof acc);
}
[[gnu::target("avx2,fma")]] void rows_avx2(double* out, const Into* e, const Into* end, const double* W,
                                            const double* rows) {
  __m256d a0 = _mm256_setzero_pd(), a1 = a0, a2 = a0, a3 = a0, a4 = a0, a5 = a0, a6 = a0, a7 = a0;
  for (; e != end; ++e) {
    const __m256d f = _mm256_set1_pd(e->sign * W[e->w]);
    const double* r = rows + int64_t{e->source} * kLanes;
    a0 = _mm256_fmadd_pd(f, _mm256_load_pd(r), a0);
    a1 = _mm256_fmadd_pd(f, _mm256_load_pd(r + 4), a1);
    a2 = _mm256_fmadd_pd(f, _mm256_load_pd(r + 8), a2);
    a3 = _mm256_fmadd_pd(f, _mm256_load_pd(r + 12), a3);
    a4 = _mm256_fmadd_pd(f, _mm256_load_pd(r + 16), a4);
    a5 = _mm256_fmadd_pd(f, _mm256_load_pd(r + 20), a5);
    a6 = _mm256_fmadd_pd(f, _mm256_load_pd(r + 24), a6);
    a7 = _mm256_fmadd_pd(f, _mm256_load_pd(r + 28), a7);
  }
  _mm256_storeu_pd(out, a0);
  _mm256_storeu_pd(out + 4, a1);
  _mm256_storeu_pd(out + 8, a2);
  _mm256_storeu_pd(out + 12, a3);
  _mm256_storeu_pd(out + 16, a4);
  _mm256_storeu_pd(out + 20, a5);
  _mm256_storeu_pd(out + 24, a6);
  _mm256_storeu_pd(out + 28, a7);
}
[[gnu::target("avx512f")]] void rows_avx512(double* out, const Into* e, const Into* end, const double* W,
                                             const double* rows) {
  __m512d a0 = _mm512_setzero_pd(), a1 = a0, a2 = a0, a3 = a0;
  for (; e != end; ++e) {
    const __m512d f = _mm512_set1_pd(e->sign * W[e->w]);
    const double* r = rows + int64_t{e->source} * kLanes;
    a0 = _mm512_fmadd_pd(f, _mm512_load_pd(r), a0);
    a1 = _mm512_fmadd_pd(f, _mm512_load_pd(r + 8), a1);
    a2 = _mm512_fmadd_pd(f, _mm512_load_pd(r + 16), a2);
    a3 = _mm512_fmadd_pd(f, _mm512_load_pd(r + 24), a3);
  }
  _mm512_storeu_pd(out, a0);
  _mm512_storeu_pd(out + 8, a1);
  _mm512_storeu_pd(out + 16, a2);
  _mm512_storeu_pd(out + 24, a3);
}

struct Forms {
  void (*rows)(double*, const Into*, const Into*, const double*, const double*);
};
Forms forms_of(CasSigmaForm form) {
  switch (form) {
    case CasSigmaForm::kAvx512: return {rows_avx512};
    case CasSigmaForm::kAvx2: return {rows_avx2};
    default: return {rows_plain};
  }
}

// ---------------------------------------------------------------- tables

// The one-spin operator of a string set: for each source string, its target
// strings and the summed values of the single (h) and pair (antisymmetrised
// integral) replacements that lead there, in the order first reached.
struct SpinOperator {
  std::vector<int64_t> start;
  std::vector<int32_t> target;
  std::vector<double> value;
};

SpinOperator spin_operator(const StringTable& t, int64_t count, const double* h, const double* v) {
  SpinOperator op;
  op.start.reserve(count + 1);
  std::vector<double> sum(count, 0.0);
  std::vector<uint8_t> seen(count, 0);
  std::vector<int32_t> order;
  for (int64_t J = 0; J < count; ++J) {
    op.start.push_back(static_cast<int64_t>(op.target.size()));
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
      op.target.push_back(K);
      op.value.push_back(sum[K]);
      sum[K] = 0.0;
      seen[K] = 0;
    }
  }
  op.start.push_back(static_cast<int64_t>(op.target.size()));
  return op;
}

// The one-spin operator by target string: its source strings and the
// index of each value, sources ascending.
struct SpinInto {
  std::vector<int64_t> start;
  std::vector<Into> entries;
};
SpinInto by_target(const SpinOperator& op, int64_t count) {
  SpinInto t;
  t.start.assign(count + 1, 0);
  for (int32_t K : op.target) ++t.start[K + 1];
  for (int64_t K = 0; K < count; ++K) t.start[K + 1] += t.start[K];
  t.entries.resize(op.target.size());
  std::vector<int64_t> fill(t.start.begin(), t.start.end() - 1);
  for (int64_t J = 0; J < count; ++J)
    for (int64_t k = op.start[J]; k < op.start[J + 1]; ++k)
      t.entries[fill[op.target[k]]++] = {static_cast<int32_t>(J), static_cast<int32_t>(k), 1.0};
  return t;
}

// y rows (of `len` doubles, one per string) += the one-spin operator applied
// to the rows of x, 32 columns at a time: the columns of all source rows
// gathered into one block, each target row's block summed over its sources
// and added; targets K with K % nodes == node.
void apply_spin_operator(double* y, const double* x, const SpinOperator& op, int64_t count, int64_t len,
                         const Forms& f, int32_t node, int32_t nodes) {
  const SpinInto into = by_target(op, count);
  const size_t bytes = sizeof(double) * kLanes * static_cast<size_t>(count);
  double* rows = static_cast<double*>(std::aligned_alloc(64, bytes));
  alignas(64) double out[kLanes];
  for (int64_t c0 = 0; c0 < len; c0 += kLanes) {
    const int64_t w = std::min<int64_t>(kLanes, len - c0);
    for (int64_t J = 0; J < count; ++J) {
      double* r = rows + J * kLanes;
      const double* xr = x + J * len + c0;
      int64_t l = 0;
      for (; l < w; ++l) r[l] = xr[l];
      for (; l < kLanes; ++l) r[l] = 0.0;
    }
    for (int64_t K = node; K < count; K += nodes) {
      f.rows(out, into.entries.data() + into.start[K], into.entries.data() + into.start[K + 1], op.value.data(),
             rows);
      double* yr = y + K * len + c0;
      for (int64_t l = 0; l < w; ++l) yr[l] += out[l];
    }
  }
  std::free(rows);
}

// The opposite-spin terms onto yt from xt (both rows of cb doubles, one per
// alpha string): for every alpha operator E_{q p} (p removed, q inserted),
// blocks of 32 of its source strings are gathered for all beta strings, the
// beta replacements into each target beta string combined with (r s | p q),
// and the blocks added onto the rows of the target alpha strings.
void opposite_spins(double* yt, const double* xt, const StringTable& ta, const StringTable& tb, const double* v,
                    int64_t ca, int64_t cb, int64_t n, const Forms& f, int32_t node, int32_t nodes) {
  std::vector<int64_t> into_start(cb + 1);
  std::vector<Into> into;
  for (int64_t ib = 0; ib < cb; ++ib) {
    into_start[ib] = static_cast<int64_t>(into.size());
    for (const Single* e = tb.singles_of(ib); e != tb.singles_end(ib); ++e)
      into.push_back({e->rank, static_cast<int32_t>(e->p * n + e->q), static_cast<double>(e->sign)});
  }
  into_start[cb] = static_cast<int64_t>(into.size());
  struct Move {
    int32_t source, target;
    double sign;
  };
  std::vector<std::vector<Move>> moves(n * n);
  for (int64_t ja = 0; ja < ca; ++ja)
    for (const Single* e = ta.singles_of(ja); e != ta.singles_end(ja); ++e)
      moves[e->p * n + e->q].push_back({static_cast<int32_t>(ja), e->rank, static_cast<double>(e->sign)});
  std::vector<double> W(n * n);
  const size_t bytes = sizeof(double) * kLanes * static_cast<size_t>(cb);
  double* rows = static_cast<double*>(std::aligned_alloc(64, bytes));
  double* out = static_cast<double*>(std::aligned_alloc(64, bytes));
  for (int64_t op = node; op < n * n; op += nodes) {
    const std::vector<Move>& m = moves[op];
    if (m.empty()) continue;
    const int64_t pa = op / n, qa = op % n;
    for (int64_t p = 0; p < n; ++p)
      for (int64_t q = 0; q < n; ++q) W[p * n + q] = v[pk(pk(p, q), pk(pa, qa))];
    for (size_t l0 = 0; l0 < m.size(); l0 += kLanes) {
      const int32_t count = static_cast<int32_t>(std::min<size_t>(kLanes, m.size() - l0));
      std::memset(rows, 0, bytes);
      for (int32_t l = 0; l < count; ++l) {
        const double sign = m[l0 + l].sign;
        const double* xr = xt + int64_t{m[l0 + l].source} * cb;
        for (int64_t jb = 0; jb < cb; ++jb) rows[jb * kLanes + l] = sign * xr[jb];
      }
      for (int64_t ib = 0; ib < cb; ++ib)
        f.rows(out + ib * kLanes, into.data() + into_start[ib], into.data() + into_start[ib + 1], W.data(), rows);
      for (int32_t l = 0; l < count; ++l) {
        double* yr = yt + int64_t{m[l0 + l].target} * cb;
        for (int64_t ib = 0; ib < cb; ++ib) yr[ib] += out[ib * kLanes + l];
      }
    }
  }
  std::free(out);
  std::free(rows);
}

}  // namespace

CasSigmaForm dci_cas_sigma_strings_form() {
  __builtin_cpu_init();
  if (RT_CPU_SUPPORTS("avx512f")) return CasSigmaForm::kAvx512;
  if (RT_CPU_SUPPORTS("avx2") && RT_CPU_SUPPORTS("fma")) return CasSigmaForm::kAvx2;
  return CasSigmaForm::kPlain;
}

void dci_cas_sigma_strings(double* y, const double* x, const double* h, const double* v, int32_t na, int32_t nb,
                           int32_t no, CasSigmaForm form, int32_t node, int32_t nodes) {
  const Space sp(na, nb, no);
  const int64_t ca = sp.ca, cb = sp.cb, g = sp.g, n = no;
  const Forms f = forms_of(form);
  // Negligible coefficients (and NaNs) count as zero.
  std::vector<double> xs(g);
  for (int64_t I = 0; I < g; ++I) xs[I] = std::fabs(x[I]) > 1e-15 ? x[I] : 0.0;
  const StringTable ta(sp, na, ca), tb(sp, nb, cb);

  // Beta strings: rows of the alpha index.
  const SpinOperator fb = spin_operator(tb, cb, h, v);
  apply_spin_operator(y, xs.data(), fb, cb, ca, f, node, nodes);

  // Alpha strings and the opposite-spin terms work on the transposed
  // vectors (rows of the beta index, one per alpha string).
  std::vector<double> xt(g), yt(g, 0.0);
  for (int64_t ib = 0; ib < cb; ++ib)
    for (int64_t ia = 0; ia < ca; ++ia) xt[ia * cb + ib] = xs[ib * ca + ia];
  {
    const SpinOperator fa = spin_operator(ta, ca, h, v);
    apply_spin_operator(yt.data(), xt.data(), fa, ca, cb, f, node, nodes);
  }
  if (na >= 1 && nb >= 1) opposite_spins(yt.data(), xt.data(), ta, tb, v, ca, cb, n, f, node, nodes);
  for (int64_t ib = 0; ib < cb; ++ib)
    for (int64_t ia = 0; ia < ca; ++ia) y[ib * ca + ia] += yt[ia * cb + ib];
}

}  // namespace kelvane
