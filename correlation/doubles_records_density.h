// Two-particle densities and the orbital Lagrangian of the closed-shell
// CI doubles program on distributed doubles records (layout and names in
// doubles_records.h): the density blocks of the occupied ladder and the
// rings, their back-transformation to the (no|no) and (nn|oo) layouts of
// the four-index transformation, the Lagrangian rows through the
// half-transformed integrals and the stored list, and the two-particle
// density with three indices over basis functions.
//
// Records by outer occupied index i (node i mod nodes, local position i div
// nodes), closed shell, one orbital set, n basis functions, d = n(n+1)/2:
//   Poooo   block i [j][l][k] = P(kj|li)            (multiplies (kj|li))
//   Pvovo   block i [j][b][a] = P(aj|bi)            (multiplies (aj|bi))
//   Pvvoo   block i [j][b][a] = P(ab|ji)            (multiplies (ab|ji))
//   Pnono   block i [j][nu][mu] = P(mu j|nu i)      No n^2 doubles
//   Pnnoo   block i [j][packed (mu, nu)] = P(mu nu|j i)  No d doubles
//   Rnnno   block i [lam][packed (mu, nu)] = (mu nu|lam i)  n d doubles
// The Lagrangian record Y holds one row of n doubles per orbital (core,
// occupied, virtual), held by the master. S is the scaled amplitude set
// (c0^2 T), S' = 2S - S^T matrix by matrix.
//
// Every kernel is collective: all nodes call it with the same arguments.
#pragma once

#include <cstdint>

namespace kelvane {

// Declares Poooo and sets P(jl|ik) = sum_ab S'(a j, b i) T(a l, b k).
void corr_doubles_density_occupied(const char* S, const char* T, const char* Poooo, int32_t No, int32_t Nv);

// Adds the ring densities to Pvvoo and Pvovo (both must exist), with
// S'' = 4S - 2S^T and U_ik = T_ik - T_ik^T / 2:
//   P(xy|jk) -= sum_ic [T(c k, x i) S''(c j, y i) + S''(x j, c i) T(y k, c i)]
//   P(xj|yk) += 2 sum_ic S''(x j, c i) [T(y k, c i) - T(c k, y i) / 2]
// and then makes every Pvvoo matrix symmetric in its two virtual indices.
void corr_doubles_density_ring(const char* S, const char* T, const char* Pvvoo, const char* Pvovo, int32_t No,
                               int32_t Nv);

// The orbital-basis densities back to Pnono and (with Pvvoo) Pnnoo, both
// declared here; Poooo may be null, and Pvvoo together with Pnnoo (Rnnoo is
// read only with them). The master writes the first n (Nc + No + Nv)
// doubles of Y: zero core rows, then
//   Y(l, lam) = sum_jki (kj|lam i) P(kj|li),
//   Y(b, lam) = sum_jai [(aj|lam i) P(aj|bi) + (lam a|ji) P(ba|ji)].
void corr_doubles_density_back_transform(const char* Pvovo, const char* Pvvoo, const char* Poooo, const char* Pnono,
                                         const char* Pnnoo, const char* Rnono, const char* Rnnoo,
                                         const char* orbitals, const char* Y, int32_t n, int32_t Nc, int32_t No,
                                         int32_t Nv);

// Adds to the occupied rows of Y:
//   Y(q, mu) += sum_{i nu lam} [(mu nu|lam i) P(nu q|lam i) + (nu lam|mu i) P(nu lam|q i)].
void corr_doubles_lagrangian_occupied(const char* Pnono, const char* Pnnoo, const char* Rnnno, const char* Y,
                                      int32_t n, int32_t Nc, int32_t No);

// Overwrites every local block of Rnnno (its size kept) with the
// non-separable two-particle density (mu nu|lam i), symmetric in mu, nu:
//   1/2 sum_q [P(mu q|lam i) C(nu, q) + C(mu, q) P(nu q|lam i)] + sum_q P(mu nu|q i) C(lam, q).
void corr_doubles_pair_density_half_transformed(const char* Pnono, const char* Pnnoo, const char* Rnnno,
                                                const char* orbitals, int32_t n, int32_t Nc, int32_t No);

// The virtual rows of Y gain the particle-particle ladder's share through
// the stored basis-function integrals `list`: pair matrices of T over basis
// functions (record `pairs`) contracted in the exchange pattern (record
// `out`), projected with S'. Pairs j <= i, off-diagonal ones counted twice.
// `batch` is a third scratch name kept for the callers; it is not declared.
void corr_doubles_lagrangian_virtual_direct(const char* S, const char* T, const char* list, const char* orbitals,
                                            const char* Y, const char* pairs, const char* batch, const char* out,
                                            int32_t Nc, int32_t No, int32_t Nv, int32_t n);

// Adds the same term's two-particle density to the stored values of `list`
// (which by then holds the two-particle density), from the pair matrices
// of T (record `pairs`) and of S (record `spairs`), both scratch.
void corr_doubles_pair_density_virtual_direct(const char* S, const char* T, const char* list, const char* orbitals,
                                              const char* pairs, const char* spairs, int32_t Nc, int32_t No,
                                              int32_t Nv, int32_t n);

}  // namespace kelvane
