// The general-level kernels of the spin-orbital CI: every block of the
// normal-ordered Hamiltonian H_N between excitation levels k and k, k-1 or
// k-2, and the orbital-energy update of one level block.
//
// An edit turns an index set S (holes or particles) into S' by removing nr
// of its elements and inserting ni values not left in it. Its sign is
// (-1)^(positions of the removed elements in S + positions of the inserted
// ones in S'). The edits of every set of one size are listed once per call
// (target rank, sign, removed and inserted key: the index, or the pair rank
// i(i-1)/2 + j for two); the kernels then combine the hole and particle
// lists. Hole-only edits act on whole rows of particle ranks, particle-only
// edits on strided columns, the mixed ones element by element, gathering
// into one register per target element when the target is the lower level.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "correlation/ci/layout.h"
#include "correlation/incore/spin_orbital/spin_orbital_ci.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

int64_t icci_binomial(int32_t m, int32_t k) {
  if (k < 0 || m < 0 || k > m) return 0;
  k = std::min(k, m - k);
  __int128 c = 1;
  for (int32_t j = 0; j < k; ++j) {
    c = c * (m - j) / (j + 1);
    if (c > INT64_MAX) return INT64_MAX;
  }
  return static_cast<int64_t>(c);
}

int64_t icci_ci_length(int32_t No, int32_t Nv, int32_t n) {
  __int128 total = 0;
  for (int32_t k = 0; k <= n; ++k) {
    total += static_cast<__int128>(icci_binomial(No, k)) * icci_binomial(Nv, k);
    if (total > INT64_MAX) return INT64_MAX;
  }
  return static_cast<int64_t>(total);
}

namespace {

constexpr int32_t kMaxSet = 64;

int64_t pair_key(int32_t i, int32_t j) { return int64_t{i} * (i - 1) / 2 + j; }  // i > j
int64_t packed_index(int64_t p, int64_t q) { return p >= q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p; }

// Next k-subset in rank order; false after the last.
bool next_subset(int32_t* S, int32_t k, int32_t n) {
  for (int32_t r = 0; r < k; ++r) {
    const int32_t upper = r + 1 < k ? S[r + 1] : n;
    if (S[r] + 1 < upper) {
      ++S[r];
      for (int32_t t = 0; t < r; ++t) S[t] = t;
      return true;
    }
  }
  return false;
}

// The edits of all s-subsets of {0 .. n-1}, grouped by source rank, `per`
// edits per set.
struct Edits {
  int32_t* rank = nullptr;
  int32_t* sign = nullptr;
  int32_t* rem = nullptr;
  int32_t* ins = nullptr;
  int64_t sets = 0, per = 0;
};

// Takes its arrays from the pool (int32). tab: binomial table of m columns.
Edits build_edits(const int32_t* tab, int32_t m, int32_t n, int32_t s, int32_t nr, int32_t ni) {
  Edits e;
  e.sets = icci_binomial(n, s);
  e.per = icci_binomial(s, nr) * icci_binomial(n - s + nr, ni);
  const int64_t total = std::max<int64_t>(e.sets * e.per, 1);
  e.rank = mem_take<int32_t>(4 * total);
  e.sign = e.rank + total;
  e.rem = e.sign + total;
  e.ins = e.rem + total;
  if (e.sets * e.per == 0) return e;
  int32_t S[kMaxSet], R[kMaxSet], T[kMaxSet];
  for (int32_t t = 0; t < s; ++t) S[t] = t;
  char* in = mem_take<char>(n);
  int64_t at = 0;
  // Emits the edit that inserts v (ascending, ni of them) into R (length L).
  auto emit = [&](int32_t L, int32_t rsign, int32_t remkey, const int32_t* v) {
    int32_t a = 0, b = 0, pos = 0, parity = rsign;
    while (a < L || b < ni) {
      if (b < ni && (a >= L || v[b] < R[a])) {
        T[pos] = v[b++];
        parity += pos;
      } else {
        T[pos] = R[a++];
      }
      ++pos;
    }
    int32_t rk = 0;
    for (int32_t t = 0; t < pos; ++t) rk += tab[int64_t{t} * m + T[t]];
    e.rank[at] = rk;
    e.sign[at] = (parity & 1) ? -1 : 1;
    e.rem[at] = remkey;
    e.ins[at] = static_cast<int32_t>(ni == 1 ? v[0] : pair_key(v[1], v[0]));
    ++at;
  };
  // Every ni-subset of the values not in R (ascending).
  auto inserts = [&](int32_t L, int32_t rsign, int32_t remkey) {
    for (int32_t t = 0; t < n; ++t) in[t] = 0;
    for (int32_t t = 0; t < L; ++t) in[R[t]] = 1;
    int32_t v[2];
    if (ni == 1) {
      for (v[0] = 0; v[0] < n; ++v[0])
        if (!in[v[0]]) emit(L, rsign, remkey, v);
    } else {
      for (v[1] = 1; v[1] < n; ++v[1])
        if (!in[v[1]])
          for (v[0] = 0; v[0] < v[1]; ++v[0])
            if (!in[v[0]]) emit(L, rsign, remkey, v);
    }
  };
  for (int64_t set = 0; set < e.sets; ++set) {
    if (nr == 0) {
      for (int32_t t = 0; t < s; ++t) R[t] = S[t];
      inserts(s, 0, 0);
    } else if (nr == 1) {
      for (int32_t p = 0; p < s; ++p) {
        for (int32_t t = 0, u = 0; t < s; ++t)
          if (t != p) R[u++] = S[t];
        inserts(s - 1, p, S[p]);
      }
    } else {
      for (int32_t p2 = 1; p2 < s; ++p2)
        for (int32_t p1 = 0; p1 < p2; ++p1) {
          for (int32_t t = 0, u = 0; t < s; ++t)
            if (t != p1 && t != p2) R[u++] = S[t];
          inserts(s - 2, p1 + p2, static_cast<int32_t>(pair_key(S[p2], S[p1])));
        }
    }
    next_subset(S, s, n);
  }
  return e;
}

// The binomial table of a call: k rows (at least 1) over max(No, Nv) + 1
// columns.
struct Table {
  int32_t* tab;
  int32_t m;
  Table(int32_t No, int32_t Nv, int32_t k) {
    m = std::max(No, Nv) + 1;
    tab = mem_take<int32_t>(int64_t{std::max(k, 1)} * m);
    dci_build_binomial_table(tab, m, std::max(k, 1));
  }
};

bool empty_level(int32_t No, int32_t Nv, int32_t k) { return k < 0 || k > No || k > Nv; }

// Hole-only edits: target row (new hole rank) += x source row (old rank);
// element(rem, ins) gives the integral, `factor` an extra sign.
template <class Element>
void apply_holes(double* t, const double* s, const Edits& h, int64_t nA, double factor, Element element) {
  for (int64_t set = 0; set < h.sets; ++set) {
    const double* src = s + set * nA;
    for (int64_t e = set * h.per; e < (set + 1) * h.per; ++e) {
      const double x = factor * h.sign[e] * element(h.rem[e], h.ins[e]);
      if (x != 0.0) vec_axpy(t + int64_t{h.rank[e]} * nA, src, x, nA);
    }
  }
}

template <class Element>
void apply_particles(double* t, const double* s, const Edits& p, int64_t nI, int64_t nA, Element element) {
  for (int64_t set = 0; set < p.sets; ++set)
    for (int64_t e = set * p.per; e < (set + 1) * p.per; ++e) {
      const double x = p.sign[e] * element(p.rem[e], p.ins[e]);
      if (x != 0.0)
        vec_axpy_strided(t + p.rank[e], s + set, x, static_cast<int32_t>(nI), static_cast<int32_t>(nA),
                         static_cast<int32_t>(nA));
    }
}

// Mixed edits from the lower (or equal) level: the element of a hole edit h
// and a particle edit p is E[hoff(h) + pkey(p)]. Gather: low(I, A) +=
// sum x high(I', A'); scatter: high(I', A') += x low(I, A).
template <class HoleOffset, class ParticleKey>
void apply_mixed(double* t, const double* s, const double* E, const Edits& h, const Edits& p, int64_t nA_low,
                 int64_t nA_high, bool gather, HoleOffset hoff, ParticleKey pkey) {
  const int64_t np = p.sets * p.per;
  // The particle edits as gather lists: target rank, element key, sign.
  int32_t* prank = mem_take<int32_t>(2 * std::max<int64_t>(np, 1));
  int32_t* pk = prank + std::max<int64_t>(np, 1);
  double* psign = mem_take(std::max<int64_t>(np, 1));
  for (int64_t e = 0; e < np; ++e) {
    prank[e] = p.rank[e];
    pk[e] = static_cast<int32_t>(pkey(p.rem[e], p.ins[e]));
    psign[e] = p.sign[e];
  }
  const int64_t per = p.per;
  for (int64_t set = 0; set < h.sets; ++set) {
    if (gather) {
      double* trow = t + set * nA_low;
      for (int64_t rA = 0; rA < nA_low; ++rA) {
        const int32_t* r = prank + rA * per;
        const int32_t* k = pk + rA * per;
        const double* sg = psign + rA * per;
        double total = 0.0;
        for (int64_t e = set * h.per; e < (set + 1) * h.per; ++e) {
          const double* base = E + hoff(h.rem[e], h.ins[e]);
          const double* srow = s + int64_t{h.rank[e]} * nA_high;
          double acc = 0.0;
          for (int64_t q = 0; q < per; ++q) acc += sg[q] * base[k[q]] * srow[r[q]];
          total += h.sign[e] * acc;
        }
        trow[rA] += total;
      }
    } else {
      const double* srow = s + set * nA_low;
      for (int64_t e = set * h.per; e < (set + 1) * h.per; ++e) {
        const double* base = E + hoff(h.rem[e], h.ins[e]);
        double* trow = t + int64_t{h.rank[e]} * nA_high;
        const double hs = h.sign[e];
        for (int64_t rA = 0; rA < nA_low; ++rA) {
          const double x = hs * srow[rA];
          if (x == 0.0) continue;
          const int32_t* r = prank + rA * per;
          const int32_t* k = pk + rA * per;
          const double* sg = psign + rA * per;
          for (int64_t q = 0; q < per; ++q) trow[r[q]] += x * sg[q] * base[k[q]];
        }
      }
    }
  }
  mem_release(prank);
}

// One-level and two-level couplings: hole edits (nrh removed, nih inserted)
// and particle edits (nrp, nip) of the level-(k - d) sets.
template <class HoleOffset, class ParticleKey>
void couple(double* t, const double* E, const double* s, int32_t No, int32_t Nv, int32_t k, int32_t d, int32_t nrh,
            int32_t nih, int32_t nrp, int32_t nip, bool down, HoleOffset hoff, ParticleKey pkey) {
  if (k < d || empty_level(No, Nv, k)) return;
  Table tb(No, Nv, k);
  const Edits h = build_edits(tb.tab, tb.m, No, k - d, nrh, nih);
  const Edits p = build_edits(tb.tab, tb.m, Nv, k - d, nrp, nip);
  const int64_t nA_low = icci_binomial(Nv, k - d), nA_high = icci_binomial(Nv, k);
  apply_mixed(t, s, E, h, p, nA_low, nA_high, down, hoff, pkey);
  mem_release(tb.tab);
}

}  // namespace

void icci_add_level_foo(double* t, const double* Foo, const double* s, int32_t No, int32_t Nv, int32_t k) {
  if (k == 0 || empty_level(No, Nv, k)) return;
  Table tb(No, Nv, k);
  const Edits h = build_edits(tb.tab, tb.m, No, k, 1, 1);
  apply_holes(t, s, h, icci_binomial(Nv, k), -1.0, [&](int32_t i, int32_t j) { return Foo[packed_index(i, j)]; });
  mem_release(tb.tab);
}

void icci_add_level_fvv(double* t, const double* Fvv, const double* s, int32_t No, int32_t Nv, int32_t k) {
  if (k == 0 || empty_level(No, Nv, k)) return;
  Table tb(No, Nv, k);
  const Edits p = build_edits(tb.tab, tb.m, Nv, k, 1, 1);
  apply_particles(t, s, p, icci_binomial(No, k), icci_binomial(Nv, k),
                  [&](int32_t a, int32_t b) { return Fvv[packed_index(a, b)]; });
  mem_release(tb.tab);
}

void icci_add_level_oooo(double* t, const double* Woooo, const double* s, int32_t No, int32_t Nv, int32_t k) {
  if (k < 2 || empty_level(No, Nv, k)) return;
  Table tb(No, Nv, k);
  const Edits h = build_edits(tb.tab, tb.m, No, k, 2, 2);
  apply_holes(t, s, h, icci_binomial(Nv, k), 1.0, [&](int32_t P, int32_t Q) { return Woooo[packed_index(P, Q)]; });
  mem_release(tb.tab);
}

void icci_add_level_vvvv(double* t, const double* Wvvvv, const double* s, int32_t No, int32_t Nv, int32_t k) {
  if (k < 2 || empty_level(No, Nv, k)) return;
  Table tb(No, Nv, k);
  const Edits p = build_edits(tb.tab, tb.m, Nv, k, 2, 2);
  apply_particles(t, s, p, icci_binomial(No, k), icci_binomial(Nv, k),
                  [&](int32_t P, int32_t Q) { return Wvvvv[packed_index(P, Q)]; });
  mem_release(tb.tab);
}

void icci_add_level_ovov(double* t, const double* Wovov, const double* s, int32_t No, int32_t Nv, int32_t k) {
  if (k == 0 || empty_level(No, Nv, k)) return;
  // The packed array unpacked to M[(i No + j) Nv^2 + a Nv + b] = W((i a), (j b)),
  // so that the particle edits of one hole edit read one Nv x Nv matrix.
  const int64_t nov = int64_t{No} * Nv, vv = int64_t{Nv} * Nv;
  double* M = mem_take(nov * nov);
  for (int32_t i = 0; i < No; ++i)
    for (int32_t j = 0; j < No; ++j)
      for (int32_t a = 0; a < Nv; ++a)
        for (int32_t b = 0; b < Nv; ++b)
          M[(int64_t{i} * No + j) * vv + int64_t{a} * Nv + b] =
              Wovov[packed_index(int64_t{i} * Nv + a, int64_t{j} * Nv + b)];
  couple(
      t, M, s, No, Nv, k, 0, 1, 1, 1, 1, true, [&](int32_t i, int32_t j) { return (int64_t{i} * No + j) * vv; },
      [&](int32_t a, int32_t b) { return int64_t{a} * Nv + b; });
  mem_release(M);
}

void icci_add_up_fov(double* t, const double* Fov, const double* s, int32_t No, int32_t Nv, int32_t k) {
  couple(
      t, Fov, s, No, Nv, k, 1, 0, 1, 0, 1, false, [&](int32_t, int32_t i) { return int64_t{i} * Nv; },
      [](int32_t, int32_t a) { return int64_t{a}; });
}
void icci_add_down_fov(double* t, const double* Fov, const double* s, int32_t No, int32_t Nv, int32_t k) {
  couple(
      t, Fov, s, No, Nv, k, 1, 0, 1, 0, 1, true, [&](int32_t, int32_t i) { return int64_t{i} * Nv; },
      [](int32_t, int32_t a) { return int64_t{a}; });
}

// <ij||Ka> at (K Nv + a) noo + ij: the hole edit removes K and inserts (i j).
void icci_add_up_ooov(double* t, const double* Wooov, const double* s, int32_t No, int32_t Nv, int32_t k) {
  const int64_t noo = int64_t{No} * (No - 1) / 2;
  couple(
      t, Wooov, s, No, Nv, k, 1, 1, 2, 0, 1, false, [&](int32_t K, int32_t ij) { return int64_t{K} * Nv * noo + ij; },
      [&](int32_t, int32_t a) { return a * noo; });
}
void icci_add_down_ooov(double* t, const double* Wooov, const double* s, int32_t No, int32_t Nv, int32_t k) {
  const int64_t noo = int64_t{No} * (No - 1) / 2;
  couple(
      t, Wooov, s, No, Nv, k, 1, 1, 2, 0, 1, true, [&](int32_t K, int32_t ij) { return int64_t{K} * Nv * noo + ij; },
      [&](int32_t, int32_t a) { return a * noo; });
}

// <ia||bc> at (i Nv + a) nvv + bc: the particle edit removes a, inserts (b c).
void icci_add_up_ovvv(double* t, const double* Wovvv, const double* s, int32_t No, int32_t Nv, int32_t k) {
  const int64_t nvv = int64_t{Nv} * (Nv - 1) / 2;
  couple(
      t, Wovvv, s, No, Nv, k, 1, 0, 1, 1, 2, false, [&](int32_t, int32_t i) { return int64_t{i} * Nv * nvv; },
      [&](int32_t a, int32_t bc) { return a * nvv + bc; });
}
void icci_add_down_ovvv(double* t, const double* Wovvv, const double* s, int32_t No, int32_t Nv, int32_t k) {
  const int64_t nvv = int64_t{Nv} * (Nv - 1) / 2;
  couple(
      t, Wovvv, s, No, Nv, k, 1, 0, 1, 1, 2, true, [&](int32_t, int32_t i) { return int64_t{i} * Nv * nvv; },
      [&](int32_t a, int32_t bc) { return a * nvv + bc; });
}

// <ij||ab> at ij nvv + ab.
void icci_add_up_two_oovv(double* t, const double* Woovv, const double* s, int32_t No, int32_t Nv, int32_t k) {
  const int64_t nvv = int64_t{Nv} * (Nv - 1) / 2;
  couple(
      t, Woovv, s, No, Nv, k, 2, 0, 2, 0, 2, false, [&](int32_t, int32_t ij) { return ij * nvv; },
      [](int32_t, int32_t ab) { return int64_t{ab}; });
}
void icci_add_down_two_oovv(double* t, const double* Woovv, const double* s, int32_t No, int32_t Nv, int32_t k) {
  const int64_t nvv = int64_t{Nv} * (Nv - 1) / 2;
  couple(
      t, Woovv, s, No, Nv, k, 2, 0, 2, 0, 2, true, [&](int32_t, int32_t ij) { return ij * nvv; },
      [](int32_t, int32_t ab) { return int64_t{ab}; });
}

void icci_update_level(double* t, const double* s, const double* Foo, const double* Fvv, double shift, int32_t No,
                       int32_t Nv, int32_t k) {
  if (empty_level(No, Nv, k)) return;
  auto clamp = [](double x) {
    return std::fabs(x) < kIcciMinDenominator ? std::copysign(kIcciMinDenominator, x == 0.0 ? 1.0 : x) : x;
  };
  if (k == 0) {
    t[0] -= s[0] / clamp(-shift);
    return;
  }
  const int64_t nI = icci_binomial(No, k), nA = icci_binomial(Nv, k);
  // The diagonals, and every hole and particle set listed in rank order.
  double* d = mem_take(No + Nv);
  double* e = d + No;
  for (int32_t i = 0; i < No; ++i) d[i] = Foo[int64_t{i} * (i + 3) / 2];
  for (int32_t a = 0; a < Nv; ++a) e[a] = Fvv[int64_t{a} * (a + 3) / 2];
  int32_t* holes = mem_take<int32_t>(k * (nI + nA));
  int32_t* parts = holes + k * nI;
  for (int32_t r = 0; r < k; ++r) holes[r] = parts[r] = r;
  for (int64_t x = 1; x < nI; ++x) {
    std::copy(holes + (x - 1) * k, holes + x * k, holes + x * k);
    next_subset(holes + x * k, k, No);
  }
  for (int64_t x = 1; x < nA; ++x) {
    std::copy(parts + (x - 1) * k, parts + x * k, parts + x * k);
    next_subset(parts + x * k, k, Nv);
  }
  for (int64_t rI = 0; rI < nI; ++rI) {
    const int32_t* I = holes + rI * k;
    for (int64_t rA = 0; rA < nA; ++rA) {
      const int32_t* A = parts + rA * k;
      double den = -shift;
      for (int32_t r = 0; r < k; ++r) den += e[A[r]] - d[I[r]];
      const int64_t index = rI * nA + rA;
      t[index] -= s[index] / clamp(den);
    }
  }
  mem_release(d);
}

void icci_print_amplitudes(const double* block, int32_t No, int32_t Nv, int32_t k, double threshold) {
  if (No < k || Nv < k) return;
  char* text = mem_take<char>(No + Nv + 2);
  if (k <= 0) {
    for (int32_t p = 0; p < No; ++p) text[p] = '1';
    for (int32_t p = 0; p < Nv; ++p) text[No + 1 + p] = '0';
    text[No] = text[No + 1 + Nv] = '\0';
    if (std::fabs(block[0]) > threshold) std::printf(" |%s %s|  %9.6lf\n", text, text + No + 1, block[0]);
    mem_release(text);
    return;
  }
  int32_t I[kMaxSet], A[kMaxSet];
  const int64_t nI = icci_binomial(No, k), nA = icci_binomial(Nv, k);
  for (int32_t r = 0; r < k; ++r) I[r] = r;
  for (int64_t rI = 0; rI < nI; ++rI, next_subset(I, k, No)) {
    for (int32_t r = 0; r < k; ++r) A[r] = r;
    for (int64_t rA = 0; rA < nA; ++rA, next_subset(A, k, Nv)) {
      const double x = block[rI * nA + rA];
      if (!(std::fabs(x) > threshold)) continue;
      char* holes = text;
      char* particles = text + No + 1;
      for (int32_t p = 0; p < No; ++p) holes[p] = '1';
      for (int32_t p = 0; p < Nv; ++p) particles[p] = '0';
      holes[No] = particles[Nv] = '\0';
      for (int32_t r = 0; r < k; ++r) {
        holes[I[r]] = '0';
        particles[A[r]] = '1';
      }
      std::printf(" |%s %s|  %9.6lf\n", holes, particles, x);
    }
  }
  mem_release(text);
}

}  // namespace kelvane
