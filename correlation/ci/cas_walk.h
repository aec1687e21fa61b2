// The replacement walk over the determinants of a complete active space,
// shared by the full-CAS kernels (sigma, densities, Hamiltonian, S^2).
//
// Strings: ascending occupied orbitals with a sentinel -1 before and No
// behind. Ranks: sum_m C(p_m, m+1) from a binomial table with No + 1
// columns. Determinant I = Ib Ca + Ia (alpha rank fastest). The phase of a
// determinant puts the alpha creators, ascending, left of the beta
// creators, ascending; a replacement inside one spin carries only the sign
// of that spin's string.
//
// For each source determinant the walk visits, in this order:
//   1 alpha single replacements p -> q (q = p included),
//   2 beta single replacements,
//   3 alpha pair replacements (p, q) -> (r, s), r < s (Na >= 2),
//   4 beta pair replacements (Nb >= 2),
//   5 opposite-spin pairs alpha p_a -> r with beta p_b -> s,
// each with the target determinant J and its sign, through a visitor with
// the members single(J, sign, p, q), pair(J, sign, p, q, r, s) (q > p the
// removed orbitals) and opposite(J, sign, pa, r, pb, s).
#pragma once

#include <cstdint>
#include <vector>

#include "correlation/ci/layout.h"
#include "runtime/runtime.h"

namespace kelvane::cas_walk {

constexpr int32_t kMaxOrbitals = 64;

// One single replacement of a string: target rank, sign, removed p,
// inserted q.
struct Single {
  int32_t rank, sign, p, q;
};
// One pair replacement: (p, q) -> (r, s).
struct Pair {
  int32_t rank, sign, p, q, r, s;
};

struct Space {
  int32_t na = 0, nb = 0, no = 0;
  int64_t ca = 1, cb = 1, g = 1;
  std::vector<int32_t> table;  // max(Na, Nb, 1) rows of No + 1 columns
  const int32_t* row(int32_t r) const { return table.data() + int64_t{r} * (no + 1); }

  Space(int32_t na_, int32_t nb_, int32_t no_) : na(na_), nb(nb_), no(no_) {
    if (no > kMaxOrbitals || na < 0 || nb < 0 || na > no || nb > no)
      run_fatal_stop_printf("\n The active space of %d alpha and %d beta electrons in %d orbitals is not valid "
                            "for the full-CAS determinant CI (at most %d orbitals).\n",
                            na, nb, no, kMaxOrbitals);
    ca = dci_binomial(no, na);
    cb = dci_binomial(no, nb);
    if (ca > INT32_MAX || cb > INT32_MAX || ca * cb > kCiMaxDeterminants)
      run_fatal_stop_printf(
          "\n The complete active space of %d alpha and %d beta electrons in %d orbitals has more determinants "
          "than this program can address.\n",
          na, nb, no);
    g = ca * cb;
    const int32_t rows = std::max(std::max(na, nb), int32_t{1});
    table.assign(int64_t{rows} * (no + 1), 0);
    dci_build_binomial_table(table.data(), no + 1, rows);
  }

  // First string of n electrons (with sentinels at s[-1] and s[n]).
  void first(int32_t* s, int32_t n) const {
    s[-1] = -1;
    for (int32_t i = 0; i < n; ++i) s[i] = i;
    s[n] = no;
  }
  // Successor in rank order; false after the last string.
  static bool next(int32_t* s, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      if (s[i] + 1 < s[i + 1]) {
        ++s[i];
        for (int32_t j = 0; j < i; ++j) s[j] = j;
        return true;
      }
    }
    return false;
  }

  // Single replacements of string s (n electrons) in walk order.
  void singles(const int32_t* s, int32_t n, std::vector<Single>& out) const {
    out.clear();
    int32_t xs[kMaxOrbitals + 2];
    int32_t* x = xs + 1;
    x[-1] = -1;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t p = s[i];
      for (int32_t m = 0, k = 0; m < n; ++m)
        if (m != i) x[k++] = s[m];
      x[n - 1] = no;
      int32_t prefix = 0, suffix = 0;
      for (int32_t m = 0; m < n - 1; ++m) suffix += row(m + 1)[x[m]];
      for (int32_t t = 0; t < n; ++t) {
        const int32_t* r = row(t);
        const int32_t sign = ((i + t) & 1) ? -1 : 1;
        for (int32_t q = x[t - 1] + 1; q < x[t]; ++q) out.push_back({prefix + r[q] + suffix, sign, p, q});
        if (t < n - 1) {
          prefix += row(t)[x[t]];
          suffix -= row(t + 1)[x[t]];
        }
      }
    }
  }

  // Pair replacements of string s (n >= 2 electrons) in walk order.
  void pairs(const int32_t* s, int32_t n, std::vector<Pair>& out) const {
    out.clear();
    if (n < 2) return;
    int32_t xs[kMaxOrbitals + 2];
    int32_t* x = xs + 1;
    x[-1] = -1;
    for (int32_t j = 1; j < n; ++j)
      for (int32_t i = 0; i < j; ++i) {
        const int32_t p = s[i], q = s[j];
        for (int32_t m = 0, k = 0; m < n; ++m)
          if (m != i && m != j) x[k++] = s[m];
        x[n - 2] = no;
        for (int32_t t2 = 0; t2 <= n - 2; ++t2) {
          int32_t above = 0;
          for (int32_t m = t2; m < n - 2; ++m) above += row(m + 2)[x[m]];
          const int32_t* rs = row(t2 + 1);
          for (int32_t t1 = 0; t1 <= t2; ++t1) {
            int32_t below = 0, middle = 0;
            for (int32_t m = 0; m < t1; ++m) below += row(m)[x[m]];
            for (int32_t m = t1; m < t2; ++m) middle += row(m + 1)[x[m]];
            const int32_t* rr = row(t1);
            const int32_t sign = ((i + j + t1 + t2 + 1) & 1) ? -1 : 1;
            const int32_t base = below + middle + above;
            for (int32_t sv = x[t2 - 1] + 1; sv < x[t2]; ++sv) {
              const int32_t top = t1 == t2 ? sv : x[t1];
              for (int32_t rv = x[t1 - 1] + 1; rv < top; ++rv)
                out.push_back({base + rr[rv] + rs[sv], sign, p, q, rv, sv});
            }
          }
        }
      }
  }
};

// Walks every determinant handled by this node (I mod nodes); `want(I)`
// decides whether its replacements are visited.
template <class Want, class Visitor>
void walk(const Space& sp, Want&& want, Visitor& v) {
  const int32_t na = sp.na, nb = sp.nb;
  const int64_t ca = sp.ca;
  const int32_t nodes = run_state.nodes, node = run_state.node;
  int32_t as[kMaxOrbitals + 2], bs[kMaxOrbitals + 2];
  int32_t* a = as + 1;
  int32_t* b = bs + 1;
  std::vector<Single> sa, sb;
  std::vector<Pair> pa, pb;
  sp.first(b, nb);
  int64_t I = 0;
  for (int64_t ib = 0; ib < sp.cb; ++ib) {
    bool beta_ready = false;
    sp.first(a, na);
    for (int64_t ia = 0; ia < ca; ++ia, ++I) {
      if (ia) Space::next(a, na);
      if (I % nodes != node || !want(I)) continue;
      if (!beta_ready) {
        sp.singles(b, nb, sb);
        sp.pairs(b, nb, pb);
        beta_ready = true;
      }
      sp.singles(a, na, sa);
      const int64_t row_b = ib * ca;
      for (const Single& e : sa) v.single(row_b + e.rank, e.sign, e.p, e.q);
      for (const Single& e : sb) v.single(e.rank * ca + ia, e.sign, e.p, e.q);
      if (na >= 2) {
        sp.pairs(a, na, pa);
        for (const Pair& e : pa) v.pair(row_b + e.rank, e.sign, e.p, e.q, e.r, e.s);
      }
      for (const Pair& e : pb) v.pair(e.rank * ca + ia, e.sign, e.p, e.q, e.r, e.s);
      if (na >= 1 && nb >= 1)
        for (const Single& eb : sb) {
          const int64_t row_t = eb.rank * ca;
          for (const Single& ea : sa)
            v.opposite(row_t + ea.rank, ea.sign * eb.sign, ea.p, ea.q, eb.p, eb.q);
        }
    }
    if (ib + 1 < sp.cb) Space::next(b, nb);
  }
}

// The single and pair replacements of every string of n electrons, in rank
// order, tabled once: the same entries in the same order as singles() and
// pairs() give for each string.
struct StringTable {
  std::vector<Single> singles;
  std::vector<Pair> pairs;
  std::vector<int64_t> single_start, pair_start;  // count + 1 each

  StringTable() = default;
  StringTable(const Space& sp, int32_t n, int64_t count) {
    int32_t ss[kMaxOrbitals + 2];
    int32_t* s = ss + 1;
    std::vector<Single> one;
    std::vector<Pair> two;
    sp.first(s, n);
    single_start.reserve(count + 1);
    pair_start.reserve(count + 1);
    for (int64_t k = 0; k < count; ++k) {
      if (k) Space::next(s, n);
      single_start.push_back(static_cast<int64_t>(singles.size()));
      pair_start.push_back(static_cast<int64_t>(pairs.size()));
      sp.singles(s, n, one);
      singles.insert(singles.end(), one.begin(), one.end());
      sp.pairs(s, n, two);
      pairs.insert(pairs.end(), two.begin(), two.end());
    }
    single_start.push_back(static_cast<int64_t>(singles.size()));
    pair_start.push_back(static_cast<int64_t>(pairs.size()));
  }
  const Single* singles_of(int64_t k) const { return singles.data() + single_start[k]; }
  const Single* singles_end(int64_t k) const { return singles.data() + single_start[k + 1]; }
  const Pair* pairs_of(int64_t k) const { return pairs.data() + pair_start[k]; }
  const Pair* pairs_end(int64_t k) const { return pairs.data() + pair_start[k + 1]; }
};

// walk() on tabled replacements: the same visits in the same order, the
// strings' replacements generated once for the whole walk.
template <class Want, class Visitor>
void walk_tabled(const Space& sp, Want&& want, Visitor& v) {
  const int32_t na = sp.na, nb = sp.nb;
  const int64_t ca = sp.ca;
  const int32_t nodes = run_state.nodes, node = run_state.node;
  const StringTable ta(sp, na, sp.ca), tb(sp, nb, sp.cb);
  const bool opposite = na >= 1 && nb >= 1;
  int64_t I = 0;
  for (int64_t ib = 0; ib < sp.cb; ++ib) {
    const Single* sb = tb.singles_of(ib);
    const Single* sb_end = tb.singles_end(ib);
    const int64_t row_b = ib * ca;
    for (int64_t ia = 0; ia < ca; ++ia, ++I) {
      if (I % nodes != node || !want(I)) continue;
      const Single* sa = ta.singles_of(ia);
      const Single* sa_end = ta.singles_end(ia);
      for (const Single* e = sa; e != sa_end; ++e) v.single(row_b + e->rank, e->sign, e->p, e->q);
      for (const Single* e = sb; e != sb_end; ++e) v.single(e->rank * ca + ia, e->sign, e->p, e->q);
      for (const Pair *e = ta.pairs_of(ia), *end = ta.pairs_end(ia); e != end; ++e)
        v.pair(row_b + e->rank, e->sign, e->p, e->q, e->r, e->s);
      for (const Pair *e = tb.pairs_of(ib), *end = tb.pairs_end(ib); e != end; ++e)
        v.pair(e->rank * ca + ia, e->sign, e->p, e->q, e->r, e->s);
      if (opposite)
        for (const Single* eb = sb; eb != sb_end; ++eb) {
          const int64_t row_t = eb->rank * ca;
          for (const Single* ea = sa; ea != sa_end; ++ea)
            v.opposite(row_t + ea->rank, ea->sign * eb->sign, ea->p, ea->q, eb->p, eb->q);
        }
    }
  }
}

}  // namespace kelvane::cas_walk
