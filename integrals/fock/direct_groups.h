// Shell groups of the integral-direct loop: the shells of one atom with the
// same angular momentum and the same primitives (cc-pVDZ's 1s and 2s of C, N,
// O) are handled as one generally contracted shell. The primitive-pair list
// of two groups holds every member shell pair's vectors side by side in each
// record, so the primitive work of a group quartet (pair data, Boys values,
// Hermite tables) is done once for all member quartets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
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
// eri_four_centre_hermite_groups; each list's record columns
// (eri_group_record_columns) at columns[k].
struct GroupPairLists {
  bool built() const { return base != nullptr; }
  PrimitivePair** lists = nullptr;
  int32_t* counts = nullptr;
  int32_t* member_first = nullptr;
  int32_t* member_a = nullptr;
  int32_t* member_b = nullptr;
  int32_t* member_kept = nullptr;
  double** columns = nullptr;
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
// With two sets, each atom pair has a place for the lists of each (built
// at two pair thresholds).
struct GroupPairCache {
  GroupPairLists* kept = nullptr;
  int64_t pairs = 0;
  int64_t reserve = 0;
  bool full = false;
};
void jk_group_pair_cache_open(GroupPairCache* cache, int32_t natoms, int32_t sets = 1);
GroupPairLists jk_group_pair_cached(GroupPairCache* cache, const ShellGroups& groups, AtomBasis* const* atom_basis,
                                    const double* centres, int32_t A, int32_t B, double threshold,
                                    int32_t derivatives, bool* temporary, int32_t set = 0);
void jk_group_pair_cache_release(const GroupPairLists& lists, bool temporary);
void jk_group_pair_cache_close(GroupPairCache* cache);

// The blocks of the group quartets of the Coulomb and exchange builds kept
// from one build to the next: an SCF recomputes the same blocks in every
// build. Every group quartet's block is kept while there is room: those
// that go through eri_four_centre_hermite_groups with all of their members,
// those of one member on either side as the class batches give them. The
// blocks hold for one basis on one geometry at one record-pair threshold,
// from lists built at list_threshold (the smallest pair threshold that the
// builds asked for since the blocks were first kept: the lists are never
// shorter than a build asks for); a block is the same bits whether it is
// kept or computed again. They are kept only in a record that the caller
// lends (jk_group_block_cache_lend), of a store held in memory, so that they
// take the room the job was given: the caches share it, each keeping what
// comes while room is left; once it runs out they still give what they
// hold, and the blocks they do not hold are computed as without a cache.
// Nothing lent: no cache, the builds as they were.
// The most doubles a lending can address (32-bit places).
constexpr int64_t kGroupBlockCacheDoubles = int64_t{1} << 32;
// The kept blocks of one bra atom pair: for each, its key (high 32 bits)
// and its place in the lent record in doubles (low 32 bits), ascending by
// key (the order in which the walk meets the group quartets) up to
// `sorted`; blocks kept during a walk follow unsorted until the walk
// leaves the bra atom pair (jk_group_block_cursor_close).
struct GroupPairBlocks {
  std::vector<uint64_t> entries;
};
struct GroupBlockCache {
  std::vector<double> identity;  // natoms, threshold, the centres and the atoms' bases
  std::vector<GroupPairBlocks> pairs;  // per bra atom pair (packed)
  int64_t doubles = 0;           // values kept
  double list_threshold = 0.0;   // the pair threshold the lists of the kept blocks were built at
  int64_t last_call = 0;         // when the cache was last asked for
  int32_t natoms = 0, group_pairs = 0;  // for the keys: the most group pairs of an atom pair
};
// Lends the blocks the record `record` (already allocated, `bytes` long,
// in a store held in memory) until jk_group_block_cache_release; false
// (nothing lent) where the store does not hold it in memory.
bool jk_group_block_cache_lend(const char* record, int64_t bytes);
// The cache of this thread for the blocks of atom_basis on `centres` at
// the record-pair threshold `threshold` (a thread keeps two, for two
// thresholds: an SCF's builds from the change after its refresh screen more
// finely than its whole builds; a third threshold or another basis or
// geometry empties both and takes the one used least recently), emptied
// (with the other) first when its blocks come from lists built at a pair
// threshold above pair_threshold (its list_threshold then
// pair_threshold). Null where no record is lent or the group quartets
// cannot be numbered in 32 bits.
GroupBlockCache* jk_group_block_cache(const ShellGroups& groups, AtomBasis* const* atom_basis, const double* centres,
                                      int32_t natoms, double threshold, double pair_threshold);
// Whether the lent record has room left for further blocks (once a block
// did not fit, none is kept until the caches are emptied).
bool jk_group_block_room();
// Whether the builds that keep blocks compute every member of a group
// quartet, kept or not (the default arithmetic): the grouped kernel's
// values of a member depend on which other members it computes beside it,
// so that the builds then give the same bits whatever the room.
bool jk_group_block_whole_members();
// Empties this thread's caches (the record stays lent).
void jk_group_block_cache_empty();
// Empties this thread's caches and ends the lending (the caller then frees
// the record).
void jk_group_block_cache_release();
// The values this thread's caches hold.
int64_t jk_group_block_cache_values();
// The key of group quartet (kab | kcd) of the ket atom pair (C, D) within
// its bra atom pair: ascending in the order of the walk.
inline uint64_t jk_group_block_key(const GroupBlockCache& c, int32_t C, int32_t D, int32_t kab, int32_t kcd) {
  const uint64_t n = static_cast<uint64_t>(c.natoms), g = static_cast<uint64_t>(c.group_pairs);
  return ((static_cast<uint64_t>(C) * n + D) * g + kab) * g + kcd;
}
// No key: a queued quartet whose block is not to be kept.
constexpr uint64_t kNoGroupBlockKey = ~uint64_t{0};
// The walk's place in the kept blocks of one bra atom pair: the keys
// asked for ascend, so that each one is looked for from the last on among
// those kept before the walk came to the pair.
struct GroupBlockCursor {
  GroupPairBlocks* pair;
  const double* base;  // where the lent record's blocks start
  size_t next, sorted;
};
GroupBlockCursor jk_group_block_cursor(GroupBlockCache* c, int32_t A, int32_t B);
// The kept block of `key` (above the keys asked for before), or null.
inline const double* jk_group_block_find(GroupBlockCursor* cursor, uint64_t key) {
  const uint64_t* entries = cursor->pair->entries.data();
  size_t k = cursor->next;
  const size_t end = cursor->sorted;
  while (k < end && (entries[k] >> 32) < key) ++k;
  cursor->next = k;
  return k < end && (entries[k] >> 32) == key ? cursor->base + (entries[k] & 0xffffffffu) : nullptr;
}
// Keeps the `count` values of `block` under `key` (looked for in this
// walk, not found); returns the kept copy, or null when there is no room.
const double* jk_group_block_keep(GroupBlockCache* c, GroupBlockCursor* cursor, uint64_t key, const double* block,
                                  int64_t count);
// Puts the blocks kept in this walk of the cursor's bra atom pair among
// the others (in key order).
void jk_group_block_cursor_close(GroupBlockCursor* cursor);

// Most functions of one shell group of the direct loops.
constexpr int32_t kDirectGroupFunctions = 16;

// The density norms of the shell pairs that a quartet (a b | c d) meets,
// for the screening weights of the grouped loop: (ab), (cd) and the four
// pairs across.
struct QuartetNorms {
  double ab, cd, ac, ad, bc, bd;
};

// Screening weight of a quartet for the exchange matrices: the norms of the
// four density blocks the fold reads.
struct ExchangeWeight {
  const double* norms;
  double operator()(int32_t sa, int32_t sb, int32_t sc, int32_t sd) const {
    return norms[jk_ordered_pair(sb, sd)] + norms[jk_ordered_pair(sb, sc)] + norms[jk_ordered_pair(sa, sd)] +
           norms[jk_ordered_pair(sa, sc)];
  }
  double operator()(const QuartetNorms& n) const { return n.bd + n.bc + n.ad + n.ac; }
};

// Screening weight of a quartet for the exchange derivatives: the products
// of the norms of the two density blocks each exchange term pairs.
struct ExchangeProductWeight {
  const double* norms;
  double operator()(int32_t sa, int32_t sb, int32_t sc, int32_t sd) const {
    return norms[jk_ordered_pair(sb, sd)] * norms[jk_ordered_pair(sa, sc)] +
           norms[jk_ordered_pair(sb, sc)] * norms[jk_ordered_pair(sa, sd)];
  }
  double operator()(const QuartetNorms& n) const { return n.bd * n.ac + n.bc * n.ad; }
};

// Screening weight of a quartet for a hybrid's Coulomb and exchange
// matrices: the norms of the density blocks J meets, (a b) and (c d), plus
// `exchange` (the exact-exchange fraction) times those of the four the
// exchange fold reads.
struct HybridWeight {
  double exchange;
  double operator()(const QuartetNorms& n) const { return (n.ab + n.cd) + exchange * ((n.bd + n.bc) + (n.ad + n.ac)); }
};

// A member shell pair (x, y) of an atom pair's group-pair lists as the
// screening reads it: its estimate q, density norm, packed pair index, its
// shells (local numbers) and whether its own list keeps a record.
struct GroupMember {
  double q, norm;
  int64_t pair;
  int32_t x, y;
  bool kept;
};

// The scratch of the grouped loop over the atom pairs: the members of the
// bra and the ket atom pair; the norms of the shells of A and B with those
// of C (ac, bc) and of D (ad, bd), `row` (the most shells of an atom) to a
// row; and the member numbers of the surviving member quartets of one group
// quartet (every member quartet tested is written there, the next one over
// it unless it survives).
struct GroupLoopScratch {
  GroupMember *bra, *ket;
  double *ac, *bc, *ad, *bd;
  int32_t *kept_ab, *kept_cd;
  int32_t row;
};
// Taken from the pool (released with it): room for every atom pair of
// atom_basis and every member quartet of a group quartet of `groups`.
GroupLoopScratch jk_group_loop_scratch(const ShellGroups& groups, AtomBasis* const* atom_basis, int32_t natoms);
// The nmembers members of `lists` (atoms with first shells first_a and
// first_b) with their estimates and norms.
void jk_group_members(const GroupPairLists& lists, int32_t nmembers, int32_t first_a, int32_t first_b,
                      const double* estimates, const double* norms, GroupMember* out);
// The norms of shells first_x .. first_x + nx - 1 with first_y .. first_y +
// ny - 1 (any order), ny to a row of `row`.
void jk_shell_norm_rows(const double* norms, int32_t first_x, int32_t nx, int32_t first_y, int32_t ny, int32_t row,
                        double* out);

// The bra member's part of the screen of the member quartets (below): its
// estimate, norm, the last ket pair it meets and its rows of the norms
// across.
struct JkScreenBra {
  double q, norm;
  int64_t last_pair;
  const double *ac, *ad, *bc, *bd;
};
[[gnu::always_inline]] inline JkScreenBra jk_screen_bra(const GroupLoopScratch& w, const GroupMember& u, bool same) {
  return {u.q, u.norm, same ? u.pair : INT64_MAX, w.ac + u.x * w.row, w.ad + u.x * w.row, w.bc + u.y * w.row,
          w.bd + u.y * w.row};
}
// Whether the member quartet of bra member `u` (jk_screen_bra, u kept) and
// ket member v survives the screen.
template <class Weight>
[[gnu::always_inline]] inline int32_t jk_screen_one(const JkScreenBra& u, const GroupMember& v, double threshold,
                                                    Weight& weight) {
  const int32_t c = v.x, d = v.y;
  const bool live = v.kept & (v.pair <= u.last_pair);
  const bool keep = u.q * v.q * weight(QuartetNorms{u.norm, v.norm, u.ac[c], u.ad[d], u.bc[c], u.bd[d]}) > threshold;
  return live & keep;
}

// The member quartets of one group quartet that the screen keeps: the bra
// members mab0 .. mab1 - 1 of w.bra with the ket members mcd0 .. mcd1 - 1 of
// `ket` (with `same`, ket pairs above the bra pair left out), kept when
// q_ab q_cd weight(norms) > threshold. Their member numbers go to
// w.kept_ab and w.kept_cd, bra members ascending; returns how many. Every
// member quartet is tested without a branch (most of the outcomes are hard
// to foretell) and written, the next one over it unless it survives. Out
// of line: inside the walk's loops its count and pointers go to the stack.
template <class Weight>
[[gnu::noinline]] int32_t jk_group_quartet_screen(const GroupLoopScratch& w, const GroupMember* ket, int32_t mab0,
                                                  int32_t mab1, int32_t mcd0, int32_t mcd1, bool same,
                                                  double threshold, Weight& weight) {
  int32_t* const kept_ab = w.kept_ab;
  int32_t* const kept_cd = w.kept_cd;
  int32_t kept = 0;
  for (int32_t m = mab0; m < mab1; ++m) {
    const GroupMember& u = w.bra[m];
    if (!u.kept) continue;
    const JkScreenBra one = jk_screen_bra(w, u, same);
    for (int32_t n = mcd0; n < mcd1; ++n) {
      kept_ab[kept] = m;
      kept_cd[kept] = n;
      kept += jk_screen_one(one, ket[n], threshold, weight);
    }
  }
  return kept;
}

// The group quartets of one member on either side that wait for their
// batch (eri_four_centre_hermite_batch): each with its quartet fields, its
// lists and its block (nab ncd values, (ab | cd) with cd fastest) in
// `values`, and its class (the orders of its two lists and its sizes),
// numbered as the classes first arrive. A quartet whose block was kept
// takes its place and room as the others do (so that the queue runs and
// visits in the same order) but is not computed.
constexpr int32_t kGroupQueueQuartets = 1024;
constexpr int64_t kGroupQueueValues = 65536;
constexpr int64_t kGroupQueueBlock = 256;  // the largest block a queue takes
constexpr int32_t kGroupQueueClasses = 64;
constexpr int32_t kGroupQueueSlots = 128;  // of the class numbers by key
struct GroupQuartetQueue {
  DirectQuartet* quartets;
  HermiteBatchQuartet* batch;
  int32_t* class_of;
  int32_t* order;  // the quartets class by class (jk_group_queue_sort), each class in arrival order
  uint64_t* keys;  // the key under which each quartet's block is kept (kNoGroupBlockKey: none)
  const double** kept;  // each quartet's kept block, null where it is computed
  double* values;
  int64_t* slot_keys;    // kGroupQueueSlots keys (-1 free) and their class numbers
  int32_t* slot_class;
  int32_t* class_first;  // kGroupQueueClasses + 1: the counts, then where each class starts in order
  int32_t* run_first;    // the same of the quartets computed
  int32_t count = 0, classes = 0;
  int64_t used = 0;
  double threshold = 0.0;  // the record-pair screen of the passes
};
// Taken from the pool (released with it).
GroupQuartetQueue jk_group_queue_take(double threshold);
// Whether the walk batches the quartets of one member on either side:
// the default arithmetic with plain integrals.
bool jk_group_queue_wanted(int32_t derivatives);
// Appends quartet q (its block of q.count <= kGroupQueueBlock values) with
// the lists of the group quartet (the bra the cd list, the ket the ab list,
// as the walk's passes take them); false when the queue is full (nothing
// appended); block_key, the key under which its block is to be kept;
// kept_block, its block kept earlier (not computed then).
bool jk_group_queue_add(GroupQuartetQueue* queue, const DirectQuartet& q, const PrimitivePair* cd, int32_t ncd_prims,
                        const double* cd_columns, const PrimitivePair* ab, int32_t nab_prims,
                        const double* ab_columns, uint64_t block_key = kNoGroupBlockKey,
                        const double* kept_block = nullptr);
// Lists the queued quartets class by class in order (class c at
// class_first[c] .. class_first[c + 1] - 1).
void jk_group_queue_sort(GroupQuartetQueue* queue);
// The blocks of the quartets of class c that are not kept (after
// jk_group_queue_sort).
void jk_group_queue_run_class(GroupQuartetQueue* queue, int32_t c);
// Empties the queue.
void jk_group_queue_clear(GroupQuartetQueue* queue);

// A quartet of the atoms A B C D and these block sizes, its shells and
// factor still to come (jk_group_member_quartet).
inline DirectQuartet jk_group_quartet_head(int32_t A, int32_t B, int32_t C, int32_t D, int32_t size_a,
                                           int32_t size_b, int32_t size_c, int32_t size_d, int64_t count) {
  DirectQuartet q;
  q.A = A, q.B = B, q.C = C, q.D = D;
  q.size_a = size_a, q.size_b = size_b, q.size_c = size_c, q.size_d = size_d;
  q.list_ab = q.list_cd = nullptr;
  q.nab_prims = q.ncd_prims = 0;
  q.count = count;
  return q;
}

// The shells of member quartet (u | v), the atoms' first shells fA .. fD,
// and its factor: a half for each pair of one shell and for a bra pair that
// is the ket pair.
inline void jk_group_member_quartet(DirectQuartet* q, const GroupMember& u, const GroupMember& v, int32_t fA,
                                    int32_t fB, int32_t fC, int32_t fD) {
  q->sa = fA + u.x;
  q->sb = fB + u.y;
  q->sc = fC + v.x;
  q->sd = fD + v.y;
  q->factor = 1.0;
  if (q->sa == q->sb) q->factor *= 0.5;
  if (q->sc == q->sd) q->factor *= 0.5;
  if (v.pair == u.pair) q->factor *= 0.5;
}

// Fetches the first line the pass of the group quartet after (kab, kcd)
// reads: the column of the smallest member prefactors of its outer list
// (the list of fewer records, the bra (cd) on a tie), as the grouped passes
// lay them out (eri_group_record_columns). The next pass is taken as the
// next group quartet with records in both lists, whether or not its screen
// keeps any member quartet.
inline void jk_group_next_pass_prefetch(const GroupPairLists& ab, const GroupPairLists& cd, int32_t kab,
                                        int32_t kcd, int32_t nkab, int32_t nkcd) {
  // the first group from k on with records (n when none)
  const auto with_records = [](const GroupPairLists& l, int32_t k, int32_t n) {
    while (k < n && l.counts[k] == 0) ++k;
    return k;
  };
  int32_t next_ab = kab, next_cd = with_records(cd, kcd + 1, nkcd);
  if (next_cd == nkcd) {
    next_ab = with_records(ab, kab + 1, nkab);
    if (next_ab == nkab) return;
    next_cd = with_records(cd, 0, nkcd);
    if (next_cd == nkcd) return;
  }
  const int32_t nab = ab.counts[next_ab], ncd = cd.counts[next_cd];
  const bool ab_outer = nab < ncd;
  const double* columns = ab_outer ? ab.columns[next_ab] : cd.columns[next_cd];
  if (columns != nullptr) __builtin_prefetch(columns + 5 * eri_record_column_stride(ab_outer ? nab : ncd));
}

// The quartets of jk_direct_atom_pair_quartets (the same screening, counts
// and factors, with the same quartet fields) with the shells grouped: a
// quartet is kept when q_ab q_cd weight(norms) > threshold, with the
// QuartetNorms of its shell pairs taken from `norms` (packed over shell
// pairs). The integrals of a group quartet come from one pass over its lists
// for the members whose quartets survive, and visit gets each kept quartet
// (its list fields not set) with its plain integral block (a b | c d), d
// fastest, not scaled by the factor: a visit that takes (quartet, block,
// row) (plain integrals only) gets the member's own part of the group block
// in place, its (a b) rows `row` doubles apart; any other visit(quartet,
// block) gets the rows one after another (a copy, or the block in place when
// the rows are contiguous). Either may change the values it is given.
// derivatives 1: the twelve blocks of eri_four_centre_hermite_gradient one
// after another instead. batched (plain integrals in the default
// arithmetic): the group quartets of one member on either side go to the
// class batches of a GroupQuartetQueue and are visited when it runs (with
// the same blocks, bit for bit, within the same bra atom pair, in another
// order).
// The same over the bra atom pairs that walk hands out: walk(pair) calls
// pair(A, B) for each of them (atom pairs of owner -1 never). The pairs
// owned by node `own` in packed order are the walk of
// jk_direct_group_quartets.
// keep_blocks (plain integrals, a visit that takes (quartet, block, row)
// with the block read only): the blocks of the group quartets are read
// from this thread's cache for the groups and `threshold`
// (jk_group_block_cache) where an earlier build kept them; while the lent
// record has room, the others are computed from lists built at the cache's
// list_threshold and kept; once it has none, as without a cache (from lists
// at pair_threshold). Nothing kept where no record is lent. The grouped
// kernel computes every member of a group quartet, whether its block is
// kept, read or neither, lent or not (jk_group_block_whole_members).
template <class Walk, class Weight, class Visit>
void jk_direct_group_quartets_walk(Walk&& walk, AtomBasis* const* atom_basis, const double* centres,
                                   const double* estimates, const double* norms, const int32_t* sizes,
                                   const int32_t* first_shell, const int32_t* owners, int64_t* blocks,
                                   int64_t* integrals, int32_t natoms, double pair_threshold, double threshold,
                                   int32_t derivatives, Weight&& weight, Visit&& visit, bool batched = false,
                                   bool keep_blocks = false) {
  constexpr bool kRows = std::is_invocable_v<Visit&, const DirectQuartet&, double*, int64_t>;
  constexpr bool kReadOnly = std::is_invocable_v<Visit&, const DirectQuartet&, const double*, int64_t>;
  const int32_t nblocks = derivatives ? 12 : 1;
  // shells of one atom and l with the same primitives go through the
  // quartet kernel together (one block per group quartet, split per member)
  const ShellGroups groups = jk_shell_groups(atom_basis, natoms, kDirectGroupFunctions);
  GroupBlockCache* const kept_blocks =
      kRows && kReadOnly && derivatives == 0 && keep_blocks
          ? jk_group_block_cache(groups, atom_basis, centres, natoms, threshold, pair_threshold)
          : nullptr;
  const int64_t group_side = static_cast<int64_t>(groups.largest_functions) * groups.largest_functions;
  double* group_block = mem_take(2 * nblocks * group_side * group_side + 1);
  double* block = group_block + nblocks * group_side * group_side;
  const GroupLoopScratch w = jk_group_loop_scratch(groups, atom_basis, natoms);
  // the quartets of one member on either side go to the batches; the
  // queue runs when full and before the lists its quartets read go away
  // (taken before the list cache measures the memory left to it)
  const bool queued = batched && jk_group_queue_wanted(derivatives);
  const bool whole_members = kRows && kReadOnly && derivatives == 0 && keep_blocks && jk_group_block_whole_members();
  GroupQuartetQueue queue = queued ? jk_group_queue_take(threshold) : GroupQuartetQueue{};
  // the blocks to be kept take lists of their own where the cache's pair
  // threshold is not this build's
  const double kept_threshold =
      kept_blocks != nullptr && jk_group_block_room() ? kept_blocks->list_threshold : pair_threshold;
  const bool two_lists = kept_threshold != pair_threshold;
  GroupPairCache cache;
  jk_group_pair_cache_open(&cache, natoms, two_lists ? 2 : 1);
  // the kept blocks of the bra atom pair
  GroupBlockCursor cursor{};
  const auto run_queue = [&] {
    if (queue.count == 0) return;
    jk_group_queue_sort(&queue);
    // each class visited straight after its batch, while its blocks are at hand
    for (int32_t c = 0; c < queue.classes; ++c) {
      jk_group_queue_run_class(&queue, c);
      for (int32_t k = queue.class_first[c]; k < queue.class_first[c + 1]; ++k) {
        const int32_t at = queue.order[k];
        const DirectQuartet& q = queue.quartets[at];
        if (queue.kept[at] != nullptr) {
          if constexpr (kRows && kReadOnly) visit(q, queue.kept[at], static_cast<int64_t>(q.size_c) * q.size_d);
          continue;
        }
        double* values = queue.batch[at].out;
        if (queue.keys[at] != kNoGroupBlockKey)
          jk_group_block_keep(kept_blocks, &cursor, queue.keys[at], values, q.count);
        if constexpr (kRows)
          visit(q, values, static_cast<int64_t>(q.size_c) * q.size_d);
        else
          visit(q, values);
      }
    }
    jk_group_queue_clear(&queue);
  };
  walk([&](int32_t A, int32_t B) {
      bool ab_temporary = false, cd_temporary = false;
      const GroupPairLists ab =
          jk_group_pair_cached(&cache, groups, atom_basis, centres, A, B, pair_threshold, derivatives, &ab_temporary);
      bool abk_temporary = false, cdk_temporary = false;
      if (kept_blocks != nullptr) cursor = jk_group_block_cursor(kept_blocks, A, B);
      const GroupPairLists abk = two_lists ? jk_group_pair_cached(&cache, groups, atom_basis, centres, A, B,
                                                                  kept_threshold, derivatives, &abk_temporary, 1)
                                           : ab;
      const int32_t ngA = groups.atom_first[A + 1] - groups.atom_first[A];
      const int32_t fA = first_shell[A], fB = first_shell[B];
      const int32_t nshA = first_shell[A + 1] - fA, nshB = first_shell[B + 1] - fB;
      jk_group_members(ab, ab.member_first[ngA * ab.nb], fA, fB, estimates, norms, w.bra);
      for (int32_t C = 0; C <= A; ++C) {
        const int32_t fC = first_shell[C], nshC = first_shell[C + 1] - fC;
        const int32_t ngC = groups.atom_first[C + 1] - groups.atom_first[C];
        jk_shell_norm_rows(norms, fA, nshA, fC, nshC, w.row, w.ac);
        jk_shell_norm_rows(norms, fB, nshB, fC, nshC, w.row, w.bc);
        for (int32_t D = 0; D <= (C < A ? C : B); ++D) {
          if (owners[jk_pair_index(C, D)] == -1) continue;
          const bool same = C == A && D == B;
          const int32_t fD = first_shell[D], nshD = first_shell[D + 1] - fD;
          cd_temporary = false;
          const GroupPairLists cd =
              same ? ab : jk_group_pair_cached(&cache, groups, atom_basis, centres, C, D, pair_threshold, derivatives,
                                                &cd_temporary);
          cdk_temporary = false;
          const GroupPairLists cdk = same || !two_lists ? (same ? abk : cd)
                                                        : jk_group_pair_cached(&cache, groups, atom_basis, centres, C,
                                                                               D, kept_threshold, derivatives,
                                                                               &cdk_temporary, 1);
          const GroupMember* ket = same ? w.bra : w.ket;
          if (!same) jk_group_members(cd, cd.member_first[ngC * cd.nb], fC, fD, estimates, norms, w.ket);
          jk_shell_norm_rows(norms, fA, nshA, fD, nshD, w.row, w.ad);
          jk_shell_norm_rows(norms, fB, nshB, fD, nshD, w.row, w.bd);
          for (int32_t kab = 0; kab < ngA * ab.nb; ++kab) {
            const int32_t nab_prims = ab.counts[kab];
            if (nab_prims == 0) continue;
            const int32_t mab0 = ab.member_first[kab], mab1 = ab.member_first[kab + 1];
            const int32_t size_a = sizes[fA + ab.member_a[mab0]], size_b = sizes[fB + ab.member_b[mab0]];
            const int32_t nab = size_a * size_b;
            // a bra group of one member: its part of the screen taken once
            // for all ket groups (the same test as jk_group_quartet_screen)
            const bool bra_one = mab1 - mab0 == 1;
            const GroupMember& u = w.bra[mab0];
            if (bra_one && !u.kept) continue;
            const JkScreenBra one = jk_screen_bra(w, u, same);
            for (int32_t kcd = 0; kcd < ngC * cd.nb; ++kcd) {
              const int32_t ncd_prims = cd.counts[kcd];
              if (ncd_prims == 0) continue;
              const int32_t mcd0 = cd.member_first[kcd], mcd1 = cd.member_first[kcd + 1];
              // the surviving member quartets, bra members ascending
              int32_t kept;
              if (bra_one && mcd1 - mcd0 == 1) {
                w.kept_ab[0] = mab0;
                w.kept_cd[0] = mcd0;
                kept = jk_screen_one(one, ket[mcd0], threshold, weight);
              } else {
                kept = jk_group_quartet_screen(w, ket, mab0, mab1, mcd0, mcd1, same, threshold, weight);
              }
              if (kept == 0) continue;
              // the block of the group quartet kept by an earlier build
              const uint64_t key = kept_blocks != nullptr ? jk_group_block_key(*kept_blocks, C, D, kab, kcd) : 0;
              const double* values = kept_blocks != nullptr ? jk_group_block_find(&cursor, key) : nullptr;
              // else, while there is room, computed to be kept
              const bool keep = values == nullptr && kept_blocks != nullptr && jk_group_block_room();
              if (queued && mab1 - mab0 == 1 && mcd1 - mcd0 == 1) {
                const int32_t size_c = sizes[fC + cd.member_a[mcd0]], size_d = sizes[fD + cd.member_b[mcd0]];
                const int64_t count = static_cast<int64_t>(nab) * size_c * size_d;
                if (count <= kGroupQueueBlock) {
                  DirectQuartet q = jk_group_quartet_head(A, B, C, D, size_a, size_b, size_c, size_d, count);
                  jk_group_member_quartet(&q, w.bra[mab0], ket[mcd0], fA, fB, fC, fD);
                  *blocks += 1;
                  *integrals += count;
                  // (a kept block waits in the queue too: the visits keep their order)
                  const GroupPairLists& ab_lists = keep ? abk : ab;
                  const GroupPairLists& cd_lists = keep ? cdk : cd;
                  const auto add = [&] {
                    return jk_group_queue_add(&queue, q, cd_lists.lists[kcd], cd_lists.counts[kcd],
                                              cd_lists.columns[kcd], ab_lists.lists[kab], ab_lists.counts[kab],
                                              ab_lists.columns[kab], keep ? key : kNoGroupBlockKey, values);
                  };
                  if (!add()) {
                    run_queue();
                    add();
                  }
                  continue;
                }
              }
              int32_t lo_cd = mcd1, hi_cd = mcd0, lo_ab = w.kept_ab[0], hi_ab = w.kept_ab[kept - 1];
              for (int32_t k = 0; k < kept; ++k) {
                lo_cd = std::min(lo_cd, w.kept_cd[k]);
                hi_cd = std::max(hi_cd, w.kept_cd[k]);
              }
              // every member (a block computed now, one kept earlier and one
              // computed once the room ran out are then the same bits)
              if (whole_members) lo_ab = mab0, hi_ab = mab1 - 1, lo_cd = mcd0, hi_cd = mcd1 - 1;
              const int32_t size_c = sizes[fC + cd.member_a[mcd0]], size_d = sizes[fD + cd.member_b[mcd0]];
              const int32_t ncd = size_c * size_d;
              const int32_t columns = (hi_cd - lo_cd + 1) * ncd;
              const int64_t group_values = static_cast<int64_t>(hi_ab - lo_ab + 1) * nab * columns;
              if (values == nullptr) {
                // the next pass's first read (the smallest member prefactors of
                // its outer list) is fetched while this one runs
                jk_group_next_pass_prefetch(ab, cd, kab, kcd, ngA * ab.nb, ngC * cd.nb);
                // blocks to be kept: from the lists of the cache's pair threshold
                const GroupPairLists& ab_lists = keep ? abk : ab;
                const GroupPairLists& cd_lists = keep ? cdk : cd;
                // (ab set | cd set) with the cd sets fastest
                const HermiteMemberRange cd_members{mcd1 - mcd0, ncd, lo_cd - mcd0, hi_cd - lo_cd + 1,
                                                    cd_lists.columns[kcd]};
                const HermiteMemberRange ab_members{mab1 - mab0, nab, lo_ab - mab0, hi_ab - lo_ab + 1,
                                                    ab_lists.columns[kab]};
                if (derivatives)
                  eri_four_centre_hermite_groups_gradient(group_block, cd_lists.lists[kcd], ab_lists.lists[kab],
                                                          cd_lists.counts[kcd], ab_lists.counts[kab], cd_members,
                                                          ab_members, threshold);
                else
                  eri_four_centre_hermite_groups(group_block, cd_lists.lists[kcd], ab_lists.lists[kab],
                                                 cd_lists.counts[kcd], ab_lists.counts[kab], cd_members, ab_members,
                                                 threshold);
                if (keep) values = jk_group_block_keep(kept_blocks, &cursor, key, group_block, group_values);
              }
              const int64_t count = static_cast<int64_t>(nab) * ncd;
              *blocks += kept;
              *integrals += kept * count;
              DirectQuartet q = jk_group_quartet_head(A, B, C, D, size_a, size_b, size_c, size_d, count);
              for (int32_t k = 0; k < kept; ++k) {
                const int32_t m = w.kept_ab[k], n = w.kept_cd[k];
                jk_group_member_quartet(&q, w.bra[m], ket[n], fA, fB, fC, fD);
                double* from = group_block + static_cast<int64_t>(m - lo_ab) * nab * columns +
                               static_cast<int64_t>(n - lo_cd) * ncd;
                if constexpr (kRows) {
                  if (values != nullptr) {
                    const double* kept_from = values + static_cast<int64_t>(m - lo_ab) * nab * columns +
                                              static_cast<int64_t>(n - lo_cd) * ncd;
                    if constexpr (kReadOnly)
                      visit(static_cast<const DirectQuartet&>(q), kept_from, static_cast<int64_t>(columns));
                    continue;
                  }
                  visit(static_cast<const DirectQuartet&>(q), from, static_cast<int64_t>(columns));
                } else {
                  // one cd member taken (plain integrals): the member's block
                  // lies in one piece in the group block, where only it reads
                  if (nblocks == 1 && columns == ncd) {
                    visit(static_cast<const DirectQuartet&>(q), from);
                    continue;
                  }
                  // the member's rows, copied in line (most are a few values)
                  const int64_t group_count = static_cast<int64_t>(hi_ab - lo_ab + 1) * nab * columns;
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
          }
          // (the lists taken last released first)
          if (!same && (cd_temporary || cdk_temporary)) run_queue();
          if (!same && two_lists) jk_group_pair_cache_release(cdk, cdk_temporary);
          if (!same) jk_group_pair_cache_release(cd, cd_temporary);
        }
      }
      run_queue();
      if (kept_blocks != nullptr) jk_group_block_cursor_close(&cursor);
      if (two_lists) jk_group_pair_cache_release(abk, abk_temporary);
      jk_group_pair_cache_release(ab, ab_temporary);
  });
  jk_group_pair_cache_close(&cache);
  mem_release(group_block);
}

template <class Weight, class Visit>
void jk_direct_group_quartets(AtomBasis* const* atom_basis, const double* centres, const double* estimates,
                              const double* norms, const int32_t* sizes, const int32_t* first_shell,
                              const int32_t* owners, int32_t own, int64_t* blocks, int64_t* integrals,
                              int32_t natoms, double pair_threshold, double threshold, int32_t derivatives,
                              Weight&& weight, Visit&& visit, bool batched = false,
                              bool keep_blocks = false) {
  const auto owned = [&](auto&& pair) {
    for (int32_t A = 0; A < natoms; ++A)
      for (int32_t B = 0; B <= A; ++B)
        if (owners[jk_pair_index(A, B)] == own) pair(A, B);
  };
  jk_direct_group_quartets_walk(owned, atom_basis, centres, estimates, norms, sizes, first_shell, owners, blocks,
                                integrals, natoms, pair_threshold, threshold, derivatives, weight, visit, batched,
                                keep_blocks);
}

}  // namespace kelvane
