// Atomic partitions of space for the molecular grids: each point of atom o's
// grid carries the partition weight w_o(P), and the weights of all atoms sum
// to 1 at every point. Three partitions:
//   fuzzy cells (Becke): products of smooth steps between every pair of
//     atoms, sharpened by k polynomial steps (k < 0: the switching function);
//   distance decay ("NEW"): B_A = exp(-(t_A r_A^2)^2) / r_A^8 over the atoms
//     listed for the point;
//   atomic densities ("OLD"): c_A = rho_A^(4/3) of the free atoms, from the
//     atomic solutions in the orbital basis or from fitted atomic densities.
// Derivatives are taken with respect to the atom positions at a fixed point.
//
// Fuzzy cells work over all n atoms (gradients 3n, Hessians packed over the
// 3n coordinates). The listed partitions work over the m atoms of the
// point's list (gradients 3 per list entry, Hessians full 3m x 3m arrays of
// which only the lower triangle is written); the own atom's entries follow
// the same formulas and are replaced by the callers through translational
// invariance.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;

// ------------------------------------------------------------ fuzzy cells

// s(mu_AB), mu = (|P - A| - |P - B|)/|A - B|.
void grid_cell_function(double* s, const double* P, const double* A, const double* B, int32_t k);
void grid_cell_function_d1(double* s, double* dsA, double* dsB, const double* P, const double* A,
                           const double* B, int32_t k);
// AA and BB packed 3 x 3 (xx, yx, yy, zx, zy, zz); AB full with the B
// component as the row (element 3j + i: B_j, A_i).
void grid_cell_function_d2(double* s, double* dsA, double* dsB, double* AA, double* AB, double* BB,
                           const double* P, const double* A, const double* B, int32_t k);

// Weights of all atoms at P (sum 1); nothing is written for n <= 0.
void grid_fuzzy_cell_weights(double* w, const double* P, const double* atoms, int32_t k, int32_t n);
// w_own(P).
void grid_fuzzy_cell_weight(double* w, const double* P, const double* atoms, int32_t k, int32_t own,
                            int32_t n);
// w_own with its atom gradient (3n) and, when point_gradient is not null,
// its gradient with respect to P (minus the sum of the atom gradients).
void grid_fuzzy_cell_weight_gradient(double* w, double* point_gradient, double* gradient,
                                     const double* P, const double* atoms, int32_t k, int32_t own,
                                     int32_t n);
void grid_fuzzy_cell_weight_gradient_plain(double* w, double* gradient, const double* P,
                                           const double* atoms, int32_t k, int32_t own, int32_t n);
// w_own, its gradient and its packed Hessian over the 3n coordinates.
void grid_fuzzy_cell_weight_hessian(double* w, double* gradient, double* hessian, const double* P,
                                    const double* atoms, int32_t k, int32_t own, int32_t n);

// Self-checks against central differences (printed; no caller in a run).
void grid_check_fuzzy_cell_gradient(const double* P, const double* atoms, int32_t k, int32_t own,
                                    int32_t n);
void grid_check_fuzzy_cell_hessian(const double* P, const double* atoms, int32_t k, int32_t own,
                                   int32_t n);
void grid_check_cell_function_d1(const double* P, const double* A, const double* B, int32_t k);
void grid_check_cell_function_d2(const double* P, const double* A, const double* B, int32_t k);

// ------------------------------------------------------------ distance decay

// t_A = exponent_A / (6.2 - 0.13272794376178462 ln accuracy); out may be in.
void grid_decay_partition_scales(double* t, const double* exponents, double accuracy, int32_t n);
// weight *= B_own / Z over the m listed atoms (atom numbers in `list`), with
// the gradient (order >= 1) and the Hessian (order 2). A point on a listed
// nucleus (r^2 <= 2^-40) keeps its weight when that nucleus is the own atom
// and gets 0 otherwise, with zero derivatives.
void grid_decay_partition_weight(double* weight, double* gradient, double* hessian, const double* t,
                                 const double* P, const double* coordinates, const int32_t* list,
                                 int32_t own, int32_t m, int32_t order);
void grid_decay_partition_gradient(double* weight, double* gradient, const double* t, const double* P,
                                   const double* coordinates, const int32_t* list, int32_t own,
                                   int32_t m);
void grid_check_decay_partition(const double* t, const double* P, const double* coordinates,
                                const int32_t* list, int32_t own, int32_t m);

// ------------------------------------------------------------ atomic densities

// Density of one free atom at the point from its atomic orbitals
// (coefficients orbital after orbital, nf each, over the atom's functions;
// no occupations) and the basis values of its functions there (count
// functions from `values` with the given stride, global numbers in
// `functions`, the atom's first function `first`). d1: rho and its
// derivatives with respect to the atom position; d2 also the second
// derivatives (xx, yy, zz, xy, xz, yz).
void grid_atomic_density_d1(double* out, const double* coefficients, const double* occupations,
                            const double* values, const int32_t* functions, int32_t stride,
                            int32_t first, int32_t count, int32_t nf, int32_t no);
void grid_atomic_density_d2(double* out, const double* coefficients, const double* occupations,
                            const double* values, const int32_t* functions, int32_t stride,
                            int32_t first, int32_t count, int32_t nf, int32_t no);
void grid_atomic_density_at_point(double* rho, const double* coefficients, const double* occupations,
                                  const double* values, const int32_t* functions, int32_t stride,
                                  int32_t first, int32_t count, int32_t nf, int32_t no);

// The atomic-density partition from the atomic solutions of the AtomBasis
// blocks (table indexed by atom number): values of the listed atoms'
// functions at the point (entries offsets[i] .. offsets[i+1]-1 for list
// entry i), their global numbers, the first function of every atom.
void grid_density_partition_weight(double* weight, AtomBasis* const* table, const double* values,
                                   const int32_t* list, const int32_t* offsets,
                                   const int32_t* functions, const int32_t* first_function,
                                   int32_t stride, int32_t own, int32_t m);
void grid_density_partition_gradient(double* weight, double* gradient, AtomBasis* const* table,
                                     const double* values, const int32_t* list,
                                     const int32_t* offsets, const int32_t* functions,
                                     const int32_t* first_function, int32_t stride, int32_t own,
                                     int32_t m);
void grid_density_partition_hessian(double* weight, double* gradient, double* hessian,
                                    AtomBasis* const* table, const double* values,
                                    const int32_t* list, const int32_t* offsets,
                                    const int32_t* functions, const int32_t* first_function,
                                    int32_t stride, int32_t own, int32_t m);

// The atomic-density partition from fitted atomic densities: t_A = sum of
// fit[f] times the value of fitting function f over the atom's listed
// functions (entries offsets[i] .. offsets[i+1]-1 of values and functions),
// regularised (scale 1e-7, floor 1e-16) before the power 4/3. Order 1 needs
// first derivatives among the values, order 2 second derivatives.
void grid_density_partition_fitted(double* weight, double* gradient, double* hessian,
                                   const double* fit, const double* values, const int32_t* functions,
                                   const int32_t* offsets, int32_t own, int32_t stride, int32_t m,
                                   int32_t order);

// The common assembly of the density partitions: rows of 10 doubles per
// listed atom (c_A, its three derivatives, its second derivatives xx, yy,
// zz, xy, xz, yz); weight *= c_own / Z (0 when Z is not positive), with the
// gradient (order >= 1) and the lower triangle of the Hessian (order 2).
void grid_partition_assemble(double* weight, double* gradient, double* hessian, const double* rows,
                             int32_t own, int32_t m, int32_t order);

}  // namespace kelvane
