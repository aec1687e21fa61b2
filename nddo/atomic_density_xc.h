// Exchange-correlation terms of the NDDO model expanded about the density of
// superposed spherical atoms (each atom's o functions filled with the shell
// occupations of its species), integrated on the atom grid: a constant
// energy, a potential matrix over the o and v functions and a kernel
// supermatrix, so that for a density P and a two-particle density W
//   E_xc(P, W) = E + sum_kl P_kl V_kl + sum over all quadruples K W,
// first order without the kernel, second order with it.
//
// Functions: o functions atom by atom, then v functions (g in all); V packed
// over g, K a packed supermatrix over g. Every output may be null and is
// added to.
#pragma once

#include <cstdint>

namespace kelvane {

struct FunctionalDescriptor;
struct NddoSpecies;

// The descriptor of the model's functional: PBE exchange and correlation,
// no exact exchange.
void nddo_xc_descriptor(FunctionalDescriptor* xc);

void nddo_atomic_density_xc(double* E, double* V, double* K, const double* coordinates,
                            const NddoSpecies* const* atoms, const FunctionalDescriptor* xc, double accuracy,
                            int32_t natom);
// The point loop on a given grid.
void nddo_atomic_density_xc_integrate(double* E, double* V, double* K, const double* weights, const double* points,
                                      const double* coordinates, const NddoSpecies* const* atoms,
                                      const FunctionalDescriptor* xc, int32_t natom, int64_t npoints);
// gradient += dE_xc(P, W)/dR of the same energy model (P packed over g, W a
// packed supermatrix; either may be null): with P and W the second-order
// model, with P alone the first-order one, with W alone the kernel
// contraction K.W only, with neither the constant.
void nddo_atomic_density_xc_gradient(const double* P, const double* W, double* gradient, const double* coordinates,
                                     const NddoSpecies* const* atoms, const FunctionalDescriptor* xc, double accuracy,
                                     int32_t natom);
// The point loop of the gradient at fixed points: u (integrand per point),
// q (its derivative with respect to the point, weighted), and the terms of
// the functions moving with their atoms added to the gradient.
void nddo_atomic_density_xc_gradient_integrate(double* u, double* q, double* gradient, const double* P,
                                               const double* W, const double* weights, const double* points,
                                               const double* coordinates, const NddoSpecies* const* atoms,
                                               const FunctionalDescriptor* xc, int32_t natom, int64_t npoints);
// Finite-difference self-check of the point loop of the gradient on a fixed
// grid: prints "N=%d Nr=%d Nw=%d" (functions, atoms, points), the energy of
// the model "E=%12.8lf" from the terms and again from the sum of w u, then
// for every atom coordinate "g%c(%2d)=%10.7lf (%10.7lf)" (the function-motion
// gradient and its difference from central differences with steps of 1e-4)
// and for every point coordinate "%c(%4d)=%12.7lf v=%12.9lf (%12.9lf)" (the
// coordinate, q and the difference). The model is that of the gradient: the
// constant, + tr(PV) with P, + K.W with W (K.W alone with W and no P).
// Coordinates and points are moved and restored. Returns the largest
// difference.
double nddo_check_atomic_density_xc_gradient(const double* P, const double* W, const double* weights, double* points,
                                             double* coordinates, const NddoSpecies* const* atoms,
                                             const FunctionalDescriptor* xc, int32_t natom, int64_t npoints);
// Number of o and v functions of the atoms.
int32_t nddo_xc_function_count(const NddoSpecies* const* atoms, int32_t natom);

}  // namespace kelvane
