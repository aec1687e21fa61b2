// Overlaps of a contracted s-type probe g(r) = sum_k c_k exp(-a_k |r - P|^2)
// (unnormalised) with the functions of one atom, and their first and second
// derivatives with respect to the probe centre P.
//
// Output: nd vectors of the atom's nf functions, out[d nf + f]; derivative
// order x, y, z and xx, xy, yy, xz, yz, zz. Primitive pairs with
// mu R^2 > -ln(threshold) (50 without a positive threshold) are skipped.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;

void oei_probe_overlap_vector(double* out, const double* P, const double* centre_b, const double* exponents,
                              const double* coefficients, const AtomBasis* basis_b, int32_t count,
                              double threshold);
void oei_probe_overlap_vector_deriv(double* out, const double* P, const double* centre_b, const double* exponents,
                                    const double* coefficients, const AtomBasis* basis_b, int32_t count,
                                    double threshold);
void oei_probe_overlap_vector_deriv2(double* out, const double* P, const double* centre_b, const double* exponents,
                                     const double* coefficients, const AtomBasis* basis_b, int32_t count,
                                     double threshold);

}  // namespace kelvane
