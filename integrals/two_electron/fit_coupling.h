// Coulomb coupling of orbital primitive-pair lists with the lists of one
// fitting atom (fit_atoms.h): the inner loop of the fitted Coulomb method.
//
// For every pair record the fitting primitives are visited from the most
// diffuse. With the plain operator (omega2 <= 0) a primitive with reduced
// exponent E = p alpha / (p + alpha) and E R^2 >= -ln(threshold) (R the
// distance of the pair centre from the fitting centre) ends the visit: it and
// every later primitive are taken together through its suffix record with
// the multipole limit of the Boys function. With the short-range operator
// erfc(omega r)/r (omega2 > 0) the test uses E omega2 / (E + omega2) and the
// rest of the atom is dropped. A threshold <= 0 means no far field.
//
// The pair records' Hermite vectors are those of pair_list.h; set s of a
// record at s n(L). The fitting records' storage is sign-changed during a
// gather and restored, so two kernels must not share fitting lists at once.
// Scratch: one pool block per call.
#pragma once

#include <cstdint>

namespace kelvane {

struct PrimitivePair;

// For every pair record and set s: second_area set s += the Hermite potential
// of set s of the fitted density loaded into the fitting lists. A non-zero
// zero flag clears each record's S sets first (also with a fit count of 0).
void eri_fit_to_pairs(PrimitivePair* pairs, PrimitivePair* fit, PrimitivePair* suffix, int32_t pair_count,
                      int32_t fit_count, int32_t sets, int32_t zero_flag, double omega2, double threshold);

// For every fitting record reached and set s: second_area set s gains the
// Hermite interaction with set s of the pairs' densities (first_area).
void eri_pairs_to_fit(PrimitivePair* fit, PrimitivePair* suffix, const PrimitivePair* pairs, int32_t fit_count,
                      int32_t pair_count, int32_t sets, double omega2, double threshold);

// out[c] (c < d, cleared first) = sum over sets, pair records and fitting
// primitives of the Coulomb energy of density component c (pair storage
// vector s d + c) with the fitted density of set s.
void eri_fit_centre_gradient(PrimitivePair* fit, PrimitivePair* suffix, const PrimitivePair* pairs, double* out,
                             int32_t fit_count, int32_t pair_count, int32_t sets, int32_t components, double omega2,
                             double threshold);

// Plain operator. The pairs carry six derivative densities per set (vector
// 6 s + c: x, y, z of the first centre, then of the second); the fitting
// lists hold G slots per set (slot q of set s at (s G + q) n(L)). Adds the
// projections of the first-centre derivatives into slots a .. a+2, of the
// second-centre ones into b .. b+2, and minus their sum into f .. f+2.
void eri_pairs_to_fit_deriv(PrimitivePair* fit, PrimitivePair* suffix, const PrimitivePair* pairs,
                            int32_t fit_count, int32_t pair_count, int32_t sets, int32_t slot_a, int32_t slot_b,
                            int32_t slot_f, int32_t slots, double threshold);

}  // namespace kelvane
