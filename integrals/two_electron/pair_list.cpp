// Builder of the primitive-pair list of an atom pair.
#include "integrals/two_electron/pair_list.h"

#include <cmath>

#include "integrals/primitives/hermite.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

// Works in two passes: the first screens the primitive pairs, writes the survivors one after
// another and adds up their Hermite lengths; the second cuts one storage block of that total into
// areas. The storage cannot be taken earlier, because its size depends on which pairs survive and
// on their orders. The record array is taken first, at its worst-case size, so that releasing it
// also gives back the storage behind it.
void eri_atom_pair_primitives(PrimitivePair** list, int32_t* count, const double* centre_a,
                              const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b,
                              int32_t extra_order, int32_t first_sets, int32_t second_sets, double threshold) {
  const double dx = centre_a[0] - centre_b[0];
  const double dy = centre_a[1] - centre_b[1];
  const double dz = centre_a[2] - centre_b[2];
  const double R2 = dx * dx + dy * dy + dz * dz;
  const int na = basis_a->nprim;
  const int nb = basis_b->nprim;
  PrimitivePair* records = mem_take<PrimitivePair>(static_cast<int64_t>(na) * nb + 1);
  *list = records;

  int32_t kept = 0;
  int64_t total = 0;
  for (int j = 0; j < nb; ++j) {
    const double beta = basis_b->exponents[j];
    const double cb = vec_max_abs(basis_b->coef1 + static_cast<int64_t>(j) * basis_b->nshell, basis_b->nshell);
    for (int i = 0; i < na; ++i) {
      const double alpha = basis_a->exponents[i];
      const double ca = vec_max_abs(basis_a->coef1 + static_cast<int64_t>(i) * basis_a->nshell, basis_a->nshell);
      const double p = alpha + beta;
      const double muR2 = R2 * alpha * beta / p;
      if (muR2 > 40.0) continue;
      const double K = 2.0 * std::exp(-muR2) * kEriPi52 / (std::sqrt(p) * p);
      const double estimate = std::fabs(ca * cb * K);
      // Phrased as a rejection so that a NaN estimate compares false and the pair stays; testing
      // for !(estimate >= threshold) would drop it.
      if (threshold > estimate && !(R2 <= 1e-16)) continue;
      PrimitivePair& r = records[kept++];
      eri_set_pair_record(r, alpha, beta, p, K, centre_a, centre_b,
                          basis_a->prim_lmax[i] + basis_b->prim_lmax[j] + extra_order, i, j);
      total += prim_hermite_length(r.max_order);
    }
  }
  *count = kept;
  if (kept == 0) {
    mem_release(records);
    *list = nullptr;
    return;
  }

  const int64_t sets = static_cast<int64_t>(first_sets) + second_sets;
  const bool split = first_sets != 0 && second_sets != 0;
  double* position = mem_take<double>(sets * total);
  for (int32_t k = 0; k < kept; ++k) {
    PrimitivePair& r = records[k];
    const int64_t n = prim_hermite_length(r.max_order);
    r.first_area = position;
    vec_fill(position, 0.0, sets * n);
    // With first_sets 2, second_sets 3 and order 1 (n = 4), the second area starts 8 doubles after
    // the first and the next record 20 doubles after it.
    r.second_area = split ? position + first_sets * n : position;
    position += sets * n;  // sets equals max(first, second) when one of them is 0
  }
  records[kept].first_area = position;
}

}  // namespace kelvane
