// Alpha/beta-block CCSD of the generated engines: the coefficients of the
// singly and doubly excited determinants of the exponential wave function
// iterated by plain Jacobi steps, the energy a quotient over the residual
// and the amplitudes, then two bilinear-term test lines.
#pragma once

#include <cstdint>

namespace kelvane {

// `blocks`: the 27 record names Fooa, Foob, Fvoa, Fvob, Fvva, Fvvb, then the
// 21 two-electron blocks oooo (aa, bb, ab), vooo (aa, bb, ab, ba), vvoo (aa,
// bb, ab), vovo (aa, bb, ab, ba), vvvo (aa, bb, ab, ba), vvvv (aa, bb, ab).
// `amplitudes`: Tvoa, Tvob, Tvvooaa, Tvvoobb, Tvvooab, which receive the
// final arrays (the doubles as determinant coefficients). *energy is
// written in every iteration.
void gen_u_ccsd(const char* const blocks[27], const char* const amplitudes[5], double* energy, int32_t noa,
                int32_t nob, int32_t nva, int32_t nvb);

}  // namespace kelvane
