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

// Two fitting atoms D and I on their compact one-centre lists: with
// E = sum W(P, Q) (P|Q) over the functions P of D and Q of I (W at
// P nfI + Q), adds dE/d alpha_i of D's primitives to exponent_gradient and
// dE/d c_is of D's non-zero coefficients to coefficient_gradient[i S + s];
// only D's parameters are differentiated.
void eri_fit_parameter_two_centre(double* exponent_gradient, double* coefficient_gradient, const double* W,
                                  PrimitivePair* list_i, const PrimitivePair* list_d, const AtomBasis* fit_i,
                                  const AtomBasis* fit_d);

}  // namespace kelvane
