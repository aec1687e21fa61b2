// Derivatives of a fit functional with respect to the exponents and
// contraction coefficients of the fitting basis, from the three-centre
// integrals, for the in-core optimiser of fitting basis sets.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// C: for every packed orbital pair (m >= n, index m(m+1)/2 + n) a row of nfit
// doubles. Adds the derivatives of sum C(mn, P) (mn|P) (m >= n) with respect
// to every fitting primitive's exponent to exponent_gradient (fitting atom
// after fitting atom, one per primitive) and with respect to every non-zero
// contraction coefficient to coefficient_gradient (per fitting atom its
// primitives x shells, primitive-major). One process only: with more than
// one the run stops with a message. Timer "Coulomb-type Integrals".
void jk_fit_parameter_gradient_three_centre(const Basis* basis, const Basis* fit, const double* C,
                                            double* exponent_gradient, double* coefficient_gradient,
                                            double threshold);

// M: packed symmetric over the nfit fitting functions. Adds the derivatives
// of sum over all P, Q of M(P, Q) (P|Q) with respect to the fitting
// parameters, in the layout above. Computed on the master; other processes
// return at once.
void jk_fit_parameter_gradient_two_centre(const Basis* fit, const double* M, double* exponent_gradient,
                                          double* coefficient_gradient);

}  // namespace kelvane
