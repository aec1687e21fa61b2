/*
 * Builds lists of primitive pairs from two contracted functions given as plain arrays, and sums
 * the one-centre case directly. A list takes two phases: eri_explicit_pair_primitives screens the
 * pairs and reserves their storage, then one of the two fill routines hands the list to a common
 * form routine, plain or derivative. Records keep the indices of their primitives, so the fill
 * must get the same arrays as the screening. The one-centre routine needs no list: it adds each
 * product block into the caller's array and gives back its scratch before returning.
 */
#include "integrals/two_electron/explicit_pairs.h"

#include <cmath>

#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_spherical.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

void eri_explicit_pair_primitives(PrimitivePair** list, int32_t* count, const double* centre_a,
                                  const double* centre_b, const double* exponents_a, const double* exponents_b,
                                  const double* coefficients_a, const double* coefficients_b, int32_t count_a,
                                  int32_t count_b, int32_t la, int32_t lb, int32_t extra_order, int32_t sets,
                                  double threshold) {
  // A threshold of 1e-10 cuts at mu R^2 = 23.03. A zero threshold has no logarithm, so 50 stands
  // in, and the coefficient test below then passes every finite product.
  const double cutoff = threshold > 0 ? -std::log(threshold) : 50.0;
  double R2 = 0.0;
  for (int32_t k = 0; k < 3; ++k) R2 += (centre_a[k] - centre_b[k]) * (centre_a[k] - centre_b[k]);
  // Sized for the case that every pair survives, plus one end record. It is taken before the
  // storage, so releasing it frees both.
  PrimitivePair* entries = mem_take<PrimitivePair>(static_cast<int64_t>(count_a) * count_b + 1);
  int32_t n = 0;
  const int32_t L = la + lb + extra_order;
  for (int32_t j = 0; j < count_b; ++j)
    for (int32_t k = 0; k < count_a; ++k) {
      const double alpha = exponents_a[k], beta = exponents_b[j], p = alpha + beta;
      const double muR2 = alpha * R2 * beta / p;
      if (muR2 > cutoff) continue;
      const double K = kEriTwoPi52 * std::exp(-muR2) / (p * std::sqrt(p));
      // Written as a negated comparison so that a NaN product is dropped as well.
      if (!(std::fabs(coefficients_a[k] * coefficients_b[j] * K) >= threshold)) continue;
      PrimitivePair& e = entries[n++];
      e.exponent_sum = p;
      e.prefactor = K;
      for (int32_t c = 0; c < 3; ++c) e.centre[c] = (alpha * centre_a[c] + beta * centre_b[c]) / p;
      e.max_order = L;
      e.primitive_a = k;
      e.primitive_b = j;
      e.second_area = nullptr;
    }
  if (n == 0) {
    mem_release(entries);
    *list = nullptr;
    *count = 0;
    return;
  }
  // For la = 1, lb = 0 a plain list needs 3 x 4 = 12 doubles a record; with extra order 1 and
  // seven sets it is 3 x 10 x 7 = 210, so a list sized for the plain fill is too small for the
  // derivative one.
  const int64_t per_entry = static_cast<int64_t>(2 * la + 1) * (2 * lb + 1) * prim_hermite_length(L) * sets;
  double* storage = mem_take<double>(per_entry * n);
  for (int32_t e = 0; e < n; ++e) entries[e].first_area = storage + e * per_entry;
  // The spare record marks the end of the last block; its other fields stay unset.
  entries[n].first_area = storage + n * per_entry;
  *list = entries;
  *count = n;
}

void eri_explicit_pair_hermite(PrimitivePair* list, const double* centre_a, const double* centre_b,
                               const double* exponents_a, const double* exponents_b, const double* coefficients_a,
                               const double* coefficients_b, int32_t la, int32_t lb, int32_t count) {
  eri_explicit_pair_hermite_form(kPairFormPlain, list, count, centre_a, centre_b, exponents_a, exponents_b,
                                 coefficients_a, coefficients_b, la, lb);
}

void eri_explicit_pair_hermite_deriv(PrimitivePair* list, const double* centre_a, const double* centre_b,
                                     const double* exponents_a, const double* exponents_b,
                                     const double* coefficients_a, const double* coefficients_b, int32_t la,
                                     int32_t lb, int32_t count) {
  eri_explicit_pair_hermite_form(kPairFormDeriv, list, count, centre_a, centre_b, exponents_a, exponents_b,
                                 coefficients_a, coefficients_b, la, lb);
}

void eri_explicit_one_centre_hermite(double* out, const double* exponents_a, const double* exponents_b,
                                     const double* coefficients_a, const double* coefficients_b, int32_t count_a,
                                     int32_t count_b, int32_t la, int32_t lb) {
  const int32_t nH = prim_hermite_length(la + lb);
  const int64_t size = static_cast<int64_t>(2 * la + 1) * (2 * lb + 1) * nH;
  vec_fill(out, 0.0, size);
  // One block holds the three axis tables and, behind them, the product block, so a single release
  // suffices.
  double* tables = mem_take<double>(3 * static_cast<int64_t>(kHermiteCoeffTableSize) + size);
  double* block = tables + 3 * static_cast<int64_t>(kHermiteCoeffTableSize);
  const int32_t* map = nullptr;
  const int32_t* const* starts = nullptr;
  eri_cartesian_tables(&starts, &map, nullptr);
  for (int32_t j = 0; j < count_b; ++j)
    for (int32_t k = 0; k < count_a; ++k) {
      const double p = exponents_a[k] + exponents_b[j];
      // On a common centre both displacements are zero and the Gaussian product factor is 1, so
      // the tables depend on p alone and no pair is screened by distance.
      for (int32_t axis = 0; axis < 3; ++axis)
        prim_hermite_coeffs(tables + axis * static_cast<int64_t>(kHermiteCoeffTableSize), la, lb, 0.0, 0.0, p);
      eri_pair_hermite_spherical(block, tables, tables + kHermiteCoeffTableSize, tables + 2 * kHermiteCoeffTableSize,
                                 map, starts, nH, la, lb);
      // Signed coefficients go in directly here, without the scaling by a bound that the lists
      // use. For p = 4 the divisor is 2 x 4 = 8.
      vec_axpy(out, block, coefficients_a[k] * coefficients_b[j] * kEriPi32 / (std::sqrt(p) * p), size);
    }
  mem_release(tables);
}

}  // namespace kelvane
