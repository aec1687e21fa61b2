// Atom-pair patterns of the QM model: the rows of overlapping atom pairs.
#pragma once

#include <cstdint>

namespace kelvane {

// Atoms i and j overlap when |R_i - R_j|^2 <= (r_i + r_j)^2; every atom
// pairs with itself.  With columns null: counts per atom into row_starts[0 ..
// n-1] and returns the total n + 2 (overlapping pairs).  With columns: fills
// row_starts[0 .. n] and the partners, each row ascending (smaller partners,
// itself, larger partners).  Positions 3n doubles, radii n doubles.
int32_t qm_build_overlap_pairs(int32_t* columns, int32_t* row_starts, const double* positions,
                               const double* radii, int32_t n);

}  // namespace kelvane
