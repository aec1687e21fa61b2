// Quadrature over the shapes of a triangle of an atom pair A, B and a third
// point C: Gauss-Legendre nodes in the elliptic angle t and radial points in
// the elliptic radius s and the A-B distance r (the three-centre variables
// of the fitted model), a spherical grid around A for comparison, a test
// integrand and the self-check that compares the two grids.
#pragma once

#include <cstdint>

namespace kelvane {

// A, B and C (bohr), nine doubles.
struct NddoPointTriple {
  double xyz[9];
};

// Mt (even, 2..60) t nodes ascending, Ms s points and Mr r points (radial
// map scale R, power m); points in the order r outer, s, t inner with the
// weight r^2 |AC| |BC| w_t w_s w_r.
void nddo_elliptic_triple_grid(NddoPointTriple* points, double* weights, double* t, double* wt, double* s,
                               double* ws, double* r, double* wr, double R, int32_t m, int32_t Mt, int32_t Ms,
                               int32_t Mr);
// A at the origin, B = (0, 0, r_i), C at distance d and angle t from A
// (d and r_i over the same Mr radial points): Mt Mr Mr points.
void nddo_spherical_triple_grid(NddoPointTriple* points, double* weights, double* t, double* wt, double* radial,
                                double* wr, double R, int32_t m, int32_t Mt, int32_t Mr);
// n radial points of the map with R = 25, m = 5.
void nddo_radial_points(double* values, double* weights, int32_t n);
// exp(-(|Q - O| + 0.5 |P - Q| + 0.75 |P - O|)).
double nddo_triple_test_function(const double* P, const double* Q, const double* O);
// Prints "Nt= Nr=" and three test sums ("s=") on the spherical grid, then
// "Nt= Ns= Nr=" and the same sums on the elliptic grid.
void nddo_check_triple_grids(int32_t Mt, int32_t Ms, int32_t Mr);

}  // namespace kelvane
