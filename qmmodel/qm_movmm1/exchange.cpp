/*
 * Brings each node the blocks it needs from the nodes that own them. The needed pattern is split
 * by owner, the volumes are summed over the nodes, and the master turns them into a common
 * schedule of pairwise meetings. In a meeting each side sends the pattern it wants and receives
 * the blocks in a buffer that both lay out alike, so no sizes or pointers travel. Blocks are then
 * handed to a consumer callback, which for a plain fetch copies them into the target matrix. The
 * exchange is collective: a node that needs nothing must still call it to serve the others.
 */
#include "qmmodel/qm_movmm1/exchange.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kInt32 = 1, kDouble = 2, kInt64 = 3;
// Largest message in doubles: longer buffers go in pieces.
constexpr int64_t kPiece = int64_t{1} << 30;

// Ends the run, so callers may use their cursor without a further check. The last number tells the
// branch: 31 general, 91 stored triangle, 60 transposed matrix, 111 mirrored from the triangle.
[[noreturn]] void missing_block(int32_t j, int32_t l, int32_t where) {
  std::printf("%d: i,j=%d,%d f=%s l=%d\n", run_state.node, j, l, "qm_movmm1", where);
  std::fflush(stdout);
  run_fatal_stop();
}

// Moves the h x w block of Y to or from the stored block of X (same shape).
inline void copy_block(double* x, double* y, int64_t count, int32_t direction) {
  if (direction >= 1)
    vec_copy(y, x, count);
  else
    vec_copy(x, y, count);
}

// The same with X's block stored transposed (w rows of h).
inline void copy_transposed(double* x, double* y, int64_t h, int64_t w, int32_t direction) {
  // For h = 2 and w = 3, element (0, 2) is number 2 in Y and number 2 x 2 + 0 = 4 in X.
  for (int64_t r = 0; r < h; ++r)
    for (int64_t c = 0; c < w; ++c) {
      if (direction >= 1)
        y[r * w + c] = x[c * h + r];
      else
        x[c * h + r] = y[r * w + c];
    }
}

void transfer_doubles(double* buffer, int64_t count, int32_t partner, int32_t op) {
  for (int64_t done = 0; done < count; done += kPiece)
    msg_transfer(buffer + done, static_cast<int32_t>(std::min(kPiece, count - done)), kDouble, partner, op);
}

// A buffer laid out over a pattern in the general layout (pool storage).
struct Buffer {
  double** blocks = nullptr;
  double* storage = nullptr;
  int64_t size = 0;
  // An empty pattern takes no storage and leaves the pointers null. There is no destructor: a
  // buffer with a size must be released by hand.
  Buffer(const int32_t* columns, const int32_t* rows, const int32_t* column_atoms, const int32_t* row_starts,
         int32_t n) {
    size = qm_bsm_set_layout(nullptr, columns, rows, column_atoms, row_starts, n, 0);
    if (size <= 0) return;
    blocks = mem_take<double*>(std::max(1, row_starts[n]));
    storage = mem_take<double>(size);
    blocks[0] = storage;
    qm_bsm_set_layout(blocks, columns, rows, column_atoms, row_starts, n, 0);
  }
  void release() {
    if (size <= 0) return;
    mem_release(storage);
    mem_release(blocks);
  }
};

}  // namespace

// Every block of Y must exist in X, while blocks of X that Y lacks are skipped. Direction 1 and
// above fills Y from X, otherwise X from Y. Both patterns are merged with cursors that only move
// forward, which is why columns must ascend in each row.
void qm_bsm_move_blocks(double** x, double** y, const int32_t* columns, const int32_t* rows,
                        const int32_t* x_column_atoms, const int32_t* y_column_atoms, const int32_t* x_row_starts,
                        const int32_t* y_row_starts, int32_t n, BlockStorageMode mode, int32_t direction) {
  // Cursors of the X rows read transposed, kept through the whole call.
  int32_t* kept = nullptr;
  // For a fixed j the wanted column l grows with the outer loop, so one cursor per X row can go on
  // from where it stopped instead of searching the row again.
  if (mode <= 0) {
    kept = mem_take<int32_t>(std::max(1, n));
    std::copy(x_row_starts, x_row_starts + n, kept);
  }
  auto h = [&](int32_t a) { return int64_t{rows[a + 1]} - rows[a]; };
  auto w = [&](int32_t a) { return int64_t{columns[a + 1]} - columns[a]; };
  for (int32_t l = 0; l < n; ++l) {
    int32_t cursor = x_row_starts[l];
    for (int32_t k = y_row_starts[l]; k < y_row_starts[l + 1]; ++k) {
      const int32_t j = y_column_atoms[k];
      // With mode 0, block (5, 2) is read directly from row 5, while block (2, 5) is taken from
      // row 5, column 2 and transposed.
      if (mode > 0 || (mode == 0 && j <= l)) {
        const int32_t end = x_row_starts[l + 1];
        while (cursor < end && x_column_atoms[cursor] < j) ++cursor;
        if (cursor == end || x_column_atoms[cursor] != j) missing_block(j, l, mode > 0 ? 31 : 91);
        copy_block(x[cursor], y[k], h(l) * w(j), direction);
      } else {
        // A reference, so that the progress is kept for the next row l.
        int32_t& c = kept[j];
        const int32_t end = x_row_starts[j + 1];
        while (c < end && x_column_atoms[c] < l) ++c;
        if (c == end || x_column_atoms[c] != l) missing_block(j, l, mode < 0 ? 60 : 111);
        copy_transposed(x[c], y[k], h(l), w(j), direction);
      }
    }
  }
  if (kept) mem_release(kept);
}

// A counting sort of the entries by owner that keeps their order, so columns stay ascending within
// each row. Entries with a negative owner are left out; the others need an owner below nodes.
void qm_split_pattern_by_owner(int32_t* grouped, int32_t* row_start_table, int32_t* owner_first,
                               const int32_t* column_atoms, const int32_t* owners, const int32_t* row_starts,
                               int32_t n, int32_t nodes) {
  std::fill(owner_first, owner_first + nodes, 0);
  for (int32_t k = 0; k < row_starts[n]; ++k)
    if (owners[k] >= 0) ++owner_first[owners[k]];
  int32_t total = 0;
  for (int32_t q = 0; q < nodes; ++q) {
    const int32_t count = owner_first[q];
    // Turns counts into start positions: 3, 0 and 2 entries become 0, 3 and 3.
    owner_first[q] = total;
    total += count;
  }
  // The fill positions are a copy, because the starts are still needed below and by the caller.
  std::vector<int32_t> next(owner_first, owner_first + nodes);
  const int64_t stride = int64_t{n} + 1;
  for (int32_t i = 0; i < n; ++i) {
    // Noted before the entries of row i are placed, so it is the row's first position for each
    // owner, even if the row adds none.
    for (int32_t q = 0; q < nodes; ++q) row_start_table[q * stride + i] = next[q];
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k)
      if (owners[k] >= 0) grouped[next[owners[k]]++] = column_atoms[k];
  }
  for (int32_t q = 0; q < nodes; ++q) {
    row_start_table[q * stride + n] = next[q];
    // Makes the row starts relative to the node's own section, so that each section works as a
    // pattern of its own for the layout and move functions.
    for (int32_t i = 0; i <= n; ++i) row_start_table[q * stride + i] -= owner_first[q];
  }
}

// Merges each local row with the global one, both ascending. A local entry without a global
// partner gets owner -1, which the split by owner leaves out, so that block is not requested from
// any node.
void qm_match_block_owners(int32_t* owners, const int32_t* local_column_atoms, const int32_t* local_row_starts,
                           const int32_t* global_owners, const int32_t* global_column_atoms,
                           const int32_t* global_row_starts, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    int32_t g = global_row_starts[i];
    const int32_t end = global_row_starts[i + 1];
    for (int32_t k = local_row_starts[i]; k < local_row_starts[i + 1]; ++k) {
      const int32_t j = local_column_atoms[k];
      while (g < end && global_column_atoms[g] < j) ++g;
      owners[k] = g < end && global_column_atoms[g] == j ? global_owners[g] : -1;
    }
  }
}

// Row q of the schedule lists the partners of node q in meeting order, padded with -1. A node has
// at most nodes - 1 partners, so each row ends with at least one -1.
void qm_plan_exchange_stages(int32_t* schedule, const int64_t* volume, int32_t nodes) {
  std::fill(schedule, schedule + int64_t{nodes} * nodes, -1);
  if (nodes <= 1) return;
  struct Pair {
    int32_t a, b;
    int64_t v;
  };
  // One pair stands for both directions, since a meeting serves both nodes. Pairs without volume
  // are dropped and never meet.
  std::vector<Pair> pairs;
  for (int32_t i = 1; i < nodes; ++i)
    for (int32_t j = 0; j < i; ++j)
      pairs.push_back({j, i, volume[int64_t{j} * nodes + i] + volume[int64_t{i} * nodes + j]});
  // By falling total volume; equal volumes keep their order.
  std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.v > y.v; });
  while (!pairs.empty() && pairs.back().v == 0) pairs.pop_back();
  // Stages: from the first unplaced pair take every pair whose nodes are
  // both free, put the taken ones first, repeat.
  std::vector<char> busy(nodes);
  // Each round takes at least the first remaining pair, so the loop ends. With the order (0,1),
  // (0,2), (2,3), (1,3), the first stage is (0,1) and (2,3), the second (0,2) and (1,3).
  for (size_t first = 0; first < pairs.size();) {
    std::fill(busy.begin(), busy.end(), 0);
    std::vector<Pair> taken, rest;
    for (size_t k = first; k < pairs.size(); ++k) {
      const Pair& p = pairs[k];
      if (!busy[p.a] && !busy[p.b]) {
        busy[p.a] = busy[p.b] = 1;
        taken.push_back(p);
      } else {
        rest.push_back(p);
      }
    }
    std::copy(taken.begin(), taken.end(), pairs.begin() + first);
    std::copy(rest.begin(), rest.end(), pairs.begin() + first + taken.size());
    first += taken.size();
  }
  std::vector<int32_t> length(nodes, 0);
  // All rows are filled from one common order of pairs, so no circle of nodes waiting for each
  // other can form. In the example above, node 0 meets 1 and then 2, and node 2 meets 3 and then
  // 0.
  for (const Pair& p : pairs) {
    schedule[int64_t{p.a} * nodes + length[p.a]++] = p.b;
    schedule[int64_t{p.b} * nodes + length[p.b]++] = p.a;
  }
}

// The consumer runs once for each partner that delivers blocks and once for the node's own, and
// not for empty sets. The blocks it receives are released when it returns, so it must use or copy
// them at once.
void qm_bsm_exchange(const int32_t* needed_column_atoms, const int32_t* needed_owners,
                     const int32_t* needed_row_starts, double** source, const int32_t* source_column_atoms,
                     const int32_t* source_row_starts, const int32_t* columns, const int32_t* rows, int32_t n,
                     BlockStorageMode mode, const BlockConsumer& consume) {
  const int32_t nodes = run_state.nodes, me = run_state.node;
  const int64_t stride = int64_t{n} + 1, nn = int64_t{nodes} * nodes;
  int32_t* grouped = mem_take<int32_t>(std::max(1, needed_row_starts[n]));
  int32_t* table = mem_take<int32_t>(nodes * stride);
  int32_t* first = mem_take<int32_t>(nodes);
  int64_t* volume = mem_take<int64_t>(nn);
  int32_t* schedule = mem_take<int32_t>(nn);
  qm_split_pattern_by_owner(grouped, table, first, needed_column_atoms, needed_owners, needed_row_starts, n, nodes);
  auto sub_columns = [&](int32_t q) { return grouped + first[q]; };
  auto sub_starts = [&](int32_t q) { return table + q * stride; };
  // Each node fills only its own row and leaves the rest zero, so the sum over the nodes yields
  // the full table of volumes.
  std::fill(volume, volume + nn, int64_t{0});
  for (int32_t q = 0; q < nodes; ++q)
    volume[int64_t{me} * nodes + q] = qm_bsm_set_layout(nullptr, columns, rows, sub_columns(q), sub_starts(q), n, 0);
  msg_transfer(volume, static_cast<int32_t>(nn), kInt64, 0, '+');
  if (run_state.master) qm_plan_exchange_stages(schedule, volume, nodes);
  // The plan is made once and broadcast, so that all nodes follow the same meetings.
  msg_transfer(schedule, static_cast<int32_t>(nn), kInt32, 0, 'b');

  // Counterpart of serve on the partner: each transfer here meets one there, in the same order.
  auto request = [&](int32_t partner) {
    int32_t* starts = sub_starts(partner);
    int32_t* cols = sub_columns(partner);
    msg_transfer(starts, static_cast<int32_t>(stride), kInt32, partner, 's');
    if (starts[n] > 0) msg_transfer(cols, starts[n], kInt32, partner, 's');
    Buffer b(columns, rows, cols, starts, n);
    // Nothing was taken for an empty buffer, so there is nothing to release. The partner finds the
    // same size and sends no blocks.
    if (b.size <= 0) return;
    transfer_doubles(b.storage, b.size, partner, 'r');
    consume(b.blocks, cols, starts);
    b.release();
  };
  // The row starts are received even if the partner wants nothing, as a meeting may have volume in
  // one direction only.
  auto serve = [&](int32_t partner) {
    int32_t* starts = mem_take<int32_t>(stride);
    msg_transfer(starts, static_cast<int32_t>(stride), kInt32, partner, 'r');
    int32_t* cols = mem_take<int32_t>(std::max(1, starts[n]));
    if (starts[n] > 0) msg_transfer(cols, starts[n], kInt32, partner, 'r');
    Buffer b(columns, rows, cols, starts, n);
    if (b.size > 0) {
      // The storage mode of the source is resolved here, so blocks always travel in the general
      // layout. A requested block that the source lacks stops the run.
      qm_bsm_move_blocks(source, b.blocks, columns, rows, source_column_atoms, cols, source_row_starts, starts, n,
                         mode, 1);
      transfer_doubles(b.storage, b.size, partner, 's');
      b.release();
    }
    mem_release(cols);
    mem_release(starts);
  };
  for (int32_t k = 0; k < nodes; ++k) {
    const int32_t partner = schedule[int64_t{me} * nodes + k];
    if (partner < 0) break;
    // The higher node asks first while the lower one serves, then they swap, so a send meets a
    // receive. For nodes 1 and 3, node 3 requests first.
    if (partner < me) {
      request(partner);
      serve(partner);
    } else {
      serve(partner);
      request(partner);
    }
  }
  // The blocks this node needs from itself.
  Buffer own(columns, rows, sub_columns(me), sub_starts(me), n);
  // A node is not its own partner in the schedule, so its own blocks are copied here without
  // messages.
  if (own.size > 0) {
    qm_bsm_move_blocks(source, own.blocks, columns, rows, source_column_atoms, sub_columns(me), source_row_starts,
                       sub_starts(me), n, mode, 1);
    consume(own.blocks, sub_columns(me), sub_starts(me));
    own.release();
  }
  // Released only now, because the sections used for the own blocks still point into grouped and
  // table.
  for (void* p : std::initializer_list<void*>{schedule, volume, first, table, grouped}) mem_release(p);
}

// Target and source must not share storage: the target is zeroed before anything is read from the
// source. Target blocks with owner -1 are not requested and stay zero.
void qm_bsm_fetch_blocks(double** target, double** source, const int32_t* columns, const int32_t* rows,
                         const int32_t* target_column_atoms, const int32_t* source_column_atoms,
                         const int32_t* target_owners, const int32_t* target_row_starts,
                         const int32_t* source_row_starts, int32_t n, BlockStorageMode source_mode) {
  const int64_t size = qm_bsm_set_layout(nullptr, columns, rows, target_column_atoms, target_row_starts, n, 0);
  if (size > 0) vec_fill(target[0], 0.0, size);
  qm_bsm_exchange(target_column_atoms, target_owners, target_row_starts, source, source_column_atoms,
                  source_row_starts, columns, rows, n, source_mode,
                  [&](double** blocks, const int32_t* cols, const int32_t* starts) {
                    // Direction 0 writes the received blocks into the target. Their pattern was
                    // cut from the target's own, so each one finds its place.
                    qm_bsm_move_blocks(target, blocks, columns, rows, target_column_atoms, cols, target_row_starts,
                                       starts, n, 1, 0);
                  });
}

}  // namespace kelvane
