/*
 * Expands coefficients stored once per sorted set of degrees into the caller's array: the block
 * lookup scatters sparse entries through permuted strides, the axial lookup copies a row and
 * adjusts its sign.
 */
#include "integrals/angular/coupling.h"

#include <cstdlib>

namespace kelvane {

#include "integrals/angular/coupling_tables.inc"

void ang_coupling_block(double* out, int32_t l1, int32_t l2, int32_t l3) {
  const int32_t n1 = 2 * l1 + 1, n2 = 2 * l2 + 1, n3 = 2 * l3 + 1;
  for (int32_t i = 0; i < n1 * n2 * n3; ++i) out[i] = 0.0;
  // Sort the degrees, keeping each one's output stride; equal degrees keep
  // their argument order.
  int32_t l[3] = {l1, l2, l3};
  int32_t stride[3] = {1, n1, n1 * n2};
  // For degrees (3, 1, 2) the strides 1, 7, 21 end up as 7, 21, 1.
  for (int32_t i = 1; i < 3; ++i)
    for (int32_t j = i; j > 0 && l[j - 1] > l[j]; --j) {
      const int32_t tl = l[j], ts = stride[j];
      l[j] = l[j - 1], stride[j] = stride[j - 1];
      l[j - 1] = tl, stride[j - 1] = ts;
    }
  const int32_t slot = l[0] + l[1] * (l[1] + 1) / 2 + l[2] * (l[2] + 1) * (l[2] + 2) / 6;
  // entry[3] is a signed one-based index: its sign is the coefficient's, which index 0 could not
  // carry, hence the -1.
  const double* values = kCouplingValues + kCouplingValueStart[slot] - 1;
  for (int32_t e = kCouplingEntryStart[slot]; e < kCouplingEntryStart[slot + 1]; ++e) {
    const int32_t* entry = kCouplingEntries + 4 * e;
    const double v = values[std::abs(entry[3])];
    out[entry[0] * stride[0] + entry[1] * stride[1] + entry[2] * stride[2]] = entry[3] < 0 ? -v : v;
  }
}

void ang_axial_coupling_row(double* out, int32_t la, int32_t lb) {
  const bool swapped = la > lb;
  const int32_t lo = swapped ? lb : la, hi = swapped ? la : lb;
  const double* row = kAxialRows + kAxialRowStart[lo + hi * (hi + 1) / 2];
  // Exchanging the degrees gives (-1)^(la+lb): row (2, 1) is row (1, 2) negated, (3, 1) equals (1,
  // 3).
  const bool negate = swapped && ((la + lb) % 2 != 0);
  for (int32_t m = 0; m <= lo; ++m) out[m] = negate ? -row[m] : row[m];
}

}  // namespace kelvane
