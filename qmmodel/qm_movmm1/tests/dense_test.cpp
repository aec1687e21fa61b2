// Block-sparse matrices to and from one dense or packed matrix (one node).
#include "qmmodel/qm_movmm1/dense.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "qmmodel/qm_movmm1/block_sparse.h"

namespace kelvane {
namespace {

// Atom i owns functions kOff[i] to kOff[i + 1] - 1: atom 0 has 0 and 1, atom 1 has 2, atom 2 has 3
// and 4. The uneven sizes make blocks such as (2, 1) non-square.
const std::vector<int32_t> kOff{0, 2, 3, 5};  // 5 functions, 3 atoms
constexpr int32_t kN = 3, kF = 5;

// Gives each element of the 5 x 5 matrix its own whole number, so exact comparison works and a
// transposed read shows: (1, 4) is 42, (4, 1) is 15.
double value_dense(int32_t r, int32_t c) { return 1.0 + r + 10.0 * c; }

struct Blocks {
  std::vector<int32_t> cols, starts;
  std::vector<double> storage;
  std::vector<double*> p;
  Blocks(std::vector<int32_t> c, std::vector<int32_t> s, int32_t pair) : cols(std::move(c)), starts(std::move(s)) {
    // Without a pointer array the call only yields the element count; the second call derives the
    // block pointers from the base address in p[0]. They point into storage, which must not be
    // resized afterwards.
    const int64_t size = qm_bsm_set_layout(nullptr, kOff.data(), kOff.data(), cols.data(), starts.data(), kN, pair);
    storage.assign(size, 0.0);
    p.assign(cols.size(), nullptr);
    p[0] = storage.data();
    qm_bsm_set_layout(p.data(), kOff.data(), kOff.data(), cols.data(), starts.data(), kN, pair);
  }
};

TEST(BlockSparseDense, GatherAndScatterInDenseAndPackedLayouts) {
  // entries (0,0), (0,2), (2,1): (0,2) lies above the diagonal
  Blocks b({0, 2, 1}, {0, 2, 2, 3}, 0);
  std::vector<double> M(kF * kF, 0.0);
  for (int32_t r = 0; r < kF; ++r)
    for (int32_t c = 0; c < kF; ++c) M[r * kF + c] = value_dense(r, c);
  const std::vector<double> original = M;
  qm_bsm_gather_dense(M.data(), b.p.data(), kOff.data(), kOff.data(), b.cols.data(), b.starts.data(), kN, 1, 0, 1);
  EXPECT_EQ(M, original);  // a scatter leaves M unchanged
  // 7.0 is no value of value_dense, so the zeros expected outside the pattern must be written by
  // the gather itself.
  std::vector<double> G(kF * kF, 7.0);
  qm_bsm_gather_dense(G.data(), b.p.data(), kOff.data(), kOff.data(), b.cols.data(), b.starts.data(), kN, 1, 0, 0);
  auto inside = [](int32_t r, int32_t c) {
    const int32_t i = r < 2 ? 0 : r < 3 ? 1 : 2, j = c < 2 ? 0 : c < 3 ? 1 : 2;
    return (i == 0 && (j == 0 || j == 2)) || (i == 2 && j == 1);
  };
  for (int32_t r = 0; r < kF; ++r)
    for (int32_t c = 0; c < kF; ++c) EXPECT_EQ(G[r * kF + c], inside(r, c) ? value_dense(r, c) : 0.0) << r << "," << c;
  // packed: the block (0, 2) lands transposed in the lower triangle
  std::vector<double> P(kF * (kF + 1) / 2, 7.0);
  // Packed element (r, c) with c <= r sits at r(r + 1)/2 + c, so (4, 1) is P[11] and must hold 42
  // from M(1, 4), not 15.
  qm_bsm_gather_dense(P.data(), b.p.data(), kOff.data(), kOff.data(), b.cols.data(), b.starts.data(), kN, 0, 0, 0);
  EXPECT_EQ(P[4 * 5 / 2 + 1], value_dense(1, 4));  // row 4, column 1 holds M(1, 4)
  EXPECT_EQ(P[3 * 4 / 2 + 2], value_dense(3, 2));  // block (2, 1): row 3, column 2
}

TEST(BlockSparseDense, MirroredPairsDiagonalBlocksAndAtomBlocks) {
  // pair layout: entry (1, 0) carries M(1, 0) and M(0, 1); (1, 1) twice
  Blocks b({0, 1}, {0, 0, 2, 2}, 1);
  std::vector<double> M(kF * kF);
  for (int32_t r = 0; r < kF; ++r)
    for (int32_t c = 0; c < kF; ++c) M[r * kF + c] = value_dense(r, c);
  qm_bsm_copy_to_dense(M.data(), b.p.data(), kOff.data(), kOff.data(), b.cols.data(), b.starts.data(), kN, 1, 1, 1);
  // Entry (1, 0) takes 1 x 2 elements plus their 2 mirrored ones, and (1, 1) takes 1 plus 1, six
  // in all.
  EXPECT_EQ(b.storage, (std::vector<double>{value_dense(2, 0), value_dense(2, 1), value_dense(0, 2), value_dense(1, 2), value_dense(2, 2),
                                            value_dense(2, 2)}));
  // block-diagonal blocks out of M
  std::vector<double> d(4 + 1 + 4);
  std::vector<double*> dp{d.data(), d.data() + 4, d.data() + 5};
  qm_copy_diagonal_blocks(M.data(), dp.data(), kOff.data(), kOff.data(), kN, 1, 1);
  EXPECT_EQ(d, (std::vector<double>{value_dense(0, 0), value_dense(0, 1), value_dense(1, 0), value_dense(1, 1), value_dense(2, 2), value_dense(3, 3),
                                    value_dense(3, 4), value_dense(4, 3), value_dense(4, 4)}));
  // atom blocks of a packed matrix cleared, the rest kept
  std::vector<double> P(15, 1.0);
  qm_zero_atom_blocks(P.data(), kOff.data(), kN);
  // Read by packed rows: {0}, {0, 0}, {1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0, 0}; zeros mark pairs
  // within one atom.
  EXPECT_EQ(P, (std::vector<double>{0, 0, 0, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0}));
}

}  // namespace
}  // namespace kelvane
