// Task NUMERIC: the occupied alpha orbitals as sums of atom-centred numeric
// functions, tabulated per atom on a geometric radial grid in 16 real
// solid-harmonic channels (l up to 3), the grids written to record "Radial",
// and a check of the representation by overlaps on small spheres.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvane {

struct Basis;

// The record header of one atom: intervals n, stencil half width h, lmax,
// table parameters (lmax + 1)^2 (n + 1), then two slots readers rebuild:
// the atom's radii (n + 1) and reserved values (n + 1).
struct NumericRadialCentre {
  int32_t n, h, lmax, parameters;
  double* radii;
  int32_t* reserved;
};
static_assert(sizeof(NumericRadialCentre) == 32, "a centre header is 32 bytes");

// The centres of N atoms with the storage their slots point into.
struct NumericRadialGrids {
  std::vector<NumericRadialCentre> centres;
  std::vector<double> radii;
  std::vector<int32_t> reserved;
  int64_t parameters = 0;  // the sum over the atoms
};

// The task handler (all nodes, after an energy evaluation).
void prop_numeric_radial_functions();

// Radial grids: n = ceil(ln((q - 1) R Z / d + 1) / ln q) intervals,
// r_k = R expm1(k ln q) / expm1(n ln q). An atomic number below 1 gets no
// radial functions (n = 0, one radius 0, no parameters).
void prop_numeric_radial_grid(NumericRadialGrids* grids, const int32_t* atomic_numbers, double d, double R,
                              double q, int32_t lmax, int32_t h, int32_t N);
// Record "Radial": N headers of 32 bytes, all radii, all reserved values.
void prop_numeric_write_radial(const char* name, const NumericRadialGrids& grids, int32_t N);
// Reads on the master and broadcasts; rebuilds the slots.
void prop_numeric_read_radial(const char* name, NumericRadialGrids* grids, int32_t N);

// The table T (master): atom after atom, point after point, 16 channels,
// Na orbitals per channel; prints the coefficients and the table. Shells
// with l > 3 are left out, with a line saying so.
void prop_numeric_radial_table(const NumericRadialGrids& grids, const Basis* basis, std::vector<double>* table,
                               const double* orbitals, int32_t Na, int32_t N);

// The Na orbital values at a point from the table (cubic Lagrange
// interpolation on four radii).
void prop_numeric_orbital_values(const NumericRadialGrids& grids, const double* coordinates, const double* point,
                                 const double* table, double* values, int32_t Na, int32_t N);

// All nodes: per atom (round robin) and radial point 1 .. n-1 the packed
// matrix sum over the 26 points of a Lebedev sphere of w v v^T, printed by
// the node that handles the atom.
void prop_numeric_sphere_overlaps(const NumericRadialGrids& grids, const double* coordinates, std::vector<double>* table,
                                  int32_t Na, int32_t N);

}  // namespace kelvane
