// One-centre two-electron tensors of the QM model: (ab|cd) over the real
// solid harmonics of one atom from the element's coupling parameters, and
// the six-index tensor over three function pairs.
#pragma once

#include <cstdint>

namespace kelvane {

// Writes every position of the layout chosen by the flags (first-pair,
// second-pair, no-exchange): none -> qm_copy_packed_pairpair_sym;
// first-pair -> interleaved with s = (L1+1)^2; no-exchange -> pairpair with
// n = (L1+1)^2; first-pair and no-exchange -> pair_general with ma =
// (L1+1)^2, mb = (L2+1)^2. Parameters are read in the shell loop order
// l4, l3, l2, l1 (outer to inner), one per coupling order of each block with
// even l1+l2+l3+l4. A negative limit does nothing. Returns the number of
// parameters read.
int32_t qm_build_onecentre_eri_tensor(double* tensor, const double* params, int32_t l1max, int32_t l2max,
                                      int32_t l3max, int32_t l4max, int32_t first_pair, int32_t second_pair,
                                      int32_t no_exchange);
// Six-index tensor of limit L in the packed triple layout; returns the
// number of parameters read.
int32_t qm_build_onecentre_three_pair_tensor(double* tensor, const double* params, int32_t l);

}  // namespace kelvane
