// Shared pieces of the tests of the "QM_N3" diagnostic runs: the memory
// pool, small molecules with their function offsets, a symmetric test
// matrix and captured output.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane {

inline void sparse_scf_test_pool() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 27, 0), true);
  (void)pool;
}

// What `call` prints on standard output.
inline std::string sparse_scf_capture(const std::function<void()>& call) {
  testing::internal::CaptureStdout();
  call();
  return testing::internal::GetCapturedStdout();
}

inline bool sparse_scf_finite_text(const std::string& out) {
  for (const char* bad : {"nan", "inf", "NaN", "Inf"})
    if (out.find(bad) != std::string::npos) return false;
  return true;
}

// A zig-zag chain of atoms (bohr) with `per_atom` functions each.
struct TestChain {
  std::vector<double> xyz;
  std::vector<int32_t> offsets;
  int32_t natom, n;
  TestChain(int32_t atoms, int32_t per_atom, double spacing) : natom(atoms), n(atoms * per_atom) {
    for (int32_t a = 0; a < atoms; ++a) {
      xyz.push_back(spacing * a);
      xyz.push_back(a % 2 ? 0.7 : 0.0);
      xyz.push_back(0.1 * a * a);
    }
    for (int32_t a = 0; a <= atoms; ++a) offsets.push_back(a * per_atom);
  }
};

// A packed symmetric one-electron-like matrix of a chain: diagonal levels
// and couplings that decay with the distance of the atoms.
inline std::vector<double> sparse_scf_test_matrix(const TestChain& c) {
  std::vector<double> H(static_cast<size_t>(c.n) * (c.n + 1) / 2);
  auto atom_of = [&](int32_t f) {
    int32_t a = 0;
    while (c.offsets[a + 1] <= f) ++a;
    return a;
  };
  for (int32_t r = 0; r < c.n; ++r)
    for (int32_t s = 0; s <= r; ++s) {
      const int32_t a = atom_of(r), b = atom_of(s);
      double d2 = 0.0;
      for (int32_t k = 0; k < 3; ++k) d2 += (c.xyz[3 * a + k] - c.xyz[3 * b + k]) * (c.xyz[3 * a + k] - c.xyz[3 * b + k]);
      const double v = r == s ? -1.0 + 0.37 * (r % 3) + 0.05 * r : -0.45 * std::exp(-0.35 * d2) * (1.0 + 0.1 * ((r + 2 * s) % 5));
      H[static_cast<size_t>(r) * (r + 1) / 2 + s] = v;
    }
  return H;
}

}  // namespace kelvane
