#include "qmmodel/sparse_reference.h"

#include <algorithm>

#include "qmmodel/onecentre_eri.h"
#include "qmmodel/reference_energy.h"
#include "qmmodel/twocentre_eri.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// What the terms read of one atom.
struct RefAtom {
  int32_t slot, l;
  int32_t occ[4];
  double r0, aeb;
  const double* agb;
};

double first_value(const double* p) { return p != nullptr ? p[0] : 0.0; }

RefAtom ref_atom(QmData* data, const int32_t* z, int32_t i) {
  RefAtom a{};
  a.slot = qm_slot_of(data, z[i]);
  a.l = qm_slot_l(data, 1, a.slot);
  for (int32_t l = 0; l < 4; ++l) a.occ[l] = qm_head_int(data, qm_head::kOccupations + 16 * a.slot + 4 * l);
  a.r0 = first_value(qm_element_values(data, kQmR0, a.slot));
  a.aeb = first_value(qm_element_values(data, kQmAeb, a.slot));
  a.agb = qm_element_values(data, kQmAgb, a.slot);
  return a;
}

int64_t packed_pairs(int32_t l) {
  const int64_t f = int64_t{l + 1} * (l + 1), p = f * (f + 1) / 2;
  return p * (p + 1) / 2;
}

// Adds the terms of one derivative order: order 0 the energy into out[0],
// order 1 the gradient (3 n) into out.
void reference_terms(double* out, const double* xyz, const int32_t* z, QmData* data, const int32_t* columns,
                     const int32_t* row_starts, const int32_t* environment, const int32_t* environment_starts,
                     int32_t n, int32_t order) {
  const int32_t nd = order == 0 ? 1 : 3;
  // A result of atoms p (first) and q: the energy, or d/dX_p added to p and
  // subtracted from q.
  auto add = [&](const double* v, int32_t p, int32_t q) {
    if (order == 0) {
      out[0] += v[0];
      return;
    }
    for (int32_t k = 0; k < 3; ++k) {
      out[3 * p + k] += v[k];
      out[3 * q + k] -= v[k];
    }
  };
  for (int32_t i = 0; i < n; ++i) {
    const RefAtom a = ref_atom(data, z, i);
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t e = columns[k];
      if (e == i) {
        const int64_t size = packed_pairs(a.l);
        double* tensor = mem_take<double>(nd * size);
        double v[3] = {0, 0, 0};
        if (order == 0) {
          out[0] += first_value(qm_element_values(data, kQmEa, a.slot));
          const double* ga = qm_element_values(data, kQmGa, a.slot);
          if (ga != nullptr) {
            qm_build_onecentre_eri_tensor(tensor, ga, a.l, a.l, a.l, a.l, 0, 0, 0);
            qm_eval_atom_reference_eri_energy(v, tensor, a.occ, a.l, 1);
            out[0] += v[0];
          }
          // The three-body repulsion of the reference shells, where the
          // parameters carry it (as the dense reference energy).
          const double* ha = qm_element_values(data, kQmHa, a.slot);
          if (ha != nullptr) {
            qm_eval_atom_reference_three_body_energy(v, ha, a.occ, a.l);
            out[0] += v[0];
          }
        }
        const double* avb = qm_element_values(data, kQmAvb, a.slot);
        for (int32_t m = environment_starts[i]; m < environment_starts[i + 1]; ++m) {
          const int32_t l = environment[m];
          if (l == i) continue;
          const RefAtom b = ref_atom(data, z, l);
          const QmPairFunction* vb = qm_pair_values(data, kQmVb, a.slot, b.slot);
          if (vb == nullptr) continue;
          const double* bvb = qm_element_values(data, kQmBvb, b.slot);
          const bool scaled = avb != nullptr && bvb != nullptr;
          qm_build_onecentre_eri_neighbour(tensor, xyz + 3 * i, xyz + 3 * l, vb, scaled ? avb : nullptr,
                                           scaled ? bvb : nullptr, a.r0 + b.r0, a.l, 4 * a.l, order);
          for (int32_t t = 0; t < nd; ++t) qm_eval_atom_reference_eri_energy(&v[t], tensor + t * size, a.occ, a.l, 1);
          add(v, i, l);
        }
        mem_release(tensor);
        continue;
      }
      // The pair: the lower atomic number first, the column atom first on
      // equal ones.
      const int32_t p = z[i] < z[e] ? i : e, q = p == i ? e : i;
      const RefAtom A = ref_atom(data, z, p), B = ref_atom(data, z, q);
      const int32_t lo = std::min(A.slot, B.slot), hi = std::max(A.slot, B.slot);
      const QmPairFunction* eb = qm_pair_values(data, kQmEb, lo, hi);
      const QmPairFunction* gb = qm_pair_values(data, kQmGb, lo, hi);
      if (eb == nullptr || gb == nullptr) continue;
      double v[3];
      qm_eval_pair_reference_energy(v, xyz + 3 * p, xyz + 3 * q, eb, gb, &A.aeb, &B.aeb, A.agb, B.agb, A.occ, B.occ,
                                    A.r0 + B.r0, A.l, B.l, order);
      add(v, p, q);
    }
  }
}

}  // namespace

void qm_sparse_sum_reference_energy(double* energy, const double* xyz, const int32_t* z, QmData* data,
                                    const int32_t* pattern_columns, const int32_t* pattern_row_starts,
                                    const int32_t* environment, const int32_t* environment_starts, int32_t n) {
  *energy = 0.0;
  reference_terms(energy, xyz, z, data, pattern_columns, pattern_row_starts, environment, environment_starts, n, 0);
}

void qm_sparse_add_reference_gradient(double* gradient, const double* xyz, const int32_t* z, QmData* data,
                                      const int32_t* pattern_columns, const int32_t* pattern_row_starts,
                                      const int32_t* environment, const int32_t* environment_starts, int32_t n) {
  reference_terms(gradient, xyz, z, data, pattern_columns, pattern_row_starts, environment, environment_starts, n,
                  1);
}

}  // namespace kelvane
