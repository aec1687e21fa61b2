#include "qmmodel/sparse_two_electron.h"

#include "linalg/vector.h"
#include "qmmodel/coupling_blocks.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

const double kNoShells[32] = {};

struct G6Side {
  const double* shells;
  double r0;
  int32_t l, count;
};

G6Side g6_side(QmData* data, const int32_t* z, int32_t i) {
  const int32_t slot = qm_slot_of(data, z[i]);
  const int32_t l = qm_slot_l(data, 1, slot);
  const double* s = qm_element_values(data, kQmAg6, slot);
  const double* r0 = qm_element_values(data, kQmR0, slot);
  return G6Side{s != nullptr ? s : kNoShells, r0 != nullptr ? r0[0] : 0.0, l, l < 0 ? 0 : (l + 1) * (l + 1)};
}

}  // namespace

void qm_sparse_build_g6_blocks(double** blocks, const double* xyz, const int32_t* z, QmData* data,
                               const int32_t* columns, const int32_t* row_starts, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const G6Side I = g6_side(data, z, i);
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t b = columns[k];
      const G6Side B = g6_side(data, z, b);
      if (b == i) {
        vec_fill(blocks[k], 0.0, int64_t{I.count} * I.count);
        continue;
      }
      // The kernel stores the functions of its second atom (i) as rows.
      qm_build_pair_g6_block(blocks[k], xyz + 3 * b, xyz + 3 * i, B.shells, I.shells, B.r0 + I.r0, B.l, I.l, 0);
    }
  }
}

void qm_sparse_add_g6_gradient(double* gradient, double** density, const double* xyz, const int32_t* z,
                               QmData* data, const int32_t* columns, const int32_t* row_starts, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const G6Side I = g6_side(data, z, i);
    for (int32_t k = row_starts[i]; k < row_starts[i + 1]; ++k) {
      const int32_t b = columns[k];
      if (b == i) continue;
      const G6Side B = g6_side(data, z, b);
      const int64_t size = int64_t{I.count} * B.count;
      if (size == 0) continue;
      double* d = mem_take<double>(3 * size);
      qm_build_pair_g6_block(d, xyz + 3 * b, xyz + 3 * i, B.shells, I.shells, B.r0 + I.r0, B.l, I.l, 1);
      for (int32_t q = 0; q < 3; ++q) {
        const double g = vec_dot(d + q * size, density[k], size);
        gradient[3 * b + q] += g;
        gradient[3 * i + q] -= g;
      }
      mem_release(d);
    }
  }
}

}  // namespace kelvane
