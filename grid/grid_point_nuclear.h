// The density of one spin at a grid point together with its derivatives
// with respect to the positions of the atoms listed for the point (the point
// held fixed), for local (rho) and gradient-corrected (rho and its gradient)
// functionals, and the completion of such derivative arrays for the atom
// that carries the point (translational invariance).
//
// Inputs: K significant functions with increasing global indices, their
// values (h per function, component order of the basis-value routines), the
// per-atom offsets of the n listed atoms (n + 1 entries), a packed density
// matrix D of one spin. Point density records are 8 doubles: rho, then the
// gradient x, y, z (gradient-corrected kernels).
//   NuclearDensityDerivatives: 3n records, record 3k + a for coordinate a of
//     listed atom k (element 0 d rho, elements 1-3 d g).
//   NuclearDensityHessian: (3n) x (3n) records, record (3j + a) 3n + 3k + b;
//     only the blocks k <= j are written (all nine direction pairs each).
#pragma once

#include <cstdint>

namespace kelvane {

// Local functionals; h at least 4.
void grid_point_density_nuc1(double* record, double* derivatives, const double* D,
                             const double* values, const int32_t* function_indices,
                             const int32_t* atom_offsets, int32_t h, int32_t K, int32_t n);
// Gradient-corrected; h at least 10.
void grid_point_density_gradient_nuc1(double* record, double* derivatives, const double* D,
                                      const double* values, const int32_t* function_indices,
                                      const int32_t* atom_offsets, int32_t h, int32_t K, int32_t n);
// Local with second derivatives; h at least 10.
void grid_point_density_nuc2(double* record, double* derivatives, double* hessian, const double* D,
                             const double* values, const int32_t* function_indices,
                             const int32_t* atom_offsets, int32_t h, int32_t K, int32_t n);
// Gradient-corrected with second derivatives; h = 20.
void grid_point_density_gradient_nuc2(double* record, double* derivatives, double* hessian,
                                      const double* D, const double* values,
                                      const int32_t* function_indices, const int32_t* atom_offsets,
                                      int32_t h, int32_t K, int32_t n);

// The three records of listed atom k (functions first .. last-1) from the
// value rows (row c at rows + c K) and the products Q0 = D phi, Q_c = D phi_c.
void grid_point_gradient_nuc1_atom(double* records, const double* rows, const double* Q0,
                                   const double* Q, int32_t K, int32_t first, int32_t last);

// Entries of atom k at (3k + a) stride; the own atom's become minus the sum
// of the others (0 for one atom).
void grid_set_own_atom_gradient(double* values, int32_t stride, int32_t own, int32_t n);
// A (3n) x (3n) matrix, entry (i, j) at (3n i + j) stride: made symmetric
// from its lower triangle, then the own atom's blocks completed so that
// every block row and column sums to zero.
void grid_set_own_atom_hessian(double* matrix, int32_t stride, int32_t own, int32_t n);

}  // namespace kelvane
