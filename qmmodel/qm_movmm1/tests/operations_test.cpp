// The block-sparse algebra on one node against the same operations on the
// dense matrices (the library probe runs the collective ones on two and
// three nodes).
#include "qmmodel/qm_movmm1/operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Atoms with 2, 1, 3 and 2 functions.
const std::vector<int32_t> kOffsetsOperations{0, 2, 3, 6, 8};
constexpr int32_t kNOperations = 4, kFOperations = 8;

// The static initializer runs mem_hook once per process however many tests call this, so each test
// can run alone or in any order.
void ensure_pool_operations() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 22, 0), true);
  (void)pool;
}

// The squared c makes (r, c) and (c, r) differ, so the sum below is needed to get a symmetric
// matrix.
double element_operations(int32_t r, int32_t c) { return std::sin(1.0 + 0.37 * r + 1.1 * c * c); }
// Swapping r and c only swaps the two summands, so both triangles agree to the last bit; the extra
// term touches the diagonal alone.
double symmetric_operations(int32_t r, int32_t c) { return element_operations(r, c) + element_operations(c, r) + (r == c ? 0.3 * r : 0.0); }
double other(int32_t r, int32_t c) { return std::cos(0.4 - 0.21 * (r + c) + 0.05 * r * c); }

// Finds the first offset greater than f and steps back one: for f = 4 that offset is 6 at index 3,
// giving atom 2. An f of 8 or more would give 4, which is no atom.
int32_t atom_of(int32_t f) {
  return static_cast<int32_t>(std::upper_bound(kOffsetsOperations.begin(), kOffsetsOperations.end(), f) - kOffsetsOperations.begin()) - 1;
}

// A matrix over a pattern given by a predicate on atom pairs.
struct MatrixOperations {
  // The leading 0 lets row i span starts[i] to starts[i + 1] from the first row on.
  std::vector<int32_t> cols, starts{0};
  std::vector<double> storage;
  std::vector<double*> blocks;
  template <class Keep>
  MatrixOperations(Keep keep, double (*f)(int32_t, int32_t)) {
    for (int32_t i = 0; i < kNOperations; ++i) {
      // Columns are visited in ascending order, which the binary search in has() relies on.
      for (int32_t j = 0; j < kNOperations; ++j)
        if (keep(i, j)) cols.push_back(j);
      starts.push_back(static_cast<int32_t>(cols.size()));
    }
    const int64_t size = qm_bsm_set_layout(nullptr, kOffsetsOperations.data(), kOffsetsOperations.data(), cols.data(), starts.data(), kNOperations, 0);
    // At least one element and one pointer are kept, so blocks[0] can be set even for an empty
    // pattern.
    storage.assign(std::max<int64_t>(size, 1), 0.0);
    blocks.assign(std::max<size_t>(cols.size(), 1), nullptr);
    blocks[0] = storage.data();
    qm_bsm_set_layout(blocks.data(), kOffsetsOperations.data(), kOffsetsOperations.data(), cols.data(), starts.data(), kNOperations, 0);
    for (int32_t i = 0; i < kNOperations; ++i)
      for (int32_t k = starts[i]; k < starts[i + 1]; ++k) {
        // Elements are written row by row within the block, the order in which at() computes its
        // index.
        double* b = blocks[k];
        for (int32_t r = kOffsetsOperations[i]; r < kOffsetsOperations[i + 1]; ++r)
          for (int32_t c = kOffsetsOperations[cols[k]]; c < kOffsetsOperations[cols[k] + 1]; ++c) *b++ = f ? f(r, c) : 0.0;
      }
  }
  bool has(int32_t i, int32_t j) const {
    return std::binary_search(cols.begin() + starts[i], cols.begin() + starts[i + 1], j);
  }
  // Element (r, c), 0 outside the pattern.
  double at(int32_t r, int32_t c) const {
    // For (4, 1) the atoms are 2 and 0 and the block is 2 wide, so the index inside it is (4 - 3)
    // * 2 + 1 = 3.
    const int32_t i = atom_of(r), j = atom_of(c);
    for (int32_t k = starts[i]; k < starts[i + 1]; ++k)
      if (cols[k] == j) return blocks[k][(r - kOffsetsOperations[i]) * (kOffsetsOperations[j + 1] - kOffsetsOperations[j]) + c - kOffsetsOperations[j]];
    return 0.0;
  }
  // The global pattern of one node: every entry owned by node 0.
  std::vector<int32_t> owners() const { return std::vector<int32_t>(std::max<size_t>(cols.size(), 1), 0); }
};

auto lower_without(int32_t gap) {
  // Keeps the lower triangle less one block diagonal: gap 3 drops (3, 0), gap 2 drops (2, 0) and
  // (3, 1), gap 1 drops (1, 0), (2, 1) and (3, 2). The gap is captured by value because the lambda
  // outlives this call.
  return [gap](int32_t i, int32_t j) { return j <= i && i - j != gap; };
}
auto all_without(int32_t gap) {
  return [gap](int32_t i, int32_t j) { return std::abs(i - j) != gap; };
}

TEST(BlockSparseOperations, AxpyReadsEveryModeAndTouchesOnlyCommonBlocks) {
  ensure_pool_operations();
  // X lower-stored symmetric without the (3, 0) block; Y holds both
  // triangles without (2, 1)/(1, 2). Mode 1 reads X as stored (zero above),
  // mode 0 mirrors it, mode -1 reads X^T.
  struct Case {
    BlockStorageMode mode;
    double (*op)(const MatrixOperations&, int32_t, int32_t);
  };
  const Case cases[] = {
      {1, [](const MatrixOperations& x, int32_t r, int32_t c) { return x.at(r, c); }},
      {0, [](const MatrixOperations& x, int32_t r, int32_t c) { return r >= c ? x.at(r, c) : x.at(c, r); }},
      {-1, [](const MatrixOperations& x, int32_t r, int32_t c) { return x.at(c, r); }},
  };
  for (const Case& t : cases) {
    // Both matrices are rebuilt for each mode, since the call changes Y in place.
    MatrixOperations x(lower_without(3), symmetric_operations), y(all_without(1), other);
    const std::vector<int32_t> owners = x.owners();
    // On one node the local pattern of X is also the global one, so x.cols and x.starts are passed
    // twice, with node 0 as the owner of each entry.
    qm_bsm_axpy_distributed(y.blocks.data(), x.blocks.data(), kOffsetsOperations.data(), kOffsetsOperations.data(), y.cols.data(),
                            x.cols.data(), y.starts.data(), x.starts.data(), x.cols.data(), owners.data(),
                            x.starts.data(), -0.75, kNOperations, t.mode);
    for (int32_t r = 0; r < kFOperations; ++r)
      for (int32_t c = 0; c < kFOperations; ++c) {
        const int32_t i = atom_of(r), j = atom_of(c);
        if (!y.has(i, j)) continue;
        // op(X) has block (i, j) where its stored source exists.
        const int32_t si = t.mode > 0 ? i : t.mode < 0 ? j : std::max(i, j);
        const int32_t sj = t.mode > 0 ? j : t.mode < 0 ? i : std::min(i, j);
        // Block (0, 2) shows the modes apart: mode 1 looks for (0, 2), which is not stored, and
        // adds nothing, while modes 0 and -1 find (2, 0). For (0, 3) no mode finds a source, so Y
        // must keep its old value.
        const double add = x.has(si, sj) ? -0.75 * t.op(x, r, c) : 0.0;
        EXPECT_NEAR(y.at(r, c), other(r, c) + add, 1e-15) << "mode " << t.mode << " at " << r << "," << c;
      }
  }
}

TEST(BlockSparseOperations, DotProductCountsOffDiagonalBlocksTwice) {
  ensure_pool_operations();
  MatrixOperations x(lower_without(3), symmetric_operations), y(lower_without(1), other);
  const std::vector<int32_t> owners = x.owners();
  // A start of -1 instead of 0 keeps a result that was not written from passing as an empty sum.
  double dot = -1;
  qm_bsm_dot_distributed(&dot, y.blocks.data(), x.blocks.data(), kOffsetsOperations.data(), kOffsetsOperations.data(), y.cols.data(),
                         x.cols.data(), y.starts.data(), x.starts.data(), x.cols.data(), owners.data(),
                         x.starts.data(), kNOperations, 1);
  // Both symmetric, stored as lower triangles: off-diagonal blocks twice.
  double expected = 0;
  // X lacks (3, 0) and Y lacks the blocks one off the diagonal, so only (2, 0) and (3, 1)
  // contribute twice; at() returns 0 for the others. Diagonal blocks are stored whole and count
  // once, both triangles included.
  for (int32_t r = 0; r < kFOperations; ++r)
    for (int32_t c = 0; c < kFOperations; ++c)
      if (atom_of(r) >= atom_of(c)) expected += (atom_of(r) == atom_of(c) ? 1 : 2) * x.at(r, c) * y.at(r, c);
  EXPECT_NEAR(dot, expected, 1e-13);
}

TEST(BlockSparseOperations, ReductionsEqualTheirDenseValues) {
  ensure_pool_operations();
  MatrixOperations m(lower_without(2), symmetric_operations);
  // The full symmetric matrix the stored triangle stands for.
  auto full = [&](int32_t r, int32_t c) {
    // The choice goes by atom, not by function: inside a diagonal block (3, 4) is read as stored,
    // while (2, 4) joins atoms 1 and 2 and is read from (4, 2).
    return atom_of(r) >= atom_of(c) ? m.at(r, c) : m.at(c, r);
  };
  // The bounds start at opposite extremes so that the first row replaces both.
  double trace = 0, norm2 = 0, largest = 0, lower = 1e300, upper = -1e300;
  for (int32_t r = 0; r < kFOperations; ++r) {
    trace += full(r, r);
    double off = 0;
    for (int32_t c = 0; c < kFOperations; ++c) {
      norm2 += full(r, c) * full(r, c);
      largest = std::max(largest, std::fabs(full(r, c)));
      if (c != r) off += std::fabs(full(r, c));
    }
    // Each row gives an interval around its diagonal element with the sum of the other absolute
    // values as radius. The bounds are the outer ends over all rows, and for a symmetric matrix
    // they enclose every eigenvalue.
    lower = std::min(lower, full(r, r) - off);
    upper = std::max(upper, full(r, r) + off);
  }
  double got_trace, got_norm2, got_lower, got_upper;
  qm_bsm_trace(&got_trace, m.blocks.data(), kOffsetsOperations.data(), m.cols.data(), m.starts.data(), kNOperations);
  qm_bsm_compute_norm2(&got_norm2, m.blocks.data(), kOffsetsOperations.data(), m.cols.data(), m.starts.data(), kNOperations);
  qm_bsm_gershgorin_bounds(&got_lower, &got_upper, m.blocks.data(), kOffsetsOperations.data(), m.cols.data(), m.starts.data(),
                           kNOperations);
  EXPECT_NEAR(got_trace, trace, 1e-14);
  EXPECT_NEAR(got_norm2, norm2, 1e-13);
  EXPECT_NEAR(got_lower, lower, 1e-13);
  EXPECT_NEAR(got_upper, upper, 1e-13);
  // Exact equality holds here because the maximum is one of the elements; the sums above may be
  // added in another order and need a tolerance.
  EXPECT_EQ(qm_bsm_find_max_abs(m.blocks.data(), kOffsetsOperations.data(), m.cols.data(), m.starts.data(), kNOperations), largest);
  // No elements: largest 0, bounds 0.
  MatrixOperations empty([](int32_t, int32_t) { return false; }, nullptr);
  EXPECT_EQ(qm_bsm_find_max_abs(empty.blocks.data(), kOffsetsOperations.data(), empty.cols.data(), empty.starts.data(), kNOperations), 0.0);
}

TEST(BlockSparseOperations, DiagonalAndVectorOperationsEqualDenseOnes) {
  ensure_pool_operations();
  std::vector<double> v(kFOperations), d(kFOperations);
  for (int32_t f = 0; f < kFOperations; ++f) {
    // v rises and d falls, and both stay nonzero, so mixing up the row and column vectors changes
    // the results.
    v[f] = 0.3 + 0.1 * f;
    d[f] = 1.5 - 0.2 * f;
  }
  // Symmetric off-diagonal product y = (M - diag blocks) x.
  MatrixOperations m(lower_without(2), symmetric_operations);
  auto full = [&](int32_t r, int32_t c) { return atom_of(r) >= atom_of(c) ? m.at(r, c) : m.at(c, r); };
  std::vector<double> y(kFOperations, 0.0);
  qm_bsm_multiply_offdiag_vector(y.data(), v.data(), m.blocks.data(), kOffsetsOperations.data(), m.cols.data(),
                                 m.starts.data(), kNOperations);
  for (int32_t r = 0; r < kFOperations; ++r) {
    double s = 0;
    for (int32_t c = 0; c < kFOperations; ++c)
      if (atom_of(r) != atom_of(c)) s += full(r, c) * v[c];
    EXPECT_NEAR(y[r], s, 1e-14) << r;
  }
  // Scaling, diagonal shift and read-back, outer product, pair sums.
  MatrixOperations g(all_without(3), other);
  // The order matters: scaling comes first, so the later terms enter unscaled. With the outer
  // product moved ahead, its elements would be multiplied by d[r] * v[c] as well.
  qm_bsm_scale_rows(g.blocks.data(), d.data(), kOffsetsOperations.data(), kOffsetsOperations.data(), g.cols.data(), g.starts.data(), kNOperations);
  qm_bsm_scale_columns(g.blocks.data(), v.data(), kOffsetsOperations.data(), kOffsetsOperations.data(), g.cols.data(), g.starts.data(), kNOperations);
  qm_bsm_add_outer_product(g.blocks.data(), v.data(), d.data(), kOffsetsOperations.data(), 0.5, g.cols.data(), g.starts.data(), kNOperations);
  qm_bsm_add_pair_sums(g.blocks.data(), d.data(), kOffsetsOperations.data(), -0.25, g.cols.data(), g.starts.data(), kNOperations);
  qm_bsm_shift_diagonal(g.blocks.data(), kOffsetsOperations.data(), 2.0, g.cols.data(), g.starts.data(), kNOperations);
  qm_bsm_add_diagonal_vector(g.blocks.data(), v.data(), kOffsetsOperations.data(), 3.0, g.cols.data(), g.starts.data(), kNOperations);
  for (int32_t r = 0; r < kFOperations; ++r)
    for (int32_t c = 0; c < kFOperations; ++c) {
      // Blocks (0, 3) and (3, 0) are not stored, and at() would return 0 for them.
      if (std::abs(atom_of(r) - atom_of(c)) == 3) continue;
      // At (0, 0), with d = 1.5 and v = 0.3, the terms are 0.414 + 0.225 - 0.75 + 2.9, about
      // 2.789.
      const double want = other(r, c) * d[r] * v[c] + 0.5 * v[c] * d[r] - 0.25 * (d[c] + d[r]) +
                          (r == c ? 2.0 + 3.0 * v[r] : 0.0);
      EXPECT_NEAR(g.at(r, c), want, 1e-14) << r << "," << c;
    }
  std::vector<double> diag(kFOperations, -9.0);
  qm_bsm_get_diagonal(diag.data(), g.blocks.data(), kOffsetsOperations.data(), g.cols.data(), g.starts.data(), kNOperations);
  for (int32_t r = 0; r < kFOperations; ++r) EXPECT_EQ(diag[r], g.at(r, r));
  qm_bsm_symmetrize_diagonal(g.blocks.data(), kOffsetsOperations.data(), g.cols.data(), g.starts.data(), kNOperations);
  // Functions 4 and 5 both belong to atom 2. The row and column scaling had made this pair
  // unequal, so equality shows that the symmetrizing reached the block.
  EXPECT_EQ(g.at(4, 5), g.at(5, 4));
  qm_bsm_zero_diagonal(g.blocks.data(), kOffsetsOperations.data(), kOffsetsOperations.data(), g.cols.data(), g.starts.data(), kNOperations);
  // Whole atom blocks are cleared, not just the elements with r = c, while (4, 1) in block (2, 0)
  // survives.
  EXPECT_EQ(g.at(4, 5), 0.0);
  EXPECT_NE(g.at(4, 1), 0.0);
}

}  // namespace
}  // namespace kelvane
