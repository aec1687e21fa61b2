// Shell groups of the integral-direct loop: the grouping of an atom's shells,
// and every member block of a group quartet (plain and first-derivative)
// against the quartet of the member's own function-pair lists, with
// screening on and off (the member
// pairs of one record pair keep or drop it each by its own prefactors).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/fock/direct_groups.h"
#include "integrals/fock/direct_pair_lists.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/pair_list.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using driver_test::System;

// C: three s shells on the same three primitives, one s on a single
// primitive, two p and two d shells sharing theirs; H: two s shells, the
// second on one primitive of the first.
const char* const kGeneralContractions =
    "$basis\n"
    "6 8\n"
    "0 3\n 48.0 0.08\n 7.5 0.45\n 1.6 0.62\n"
    "0 3\n 48.0 -0.02\n 7.5 -0.14\n 1.6 0.55\n"
    "0 1\n 0.35 1.0\n"
    "0 3\n 48.0 0.3\n 7.5 -0.9\n 1.6 0.05\n"
    "1 2\n 3.1 0.35\n 0.7 0.75\n"
    "1 2\n 3.1 -0.6\n 0.7 0.9\n"
    "2 2\n 1.9 0.5\n 0.45 0.6\n"
    "2 2\n 1.9 0.8\n 0.45 -0.4\n"
    "1 2\n"
    "0 2\n 4.2 0.3\n 0.6 0.8\n"
    "0 1\n 0.6 1.0\n"
    "$end\n";

// The work arrays of the direct loops with estimates and norms that vary
// from pair to pair, every atom pair owned by node 0.
DirectWork test_work(const System& s) {
  const int64_t npairs = static_cast<int64_t>(s.bas->nshell) * (s.bas->nshell + 1) / 2;
  const DirectWork w = jk_direct_take_work(s.bas);
  for (int64_t p = 0; p < npairs; ++p) {
    w.est[p] = 0.6 + 0.5 * std::sin(1.7 * static_cast<double>(p));
    w.norms[p] = 1.1 + std::cos(2.3 * static_cast<double>(p));
  }
  for (int32_t k = 0; k < s.N * (s.N + 1) / 2; ++k) w.owners[k] = 0;
  return w;
}

class DirectGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    s_.load_text({{6, 0.0, 0.1, -0.2}, {6, 1.9, 0.8, -0.6}, {1, 3.2, -1.1, 0.7}}, kGeneralContractions);
  }
  System s_;
};

TEST_F(DirectGroups, ShellsOfOneLWithTheSamePrimitivesFormAGroup) {
  const ShellGroups g = jk_shell_groups(s_.bas->blocks, s_.N, 16);
  ASSERT_EQ(g.atom_first, (std::vector<int32_t>{0, 4, 8, 10}));
  // carbon: s {0, 1, 3}, s {2}, p {4, 5}, d {6, 7}; hydrogen: two single s
  const std::vector<int32_t> first(g.member_first.begin(), g.member_first.begin() + 5);
  EXPECT_EQ(first, (std::vector<int32_t>{0, 3, 4, 6, 8}));
  EXPECT_EQ(std::vector<int32_t>(g.shells.begin(), g.shells.begin() + 8), (std::vector<int32_t>{0, 1, 3, 2, 4, 5, 6, 7}));
  EXPECT_EQ(std::vector<int32_t>(g.l.begin(), g.l.begin() + 4), (std::vector<int32_t>{0, 0, 1, 2}));
  EXPECT_EQ(g.largest_functions, 10);
  // a cap of 5 functions splits the d group and keeps the p group of 6 apart
  const ShellGroups small = jk_shell_groups(s_.bas->blocks, s_.N, 5);
  EXPECT_EQ(small.largest_functions, 5);
  EXPECT_EQ(small.atom_first[1], 6);
}

TEST_F(DirectGroups, MemberBlocksEqualTheMembersOwnQuartets) {
  AtomBasis* const* atoms = s_.bas->blocks;
  const double* xyz = s_.bas->xyz;
  const ShellGroups g = jk_shell_groups(atoms, s_.N, 16);
  int screened = 0, blocks = 0;
  // (list threshold, kernel threshold), plain and first-derivative lists
  const double cases[2][2] = {{1e-12, 1e-4}, {2e-3, 1e-4}};
  // the first-derivative lists: the carbon pair against the first carbon alone and itself (time)
  for (const int32_t derivatives : {0, 1})
    for (const auto& thresholds : cases)
      for (int32_t A = 0; A < (derivatives ? 2 : s_.N); ++A)
        for (int32_t B = 0; B <= A; ++B)
          for (int32_t C = 0; C <= A; ++C)
            for (int32_t D = 0; D <= C; ++D) {
              const double list_threshold = thresholds[0], threshold = thresholds[1];
              if (derivatives && (list_threshold > 1e-6 || A != 1 || B != 0 || D != 0)) continue;
              SCOPED_TRACE(testing::Message() << "atoms " << A << B << C << D << " thresholds " << list_threshold
                                              << " " << threshold << " derivatives " << derivatives);
              const int32_t nblocks = derivatives ? 12 : 1;
              const AtomPairLists fab = jk_atom_pair_lists(atoms, xyz, A, B, list_threshold, derivatives);
              const AtomPairLists fcd = jk_atom_pair_lists(atoms, xyz, C, D, list_threshold, derivatives);
              const GroupPairLists ab = jk_group_pair_lists(g, atoms, xyz, A, B, list_threshold, derivatives);
              const GroupPairLists cd = jk_group_pair_lists(g, atoms, xyz, C, D, list_threshold, derivatives);
              const int32_t ngA = g.atom_first[A + 1] - g.atom_first[A];
              const int32_t ngC = g.atom_first[C + 1] - g.atom_first[C];
              for (int32_t kab = 0; kab < ngA * ab.nb; ++kab)
                for (int32_t kcd = 0; kcd < ngC * cd.nb; ++kcd) {
                  if (ab.counts[kab] == 0 || cd.counts[kcd] == 0) continue;
                  const int32_t m0 = ab.member_first[kab], m1 = ab.member_first[kab + 1];
                  const int32_t n0 = cd.member_first[kcd], n1 = cd.member_first[kcd + 1];
                  const int32_t la = atoms[A]->shell_l[ab.member_a[m0]], lb = atoms[B]->shell_l[ab.member_b[m0]];
                  const int32_t lc = atoms[C]->shell_l[cd.member_a[n0]], ld = atoms[D]->shell_l[cd.member_b[n0]];
                  const int32_t nab = (2 * la + 1) * (2 * lb + 1), ncd = (2 * lc + 1) * (2 * ld + 1);
                  // all members, then the last ket member against the bra members from the second on
                  const HermiteMemberRange full_ab{m1 - m0, nab, 0, m1 - m0}, full_cd{n1 - n0, ncd, 0, n1 - n0};
                  const HermiteMemberRange part_ab{m1 - m0, nab, m1 - m0 > 1 ? 1 : 0, m1 - m0 > 1 ? m1 - m0 - 1 : 1};
                  const HermiteMemberRange part_cd{n1 - n0, ncd, n1 - n0 - 1, 1};
                  for (int range = 0; range < 2; ++range) {
                    const HermiteMemberRange& rab = range ? part_ab : full_ab;
                    const HermiteMemberRange& rcd = range ? part_cd : full_cd;
                    const int32_t columns = rcd.count * ncd;
                    const size_t group_count = static_cast<size_t>(rab.count) * nab * columns;
                    std::vector<double> group(nblocks * group_count);
                    if (derivatives)
                      eri_four_centre_hermite_groups_gradient(group.data(), cd.lists[kcd], ab.lists[kab],
                                                              cd.counts[kcd], ab.counts[kab], rcd, rab, threshold);
                    else
                      eri_four_centre_hermite_groups(group.data(), cd.lists[kcd], ab.lists[kab], cd.counts[kcd],
                                                     ab.counts[kab], rcd, rab, threshold);
                    for (int32_t m = m0 + rab.first; m < m0 + rab.first + rab.count; ++m)
                      for (int32_t n = n0 + rcd.first; n < n0 + rcd.first + rcd.count; ++n) {
                        const int32_t nab_prims = fab.count(ab.member_a[m], ab.member_b[m]);
                        const int32_t ncd_prims = fcd.count(cd.member_a[n], cd.member_b[n]);
                        EXPECT_EQ(ab.member_kept[m], nab_prims);
                        EXPECT_EQ(cd.member_kept[n], ncd_prims);
                        if (nab_prims == 0 || ncd_prims == 0) continue;
                        const size_t count = static_cast<size_t>(nab) * ncd;
                        std::vector<double> own(nblocks * count), all(own.size());
                        const PrimitivePair* lab = fab.list(ab.member_a[m], ab.member_b[m]);
                        const PrimitivePair* lcd = fcd.list(cd.member_a[n], cd.member_b[n]);
                        const auto member = derivatives ? eri_four_centre_hermite_gradient : eri_four_centre_hermite;
                        member(own.data(), lcd, lab, ncd_prims, nab_prims, ncd, nab, threshold);
                        member(all.data(), lcd, lab, ncd_prims, nab_prims, ncd, nab, 0.0);
                        // differences against the block's largest value (derivatives cancel)
                        double scale = 1e-3;
                        for (const double v : own) scale = std::max(scale, std::fabs(v));
                        double largest = 0.0, moved = 0.0;
                        for (int32_t b = 0; b < nblocks; ++b)
                          for (int32_t r = 0; r < nab; ++r)
                            for (int32_t c = 0; c < ncd; ++c) {
                              const double want = own[b * count + r * ncd + c];
                              const double got =
                                  group[b * group_count + (static_cast<size_t>(m - m0 - rab.first) * nab + r) * columns +
                                        (n - n0 - rcd.first) * ncd + c];
                              largest = std::max(largest, std::fabs(got - want) / scale);
                              moved = std::max(moved, std::fabs(all[b * count + r * ncd + c] - want));
                            }
                        EXPECT_LT(largest, 1e-13) << "members " << m << " " << n;
                        screened += moved > 1e-12;
                        ++blocks;
                      }
                  }
                }
              mem_release(fab.table);  // with everything built after it
            }
  EXPECT_GT(blocks, 1000);
  EXPECT_GT(screened, 10);  // the screening acted on member blocks
}

// The grouped loop keeps the quartets of the loop over single shells: the
// same quartets with the same factors and counts, screened by a weight that
// gives each of the six norms of a quartet its own part (so a norm taken
// from the wrong pair moves the kept set); atom pairs another node owns are
// kets only, those without an owner are skipped. A visit that takes the
// (a b) row distance reads the member blocks in place, with the values the
// copying visit is given.
TEST_F(DirectGroups, GroupedLoopKeepsTheQuartetsOfTheShellLoop) {
  AtomBasis* const* atoms = s_.bas->blocks;
  const double* xyz = s_.bas->xyz;
  const int32_t* first = s_.bas->atom_shell_offset;
  const DirectWork w = test_work(s_);
  w.owners[jk_pair_index(1, 0)] = 1;
  w.owners[jk_pair_index(2, 2)] = -1;
  const double* n = w.norms;
  const auto weight_shells = [n](int32_t sa, int32_t sb, int32_t sc, int32_t sd) {
    return n[jk_pair_index(sa, sb)] + 2 * n[jk_pair_index(sc, sd)] + 3 * n[jk_ordered_pair(sa, sc)] +
           5 * n[jk_ordered_pair(sa, sd)] + 7 * n[jk_ordered_pair(sb, sc)] + 11 * n[jk_ordered_pair(sb, sd)];
  };
  const auto weight = [](const QuartetNorms& q) {
    return q.ab + 2 * q.cd + 3 * q.ac + 5 * q.ad + 7 * q.bc + 11 * q.bd;
  };
  struct Kept {
    int32_t sa, sb, sc, sd;
    int64_t count;
    double factor;
    bool operator<(const Kept& o) const {
      return std::tie(sa, sb, sc, sd) < std::tie(o.sa, o.sb, o.sc, o.sd);
    }
    bool operator==(const Kept& o) const {
      return std::tie(sa, sb, sc, sd, count, factor) == std::tie(o.sa, o.sb, o.sc, o.sd, o.count, o.factor);
    }
  };
  const auto kept = [](const DirectQuartet& q) { return Kept{q.sa, q.sb, q.sc, q.sd, q.count, q.factor}; };
  size_t all = 0;
  for (const double threshold : {1e-9, 10.0, 40.0}) {
    SCOPED_TRACE(testing::Message() << "threshold " << threshold);
    std::vector<Kept> shells, copied, in_place;
    std::vector<double> copied_values, in_place_values;
    int64_t counts[3][2] = {};
    jk_direct_atom_pair_quartets(atoms, xyz, w.est, w.sizes, first, w.owners, 0, &counts[0][0], &counts[0][1], s_.N,
                                 1e-12, threshold, 0, weight_shells,
                                 [&](const DirectQuartet& q) { shells.push_back(kept(q)); });
    jk_direct_group_quartets(atoms, xyz, w.est, w.norms, w.sizes, first, w.owners, 0, &counts[1][0], &counts[1][1],
                             s_.N, 1e-12, threshold, 0, weight, [&](const DirectQuartet& q, double* block) {
                               copied.push_back(kept(q));
                               copied_values.insert(copied_values.end(), block, block + q.count);
                             });
    jk_direct_group_quartets(atoms, xyz, w.est, w.norms, w.sizes, first, w.owners, 0, &counts[2][0], &counts[2][1],
                             s_.N, 1e-12, threshold, 0, weight,
                             [&](const DirectQuartet& q, const double* block, int64_t row) {
                               in_place.push_back(kept(q));
                               const int32_t ncd = q.size_c * q.size_d;
                               for (int32_t r = 0; r < q.size_a * q.size_b; ++r)
                                 in_place_values.insert(in_place_values.end(), block + r * row, block + r * row + ncd);
                             });
    EXPECT_EQ(in_place, copied);
    EXPECT_EQ(in_place_values, copied_values);
    std::sort(shells.begin(), shells.end());
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, shells);
    for (int k = 1; k < 3; ++k) {
      EXPECT_EQ(counts[k][0], counts[0][0]);
      EXPECT_EQ(counts[k][1], counts[0][1]);
    }
    EXPECT_EQ(counts[0][0], static_cast<int64_t>(shells.size()));
    if (threshold < 1.0) all = shells.size();
    else EXPECT_LT(shells.size(), all / 2);  // the weight screened quartets out
    EXPECT_GT(shells.size(), 300u);
  }
  mem_release(w.owners);  // with the rest of the work arrays
}


// The batched walk (quartets of one member on either side in class batches)
// visits the quartets of the plain walk with the same factors, counts and
// blocks bit for bit, whether the visit takes the rows in place or a copy,
// and keeps the visits of one bra atom pair within it; with thresholds that
// also screen record pairs inside the passes.
TEST_F(DirectGroups, BatchedLoopGivesTheBlocksOfThePlainLoop) {
  AtomBasis* const* atoms = s_.bas->blocks;
  const double* xyz = s_.bas->xyz;
  const int32_t* first = s_.bas->atom_shell_offset;
  const DirectWork w = test_work(s_);
  const auto weight = [](const QuartetNorms& q) { return q.ab + q.cd + q.ac + q.ad + q.bc + q.bd; };
  struct Visited {
    int32_t A, B, sa, sb, sc, sd;
    int64_t count;
    double factor;
    std::vector<double> values;
    bool operator<(const Visited& o) const {
      return std::tie(sa, sb, sc, sd) < std::tie(o.sa, o.sb, o.sc, o.sd);
    }
    bool operator==(const Visited& o) const {
      return std::tie(A, B, sa, sb, sc, sd, count, factor, values) ==
             std::tie(o.A, o.B, o.sa, o.sb, o.sc, o.sd, o.count, o.factor, o.values);
    }
  };
  const auto visited = [](const DirectQuartet& q, const double* block, int64_t row) {
    Visited v{q.A, q.B, q.sa, q.sb, q.sc, q.sd, q.count, q.factor, {}};
    const int32_t ncd = q.size_c * q.size_d;
    for (int32_t r = 0; r < q.size_a * q.size_b; ++r) v.values.insert(v.values.end(), block + r * row, block + r * row + ncd);
    return v;
  };
  for (const double threshold : {1e-9, 1.0, 10.0}) {
    SCOPED_TRACE(testing::Message() << "threshold " << threshold);
    std::vector<Visited> plain, rows, copied;
    int64_t counts[3][2] = {};
    jk_direct_group_quartets(
        atoms, xyz, w.est, w.norms, w.sizes, first, w.owners, 0, &counts[0][0], &counts[0][1], s_.N, 1e-12,
        threshold, 0, weight,
        [&](const DirectQuartet& q, const double* block, int64_t row) { plain.push_back(visited(q, block, row)); });
    jk_direct_group_quartets(
        atoms, xyz, w.est, w.norms, w.sizes, first, w.owners, 0, &counts[1][0], &counts[1][1], s_.N, 1e-12,
        threshold, 0, weight,
        [&](const DirectQuartet& q, const double* block, int64_t row) { rows.push_back(visited(q, block, row)); },
        true);
    jk_direct_group_quartets(
        atoms, xyz, w.est, w.norms, w.sizes, first, w.owners, 0, &counts[2][0], &counts[2][1], s_.N, 1e-12,
        threshold, 0, weight,
        [&](const DirectQuartet& q, double* block) {
          copied.push_back(visited(q, block, static_cast<int64_t>(q.size_c) * q.size_d));
        },
        true);
    // the bra atom pairs come in the walk's order
    const auto bra_pairs = [](const std::vector<Visited>& v) {
      std::vector<std::pair<int32_t, int32_t>> pairs;
      for (const Visited& q : v)
        if (pairs.empty() || pairs.back() != std::make_pair(q.A, q.B)) pairs.emplace_back(q.A, q.B);
      return pairs;
    };
    EXPECT_EQ(bra_pairs(rows), bra_pairs(plain));
    std::sort(plain.begin(), plain.end());
    std::sort(rows.begin(), rows.end());
    std::sort(copied.begin(), copied.end());
    ASSERT_GT(plain.size(), 100u);
    EXPECT_TRUE(rows == plain);
    EXPECT_TRUE(copied == plain);
    for (int k = 1; k < 3; ++k) {
      EXPECT_EQ(counts[k][0], counts[0][0]);
      EXPECT_EQ(counts[k][1], counts[0][1]);
    }
  }
  mem_release(w.owners);  // with the rest of the work arrays
}

// The member-quartet screen of one group quartet against the plain test of
// every member quartet in turn (members whose own lists keep no record and,
// for a diagonal atom pair, ket pairs above the bra pair left out): the same
// quartets in the same order on a table of member shapes, with thresholds
// at each quartet's own product and one step either side of it, for the
// Coulomb-exchange weight and the exchange-only weight.
TEST(DirectGroupScreen, KeepsTheQuartetsOfThePlainTestAtAndAroundTheCut) {
  constexpr int32_t kRow = 6;
  struct Shape {
    int32_t bra, ket;  // members
    bool same;
    uint32_t dropped;  // bit m: member m (of bra, then ket) keeps no record
  };
  const Shape shapes[] = {{1, 1, false, 0},  {1, 4, false, 0},   {4, 1, false, 0},    {3, 3, true, 0},
                          {3, 5, false, 0b1000100}, {6, 6, true, 0b100000010}, {5, 6, false, 0x7ff},
                          {2, 3, false, 0b00010}};
  std::vector<double> rows(4 * kRow * kRow);
  for (size_t k = 0; k < rows.size(); ++k) rows[k] = 0.05 + std::fabs(std::sin(0.37 * static_cast<double>(k + 3)));
  GroupLoopScratch w{};
  w.row = kRow;
  w.ac = rows.data(), w.bc = w.ac + kRow * kRow, w.ad = w.bc + kRow * kRow, w.bd = w.ad + kRow * kRow;
  const auto coulomb_exchange = [](const QuartetNorms& n) { return n.ab + n.cd + n.ac + n.ad + n.bc + n.bd; };
  const ExchangeWeight exchange{nullptr};
  const auto check = [&](const Shape& shape, auto& weight) {
    SCOPED_TRACE(testing::Message() << shape.bra << " x " << shape.ket << (shape.same ? " same" : ""));
    // two members before the ranges, so that the ranges start off zero
    const int32_t mab0 = 2, mcd0 = 1, mab1 = mab0 + shape.bra, mcd1 = mcd0 + shape.ket;
    std::vector<GroupMember> bra(mab1), ket_own(mcd1);
    for (int32_t m = 0; m < mab1; ++m) {
      const int32_t x = (m * 5 + 1) % kRow, y = (m * 3) % kRow;
      bra[m] = GroupMember{0.3 + 0.2 * std::cos(1.3 * m), 0.7 + 0.1 * m, 10 * x + y, x, y,
                           m < mab0 || !(shape.dropped >> (m - mab0) & 1)};
    }
    for (int32_t n = 0; n < mcd1; ++n) {
      const int32_t x = (n * 2 + 3) % kRow, y = (n * 5 + 2) % kRow;
      ket_own[n] = GroupMember{0.4 + 0.3 * std::sin(0.9 * n), 0.5 + 0.15 * n, 10 * x + y, x, y,
                               n < mcd0 || !(shape.dropped >> (shape.bra + n - mcd0) & 1)};
    }
    // a diagonal atom pair: the ket members are the bra's own
    const GroupMember* ket = shape.same ? bra.data() : ket_own.data();
    const int32_t k0 = shape.same ? mab0 : mcd0, k1 = shape.same ? mab1 : mcd1;
    std::vector<int32_t> kept(2 * shape.bra * (k1 - k0) + 1);
    w.bra = bra.data();
    w.kept_ab = kept.data(), w.kept_cd = kept.data() + shape.bra * (k1 - k0);
    // the products of every member quartet, as the plain test forms them
    std::vector<double> products;
    const auto plain = [&](double threshold) {
      std::vector<std::pair<int32_t, int32_t>> out;
      for (int32_t m = mab0; m < mab1; ++m) {
        const GroupMember& u = bra[m];
        if (!u.kept) continue;
        for (int32_t n = k0; n < k1; ++n) {
          const GroupMember& v = ket[n];
          if (!v.kept || (shape.same && v.pair > u.pair)) continue;
          const double p = u.q * v.q *
                           weight(QuartetNorms{u.norm, v.norm, w.ac[u.x * kRow + v.x], w.ad[u.x * kRow + v.y],
                                               w.bc[u.y * kRow + v.x], w.bd[u.y * kRow + v.y]});
          if (threshold < 0) products.push_back(p);
          if (p > threshold) out.emplace_back(m, n);
        }
      }
      return out;
    };
    plain(-1.0);
    std::vector<double> thresholds = {0.0, 1e300};
    for (const double p : products)
      thresholds.insert(thresholds.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300)});
    int32_t some = 0;
    for (const double threshold : thresholds) {
      const auto expected = plain(threshold);
      const int32_t count = jk_group_quartet_screen(w, ket, mab0, mab1, k0, k1, shape.same, threshold, weight);
      std::vector<std::pair<int32_t, int32_t>> got;
      for (int32_t k = 0; k < count; ++k) got.emplace_back(w.kept_ab[k], w.kept_cd[k]);
      ASSERT_EQ(got, expected) << "threshold " << threshold;
      some += !expected.empty() && expected.size() < products.size();
    }
    // some cuts fell between the quartets
    if (products.size() > 1) {
      EXPECT_GT(some, 0);
    }
  };
  for (const Shape& shape : shapes) {
    check(shape, coulomb_exchange);
    const auto exchange_only = [&exchange](const QuartetNorms& n) { return exchange(n); };
    check(shape, exchange_only);
  }
}

}  // namespace
}  // namespace kelvane
