// CIS2: ground and excited states from a second-order effective Hamiltonian
// over the reference and all single excitations.
#pragma once

#include <cstdint>

namespace kelvane {

// Alpha and beta blocks (Fooa, Foob, Fvoa, Fvob, Fvva, Fvvb, then the
// vooo, vvoo, vovo and vvvo blocks as CIS(DT) takes them): the second-order
// operator applied to every zeroth-order state and projected. Root IE
// (from 0, 0 .. Noa Nva + Nob Nvb) of the printed "E:" list is stored in
// *energy; NE is not used.
void gen_u_cis2(const char* const blocks[21], double* energy, int32_t noa, int32_t nob, int32_t nva, int32_t nvb,
                int32_t ne, int32_t ie);

}  // namespace kelvane
