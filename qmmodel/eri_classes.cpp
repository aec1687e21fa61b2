// Walk order and sizes of the QM model's two-electron lists.
#include "qmmodel/eri_classes.h"

#include <cstdint>
#include <cstdio>

#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Held in 64 bits so that the block-size products in the walk are formed in 64 bits before any
// range check.
struct Counts {
  int64_t n, m, P, Q, c;
};

// The set-2 offsets continue directly after the set-1 ones, so offsets[n] both ends the last
// atom's set-1 range and starts atom 0's set-2 range.
Counts counts(const int32_t* offsets, int32_t n, int32_t a) {
  Counts k;
  k.n = offsets[a + 1] - offsets[a];
  k.m = offsets[n + a + 1] - offsets[n + a];
  k.P = k.n * (k.n + 1) / 2;
  k.Q = k.m * (k.m + 1) / 2;
  k.c = k.n * k.m;
  return k;
}

// The walk: writes the classes to out when given one, returns their count
// and sets *length to the region's doubles.
int64_t walk(QmEriClassEntry* out, int64_t* length, const int32_t* offsets, int32_t n, int32_t region,
             int32_t level) {
  int64_t count = 0, position = 0;
  // A class of size zero (an atom without set-2 functions) still gets an entry, so the count
  // depends only on n, region and level, and a null out gives the same count and length.
  auto put = [&](int32_t kind, int32_t i, int32_t j, int64_t size) {
    if (out != nullptr) out[count] = QmEriClassEntry{kind, i, j, position, size};
    ++count;
    position += size;
  };
  const bool full = level >= 2;
  for (int32_t i = 0; i < n; ++i) {
    const Counts a = counts(offsets, n, i);
    for (int32_t j = 0; j < i; ++j) {
      const Counts b = counts(offsets, n, j);
      if (region == 1) {
        // With 4 functions on i and 1 on j: P = 10 and 1, g = 4, so the four blocks take 10, 40, 4
        // and 10 doubles and start at 0, 10, 50 and 54 within the pair.
        const int64_t g = a.n * b.n;
        put(kQmIiJj, i, j, a.P * b.P);
        put(kQmIiIj, i, j, a.P * g);
        put(kQmJjIj, i, j, b.P * g);
        put(kQmIjIj, i, j, g * (g + 1) / 2);
        continue;
      }
      // Full-level classes are interleaved with the level-1 ones, so a level-1 position is not
      // valid in a level-2 list.
      if (full) {
        put(kQmIiJJ, i, j, a.P * b.Q);
        put(kQmJjII, i, j, b.P * a.Q);
        put(kQmIIJJ, i, j, a.Q * b.Q);
      }
      put(kQmIiJJmix, i, j, a.P * b.c);
      put(kQmJjIImix, i, j, b.P * a.c);
      if (full) {
        put(kQmIIJJmix, i, j, a.Q * b.c);
        put(kQmJJIImix, i, j, b.Q * a.c);
        put(kQmIIJJboth, i, j, a.c * b.c);
      }
    }
    if (region == 1) {
      put(kQmIiIi, i, i, a.P * (a.P + 1) / 2);
      continue;
    }
    if (full) {
      put(kQmIiII, i, i, a.P * a.Q);
      put(kQmIIII, i, i, a.Q * (a.Q + 1) / 2);
    }
    put(kQmIiIImix, i, i, a.P * a.c);
    if (full) {
      put(kQmIIIImix, i, i, a.Q * a.c);
      put(kQmIIIIboth, i, i, a.c * (a.c + 1) / 2);
    }
  }
  *length = position;
  return count;
}

}  // namespace

int64_t qm_list_eri_classes(QmEriClassEntry* out, const int32_t* offsets, int32_t n, int32_t region,
                            int32_t level) {
  int64_t length;
  return walk(out, &length, offsets, n, region, level);
}

void qm_size_eri_tensors(int32_t* set1, int32_t* set2, const int32_t* offsets, int32_t n, int32_t level) {
  int64_t length[2] = {0, 0};
  for (int32_t r = 0; r < 2; ++r) walk(nullptr, &length[r], offsets, n, r + 1, level);
  // Both lengths are checked before the narrowing casts below.
  for (int64_t v : length)
    if (v > INT32_MAX) {
      std::printf("\n QM model: the two-electron lists of %d atoms need %lld doubles, more than one list can hold\n",
                  n, static_cast<long long>(v));
      run_fatal_stop();
    }
  *set1 = static_cast<int32_t>(length[0]);
  *set2 = static_cast<int32_t>(length[1]);
}

}  // namespace kelvane
