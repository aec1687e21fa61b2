// Residual builders of the closed-shell amplitude methods.
//
// A builder computes, for the current amplitudes, the residual G of one
// method's amplitude equations (zero when they are solved) as a fixed
// sequence of collective contraction kernels and record algebra on named
// records (correlation/tensor).  The iteration that calls it forms the
// energy, the DIIS step and the update with the orbital-energy denominators
// itself.  Records, element X(p,q,r,s) in storage order with the first index
// fastest and the last the outer (distributed) one:
//   "ci.Tvvoo", "ci.Zvvoo", "ci.Gvvoo", "ci.Qvvoo", "ci.Avvoo", "ci.Bvvoo"
//       (Nv, Nv, No, No): T(a,b,i,j) the double substitution i->a, j->b;
//   "ci.Tvo", "ci.Zvo", "ci.Gvo", "ci.Fvo", "ci.Qvo" (Nv x No, replicated);
//   "ci.Roooo"(i,j,k,l) = (ik|jl), "ci.Rvvoo"(a,b,i,j) = (ai|bj),
//   "ci.Rvovo"(a,b,i,j) = (ab|ij), "ci.Rvooo"(a,j,k,l) = (ak|jl),
//   "ci.Rvvvo"(a,b,c,i) = (ac|bi), "ci.Rvvvv"(a,b,c,d) = (ac|bd);
//   "ci.eo", "ci.ev" orbital energies or "ci.Foo", "ci.Fvv" Fock blocks;
//   scratch "ci.Qoo", "ci.Qvv" (replicated), "ci.Qoooo", "ci.Qvooo".
// Scratch records hold nothing between calls.  Every builder except the
// response builders overwrites G; the response builders add to the
// right-hand side the caller placed in G.  All doubles residuals end with
// the pair symmetrisation G(a,b,i,j) := (G(a,b,i,j) + G(b,a,j,i))/2.
//
// A null (vv|vv) name leaves out the particle-particle ladder; the caller
// then adds it with cc_ladder_ao_direct after the builder.  The builders
// check nothing: a missing or short record stops the run in the record
// store.
#pragma once

#include <cstdint>

namespace kelvane {

// ---------------------------------------------------------------- doubles only
// CID: G = (ai|bj) + (e_a+e_b-e_i-e_j) T + hole ladder + ladder + rings.
void cc_residual_cid(const char* eo, const char* ev, const char* Roooo, const char* Rvvoo,
                     const char* Rvovo, const char* Rvvvv, const char* T, const char* G,
                     int32_t No, int32_t Nv);
// CCD; fock = 0: fo, fv are the orbital energies, fock = 1: the Fock
// blocks Foo (No x No) and Fvv (Nv x Nv).
void cc_residual_ccd(const char* fo, const char* fv, const char* Roooo, const char* Rvvoo,
                     const char* Rvovo, const char* Rvvvv, const char* T, const char* G,
                     const char* Qoo, const char* Qvv, const char* Qoooo, const char* Qvvoo,
                     int32_t No, int32_t Nv, int32_t fock);
// Intermediates of the response builders that stay fixed while the
// multipliers change, kept for all passes.  Those of the quadratic doubles
// block that depend on its first two operands only (X, Y; the response
// takes X = Rvvoo, Y = T): the two ring intermediates (vvoo records), their
// partial traces (replicated No x No and Nv x Nv), the four-occupied
// intermediate (No x No blocks, No x No) and the full trace.  For CCSD also
// `vooo` (Nv x No blocks, No x No, or null): 2 (vv|vo) contracted with
// A = T2 - (2/3) T1 T1, A(a,b,i,j) = T2(a,b,i,j) - (2/3) T1(a,i) T1(b,j),
// over its two virtual indices.
//
// Folded CCSD form (the default arithmetic, null names otherwise):
// `singles_pair` and `singles` hold the two (vv|vo) T1 intermediates of
// the CCSD doubles terms that are contracted with Z2 in rings (as
// X(a,c,i,k) of the first ring and as the block transposes of X of the
// second pair), `singles_vv` their partial traces; the two ring
// intermediates then also hold the linear rings ((vv|oo) added, (vo|vo)
// transposed subtracted) and these, the first in the joined form of
// cc_doubles_quadratic_block_joined (plus half the second), so that each
// pass contracts Z2 in two ring products instead of five.
struct ResponseKept {
  const char *ring_pair, *ring, *oo, *vv, *oooo;
  double trace;
  const char* vooo;
  const char *singles_pair = nullptr, *singles = nullptr, *singles_vv = nullptr;
  // The folded form's doubles record for the first ring intermediate of
  // Z2 and A within a pass (it becomes the quadratic block's).
  const char* pass_first = nullptr;
  // Where T2 and the (vv|oo) integrals are pair-symmetric: the two ring
  // intermediates of the second quadratic block with those of the first
  // block's rings joined (as the block's ring products with Z2 transposed),
  // for the passes with pass_first whose Z2 is pair-symmetric too.
  const char *merged_pair = nullptr, *merged = nullptr;
};
// The largest pair asymmetry (ten_pair_asymmetry_vvoo) of a doubles record
// that the merged form takes for pair-symmetric (the integrals are to
// rounding: 4e-12 for ethylene in aug-cc-pVDZ).
constexpr double kPairSymmetric = 1e-10;
// Collective: forms `vooo` of `kept` from (Rvvvo, T1, T2), with Avvoo as
// scratch.
void cc_ccsd_response_keep(const char* Rvvvo, const char* T1, const char* T2, const char* Avvoo,
                           const ResponseKept& kept, int32_t No, int32_t Nv);
// Whether the folded form can be used (collective): the default arithmetic
// (the linear rings in the quadratic block) and room in every node's pool
// for the singles views of the rings (two doubles records whole) and for
// the rings of the singles' product that the first quadratic block takes
// (ten_ring_singles_doubles).
bool cc_ccsd_response_can_fold(int32_t No, int32_t Nv);
// Whether cc_residual_ccsd can take a Kvvoo record (collective): the
// default arithmetic (the linear rings in the quadratic block) and room on
// every node's pool for the rings of the singles' product.
bool cc_ccsd_can_join_dressed_rings(int32_t No, int32_t Nv);
// Collective: after cc_doubles_quadratic_keep (Rvvoo, T2), forms the
// singles intermediates of the folded form into their records and folds
// them and the linear rings into the ring intermediates; Avvoo scratch.
void cc_ccsd_response_fold(const char* Rvvoo, const char* Rvovo, const char* Rvvvo, const char* T1,
                           const char* Avvoo, const ResponseKept& kept, int32_t No, int32_t Nv);
// Collective: forms the kept intermediates of (X, Y) into the named records.
void cc_doubles_quadratic_keep(const char* X, const char* Y, ResponseKept* kept, int32_t No, int32_t Nv);
// cc_doubles_quadratic_block(X, Y, W, G, ...) from the kept intermediates of
// (X, Y): the same additions to G in the same order, so the same G bit for
// bit, and the scratch records Qoo, Qvv, Qoooo, Qvvoo left as the block
// leaves them.
struct LinearRings;
void cc_doubles_quadratic_block_kept(const ResponseKept& kept, const char* W, const char* G, const char* Qoo,
                                     const char* Qvv, const char* Qoooo, const char* Qvvoo, int32_t No,
                                     int32_t Nv, const LinearRings* linear = nullptr);

// E1(CCD): G += transposed CCD Jacobian at T applied to Z, and -<Z|T~> Rvvoo.
// With `kept` (the intermediates of (Rvvoo, T)) the block of (Rvvoo, T, Z)
// takes them instead of forming them again; the same results.
void cc_residual_ccd_response(const char* fo, const char* fv, const char* Roooo,
                              const char* Rvvoo, const char* Rvovo, const char* Rvvvv,
                              const char* T, const char* Z, const char* G, const char* Qoo,
                              const char* Qvv, const char* Qoooo, const char* Qvvoo, int32_t No,
                              int32_t Nv, int32_t fock, const ResponseKept* kept = nullptr);
// The particle-particle ladder from the stored AO integrals ("VNNNN"):
// G(a,b,i,j) += sum_cd (ac|bd) T(c,d,i,j) on every pair block, through the
// AO pair records Tnn, Gnn (No slices of No blocks of N x N).  C: the MO
// coefficients, virtual orbitals from column Nc + No.
void cc_ladder_ao_direct(const char* list, const char* C, const char* Tnn, const char* Gnn,
                         const char* T, const char* G, int32_t N, int32_t Nc, int32_t No,
                         int32_t Nv);

// ---------------------------------------------------------------- singles and doubles
// First-order doubles with linear singles couplings (not the published CC2
// model); writes the correlation energy of the amplitudes on the master.
// Qoo, Qvv, Qvo and Avvoo are accepted and not used.
void cc_residual_cc2(const char* eo, const char* ev, const char* Fvo, const char* Roooo,
                     const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Rvvvo,
                     const char* T1, const char* T2, const char* G1, const char* G2,
                     const char* Qoo, const char* Qvv, const char* Qvo, const char* Avvoo,
                     double* energy, int32_t No, int32_t Nv);
// CISD without its energy term; c scales the constant terms (G1 := c Fvo,
// G2 := c Rvvoo).
void cc_residual_cisd(const char* eo, const char* ev, const char* Fvo, const char* Roooo,
                      const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Rvvvo,
                      const char* Rvvvv, const char* T1, const char* T2, const char* G1,
                      const char* G2, double c, int32_t No, int32_t Nv);
// CCSD; T2 holds tau = t2 + t1 t1 (the energy is <T2|Rvvoo~> + 2 <T1|Fvo>).
// Kvvoo (a doubles record, or null) is taken only where the linear rings go
// to the quadratic block (the default arithmetic): the rings of the dressed
// (vv|vo) intermediates with A then join the quadratic block's, the first
// intermediate held in Kvvoo and the second in Qvvoo, and the block takes
// Avvoo as its scratch in Qvvoo's place.  The pool must then hold
// ten_ring_singles_doubles(No, Nv) doubles (cc_ccsd_can_join_dressed_rings).
void cc_residual_ccsd(const char* eo, const char* ev, const char* Fvo, const char* Roooo,
                      const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Rvvvo,
                      const char* Rvvvv, const char* T1, const char* T2, const char* G1,
                      const char* G2, const char* Qoo, const char* Qvv, const char* Qvo,
                      const char* Qoooo, const char* Qvooo, const char* Qvvoo, const char* Avvoo,
                      int32_t No, int32_t Nv, const char* Kvvoo = nullptr);
// E1(CCSD): G1, G2 += transposed CCSD Jacobian at (T1, T2) applied to
// (Z1, Z2), and -(2<Z1|T1> + <Z2|T2~>) times (Fvo, Rvvoo).  `kept` as for
// cc_residual_ccd_response, the intermediates of (Rvvoo, T2).
void cc_residual_ccsd_response(const char* eo, const char* ev, const char* Fvo,
                               const char* Roooo, const char* Rvooo, const char* Rvvoo,
                               const char* Rvovo, const char* Rvvvo, const char* Rvvvv,
                               const char* T1, const char* T2, const char* Z1, const char* Z2,
                               const char* G1, const char* G2, const char* Qoo, const char* Qvv,
                               const char* Qvo, const char* Qoooo, const char* Qvooo,
                               const char* Qvvoo, const char* Avvoo, const char* Bvvoo,
                               int32_t No, int32_t Nv, const ResponseKept* kept = nullptr);

// The intermediates of the open-shell E1(CCSD) response builder that stay
// fixed while Z changes (they come from T, T1, A = T2 - (2/3) T1 T1 and the
// integrals alone), in records of the shapes of the builder's scratch: a
// call that finds `formed` 0 forms them there (and sets it), the later calls
// read them instead of forming them again, with the same values bit for
// bit.  ring: the ring intermediates of T2 with the (vv|oo) integrals (the
// shapes of Qaaaa, Qbbbb, Qaabb, Qbbaa, Qabab, Qbaba), ring_traces their
// traces (Qooa, Qoob, Qvva, Qvvb) and ring_trace their sum; vooo: the
// three-occupied intermediates of the (vv|vo) integrals and A (Qvoooaa,
// Qvooobb, Qvoooab, Qvoooba), vooo_traces their traces and vooo_singles
// the singles of the (vo|oo) integrals and A (both shaped as Qvoa, Qvob).
// join_rings nonzero (the default arithmetic) takes the ring products of the
// (vv|oo) integrals with the rings of T2 and Z2 as those of Z2 with the kept
// rings of T2 and the integrals, which they equal once the same-spin blocks
// are closed (T2 antisymmetric in its same-spin blocks): those products are
// formed once, at twice their weight, and the second set is not; of the
// rings of T2 and Z2 only their traces remain, formed from the pair itself.
struct OpenResponseKept {
  const char* ring[6];
  const char* ring_traces[4];
  const char* vooo[4];
  const char* vooo_traces[2];
  const char* vooo_singles[2];
  double ring_trace = 0.0;
  int32_t formed = 0;
  int32_t join_rings = 0;
};

// ---------------------------------------------------------------- open shell
// Spin blocks aa, bb (antisymmetric spin-orbital amplitudes, residuals
// closed by the antisymmetrisation) and ab (first virtual and occupied
// index alpha, second beta; distributed over the beta occupied index); ba
// the mirror ba(b,a,j,i) = ab(a,b,i,j), rebuilt by each builder that reads
// it.  Same-spin integral blocks are antisymmetrised.  Records:
//   "ci.Rooooaa"(i,j,k,l) = (ik|jl) - (il|jk), "ci.Rooooab" = (ik|jl);
//   "ci.Rvvooaa"(a,b,i,j) = (ai|bj) - (aj|bi), "ci.Rvvooab" = (ai|bj);
//   "ci.Rvovoaa"(a,b,i,j) = (ab|ij) - (aj|bi), "ci.Rvovoab" (a, b alpha,
//   i, j beta) = (ab|ij), "ci.Rvovoba" its beta-alpha twin;
//   "ci.Rvvvvaa", "ci.Rvvvvbb" (antisymmetrised), "ci.Rvvvvab" = (ac|bd).
// Scratch: Qaaaa..Qbaba the ring intermediates ("ci.Qvovoaaaa" (Nva, Nva,
// Noa, Noa), "ci.Qvovoaabb" (Nva, Nvb, Noa, Nob), "ci.Qvovobbaa" (Nvb, Nva,
// Nob, Noa), "ci.Qvovoabab" (Nva, Nva, Nob, Nob), "ci.Qvovobaba" (Nvb, Nvb,
// Noa, Noa)), the Qoooo blocks and the replicated Qooa, Qoob, Qvva, Qvvb.
// ladder non-zero: the three four-virtual records are read (a null name
// stops the run naming it); 0: the caller adds cc_ladder_ao_direct_open.
void cc_residual_cid_open(const char* eoa, const char* eob, const char* eva, const char* evb,
                          const char* Rooooaa, const char* Roooobb, const char* Rooooab,
                          const char* Rvvooaa, const char* Rvvoobb, const char* Rvvooab,
                          const char* Rvovoaa, const char* Rvovobb, const char* Rvovoba,
                          const char* Rvovoab, const char* Rvvvvaa, const char* Rvvvvbb,
                          const char* Rvvvvab, const char* Taa, const char* Tbb, const char* Tab,
                          const char* Gaa, const char* Gbb, const char* Gab, int32_t Noa,
                          int32_t Nob, int32_t Nva, int32_t Nvb, int32_t ladder);
void cc_residual_ccd_open(const char* eoa, const char* eob, const char* eva, const char* evb,
                          const char* Rooooaa, const char* Roooobb, const char* Rooooab,
                          const char* Rvvooaa, const char* Rvvoobb, const char* Rvvooab,
                          const char* Rvovoaa, const char* Rvovobb, const char* Rvovoba,
                          const char* Rvovoab, const char* Rvvvvaa, const char* Rvvvvbb,
                          const char* Rvvvvab, const char* Taa, const char* Tbb, const char* Tab,
                          const char* Tba, const char* Gaa, const char* Gbb, const char* Gab,
                          const char* Qooooaa, const char* Qoooobb, const char* Qooooab,
                          const char* Qaaaa, const char* Qbbbb, const char* Qaabb,
                          const char* Qbbaa, const char* Qabab, const char* Qbaba,
                          const char* Qooa, const char* Qoob, const char* Qvva, const char* Qvvb,
                          int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb, int32_t ladder);
// E1(CCD), open shell: G (holding the right-hand side) += transposed CCD
// Jacobian at T applied to Z, and -(<Zaa|Taa>/4 + <Zbb|Tbb>/4 + <Zab|Tab>)
// times the integrals; rewrites the mirrors Tba, Zba and Rvvooba.
void cc_residual_ccd_response_open(
    const char* eoa, const char* eob, const char* eva, const char* evb, const char* Rooooaa,
    const char* Roooobb, const char* Rooooab, const char* Rvvooaa, const char* Rvvoobb,
    const char* Rvvooab, const char* Rvvooba, const char* Rvovoaa, const char* Rvovobb,
    const char* Rvovoba, const char* Rvovoab, const char* Rvvvvaa, const char* Rvvvvbb,
    const char* Rvvvvab, const char* Taa, const char* Tbb, const char* Tab, const char* Tba,
    const char* Zaa, const char* Zbb, const char* Zab, const char* Zba, const char* Gaa,
    const char* Gbb, const char* Gab, const char* Qooooaa, const char* Qoooobb,
    const char* Qooooab, const char* Qaaaa, const char* Qbbbb, const char* Qaabb,
    const char* Qbbaa, const char* Qabab, const char* Qbaba, const char* Qooa, const char* Qoob,
    const char* Qvva, const char* Qvvb, int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb,
    int32_t ladder);
// CCSD, open shell: singles G1a, G1b and doubles Gaa, Gbb, Gab; the
// doubles hold tau = t2 + t1 t1 (same-spin: antisymmetrised products).
// Rewrites the mirror Tba; on return Aaa, Abb, Aab, Aba hold T - (2/3) T1 T1.
// CISD, open shell: singles G1a, G1b and doubles Gaa, Gbb, Gab overwritten
// (constant terms F and K at weight 1, residual + energy x amplitudes as
// the other builders); rewrites the mirror Tba; the stored ladder always
// (the three four-virtual names must name records).
void cc_residual_cisd_open(const char* eoa, const char* eob, const char* eva, const char* evb,
                           const char* Fvoa, const char* Fvob, const char* Rooooaa, const char* Roooobb,
                           const char* Rooooab, const char* Rvoooaa, const char* Rvooobb, const char* Rvoooba,
                           const char* Rvoooab, const char* Rvvooaa, const char* Rvvoobb, const char* Rvvooab,
                           const char* Rvovoaa, const char* Rvovobb, const char* Rvovoba, const char* Rvovoab,
                           const char* Rvvvoaa, const char* Rvvvobb, const char* Rvvvoba, const char* Rvvvoab,
                           const char* Rvvvvaa, const char* Rvvvvbb, const char* Rvvvvab, const char* T1a,
                           const char* T1b, const char* Taa, const char* Tbb, const char* Tab, const char* G1a,
                           const char* G1b, const char* Gaa, const char* Gbb, const char* Gab, const char* Tba,
                           int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
// Scratch as cc_residual_ccd_open and "ci.Qvoooaa" (Nva, Noa, Noa, Noa),
// "ci.Qvooobb", "ci.Qvoooab" (Nva, Nob, Noa, Nob), "ci.Qvoooba" (Nvb, Noa,
// Nob, Noa), "ci.Qvoa", "ci.Qvob" (replicated).
void cc_residual_ccsd_open(
    const char* eoa, const char* eob, const char* eva, const char* evb, const char* Fvoa,
    const char* Fvob, const char* Rooooaa, const char* Roooobb, const char* Rooooab,
    const char* Rvoooaa, const char* Rvooobb, const char* Rvoooba, const char* Rvoooab,
    const char* Rvvooaa, const char* Rvvoobb, const char* Rvvooab, const char* Rvovoaa,
    const char* Rvovobb, const char* Rvovoba, const char* Rvovoab, const char* Rvvvoaa,
    const char* Rvvvobb, const char* Rvvvoba, const char* Rvvvoab, const char* Rvvvvaa,
    const char* Rvvvvbb, const char* Rvvvvab, const char* T1a, const char* T1b, const char* Taa,
    const char* Tbb, const char* Tab, const char* Tba, const char* G1a, const char* G1b,
    const char* Gaa, const char* Gbb, const char* Gab, const char* Aaa, const char* Abb,
    const char* Aab, const char* Aba, const char* Qooooaa, const char* Qoooobb,
    const char* Qooooab, const char* Qvoooaa, const char* Qvooobb, const char* Qvoooba,
    const char* Qvoooab, const char* Qaaaa, const char* Qbbbb, const char* Qaabb,
    const char* Qbbaa, const char* Qabab, const char* Qbaba, const char* Qooa, const char* Qoob,
    const char* Qvva, const char* Qvvb, const char* Qvoa, const char* Qvob, int32_t Noa,
    int32_t Nob, int32_t Nva, int32_t Nvb, int32_t ladder);
// The open-shell CCSD response (multiplier) residual: the transposed
// open-shell CCSD Jacobian at (T1, T2) applied to (Z1, Z2), plus
// c0 = -<Z|T> times the Fock and integral right-hand side, added to the
// right-hand side that the caller placed in G1a, G1b, Gaa, Gbb, Gab.
// Rebuilds the mirrors Tba, Zba, Rvvooba; the same-spin doubles close with
// the antisymmetrisation.  ladder nonzero adds the stored particle-particle
// ladder (its four-virtual records must then be named).
void cc_residual_ccsd_response_open(
    const char* eoa, const char* eob, const char* eva, const char* evb, const char* Fvoa,
    const char* Fvob, const char* Rooooaa, const char* Roooobb, const char* Rooooab,
    const char* Rvoooaa, const char* Rvooobb, const char* Rvoooba, const char* Rvoooab,
    const char* Rvvooaa, const char* Rvvoobb, const char* Rvvooab, const char* Rvvooba,
    const char* Rvovoaa, const char* Rvovobb, const char* Rvovoba, const char* Rvovoab,
    const char* Rvvvoaa, const char* Rvvvobb, const char* Rvvvoba, const char* Rvvvoab,
    const char* Rvvvvaa, const char* Rvvvvbb, const char* Rvvvvab, const char* T1a,
    const char* T1b, const char* Taa, const char* Tbb, const char* Tab, const char* Tba,
    const char* Z1a, const char* Z1b, const char* Zaa, const char* Zbb, const char* Zab,
    const char* Zba, const char* G1a, const char* G1b, const char* Gaa, const char* Gbb,
    const char* Gab, const char* Aaa, const char* Abb, const char* Aab, const char* Aba,
    const char* Uaa, const char* Ubb, const char* Uab, const char* Qooooaa, const char* Qoooobb,
    const char* Qooooab, const char* Qvoooaa, const char* Qvooobb, const char* Qvoooba,
    const char* Qvoooab, const char* Qaaaa, const char* Qbbbb, const char* Qaabb,
    const char* Qbbaa, const char* Qabab, const char* Qbaba, const char* Qooa, const char* Qoob,
    const char* Qvva, const char* Qvvb, const char* Qvoa, const char* Qvob, int32_t Noa,
    int32_t Nob, int32_t Nva, int32_t Nvb, int32_t ladder, OpenResponseKept* kept = nullptr);
// The particle-particle ladder of the three blocks from the stored AO
// integrals: G(a,b,i,j) += sum_cd (ac|bd) T(c,d,i,j) on every block, through
// the AO pair records (N x N blocks per occupied pair); Ca, Cb the
// coefficients, virtual columns from Nc + Noa and Nc + Nob.
void cc_ladder_ao_direct_open(const char* list, const char* Ca, const char* Cb,
                              const char* Tnnaa, const char* Tnnbb, const char* Tnnab,
                              const char* Gnnaa, const char* Gnnbb, const char* Gnnab,
                              const char* Taa, const char* Tbb, const char* Tab, const char* Gaa,
                              const char* Gbb, const char* Gab, int32_t N, int32_t Nc,
                              int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb);
// ---------------------------------------------------------------- excited state (CCSDSD)
// The products of the CCSD Jacobian J at the converged amplitudes (T1, T2)
// that the excited-state iteration needs; T2 holds tau as in
// cc_residual_ccsd.  Scratch A(a,b,i,j) = T2(a,b,i,j) - 2 T1(a,i) T1(b,j).
// G1, G2 are overwritten; G2 ends pair-symmetrised.
//
// Doubles of a vector with singles U1 and no doubles (the start of the
// doubles of the right vector: U2 := -G2 / D).
void cc_residual_ccsdsd_guess(const char* Fvo, const char* Rvooo, const char* Rvvvo,
                              const char* U1, const char* G2, int32_t No, int32_t Nv);
// G = J U for the right vector U = (U1, U2).
void cc_residual_ccsdsd_right(const char* eo, const char* ev, const char* Fvo,
                              const char* Roooo, const char* Rvooo, const char* Rvvoo,
                              const char* Rvovo, const char* Rvvvo, const char* Rvvvv,
                              const char* T1, const char* T2, const char* U1, const char* U2,
                              const char* G1, const char* G2, const char* Qoo, const char* Qvv,
                              const char* Qvo, const char* Qoooo, const char* Qvooo,
                              const char* Qvvoo, const char* Avvoo, int32_t No, int32_t Nv);
// G = V J (the transposed Jacobian applied to V) for the left vector
// V = (V1, V2), in the spin-adapted metric 2<x1|y1> + <x2|y2~>.
void cc_residual_ccsdsd_left(const char* eo, const char* ev, const char* Fvo,
                             const char* Roooo, const char* Rvooo, const char* Rvvoo,
                             const char* Rvovo, const char* Rvvvo, const char* Rvvvv,
                             const char* T1, const char* T2, const char* V1, const char* V2,
                             const char* G1, const char* G2, const char* Qoo, const char* Qvv,
                             const char* Qvo, const char* Qoooo, const char* Qvooo,
                             const char* Qvvoo, const char* Avvoo, int32_t No, int32_t Nv);

// ---------------------------------------------------------------- ionised states
// A state with one electron removed: an occupied part Xo(i) (No doubles,
// master) and a voo part Xvoo(a,j,i) (No slices over i of one Nv x No
// block).  Go, Gvoo := the Hamiltonian's ionisation block, measured from the
// reference energy, applied to the vector (configuration interaction).
void cc_residual_cisdi(const char* eo, const char* ev, const char* Fvo, const char* Roooo,
                       const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Xo,
                       const char* Xvoo, const char* Go, const char* Gvoo, int32_t No,
                       int32_t Nv);
// The coupled-cluster variant at CCSD amplitudes (T1, and T2 holding
// tau = t2 + t1 t1 as the CCSD iteration leaves it): the one-hole and
// two-hole-one-particle projection of exp(-T) (H - E_ref) exp(T) applied to
// the vector, on the integrals dressed by T1 and with every doubles term
// (for any amplitudes the singles residual times the one-hole part is kept
// too).  Every node gathers the records and forms the sigma in memory, so
// memory grows as (No + Nv)^4.  Scratch Qvv and Qvvoo (as a vvo record)
// hold the printed intermediates; Avvoo, Qo, Qv, Qoo and Qvo are accepted
// and not used.  Prints the dressed (vv|vo) intermediate Qvv and the two
// vvo intermediates of the vector on every call.
void cc_residual_ccsdi(const char* eo, const char* ev, const char* Fvo, const char* Roooo,
                       const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Rvvvo,
                       const char* T1, const char* T2, const char* Xo, const char* Xvoo,
                       const char* Go, const char* Gvoo, const char* Avvoo, const char* Qo,
                       const char* Qv, const char* Qoo, const char* Qvv, const char* Qvo,
                       const char* Qvvoo, int32_t No, int32_t Nv);
// The density pieces of a converged ionised state (Xo, Xvoo), all
// overwritten: d_oo = -x x^T - sum_ak [X~(a,k,i) X(a,k,j) + X~(a,i,k) X(a,j,k)],
// d_vo(a,i) = 2 sum_j X~(a,i,j) x(j), d_vv(a,b) = sum_kj X~(a,k,j) X(b,k,j),
// G_oooo(i,j,k,l) = sum_c X~(c,i,j) X(c,k,l) and the two vvoo pieces,
// X~(a,j,i) = 2X(a,j,i) - X(a,i,j).
void cc_density_cisdi(const char* Xo, const char* Xvoo, const char* d_oo, const char* d_vo,
                      const char* d_vv, const char* G_oooo, const char* G_vvoo1,
                      const char* G_vvoo2, int32_t No, int32_t Nv);

// ---------------------------------------------------------------- orbital-optimised doubles
// CC0D and CC02: G1 := the orbital gradient F + (2T2 - T2^T) F + the (vo|oo)
// and (vv|vo) terms; G2 := the CCD residual in the Fock-block form with the
// stored ladder (CC0D; a missing (vv|vv) record stops the run) or
// Rvvoo + (e_a + e_b - e_i - e_j) T2 (CC02).  Qoo..Q are scratch.
void cc_residual_cc0d(const char* Foo, const char* Fvv, const char* F, const char* Roooo,
                      const char* Rvooo, const char* Rvvoo, const char* Rvovo, const char* Rvvvo,
                      const char* Rvvvv, const char* T2, const char* G1, const char* G2,
                      const char* Qoo, const char* Qvv, const char* Qoooo, const char* Q,
                      int32_t No, int32_t Nv);
void cc_residual_cc02(const char* eo, const char* ev, const char* F, const char* Rvooo,
                      const char* Rvvoo, const char* Rvvvo, const char* T2, const char* G1,
                      const char* G2, int32_t No, int32_t Nv);

// ---------------------------------------------------------------- two nested spaces
// First-order doubles in the outer space, CCD in the inner one (its leading
// orbitals).  The inner T2 (and Z) are read out of the corners of the outer
// records on every call, the inner residual replaces the corner of the
// outer one; the stored inner ladder is always added and every call prints
// "E(CCD)=" with the inner CCD energy E, the residual carrying -E T2.
// "CCD&MP2": one occupied space, virtual spaces NU (outer) and Nv (inner);
// the Fock terms act on the whole outer record before the corner is read.
void cc_residual_ccd_two_virtual_spaces(const char* Foo, const char* Fuu, const char* Ruuoo,
                                        const char* Tuuoo, const char* Guuoo, const char* Roooo,
                                        const char* Rvvoo, const char* Rvovo, const char* Rvvvv,
                                        const char* T2, const char* G2, const char* Qoo,
                                        const char* Qvv, const char* Qoooo, const char* Q,
                                        int32_t No, int32_t Nv, int32_t NU);
// The local two-space method: outer NO, NV, inner No, Nv; the outer Fock
// terms act after the inner corner has been written.
void cc_residual_ccd_two_spaces(const char* FOO, const char* FVV, const char* RVVOO,
                                const char* TVVOO, const char* GVVOO, const char* Roooo,
                                const char* Rvvoo, const char* Rvovo, const char* Rvvvv,
                                const char* T2, const char* G2, const char* Qoo, const char* Qvv,
                                const char* Qoooo, const char* Q, int32_t NO, int32_t NV,
                                int32_t No, int32_t Nv);
// Its response (multiplier) equations at converged T: right-hand side RVVOO
// outside and (1 - <Z|T~>) Rvvoo inside, the transposed Jacobian on Z.
void cc_residual_ccd_response_two_spaces(const char* FOO, const char* FVV, const char* RVVOO,
                                         const char* TVVOO, const char* ZVVOO, const char* GVVOO,
                                         const char* Roooo, const char* Rvvoo, const char* Rvovo,
                                         const char* Rvvvv, const char* T2, const char* Z,
                                         const char* G2, const char* Qoo, const char* Qvv,
                                         const char* Qoooo, const char* Q, int32_t NO, int32_t NV,
                                         int32_t No, int32_t Nv);

}  // namespace kelvane
