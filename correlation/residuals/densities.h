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

// ---------------------------------------------------------------- open shell
// Spin blocks aa, bb, ab (ba the mirror, rebuilt at the start of each
// call); one-particle blocks per spin ("ci.Dooa", "ci.Doob", "ci.Dvva",
// "ci.Dvvb", or the diagonals); two-particle pieces over the integral
// records of each class and block (vovo: aa, bb, ba, ab in this order).
// no_vvvv non-zero: the vvvv pieces are neither formed nor read.
// CID: normalisation 1/(1 + <T,T>) with the same-spin overlaps quartered.
void cc_density_cid_open(const char* d_ooa, const char* d_oob, const char* d_vva, const char* d_vvb,
                         const char* G_ooooaa, const char* G_oooobb, const char* G_ooooab,
                         const char* G_vvooaa, const char* G_vvoobb, const char* G_vvooab,
                         const char* G_vovoaa, const char* G_vovobb, const char* G_vovoba,
                         const char* G_vovoab, const char* G_vvvvaa, const char* G_vvvvbb,
                         const char* G_vvvvab, const char* Taa, const char* Tbb, const char* Tab,
                         const char* Tba, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb,
                         int32_t no_vvvv);
// CCD with the response amplitudes Z; full 0 writes diagonals, accumulate
// adds the one-particle terms to the records.  The scratch records (A and
// Q names) are sized inside and freed before the call returns.
void cc_density_ccd_open(const char* d_ooa, const char* d_oob, const char* d_vva, const char* d_vvb,
                         const char* G_ooooaa, const char* G_oooobb, const char* G_ooooab,
                         const char* G_vvooaa, const char* G_vvoobb, const char* G_vvooab,
                         const char* G_vovoaa, const char* G_vovobb, const char* G_vovoba,
                         const char* G_vovoab, const char* G_vvvvaa, const char* G_vvvvbb,
                         const char* G_vvvvab, const char* Taa, const char* Tbb, const char* Tab,
                         const char* Tba, const char* Zaa, const char* Zbb, const char* Zab,
                         const char* Zba, const char* Aaa, const char* Abb, const char* Aab,
                         const char* Q_ooooaa, const char* Q_oooobb, const char* Q_ooooab,
                         const char* Q_aaaa, const char* Q_bbbb, const char* Q_aabb,
                         const char* Q_bbaa, const char* Q_abab, const char* Q_baba,
                         const char* Q_ooa, const char* Q_oob, const char* Q_vva, const char* Q_vvb,
                         int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb, int32_t full,
                         int32_t no_vvvv, int32_t accumulate);

// CISD: c = 1/(1 + <ta,ta> + <tb,tb> + <T,T>), one-particle blocks full
// (d_vo always) and overwritten; the vvvv pieces only with non-null names.
void cc_density_cisd_open(const char* d_ooa, const char* d_oob, const char* d_voa, const char* d_vob,
                          const char* d_vva, const char* d_vvb, const char* G_ooooaa, const char* G_oooobb,
                          const char* G_ooooab, const char* G_voooaa, const char* G_vooobb,
                          const char* G_voooba, const char* G_voooab, const char* G_vvooaa,
                          const char* G_vvoobb, const char* G_vvooab, const char* G_vovoaa,
                          const char* G_vovobb, const char* G_vovoba, const char* G_vovoab,
                          const char* G_vvvoaa, const char* G_vvvobb, const char* G_vvvoba,
                          const char* G_vvvoab, const char* G_vvvvaa, const char* G_vvvvbb,
                          const char* G_vvvvab, const char* ta, const char* tb, const char* Taa,
                          const char* Tbb, const char* Tab, const char* Tba, int32_t Noa, int32_t Nob,
                          int32_t Nva, int32_t Nvb);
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

// CCSD with the response amplitudes z, Z: d_vo always full (first written
// whatever accumulate is); full 0 writes diagonals of d_oo, d_vv; accumulate
// adds the one-particle terms and drops the pure reference parts.  The 24
// scratch records are sized and freed inside.  On return G_vvoo aa and bb
// are antisymmetric.
void cc_density_ccsd_open(
    const char* d_ooa, const char* d_oob, const char* d_vva, const char* d_vvb, const char* d_voa,
    const char* d_vob, const char* G_ooooaa, const char* G_oooobb, const char* G_ooooab,
    const char* G_voooaa, const char* G_vooobb, const char* G_voooba, const char* G_voooab,
    const char* G_vvooaa, const char* G_vvoobb, const char* G_vvooab, const char* G_vovoaa,
    const char* G_vovobb, const char* G_vovoba, const char* G_vovoab, const char* G_vvvoaa,
    const char* G_vvvobb, const char* G_vvvoba, const char* G_vvvoab, const char* G_vvvvaa,
    const char* G_vvvvbb, const char* G_vvvvab, const char* ta, const char* tb, const char* Taa,
    const char* Tbb, const char* Tab, const char* Tba, const char* za, const char* zb,
    const char* Zaa, const char* Zbb, const char* Zab, const char* Zba, const char* Aaa,
    const char* Abb, const char* Aab, const char* Aba, const char* Qooooaa, const char* Qoooobb,
    const char* Qooooab, const char* Qooooba, const char* Qvoooaa, const char* Qvooobb,
    const char* Qvoooab, const char* Qvoooba, const char* Qaaaa, const char* Qbbbb, const char* Qaabb,
    const char* Qbbaa, const char* Qabab, const char* Qbaba, const char* Qooa, const char* Qoob,
    const char* Qvoa, const char* Qvob, const char* Qvva, const char* Qvvb, int32_t Noa, int32_t Nob,
    int32_t Nva, int32_t Nvb, int32_t full, int32_t accumulate);

}  // namespace kelvane
