// The "grid>" summary of the integration grid.
#pragma once

namespace kelvane {

// Master: for every grid centre (one per atom of "Molecule") the atomic
// number and the grid-1 angular code of each radial shell of record "Grid",
// on lines beginning "grid>". Other nodes return at once.
void out_print_grid_summary();

}  // namespace kelvane
