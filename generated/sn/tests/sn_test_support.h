// Shared helpers of the spin-orbital method tests: the free pool bytes and
// random doubles antisymmetric in both index pairs.
#pragma once

#include <cstdint>

#include "generated/restricted_full_space/tests/full_space_test_model.h"
#include "runtime/runtime.h"

namespace kelvane::sn_test {

using full_space_test::Vec;

inline int64_t pool_free() {
  int64_t free = 0;
  mem_hook(&free, 0, 'm');
  return free;
}

// Doubles antisymmetric in a, b and in i, j, every signed copy stored.
inline Vec antisymmetric_doubles(int32_t No, int32_t Nv, unsigned seed, double scale) {
  const int64_t o = No, v = Nv;
  const Vec r = full_space_test::random_vec(v * v * o * o, seed, scale);
  auto at = [&](int64_t a, int64_t b, int64_t i, int64_t j) { return a + v * (b + v * (i + o * j)); };
  Vec T(r.size());
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a)
          T[at(a, b, i, j)] = r[at(a, b, i, j)] - r[at(b, a, i, j)] - r[at(a, b, j, i)] + r[at(b, a, j, i)];
  return T;
}

}  // namespace kelvane::sn_test
