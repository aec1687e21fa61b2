// Atom-pair pattern operations of the sparse QM theories on small patterns.
#include "qmmodel/atom_pair_patterns.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

// Compares the atom-pair pattern builders, block owner assignment and printers with small results
// worked out by hand. A pattern is held as compressed rows with 0-based atoms: row i has the
// columns from cols[starts[i]] up to, but not including, cols[starts[i + 1]]. Inputs and expected
// patterns come from csr, while two_pass calls a builder once to count and once to fill. Printer
// output is caught as text and compared exactly, so a changed space or column width fails the
// test.
struct Csr {
  std::vector<int32_t> cols, starts;
};

// A pattern from rows of column lists.
Csr csr(const std::vector<std::vector<int32_t>>& rows) {
  // The leading 0 makes n rows give n + 1 starts, and an empty row repeats the start before it:
  // {{0, 3}, {}, {1}} gives starts 0, 2, 2, 3.
  Csr p{{}, {0}};
  for (const auto& r : rows) {
    p.cols.insert(p.cols.end(), r.begin(), r.end());
    p.starts.push_back(static_cast<int32_t>(p.cols.size()));
  }
  return p;
}

// Runs a two-pass builder that fills the row starts in both passes.
template <class Build>
Csr two_pass(int32_t n, Build&& build) {
  // The starts hold -1 beforehand, so an entry the builder leaves unwritten shows up where a test
  // compares them.
  Csr p{{}, std::vector<int32_t>(n + 1, -1)};
  const int32_t total = build(nullptr, p.starts.data());
  // A null column pointer selects the counting pass, and data() of an empty vector may be null.
  // One element is therefore allocated even for a total of 0, so that the second call still fills;
  // the resize below drops the spare.
  p.cols.assign(std::max(total, 1), -1);
  EXPECT_EQ(build(p.cols.data(), p.starts.data()), total);
  p.cols.resize(total);
  return p;
}

// googletest allows one stdout capture at a time, so f must not start a capture of its own.
template <class F>
std::string printed(F&& f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

TEST(AtomPairPatterns, UnionAndIntersection) {
  const Csr a = csr({{0, 2}, {1}, {0, 1, 2}}), b = csr({{1, 2}, {}, {2}});
  // The last argument 1 asks for the union. Row 0 joins {0, 2} and {1, 2} into {0, 1, 2}: the
  // shared column 2 appears once and the columns stay ascending.
  const Csr u = two_pass(3, [&](int32_t* c, int32_t* s) {
    return qm_merge_patterns(c, s, a.cols.data(), b.cols.data(), a.starts.data(), b.starts.data(), 3, 1);
  });
  EXPECT_EQ(u.cols, (std::vector<int32_t>{0, 1, 2, 1, 0, 1, 2}));
  EXPECT_EQ(u.starts, (std::vector<int32_t>{0, 3, 4, 7}));
  // With 0 as the last argument the result is the intersection: rows 0 and 2 keep the shared
  // column 2, and row 1 is empty because b has nothing there.
  const Csr x = two_pass(3, [&](int32_t* c, int32_t* s) {
    return qm_merge_patterns(c, s, a.cols.data(), b.cols.data(), a.starts.data(), b.starts.data(), 3, 0);
  });
  EXPECT_EQ(x.cols, (std::vector<int32_t>{2, 2}));
  const Csr self = two_pass(3, [&](int32_t* c, int32_t* s) {
    return qm_merge_patterns(c, s, a.cols.data(), a.cols.data(), a.starts.data(), a.starts.data(), 3, 0);
  });
  EXPECT_EQ(self.cols, a.cols);
  EXPECT_EQ(self.starts, a.starts);
}

TEST(AtomPairPatterns, ProductPatternEqualsTheBooleanProduct) {
  // T union S R on one node (every row owned by node 0).
  const Csr R = csr({{0, 3}, {1}, {2}, {0, 3}}), S = csr({{1}, {0, 2}, {}, {3}}), T = csr({{2}, {}, {}, {1}});
  const std::vector<int32_t> owners(4, 0);
  std::vector<int32_t> starts(5, -1);
  const int32_t total = qm_build_product_pattern(nullptr, starts.data(), R.cols.data(), R.starts.data(),
                                                 S.cols.data(), S.starts.data(), T.cols.data(), T.starts.data(),
                                                 owners.data(), 4);
  std::vector<int32_t> cols(total);
  EXPECT_EQ(qm_build_product_pattern(cols.data(), starts.data(), R.cols.data(), R.starts.data(), S.cols.data(),
                                     S.starts.data(), T.cols.data(), T.starts.data(), owners.data(), 4),
            total);
  // Row 0 is {1}, from row 1 of R, joined with {2} from T. Row 1 of S is {0, 2}, so it collects
  // rows 0 and 2 of R, {0, 3} and {2}, as {0, 2, 3}. Row 2 is empty in both S and T and stays
  // empty.
  const Csr want = csr({{1, 2}, {0, 2, 3}, {}, {0, 1, 3}});
  EXPECT_EQ(cols, want.cols);
  EXPECT_EQ(starts, want.starts);
}

TEST(AtomPairPatterns, GroupPatternAndBlockValues) {
  // Atoms 0..3 in parts {0, 3} and {1, 2}; atom pattern lower + upper.
  const Csr atoms = csr({{0, 3}, {1, 2}, {1, 2}, {0, 3}});
  const std::vector<int32_t> part_of{0, 1, 1, 0}, members{0, 3, 1, 2}, part_starts{0, 2, 4};
  std::vector<int32_t> starts(3, -1);
  // Atoms 0 and 3 pair only with each other and themselves, and so do 1 and 2. The eight atom
  // entries therefore fold into two part entries, (0, 0) and (1, 1).
  const int32_t total = qm_build_group_pattern(nullptr, starts.data(), atoms.cols.data(), atoms.starts.data(),
                                               members.data(), part_starts.data(), part_of.data(), 2);
  EXPECT_EQ(total, 2);
  std::vector<int32_t> cols(total);
  qm_build_group_pattern(cols.data(), starts.data(), atoms.cols.data(), atoms.starts.data(), members.data(),
                         part_starts.data(), part_of.data(), 2);
  EXPECT_EQ(cols, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(starts, (std::vector<int32_t>{0, 1, 2}));
  // part values 7 (0,0) and 4 (1,1): atom (1, 2) takes 4; (0, 3) takes 7
  const std::vector<int32_t> part_values{7, 4};
  std::vector<int32_t> values(atoms.cols.size(), -9);
  qm_copy_group_block_values(values.data(), atoms.cols.data(), atoms.starts.data(), part_values.data(), cols.data(),
                             starts.data(), part_of.data(), 4, 2);
  EXPECT_EQ(values, (std::vector<int32_t>{7, 7, 4, 4, 4, 4, 7, 7}));
  const Csr cross = csr({{1}, {0}, {}, {}});
  std::vector<int32_t> none(2, -9);
  // Atom pair (0, 1) maps to part pair (0, 1), which the group pattern does not hold. Such an
  // entry must be written as -1, not left at its earlier value -9.
  qm_copy_group_block_values(none.data(), cross.cols.data(), cross.starts.data(), part_values.data(), cols.data(),
                             starts.data(), part_of.data(), 4, 2);
  EXPECT_EQ(none, (std::vector<int32_t>{-1, -1}));
}

TEST(AtomPairPatterns, OwnersBetweenTwoOwnersAlternateFromTheHigher) {
  // Atoms 0 (owner 2) and 1, 2, 3 (owner 5); full symmetric pattern.
  const Csr p = csr({{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}});
  const std::vector<int32_t> atom_owner{2, 5, 5, 5};
  std::vector<int32_t> owners(16, -1);
  // Each row holds all four columns, so block (i, j) sits at entry 4 * i + j, which the checks
  // below rely on.
  qm_assign_block_owners(owners.data(), p.cols.data(), p.starts.data(), atom_owner.data(), 4, 6, 0);
  // mixed lower blocks (1,0), (2,0), (3,0): 5, 2, 5; upper mirrors
  EXPECT_EQ(owners[4 * 1 + 0], 5);
  EXPECT_EQ(owners[4 * 2 + 0], 2);
  EXPECT_EQ(owners[4 * 3 + 0], 5);
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = 0; j < 4; ++j) EXPECT_EQ(owners[4 * i + j], owners[4 * j + i]);
  // Where both atoms have the same owner, the block stays with that owner and takes no part in the
  // alternation.
  EXPECT_EQ(owners[0], 2);
  EXPECT_EQ(owners[4 * 2 + 1], 5);
  // With -1 as the last argument, block (0, 1) goes to 5, the owner of its column atom 1, and
  // block (1, 0) to 2, the owner of atom 0. A block and its mirror can then have different owners.
  qm_assign_block_owners(owners.data(), p.cols.data(), p.starts.data(), atom_owner.data(), 4, 6, -1);
  EXPECT_EQ(owners[1], 5);
  EXPECT_EQ(owners[4], 2);
  // an upper entry without its mirror stops the run
  const Csr broken = csr({{0, 1}, {1}});
  std::vector<int32_t> o2(3);
  const std::string out = testing_support::fatal_output([&] {
    qm_assign_block_owners(o2.data(), broken.cols.data(), broken.starts.data(), atom_owner.data(), 2, 6, 0);
  });
  // Entry (0, 1) is present but (1, 0) is not, and the message names the missing lower block.
  EXPECT_NE(out.find("0: i,j=1,0"), std::string::npos) << out;
}

TEST(AtomPairPatterns, OwnedBlocksAndPartPairs) {
  const Csr p = csr({{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}});
  const std::vector<int32_t> owners{0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1};
  // The arguments 1, 0 select the blocks of owner 1 on and below the diagonal. In row 2 the one
  // entry of owner 1 is (2, 3), above the diagonal, so that row comes out empty.
  const Csr mine = two_pass(4, [&](int32_t* c, int32_t* s) {
    return qm_select_owned_blocks(c, s, p.cols.data(), owners.data(), p.starts.data(), 4, 1, 0);
  });
  EXPECT_EQ(mine.cols, (std::vector<int32_t>{0, 1, 0, 2, 3}));
  EXPECT_EQ(mine.starts, (std::vector<int32_t>{0, 0, 2, 2, 5}));
  // two parts: every lower pair is taken by exactly one part
  const std::vector<int32_t> part_of{1, 0, 1, 0};
  // A multiset keeps repeats, so a pair taken by both parts is counted twice instead of being
  // hidden.
  std::multiset<std::pair<int32_t, int32_t>> taken;
  for (int32_t b : {0, 1}) {
    const Csr q = two_pass(4, [&](int32_t* c, int32_t* s) {
      return qm_select_part_pairs(c, s, p.cols.data(), p.starts.data(), part_of.data(), 4, 2, b, 0);
    });
    for (int32_t i = 0; i < 4; ++i)
      for (int32_t k = q.starts[i]; k < q.starts[i + 1]; ++k) taken.insert({i, q.cols[k]});
  }
  // Four atoms have 4 * 5 / 2 = 10 lower pairs. Together with the count of 1 for each of them
  // below, this leaves no room for an upper pair.
  EXPECT_EQ(taken.size(), 10u);
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = 0; j <= i; ++j) EXPECT_EQ(taken.count({i, j}), 1u) << i << "," << j;
  // rows flag: whole rows of part 0's atoms
  const Csr rows = two_pass(4, [&](int32_t* c, int32_t* s) {
    return qm_select_part_pairs(c, s, p.cols.data(), p.starts.data(), part_of.data(), 4, 2, 0, 1);
  });
  // Part 0 holds atoms 1 and 3, which give four columns each, upper ones included; rows 0 and 2
  // are empty.
  EXPECT_EQ(rows.starts, (std::vector<int32_t>{0, 0, 4, 4, 8}));
  // all pairs outside a given pattern, without given owners: none of the
  // given pairs; with owners, the given pairs of owner b
  const Csr given = csr({{0}, {0, 1}, {}, {3}});
  const std::vector<int32_t> given_owner{0, 1, 0, 0};
  for (bool with_owners : {false, true}) {
    std::set<std::pair<int32_t, int32_t>> all;
    for (int32_t b : {0, 1}) {
      const Csr q = two_pass(4, [&](int32_t* c, int32_t* s) {
        return qm_select_part_pairs_all(c, s, part_of.data(), given.cols.data(),
                                        with_owners ? given_owner.data() : nullptr, given.starts.data(), 4, 2, b);
      });
      for (int32_t i = 0; i < 4; ++i)
        for (int32_t k = q.starts[i]; k < q.starts[i + 1]; ++k) all.insert({i, q.cols[k]});
    }
    EXPECT_EQ(all.count({1, 0}) + all.count({0, 0}) + all.count({1, 1}) + all.count({3, 3}), with_owners ? 4u : 0u);
    // Without owners the four given pairs drop out of the ten lower ones, leaving 6; with owners
    // they come back through the part that owns them.
    EXPECT_EQ(all.size(), with_owners ? 10u : 6u);
  }
}

TEST(AtomPairPatterns, Printers) {
  // Columns -1 and 3 lie outside the three shown, 0 to 2, and appear as < and > in place of the
  // border.
  const Csr p = csr({{-1, 1}, {0, 3}});
  EXPECT_EQ(printed([&] { qm_print_pattern(p.cols.data(), p.starts.data(), 3, 2); }), "< * |\n|*  >\n");
  const Csr q = csr({{0, 2}, {1}});
  // Rows and columns are printed counting from 1, so column 2 appears as 3.
  EXPECT_EQ(printed([&] { qm_print_pattern_rows(q.cols.data(), q.starts.data(), 2); }),
            "   1 :   1   3\n   2 :   2\n");
  const std::vector<int32_t> values{4, -1, 2};
  EXPECT_EQ(printed([&] { qm_print_pattern_values(q.cols.data(), values.data(), q.starts.data(), 2); }),
            "   1 :   1:4   3:-\n   2 :   2:2\n");
  // The map is two columns wide with three characters each, so the entry in column 2, whose value
  // is -1, leaves no mark.
  EXPECT_EQ(printed([&] { qm_print_block_owner_map(values.data(), q.cols.data(), q.starts.data(), 2); }),
            "  4   \n     2\n");
  // atoms 0, 1, 2 in parts {2, 0} and {1}
  const Csr r = csr({{0, 1}, {0, 1, 2}, {1, 2}});
  const std::vector<int32_t> members{2, 0, 1}, part_starts{0, 2, 3};
  // Rows and columns follow members, here 2, 0, 1. The first line is atom 2, which pairs with
  // itself and atom 1 but not with atom 0, hence "# |#".
  EXPECT_EQ(printed([&] {
              qm_print_partitioned_pattern(r.cols.data(), r.starts.data(), members.data(), part_starts.data(), 3, 2);
            }),
            "+--+-+\n|# |#|\n| #|#|\n+--+-+\n|##|#|\n+--+-+\n");
  // two atoms 1.5 bohr apart, one function each: block norm |D(1,0)|
  const std::vector<double> D{1.0, -0.25, 2.0}, x{0, 0, 0, 1.5, 0, 0};
  const std::vector<int32_t> offsets{0, 1, 2};
  // The distance 1.5 falls in row 1, which shows the size of -0.25 without its sign. The diagonal
  // values 1.0 and 2.0 do not enter: row 0 stays at zero.
  EXPECT_EQ(printed([&] { qm_print_density_decay(D.data(), x.data(), offsets.data(), 2); }),
            " Dmax(r):\n   0 0.0000000000         0\n   1 0.2500000000         1\n");
}

}  // namespace
}  // namespace kelvane
