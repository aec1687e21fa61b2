/*
 * Updates, dot products, reductions and element-wise operations on block-sparse matrices whose
 * blocks are spread over the nodes. The update and the dot product first look up who owns each
 * needed block of op(X), then let the exchange deliver those blocks and fold each delivery into Y
 * or into a sum by a merge walk over both patterns. Scalar results are accumulated over the local
 * blocks, reduced to node 0 and broadcast, so all nodes must reach these calls in the same order.
 * The other functions work on local blocks alone. Blocks of a pattern are row-major and addressed
 * by entry position, and columns must ascend within a row for the binary search and the merge walk
 * to work.
 */
#include "qmmodel/qm_movmm1/operations.h"

#include <algorithm>
#include <cmath>

#include "linalg/packed.h"
#include "linalg/vector.h"
#include "qmmodel/qm_movmm1/exchange.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Element type code handed to msg_transfer with the buffers of doubles in this file.
constexpr int32_t kDouble = 2;

// Sums a value over the nodes (or takes the largest, op '>') and hands the
// master's result to every node.
double reduce_to_all(double value, int32_t op) {
  // The combined value is gathered on node 0 first; the broadcast then overwrites the partial
  // value on the other nodes, so all of them return identical bits and can branch on the result
  // alike.
  msg_transfer(&value, 1, kDouble, 0, op);
  msg_transfer(&value, 1, kDouble, 0, 'b');
  return value;
}

// Position of column j in row i of a pattern, -1 where absent.
int32_t find_entry(const int32_t* column_atoms, const int32_t* row_starts, int32_t i, int32_t j) {
  // The search is a binary one, so the columns of the row must ascend. The result counts from the
  // start of the whole pattern, not of the row, and can therefore index the block pointer array
  // directly.
  const int32_t* first = column_atoms + row_starts[i];
  const int32_t* last = column_atoms + row_starts[i + 1];
  const int32_t* p = std::lower_bound(first, last, j);
  return p != last && *p == j ? static_cast<int32_t>(p - column_atoms) : -1;
}

// Calls f(entry in Y, entry in X) for every column both rows hold, row by row
// (merge walk; columns ascend in both patterns).
template <class F>
void for_common_blocks(const int32_t* y_columns, const int32_t* x_columns, const int32_t* y_row_starts,
                       const int32_t* x_row_starts, int32_t n, F&& f) {
  // Row with Y columns 0 2 5 and X columns 2 3 5: 0 is skipped in Y, 2 matches, 3 is skipped in X,
  // 5 matches, so f runs for columns 2 and 5. An empty row in either pattern yields no call.
  for (int32_t i = 0; i < n; ++i) {
    int32_t p = y_row_starts[i], q = x_row_starts[i];
    const int32_t pe = y_row_starts[i + 1], qe = x_row_starts[i + 1];
    while (p < pe && q < qe) {
      if (y_columns[p] < x_columns[q]) {
        ++p;
      } else if (x_columns[q] < y_columns[p]) {
        ++q;
      } else {
        // p and q are positions in two different patterns: p may index only arrays laid out like
        // the first pattern, q only those laid out like the second.
        f(i, y_columns[p], p, q);
        ++p;
        ++q;
      }
    }
  }
}

// Calls f(i, j, block, h, w) for every block of the local pattern.
template <class F>
void for_blocks(double** blocks, const int32_t* columns, const int32_t* rows, const int32_t* column_atoms,
                const int32_t* row_starts, int32_t n, F&& f) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t h = rows[i + 1] - rows[i];
    // Blocks are visited in entry order, and blocks[k] belongs to column_atoms[k]. Element (r, c)
    // of the block passed on is b[r * w + c], so w is also the row stride.
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t j = column_atoms[k];
      f(i, j, blocks[k], h, columns[j + 1] - columns[j]);
    }
  }
}

// The same for the diagonal blocks only (square, h x h).
template <class F>
void for_diagonal_blocks(double** blocks, const int32_t* offsets, const int32_t* column_atoms,
                         const int32_t* row_starts, int32_t n, F&& f) {
  for (int32_t i = 0; i < n; ++i) {
    // A row without a local diagonal entry is skipped silently. That is the normal case in a
    // distributed matrix, where the diagonal block lives on its owner only.
    const int32_t k = find_entry(column_atoms, row_starts, i, i);
    if (k >= 0) f(i, blocks[k], offsets[i + 1] - offsets[i]);
  }
}

// The local blocks of Y hand their owner-matched partners to a consumer.
template <class F>
void exchange_with_operand(double** x, const int32_t* columns, const int32_t* rows, const int32_t* y_columns,
                           const int32_t* x_columns, const int32_t* y_row_starts, const int32_t* x_row_starts,
                           const int32_t* x_global_columns, const int32_t* x_global_owners,
                           const int32_t* x_global_row_starts, int32_t n, BlockStorageMode x_mode, F&& consume) {
  // One owner per local entry of Y; the size is kept at 1 or more so that a node without blocks
  // still requests a valid array. Such a node must not return early, because the exchange is
  // collective and its partners may need blocks of X from it.
  int32_t* owners = mem_take<int32_t>(std::max(1, y_row_starts[n]));
  qm_bsm_match_operand_owners(owners, y_columns, y_row_starts, x_global_columns, x_global_owners,
                              x_global_row_starts, n, x_mode);
  // The needed pattern is Y's own, so blocks arrive laid out for Y's rows and columns whatever the
  // storage mode of X. The consumer can be called several times, each time with a sub-pattern of
  // Y.
  qm_bsm_exchange(y_columns, owners, y_row_starts, x, x_columns, x_row_starts, columns, rows, n, x_mode, consume);
  mem_release(owners);
}

}  // namespace

// Works on the global pattern of X, so the owner of a block is found without any message. A
// missing block gives -1, which the exchange skips, and Y's block then receives no contribution.
void qm_bsm_match_operand_owners(int32_t* owners, const int32_t* y_columns, const int32_t* y_row_starts,
                                 const int32_t* x_global_columns, const int32_t* x_global_owners,
                                 const int32_t* x_global_row_starts, int32_t n, BlockStorageMode x_mode) {
  if (x_mode > 0) {
    // Here op(X) and X share row and column order, so the entries can be matched row by row
    // without transposing the lookup.
    qm_match_block_owners(owners, y_columns, y_row_starts, x_global_owners, x_global_columns, x_global_row_starts,
                          n);
    return;
  }
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = y_row_starts[i]; k < y_row_starts[i + 1]; ++k) {
      const int32_t j = y_columns[k];
      // With mode 0 only entries above the diagonal are looked up mirrored: block (1, 3) is
      // searched as column 1 of row 3, while (3, 1) is searched as it stands. With a negative mode
      // every entry is mirrored.
      const bool flip = x_mode < 0 || j > i;
      const int32_t g = flip ? find_entry(x_global_columns, x_global_row_starts, j, i)
                             : find_entry(x_global_columns, x_global_row_starts, i, j);
      owners[k] = g < 0 ? -1 : x_global_owners[g];
    }
}

// Serves as the consumer of the distributed update: X is then one delivery, and Y blocks outside
// its sub-pattern are left for other deliveries. Both matrices must use the same offsets and the
// same element order within a block.
void qm_bsm_axpy_common(double** y, double** x, const int32_t* columns, const int32_t* rows,
                        const int32_t* y_columns, const int32_t* x_columns, const int32_t* y_row_starts,
                        const int32_t* x_row_starts, double alpha, int32_t n) {
  for_common_blocks(y_columns, x_columns, y_row_starts, x_row_starts, n, [&](int32_t i, int32_t j, int32_t p, int32_t q) {
    // The height is widened to 64 bits before the multiplication, so the element count of a large
    // block cannot overflow 32 bits.
    vec_axpy(y[p], x[q], alpha, int64_t{rows[i + 1] - rows[i]} * (columns[j + 1] - columns[j]));
  });
}

// Adds to the sum instead of setting it, so that successive deliveries accumulate; the caller has
// to zero it beforehand.
void qm_bsm_dot_common(double* sum, double** y, double** x, const int32_t* columns, const int32_t* rows,
                       const int32_t* y_columns, const int32_t* x_columns, const int32_t* y_row_starts,
                       const int32_t* x_row_starts, int32_t n) {
  for_common_blocks(y_columns, x_columns, y_row_starts, x_row_starts, n, [&](int32_t i, int32_t j, int32_t p, int32_t q) {
    // The factor 2 stands for the mirrored block that is not stored. A diagonal block counts once
    // with all its elements, so it must hold both of its triangles, not just the lower one.
    const double d = vec_dot(y[p], x[q], int64_t{rows[i + 1] - rows[i]} * (columns[j + 1] - columns[j]));
    *sum += i == j ? d : 2 * d;
  });
}

// Y is local and only X travels. Each needed block comes from its single owner, so alpha times the
// block is added once even though the consumer may run several times.
void qm_bsm_axpy_distributed(double** y, double** x, const int32_t* columns, const int32_t* rows,
                             const int32_t* y_columns, const int32_t* x_columns, const int32_t* y_row_starts,
                             const int32_t* x_row_starts, const int32_t* x_global_columns,
                             const int32_t* x_global_owners, const int32_t* x_global_row_starts, double alpha,
                             int32_t n, BlockStorageMode x_mode) {
  exchange_with_operand(x, columns, rows, y_columns, x_columns, y_row_starts, x_row_starts, x_global_columns,
                        x_global_owners, x_global_row_starts, n, x_mode,
                        [&](double** got, const int32_t* got_columns, const int32_t* got_starts) {
                          qm_bsm_axpy_common(y, got, columns, rows, y_columns, got_columns, y_row_starts, got_starts,
                                             alpha, n);
                        });
}

void qm_bsm_dot_distributed(double* result, double** y, double** x, const int32_t* columns, const int32_t* rows,
                            const int32_t* y_columns, const int32_t* x_columns, const int32_t* y_row_starts,
                            const int32_t* x_row_starts, const int32_t* x_global_columns,
                            const int32_t* x_global_owners, const int32_t* x_global_row_starts, int32_t n,
                            BlockStorageMode x_mode) {
  // The sum lives outside the consumer and collects over all deliveries. It is reduced once, after
  // the exchange, so a node with nothing to add still takes part with 0.
  double sum = 0;
  exchange_with_operand(x, columns, rows, y_columns, x_columns, y_row_starts, x_row_starts, x_global_columns,
                        x_global_owners, x_global_row_starts, n, x_mode,
                        [&](double** got, const int32_t* got_columns, const int32_t* got_starts) {
                          qm_bsm_dot_common(&sum, y, got, columns, rows, y_columns, got_columns, y_row_starts,
                                            got_starts, n);
                        });
  *result = reduce_to_all(sum, '+');
}

// Each node adds only the diagonal blocks it holds; as a block has one owner, the reduction counts
// every diagonal element once.
void qm_bsm_trace(double* result, double** blocks, const int32_t* offsets, const int32_t* column_atoms,
                  const int32_t* row_starts, int32_t n) {
  double sum = 0;
  for_diagonal_blocks(blocks, offsets, column_atoms, row_starts, n,
                      [&](int32_t, double* b, int32_t h) { sum += vec_trace(b, h, 1); });
  *result = reduce_to_all(sum, '+');
}

// Gives the square of the Frobenius norm; no root is taken. With 1 x 1 blocks, diagonal elements 3
// and 1 and one stored off-diagonal element 4, the result is 9 + 1 + 2 * 16 = 42.
void qm_bsm_compute_norm2(double* result, double** blocks, const int32_t* offsets, const int32_t* column_atoms,
                          const int32_t* row_starts, int32_t n) {
  double sum = 0;
  for_blocks(blocks, offsets, offsets, column_atoms, row_starts, n,
             [&](int32_t i, int32_t j, double* b, int32_t h, int32_t w) {
               const double d = vec_dot(b, b, int64_t{h} * w);
               sum += i == j ? d : 2 * d;
             });
  *result = reduce_to_all(sum, '+');
}

// No factor for off-diagonal blocks is needed, since a mirrored block has the same largest
// element.
double qm_bsm_find_max_abs(double** blocks, const int32_t* offsets, const int32_t* column_atoms,
                           const int32_t* row_starts, int32_t n) {
  double largest = 0;
  for_blocks(blocks, offsets, offsets, column_atoms, row_starts, n,
             [&](int32_t, int32_t, double* b, int32_t h, int32_t w) {
               // Atoms may have no functions; their empty blocks are left out so that the maximum
               // is never asked of zero elements.
               if (int64_t{h} * w > 0) largest = std::max(largest, vec_max_abs(b, int64_t{h} * w));
             });
  return reduce_to_all(largest, '>');
}

// Adds into lo and hi, which the caller must zero and size for all functions, not only for the
// local rows, because a block also contributes to the rows of its column atom. The results are
// partial until they are summed over the nodes.
void qm_bsm_add_gershgorin_sums(double* lo, double* hi, double** blocks, const int32_t* offsets,
                                const int32_t* column_atoms, const int32_t* row_starts, int32_t n) {
  for_blocks(blocks, offsets, offsets, column_atoms, row_starts, n,
             [&](int32_t i, int32_t j, double* b, int32_t h, int32_t w) {
               for (int32_t r = 0; r < h; ++r) {
                 const int32_t k = offsets[i] + r;
                 // Within a diagonal block only the part strictly below the diagonal is read,
                 // since each element is booked for both of its rows. For the block with rows (2,
                 // -1) and (-1, 3), the one element -1 gives lo = 1, 2 and hi = 3, 4. Off-diagonal
                 // blocks are read in full.
                 const int32_t end = i == j ? r : w;
                 for (int32_t c = 0; c < end; ++c) {
                   const double a = std::fabs(b[int64_t{r} * w + c]);
                   const int32_t l = offsets[j] + c;
                   // The element stands at (k, l) and, by symmetry, at (l, k), so its absolute
                   // value widens the interval of both rows.
                   lo[k] -= a;
                   hi[k] += a;
                   lo[l] -= a;
                   hi[l] += a;
                 }
                 // The diagonal element is the centre of the interval and enters with its sign,
                 // once per row.
                 if (i == j) {
                   lo[k] += b[int64_t{r} * w + r];
                   hi[k] += b[int64_t{r} * w + r];
                 }
               }
             });
}

void qm_bsm_gershgorin_bounds(double* lower, double* upper, double** blocks, const int32_t* offsets,
                              const int32_t* column_atoms, const int32_t* row_starts, int32_t n) {
  const int32_t f = offsets[n];
  // Both arrays share one allocation, with hi as its second half, so only lo is released at the
  // end.
  double* lo = mem_take<double>(2 * int64_t{std::max(1, f)});
  double* hi = lo + std::max(1, f);
  vec_fill(lo, 0.0, 2 * int64_t{std::max(1, f)});
  qm_bsm_add_gershgorin_sums(lo, hi, blocks, offsets, column_atoms, row_starts, n);
  double bounds[2] = {0, 0};
  // Without functions there is nothing to send and both bounds stay 0. The branch depends only on
  // offsets[n], which must agree on all nodes or the collective calls would not pair up.
  if (f > 0) {
    // The sums must be complete before the extremes are taken: the blocks touching one row can lie
    // on several nodes, and the minimum of partial sums is no bound of the spectrum.
    msg_transfer(lo, f, kDouble, 0, '+');
    msg_transfer(hi, f, kDouble, 0, '+');
    if (run_state.master) {
      bounds[0] = lo[vec_index_min(lo, f)];
      bounds[1] = hi[vec_index_max(hi, f)];
    }
    msg_transfer(bounds, 2, kDouble, 0, 'b');
  }
  *lower = bounds[0];
  *upper = bounds[1];
  mem_release(lo);
}

// ------------------------------------------------------- local operations

void qm_bsm_scale_columns(double** blocks, const double* d, const int32_t* columns, const int32_t* rows,
                          const int32_t* column_atoms, const int32_t* row_starts, int32_t n) {
  for_blocks(blocks, columns, rows, column_atoms, row_starts, n,
             [&](int32_t, int32_t j, double* b, int32_t h, int32_t w) {
               // Multiplies from the right by a diagonal matrix: the factor depends on the column
               // only, and d is indexed by the global function number, not by the position in the
               // block.
               for (int32_t r = 0; r < h; ++r)
                 for (int32_t c = 0; c < w; ++c) b[int64_t{r} * w + c] *= d[columns[j] + c];
             });
}

void qm_bsm_scale_rows(double** blocks, const double* d, const int32_t* columns, const int32_t* rows,
                       const int32_t* column_atoms, const int32_t* row_starts, int32_t n) {
  for_blocks(blocks, columns, rows, column_atoms, row_starts, n,
             [&](int32_t i, int32_t, double* b, int32_t h, int32_t w) {
               // Multiplies from the left by a diagonal matrix: a whole row of the block shares
               // one factor and can be scaled in one call.
               for (int32_t r = 0; r < h; ++r) vec_scale(b + int64_t{r} * w, d[rows[i] + r], w);
             });
}

void qm_bsm_divide_by_gap(double** blocks, const double* e_col, const double* e_row, const int32_t* columns,
                          const int32_t* rows, const int32_t* column_atoms, const int32_t* row_starts, int32_t n) {
  for_blocks(blocks, columns, rows, column_atoms, row_starts, n,
             [&](int32_t i, int32_t j, double* b, int32_t h, int32_t w) {
               for (int32_t r = 0; r < h; ++r)
                 for (int32_t c = 0; c < w; ++c)
                   b[int64_t{r} * w + c] /= e_col[columns[j] + c] - e_row[rows[i] + r];
             });
}

void qm_bsm_add_outer_product(double** blocks, const double* x, const double* y, const int32_t* offsets, double a,
                              const int32_t* column_atoms, const int32_t* row_starts, int32_t n) {
  for_blocks(blocks, offsets, offsets, column_atoms, row_starts, n,
             [&](int32_t i, int32_t j, double* b, int32_t h, int32_t w) {
               for (int32_t r = 0; r < h; ++r)
                 vec_axpy(b + int64_t{r} * w, x + offsets[j], a * y[offsets[i] + r], w);
             });
}

void qm_bsm_add_pair_sums(double** blocks, const double* v, const int32_t* offsets, double a,
                          const int32_t* column_atoms, const int32_t* row_starts, int32_t n) {
  for_blocks(blocks, offsets, offsets, column_atoms, row_starts, n,
             [&](int32_t i, int32_t j, double* b, int32_t h, int32_t w) {
               for (int32_t r = 0; r < h; ++r)
                 for (int32_t c = 0; c < w; ++c) b[int64_t{r} * w + c] += a * (v[offsets[j] + c] + v[offsets[i] + r]);
             });
}

void qm_bsm_add_row_dots(double* y, double** blocks, double** x, const int32_t* columns, const int32_t* rows,
                         const int32_t* column_atoms, const int32_t* row_starts, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t h = rows[i + 1] - rows[i];
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t j = column_atoms[k], w = columns[j + 1] - columns[j];
      // X is addressed with the same k as B, so both must have the same entry order, not merely
      // the same set of blocks. The result is the local share of the diagonal of B X^T.
      for (int32_t r = 0; r < h; ++r) y[rows[i] + r] += vec_dot(blocks[k] + int64_t{r} * w, x[k] + int64_t{r} * w, w);
    }
  }
}

void qm_bsm_shift_diagonal(double** blocks, const int32_t* offsets, double value, const int32_t* column_atoms,
                           const int32_t* row_starts, int32_t n) {
  for_diagonal_blocks(blocks, offsets, column_atoms, row_starts, n,
                      [&](int32_t, double* b, int32_t h) { vec_shift_diagonal(b, value, h, 1); });
}

void qm_bsm_add_diagonal_vector(double** blocks, const double* v, const int32_t* offsets, double a,
                                const int32_t* column_atoms, const int32_t* row_starts, int32_t n) {
  for_diagonal_blocks(blocks, offsets, column_atoms, row_starts, n, [&](int32_t i, double* b, int32_t h) {
    // Diagonal element r of a square row-major block sits at r * h + r; the off-diagonal elements
    // of the block are not touched.
    for (int32_t r = 0; r < h; ++r) b[int64_t{r} * h + r] += a * v[offsets[i] + r];
  });
}

// Only rows whose diagonal block is local are written, so on a distributed matrix v must be filled
// beforehand if its other elements are to be read or combined over the nodes.
void qm_bsm_get_diagonal(double* v, double** blocks, const int32_t* offsets, const int32_t* column_atoms,
                         const int32_t* row_starts, int32_t n) {
  for_diagonal_blocks(blocks, offsets, column_atoms, row_starts, n, [&](int32_t i, double* b, int32_t h) {
    for (int32_t r = 0; r < h; ++r) v[offsets[i] + r] = b[int64_t{r} * h + r];
  });
}

void qm_bsm_zero_diagonal(double** blocks, const int32_t* columns, const int32_t* rows,
                          const int32_t* column_atoms, const int32_t* row_starts, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t k = find_entry(column_atoms, row_starts, i, i);
    // The size comes from separate row and column offsets, so the block need not be square; the
    // whole block is cleared, not just its diagonal elements.
    if (k >= 0) vec_fill(blocks[k], 0.0, int64_t{rows[i + 1] - rows[i]} * (columns[i + 1] - columns[i]));
  }
}

void qm_bsm_symmetrize_diagonal(double** blocks, const int32_t* offsets, const int32_t* column_atoms,
                                const int32_t* row_starts, int32_t n) {
  for_diagonal_blocks(blocks, offsets, column_atoms, row_starts, n,
                      [&](int32_t, double* b, int32_t h) { vec_add_transposed(b, b, 0.5, 0.5, h); });
}

void qm_bsm_axpy_blockdiag(double** blocks, double** diag, const int32_t* columns, const int32_t* rows, double a,
                           int32_t direction, const int32_t* column_atoms, const int32_t* row_starts, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    // diag is indexed by atom and blocks by entry position, hence the lookup. Atoms without a
    // local diagonal block are passed over in both directions, leaving diag[i] unchanged.
    const int32_t k = find_entry(column_atoms, row_starts, i, i);
    if (k < 0) continue;
    const int64_t size = int64_t{rows[i + 1] - rows[i]} * (columns[i + 1] - columns[i]);
    if (direction > 0)
      vec_axpy(diag[i], blocks[k], a, size);
    else
      vec_axpy(blocks[k], diag[i], a, size);
  }
}

void qm_blockdiag_add_diagonal_vector(double** diag, const double* v, const int32_t* offsets, double a, int32_t n) {
  // There is no pattern to consult here: every atom with at least one function needs a valid block
  // in diag.
  for (int32_t i = 0; i < n; ++i) {
    const int32_t h = offsets[i + 1] - offsets[i];
    for (int32_t r = 0; r < h; ++r) diag[i][int64_t{r} * h + r] += a * v[offsets[i] + r];
  }
}

void qm_bsm_add_offdiag_to_diagonals(double** d, double** e, double** blocks, const int32_t* offsets,
                                     const int32_t* column_atoms, const int32_t* row_starts, int32_t n) {
  for_blocks(blocks, offsets, offsets, column_atoms, row_starts, n,
             [&](int32_t i, int32_t j, double* b, int32_t h, int32_t w) {
               // Diagonal blocks are left out because the two updates below would count them
               // twice, once for each orientation.
               if (i == j) return;
               for (int32_t r = 0; r < h; ++r)
                 for (int32_t c = 0; c < w; ++c) {
                   const double x = b[int64_t{r} * w + c];
                   // Only the diagonals of the blocks of d and e take part. d must not share
                   // storage with e, otherwise later elements would read values already updated
                   // here. Both need valid blocks for the row atom and the column atom of every
                   // local off-diagonal block.
                   d[j][int64_t{c} * w + c] += x * e[i][int64_t{r} * h + r];
                   d[i][int64_t{r} * h + r] += x * e[j][int64_t{c} * w + c];
                 }
             });
}

void qm_bsm_multiply_offdiag_vector(double* y, const double* x, double** blocks, const int32_t* offsets,
                                    const int32_t* column_atoms, const int32_t* row_starts, int32_t n) {
  for_blocks(blocks, offsets, offsets, column_atoms, row_starts, n,
             [&](int32_t i, int32_t j, double* b, int32_t h, int32_t w) {
               if (i == j) return;
               for (int32_t r = 0; r < h; ++r) {
                 const double* row = b + int64_t{r} * w;
                 // One pass over the row serves both orientations: the dot product gives B x_j for
                 // row r, the axpy adds the row's part of B^T x_i. For a 1 x 1 block 3 between
                 // atoms 1 and 0 with x = (2, 5), y gains 3 * 2 = 6 at atom 1 and 3 * 5 = 15 at
                 // atom 0. x and y must be separate arrays.
                 y[offsets[i] + r] += vec_dot(row, x + offsets[j], w);
                 vec_axpy(y + offsets[j], row, x[offsets[i] + r], w);
               }
             });
}

void qm_bsm_set_outer_of_diagonals(double** blocks, double** diag, const int32_t* offsets,
                                   const int32_t* column_atoms, const int32_t* row_starts, int32_t n) {
  for_blocks(blocks, offsets, offsets, column_atoms, row_starts, n,
             [&](int32_t i, int32_t j, double* b, int32_t h, int32_t w) {
               for (int32_t r = 0; r < h; ++r)
                 for (int32_t c = 0; c < w; ++c)
                   b[int64_t{r} * w + c] =
                       i == j ? 0.0 : diag[i][int64_t{r} * h + r] * diag[j][int64_t{c} * w + c];
             });
}

void qm_bsm_hadamard_accumulate(double** z, double** x1, double** x2, const int32_t* offsets,
                                const int32_t* columns1, const int32_t* row_starts1, const int32_t* columns2,
                                const int32_t* row_starts2, int32_t n) {
  for_common_blocks(columns1, columns2, row_starts1, row_starts2, n, [&](int32_t i, int32_t j, int32_t p, int32_t q) {
    if (i == j) return;
    const int64_t size = int64_t{offsets[i + 1] - offsets[i]} * (offsets[j + 1] - offsets[j]);
    // z goes with position p because it shares pattern 1 with x1. Blocks of z without a partner in
    // pattern 2 keep their values.
    for (int64_t e = 0; e < size; ++e) z[p][e] += x1[p][e] * x2[q][e];
  });
}

void qm_bsm_square_accumulate(double** x, double** y, const int32_t* offsets, const int32_t* columns1,
                              const int32_t* row_starts1, const int32_t* columns2, const int32_t* row_starts2,
                              double c, int32_t n) {
  for_common_blocks(columns1, columns2, row_starts1, row_starts2, n, [&](int32_t i, int32_t j, int32_t p, int32_t q) {
    if (i == j) return;
    const int64_t size = int64_t{offsets[i + 1] - offsets[i]} * (offsets[j + 1] - offsets[j]);
    // The target follows pattern 2 here and is therefore addressed by q, unlike in the Hadamard
    // accumulation above. With c = 2 and an element 3 in x, y gains 18.
    for (int64_t e = 0; e < size; ++e) y[q][e] += c * x[p][e] * x[p][e];
  });
}

}  // namespace kelvane
