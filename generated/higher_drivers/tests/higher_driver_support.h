// Support of the higher-driver tests: fixture blocks written as the records
// the drivers read, an in-memory store and a fresh pool per test, and the
// oracle's lowest roots of a truncated CI space.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "linalg/eigen.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane::higher_test {

namespace bf = kelvane::block_fixture;
namespace oracle = kelvane::ci_oracle;
using Vec = std::vector<double>;

inline const char* const kBlockNames[9] = {"ci_Foo",   "ci_Fvo",   "ci_Fvv",   "ci_Roooo", "ci_Rvooo",
                                           "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv"};
inline const char* const kDensityNames[9] = {"ci_Doo",   "ci_Dvo",   "ci_Dvv",   "ci_Poooo", "ci_Pvooo",
                                             "ci_Pvvoo", "ci_Pvovo", "ci_Pvvvo", "ci_Pvvvv"};

// The nine blocks of a set in argument order.
inline Vec* blocks_of(MoBlockSet& b, int k) {
  Vec* const v[9] = {&b.foo, &b.fvo, &b.fvv, &b.roooo, &b.rvooo, &b.rvvoo, &b.rvovo, &b.rvvvo, &b.rvvvv};
  return v[k];
}

// An in-memory record store and a fresh pool for one test; the store goes
// with every record in it when the test ends, whatever its outcome.
class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::install_fatal_hook();
    mem_hook(nullptr, int64_t{1} << 26, 0);
    rec_open_store("", -16);
  }
  void TearDown() override { rec_close_store(); }
  // An empty store again (records keep their first size in a store).
  static void fresh_store() {
    rec_close_store();
    rec_open_store("", -16);
  }
};

inline void write_blocks(const MoBlockSet& b) {
  MoBlockSet& m = const_cast<MoBlockSet&>(b);
  for (int k = 0; k < 9; ++k) {
    const Vec& v = *blocks_of(m, k);
    rec_write(kBlockNames[k], 0, v.data(), static_cast<int64_t>(8 * v.size()));
  }
}

inline Vec read_record(const char* name, int64_t n) {
  Vec v(n);
  rec_read(name, 0, v.data(), 8 * n);
  return v;
}

// The value after the last "key" in the printed text (NaN when absent).
inline double last_value(const std::string& out, const std::string& key) {
  const size_t at = out.rfind(key);
  return at == std::string::npos ? NAN : std::strtod(out.c_str() + at + key.size(), nullptr);
}

// The system with its two-electron integrals scaled by `factor` and the same
// Fock matrix (h recomputed from it): weaker correlation, so that the
// drivers' plain Jacobi iterations converge within their caps.
inline bf::SpinOrbitalSystem scaled_system(bf::SpinOrbitalSystem sys, double factor) {
  for (double& x : sys.ints.v) x *= factor;
  const int n = sys.n();
  for (int p = 0; p < n; ++p)
    for (int q = 0; q <= p; ++q) {
      double g = 0.0;
      for (int k = 0; k < sys.no; ++k) g += sys.ints.two(p, q, k, k) - sys.ints.two(p, k, k, q);
      sys.ints.h[oracle::packed(p, q)] = sys.f(p, q) - g;
    }
  sys.eref = oracle::reference_energy(sys.ints, sys.no);
  return sys;
}

// Ascending eigenvalues of a dense symmetric matrix.
inline Vec eigenvalues(const Vec& M, int n) {
  Vec packed(int64_t{n} * (n + 1) / 2), V(int64_t{n} * n), e(n);
  for (int r = 0; r < n; ++r)
    for (int s = 0; s <= r; ++s) packed[int64_t{r} * (r + 1) / 2 + s] = M[r + int64_t{n} * s];
  la_eigen_symmetric(packed.data(), V.data(), e.data(), n);
  std::sort(e.begin(), e.end());
  return e;
}

// Roots of H - E_ref over the determinants up to excitation level `level`
// of a one-species system (No occupied of No + Nv spin orbitals).
inline Vec oracle_roots(const bf::SpinOrbitalSystem& sys, int level) {
  const int no = sys.no, n = sys.n();
  std::vector<oracle::SparseState> basis;
  for (uint64_t det : oracle::strings(n, no))
    if (oracle::excitation_level(det, no) <= level) basis.push_back(oracle::SparseState{{det, 1.0}});
  const int m = static_cast<int>(basis.size());
  return eigenvalues(oracle::normal_hamiltonian_matrix(sys.ints, no, basis), m);
}

}  // namespace kelvane::higher_test
