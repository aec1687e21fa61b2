/*
 * Sorts each atom's shells into groups that share primitives, builds screened primitive-pair lists
 * for two such groups, and supplies the grouped direct loop with its screening scratch, list
 * cache, block cache and batch queue. Groups come first, since pair lists, member tables and block
 * keys use their numbering. Blocks outlive a build in a lent record filled front to back by both
 * caches of a thread, so room is regained only by emptying both. A record must be lent before a
 * cache is asked for, and a cursor closed before its atom pair is walked again. A queue is filled,
 * sorted, run class by class, then cleared.
 */
#include "integrals/fock/direct_groups.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "integrals/fock/direct_pair_lists.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "molecule/basis.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The shells s and t of one atom use the same primitives.
bool same_primitives(const AtomBasis* basis, int32_t s, int32_t t) {
  // Only the zero pattern of the two coefficient columns counts, not their values: (0.4, 0.6, 0)
  // matches (-0.1, 0.5, 0) but not (0.4, 0, 0.6). jk_group_pair_lists relies on this when it tests
  // one member's coefficient on behalf of the whole group.
  for (int32_t p = 0; p < basis->nprim; ++p) {
    const double* row = basis->coef1 + static_cast<int64_t>(p) * basis->nshell;
    if ((row[s] != 0.0) != (row[t] != 0.0)) return false;
  }
  return true;
}

}  // namespace

// Greedy: the first shell not yet placed opens a group, and later shells of the same l and
// primitives join it in ascending order. Each shell lands in exactly one group, so `shells` ends
// up as a permutation of each atom's local numbers.
ShellGroups jk_shell_groups(AtomBasis* const* atom_basis, int32_t natoms, int32_t max_functions) {
  ShellGroups g;
  g.member_first.push_back(0);
  for (int32_t A = 0; A < natoms; ++A) {
    g.atom_first.push_back(static_cast<int32_t>(g.l.size()));
    const AtomBasis* b = atom_basis[A];
    std::vector<char> placed(b->nshell, 0);
    for (int32_t s = 0; s < b->nshell; ++s) {
      if (placed[s]) continue;
      const int32_t l = b->shell_l[s];
      int32_t functions = 0;
      for (int32_t t = s; t < b->nshell; ++t) {
        if (placed[t] || b->shell_l[t] != l || !same_primitives(b, s, t)) continue;
        // A full group stops the scan, and the shell that did not fit opens a later group. With a
        // limit of 16 and l = 1, five shells make 15 functions and a sixth would make 18. The test
        // on `functions` lets a first shell in whatever its size, so every group has a member and
        // the outer loop advances.
        if (functions > 0 && functions + 2 * l + 1 > max_functions) break;
        placed[t] = 1;
        g.shells.push_back(t);
        functions += 2 * l + 1;
      }
      g.l.push_back(l);
      g.member_first.push_back(static_cast<int32_t>(g.shells.size()));
      if (functions > g.largest_functions) g.largest_functions = functions;
    }
  }
  // The closing entry makes atom_first[A + 1] valid for the last atom too, as the leading 0 does
  // for member_first of group 0.
  g.atom_first.push_back(static_cast<int32_t>(g.l.size()));
  return g;
}

// Sweeps the group pairs three times: to bound the numbers of members and records, to screen the
// primitive pairs and note the surviving weights, and to hand out storage and fill it once its
// exact size is known.
GroupPairLists jk_group_pair_lists(const ShellGroups& groups, AtomBasis* const* atom_basis, const double* centres,
                                   int32_t A, int32_t B, double threshold, int32_t derivatives) {
  const int32_t extra = derivatives ? 1 : 0, vectors = derivatives ? 7 : 1;
  // Records are built as the function-pair lists build them: B's primitive
  // is the first one of the pair (alpha, centre_a), A's the second.
  const AtomBasis* bA = atom_basis[A];
  const AtomBasis* bB = atom_basis[B];
  const double* cA = centres + 3 * A;
  const double* cB = centres + 3 * B;
  const int32_t gA0 = groups.atom_first[A], ngA = groups.atom_first[A + 1] - gA0;
  const int32_t gB0 = groups.atom_first[B], ngB = groups.atom_first[B + 1] - gB0;
  const int64_t npairs = static_cast<int64_t>(ngA) * ngB;
  const int32_t nshA = bA->nshell, nshB = bB->nshell;

  // members of every group pair
  int64_t members = 0, records = 0;
  // For A = B only member pairs with sb <= sa are counted, so a group of two shells with itself
  // gives 3 pairs, not 4, and some group pairs may have none. The record count is an upper bound:
  // the screen below can only lower it.
  for (int32_t ga = 0; ga < ngA; ++ga)
    for (int32_t gb = 0; gb < ngB; ++gb) {
      const int32_t ka = gA0 + ga, kb = gB0 + gb;
      for (int32_t i = groups.member_first[ka]; i < groups.member_first[ka + 1]; ++i)
        for (int32_t j = groups.member_first[kb]; j < groups.member_first[kb + 1]; ++j)
          if (A != B || groups.shells[j] <= groups.shells[i]) ++members;
      records += static_cast<int64_t>(bA->nprim) * bB->nprim;
    }
  GroupPairLists g;
  g.nb = ngB;
  // This must stay the first block taken, because `base` points to it and releasing `base` is what
  // gives back everything taken after it.
  g.lists = mem_take<PrimitivePair*>(npairs + 1);
  g.base = g.lists;
  g.counts = mem_take<int32_t>(npairs + 1);
  g.member_first = mem_take<int32_t>(npairs + 1);
  // One block holds three arrays of `members` entries; the extra entry keeps the request above
  // zero when there are no members.
  g.member_a = mem_take<int32_t>(3 * members + 1);
  g.member_b = g.member_a + members;
  g.member_kept = g.member_b + members;
  PrimitivePair* entries = mem_take<PrimitivePair>(records + 1);

  const double dx = cB[0] - cA[0], dy = cB[1] - cA[1], dz = cB[2] - cA[2];
  const double R2 = dx * dx + dy * dy + dz * dz;
  // The exponent beyond which exp(-muR2) alone is below the threshold: about 23.03 for 1e-10. A
  // threshold of zero or less has no usable logarithm, so a fixed limit takes over.
  const double cut = threshold > 0.0 ? -std::log(threshold) : 50.0;
  std::vector<double> weights;             // per record and member, all group pairs one after another
  std::vector<int64_t> weight_first(npairs + 1, 0);
  int64_t storage = 0;
  int32_t m = 0;
  PrimitivePair* end = entries;
  for (int32_t ga = 0; ga < ngA; ++ga)
    for (int32_t gb = 0; gb < ngB; ++gb) {
      const int64_t k = static_cast<int64_t>(ga) * ngB + gb;
      const int32_t ka = gA0 + ga, kb = gB0 + gb;
      const int32_t lA = groups.l[ka], lB = groups.l[kb];
      g.member_first[k] = m;
      for (int32_t i = groups.member_first[ka]; i < groups.member_first[ka + 1]; ++i)
        for (int32_t j = groups.member_first[kb]; j < groups.member_first[kb + 1]; ++j)
          if (A != B || groups.shells[j] <= groups.shells[i]) {
            g.member_a[m] = groups.shells[i];
            g.member_b[m] = groups.shells[j];
            g.member_kept[m] = 0;
            ++m;
          }
      const int32_t m0 = g.member_first[k], nm = m - m0;
      g.lists[k] = end;
      // Weights of group pair k start here, nm to a record, so that of record r and member q lies
      // at weight_first[k] + r nm + q.
      weight_first[k] = static_cast<int64_t>(weights.size());
      int32_t n = 0;
      if (nm > 0) {
        const int32_t sa0 = g.member_a[m0], sb0 = g.member_b[m0];
        for (int32_t jp = 0; jp < bA->nprim; ++jp) {
          // The first member speaks for all: shells of one group have the same non-zero
          // primitives.
          if (bA->coef1[static_cast<int64_t>(jp) * nshA + sa0] == 0.0) continue;
          const double beta = bA->exponents[jp];
          for (int32_t ip = 0; ip < bB->nprim; ++ip) {
            if (bB->coef1[static_cast<int64_t>(ip) * nshB + sb0] == 0.0) continue;
            const double alpha = bB->exponents[ip];
            const double p = alpha + beta;
            // The exponent of the Gaussian product: with alpha = beta = 1 and R2 = 4 it is 1 * 4 /
            // 2 = 2. It is zero when A = B, so this test drops nothing there.
            const double muR2 = R2 * alpha * beta / p;
            if (muR2 > cut) continue;
            const double K = kEriTwoPi52 * std::exp(-muR2) / (p * std::sqrt(p));
            const size_t at = weights.size();
            bool any = false;
            for (int32_t q = 0; q < nm; ++q) {
              const double ca = bB->coef1[static_cast<int64_t>(ip) * nshB + g.member_b[m0 + q]];
              const double cb = bA->coef1[static_cast<int64_t>(jp) * nshA + g.member_a[m0 + q]];
              // Written as a negated comparison so that a NaN product is kept and shows up in the
              // results instead of vanishing. At threshold 0 every member is kept.
              const bool keep = !(std::fabs(ca * cb * K) < threshold);
              // A member that drops the record still gets a weight, zero, since the members'
              // places within a record are fixed by their order.
              weights.push_back(keep ? ca * cb : 0.0);
              if (keep) ++g.member_kept[m0 + q];
              any = any || keep;
            }
            if (!any) {
              // Takes back the nm zeros just pushed; without this the weights of all later records
              // would be shifted against their records.
              weights.resize(at);
              continue;
            }
            // The record carries B's data first: alpha with centre cB and primitive ip, then beta
            // with cA and jp. The order bound is lA + lB, one more for derivatives.
            eri_set_pair_record(end[n++], alpha, beta, p, K, cB, cA, lA + lB + extra, ip, jp);
          }
        }
      }
      g.counts[k] = n;
      end += n;
      // Doubles per record: a block of vectors for each member, one prefactor for each member, and
      // one for the smallest of them. This must agree with the step by which `area` advances
      // below.
      storage += static_cast<int64_t>(n) *
                 (nm * (vectors * (2 * lA + 1) * (2 * lB + 1) * prim_hermite_length(lA + lB + extra) + 1) + 1);
    }
  g.member_first[npairs] = m;
  weight_first[npairs] = static_cast<int64_t>(weights.size());
  // Taken only now that the surviving records are counted, so the vectors take no room for
  // screened pairs.
  double* area = mem_take<double>(storage + 1);
  int64_t column_doubles = 0;
  for (int64_t k = 0; k < npairs; ++k) column_doubles += 6 * eri_record_column_stride(g.counts[k]);
  g.columns = mem_take<double*>(npairs + 1);
  double* column = mem_take<double>(column_doubles + 1);
  for (int32_t ga = 0; ga < ngA; ++ga)
    for (int32_t gb = 0; gb < ngB; ++gb) {
      const int64_t k = static_cast<int64_t>(ga) * ngB + gb;
      const int32_t lA = groups.l[gA0 + ga], lB = groups.l[gB0 + gb];
      const int32_t nm = g.member_first[k + 1] - g.member_first[k];
      // the members' blocks, their prefactors and the smallest of them
      const int64_t blocks =
          static_cast<int64_t>(nm) * vectors * (2 * lA + 1) * (2 * lB + 1) * prim_hermite_length(lA + lB + extra);
      for (int32_t r = 0; r < g.counts[k]; ++r) {
        // The areas are set for the whole list before eri_group_pair_hermite runs, because that
        // call fills all records of the list together.
        g.lists[k][r].first_area = area;
        area += blocks + nm + 1;
      }
      if (g.counts[k] > 0) {
        eri_group_pair_hermite(g.lists[k], g.counts[k], bB, bA, cB, cA, lB, lA, nm,
                               weights.data() + weight_first[k], derivatives);
        // Comes after the Hermite fill, since it works on the member prefactors stored behind the
        // vectors, at offset `blocks` of each record. The columns are then gathered from the
        // finished records.
        eri_group_smallest_prefactors(g.lists[k], g.counts[k], nm, blocks);
      }
      g.columns[k] = column;
      eri_group_record_columns(g.lists[k], g.counts[k], nm, blocks, column);
      column += 6 * eri_record_column_stride(g.counts[k]);
    }
  return g;
}

// Sized for the worst atom and group so that one scratch serves the whole walk. Groups of at most
// 2 members need 2^4 = 16 places for each kept list, and that is enough although the screen writes
// before it decides: it never writes beyond the number of quartets tested.
GroupLoopScratch jk_group_loop_scratch(const ShellGroups& groups, AtomBasis* const* atom_basis, int32_t natoms) {
  int32_t shells = 1, members = 1;  // most shells of an atom, of a group
  for (int32_t A = 0; A < natoms; ++A) shells = std::max(shells, atom_basis[A]->nshell);
  for (size_t k = 0; k + 1 < groups.member_first.size(); ++k)
    members = std::max(members, groups.member_first[k + 1] - groups.member_first[k]);
  const int64_t pairs = static_cast<int64_t>(shells) * shells;
  const int64_t quartets = static_cast<int64_t>(members) * members * members * members;
  GroupLoopScratch w;
  w.row = shells;
  w.bra = mem_take<GroupMember>(2 * pairs);
  w.ket = w.bra + pairs;
  w.ac = mem_take(4 * pairs);
  w.bc = w.ac + pairs;
  w.ad = w.bc + pairs;
  w.bd = w.ad + pairs;
  w.kept_ab = mem_take<int32_t>(2 * quartets);
  w.kept_cd = w.kept_ab + quartets;
  return w;
}

// The packed pair index needs its larger shell first, which holds because the walk has A >= B and
// the lists keep sb <= sa when A = B. `out` needs room for nmembers entries.
void jk_group_members(const GroupPairLists& lists, int32_t nmembers, int32_t first_a, int32_t first_b,
                      const double* estimates, const double* norms, GroupMember* out) {
  for (int32_t m = 0; m < nmembers; ++m) {
    GroupMember& u = out[m];
    u.x = lists.member_a[m];
    u.y = lists.member_b[m];
    u.pair = jk_pair_index(first_a + u.x, first_b + u.y);
    u.q = estimates[u.pair];
    u.norm = norms[u.pair];
    u.kept = lists.member_kept[m] != 0;
  }
}

// The pairs across a quartet come in either order, hence jk_ordered_pair here. Entries from ny up
// to `row` are left as they were, so readers must stay within the atom's shells.
void jk_shell_norm_rows(const double* norms, int32_t first_x, int32_t nx, int32_t first_y, int32_t ny, int32_t row,
                        double* out) {
  for (int32_t x = 0; x < nx; ++x)
    for (int32_t y = 0; y < ny; ++y) out[x * row + y] = norms[jk_ordered_pair(first_x + x, first_y + y)];
}

void jk_group_pair_cache_open(GroupPairCache* cache, int32_t natoms, int32_t sets) {
  *cache = GroupPairCache{};
  // One place per atom pair with B <= A: three atoms give 6, and two sets 12, the second set's
  // places starting at 6.
  cache->pairs = static_cast<int64_t>(natoms) * (natoms + 1) / 2;
  const int64_t n = sets * cache->pairs;
  cache->kept = mem_take<GroupPairLists>(n + 1);
  // Pool memory comes without constructors having run, so each place is set to the empty state,
  // whose null base marks lists not built yet.
  for (int64_t k = 0; k < n; ++k) cache->kept[k] = GroupPairLists{};
  cache->reserve = jk_pair_cache_reserve();
}

GroupPairLists jk_group_pair_cached(GroupPairCache* cache, const ShellGroups& groups, AtomBasis* const* atom_basis,
                                    const double* centres, int32_t A, int32_t B, double threshold,
                                    int32_t derivatives, bool* temporary, int32_t set) {
  // The place is chosen by atom pair and set alone and does not record the threshold or the
  // derivative flag. All calls for one set of an open cache must therefore pass the same values,
  // or lists built for others would be returned.
  return jk_pair_cache_lists(cache->kept[jk_pair_index(A, B) + set * cache->pairs], cache->reserve, &cache->full,
                             temporary, [&] {
    return jk_group_pair_lists(groups, atom_basis, centres, A, B, threshold, derivatives);
  });
}

void jk_group_pair_cache_release(const GroupPairLists& lists, bool temporary) {
  // Kept lists are left alone here; they go when the cache is closed. `temporary` must be the flag
  // that came with these lists.
  if (temporary) mem_release(lists.base);
}

void jk_group_pair_cache_close(GroupPairCache* cache) {
  if (cache->kept != nullptr) mem_release(cache->kept);
  *cache = GroupPairCache{};
}

namespace {

// Two caches: an SCF's builds from the change after its refresh screen at
// a smaller threshold than its whole builds. They share the lent record.
constexpr int kGroupBlockCaches = 2;
// All of this state is per thread: a record lent on one thread gives no cache on another.
thread_local GroupBlockCache group_block_caches[kGroupBlockCaches];
thread_local int64_t group_block_calls = 0;
// the lent record: its name, where it lies in memory, its doubles, those
// the caches use and whether a block found no room
thread_local char lent_record[32] = {};
thread_local const double* lent_at = nullptr;
thread_local int64_t lent_doubles = 0, lent_pad = 0, lent_used = 0;
thread_local bool lent_full = false;

// What the kept blocks belong to: the number of atoms, the record-pair
// threshold, the centres and, per atom, what its pair lists are built from.
std::vector<double> block_identity(AtomBasis* const* atom_basis, const double* centres, int32_t natoms,
                                   double threshold) {
  // Counts and levels are stored as doubles, which hold every 32-bit integer exactly, so one
  // bitwise comparison covers the whole identity. The pair threshold is left out because
  // list_threshold handles it separately.
  std::vector<double> id{static_cast<double>(natoms), threshold};
  id.insert(id.end(), centres, centres + 3 * static_cast<int64_t>(natoms));
  for (int32_t A = 0; A < natoms; ++A) {
    const AtomBasis* b = atom_basis[A];
    id.push_back(b->nprim);
    id.push_back(b->nshell);
    id.push_back(b->hamiltonian_level);
    for (int32_t s = 0; s < b->nshell; ++s) id.push_back(b->shell_l[s]);
    for (int32_t p = 0; p < b->nprim; ++p) id.push_back(b->prim_lmax[p]);
    id.insert(id.end(), b->exponents, b->exponents + b->nprim);
    id.insert(id.end(), b->coef1, b->coef1 + static_cast<int64_t>(b->nprim) * b->nshell);
  }
  return id;
}

// The same doubles bit for bit (NaNs too).
bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  // Bitwise equality is stricter than ==: 0.0 and -0.0 differ, which costs only a recomputation.
  // The size test comes first so that memcmp never runs past the shorter vector.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Empties every cache's blocks (their identities stay) and frees the room.
void empty_blocks() {
  // Both caches must go together: their blocks are interleaved in the lent record, and setting
  // lent_used back to 0 lets new blocks overwrite those of either.
  for (GroupBlockCache& c : group_block_caches) {
    for (GroupPairBlocks& p : c.pairs) p = GroupPairBlocks{};
    c.doubles = 0;
  }
  lent_used = 0;
  lent_full = false;
}

}  // namespace

// Matches the identity bit for bit against both caches, then either reuses one, takes one over, or
// drops its blocks when they come from lists that are too short. The returned pointer refers to
// thread-local storage and is not to be freed.
GroupBlockCache* jk_group_block_cache(const ShellGroups& groups, AtomBasis* const* atom_basis, const double* centres,
                                      int32_t natoms, double threshold, double pair_threshold) {
  int64_t most = 1;  // the most group pairs of an atom pair
  for (int32_t A = 0; A < natoms; ++A)
    most = std::max<int64_t>(most, groups.atom_first[A + 1] - groups.atom_first[A]);
  most *= most;
  // keys below 2^32: natoms^2 most^2 of them
  const double span = std::pow(static_cast<double>(natoms), 2) * static_cast<double>(most) * most;
  // The span is formed in floating point so that it cannot overflow before the test. With 100
  // atoms and at most 10 groups each, `most` is 100 and the span 1e4 * 1e4 = 1e8, below 2^32.
  if (lent_at == nullptr || natoms <= 0 || span >= 0x1p32) return nullptr;
  std::vector<double> id = block_identity(atom_basis, centres, natoms, threshold);
  GroupBlockCache* c = nullptr;
  for (GroupBlockCache& k : group_block_caches)
    if (same_bits(id, k.identity)) c = &k;
  if (c == nullptr) {
    // an unused cache, else (a third threshold, or another geometry or
    // basis: the blocks of the others no longer serve an SCF's builds) the
    // one used least recently, all emptied
    c = group_block_caches;
    // A cache never used has last_call 0, below any counted call, so it is chosen before one that
    // holds blocks.
    for (GroupBlockCache& k : group_block_caches)
      if (k.last_call < c->last_call) c = &k;
    // An unused cache can be taken without touching the other's blocks; taking over a used one
    // frees its room only by emptying both.
    if (!c->identity.empty()) empty_blocks();
    *c = GroupBlockCache{};
    c->identity = std::move(id);
    c->natoms = natoms;
    c->group_pairs = static_cast<int32_t>(most);
    c->pairs.resize(static_cast<size_t>(natoms) * (natoms + 1) / 2);
    c->list_threshold = pair_threshold;
  } else if (pair_threshold < c->list_threshold) {
    // blocks from shorter lists than this build asks for: computed again
    // from lists at its pair threshold
    empty_blocks();
    c->list_threshold = pair_threshold;
  }
  c->last_call = ++group_block_calls;
  return c;
}

bool jk_group_block_room() { return !lent_full; }

bool jk_group_block_whole_members() { return !rt_reference_kernels(); }

// `sorted` is the number of entries at this moment, so blocks kept during the walk are not
// searched. The lookup moves forward only, which needs the entries in key order, as
// jk_group_block_cursor_close leaves them.
GroupBlockCursor jk_group_block_cursor(GroupBlockCache* c, int32_t A, int32_t B) {
  GroupPairBlocks* p = &c->pairs[jk_pair_index(A, B)];
  return {p, lent_at, 0, p->entries.size()};
}

bool jk_group_block_cache_lend(const char* record, int64_t bytes) {
  jk_group_block_cache_release();
  // At least 16 bytes leave room for one double even after the largest shift of 7, and the name
  // must fit the buffer with its terminating zero.
  if (bytes < 16 || std::strlen(record) >= sizeof lent_record) return false;
  const void* start = rec_view(record, 0, bytes);
  // A start at 3 modulo 8 gives a shift of 5; an aligned start gives (8 - 0) % 8 = 0.
  if (start == nullptr) return false;
  // records start at any byte: the blocks from its first double boundary
  const int64_t pad = (8 - static_cast<int64_t>(reinterpret_cast<uintptr_t>(start) % 8)) % 8;
  std::strcpy(lent_record, record);
  lent_pad = pad;
  lent_at = reinterpret_cast<const double*>(static_cast<const char*>(start) + pad);
  // Capped because a block's place must fit the low 32 bits of its entry. A record of 100 bytes
  // with a shift of 5 holds 95 / 8 = 11 doubles.
  lent_doubles = std::min((bytes - pad) / 8, kGroupBlockCacheDoubles);
  return true;
}

void jk_group_block_cache_empty() {
  for (GroupBlockCache& c : group_block_caches) c = GroupBlockCache{};
  lent_used = 0;
  lent_full = false;
}

void jk_group_block_cache_release() {
  // The blocks' entries are places in the record, so they are dropped before its address is.
  jk_group_block_cache_empty();
  lent_record[0] = 0;
  lent_at = nullptr;
  lent_doubles = lent_pad = 0;
}

int64_t jk_group_block_cache_values() {
  int64_t values = 0;
  for (const GroupBlockCache& c : group_block_caches) values += c.doubles;
  return values;
}

const double* jk_group_block_keep(GroupBlockCache* c, GroupBlockCursor* cursor, uint64_t key, const double* block,
                                  int64_t count) {
  // Refusing sets the flag for good, even if a smaller block would still fit, so
  // jk_group_block_room then answers without knowing a size.
  if (lent_full || lent_used + count > lent_doubles) {
    lent_full = true;
    return nullptr;
  }
  // Written through the record store at the byte offset that matches lent_at + lent_used, then
  // read back through that pointer without a copy.
  rec_write(lent_record, lent_pad + 8 * lent_used, block, 8 * count);
  const double* kept = lent_at + lent_used;
  // Key 5 at place 7 becomes 5 * 2^32 + 7, so sorting the plain integers sorts by key. The span
  // test in jk_group_block_cache keeps the key within its 32 bits.
  cursor->pair->entries.push_back(key << 32 | static_cast<uint64_t>(lent_used));
  lent_used += count;
  c->doubles += count;
  return kept;
}

void jk_group_block_cursor_close(GroupBlockCursor* cursor) {
  std::vector<uint64_t>& e = cursor->pair->entries;
  if (e.size() == cursor->sorted) return;
  // Queued blocks are kept class by class, not in key order, so the new tail is sorted alone and
  // then merged with the already ordered front.
  const auto middle = e.begin() + static_cast<int64_t>(cursor->sorted);
  // (the keys are distinct: the places decide nothing)
  std::sort(middle, e.end());
  std::inplace_merge(e.begin(), middle, e.end());
  cursor->sorted = e.size();
}

GroupQuartetQueue jk_group_queue_take(double threshold) {
  GroupQuartetQueue queue;
  queue.threshold = threshold;
  queue.quartets = mem_take<DirectQuartet>(kGroupQueueQuartets);
  // Twice the queue's length: the first half in arrival order, the second for the computed
  // quartets sorted by class. class_of and order share one block in the same way.
  queue.batch = mem_take<HermiteBatchQuartet>(2 * kGroupQueueQuartets);
  queue.class_of = mem_take<int32_t>(2 * kGroupQueueQuartets);
  queue.order = queue.class_of + kGroupQueueQuartets;
  queue.keys = mem_take<uint64_t>(kGroupQueueQuartets);
  queue.kept = mem_take<const double*>(kGroupQueueQuartets);
  queue.values = mem_take(kGroupQueueValues);
  queue.slot_keys = mem_take<int64_t>(kGroupQueueSlots);
  // One block for three arrays: 128 class numbers by slot, then two arrays of 65, one entry more
  // than the classes for the closing end.
  queue.slot_class = mem_take<int32_t>(kGroupQueueSlots + 2 * (kGroupQueueClasses + 1));
  queue.class_first = queue.slot_class + kGroupQueueSlots;
  queue.run_first = queue.class_first + kGroupQueueClasses + 1;
  for (int32_t k = 0; k < kGroupQueueSlots; ++k) queue.slot_keys[k] = -1;
  return queue;
}

bool jk_group_queue_wanted(int32_t derivatives) { return derivatives == 0 && !rt_reference_kernels(); }

bool jk_group_queue_add(GroupQuartetQueue* queue, const DirectQuartet& q, const PrimitivePair* cd, int32_t ncd_prims,
                        const double* cd_columns, const PrimitivePair* ab, int32_t nab_prims,
                        const double* ab_columns, uint64_t block_key, const double* kept_block) {
  // Every refusal happens before anything is changed, so the caller can run and clear the queue
  // and add the same quartet again.
  if (queue->count == kGroupQueueQuartets || queue->used + q.count > kGroupQueueValues) return false;
  // the class: the orders of the two lists and the sizes of the two sides
  const int64_t nab = static_cast<int64_t>(q.size_a) * q.size_b, ncd = static_cast<int64_t>(q.size_c) * q.size_d;
  // Order of cd in bits 0 to 7, of ab in 8 to 15, ncd from 16 and nab from 36. Orders 1 and 0 with
  // ncd = 3 and nab = 1 give 1 + 3 * 2^16 + 2^36. Both lists need at least one record, since the
  // orders are read from the first.
  const int64_t key = static_cast<int64_t>(cd[0].max_order) | static_cast<int64_t>(ab[0].max_order) << 8 |
                      ncd << 16 | nab << 36;
  // The top 7 bits of the product give a slot from 0 to 127, so the shift is tied to
  // kGroupQueueSlots. The probe that follows ends because at most 64 of the 128 slots are ever
  // taken.
  int32_t slot = static_cast<int32_t>((static_cast<uint64_t>(key) * 0x9e3779b97f4a7c15u) >> 57);
  while (queue->slot_keys[slot] != key && queue->slot_keys[slot] != -1) slot = (slot + 1) % kGroupQueueSlots;
  if (queue->slot_keys[slot] == -1) {
    if (queue->classes == kGroupQueueClasses) return false;
    queue->slot_keys[slot] = key;
    queue->slot_class[slot] = queue->classes;
    // Until the sort, run_first and class_first hold counts per class, started at zero when the
    // class first appears.
    queue->run_first[queue->classes] = 0;
    queue->class_first[queue->classes++] = 0;
  }
  const int32_t c = queue->slot_class[slot];
  const int32_t k = queue->count++;
  queue->quartets[k] = q;
  queue->batch[k] = {cd, ab, cd_columns, ab_columns, ncd_prims, nab_prims, queue->values + queue->used};
  queue->class_of[k] = c;
  queue->keys[k] = block_key;
  queue->kept[k] = kept_block;
  // Only quartets still to be computed count towards the batch, while class_first counts the kept
  // ones too, so that both are visited.
  queue->run_first[c] += kept_block == nullptr ? 1 : 0;
  queue->class_first[c] += 1;
  queue->used += q.count;
  return true;
}

// (the batches' next places take the slots' class numbers)
static_assert(kGroupQueueSlots >= 2 * kGroupQueueClasses);

// A counting sort, linear in the queue's length and stable, so quartets of a class stay in arrival
// order. It overwrites the slots' class numbers; the queue must be cleared before more are added.
void jk_group_queue_sort(GroupQuartetQueue* queue) {
  // the counts to the starts, then each quartet to the next place of its
  // class (and, computed, of its class's batch)
  const auto starts = [&](int32_t* first) {
    int32_t start = 0;
    // Counts 3, 0, 2 become starts 0, 3, 3 with 5 as the closing end, so an empty class has equal
    // start and end.
    for (int32_t c = 0; c < queue->classes; ++c) {
      const int32_t n = first[c];
      first[c] = start;
      start += n;
    }
    first[queue->classes] = start;
  };
  starts(queue->class_first);
  starts(queue->run_first);
  int32_t* next = queue->slot_class;  // the slots are no longer read
  int32_t* next_run = next + kGroupQueueClasses;
  for (int32_t c = 0; c < queue->classes; ++c) next[c] = queue->class_first[c], next_run[c] = queue->run_first[c];
  HermiteBatchQuartet* sorted = queue->batch + kGroupQueueQuartets;
  for (int32_t k = 0; k < queue->count; ++k) {
    const int32_t c = queue->class_of[k];
    queue->order[next[c]++] = k;
    if (queue->kept[k] == nullptr) sorted[next_run[c]++] = queue->batch[k];
  }
}

void jk_group_queue_run_class(GroupQuartetQueue* queue, int32_t c) {
  const int32_t first = queue->run_first[c], count = queue->run_first[c + 1] - first;
  if (count == 0) return;
  // Any quartet of the class gives the right sizes, because the key fixes the products nab and
  // ncd. The single sizes may differ: 1 by 3 and 3 by 1 share a class.
  const DirectQuartet& q = queue->quartets[queue->order[queue->class_first[c]]];
  eri_four_centre_hermite_batch(queue->batch + kGroupQueueQuartets + first, count, q.size_c * q.size_d,
                                q.size_a * q.size_b, queue->threshold);
}

// Freeing the slots is enough to forget the classes: their counts are zeroed again when a new
// class takes the number. Old values stay in place until overwritten, so visits must be finished
// by now.
void jk_group_queue_clear(GroupQuartetQueue* queue) {
  for (int32_t k = 0; k < kGroupQueueSlots; ++k) queue->slot_keys[k] = -1;
  queue->count = queue->classes = 0;
  queue->used = 0;
}

}  // namespace kelvane
