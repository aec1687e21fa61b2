// Closed-shell doubles operators written as dense matrix products: the
// linear doubles terms through the blocked multiply, and the local MP2
// operator in a non-orthogonal virtual basis.
//
// Arrays are full, first index fastest: T2(a,b,i,j) at a + Nv (b + Nv (i +
// No j)), Foo (No, No), Fvv and Svv (Nv, Nv), Roooo(k,l,i,j), Rvovo(c,i,a,k),
// Rvvoo(c,d,k,l), Rvvvv(c,d,a,b). Both kernels add into R2 and take one
// scratch block from the memory pool, released before they return.
#pragma once

#include <cstdint>

namespace kelvane {

// R2 += the Fock, ring and ladder terms of the closed-shell doubles
// equations, as seven products of reordered copies (scratch 3 No^2 Nv^2
// doubles). Equal to the element-wise closed-shell kernel for pair-symmetric
// T2 and symmetric blocks; the vvvv ladder works on occupied pairs i <= j
// and the oooo ladder on virtual pairs a <= b.
void gk_r_ci_r2_t2_mm(double* R2, const double* T2, const double* Foo, const double* Fvv,
                      const double* Roooo, const double* Rvovo, const double* Rvvoo,
                      const double* Rvvvv, int32_t No, int32_t Nv);

// For every occupied pair (i,j), with T_ij the Nv x Nv block T2(.,.,i,j):
// R_ij += Fvv T_ij Svv + Svv T_ij Fvv - Svv (sum_k Foo(k,i) T_kj + T_ik Foo(k,j)) Svv
// (scratch 2 Nv^2 doubles).
void gk_r_lmp2_r2_pao(double* R2, const double* T2, const double* Foo, const double* Fvv,
                      const double* Svv, int32_t No, int32_t Nv);

}  // namespace kelvane
