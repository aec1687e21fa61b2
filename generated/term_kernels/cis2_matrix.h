// Second-order matrix over the reference and all single excitations
// (spin-orbital): the Hamiltonian within that space plus the terms through
// the first-order doubles of the reference and of every single.
//
// Compound index: 0 the reference, single (a,i) at 1 + a + Nv i; order n =
// No Nv + 1. M holds its lower triangle row after row, (p,q) with q <= p at
// q + p (p+1)/2, n (n+1)/2 doubles, overwritten. Blocks are full,
// antisymmetrised and first index fastest. Scratch from the pool:
// gk_s_cis2_matrix_scratch doubles.
#pragma once

#include <cstdint>

namespace kelvane {

void gk_s_cis2_matrix(double* M, const double* Foo, const double* Fvo, const double* Fvv, const double* Rvooo,
                      const double* Rvovo, const double* Rvvoo, const double* Rvvvo, int32_t No, int32_t Nv);

int64_t gk_s_cis2_matrix_scratch(int32_t No, int32_t Nv);

}  // namespace kelvane
