// Shared pieces of the driver benchmarks: reproducible pseudo-random values
// and one large pool made on first use.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/runtime.h"

namespace bench_values {

inline std::vector<double> values(int64_t n, uint64_t seed, double scale = 0.05) {
  std::vector<double> x(n);
  for (int64_t k = 0; k < n; ++k) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    x[k] = scale * (static_cast<double>(seed >> 11) * (2.0 / 9007199254740992.0) - 1.0);
  }
  return x;
}

inline void ensure_pool() {
  static bool made = (kelvane::mem_hook(nullptr, int64_t{1} << 30, 0), true);
  (void)made;
}

}  // namespace bench_values
