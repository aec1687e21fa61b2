// Configuration interaction with single and double excitations, lowest root,
// in intermediate normalisation: Jacobi steps on the residual of the
// projected eigenvalue equation, energy the Rayleigh quotient of the current
// vector (relative to the reference energy), then the one- and two-particle
// density blocks of the normalised state.
#pragma once

#include <cstdint>

namespace kelvane {

// blocks: the records Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo,
// Rvvvv; densities: Doo, Dvo, Dvv, Poooo, Pvooo, Pvvoo, Pvovo, Pvvvo, Pvvvv,
// each written whole. *energy receives the correlation energy.
// Spin orbitals (antisymmetrised blocks), at most 32 iterations to a residual
// norm of 1e-10.
void gen_s_cisd(const char* const blocks[9], const char* const densities[9], double* energy, int32_t no,
                int32_t nv);
// Closed-shell spatial orbitals, at most 128 iterations to 1e-8.
void gen_r_cisd(const char* const blocks[9], const char* const densities[9], double* energy, int32_t no,
                int32_t nv);

}  // namespace kelvane
