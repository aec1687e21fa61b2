/*
 * Works out where each block of a matrix starts inside its single storage block. The layout
 * functions walk their entries in pattern order, compute the size of each block and pass it to
 * Layout, which keeps the running total and, in the second pass, stores the pointers. Both passes
 * must see the same offsets and pattern, or the pointers no longer fit the storage. The part
 * offsets are a separate running sum over atoms.
 */
#include "qmmodel/qm_movmm1/block_sparse.h"

namespace kelvane {

namespace {

// Running total of a layout: sets pointer k (second pass) before adding the
// size of its block.
struct Layout {
  double** blocks;
  double* base;
  int64_t total = 0;
  // Element 0 is read here even if no block follows, so a non-null array needs at least one
  // element.
  explicit Layout(double** b) : blocks(b), base(b ? b[0] : nullptr) {}
  void add(int64_t k, int64_t size) {
    if (blocks) blocks[k] = base + total;
    total += size;
  }
};

// Widening before the subtraction keeps the block sizes built from it in 64 bits.
inline int64_t width(const int32_t* offsets, int32_t a) { return int64_t{offsets[a + 1]} - offsets[a]; }

inline int64_t packed(int64_t n) { return n * (n + 1) / 2; }

}  // namespace

int64_t qm_bsm_set_layout(double** blocks, const int32_t* columns, const int32_t* rows, const int32_t* column_atoms,
                          const int32_t* row_starts, int32_t n, int32_t pair) {
  Layout s(blocks);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t j = column_atoms[k];
      int64_t size = width(rows, i) * width(columns, j);
      // A diagonal entry is counted twice as well: 4 functions give 16 + 16 = 32 doubles.
      if (pair) size += width(rows, j) * width(columns, i);
      s.add(k, size);
    }
  return s.total;
}

int64_t qm_set_diag_blocks_layout(double** blocks, const int32_t* a, const int32_t* b, int32_t n) {
  // With no atoms the array is treated as null, so its element 0 is not touched.
  Layout s(n < 1 ? nullptr : blocks);
  for (int32_t i = 0; i < n; ++i) s.add(i, width(a, i) * width(b, i));
  return s.total;
}

int64_t qm_set_tetrahedral_blocks_layout(double** blocks, const int32_t* t, int32_t n) {
  Layout s(n < 1 ? nullptr : blocks);
  for (int32_t i = 0; i < n; ++i) {
    const int64_t u = t[i];
    // For t = 2 this is 3 x 4 x 5 / 6 = 10.
    s.add(i, (u + 1) * (u + 2) * (u + 3) / 6);
  }
  return s.total;
}

int64_t qm_set_pair_blocks_layout(double** blocks, const int32_t* set1, const int32_t* set2,
                                  const int32_t* column_atoms, const int32_t* row_starts, int32_t n) {
  Layout s(blocks);
  auto P = [&](int32_t a) { return packed(width(set1, a)); };
  // Called only when set2 is given, as it reads those offsets.
  auto Q = [&](int32_t a) { return width(set1, a) * width(set2, a); };
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t j = column_atoms[k];
      // With N1 = 4 on both atoms P is 10: 55 doubles on the diagonal, 100 off it. With N2 = 2, Q
      // is 8 and the sizes are 80 and 160.
      int64_t size;
      if (set2 == nullptr)
        size = j == i ? packed(P(i)) : P(i) * P(j);
      else
        size = j == i ? P(i) * Q(i) : P(i) * Q(j) + P(j) * Q(i);
      s.add(k, size);
    }
  return s.total;
}

void qm_group_offsets(int32_t* offset, int32_t* part_offsets, const int32_t* functions, const int32_t* members,
                      const int32_t* part_starts, int32_t k) {
  part_offsets[0] = 0;
  for (int32_t p = 0; p < k; ++p) {
    int32_t s = 0;
    for (int32_t m = part_starts[p]; m < part_starts[p + 1]; ++m) {
      const int32_t a = members[m];
      offset[a] = s;
      s += functions[a + 1] - functions[a];
    }
    part_offsets[p + 1] = part_offsets[p] + s;
  }
}

}  // namespace kelvane
