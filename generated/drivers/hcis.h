// The one-particle fit of the closed-shell singlet excitation matrix: the
// symmetric hoo and hvv for which delta_ij hvv(a,b) - delta_ab hoo(i,j) is
// closest, in the least-squares sense over all index quadruples, to its
// two-electron part x(ai,bj) = 2 Rvvoo(b,a,j,i) - Rvovo(b,i,a,j).
//
// Layouts: Rvvoo(p,q,r,s) at p + Nv (q + Nv (r + No s)), Rvovo(p,r,q,s) at
// p + Nv (r + No (q + Nv s)), Foo(i,j) at j + No i, Fvv(a,b) at b + Nv a.
// Fit parameters: the packed lower triangle of hoo, then that of hvv,
// n = No (No + 1)/2 + Nv (Nv + 1)/2 of them.
#pragma once

#include <cstdint>

namespace kelvane {

// Prints "Foo:" hoo and "Fvv:" hvv (packed triangles). One constant added to
// every diagonal element of both leaves the form unchanged; the printed
// solution has no part along that direction (trace hoo + trace hvv = 0).
// Reads the four records, writes none, stores no energy.
void gen_r_hcis(const char* foo, const char* fvv, const char* rvovo, const char* rvvoo, int32_t no, int32_t nv);

// Right-hand side g (n) and packed normal-equation matrix M (n (n + 1)/2).
void gen_r_hcis_normal_equations(double* g, double* M, const double* Rvovo, const double* Rvvoo, int32_t no,
                                 int32_t nv);

// *out = half the squared norm of the off-diagonal part (all elements but
// i = j with a = b) of the singlet excitation matrix
// A(ai,bj) = delta_ij Fvv(a,b) - delta_ab Foo(i,j) + x(ai,bj).
void gen_r_hcis_offdiagonal_norm(double* out, const double* Foo, const double* Fvv, const double* Rvovo,
                                 const double* Rvvoo, int32_t no, int32_t nv);

}  // namespace kelvane
