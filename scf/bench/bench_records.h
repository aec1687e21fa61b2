// Inputs of the SCF benchmarks: reproducible values and records holding them.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane {

// count values in [-offset, step * 2000000 - offset], from an xorshift of seed.
inline std::vector<double> bench_random_values(int64_t count, uint64_t seed, double step, double offset) {
  std::vector<double> v(count);
  for (double& e : v) {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    e = static_cast<double>(seed % 2000001) * step - offset;
  }
  return v;
}

// A record of the values, allocated to their size.
inline void bench_write_record(const char* name, const std::vector<double>& v) {
  rec_allocate(name, 8 * static_cast<int64_t>(v.size()));
  rec_write(name, 0, v.data(), 8 * static_cast<int64_t>(v.size()));
}

}  // namespace kelvane
