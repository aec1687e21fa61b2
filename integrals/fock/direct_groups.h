// Shell groups of the integral-direct loop: the shells of one atom with the
// same angular momentum and the same primitives (cc-pVDZ's 1s and 2s of C, N,
// O) are handled as one generally contracted shell. The primitive-pair list
// of two groups holds every member shell pair's vectors side by side in each
// record, so the primitive work of a group quartet (pair data, Boys values,
// Hermite tables) is done once for all member quartets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "integrals/fock/direct_pair_lists.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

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
// in member order, then the members' own prefactors (see
// eri_group_pair_hermite) and the smallest non-zero of them, for
// eri_four_centre_hermite_groups.
struct GroupPairLists {
  bool built() const { return base != nullptr; }
  PrimitivePair** lists = nullptr;
  int32_t* counts = nullptr;
  int32_t* member_first = nullptr;
  int32_t* member_a = nullptr;
  int32_t* member_b = nullptr;
  int32_t* member_kept = nullptr;
  int32_t nb = 0;
  void* base = nullptr;  // first pool block: releasing it releases all
};

// derivatives: the lists of the first-derivative form (one extra order,
// seven vectors per component pair), as jk_atom_pair_lists builds them.
GroupPairLists jk_group_pair_lists(const ShellGroups& groups, AtomBasis* const* atom_basis, const double* centres,
                                   int32_t A, int32_t B, double threshold, int32_t derivatives = 0);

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
                                    int32_t derivatives, bool* temporary);
void jk_group_pair_cache_release(const GroupPairLists& lists, bool temporary);
void jk_group_pair_cache_close(GroupPairCache* cache);

// Most functions of one shell group of the direct loops.
constexpr int32_t kDirectGroupFunctions = 16;

// The quartets of jk_direct_atom_pair_quartets (the same screening, counts
// and factors, with the same quartet fields) with the shells grouped: the
// integrals of a group quartet come from one pass over its lists for the
// members whose quartets survive, and visit(quartet, block) gets each kept
// quartet (its list fields not set) with its plain integral block
// (a b | c d), d fastest, not scaled by the factor (the caller may change it:
// it is a copy, or the member's own part of the group block);
// derivatives 1: the twelve blocks of eri_four_centre_hermite_gradient one
// after another instead.
template <class Weight, class Visit>
void jk_direct_group_quartets(AtomBasis* const* atom_basis, const double* centres, const double* estimates,
                              const int32_t* sizes, const int32_t* first_shell, const int32_t* owners, int32_t own,
                              int64_t* blocks, int64_t* integrals, int32_t natoms, double pair_threshold,
                              double threshold, int32_t derivatives, Weight&& weight, Visit&& visit) {
  const int32_t nblocks = derivatives ? 12 : 1;
  // shells of one atom and l with the same primitives go through the
  // quartet kernel together (one block per group quartet, split per member)
  const ShellGroups groups = jk_shell_groups(atom_basis, natoms, kDirectGroupFunctions);
  const int64_t group_side = static_cast<int64_t>(groups.largest_functions) * groups.largest_functions;
  double* group_block = mem_take(2 * nblocks * group_side * group_side + 1);
  double* block = group_block + nblocks * group_side * group_side;
  // the surviving member quartets of one group quartet (member numbers in the two group pairs)
  std::vector<int32_t> kept_ab, kept_cd;
  GroupPairCache cache;
  jk_group_pair_cache_open(&cache, natoms);
  for (int32_t A = 0; A < natoms; ++A)
    for (int32_t B = 0; B <= A; ++B) {
      if (owners[jk_pair_index(A, B)] != own) continue;
      bool ab_temporary = false, cd_temporary = false;
      const GroupPairLists ab =
          jk_group_pair_cached(&cache, groups, atom_basis, centres, A, B, pair_threshold, derivatives, &ab_temporary);
      const int32_t ngA = groups.atom_first[A + 1] - groups.atom_first[A];
      for (int32_t C = 0; C <= A; ++C)
        for (int32_t D = 0; D <= (C < A ? C : B); ++D) {
          if (owners[jk_pair_index(C, D)] == -1) continue;
          const bool same = C == A && D == B;
          cd_temporary = false;
          const GroupPairLists cd =
              same ? ab : jk_group_pair_cached(&cache, groups, atom_basis, centres, C, D, pair_threshold, derivatives,
                                                &cd_temporary);
          const int32_t ngC = groups.atom_first[C + 1] - groups.atom_first[C];
          for (int32_t kab = 0; kab < ngA * ab.nb; ++kab) {
            const int32_t nab_prims = ab.counts[kab];
            if (nab_prims == 0) continue;
            const int32_t mab0 = ab.member_first[kab], mab1 = ab.member_first[kab + 1];
            const int32_t sa0 = first_shell[A] + ab.member_a[mab0], sb0 = first_shell[B] + ab.member_b[mab0];
            const int32_t size_a = sizes[sa0], size_b = sizes[sb0];
            const int32_t nab = size_a * size_b;
            for (int32_t kcd = 0; kcd < ngC * cd.nb; ++kcd) {
              const int32_t ncd_prims = cd.counts[kcd];
              if (ncd_prims == 0) continue;
              const int32_t mcd0 = cd.member_first[kcd], mcd1 = cd.member_first[kcd + 1];
              kept_ab.clear();
              kept_cd.clear();
              for (int32_t m = mab0; m < mab1; ++m) {
                if (ab.member_kept[m] == 0) continue;
                const int32_t sa = first_shell[A] + ab.member_a[m], sb = first_shell[B] + ab.member_b[m];
                const int64_t pab = jk_pair_index(sa, sb);
                const double q_ab = estimates[pab];
                for (int32_t n = mcd0; n < mcd1; ++n) {
                  if (cd.member_kept[n] == 0) continue;
                  const int32_t sc = first_shell[C] + cd.member_a[n], sd = first_shell[D] + cd.member_b[n];
                  const int64_t pcd = jk_pair_index(sc, sd);
                  if (same && pcd > pab) continue;
                  if (!(q_ab * estimates[pcd] * weight(sa, sb, sc, sd) > threshold)) continue;
                  kept_ab.push_back(m);
                  kept_cd.push_back(n);
                }
              }
              if (kept_ab.empty()) continue;
              int32_t lo_ab = mab1, hi_ab = mab0, lo_cd = mcd1, hi_cd = mcd0;
              for (size_t k = 0; k < kept_ab.size(); ++k) {
                lo_ab = std::min(lo_ab, kept_ab[k]);
                hi_ab = std::max(hi_ab, kept_ab[k]);
                lo_cd = std::min(lo_cd, kept_cd[k]);
                hi_cd = std::max(hi_cd, kept_cd[k]);
              }
              const int32_t sc0 = first_shell[C] + cd.member_a[mcd0], sd0 = first_shell[D] + cd.member_b[mcd0];
              const int32_t size_c = sizes[sc0], size_d = sizes[sd0];
              const int32_t ncd = size_c * size_d;
              const int32_t columns = (hi_cd - lo_cd + 1) * ncd;
              // (ab set | cd set) with the cd sets fastest
              const HermiteMemberRange cd_members{mcd1 - mcd0, ncd, lo_cd - mcd0, hi_cd - lo_cd + 1};
              const HermiteMemberRange ab_members{mab1 - mab0, nab, lo_ab - mab0, hi_ab - lo_ab + 1};
              if (derivatives)
                eri_four_centre_hermite_groups_gradient(group_block, cd.lists[kcd], ab.lists[kab], ncd_prims,
                                                        nab_prims, cd_members, ab_members, threshold);
              else
                eri_four_centre_hermite_groups(group_block, cd.lists[kcd], ab.lists[kab], ncd_prims, nab_prims,
                                               cd_members, ab_members, threshold);
              const int64_t group_count = static_cast<int64_t>(hi_ab - lo_ab + 1) * nab * columns;
              const int64_t count = static_cast<int64_t>(nab) * ncd;
              for (size_t k = 0; k < kept_ab.size(); ++k) {
                DirectQuartet q;
                q.A = A, q.B = B, q.C = C, q.D = D;
                q.sa = first_shell[A] + ab.member_a[kept_ab[k]];
                q.sb = first_shell[B] + ab.member_b[kept_ab[k]];
                q.sc = first_shell[C] + cd.member_a[kept_cd[k]];
                q.sd = first_shell[D] + cd.member_b[kept_cd[k]];
                q.size_a = size_a, q.size_b = size_b, q.size_c = size_c, q.size_d = size_d;
                q.list_ab = q.list_cd = nullptr;
                q.nab_prims = q.ncd_prims = 0;
                q.count = count;
                q.factor = 1.0;
                if (q.sa == q.sb) q.factor *= 0.5;
                if (q.sc == q.sd) q.factor *= 0.5;
                if (jk_pair_index(q.sc, q.sd) == jk_pair_index(q.sa, q.sb)) q.factor *= 0.5;
                *blocks += 1;
                *integrals += count;
                double* from = group_block + static_cast<int64_t>(kept_ab[k] - lo_ab) * nab * columns +
                                 static_cast<int64_t>(kept_cd[k] - lo_cd) * ncd;
                // one cd member taken (plain integrals): the member's block
                // lies in one piece in the group block, where only it reads
                if (nblocks == 1 && columns == ncd) {
                  visit(static_cast<const DirectQuartet&>(q), from);
                  continue;
                }
                // the member's rows, copied in line (most are a few values)
                for (int32_t b = 0; b < nblocks; ++b)
                  for (int32_t r = 0; r < nab; ++r) {
                    double* to = block + b * count + static_cast<int64_t>(r) * ncd;
                    const double* row = from + b * group_count + static_cast<int64_t>(r) * columns;
                    int32_t c = 0;
                    for (; c + 4 <= ncd; c += 4) __builtin_memcpy(to + c, row + c, 4 * sizeof(double));
                    for (; c < ncd; ++c) to[c] = row[c];
                  }
                visit(static_cast<const DirectQuartet&>(q), block);
              }
            }
          }
          if (!same) jk_group_pair_cache_release(cd, cd_temporary);
        }
      jk_group_pair_cache_release(ab, ab_temporary);
    }
  jk_group_pair_cache_close(&cache);
  mem_release(group_block);
}

}  // namespace kelvane
