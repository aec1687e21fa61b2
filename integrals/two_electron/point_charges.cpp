// Coupling of pair-list Hermite storage with point charges and Gaussian
// charges. For a record and a charge at C the Boys values use R2 = |P - C|^2,
// the effective exponent s = p (point charge) or p T / (p + T), and the
// prefactor K / pi^(3/2), so that value 0 is the potential at C of the
// record's Gaussian product felt by a unit positive charge; the Hermite
// Coulomb table R of the vector P - C then gives its derivatives with respect
// to P.
#include "integrals/two_electron/point_charges.h"

#include "integrals/primitives/boys.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/hermite_coulomb_scratch.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

struct ChargeScratch : HermiteCoulombScratch {
  // R of the record and the charge at C for the given order and prefactor
  // (the prefactor multiplies K / pi^(3/2)).
  void build(const PrimitivePair& r, const double* C, double T, double factor, int order) {
    const double p = r.exponent_sum;
    const double s = T == 0.0 ? p : p * T / (p + T);
    const double d[3] = {r.centre[0] - C[0], r.centre[1] - C[1], r.centre[2] - C[2]};
    const double R2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    prim_boys_function(boys, R2, s, factor * (r.prefactor / kEriPi32), order);
    prim_hermite_coulomb_table(R, boys, d, order);
  }

};

}  // namespace

void eri_point_charges_to_pairs(PrimitivePair* list, const double* positions, const double* exponents,
                                const double* charges, int32_t record_count, int32_t charge_count, int32_t zero_flag) {
  if (record_count == 0) return;
  ChargeScratch w;
  for (int32_t k = 0; k < record_count; ++k) {
    PrimitivePair& r = list[k];
    const int L = r.max_order;
    const int n = prim_hermite_length(L);
    if (zero_flag) vec_fill(r.second_area, 0.0, static_cast<int64_t>(charge_count) * n);
    for (int32_t j = 0; j < charge_count; ++j) {
      w.build(r, positions + 3 * j, exponents[j], -1.0, L);
      w.gather(r.second_area + static_cast<int64_t>(j) * n, charges + j, n, 1);
    }
  }
}

void eri_point_charge_pair_forces(double* out, const double* position, const PrimitivePair* list, double exponent,
                                  double charge, int32_t record_count, int32_t sets) {
  vec_fill(out, 0.0, sets);
  if (record_count == 0) return;
  ChargeScratch w;
  for (int32_t k = 0; k < record_count; ++k) {
    const PrimitivePair& r = list[k];
    const int L = r.max_order;
    const int64_t n = prim_hermite_length(L);
    w.build(r, position, exponent, 1.0, L);
    for (int s = 0; s < sets; ++s) {
      double v = 0.0;
      w.gather(&v, r.first_area + s * n, 1, n);
      out[s] += v * charge;
    }
  }
}

void eri_pair_field_at_points(double* out, const double* positions, const double* exponents,
                              const PrimitivePair* list, int32_t record_count, int32_t point_count, int32_t order) {
  if (record_count == 0) return;
  ChargeScratch w;
  const int nk = prim_hermite_length(order);
  for (int32_t k = 0; k < record_count; ++k) {
    const PrimitivePair& r = list[k];
    for (int32_t j = 0; j < point_count; ++j) {
      double* o = out + static_cast<int64_t>(j) * nk;
      w.build(r, positions + 3 * j, exponents ? exponents[j] : 0.0, 1.0, r.max_order + order);
      // derivatives with respect to the point carry the opposite sign at odd order
      prim_hermite_parity_flip(o, order);
      w.gather(o, r.first_area, nk, prim_hermite_length(r.max_order));
      prim_hermite_parity_flip(o, order);
    }
  }
}

void eri_pair_potential_at_points(double* out, const double* positions, const PrimitivePair* list,
                                  int32_t point_count, int32_t record_count, int32_t sets) {
  if (record_count == 0) return;
  ChargeScratch w;
  for (int32_t k = 0; k < record_count; ++k) {
    const PrimitivePair& r = list[k];
    const int L = r.max_order;
    const int64_t n = prim_hermite_length(L);
    for (int32_t j = 0; j < point_count; ++j) {
      w.build(r, positions + 3 * j, 0.0, 1.0, L);
      for (int s = 0; s < sets; ++s)
        w.gather(out + static_cast<int64_t>(s) * point_count + j, r.first_area + s * n, 1, n);
    }
  }
}

void eri_pair_field_at_charge(double* out, const double* position, const PrimitivePair* list, double exponent,
                              double charge, int32_t record_count, int32_t order) {
  if (record_count == 0) return;
  ChargeScratch w;
  const int nc = prim_hermite_length(order);
  prim_hermite_parity_flip(out, order);
  for (int32_t k = 0; k < record_count; ++k) {
    const PrimitivePair& r = list[k];
    w.build(r, position, exponent, -charge, r.max_order + order);
    w.gather(out, r.first_area, nc, prim_hermite_length(r.max_order));
  }
  prim_hermite_parity_flip(out, order);
}

}  // namespace kelvane
