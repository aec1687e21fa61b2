// Support of the higher-driver tests: fixture blocks written as the records
// the drivers read, an in-memory store and a fresh pool per test, and the
// oracle's lowest roots of a truncated CI space.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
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
    rec_open_store("", -64);
  }
  void TearDown() override { rec_close_store(); }
  // An empty store again (records keep their first size in a store), of
  // `megabytes`.
  static void fresh_store(int32_t megabytes = 64) {
    rec_close_store();
    rec_open_store("", -megabytes);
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

// The 27 alpha/beta blocks in the drivers' order, with their record names
// ("ci_" + letter + classes + spins; density names with D and P).
inline std::vector<Vec*> u_arrays(MoBlockSetU& b) {
  std::vector<Vec*> v = {&b.foo[0], &b.foo[1], &b.fvo[0], &b.fvo[1], &b.fvv[0], &b.fvv[1]};
  const int kAa = 0, kBa = 1, kBb = 2, kAb = 3;
  for (int c = 0; c < 6; ++c) {
    const bool four = c == 1 || c == 3 || c == 4;  // vooo, vovo, vvvo
    for (int pair : {kAa, kBb, kAb, kBa})
      if (four || pair != kBa) v.push_back(&b.r[c][pair]);
  }
  return v;
}
inline std::vector<std::string> u_names(char fock, char two) {
  std::vector<std::string> n;
  for (const char* f : {"ooa", "oob", "voa", "vob", "vva", "vvb"}) n.push_back(std::string("ci_") + fock + f);
  for (int c = 0; c < 6; ++c) {
    const bool four = c == 1 || c == 3 || c == 4;
    for (const char* pair : {"aa", "bb", "ab", "ba"})
      if (four || std::string(pair) != "ba") n.push_back(std::string("ci_") + two + kMoClassNames[c] + pair);
  }
  return n;
}
inline std::vector<const char*> pointers(const std::vector<std::string>& names) {
  std::vector<const char*> p;
  for (const std::string& x : names) p.push_back(x.c_str());
  return p;
}
inline void write_u_blocks(MoBlockSetU& b, const std::vector<std::string>& names) {
  const std::vector<Vec*> v = u_arrays(b);
  for (size_t k = 0; k < v.size(); ++k) rec_write(names[k].c_str(), 0, v[k]->data(), static_cast<int64_t>(8 * v[k]->size()));
}

// The "St. k: E=" values of the printed report, in order.
inline Vec state_energies(const std::string& out) {
  Vec e;
  for (size_t at = out.find(" St. "); at != std::string::npos; at = out.find(" St. ", at + 1)) {
    const size_t eq = out.find("E=", at);
    e.push_back(std::strtod(out.c_str() + eq + 2, nullptr));
  }
  return e;
}

// The value after the last "key" in the printed text (NaN when absent).
inline double last_value(const std::string& out, const std::string& key) {
  const size_t at = out.rfind(key);
  return at == std::string::npos ? NAN : std::strtod(out.c_str() + at + key.size(), nullptr);
}

// The `count` values printed after the line `title` (from `from` on).
inline Vec list_after(const std::string& out, const std::string& title, int64_t count, size_t from = 0) {
  const size_t at = out.find(title + "\n", from);
  Vec v;
  if (at == std::string::npos) return v;
  std::istringstream in(out.substr(at + title.size()));
  for (double x; int64_t(v.size()) < count && in >> x;) v.push_back(x);
  return v;
}

// The number after every `key` in the printed text, in order.
inline Vec numbers_after(const std::string& out, const std::string& key) {
  Vec v;
  for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1))
    v.push_back(std::strtod(out.c_str() + at + key.size(), nullptr));
  return v;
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
// of the system's spin orbitals; with same_spin only those with the
// reference's count of alpha electrons (its M_s sector).
inline Vec oracle_roots(const bf::SpinOrbitalSystem& sys, int level, bool same_spin = false) {
  const int no = sys.no, n = sys.n();
  uint64_t alpha = 0;
  for (int p = 0; p < n; ++p)
    if (sys.spin.empty() || sys.spin[p] == 0) alpha |= uint64_t{1} << p;
  const int nalpha = oracle::popcount(oracle::reference_mask(no) & alpha);
  std::vector<oracle::SparseState> basis;
  for (uint64_t det : oracle::strings(n, no))
    if (oracle::excitation_level(det, no) <= level && (!same_spin || oracle::popcount(det & alpha) == nalpha))
      basis.push_back(oracle::SparseState{{det, 1.0}});
  const int m = static_cast<int>(basis.size());
  return eigenvalues(oracle::normal_hamiltonian_matrix(sys.ints, no, basis), m);
}

// The roots of `want` that `other` does not hold (each value of `other`
// within tol removes one of `want`): with want an M_s sector's roots and
// other those of the sector above, what is left are the lowest spin states
// of the sector (a truncation by excitation level does not mix spins).
inline Vec roots_not_in(const Vec& want, Vec other, double tol = 1e-9) {
  Vec left;
  for (double w : want) {
    auto at = std::find_if(other.begin(), other.end(), [&](double o) { return std::fabs(o - w) <= tol; });
    if (at == other.end())
      left.push_back(w);
    else
      other.erase(at);
  }
  return left;
}

// Roots of H - E_ref over the determinants of `basis` with `alpha`
// electrons of spin alpha.
inline Vec sector_roots(const bf::SpinOrbitalSystem& sys, const std::vector<oracle::SparseState>& basis, int alpha) {
  uint64_t mask = 0;
  for (int p = 0; p < sys.n(); ++p)
    if (sys.spin.empty() || sys.spin[p] == 0) mask |= uint64_t{1} << p;
  std::vector<oracle::SparseState> kept;
  for (const oracle::SparseState& d : basis)
    if (oracle::popcount(d.begin()->first & mask) == alpha) kept.push_back(d);
  return eigenvalues(oracle::normal_hamiltonian_matrix(sys.ints, sys.no, kept), static_cast<int>(kept.size()));
}

// The singlet roots of CI up to excitation level `level` of a closed shell.
inline Vec singlet_roots(const bf::SpinOrbitalSystem& sys, int level) {
  std::vector<oracle::SparseState> basis;
  for (uint64_t det : oracle::strings(sys.n(), sys.no))
    if (oracle::excitation_level(det, sys.no) <= level) basis.push_back(oracle::SparseState{{det, 1.0}});
  const int na = sys.no / 2;
  return roots_not_in(sector_roots(sys, basis, na), sector_roots(sys, basis, na + 1));
}

// The oracle's lowest root over the determinants whose excitation level
// `keep` accepts, as a state over its reference coefficient (intermediate
// normalisation).
template <class Keep>
oracle::SparseState oracle_ground_state(const bf::SpinOrbitalSystem& sys, Keep&& keep) {
  const int no = sys.no;
  std::vector<oracle::SparseState> basis;
  for (uint64_t det : oracle::strings(sys.n(), no))
    if (keep(oracle::excitation_level(det, no))) basis.push_back(oracle::SparseState{{det, 1.0}});
  const int m = static_cast<int>(basis.size());
  const Vec Hm = oracle::normal_hamiltonian_matrix(sys.ints, no, basis);
  Vec packed, V(int64_t{m} * m), e(m);
  for (int r = 0; r < m; ++r)
    for (int c = 0; c <= r; ++c) packed.push_back(Hm[r + int64_t{m} * c]);
  la_eigen_symmetric(packed.data(), V.data(), e.data(), m);
  oracle::SparseState g;
  double c0 = 0.0;
  for (int k = 0; k < m; ++k) {
    const uint64_t det = basis[k].begin()->first;
    g[det] = V[k];
    if (det == oracle::reference_mask(no)) c0 = V[k];
  }
  for (auto& [det, x] : g) x /= c0;
  return g;
}

}  // namespace kelvane::higher_test
