/*
 * Counts the shell and function pairs that pass the threshold for each atom row and assigns the
 * rows to nodes so that the function pairs are balanced. Both entry points scan the rows round
 * robin, each node leaving zeros for rows it skips, then add up the counts over the nodes and hand
 * them to balance_rows. There the master alone decides and broadcasts, so all nodes must make the
 * same call together.
 */
#include "integrals/drivers/atom_pairs.h"

#include "runtime/runtime.h"

namespace kelvane {

namespace {

// A bound is significant unless it is smaller than the threshold (NaN counts).
inline bool significant(double bound, double threshold) { return !(bound < threshold); }

// The master's greedy balance of the atom rows (atom order, least function
// pairs so far, ties to the lower node), then the broadcast of the owners and
// the per-node counts.
void balance_rows(const int32_t* cnt, const int32_t* cost, int32_t* owners, int64_t* blocks, int64_t* integrals,
                  int32_t atoms) {
  const int32_t nodes = run_state.nodes;
  if (run_state.master) {
    for (int32_t k = 0; k < nodes; ++k) blocks[k] = integrals[k] = 0;
    for (int32_t a = 0; a < atoms; ++a) {
      int32_t best = 0;
      // The strict comparison keeps the lower node on ties. Rows costing 5, 3, 4 on two nodes go
      // to nodes 0, 1, 1, giving totals 5 and 7.
      for (int32_t k = 1; k < nodes; ++k)
        if (integrals[k] < integrals[best]) best = k;
      blocks[best] += cnt[a];
      integrals[best] += cost[a];
      owners[a] = cost[a] != 0 ? best : -1;
    }
  }
  msg_transfer(owners, atoms, 1, 0, 'b');
  msg_transfer(blocks, nodes, 3, 0, 'b');
  msg_transfer(integrals, nodes, 3, 0, 'b');
}

}  // namespace

void intd_partition_atom_pairs(const double* bounds, const int32_t* shell_offsets, const int32_t* atom_shells,
                               int32_t* partners, int32_t* owners, int64_t* blocks, int64_t* integrals,
                               int32_t ns, int32_t atoms, double threshold) {
  const int64_t n = ns;
  double* full = mem_take(n * n + 1);
  // The master mirrors the packed triangle into a full square, which spares the loops below
  // ordering s and t before each lookup.
  if (run_state.master)
    for (int64_t s = 0; s < n; ++s)
      for (int64_t t = 0; t <= s; ++t) full[s * n + t] = full[t * n + s] = bounds[s * (s + 1) / 2 + t];
  msg_transfer(full, static_cast<int32_t>(n * n), 2, 0, 'b');
  int32_t* cnt = mem_take<int32_t>(2 * static_cast<int64_t>(atoms) + 1);
  int32_t* cost = cnt + atoms;
  const int64_t na = atoms;
  // The sum over nodes below adds whole arrays, so rows handled elsewhere have to be zero here.
  for (int64_t k = 0; k < na * na; ++k) partners[k] = 0;
  for (int32_t a = 0; a < atoms; ++a) {
    cnt[a] = cost[a] = 0;
    if (a % run_state.nodes != run_state.node) continue;
    int32_t* row = partners + a * na;
    int32_t listed = 0;
    if (atom_shells[a + 1] > atom_shells[a])
      for (int32_t b = 0; b < atoms; ++b) {
        int32_t pairs = 0, functions = 0;
        for (int32_t s = atom_shells[a]; s < atom_shells[a + 1]; ++s)
          for (int32_t t = atom_shells[b]; t < atom_shells[b + 1]; ++t)
            if (significant(full[s * n + t], threshold)) {
              pairs += 1;
              functions += (shell_offsets[s + 1] - shell_offsets[s]) * (shell_offsets[t + 1] - shell_offsets[t]);
            }
        cnt[a] += pairs;
        cost[a] += functions;
        if (functions != 0) row[listed++] = b;
      }
    // With four atoms and partners 0 and 2 the row becomes 0, 2, -1, 0.
    if (listed < atoms) row[listed] = -1;
  }
  msg_transfer(cnt, atoms, 1, 0, '+');
  msg_transfer(cost, atoms, 1, 0, '+');
  msg_transfer(partners, static_cast<int32_t>(na * na), 1, 0, '+');
  // Partner lists are broadcast as well, whereas cnt and cost are not, since balance_rows reads
  // them on the master only.
  msg_transfer(partners, static_cast<int32_t>(na * na), 1, 0, 'b');
  balance_rows(cnt, cost, owners, blocks, integrals, atoms);
  mem_release(full);
}

void intd_partition_atom_rows(const double* bounds, const int32_t* shell_offsets, const int32_t* atom_shells,
                              int32_t* owners, int64_t* blocks, int64_t* integrals, int32_t ns, int32_t atoms,
                              double threshold) {
  int32_t* cnt = mem_take<int32_t>(2 * static_cast<int64_t>(atoms) + 1);
  int32_t* cost = cnt + atoms;
  for (int32_t a = 0; a < atoms; ++a) {
    cnt[a] = cost[a] = 0;
    if (a % run_state.nodes != run_state.node) continue;
    for (int64_t s = atom_shells[a]; s < atom_shells[a + 1]; ++s)
      for (int64_t t = 0; t < ns; ++t) {
        // The packed triangle holds just hi >= lo: s = 2, t = 4 reads entry 4*5/2 + 2 = 12.
        const int64_t hi = s > t ? s : t, lo = s > t ? t : s;
        if (significant(bounds[hi * (hi + 1) / 2 + lo], threshold)) {
          cnt[a] += 1;
          cost[a] += (shell_offsets[s + 1] - shell_offsets[s]) * (shell_offsets[t + 1] - shell_offsets[t]);
        }
      }
  }
  msg_transfer(cnt, atoms, 1, 0, '+');
  msg_transfer(cost, atoms, 1, 0, '+');
  balance_rows(cnt, cost, owners, blocks, integrals, atoms);
  mem_release(cnt);
}

}  // namespace kelvane
