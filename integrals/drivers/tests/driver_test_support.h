// Helpers of the driver tests: molecules and bases written to records and
// read back as the drivers see them, packed-matrix arithmetic, and central
// differences with respect to the coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "molecule/tests/basis_test_support.h"
#include "runtime/runtime.h"
#include "runtime/source_tree.h"

namespace kelvane::driver_test {

using basis_test::TestAtom;
using testing_support::fatal_output;
using testing_support::printed;

constexpr double kSpeedOfLight = 137.0359895;

// H, STO-3G with zeta 1.24 (coefficients of normalised primitives).
inline const char* const kSto3gHydrogen =
    "$basis\n1 1\n0 3\n 3.42525091 0.15432897\n 0.62391373 0.53532814\n 0.16885540 0.44463454\n$end\n";

// One normalised s primitive per element: H 0.8, He 1.3, Li 0.45.
inline const char* const kSinglePrimitives =
    "$basis\n1 1\n0 1\n 0.8 1.0\n2 1\n0 1\n 1.3 1.0\n3 1\n0 1\n 0.45 1.0\n$end\n";

// The shipped library file of that name, beside the sources.
inline std::string shipped_library(const char* name) {
  return source_tree_file(__FILE__, "/integrals/", (std::string("basis/") + name).c_str());
}

// Water away from its symmetric geometry (bohr), so that no gradient
// component vanishes by symmetry.
inline std::vector<TestAtom> distorted_water() {
  return {{8, 0.05, -0.14, 0.02}, {1, 1.60, 1.17, -0.08}, {1, -1.66, 1.09, 0.11}};
}

// Water cc-pVDZ-like shells (s, p, d on O; s, p on H) with the second
// coefficients given by `small` times the first.
inline std::string level_one_water_library(double small) {
  const char* shells[2] = {
      "1 3\n0 2\n 13.01 0.0197 %\n 1.962 0.138 %\n0 1\n 0.122 1.0 %\n1 1\n 0.727 1.0 %\n",
      "8 4\n0 3\n 1469.0 0.00077 %\n 50.26 0.0297 %\n 4.581 0.283 %\n0 1\n 0.3 1.0 %\n1 2\n 5.0 0.1 %\n"
      " 0.6 0.5 %\n2 1\n 1.185 1.0 %\n"};
  std::string text = "$basis\n";
  for (const char* s : shells) {
    std::string e = s;
    // every '%' becomes small times the coefficient before it
    for (size_t k = e.find('%'); k != std::string::npos; k = e.find('%')) {
      size_t b = e.rfind(' ', k - 2) + 1;
      const double c = std::stod(e.substr(b, k - 1 - b));
      char v[32];
      std::snprintf(v, sizeof v, "%.10g", small * c);
      e.replace(k, 1, v);
    }
    text += e;
  }
  return text + "$end\n";
}

// Water (s, p, d on O; s, p on H; without the d shell unless `polarised`) in
// the four-component library form: s lines "a c1 c2", others "a c1 c2 c3 c4"
// with c2 = c1 and the j = l + 1/2 contractions j times the j = l - 1/2 ones.
inline std::string four_component_water_library(double j, bool polarised = true) {
  const auto line = [j](int l, double a, double c) {
    char v[160];
    if (l == 0) std::snprintf(v, sizeof v, " %.10g %.10g %.10g\n", a, c, c);
    else std::snprintf(v, sizeof v, " %.10g %.10g %.10g %.10g %.10g\n", a, c, c, j * c, j * c);
    return std::string(v);
  };
  std::string t = "$basis\n1 2\n0 2\n" + line(0, 13.01, 0.0197) + line(0, 1.962, 0.138) + "1 1\n" +
                  line(1, 0.727, 1.0);
  t += std::string(polarised ? "8 4" : "8 3") + "\n0 2\n" + line(0, 50.26, 0.0297) + line(0, 4.581, 0.283) +
       "0 1\n" + line(0, 0.3, 1.0) + "1 2\n" + line(1, 5.0, 0.1) + line(1, 0.6, 0.5);
  if (polarised) t += "2 1\n" + line(2, 1.185, 1.0);
  return t + "$end\n";
}

// The records "Molecule" and "Basis" of the atoms and the library, read back
// as the drivers read them (the Basis on the Molecule's coordinates).
struct System {
  Molecule* mol = nullptr;
  Basis* bas = nullptr;
  int64_t n = 0, np = 0;
  int32_t N = 0;
  // level 1: the scalar-relativistic library form (two coefficients per
  // primitive) with speed of light c.
  void load(const std::vector<TestAtom>& atoms, const std::string& library_path, int32_t level = 0,
            double c = kSpeedOfLight) {
    basis_test::ensure_runtime();
    basis_test::write_molecule(atoms);
    printed([&] {
      bas_read_basis_sets(library_path.c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr, c, level, 0,
                          0, 0);
    });
    mol = mol_read(1, "Molecule");
    bas = bas_read(1, "Basis", mol);
    n = bas->nfunc;
    np = n * (n + 1) / 2;
    N = bas->natom;
  }
  void load_text(const std::vector<TestAtom>& atoms, const std::string& library_text, int32_t level = 0,
                 double c = kSpeedOfLight) {
    load(atoms, basis_test::write_library(library_text), level, c);
  }
  ~System() {
    if (mol) mem_release(mol);
  }
};

// Packed element (r, c) of a symmetric matrix.
inline double packed(const std::vector<double>& M, int64_t r, int64_t c) {
  return r >= c ? M[r * (r + 1) / 2 + c] : M[c * (c + 1) / 2 + r];
}

// tr(A B) of two packed symmetric matrices.
inline double trace_product(const double* A, const double* B, int64_t n) {
  double t = 0;
  for (int64_t r = 0, k = 0; r < n; ++r)
    for (int64_t c = 0; c <= r; ++c, ++k) t += (r == c ? 1.0 : 2.0) * A[k] * B[k];
  return t;
}

// Reproducible pseudo-random packed symmetric matrix, entries in [-0.5, 0.5).
inline std::vector<double> random_packed(int64_t n, unsigned seed) {
  std::vector<double> M(n * (n + 1) / 2);
  unsigned x = seed;
  for (double& v : M) {
    x = x * 1664525u + 1013904223u;
    v = static_cast<double>(x >> 8) / 16777216.0 - 0.5;
  }
  return M;
}

// Central difference of f with respect to coordinate c (3 atom + axis) of
// the array xyz.
inline double difference(double* xyz, int c, const std::function<double()>& f, double h = 1e-4) {
  const double x0 = xyz[c];
  xyz[c] = x0 + h;
  const double p = f();
  xyz[c] = x0 - h;
  const double m = f();
  xyz[c] = x0;
  return (p - m) / (2 * h);
}

// The same for a vector-valued f.
inline std::vector<double> difference_vector(double* xyz, int c, const std::function<std::vector<double>()>& f,
                                             double h = 1e-4) {
  const double x0 = xyz[c];
  xyz[c] = x0 + h;
  std::vector<double> p = f();
  xyz[c] = x0 - h;
  const std::vector<double> m = f();
  xyz[c] = x0;
  for (size_t k = 0; k < p.size(); ++k) p[k] = (p[k] - m[k]) / (2 * h);
  return p;
}

inline double max_abs_difference(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0;
  for (size_t k = 0; k < a.size(); ++k) d = std::fmax(d, std::fabs(a[k] - b[k]));
  return d;
}

}  // namespace kelvane::driver_test
