// Helpers of the direct checks of the generated kernels: dense arrays with
// the first index fastest filled with random numbers, a comparison, and the
// pool bookkeeping that every kernel call must leave as it found it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "runtime/build_options.h"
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

// ------------------------------------------------ canonical-fill tables

// Where a position of a spin-orbital array of rank n lies in its orbit:
// whether two indices of one class coincide, and the canonical position
// (each class ascending) with the sign of the permutation that leads to it.
struct OrbitPosition {
  bool coincident;
  int64_t canonical;
  int sign;
};
inline OrbitPosition orbit_position(int64_t p, int n, int no, int nv) {
  std::vector<int64_t> v(n), o(n);
  for (int t = 0; t < n; ++t) v[t] = p % nv, p /= nv;
  for (int t = 0; t < n; ++t) o[t] = p % no, p /= no;
  int sign = 1;
  bool coincident = false;
  for (auto* x : {&v, &o})
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b) {
        if ((*x)[a] == (*x)[b]) coincident = true;
        if ((*x)[a] > (*x)[b]) std::swap((*x)[a], (*x)[b]), sign = -sign;
      }
  int64_t q = 0, stride = 1;
  for (int t = 0; t < n; ++t) q += v[t] * stride, stride *= nv;
  for (int t = 0; t < n; ++t) q += o[t] * stride, stride *= no;
  return {coincident, q, sign};
}

// A kernel that computes canonical elements of a rank-n output and writes
// their orbits, called as call(out, No, Nv, s) with inputs of its own.
struct FillCase {
  const char* name;
  int rank;
  bool zeroes;  // coincident positions zeroed (else kept as they were)
  int least;    // fewer orbitals of a class than this: nothing to add
  std::function<void(std::vector<double>&, int, int, double)> call;
  // an antisymmetric array of the output's rank
  std::function<std::vector<double>(int, int, uint64_t)> start;
};

// The fill table of one family at No = Nv = 4 (and the small counts):
// coincident positions kept or zeroed, every other position the signed
// canonical value, below `least` orbitals nothing added, s = 0 adds nothing,
// and (where assertions are off) garbage outside the canonical positions is
// overwritten from them.
inline void check_fill_cases(const std::vector<FillCase>& cases) {
  using Vec = std::vector<double>;
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      const int no = 4, nv = 4;
      Vec r = c.start(no, nv, 55);
      const int64_t n = static_cast<int64_t>(r.size());
      if (!c.zeroes)
        for (int64_t q = 0; q < n; ++q)
          if (orbit_position(q, c.rank, no, nv).coincident) r[q] = 3.5;
      const Vec before = r;
      c.call(r, no, nv, 1.0);
      int64_t changed = 0;
      for (int64_t q = 0; q < n; ++q) {
        const OrbitPosition p = orbit_position(q, c.rank, no, nv);
        if (p.coincident) {
          EXPECT_EQ(r[q], c.zeroes ? 0.0 : 3.5) << q;
        } else {
          EXPECT_EQ(r[q], p.sign * r[p.canonical]) << q;
          changed += std::fabs(r[q] - before[q]) > 1e-8;
        }
      }
      EXPECT_GT(changed, 0);
    }
    for (const auto& [no, nv] : {std::pair{c.least - 1, c.least + 1}, std::pair{c.least + 1, c.least - 1}}) {
      Vec r = c.start(no, nv, 56);
      const Vec before = r;
      c.call(r, no, nv, 1.0);
      EXPECT_EQ(r, before) << no << " " << nv;
    }
    {
      Vec r = c.start(4, 4, 57);
      const Vec before = r;
      c.call(r, 4, 4, 0.0);
      EXPECT_EQ(r, before);
    }
    if (!rt_entry_checks()) {
      const int no = 4, nv = 4;
      Vec r = c.start(no, nv, 58);
      Vec clean = r;
      for (int64_t q = 0; q < static_cast<int64_t>(r.size()); ++q) {
        const OrbitPosition p = orbit_position(q, c.rank, no, nv);
        if (p.canonical != q && (c.zeroes || !p.coincident)) r[q] = 100.0 + q;
      }
      c.call(r, no, nv, 1.0);
      c.call(clean, no, nv, 1.0);
      EXPECT_EQ(r, clean);
    }
  }
}

// Where the entry checks are built in, a kernel of the table refuses an
// output whose non-canonical positions disagree with their canonical ones.
inline void check_fill_cases_refuse_garbage(const std::vector<FillCase>& cases) {
  if (!rt_entry_checks()) return;
  for (const FillCase& c : cases) {
    std::vector<double> r = c.start(4, 4, 60);
    for (int64_t q = 0; q < static_cast<int64_t>(r.size()); ++q) {
      const OrbitPosition p = orbit_position(q, c.rank, 4, 4);
      if (!p.coincident && p.canonical != q) {
        r[q] += 1.0;
        break;
      }
    }
    EXPECT_DEATH(c.call(r, 4, 4, 1.0), "antisymmetric") << c.name;
  }
}

}  // namespace kelvane::gen_test
