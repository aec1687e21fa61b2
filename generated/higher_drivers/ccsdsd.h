// Coupled-cluster singles-and-doubles excited states: the CCSD ground state
// by Jacobi steps on the determinant coefficients, the CIS roots as guesses,
// then for each state the eigenvector of the similarity-transformed
// Hamiltonian among singles and doubles by a per-state DIIS iteration.
// Every printed state energy E is relative to the reference; E - E0 is the
// excitation energy.
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals. blocks: Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo,
// Rvvvv. States 1 .. NE - 1; prints only (IE is not read). The caller has
// checked 1 <= NE <= No Nv + 1.
void gen_s_ccsdsd(const char* const blocks[9], int32_t no, int32_t nv, int32_t ne, int32_t ie);

// The same states with the products held as full triples and quadruples
// coefficient arrays ((No Nv)^4 doubles); the vector is not normalised and
// the state line has no E - E0.
void gen_s_ccsdsd_n8(const char* const blocks[9], int32_t no, int32_t nv, int32_t ne, int32_t ie);

// Doubles that gen_s_ccsdsd_n8 takes from the pool, as a double so that no
// count overflows.
double gen_s_ccsdsd_n8_doubles(int64_t no, int64_t nv);

// Alpha and beta: the 27 unrestricted blocks Fooa .. Rvvvvab, the same
// iterations on the alpha/beta blocks (vectors 1a, 1b, 2aa, 2bb, 2ab, the
// same-spin doubles weighing 1/4 in the product). *energy receives E of
// state IE for IE in 1 .. NE - 1, the CCSD correlation energy for IE = 0.
// The caller has checked 1 <= NE <= Nva Noa + Nvb Nob + 1 and 0 <= IE < NE.
void gen_u_ccsdsd(const char* const blocks[27], double* energy, int32_t noa, int32_t nob, int32_t nva, int32_t nvb,
                  int32_t ne, int32_t ie);

}  // namespace kelvane
