// Primitive-pair lists of shell-class pairs (all shells of one angular
// momentum on one atom with all shells of one angular momentum on another),
// built once and kept for a whole driver pass while the memory pool allows.
//
// The lists live on the pool above everything the caller held when it opened
// the cache. A list is added to the cache when it is first asked for; once
// the cache holds half of the pool's free memory at opening, further lists
// are built as temporaries that the caller releases (newest first) with
// jk_class_pair_release. The caller must release every block it took after
// the last list request before it asks for a list that is not cached yet, so
// that the cached lists stay contiguous.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;
struct PrimitivePair;

struct ClassPairCacheEntry {
  PrimitivePair* list;
  int32_t count;
  int32_t state;  // 0 not built, 1 built with first class x, second y
  int32_t first;  // class number of the list's first centre
};

struct ClassPairCache {
  const Basis* basis = nullptr;
  int32_t* first_class = nullptr;  // natom + 1: class number of (atom, l = 0)
  ClassPairCacheEntry* entries = nullptr;
  int32_t nclass = 0;
  int32_t derivatives = 0;  // 0 plain lists, 1 lists of the first-derivative form
  double threshold = 0.0;
  int64_t reserve = 0;  // free pool bytes that the cache leaves alone
  bool full = false;
};

// Takes the tables; nothing is built yet.
void jk_class_pair_cache_open(ClassPairCache* cache, const Basis* basis, int32_t derivatives, double threshold);
// The list of (atom_x, lx) as first centre with (atom_y, ly), its count in
// *count (0 and null when nothing survives); *temporary is set when the list
// was built outside the cache and must be released by the caller.
const PrimitivePair* jk_class_pair_list(ClassPairCache* cache, int32_t atom_x, int32_t lx, int32_t atom_y,
                                        int32_t ly, int32_t* count, bool* temporary);
// Releases a temporary list (nothing for cached or null lists).
void jk_class_pair_release(const PrimitivePair* list, bool temporary);
// Releases the tables and every cached list.
void jk_class_pair_cache_close(ClassPairCache* cache);

}  // namespace kelvane
