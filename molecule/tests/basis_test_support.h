// Helpers of the basis tests: pool and record store, small molecules
// written to "Molecule", library text in temporary files, and radial
// integrals computed here independently of the program's own.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

#include "molecule/basis.h"
#include "molecule/library_lookup.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane::basis_test {

using testing_support::fatal_output;
using testing_support::printed;

// The lines that follow a library file's "cannot be opened" message.
inline std::string search_rules() { return printed([] { bas_print_library_search_rules(); }); }

// Every test starts with an empty record store (records keep their size
// once written, and the tests write them at many sizes).
// One contracted shell of angular momentum l from (exponent, coefficient)
// pairs, as the library reader collects it.
inline RawShell raw(int l, std::vector<std::pair<double, double>> prims) {
  RawShell r;
  std::memset(&r, 0, sizeof r);
  r.l = l;
  r.nprim = static_cast<int32_t>(prims.size());
  for (size_t i = 0; i < prims.size(); ++i) {
    r.exponents[i] = prims[i].first;
    r.coef[0][i] = prims[i].second;
  }
  return r;
}

// Megabytes of the in-memory record store that ensure_runtime opens.
inline int32_t& store_megabytes() {
  static int32_t megabytes = 64;
  return megabytes;
}

inline void ensure_runtime() {
  static bool ready = false;
  testing_support::install_fatal_hook();
  if (!ready) {
    mem_hook(nullptr, int64_t{1} << 29, 0);
    ready = true;
  }
  rec_open_store("/tmp", -store_megabytes());
}

// Frees the records of the last basis read (the newest records of the store).
inline void drop_basis_records() {
  for (const char* name : {"n_basis", "Basis", "Nbasis"})
    if (rec_exists(name)) rec_free(name);
}

struct TestAtom {
  int32_t z;
  double x, y, z_coord;
  const char* set = "";
  int32_t fragment = 0;
};

// Writes the atoms as record `name` (charges max(Z, 0)).
inline void write_molecule(const std::vector<TestAtom>& atoms, const char* name = "Molecule") {
  int32_t n = static_cast<int32_t>(atoms.size());
  auto* entries = mem_take<MoleculeInputAtom>(n);
  std::memset(entries, 0, sizeof(MoleculeInputAtom) * n);
  for (int32_t i = 0; i < n; ++i) {
    entries[i].xyz[0] = atoms[i].x;
    entries[i].xyz[1] = atoms[i].y;
    entries[i].xyz[2] = atoms[i].z_coord;
    entries[i].atomic_number = atoms[i].z;
    entries[i].fragment = atoms[i].fragment;
    entries[i].frag_mult = 1;
    for (int k = 0; k < 32; ++k) entries[i].conn_index[k] = -1;
    std::snprintf(entries[i].set_name, sizeof entries[i].set_name, "%s", atoms[i].set);
  }
  Molecule* mol = mol_build_record(entries, n, n);
  for (int32_t i = 0; i < n; ++i) mol->charge[i] = atoms[i].z > 0 ? atoms[i].z : 0;
  mol_write(name, mol);
  mem_release(mol);
}

// A library text in a temporary file; the name stays valid for the test.
// (in TMPDIR, removed when the test program ends)
inline std::string write_library(const std::string& text) {
  static int counter = 0;
  std::string path = testing_support::temporary_path("kelvane_basis_test_", "_" + std::to_string(counter++) + ".lib");
  std::FILE* f = std::fopen(path.c_str(), "w");
  std::fputs(text.c_str(), f);
  std::fclose(f);
  testing_support::remove_at_exit(path);
  return path;
}

// Overlap of r^l exp(-a r^2) and r^l exp(-b r^2) with the angular part
// integrating to 4 pi: 2 pi Gamma(l + 3/2) / (a + b)^(l + 3/2).
inline double overlap_integral(int l, double a, double b) {
  return 2 * M_PI * std::tgamma(l + 1.5) / std::pow(a + b, l + 1.5);
}

// Norm of shell s of a block in the overlap metric.
inline double shell_overlap_norm(const AtomBasis* a, int s) {
  int l = a->shell_l[s];
  double sum = 0;
  for (int p = 0; p < a->nprim; ++p)
    for (int q = 0; q < a->nprim; ++q)
      sum += a->coef1[p * a->nshell + s] * a->coef1[q * a->nshell + s] *
             overlap_integral(l, a->exponents[p], a->exponents[q]);
  return sum;
}

// Coulomb self-energy of shell s (charge R(r) Y, Y normalised to 4 pi over
// the sphere), by quadrature on r = exp(x): E = 4 pi Int R V r^2 dr with
// V(r) = 4 pi / (2l+1) [r^-(l+1) Int_0^r R s^(l+2) ds + r^l Int_r^inf R s^(1-l) ds].
inline double shell_coulomb_norm(const AtomBasis* a, int s) {
  int l = a->shell_l[s];
  const int n = 40000;
  double x0 = -14, x1 = 5, h = (x1 - x0) / (n - 1);
  std::vector<double> r(n), R(n), inner(n), outer(n);
  for (int i = 0; i < n; ++i) {
    r[i] = std::exp(x0 + h * i);
    double v = 0;
    for (int p = 0; p < a->nprim; ++p)
      v += a->coef1[p * a->nshell + s] * std::exp(-a->exponents[p] * r[i] * r[i]);
    R[i] = v * std::pow(r[i], l);
  }
  // cumulative trapezoids in x (dr = r dx)
  inner[0] = R[0] * std::pow(r[0], l + 3) / (l + 3);
  for (int i = 1; i < n; ++i)
    inner[i] = inner[i - 1] + 0.5 * h *
                                  (R[i - 1] * std::pow(r[i - 1], l + 3) + R[i] * std::pow(r[i], l + 3));
  outer[n - 1] = 0;
  for (int i = n - 2; i >= 0; --i)
    outer[i] = outer[i + 1] + 0.5 * h *
                                  (R[i] * std::pow(r[i], 2 - l) + R[i + 1] * std::pow(r[i + 1], 2 - l));
  double e = 0;
  for (int i = 0; i < n; ++i) {
    double V = 4 * M_PI / (2 * l + 1) *
               (inner[i] * std::pow(r[i], -(l + 1)) + outer[i] * std::pow(r[i], l));
    double w = (i == 0 || i == n - 1) ? 0.5 : 1.0;
    e += w * h * R[i] * V * r[i] * r[i] * r[i];
  }
  return 4 * M_PI * e;
}

}  // namespace kelvane::basis_test
