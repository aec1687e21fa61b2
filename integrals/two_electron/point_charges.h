// Point charges, Gaussian nuclei and fields of the Hermite storage of a
// primitive-pair list (orbital pair lists, or fitting-atom lists with K = 1
// whose results lack the factor 2 pi^(5/2), which the caller multiplies in).
//
// A charge q at C with exponent T > 0 is the normalised Gaussian distribution
// q (T/pi)^(3/2) exp(-T |r - C|^2); T = 0 is a point charge. Set s of a
// record is the packed Hermite vector at s n(L).
#pragma once

#include <cstdint>

namespace kelvane {

struct PrimitivePair;

// Set j of every record's second area += q_j times the Hermite potential of
// charge j felt by an electron (attraction: the sign of an electron density is
// included). With zero_flag the second area (charge_count vectors) is cleared
// first. exponents must be given (0 for point charges).
void eri_point_charges_to_pairs(PrimitivePair* list, const double* positions, const double* exponents,
                                const double* charges, int32_t record_count, int32_t charge_count, int32_t zero_flag);

// out[s] (cleared first, S values) = q times the sum over records of the
// interaction of first-area set s with a unit charge at C (plain potential:
// callers pass the nuclear charge with its sign changed).
void eri_point_charge_pair_forces(double* out, const double* position, const PrimitivePair* list, double exponent,
                                  double charge, int32_t record_count, int32_t sets);

// out[j n(k) + m] += derivative m (Cartesian component of order <= k) with
// respect to the coordinates of point j of the potential of set 0 at point j.
// exponents null means point charges.
void eri_pair_field_at_points(double* out, const double* positions, const double* exponents,
                              const PrimitivePair* list, int32_t record_count, int32_t point_count, int32_t order);

// out[s N + j] += the potential of set s at point j (N points, S sets).
void eri_pair_potential_at_points(double* out, const double* positions, const PrimitivePair* list,
                                  int32_t point_count, int32_t record_count, int32_t sets);

// out[m] += -q times derivative m (order <= c) with respect to C of the
// potential of set 0 at C (smeared over the Gaussian charge when T > 0).
void eri_pair_field_at_charge(double* out, const double* position, const PrimitivePair* list, double exponent,
                              double charge, int32_t record_count, int32_t order);

}  // namespace kelvane
