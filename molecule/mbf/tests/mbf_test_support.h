// Shared helpers of the MBF tests.
#pragma once

#include <cmath>
#include <cstdint>

namespace kelvane {

// A reproducible pseudo-random value in [-0.5, 0.5).
inline double mbf_noise(int64_t k, double salt) {
  const double x = std::sin(12.9898 * (k + 1) + 78.233 * salt) * 43758.5453;
  return x - std::floor(x) - 0.5;
}

}  // namespace kelvane
