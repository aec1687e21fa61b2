// String spaces of the UCI kernels and the counts of the UCI space.
#include "correlation/incore/uci/strings.h"

#include <algorithm>

#include "correlation/ci/layout.h"
#include "correlation/incore/uci/uci.h"
#include "runtime/runtime.h"

namespace kelvane::uci {

int64_t binomial(int32_t n, int32_t k) { return dci_binomial(n, k); }

// Each string takes q entries for itself, 3 (n - q) for insertions and 3 q for removals, together
// q + 3n. For n = 4 and q = 2 that is 6 * 14 = 84. The sum must match how far build advances cur.
static int64_t space_ints(int32_t n, int32_t q) {
  if (q < 0 || q > n) return 0;
  return binomial(n, q) * (q + 3 * static_cast<int64_t>(n));
}

static int32_t rank(const int32_t* s, int32_t q, const int32_t* T, int32_t m) {
  int32_t r = 0;
  for (int32_t k = 0; k < q; ++k) r += T[k * m + s[k]];
  return r;
}

static void build(Space* sp, int32_t n, int32_t q, int32_t*& cur, const int32_t* T, int32_t m) {
  sp->n = n;
  sp->q = q;
  // An empty space keeps null pointers and leaves cur where it is. Length 0 is not empty: it has
  // one string without orbitals, n insertions and no removals.
  sp->count = (q < 0 || q > n) ? 0 : static_cast<int32_t>(binomial(n, q));
  if (sp->count == 0) return;
  int32_t* el = cur;
  int32_t* ins = el + static_cast<int64_t>(sp->count) * q;
  int32_t* rem = ins + static_cast<int64_t>(sp->count) * (n - q) * 3;
  cur = rem + static_cast<int64_t>(sp->count) * q * 3;
  sp->el = el;
  sp->ins = ins;
  sp->rem = rem;
  int32_t s[64];
  for (int32_t k = 0; k < q; ++k) s[k] = k;
  for (int32_t r = 0; r < sp->count; ++r) {
    std::copy(s, s + q, el + static_cast<int64_t>(r) * q);
    // insertions, ascending orbital
    int32_t gap = 0;
    for (int32_t v = 0; v < n; ++v) {
      if (gap < q && s[gap] == v) {
        ++gap;
        continue;
      }
      // The new orbital takes row gap of the table, those below it keep their rows and those above
      // move up one. Inserting 1 into {0, 2} reads rows 0, 1 and 2 for orbitals 0, 1 and 2.
      int32_t t = T[gap * m + v];
      for (int32_t k = 0; k < gap; ++k) t += T[k * m + s[k]];
      for (int32_t k = gap; k < q; ++k) t += T[(k + 1) * m + s[k]];
      *ins++ = t;
      *ins++ = v;
      *ins++ = gap;
    }
    for (int32_t c = 0; c < q; ++c) {
      // Removal works the other way round: orbitals above position c drop one row.
      int32_t t = 0;
      for (int32_t k = 0; k < c; ++k) t += T[k * m + s[k]];
      for (int32_t k = c + 1; k < q; ++k) t += T[(k - 1) * m + s[k]];
      *rem++ = t;
      *rem++ = s[c];
      *rem++ = c;
    }
    // colex successor
    int32_t k = 0;
    while (k < q && s[k] + 1 == (k + 1 < q ? s[k + 1] : n)) ++k;
    // k is now the lowest orbital that can move up without meeting the next one; if there is none,
    // this was the last string. The orbitals below k restart at 0, so n = 4, q = 2 runs {0, 1},
    // {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}.
    if (k == q) break;
    ++s[k];
    for (int32_t j = 0; j < k; ++j) s[j] = j;
  }
  (void)rank;
}

Work::Work(std::initializer_list<SpaceRequest> requests) {
  int32_t m = 1, rows = 1;
  int64_t total = 0;
  for (const SpaceRequest& r : requests) {
    m = std::max(m, r.n + 1);
    // Inserting into a string of length q reads table row q, hence q + 1 rows. All spaces share
    // one table, sized by the largest request.
    rows = std::max(rows, r.q + 1);
    total += space_ints(r.n, r.q);
  }
  base_ = mem_take<int32_t>(static_cast<int64_t>(m) * rows + total + 1);
  dci_build_binomial_table(base_, m, rows);
  int32_t* cur = base_ + static_cast<int64_t>(m) * rows;
  int k = 0;
  // Spaces land in sp in request order, which is how the kernels find them; sp has room for eight.
  for (const SpaceRequest& r : requests) build(&sp[k++], r.n, r.q, cur, base_, m);
}

Work::~Work() { mem_release(base_); }

Geo geometry(const int32_t* no, const int32_t* nv, const int32_t* l) {
  Geo g;
  for (int x = 0; x < 2; ++x) {
    g.CH[x] = binomial(no[x], l[x]);
    g.CP[x] = binomial(nv[x], l[x]);
  }
  // An element sits at hb * sH[1] + ha * sH[0] + pb * sP[1] + pa. With 2 occupied and 3 virtual
  // orbitals per spin and block (1, 1), sP is {1, 3}, NP is 9, sH is {9, 18} and size is 36.
  g.sP[0] = 1;
  g.sP[1] = g.CP[0];
  g.NP = g.CP[0] * g.CP[1];
  g.sH[0] = g.NP;
  g.sH[1] = g.NP * g.CH[0];
  g.NH = g.CH[0] * g.CH[1];
  g.size = g.NH * g.NP;
  return g;
}

}  // namespace kelvane::uci

namespace kelvane {

int64_t icci_uci_block_size(int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t la, int32_t lb) {
  if (la < 0 || lb < 0) return 0;
  return uci::binomial(noa, la) * uci::binomial(nva, la) * uci::binomial(nob, lb) * uci::binomial(nvb, lb);
}

int64_t icci_uci_counts(int64_t* NAA, int64_t* NBB, int64_t* NT, int32_t noa, int32_t nob, int32_t nva, int32_t nvb,
                        int32_t n) {
  int64_t NK = 0;
  for (int32_t k = 0; k <= n; ++k) {
    NAA[k] = uci::binomial(noa, k) * uci::binomial(nva, k);
    NBB[k] = uci::binomial(nob, k) * uci::binomial(nvb, k);
  }
  for (int32_t L = 0; L <= n; ++L) {
    // NT[L] sums the blocks with S beta and L - S alpha excitations. With 2 occupied and 3 virtual
    // orbitals per spin and n = 1, NAA and NBB are {1, 6}, NT is {1, 12} and 13 is returned.
    NT[L] = 0;
    for (int32_t S = 0; S <= L; ++S) NT[L] += NAA[L - S] * NBB[S];
    NK += NT[L];
  }
  return NK;
}

void icci_uci_block_offsets(int64_t* start, int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t n) {
  int64_t at = 0;
  for (int32_t L = 0; L <= n; ++L)
    for (int32_t S = 0; S <= n; ++S) {
      // start is an (n + 1) by (n + 1) table by level and beta excitations. Entries with S > L
      // have no block and repeat the start of the next level. For the same orbital counts and n =
      // 1 it holds {0, 1, 1, 7}.
      start[L * (n + 1) + S] = at;
      if (S <= L) at += icci_uci_block_size(noa, nob, nva, nvb, L - S, S);
    }
}

}  // namespace kelvane
