// Shared result printers: the print options, the "$Energy" block, atomic
// coordinates with formula and neighbour list, internal-coordinate tables,
// matrices in column blocks, the formula text and the character plot.
#pragma once

#include <cstdint>
#include <cstdio>

#include "molecule/internal_coordinate.h"

namespace kelvane {

// 1 when the option is switched on ('+' before it, or standing first), -1
// when switched off ('-' before it), 0 when absent.  A name counts only as a
// whole name followed by '+', '-' or the end of the text.
int32_t out_find_print_option(const char* options, const char* name);

// Prints the "$Energy" block of the records named (each may be null); a
// negative number prints the header without digits.  Master only.
void out_print_energy_block(const char* energy, const char* gradient, const char* hessian,
                            const char* dipole, const char* polarizability,
                            const char* dipole_derivatives,
                            const char* polarizability_derivatives, int32_t natom,
                            const char* prefix, int32_t number);

// Coordinates (bohr, printed in angstrom); with the detail flag and more than
// one atom also the formula, the internuclear distances and the largest one.
void out_print_atomic_coordinates(const int32_t* atomic_number, const double* xyz, int32_t n,
                                  int32_t detail);
void out_print_coordinates_with_points(std::FILE* file, const int32_t* atomic_number,
                                       const double* atoms_xyz, const double* points_xyz,
                                       const double* values, int32_t atoms, int32_t points);

// One value column of the internal-coordinate table.
struct InternalCoordinateColumn {
  const char* title;
  const double* values;  // one per coordinate
  int32_t convert;       // 1: bohr -> angstrom for stretches, radians -> degrees otherwise
};
void out_print_internal_coordinates(const InternalCoordinate* list, int32_t count,
                                    int32_t columns, const InternalCoordinateColumn* column);

// Column-major matrix (element (r, c) at c * rows + r) in blocks of five columns.
void out_print_matrix_columns(const double* matrix, const double* values, int32_t rows,
                              int32_t columns);
void out_print_complex_matrix_columns(const double* real, const double* imaginary,
                                      const double* values, int32_t rows, int32_t columns);

// Chemical formula ("CH4"); the text stays valid until the next call.
const char* mol_formula_string(const int32_t* atomic_number, int32_t n);

// 33 x 64 character picture of the points.
void out_plot_points(const double* x, const double* y, int32_t n);

}  // namespace kelvane
