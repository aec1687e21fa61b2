// Closed-shell Moller-Plesset series: MP3, MP4D, MP4DQ, MP4SDQ, MP4SDTQ and
// the fourth-order series over orbitals with a non-diagonal Fock operator
// (pt4SDTQ).  Each is a fixed sequence of distributed contractions: the
// first-order doubles T = -K/D, E(2) = <T|K>, the doubles interaction W(T)
// and E(3) = <T|W(T)>, then for the fourth order the second-order doubles
// T22 = -W(T)/D, E(4)2 = <T22|W(T)>, the quadruples Q(T, K, T) with
// E(4)4 = <T|Q> - E(2)<T|T>, the second-order singles with E(4)1 and the
// triples with E(4)3.  After the energies every function forms the
// amplitude combinations and the one- and two-particle density pieces the
// driver back-transforms and relaxes; the two-particle pieces overwrite the
// integral records of the same name after their last read.
//
// Records (closed-shell shapes of correlation/residuals/residuals.h) are the
// caller's; a function adds only its scratch doubles ("ci.T22", "ci.T23",
// "ci.X23", "ci.Y23", "ci.U23", "ci.Q23") and releases them newest first.
// "ci.Gvvoo", "ci.Gvo" and the quadruples work records are the caller's.
#pragma once

#include <cstdint>

#include "correlation/integral_transform.h"

namespace kelvane {

struct SeriesNames {
  const char* eo = "ci.eo";
  const char* ev = "ci.ev";
  const char* Foo = "ci.Foo";  // pt4SDTQ only
  const char* Fvv = "ci.Fvv";
  // Integrals; vvvv is not read in the AO-direct mode (may be null).
  const char* oooo = "ci.Roooo";
  const char* vooo = "ci.Rvooo";
  const char* K = "ci.Rvvoo";
  const char* vovo = "ci.Rvovo";
  const char* vvvo = "ci.Rvvvo";
  const char* vvvv = "ci.Rvvvv";
  // Amplitudes and scratch.
  const char* T1 = "ci.Tvo";
  const char* T = "ci.Tvvoo";
  const char* Z = "ci.Zvvoo";
  const char* G = "ci.Gvvoo";
  const char* Gvo = "ci.Gvo";
  const char* Qoooo = "ci.Qoooo";
  const char* Qvvoo = "ci.Qvvoo";
  const char* Qoo = "ci.Qoo";
  const char* Qvv = "ci.Qvv";
  // One-particle outputs: full blocks, or the diagonals of MP4SDTQ.
  const char* Doo = "ci.Doo";
  const char* Dvv = "ci.Dvv";
  const char* d_o = "ci.do";
  const char* d_v = "ci.dv";
  // Two-particle outputs ("ci.Pvooo", "ci.Pvvoo", "ci.Pvvvo" for MP4SDTQ,
  // whose triples clear them before reading the integrals).
  ClosedDensityPieces pieces;
  // AO pair scratch of the first and second ladder pass (AO-direct mode).
  const char* Tnn = "ci.Tnnoo";
  const char* Znn = "ci.Znnoo";
  const char* Gnn = "ci.Gnnoo";
  const char* Ynn = "ci.Ynnoo";
  const char* list = nullptr;  // AO integral list
  const char* C = "Ca";        // MO coefficients
};

struct SeriesDimensions {
  int32_t N = 0, Nc = 0, No = 0, Nv = 0;
  int32_t ao_direct = 0;  // non-zero: the ladder from the AO integrals
};

// The energies of a series (valid on the master); fourth-order parts the
// series lacks stay zero.  total = reference + E(2) + E(3) + E(4).
struct SeriesEnergies {
  double e2 = 0, e3 = 0, e41 = 0, e42 = 0, e43 = 0, e44 = 0, total = 0;
  double q = 0, n = 0;  // E(4)4 = q - E(2) n: <T|Q(T, K, T)> and <T|T>
};

enum class SeriesOrder : int32_t { kMp3, kMp4d, kMp4dq, kMp4sdq, kMp4sdtq, kPt4sdtq };

// One series: prints its header and energies, writes the density pieces.
// Collective; the energies are the master's.
SeriesEnergies cc_mp_series(SeriesOrder order, const SeriesNames& r, const SeriesDimensions& d, double reference);

// The named members.  cc_mp3 leaves Z = T2 + T/2 (Z = T in the AO-direct
// mode), the fourth-order ones Z = T + 2 T22.  MP4SDTQ and pt4SDTQ write
// the diagonals d_o, d_v; pt4SDTQ also the full blocks of its (T + 2 T22)
// part, and reads Foo, Fvv (its zeroth order is their diagonal).
SeriesEnergies cc_mp3(const SeriesNames& r, const SeriesDimensions& d, double reference);
SeriesEnergies cc_mp4d(const SeriesNames& r, const SeriesDimensions& d, double reference);
SeriesEnergies cc_mp4dq(const SeriesNames& r, const SeriesDimensions& d, double reference);
SeriesEnergies cc_mp4sdq(const SeriesNames& r, const SeriesDimensions& d, double reference);
SeriesEnergies cc_mp4sdtq(const SeriesNames& r, const SeriesDimensions& d, double reference);
SeriesEnergies cc_pt4sdtq(const SeriesNames& r, const SeriesDimensions& d, double reference);

}  // namespace kelvane

namespace kelvane {

// Fourth-order singles on converged CCD doubles T2 ("CCD4S", "CCD4ST"):
// G(a,i) = -sum W_vooo(bi,jk) T2~(ba,jk) + sum W_vvvo(bc,aj) T2~(bc,ij),
// T1 = -G / (e_a - e_i), E(4)1 = 2 T1.G (written on the master), and the
// doubles source Y = Sym(4 W_vvvo T1 - 4 W_vooo T1) that the response of
// CCD receives.  G: the name of a scratch singles record (declared here).
void cc_singles_ccd4s(const char* eo, const char* ev, const char* Wvooo, const char* Wvvvo, const char* T1,
                      const char* T2, const char* Y, const char* G, double* e41, int32_t No, int32_t Nv);

// The density pieces of those singles: full (non-zero) the blocks
// D_oo -= 2 t t^T, D_vv += 2 t^T t, else the diagonals; P_vvvo and P_vooo
// from T2~ and t.  accumulate non-zero adds to the records, 0 replaces.
void cc_density_ccd4s_singles(const char* occupied, const char* virtuals, const char* Pvooo, const char* Pvvvo,
                              const char* T1, const char* T2, int32_t No, int32_t Nv, int32_t full,
                              int32_t accumulate);

}  // namespace kelvane

namespace kelvane {

// Singlet CIS of the closed-shell reference: the nroots lowest roots of
// (A x)(a,i) = (e_a - e_i) x(a,i) + sum_bj [2 K(ab,ij) - J(ba,ij)] x(b,j)
// (K "ci.Rvvoo", J "ci.Rvovo") by the Davidson method with the subspace
// limit M = min(No Nv, 32 nroots).  Prints "\n CIS:" and one " K=" line per
// step; the roots go to the slots of `roots` (replicated (Nv, No) slots,
// ascending, scaled to 2 |x|^2 = 1) and the excitation energies to E[0 ..
// nroots-1] (master).  Scratch records "cis.Evo", "cis.TK", "cis.GK",
// "cis.H", released before return.  Collective.
void cc_iterate_cis(const char* eo, const char* ev, const char* K, const char* J, const char* roots, double* E,
                    int32_t No, int32_t Nv, int32_t nroots, double threshold);

// The CIS0 density pieces of the state pair (state, state2): (0, 0) all
// zero; (k, k) the density of excited state k from root k - 1 (work: the
// singles record `t`); (0, k) the transition density, D_vo = 2 root k - 1.
// Any other pair stops the run naming it.  Collective.
void cc_density_cis(const char* Doo, const char* Dvv, const char* Dvo, const char* Pvvoo, const char* Pvovo,
                    const char* t, const char* roots, int32_t No, int32_t Nv, int32_t state, int32_t state2);

}  // namespace kelvane

namespace kelvane {

// States with one electron removed from the closed-shell reference: a
// one-hole part x_o(i) (replicated, No) and a two-hole-one-particle part
// x(a,j,i) (Nv x No blocks over the outer i), metric (x, y) = x_o.y_o +
// sum x(a,j,i) [2 y(a,j,i) - y(a,i,j)].
//
// CISDI: the nroots lowest roots of the CI problem by the Davidson method
// (start vectors on the highest occupied orbitals; subspace bound
// M = (iterations + 1) nroots, which must exceed 2 nroots; nroots <= No).
// Leaves the vector of root `root` (from 0) in x_o / x_voo and its total
// energy reference + lambda in *energy (master).  Collective.
void cc_iterate_cisdi(const char* eo, const char* ev, const char* F, const char* Roooo, const char* Wvooo,
                      const char* K, const char* J, const char* x_o, const char* x_voo, double reference,
                      double* energy, int32_t No, int32_t Nv, int32_t root, int32_t nroots, int32_t iterations,
                      double threshold);

// CCSDI: the root of the CCSD-transformed problem that starts from the
// highest occupied orbital, followed by a single-vector Rayleigh-quotient
// iteration (at most `limit` passes) at the CCSD amplitudes T1, T2; its
// total energy reference + E goes to *energy (master).  The vector is left
// in U_o / U_voo.  Collective.
void cc_iterate_ccsdi(const char* eo, const char* ev, const char* F, const char* Roooo, const char* Wvooo,
                      const char* K, const char* J, const char* Wvvvo, const char* T1, const char* T2,
                      const char* U_o, const char* U_voo, double reference, double* energy, int32_t No, int32_t Nv,
                      int32_t limit, double threshold);

}  // namespace kelvane

namespace kelvane {

// CIS(2): the reference and the singlet singles with the doubles folded in
// to second order.  A state is a pair (c0, x), metric c0^2 + 2 |x|^2; the
// effective Hamiltonian (relative to the reference energy) maps it to
// h0 = <t2|K> and the singles product s, t2 the first-order doubles of the
// pair (closed-shell shapes; defaults: the driver's record names).  The
// builders declare their own replicated scratch ("cis2.*"), so the driver's
// "ci.Qoo", "ci.Qvv", "ci.Qvo" may stay live with their usual shapes.
struct Cis2Names {
  const char* eo = "ci.eo";
  const char* ev = "ci.ev";
  const char* F = "ci.Fvo";
  const char* vooo = "ci.Rvooo";
  const char* J = "ci.Rvovo";  // (ab|ij)
  const char* K = "ci.Rvvoo";  // (ai|bj)
  const char* vvvo = "ci.Rvvvo";
  const char* x = "ci.Tvo";    // singles work (the vector of a state)
  const char* y = "ci.Uvo";    // second singles work (the other state of a pair)
  const char* s = "ci.Yvo";    // singles product
  const char* T = "ci.Tvvoo";  // doubles work: t2 then t0 (sigma), t_s (densities)
  const char* U = "ci.Uvvoo";  // t_n of a pair
  const char* Z = "ci.Zvvoo";  // u, the second-order doubles of the pair
  const char* V = "ci.Vvvoo";  // t0
  const char* Y = "ci.Yvvoo";  // doubles product work
  const char* roots = "ci.U1"; // singles parts of the states (slot k: state k)
};

// The scratch of the sigma: Q_oo, Q_vv (built for index 0, then reused) and
// a singles intermediate; cc_iterate_cis2 declares and releases them.
constexpr const char* kCis2Qoo = "cis2.Qoo";
constexpr const char* kCis2Qvv = "cis2.Qvv";
constexpr const char* kCis2Qvo = "cis2.Qvo";

// One product of the effective Hamiltonian: reads x (names.x) and c0,
// writes s into names.s and h0 (summed onto the master) into *h0, leaves
// the MP2 amplitudes t0 in names.T; builds Q_oo and Q_vv only for index 0.
// Collective.
void cc_sigma_cis2(const Cis2Names& names, double* h0, double c0, int32_t No, int32_t Nv, int32_t index);

// The nstates lowest states of the effective Hamiltonian ("CIS2": coupled
// 1; "CIS2X": coupled 0, the reference does not couple to the singles) by
// the subspace method started from the reference and the first nstates - 1
// CIS roots in names.roots (scaled to 2|x|^2 = 1).  Adds one direction per
// iteration (the dominant combination of the preconditioned residuals) up
// to M2 = min(nstates n_it, No Nv + 1) basis pairs.  Prints " CIS2:", one
// " K=" line per iteration and the state table.  On return (every node):
// E[k] the total energies (ascending), c0[k] the reference coefficients,
// and slot k of names.roots the singles part of state k, so that
// c0^2 + 2|x|^2 = 1.  The caller keeps M2 >= nstates.  Returns 1 when
// every residual norm reached the threshold, 2 when the corrections left no
// new direction (norm at most threshold / 10: the residual of the
// reference then holds the SCF's remaining Fvo), 0 at the subspace limit.
// A start root dependent on the earlier ones (less than 1e-12 of its
// squared norm left) prints "zero!" and stops the run.  Collective.
int32_t cc_iterate_cis2(const Cis2Names& names, double reference, double* E, double* c0, int32_t No, int32_t Nv,
                     int32_t coupled, int32_t nstates, int32_t n_it, double threshold);

// The densities of the states of cc_iterate_cis2 (c0 of every state as it
// returned, the singles parts in names.roots).  One-particle blocks Doo,
// Dvv (symmetric) and Dvo, replicated; two-particle pieces of the shapes of
// K, J, vvvo, vooo written after the last read of those integrals, so they
// may be the integral records themselves.
struct Cis2Density {
  const char* Doo = "ci.Doo";
  const char* Dvv = "ci.Dvv";
  const char* Dvo = "ci.Dvo";
  const char* Pvooo = "ci.Rvooo";
  const char* Pvovo = "ci.Rvovo";
  const char* Pvvoo = "ci.Rvvoo";
  const char* Pvvvo = "ci.Rvvvo";
};
// State s alone.
void cc_density_cis2_state(const Cis2Names& names, const Cis2Density& out, const double* c0, int32_t No,
                           int32_t Nv, int32_t s);
// Two different states s and n (with s = n the state's density).
void cc_density_cis2_pair(const Cis2Names& names, const Cis2Density& out, const double* c0, int32_t No,
                          int32_t Nv, int32_t s, int32_t n);
// The one-particle transition density between states s and n; no
// two-particle record is touched.
void cc_density_cis2_transition(const Cis2Names& names, const Cis2Density& out, const double* c0, int32_t No,
                                int32_t Nv, int32_t s, int32_t n);

// Master only: r = Tr(D_AO X) for the three packed moment matrices in
// `moments` (the first three of the record), D_AO the AO form of the MO
// blocks Doo, Dvv (correlated occupied and virtual orbitals of C) and
// 1/2 (Dvo + Dvo^T).
void cc_mo_density_moments(const char* Doo, const char* Dvv, const char* Dvo, const char* C, const char* moments,
                           double* r, int32_t N, int32_t Nc, int32_t No, int32_t Nv);

}  // namespace kelvane
