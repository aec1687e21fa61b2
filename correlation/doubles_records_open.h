// Distributed doubles records of the unrestricted CCD_OLD path: the three
// spin blocks of every four-index quantity, each spread by its outer
// (last) occupied index over the nodes exactly as the closed-shell records
// of doubles_records.h.
//
// Spin blocks (p alpha, q beta; X(x j, y i) is element [j][y][x] of block
// i, a, b, c virtual, i, j, k, l occupied):
//   pp  outer alpha i, blocks [Noa][Nva][Nva]   X(a j, b i), all alpha
//   qq  outer beta i,  blocks [Nob][Nvb][Nvb]   all beta
//   pq  outer beta i,  blocks [Noa][Nvb][Nva]   a, j alpha; b, i beta
// Integral blocks from the (nn|no) records of both spins:
//   Roooopp  alpha i  [j][l][k]  (kj|li) - (lj|ki)
//   Rvovopp  alpha i  [j][b][a]  (aj|bi) - (bj|ai)
//   Rvvoopp  alpha i  [j][b][a]  (ab|ji) - (aj|bi)
//   Rvvooqp  alpha i  [j][b][a]  (ab|ji), a, b beta
//   Rooooqq, Rvovoqq, Rvvooqq    the same over beta
//   Rvvoopq  beta i   [j][b][a]  (ab|ji), a, b alpha; j beta
//   Roooopq  beta i   [k][l][m]  (mk|li), m, k alpha; l beta
//   Rvovopq  beta i   [k][b][a]  (ak|bi), a, k alpha; b beta
// Same-spin amplitudes and residuals are antisymmetric in (a, b) and in
// (j, i). The same-spin dots carry the factor 1/4 of that redundancy.
//
// Every operation is collective: all nodes call it with the same arguments;
// scalars passed in are the master's, results are the master's.
#pragma once

#include <cstdint>

namespace kelvane {

// The alpha and beta correlated occupied and virtual counts.
struct OpenDoublesCounts {
  int32_t noa = 0, nob = 0, nva = 0, nvb = 0;
};

// The records of one spin-blocked quantity, in the order pp, qq, pq.
struct OpenDoublesNames {
  const char* pp;
  const char* qq;
  const char* pq;
};

// The shape of one spin block on this node: `outer` blocks over the nodes
// (local of them here), each of `inner` matrices of rows x cols doubles.
struct OpenDoublesShape {
  int32_t outer = 0, inner = 0, rows = 0, cols = 0;
  int64_t local = 0;
  int64_t matrix() const { return int64_t{rows} * cols; }
  int64_t block() const { return inner * matrix(); }
  int64_t doubles() const { return local * block(); }
  // Byte offset of block i (held by this node).
  int64_t byte(int32_t i) const;
};
OpenDoublesShape corr_doubles_open_shape(int32_t outer, int32_t inner, int32_t rows, int32_t cols);
// The amplitude-like shapes of the three spin blocks (0 pp, 1 qq, 2 pq).
OpenDoublesShape corr_doubles_open_vovo(const OpenDoublesCounts& c, int32_t block);

// The ten integral blocks (names in the order Roooopp, Rooooqq, Roooopq,
// Rvovopp, Rvovoqq, Rvovopq, Rvvoopp, Rvvooqq, Rvvoopq, Rvvooqp) from the
// first-index transformations Rnnnop, Rnnnoq (alpha and beta occupied,
// per local i n packed (xy|zi)); declares all ten.
void corr_doubles_integral_blocks_unrestricted(const char* const* blocks, const char* Rnnnop, const char* Rnnnoq,
                                               const char* Ca, const char* Cb, int32_t n, int32_t Nc,
                                               const OpenDoublesCounts& c);

// With D = e_a + e_b - e_j - e_i (the element's own spins, energies from
// the master's records at offset Nc): X := alpha X + beta Y / D for mode -1,
// X := alpha X + beta D Y otherwise. X is not read when alpha is 0 and is
// declared when missing.
void corr_doubles_apply_denominator_unrestricted(const OpenDoublesNames& X, const OpenDoublesNames& Y,
                                                 const char* ea, const char* eb, int32_t Nc,
                                                 const OpenDoublesCounts& c, int32_t mode, double alpha,
                                                 double beta);
// X := alpha X + beta Y per block (X not read when alpha is 0, declared
// when missing).
void corr_doubles_record_axpby_unrestricted(const OpenDoublesNames& X, const OpenDoublesNames& Y, double alpha,
                                            double beta, const OpenDoublesCounts& c);
// On the master: *aa = <Xpp, Ypp> / 4, *bb = <Xqq, Yqq> / 4, *ab = <Xpq, Ypq>.
void corr_doubles_record_dots_unrestricted(const OpenDoublesNames& X, const OpenDoublesNames& Y, double* aa,
                                           double* bb, double* ab, const OpenDoublesCounts& c);

// The linear (CI doubles) terms, added to G (declared when missing):
// hole-hole ladder G_XY(a j, b i) += f sum_kl Roooo_XY(j k, i l) T_XY(a k, b l)
// (f = 1/2 same spin, 1 mixed); the ring terms over Rvvoo and Rvovopq; the
// particle-particle ladder G(a j, b i) += sum_cd (ac|bd) T(c j, d i)
// through the stored basis-function integrals `list`: the pair matrices of
// the three blocks (scratch records `pairs` pp, qq, pq) in batches of as many
// as the pool holds, collected on the master in `batch_in` and contracted
// into `batch_out` (master records); all scratch freed before return.
void corr_doubles_ladder_occupied_unrestricted(const OpenDoublesNames& G, const OpenDoublesNames& T,
                                               const OpenDoublesNames& Roooo, const OpenDoublesCounts& c);
void corr_doubles_ring_unrestricted(const OpenDoublesNames& G, const OpenDoublesNames& T, const char* Rvvoopp,
                                    const char* Rvvooqq, const char* Rvvoopq, const char* Rvvooqp,
                                    const char* Rvovopq, const OpenDoublesCounts& c);
void corr_doubles_ladder_virtual_direct_unrestricted(const OpenDoublesNames& G, const OpenDoublesNames& T,
                                                     const char* list, const char* Ca, const char* Cb,
                                                     const OpenDoublesNames& pairs, const char* batch_in,
                                                     const char* batch_out, int32_t Nc, int32_t n,
                                                     const OpenDoublesCounts& c);

// Quadratic coupled-cluster terms. Q names of the oooo intermediates in the
// order pp, qq, pq; of the vovo intermediates Qvovopp, Qvovoqq, Qvovopq,
// Qvovoqp, Qvovop, Qvovoq. R = Rvovopp, Rvovoqq, Rvovopq. The builders
// declare a missing intermediate in the order of the names. The adders add
// the unlinked trace term E(T) T, which the driver's shift removes.
void corr_ccd_build_q_oooo_unrestricted(const OpenDoublesNames& Q, const OpenDoublesNames& R,
                                        const OpenDoublesNames& T, const OpenDoublesCounts& c);
void corr_ccd_build_q_vovo_unrestricted(const char* const* Q, const OpenDoublesNames& R, const OpenDoublesNames& T,
                                        const OpenDoublesCounts& c);
void corr_ccd_add_q_oooo_unrestricted(const OpenDoublesNames& G, const OpenDoublesNames& T,
                                      const OpenDoublesNames& Q, const OpenDoublesCounts& c);
void corr_ccd_add_q_vovo_unrestricted(const OpenDoublesNames& G, const OpenDoublesNames& T, const char* const* Q,
                                      const OpenDoublesCounts& c);

// The occupied two-particle density blocks of the CI doubles wave function
// from the scaled amplitudes S and the amplitudes T, stored [l][i][j] in
// block k (P(jl|ik) multiplies (jl|ik)):
//   P.pp, P.qq  P(jl|ik) = 1/2 sum_ab S(a j, b i) T(a l, b k)   one spin
//   P.pq        P(jl|ik) = sum_ab S(a j, b i) T(a l, b k)       j, l alpha; i, k beta (outer)
//   Pqp         P(jl|ik) = P.pq(ik|jl)                          j, l beta; i, k alpha (outer)
// Declares the four records in this order.
void corr_doubles_density_occupied_unrestricted(const OpenDoublesNames& S, const OpenDoublesNames& T,
                                                const OpenDoublesNames& P, const char* Pqp,
                                                const OpenDoublesCounts& c);

// The unrestricted CCD_OLD path on its fixed record names: amplitudes
// "Tvovopp", "Tvovoqq", "Tvovopq", residuals "Gvovo..", integral blocks
// "Rvovo..", "Roooo..", "Rvvoo..", intermediates "Q....".
extern const OpenDoublesNames kCcdOpenT, kCcdOpenG, kCcdOpenR;
// and after the CI energy the scaled amplitudes "Svovo.." (c0^2 T) and the
// occupied density blocks "Poooopp", "Pooooqq", "Poooopq" (and "Pooooqp").
extern const OpenDoublesNames kCidOpenS, kCidOpenP;
// The first-index transformations of both spins and the ten integral blocks.
void corr_ccd_unrestricted_setup(const char* list, const char* Ca, const char* Cb, int32_t n, int32_t Nc,
                                 const OpenDoublesCounts& c);
// G := R + D T + the linear terms + with `coupled` the quadratic terms, the
// unlinked product E(T) T included. `timers` (may be null, as may each
// name) names the sections of the hole-hole ladder, the rings and the
// particle-particle ladder; with `report` each is reported when it stops.
void corr_ccd_unrestricted_residual(const char* list, const char* Ca, const char* Cb, const char* ea,
                                    const char* eb, int32_t n, int32_t Nc, const OpenDoublesCounts& c,
                                    int32_t coupled, const char* const* timers, int32_t report = 0);
// Frees every record of the path, newest first (those that exist).
void corr_ccd_unrestricted_free();

}  // namespace kelvane
