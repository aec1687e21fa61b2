// The four-component integral list: class-pair walk of the store, the
// gradient walk over the stored blocks.
#include "integrals/fock/four_component_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "integrals/drivers/four_index_list.h"
#include "integrals/fock/estimates.h"
#include "integrals/fock/stored_integrals.h"
#include "integrals/two_electron/four_component.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Needs x >= y. The index grows with x first and y second, (3, 3) giving 9 and (4, 0) giving 10,
// so comparing two indices also orders the pairs; the store relies on this.
inline int64_t pair_index(int64_t x, int64_t y) { return x * (x + 1) / 2 + y; }

// Largest angular momentum of the spinor coupling tables.
constexpr int32_t kMaxSpinorL = 9;

// The shell classes of a Basis: atom, angular momentum and shells.
struct ClassTable {
  std::vector<int32_t> first;  // nclasses + 1 first shells
  std::vector<int32_t> atom, l;
  std::vector<int32_t> of_shell;  // class of every shell
  // atom and l are filled by a walk of their own, up to each atom's lmax. It must meet the classes
  // in the same order as bas_shell_class_offsets, because a class number g indexes these arrays
  // and first alike.
  explicit ClassTable(const Basis* basis) {
    first.assign(static_cast<size_t>(basis->natom) * (basis->lmax + 1) + 1, 0);
    const int32_t n = jk_four_component_classes(basis, first.data());
    first.resize(n + 1);
    for (int32_t A = 0; A < basis->natom; ++A)
      for (int32_t la = 0; la <= basis->blocks[A]->lmax; ++la) {
        atom.push_back(A);
        l.push_back(la);
      }
    of_shell.assign(basis->nshell, 0);
    for (int32_t g = 0; g < n; ++g)
      for (int32_t s = first[g]; s < first[g + 1]; ++s) of_shell[s] = g;
  }
  int32_t count() const { return static_cast<int32_t>(atom.size()); }
  int32_t shells(int32_t g) const { return first[g + 1] - first[g]; }
};

// Four-component pair data of classes (x, y): x's atom first.
struct PairData {
  PrimitivePair* list = nullptr;
  int32_t count = 0;
};
PairData build_pair(const Basis* basis, const ClassTable& c, int32_t x, int32_t y, bool derivative,
                    double threshold) {
  PairData p;
  const int32_t A = c.atom[x], B = c.atom[y];
  const double *ca = basis->xyz + 3 * A, *cb = basis->xyz + 3 * B;
  eri_shell_pair_primitives_spinor(&p.list, &p.count, basis->blocks[A], basis->blocks[B], ca, cb, c.l[x], c.l[y],
                                   derivative ? 3 : 2, derivative ? 35 : 5, threshold);
  if (p.count == 0) return p;
  if (derivative)
    eri_shell_pair_hermite_deriv_four_component(p.list, basis->blocks[A], basis->blocks[B], ca, cb, p.count, c.l[x],
                                                c.l[y]);
  else
    eri_shell_pair_hermite_four_component(p.list, basis->blocks[A], basis->blocks[B], ca, cb, p.count, c.l[x],
                                          c.l[y]);
  return p;
}
// Resetting the pair makes a second release, or one of a pair not yet built, do nothing; the
// gradient walk depends on that at its first block.
void release_pair(PairData& p) {
  if (p.list) mem_release(p.list);
  p = PairData{};
}

// Weight of a unique quartet: 1/2 for q0 = q1, for q2 = q3 and for equal pairs.
double weight(int32_t q0, int32_t q1, int32_t q2, int32_t q3) { return jk_block_weight(q0, q1, q2, q3, 0); }

int64_t block_values(const Basis* basis, const int32_t* q) {
  int64_t n = 32;
  for (int k = 0; k < 4; ++k) n *= basis->shell_function_offset[q[k] + 1] - basis->shell_function_offset[q[k]];
  return n;
}

// Offset of the block of shells q within the kernel output of their classes.
int64_t block_offset(const ClassTable& c, const int32_t* cls, const int32_t* q) {
  const int32_t l[4] = {c.l[cls[0]], c.l[cls[1]], c.l[cls[2]], c.l[cls[3]]};
  int64_t index = 0;
  // Mixed-radix index with q[0] running fastest. With 2, 3, 1 and 1 shells in the classes,
  // positions (1, 2, 0, 0) give 2*2 + 1 = 5, so five blocks come before. They have equal sizes
  // because a class has a single angular momentum.
  for (int k = 3; k >= 0; --k) index = index * c.shells(cls[k]) + (q[k] - c.first[cls[k]]);
  return index * 2 * eri_spinor_quartet_values(l[0], l[1], l[2], l[3]);
}

int64_t head_bytes(int32_t nshell) { return 28 + 4 * int64_t{nshell}; }

}  // namespace

int32_t jk_four_component_classes(const Basis* basis, int32_t* first_shells) {
  return bas_shell_class_offsets(first_shells, basis->blocks, basis->natom);
}

void jk_check_four_component_orders(const Basis* basis, int32_t derivative) {
  const int32_t l = basis->lmax;
  // l = 9 gives 4*9 + 4 = 40 and passes for the integrals, but 42 with a derivative, where l = 8
  // with 38 is the highest allowed.
  if (l > kMaxSpinorL || 4 * l + 4 + 2 * derivative > 40) {
    if (run_state.master)
      std::printf("\n four-component two-electron integrals%s: angular momentum %d is too high (the Hermite tables "
                  "reach total order 40, order 2 l + %d per pair side)\n",
                  derivative ? " gradient" : "", l, 2 + derivative);
    run_fatal_stop();
  }
}

// Each node takes the class pairs it owns as kets and joins to them the bra pairs not after them,
// so a unique quartet is computed on one node only. Blocks come out grouped by ket class pair,
// then by bra class pair, an order that lets the gradient walk reuse its lists.
void jk_store_four_component_integrals(const char* record, const Basis* basis, const int32_t* owners,
                                       int64_t* integrals, int64_t* blocks, double threshold,
                                       double pair_threshold) {
  tim_section("Two-Electron Integrals", '-');
  jk_check_four_component_orders(basis, 0);
  const ClassTable c(basis);
  const int32_t S = basis->nshell;
  // the blocks are staged and the record declared with what was stored
  std::vector<double> staged;
  int64_t nblocks = 0, nvalues = 0;
  std::vector<double> out;
  for (int32_t g1 = 0; g1 < c.count(); ++g1)
    for (int32_t g2 = 0; g2 <= g1; ++g2) {
      const int64_t leading = pair_index(g1, g2);
      if (owners[leading] != run_state.node || c.shells(g1) == 0 || c.shells(g2) == 0) continue;
      PairData ket = build_pair(basis, c, g2, g1, false, pair_threshold);
      if (ket.count == 0) {
        release_pair(ket);
        continue;
      }
      for (int32_t g3 = 0; g3 <= g1; ++g3)
        for (int32_t g4 = 0; g4 <= g3; ++g4) {
          // g3 <= g1 alone still admits bras after the ket: for g1 = 2, g2 = 0 (index 3) the bra
          // (2, 1) has index 4 and is dropped here.
          if (pair_index(g3, g4) > leading || owners[pair_index(g3, g4)] == -1) continue;
          if (c.shells(g3) == 0 || c.shells(g4) == 0) continue;
          const bool same = pair_index(g3, g4) == leading;
          // On the diagonal the bra borrows the ket's list, so below it is released only when the
          // two differ.
          PairData bra = same ? ket : build_pair(basis, c, g4, g3, false, pair_threshold);
          if (bra.count > 0) {
            const int32_t cls[4] = {g4, g3, g2, g1};
            const int64_t e2 = 2 * eri_spinor_quartet_values(c.l[g4], c.l[g3], c.l[g2], c.l[g1]);
            out.resize(static_cast<size_t>(e2) * c.shells(g1) * c.shells(g2) * c.shells(g3) * c.shells(g4));
            eri_shell_quartet_four_component(out.data(), bra.list, ket.list, basis->blocks[c.atom[g4]],
                                             basis->blocks[c.atom[g3]], basis->blocks[c.atom[g2]],
                                             basis->blocks[c.atom[g1]], bra.count, ket.count, c.l[g4], c.l[g3],
                                             c.l[g2], c.l[g1], pair_threshold);
            for (int32_t s1 = c.first[g1]; s1 < c.first[g1 + 1]; ++s1)
              for (int32_t s2 = c.first[g2]; s2 < c.first[g2 + 1] && s2 <= s1; ++s2)
                for (int32_t s3 = c.first[g3]; s3 < c.first[g3 + 1]; ++s3)
                  for (int32_t s4 = c.first[g4]; s4 < c.first[g4 + 1] && s4 <= s3; ++s4) {
                    // The limits s2 <= s1 and s4 <= s3 only bite inside one class, as shells of a
                    // lower class have lower numbers. If bra and ket classes coincide, one order
                    // of two shell pairs is dropped: bra (2, 1), index 4, is skipped against ket
                    // (2, 0), index 3, and met with the roles swapped.
                    if (same && pair_index(s3, s4) > pair_index(s1, s2)) continue;
                    const int32_t q[4] = {s4, s3, s2, s1};
                    const double* values = out.data() + block_offset(c, cls, q);
                    // The test sees the unweighted values, with real and imaginary parts as
                    // separate numbers. With weight 1/8, a block peaking at 1.6 times the
                    // threshold is stored with a peak of 0.2 times.
                    if (!(vec_max_abs(values, e2) > threshold)) continue;
                    const double w = weight(s4, s3, s2, s1);
                    const size_t at = staged.size();
                    staged.resize(at + 2 + e2);
                    // The four int32 labels fill exactly two doubles, so the staged array is a
                    // byte image of the record's blocks.
                    std::memcpy(staged.data() + at, q, 16);
                    for (int64_t v = 0; v < e2; ++v) staged[at + 2 + v] = w * values[v];
                    nblocks += 1;
                    nvalues += e2 / 2;
                  }
          }
          if (!same) release_pair(bra);
        }
      release_pair(ket);
    }
  // the record: head with the actual counts, then the blocks
  const int64_t d = 2 * basis->lmax + 1;
  const int32_t head[2] = {static_cast<int32_t>(32 * d * d * d * d), S};
  std::vector<int32_t> bounds(S + 1);
  for (int32_t s = 0; s <= S; ++s) bounds[s] = 2 * basis->shell_function_offset[s];
  // The length is known only now, after screening. Offset 0 starts the head and -1 continues
  // behind the previous write, so the order of these calls is the record layout.
  rec_allocate(record, head_bytes(S) + 8 * static_cast<int64_t>(staged.size()));
  rec_write(record, 0, &nblocks, 8);
  rec_write(record, -1, &nvalues, 8);
  rec_write(record, -1, head, 8);
  rec_write(record, -1, bounds.data(), 4 * (int64_t{S} + 1));
  if (!staged.empty()) rec_write(record, -1, staged.data(), 8 * static_cast<int64_t>(staged.size()));
  // counts: every node's on the master, totals last, each node its own
  const int32_t nodes = run_state.nodes;
  for (int32_t k = 0; k < nodes; ++k) integrals[k] = blocks[k] = 0;
  // The last entry gets the node's own count as well, so that one summation also yields the total:
  // with 3 nodes, node 1 contributes (0, n, 0, n). The own entry is set again afterwards, whatever
  // the summation left in it.
  integrals[run_state.node] = integrals[nodes] = nvalues;
  blocks[run_state.node] = blocks[nodes] = nblocks;
  msg_transfer(integrals, nodes + 1, 3, 0, '+');
  msg_transfer(blocks, nodes + 1, 3, 0, '+');
  integrals[run_state.node] = nvalues;
  blocks[run_state.node] = nblocks;
  tim_section("Two-Electron Integrals", '+');
}

// Consecutive blocks of one class quartet are gathered into a single density array, which flush
// contracts in one kernel call once the classes change. The ket list is kept while only the bra
// classes move.
void jk_four_component_gradient(const char* record, const Basis* basis, double* gradient, double threshold) {
  tim_section("Two-Electron Gradient", '-');
  jk_check_four_component_orders(basis, 1);
  const ClassTable c(basis);
  const int32_t N = basis->natom;
  std::vector<double> g(3 * static_cast<size_t>(N), 0.0);
  int64_t nblocks = 0;
  rec_read(record, 0, &nblocks, 8);
  rec_skip(record, 8, head_bytes(basis->nshell) - 8);
  PairData bra, ket;
  int32_t current[4] = {-1, -1, -1, -1};
  std::vector<double> gathered, block;
  const double t = threshold * 0.001;
  const auto flush = [&]() {
    // current starts at -1, so the call made before the first block is gathered does nothing.
    if (current[0] < 0 || bra.count == 0 || ket.count == 0) return;
    double acc[12] = {};
    eri_shell_quartet_deriv_four_component(gathered.data(), acc, bra.list, ket.list, basis->blocks[c.atom[current[0]]],
                                           basis->blocks[c.atom[current[1]]], basis->blocks[c.atom[current[2]]],
                                           basis->blocks[c.atom[current[3]]], bra.count, ket.count, c.l[current[0]],
                                           c.l[current[1]], c.l[current[2]], c.l[current[3]], t);
    for (int r = 0; r < 4; ++r)
      for (int axis = 0; axis < 3; ++axis) g[3 * c.atom[current[r]] + axis] += acc[3 * r + axis];
  };
  for (int64_t b = 0; b < nblocks; ++b) {
    int32_t q[4];
    rec_read(record, -1, q, 16);
    const int64_t e2 = 2 * block_values(basis, q);
    block.resize(e2);
    rec_read(record, -1, block.data(), 8 * e2);
    const int32_t cls[4] = {c.of_shell[q[0]], c.of_shell[q[1]], c.of_shell[q[2]], c.of_shell[q[3]]};
    const bool ket_changes = cls[2] != current[2] || cls[3] != current[3];
    if (ket_changes || cls[0] != current[0] || cls[1] != current[1]) {
      // flush needs the old lists and class numbers, so it has to come before the releases and the
      // update of current.
      flush();
      release_pair(bra);  // the newest pool block first
      if (ket_changes) {
        release_pair(ket);
        ket = build_pair(basis, c, cls[2], cls[3], true, t);
      }
      bra = build_pair(basis, c, cls[0], cls[1], true, t);
      std::memcpy(current, cls, sizeof cls);
      // Shell quartets that were screened out or are duplicates have no block in the record and
      // must count as zero density.
      gathered.assign(static_cast<size_t>(e2) * c.shells(cls[0]) * c.shells(cls[1]) * c.shells(cls[2]) *
                          c.shells(cls[3]),
                      0.0);
    }
    // the weighted, conjugated density of the block
    double* at = gathered.data() + block_offset(c, cls, q);
    const double w = weight(q[0], q[1], q[2], q[3]);
    for (int64_t v = 0; v < e2; v += 2) {
      at[v] = w * block[v];
      // With the imaginary sign turned, summing plain products of the two parts gives the real
      // part of P times I: for 1 + 2i and 3 + 4i, 1*3 - 2*4 = -5.
      at[v + 1] = -w * block[v + 1];
    }
  }
  // The last class quartet has no successor to trigger its contraction.
  flush();
  release_pair(bra);
  release_pair(ket);
  msg_transfer(g.data(), 3 * N, 2, 0, '+');
  // g is kept apart from gradient so that the sum over nodes does not take in what the caller
  // already had there.
  if (run_state.master) vec_axpy(gradient, g.data(), 1.0, 3 * N);
  tim_section("Two-Electron Gradient", '+');
}

void jk_four_component_integral_store(const char* record, const Basis* basis, double threshold) {
  const int64_t ns = basis->nshell, m = ns * (ns + 1) / 2;
  std::vector<int32_t> first(static_cast<size_t>(basis->natom) * (basis->lmax + 1) + 1);
  const int32_t ngroups = jk_four_component_classes(basis, first.data());
  std::vector<int32_t> owners(static_cast<size_t>(ngroups) * (ngroups + 1) / 2);
  NodeIntegralCounts counts = intd_take_node_counts();
  double* est = mem_take(m);
  jk_pair_estimates(basis, est, threshold);
  // The estimates arrive on the master alone, while the balance must see the same numbers on each
  // node to give one owner table.
  msg_transfer(est, static_cast<int32_t>(m), 2, 0, 'b');
  jk_balance_pair_blocks(est, basis->shell_function_offset, first.data(), owners.data(), counts.blocks,
                         counts.integrals, static_cast<int32_t>(ns), ngroups, 1, threshold);
  const double emax = vec_max_abs(est, m);
  mem_release(est);
  // The pair cut-off shrinks as the largest estimate that can multiply a pair grows: 1e-10 with
  // emax = 5 gives 2.5e-12. Zero estimates would divide by zero, so they fall back to the plain
  // threshold.
  const double t2 = emax > 0 ? threshold / (8 * emax) : threshold;
  tim_section("Two-Electron Integrals", '0');
  jk_store_four_component_integrals(record, basis, owners.data(), counts.integrals, counts.blocks, threshold, t2);
  intd_print_node_counts(counts);
  tim_section("Two-Electron Integrals", 'r');
  mem_release(counts.integrals);
}

}  // namespace kelvane
