// CIS2I: states with one electron removed from a second-order effective
// Hamiltonian over the one-hole space.
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals: blocks Foo, Fvo, Fvv, Rvooo, Rvvoo, Rvovo, Rvvvo (Rvovo and
// Rvvvo read and not used). Prints the orbital ionisation energies ("E0:"),
// the largest antisymmetric element of the projected second-order matrix
// ("a="), its lower triangle ("H:"), its roots ("E:") and their vectors over
// the zeroth-order states ("C:"). An analysis: returns nothing, writes no
// record; NE is not used.
void gen_s_cis2i(const char* const blocks[7], int32_t no, int32_t nv, int32_t ne);

}  // namespace kelvane
