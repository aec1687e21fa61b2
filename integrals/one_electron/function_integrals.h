// Whole-space integrals of the basis functions of one atom.
#pragma once

namespace kelvane {

struct AtomBasis;

// out[f] for the functions of one atom: the integral of chi_f over all space,
// sum over the primitives of c (pi/alpha)^(3/2) for s functions, 0 for l > 0.
void oei_basis_function_integrals(const AtomBasis* basis, double* out);

}  // namespace kelvane
