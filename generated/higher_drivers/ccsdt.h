// Coupled cluster with singles, doubles and triples in spin orbitals.
#pragma once

#include <cstdint>

namespace kelvane {

// blocks: Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv. *energy
// receives the correlation energy of the last iteration.
// CCSDT: singles and doubles converged first with the triples at zero, then
// the full equations; the products with the doubles by factorised kernels.
// noa and nva: the alpha occupied and virtual spin orbitals, each class
// alpha first, or -1 where that split is not known. Known, the triples
// kernels of the default arithmetic pass by the elements that do not
// conserve Ms (zeros by spin symmetry); the reference arithmetic visits
// every element either way.
void gen_s_ccsdt(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t noa = -1,
                 int32_t nva = -1);
// CCSDT_N9: the full equations at once, the quadruples coefficient of the
// exponential formed as a stored array.
void gen_s_ccsdt_n9(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t noa = -1,
                    int32_t nva = -1);

}  // namespace kelvane
