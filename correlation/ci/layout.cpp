/*
 * Sizes an excitation-limited determinant space and builds the tables that address it. String
 * counts per level come from products of binomials, are combined into block sizes, and are checked
 * against the determinant limit before anything is allocated. The level tables and block offsets
 * then share one pool allocation, so the returned pointers live and die together.
 */
#include "correlation/ci/layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane {

int64_t dci_layout_entries(int32_t k) {
  const int64_t k1 = std::max(k, 0) + 1;
  return 3 * (k1 + 2) + k1 * k1;
}

int64_t dci_binomial(int32_t n, int32_t k) {
  if (k < 0 || n < 0 || k > n) return 0;
  k = std::min(k, n - k);
  __int128 r = 1;
  // Each division is exact, as r is a binomial coefficient after every step: C(5, 3) runs as C(5,
  // 2), giving 5, then 10.
  for (int32_t i = 0; i < k; ++i) r = r * (n - i) / (i + 1);
  return r > INT64_MAX ? INT64_MAX : static_cast<int64_t>(r);
}

int32_t dci_build_binomial_table(int32_t* table, int32_t m, int32_t k) {
  if (m <= 0) return k > 1 ? (k - 1) * m : 0;
  // Pascal's rule keeps every entry that fits exact: an entry below the
  // int32 limit is the sum of two smaller ones, which were not clamped.
  for (int32_t j = 0; j < m; ++j) table[j] = j;
  for (int32_t r = 1; r < k; ++r) {
    int32_t* row = table + int64_t{r} * m;
    const int32_t* prev = row - m;
    row[0] = 0;
    for (int32_t j = 1; j < m; ++j) {
      // The sum is widened because two clamped entries would overflow int32.
      const int64_t v = int64_t{prev[j - 1]} + row[j - 1];
      row[j] = static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX));
    }
  }
  return k > 1 ? (k - 1) * m : 0;
}

void dci_setup_string_blocks(int32_t** block, int32_t** nta_out, int32_t** ntb_out, int32_t** offsets_out, int64_t* nk,
                             int64_t* mt, int32_t na, int32_t nb, int32_t norb, int32_t k) {
  const int32_t kk = std::max(k, 0);
  const int64_t k1 = kk + 1;
  // Counts in 64 bits: per-level string counts, determinants per level.
  std::vector<int64_t> sa(k1), sb(k1), levels(k1);
  sa[0] = sb[0] = levels[0] = 1;
  int64_t total = 1, largest = 1;
  for (int32_t j = 1; j <= k; ++j) {
    sa[j] = dci_binomial(na, j) * dci_binomial(norb - na, j);
    sb[j] = dci_binomial(nb, j) * dci_binomial(norb - nb, j);
  }
  for (int32_t j = 1; j <= k; ++j) {
    int64_t s = 0;
    for (int32_t r = 0; r <= j; ++r) {
      // For na = nb = 2, norb = 4 and k = 2, level 2 has blocks of 1, 16 and 1, so total becomes 1
      // + 8 + 18 = 27 and largest 16.
      const int64_t size = sa[j - r] * sb[r];
      s += size;
      largest = std::max(largest, size);
    }
    levels[j] = s;
    total += s;
    if (total > kCiMaxDeterminants)
      run_fatal_stop_printf(
          "\n The determinant CI space of %d alpha and %d beta electrons in %d orbitals up to excitation level %d "
          "has more than %lld determinants, more than this program can address.\n",
          na, nb, norb, k, static_cast<long long>(kCiMaxDeterminants));
  }
  *nk = total;
  if (mt) *mt = largest;
  if (!block) return;

  int32_t* b = mem_take<int32_t>(dci_layout_entries(k));
  std::memset(b, 0, sizeof(int32_t) * dci_layout_entries(k));
  int32_t* nt = b;
  int32_t* nta = nt + k1 + 2;
  int32_t* ntb = nta + k1 + 2;
  int32_t* offsets = ntb + k1 + 2;
  for (int32_t j = 0; j <= kk; ++j) {
    nt[j] = static_cast<int32_t>(j <= k ? levels[j] : 0);
    nta[j] = static_cast<int32_t>(j <= k ? sa[j] : 0);
    ntb[j] = static_cast<int32_t>(j <= k ? sb[j] : 0);
  }
  // Needed for k < 0, where the loop above stored zeros at level 0.
  nt[0] = nta[0] = ntb[0] = 1;
  int64_t s = 0;
  for (int32_t level = 0; level <= k; ++level)
    for (int32_t kb = 0; kb <= level; ++kb) {
      const int32_t ka = level - kb;
      // The loop order fixes the storage order: in the 27-determinant example, blocks (2,0), (1,1)
      // and (0,2) start at 9, 10 and 26.
      offsets[ka + k1 * kb] = static_cast<int32_t>(s);
      s += sa[ka] * sb[kb];
    }
  *block = b;
  *nta_out = nta;
  *ntb_out = ntb;
  *offsets_out = offsets;
}

}  // namespace kelvane
