// Reproducible values in [-0.5, 0.5) for the dense-kernel tests and
// benchmarks of the grid drivers.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

inline std::vector<double> filled(int64_t n, unsigned seed) {
  std::vector<double> v(n);
  for (double& x : v) {
    seed = seed * 1664525u + 1013904223u;
    x = static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
  }
  return v;
}

}  // namespace kelvane
