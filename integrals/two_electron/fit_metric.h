// Two-centre Coulomb kernels of whole fitting atoms on the compact one-centre
// lists of eri_fit_atom_primitives_compact (one record per primitive, every
// spherical component a ready Hermite vector carrying alpha^(-3/2)).
//
// Components of a primitive i: when its smallest angular momentum is not 0,
// the 2L_i+1 components of degree L_i at vector mu; otherwise all degrees
// 0 .. L_i, component (l, mu) at vector l^2 + mu. Functions: shells in order,
// 2l+1 per shell; function (s, mu) = sum_i c_is component (l_s, mu) of i.
// Blocks over two atoms: element (fA, fB) at fB nfA + fA. No screening.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct PrimitivePair;

// out (nfB x nfA) = (fA|fB).
void eri_fit_metric_atom_pair(double* out, const PrimitivePair* list_a, const PrimitivePair* list_b,
                              const AtomBasis* basis_a, const AtomBasis* basis_b);

// Six blocks d2(fA|fB)/dA_i dA_j, (i, j) = xx, xy, yy, xz, yz, zz.
void eri_fit_metric_atom_pair_hess(double* out, const PrimitivePair* list_a, const PrimitivePair* list_b,
                                   const AtomBasis* basis_a, const AtomBasis* basis_b);

// Adds dE/d alpha_Bi to dexp[i] and dE/dc_Bis to dcoef[i shells_B + s] for
// E = sum W(fB, fA) (fA|fB) (W laid out like the metric block); pairs
// (primitive, shell) with a zero coefficient get nothing.
void eri_fit_metric_basis_derivs(double* dexp, double* dcoef, const double* weights, const PrimitivePair* list_a,
                                 const PrimitivePair* list_b, const AtomBasis* basis_a, const AtomBasis* basis_b);

// out[f] = int phi_f(r) / |r - C| dr for the functions of atom A.
void eri_fit_point_potential(double* out, const PrimitivePair* list_a, const AtomBasis* basis_a, const double* point);

// out[k nfA + f] = d/dA_k of that potential (the field at C of phi_f).
void eri_fit_point_field(double* out, const PrimitivePair* list_a, const AtomBasis* basis_a, const double* point);

// The same, building and releasing the compact list of atom A themselves.
void eri_fit_atom_point_potential(double* out, const AtomBasis* basis_a, const double* centre_a, const double* point);
void eri_fit_atom_point_field(double* out, const AtomBasis* basis_a, const double* centre_a, const double* point);

}  // namespace kelvane
