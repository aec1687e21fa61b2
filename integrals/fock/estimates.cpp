/*
 * Computes the screening estimates of all shell pairs and uses such estimates to predict how many
 * integrals each pair of shell groups will cost. Each routine deals its counting or computing
 * round robin over the nodes and sums the partial tables with a message. The master alone then
 * turns the summed costs into owners, and on request into chunks, and broadcasts them, so all
 * nodes work from identical tables. Every routine here is therefore collective.
 */
#include "integrals/fock/estimates.h"

#include <algorithm>
#include <cmath>

#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/quartets.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

void jk_pair_estimates(const Basis* basis, double* estimates, double threshold) {
  const int64_t ns = basis->nshell;
  const int64_t m = ns * (ns + 1) / 2;
  double* scratch = nullptr;
  // Only a master that passes an array keeps the result; the other nodes need a buffer of the same
  // length for their share of the sum.
  if (!run_state.master || estimates == nullptr) estimates = scratch = mem_take(m);
  // Pairs computed on another node or without surviving primitives must stay zero, since the final
  // step adds the arrays of all nodes.
  vec_fill(estimates, 0.0, m);
  // The primitive cutoff falls with the square of the threshold: 1e-5 gives 1e-12.
  const double pair_threshold = 0.01 * threshold * threshold;
  const double origin[3] = {0.0, 0.0, 0.0};
  int64_t unit = 0;
  for (int32_t A = 0; A < basis->natom; ++A) {
    const AtomBasis* bA = basis->blocks[A];
    const double* RA = basis->xyz + 3 * A;
    for (int32_t B = 0; B <= A; ++B) {
      const AtomBasis* bB = basis->blocks[B];
      const double* RB = basis->xyz + 3 * B;
      const double dx = RB[0] - RA[0], dy = RB[1] - RA[1], dz = RB[2] - RA[2];
      // the pair in a frame of its own: B at the origin, A on the x axis
      const double centre_a[3] = {std::sqrt(dx * dx + dy * dy + dz * dz), 0.0, 0.0};
      for (int32_t la = 0; la <= bA->lmax; ++la) {
        // On one atom the pairs with lb > la would repeat those already done with the roles
        // exchanged.
        for (int32_t lb = 0; lb <= bB->lmax && (A != B || lb <= la); ++lb) {
          // The counter advances before the test for empty shells, so it runs alike on every node
          // and each unit has exactly one taker. With three nodes, node 0 takes units 0, 3, 6 and
          // so on.
          if (unit++ % run_state.nodes != run_state.node) continue;
          const int32_t na = bA->shells_per_l[la], nb = bB->shells_per_l[lb];
          if (na == 0 || nb == 0) continue;
          double* block = mem_take(static_cast<int64_t>(na) * nb);
          PrimitivePair* list = nullptr;
          int32_t count = 0;
          eri_shell_pair_primitives(&list, &count, bB, bA, origin, centre_a, lb, la, 0, 1, pair_threshold);
          if (list != nullptr && count > 0) {
            eri_shell_pair_hermite(list, bB, bA, origin, centre_a, count, lb, la);
            // rows the shells of A, columns those of B
            eri_shell_pair_estimates(block, list, bB, bA, count, lb, la, pair_threshold);
            const int64_t first_a = basis->atom_shell_offset[A] + bA->first_shell_of_l[la];
            const int64_t first_b = basis->atom_shell_offset[B] + bB->first_shell_of_l[lb];
            for (int64_t a = 0; a < na; ++a)
              for (int64_t b = 0; b < nb; ++b) {
                const int64_t s = first_a + a, t = first_b + b;
                // For equal la and lb on one atom the block holds both (s, t) and (t, s), and s
                // can be the smaller, so the indices are ordered first. Shells 4 and 2 go to 4 * 5
                // / 2 + 2 = 12 either way.
                const int64_t index = s >= t ? s * (s + 1) / 2 + t : t * (t + 1) / 2 + s;
                estimates[index] = block[a * nb + b];
              }
          }
          mem_release(block);
        }
      }
    }
  }
  // Each packed entry is filled by one node at most, so the sum merely collects the pieces.
  msg_transfer(estimates, static_cast<int32_t>(m), 2, 0, '+');
  if (scratch) mem_release(scratch);
}

namespace {

// The master's greedy assignment of the group pairs in packed order: each to
// the node with the smallest integral total so far (ties to the lower node);
// owner -1 for a pair without integrals. Fills `nodes` entries of the
// per-node arrays (and the total behind them when `with_total`), then
// broadcasts the owners and the per-node arrays.
void assign_group_pairs(const int64_t* pair_blocks, const int64_t* pair_integrals, int32_t* owners,
                        int64_t* blocks, int64_t* integrals, int64_t npairs, bool with_total) {
  const int32_t nodes = run_state.nodes;
  // With the total requested, the caller's per-node arrays must have nodes + 1 entries.
  const int32_t entries = nodes + (with_total ? 1 : 0);
  if (run_state.master) {
    for (int32_t k = 0; k < entries; ++k) blocks[k] = integrals[k] = 0;
    // Two nodes and pairs of 5, 3 and 4 integrals: the first goes to node 0, the second to node 1,
    // and the third to node 1 again, as 3 is below 5. The totals end at 5 and 7.
    for (int64_t p = 0; p < npairs; ++p) {
      int32_t best = 0;
      for (int32_t k = 1; k < nodes; ++k)
        if (integrals[k] < integrals[best]) best = k;
      blocks[best] += pair_blocks[p];
      integrals[best] += pair_integrals[p];
      owners[p] = pair_integrals[p] != 0 ? best : -1;
    }
    if (with_total)
      for (int32_t k = 0; k < nodes; ++k) {
        blocks[nodes] += blocks[k];
        integrals[nodes] += integrals[k];
      }
  }
  msg_transfer(owners, static_cast<int32_t>(npairs), 1, 0, 'b');
  msg_transfer(blocks, entries, 3, 0, 'b');
  msg_transfer(integrals, entries, 3, 0, 'b');
}

// The master's chunks of neighbouring group pairs in packed order, each
// closed once it holds kJkChunkShare of the integrals (or at the end), and
// the order in which they are claimed: by their integrals, largest first
// (ties by position), so that the last chunks taken are small. Depends only
// on the counts, never on the number of nodes. Broadcast to every node.
void chunk_group_pairs(const int64_t* pair_integrals, int64_t npairs, int32_t* chunks) {
  int32_t* first = chunks + 1;
  if (run_state.master) {
    int64_t total = 0;
    for (int64_t p = 0; p < npairs; ++p) total += pair_integrals[p];
    // Adding 1 keeps the share positive, so a run of pairs without integrals does not close a
    // chunk for each of them.
    const int64_t share = total / kJkChunks + 1;
    // every chunk but the last holds at least `share`: at most kJkChunks + 1
    int64_t* work = mem_take<int64_t>(kJkChunks + 1);
    int32_t n = 0;
    int64_t held = 0;
    first[0] = 0;
    // With a share of 10, the pair counts 4, 7, 2, 12, 1 close chunks after the second, fourth and
    // last pair. The starts are 0, 2, 4, 5, the chunk totals 11, 14, 1, and the claim order
    // becomes 1, 0, 2.
    for (int64_t p = 0; p < npairs; ++p) {
      held += pair_integrals[p];
      if (held >= share || p + 1 == npairs) {
        work[n] = held;
        first[++n] = static_cast<int32_t>(p + 1);
        held = 0;
      }
    }
    chunks[0] = n;
    // The order begins right behind the n + 1 starts in use, so its position depends on n;
    // jk_direct_claimed_pairs finds it by the same formula.
    int32_t* order = first + n + 1;
    for (int32_t c = 0; c < n; ++c) order[c] = c;
    std::stable_sort(order, order + n, [&](int32_t x, int32_t y) { return work[x] > work[y]; });
    mem_release(work);
  }
  // The whole capacity is sent, because the other nodes do not know n yet. Entries past 2n + 2
  // carry no meaning.
  msg_transfer(chunks, static_cast<int32_t>(2 * npairs + 2), 1, 0, 'b');
}

}  // namespace

// Lists the shell pairs that can pass with at least one partner, counts the surviving quartets of
// each listed pair, and charges them to the group pair it belongs to.
void jk_balance_pair_blocks(const double* estimates, const int32_t* shell_bounds, const int32_t* group_bounds,
                            int32_t* owners, int64_t* blocks, int64_t* integrals, int32_t nshells, int32_t ngroups,
                            int32_t triangular, double threshold, int32_t* chunks) {
  const int64_t ns = nshells > 0 ? nshells : 0;
  const int64_t ng = ngroups > 0 ? ngroups : 0;
  const int64_t npairs = ng * (ng + 1) / 2;
  // The largest estimate is the best partner a pair can have, so a pair that fails with it fails
  // with all of them and need not be listed.
  const double emax = vec_max_abs(estimates, ns * (ns + 1) / 2);

  // pair tables first, then the list of surviving shell pairs
  int64_t* pair_blocks = mem_take<int64_t>(2 * npairs + 1);
  int64_t* pair_integrals = pair_blocks + npairs;
  for (int64_t p = 0; p < 2 * npairs; ++p) pair_blocks[p] = 0;
  struct Listed {
    double estimate;
    int64_t functions;  // nk nl
    int64_t group_pair;
  };
  // This pass only counts, to size the list. Its test must agree with the one in the filling pass,
  // or the list would overrun its area.
  int64_t listed = 0;
  for (int64_t I = 0; I < ng; ++I)
    for (int64_t J = 0; J <= I; ++J)
      for (int32_t l = group_bounds[I]; l < group_bounds[I + 1]; ++l)
        for (int32_t k = group_bounds[J]; k < group_bounds[J + 1] && k <= l; ++k)
          if (!(threshold >= estimates[static_cast<int64_t>(l) * (l + 1) / 2 + k] * emax)) ++listed;
  Listed* list = mem_take<Listed>(listed + 1);
  listed = 0;
  for (int64_t I = 0; I < ng; ++I)
    for (int64_t J = 0; J <= I; ++J)
      for (int32_t l = group_bounds[I]; l < group_bounds[I + 1]; ++l)
        for (int32_t k = group_bounds[J]; k < group_bounds[J + 1] && k <= l; ++k) {
          const double e = estimates[static_cast<int64_t>(l) * (l + 1) / 2 + k];
          if (threshold >= e * emax) continue;
          const int64_t nf = static_cast<int64_t>(shell_bounds[l + 1] - shell_bounds[l]) *
                             (shell_bounds[k + 1] - shell_bounds[k]);
          list[listed++] = {e, nf, I * (I + 1) / 2 + J};
        }

  // In the triangular case the cost of an entry grows with j, and stepping by the number of nodes
  // spreads short and long entries evenly.
  for (int64_t j = run_state.node; j < listed; j += run_state.nodes) {
    const double x = list[j].estimate;
    // The list has the pair order of jk_direct_atom_pair_quartets, so entries 0 to j are the
    // partners that loop visits for pair j, itself included. Without the triangle every listed
    // pair is a partner.
    const int64_t end = triangular != 0 ? j + 1 : listed;
    int64_t quartets = 0, values = 0;
    for (int64_t p = 0; p < end; ++p)
      if (list[p].estimate * x > threshold) {
        ++quartets;
        values += list[p].functions;
      }
    pair_blocks[list[j].group_pair] += quartets;
    // A pair of 3 function products whose surviving partners have 1, 3 and 9 adds 3 quartets and
    // 13 * 3 = 39 integrals.
    pair_integrals[list[j].group_pair] += values * list[j].functions;
  }
  // The integral table follows the quartet table directly, so one message sums both.
  msg_transfer(pair_blocks, static_cast<int32_t>(2 * npairs), 3, 0, '+');
  assign_group_pairs(pair_blocks, pair_integrals, owners, blocks, integrals, npairs, true);
  if (chunks != nullptr) chunk_group_pairs(pair_integrals, npairs, chunks);
  // The list was taken after the tables and goes back to the pool with them.
  mem_release(pair_blocks);
}

// Counterpart for a full table of bounds, one row of row_length values per shell. A shell pair is
// charged for every combination of a value from each row whose product passes, without any
// triangular restriction on shells or columns.
void jk_balance_pair_blocks_dense(const double* bounds, const int32_t* shell_bounds, const int32_t* group_bounds,
                                  int32_t* owners, int64_t* blocks, int64_t* integrals, int32_t row_length,
                                  int32_t /*nshells*/, int32_t ngroups, double threshold) {
  const int64_t ng = ngroups > 0 ? ngroups : 0;
  const int64_t npairs = ng * (ng + 1) / 2;
  const int64_t r = row_length;
  int64_t* pair_blocks = mem_take<int64_t>(2 * npairs + 1);
  int64_t* pair_integrals = pair_blocks + npairs;
  for (int64_t p = 0; p < 2 * npairs; ++p) pair_blocks[p] = 0;
  for (int64_t I = 0, P = 0; I < ng; ++I)
    for (int64_t J = 0; J <= I; ++J, ++P) {
      // P is the packed index of (I, J), so whole group pairs are dealt out and each table entry
      // is written by one node.
      if (P % run_state.nodes != run_state.node) continue;
      for (int32_t k = group_bounds[I]; k < group_bounds[I + 1]; ++k)
        for (int32_t kk = group_bounds[J]; kk < group_bounds[J + 1]; ++kk) {
          const int64_t nf = static_cast<int64_t>(shell_bounds[k + 1] - shell_bounds[k]) *
                             (shell_bounds[kk + 1] - shell_bounds[kk]);
          for (int64_t x = 0; x < r; ++x)
            for (int64_t y = 0; y < r; ++y)
              if (bounds[k * r + x] * bounds[kk * r + y] > threshold) {
                ++pair_blocks[P];
                pair_integrals[P] += nf;
              }
        }
    }
  msg_transfer(pair_blocks, static_cast<int32_t>(2 * npairs), 3, 0, '+');
  // No total is requested here, so the per-node arrays need only nodes entries.
  assign_group_pairs(pair_blocks, pair_integrals, owners, blocks, integrals, npairs, false);
  mem_release(pair_blocks);
}

}  // namespace kelvane
