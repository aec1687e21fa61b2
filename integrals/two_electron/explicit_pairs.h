// Primitive-pair lists of one contracted function on centre A (angular
// momentum la) and one on centre B (lb) given as plain arrays of exponents
// and coefficients (coefficients of the plain primitives), for the model codes
// that keep their own functions outside the basis blocks.
#pragma once

#include <cstdint>

namespace kelvane {

struct PrimitivePair;

// B's primitive outer, A's inner; a pair is dropped when mu R^2 exceeds
// -ln(threshold) or |cA cB K| is below the threshold (threshold > 0; no
// exception for coincident centres). Entries: L = la + lb + extra order, the
// primitive indices into the arrays, a Hermite block of (2la+1)(2lb+1) sets
// vectors of nH(L) doubles each (not filled). Null and 0 when no pair
// survives; one release of the list frees list and storage.
void eri_explicit_pair_primitives(PrimitivePair** list, int32_t* count, const double* centre_a,
                                  const double* centre_b, const double* exponents_a, const double* exponents_b,
                                  const double* coefficients_a, const double* coefficients_b, int32_t count_a,
                                  int32_t count_b, int32_t la, int32_t lb, int32_t extra_order, int32_t sets,
                                  double threshold);

// Fill the blocks: the product (sets 1, extra order 0) or the product with
// its six centre derivatives (sets 7, extra order 1); block sign(cA cB) / S
// and K |cA cB| S, S the self-Coulomb bound.
void eri_explicit_pair_hermite(PrimitivePair* list, const double* centre_a, const double* centre_b,
                               const double* exponents_a, const double* exponents_b, const double* coefficients_a,
                               const double* coefficients_b, int32_t la, int32_t lb, int32_t count);
void eri_explicit_pair_hermite_deriv(PrimitivePair* list, const double* centre_a, const double* centre_b,
                                     const double* exponents_a, const double* exponents_b,
                                     const double* coefficients_a, const double* coefficients_b, int32_t la,
                                     int32_t lb, int32_t count);

// Both functions on one centre: out = sum over primitive pairs of
// cA cB pi^(3/2) / p^(3/2) times the spherical Hermite block of the product
// ((2la+1)(2lb+1) vectors of nH(la + lb), B's component outer).
void eri_explicit_one_centre_hermite(double* out, const double* exponents_a, const double* exponents_b,
                                     const double* coefficients_a, const double* coefficients_b, int32_t count_a,
                                     int32_t count_b, int32_t la, int32_t lb);

}  // namespace kelvane
