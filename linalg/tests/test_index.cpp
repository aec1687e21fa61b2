// Four-index block copies, integer arrays and segment tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "linalg/index.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;
using Ints = std::vector<int32_t>;

// The larger index becomes the row of a packed lower triangle, so (0, 1) and (1, 0) both give 1.
// Applied to two pair indices, it gives the position of a four-index element.
int64_t pair_index(int64_t p, int64_t q) { return p >= q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p; }

TEST(FourIndexCopy, EightfoldSymmetryAddressesOnePosition) {
  // Three index values give 6 pairs and 6 * 7 / 2 = 21 positions; each element holds its own
  // position, so a copied value shows where it was read.
  Vec M(21);
  for (int k = 0; k < 21; ++k) M[k] = k;
  double b = -1;
  // Both pairs pack to 1, and pair (1, 1) packs to 2. The final argument 1 reads the array into
  // the block; 0 writes the block back.
  vec_symmetric4_block_copy(M.data(), &b, 1, 0, 0, 1, 1, 1, 1, 1, 1);  // (i1 j0 | k0 l1)
  EXPECT_EQ(b, M[2]);
  vec_symmetric4_block_copy(M.data(), &b, 0, 1, 1, 0, 1, 1, 1, 1, 1);  // (0 1 | 1 0)
  EXPECT_EQ(b, M[2]);
  // A 2 x 2 x 2 x 2 block at 0 in B order (l fastest, i slowest), and its scatter.
  Vec B(16), W(21, 0.0);
  vec_symmetric4_block_copy(M.data(), B.data(), 0, 0, 0, 0, 2, 2, 2, 2, 1);
  int t = 0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k)
        for (int l = 0; l < 2; ++l) EXPECT_EQ(B[t++], M[pair_index(pair_index(i, j), pair_index(k, l))]);
  // Later quadruples win where positions repeat.
  for (int k = 0; k < 16; ++k) B[k] = 100 + k;
  vec_symmetric4_block_copy(W.data(), B.data(), 0, 0, 0, 0, 2, 2, 2, 2, 0);
  // Position pair(1, 0) is reached by (0 0|0 1), (0 0|1 0), (0 1|0 0) and (1 0|0 0),
  // at B positions 1, 2, 4 and 8: the last one stays.
  EXPECT_EQ(W[pair_index(pair_index(0, 1), pair_index(0, 0))], 108);
  // Only the quadruple (1 1|1 1), the last in B, reaches this position, so nothing competes for
  // it.
  EXPECT_EQ(W[pair_index(pair_index(1, 1), pair_index(1, 1))], 115);
}

TEST(FourIndexCopy, StridedBlockInBothDirections) {
  Vec M(60);
  for (int k = 0; k < 60; ++k) M[k] = k;
  Vec B(8);
  // Strides 1, 5, 20, 0 (a 3 x 4 x 5 array with a dummy fourth index).
  vec_strided4_block_copy(M.data(), B.data(), 1, 5, 20, 0, 1, 2, 0, 0, 2, 2, 2, 1, 1);
  // The first index runs fastest here: the corner is 1 * 1 + 2 * 5 = 11, then steps of 1, 5 and 20
  // follow.
  EXPECT_EQ(B, (Vec{11, 12, 16, 17, 31, 32, 36, 37}));
  Vec W(60, 0.0);
  vec_strided4_block_copy(W.data(), B.data(), 1, 5, 20, 0, 1, 2, 0, 0, 2, 2, 2, 1, 0);
  EXPECT_EQ(W[37], 37);
  // Position 10 lies just before the block's corner and must stay untouched.
  EXPECT_EQ(W[10], 0);
}

TEST(IntegerArrays, FillCopySumFind) {
  Ints v(4);
  vec_fill_sequence(v.data(), 5, 4);
  EXPECT_EQ(v, (Ints{5, 6, 7, 8}));
  Ints w(4);
  vec_fill_int(w.data(), 2, 4);
  vec_add_int(w.data(), v.data(), 4);
  EXPECT_EQ(w, (Ints{7, 8, 9, 10}));
  vec_copy_int(v.data(), w.data(), 2);
  EXPECT_EQ(v[1], 8);
  EXPECT_EQ(vec_sum_int(w.data(), 4), 34);
  EXPECT_EQ(vec_sum_int(w.data(), -1), 0);
  const int32_t idx[2] = {3, 3};
  // A repeated index counts each time: 10 + 10.
  EXPECT_EQ(vec_sum_int_indexed(w.data(), idx, 2), 20);
  EXPECT_EQ(vec_find_int(w.data(), 9, 4), 2);
  EXPECT_EQ(vec_find_int(w.data(), 4, 4), -1);
  // The value 7 is at index 0, but a count of 0 searches nothing.
  EXPECT_EQ(vec_find_int(w.data(), 7, 0), -1);
  const Ints flags = {0, 5, 0, -1};
  Ints out(4, -9);
  // Negative flags count as nonzero too.
  EXPECT_EQ(vec_nonzero_indices(flags.data(), out.data(), 4), 2);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 3);
  EXPECT_EQ(vec_indices_equal(flags.data(), out.data(), 0, 4), 2);
  EXPECT_EQ(out[1], 2);
  const Ints src = {1, 2, 3, 4, 5, 6};
  const int32_t rows[2] = {2, 0};
  Ints dst(4);
  vec_gather_int_rows(dst.data(), src.data(), rows, 2, 2);
  EXPECT_EQ(dst, (Ints{5, 6, 1, 2}));
}

TEST(SegmentTables, LengthsGathersAndScatters) {
  const int32_t starts[4] = {0, 3, 5, 9};
  const int32_t list[4] = {2, 0, -1, 1};
  // The negative entry ends the list, so segment 1 after it is not counted: 4 + 3 = 7.
  EXPECT_EQ(vec_sum_segment_lengths(starts, list, 4), 7);
  // With a null list the segments are taken in order from 0.
  EXPECT_EQ(vec_max_segment_length(starts, nullptr, 3), 4);
  const int32_t negative_first[2] = {-1, 2};
  EXPECT_EQ(vec_max_segment_length(starts, negative_first, 2), 0);
  EXPECT_EQ(vec_max_segment_length(starts, list + 1, 1), 3);
  Vec src(9);
  for (int k = 0; k < 9; ++k) src[k] = k;
  Vec dst(7, -1);
  vec_gather_segments(dst.data(), src.data(), starts, list, 2);
  // Segments are packed in list order: segment 2 first, then segment 0.
  EXPECT_EQ(dst, (Vec{5, 6, 7, 8, 0, 1, 2}));
  Vec back(9, 0.0);
  vec_scatter_segments(back.data(), dst.data(), starts, list, 2);
  EXPECT_EQ(back, (Vec{0, 1, 2, 0, 0, 5, 6, 7, 8}));
  // An empty segment consumes nothing of the packed side.
  const int32_t with_empty[5] = {0, 2, 2, 4, 5};
  const int32_t l2[3] = {1, 2, 3};
  Vec z(10, 0.0);
  const Vec zsrc = {1, 2, 3, 4, 5, 6};
  // Offsets count complex elements, so segment 2 begins at double 2 * 2 = 4.
  vec_scatter_segments_complex(z.data(), zsrc.data(), with_empty, l2, 3);
  EXPECT_EQ(z, (Vec{0, 0, 0, 0, 1, 2, 3, 4, 5, 6}));
  Vec acc(7, 1.0);
  vec_gather_segments_axpy(acc.data(), src.data(), starts, list, 2.0, 2);
  // The old value stays in the sum: 1 + 2 * 5 = 11.
  EXPECT_EQ(acc[0], 11);
  EXPECT_EQ(acc[6], 5);
  Vec tgt(9, 0.0);
  vec_scatter_segments_axpy(tgt.data(), acc.data(), starts, list, 0.5, 2);
  EXPECT_EQ(tgt[5], 5.5);
  // Position 3 belongs to segment 1, which the first two list entries don't name.
  EXPECT_EQ(tgt[3], 0);
}

}  // namespace
}  // namespace kelvane
