// Coupled cluster with singles, doubles and triples in spin orbitals.
#pragma once

#include <cstdint>

namespace kelvane {

// blocks: Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv. *energy
// receives the correlation energy of the last iteration.
// CCSDT: singles and doubles converged first with the triples at zero, then
// the full equations; the products with the doubles by factorised kernels.
void gen_s_ccsdt(const char* const blocks[9], double* energy, int32_t no, int32_t nv);
// CCSDT_N9: the full equations at once, the quadruples coefficient of the
// exponential formed as a stored array.
void gen_s_ccsdt_n9(const char* const blocks[9], double* energy, int32_t no, int32_t nv);

}  // namespace kelvane
