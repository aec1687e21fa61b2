// The VGGA family of model potentials ("VGGA", "VGGA#1", "VT2"): the
// potential of one spin at a point as the Slater exchange potential times a
// power series in bounded variables of the density, its gradient, the
// kinetic-energy density and two Laplacian sums, and its derivatives by the
// series parameters.
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;

// Density of one spin at a point for the VGGA family: rho, gradient, t (sum
// of n_i |grad psi_i|^2), l (sum of n_i psi_i lap psi_i), m (sum of
// n_i (lap psi_i)^2), one unused double.
struct VggaPointDensity {
  double rho, dx, dy, dz, t, l, m, unused;
};

// Largest series length per variable, and the parameter count of `p`.
constexpr int32_t kVggaMaxTerms = 8;
constexpr int32_t kVggaMaxParameters = 32;

// Stops the run with a message when a VGGA functional's series lengths `n`
// lie outside 0..8 or its parameters do not fit the 32 values of `p`;
// nothing for other functionals.
void xc_vgga_check_settings(const FunctionalDescriptor* f);

// v of one spin at the point (not written for a kind other than 0, 1, 2).
void xc_vgga_potential(double* v, const VggaPointDensity* d, const double* p, const int32_t* n);
// gradient[k] += w dv/dp[k]; sets w to 0 and adds nothing below rho 1e-10.
void xc_vgga_parameter_gradient(double* w, const VggaPointDensity* d, double* gradient,
                                const double* p, const int32_t* n);

}  // namespace kelvane
