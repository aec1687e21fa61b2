// Water clusters in cc-pVDZ for the grid benchmarks: the pool, the record
// store, the molecule of the given atoms (O H H per water, bohr) and its
// basis.
#pragma once

#include <cstring>
#include <string>

#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

inline Basis* bench_water_basis(const double (*xyz)[3], int32_t waters, int64_t pool_bytes) {
  mem_hook(nullptr, pool_bytes, 0);
  rec_open_store("", -64);
  const int32_t natoms = 3 * waters;
  auto* entries = mem_take<MoleculeInputAtom>(natoms);
  std::memset(entries, 0, sizeof(MoleculeInputAtom) * natoms);
  for (int32_t a = 0; a < natoms; ++a) {
    MoleculeInputAtom& e = entries[a];
    for (int c = 0; c < 3; ++c) e.xyz[c] = xyz[a][c];
    e.atomic_number = a % 3 == 0 ? 8 : 1;
    e.frag_mult = 1;
    for (int32_t& k : e.conn_index) k = -1;
  }
  Molecule* mol = mol_build_record(entries, natoms, natoms);
  for (int32_t i = 0; i < natoms; ++i) mol->charge[i] = entries[i].atomic_number;
  mol_write("Molecule", mol);
  std::string path = __FILE__;
  path = path.substr(0, path.rfind("/dft/")) + "/basis/cc-pvdz.bas";
  bas_read_basis_sets(path.c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr, 137.0359895, 0, 0, 0, 0);
  Molecule* read = mol_read(1, "Molecule");
  return bas_read(1, "Basis", read);
}

}  // namespace kelvane
