// The signed fill of spin-orbital arrays, checked position by position: every
// position of a visited orbit holds its sign times the canonical entry value,
// coincident orbits are zeroed (non-strict) or left alone (strict).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "generated/quad_kernels/signed_fill.h"

namespace kelvane {
namespace {

// Sorts `v` ascending and returns the sign of the sorting permutation (0 when
// two entries are equal).
int sort_sign(std::vector<int>& v) {
  // Bubble sort in which each swap of neighbours is one transposition and flips the sign: {2, 0,
  // 1} needs two swaps, so it gives +1. The comparison is strict, so equal entries are never
  // swapped.
  int sign = 1;
  for (size_t x = 0; x < v.size(); ++x)
    for (size_t y = 0; y + 1 < v.size() - x; ++y)
      if (v[y] > v[y + 1]) {
        std::swap(v[y], v[y + 1]);
        sign = -sign;
      }
  // Equal entries are neighbours once sorted, so one pass finds them. Writing y + 1 < size()
  // rather than y < size() - 1 keeps the unsigned bound from wrapping on an empty vector.
  for (size_t y = 0; y + 1 < v.size(); ++y)
    if (v[y] == v[y + 1]) return 0;
  return sign;
}

// The cases (3, 2, 5) and (4, 5, 3) have fewer orbitals of one kind than the rank, so every
// position there repeats an index.
struct CaseGeneratedFill {
  int rank, no, nv;
  bool strict;
};

TEST(GeneratedSignedFill, EveryPositionHoldsItsSignedCanonicalValue) {
  const CaseGeneratedFill cases[] = {{2, 3, 4, false}, {2, 3, 4, true}, {3, 4, 4, false}, {3, 4, 4, true},
                        {4, 4, 5, false}, {4, 4, 5, true}, {3, 2, 5, false}, {3, 2, 5, true},
                        {4, 5, 3, false}, {4, 5, 3, true}};
  for (const CaseGeneratedFill& c : cases) {
    const int n = c.rank;
    int64_t size = 1;
    for (int t = 0; t < n; ++t) size *= int64_t{c.nv} * c.no;
    std::vector<double> entry(static_cast<size_t>(size));
    std::mt19937 gen(5 + n);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (double& x : entry) x = u(gen);
    // The fill works in place, so the untouched `entry` is kept as the source of expected values.
    std::vector<double> x = entry;
    if (n == 2) gk_signed_fill_array_r2(x.data(), c.no, c.nv, c.strict);
    if (n == 3) gk_signed_fill_array_r3(x.data(), c.no, c.nv, c.strict);
    if (n == 4) gk_signed_fill_array_r4(x.data(), c.no, c.nv, c.strict);
    int64_t wrong = 0, canonical_kept = 0, coincident = 0;
    for (int64_t pos = 0; pos < size; ++pos) {
      std::vector<int> v(n), o(n);
      int64_t rest = pos;
      // Virtual indices vary fastest. For rank 2, No = 3, Nv = 4, position 49 decodes to v = (1,
      // 0), o = (0, 1); sorting gives sign -1 and canonical position 4 + 48 = 52, so -entry[52] is
      // expected.
      for (int t = 0; t < n; ++t) v[t] = static_cast<int>(rest % c.nv), rest /= c.nv;
      for (int t = 0; t < n; ++t) o[t] = static_cast<int>(rest % c.no), rest /= c.no;
      const std::vector<int> v0 = v, o0 = o;
      const int sign = sort_sign(v) * sort_sign(o);
      int64_t canon = 0, stride = 1;
      for (int t = 0; t < n; ++t) canon += v[t] * stride, stride *= c.nv;
      for (int t = 0; t < n; ++t) canon += o[t] * stride, stride *= c.no;
      double want;
      if (sign == 0) {
        want = c.strict ? entry[pos] : 0.0;
        ++coincident;
      } else {
        want = sign * entry[canon];
        if (canon == pos) ++canonical_kept;
      }
      // Exact comparison is intended: a signed copy involves no rounding.
      if (x[pos] != want) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "rank " << n << " strict " << c.strict;
    EXPECT_GT(coincident, 0);
    // An ascending index set exists only when both spaces hold at least `rank` orbitals.
    if (c.no >= n && c.nv >= n) {
      EXPECT_GT(canonical_kept, 0);
    }
  }
}

TEST(GeneratedSignedFill, OrbitSignsOfSingleOrbits) {
  // triples (a,b,c,i,j,k) = (0,1,2,0,1,2) over No = Nv = 3, quadruples over 4.
  std::vector<double> t(729, 0.0), q(65536, 0.0);
  auto t_at = [](int a, int b, int c, int i, int j, int k) {
    return a + 3 * (b + 3 * (c + 3 * (i + 3 * (j + 3 * k))));
  };
  auto q_at = [](int a, int b, int c, int d, int i, int j, int k, int l) {
    return a + 4 * (b + 4 * (c + 4 * (d + 4 * (i + 4 * (j + 4 * (k + 4 * l))))));
  };
  gk_signed_fill_r3(t.data(), 0, 1, 2, 0, 1, 2, 3, 3, 0.5);
  // A cyclic shift of three indices is even.
  EXPECT_EQ(t[t_at(1, 2, 0, 0, 1, 2)], 0.5);
  // Odd in both the virtuals and the occupieds, so the signs cancel.
  EXPECT_EQ(t[t_at(1, 0, 2, 1, 0, 2)], 0.5);
  EXPECT_EQ(t[t_at(1, 0, 2, 0, 1, 2)], -0.5);
  gk_signed_fill_r4(q.data(), 0, 1, 2, 3, 0, 1, 2, 3, 4, 4, 0.25);
  EXPECT_EQ(q[q_at(1, 0, 3, 2, 0, 1, 2, 3)], 0.25);
  EXPECT_EQ(q[q_at(1, 0, 2, 3, 1, 0, 2, 3)], 0.25);
  // Moving the last of four indices to the front takes three swaps, so this cycle is odd, unlike
  // that of three.
  EXPECT_EQ(q[q_at(3, 0, 1, 2, 0, 1, 2, 3)], -0.25);
  // doubles with a = b: both elements of the orbit end as zero
  std::vector<double> d(16 * 9, 3.0);
  // The background of 3.0 makes the written zeros visible, and d[0] shows that other orbits stay
  // as they were.
  gk_signed_fill_r2(d.data(), 1, 1, 0, 2, 3, 4, 9.0);
  EXPECT_EQ(d[1 + 4 * (1 + 4 * (0 + 3 * 2))], 0.0);
  EXPECT_EQ(d[1 + 4 * (1 + 4 * (2 + 3 * 0))], 0.0);
  EXPECT_EQ(d[0], 3.0);
}

}  // namespace
}  // namespace kelvane
