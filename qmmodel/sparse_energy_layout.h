// The set-up of theory "QM_N2" for one evaluation: the function sets, the
// two-level partition of the atoms (over the nodes, then inside each node
// into parts of about 32 set-1 functions), the atom-pair lists by overlap
// and by distance with their two-hop and union lists, the same patterns over
// parts, the owner node of every pair, this node's selections (the patterns
// of the engine's matrices) and the size of the storage they need.
//
// Patterns are CSR lists with ascending columns; `owners` holds one node per
// entry where the pattern has owners.
#pragma once

#include <cstdint>
#include <vector>

#include "qmmodel/params/qm_params.h"

namespace kelvane {

struct QmPairPattern {
  std::vector<int32_t> columns, starts, owners;
  int32_t count() const { return starts.empty() ? 0 : starts.back(); }
};

struct QmN2Layout {
  int32_t n = 0, nodes = 1, node = 0;
  int32_t parts_per_node = 0, parts = 0;  // m and K = nodes m
  int32_t n1 = 0, n2 = 0, n3 = 0, electrons = 0;
  std::vector<int32_t> set1, set2, set3;  // function offsets per atom (n + 1 each)
  std::vector<int32_t> shells;            // set-1 shell sizes 2l+1, zero-terminated
  std::vector<int32_t> orders0, orders1;  // far-field multipole orders per atom (set-1, set-1/set-2 densities)
  int64_t multipoles0 = 0, multipoles1 = 0;

  // Partition: atom -> node, the atoms in node order with the node starts,
  // atom -> part, the atoms in part order with the part starts, part -> node.
  std::vector<int32_t> atom_node, node_order, node_starts, atom_part, part_order, part_starts, part_node;
  // Per function set: offset of each atom inside its part, function offsets of the parts.
  std::vector<int32_t> part_offset[3], part_functions[3];
  std::vector<double> radii;

  // Atom level (symmetric, self pairs, with owners) and part level.
  QmPairPattern overlap, distance, two_hop, union_list;
  QmPairPattern part_overlap, part_distance, part_union, part_two_hop;

  // This node's selections: H (overlap, lower), H-all (overlap, all), P
  // (distance, lower), P2 (two-hop, lower), product (two-hop, all), mixed
  // (union, all), near (union, lower), far (pairs j <= i outside the union
  // list, dealt over the nodes).
  QmPairPattern h, h_all, p, p2, product, mixed, near, far;
  // Part-level selections: overlap lower and all, distance lower, two-hop
  // lower and all, union all.
  QmPairPattern part_h, part_h_all, part_p, part_p2, part_product, part_mixed;

  int64_t pair_doubles = 0;  // NR: near and far set-1, mixed and R^-6 pair blocks
  int64_t doubles = 0;       // M: the whole storage block
};

// Collective: every node calls it with the same arguments. Prints (master)
// "Nrrh=", "Nrrd=", "Nrrdd=", "Nrrf=", "Ncch=", "Nccd=", "Nccf=", "Nccdd=",
// "Nrrv=", "Nrru=", "NR=" and "M=". A missing radius stops the run (the
// master names the element).
void qm_n2_lay_out(QmN2Layout* out, const double* xyz, const int32_t* z, QmData* data, int32_t n,
                   const QmCtrl& controls);

}  // namespace kelvane
