// CISDSD: excited states of the form (1 + T1 + T2)(x0 + X1 + X2) on the
// CISD ground state's amplitudes, solved as a generalised eigenproblem in
// a subspace.
#pragma once

#include <cstdint>

namespace kelvane {

// Spin orbitals: blocks Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo,
// Rvvvv; flag 0 ("CISDSD_T") leaves out every contribution through
// quadruple excitations, flag 1 ("CISDSD") keeps them, through doubles-sized
// contractions (no quadruples array). NE states, the energy of state IE
// (its " St." line) stored in *energy. NE outside 1 .. No Nv + 1 or IE
// outside the NE states stops with a message.
void gen_s_cisdsd(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t flag, int32_t ne,
                  int32_t ie);

// The same states with the triples of (1 + T) x and of H acting on them
// held as arrays ("CISDSD_T_N10"; flag 1, "CISDSD_N10", also the quadruples,
// two arrays of (No Nv)^4 doubles).
void gen_s_cisdsd_n10(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t flag, int32_t ne,
                      int32_t ie);

// Each excited state on its own ("CISDSD_T_P"; flag 1, "CISDSD_P", with the
// quadruples of (1 + T) X as one array): singles and doubles X from CIS
// root s - 1 until the singles and doubles of (H - E)(1 + T) X vanish. The energy of state IE (its
// " St." line; IE = 0 the CISD ground state) is stored.
void gen_s_cisdsd_p(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t flag, int32_t ne,
                    int32_t ie);

}  // namespace kelvane
