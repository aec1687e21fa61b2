// The probe's block-sparse family: the distributed fetch of block-sparse
// matrices. A symmetric matrix over seven atoms is stored as its lower
// triangle, every block on one node; every node fetches the blocks of both
// triangles of its own rows (and one entry without owner, which stays
// zero). The master prints what it fetched; every node's largest deviation
// from the known matrix is reduced onto the master (0 expected).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <vector>

#include "qmmodel/atom_pair_patterns.h"
#include "qmmodel/qm_movmm1/dense.h"
#include "qmmodel/qm_movmm1/exchange.h"
#include "qmmodel/qm_movmm1/operations.h"
#include "qmmodel/qm_movmm1/products.h"
#include "runtime/runtime.h"
#include "tests/mpi/library_probe.h"

namespace kelvane::library_probe {

namespace {

// Blocks of 1, 2 and 3 functions repeat over the seven atoms, so square and rectangular blocks
// both occur. All dense checks below loop over the resulting 13 functions.
constexpr int32_t kAtoms = 7;

// Element of the symmetric test matrix. Ordering the indices first makes (r, c) and (c, r) run
// through the same arithmetic, for example both (5, 1) and (1, 5) give sin(0.3 + 0.71 * 5 + 0.13),
// so the two triangles agree to the last bit and can be compared with tolerance 0.
double value(int32_t r, int32_t c) {
  const int32_t a = std::max(r, c), b = std::min(r, c);
  return std::sin(0.3 + 0.71 * a + 0.13 * b * b);
}

// Block rows in compressed form: the columns of row i are cols[starts[i]] up to, but not
// including, cols[starts[i + 1]]. Since starts begins with 0, one push of cols.size() after each
// row keeps it consistent, also for rows that hold nothing on this node. Where owners is filled it
// runs parallel to cols, with -1 for a block that no node stores.
struct Pattern {
  std::vector<int32_t> cols, starts{0}, owners;
};

}  // namespace

// Runs five checks in turn: fetch, symbolic product, numeric product, gather and scatter, and the
// algebra. The distributed lower triangle in `source` is filled once and read by the later steps,
// so the scatter has to restore it exactly before the algebra uses it. Each check compares with
// values computed densely from the closed formulas, and the deviations are reduced onto the master
// because only the master prints. Every node must pass through all the calls in this order,
// including nodes that hold none of the rows concerned.
void run_block_sparse() {
  const int32_t nodes = run_state.nodes, me = run_state.node;
  // Gives 0, 1, 3, 6, 7, 9, 12, 13: atom a covers the functions offsets[a] up to offsets[a + 1] -
  // 1.
  std::vector<int32_t> offsets{0};
  for (int32_t a = 0; a < kAtoms; ++a) offsets.push_back(offsets.back() + 1 + a % 3);
  // Stored lower triangle without (i, j) for i - j = 4; owner (i + 2 j) mod nodes.
  auto stored = [](int32_t i, int32_t j) { return j <= i && i - j != 4; };
  // Symmetric in i and j, so a block of the upper triangle names the node that stores its mirror
  // image. With three nodes, (5, 3) and (3, 5) both give (5 + 6) mod 3 = 2.
  auto owner = [&](int32_t i, int32_t j) { return (std::max(i, j) + 2 * std::min(i, j)) % nodes; };
  Pattern local, want;
  for (int32_t i = 0; i < kAtoms; ++i) {
    for (int32_t j = 0; j <= i; ++j)
      if (stored(i, j) && owner(i, j) == me) local.cols.push_back(j);
    local.starts.push_back(static_cast<int32_t>(local.cols.size()));
    // Row 5 is wanted on every node, so the master holds it at any node count and the printed row
    // can be compared between the runs.
    if (i % nodes == me || i == 5)
      for (int32_t j = 0; j < kAtoms; ++j) {
        // Blocks four atoms apart are not stored and are left out, except in column 1: (5, 1)
        // stays in the list and gets owner -1 below, while its mirror (1, 5) is skipped. It is the
        // one requested block without an owner.
        if (std::abs(i - j) == 4 && j != 1) continue;
        want.cols.push_back(j);
        want.owners.push_back(stored(std::max(i, j), std::min(i, j)) ? owner(i, j) : -1);
      }
    want.starts.push_back(static_cast<int32_t>(want.cols.size()));
  }
  // Allocates the blocks of a pattern in one contiguous array. The first layout call, without a
  // pointer array, only returns the size; the second sets the block pointers and needs blocks[0]
  // to point at the storage already. `storage` must not be resized afterwards, or the pointers
  // dangle.
  auto make = [&](const Pattern& p, std::vector<double>& storage, std::vector<double*>& blocks) {
    const int64_t size =
        qm_bsm_set_layout(nullptr, offsets.data(), offsets.data(), p.cols.data(), p.starts.data(), kAtoms, 0);
    // The fill of -7 lies outside the range of the sine and cosine values used here, so an element
    // that a routine fails to write shows up as a deviation. At least one element and one pointer
    // are kept so that blocks[0] exists on a node without blocks.
    storage.assign(std::max<int64_t>(size, 1), -7.0);
    blocks.assign(std::max<size_t>(p.cols.size(), 1), nullptr);
    blocks[0] = storage.data();
    qm_bsm_set_layout(blocks.data(), offsets.data(), offsets.data(), p.cols.data(), p.starts.data(), kAtoms, 0);
  };
  std::vector<double> source_storage, target_storage;
  std::vector<double*> source, target;
  make(local, source_storage, source);
  // The elements of a block are written row by row, and diagonal blocks are stored whole, not as
  // triangles.
  for (int32_t i = 0; i < kAtoms; ++i)
    for (int32_t k = local.starts[i]; k < local.starts[i + 1]; ++k) {
      double* b = source[k];
      for (int32_t r = offsets[i]; r < offsets[i + 1]; ++r)
        for (int32_t c = offsets[local.cols[k]]; c < offsets[local.cols[k] + 1]; ++c) *b++ = value(r, c);
    }
  make(want, target_storage, target);
  // Mode 0 reads the source as the lower triangle of a symmetric matrix: a wanted block such as
  // (1, 3) has to arrive as the transpose of the stored (3, 1).
  qm_bsm_fetch_blocks(target.data(), source.data(), offsets.data(), offsets.data(), want.cols.data(),
                      local.cols.data(), want.owners.data(), want.starts.data(), local.starts.data(), kAtoms, 0);
  double worst = 0;
  std::vector<double> fetched;
  for (int32_t i = 0; i < kAtoms; ++i)
    for (int32_t k = want.starts[i]; k < want.starts[i + 1]; ++k) {
      const int32_t j = want.cols[k];
      const double* b = target[k];
      for (int32_t r = offsets[i]; r < offsets[i + 1]; ++r)
        for (int32_t c = offsets[j]; c < offsets[j + 1]; ++c, ++b) {
          // The block without owner must have been overwritten with zeros, not left at the fill
          // value.
          const double expected = want.owners[k] < 0 ? 0.0 : value(r, c);
          worst = std::max(worst, std::fabs(*b - expected));
          // Collects 3 rows of 13 elements, 39 values, of which the 6 of block (5, 1) are zero.
          if (i == 5) fetched.push_back(*b);
        }
    }
  // '>' leaves the largest value over the nodes on node 0; the other nodes' copies are not used
  // for output.
  msg_transfer(&worst, 1, 2, 0, '>');
  emit("block_sparse.fetch.row5", fetched, 0.0);
  emit("block_sparse.fetch.worst", &worst, 1, 0.0);

  // The symbolic product S R of the stored pattern with itself (rows dealt
  // to the nodes in turn): every node ends with the whole pattern.
  std::vector<int32_t> lower_cols, lower_starts{0}, row_owner(kAtoms);
  // Unlike `local`, this pattern is the whole lower triangle on every node: 25 of the 28 blocks,
  // without (4, 0), (5, 1) and (6, 2).
  for (int32_t i = 0; i < kAtoms; ++i) {
    for (int32_t j = 0; j <= i; ++j)
      if (stored(i, j)) lower_cols.push_back(j);
    lower_starts.push_back(static_cast<int32_t>(lower_cols.size()));
    // Deals the rows from the last one down: with three nodes, node 0 works on rows 6, 3 and 0,
    // node 1 on 5 and 2, node 2 on 4 and 1.
    row_owner[i] = (kAtoms - 1 - i) % nodes;
  }
  std::vector<int32_t> starts(kAtoms + 1);
  // Called twice: without a column array it returns the number of blocks, which sizes the array
  // for the second call.
  const int32_t total = qm_build_product_pattern(nullptr, starts.data(), lower_cols.data(), lower_starts.data(),
                                                 lower_cols.data(), lower_starts.data(), nullptr, nullptr,
                                                 row_owner.data(), kAtoms);
  std::vector<int32_t> product(std::max(total, 1));
  qm_build_product_pattern(product.data(), starts.data(), lower_cols.data(), lower_starts.data(), lower_cols.data(),
                           lower_starts.data(), nullptr, nullptr, row_owner.data(), kAtoms);
  // The pattern of the last node, sent to the master, must be the master's.
  std::vector<int32_t> last(product.begin(), product.begin() + total);
  // On the master the receive replaces its own copy in `last`. With a single node nothing is sent
  // and `last` stays equal to `product`.
  if (nodes > 1) {
    if (me == nodes - 1) msg_transfer(last.data(), total, 1, 0, 's');
    if (run_state.master) msg_transfer(last.data(), total, 1, nodes - 1, 'r');
  }
  // One exact block: the 8 row starts, then the columns, then the number of columns in which the
  // last node's pattern differs from the master's. The integers are small enough to be exact as
  // doubles.
  std::vector<double> result(starts.begin(), starts.end());
  for (int32_t q = 0; q < total; ++q) result.push_back(product[q]);
  int32_t differ = 0;
  for (int32_t q = 0; q < total; ++q) differ += last[q] != product[q];
  result.push_back(differ);
  emit("block_sparse.product_pattern", result, 0.0);

  // C += 0.5 A B over the atom blocks: A and B general, every block on node
  // (i + j) mod nodes; C rows on nodes 0 and 1 only (node 2 computes nothing
  // and still serves its blocks).
  auto a_value = [](int32_t r, int32_t c) { return std::cos(0.2 + 0.37 * r - 0.11 * c); };
  auto b_value = [](int32_t r, int32_t c) { return std::sin(0.9 - 0.23 * r + 0.19 * c * c); };
  Pattern full, a_local, b_local, c_local;
  for (int32_t i = 0; i < kAtoms; ++i) {
    for (int32_t j = 0; j < kAtoms; ++j) {
      // Drops 10 of the 49 blocks, for example (0, 4) and (1, 1), so the product has to skip
      // middle atoms for which either factor is absent. The lambda `present` below repeats this
      // rule and must change with it.
      if ((i + 2 * j) % 5 == 3) continue;  // a few blocks are absent
      full.cols.push_back(j);
      full.owners.push_back((i + j) % nodes);
      if ((i + j) % nodes == me) a_local.cols.push_back(j);
    }
    full.starts.push_back(static_cast<int32_t>(full.cols.size()));
    a_local.starts.push_back(static_cast<int32_t>(a_local.cols.size()));
    // Whatever the node count, node 0 holds rows 0, 2, 4 and 6 with the even columns, so the
    // master always prints the same 49 elements. With one node the odd rows are not computed at
    // all.
    if (i % 2 == me)
      for (int32_t j = 0; j < kAtoms; j += 2) c_local.cols.push_back(j);
    c_local.starts.push_back(static_cast<int32_t>(c_local.cols.size()));
  }
  b_local = a_local;
  std::vector<double> a_storage, b_storage, c_storage;
  std::vector<double*> a_blocks, b_blocks, c_blocks;
  auto fill = [&](const Pattern& p, std::vector<double*>& blocks, auto&& f) {
    for (int32_t i = 0; i < kAtoms; ++i)
      for (int32_t k = p.starts[i]; k < p.starts[i + 1]; ++k) {
        double* b = blocks[k];
        for (int32_t r = offsets[i]; r < offsets[i + 1]; ++r)
          for (int32_t c = offsets[p.cols[k]]; c < offsets[p.cols[k] + 1]; ++c) *b++ = f(r, c);
      }
  };
  make(a_local, a_storage, a_blocks);
  make(b_local, b_storage, b_blocks);
  make(c_local, c_storage, c_blocks);
  fill(a_local, a_blocks, a_value);
  fill(b_local, b_blocks, b_value);
  // Starting C from 1 instead of 0 distinguishes adding to C from overwriting it; the check
  // expects 1 + 0.5 * sum.
  fill(c_local, c_blocks, [](int32_t, int32_t) { return 1.0; });
  // The blocks of B are passed before those of A, and the other argument pairs follow that order.
  // The two factors share one global pattern and its owners, so `full` appears twice.
  qm_bsm_multiply_redistributed(b_blocks.data(), a_blocks.data(), c_blocks.data(), offsets.data(), offsets.data(),
                                offsets.data(), b_local.cols.data(), a_local.cols.data(), c_local.cols.data(),
                                b_local.starts.data(), a_local.starts.data(), c_local.starts.data(),
                                full.cols.data(), full.cols.data(), full.owners.data(), full.owners.data(),
                                full.starts.data(), full.starts.data(), 0.5, kAtoms, 1, 1);
  auto present = [](int32_t i, int32_t j) { return (i + 2 * j) % 5 != 3; };
  double product_worst = 0;
  std::vector<double> mine;
  for (int32_t i = 0; i < kAtoms; ++i)
    for (int32_t k = c_local.starts[i]; k < c_local.starts[i + 1]; ++k) {
      const int32_t j = c_local.cols[k];
      const double* b = c_blocks[k];
      for (int32_t r = offsets[i]; r < offsets[i + 1]; ++r)
        for (int32_t c = offsets[j]; c < offsets[j + 1]; ++c, ++b) {
          double s = 0;
          // Reference sum over the middle atoms, restricted to those where both A(i, m) and B(m,
          // j) exist.
          for (int32_t m = 0; m < kAtoms; ++m)
            if (present(i, m) && present(m, j))
              for (int32_t x = offsets[m]; x < offsets[m + 1]; ++x) s += a_value(r, x) * b_value(x, c);
          product_worst = std::max(product_worst, std::fabs(*b - 1.0 - 0.5 * s));
          mine.push_back(*b);
        }
    }
  msg_transfer(&product_worst, 1, 2, 0, '>');
  const double wrong = product_worst < 1e-12 ? 0.0 : 1.0;  // rounding differs with the node count
  emit("block_sparse.multiply.master_blocks", mine, 1e-13);
  emit("block_sparse.multiply.wrong", &wrong, 1, 0.0);

  // The stored lower triangle gathered into one packed matrix on the master
  // and scattered back into cleared blocks on every node.
  const int64_t F = offsets[kAtoms];
  // The packed triangle has 13 * 14 / 2 = 91 elements and exists on the master only; the other
  // nodes pass a dummy of one element.
  std::vector<double> packed(run_state.master ? F * (F + 1) / 2 : 1, 0.0);
  qm_bsm_gather_dense(packed.data(), source.data(), offsets.data(), offsets.data(), local.cols.data(),
                      local.starts.data(), kAtoms, 0, 0, 0);
  if (run_state.master) emit("block_sparse.gather_dense", packed, 0.0);
  // Clearing the blocks after taking a copy ensures that equality afterwards can only come from
  // the scatter. The comparison is exact, as values are moved and not computed.
  std::vector<double> kept = source_storage;
  std::fill(source_storage.begin(), source_storage.end(), 0.0);
  // The last argument, 1 here and 0 above, turns the gather into the scatter.
  qm_bsm_gather_dense(packed.data(), source.data(), offsets.data(), offsets.data(), local.cols.data(),
                      local.starts.data(), kAtoms, 0, 0, 1);
  double scatter_wrong = kept == source_storage ? 0.0 : 1.0;
  msg_transfer(&scatter_wrong, 1, 2, 0, '>');
  emit("block_sparse.scatter_dense.wrong", &scatter_wrong, 1, 0.0);

  // The algebra on the distributed lower triangle: trace, squared norm,
  // largest element and Gershgorin bounds; Y += -0.5 X read in mode 0 into
  // both triangles of each node's rows; the dot product with a lower
  // triangle of another pattern. Dense values on every node; the scalars
  // must agree over the node counts.
  std::vector<int32_t> lower_owners;
  // Owners in the order of lower_cols, known on every node: the distributed routines below take
  // this global pattern beside the node's own.
  for (int32_t i = 0; i < kAtoms; ++i)
    for (int32_t q = lower_starts[i]; q < lower_starts[i + 1]; ++q) lower_owners.push_back(owner(i, lower_cols[q]));
  // Dense counterpart of the distributed matrix, zero in the blocks that are not stored. The loops
  // find the atom of a function: for r = 8, offsets[4] = 7 and offsets[5] = 9 give atom 4.
  auto dense_x = [&](int32_t r, int32_t c) {
    int32_t i = 0, j = 0;
    while (offsets[i + 1] <= r) ++i;
    while (offsets[j + 1] <= c) ++j;
    return stored(std::max(i, j), std::min(i, j)) ? value(r, c) : 0.0;
  };
  double scalars[5];
  qm_bsm_trace(&scalars[0], source.data(), offsets.data(), local.cols.data(), local.starts.data(), kAtoms);
  qm_bsm_compute_norm2(&scalars[1], source.data(), offsets.data(), local.cols.data(), local.starts.data(), kAtoms);
  scalars[2] = qm_bsm_find_max_abs(source.data(), offsets.data(), local.cols.data(), local.starts.data(), kAtoms);
  qm_bsm_gershgorin_bounds(&scalars[3], &scalars[4], source.data(), offsets.data(), local.cols.data(),
                           local.starts.data(), kAtoms);
  // Same order as `scalars`: trace, squared norm, largest element, lower and upper bound. The sums
  // run over the full square, so the routines have to count each off-diagonal block of the stored
  // triangle twice. The bounds are the smallest d - s and the largest d + s, with d the diagonal
  // element and s the sum of the absolute values of the rest of its row.
  double dense[5] = {0, 0, 0, 1e300, -1e300};
  for (int32_t r = 0; r < F; ++r) {
    double off = 0;
    dense[0] += dense_x(r, r);
    for (int32_t c = 0; c < F; ++c) {
      dense[1] += dense_x(r, c) * dense_x(r, c);
      dense[2] = std::max(dense[2], std::fabs(dense_x(r, c)));
      if (c != r) off += std::fabs(dense_x(r, c));
    }
    dense[3] = std::min(dense[3], dense_x(r, r) - off);
    dense[4] = std::max(dense[4], dense_x(r, r) + off);
  }
  double ops_worst = 0;
  // Must come before the dot product, which overwrites the trace in scalars[0].
  for (int32_t k = 0; k < 5; ++k) ops_worst = std::max(ops_worst, std::fabs(scalars[k] - dense[k]));

  // Not symmetric, so a block that is addressed or transposed wrongly changes the result.
  auto y_value = [](int32_t r, int32_t c) { return std::cos(0.7 + 0.19 * r - 0.31 * c); };
  Pattern both, lower_mine;
  for (int32_t i = 0; i < kAtoms; ++i) {
    if (i % nodes == me)
      for (int32_t j = 0; j < kAtoms; ++j) {
        both.cols.push_back(j);
        // Leaves out blocks one atom apart, whereas X lacks those four apart; the dot product
        // therefore has to match two different patterns and use only the blocks in both.
        if (j <= i && i - j != 1) lower_mine.cols.push_back(j);
      }
    both.starts.push_back(static_cast<int32_t>(both.cols.size()));
    lower_mine.starts.push_back(static_cast<int32_t>(lower_mine.cols.size()));
  }
  std::vector<double> y_storage, d_storage;
  std::vector<double*> y_blocks, d_blocks;
  make(both, y_storage, y_blocks);
  fill(both, y_blocks, y_value);
  qm_bsm_axpy_distributed(y_blocks.data(), source.data(), offsets.data(), offsets.data(), both.cols.data(),
                          local.cols.data(), both.starts.data(), local.starts.data(), lower_cols.data(),
                          lower_owners.data(), lower_starts.data(), -0.5, kAtoms, 0);
  for (int32_t i = 0; i < kAtoms; ++i)
    for (int32_t k = both.starts[i]; k < both.starts[i + 1]; ++k) {
      const double* b = y_blocks[k];
      for (int32_t r = offsets[i]; r < offsets[i + 1]; ++r)
        for (int32_t c = offsets[both.cols[k]]; c < offsets[both.cols[k] + 1]; ++c, ++b)
          ops_worst = std::max(ops_worst, std::fabs(*b - y_value(r, c) + 0.5 * dense_x(r, c)));
    }
  make(lower_mine, d_storage, d_blocks);
  fill(lower_mine, d_blocks, y_value);
  qm_bsm_dot_distributed(&scalars[0], d_blocks.data(), source.data(), offsets.data(), offsets.data(),
                         lower_mine.cols.data(), local.cols.data(), lower_mine.starts.data(), local.starts.data(),
                         lower_cols.data(), lower_owners.data(), lower_starts.data(), kAtoms, 0);
  double dot = 0;
  for (int32_t i = 0; i < kAtoms; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      if (i - j == 1) continue;
      // Off-diagonal blocks count twice, standing for their mirror images as well; diagonal blocks
      // are stored whole and count once.
      for (int32_t r = offsets[i]; r < offsets[i + 1]; ++r)
        for (int32_t c = offsets[j]; c < offsets[j + 1]; ++c) dot += (i == j ? 1 : 2) * y_value(r, c) * dense_x(r, c);
    }
  ops_worst = std::max(ops_worst, std::fabs(scalars[0] - dot));
  // Every node holds the master's scalars.
  double spread[6] = {scalars[0], scalars[1], scalars[2], scalars[3], scalars[4], 0};
  double master_copy[5];
  std::copy(spread, spread + 5, master_copy);
  msg_transfer(master_copy, 5, 2, 0, 'b');
  for (int32_t k = 0; k < 5; ++k) spread[5] += master_copy[k] != spread[k];
  msg_transfer(&ops_worst, 1, 2, 0, '>');
  msg_transfer(&spread[5], 1, 2, 0, '+');
  // The two reductions leave their results on node 0, so this flag is meaningful on the master,
  // which is the node that prints it.
  const double ops_wrong = ops_worst < 1e-12 && spread[5] == 0 ? 0.0 : 1.0;
  emit("block_sparse.operations.dot_norm2_max_bounds", scalars, 5, 1e-12);
  emit("block_sparse.operations.wrong", &ops_wrong, 1, 0.0);
}

}  // namespace kelvane::library_probe

namespace kelvane::library_probe {

// The speed of the part-level product C += A B on a chain of atoms (four
// functions each, every atom paired with its three nearest neighbours on
// each side, as atoms 10 bohr apart with l <= 1), parts of eight atoms with
// the part rows shared out in contiguous runs. The master prints the time of
// the slowest node and the multiply-adds per second of the whole run.
namespace {
// Seconds on the steady clock, which does not jump when the system time is set. Its origin is
// arbitrary, so only differences have a meaning.
double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// Builds the chain once per size, with one atom pattern shared by A, B and C, and times the
// product alone. No values are checked: the storage is filled by local position, so its contents
// depend on the node count.
void run_block_sparse_speed() {
  constexpr int32_t kFun = 4, kBand = 3, kPartAtoms = 8;
  const int32_t nodes = run_state.nodes, me = run_state.node;
  for (int32_t n : {1000, 2000}) {
    const int32_t k = (n + kPartAtoms - 1) / kPartAtoms;
    // Contiguous runs of parts. With 1000 atoms there are 125 parts, and three nodes get parts 0
    // to 41, 42 to 83 and 84 to 124. The product is formed in 64 bits before the division.
    auto part_owner = [&](int32_t p) { return static_cast<int32_t>(int64_t{p} * nodes / k); };
    std::vector<int32_t> off, local_cols, local_starts{0}, part_of, members, part_starts, inpart(n), part_off(k + 1);
    std::vector<int32_t> part_cols, part_starts_local{0}, part_global_cols, part_global_starts{0}, part_owners;
    for (int32_t i = 0; i <= n; ++i) off.push_back(kFun * i);
    for (int32_t i = 0; i < n; ++i) {
      if (part_owner(i / kPartAtoms) == me)
        for (int32_t j = std::max(0, i - kBand); j <= std::min(n - 1, i + kBand); ++j) local_cols.push_back(j);
      local_starts.push_back(static_cast<int32_t>(local_cols.size()));
      part_of.push_back(i / kPartAtoms);
      members.push_back(i);
    }
    for (int32_t p = 0; p <= k; ++p) part_starts.push_back(std::min(n, p * kPartAtoms));
    qm_group_offsets(inpart.data(), part_off.data(), off.data(), members.data(), part_starts.data(), k);
    for (int32_t p = 0; p < k; ++p) {
      // Neighbouring parts suffice because the band of 3 atoms is narrower than a part of 8: atom
      // 7 of part 0 reaches atom 10 in part 1 at most. A band wider than a part would need a wider
      // range here.
      for (int32_t q = std::max(0, p - 1); q <= std::min(k - 1, p + 1); ++q) {
        part_global_cols.push_back(q);
        part_owners.push_back(part_owner(p));
        if (part_owner(p) == me) part_cols.push_back(q);
      }
      part_global_starts.push_back(static_cast<int32_t>(part_global_cols.size()));
      part_starts_local.push_back(static_cast<int32_t>(part_cols.size()));
    }
    const int64_t size =
        qm_bsm_set_layout(nullptr, off.data(), off.data(), local_cols.data(), local_starts.data(), n, 0);
    std::vector<double> storage[3];
    std::vector<double*> blocks[3];
    for (int32_t m = 0; m < 3; ++m) {
      storage[m].resize(std::max<int64_t>(size, 1));
      for (int64_t x = 0; x < size; ++x) storage[m][x] = std::sin(0.1 * x + m);
      blocks[m].assign(std::max<size_t>(local_cols.size(), 1), nullptr);
      blocks[m][0] = storage[m].data();
      qm_bsm_set_layout(blocks[m].data(), off.data(), off.data(), local_cols.data(), local_starts.data(), n, 0);
    }
    // The view holds pointers into the vectors above, so these must stay alive and unresized while
    // the product runs. The atom pattern is the node's own; the part pattern is passed both as the
    // node's share and as the whole with its owners.
    auto grouped = [&](std::vector<double*>& p) {
      return BsmGroupedMatrix{p.data(),        local_cols.data(),         local_starts.data(),
                              part_cols.data(), part_starts_local.data(), part_global_cols.data(),
                              part_owners.data(), part_global_starts.data(), 1};
    };
    const BsmGrouping g{off.data(),      off.data(),      off.data(),      inpart.data(),  inpart.data(),
                        inpart.data(),   part_off.data(), part_off.data(), part_off.data(), part_of.data(),
                        n,               k};
    double multiply_adds = 0;
    // Counts the work of the whole chain on every node, not the node's share. An atom away from
    // the ends has 37 pairs (m, j) within the band, each costing 4 * 4 * 4 = 64 multiply-adds, so
    // 1000 atoms need a little under 2.4 million.
    for (int32_t i = 0; i < n; ++i)
      for (int32_t m = std::max(0, i - kBand); m <= std::min(n - 1, i + kBand); ++m)
        for (int32_t j = std::max(0, m - kBand); j <= std::min(n - 1, m + kBand); ++j)
          if (std::abs(i - j) <= kBand) multiply_adds += double(kFun) * kFun * kFun;
    double best = 1e30;
    for (int32_t repeat = 0; repeat < 10; ++repeat) {
      // Lets the nodes start together, so that waiting for a late node from the previous repeat is
      // not timed.
      msg_barrier();
      const double start = seconds();
      qm_bsm_multiply(grouped(blocks[1]), grouped(blocks[0]), grouped(blocks[2]), g, 1e-3);
      double elapsed = seconds() - start;
      // Each repeat counts as long as its slowest node; the best of the ten repeats is then kept
      // on the master, which reduces the influence of other load on the machine.
      msg_transfer(&elapsed, 1, 2, 0, '>');
      best = std::min(best, elapsed);
    }
    if (run_state.master)
      std::printf(" block_sparse_speed atoms=%d nodes=%d time=%.3f ms MA/s=%.3g\n", n, nodes, 1e3 * best,
                  multiply_adds / best);
  }
  std::fflush(stdout);
}

}  // namespace kelvane::library_probe
