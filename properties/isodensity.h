// The isodensity surface: points where the electron density (or the
// density seen through a Gaussian probe) equals a chosen value, found along
// the directions of a Lebedev sphere, with area weights and outward normals
// (record layout: 3n positions, n weights, 3n normals), the surface area and
// the enclosed volume.
//
// Atomic units; packed Hessians in the order xx, xy, yy, xz, yz, zz.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// All nodes. Builds n points of the surface rho = d[0] (probe exponent d[1];
// 0 for the plain density) from the packed density record and writes them
// to the points record (7n doubles) on the master. `tolerance` ends each
// point's Newton search; `extent_threshold` sizes the basis extents.
void prop_isodensity_surface(const char* molecule, const char* basis, const char* density, const char* points,
                             const double* d, int32_t n, double tolerance, double extent_threshold);

// Moves x onto the surface rho = f: mode 0 (or u null) along minus the
// gradient, mode 1 along u turned downhill, mode >= 2 along u as given,
// mode < 0 within the plane through x with normal u. The gradient at the
// final point goes to `gradient` when not null. Returns 1 when converged.
int32_t prop_isodensity_ray_search(double* x, const double* u, double* gradient, const Basis* basis,
                                   const double* D, double f, double a, double tolerance, int32_t mode,
                                   int32_t step_limit, int32_t print);

// The density of the packed matrix D, its gradient and (when not null) its
// Hessian at the point x; a > 0 takes v.(D v) in place of the density, v the
// overlaps of the basis functions with the Gaussian exp(-a |r - x|^2).
void prop_density_at_point(double* rho, double* gradient, double* hessian, const double* x, const Basis* basis,
                           const double* D, double a);

// Turns the gradients g into unit outward normals in place and gives the
// area weights w, the area and the volume of a surface sampled along the
// directions of weights omega about `centre`.
void prop_surface_area_volume(double* volume, double* area, double* w, const double* centre, const double* r,
                              double* g, const double* omega, int32_t n);

// The plain density with its gradient and Hessian, and q = |grad rho|^2 / 2
// with its gradient and Hessian, at the point x.
void prop_gradient_square_at_point(double* rho, double* gradient, double* hessian, double* q, double* q_gradient,
                                   double* q_hessian, const double* x, const Basis* basis, const double* D);

}  // namespace kelvane
