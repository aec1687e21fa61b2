// Coulomb interaction of primitive-pair lists: the four-centre step of the
// integral-direct Coulomb build and of its nuclear derivatives.
//
// Both lists hold Hermite densities in their first areas (filled from density
// blocks) and receive Hermite potentials in their second areas. The kernels
// change the signs of odd-order Hermite components of the outer list (Q) in
// place during the work and restore them, so P and Q must be distinct lists
// with distinct storage: the diagonal atom pair is passed as two separately
// built copies. Passing one list as both arguments stops the run.
//
// Screening: a record pair is skipped when threshold > |sqrt(alpha) K_p K_q|,
// alpha = p_p p_q / (p_p + p_q). Orders L_p + L_q of a record pair must not
// exceed 40.
#pragma once

#include <cstdint>

namespace kelvane {

struct PrimitivePair;

// Adds to the potential sets of P the Coulomb potential of Q's density sets
// and, unless same_pair is non-zero, to those of Q the potential of P's.
void eri_pair_list_coulomb(PrimitivePair* list_p, PrimitivePair* list_q, int32_t count_p, int32_t count_q,
                           int32_t sets, int32_t same_pair, double threshold);

// Under KELVANE_KERNELS=reference these give the bits of the reference loop
// below; the default arithmetic sums in another order and evaluates the
// Boys function in vector lanes (the same record pairs, agreeing to
// rounding).

// The one-pair-at-a-time loop the kernels are checked against (tests and
// benchmarks).
void eri_pair_list_coulomb_reference(PrimitivePair* list_p, PrimitivePair* list_q, int32_t count_p,
                                     int32_t count_q, int32_t sets, int32_t same_pair, double threshold);

// eri_pair_list_coulomb through one form, for tests and benchmarks: -1 the
// batched loop of the reference arithmetic (the reference bits, which
// KELVANE_KERNELS=reference runs), 0 plain, 1 AVX2, 2 AVX-512 the default
// arithmetic's loop (record pairs of one order eight at a time in vector
// lanes, other sums; the forms give the same bits, and a form the machine
// lacks falls back to the best it has).
void eri_pair_list_coulomb_form(int form, PrimitivePair* list_p, PrimitivePair* list_q, int32_t count_p,
                                int32_t count_q, int32_t sets, int32_t same_pair, double threshold);

// The same with the flag read the other way: different_pairs non-zero adds to
// both lists, zero to P only.
void eri_pair_list_coulomb_mutual(PrimitivePair* list_p, PrimitivePair* list_q, int32_t count_p, int32_t count_q,
                                  int32_t sets, int32_t different_pairs, double threshold);

// Lists of extra order 1, first areas: density (vector 0) and its six first
// derivatives (vectors 1-6); second areas: one potential vector, cleared and
// refilled. out (12, cleared): derivatives of the interaction of the two
// densities with respect to A_x..B_z (P's centres) and C_x..D_z (Q's).
// different_pairs zero (two copies of one atom pair) fills slots 0-5 only.
void eri_pair_list_coulomb_gradient(double* out, PrimitivePair* list_p, PrimitivePair* list_q, int32_t count_p,
                                    int32_t count_q, int32_t different_pairs, double threshold);

// Lists of extra order 1 with 7 first-area and 7 second-area vectors. On both
// lists: vector 0 the potential of the other list's density, vectors 1-6 the
// potentials of its six derivative densities (second areas cleared first).
void eri_pair_list_coulomb_derivative_potentials(PrimitivePair* list_p, PrimitivePair* list_q, int32_t count_p,
                                                 int32_t count_q, double threshold);

// Lists of extra order 2 with 28 first-area vectors (density, 6 first, 21
// second derivatives) and 7 second-area vectors. out (78, cleared): the second
// derivatives in the QuartetHessian layout with A, B the centres of P and C, D
// those of Q.
void eri_pair_list_coulomb_hessian(double* out, PrimitivePair* list_p, PrimitivePair* list_q, int32_t count_p,
                                   int32_t count_q, double threshold);

}  // namespace kelvane
