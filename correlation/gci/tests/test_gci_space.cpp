// Classes, counts and configuration lists of the general CI, checked against
// a brute-force enumeration of all determinants.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/gci/gci_space.h"

namespace kelvane {
namespace {

// Rebuilds the determinant lists of the general CI from bit masks and checks that the set-up puts
// each determinant in the expected row. Bits run from inactive through active to virtual orbitals,
// and the occupation of each part decides class and rank. Small helpers enumerate, count and rank
// the masks; the tests combine those ranks into a row number and compare the list entries there.
// Further tests cover fixed class counts and the spin-orbital variant.
int popcount(uint32_t x) { return __builtin_popcount(x); }

// Rank of mask among the masks of the same popcount below 2^n, in numeric
// order (which is the colexicographic order of the index sets).
int64_t numeric_rank(uint32_t mask, int n) {
  // Mask 6 (bits 1 and 2) has 3 and 5 before it, so its rank is 2. The result does not depend on
  // n, because smaller masks cannot use higher bits.
  int64_t r = 0;
  for (uint32_t y = 0; y < mask; ++y)
    if (popcount(y) == popcount(mask)) ++r;
  (void)n;
  return r;
}

// Binomial coefficient by counting: k > n gives 0 and n = k = 0 gives 1. The shift needs n below
// 32.
int64_t count_sets(int n, int k) {
  int64_t c = 0;
  for (uint32_t y = 0; y < (1u << n); ++y)
    if (popcount(y) == k) ++c;
  return c;
}

// Masks come out in ascending order; m = 4, w = 2 gives 3, 5, 6, 9, 10, 12.
std::vector<uint32_t> masks_with(int m, int w) {
  std::vector<uint32_t> out;
  for (uint32_t y = 0; y < (1u << m); ++y)
    if (popcount(y) == w) out.push_back(y);
  return out;
}

void append_bits(std::vector<int32_t>& row, uint32_t mask, int m) {
  for (int i = 0; i < m; ++i)
    if (mask >> i & 1) row.push_back(i);
}

struct CaseGciSpace {
  int no, nf, nv, na, nb, level;
};

TEST(GciSpace, ListsEqualBruteForceEnumeration) {
  ci_test::ensure_runtime();
  const CaseGciSpace cases[] = {{2, 2, 2, 1, 1, 4}, {1, 3, 2, 2, 1, 2}, {2, 0, 3, 0, 0, 4}, {0, 3, 2, 1, 2, 4},
                        {3, 2, 0, 1, 1, 2}, {1, 2, 1, 1, 0, 1}, {2, 3, 3, 2, 1, 4}, {1, 1, 2, 1, 1, 4}};
  for (const CaseGciSpace& c : cases) {
    SCOPED_TRACE(testing::Message() << "no=" << c.no << " nf=" << c.nf << " nv=" << c.nv << " na=" << c.na
                                    << " nb=" << c.nb << " level=" << c.level);
    const int m = c.no + c.nf + c.nv, wa = c.no + c.na, wb = c.no + c.nb, w = wa + wb;
    // Here nv follows na and nb, unlike the field order of the case struct.
    const GciSpace s = gci_make_space(c.no, c.nf, c.na, c.nb, c.nv, c.level);
    const int64_t before = ci_test::pool_free();
    // One extra element holding -7 sits behind each list and reveals a write past the end.
    std::vector<int32_t> kn(s.nt() * w + 1, -7), ko(s.nto() * w + 1, -7);
    GciSpace t;
    gci_setup_space(kn.data(), ko.data(), t.nt_offset, t.nto_offset, t.ntf_offset, t.classes, &t.nclass, c.no,
                    c.nf, c.na, c.nb, c.nv, c.level);
    EXPECT_EQ(ci_test::pool_free(), before);
    EXPECT_EQ(kn.back(), -7);
    EXPECT_EQ(ko.back(), -7);
    const uint32_t omask = (1u << c.no) - 1, fmask = (1u << c.nf) - 1, vmask = (1u << c.nv) - 1;
    std::vector<int> seen(s.nt(), 0);
    int64_t found = 0;
    for (uint32_t a : masks_with(m, wa))
      for (uint32_t b : masks_with(m, wb)) {
        const uint32_t ao = a & omask, bo = b & omask, af = a >> c.no & fmask, bf = b >> c.no & fmask;
        const uint32_t av = a >> (c.no + c.nf) & vmask, bv = b >> (c.no + c.nf) & vmask;
        const int ha = c.no - popcount(ao), hb = c.no - popcount(bo), pa = popcount(av), pb = popcount(bv);
        int cls = -1;
        for (int i = 0; i < s.nclass; ++i) {
          const GciClass& k = s.classes[i];
          if (k.holes_alpha == ha && k.holes_beta == hb && k.particles_alpha == pa && k.particles_beta == pb)
            cls = i;
        }
        // Determinants excited beyond the chosen level match no class and are not counted.
        if (cls < 0) continue;
        ++found;
        // Holes are ranked by the emptied orbitals, not by the occupied ones.
        const uint32_t hole_a = ~ao & omask, hole_b = ~bo & omask;
        const int64_t n_aa = count_sets(c.nf, popcount(af)), n_hb = count_sets(c.no, hb),
                      n_ha = count_sets(c.no, ha), n_pb = count_sets(c.nv, pb), n_pa = count_sets(c.nv, pa);
        // Mixed-radix number, slowest digit first: beta active, alpha active, beta holes, alpha
        // holes. In the first case a = 41 and b = 7 have alpha active rank 1 and alpha hole rank
        // 1, so internal = (1 * 1 + 0) * 2 + 1 = 3.
        const int64_t internal = ((numeric_rank(bf, c.nf) * n_aa + numeric_rank(af, c.nf)) * n_hb +
                                  numeric_rank(hole_b, c.no)) * n_ha + numeric_rank(hole_a, c.no);
        // The virtual parts vary fastest, alpha last. The same example has n_pb = 1, n_pa = 2 and
        // alpha virtual rank 1, giving k = 3 * 2 + 1 = 7.
        const int64_t k = (internal * n_pb + numeric_rank(bv, c.nv)) * n_pa + numeric_rank(av, c.nv);
        const int64_t row = s.nt_offset[cls] + k;
        // Must stop the test on failure, since row indexes seen and kn next.
        ASSERT_LT(row, s.nt_offset[cls + 1]);
        ++seen[row];
        std::vector<int32_t> expect;
        append_bits(expect, a, m);
        append_bits(expect, b, m);
        EXPECT_EQ(std::vector<int32_t>(kn.begin() + row * w, kn.begin() + (row + 1) * w), expect) << "row " << row;
        // Internal rows replace each virtual electron by the placeholder no + nf, repeated for two
        // particles. For a = 41, b = 7 the row is 0, 3, 4, 0, 1, 2.
        std::vector<int32_t> inner;
        append_bits(inner, a & ((1u << (c.no + c.nf)) - 1), m);
        inner.insert(inner.end(), pa, c.no + c.nf);
        append_bits(inner, b & ((1u << (c.no + c.nf)) - 1), m);
        inner.insert(inner.end(), pb, c.no + c.nf);
        const int64_t irow = s.nto_offset[cls] + internal;
        ASSERT_LT(irow, s.nto_offset[cls + 1]);
        EXPECT_EQ(std::vector<int32_t>(ko.begin() + irow * w, ko.begin() + (irow + 1) * w), inner);
      }
    EXPECT_EQ(found, s.nt());
    // Together with the total above, this proves that each row is hit exactly once.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), s.nt());
    for (int i = 0; i < s.nclass; ++i) {
      const GciClass& k = s.classes[i];
      const int64_t nto = s.nto_offset[i + 1] - s.nto_offset[i];
      EXPECT_EQ(s.nt_offset[i + 1] - s.nt_offset[i],
                nto * count_sets(c.nv, k.particles_alpha) * count_sets(c.nv, k.particles_beta));
    }
  }
}

TEST(GciSpace, ClassCountsOfKnownSpaces) {
  ci_test::ensure_runtime();
  const GciSpace x = gci_make_space(4, 4, 2, 2, 6, 2);
  EXPECT_EQ(x.nclass, 26);
  EXPECT_EQ(x.ntf_offset[1], 36);
  EXPECT_EQ(x.nto_offset[1], 36);
  EXPECT_EQ(x.nt_offset[1], 36);
  EXPECT_EQ(x.ntf_offset[6] - x.ntf_offset[5], 36);
  EXPECT_EQ(x.nto_offset[6] - x.nto_offset[5], 144);
  // 36 active arrangements times 4 holes give 144 internal rows, and 6 virtuals make 864.
  EXPECT_EQ(x.nt_offset[6] - x.nt_offset[5], 864);
  EXPECT_EQ(gci_external_pattern(x.classes[5]), 1);
  EXPECT_EQ(gci_external_pattern(x.classes[14]), 4);
  EXPECT_EQ(gci_external_pattern(x.classes[13]), 5);
  // Water-sized spaces: (no, nf, nv, na, nb) and NT for levels 1, 2, 4.
  struct Row {
    int no, nf, nv, na, nb;
    int64_t nt[3];
  };
  // With nf = 0 each hole needs a particle, so the ten classes added by level 4 are empty and the
  // count stays 141.
  const Row rows[] = {{4, 2, 1, 1, 1, {56, 249, 261}}, {5, 0, 2, 0, 0, {21, 141, 141}}};
  const int levels[] = {1, 2, 4}, nclass[] = {7, 26, 36};
  for (const Row& r : rows)
    for (int l = 0; l < 3; ++l) {
      const GciSpace s = gci_make_space(r.no, r.nf, r.na, r.nb, r.nv, levels[l]);
      EXPECT_EQ(s.nclass, nclass[l]);
      EXPECT_EQ(s.nt(), r.nt[l]) << "no=" << r.no << " level " << levels[l];
    }
  // More holes than inactive orbitals: empty class, offsets repeat.
  const GciSpace y = gci_make_space(1, 2, 1, 1, 2, 2);
  EXPECT_EQ(y.nt_offset[10], y.nt_offset[9]);
  // Remaining level: 2, then 1 for classes 1 to 6, then 0.
  for (int i = 0; i < 36; ++i) EXPECT_EQ(kGciClassTable[i].remaining_level, i == 0 ? 2 : i < 7 ? 1 : 0);
  // Counts beyond 2^31 are kept exactly.
  const GciSpace big = gci_make_space(10, 16, 8, 8, 200, 4);
  EXPECT_GT(big.nt(), int64_t{1} << 31);
  EXPECT_EQ(big.nt_offset[1], 12870LL * 12870LL);
}

TEST(GciSpace, SpinOrbitalListsEqualBruteForceEnumeration) {
  ci_test::ensure_runtime();
  struct SCase {
    int so, sf, sv, ne;
  };
  const SCase cases[] = {{0, 4, 0, 2}, {2, 4, 2, 2}, {4, 2, 4, 1}, {2, 0, 4, 0}, {4, 6, 2, 3}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "so=" << c.so << " sf=" << c.sf << " sv=" << c.sv << " ne=" << c.ne);
    const int w = c.so + c.ne, s = c.so + c.sf + c.sv;
    int64_t nt[10], nto[10], ntf[10];
    GciSpinClass classes[9];
    int32_t nclass = 0;
    // The first call passes no list and only yields the offsets that size ko; the second fills it.
    gci_setup_spin_orbital_space(nullptr, nt, nto, ntf, classes, &nclass, c.so, c.sf, c.ne, c.sv);
    ASSERT_EQ(nclass, 9);
    std::vector<int32_t> ko(nto[9] * w + 1, -7);
    gci_setup_spin_orbital_space(ko.data(), nt, nto, ntf, classes, &nclass, c.so, c.sf, c.ne, c.sv);
    EXPECT_EQ(ko.back(), -7);
    const uint32_t omask = (1u << c.so) - 1, fmask = (1u << c.sf) - 1, vmask = (1u << c.sv) - 1;
    int64_t found = 0;
    for (uint32_t a : masks_with(s, w)) {
      const uint32_t ao = a & omask, af = a >> c.so & fmask, av = a >> (c.so + c.sf) & vmask;
      const int h = c.so - popcount(ao), p = popcount(av);
      int cls = -1;
      for (int i = 0; i < 9; ++i)
        if (classes[i].holes == h && classes[i].particles == p) cls = i;
      if (cls < 0) continue;
      ++found;
      // Active rank is the slow digit, hole rank the fast one. For so = 2, sf = 4, active mask 11
      // (rank 1) and hole mask 2 (rank 1) give 1 * 2 + 1 = 3.
      const int64_t internal = numeric_rank(af, c.sf) * count_sets(c.so, h) + numeric_rank(~ao & omask, c.so);
      // Determinants that differ only in their virtual orbitals share this row, so found is
      // compared with nt, not nto.
      const int64_t irow = nto[cls] + internal;
      ASSERT_LT(irow, nto[cls + 1]);
      std::vector<int32_t> inner;
      append_bits(inner, a & ((1u << (c.so + c.sf)) - 1), s);
      inner.insert(inner.end(), p, c.so + c.sf);
      EXPECT_EQ(std::vector<int32_t>(ko.begin() + irow * w, ko.begin() + (irow + 1) * w), inner);
    }
    EXPECT_EQ(found, nt[9]);
  }
  int64_t nt[10], nto[10], ntf[10];
  GciSpinClass classes[9];
  int32_t nclass = 0;
  // The last two arguments are ne = 2 and sv = 0; two electrons in four active spin orbitals give
  // 6.
  gci_setup_spin_orbital_space(nullptr, nt, nto, ntf, classes, &nclass, 0, 4, 2, 0);
  EXPECT_EQ(nt[1], 6);
}

}  // namespace
}  // namespace kelvane
