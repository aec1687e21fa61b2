#include "correlation/ci/cas_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <immintrin.h>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "correlation/ci/cas_sigma_strings.h"
#include "correlation/ci/cas_walk.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using cas_walk::Space;

inline int64_t pk(int64_t p, int64_t q) { return p > q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p; }

// The master's array, or a pool copy on the other nodes (zeroed when asked).
double* node_array(double* master_array, int64_t n, bool zero) {
  double* a = run_state.master ? master_array : mem_take(n);
  if (zero) std::memset(a, 0, sizeof(double) * n);
  return a;
}
void broadcast(const double* a, int64_t n) {
  if (run_state.nodes > 1) msg_transfer(const_cast<double*>(a), static_cast<int32_t>(n), 2, 0, 'b');
}
void sum_onto_master(double* a, int64_t n) {
  if (run_state.nodes > 1) msg_transfer(a, static_cast<int32_t>(n), 2, 0, '+');
}

// Divides every packed density element by the number of index orderings
// that it stands for.
void scale_packed_densities(double* d1, double* d2, int32_t no) {
  for (int32_t p = 0; p < no; ++p)
    for (int32_t q = 0; q < p; ++q) d1[pk(p, q)] *= 0.5;
  for (int32_t p = 0; p < no; ++p)
    for (int32_t q = 0; q <= p; ++q)
      for (int32_t r = 0; r < no; ++r)
        for (int32_t s = 0; s <= r; ++s) {
          const int64_t a = pk(p, q), b = pk(r, s);
          if (b > a) continue;
          double& x = d2[pk(a, b)];
          if (p != q) x *= 0.5;
          if (r != s) x *= 0.5;
          if (a != b) x *= 0.5;
        }
}

// Packed indices pk(p, q) and pk(a, b) of pairs, computed or looked up.
struct DirectIndex {
  int64_t one(int64_t p, int64_t q) const { return pk(p, q); }
  int64_t two(int64_t a, int64_t b) const { return pk(a, b); }
};
struct TableIndex {
  std::vector<int32_t> t1, t2;
  int64_t no, l;
  explicit TableIndex(int32_t n) : no(n), l(int64_t{n} * (n + 1) / 2) {
    t1.resize(no * no);
    t2.resize(l * l);
    for (int64_t p = 0; p < no; ++p)
      for (int64_t q = 0; q < no; ++q) t1[p * no + q] = static_cast<int32_t>(pk(p, q));
    for (int64_t a = 0; a < l; ++a)
      for (int64_t b = 0; b < l; ++b) t2[a * l + b] = static_cast<int32_t>(pk(a, b));
  }
  int64_t one(int64_t p, int64_t q) const { return t1[p * no + q]; }
  int64_t two(int64_t a, int64_t b) const { return t2[a * l + b]; }
};
template <class Index>
Index make_index(int32_t no) {
  if constexpr (std::is_same_v<Index, TableIndex>)
    return TableIndex(no);
  else
    return DirectIndex{};
}

// Scatters the replacements of a density into packed D1 and D2 with weight w.
template <class Index = DirectIndex>
struct DensityAccumulator {
  double* d1;
  double* d2;
  Index ix;
  void add_single(double w, int32_t p, int32_t q) { d1[ix.one(p, q)] += w; }
  void add_pair(double w, int32_t p, int32_t q, int32_t r, int32_t s) {
    d2[ix.two(ix.one(r, p), ix.one(s, q))] += w;
    d2[ix.two(ix.one(r, q), ix.one(s, p))] -= w;
  }
  void add_opposite(double w, int32_t pa, int32_t r, int32_t pb, int32_t s) {
    d2[ix.two(ix.one(r, pa), ix.one(s, pb))] += w;
  }
};

// The replacements of every string of one spin with their integral factors,
// tabled once per sigma call: the same visits, signs and products as the
// replacement walk, without regenerating them for every determinant.
struct SpinTable {
  struct Single {
    int32_t rank, offset;  // offset: into A of the opposite-spin coupling
    double h, sign;        // signed one-electron factor; the sign
  };
  struct Pair {
    int32_t rank;
    double value;  // signed antisymmetrised integral
  };
  // Alpha singles for the opposite-spin couplings: the offset into the
  // signed integrals [A | -A] (in the second half for a negative sign).
  struct Cross {
    int32_t rank, offset;
  };
  std::vector<Single> singles;
  std::vector<Pair> pairs;
  std::vector<Cross> cross;
  std::vector<int64_t> single_start, pair_start;
};

int64_t table_bytes(int64_t strings, int32_t n, int32_t no) {
  const int64_t singles = int64_t{n} * (no - n + 1);
  const int64_t pairs = n >= 2 ? dci_binomial(n, 2) * dci_binomial(no - n + 2, 2) : 0;
  return strings * (singles * int64_t{sizeof(SpinTable::Single) + sizeof(SpinTable::Cross)} +
                    pairs * int64_t{sizeof(SpinTable::Pair)});
}

// The replacements of the strings of n electrons in no orbitals, kept for
// the last two string sets asked for (the alpha and beta strings of one
// active space, asked for by every sigma vector of a CI solve).
const cas_walk::StringTable& kept_string_table(const Space& sp, int32_t n, int64_t strings) {
  struct Kept {
    int32_t n = -1, no = -1;
    std::unique_ptr<cas_walk::StringTable> table;
  };
  static Kept kept[2];
  static int32_t last = 0;
  for (Kept& k : kept)
    if (k.n == n && k.no == sp.no) return *k.table;
  last = 1 - last;
  kept[last].table = std::make_unique<cas_walk::StringTable>(sp, n, strings);
  kept[last].n = n;
  kept[last].no = sp.no;
  return *kept[last].table;
}

// beta: offsets p n^3 + q n of the beta replacement p -> q, else p n^2 + q.
void build_spin_table(SpinTable& t, const Space& sp, int32_t n, int64_t strings, bool beta, const double* H,
                      const double* B) {
  const int64_t no = sp.no;
  const cas_walk::StringTable& st = kept_string_table(sp, n, strings);
  t.singles.reserve(st.singles.size());
  t.pairs.reserve(st.pairs.size());
  if (!beta) t.cross.reserve(st.singles.size());
  for (int64_t k = 0; k < strings; ++k) {
    t.single_start.push_back(static_cast<int64_t>(t.singles.size()));
    t.pair_start.push_back(static_cast<int64_t>(t.pairs.size()));
    for (const cas_walk::Single *e = st.singles_of(k), *end = st.singles_end(k); e != end; ++e) {
      const int64_t offset = beta ? (e->p * no * no * no + e->q * no) : (e->p * no * no + e->q);
      t.singles.push_back({e->rank, static_cast<int32_t>(offset), e->sign * H[e->q * no + e->p], double(e->sign)});
      if (!beta) t.cross.push_back({e->rank, static_cast<int32_t>(offset + (e->sign < 0 ? no * no * no * no : 0))});
    }
    for (const cas_walk::Pair *e = st.pairs_of(k), *end = st.pairs_end(k); e != end; ++e)
      t.pairs.push_back({e->rank, e->sign * B[((e->q * no + e->p) * no + e->s) * no + e->r]});
  }
  t.single_start.push_back(static_cast<int64_t>(t.singles.size()));
  t.pair_start.push_back(static_cast<int64_t>(t.pairs.size()));
}

// For each alpha string, the alpha single replacements that lead to it:
// entries (source string, weight index), by source and in walk order within
// one source; the replacements of the string itself (source = target) from
// entry `own` of its run. Weight index w stands for the cross offset
// `cross_of[w]` (w = p No + q, plus No^2 for a negative sign).
struct AlphaInto {
  struct Entry {
    int32_t source, w;
  };
  std::vector<Entry> entries;
  std::vector<int32_t> start, own, cross_of;
  int64_t no = 0;
};

void build_alpha_into(AlphaInto& t, const SpinTable& ta, int64_t ca, int64_t no) {
  const int64_t n2 = no * no, n4 = n2 * n2;
  t.no = no;
  t.start.assign(ca + 1, 0);
  for (const SpinTable::Cross& e : ta.cross) ++t.start[e.rank + 1];
  for (int64_t k = 0; k < ca; ++k) t.start[k + 1] += t.start[k];
  std::vector<int32_t> at(t.start.begin(), t.start.end() - 1);
  t.entries.resize(ta.cross.size());
  t.own.assign(ca, -1);
  for (int64_t ia = 0; ia < ca; ++ia)
    for (int64_t k = ta.single_start[ia]; k < ta.single_start[ia + 1]; ++k) {
      const SpinTable::Cross& e = ta.cross[k];
      const int64_t neg = e.offset >= n4 ? 1 : 0, r = e.offset - neg * n4;
      const int32_t pos = at[e.rank]++;
      if (ia == e.rank && t.own[ia] < 0) t.own[ia] = pos - t.start[ia];
      t.entries[pos] = {static_cast<int32_t>(ia), static_cast<int32_t>(r / n2 * no + r % n2 + neg * n2)};
    }
  t.cross_of.resize(2 * n2);
  for (int64_t w = 0; w < 2 * n2; ++w) {
    const int64_t neg = w >= n2 ? 1 : 0, r = w - neg * n2;
    t.cross_of[w] = static_cast<int32_t>(r / no * n2 + r % no + neg * n4);
  }
}

// Four rows of the opposite-spin couplings of one beta string: target beta
// strings (rows of y), signs, one-electron factors and the beta pair
// replacements into each row; W[4 w + k] the signed integral of weight
// index w for row k. Unused lanes have zero weights and a scratch row.
struct RowGroup {
  double* row[4];
  double sign[4], h[4];
  const SpinTable::Pair* const* pairs[4];
  int32_t pair_count[4];
  const double* W;
};

// Adds the terms of entries [from, to) of a target's run to the four lanes.
inline void add_into_lanes(double* acc, const AlphaInto::Entry* e, const AlphaInto::Entry* end,
                           const RowGroup& g, const double* c, const uint8_t* keep) {
  for (; e != end; ++e) {
    if (!keep[e->source]) continue;
    const double cv = c[e->source];
    const double* w = g.W + 4 * e->w;
    for (int k = 0; k < 4; ++k) acc[k] += w[k] * (g.sign[k] * cv);
  }
}
// The terms of source ja itself that precede its own replacements: the
// beta single and the beta pair replacements into each row.
inline void add_beta_terms(double* acc, const RowGroup& g, double cj) {
  for (int k = 0; k < 4; ++k) {
    acc[k] += g.h[k] * cj;
    for (int32_t m = 0; m < g.pair_count[k]; ++m) acc[k] += g.pairs[k][m]->value * cj;
  }
}

// One group of four rows over every target alpha string: each element's
// terms in the walk's order (sources ascending; at its own source the beta
// replacements, then the opposite-spin ones).
void group_rows(const RowGroup& g, const AlphaInto& into, int64_t ca, const double* c, const uint8_t* keep) {
  for (int64_t ja = 0; ja < ca; ++ja) {
    const AlphaInto::Entry* e = into.entries.data() + into.start[ja];
    const AlphaInto::Entry* mid = e + into.own[ja];
    const AlphaInto::Entry* end = into.entries.data() + into.start[ja + 1];
    double acc[4];
    for (int k = 0; k < 4; ++k) acc[k] = g.row[k][ja];
    add_into_lanes(acc, e, mid, g, c, keep);
    if (keep[ja]) add_beta_terms(acc, g, c[ja]);
    add_into_lanes(acc, mid, end, g, c, keep);
    for (int k = 0; k < 4; ++k) g.row[k][ja] = acc[k];
  }
}
// The lanes of element ja of the four rows, and back.
[[gnu::target("avx2")]] inline __m256d load_rows_avx2(const RowGroup& g, int64_t ja) {
  return _mm256_set_pd(g.row[3][ja], g.row[2][ja], g.row[1][ja], g.row[0][ja]);
}
[[gnu::target("avx2")]] inline void store_rows_avx2(const RowGroup& g, int64_t ja, __m256d a) {
  alignas(32) double acc[4];
  _mm256_store_pd(acc, a);
  for (int k = 0; k < 4; ++k) g.row[k][ja] = acc[k];
}

// One term of an entry, or -0 for a source not kept (x + -0 is x for every
// x, -0 and NaN included, as skipping the term).
[[gnu::target("avx2")]] inline __m256d entry_term_avx2(const AlphaInto::Entry* e, const double* W, __m256d sign,
                                                       const double* c, const int64_t* kept) {
  const __m256d t =
      _mm256_mul_pd(_mm256_loadu_pd(W + 4 * e->w), _mm256_mul_pd(sign, _mm256_set1_pd(c[e->source])));
  return _mm256_blendv_pd(_mm256_set1_pd(-0.0), t, _mm256_castsi256_pd(_mm256_set1_epi64x(kept[e->source])));
}

// The terms of entries [e, end) of a target's run onto the lanes a.
[[gnu::target("avx2")]] inline __m256d add_into_run_avx2(__m256d a, const AlphaInto::Entry* e,
                                                         const AlphaInto::Entry* end, const double* W, __m256d sign,
                                                         const double* c, const int64_t* kept) {
  for (; e != end; ++e) a = _mm256_add_pd(a, entry_term_avx2(e, W, sign, c, kept));
  return a;
}

// Two targets' runs side by side (two independent chains of additions).
[[gnu::target("avx2")]] inline void add_into_two_avx2(__m256d& a0, const AlphaInto::Entry* e0,
                                                      const AlphaInto::Entry* end0, __m256d& a1,
                                                      const AlphaInto::Entry* e1, const AlphaInto::Entry* end1,
                                                      const double* W, __m256d sign, const double* c,
                                                      const int64_t* kept) {
  for (; e0 != end0 && e1 != end1; ++e0, ++e1) {
    a0 = _mm256_add_pd(a0, entry_term_avx2(e0, W, sign, c, kept));
    a1 = _mm256_add_pd(a1, entry_term_avx2(e1, W, sign, c, kept));
  }
  a0 = add_into_run_avx2(a0, e0, end0, W, sign, c, kept);
  a1 = add_into_run_avx2(a1, e1, end1, W, sign, c, kept);
}

// add_beta_terms of source ja (when kept) onto the lanes a.
[[gnu::target("avx2")]] inline __m256d beta_terms_avx2(__m256d a, const RowGroup& g, int64_t ja, const double* c,
                                                       const uint8_t* keep) {
  if (!keep[ja]) return a;
  alignas(32) double acc[4];
  _mm256_store_pd(acc, a);
  add_beta_terms(acc, g, c[ja]);
  return _mm256_load_pd(acc);
}

// group_rows two targets at a time; kept[s]: all bits set when source s is
// kept, else none.
[[gnu::target("avx2")]] void group_rows_avx2(const RowGroup& g, const AlphaInto& into, int64_t ca, const double* c,
                                             const uint8_t* keep, const int64_t* kept) {
  const __m256d sign = _mm256_loadu_pd(g.sign);
  const AlphaInto::Entry* entries = into.entries.data();
  int64_t ja = 0;
  for (; ja + 2 <= ca; ja += 2) {
    const AlphaInto::Entry *e0 = entries + into.start[ja], *e1 = entries + into.start[ja + 1];
    const AlphaInto::Entry *mid0 = e0 + into.own[ja], *mid1 = e1 + into.own[ja + 1];
    const AlphaInto::Entry *end0 = entries + into.start[ja + 1], *end1 = entries + into.start[ja + 2];
    __m256d a0 = load_rows_avx2(g, ja), a1 = load_rows_avx2(g, ja + 1);
    add_into_two_avx2(a0, e0, mid0, a1, e1, mid1, g.W, sign, c, kept);
    a0 = beta_terms_avx2(a0, g, ja, c, keep);
    a1 = beta_terms_avx2(a1, g, ja + 1, c, keep);
    add_into_two_avx2(a0, mid0, end0, a1, mid1, end1, g.W, sign, c, kept);
    store_rows_avx2(g, ja, a0);
    store_rows_avx2(g, ja + 1, a1);
  }
  for (; ja < ca; ++ja) {
    const AlphaInto::Entry* e = entries + into.start[ja];
    const AlphaInto::Entry* mid = e + into.own[ja];
    const AlphaInto::Entry* end = entries + into.start[ja + 1];
    __m256d a = add_into_run_avx2(load_rows_avx2(g, ja), e, mid, g.W, sign, c, kept);
    a = beta_terms_avx2(a, g, ja, c, keep);
    store_rows_avx2(g, ja, add_into_run_avx2(a, mid, end, g.W, sign, c, kept));
  }
}

// The replacements of the sources of one beta string's own row (beta
// string unchanged), source by source in the walk's order.
void own_row_scattered(double* y_row, const double* c, const uint8_t* keep, const SpinTable& ta,
                       const std::vector<const SpinTable::Single*>& own_singles,
                       const std::vector<const SpinTable::Pair*>& own_pairs, const double* signed_a, int64_t ca) {
  for (int64_t ia = 0; ia < ca; ++ia) {
    if (!keep[ia]) continue;
    const double cc = c[ia];
    const SpinTable::Cross* xa = ta.cross.data() + ta.single_start[ia];
    const SpinTable::Cross* xa_end = ta.cross.data() + ta.single_start[ia + 1];
    const SpinTable::Single* sa = ta.singles.data() + ta.single_start[ia];
    const SpinTable::Single* sa_end = ta.singles.data() + ta.single_start[ia + 1];
    for (const SpinTable::Single* e = sa; e != sa_end; ++e) y_row[e->rank] += e->h * cc;
    for (const SpinTable::Single* e : own_singles) y_row[ia] += e->h * cc;
    for (const SpinTable::Pair* e = ta.pairs.data() + ta.pair_start[ia], *end = ta.pairs.data() + ta.pair_start[ia + 1];
         e != end; ++e)
      y_row[e->rank] += e->value * cc;
    for (const SpinTable::Pair* e : own_pairs) y_row[ia] += e->value * cc;
    for (const SpinTable::Single* eb : own_singles) {
      const double* At = signed_a + eb->offset;
      const double f = eb->sign * cc;
      for (const SpinTable::Cross* e = xa; e != xa_end; ++e) y_row[e->rank] += At[e->offset] * f;
    }
  }
}

// The own row's terms grouped by target alpha string, each target's terms in
// the order the scatter above adds them (sources ascending; within one
// source its alpha singles, its beta singles, its alpha pairs, its beta
// pairs, then the opposite-spin terms beta single by beta single). An entry
// is source << 32 | k, the term coef[k] c[source], with coef laid out as
//   [alpha single factors | alpha pair values | nb rows of the signed
//    integrals by weight index | beta own single factors | beta own pairs]
// (the last three refilled for every beta string). Kept for the last active
// space asked for.
struct OwnRowGather {
  int32_t na = -1, nb = -1, no = -1;
  int64_t alpha_pairs = 0, cross = 0, beta_singles = 0, beta_pairs = 0, size = 0;
  std::vector<int64_t> start, entries;
};

// False when there would be more than 2^23 entries.
bool build_own_row_gather(OwnRowGather& t, const SpinTable& ta, const AlphaInto& into, int32_t na, int32_t nb,
                          int32_t no, int64_t ca) {
  const int64_t n2 = int64_t{no} * no, n4 = n2 * n2, nw = static_cast<int64_t>(into.cross_of.size());
  const int64_t own_pairs = nb >= 2 ? int64_t{nb} * (nb - 1) / 2 : 0;
  t.alpha_pairs = static_cast<int64_t>(ta.singles.size());
  t.cross = t.alpha_pairs + static_cast<int64_t>(ta.pairs.size());
  t.beta_singles = t.cross + nb * nw;
  t.beta_pairs = t.beta_singles + nb;
  t.size = t.beta_pairs + own_pairs;
  auto weight = [&](int64_t offset) {
    const int64_t neg = offset >= n4 ? 1 : 0, r = offset - neg * n4;
    return r / n2 * no + r % n2 + neg * n2;
  };
  // Two passes: count each target's terms, then put them in place.
  t.start.assign(ca + 1, 0);
  std::vector<int64_t> at;
  for (int pass = 0; pass < 2; ++pass) {
    auto put = [&](int64_t target, int64_t source, int64_t k) {
      if (pass == 0)
        ++t.start[target + 1];
      else
        t.entries[at[target]++] = source << 32 | k;
    };
    for (int64_t ia = 0; ia < ca; ++ia) {
      const int64_t s0 = ta.single_start[ia], s1 = ta.single_start[ia + 1];
      for (int64_t k = s0; k < s1; ++k) put(ta.singles[k].rank, ia, k);
      for (int64_t m = 0; m < nb; ++m) put(ia, ia, t.beta_singles + m);
      for (int64_t k = ta.pair_start[ia]; k < ta.pair_start[ia + 1]; ++k) put(ta.pairs[k].rank, ia, t.alpha_pairs + k);
      for (int64_t m = 0; m < own_pairs; ++m) put(ia, ia, t.beta_pairs + m);
      for (int64_t m = 0; m < nb; ++m)
        for (int64_t k = s0; k < s1; ++k) put(ta.cross[k].rank, ia, t.cross + m * nw + weight(ta.cross[k].offset));
    }
    if (pass == 0) {
      for (int64_t k = 0; k < ca; ++k) t.start[k + 1] += t.start[k];
      if (t.start[ca] > (int64_t{1} << 23)) {
        t.start.clear();
        return false;
      }
      t.entries.resize(t.start[ca]);
      at.assign(t.start.begin(), t.start.end() - 1);
    }
  }
  t.na = na;
  t.nb = nb;
  t.no = no;
  return true;
}

// The term coef[k] c[source] of an entry, or -0 for a source not kept
// (sources[s] is c[s] when kept, else a NaN; a kept c is never one). x + -0
// is x for every x, -0 and NaN included, as skipping the term.
inline double own_term(int64_t e, const double* coef, const double* sources) {
  const double v = sources[e >> 32];
  return v == v ? coef[e & 0xffffffff] * v : -0.0;
}

// The own row by target, each target's sum in a register, four targets side
// by side (four independent chains of additions).
void own_row_gathered(const OwnRowGather& t, double* y_row, const double* c, const uint8_t* keep,
                      const SpinTable& ta, const std::vector<const SpinTable::Single*>& own_singles,
                      const std::vector<const SpinTable::Pair*>& own_pairs, const double* signed_a,
                      const AlphaInto& into, int64_t ca, std::vector<double>& sources, std::vector<double>& coef) {
  bool unit_signs = true;
  for (const SpinTable::Single* eb : own_singles) unit_signs = unit_signs && eb->sign == 1.0;
  if (static_cast<int64_t>(own_singles.size()) != t.nb ||
      static_cast<int64_t>(own_pairs.size()) != t.size - t.beta_pairs || !unit_signs)
    run_fatal_stop_printf("\n The replacements of a beta string into itself are not the expected %d singles.\n",
                          t.nb);
  for (int64_t ia = 0; ia < ca; ++ia) sources[ia] = keep[ia] ? c[ia] : std::nan("");
  const int64_t nw = static_cast<int64_t>(into.cross_of.size());
  for (int64_t m = 0; m < t.nb; ++m) {
    // The own beta singles p -> p have sign +1: At x (1 c) is At x c.
    const double* At = signed_a + own_singles[m]->offset;
    double* w = coef.data() + t.cross + m * nw;
    for (int64_t k = 0; k < nw; ++k) w[k] = At[into.cross_of[k]];
    coef[t.beta_singles + m] = own_singles[m]->h;
  }
  for (size_t m = 0; m < own_pairs.size(); ++m) coef[t.beta_pairs + m] = own_pairs[m]->value;
  const int64_t* start = t.start.data();
  const int64_t* e = t.entries.data();
  const double* cf = coef.data();
  const double* src = sources.data();
  int64_t ja = 0;
  for (; ja + 4 <= ca; ja += 4) {
    const int64_t v0 = start[ja], v1 = start[ja + 1], v2 = start[ja + 2], v3 = start[ja + 3], e3 = start[ja + 4];
    const int64_t common = std::min(std::min(v1 - v0, v2 - v1), std::min(v3 - v2, e3 - v3));
    double x0 = y_row[ja], x1 = y_row[ja + 1], x2 = y_row[ja + 2], x3 = y_row[ja + 3];
    for (int64_t m = 0; m < common; ++m) {
      x0 += own_term(e[v0 + m], cf, src);
      x1 += own_term(e[v1 + m], cf, src);
      x2 += own_term(e[v2 + m], cf, src);
      x3 += own_term(e[v3 + m], cf, src);
    }
    for (int64_t u = v0 + common; u < v1; ++u) x0 += own_term(e[u], cf, src);
    for (int64_t u = v1 + common; u < v2; ++u) x1 += own_term(e[u], cf, src);
    for (int64_t u = v2 + common; u < v3; ++u) x2 += own_term(e[u], cf, src);
    for (int64_t u = v3 + common; u < e3; ++u) x3 += own_term(e[u], cf, src);
    y_row[ja] = x0;
    y_row[ja + 1] = x1;
    y_row[ja + 2] = x2;
    y_row[ja + 3] = x3;
  }
  for (; ja < ca; ++ja) {
    double x = y_row[ja];
    for (int64_t u = start[ja]; u < start[ja + 1]; ++u) x += own_term(e[u], cf, src);
    y_row[ja] = x;
  }
}

// yt[ia] += v c[ia] over the kept sources ia < n, adding -0 for the others
// (x + -0 is x for every x, as skipping the term).
void add_kept_sources(double* __restrict yt, const double* __restrict c, const uint8_t* __restrict keep, double v,
                      int64_t n) {
  for (int64_t ia = 0; ia < n; ++ia) yt[ia] += keep[ia] ? v * c[ia] : -0.0;
}

// The sigma loop of one beta string ib by target rows: its own row in the
// walk's order source by source; the rows reached by beta pair
// replacements alone; the rows reached by a beta single replacement four at
// a time, element by element. Every element of y gets the walk's terms in
// the walk's order.
void sigma_rows_of_string(int64_t ib, double* y, const double* x, const SpinTable& ta, const SpinTable& tb,
                          const AlphaInto& into, const double* signed_a, int64_t ca, int64_t cb, bool avx2,
                          std::vector<uint8_t>& keep, std::vector<int64_t>& kept, std::vector<int32_t>& single_of,
                          std::vector<double>& W, std::vector<double>& scratch, const OwnRowGather* gather,
                          std::vector<double>& sources, std::vector<double>& coef) {
  const int32_t nodes = run_state.nodes, node = run_state.node;
  const SpinTable::Single* sb = tb.singles.data() + tb.single_start[ib];
  const SpinTable::Single* sb_end = tb.singles.data() + tb.single_start[ib + 1];
  const SpinTable::Pair* pb = tb.pairs.data() + tb.pair_start[ib];
  const SpinTable::Pair* pb_end = tb.pairs.data() + tb.pair_start[ib + 1];
  double* y_row = y + ib * ca;
  const double* c = x + ib * ca;
  for (int64_t ia = 0; ia < ca; ++ia) {
    keep[ia] = (ib * ca + ia) % nodes == node && std::fabs(c[ia]) > 1e-15;
    kept[ia] = -static_cast<int64_t>(keep[ia]);
  }
  // The replacements into this string's own row, and the single ones into
  // other rows (by target).
  std::vector<const SpinTable::Single*> own_singles, other_singles;
  std::vector<const SpinTable::Pair*> own_pairs;
  for (const SpinTable::Single* e = sb; e != sb_end; ++e) {
    if (e->rank == ib) {
      own_singles.push_back(e);
    } else {
      single_of[e->rank] = static_cast<int32_t>(other_singles.size());
      other_singles.push_back(e);
    }
  }
  std::vector<std::vector<const SpinTable::Pair*>> pairs_into(other_singles.size());
  for (const SpinTable::Pair* e = pb; e != pb_end; ++e) {
    if (e->rank == ib)
      own_pairs.push_back(e);
    else if (single_of[e->rank] >= 0)
      pairs_into[single_of[e->rank]].push_back(e);
  }
  // Own row.
  if (gather)
    own_row_gathered(*gather, y_row, c, keep.data(), ta, own_singles, own_pairs, signed_a, into, ca, sources, coef);
  else
    own_row_scattered(y_row, c, keep.data(), ta, own_singles, own_pairs, signed_a, ca);
  // Rows reached by beta pair replacements alone.
  for (const SpinTable::Pair* e = pb; e != pb_end; ++e) {
    if (e->rank == ib || single_of[e->rank] >= 0) continue;
    add_kept_sources(y + e->rank * ca, c, keep.data(), e->value, ca);
  }
  // Rows reached by a beta single replacement, four at a time.
  const int64_t nw = static_cast<int64_t>(into.cross_of.size());
  for (size_t g0 = 0; g0 < other_singles.size(); g0 += 4) {
    RowGroup g{};
    for (int k = 0; k < 4; ++k) {
      const size_t m = g0 + k;
      if (m < other_singles.size()) {
        const SpinTable::Single* eb = other_singles[m];
        g.row[k] = y + eb->rank * ca;
        g.sign[k] = eb->sign;
        g.h[k] = eb->h;
        g.pairs[k] = pairs_into[m].data();
        g.pair_count[k] = static_cast<int32_t>(pairs_into[m].size());
        const double* At = signed_a + eb->offset;
        // Weight index w = p No + q stands for At[p No^2 + q], and w + No^2
        // for its negative (the second half of the signed integrals).
        double* Wk = W.data() + k;
        double* Wn = Wk + 4 * nw / 2;
        const int64_t no = into.no;
        for (int64_t p = 0, w = 0; p < no; ++p)
          for (int64_t q = 0; q < no; ++q, ++w) {
            const double a = At[p * no * no + q];
            Wk[4 * w] = a;
            Wn[4 * w] = -a;
          }
      } else {
        g.row[k] = scratch.data();
        g.sign[k] = 0.0;
        g.h[k] = 0.0;
        g.pairs[k] = nullptr;
        g.pair_count[k] = 0;
        for (int64_t w = 0; w < nw; ++w) W[4 * w + k] = 0.0;
      }
    }
    g.W = W.data();
    if (avx2)
      group_rows_avx2(g, into, ca, c, keep.data(), kept.data());
    else
      group_rows(g, into, ca, c, keep.data());
  }
  for (const SpinTable::Single* e : other_singles) single_of[e->rank] = -1;
  (void)cb;
}

// How the sigma walk runs: source by source, by target rows of each beta
// string with each own row scattered source by source, or with each own
// row gathered by target (all bit for bit the same).
// kStrings: the string-replacement scheme of the default arithmetic
// (cas_sigma_strings.h); the others the reference forms, bit for bit alike.
enum class SigmaForm { kWalk, kRowsScattered, kRowsGathered, kStrings };

// The sigma walk on tabled replacements; false (nothing done) when the
// tables would take more than 512 MB.
bool sigma_tabled(const Space& sp, double* y, const double* x, const double* H, const double* A, const double* B,
                  SigmaForm form) {
  if (table_bytes(sp.ca, sp.na, sp.no) + table_bytes(sp.cb, sp.nb, sp.no) > (int64_t{512} << 20)) return false;
  SpinTable ta, tb;
  build_spin_table(ta, sp, sp.na, sp.ca, false, H, B);
  build_spin_table(tb, sp, sp.nb, sp.cb, true, H, B);
  const int64_t ca = sp.ca, n4 = int64_t{sp.no} * sp.no * sp.no * sp.no;
  const bool opposite = sp.na >= 1 && sp.nb >= 1;
  double* signed_a = mem_take(2 * n4);
  for (int64_t i = 0; i < n4; ++i) {
    signed_a[i] = A[i];
    signed_a[n4 + i] = -A[i];
  }
  if (form != SigmaForm::kWalk && opposite) {
    AlphaInto into;
    build_alpha_into(into, ta, ca, sp.no);
    static OwnRowGather kept_gather;
    const OwnRowGather* gather = nullptr;
    if (form == SigmaForm::kRowsGathered) {
      if (kept_gather.na != sp.na || kept_gather.nb != sp.nb || kept_gather.no != sp.no) {
        kept_gather = OwnRowGather{};
        if (!build_own_row_gather(kept_gather, ta, into, sp.na, sp.nb, sp.no, ca)) kept_gather = OwnRowGather{};
      }
      if (kept_gather.no == sp.no) gather = &kept_gather;
    }
    std::vector<double> sources, coef;
    if (gather) {
      sources.resize(ca);
      coef.resize(gather->size);
      for (size_t k = 0; k < ta.singles.size(); ++k) coef[k] = ta.singles[k].h;
      for (size_t k = 0; k < ta.pairs.size(); ++k) coef[gather->alpha_pairs + k] = ta.pairs[k].value;
    }
    std::vector<uint8_t> keep(ca);
    std::vector<int64_t> kept(ca);
    std::vector<int32_t> single_of(sp.cb, -1);
    std::vector<double> W(4 * into.cross_of.size()), scratch(ca);
    __builtin_cpu_init();
    const bool avx2 = RT_CPU_SUPPORTS("avx2");
    for (int64_t ib = 0; ib < sp.cb; ++ib)
      sigma_rows_of_string(ib, y, x, ta, tb, into, signed_a, ca, sp.cb, avx2, keep, kept, single_of, W, scratch, gather,
                           sources, coef);
    mem_release(signed_a);
    return true;
  }
  const int32_t nodes = run_state.nodes, node = run_state.node;
  int64_t I = 0;
  for (int64_t ib = 0; ib < sp.cb; ++ib) {
    const SpinTable::Single* sb = tb.singles.data() + tb.single_start[ib];
    const SpinTable::Single* sb_end = tb.singles.data() + tb.single_start[ib + 1];
    const SpinTable::Pair* pb = tb.pairs.data() + tb.pair_start[ib];
    const SpinTable::Pair* pb_end = tb.pairs.data() + tb.pair_start[ib + 1];
    double* y_row = y + ib * ca;
    for (int64_t ia = 0; ia < ca; ++ia, ++I) {
      const double c = x[I];
      if (I % nodes != node || !(std::fabs(c) > 1e-15)) continue;
      const SpinTable::Cross* xa = ta.cross.data() + ta.single_start[ia];
      const SpinTable::Cross* xa_end = ta.cross.data() + ta.single_start[ia + 1];
      const SpinTable::Single* sa = ta.singles.data() + ta.single_start[ia];
      const SpinTable::Single* sa_end = ta.singles.data() + ta.single_start[ia + 1];
      for (const SpinTable::Single* e = sa; e != sa_end; ++e) y_row[e->rank] += e->h * c;
      for (const SpinTable::Single* e = sb; e != sb_end; ++e) y[e->rank * ca + ia] += e->h * c;
      for (const SpinTable::Pair* e = ta.pairs.data() + ta.pair_start[ia], *end = ta.pairs.data() + ta.pair_start[ia + 1];
           e != end; ++e)
        y_row[e->rank] += e->value * c;
      for (const SpinTable::Pair* e = pb; e != pb_end; ++e) y[e->rank * ca + ia] += e->value * c;
      if (!opposite) continue;
      for (const SpinTable::Single* eb = sb; eb != sb_end; ++eb) {
        double* yt = y + eb->rank * ca;
        const double* At = signed_a + eb->offset;
        const double f = eb->sign * c;
        for (const SpinTable::Cross* e = xa; e != xa_end; ++e) yt[e->rank] += At[e->offset] * f;
      }
    }
  }
  mem_release(signed_a);
  return true;
}

}  // namespace

int64_t dci_cas_size(int32_t na, int32_t nb, int32_t no) { return dci_binomial(no, na) * dci_binomial(no, nb); }

void dci_cas_diagonal(double* diagonal, const double* h, const double* v, int32_t na, int32_t nb, int32_t no) {
  const Space sp(na, nb, no);
  const int64_t g = sp.g;
  // h_pp, J_pq = (pp|qq) and K_pq = (pq|pq), from the master.
  std::vector<double> hd(no), J(int64_t{no} * no), K(int64_t{no} * no);
  if (run_state.master)
    for (int32_t p = 0; p < no; ++p) {
      hd[p] = h[pk(p, p)];
      for (int32_t q = 0; q < no; ++q) {
        J[p * no + q] = v[pk(pk(p, p), pk(q, q))];
        K[p * no + q] = v[pk(pk(p, q), pk(p, q))];
      }
    }
  broadcast(hd.data(), no);
  broadcast(J.data(), int64_t{no} * no);
  broadcast(K.data(), int64_t{no} * no);
  double* d = node_array(diagonal, g, true);
  int32_t as[cas_walk::kMaxOrbitals + 2], bs[cas_walk::kMaxOrbitals + 2];
  int32_t* a = as + 1;
  int32_t* b = bs + 1;
  sp.first(b, nb);
  int64_t I = 0;
  for (int64_t ib = 0; ib < sp.cb; ++ib) {
    // The beta part is the same for every alpha string.
    double eb = 0;
    for (int32_t i = 0; i < nb; ++i) {
      eb += hd[b[i]];
      for (int32_t j = 0; j < i; ++j) eb += J[b[i] * no + b[j]] - K[b[i] * no + b[j]];
    }
    sp.first(a, na);
    for (int64_t ia = 0; ia < sp.ca; ++ia, ++I) {
      if (ia) Space::next(a, na);
      if (I % run_state.nodes != run_state.node) continue;
      double e = 0;
      for (int32_t i = 0; i < na; ++i) {
        e += hd[a[i]];
        for (int32_t j = 0; j < i; ++j) e += J[a[i] * no + a[j]] - K[a[i] * no + a[j]];
      }
      e += eb;
      for (int32_t i = 0; i < na; ++i) {
        const double* row = J.data() + a[i] * no;
        for (int32_t j = 0; j < nb; ++j) e += row[b[j]];
      }
      d[I] = e;
    }
    if (ib + 1 < sp.cb) Space::next(b, nb);
  }
  sum_onto_master(d, g);
  if (!run_state.master) mem_release(d);
}

namespace {

// The operands of a sigma vector on every node: the master's arrays, or on
// the other nodes a zeroed output and room for x, h and V that the
// broadcast fills; done() sums y onto the master and gives the room back.
struct SharedSigma {
  double* y;
  const double* x;
  const double* h;
  const double* v;
  int64_t g;
  SharedSigma(double* y0, const double* x0, const double* h0, const double* v0, int64_t size, int64_t l, int64_t o)
      : y(y0), x(x0), h(h0), v(v0), g(size) {
    if (!run_state.master) {
      y = mem_take(g + g + l + o);
      std::memset(y, 0, sizeof(double) * g);
      x = y + g;
      h = x + g;
      v = h + l;
    }
    broadcast(x, g);
    broadcast(h, l);
    broadcast(v, o);
  }
  void done() {
    sum_onto_master(y, g);
    if (!run_state.master) mem_release(y);
  }
};

void cas_sigma(double* y, const double* x, const double* h, const double* v, int32_t na, int32_t nb, int32_t no,
               SigmaForm form, bool exchange_symmetric = false) {
  const Space sp(na, nb, no);
  const int64_t g = sp.g, l = int64_t{no} * (no + 1) / 2, o = l * (l + 1) / 2;
  SharedSigma in(y, x, h, v, g, l, o);
  double* yy = in.y;
  const double* xx = in.x;
  const double* hh = in.h;
  const double* vv = in.v;
  if (form == SigmaForm::kStrings) {
    dci_cas_sigma_strings(yy, xx, hh, vv, na, nb, no, dci_cas_sigma_strings_form(), run_state.node, run_state.nodes,
                          exchange_symmetric);
    in.done();
    return;
  }
  // Unpacked integrals: h as a full matrix, A[i][k][j][m] = (ij|km) and
  // B[i][k][j][m] = (ij|km) - (im|jk).
  const int64_t n = no, n2 = n * n;
  double* H = mem_take(n2 + 2 * n2 * n2);
  double* A = H + n2;
  double* B = A + n2 * n2;
  for (int64_t p = 0; p < n; ++p)
    for (int64_t q = 0; q < n; ++q) H[p * n + q] = hh[pk(p, q)];
  for (int64_t i = 0; i < n; ++i)
    for (int64_t k = 0; k < n; ++k)
      for (int64_t j = 0; j < n; ++j)
        for (int64_t m = 0; m < n; ++m) {
          const int64_t at = ((i * n + k) * n + j) * n + m;
          A[at] = vv[pk(pk(i, j), pk(k, m))];
          B[at] = vv[pk(pk(i, j), pk(k, m))] - vv[pk(pk(i, m), pk(j, k))];
        }
  if (!sigma_tabled(sp, yy, xx, H, A, B, form)) {
    struct Sigma {
      double* y;
      const double* H;
      const double* A;
      const double* B;
      int64_t n;
      double c;
      void single(int64_t J, int32_t sign, int32_t p, int32_t q) { y[J] += sign * H[q * n + p] * c; }
      void pair(int64_t J, int32_t sign, int32_t p, int32_t q, int32_t r, int32_t s) {
        y[J] += sign * B[((q * n + p) * n + s) * n + r] * c;
      }
      void opposite(int64_t J, int32_t sign, int32_t pa, int32_t r, int32_t pb, int32_t s) {
        y[J] += sign * A[((pb * n + pa) * n + s) * n + r] * c;
      }
    } visit{yy, H, A, B, n, 0.0};
    cas_walk::walk(
        sp,
        [&](int64_t I) {
          visit.c = xx[I];
          return std::fabs(visit.c) > 1e-15;
        },
        visit);
  }
  mem_release(H);
  in.done();
}

}  // namespace

void dci_cas_sigma(double* y, const double* x, const double* h, const double* v, int32_t na, int32_t nb,
                   int32_t no) {
  cas_sigma(y, x, h, v, na, nb, no, rt_reference_kernels() ? SigmaForm::kRowsGathered : SigmaForm::kStrings);
}

void dci_cas_sigma_exchange_symmetric(double* y, const double* x, const double* h, const double* v, int32_t na,
                                      int32_t no) {
  cas_sigma(y, x, h, v, na, na, no, rt_reference_kernels() ? SigmaForm::kRowsGathered : SigmaForm::kStrings, true);
}

void dci_cas_sigma_symmetry(const CasSymmetrySpace& s, double* y, const double* x, const double* h, const double* v,
                            bool exchange_symmetric) {
  const int64_t g = s.size, l = int64_t{s.no} * (s.no + 1) / 2, o = l * (l + 1) / 2;
  SharedSigma in(y, x, h, v, g, l, o);
  double* yy = in.y;
  const double* xx = in.x;
  const double* hh = in.h;
  const double* vv = in.v;
  dci_cas_sigma_strings_symmetry(s, yy, xx, hh, vv, dci_cas_sigma_strings_form(), run_state.node, run_state.nodes,
                                 exchange_symmetric);
  in.done();
}

void dci_cas_sigma_gathered_reference(double* y, const double* x, const double* h, const double* v, int32_t na,
                                      int32_t nb, int32_t no) {
  cas_sigma(y, x, h, v, na, nb, no, SigmaForm::kRowsGathered);
}

void dci_cas_sigma_rows_reference(double* y, const double* x, const double* h, const double* v, int32_t na,
                                  int32_t nb, int32_t no) {
  cas_sigma(y, x, h, v, na, nb, no, SigmaForm::kRowsScattered);
}

void dci_cas_sigma_reference(double* y, const double* x, const double* h, const double* v, int32_t na, int32_t nb,
                             int32_t no) {
  cas_sigma(y, x, h, v, na, nb, no, SigmaForm::kWalk);
}

namespace {

bool density_gathered(const double* x1, const double* x2, double* D1, double* D2, const Space& sp, int32_t na,
                      int32_t nb, int32_t no);

// The transition density of two CI vectors on the replacement walk
// The operands of a transition density on every node: the master's
// arrays, or on the other nodes room for the broadcast vectors and the
// partial densities; both densities start from zero. done() sums them onto
// the master, gives the room back and scales the master's elements.
struct SharedDensity {
  const double* x1;
  const double* x2;
  double* d1;
  double* d2;
  double* work = nullptr;
  int64_t l, o;
  SharedDensity(const double* c1, const double* c2, double* D1, double* D2, int64_t g, int64_t l1, int64_t o1)
      : x1(c1), x2(c2), d1(D1), d2(D2), l(l1), o(o1) {
    if (!run_state.master) {
      work = mem_take(2 * g + l + o);
      x1 = work;
      x2 = work + g;
      d1 = work + 2 * g;
      d2 = work + 2 * g + l;
    }
    broadcast(x2, g);
    broadcast(x1, g);
    std::memset(d1, 0, sizeof(double) * l);
    std::memset(d2, 0, sizeof(double) * o);
  }
  void done(int32_t no) {
    sum_onto_master(d1, l);
    sum_onto_master(d2, o);
    if (work) mem_release(work);
    if (run_state.master) scale_packed_densities(d1, d2, no);
  }
};

// (kGathered false) or on the walk's visits grouped by density element.
template <bool kGathered>
void cas_density(const double* c1, const double* c2, double* d1, double* d2, int32_t na, int32_t nb, int32_t no,
                 bool exchange_symmetric = false, bool strings = !rt_reference_kernels()) {
  const Space sp(na, nb, no);
  const int64_t g = sp.g, l = int64_t{no} * (no + 1) / 2, o = l * (l + 1) / 2;
  SharedDensity in(c1, c2, d1, d2, g, l, o);
  const double* x1 = in.x1;
  const double* x2 = in.x2;
  double* D1 = in.d1;
  double* D2 = in.d2;
  struct Visit : DensityAccumulator<> {
    const double* x1;
    const double* x2;
    double a1, a2;
    double weight(int64_t J, int32_t sign) const { return 0.5 * sign * (x2[J] * a1 + a2 * x1[J]); }
    void single(int64_t J, int32_t sign, int32_t p, int32_t q) { add_single(weight(J, sign), p, q); }
    void pair(int64_t J, int32_t sign, int32_t p, int32_t q, int32_t r, int32_t s) {
      add_pair(weight(J, sign), p, q, r, s);
    }
    void opposite(int64_t J, int32_t sign, int32_t pa, int32_t r, int32_t pb, int32_t s) {
      add_opposite(weight(J, sign), pa, r, pb, s);
    }
  } visit{{D1, D2, {}}, x1, x2, 0.0, 0.0};
  if (kGathered && strings)
    dci_cas_density_strings(x1, x2, D1, D2, na, nb, no, dci_cas_sigma_strings_form(), run_state.node,
                            run_state.nodes, exchange_symmetric);
  else if (!kGathered || !density_gathered(x1, x2, D1, D2, sp, na, nb, no))
    cas_walk::walk(
        sp,
        [&](int64_t I) {
          visit.a1 = x1[I];
          visit.a2 = x2[I];
          return std::fabs(visit.a1) + std::fabs(visit.a2) > 1e-15;
        },
        visit);
  in.done(no);
}

}  // namespace

namespace {

// The walk's visits into the packed lower triangle of the Hamiltonian,
// grouped by element, each group in walk order: a term adds
// sign (Z[a] - Z[b]) with Z = (h, V, 0). Kept for the last active space and
// node layout asked for (the CAS-SCF and its response steps ask for the
// same one again and again).
// The active space and node layout a kept table was built for.
struct SpaceKey {
  int32_t na = -1, nb = -1, no = -1, nodes = 0, node = 0;
  bool is(int32_t a, int32_t b, int32_t o) const {
    return na == a && nb == b && no == o && nodes == run_state.nodes && node == run_state.node;
  }
  void set(int32_t a, int32_t b, int32_t o) {
    na = a;
    nb = b;
    no = o;
    nodes = run_state.nodes;
    node = run_state.node;
  }
};

struct HamiltonianPlan {
  SpaceKey key;
  struct Term {
    int32_t a, b;
    double sign;
  };
  std::vector<Term> terms;
  std::vector<int64_t> element, start;  // per group; start has one more
};

// False when there would be more than 2^23 terms.
bool build_hamiltonian_plan(HamiltonianPlan& plan, const Space& sp, int32_t na, int32_t nb, int32_t no) {
  const int32_t l = no * (no + 1) / 2, zero = l + static_cast<int32_t>(int64_t{l} * (l + 1) / 2);
  struct Entry {
    int64_t J;
    HamiltonianPlan::Term t;
  };
  struct Record {
    std::vector<Entry> row;
    int64_t I = 0;
    int32_t l = 0, zero = 0;
    TableIndex ix;
    void add(int64_t J, int32_t sign, int64_t a, int64_t b) {
      if (J <= I) row.push_back({J, {static_cast<int32_t>(a), static_cast<int32_t>(b), double(sign)}});
    }
    void single(int64_t J, int32_t sign, int32_t p, int32_t q) { add(J, sign, ix.one(q, p), zero); }
    void pair(int64_t J, int32_t sign, int32_t p, int32_t q, int32_t r, int32_t s) {
      add(J, sign, l + ix.two(ix.one(r, p), ix.one(s, q)), l + ix.two(ix.one(s, p), ix.one(r, q)));
    }
    void opposite(int64_t J, int32_t sign, int32_t pa, int32_t r, int32_t pb, int32_t s) {
      add(J, sign, l + ix.two(ix.one(r, pa), ix.one(s, pb)), zero);
    }
  } rec{{}, 0, l, zero, TableIndex(no)};
  bool full = false;
  // Each source's visits go to its own row: sorted by J (stably) at the
  // next source.
  auto flush = [&] {
    std::stable_sort(rec.row.begin(), rec.row.end(), [](const Entry& x, const Entry& y) { return x.J < y.J; });
    const int64_t base = rec.I * (rec.I + 1) / 2;
    for (size_t k = 0; k < rec.row.size(); ++k) {
      if (k == 0 || rec.row[k].J != rec.row[k - 1].J) {
        plan.element.push_back(base + rec.row[k].J);
        plan.start.push_back(static_cast<int64_t>(plan.terms.size()));
      }
      plan.terms.push_back(rec.row[k].t);
    }
    rec.row.clear();
    if (plan.terms.size() > (size_t{1} << 23)) full = true;
  };
  cas_walk::walk_tabled(
      sp,
      [&](int64_t I) {
        flush();
        rec.I = I;
        return !full;
      },
      rec);
  flush();
  if (full) return false;
  plan.start.push_back(static_cast<int64_t>(plan.terms.size()));
  plan.key.set(na, nb, no);
  return true;
}

// The Hamiltonian's elements from the kept plan, each one chain of
// additions in walk order (bit for bit the walk's scattered sums); false
// when the plan would be too large.
bool hamiltonian_planned(double* HH, const double* h, const double* v, const Space& sp, int32_t na, int32_t nb,
                         int32_t no) {
  static HamiltonianPlan plan;
  if (!plan.key.is(na, nb, no)) {
    plan = HamiltonianPlan{};
    if (!build_hamiltonian_plan(plan, sp, na, nb, no)) {
      plan = HamiltonianPlan{};
      return false;
    }
  }
  const int64_t l = int64_t{no} * (no + 1) / 2, o = l * (l + 1) / 2;
  std::vector<double> Z(l + o + 1);
  std::memcpy(Z.data(), h, sizeof(double) * l);
  std::memcpy(Z.data() + l, v, sizeof(double) * o);
  Z[l + o] = 0.0;
  const HamiltonianPlan::Term* t = plan.terms.data();
  const int64_t groups = static_cast<int64_t>(plan.element.size());
  for (int64_t k = 0; k < groups; ++k) {
    double x = 0.0;
    for (int64_t m = plan.start[k], end = plan.start[k + 1]; m < end; ++m) x += t[m].sign * (Z[t[m].a] - Z[t[m].b]);
    HH[plan.element[k]] = x;
  }
  return true;
}

// The whole Hamiltonian (packed lower triangle) on the replacement walk,
// recomputed (kTabled false) or from the kept plan of its tabled walk.
template <bool kTabled>
void cas_hamiltonian(double* H, const double* h, const double* v, int32_t na, int32_t nb, int32_t no) {
  using Index = std::conditional_t<kTabled, TableIndex, DirectIndex>;
  const Space sp(na, nb, no);
  const int64_t N = sp.g, size = N * (N + 1) / 2, l = int64_t{no} * (no + 1) / 2, o = l * (l + 1) / 2;
  const bool master = run_state.master;
  double* work = master ? nullptr : mem_take(size + l + o);
  double* HH = master ? H : work;
  const double* hh = master ? h : work + size;
  const double* vv = master ? v : work + size + l;
  std::memset(HH, 0, sizeof(double) * size);
  broadcast(hh, l);
  broadcast(vv, o);
  struct Visit {
    double* row;  // row I of the packed triangle
    int64_t I;
    const double* h;
    const double* v;
    Index ix;
    void single(int64_t J, int32_t sign, int32_t p, int32_t q) {
      if (J <= I) row[J] += sign * h[ix.one(q, p)];
    }
    void pair(int64_t J, int32_t sign, int32_t p, int32_t q, int32_t r, int32_t s) {
      if (J <= I)
        row[J] += sign * (v[ix.two(ix.one(r, p), ix.one(s, q))] - v[ix.two(ix.one(s, p), ix.one(r, q))]);
    }
    void opposite(int64_t J, int32_t sign, int32_t pa, int32_t r, int32_t pb, int32_t s) {
      if (J <= I) row[J] += sign * v[ix.two(ix.one(r, pa), ix.one(s, pb))];
    }
  } visit{HH, 0, hh, vv, make_index<Index>(no)};
  auto want = [&](int64_t I) {
    visit.I = I;
    visit.row = HH + I * (I + 1) / 2;
    return true;
  };
  if constexpr (kTabled) {
    if (!hamiltonian_planned(HH, hh, vv, sp, na, nb, no)) cas_walk::walk_tabled(sp, want, visit);
  } else {
    cas_walk::walk(sp, want, visit);
  }
  sum_onto_master(HH, size);
  if (!master) mem_release(work);
}

// Densities of a packed symmetric CI-space matrix on the replacement walk,
// recomputed (kTabled false) or tabled.
bool density_from_matrix_gathered(const double* A, double* D1, double* D2, const Space& sp, int32_t na, int32_t nb,
                                  int32_t no);

template <bool kTabled>
void cas_density_from_matrix(const double* A, double* d1, double* d2, int32_t na, int32_t nb, int32_t no) {
  using Index = std::conditional_t<kTabled, TableIndex, DirectIndex>;
  const Space sp(na, nb, no);
  const int64_t N = sp.g, size = N * (N + 1) / 2, l = int64_t{no} * (no + 1) / 2, o = l * (l + 1) / 2;
  const bool master = run_state.master;
  double* work = master ? nullptr : mem_take(size + l + o);
  const double* AA = master ? A : work;
  double* D1 = master ? d1 : work + size;
  double* D2 = master ? d2 : work + size + l;
  std::memset(D1, 0, sizeof(double) * l);
  std::memset(D2, 0, sizeof(double) * o);
  broadcast(AA, size);
  struct Visit : DensityAccumulator<Index> {
    const double* A;
    int64_t I;
    double weight(int64_t J, int32_t sign) const {
      const int64_t hi = J <= I ? I : J, lo = J <= I ? J : I;
      return sign * A[hi * (hi + 1) / 2 + lo];
    }
    void single(int64_t J, int32_t sign, int32_t p, int32_t q) { this->add_single(weight(J, sign), p, q); }
    void pair(int64_t J, int32_t sign, int32_t p, int32_t q, int32_t r, int32_t s) {
      this->add_pair(weight(J, sign), p, q, r, s);
    }
    void opposite(int64_t J, int32_t sign, int32_t pa, int32_t r, int32_t pb, int32_t s) {
      this->add_opposite(weight(J, sign), pa, r, pb, s);
    }
  } visit{{D1, D2, make_index<Index>(no)}, AA, 0};
  auto want = [&](int64_t I) {
    visit.I = I;
    return true;
  };
  if constexpr (kTabled) {
    if (!density_from_matrix_gathered(AA, D1, D2, sp, na, nb, no)) cas_walk::walk_tabled(sp, want, visit);
  } else {
    cas_walk::walk(sp, want, visit);
  }
  sum_onto_master(D1, l);
  sum_onto_master(D2, o);
  if (!master) mem_release(work);
  if (master) scale_packed_densities(D1, D2, no);
}

// The visits of the density walk grouped by the density element they add
// to (D1 elements first, then D2), each group in walk order. Of a CI-space
// matrix, an entry 2 a + n adds (-1)^n A[a]; of two vectors, an entry
// I 2^32 + 2 J + n adds (-1)^n (c2_J c1_I + c2_I c1_J) / 2. Kept for the
// last active space and node layout asked for (a CAS-SCF asks for the same
// one every iteration).
struct DensityGather {
  SpaceKey key;
  std::vector<int64_t> start;  // l + o + 1
  std::vector<int64_t> entries;
  std::vector<int32_t> order;  // the elements by their number of visits
};

// The elements in order of their number of visits (stably), so that the
// elements summed side by side have nearly the same number of terms.
void order_by_visits(DensityGather& g) {
  const int64_t n = static_cast<int64_t>(g.start.size()) - 1;
  g.order.resize(n);
  for (int64_t k = 0; k < n; ++k) g.order[k] = static_cast<int32_t>(k);
  std::stable_sort(g.order.begin(), g.order.end(), [&](int32_t a, int32_t b) {
    return g.start[a + 1] - g.start[a] < g.start[b + 1] - g.start[b];
  });
}

// Element k < l of D1, else element k - l of D2.
struct PutDensity {
  double* D1;
  double* D2;
  int64_t l;
  void operator()(int64_t k, double x) const {
    if (k < l)
      D1[k] = x;
    else
      D2[k - l] = x;
  }
};

// The term that x + term adds when x - w is asked for (minus) or x + w: -w
// or w. x + (-w) is x - w bit for bit unless w is a NaN (x - w passes it on
// with its own sign); kFinite: w is taken not to be one.
template <bool kFinite>
inline double signed_term(double w, int64_t minus) {
  uint64_t b;
  std::memcpy(&b, &w, sizeof b);
  if constexpr (kFinite)
    b ^= static_cast<uint64_t>(minus) << 63;
  else
    b ^= static_cast<uint64_t>(minus & static_cast<int64_t>(w == w)) << 63;
  std::memcpy(&w, &b, sizeof b);
  return w;
}

// w, or +0 when not kept. A sum that starts at +0 never holds -0 (a sum of
// two numbers is -0 only when both are), and x + 0 is x for every other x
// (NaN included), so the term then leaves the sum as skipping it does.
inline double kept_term(double w, bool keep) {
  uint64_t b;
  std::memcpy(&b, &w, sizeof b);
  b &= -static_cast<uint64_t>(keep);
  std::memcpy(&w, &b, sizeof b);
  return w;
}

// Every element's sum x += term<true>(v) over its visits v in walk order,
// four elements side by side (four independent chains of additions), then
// put(k, x). A NaN term makes the sum a NaN, so a sum that is not one had
// none and is the exact sum; one that is, is summed again with term<false>.
template <class Term, class Put>
[[gnu::always_inline]] inline void gathered_sums(const DensityGather& g, Term term, Put put) {
  const int64_t n = static_cast<int64_t>(g.order.size());
  const int64_t* start = g.start.data();
  const int32_t* order = g.order.data();
  auto exact = [&](int64_t k, double x) {
    if (x == x) return x;
    x = 0.0;
    for (int64_t u = start[k], end = start[k + 1]; u < end; ++u) x += term.template operator()<false>(u);
    return x;
  };
  int64_t k = 0;
  for (; k + 4 <= n; k += 4) {
    const int64_t v0 = start[order[k]], v1 = start[order[k + 1]], v2 = start[order[k + 2]],
                  v3 = start[order[k + 3]];
    const int64_t e0 = start[order[k] + 1], e1 = start[order[k + 1] + 1], e2 = start[order[k + 2] + 1],
                  e3 = start[order[k + 3] + 1];
    const int64_t common = std::min(std::min(e0 - v0, e1 - v1), std::min(e2 - v2, e3 - v3));
    double x0 = 0.0, x1 = 0.0, x2 = 0.0, x3 = 0.0;
    for (int64_t m = 0; m < common; ++m) {
      x0 += term.template operator()<true>(v0 + m);
      x1 += term.template operator()<true>(v1 + m);
      x2 += term.template operator()<true>(v2 + m);
      x3 += term.template operator()<true>(v3 + m);
    }
    for (int64_t u = v0 + common; u < e0; ++u) x0 += term.template operator()<true>(u);
    for (int64_t u = v1 + common; u < e1; ++u) x1 += term.template operator()<true>(u);
    for (int64_t u = v2 + common; u < e2; ++u) x2 += term.template operator()<true>(u);
    for (int64_t u = v3 + common; u < e3; ++u) x3 += term.template operator()<true>(u);
    put(order[k], exact(order[k], x0));
    put(order[k + 1], exact(order[k + 1], x1));
    put(order[k + 2], exact(order[k + 2], x2));
    put(order[k + 3], exact(order[k + 3], x3));
  }
  for (; k < n; ++k) {
    double x = 0.0;
    for (int64_t u = start[order[k]], end = start[order[k] + 1]; u < end; ++u) x += term.template operator()<true>(u);
    put(order[k], exact(order[k], x));
  }
}

// The walk's visits as (element, entry) pairs in walk order, then a stable
// counting sort by element; false when there would be more than 2^23
// visits (about 100 MB while building).
bool build_density_gather(DensityGather& g, const Space& sp, int32_t na, int32_t nb, int32_t no, bool vectors) {
  const int64_t l = int64_t{no} * (no + 1) / 2, o = l * (l + 1) / 2;
  // Two walks: the first counts each element's visits, the second puts
  // every visit in its place (walk order within an element).
  struct Record {
    std::vector<int64_t>& start;
    int64_t* entries = nullptr;  // null while counting
    int64_t I = 0, l = 0, visits = 0;
    TableIndex ix;
    bool vectors = false, full = false;
    void add(int64_t k, int64_t J, int32_t sign, bool minus) {
      if (!entries) {
        if (visits >= (int64_t{1} << 23)) {
          full = true;
          return;
        }
        ++visits;
        ++start[k + 1];
        return;
      }
      const int64_t hi = J <= I ? I : J, lo = J <= I ? J : I, n = (sign < 0) != minus ? 1 : 0;
      entries[start[k]++] = vectors ? (I << 32) + 2 * J + n : 2 * (hi * (hi + 1) / 2 + lo) + n;
    }
    void single(int64_t J, int32_t sign, int32_t p, int32_t q) { add(ix.one(p, q), J, sign, false); }
    void pair(int64_t J, int32_t sign, int32_t p, int32_t q, int32_t r, int32_t s) {
      add(l + ix.two(ix.one(r, p), ix.one(s, q)), J, sign, false);
      add(l + ix.two(ix.one(r, q), ix.one(s, p)), J, sign, true);
    }
    void opposite(int64_t J, int32_t sign, int32_t pa, int32_t r, int32_t pb, int32_t s) {
      add(l + ix.two(ix.one(r, pa), ix.one(s, pb)), J, sign, false);
    }
  };
  g.start.assign(l + o + 1, 0);
  Record rec{g.start, nullptr, 0, l, 0, TableIndex(no), vectors};
  auto want = [&](int64_t I) {
    rec.I = I;
    return !rec.full;
  };
  cas_walk::walk_tabled(sp, want, rec);
  if (rec.full) {
    g.start.clear();
    return false;
  }
  for (int64_t k = 0; k < l + o; ++k) g.start[k + 1] += g.start[k];
  g.entries.resize(rec.visits);
  // start[k] runs over element k's places, ending at the next's first.
  std::vector<int64_t> first(g.start);
  rec.entries = g.entries.data();
  cas_walk::walk_tabled(sp, want, rec);
  g.start.swap(first);
  order_by_visits(g);
  g.key.set(na, nb, no);
  return true;
}

// The matrix densities by element: each element's sum in registers, its
// terms in walk order (bit for bit the walk's scattered sums).
bool density_from_matrix_gathered(const double* A, double* D1, double* D2, const Space& sp, int32_t na, int32_t nb,
                                  int32_t no) {
  static DensityGather g;
  if (!g.key.is(na, nb, no)) {
    g = DensityGather{};
    if (!build_density_gather(g, sp, na, nb, no, false)) return false;
  }
  const int64_t* e = g.entries.data();
  auto term = [&]<bool kFinite>(int64_t v) __attribute__((always_inline)) {
    const int64_t t = e[v];
    return signed_term<kFinite>(A[t >> 1], t & 1);
  };
  gathered_sums(g, term, PutDensity{D1, D2, int64_t{no} * (no + 1) / 2});
  return true;
}

// The transition density by element, as the matrix densities above; a
// source determinant whose two coefficients are both below 1e-15 adds
// nothing, as in the walk.
bool density_gathered(const double* x1, const double* x2, double* D1, double* D2, const Space& sp, int32_t na,
                      int32_t nb, int32_t no) {
  static DensityGather g;
  if (!g.key.is(na, nb, no)) {
    g = DensityGather{};
    if (!build_density_gather(g, sp, na, nb, no, true)) return false;
  }
  std::vector<uint8_t> source(sp.g);
  for (int64_t I = 0; I < sp.g; ++I) source[I] = std::fabs(x1[I]) + std::fabs(x2[I]) > 1e-15;
  const int64_t* e = g.entries.data();
  const uint8_t* src = source.data();
  auto term = [&]<bool kFinite>(int64_t v) __attribute__((always_inline)) {
    const int64_t t = e[v], I = t >> 32, J = (t & 0xffffffff) >> 1;
    return kept_term(signed_term<kFinite>(0.5 * (x2[J] * x1[I] + x2[I] * x1[J]), t & 1), src[I]);
  };
  gathered_sums(g, term, PutDensity{D1, D2, int64_t{no} * (no + 1) / 2});
  return true;
}

}  // namespace

void dci_cas_density(const double* c1, const double* c2, double* d1, double* d2, int32_t na, int32_t nb,
                     int32_t no) {
  cas_density<true>(c1, c2, d1, d2, na, nb, no);
}

void dci_cas_density_symmetry(const CasSymmetrySpace& s, const double* c1, const double* c2, double* d1, double* d2) {
  const int64_t g = s.size, l = int64_t{s.no} * (s.no + 1) / 2, o = l * (l + 1) / 2;
  SharedDensity in(c1, c2, d1, d2, g, l, o);
  const double* x1 = in.x1;
  const double* x2 = in.x2;
  double* D1 = in.d1;
  double* D2 = in.d2;
  dci_cas_density_strings_symmetry(s, x1, x2, D1, D2, dci_cas_sigma_strings_form(), run_state.node,
                                   run_state.nodes);
  in.done(s.no);
}

void dci_cas_density_gathered_reference(const double* c1, const double* c2, double* d1, double* d2, int32_t na,
                                        int32_t nb, int32_t no) {
  cas_density<true>(c1, c2, d1, d2, na, nb, no, false, false);
}

void dci_cas_density_exchange_symmetric(const double* c1, const double* c2, double* d1, double* d2, int32_t na,
                                        int32_t no) {
  cas_density<true>(c1, c2, d1, d2, na, na, no, true);
}

void dci_cas_density_reference(const double* c1, const double* c2, double* d1, double* d2, int32_t na, int32_t nb,
                               int32_t no) {
  cas_density<false>(c1, c2, d1, d2, na, nb, no);
}

void dci_cas_hamiltonian(double* H, const double* h, const double* v, int32_t na, int32_t nb, int32_t no) {
  cas_hamiltonian<true>(H, h, v, na, nb, no);
}

void dci_cas_hamiltonian_reference(double* H, const double* h, const double* v, int32_t na, int32_t nb,
                                   int32_t no) {
  cas_hamiltonian<false>(H, h, v, na, nb, no);
}

void dci_cas_density_from_matrix(const double* A, double* d1, double* d2, int32_t na, int32_t nb, int32_t no) {
  cas_density_from_matrix<true>(A, d1, d2, na, nb, no);
}

void dci_cas_density_from_matrix_reference(const double* A, double* d1, double* d2, int32_t na, int32_t nb,
                                           int32_t no) {
  cas_density_from_matrix<false>(A, d1, d2, na, nb, no);
}

namespace {

// The elements of S^2 in the determinants of this node (I mod nodes, or
// every determinant when `all`): visit(I, J, f) with <J|S^2|I> = f, the
// diagonal first (J = I), then every J reached from I by exchanging an
// alpha-only orbital with a beta-only one. The strings' occupations and
// single replacements are listed once, not per determinant.
template <class Visit>
void walk_spin_square(const Space& sp, int32_t na, int32_t nb, int32_t no, bool all, Visit&& visit) {
  const int64_t ca = sp.ca, cb = sp.cb;
  const double s0 = (na + nb) * 0.5 + (na - nb) * (na - nb) * 0.25;
  int32_t xs[cas_walk::kMaxOrbitals + 2];
  int32_t* x = xs + 1;
  std::vector<cas_walk::Single> singles;
  // Alpha strings: occupation masks and their single replacements p -> q
  // (p != q), string by string.
  std::vector<uint64_t> amask(ca), bmask(cb);
  std::vector<cas_walk::Single> alpha;
  std::vector<int64_t> alpha_start(ca + 1, 0);
  sp.first(x, na);
  for (int64_t ia = 0; ia < ca; ++ia) {
    if (ia) Space::next(x, na);
    for (int32_t j = 0; j < na; ++j) amask[ia] |= uint64_t{1} << x[j];
    sp.singles(x, na, singles);
    for (const cas_walk::Single& e : singles)
      if (e.p != e.q) alpha.push_back(e);
    alpha_start[ia + 1] = static_cast<int64_t>(alpha.size());
  }
  // Beta strings: masks and, by (removed, inserted), the replaced string's
  // rank and sign.
  std::vector<int32_t> beta_rank(cb * no * no, -1), beta_sign(cb * no * no, 0);
  sp.first(x, nb);
  for (int64_t ib = 0; ib < cb; ++ib) {
    if (ib) Space::next(x, nb);
    for (int32_t j = 0; j < nb; ++j) bmask[ib] |= uint64_t{1} << x[j];
    sp.singles(x, nb, singles);
    for (const cas_walk::Single& e : singles) {
      beta_rank[(ib * no + e.p) * no + e.q] = e.rank;
      beta_sign[(ib * no + e.p) * no + e.q] = e.sign;
    }
  }
  int64_t I = 0;
  for (int64_t ib = 0; ib < cb; ++ib) {
    const uint64_t B = bmask[ib];
    for (int64_t ia = 0; ia < ca; ++ia, ++I) {
      if (!all && I % run_state.nodes != run_state.node) continue;
      visit(I, I, s0 - __builtin_popcountll(amask[ia] & B));
      for (int64_t k = alpha_start[ia]; k < alpha_start[ia + 1]; ++k) {
        // alpha-only p -> beta-only q, and the beta electron q -> p.
        const cas_walk::Single& ea = alpha[k];
        if ((B >> ea.p & 1) || !(B >> ea.q & 1)) continue;
        const int64_t at = (ib * no + ea.q) * no + ea.p;
        visit(I, beta_rank[at] * ca + ea.rank, static_cast<double>(-(ea.sign * beta_sign[at])));
      }
    }
  }
}

}  // namespace

void dci_cas_spin_square(double* values, const double* vectors, int32_t na, int32_t nb, int32_t no, int32_t m) {
  const Space sp(na, nb, no);
  const int64_t N = sp.g;
  const bool master = run_state.master;
  double* work = master ? nullptr : mem_take(N * m + m);
  const double* C = master ? vectors : work;
  double* val = master ? values : work + N * m;
  broadcast(C, N * m);
  std::memset(val, 0, sizeof(double) * m);
  // The non-zero terms c_J f c_I of this node's determinants in walk order
  // (the diagonal with J = I); each vector then runs over them contiguously.
  struct Term {
    int64_t i, j;
    double f;
  };
  std::vector<Term> terms;
  walk_spin_square(sp, na, nb, no, false, [&](int64_t I, int64_t J, double f) {
    if (J == I) {
      terms.push_back({I, J, f});
    } else if (J < I) {
      terms.push_back({I, J, 2.0 * f});
    }
  });
  for (int32_t k = 0; k < m; ++k) {
    const double* c = C + k * N;
    double sum = 0;
    for (const Term& t : terms) sum += c[t.j] * t.f * c[t.i];
    val[k] = sum;
  }
  sum_onto_master(val, m);
  if (!master) mem_release(work);
}

void dci_cas_apply_spin_square(double* y, const double* x, int32_t na, int32_t nb, int32_t no) {
  const Space sp(na, nb, no);
  walk_spin_square(sp, na, nb, no, true, [&](int64_t I, int64_t J, double f) {
    if (J == I) {
      y[I] = f * x[I];
    } else {
      y[I] += f * x[J];
    }
  });
}

double dci_cas_spin_square_by_raising(const double* x, int32_t na, int32_t nb, int32_t no) {
  // S^2 = S- S+ + Sz (Sz + 1), so x . S^2 x = |S+ x|^2 + M (M + 1) x . x:
  // S+ moves one beta-only electron to alpha, which is a few terms per
  // determinant where S^2 itself pairs every alpha-only orbital with every
  // beta-only one.
  const Space sp(na, nb, no);
  const int64_t ca = sp.ca, cb = sp.cb, g = sp.g;
  const double m = 0.5 * (na - nb);
  double norm = 0.0;
  for (int64_t I = 0; I < g; ++I) norm += x[I] * x[I];
  if (nb == 0 || na == no) return m * (m + 1) * norm;
  // Strings in rank order (colex): the rank of a string is the sum of
  // C(s_i, i + 1) over its sorted orbitals s_i.
  const auto rank = [](uint64_t mask) {
    int64_t r = 0;
    for (int32_t i = 0; mask; ++i, mask &= mask - 1) r += dci_binomial(__builtin_ctzll(mask), i + 1);
    return r;
  };
  const int64_t ca1 = dci_binomial(no, na + 1);
  // up[ia no + q]: the rank of A + q in the strings of na + 1 electrons,
  // plus one, negative when the sign (-1)^(alpha electrons below q) is;
  // down[ib no + q] likewise for B - q among the strings of nb - 1.
  std::vector<uint64_t> amask(ca), bmask(cb);
  std::vector<int64_t> up(ca * no, 0), down(cb * no, 0);
  int32_t xs[cas_walk::kMaxOrbitals + 2];
  int32_t* s = xs + 1;
  sp.first(s, na);
  for (int64_t ia = 0; ia < ca; ++ia) {
    if (ia) Space::next(s, na);
    for (int32_t j = 0; j < na; ++j) amask[ia] |= uint64_t{1} << s[j];
    for (int32_t q = 0; q < no; ++q) {
      if (amask[ia] >> q & 1) continue;
      const int64_t r = rank(amask[ia] | uint64_t{1} << q) + 1;
      up[ia * no + q] = __builtin_popcountll(amask[ia] & ((uint64_t{1} << q) - 1)) & 1 ? -r : r;
    }
  }
  sp.first(s, nb);
  for (int64_t ib = 0; ib < cb; ++ib) {
    if (ib) Space::next(s, nb);
    for (int32_t j = 0; j < nb; ++j) bmask[ib] |= uint64_t{1} << s[j];
    for (int32_t q = 0; q < no; ++q) {
      if (!(bmask[ib] >> q & 1)) continue;
      const int64_t r = rank(bmask[ib] & ~(uint64_t{1} << q)) + 1;
      down[ib * no + q] = __builtin_popcountll(bmask[ib] & ((uint64_t{1} << q) - 1)) & 1 ? -r : r;
    }
  }
  // y = S+ x up to one sign for all of it (the alpha electrons the beta
  // annihilator passes), which the norm does not see.
  std::vector<double> y(ca1 * dci_binomial(no, nb - 1), 0.0);
  for (int64_t ib = 0; ib < cb; ++ib) {
    const uint64_t B = bmask[ib];
    const int64_t* d = down.data() + ib * no;
    for (int64_t ia = 0; ia < ca; ++ia) {
      const double c = x[ib * ca + ia];
      const int64_t* u = up.data() + ia * no;
      for (uint64_t f = B & ~amask[ia]; f; f &= f - 1) {
        const int32_t q = __builtin_ctzll(f);
        const int64_t a = u[q], b = d[q];
        const int64_t at = ((b < 0 ? -b : b) - 1) * ca1 + (a < 0 ? -a : a) - 1;
        y[at] += (a < 0) != (b < 0) ? -c : c;
      }
    }
  }
  double raised = 0.0;
  for (const double v : y) raised += v * v;
  return raised + m * (m + 1) * norm;
}

void dci_print_ci_vectors(const double* vectors, const double* energies, int32_t na, int32_t nb, int32_t no,
                          int32_t b, double threshold) {
  const Space sp(na, nb, no);
  const int64_t N = sp.g;
  // The occupation picture as a string, whose text is never null.
  std::string picture(static_cast<size_t>(std::max(no, 0)), ' ');
  std::printf("  %sE ", picture.c_str());
  for (int32_t k = 0; k < b; ++k) std::printf("%12.5lf", energies[k]);
  std::printf("\n");
  int32_t as[cas_walk::kMaxOrbitals + 2], bs[cas_walk::kMaxOrbitals + 2];
  int32_t* a = as + 1;
  int32_t* bb = bs + 1;
  static const char kinds[] = {'.', '+', '-', '*'};
  sp.first(bb, nb);
  int64_t I = 0;
  for (int64_t ib = 0; ib < sp.cb; ++ib) {
    sp.first(a, na);
    for (int64_t ia = 0; ia < sp.ca; ++ia, ++I) {
      if (ia) Space::next(a, na);
      double m = 0;
      for (int32_t k = 0; k < b; ++k) m = std::fmax(m, std::fabs(vectors[k * N + I]));
      if (!(m >= threshold)) continue;
      std::vector<int> v(no, 0);
      for (int32_t j = 0; j < na; ++j) v[a[j]] += 1;
      for (int32_t j = 0; j < nb; ++j) v[bb[j]] += 2;
      for (int32_t p = 0; p < no; ++p) picture[p] = kinds[v[p]];
      std::printf(" |%s| ", picture.c_str());
      for (int32_t k = 0; k < b; ++k) std::printf("%12.7lf", vectors[k * N + I]);
      std::printf("\n");
    }
    if (ib + 1 < sp.cb) Space::next(bb, nb);
  }
}

}  // namespace kelvane
