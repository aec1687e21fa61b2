/*
 * Computes magnetic-field derivatives of two-electron integrals on each node, stores them, and
 * later contracts them with a density into three exchange matrices. Storing walks the atom
 * quartets twice with the same settings: the first pass only counts the blocks above the
 * threshold, the second fills the record allocated from those counts. Blocks are packed end to end
 * in a fixed buffer, so one may straddle two buffer loads. The exchange build reads the record
 * forward, rejoins split blocks, passes each to the contraction kernel and sums over the nodes at
 * the end.
 */
#include "integrals/fock/magnetic_integrals.h"

#include <cstdio>
#include <cstring>

#include "integrals/fock/atom_quartet_walk.h"
#include "integrals/fock/estimates.h"
#include "integrals/fock/shell_blocks.h"
#include "integrals/fock/stored_integrals.h"
#include "integrals/two_electron/magnetic_quartets.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr const char* kTimer = "Magnetic Two-Electron Integrals";

// Words in the largest possible block: six components times the functions of four shells of the
// highest angular momentum. With lmax = 2 a shell has 5 functions, giving 6 * 625 = 3750.
int64_t magnetic_block_bound(const Basis* basis) {
  const int64_t d = 2 * basis->lmax + 1;
  return 6 * d * d * d * d;
}

// The output side of the store. In counting mode blocks are only screened
// and counted.
struct MagneticWriter {
  const char* record;
  const int32_t* bounds;
  double* stage;   // label word, then one block
  double* buffer;  // b words
  // f is the number of words waiting in buffer; it stays below b between calls.
  int64_t b, f;
  double threshold;
  bool counting;
  // nvalues leaves out the label words, which is why the reader adds nblocks to it to get the
  // length of the block data.
  int64_t nblocks, nvalues;
};

// Screens a block on its unweighted values, so the weight never decides whether it is kept. Both
// passes go through this same test before they part, which keeps the counted size equal to the
// written one. A block whose largest value just equals the threshold is dropped.
void writer_store(MagneticWriter* w, const double* values, int32_t a, int32_t b, int32_t c, int32_t d,
                  double weight) {
  const int64_t s = static_cast<int64_t>(w->bounds[a + 1] - w->bounds[a]) * (w->bounds[b + 1] - w->bounds[b]) *
                    (w->bounds[c + 1] - w->bounds[c]) * (w->bounds[d + 1] - w->bounds[d]);
  const int64_t nvals = 6 * s;
  if (nvals == 0 || !(vec_max_abs(values, nvals) > w->threshold)) return;
  w->nblocks += 1;
  w->nvalues += nvals;
  // The counting pass has to leave here, because stage and buffer are still null while it runs.
  if (w->counting) return;
  // Each shell index gets 16 bits and must stay below 65536: c = 3, d = 2 gives 3 * 65536 + 2 =
  // 196610. The second pair comes first, and the reader takes it as I, J.
  const uint32_t label[2] = {(static_cast<uint32_t>(c) << 16) | static_cast<uint32_t>(d),
                             (static_cast<uint32_t>(a) << 16) | static_cast<uint32_t>(b)};
  std::memcpy(w->stage, label, 8);
  for (int64_t v = 0; v < nvals; ++v) w->stage[1 + v] = weight * values[v];
  const int64_t words = nvals + 1;
  // The strict comparison sends a block that exactly fills the buffer down the path below, where
  // it is written at once and f returns to 0.
  if (words < w->b - w->f) {
    vec_copy(w->buffer + w->f, w->stage, words);
    w->f += words;
    return;
  }
  // With b = 100, f = 90 and 25 words, 10 complete the buffer, all 100 are written, and the other
  // 15 restart it with f = 15. Only one write is made, so the remainder must fit in one buffer.
  const int64_t first = w->b - w->f;
  vec_copy(w->buffer + w->f, w->stage, first);
  rec_write(w->record, -1, w->buffer, 8 * w->b);
  vec_copy(w->buffer, w->stage + first, words - first);
  w->f = words - first;
}

// All contracted quartets of the classes (A lA, B lB | C lC, D lD) in one
// kernel call, then the quartets the triangular order visits. Lists: (B, A)
// the leading pair, (D, C) the second.
void store_class_quartet(MagneticWriter* w, const Basis* basis, int32_t A, int32_t B, int32_t C, int32_t D,
                         int32_t lA, int32_t lB, int32_t lC, int32_t lD, const PrimitivePair* ab, int32_t ab_count,
                         const PrimitivePair* cd, int32_t cd_count, bool same_pair, double pair_threshold) {
  jk_class_quartet_blocks(
      basis, A, B, C, D, lA, lB, lC, lD, 6, same_pair,
      [&](double* out) {
        // The shells go in reverse order, D first, so that the (C, D) pair owns components 0-2 and
        // (A, B) owns 3-5.
        eri_shell_quartet_magnetic(out, cd, ab, basis->blocks[D], basis->blocks[C], basis->blocks[B],
                                   basis->blocks[A], cd_count, ab_count, lD, lC, lB, lA, pair_threshold);
      },
      [&](const double* block, int32_t a, int32_t b, int32_t c, int32_t d, double weight) {
        writer_store(w, block, a, b, c, d, weight);
      });
}

// One pass over this node's atom pairs: builds the magnetic lists and hands
// every visited quartet to the writer.
void magnetic_pass(MagneticWriter* w, const Basis* basis, const int32_t* owners, double pair_threshold) {
  jk_walk_atom_quartets(
      basis, owners,
      [&](PrimitivePair** pairs, int32_t* counts, const AtomBasis* b1, const AtomBasis* b0, const double* c1,
          const double* c0) {
        eri_atom_shell_pair_primitives(pairs, counts, b1, b0, c1, c0, 1, 4, pair_threshold);
        if (pairs[0] != nullptr) eri_atom_shell_pair_hermite_magnetic(pairs, counts, b1, b0, c1, c0);
      },
      [&](int32_t A, int32_t B, int32_t C, int32_t D, int32_t lA, int32_t lB, int32_t lC, int32_t lD,
          PrimitivePair* ab, int32_t n_ab, PrimitivePair* cd, int32_t n_cd, bool same) {
        store_class_quartet(w, basis, A, B, C, D, lA, lB, lC, lD, ab, n_ab, cd, n_cd, same, pair_threshold);
      });
}

}  // namespace

void jk_pair_estimates_axis(const Basis* basis, double* estimates, double threshold) {
  jk_pair_estimates(basis, estimates, threshold);
}

void jk_store_magnetic_integrals(const char* record, const char* estimates_record, const Basis* basis,
                                 int64_t* values, int64_t* blocks, double threshold) {
  tim_section(kTimer, '-');
  jk_check_stored_integral_limits(basis);
  const int32_t natom = basis->natom, ns = basis->nshell, nodes = run_state.nodes;
  const int64_t m = static_cast<int64_t>(ns) * (ns + 1) / 2;
  int32_t* owners = mem_take<int32_t>(static_cast<int64_t>(natom) * (natom + 1) / 2);
  double* estimates = mem_take(m);
  jk_pair_estimates_axis(basis, estimates, threshold);
  // Only the master's estimates are complete before the broadcast below, so the master writes
  // them.
  if (estimates_record != nullptr && run_state.master) {
    rec_allocate(estimates_record, 8 * m);
    rec_write(estimates_record, 0, estimates, 8 * m);
  }
  // Every node derives owners and pair_threshold locally from these numbers, so all must hold
  // identical estimates before going on.
  msg_transfer(estimates, static_cast<int32_t>(m), 2, 0, 'b');
  jk_balance_pair_blocks(estimates, basis->shell_function_offset, basis->atom_shell_offset, owners, blocks, values,
                         ns, natom, 1, threshold);
  const double largest = vec_max_abs(estimates, m);
  // The larger the largest estimate, the tighter the cut on pairs: threshold 1e-10 and largest
  // 12.5 give 1e-10 / 100 = 1e-12. Estimates that are all zero fall back to the plain threshold,
  // which avoids a division by zero.
  const double pair_threshold = largest > 0.0 ? threshold / (8.0 * largest) : threshold;

  // The balance predicts the ordinary integrals, which do not bound the
  // magnetic ones: the surviving blocks are counted first and the record is
  // declared at their exact size.
  const int64_t bound = magnetic_block_bound(basis);
  MagneticWriter w{};
  w.record = record;
  w.bounds = basis->shell_function_offset;
  w.threshold = threshold;
  w.counting = true;
  magnetic_pass(&w, basis, owners, pair_threshold);
  const int64_t counted_blocks = w.nblocks, counted_values = w.nvalues;

  w.b = jk_integral_buffer_words(bound);
  // One allocation serves both areas: a label word plus the largest block, then the b buffer
  // words.
  w.stage = mem_take(1 + bound + w.b);
  w.buffer = w.stage + 1 + bound;
  w.counting = false;
  w.nblocks = w.nvalues = 0;
  w.f = 0;
  // The head and the ns + 1 four-byte boundaries fit in the ns + 5 extra words: for ns = 10 they
  // take 24 + 44 = 68 of 120 bytes.
  rec_allocate(record, 8 * (counted_blocks + counted_values + ns + 5));
  const int32_t head[2] = {static_cast<int32_t>(bound), ns};
  rec_write(record, 0, &counted_blocks, 8);
  rec_write(record, -1, &counted_values, 8);
  rec_write(record, -1, head, 8);
  rec_write(record, -1, basis->shell_function_offset, 4 * (static_cast<int64_t>(ns) + 1));
  magnetic_pass(&w, basis, owners, pair_threshold);
  // The last buffer is written short; the reader limits its final read to the words that remain.
  if (w.f > 0) rec_write(record, -1, w.buffer, 8 * w.f);

  // The balance has already written to these arrays, so they are cleared before the sum. A node
  // fills its own slot and the total: with two nodes, {5, 0, 5} and {0, 7, 7} add up to {5, 7,
  // 12}.
  for (int32_t k = 0; k <= nodes; ++k) values[k] = blocks[k] = 0;
  values[run_state.node] = values[nodes] = w.nvalues;
  blocks[run_state.node] = blocks[nodes] = w.nblocks;
  msg_transfer(values, nodes + 1, 3, 0, '+');
  msg_transfer(blocks, nodes + 1, 3, 0, '+');
  // Set again so that the node's own slot is right whatever the transfer left in it.
  values[run_state.node] = w.nvalues;
  blocks[run_state.node] = w.nblocks;
  rec_write(record, 0, &w.nblocks, 8);
  rec_write(record, -1, &w.nvalues, 8);
  mem_release(owners);  // and everything taken after it
  tim_section(kTimer, '+');
}

// P belongs to the (i, j) pair and changes sign when i and j swap; Q does the same for k and l.
// Swapping neither gives P + Q, swapping both gives its negative, and swapping one pair gives plus
// or minus P - Q, which fixes the four signs below.
void jk_contract_block_magnetic_exchange(const double* values, const double* const* d, double* const* acc,
                                         int32_t nJ, int32_t nI, int32_t nL, int32_t nK) {
  const int64_t s = static_cast<int64_t>(nK) * nL * nI * nJ;
  const double* d_lj = d[0];
  const double* d_li = d[1];
  const double* d_kj = d[2];
  const double* d_ki = d[3];
  double* a_lj = acc[0];
  double* a_li = acc[1];
  double* a_kj = acc[2];
  double* a_ki = acc[3];
  // Follows the storage order, j fastest and k slowest, so the loops can't be reordered while it
  // is a running count.
  int64_t at = 0;
  for (int32_t k = 0; k < nK; ++k)
    for (int32_t l = 0; l < nL; ++l)
      for (int32_t i = 0; i < nI; ++i)
        for (int32_t j = 0; j < nJ; ++j, ++at) {
          const double Dli = d_li[l * nI + i], Dkj = d_kj[k * nJ + j];
          const double Dki = d_ki[k * nI + i], Dlj = d_lj[l * nJ + j];
          const int64_t kj = 3 * (static_cast<int64_t>(k) * nJ + j), li = 3 * (static_cast<int64_t>(l) * nI + i);
          const int64_t lj = 3 * (static_cast<int64_t>(l) * nJ + j), ki = 3 * (static_cast<int64_t>(k) * nI + i);
          for (int c = 0; c < 3; ++c) {
            const double P = values[c * s + at], Q = values[(c + 3) * s + at];
            // For P = 3 and Q = 1 the (k, j) and (l, i) elements receive -4 Dli and +4 Dkj, the
            // (l, j) and (k, i) elements -2 Dki and +2 Dlj.
            const double plus = P + Q, minus = P - Q;
            a_kj[kj + c] -= plus * Dli;
            a_li[li + c] += plus * Dkj;
            a_lj[lj + c] -= minus * Dki;
            a_ki[ki + c] += minus * Dlj;
          }
        }
}

void jk_magnetic_exchange_stored(const char* out, const char* density, const char* integrals, int32_t n) {
  int64_t nblocks = 0, nvalues = 0;
  int32_t head[2];
  rec_read(integrals, 0, &nblocks, 8);
  rec_read(integrals, -1, &nvalues, 8);
  rec_read(integrals, -1, head, 8);
  const int64_t largest = head[0], ns = head[1] > 0 ? head[1] : 0;
  // The loop below refills the chunk at most once per block, so C must have room for the rest of a
  // block and the label after it.
  const int64_t C = jk_integral_buffer_words(largest);
  double* work = mem_take(largest + C);
  double* chunk = work + largest;
  // Holds bounds (ns + 1), sizes (ns) and offsets (ns * ns + 1).
  int32_t* table = mem_take<int32_t>(ns * ns + 2 * ns + 2);
  int32_t* bounds = table;
  int32_t* sizes = table + ns + 1;
  int32_t* offsets = sizes + ns;
  rec_read(integrals, -1, bounds, 4 * (ns + 1));
  if (ns > 0 && bounds[ns] != n) {
    if (run_state.master)
      std::printf("\n magnetic integrals '%s' hold %d basis functions, not %d\n", integrals, bounds[ns], n);
    run_fatal_stop();
  }
  jk_shell_pair_offsets(offsets, sizes, bounds, static_cast<int32_t>(ns));
  const int64_t n2 = static_cast<int64_t>(n) * n, m = static_cast<int64_t>(n) * (n + 1) / 2;
  double* dens = mem_take(4 * n2 + m);
  double* acc = dens + n2;
  // Used twice: for the incoming density, then as the output triangle of each component.
  double* packed = acc + 3 * n2;
  if (run_state.master) rec_read(density, 0, packed, 8 * m);
  msg_transfer(packed, static_cast<int32_t>(m), 2, 0, 'b');
  jk_shell_block_copy(packed, dens, bounds, offsets, 0, 1, 0, 1, static_cast<int32_t>(ns), kShellBlockPacked, 1);
  vec_fill(acc, 0.0, 3 * n2);

  // one forward pass in chunks of C words; a block across two chunks is
  // assembled in the work area
  if (nblocks > 0) {
    // W counts the words still unread, labels included. Only the first label is read ahead, so the
    // first block always takes the refill branch with A = 0.
    int64_t W = nvalues + nblocks;
    rec_read(integrals, -1, chunk, 8);
    W -= 1;
    int64_t A = 1, p = 0;
    // At the top of each turn chunk[p] is the next label and A words, that label included, are
    // available from p on. Two blocks of 6 values start with W = 14, or 13 after the first label.
    // If C is at least 13, the first block reads them all and leaves p = 6, A = 7; the second
    // finds its 6 values in the chunk and reads nothing.
    for (int64_t blk = 0; blk < nblocks; ++blk) {
      uint32_t label[2];
      std::memcpy(label, chunk + p, 8);
      const int32_t I = static_cast<int32_t>(label[0] >> 16), J = static_cast<int32_t>(label[0] & 0xffffu);
      const int32_t K = static_cast<int32_t>(label[1] >> 16), L = static_cast<int32_t>(label[1] & 0xffffu);
      const int32_t nI = sizes[I], nJ = sizes[J], nK = sizes[K], nL = sizes[L];
      const int64_t s = 6 * static_cast<int64_t>(nI) * nJ * nK * nL;
      A -= 1;
      const double* values;
      // Equality goes to the other branch, because the next label would not be in the chunk yet.
      if (s < A) {
        values = chunk + p + 1;
        p += 1 + s;
        A -= s;
      } else {
        vec_copy(work, chunk + p + 1, A);
        const int64_t words = W < C ? W : C;
        if (words > 0) rec_read(integrals, -1, chunk, 8 * words);
        W -= words;
        const int64_t r = s - A;
        vec_copy(work + A, chunk, r);
        p = r;
        A = words - r;
        values = work;
      }
      auto at = [&](int32_t P, int32_t Q) { return static_cast<int64_t>(offsets[P * ns + Q]); };
      const double* d[4] = {dens + at(L, J), dens + at(L, I), dens + at(K, J), dens + at(K, I)};
      double* a[4] = {acc + 3 * at(L, J), acc + 3 * at(L, I), acc + 3 * at(K, J), acc + 3 * at(K, I)};
      jk_contract_block_magnetic_exchange(values, d, a, nJ, nI, nL, nK);
    }
  }

  for (int32_t c = 0; c < 3; ++c) {
    // Component c is picked out of the interleaved accumulator and packed before the sum, so only
    // a triangle travels between nodes.
    jk_shell_block_copy(packed, acc, bounds, offsets, c, 3, 0, 1, static_cast<int32_t>(ns),
                        kShellBlockAntisymmetric, 0);
    msg_transfer(packed, static_cast<int32_t>(m), 2, 0, '+');
    if (run_state.master) {
      rec_write(out, 8 * c * m, packed, 8 * m);
      std::printf("F%c:\n", "xyz"[c]);
      vec_print_matrix(packed, n, 0, 8);
    }
  }
  mem_release(work);  // and everything taken after it
}

}  // namespace kelvane
