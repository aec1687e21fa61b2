// Shell groups of the integral-direct loop: the shells of one atom with the
// same angular momentum and the same primitives (cc-pVDZ's 1s and 2s of C, N,
// O) are handled as one generally contracted shell. The primitive-pair list
// of two groups holds every member shell pair's vectors side by side in each
// record, so the primitive work of a group quartet (pair data, Boys values,
// Hermite tables) is done once for all member quartets.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

struct AtomBasis;
struct PrimitivePair;

// Groups of the atoms' shells: group g of atom A is atom_first[A] + g, its
// member shells (local numbers, ascending) shells[member_first[k]] ..
// shells[member_first[k + 1] - 1] of the global group k.
struct ShellGroups {
  std::vector<int32_t> atom_first;
  std::vector<int32_t> member_first;
  std::vector<int32_t> shells;
  std::vector<int32_t> l;
  int32_t largest_functions = 0;  // most functions of one group
};

// Shells of one l whose primitives with a non-zero coefficient are the same
// form a group, up to `max_functions` functions (more are split in order).
ShellGroups jk_shell_groups(AtomBasis* const* atom_basis, int32_t natoms, int32_t max_functions);

// Group-pair lists of atoms (A, B): for the group pair (gA, gB) (local group
// numbers) at gA nb + gB, the list, its records, and the members: shell pairs
// (member_a[m], member_b[m]) (local numbers, sa outer and sb inner, sb <= sa
// when A = B) for m from member_first[k] on, each with the number of records
// it keeps (member_kept). A record is kept for a member as the member's own
// function-pair list keeps it; the record's block holds the members' blocks
// in member order and then the members' own prefactors (see
// eri_group_pair_hermite), for eri_four_centre_hermite_groups.
struct GroupPairLists {
  PrimitivePair** lists = nullptr;
  int32_t* counts = nullptr;
  int32_t* member_first = nullptr;
  int32_t* member_a = nullptr;
  int32_t* member_b = nullptr;
  int32_t* member_kept = nullptr;
  int32_t nb = 0;
  void* base = nullptr;  // first pool block: releasing it releases all
};

GroupPairLists jk_group_pair_lists(const ShellGroups& groups, AtomBasis* const* atom_basis, const double* centres,
                                   int32_t A, int32_t B, double threshold);

// The lists of the atom pairs of one direct pass, as AtomPairListCache keeps
// the function-pair lists: kept on the pool while they stay within half of
// its free memory at opening, later ones temporaries released newest first.
struct GroupPairCache {
  GroupPairLists* kept = nullptr;
  int64_t reserve = 0;
  bool full = false;
};
void jk_group_pair_cache_open(GroupPairCache* cache, int32_t natoms);
GroupPairLists jk_group_pair_cached(GroupPairCache* cache, const ShellGroups& groups, AtomBasis* const* atom_basis,
                                    const double* centres, int32_t A, int32_t B, double threshold,
                                    bool* temporary);
void jk_group_pair_cache_release(const GroupPairLists& lists, bool temporary);
void jk_group_pair_cache_close(GroupPairCache* cache);

}  // namespace kelvane
