// Potential integrals (a| 1/|r - C| |b) of a unit positive point charge at C
// over all shell pairs (la, lb) of one orbital atom pair, in real
// solid-harmonic components, from shell-pair lists of
// eri_shell_pair_primitives filled by eri_shell_pair_hermite (1 vector per
// component pair) or eri_shell_pair_hermite_deriv (7: value, then the
// derivatives with respect to A_x, A_y, A_z, B_x, B_y, B_z). Callers multiply
// by the charge.
//
// g = (2la+1)(2lb+1) component pairs, B component outer, A inner. A record is
// skipped when threshold >= |sqrt(p) K / pi^(3/2)|.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct PrimitivePair;

// One record: block[j] (g values). Returns 1 when screened (block untouched).
int eri_pair_record_point_potential(double* block, const double* point, const PrimitivePair* record,
                                    int32_t pair_components, double threshold);
// Kinetically balanced record (two vectors per component pair): large[j] the
// potential of the product a b, small[j] that of grad_A a . grad_B b, without
// contraction coefficients. 1 when screened (neither block written).
int eri_pair_record_point_potential_dirac(double* large, double* small, const double* point,
                                          const PrimitivePair* record, int32_t pair_components, double threshold);
// block[c g + j], c = 0 the value, 1 .. 6 its derivatives.
int eri_pair_record_point_potential_with_deriv(double* block, const double* point, const PrimitivePair* record,
                                               int32_t pair_components, double threshold);

// Contracted blocks: for each B shell kB of lb and A shell kA of la a block of
// g (7 g) values at (kB n_la + kA) g (7 g); output cleared first.
void eri_shell_pair_point_potential(double* out, const double* point, const PrimitivePair* list,
                                    const AtomBasis* basis_a, const AtomBasis* basis_b, int32_t count, int32_t la,
                                    int32_t lb, double threshold);
// Kinetically balanced (scalar-relativistic) pairs, lists of
// eri_shell_pair_primitives with extra order 2 and two sets filled by
// eri_shell_pair_hermite_dirac: each block the potential of
// c_a c_b (a b) + (1/4) c'_a c'_b (grad a . grad b), c' the small-component
// coefficients (the second set of the AtomBasis); g values per block.
void eri_shell_pair_point_potential_dirac(double* out, const double* point, const PrimitivePair* list,
                                          const AtomBasis* basis_a, const AtomBasis* basis_b, int32_t count,
                                          int32_t la, int32_t lb, double threshold);
// The same from derivative lists (extra order 3, 14 sets, filled by
// eri_shell_pair_hermite_deriv_dirac): blocks of 7 g values, the value and
// its derivatives with respect to A_x, A_y, A_z, B_x, B_y, B_z.
void eri_shell_pair_point_potential_with_deriv_dirac(double* out, const double* point, const PrimitivePair* list,
                                                     const AtomBasis* basis_a, const AtomBasis* basis_b,
                                                     int32_t count, int32_t la, int32_t lb, double threshold);
void eri_shell_pair_point_potential_with_deriv(double* out, const double* point, const PrimitivePair* list,
                                               const AtomBasis* basis_a, const AtomBasis* basis_b, int32_t count,
                                               int32_t la, int32_t lb, double threshold);

}  // namespace kelvane
