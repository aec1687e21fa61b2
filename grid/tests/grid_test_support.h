// Shared set-up of the grid tests: a molecule with a basis up to g
// functions with general contractions (records "Molecule" and "Basis" read
// back as the grid code sees them), and a random density matrix.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "grid/grid_basis_values.h"
#include "integrals/angular/solid_harmonics.h"
#include "integrals/drivers/tests/fit_test_support.h"
#include "molecule/basis_record.h"

namespace kelvane::grid_test {

using driver_test::System;
using driver_test::TestAtom;

// O: two s shells over the same three primitives (one with coefficients of
// both signs), p, d, f and a two-primitive g shell; H: s, p.
inline const char* const kGeneralLibrary =
    "$basis\n"
    "1 2\n0 2\n 3.0 0.4\n 0.5 0.7\n1 1\n 0.9 1.0\n"
    "8 6\n0 3\n 40.0 0.2\n 6.0 0.5\n 1.1 0.5\n0 3\n 40.0 -0.3\n 6.0 0.1\n 1.1 0.9\n"
    "1 2\n 4.0 0.6\n 0.8 0.5\n2 1\n 1.2 1.0\n3 1\n 0.9 1.0\n4 2\n 2.0 0.5\n 0.7 0.6\n"
    "$end\n";

inline std::vector<TestAtom> water_like() {
  return {{8, 0.05, -0.14, 0.02}, {1, 1.60, 1.17, -0.08}, {1, -1.66, 1.09, 0.11}};
}

// Every atom of the basis, then -1.
inline std::vector<int32_t> all_atoms(int32_t natoms) {
  std::vector<int32_t> list(natoms + 1);
  for (int32_t a = 0; a < natoms; ++a) list[a] = a;
  list[natoms] = -1;
  return list;
}

// Values of order `order` at a point over the listed atoms.
struct PointValues {
  std::vector<double> v;
  std::vector<int32_t> index, offsets;
  int32_t n = 0, K = 1;
};

inline PointValues values_at(const Basis* b, const double* p, const std::vector<int32_t>& list, int32_t order) {
  PointValues out;
  out.K = grid_values_per_function(order);
  out.v.assign(static_cast<size_t>(b->nfunc) * out.K, 0.0);
  out.index.assign(b->nfunc, -1);
  out.offsets.assign(list.size(), -1);
  auto* f = order == 0 ? grid_basis_values : order == 1 ? grid_basis_values_d1 : order == 2 ? grid_basis_values_d2 : grid_basis_values_d3;
  out.n = f(b, p, list.data(), out.v.data(), out.index.data(), out.offsets.data());
  return out;
}

// Component m of contracted shell s of an atom at C, at r: the sum over
// primitives of c S_lm(r - C) exp(-alpha |r - C|^2).
inline double pair_testing_value(const AtomBasis& b, int s, int m, const double* C, const double* r) {
  double point[kPointMonomialsSize] = {};
  point[1] = r[0] - C[0];
  point[2] = r[1] - C[1];
  point[3] = r[2] - C[2];
  double sh[100];
  const int l = b.shell_l[s];
  ang_solid_harmonics(sh, point, l);
  const double r2 = point[1] * point[1] + point[2] * point[2] + point[3] * point[3];
  double v = 0;
  for (int p = 0; p < b.nprim; ++p) v += b.coef1[p * b.nshell + s] * sh[l * l + m] * std::exp(-b.exponents[p] * r2);
  return v;
}

// Reproducible numbers in [-0.5, 0.5).
inline std::vector<double> random_numbers(size_t n, unsigned seed) {
  return fit_test::random_vector(static_cast<int64_t>(n), seed);
}

// The molecule of water_like() with kGeneralLibrary, extents at 1e-14, and
// the list of all atoms.
class GeneralBasisTest : public testing::Test {
 protected:
  void SetUp() override {
    sys.load_text(water_like(), kGeneralLibrary);
    bas_compute_extents(sys.bas, 1e-14);
    list = all_atoms(sys.N);
  }
  // f as a function of the atom coordinates (3N doubles): evaluated with the
  // basis centres moved there, which are restored afterwards.
  std::function<double(const double*)> at_coordinates(std::function<double()> f) {
    return [this, f](const double* x) {
      double* xyz = sys.bas->xyz;
      const std::vector<double> saved(xyz, xyz + 3 * sys.N);
      for (int32_t i = 0; i < 3 * sys.N; ++i) xyz[i] = x[i];
      const double v = f();
      for (int32_t i = 0; i < 3 * sys.N; ++i) xyz[i] = saved[i];
      return v;
    };
  }
  System sys;
  std::vector<int32_t> list;
};

}  // namespace kelvane::grid_test
