// Test structures of the QM model benchmarks.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

// A zig-zag chain of CH2 units, 2.9 bohr apart.
inline void qm_bench_chain(int units, std::vector<int32_t>& z, std::vector<double>& x) {
  z.clear();
  x.clear();
  for (int i = 0; i < units; ++i) {
    const double cx = 2.9 * i, cy = (i % 2) * 1.2;
    const double at[3][3] = {{cx, cy, 0.0}, {cx, cy + (i % 2 ? 1.1 : -1.1), 1.6}, {cx, cy + (i % 2 ? 1.1 : -1.1), -1.6}};
    const int32_t zz[3] = {6, 1, 1};
    for (int k = 0; k < 3; ++k) {
      z.push_back(zz[k]);
      for (int c = 0; c < 3; ++c) x.push_back(at[k][c]);
    }
  }
}

}  // namespace kelvane
