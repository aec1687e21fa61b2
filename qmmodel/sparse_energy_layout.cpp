// The partition, pair patterns and storage sizes of theory "QM_N2".
#include "qmmodel/sparse_energy_layout.h"

#include <algorithm>
#include <cstdio>

#include "molecule/cell_lists.h"
#include "qmmodel/atom_pair_patterns.h"
#include "qmmodel/atom_radii.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/partition.h"
#include "qmmodel/qm_movmm1/block_sparse.h"
#include "qmmodel/sparse_multipoles.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Works out which atom pairs matter, which node owns each of them and how many doubles the
// matrices need. In qm_n2_lay_out the basis offsets feed the partition, the partition turns atom
// patterns into part patterns, the part patterns get owners, the atom lists inherit these, and the
// node's selections and storage sizes follow. The steps communicate only through the one
// QmN2Layout, so each must run after those whose arrays it reads. Builder routines run twice,
// first with a null target to count and then to fill.
constexpr int32_t kInt32 = 1;
constexpr int32_t kPartFunctions = 32;

// Both passes of a builder that fills row starts of `rows` rows.
template <class Build>
void build(QmPairPattern* p, int32_t rows, Build&& fill) {
  // The first pass gets null columns and returns the entry count. The extra element keeps
  // columns.data() non-null for an empty pattern, so the second pass is not mistaken for another
  // counting pass; the final resize drops it again.
  p->starts.assign(static_cast<size_t>(rows) + 1, 0);
  p->columns.assign(static_cast<size_t>(fill(nullptr, p->starts.data())) + 1, 0);
  fill(p->columns.data(), p->starts.data());
  p->columns.resize(static_cast<size_t>(p->count()));
}

// This node's entries of a pattern with owners (all != 0: both triangles).
void select_owned(QmPairPattern* out, const QmPairPattern& in, int32_t rows, int32_t node, int32_t all) {
  // Only columns and starts are filled. The selection carries no owners, since its entries belong
  // to this node by construction.
  build(out, rows, [&](int32_t* c, int32_t* s) {
    return qm_select_owned_blocks(c, s, in.columns.data(), in.owners.data(), in.starts.data(), rows, node, all);
  });
}

// Every entry of `to` takes the owner of the same entry of `from` (a
// pattern holding all of them).
void copy_entry_owners(QmPairPattern* to, const QmPairPattern& from, int32_t rows) {
  // An entry without a match in `from` keeps owner -1.
  to->owners.assign(to->columns.size(), -1);
  for (int32_t i = 0; i < rows; ++i) {
    // The cursor q moves forward only within a row, which relies on ascending columns in both
    // patterns. If `from` has columns 1, 4, 7 with owners 0, 2, 1 and `to` has 4, 7, the owners
    // copied are 2 and 1.
    int32_t q = from.starts[i];
    for (int32_t e = to->starts[i]; e < to->starts[i + 1]; ++e) {
      while (q < from.starts[i + 1] && from.columns[q] < to->columns[e]) ++q;
      if (q < from.starts[i + 1] && from.columns[q] == to->columns[e]) to->owners[e] = from.owners[q];
    }
  }
}

// Atom entries take the owner of their part pair.
void inherit_owners(QmPairPattern* atoms, const QmPairPattern& parts, const QmN2Layout& l) {
  // Needs atom_part from the partition and owners already set on the part pattern; a part pair's
  // owner goes to the atom pairs inside it, which keeps them together on one node.
  atoms->owners.assign(atoms->columns.size(), -1);
  qm_copy_group_block_values(atoms->owners.data(), atoms->columns.data(), atoms->starts.data(), parts.owners.data(),
                             parts.columns.data(), parts.starts.data(), l.atom_part.data(), l.n, l.parts);
}

void coarsen(QmPairPattern* parts, const QmPairPattern& atoms, const QmN2Layout& l) {
  // Reads part_order, part_starts and atom_part, so the partition must be complete on this node
  // first.
  build(parts, l.parts, [&](int32_t* c, int32_t* s) {
    return qm_build_group_pattern(c, s, atoms.columns.data(), atoms.starts.data(), l.part_order.data(),
                                  l.part_starts.data(), l.atom_part.data(), l.parts);
  });
}

int64_t general_size(const QmPairPattern& p, const std::vector<int32_t>& rows, const std::vector<int32_t>& columns,
                     int32_t n) {
  // The null pointer array makes this a sizing call that returns the doubles needed. The column
  // offsets go in before the row offsets.
  return qm_bsm_set_layout(nullptr, columns.data(), rows.data(), p.columns.data(), p.starts.data(), n, 0);
}

// The doubles of the three pair-block matrices of a pattern: set-1 pairs,
// mixed pairs, R^-6 coupling.
int64_t pair_block_size(const QmPairPattern& p, const QmN2Layout& l) {
  return qm_set_pair_blocks_layout(nullptr, l.set1.data(), nullptr, p.columns.data(), p.starts.data(), l.n) +
         qm_set_pair_blocks_layout(nullptr, l.set1.data(), l.set2.data(), p.columns.data(), p.starts.data(), l.n) +
         general_size(p, l.set1, l.set1, l.n);
}

// Master: the two-level partition into l.node_* and l.part_* arrays.
void partition(QmN2Layout& l, const double* xyz, const std::vector<int32_t>& weights) {
  const int32_t n = l.n, m = l.parts_per_node;
  // First level: divides the atoms over the nodes, using the weights to balance them.
  qm_partition_atoms_inertial(l.atom_node.data(), l.node_order.data(), l.node_starts.data(), weights.data(), xyz, n,
                              l.nodes, 0, 0, 0);
  // The second level reorders each node's slice of this copy in place, so atoms move between parts
  // but stay inside their node's range.
  l.part_order = l.node_order;
  for (int32_t p = 0; p < l.nodes; ++p) {
    const int32_t first = l.node_starts[p], count = l.node_starts[p + 1] - first;
    if (count > 0) {
      // Part numbers are offset by p * m and atom positions by `first`, which makes the results
      // global. With m = 3, node 1 owns parts 3 to 5, and its closing start, entry 6, is also the
      // opening start of node 2.
      qm_partition_atoms_inertial(l.atom_part.data(), l.part_order.data() + first, l.part_starts.data() + p * m,
                                  weights.data(), xyz, count, m, 1, p * m, first);
    } else {
      // A node without atoms still gets m empty parts. Their starts all equal `first`, so they
      // agree with the boundary entries shared with the neighbouring nodes.
      for (int32_t q = 0; q <= m; ++q) l.part_starts[p * m + q] = first;
    }
  }
}

}  // namespace

void qm_n2_lay_out(QmN2Layout* out, const double* xyz, const int32_t* z, QmData* data, int32_t n,
                   const QmCtrl& controls) {
  QmN2Layout& l = *out;
  // Clears results of an earlier call. The resize calls below would otherwise keep old values, and
  // the zero that ends `shells` comes from a freshly grown element.
  l = QmN2Layout{};
  l.n = n;
  l.nodes = std::max(1, run_state.nodes);
  l.node = run_state.node;
  const bool master = run_state.master != 0;

  // 1. Function sets and far-field orders.
  l.set1.resize(n + 1);
  l.set2.resize(n + 1);
  l.set3.resize(n + 1);
  // Serves as the weights of the partition below. Sizes of at least 1 here and below keep data()
  // valid when there are no atoms.
  std::vector<int32_t> sizes1(std::max(1, n));
  qm_lay_out_basis(l.set1.data(), l.set2.data(), l.set3.data(), sizes1.data(), &l.n1, &l.n2, &l.n3, &l.electrons, z,
                   data, n);
  l.shells.resize(static_cast<size_t>(qm_list_shell_sizes(nullptr, z, data, n)) + 1);
  qm_list_shell_sizes(l.shells.data(), z, data, n);
  l.orders0.resize(std::max(1, n));
  l.orders1.resize(std::max(1, n));
  l.multipoles0 = qm_sparse_multipole_orders(l.orders0.data(), z, data, 0, n);
  l.multipoles1 = qm_sparse_multipole_orders(l.orders1.data(), z, data, 1, n);

  // 2. Partition: nodes, then parts of about 32 set-1 functions per node.
  l.parts_per_node = ((l.n1 + l.nodes - 1) / l.nodes + kPartFunctions - 1) / kPartFunctions;
  // The count above rounds up twice: 1000 functions on 3 nodes give 334 per node, hence 11 parts
  // of up to 32. The lower bound of 1 covers a basis with no set-1 functions, where the division
  // gives 0.
  l.parts_per_node = std::max(1, l.parts_per_node);
  l.parts = l.nodes * l.parts_per_node;
  l.atom_node.assign(std::max(1, n), 0);
  l.node_order.assign(std::max(1, n), 0);
  l.node_starts.assign(l.nodes + 1, 0);
  l.atom_part.assign(std::max(1, n), 0);
  l.part_order.assign(std::max(1, n), 0);
  l.part_starts.assign(l.parts + 1, 0);
  // The master alone partitions and the loop below sends its result to the other nodes, so they
  // cannot end up with differing partitions. The arrays were sized beforehand on every node
  // because the transfer needs matching lengths.
  if (master) partition(l, xyz, sizes1);
  for (std::vector<int32_t>* v : {&l.atom_node, &l.node_order, &l.node_starts, &l.atom_part, &l.part_order,
                                  &l.part_starts})
    msg_transfer(v->data(), static_cast<int32_t>(v->size()), kInt32, 0, 'b');
  l.part_node.resize(l.parts);
  // Parts are numbered node by node, so a division recovers the node: with 11 parts per node, part
  // 25 lies on node 2.
  for (int32_t q = 0; q < l.parts; ++q) l.part_node[q] = q / l.parts_per_node;
  const std::vector<int32_t>* sets[3] = {&l.set1, &l.set2, &l.set3};
  for (int32_t s = 0; s < 3; ++s) {
    l.part_offset[s].assign(std::max(1, n), 0);
    l.part_functions[s].assign(l.parts + 1, 0);
    qm_group_offsets(l.part_offset[s].data(), l.part_functions[s].data(), sets[s]->data(), l.part_order.data(),
                     l.part_starts.data(), l.parts);
  }

  // 3. Radii.
  l.radii.assign(std::max(1, n), 0.0);
  if (qm_get_atom_radii(l.radii.data(), z, data, n) < 0) run_fatal_stop();
  // Gives every atom half the cutoff as its radius, so that two radii add up to distance[0] and
  // the overlap list builder can also produce the distance list.
  const std::vector<double> half(std::max(1, n), 0.5 * controls.distance[0]);

  // 4. Pair lists by overlap and by distance.
  build(&l.overlap, n, [&](int32_t* c, int32_t* s) {
    return mm_build_pair_lists_parallel(c, s, xyz, l.radii.data(), n, 1);
  });
  build(&l.distance, n, [&](int32_t* c, int32_t* s) {
    return mm_build_pair_lists_parallel(c, s, xyz, half.data(), n, 1);
  });
  if (master) std::printf("Nrrh=%d\nNrrd=%d\n", l.overlap.count(), l.distance.count());

  // 5. Two hops over the distance list, rows by the node of their atom.
  build(&l.two_hop, n, [&](int32_t* c, int32_t* s) {
    // Multiplies the distance pattern by itself: a pair is kept when some atom is a distance
    // neighbour of both its members.
    return qm_build_product_pattern(c, s, l.distance.columns.data(), l.distance.starts.data(),
                                    l.distance.columns.data(), l.distance.starts.data(), nullptr, nullptr,
                                    l.atom_node.data(), n);
  });
  if (master) std::printf("Nrrdd=%d\n", l.two_hop.count());

  // 6, 7. Union list and the part-level patterns (the same on every node).
  build(&l.union_list, n, [&](int32_t* c, int32_t* s) {
    return qm_merge_patterns(c, s, l.overlap.columns.data(), l.distance.columns.data(), l.overlap.starts.data(),
                             l.distance.starts.data(), n, 1);
  });
  if (master) std::printf("Nrrf=%d\n", l.union_list.count());
  // From here on the patterns exist on both levels; the part-level ones are derived from the atom
  // lists, so a part pair is present when it contains a listed atom pair.
  coarsen(&l.part_overlap, l.overlap, l);
  coarsen(&l.part_distance, l.distance, l);
  coarsen(&l.part_union, l.union_list, l);
  coarsen(&l.part_two_hop, l.two_hop, l);
  if (master)
    std::printf("Ncch=%d\nNccd=%d\nNccf=%d\nNccdd=%d\n", l.part_overlap.count(), l.part_distance.count(),
                l.part_union.count(), l.part_two_hop.count());

  // 8. Owners.
  for (QmPairPattern* p : {&l.part_union, &l.part_two_hop}) {
    // Only the union and two-hop patterns are dealt out directly. A pair may therefore have one
    // owner in the union and another in the two-hop pattern.
    p->owners.assign(p->columns.size(), -1);
    qm_assign_block_owners(p->owners.data(), p->columns.data(), p->starts.data(), l.part_node.data(), l.parts,
                           l.nodes, 0);
  }
  // Overlap and distance are subsets of the union, so each entry finds its owner there, and a pair
  // held by several of these three patterns lives on the same node in each.
  copy_entry_owners(&l.part_overlap, l.part_union, l.parts);
  copy_entry_owners(&l.part_distance, l.part_union, l.parts);
  inherit_owners(&l.overlap, l.part_overlap, l);
  inherit_owners(&l.distance, l.part_distance, l);
  inherit_owners(&l.union_list, l.part_union, l);
  inherit_owners(&l.two_hop, l.part_two_hop, l);

  // 9. This node's selections.
  select_owned(&l.h, l.overlap, n, l.node, 0);
  select_owned(&l.h_all, l.overlap, n, l.node, 1);
  select_owned(&l.p, l.distance, n, l.node, 0);
  select_owned(&l.p2, l.two_hop, n, l.node, 0);
  select_owned(&l.product, l.two_hop, n, l.node, 1);
  select_owned(&l.mixed, l.union_list, n, l.node, 1);
  select_owned(&l.near, l.union_list, n, l.node, 0);
  build(&l.far, n, [&](int32_t* c, int32_t* s) {
    // Pairs outside the union list have no owner entry, so this selection deals them out itself
    // from the atom-to-node map.
    return qm_select_part_pairs_all(c, s, l.atom_node.data(), l.union_list.columns.data(), nullptr,
                                    l.union_list.starts.data(), n, l.nodes, l.node);
  });
  select_owned(&l.part_h, l.part_overlap, l.parts, l.node, 0);
  select_owned(&l.part_h_all, l.part_overlap, l.parts, l.node, 1);
  select_owned(&l.part_p, l.part_distance, l.parts, l.node, 0);
  select_owned(&l.part_p2, l.part_two_hop, l.parts, l.node, 0);
  select_owned(&l.part_product, l.part_two_hop, l.parts, l.node, 1);
  select_owned(&l.part_mixed, l.part_union, l.parts, l.node, 1);
  if (master) std::printf("Nrrv=%8d\nNrru=%8d\n", l.near.count(), l.far.count());

  // 10. Sizes of the storage block.
  l.pair_doubles = pair_block_size(l.near, l) + (controls.direct == 0 ? pair_block_size(l.far, l) : 0);
  // Far pair blocks are counted only when controls.direct is 0; otherwise the total covers the
  // near pairs alone.
  int64_t m = l.pair_doubles;
  m += general_size(l.h, l.set1, l.set1, n);
  m += 2 * general_size(l.h_all, l.set1, l.set3, n) + general_size(l.h_all, l.set1, l.set2, n);
  // The factors are the numbers of matrices sharing a pattern and shape. Adding a matrix to the
  // storage block means raising the matching factor here, or the block becomes too small.
  m += 16 * general_size(l.p, l.set1, l.set1, n);
  m += 2 * general_size(l.p2, l.set1, l.set1, n);
  m += 3 * general_size(l.product, l.set1, l.set1, n);
  m += 5 * general_size(l.mixed, l.set1, l.set2, n);
  m += 2 * qm_set_diag_blocks_layout(nullptr, l.set1.data(), l.set1.data(), n);
  m += 2 * qm_set_diag_blocks_layout(nullptr, l.set1.data(), l.set2.data(), n);
  m += 2 * (qm_set_tetrahedral_blocks_layout(nullptr, l.orders0.data(), n) +
            qm_set_tetrahedral_blocks_layout(nullptr, l.orders1.data(), n));
  // Plain vectors: two of set-1 length, one over sets 1 and 2, one over set 3 and two with one
  // value per atom. The 64-bit literals keep the doubling from overflowing.
  m += 2 * int64_t{l.n1} + (l.n1 + l.n2) + l.n3 + 2 * int64_t{n};
  l.doubles = m;
  if (master) {
    std::printf("NR=%8lld\nM=%9lld\n", static_cast<long long>(l.pair_doubles), static_cast<long long>(l.doubles));
    std::fflush(stdout);
  }
}

}  // namespace kelvane
