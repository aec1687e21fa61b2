// CIS2: ground and excited states from a second-order effective Hamiltonian
// over the reference and all single excitations.
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals: blocks Foo, Fvo, Fvv, Rvooo, Rvvoo, Rvovo, Rvvvo. The
// second-order matrix built whole, transformed to the zeroth-order states
// and diagonalised; prints "E0:" and "E:", returns nothing (NE not used).
void gen_s_cis2(const char* const blocks[7], int32_t no, int32_t nv, int32_t ne);

// Closed shell: blocks Foo, Fvo, Fvv, Rvooo, Rvovo, Rvvoo, Rvvvo (block 0
// of each Fock record the Fock block, 1 to 3 the x, y, z perturbations);
// densities Doo, Dvo, Dvv, Pvooo, Pvovo, Pvvoo, Pvvvo of state IE are
// written and root IE (0 .. No Nv) stored in *energy; then "Hx:", "Hy:",
// "Hz:" print the derivatives of the projected operator.
void gen_r_cis2(const char* const blocks[7], const char* const densities[7], double* energy, int32_t no, int32_t nv,
                int32_t ie);

// Alpha and beta blocks (Fooa, Foob, Fvoa, Fvob, Fvva, Fvvb, then the
// vooo, vvoo, vovo and vvvo blocks as CIS(DT) takes them): the second-order
// operator applied to every zeroth-order state and projected. Root IE
// (from 0, 0 .. Noa Nva + Nob Nvb) of the printed "E:" list is stored in
// *energy; NE is not used.
void gen_u_cis2(const char* const blocks[21], double* energy, int32_t noa, int32_t nob, int32_t nva, int32_t nvb,
                int32_t ne, int32_t ie);

}  // namespace kelvane
