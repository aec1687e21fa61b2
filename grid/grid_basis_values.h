// Basis functions (orbital or fitting basis) at points, with Cartesian
// derivatives up to third order, restricted to the atoms of an atom list and
// to the functions whose radial part is not zero there; and the density of
// a packed density matrix at a point with its derivatives.
//
// Output of a value routine, for the n functions kept:
//   values            K doubles per function, function after function; the
//                     components value; x, y, z; xx, yy, zz, xy, xz, yz;
//                     xxx, yyy, zzz, xxy, xxz, xyy, yyz, xzz, yzz, xyz
//                     (K = 1, 4, 10, 20 for orders 0 ... 3);
//   function indices  the function's index in the whole basis (increasing);
//   atom offsets      entry i: functions stored before the list's i-th atom;
//                     the entry after the last atom is n.
// Functions come atom by atom in list order, shell by shell, and within a
// shell of degree l its 2l + 1 solid harmonics in the order m = 0, +1, -1,
// ... The primitive extents of the Basis (bas_compute_extents) screen
// atoms and primitives.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// Values per function of a derivative order (0 ... 3).
inline int32_t grid_values_per_function(int32_t order) {
  return order <= 0 ? 1 : order == 1 ? 4 : order == 2 ? 10 : 20;
}

int32_t grid_basis_values(const Basis* basis, const double* point, const int32_t* atom_list,
                          double* values, int32_t* function_indices, int32_t* atom_offsets);
int32_t grid_basis_values_d1(const Basis* basis, const double* point, const int32_t* atom_list,
                             double* values, int32_t* function_indices, int32_t* atom_offsets);
int32_t grid_basis_values_d2(const Basis* basis, const double* point, const int32_t* atom_list,
                             double* values, int32_t* function_indices, int32_t* atom_offsets);
int32_t grid_basis_values_d3(const Basis* basis, const double* point, const int32_t* atom_list,
                             double* values, int32_t* function_indices, int32_t* atom_offsets);

// The single-point routine of the order (0 ... 3) in its plain form, the
// reference the processor-specific forms above are compared with bit for
// bit.
int32_t grid_basis_values_reference(int32_t order, const Basis* basis, const double* point,
                                    const int32_t* atom_list, double* values, int32_t* function_indices,
                                    int32_t* atom_offsets);

// The same for a block of `npoints` points sharing one atom list, in one
// call (exponentials and harmonics as loops over up to 64 points at a
// time). Point p's output is that of the single-point routine of the order
// (the same functions in the same places, the values equal up to the
// rounding of the exponential), at
//   values + K point_offsets[p], function_indices + point_offsets[p],
//   atom_offsets + p (list length + 1);
// point_offsets has npoints + 1 entries (the last one the total). Capacity:
// npoints times the functions of the listed atoms. Returns the total.
int32_t grid_basis_values_block(int32_t order, const Basis* basis, const double* points,
                                int32_t npoints, const int32_t* atom_list, double* values,
                                int32_t* function_indices, int32_t* atom_offsets,
                                int32_t* point_offsets);

// The block routine's forms: the one chosen for this processor above, its
// form without processor extensions (KELVANE_KERNELS=generic), and the
// reference that writes each point's products one point at a time; all
// three give the same bits.
int32_t grid_basis_values_block_generic(int32_t order, const Basis* basis, const double* points,
                                        int32_t npoints, const int32_t* atom_list, double* values,
                                        int32_t* function_indices, int32_t* atom_offsets,
                                        int32_t* point_offsets);
// One form of the block routine by number, for the tests and benchmarks:
// 0 without processor extensions, 1 four points to a vector (AVX2), 2
// eight (AVX-512); all give the same bits. Returns -1 (nothing done) where
// the processor lacks the form's extension or the vector forms are turned
// off (KELVANE_KERNELS=generic).
int32_t grid_basis_values_block_form(int32_t form, int32_t order, const Basis* basis, const double* points,
                                     int32_t npoints, const int32_t* atom_list, double* values,
                                     int32_t* function_indices, int32_t* atom_offsets, int32_t* point_offsets);
int32_t grid_basis_values_block_reference(int32_t order, const Basis* basis, const double* points,
                                          int32_t npoints, const int32_t* atom_list, double* values,
                                          int32_t* function_indices, int32_t* atom_offsets,
                                          int32_t* point_offsets);

// The same values of a block of np <= 64 points as dense panels, one row
// of points per function: the Kb functions that the single-point routine
// stores at some point of the block, ascending, in `functions`, and
// component c (order 0: the value; order 1: the value and the x, y, z
// derivatives) of the function at position j at planes[c][j ldp + p] for p
// < np, zero at the points where the single-point routine stores nothing
// for the function, and zero from np up to `width` (np <= width <= ldp).
// Every value stored equals grid_basis_values_block's bit for bit. Returns
// Kb; rows: room for the functions of the listed atoms.
int32_t grid_basis_panels(int32_t order, const Basis* basis, const double* points, int32_t np,
                          const int32_t* atom_list, double* const* planes, int64_t ldp, int32_t width,
                          int32_t* functions);
// One form of it by number (0 plain, 1 AVX2, 2 AVX-512; all the same bits);
// -1 where the processor lacks the form's extension or the vector forms are
// turned off.
int32_t grid_basis_panels_form(int32_t form, int32_t order, const Basis* basis, const double* points,
                               int32_t np, const int32_t* atom_list, double* const* planes, int64_t ldp,
                               int32_t width, int32_t* functions);

// Density of the packed symmetric matrix D (over all functions of the
// basis) at a point, from the output of a value routine (K values per
// function, n functions with increasing indices): rho; the gradient (x, y,
// z); the Hessian (xx, xy, yy, xz, yz, zz); the third derivatives (xxx,
// xxy, xyy, yyy, xxz, xyz, yyz, xzz, yzz, zzz). K must be at least 1, 4,
// 10, 20 for orders 0 ... 3.
void grid_point_density_order0(double* rho, const double* D, const double* values,
                               const int32_t* function_indices, int32_t K, int32_t n);
void grid_point_density_order1(double* rho, double* gradient, const double* D,
                               const double* values, const int32_t* function_indices, int32_t K,
                               int32_t n);
void grid_point_density_order2(double* rho, double* gradient, double* hessian, const double* D,
                               const double* values, const int32_t* function_indices, int32_t K,
                               int32_t n);
void grid_point_density_order3(double* rho, double* gradient, double* hessian, double* third,
                               const double* D, const double* values,
                               const int32_t* function_indices, int32_t K, int32_t n);

}  // namespace kelvane
