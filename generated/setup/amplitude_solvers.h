// Closed-shell first-order amplitude equations with the whole Fock blocks,
// for orbitals whose Foo and Fvv are not diagonal (localised or rotated
// orbitals, or other one-electron matrices passed in their place).
//
// Singles operator (A1 X)(a,i) = sum_c Fvv(c,a) X(c,i) - sum_k Foo(k,i) X(a,k);
// doubles operator (A2 X)(a,b,i,j) = sum_c [Fvv(c,a) X(c,b,i,j) + Fvv(c,b)
// X(a,c,i,j)] - sum_k [Foo(k,i) X(a,b,k,j) + Foo(k,j) X(a,b,i,k)]. The
// equations solved are B + A X = 0. For diagonal blocks every solver gives
// the Jacobi step B / (f_ii - f_aa) or B / (f_ii + f_jj - f_aa - f_bb).
// Arrays are closed-shell amplitude arrays (amplitude_kernels.h); Foo(k,i)
// at k + No i, Fvv likewise.
#pragma once

#include <cstdint>

namespace kelvane {

// Steepest descent preconditioned by the Jacobi step, exact step lengths,
// at most 64 steps; it stops when p^T r of a step is at most 1e-24 in
// magnitude (p the preconditioned residual r), before that step's update.
// X is cleared first; B is not changed. When 64 steps pass without that,
// one warning line is printed and the last iterate returned. Working
// storage: 3 n doubles from the pool (n = No Nv or Nv^2 No^2).
void gk_r_amp_t1_solve(double* X, const double* B, const double* Foo, const double* Fvv, int No, int Nv);
void gk_r_amp_t2_solve(double* T, const double* B, const double* Foo, const double* Fvv, int No, int Nv);

// Exact solution of in + A2 out = 0 for a pair-symmetric `in` and symmetric
// Foo, Fvv, in the eigenbasis of the two blocks; `in` is not changed.
void gk_r_amp_t2_divide_fock(double* out, const double* in, const double* Foo, const double* Fvv, int No, int Nv);

// dir 1: X(k,l,m,n) becomes sum Uv(k,a) Uv(l,b) Uo(m,i) Uo(n,j) X(a,b,i,j);
// dir -1: the transposed transformation. Uo, Uv hold one vector after
// another (Uv(k,a), component a of vector k, at a + Nv k). Only the blocks
// X(.,.,i,j) with i <= j and X(a,b,.,.) with a <= b are read; the result is
// pair-symmetric.
void gk_r_amp_t2_transform(double* X, const double* Uo, const double* Uv, int No, int Nv, int dir);

}  // namespace kelvane
