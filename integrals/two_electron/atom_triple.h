// Three-centre Coulomb integrals (ab|P) of one orbital atom pair with one
// fitting atom on the compact lists, and their derivatives with respect to
// the fitting-basis parameters (primitive exponents and contraction
// coefficients).
//
// Lists: the compact one-centre list of the fitting atom
// (eri_fit_atom_primitives_compact) and the compact pair list of orbital
// atoms A (first centre) and B (eri_atom_pair_primitives_compact). No
// screening: every pair record meets every fitting primitive.
//
// Block over the functions of B, A and the fitting atom: element (b, a, P) at
// (b nfA + a) nfP + P.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct PrimitivePair;

// out: the block (cleared first).
void eri_three_centre_atom_triple(double* out, PrimitivePair* fit_list, const PrimitivePair* pair_list,
                                  int32_t pair_count, const AtomBasis* fit, const AtomBasis* basis_a,
                                  const AtomBasis* basis_b);

// With E = sum W(b, a, P) (ab|P): adds dE/d alpha_i to exponent_gradient[i]
// (one per fitting primitive) and dE/d c_is to coefficient_gradient[i S + s]
// (S the fitting shell count) for every non-zero coefficient c_is; the
// coefficients multiply the plain primitives S_lm exp(-alpha r^2).
void eri_fit_basis_parameter_gradient(double* exponent_gradient, double* coefficient_gradient, const double* W,
                                      PrimitivePair* fit_list, const PrimitivePair* pair_list, int32_t pair_count,
                                      const AtomBasis* fit, const AtomBasis* basis_a, const AtomBasis* basis_b);

}  // namespace kelvane
