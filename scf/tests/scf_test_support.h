// Helpers of the SCF tests: pool and record store, record access by
// doubles, small molecules with the shipped STO-3G library, and a
// core-Hamiltonian start for the SCF drivers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/one_electron_records.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "molecule/tests/basis_test_support.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"
#include "scf/canonical.h"
#include "scf/scf_records.h"
#include "runtime/source_tree.h"

namespace kelvane::scf_test {

using basis_test::TestAtom;
using testing_support::fatal_output;
using testing_support::printed;

// A fresh record store in memory (and the pool, once per process).
inline void fresh_store() { basis_test::ensure_runtime(); }

inline std::vector<double> get(const char* name, int64_t count, int64_t offset = 0) {
  std::vector<double> v(count);
  if (count > 0) rec_read(name, 8 * offset, v.data(), 8 * count);
  return v;
}

inline void put(const char* name, const std::vector<double>& v, int64_t offset = 0) {
  rec_write(name, 8 * offset, v.data(), 8 * static_cast<int64_t>(v.size()));
}

inline void declare(const char* name, int64_t doubles) { rec_allocate(name, 8 * doubles); }

// Packed element (r, c) of a symmetric matrix.
inline double packed(const std::vector<double>& M, int64_t r, int64_t c) {
  return r >= c ? M[r * (r + 1) / 2 + c] : M[c * (c + 1) / 2 + r];
}

// Reproducible numbers in [-0.5, 0.5).
inline std::vector<double> random_values(int64_t count, unsigned seed) {
  std::vector<double> v(count);
  unsigned x = seed;
  for (double& e : v) {
    x = x * 1664525u + 1013904223u;
    e = static_cast<double>(x >> 8) / 16777216.0 - 0.5;
  }
  return v;
}

// x^T S y with S packed.
inline double metric_dot(const std::vector<double>& S, const double* x, const double* y, int64_t n) {
  double s = 0;
  for (int64_t p = 0; p < n; ++p)
    for (int64_t q = 0; q < n; ++q) s += x[p] * packed(S, p, q) * y[q];
  return s;
}

// A packed matrix that is symmetric positive definite: I + small.
inline std::vector<double> random_metric(int64_t n, unsigned seed) {
  std::vector<double> S = random_values(n * (n + 1) / 2, seed);
  for (double& v : S) v *= 0.2;
  for (int64_t i = 0; i < n; ++i) S[i * (i + 1) / 2 + i] = 1.0 + 0.1 * i;
  return S;
}

inline std::string shipped_library(const char* name) {
  return source_tree_file(__FILE__, "/scf/", (std::string("basis/") + name).c_str());
}

// A fresh store with the molecule, the basis of a shipped library, the
// one-electron records (*nuclear the nuclear repulsion), the estimates "QNN"
// and stored integrals "VNNNN", the records of the Hartree-Fock drivers and
// a core-Hamiltonian start in "Ca" and "Cb". Returns the number of basis
// functions; the printed output of the integral set-up goes to
// *integral_output when given; with `moments` named, the one-electron step
// also writes the dipole-moment matrices there.
inline int load_hf_system(const std::vector<TestAtom>& atoms, const char* library, double* nuclear,
                          std::string* integral_output = nullptr, const char* moments = nullptr,
                          bool four_index = true) {
  fresh_store();
  basis_test::write_molecule(atoms);
  printed([&] {
    bas_read_basis_sets(shipped_library(library).c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr,
                        137.0359895, 0, 0, 0, 0);
  });
  Molecule* mol = mol_read(1, "Molecule");
  const int n = bas_read(1, "Basis", mol)->nfunc;
  mem_release(mol);
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2;
  printed([&] {
    intd_stv_records("Molecule", nullptr, "Basis", "S", "H", "T", moments, nullptr, nullptr, nullptr, nullptr,
                     nuclear, nullptr, nullptr, 0, 0.0);
  });
  if (four_index) {
    const std::string out =
        printed([] { intd_two_electron_setup("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, 1, 1e-12); });
    if (integral_output != nullptr) *integral_output = out;
  }
  for (const char* name : {"Ca", "Cb"}) declare(name, static_cast<int64_t>(n) * n);
  for (const char* name : {"ea", "eb"}) declare(name, n);
  for (const char* name : {"Da", "Db", "D", "Fa", "Fb", "FJ", "W"}) declare(name, np);
  std::vector<double> identity(static_cast<size_t>(n) * n, 0.0);
  for (int i = 0; i < n; ++i) identity[static_cast<size_t>(i) * n + i] = 1;
  put("Ca", identity);
  scf_orthonormalize_orbitals("S", "Ca", n);
  scf_canonicalize_block("H", "Ca", nullptr, "ea", n, 0, n);
  put("Cb", get("Ca", static_cast<int64_t>(n) * n));
  return n;
}

// Water at the reference geometry (bohr) and the number of times a text
// holds a part.
inline std::vector<TestAtom> reference_water() {
  return {{8, 0, -0.143225816552, 0}, {1, 1.638036840407, 1.136548822547, 0}, {1, -1.638036840407, 1.136548822547, 0}};
}
inline int count_occurrences(const std::string& text, const std::string& part) {
  int k = 0;
  for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++k;
  return k;
}

}  // namespace kelvane::scf_test
