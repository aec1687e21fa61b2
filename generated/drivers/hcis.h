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

// Rotates the orbitals of the blocks in place: Uo is the identity with the
// plane rotations of the No (No - 1)/2 occupied angles applied to its rows
// (pair i < j at j (j - 1)/2 + i; rows x, y become cos x + sin y and
// cos y - sin x), Uv likewise from the Nv (Nv - 1)/2 virtual angles, and
// every index p of every block becomes the orbital sum_q U(p,q) phi_q (U
// with row p the rotated row p): Foo' = Uo Foo Uo^T, Fvv' = Uv Fvv Uv^T and
// each of the four indices of Xvovo (v, o, v, o) and Xvvoo (v, v, o, o)
// alike. One pool block of Nv^2 No^2 + No^2 + Nv^2 + No (No - 1) +
// Nv (Nv - 1) doubles.
void gen_r_hcis_rotate_blocks(double* Foo, double* Fvv, double* Xvovo, double* Xvvoo, const double* angles_o,
                              const double* angles_v, int32_t no, int32_t nv);

}  // namespace kelvane
