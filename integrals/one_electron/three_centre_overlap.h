// Three-centre overlaps of two orbital functions with a fitting function, and
// the self-tests of how well a fitting basis reproduces the charges of the
// orbital products.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;

// out (cleared first): int chi_a chi_b phi_k for chi_a of basis A at centre
// A, chi_b of basis B at centre B and the fitting functions phi_k of `fit`
// at centre B. Orientation +1: element (b, a, k) at (b nA + a) nK + k; any
// other value: (a, b, k) at (a nB + b) nK + k. A threshold <= 0 keeps
// primitive triples with mu R^2 <= 50.
void oei_kernel_three_centre_overlap(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                                     const AtomBasis* basis_b, const AtomBasis* fit, double* out,
                                     int32_t orientation, double threshold);

// Shell-triple block (mb, ma, mk) at (mb (2la+1) + ma)(2lk+1) + mk from the
// one-dimensional overlap tables of the A primitive against the product of
// the two B primitives (first index the power on A, second the summed power
// on B).
void oei_three_centre_overlap_block(double* block, const double* X, const double* Y, const double* Z,
                                    const int32_t* const* lists, int32_t la, int32_t lb, int32_t lk);

// Fit every product of two orbital functions of one atom (or of two atoms)
// by the fitting functions of the same atoms in the overlap metric and print
// the products' charges ("Q:"), the three-centre overlaps ("P:", atom test
// only) and the charges the fit misses ("Q:"). coefficients: n^2 H (atom) or
// (HA + HB) nA nB (pair) doubles, the fit coefficients on return.
void oei_test_fit_charges_atom(const double* centre, const AtomBasis* basis, const AtomBasis* fit,
                               double* coefficients, double threshold);
void oei_test_fit_charges_pair(const double* centre_a, const double* centre_b, const AtomBasis* basis_a,
                               const AtomBasis* basis_b, const AtomBasis* fit_a, const AtomBasis* fit_b,
                               double* coefficients, double threshold);

}  // namespace kelvane
