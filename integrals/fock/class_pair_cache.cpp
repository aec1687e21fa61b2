/*
 * Serves primitive-pair lists from a triangular table with one entry per unordered pair of shell
 * classes. Opening numbers the classes and lays the tables on the pool, so it must precede any
 * request. A request returns a kept list, builds one to keep, or hands out a temporary; once the
 * cache is marked full, it stays so until it is closed.
 */
#include "integrals/fock/class_pair_cache.h"

#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

int64_t free_pool_bytes() {
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  return free_bytes;
}

// Builds and fills one list on top of the pool.
PrimitivePair* build_list(const ClassPairCache* cache, int32_t atom_x, int32_t lx, int32_t atom_y, int32_t ly,
                          int32_t* count) {
  const Basis* basis = cache->basis;
  const AtomBasis* bX = basis->blocks[atom_x];
  const AtomBasis* bY = basis->blocks[atom_y];
  const double* cX = basis->xyz + 3 * atom_x;
  const double* cY = basis->xyz + 3 * atom_y;
  PrimitivePair* list = nullptr;
  *count = 0;
  const bool deriv = cache->derivatives != 0;
  eri_shell_pair_primitives(&list, count, bX, bY, cX, cY, lx, ly, deriv ? 1 : 0, deriv ? 7 : 1, cache->threshold);
  if (list == nullptr || *count == 0) {
    *count = 0;
    return nullptr;
  }
  if (deriv) eri_shell_pair_hermite_deriv(list, bX, bY, cX, cY, *count, lx, ly);
  else eri_shell_pair_hermite(list, bX, bY, cX, cY, *count, lx, ly);
  return list;
}

}  // namespace

void jk_class_pair_cache_open(ClassPairCache* cache, const Basis* basis, int32_t derivatives, double threshold) {
  *cache = ClassPairCache{};
  cache->basis = basis;
  cache->derivatives = derivatives;
  cache->threshold = threshold;
  const int32_t natom = basis->natom;
  cache->first_class = mem_take<int32_t>(natom + 1);
  cache->first_class[0] = 0;
  // Running sum of lmax + 1 classes per atom: atoms with lmax 1 and 0 give 0, 2, 3, so class 2 is
  // the s class of the second atom.
  for (int32_t a = 0; a < natom; ++a) cache->first_class[a + 1] = cache->first_class[a] + basis->blocks[a]->lmax + 1;
  cache->nclass = cache->first_class[natom];
  const int64_t n = cache->nclass;
  cache->entries = mem_take<ClassPairCacheEntry>(n * (n + 1) / 2 + 1);
  for (int64_t k = 0; k < n * (n + 1) / 2; ++k) cache->entries[k] = ClassPairCacheEntry{nullptr, 0, 0, -1};
  cache->reserve = free_pool_bytes() / 2;
}

const PrimitivePair* jk_class_pair_list(ClassPairCache* cache, int32_t atom_x, int32_t lx, int32_t atom_y,
                                        int32_t ly, int32_t* count, bool* temporary) {
  const int32_t gx = cache->first_class[atom_x] + lx;
  const int32_t gy = cache->first_class[atom_y] + ly;
  const int64_t hi = gx > gy ? gx : gy, lo = gx > gy ? gy : gx;
  // Both orders of a pair share one entry: classes 1 and 3 in either order give 3 * 4 / 2 + 1 = 7.
  ClassPairCacheEntry& e = cache->entries[hi * (hi + 1) / 2 + lo];
  *temporary = false;
  // A list fits only the centre order it was built in. The reversed order misses here and gets a
  // temporary, which also ends caching.
  if (e.state == 1 && e.first == gx) {
    *count = e.count;
    return e.list;
  }
  if (e.state == 0 && !cache->full) {
    e.list = build_list(cache, atom_x, lx, atom_y, ly, &e.count);
    // An empty result is recorded as built too, so a pair with no survivors is not screened again.
    e.state = 1;
    e.first = gx;
    // Tested after the build, so the list that crosses the reserve is still kept.
    if (free_pool_bytes() < cache->reserve) cache->full = true;
    *count = e.count;
    return e.list;
  }
  // a temporary sits above the cached lists: nothing may be cached after it
  cache->full = true;
  PrimitivePair* list = build_list(cache, atom_x, lx, atom_y, ly, count);
  *temporary = list != nullptr;
  return list;
}

void jk_class_pair_release(const PrimitivePair* list, bool temporary) {
  if (temporary && list != nullptr) mem_release(const_cast<PrimitivePair*>(list));
}

void jk_class_pair_cache_close(ClassPairCache* cache) {
  // The class table is the cache's lowest pool block, so releasing it also frees the entries and
  // the lists above it.
  if (cache->first_class != nullptr) mem_release(cache->first_class);
  *cache = ClassPairCache{};
}

}  // namespace kelvane
