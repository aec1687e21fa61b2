// The potential of a third atom C on the four o/v blocks of a pair A, B at
// once (o of A against o of B, v against o, o against v, v against v): the
// same terms as nddo_third_atom_potential_block, with each primitive pair of
// A and B (and of A or B with C) integrated once for all four blocks and C's
// core and o electrons one density.
#pragma once

#include <cstdint>

#include "nddo/nddo_data.h"

namespace kelvane {

// Stride of the class blocks in the output of the kernel below.
constexpr int32_t kNddoClassBlockStride = 256;

// Class k = a_is_v + 2 b_is_v at out + k * kNddoClassBlockStride, each as
// nddo_third_atom_potential_block writes it (rows B's functions, columns
// A's); classes with an empty set are left alone. No derivatives.
void nddo_third_atom_potential_classes(double* out, const double* centre_a, const double* centre_b,
                                       const double* centre_c, const NddoSpecies* species_a,
                                       const NddoSpecies* species_b, const NddoSpecies* species_c,
                                       double exchange_fraction);

}  // namespace kelvane
