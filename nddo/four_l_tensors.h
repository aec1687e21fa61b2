// Four-index angular tensors of one centre: a two-electron tensor over the
// real solid harmonics of an atom is fixed by rotation symmetry up to one
// number u(L) per coupled angular momentum L of each shell quadruple. These
// routines turn a tensor into that list of numbers and back.
//
// Components of a shell l in the order m = 0, +1, -1, +2, -2, ...; shell l of
// a set starts at function l^2. A tensor over four sets with highest shells
// l1max..l4max holds (p, q, r, s) at p + S1 (q + S2 (r + S3 s)), S_i =
// (l_imax+1)^2. Symmetry flags: full1 = 0 keeps only l1 <= l2 (the first two
// sets are the same), full3 = 0 only l3 <= l4, pairs = 0 only l2 < l4 or
// (l2 = l4 and l1 <= l3) (the two pairs are of the same sets).
#pragma once

#include <cstdint>

namespace kelvane {

// Values of one block (first index fastest) of the shells l1..l4; returns
// their number (0 for odd parity) and prints "u(L|l1,l2|l3,l4)=...".
int32_t nddo_four_l_block_values(double* u, const double* block, int32_t l1, int32_t l2, int32_t l3, int32_t l4);
// The block from its values; returns the number of values used.
int32_t nddo_four_l_block(double* block, const double* u, int32_t l1, int32_t l2, int32_t l3, int32_t l4);
// Number of values of the block of a shell quadruple (no printing).
int32_t nddo_four_l_block_count(int32_t l1, int32_t l2, int32_t l3, int32_t l4);

// Whole tensors: the values of every symmetry-unique quadruple, in order.
int32_t nddo_decompose_four_l_tensor(double* values, const double* tensor, int32_t l1max, int32_t l2max,
                                     int32_t l3max, int32_t l4max, int32_t full1, int32_t full3, int32_t pairs);
int32_t nddo_assemble_four_l_tensor(double* tensor, const double* values, int32_t l1max, int32_t l2max,
                                    int32_t l3max, int32_t l4max, int32_t full1, int32_t full3, int32_t pairs);
// Number of values of a tensor of this shape and symmetry.
int32_t nddo_four_l_tensor_count(int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max, int32_t full1,
                                 int32_t full3, int32_t pairs);
// Round trip decompose-assemble; prints "L=%d,%d,%d,%d nu=%d rmax=%17.15lf".
void nddo_check_four_l_tensor(const double* tensor, int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max,
                              int32_t full1, int32_t full3, int32_t pairs);

// Value counts of the six one-centre two-electron lists of a species with
// o shells up to Lo and v shells up to Lv: oooo, vooo, vvoo, vovo, vvvo, vvvv.
void nddo_one_centre_counts(int32_t* counts, int32_t Lo, int32_t Lv);

// ------------------------------------------------------------ two centres
// Blocks of two atoms on the z axis (invariant under rotations about it and
// reflections in planes through it), in two forms:
// axial: for the component magnitudes (m4 outer .. m1 inner) the channels
// 1 (m1+m2 = m3+m4), 2 (|m1-m2| = m3+m4, m1, m2 > 0), 3 (m1+m2 = |m3-m4|,
// m3, m4 > 0), 4 (|m1-m2| = |m3-m4|, all > 0), one value each;
// coupled (order K >= 0): (l1, l2) coupled to Ka, (l3, l4) to Kb, pairs with
// Ka + Kb <= K by ascending sum and then Ka, min(Ka, Kb) + 1 axial values
// each (plain form, or with the axial interaction factors).
int32_t nddo_two_centre_axial_block_values(double* values, const double* block, int32_t l1, int32_t l2, int32_t l3,
                                           int32_t l4);
int32_t nddo_two_centre_axial_block(double* block, const double* values, int32_t l1, int32_t l2, int32_t l3,
                                    int32_t l4);
int32_t nddo_two_centre_l4_block_values(double* values, const double* block, int32_t l1, int32_t l2, int32_t l3,
                                        int32_t l4, int32_t order, int32_t interaction_form);
int32_t nddo_two_centre_l4_block(double* block, const double* values, int32_t l1, int32_t l2, int32_t l3, int32_t l4,
                                 int32_t order, int32_t interaction_form);
// Value counts of one block in either form (order < 0: axial).
int32_t nddo_two_centre_block_count(int32_t l1, int32_t l2, int32_t l3, int32_t l4, int32_t order);
// Whole tensors: axial form for order < 0, plain coupled form otherwise.
int32_t nddo_decompose_four_l_tensor_two_centre(double* values, const double* tensor, int32_t l1max, int32_t l2max,
                                                int32_t l3max, int32_t l4max, int32_t order, int32_t full1,
                                                int32_t full3, int32_t pairs);
int32_t nddo_assemble_four_l_tensor_two_centre(double* tensor, const double* values, int32_t l1max, int32_t l2max,
                                               int32_t l3max, int32_t l4max, int32_t order, int32_t full1,
                                               int32_t full3, int32_t pairs);
int32_t nddo_four_l_tensor_two_centre_count(int32_t l1max, int32_t l2max, int32_t l3max, int32_t l4max,
                                            int32_t order, int32_t full1, int32_t full3, int32_t pairs);
// Round trips; print "L=%d,%d,%d,%d nu=%d rmax=%17.15lf".
void nddo_check_four_l_tensor_two_centre(const double* tensor, int32_t l1max, int32_t l2max, int32_t l3max,
                                         int32_t l4max, int32_t order, int32_t full1, int32_t full3, int32_t pairs);
void nddo_check_two_centre_l4_block(const double* block, int32_t l1, int32_t l2, int32_t l3, int32_t l4,
                                    int32_t order, int32_t interaction_form);

// ---------------------------------------------------- mixed coupled blocks
// Four-index block of one centre in an axially symmetric multipole field:
// block[a,b,c,d] = sum over I, J, R of v(I,J,R) C(J; l1,l2)[(a,b),MJ]
// G(J,I,R)[MJ,MI,0] C(I; l3,l4)[(c,d),MI], I = |l3-l4|..l3+l4 (outer),
// J = |l1-l2|..l1+l2, R = |J-I|..min(I+J, rank_limit) (inner), steps of 2.
// Returns the number of values used.
int32_t nddo_axial_field_four_l_block(double* block, const double* values, int32_t l1, int32_t l2, int32_t l3,
                                      int32_t l4, int32_t rank_limit);
// Six-index block of three shell pairs joined by a three-way coupling:
// block[a..f] = sum over I, K, L of v(I,K,L) C(L; l1,l2)[(a,b),ML]
// G(L,K,I)[ML,MK,MI] C(K; l3,l4)[(c,d),MK] C(I; l5,l6)[(e,f),MI], I over l5,l6
// (outer), K over l3,l4, L over l1,l2 (inner), each triangle (I,K,L) once.
// Returns the number of values used (0 for odd parity); a zero value costs
// nothing but is counted.
int32_t nddo_six_l_coupled_block(double* block, const double* values, int32_t l1, int32_t l2, int32_t l3,
                                 int32_t l4, int32_t l5, int32_t l6);
// One index (la) on the first centre, three (lb, lc, ld) on the second, the
// centres on the z axis: block[a,b,c,d] = sum over I, J of A_J[a,MJ]
// C(J; lb,I)[(b,MI),MJ] C(I; lc,ld)[(c,d),MI], I = |lc-ld|..lc+ld (outer),
// J = |lb-I|..lb+I, A_J the plain axial matrix of (la, J) from min(la,J)+1
// values. Returns the number of values used; the analysis the number written.
int32_t nddo_two_centre_l1l3_block(double* block, const double* values, int32_t la, int32_t lb, int32_t lc,
                                   int32_t ld);
int32_t nddo_two_centre_l1l3_block_values(double* values, const double* block, int32_t la, int32_t lb, int32_t lc,
                                          int32_t ld);
// Round trip; prints "L=%d,%d,%d,%d nu=%d rmax=%17.15lf".
void nddo_check_two_centre_l1l3_block(const double* block, int32_t la, int32_t lb, int32_t lc, int32_t ld);
// Prints "Sii:" Q^T Q, "Sjj:" R^T R (packed) and "A:" Q^T P^T R for a p x n
// matrix Q, a q x n matrix R and a q x p matrix P (row-major).
void nddo_print_gram_transform(const double* P, const double* Q, const double* R, int32_t n, int32_t p, int32_t q);

}  // namespace kelvane
