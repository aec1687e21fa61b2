// Correlation densities of the closed-shell CI and coupled-cluster methods:
// one-particle blocks (d_oo, d_vv full or as diagonals, d_vo) and the
// two-particle pieces, each written over the integral record of its class
// (oooo, vooo, vvoo, vovo, vvvo, vvvv).  Notation and layouts as in the
// contraction kernels (correlation/tensor/kernels/kernels.h); X~(a,b,i,j) =
// 2X(a,b,i,j) - X(b,a,i,j).  Collective; a null G_vvvv name skips that
// piece.  The scratch records (names given by the caller) are sized inside
// and freed newest first before the builder returns.
#pragma once

#include <cstdint>

namespace kelvane {

// CID: every piece carries c = 2/(1 + <T, T~>); full 0 writes diagonals.
void cc_density_cid(const char* d_oo, const char* d_vv, const char* G_oooo, const char* G_vvoo,
                    const char* G_vovo, const char* G_vvvv, const char* T, int32_t No, int32_t Nv,
                    int32_t full);

// CCD with the response amplitudes Z; accumulate adds the one-particle
// terms to the records (the two-particle pieces are overwritten).
void cc_density_ccd(const char* d_oo, const char* d_vv, const char* G_oooo, const char* G_vvoo,
                    const char* G_vovo, const char* G_vvvv, const char* T, const char* Z,
                    const char* A, const char* Q_oooo, const char* Q_vvoo, const char* Q_oo,
                    const char* Q_vv, int32_t No, int32_t Nv, int32_t full, int32_t accumulate);

// CISD: c = 2/(1 + 2<t,t> + <T, T~>); full blocks, overwritten.
void cc_density_cisd(const char* d_oo, const char* d_vo, const char* d_vv, const char* G_oooo,
                     const char* G_vooo, const char* G_vvoo, const char* G_vovo,
                     const char* G_vvvo, const char* G_vvvv, const char* t, const char* T,
                     int32_t No, int32_t Nv);

// CCSD with the response amplitudes z, Z; accumulate adds every first write
// to the records and drops the pure reference parts.
void cc_density_ccsd(const char* d_oo, const char* d_vv, const char* d_vo, const char* G_oooo,
                     const char* G_vooo, const char* G_vvoo, const char* G_vovo,
                     const char* G_vvvo, const char* G_vvvv, const char* t, const char* T,
                     const char* z, const char* Z, const char* A, const char* Q_oooo,
                     const char* Q_vooo, const char* Q_vvoo, const char* Q_oo, const char* Q_vo,
                     const char* Q_vv, int32_t No, int32_t Nv, int32_t full, int32_t accumulate);

// The excited state of CCSDSD from the CCSD amplitudes t, T and the right
// and left excited-state vectors u, U and v, V: every piece overwritten,
// full one-particle blocks, without the reference parts; the response
// contributions follow through cc_density_ccsd (full 1, accumulate 1).
void cc_density_ccsdsd(const char* d_oo, const char* d_vo, const char* d_vv, const char* G_oooo,
                       const char* G_vooo, const char* G_vvoo, const char* G_vovo,
                       const char* G_vvvo, const char* G_vvvv, const char* t, const char* T,
                       const char* u, const char* U, const char* v, const char* V,
                       const char* A, const char* Q_oooo, const char* Q_vooo,
                       const char* Q_vvoo, const char* Q_oo, const char* Q_vo, const char* Q_vv,
                       int32_t No, int32_t Nv);

// The right-hand side (Y_vo, Y_vvoo), overwritten, of the CCSD response
// equations that the CCSDSD excited state (u, U right, v, V left) induces.
// Scratch Q records sized inside and freed before the return.
void cc_response_rhs_ccsdsd(const char* F_vo, const char* R_vooo, const char* R_vvoo,
                            const char* R_vvvo, const char* Y_vo, const char* Y_vvoo,
                            const char* t, const char* u, const char* U, const char* v,
                            const char* V, const char* Q_oooo, const char* Q_vooo,
                            const char* Q_vvoo, const char* Q_oo, const char* Q_vo,
                            const char* Q_vv, int32_t No, int32_t Nv);

}  // namespace kelvane
