// The steps of the restricted second-order orbital-optimised method with a
// core class, on the full-space arrays: each step transforms the core
// Hamiltonian and the four-index integrals into the orbital blocks its block
// kernel reads, calls the kernel and releases the blocks.
//
// Orbitals are the rows of C (N x N, coefficient k of orbital t at k + N t):
// Nc core, No occupied and Nv = N - Nc - No virtual ones. Doubles arrays
// X(a,b,i,j) sit at a + Nv (b + Nv (i + No j)); rotation arrays oc, vc, vo at
// i + No m, a + Nv m, a + Nv i (the same memory as the co, cv, ov blocks and
// the t(i,j,a,b) arrays of the full-space CC02 operations). All blocks live
// in one pool block from entry to return.
#pragma once

#include <cstdint>

namespace kelvane {

// E0 (without the nuclear repulsion) and E2, the gradient (Goc, Gvc, Gvo,
// R2) and the Fock blocks Fcc, Foo, Fvv; all set.
void oo_rn_block_energy_gradient(const double* H, const double* V, const double* C, const double* T, double* E0,
                                 double* E2, double* Goc, double* Gvc, double* Gvo, double* R2, double* Fcc,
                                 double* Foo, double* Fvv, int32_t N, int32_t Nc, int32_t No);
// The multiplier right-hand side (half the gradient of E0 + E2); set.
void oo_rn_block_multiplier_rhs(const double* H, const double* V, const double* C, const double* T, double* Boc,
                                double* Bvc, double* Bvo, double* B2, int32_t N, int32_t Nc, int32_t No);
// R += J Z (flag 0: Z a step of orbitals and amplitudes) or R += the adjoint
// product of the multipliers Z (flag not 0).
void oo_rn_block_jacobian_product(const double* H, const double* V, const double* C, const double* T, double* Roc,
                                  double* Rvc, double* Rvo, double* R2, const double* Zoc, const double* Zvc,
                                  const double* Zvo, const double* Z2, int32_t N, int32_t Nc, int32_t No,
                                  int32_t flag);
// The full-space densities of the Lagrangian: D1 (N x N, symmetric) and D2
// (N^4, in the index order of V, invariant under its eight index
// permutations), with <H, D1> + <V, D2> = E0 + E2 + 2 <Z, g>; both set.
void oo_rn_block_densities(double* D1, double* D2, const double* C, const double* T, const double* Zoc,
                           const double* Zvc, const double* Zvo, const double* Z2, int32_t N, int32_t Nc,
                           int32_t No);

}  // namespace kelvane
