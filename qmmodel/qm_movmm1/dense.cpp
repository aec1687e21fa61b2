/*
 * Copies blocks between sparse storage and a dense or packed matrix, on one node or across all of
 * them. The local copies hand each block's position and shape to vec_block_copy. In the collective
 * transfer the master treats its own blocks first and then the other nodes one by one in node
 * order; each node sends its pattern, from which the master rebuilds the same layout in a
 * temporary buffer. Blocks then travel as one run of doubles in pattern order, so both sides must
 * use the same offsets and pair flag.
 */
#include "qmmodel/qm_movmm1/dense.h"

#include <algorithm>
#include <vector>

#include "linalg/vector.h"
#include "qmmodel/qm_movmm1/block_sparse.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kInt32 = 1, kDouble = 2;
// A message count is an int32_t, so longer runs are cut into pieces of 2^30 doubles.
constexpr int64_t kPiece = int64_t{1} << 30;

// Both partners must pass the same count, or their pieces do not pair up. A count of zero
// transfers nothing.
void transfer(double* buffer, int64_t count, int32_t partner, int32_t op) {
  for (int64_t done = 0; done < count; done += kPiece)
    msg_transfer(buffer + done, static_cast<int32_t>(std::min(kPiece, count - done)), kDouble, partner, op);
}

// One block of M by the stride and layout rules of the dense matrix.
void move(double* M, double* block, const int32_t* columns, const int32_t* rows, int32_t n, int32_t layout,
          int32_t i, int32_t j, int32_t direction) {
  vec_block_copy(M, block, columns[n], rows[n], layout, columns[j], rows[i], columns[j + 1] - columns[j],
                 rows[i + 1] - rows[i], direction);
}

}  // namespace

void qm_bsm_copy_to_dense(double* M, double** blocks, const int32_t* columns, const int32_t* rows,
                          const int32_t* column_atoms, const int32_t* row_starts, int32_t n, int32_t layout,
                          int32_t pair, int32_t direction) {
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t j = column_atoms[k];
      move(M, blocks[k], columns, rows, n, layout, i, j, direction);
      // A diagonal entry carries M(i, i) twice: the first copy is read.
      if (pair && (j != i || direction != 0)) {
        // The mirrored sub-block M(j, i) starts right after the h(i) x w(j) elements of M(i, j).
        double* second = blocks[k] + int64_t{columns[j + 1] - columns[j]} * (rows[i + 1] - rows[i]);
        move(M, second, columns, rows, n, layout, j, i, direction);
      }
    }
}

void qm_bsm_gather_dense(double* M, double** blocks, const int32_t* columns, const int32_t* rows,
                         const int32_t* column_atoms, const int32_t* row_starts, int32_t n, int32_t layout,
                         int32_t pair, int32_t mode) {
  const int32_t gather = mode < 1 ? 1 : 0;
  const int64_t stride = int64_t{n} + 1;
  // These transfers pair one for one with the master's loop below: row starts, then columns if
  // there are entries, then blocks if they have a size. A change of order on one side needs the
  // same change on the other.
  if (!run_state.master) {
    msg_transfer(const_cast<int32_t*>(row_starts), static_cast<int32_t>(stride), kInt32, 0, 's');
    if (row_starts[n] > 0) msg_transfer(const_cast<int32_t*>(column_atoms), row_starts[n], kInt32, 0, 's');
    const int64_t size = qm_bsm_set_layout(nullptr, columns, rows, column_atoms, row_starts, n, pair);
    // The master derives the same size from the pattern just sent, so both sides agree on whether
    // this transfer takes place.
    if (size > 0) transfer(blocks[0], size, 0, gather ? 's' : 'r');
    return;
  }
  if (gather) {
    // The packed triangle of 100 rows has 5050 elements, the full square 10000. Zeroing is needed
    // because elements outside the pattern are not written afterwards.
    const int64_t total = layout == 0 ? int64_t{rows[n]} * (rows[n] + 1) / 2 : int64_t{rows[n]} * columns[n];
    vec_fill(M, 0.0, total);
  }
  qm_bsm_copy_to_dense(M, blocks, columns, rows, column_atoms, row_starts, n, layout, pair, gather ? 0 : 1);
  for (int32_t node = 1; node < run_state.nodes; ++node) {
    int32_t* starts = mem_take<int32_t>(stride);
    msg_transfer(starts, static_cast<int32_t>(stride), kInt32, node, 'r');
    // At least one element is requested, even for a node without entries.
    int32_t* cols = mem_take<int32_t>(std::max(1, starts[n]));
    if (starts[n] > 0) msg_transfer(cols, starts[n], kInt32, node, 'r');
    const int64_t size = qm_bsm_set_layout(nullptr, columns, rows, cols, starts, n, pair);
    if (size > 0) {
      double** buffer = mem_take<double*>(std::max(1, starts[n]));
      double* storage = mem_take<double>(size);
      // Sets the base that the second layout pass reads.
      buffer[0] = storage;
      qm_bsm_set_layout(buffer, columns, rows, cols, starts, n, pair);
      if (gather) {
        transfer(storage, size, node, 'r');
        qm_bsm_copy_to_dense(M, buffer, columns, rows, cols, starts, n, layout, pair, 0);
      } else {
        // When filling, the buffer must be complete before it is sent; when gathering, it must be
        // received before it is copied into M.
        qm_bsm_copy_to_dense(M, buffer, columns, rows, cols, starts, n, layout, pair, 1);
        transfer(storage, size, node, 's');
      }
      mem_release(storage);
      mem_release(buffer);
    }
    mem_release(cols);
    mem_release(starts);
  }
}

void qm_copy_diagonal_blocks(double* M, double** blocks, const int32_t* columns, const int32_t* rows, int32_t n,
                             int32_t layout, int32_t direction) {
  for (int32_t i = 0; i < n; ++i) move(M, blocks[i], columns, rows, n, layout, i, i, direction);
}

void qm_zero_atom_blocks(double* M, const int32_t* offsets, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const int64_t w = int64_t{offsets[i + 1]} - offsets[i];
    // A full w x w block of zeros is enough for packed storage, since its part above the diagonal
    // lands on the transposed elements of the same atom block.
    std::vector<double> zero(static_cast<size_t>(w * w), 0.0);
    vec_block_copy(M, zero.data(), offsets[n], offsets[n], 0, offsets[i], offsets[i], static_cast<int32_t>(w),
                   static_cast<int32_t>(w), 0);
  }
}

}  // namespace kelvane
