// CIS3: the CIS2 effective Hamiltonian taken to third order over the
// reference and all single excitations.
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals: blocks Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo,
// Rvvvv. Prints "E0:", "E2:" (the CIS2 roots), "E:" and "C:"; root IE
// (0 .. No Nv) of "E:" is stored in *energy.
void gen_s_cis3(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ie);

// Closed shell: blocks Foo, Fvo, Fvv, Roooo, Rvooo, Rvovo, Rvvoo, Rvvvo,
// Rvvvv (block 0 of the Fock records); the nine density names are not
// used. Prints "E0:", "E2:", the asymmetry "a=" of the third-order matrix,
// "H:" and "E:"; root IE is stored in *energy. The _n8 form takes the terms
// of the singles with the pair amplitudes through explicit triples.
void gen_r_cis3(const char* const blocks[9], const char* const densities[9], double* energy, int32_t no, int32_t nv,
                int32_t ie);
void gen_r_cis3_n8(const char* const blocks[9], const char* const densities[9], double* energy, int32_t no,
                   int32_t nv, int32_t ie);

}  // namespace kelvane
