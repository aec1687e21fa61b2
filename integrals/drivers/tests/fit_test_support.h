// Helpers of the fitted-Coulomb driver tests: an orbital and a fitting basis
// read from one library for the same atoms, rigid motions of the molecule,
// the exact four-centre Coulomb energy and simple dense-matrix arithmetic.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/two_electron/tests/test_pair_driver.h"
#include "linalg/eigen.h"
#include "linalg/solve.h"

namespace kelvane::fit_test {

using namespace driver_test;

// A small library: every element gets an s, p and d shell (the s contracted)
// and a fitting set of s, p, d and f shells, one with two primitives.
inline const char* const kSmallLibrary =
    "$basis\n"
    "1 3\n0 2\n 3.2 0.4\n 0.55 0.7\n1 1\n 0.9 1.0\n2 1\n 1.1 1.0\n"
    "8 3\n0 2\n 11.0 0.5\n 1.7 0.6\n1 1\n 1.3 1.0\n2 1\n 0.8 1.0\n"
    "$end\n"
    "$basis2\n"
    "1 4\n0 1\n 2.4 1.0\n0 2\n 6.0 0.3\n 0.7 0.8\n1 1\n 1.2 1.0\n2 1\n 1.5 1.0\n"
    "8 4\n0 1\n 5.0 1.0\n1 1\n 2.1 1.0\n2 1\n 1.4 1.0\n3 1\n 1.9 1.0\n"
    "$end\n";

// Orbital basis "Basis" and fitting basis "Basis2" of the atoms.
struct FitSystem : System {
  Basis* fit = nullptr;
  int64_t nfit = 0;
  void load_both(const std::vector<TestAtom>& atoms, const std::string& path, int32_t level = 0,
                 double c = kSpeedOfLight) {
    load(atoms, path, level, c);
    printed([&] {
      bas_read_basis_sets(path.c_str(), "basis2", "Basis2", "Molecule", "Nfit", nullptr, nullptr, 0.0, 0, 0, 1, 0);
    });
    fit = bas_read(1, "Basis2", mol);
    nfit = fit->nfunc;
  }
  void load_small(const std::vector<TestAtom>& atoms) { load_both(atoms, basis_test::write_library(kSmallLibrary)); }
  void load_water_dz() { load_both(distorted_water(), shipped_library("cc-pvdz.bas")); }
  // The three atoms of distorted water with the small library.
  void load_small_water() { load_small(distorted_water()); }
};

// Bytes free on the pool stack.
inline int64_t pool_free_bytes() {
  int64_t v = 0;
  mem_hook(&v, 0, 'm');
  return v;
}

// Reproducible pseudo-random vector, entries in [-0.5, 0.5).
inline std::vector<double> random_vector(int64_t n, unsigned seed) {
  std::vector<double> v(n);
  unsigned x = seed * 2654435761u + 12345u;
  for (double& e : v) {
    x = x * 1664525u + 1013904223u;
    e = static_cast<double>(x >> 8) / 16777216.0 - 0.5;
  }
  return v;
}

inline double dot(const std::vector<double>& a, const std::vector<double>& b) {
  double s = 0;
  for (size_t k = 0; k < a.size(); ++k) s += a[k] * b[k];
  return s;
}

// Full row-major n x n copy of a packed symmetric matrix.
inline std::vector<double> unpack(const double* P, int64_t n) {
  std::vector<double> M(n * n);
  for (int64_t r = 0, k = 0; r < n; ++r)
    for (int64_t c = 0; c <= r; ++c, ++k) M[r * n + c] = M[c * n + r] = P[k];
  return M;
}

// Ascending eigenvalues of a packed symmetric matrix.
inline std::vector<double> eigenvalues(const std::vector<double>& P, int64_t n) {
  std::vector<double> A = P, V(n * n), e(n);
  la_eigen_symmetric(A.data(), V.data(), e.data(), static_cast<int32_t>(n));
  return e;
}

// Solution of V x = y for the packed positive definite V.
inline std::vector<double> solve_packed(const std::vector<double>& P, const std::vector<double>& y, int64_t n) {
  std::vector<double> F = P, x(n);
  la_ldlt_factor(F.data(), static_cast<int32_t>(n));
  la_ldlt_solve(F.data(), x.data(), y.data(), static_cast<int32_t>(n), 1);
  return x;
}

// Exact Coulomb energy (D|D) of a packed symmetric density by the
// four-centre pair-list route.
inline double exact_coulomb_energy(const System& sys, const std::vector<double>& D) {
  std::vector<pair_testing::Atom> atoms;
  for (int32_t a = 0; a < sys.N; ++a)
    atoms.push_back({sys.bas->blocks[a], {sys.bas->xyz[3 * a], sys.bas->xyz[3 * a + 1], sys.bas->xyz[3 * a + 2]}});
  const std::vector<double> full = unpack(D.data(), sys.n);
  const std::vector<double> J = pair_testing::coulomb_matrix(atoms, full, 0.0);
  return dot(full, J);
}

// Applies x -> R x + t to every atom of the molecule (R row-major 3 x 3).
inline void move_rigidly(double* xyz, int32_t N, const double* R, const double* t) {
  for (int32_t a = 0; a < N; ++a) {
    double* p = xyz + 3 * a;
    const double q[3] = {p[0], p[1], p[2]};
    for (int k = 0; k < 3; ++k) p[k] = R[3 * k] * q[0] + R[3 * k + 1] * q[1] + R[3 * k + 2] * q[2] + t[k];
  }
}

// The rotation by angle about the unit axis u.
inline void rotation(double* R, const double* u, double angle) {
  const double c = std::cos(angle), s = std::sin(angle), C = 1 - c;
  const double x = u[0], y = u[1], z = u[2];
  const double m[9] = {c + x * x * C,     x * y * C - z * s, x * z * C + y * s, y * x * C + z * s, c + y * y * C,
                       y * z * C - x * s, z * x * C - y * s, z * y * C + x * s, c + z * z * C};
  for (int k = 0; k < 9; ++k) R[k] = m[k];
}

}  // namespace kelvane::fit_test
