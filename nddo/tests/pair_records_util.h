// Parameter-function records for the pair-function tests: one record, and
// constant records that reproduce a Gaussian block computed on the z axis.
#pragma once

#include <algorithm>
#include <vector>

#include "nddo/axial_blocks.h"
#include "nddo/nddo_data.h"

namespace kelvane {
namespace pair_records {

inline NddoFunction2 function(int32_t n, double a, std::vector<double> c, double q = 0.0, int32_t m = 0) {
  NddoFunction2 f{};
  f.n = n;
  f.a = a;
  f.q = q;
  f.m = m;
  for (size_t k = 0; k < c.size(); ++k) f.c[k] = c[k];
  return f;
}

// Constant functions set to the axial values of a Gaussian block computed on
// the z axis (A - B along +z).
inline std::vector<NddoFunction2> axial_records(const std::vector<double>& block, int32_t lA, int32_t lB, int32_t mode) {
  const int32_t cols = (lA + 1) * (lA + 1);
  std::vector<NddoFunction2> records;
  for (int32_t l2 = 0; l2 <= lB; ++l2)
    for (int32_t l1 = 0; l1 <= (mode == 0 ? std::min(l2, lA) : lA); ++l1) {
      const int32_t n1 = 2 * l1 + 1, n2 = 2 * l2 + 1;
      std::vector<double> sub(n1 * n2), values(4);
      for (int32_t a = 0; a < n2; ++a)
        for (int32_t b = 0; b < n1; ++b) sub[a * n1 + b] = block[(l2 * l2 + a) * cols + l1 * l1 + b];
      const int32_t count = mode >= 1 ? nddo_axial_coupling_values(values.data(), sub.data(), l1, l2)
                                      : nddo_axial_multipole_weights(values.data(), sub.data(), l1, l2, l1 + l2);
      for (int32_t k = 0; k < count; ++k) records.push_back(function(1, 0.0, {values[k]}));
    }
  return records;
}

}  // namespace pair_records
}  // namespace kelvane
