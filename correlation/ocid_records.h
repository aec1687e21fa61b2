// The four-virtual terms of the closed-shell CI doubles program with an
// optimised kept virtual space, on distributed doubles records (layout and
// collective helpers in doubles_records.h): the (vv|vv) integrals of the
// kept virtuals, the particle-particle ladder of the CI residual, the
// virtual-virtual two-particle density, its back-transformation with its
// share of the orbital Lagrangian, and that share's first-order change
// under a change of the kept virtual orbitals.
//
// N basis functions, no correlated occupied orbitals, nv kept virtuals
// (orbitals nocc .. nocc + nv - 1 of the orbital record, v_a the row of
// kept virtual a). Records by outer index x (node x mod nodes, local
// position x div nodes), the last-named index fastest:
//   Rnvnv  outer a  [b][nu][mu]        (mu b|nu a)            nv N^2
//   Rnnvv  outer a  [b][packed mu nu]  (mu nu|b a)            nv N(N+1)/2
//   Rvvvv  outer a  [b][c][d]          (d b|c a)              nv^3
//   Pvvvv  outer d  [b][c][a]          P(a b|c d)             nv^3
//   Pnvnv  outer a  [b][nu][mu]        sum_cd v_d(mu) v_c(nu) P(d b|c a)  nv N^2
//   T, S, G outer i [k][b][a]          X(a k, b i)            no nv^2
// S~(a k, b i) = 2 S(a k, b i) - S(b k, a i). The Lagrangian records (held
// by the master) have one row of N per orbital; the kernels read and add
// to the kept-virtual rows. The first-order orbital record holds the
// changes c1_c of the kept virtuals at the same rows.
//
// Every kernel is collective: all nodes call it with the same arguments.
#pragma once

#include <cstdint>

namespace kelvane {

// Declares Rvvvv and fills it: (d b|c a) = sum_{mu nu} v_d(mu) v_c(nu) (mu b|nu a).
void corr_doubles_integrals_vvvv(const char* Rvvvv, const char* Rnvnv, const char* orbitals, int32_t N,
                                 int32_t nocc, int32_t nv);

// G(a k, b i) += sum_cd (a c|b d) T(c k, d i), one (vv|vv) block at a time.
void corr_doubles_ladder_virtual(const char* G, const char* T, const char* Rvvvv, int32_t no, int32_t nv);

// Writes Pvvvv (which must exist):
//   P(a b|c d) = 1/2 sum_ik [S~(a k, c i) T(b k, d i) + S~(b k, c i) T(a k, d i)].
void corr_doubles_density_virtual(const char* S, const char* T, const char* Pvvvv, int32_t no, int32_t nv);

// Declares and writes Pnvnv, and adds to the kept-virtual rows of Y
//   Y_c(mu) += 2 sum_abd P(d b|c a) (d b|mu a).
void corr_doubles_density_virtual_back_transform(const char* Pvvvv, const char* Pnvnv, const char* Rnvnv,
                                                 const char* orbitals, const char* Y, int32_t N, int32_t nocc,
                                                 int32_t nv);

// Adds to the kept-virtual rows of the first-order Lagrangian Y1
//   Y1_d(mu) += 2 sum_abc P(d b|c a) [2 (mu b|c1_c a) + (mu c1_b|c a)],
// (mu b|c1_c a) = sum_nu c1_c(nu) (mu b|nu a), (mu c1_b|c a) = sum_nu c1_b(nu) (mu nu|c a).
void corr_ovs_lagrangian_response_virtual(const char* Pvvvv, const char* Rnvnv, const char* Rnnvv, const char* C1,
                                          const char* Y1, int32_t N, int32_t nocc, int32_t nv);

}  // namespace kelvane
