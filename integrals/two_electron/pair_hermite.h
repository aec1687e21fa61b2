// Hermite coefficients of primitive-pair lists: every entry's block receives
// the spherical Hermite expansion of the product of its two primitives (and,
// by form, its centre derivatives or magnetic cross products), is divided by
// a bound and the entry's prefactor K multiplied by the same bound, so that
// K x block keeps its value while K carries the size of the entry.
//
//   shell-pair and atom-shell-pair lists: block / (mA mB S), K mA mB S; mA the
//     largest absolute set-1 coefficient of A's primitive over the shells of
//     la (mB likewise), S the self-Coulomb bound of the block;
//   function-pair lists: block sign(cA cB) / S, K |cA cB| S (cA, cB the
//     coefficients in the two shells), so K x block carries cA cB;
//   compact lists: block / (cA cB S), K cA cB S with the signed
//     largest-magnitude coefficients.
//
// Sets per component pair: plain 1, first derivative 7 (product; A x, y, z;
// B x, y, z), second derivative 28, magnetic 4 (product; x, y, z of
// ((B - A) x r) times the product). The lists must be built with the matching
// extra order (0, 1, 2, 1) and sets.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct PrimitivePair;

void eri_shell_pair_hermite(PrimitivePair* list, const AtomBasis* basis_a, const AtomBasis* basis_b,
                            const double* centre_a, const double* centre_b, int32_t count, int32_t la, int32_t lb);
void eri_shell_pair_hermite_deriv(PrimitivePair* list, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                  const double* centre_a, const double* centre_b, int32_t count, int32_t la,
                                  int32_t lb);
void eri_shell_pair_hermite_deriv2(PrimitivePair* list, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                   const double* centre_a, const double* centre_b, int32_t count, int32_t la,
                                   int32_t lb);

// Every list of a table of eri_atom_shell_pair_primitives (lb*10 + la).
void eri_atom_shell_pair_hermite(PrimitivePair** table, const int32_t* counts, const AtomBasis* basis_a,
                                 const AtomBasis* basis_b, const double* centre_a, const double* centre_b);
void eri_atom_shell_pair_hermite_deriv(PrimitivePair** table, const int32_t* counts, const AtomBasis* basis_a,
                                       const AtomBasis* basis_b, const double* centre_a, const double* centre_b);
void eri_atom_shell_pair_hermite_magnetic(PrimitivePair** table, const int32_t* counts, const AtomBasis* basis_a,
                                          const AtomBasis* basis_b, const double* centre_a,
                                          const double* centre_b);

// Every list of a list table of eri_function_pair_primitives.
void eri_function_pair_hermite(PrimitivePair** table, const AtomBasis* basis_a, const AtomBasis* basis_b,
                               const double* centre_a, const double* centre_b);
void eri_function_pair_hermite_deriv(PrimitivePair** table, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                     const double* centre_a, const double* centre_b);
void eri_function_pair_hermite_deriv2(PrimitivePair** table, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                      const double* centre_a, const double* centre_b);
void eri_function_pair_hermite_magnetic(PrimitivePair** table, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                        const double* centre_a, const double* centre_b);

// Lists of shell groups (shells of one angular momentum on one atom built
// from the same primitives): every entry's block holds `members` blocks of
// (2la+1)(2lb+1) component pairs (plain: one vector each; derivatives, lists
// of one extra order: the seven of the first-derivative form) one after another, member m's being
// block w_m / (w S) with K w S, w_m = weights[k members + m] the product of
// the member's two coefficients (0 when the member drops the entry) and w
// the largest |w_m|; with one member this is the function-pair fill. The
// members' blocks are followed by their own prefactors K |w_m| S (0 for a
// member that drops the entry), for the screening of each member pair.
void eri_group_pair_hermite(PrimitivePair* list, int32_t count, const AtomBasis* basis_a, const AtomBasis* basis_b,
                            const double* centre_a, const double* centre_b, int32_t la, int32_t lb,
                            int32_t members, const double* weights, int32_t derivatives = 0);

// Fill of a compact list (called by eri_atom_pair_primitives_compact): sets
// each entry's centre P and fills its block for every (lA, lB) of the two
// primitives; the entries' blocks follow one another from entry 0's.
void eri_atom_pair_hermite_compact(PrimitivePair* list, int32_t count, const double* centre_a,
                                   const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b);

// Lists of one contracted function on A with one on B given as plain arrays
// (the entries' primitive indices address them): block sign(cA cB) / S,
// K |cA cB| S, in the form of pair_spherical.h (plain or first derivative).
void eri_explicit_pair_hermite_form(int32_t form, PrimitivePair* list, int32_t count, const double* centre_a,
                                    const double* centre_b, const double* exponents_a, const double* exponents_b,
                                    const double* coefficients_a, const double* coefficients_b, int32_t la,
                                    int32_t lb);

// Square root of the largest Coulomb self-repulsion of `count` consecutive
// Hermite vectors of order L and exponent p, without the common factor
// 2 pi^(5/2) / (p^2 sqrt(2p)).
double eri_hermite_self_coulomb_bound(const double* vectors, double p, int32_t L, int32_t count);

}  // namespace kelvane
