// The topology of the density: its critical points (PRINT DENSITY) and a
// fine plot of the density with four dimensionless functions of its
// derivatives (PRINT PLOT), for the fitted density (mode 1: the sum of the
// alpha and beta coefficient vectors over the fitting basis) or the orbital
// density (mode 2: a packed total density matrix).
//
// Packed Hessians in the order xx, xy, yy, xz, yz, zz; lengths in bohr.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// The box of the atoms along their principal axes (rows of `axes`, ascending
// eigenvalues of the unit-mass inertia tensor): centre and half-lengths; the
// box always holds the centroid.
void prop_principal_box(const double* coordinates, double* centre, double* axes, double* half, int32_t natoms);

// All nodes. Newton searches from a 0.1-bohr grid over the molecule; prints
// each critical point with its density and Hessian eigenvalues.
void prop_density_critical_points(const char* molecule, const char* basis, const char* first, const char* second,
                                  int32_t mode);

// Newton search from `point` for a stationary point of the density; 1 when
// converged (point, density and Hessian of the last evaluation), 0 when it
// failed (a step or a displacement beyond `step_limit`, a non-positive
// density, a singular Hessian, or 16 steps).
int32_t prop_find_critical_point_fitted(const Basis* basis, const double* coefficients, double* point,
                                        double* density, double* hessian, double tolerance, double step_limit);
int32_t prop_find_critical_point_matrix(const Basis* basis, const double* D, double* point, double* density,
                                        double* hessian, double tolerance, double step_limit);

// The density at one point: rho; gradient; Hessian; t = sum D_mn grad chi_m .
// grad chi_n (the matrix form only; 0 for the fitted density).
struct DensityPointValues {
  double rho;
  double gradient[3];
  double hessian[6];
  double t;
};

// All nodes. Prints the density and four functions of its derivatives on a
// 0.005-bohr grid along the principal axes as "f>" lines.
void prop_density_plot(const char* molecule, const char* basis, const char* first, const char* second,
                       int32_t mode);

void prop_density_at_point_fitted(const Basis* basis, const double* coefficients, const double* point,
                                  DensityPointValues* out);
void prop_density_at_point_matrix(const Basis* basis, const double* D, const double* point,
                                  DensityPointValues* out);

// The density, gradient, Hessian and (when t is not null) t of the packed
// matrix D from the values of `count` functions at a point (ten values per
// function: value, x, y, z, xx, yy, zz, xy, xz, yz; indices increasing).
void prop_density_derivatives_matrix(double* density, double* gradient, double* hessian, double* t, const double* D,
                                     const double* values, const int32_t* function_indices, int32_t count);

}  // namespace kelvane
