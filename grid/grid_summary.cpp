// The "grid>" summary: the angular code of every radial shell, centre by
// centre.
#include "grid/grid_summary.h"

#include <cstdio>

#include "grid/grid_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

void out_print_grid_summary() {
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, "Molecule");
  Grid* grid = grid_read(0, "Grid");
  for (int32_t i = 0; i < grid->natoms; ++i) {
    // The grid and the molecule list the same atoms in the same order.
    const int32_t z = i < mol->natom ? mol->atomic_number[i] : 0;
    std::printf("\ngrid> center %2d, atom %2d:\n", i + 1, z);
    for (int32_t s = 0; s < grid->shell_count[i]; ++s)
      std::printf("grid> %3d: %4d\n", s + 1, grid->atom_codes[i][2 * s]);
  }
  std::printf("\n");
  mem_release(grid);
  mem_release(mol);
}

}  // namespace kelvane
