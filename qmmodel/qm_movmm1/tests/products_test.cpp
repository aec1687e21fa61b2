// Products of block-sparse matrices on one node against dense products
// masked to the result pattern, in the storage modes of the operands.
#include "qmmodel/qm_movmm1/products.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Four atoms; rows of C and A (Rc), inner (Rk) and columns (Cc) differ.
const std::vector<int32_t> kRc{0, 2, 3, 6, 8}, kRk{0, 1, 3, 4, 6}, kCc{0, 2, 4, 5, 6};
// C is 8 x 6, A is 8 x 6 and B is 6 x 6 in functions. Each of the three dimensions splits its
// functions over the atoms differently, so an offset table used for the wrong dimension shifts the
// blocks.
constexpr int32_t kNProducts = 4;

struct Dense {
  int32_t rows, cols;
  std::vector<double> v;
  double operator()(int32_t r, int32_t c) const { return v[r * cols + c]; }
};

// The values are a fixed function of seed and position, so each run sees the same matrix;
// different seeds keep A and B apart.
Dense random_dense(int32_t rows, int32_t cols, double seed) {
  Dense d{rows, cols, std::vector<double>(rows * cols)};
  for (int32_t k = 0; k < rows * cols; ++k) d.v[k] = std::sin(seed + 0.731 * k);
  return d;
}

// A stored matrix over a pattern: blocks of `value(r, c)` over the stored
// offsets.
struct Stored {
  std::vector<int32_t> cols, starts;
  std::vector<double> storage;
  std::vector<double*> blocks;
  // Column offsets come before row offsets, as in qm_bsm_set_layout, while value takes the row
  // first. The outer list needs kNProducts rows, empty ones included, because the loops below read
  // starts up to that index.
  template <class F>
  Stored(std::vector<std::vector<int32_t>> rows, const std::vector<int32_t>& column_offsets,
         const std::vector<int32_t>& row_offsets, F&& value) {
    starts.push_back(0);
    for (auto& r : rows) {
      cols.insert(cols.end(), r.begin(), r.end());
      starts.push_back(static_cast<int32_t>(cols.size()));
    }
    const int64_t size =
        qm_bsm_set_layout(nullptr, column_offsets.data(), row_offsets.data(), cols.data(), starts.data(), kNProducts, 0);
    // An empty pattern still gets one element and one pointer, so that blocks[0] has something to
    // point to.
    storage.assign(std::max<int64_t>(size, 1), 0.0);
    blocks.assign(std::max<size_t>(cols.size(), 1), nullptr);
    blocks[0] = storage.data();
    qm_bsm_set_layout(blocks.data(), column_offsets.data(), row_offsets.data(), cols.data(), starts.data(), kNProducts, 0);
    for (int32_t i = 0; i < kNProducts; ++i)
      for (int32_t k = starts[i]; k < starts[i + 1]; ++k) {
        double* b = blocks[k];
        for (int32_t r = row_offsets[i]; r < row_offsets[i + 1]; ++r)
          for (int32_t c = column_offsets[cols[k]]; c < column_offsets[cols[k] + 1]; ++c) *b++ = value(r, c);
      }
  }
};

std::vector<std::vector<int32_t>> all_rows() { return {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}}; }

TEST(BlockSparseProduct, AtomLevelProductEqualsTheMaskedDenseProduct) {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 22, 0), true);
  (void)pool;
  const Dense A = random_dense(kRc[kNProducts], kRk[kNProducts], 0.3), B = random_dense(kRk[kNProducts], kCc[kNProducts], 1.7);
  // op(A) misses block (2, 1): its product terms drop out.
  const std::vector<std::vector<int32_t>> a_rows{{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 2, 3}, {0, 1, 2, 3}};
  auto a_value = [&](int32_t r, int32_t c) { return A(r, c); };
  // The dense A keeps its values at the missing block, so the reference sum has to skip them by
  // hand.
  const Stored a(a_rows, kRk, kRc, a_value);
  // B stored transposed (mode -1): the stored matrix is B^T over (Rk, Cc)
  // exchanged.
  const Stored bt(all_rows(), kRk, kCc, [&](int32_t r, int32_t c) { return B(c, r); });
  // Row 1 of C is empty and the others are partial, so only products that land in a stored block
  // may be written.
  const std::vector<std::vector<int32_t>> c_rows{{0, 2}, {}, {1, 2, 3}, {3}};
  const double alpha = 0.75;
  // With factor 0 the blocks of C must come back as the ones they started with.
  for (double a_factor : {alpha, 0.0}) {
    // Starting from ones instead of zeros shows that the product is added to C and does not
    // replace it.
    Stored c(c_rows, kCc, kRc, [](int32_t, int32_t) { return 1.0; });
    // Only the pattern of this matrix is used. It describes op(B), with rows over kRk and columns
    // over kCc, whereas bt holds the transposed blocks.
    const Stored full(all_rows(), kCc, kRk, [](int32_t, int32_t) { return 0.0; });  // global pattern of op(B)
    const std::vector<int32_t> b_owner(full.cols.size(), 0), a_owner(a.cols.size(), 0);
    // The casts are needed because data() of a const vector of pointers is a double* const*, while
    // the function takes double**.
    qm_bsm_multiply_redistributed(const_cast<double**>(bt.blocks.data()), const_cast<double**>(a.blocks.data()),
                                  c.blocks.data(), kCc.data(), kRk.data(), kRc.data(), bt.cols.data(),
                                  a.cols.data(), c.cols.data(), bt.starts.data(), a.starts.data(), c.starts.data(),
                                  full.cols.data(), a.cols.data(), b_owner.data(), a_owner.data(),
                                  full.starts.data(), a.starts.data(), a_factor, kNProducts, -1, 1);
    for (int32_t i = 0; i < kNProducts; ++i)
      for (int32_t k = c.starts[i]; k < c.starts[i + 1]; ++k) {
        const int32_t j = c.cols[k];
        const double* blk = c.blocks[k];
        for (int32_t r = kRc[i]; r < kRc[i + 1]; ++r)
          for (int32_t col = kCc[j]; col < kCc[j + 1]; ++col) {
            double s = 0;
            for (int32_t kk = 0; kk < kNProducts; ++kk) {
              // Matches the block missing from a: for rows 3 to 5 the inner functions 1 and 2 add
              // nothing.
              if (i == 2 && kk == 1) continue;
              for (int32_t m = kRk[kk]; m < kRk[kk + 1]; ++m) s += A(r, m) * B(m, col);
            }
            EXPECT_NEAR(*blk++, 1.0 + a_factor * s, 1e-14) << i << "," << j;
          }
      }
  }
}

// C blocks against 1 + factor (A B masked to A's pattern; (2, 1) absent).
void expect_product(const Stored& c, const Dense& A, const Dense& B, double factor) {
  // C must have been filled with ones before the product, and A stored without block (2, 1); both
  // are built into the expected value below.
  for (int32_t i = 0; i < kNProducts; ++i)
    for (int32_t k = c.starts[i]; k < c.starts[i + 1]; ++k) {
      const int32_t j = c.cols[k];
      const double* blk = c.blocks[k];
      for (int32_t r = kRc[i]; r < kRc[i + 1]; ++r)
        for (int32_t col = kCc[j]; col < kCc[j + 1]; ++col) {
          double s = 0;
          for (int32_t kk = 0; kk < kNProducts; ++kk) {
            if (i == 2 && kk == 1) continue;
            for (int32_t m = kRk[kk]; m < kRk[kk + 1]; ++m) s += A(r, m) * B(m, col);
          }
          EXPECT_NEAR(*blk++, 1.0 + factor * s, 1e-13) << i << "," << j;
        }
    }
}

TEST(BlockSparseProduct, PartLevelProductEqualsTheAtomLevelOne) {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 22, 0), true);
  (void)pool;
  const Dense A = random_dense(kRc[kNProducts], kRk[kNProducts], 0.3), B = random_dense(kRk[kNProducts], kCc[kNProducts], 1.7);
  const std::vector<std::vector<int32_t>> a_rows{{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 2, 3}, {0, 1, 2, 3}};
  Stored a(a_rows, kRk, kRc, [&](int32_t r, int32_t c) { return A(r, c); });
  Stored bt(all_rows(), kRk, kCc, [&](int32_t r, int32_t c) { return B(c, r); });
  Stored c({{0, 2}, {}, {1, 2, 3}, {3}}, kCc, kRc, [](int32_t, int32_t) { return 1.0; });
  // parts {1, 3} and {0, 2}
  const std::vector<int32_t> part_of{1, 0, 1, 0}, members{1, 3, 0, 2}, pstarts{0, 2, 4};
  std::vector<int32_t> in_cc(4), in_rk(4), in_rc(4), p_cc(3), p_rk(3), p_rc(3);
  // Yields each atom's offset inside its part and the start of each part. For kCc the atom sizes
  // are 2, 2, 1, 1, so part {1, 3} has 3 columns and part {0, 2} has 3: p_cc = {0, 3, 6} and in_cc
  // = {0, 0, 2, 2}.
  qm_group_offsets(in_cc.data(), p_cc.data(), kCc.data(), members.data(), pstarts.data(), 2);
  qm_group_offsets(in_rk.data(), p_rk.data(), kRk.data(), members.data(), pstarts.data(), 2);
  qm_group_offsets(in_rc.data(), p_rc.data(), kRc.data(), members.data(), pstarts.data(), 2);
  // Both part rows hold both part columns, so each of the 2 x 2 part blocks is present and owned
  // by node 0.
  const std::vector<int32_t> part_cols{0, 1, 0, 1}, part_starts{0, 2, 4}, owners(4, 0);
  // The returned struct is built from raw pointers into m and the vectors above, so these must
  // stay alive and unresized until the multiply is done.
  auto grouped = [&](Stored& m, int32_t mode) {
    return BsmGroupedMatrix{m.blocks.data(), m.cols.data(), m.starts.data(), part_cols.data(), part_starts.data(),
                            part_cols.data(), owners.data(), part_starts.data(), mode};
  };
  // Three groups of tables, each in the order columns, inner, rows: atom offsets, offsets inside
  // the part, part offsets.
  const BsmGrouping g{kCc.data(),   kRk.data(),  kRc.data(),  in_cc.data(),   in_rk.data(), in_rc.data(),
                      p_cc.data(),  p_rk.data(), p_rc.data(), part_of.data(), kNProducts,           2};
  // B goes first with mode -1, as it is stored transposed, then A, then the result C.
  qm_bsm_multiply(grouped(bt, -1), grouped(a, 1), grouped(c, 1), g, 0.75);
  expect_product(c, A, B, 0.75);
}

TEST(BlockSparseProduct, GatherIntoPartsAndScatterBack) {
  // Atoms with 2, 1, 3, 1 functions in parts {1, 3} and {0, 2}.
  const std::vector<int32_t> off{0, 2, 3, 6, 7}, part_of{1, 0, 1, 0}, members{1, 3, 0, 2}, pstarts{0, 2, 4};
  std::vector<int32_t> inpart(4), poff(3);
  // Atom sizes 2, 1, 3, 1 give part {1, 3} two functions and part {0, 2} five, so poff = {0, 2, 7}
  // and inpart = {0, 0, 2, 1}.
  qm_group_offsets(inpart.data(), poff.data(), off.data(), members.data(), pstarts.data(), 2);
  // The product r * c is formed in integers first, so value(r, c) and value(c, r) are bit for bit
  // equal and mirrored blocks can be compared exactly.
  auto value = [](int32_t r, int32_t c) { return std::cos(0.3 * (r + c) + 0.1 * (r * c)); };  // symmetric
  // dense index of function f inside its part matrix
  auto part_index = [&](int32_t f) {
    // Function 4 belongs to atom 2 in part 1, so its position is 2 + 2 + (4 - 3) = 5.
    int32_t a = 0;
    while (off[a + 1] <= f) ++a;
    return poff[part_of[a]] + inpart[a] + (f - off[a]);
  };
  // With 0 only the lower triangles are stored, of atoms and of parts. Part block (1, 0) then
  // needs atom block (0, 1), which is not stored and has to come from (1, 0) transposed. With 1
  // all blocks are present.
  for (int32_t symmetric : {0, 1}) {
    std::vector<std::vector<int32_t>> atom_rows(4), part_rows(2);
    for (int32_t i = 0; i < 4; ++i)
      for (int32_t j = 0; j < 4; ++j)
        if (symmetric || j <= i) atom_rows[i].push_back(j);
    for (int32_t P = 0; P < 2; ++P)
      for (int32_t Q = 0; Q < 2; ++Q)
        if (symmetric || Q <= P) part_rows[P].push_back(Q);
    const Stored atoms(atom_rows, off, off, value);
    // part matrices over the parts' offsets (2 parts: pad the atom count)
    std::vector<std::vector<int32_t>> padded = part_rows;
    // Stored reads four rows and five offsets, so two empty rows are added and the last part
    // offset is repeated, giving the extra parts no functions.
    padded.resize(4);
    std::vector<int32_t> poff4{poff[0], poff[1], poff[2], poff[2], poff[2]};
    // A cosine cannot be -9, so an element the gather leaves out fails the comparison below.
    Stored parts(padded, poff4, poff4, [](int32_t, int32_t) { return -9.0; });
    qm_bsm_gather_groups(parts.blocks.data(), const_cast<double**>(atoms.blocks.data()), off.data(), off.data(),
                         inpart.data(), inpart.data(), poff.data(), poff.data(), part_of.data(), atoms.cols.data(),
                         atoms.starts.data(), parts.cols.data(), parts.starts.data(), 4, 2, symmetric, 0);
    for (int32_t P = 0; P < 2; ++P)
      for (int32_t q = parts.starts[P]; q < parts.starts[P + 1]; ++q) {
        const int32_t Q = parts.cols[q];
        const double* b = parts.blocks[q];
        for (int32_t r = poff[P]; r < poff[P + 1]; ++r)
          for (int32_t c = poff[Q]; c < poff[Q + 1]; ++c, ++b) {
            // the dense element at part positions (r, c)
            int32_t fr = 0, fc = 0;
            // Inverts part_index by search. The positions 0 to 6 belong to functions 2, 6, 0, 1,
            // 3, 4, 5, so each position has exactly one match.
            for (int32_t f = 0; f < 7; ++f) {
              if (part_index(f) == r) fr = f;
              if (part_index(f) == c) fc = f;
            }
            EXPECT_EQ(*b, value(fr, fc)) << symmetric << " " << P << "," << Q;
          }
      }
    Stored back(atom_rows, off, off, [](int32_t, int32_t) { return 0.0; });
    // The last argument 1 reverses the direction: the parts are now read and the atom blocks of
    // back are written.
    qm_bsm_gather_groups(parts.blocks.data(), back.blocks.data(), off.data(), off.data(), inpart.data(),
                         inpart.data(), poff.data(), poff.data(), part_of.data(), back.cols.data(), back.starts.data(),
                         parts.cols.data(), parts.starts.data(), 4, 2, symmetric, 1);
    // Both matrices share one pattern and thus one layout, and the values are only moved, so the
    // whole storage can be compared exactly.
    EXPECT_EQ(back.storage, atoms.storage);
  }
}

TEST(BlockSparseProduct, TransposedPatternIsAscending) {
  const std::vector<int32_t> cols{0, 2, 1, 0, 1, 2}, starts{0, 2, 3, 6};
  std::vector<int32_t> tc(6), ts(4);
  qm_transpose_pattern(tc.data(), ts.data(), cols.data(), starts.data(), 3);
  // The rows {0, 2}, {1}, {0, 1, 2} turn into the columns' row lists {0, 2}, {1, 2}, {0, 2}, each
  // in ascending order.
  EXPECT_EQ(tc, (std::vector<int32_t>{0, 2, 1, 2, 0, 2}));
  EXPECT_EQ(ts, (std::vector<int32_t>{0, 2, 4, 6}));
}

}  // namespace
}  // namespace kelvane
