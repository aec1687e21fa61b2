// Random two-electron integrals of the doubles tests: (pq|rs) over n
// orbitals as a sum of three products of random symmetric matrices, so that
// they have the permutational symmetry of real integrals.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane {

inline std::vector<double> doubles_random_eri(int n, unsigned seed) {
  const int np = n * n;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-0.3, 0.3);
  std::vector<double> L(3 * np), eri(static_cast<size_t>(int64_t{np} * np), 0.0);
  for (int k = 0; k < 3; ++k)
    for (int p = 0; p < n; ++p)
      for (int q = 0; q <= p; ++q) L[k * np + p * n + q] = L[k * np + q * n + p] = u(rng);
  for (int a = 0; a < np; ++a)
    for (int b = 0; b < np; ++b)
      for (int k = 0; k < 3; ++k) eri[int64_t{a} * np + b] += L[k * np + a] * L[k * np + b];
  return eri;
}

// Puts back the node count and number of this process on leaving (tests
// that look at the layout of records from every node in turn).
struct NodeLayoutRestore {
  int32_t nodes = run_state.nodes, node = run_state.node;
  ~NodeLayoutRestore() {
    run_state.nodes = nodes;
    run_state.node = node;
  }
};

}  // namespace kelvane
