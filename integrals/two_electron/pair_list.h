// Primitive-pair lists: one record per pair of primitive Gaussians of two
// atoms whose product survives screening, with the Gaussian-product data and
// pointers to the pair's Hermite storage (densities in, potentials out).
//
// Hermite storage: a vector of order L holds the n(L) = (L+1)(L+2)(L+3)/6
// coefficients of the Hermite Gaussians Lambda_tuv (t+u+v <= L) about the
// record's centre P with exponent p, packed by total order and, within one
// order, in the component order of the Cartesian tables. An area holds a
// number of such vectors ("sets") one after another.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;

struct PrimitivePair {
  double exponent_sum;  // p = alpha + beta (alpha on the first centre A, beta on B)
  double prefactor;     // K = 2 pi^(5/2) exp(-mu R_AB^2) / (p sqrt p), mu = alpha beta / p
  double centre[3];     // P = (alpha A + beta B) / p
  int32_t max_order;    // L, the largest Hermite order the storage holds
  int32_t primitive_a;  // index of the primitive in the AtomBasis of A
  int32_t primitive_b;  // index of the primitive in the AtomBasis of B
  double* first_area;   // first Hermite storage area
  double* second_area;  // second Hermite storage area
};

// Writes a surviving pair's record: p = alpha + beta, prefactor K, centre
// P = (alpha A + beta B) / p, order L, the two primitives' indices, no areas.
inline void eri_set_pair_record(PrimitivePair& r, double alpha, double beta, double p, double K, const double* A,
                                const double* B, int32_t L, int32_t ia, int32_t ib) {
  r.exponent_sum = p;
  r.prefactor = K;
  r.centre[0] = (alpha * A[0] + beta * B[0]) / p;
  r.centre[1] = (alpha * A[1] + beta * B[1]) / p;
  r.centre[2] = (alpha * A[2] + beta * B[2]) / p;
  r.max_order = L;
  r.primitive_a = ia;
  r.primitive_b = ib;
  r.first_area = nullptr;
  r.second_area = nullptr;
}

constexpr double kEriPi52 = 17.493418327624862;         // pi^(5/2)
constexpr double kEriTwoPi52 = 34.986836655249725;      // 2 pi^(5/2)
constexpr double kEriInvTwoPi52 = 0.028582178201868143;  // 1 / (2 pi^(5/2))
constexpr double kEriPi32 = 5.568327996831708;          // pi^(3/2)
constexpr double kEriInvTwoPi = 0.15915494309189535;    // 1 / (2 pi)

// Builds the list of atoms A and B: the record array (nA nB + 1 records, the
// last one spare) and then one storage block of (first_sets + second_sets)
// vectors per record, both from the pool; releasing the record array releases
// both. Pairs with mu R^2 > 40 are dropped; the others survive when
// threshold <= |cA cB K| (cA, cB the largest absolute contraction coefficients
// of the primitives; a NaN estimate survives) or when A and B coincide
// (R^2 <= 1e-16). Records come ordered by the primitive of B, then of A;
// L = prim_lmax(A) + prim_lmax(B) + extra_order. The storage is cleared.
// When both set counts are non-zero the second area follows first_sets
// vectors after the first; otherwise both pointers name one shared area of
// max(first_sets, second_sets) vectors. The spare record's first_area holds
// the end of the storage. With no survivor *list is null and *count 0.
void eri_atom_pair_primitives(PrimitivePair** list, int32_t* count, const double* centre_a,
                              const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b,
                              int32_t extra_order, int32_t first_sets, int32_t second_sets, double threshold);

}  // namespace kelvane
