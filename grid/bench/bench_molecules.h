// Molecules for the grid benchmarks: the pool, the record store and the
// record "Molecule" of the given atoms (3 bohr coordinates each); water clusters (O H H per
// water) with their cc-pVDZ basis.
#pragma once

#include <cstring>
#include <ctime>
#include <string>

#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "runtime/source_tree.h"

namespace kelvane {

// CPU time of the calling thread in seconds (for ratios measured side by
// side on a shared machine).
inline double bench_thread_seconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

inline void bench_write_molecule(const int32_t* atomic_numbers, const double* xyz, int32_t natoms,
                                 int64_t pool_bytes) {
  mem_hook(nullptr, pool_bytes, 0);
  rec_open_store("", -64);
  auto* entries = mem_take<MoleculeInputAtom>(natoms);
  std::memset(entries, 0, sizeof(MoleculeInputAtom) * natoms);
  for (int32_t a = 0; a < natoms; ++a) {
    MoleculeInputAtom& e = entries[a];
    for (int c = 0; c < 3; ++c) e.xyz[c] = xyz[3 * a + c];
    e.atomic_number = atomic_numbers[a];
    e.frag_mult = 1;
    for (int32_t& k : e.conn_index) k = -1;
  }
  Molecule* mol = mol_build_record(entries, natoms, natoms);
  for (int32_t i = 0; i < natoms; ++i) mol->charge[i] = entries[i].atomic_number;
  mol_write("Molecule", mol);
}

// The path of a basis file of the project's basis/ folder.
inline std::string bench_basis_path(const char* file) {
  return source_tree_file(__FILE__, "/grid/", (std::string("basis/") + file).c_str());
}

inline Basis* bench_water_basis(const double (*xyz)[3], int32_t waters, int64_t pool_bytes) {
  int32_t numbers[3 * 64];
  for (int32_t a = 0; a < 3 * waters; ++a) numbers[a] = a % 3 == 0 ? 8 : 1;
  bench_write_molecule(numbers, &xyz[0][0], 3 * waters, pool_bytes);
  bas_read_basis_sets(bench_basis_path("cc-pvdz.bas").c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr,
                      nullptr, 137.0359895, 0, 0, 0, 0);
  return bas_read(1, "Basis", mol_read(1, "Molecule"));
}

}  // namespace kelvane
