// Shared helper of the amplitude kernel tests: reproducible random arrays.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace kelvane::amplitude_test {

// n values uniform in [-1, 1) from a fixed seed.
inline std::vector<double> random_vector(int64_t n, uint64_t seed) {
  std::mt19937_64 g(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> v(n);
  for (double& x : v) x = u(g);
  return v;
}

}  // namespace kelvane::amplitude_test
