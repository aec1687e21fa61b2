// Cubes of edge 1.6 bohr around the molecule that the basis functions of
// some atom reach (PRINT TEST_GRID2), listed for a molecule viewer.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

// All nodes together; the master reads "Molecule" and "Basis" names given,
// prints the reach radii ("ra:") and the distinct cells. The density record
// and the relativistic level are not used.
void prop_test_cube_cells(const char* molecule, const char* basis, const char* density, int32_t relativistic);

// The cells (ix, iy, iz) within the reach of any atom, sorted by z, y, x and
// without repeats; prints " L=%d M=%d" (found, distinct). Returns M.
int32_t prop_collect_cube_cells(std::vector<int32_t>* cells, const double* coordinates, const double* radii,
                                double edge, int32_t natoms);

// The cells whose centre lies within sqrt(3)/2 edge + radius of the
// position (every cell that meets the sphere), z outermost, x innermost;
// stored when `cells` is given. Returns the count.
int32_t prop_cells_near_atom(int32_t* cells, const double* position, double radius, double edge);

// " Atomic Coordinates:", the atoms and the cell centres (atomic number 0)
// in angstrom, then " #".
void prop_print_cube_cells(const int32_t* atomic_numbers, const double* coordinates, const int32_t* cells,
                           double edge, int32_t natoms, int32_t M);

}  // namespace kelvane
