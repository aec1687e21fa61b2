// Helpers of the direct checks of the generated kernels: dense arrays with
// the first index fastest filled with random numbers, a comparison, and the
// pool bookkeeping that every kernel call must leave as it found it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane::gen_test {

// Array of up to six indices, element (p0, p1, ...) at p0 + d0 (p1 + d1 (...)).
struct Arr {
  std::vector<int> dims;
  std::vector<double> v;
  Arr() = default;
  Arr(std::vector<int> d, std::mt19937& gen) : dims(std::move(d)) {
    int64_t n = 1;
    for (int x : dims) n *= x;
    v.resize(static_cast<size_t>(n));
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (double& x : v) x = u(gen);
  }
  double& operator()(int p0, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0, int p5 = 0) {
    const int idx[6] = {p0, p1, p2, p3, p4, p5};
    int64_t pos = 0, stride = 1;
    for (size_t k = 0; k < dims.size(); ++k) {
      pos += idx[k] * stride;
      stride *= dims[k];
    }
    return v[static_cast<size_t>(pos)];
  }
  double* p() { return v.data(); }
  void zero() { std::fill(v.begin(), v.end(), 0.0); }
};

// Largest difference relative to the largest magnitude of the reference.
inline double relative_difference(const std::vector<double>& got, const std::vector<double>& want) {
  double diff = 0.0, scale = 1e-300;
  for (size_t n = 0; n < want.size(); ++n) {
    diff = std::max(diff, std::fabs(got[n] - want[n]));
    scale = std::max(scale, std::fabs(want[n]));
  }
  return got.size() == want.size() ? diff / scale : INFINITY;
}

inline int64_t pool_query(int32_t op) {
  int64_t value = -1;
  mem_hook(&value, 0, op);
  return value;
}

// Runs `call` on a fresh pool; the pool must be back at its entry level and
// its peak must be the scratch of `scratch_doubles` doubles (rounded up to
// the pool's 64-byte blocks).
template <class Call>
void expect_pool_use(Call&& call, int64_t scratch_doubles) {
  mem_hook(nullptr, int64_t{1} << 24, 0);
  const int64_t free_before = pool_query('m');
  call();
  EXPECT_EQ(pool_query('m'), free_before);
  EXPECT_EQ(pool_query('u'), (8 * scratch_doubles + 63) / 64 * 64);
}

// Buffers that a call with a zero count must leave untouched.
// Each holds 1024 doubles, more than any input block of the small counts
// the hygiene tables use (Nv^4 is 81 at Nv = 3), so a kernel may read its
// inputs whole.
struct Sentinels {
  std::vector<std::vector<double>> bufs;
  double* make() {
    bufs.emplace_back(1024, 7.25);
    return bufs.back().data();
  }
  bool untouched() const {
    for (const auto& b : bufs)
      for (double x : b)
        if (x != 7.25) return false;
    return true;
  }
};

}  // namespace kelvane::gen_test
