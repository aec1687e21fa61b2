// A chain of waters 5.5 bohr apart with an orbital and a fitting set read
// from one of the shipped basis files, for the fitted-integral benchmarks.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "runtime/source_tree.h"

namespace kelvane::bench {

inline std::vector<double> pseudo_random(int64_t n, unsigned seed) {
  std::vector<double> v(n);
  unsigned x = seed;
  for (double& e : v) {
    x = x * 1664525u + 1013904223u;
    e = static_cast<double>(x >> 8) / 16777216.0 - 0.5;
  }
  return v;
}

struct WaterChain {
  Molecule* mol = nullptr;
  Basis* basis = nullptr;
  Basis* fit = nullptr;
};

// Opens a memory store and writes "Molecule", "Basis" and "Basis2" for
// `waters` waters; `four` is the relativistic level the orbital set is read at.
inline WaterChain water_chain(int32_t waters, const char* basis_file, int32_t four) {
  mem_hook(nullptr, int64_t{1} << 30, 0);
  rec_open_store("/tmp", -2048);
  const double water[3][4] = {{8, 0.05, -0.14, 0.02}, {1, 1.60, 1.17, -0.08}, {1, -1.66, 1.09, 0.11}};
  const int32_t n = 3 * waters;
  auto* entries = mem_take<MoleculeInputAtom>(n);
  std::memset(entries, 0, sizeof(MoleculeInputAtom) * n);
  for (int32_t i = 0; i < n; ++i) {
    const double* a = water[i % 3];
    entries[i].xyz[0] = a[1] + 5.5 * (i / 3);
    entries[i].xyz[1] = a[2];
    entries[i].xyz[2] = a[3];
    entries[i].atomic_number = static_cast<int32_t>(a[0]);
    entries[i].frag_mult = 1;
    for (int k = 0; k < 32; ++k) entries[i].conn_index[k] = -1;
  }
  Molecule* built = mol_build_record(entries, n, n);
  for (int32_t i = 0; i < n; ++i) built->charge[i] = water[i % 3][0];
  mol_write("Molecule", built);
  mem_release(entries);
  const std::string library = source_tree_file(__FILE__, "/integrals/", basis_file);
  bas_read_basis_sets(library.c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr, 137.0359895, four,
                      0, 0, 0);
  bas_read_basis_sets(library.c_str(), "basis2", "Basis2", "Molecule", "Nfit", nullptr, nullptr, 0.0, 0, 0, 1, 0);
  WaterChain w;
  w.mol = mol_read(1, "Molecule");
  w.basis = bas_read(1, "Basis", w.mol);
  w.fit = bas_read(1, "Basis2", w.mol);
  return w;
}

}  // namespace kelvane::bench
