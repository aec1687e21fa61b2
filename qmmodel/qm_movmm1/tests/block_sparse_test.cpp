// Layouts of the block-sparse matrix: block sizes and pointers in pattern
// order, the two passes, and the edge cases of every layout.
#include "qmmodel/qm_movmm1/block_sparse.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvane {
namespace {

// Three atoms with 2, 0 and 3 row functions, 1, 4 and 2 column functions;
// lower-triangle pattern (0,0), (2,0), (2,2); row 1 has no entries.
struct Pattern {
  std::vector<int32_t> rows{0, 2, 2, 5}, columns{0, 1, 5, 7};
  std::vector<int32_t> column_atoms{0, 0, 2}, row_starts{0, 1, 1, 3};
  int32_t n = 3;
};

// Offsets of the block pointers from the storage start.
std::vector<int64_t> positions(const std::vector<double*>& p, const double* base) {
  std::vector<int64_t> out;
  for (double* q : p) out.push_back(q - base);
  return out;
}

TEST(BlockSparseLayout, GeneralAndMirroredPairBlocksFollowThePatternOrder) {
  const Pattern s;
  for (int32_t pair : {0, 1}) {
    const int64_t total = qm_bsm_set_layout(nullptr, s.columns.data(), s.rows.data(), s.column_atoms.data(),
                                            s.row_starts.data(), s.n, pair);
    // (0,0): 2x1 (+2x1 mirrored); (2,0): 3x1 (+ M(0,2): 2x2); (2,2): 3x2 (+3x2)
    const std::vector<int64_t> sizes = pair ? std::vector<int64_t>{4, 7, 12} : std::vector<int64_t>{2, 3, 6};
    ASSERT_EQ(total, sizes[0] + sizes[1] + sizes[2]);
    std::vector<double> storage(total);
    std::vector<double*> p(3, nullptr);
    p[0] = storage.data();
    EXPECT_EQ(qm_bsm_set_layout(p.data(), s.columns.data(), s.rows.data(), s.column_atoms.data(),
                                s.row_starts.data(), s.n, pair),
              total);
    EXPECT_EQ(positions(p, storage.data()), (std::vector<int64_t>{0, sizes[0], sizes[0] + sizes[1]}));
  }
}

TEST(BlockSparseLayout, DiagonalAndTetrahedralBlocks) {
  const std::vector<int32_t> a{0, 2, 2, 5}, b{0, 1, 4, 6};
  EXPECT_EQ(qm_set_diag_blocks_layout(nullptr, a.data(), b.data(), 3), 2 + 0 + 6);
  std::vector<double> storage(8);
  std::vector<double*> p(3, nullptr);
  p[0] = storage.data();
  EXPECT_EQ(qm_set_diag_blocks_layout(p.data(), a.data(), b.data(), 3), 8);
  EXPECT_EQ(positions(p, storage.data()), (std::vector<int64_t>{0, 2, 2}));
  double* untouched = storage.data();
  EXPECT_EQ(qm_set_diag_blocks_layout(&untouched, a.data(), b.data(), 0), 0);
  EXPECT_EQ(untouched, storage.data());

  const std::vector<int32_t> t{0, 1, 2};
  EXPECT_EQ(qm_set_tetrahedral_blocks_layout(nullptr, t.data(), 3), 1 + 4 + 10);
  p[0] = storage.data();
  std::vector<double> tetra(15);
  p[0] = tetra.data();
  EXPECT_EQ(qm_set_tetrahedral_blocks_layout(p.data(), t.data(), 3), 15);
  EXPECT_EQ(positions(p, tetra.data()), (std::vector<int64_t>{0, 1, 5}));
  EXPECT_EQ(qm_set_tetrahedral_blocks_layout(nullptr, t.data(), -1), 0);
}

TEST(BlockSparseLayout, FunctionPairBlocksPlainAndMixed) {
  // N1 = 2, 1, 3 (P = 3, 1, 6); N2 = 1, 0, 2 (Q = 2, 0, 6)
  const std::vector<int32_t> set1{0, 2, 3, 6}, set2{0, 1, 1, 3};
  const std::vector<int32_t> column_atoms{0, 0, 1, 0, 2}, row_starts{0, 1, 3, 5};
  // plain: (0,0) 6, (1,0) 1x3, (1,1) 1, (2,0) 6x3, (2,2) 21
  EXPECT_EQ(qm_set_pair_blocks_layout(nullptr, set1.data(), nullptr, column_atoms.data(), row_starts.data(), 3),
            6 + 3 + 1 + 18 + 21);
  // mixed: (0,0) 3x2, (1,0) 1x2 + 3x0, (1,1) 1x0, (2,0) 6x2 + 3x6, (2,2) 6x6
  const int64_t mixed = 6 + 2 + 0 + 30 + 36;
  EXPECT_EQ(qm_set_pair_blocks_layout(nullptr, set1.data(), set2.data(), column_atoms.data(), row_starts.data(), 3),
            mixed);
  std::vector<double> storage(mixed);
  std::vector<double*> p(5, nullptr);
  p[0] = storage.data();
  EXPECT_EQ(qm_set_pair_blocks_layout(p.data(), set1.data(), set2.data(), column_atoms.data(), row_starts.data(), 3),
            mixed);
  EXPECT_EQ(positions(p, storage.data()), (std::vector<int64_t>{0, 6, 8, 8, 38}));
}

TEST(BlockSparseLayout, TotalsPassTwoToTheThirtyOne) {
  // Two atoms of 40000 functions, all four blocks: 6.4e9 doubles (sizing only).
  const std::vector<int32_t> offsets{0, 40000, 80000}, column_atoms{0, 0, 1}, row_starts{0, 1, 3};
  EXPECT_EQ(qm_bsm_set_layout(nullptr, offsets.data(), offsets.data(), column_atoms.data(), row_starts.data(), 2, 0),
            int64_t{3} * 40000 * 40000);
  EXPECT_EQ(qm_bsm_set_layout(nullptr, offsets.data(), offsets.data(), column_atoms.data(), row_starts.data(), 2, 1),
            int64_t{6} * 40000 * 40000);
}

TEST(BlockSparseLayout, GroupOffsetsFollowTheMemberOrder) {
  // atoms with 2, 3, 1, 4 functions; parts {2, 0} and {3, 1}
  const std::vector<int32_t> functions{0, 2, 5, 6, 10}, members{2, 0, 3, 1}, starts{0, 2, 4};
  std::vector<int32_t> offset(4, -1), parts(3, -1);
  qm_group_offsets(offset.data(), parts.data(), functions.data(), members.data(), starts.data(), 2);
  EXPECT_EQ(offset, (std::vector<int32_t>{1, 4, 0, 0}));
  EXPECT_EQ(parts, (std::vector<int32_t>{0, 3, 10}));
}

}  // namespace
}  // namespace kelvane
