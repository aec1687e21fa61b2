// Rows of overlapping atom pairs, by a counting pass and a fill pass.
#include "qmmodel/overlap_pairs.h"

namespace kelvane {

namespace {

inline bool overlap(const double* positions, const double* radii, int32_t i, int32_t j) {
  const double* a = positions + 3 * static_cast<int64_t>(i);
  const double* b = positions + 3 * static_cast<int64_t>(j);
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  const double s = radii[i] + radii[j];
  return dx * dx + dy * dy + dz * dz <= s * s;
}

}  // namespace

int32_t qm_build_overlap_pairs(int32_t* columns, int32_t* row_starts, const double* positions,
                               const double* radii, int32_t n) {
  if (columns == nullptr) {
    for (int32_t i = 0; i < n; ++i) row_starts[i] = 1;
    int32_t total = n;
    for (int32_t i = 1; i < n; ++i)
      for (int32_t k = 0; k < i; ++k)
        if (overlap(positions, radii, i, k)) {
          ++row_starts[i];
          ++row_starts[k];
          total += 2;
        }
    return total;
  }
  // Counts to starts; the starts then serve as insertion cursors.
  int32_t total = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t count = row_starts[i];
    row_starts[i] = total;
    total += count;
  }
  row_starts[n] = total;
  for (int32_t i = 0; i < n; ++i) {
    columns[row_starts[i]++] = i;
    if (i + 1 >= n) break;
    for (int32_t k = 0; k <= i; ++k)
      if (overlap(positions, radii, i + 1, k)) {
        columns[row_starts[i + 1]++] = k;
        columns[row_starts[k]++] = i + 1;
      }
  }
  // Shift the cursors back to the row starts.
  for (int32_t i = n; i > 0; --i) row_starts[i] = row_starts[i - 1];
  row_starts[0] = 0;
  return total;
}

}  // namespace kelvane
