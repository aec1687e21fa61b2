// Function-pair lists of atom pairs, shared by the stored-integral writer and
// the integral-direct builders, and what the direct Coulomb-exchange build and
// the direct gradient share: the density set-up with the balancing of the
// atom pairs over the nodes, the atom-pair loop over the screened shell
// quartets (each with its own screening weight and quartet work), and the
// gathering of the counts.
#pragma once

#include <cstdint>

#include "linalg/vector.h"
#include "runtime/msg_chunks.h"

namespace kelvane {

struct AtomBasis;
struct Basis;
struct PrimitivePair;

// Packed index of the pair (x, y), x >= y.
inline int64_t jk_pair_index(int64_t x, int64_t y) { return x * (x + 1) / 2 + y; }
// Packed index of a pair with the larger number first.
inline int64_t jk_ordered_pair(int64_t x, int64_t y) { return x >= y ? jk_pair_index(x, y) : jk_pair_index(y, x); }

// Function-pair lists of all shell pairs of the atoms (A, B), B the first
// centre, kept at the primitive-pair threshold: the list of shell a of A with
// shell b of B (local numbers) at entry a nB + b.
struct AtomPairLists {
  bool built() const { return table != nullptr; }
  PrimitivePair** table = nullptr;
  int32_t* counts = nullptr;
  int32_t nb = 0;
  const PrimitivePair* list(int32_t a, int32_t b) const { return table[static_cast<int64_t>(a) * nb + b]; }
  int32_t count(int32_t a, int32_t b) const { return counts[static_cast<int64_t>(a) * nb + b]; }
};

// Builds and fills the lists of the atoms (A, B) in the pool: derivatives 0
// the plain Hermite lists, 1 the lists with the first centre derivatives, 2
// those of the second-derivative form.
AtomPairLists jk_atom_pair_lists(AtomBasis* const* atom_basis, const double* centres, int32_t A, int32_t B,
                                 double threshold, int32_t derivatives);
// Gives the pool area of the lists (and all taken after it) back.
void jk_release_atom_pair_lists(const AtomPairLists& lists);

// The lists of the atom pairs of one direct pass, each built once and kept
// on the pool (above everything taken before the cache was opened) while the
// kept lists stay within half of the pool's free memory at opening; the
// lists asked for after that are built as temporaries that the caller
// releases, newest first, with jk_atom_pair_cache_release.
struct AtomPairListCache {
  AtomPairLists* kept = nullptr;  // packed over atom pairs (A >= B); a null table when not built
  int64_t reserve = 0;            // free pool bytes that the cache leaves alone
  bool full = false;
};
void jk_atom_pair_cache_open(AtomPairListCache* cache, int32_t natoms);

// What the caches of the direct passes share: the free pool bytes that a
// cache opened now leaves alone (half the free memory), and the lists of one
// atom pair from the cache slot `kept` (built with build() when the slot is
// empty; kept while the pool stays above the reserve, else a temporary).
int64_t jk_pair_cache_reserve();
bool jk_pair_cache_below(int64_t reserve);
template <class Lists, class Build>
Lists jk_pair_cache_lists(Lists& kept, int64_t reserve, bool* full, bool* temporary, Build&& build) {
  *temporary = false;
  if (kept.built()) return kept;
  const Lists lists = build();
  if (*full) {
    *temporary = true;
    return lists;
  }
  kept = lists;
  if (jk_pair_cache_below(reserve)) *full = true;
  return kept;
}

// The lists of (A, B), A >= B, as jk_atom_pair_lists builds them; *temporary
// is set when they were built outside the cache.
AtomPairLists jk_atom_pair_cached(AtomPairListCache* cache, AtomBasis* const* atom_basis, const double* centres,
                                  int32_t A, int32_t B, double threshold, int32_t derivatives, bool* temporary);
void jk_atom_pair_cache_release(const AtomPairLists& lists, bool temporary);
// Releases the cache and every kept list.
void jk_atom_pair_cache_close(AtomPairListCache* cache);

// The work arrays of a direct build over a basis, taken from the pool in this
// order: the owner of each atom pair, the estimates and the density norms
// (packed over shell pairs), the shell sizes and the shell-pair block offsets
// (filled).
// chunks: the atom pairs in chunks for work claimed at run time (see
// jk_balance_pair_blocks), filled when jk_direct_claims() holds, else
// chunks[0] = 0. reach (filled): per atom A, the leading elements of one
// shell-blocked set that hold every block of two shells of atoms 0 to A.
struct DirectWork {
  int32_t* owners;
  double* est;
  double* norms;
  int32_t* sizes;
  int32_t* offsets;
  int32_t* chunks;
  int64_t* reach;
};
DirectWork jk_direct_take_work(const Basis* basis);

// Whether the direct builds take their atom pairs by claiming chunks of them
// at run time (in the default arithmetic on more than one node) rather than
// by the static owner table: the nodes that are free first go on, and each
// chunk's results are added in exact sums, so that the result has the same
// bits on any number of nodes.
bool jk_direct_claims();

// The claimed chunks of one build: `values` (count doubles) take one
// chunk's contributions at a time, and `totals` (3 count doubles) the exact
// totals of this node's chunks (see exact_add). With `reach` (DirectWork's),
// the values are `sets` interleaved shell-blocked sets and the pairs of bra
// atoms up to A touch only the leading sets reach[A] of them: a chunk then
// clears and adds only those.
struct ClaimedChunks {
  const int32_t* chunks;
  double* values;
  int64_t count;
  double* totals;
  const int64_t* reach = nullptr;
  int64_t sets = 1;
};

// Stops the run naming the first value of a chunk outside the range.
[[noreturn]] void jk_direct_claims_out_of_range(const double* values, int64_t count);

// Collective: claims chunks until none is left; for each, calls pair(A, B)
// for its atom pairs with integrals (owners not -1) in packed order, adds
// the values to the totals and clears them again (the values are cleared
// once before the first chunk). Stops the run with a message when a value
// lies outside the range of the exact sums.
template <class Pair>
void jk_direct_claimed_pairs(const ClaimedChunks& c, const int32_t* owners, Pair&& pair) {
  const int32_t n = c.chunks[0];
  const int32_t* first = c.chunks + 1;
  const int32_t* order = first + n + 1;
  vec_fill(c.values, 0.0, c.count);
  msg_claims_open();
  for (int64_t k = msg_claim_next(); k < n; k = msg_claim_next()) {
    const int32_t chunk = order[k];
    int32_t A = 0, B = 0;
    while (jk_pair_index(A + 1, 0) <= first[chunk]) ++A;
    B = static_cast<int32_t>(first[chunk] - jk_pair_index(A, 0));
    int32_t top = A;  // the bra atom of the chunk's last pair, the largest
    for (int32_t p = first[chunk]; p < first[chunk + 1]; ++p) {
      if (owners[p] != -1) pair(A, B);
      top = A;
      if (++B > A) ++A, B = 0;
    }
    // the values beyond the leading ones stayed zero: adding them adds nothing
    const int64_t touched = c.reach != nullptr ? c.sets * c.reach[top] : c.count;
    if (!exact_add_leading(c.totals, c.count, c.values, touched)) jk_direct_claims_out_of_range(c.values, touched);
    vec_fill(c.values, 0.0, touched);
  }
  msg_claims_close();
}

// Collective. Reads the nd packed densities density_alpha (and, nd = 2,
// density_beta) (master, broadcast) into the nd interleaved shell-blocked sets
// of `densities` and their shell-pair norms into w.norms (packed: m doubles
// of scratch), reads the estimates record into w.est (master, broadcast),
// hands the atom pairs to the nodes (w.owners) and clears the per-node entries
// of blocks and integrals.
void jk_direct_prepare(const Basis* basis, const char* density_alpha, const char* density_beta,
                       const char* estimates, int32_t nd, const DirectWork& w, double* densities, double* packed,
                       int64_t* blocks, int64_t* integrals, double threshold);
// Collective. Puts this node's counts into entry nodes and sums blocks and
// integrals (nodes + 1 entries each) onto the master.
void jk_direct_gather_counts(int64_t* blocks, int64_t* integrals);

// One surviving shell quartet of the direct loop: shells sa >= sb of atoms
// (A, B) (the owned bra pair) and sc >= sd of atoms (C, D), their function
// counts, the primitive-pair lists (ab) and (cd) with their lengths, the
// number of integrals and the weight 1/2 per coincidence (sa = sb, sc = sd,
// (ab) = (cd)) that the unique quartet carries.
struct DirectQuartet {
  int32_t A, B, C, D;
  int32_t sa, sb, sc, sd;
  int32_t size_a, size_b, size_c, size_d;
  const PrimitivePair* list_ab;
  const PrimitivePair* list_cd;
  int32_t nab_prims, ncd_prims;
  int64_t count;
  double factor;
};

// The quartets of the atom pairs (A, B) owned by node `own` with every atom
// pair (C, D) <= (A, B) that has an owner, shell pairs (cd) <= (ab) within
// one atom pair; a quartet is kept when both primitive-pair lists survive
// and q_ab q_cd weight(sa, sb, sc, sd) > threshold (the estimates q packed
// over shell pairs). Each kept quartet adds 1 to *blocks, its integrals to
// *integrals, and goes to visit(quartet). The lists are built per atom pair
// at pair_threshold (derivatives as in jk_atom_pair_lists).
template <class Weight, class Visit>
void jk_direct_atom_pair_quartets(AtomBasis* const* atom_basis, const double* centres, const double* estimates,
                                  const int32_t* sizes, const int32_t* first_shell, const int32_t* owners,
                                  int32_t own, int64_t* blocks, int64_t* integrals, int32_t natoms,
                                  double pair_threshold, double threshold, int32_t derivatives, Weight&& weight,
                                  Visit&& visit) {
  DirectQuartet q;
  AtomPairListCache cache;
  jk_atom_pair_cache_open(&cache, natoms);
  for (int32_t A = 0; A < natoms; ++A)
    for (int32_t B = 0; B <= A; ++B) {
      if (owners[jk_pair_index(A, B)] != own) continue;
      bool ab_temporary = false, cd_temporary = false;
      const AtomPairLists ab =
          jk_atom_pair_cached(&cache, atom_basis, centres, A, B, pair_threshold, derivatives, &ab_temporary);
      for (int32_t C = 0; C <= A; ++C)
        for (int32_t D = 0; D <= (C < A ? C : B); ++D) {
          if (owners[jk_pair_index(C, D)] == -1) continue;
          const bool same = C == A && D == B;
          cd_temporary = false;
          const AtomPairLists cd =
              same ? ab
                   : jk_atom_pair_cached(&cache, atom_basis, centres, C, D, pair_threshold, derivatives,
                                         &cd_temporary);
          q.A = A, q.B = B, q.C = C, q.D = D;
          for (int32_t sa = first_shell[A]; sa < first_shell[A + 1]; ++sa)
            for (int32_t sb = first_shell[B]; sb < first_shell[B + 1] && sb <= sa; ++sb) {
              const int32_t nab_prims = ab.count(sa - first_shell[A], sb - first_shell[B]);
              if (nab_prims == 0) continue;
              const PrimitivePair* list_ab = ab.list(sa - first_shell[A], sb - first_shell[B]);
              const int64_t pab = jk_pair_index(sa, sb);
              const double q_ab = estimates[pab];
              const int32_t size_a = sizes[sa], size_b = sizes[sb];
              for (int32_t sc = first_shell[C]; sc < first_shell[C + 1]; ++sc)
                for (int32_t sd = first_shell[D]; sd < first_shell[D + 1] && sd <= sc; ++sd) {
                  const int64_t pcd = jk_pair_index(sc, sd);
                  if (same && pcd > pab) continue;
                  const int32_t ncd_prims = cd.count(sc - first_shell[C], sd - first_shell[D]);
                  if (ncd_prims == 0) continue;
                  if (!(q_ab * estimates[pcd] * weight(sa, sb, sc, sd) > threshold)) continue;
                  q.sa = sa, q.sb = sb, q.sc = sc, q.sd = sd;
                  q.size_a = size_a, q.size_b = size_b, q.size_c = sizes[sc], q.size_d = sizes[sd];
                  q.list_ab = list_ab;
                  q.list_cd = cd.list(sc - first_shell[C], sd - first_shell[D]);
                  q.nab_prims = nab_prims, q.ncd_prims = ncd_prims;
                  q.count = static_cast<int64_t>(size_a) * size_b * q.size_c * q.size_d;
                  q.factor = 1.0;
                  if (sa == sb) q.factor *= 0.5;
                  if (sc == sd) q.factor *= 0.5;
                  if (pcd == pab) q.factor *= 0.5;
                  *blocks += 1;
                  *integrals += q.count;
                  visit(static_cast<const DirectQuartet&>(q));
                }
            }
          if (!same) jk_atom_pair_cache_release(cd, cd_temporary);
        }
      jk_atom_pair_cache_release(ab, ab_temporary);
    }
  jk_atom_pair_cache_close(&cache);
}

}  // namespace kelvane
