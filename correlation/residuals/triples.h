// Closed-shell perturbative triples: the (T)-type energy of converged (or
// first-order) doubles amplitudes, with or without the singles part, and in
// the same sweep its derivatives with respect to every amplitude, integral
// and orbital energy it depends on (the pieces a relaxed density needs).
//
// Records (distributed over their last index, first index fastest):
//   T      (a,b,l,m)  doubles amplitudes, No slices of No blocks Nv x Nv
//   Rvvvo  (a,b,c,m)  = (ac|bm), No slices of Nv blocks Nv x Nv
//   Rvooo  (a,l,n,m)  = (an|lm), No slices of No blocks Nv x No
//   Rvvoo  (a,b,l,m)  = (al|bm), shaped like T
//   t      (a,l)      singles amplitudes, replicated Nv x No
//   e_o, e_v          orbital energies, replicated
// Outputs: G receives dE/dT in the closed-shell contravariant form
// (2/3 X + 1/3 X^T per block, so that <G | 2Y - Y^T> = sum dE/dT Y),
// Pvvvo, Pvooo, Pvvoo the plain derivatives with respect to the integrals,
// Y1 one half of dE/dt, d_o and d_v the orbital-energy derivatives.  All
// outputs are overwritten.  The energy sums run over the occupied triples
// (i, j, k) with j < i and every k.  With G null (and the other outputs:
// Pvvvo, Pvooo, Pvvoo, Y1, d_o and d_v) the sweep forms the energies alone,
// the same values, and writes no output record.
#pragma once

#include <cstdint>

namespace kelvane {

// Collective: E (master) = the triples energy of T.
void cc_triples_closed(const char* Rvvvo, const char* Rvooo, const char* T, const char* e_o,
                       const char* e_v, const char* Pvvvo, const char* Pvooo, const char* G,
                       const char* d_o, const char* d_v, double* E, int32_t No, int32_t Nv);

// Collective: E_D (master) = the doubles part (as cc_triples_closed), E_T1
// the part of W with the disconnected singles quantity Z.
void cc_triples_closed_singles(const char* Rvvoo, const char* Rvvvo, const char* Rvooo,
                               const char* t, const char* T, const char* e_o, const char* e_v,
                               const char* Pvvoo, const char* Pvvvo, const char* Pvooo,
                               const char* Y1, const char* G, const char* d_o, const char* d_v,
                               double* E_D, double* E_T1, int32_t No, int32_t Nv);

// How the closed-shell sweep runs through the k of one pair: 0 (the default)
// forms the first W products of several k in one product and likewise the
// first products of their gradients, and takes the cyclic sums of the
// energy in one vectorised pass; 1 takes one triple at a time through
// cc_triples_build_w_panels and cc_triples_gradient_panels, the cyclic sums
// in two element passes.  Both give identical results.  pairs >= 0 stops
// the sweep after that many occupied pairs (partial results, for
// benchmarks).  For tests and benchmarks.
void cc_triples_select_sweep(int32_t which, int32_t pairs = -1);

// Which occupied triples the closed-shell sweep visits: 0 (the default) the
// ordered triples i >= j >= k under the default arithmetic and the pairs
// j < i with every k under the reference one (KELVANE_KERNELS=reference or
// generic); 1 always the pairs; 2 always the ordered triples (when the pool
// holds their buffers, else the pairs).  For tests and benchmarks.
void cc_triples_select_order(int32_t which);

// The sweep over the ordered triples i >= j >= k: each ordered triple forms
// the quantity that is symmetric under the simultaneous permutations of its
// three (virtual, occupied) index pairs and takes from it the energy of the
// pairs of the pair sweep that it holds, in six products and their twelve
// adjoints (about half the multiply-adds of the pair sweep).  The energies,
// amplitude and orbital-energy derivatives are those of the pair sweep to
// rounding; an integral derivative may be split differently between two
// elements that are equal by symmetry ((ac|bm) and (ca|bm), (an|lm) and
// (an|ml), (al|bm) and (bm|al)), their sum the same.  Rvvoo null: without
// singles (t, Pvvoo, Y1 and E_T1 not used); G null: the energies alone (no
// output record written).  pair_limit >= 0 stops after
// that many pairs (i, j), for benchmarks.  Collective.
void cc_triples_closed_ordered(const char* Rvvoo, const char* Rvvvo, const char* Rvooo,
                               const char* t, const char* T, const char* e_o, const char* e_v,
                               const char* Pvvoo, const char* Pvvvo, const char* Pvooo,
                               const char* Y1, const char* G, const char* d_o, const char* d_v,
                               double* E_D, double* E_T1, int32_t No, int32_t Nv,
                               int32_t pair_limit = -1);
// The pool doubles the ordered sweep takes.
int64_t cc_triples_ordered_doubles(int32_t No, int32_t Nv, bool singles);
// The form of the element passes of both sweeps (the energy loops, the
// cyclic sums, the antisymmetrised and swapped copies): 0 the widest the
// processor and the kernel setting allow (the default), 1 plain, 2 AVX2,
// 3 AVX-512. Every form gives the same bits; false (the choice kept) where
// the processor or the kernel setting lacks the form. The pair sweep's
// triple-by-triple course (cc_triples_select_sweep(1)) stays plain. For
// tests and benchmarks.
bool cc_triples_select_element_form(int32_t which);

// Every n x n block of `count` (first index fastest) transposed into out
// (add: added to out).  Local.
void transpose_blocks(const double* in, double* out, int32_t n, int64_t count, bool add);

// ------------------------------------------------------------ per-triple kernels
// What the kernels read of one occupied index m: the slices of the records
// and two pre-permuted copies, so that every term of W is one block product.
struct TriplesSlice {
  const double* T = nullptr;   // T(.,.,l,m)
  const double* Tt = nullptr;  // Tt(b,c,l) = T(c,b,l,m) (index roles i and j)
  const double* R = nullptr;   // Rvvvo(.,.,.,m)
  const double* X = nullptr;   // X(d,b,c) = Rvvvo(c,b,d,m) (roles i and j)
  const double* O = nullptr;   // Rvooo(.,.,.,m)
  const double* S = nullptr;   // Rvvoo(.,.,.,m) (singles)
};
// Derivative accumulators of one occupied index (plain derivatives; Gt and
// PX in the permuted layouts of Tt and X, folded in by the driver).
struct TriplesTargets {
  double* G = nullptr;   // dE/dT(.,.,l,m)
  double* Gt = nullptr;  // dE/dTt (roles i and j)
  double* P = nullptr;   // dE/dRvvvo(.,.,.,m)
  double* PX = nullptr;  // dE/dX (roles i and j)
  double* PO = nullptr;  // dE/dRvooo(.,.,.,m)
  double* PS = nullptr;  // dE/dRvvoo(.,.,.,m) (singles)
};

// W(a,b,c) (Nv^3, first index fastest) of the triple (i, j, k): the ten
// connected terms, antisymmetrised in a and b.  Local; scratch from the pool.
void cc_triples_build_w(double* W, const TriplesSlice& sj, const TriplesSlice& si,
                        const TriplesSlice& sk, int32_t j, int32_t i, int32_t k, int32_t No,
                        int32_t Nv);
// The same W from two products, the operands of the ten terms side by side
// in two panels: panel_a = [Rj | Ri | Tj | Ti], the R and T slices of j and
// i one after the other (Nv^2 rows, 2 Nv + 2 No columns, first index
// fastest); panel_b = [Xj~; Xi~; Rk; Tk; Ttj; Tti], 3 Nv + 3 No rows of Nv^2
// doubles each, Xm~(d,b,c) = Rvvvo(c,b,d,m) at d Nv^2 + b + Nv c.  The T, R,
// Tt and O of sj, si and sk are those in the panels.  Local; scratch from
// the pool.
void cc_triples_build_w_panels(double* W, const double* panel_a, const double* panel_b,
                               const TriplesSlice& sj, const TriplesSlice& si,
                               const TriplesSlice& sk, int32_t j, int32_t i, int32_t k,
                               int32_t No, int32_t Nv);
// The triple's energy [W^2 + S^2/9] / D (halved for j = i) into E_W and E_S,
// V := its derivative with respect to W, its orbital-energy derivatives
// added to d_o and d_v.  Local.
void cc_triples_energy(const double* W, double* V, const double* e_o, const double* e_v,
                       double* d_o, double* d_v, double* E_S, double* E_W, int32_t j, int32_t i,
                       int32_t k, int32_t Nv);
// Adds the derivatives of the triple's energy with respect to the amplitudes
// and integrals (the adjoint of cc_triples_build_w applied to V) to the
// targets of the three roles; dL (Nv x Nv) and dQ (Nv x No) collect the
// derivatives with respect to T(a,d,j,i) - T(d,a,j,i) and Rvooo(a,l,j,i) -
// Rvooo(a,l,i,j), which the caller folds in once per pair.
void cc_triples_gradient(const double* V, const TriplesSlice& sj, const TriplesSlice& si,
                         const TriplesSlice& sk, const TriplesTargets& gj,
                         const TriplesTargets& gi, const TriplesTargets& gk, double* dL,
                         double* dQ, int32_t j, int32_t i, int32_t k, int32_t No, int32_t Nv);

// The derivative targets of cc_triples_gradient_panels laid out side by
// side: p_ji = [Pj | Pi], p_xk = [PXj~ | PXi~ | Pk] (the X targets of j and
// i transposed, PX~((b,c),d) = PX(d,(b,c)) at b + Nv c + Nv^2 d), g_ji =
// [Gj | Gi], g_kt = [Gk | Gtj | Gti], each part the target of that name in
// gj, gi and gk.
struct TriplesGradientPanels {
  double *p_ji, *p_xk, *g_ji, *g_kt;
};
// The derivatives of cc_triples_gradient in six products over the panels
// of cc_triples_build_w_panels and the target panels: the same sums but
// for the order in which the small results (Nv^2 and Nv No blocks) are
// added up.  Local; scratch from the pool.
void cc_triples_gradient_panels(const double* V, const double* panel_a, const double* panel_b,
                                const TriplesSlice& sj, const TriplesSlice& si,
                                const TriplesSlice& sk, const TriplesTargets& gj,
                                const TriplesTargets& gi, const TriplesTargets& gk,
                                const TriplesGradientPanels& gp, double* dL, double* dQ,
                                int32_t j, int32_t i, int32_t k, int32_t No, int32_t Nv);

// Z(a,b,c) = Z' - Z'(b,a,c), Z' = t(c,k) Rvvoo(a,b,j,i) + t(a,j) Rvvoo(b,c,i,k)
// + t(b,i) Rvvoo(c,a,k,j).  Local.
void cc_triples_build_z(double* Z, const double* Sj, const double* Si, const double* Sk,
                        const double* t, int32_t j, int32_t i, int32_t k, int32_t No,
                        int32_t Nv);
// Doubles part E_p (S_W^2/9) + E_q (W^2), singles part E_r (S_W S_Z/9) + E_s
// (W Z), all over D; VW, VZ := the derivatives of the sum with respect to W
// and Z; orbital-energy derivatives added to d_o, d_v.  Local.
void cc_triples_energy_singles(const double* W, const double* Z, double* VW, double* VZ,
                               const double* e_o, const double* e_v, double* d_o, double* d_v,
                               double* E_p, double* E_q, double* E_r, double* E_s, int32_t j,
                               int32_t i, int32_t k, int32_t Nv);
// Adds the derivatives through Z: Pvvoo of the roles (plain) and Y1 (half).
void cc_triples_gradient_singles(const double* VZ, const double* Sj, const double* Si,
                                 const double* Sk, const double* t, double* PSj, double* PSi,
                                 double* PSk, double* Y1, int32_t j, int32_t i, int32_t k,
                                 int32_t No, int32_t Nv);

// ------------------------------------------------------------ open shell
// One call covers the triples whose first two occupied indices have the own
// spin s: same-spin (I > J > K, all of spin s) and mixed (I > J of spin s,
// K of the other spin o).  Blocks "ss", "so", "os" are "aa", "ab", "ba" in
// the alpha call and "bb", "ba", "ab" in the beta call; in every block the
// first and third index have one spin, the second and fourth the other:
//   T_ss (v_s,v_s,o_s,o_s), T_so (v_s,v_o,o_s,o_o), T_os (v_o,v_s,o_o,o_s);
//   Rvvvo_ss (v_s,v_s,v_s,o_s), Rvvvo_so (v_s,v_o,v_s,o_o), Rvvvo_os
//   (v_o,v_s,v_o,o_s); Rvooo_ss (v_s,o_s,o_s,o_s), Rvooo_so (v_s,o_o,o_s,o_o),
//   Rvooo_os (v_o,o_s,o_o,o_s); Rvvoo_ss (v_s,v_s,o_s,o_s), Rvvoo_so like T_so.
// Same-spin amplitudes and integrals antisymmetric (as transformed).  E =
// sum over I > J > K, a > b > c of W^2/D (same) and over I > J, all K, a > b,
// all c (mixed), D = e_I + e_J + e_K - e_a - e_b - e_c.  Every output is
// added to (the caller zeroes them before the first of its two calls): the
// P records and the mixed Y records receive the derivatives with respect to
// their stored elements, Y_ss four times it, the mixed (vv|oo) record
// Pvvoo_so one quarter of it; d_o, d_v the orbital-energy derivatives, Y1
// the derivatives with respect to the singles.  Energies on the master.
struct OpenTriplesSizes {
  int32_t No_s, No_o, Nv_s, Nv_o;
};
struct OpenTriplesSameSlice {  // slices of one spin-s index, ss blocks
  double *T, *R, *O;
};
struct OpenTriplesSameTargets {
  double *Y, *P, *PO;
};
struct OpenTriplesMixedRole {  // slices of one spin-s index (I or J)
  double *T, *Tos, *R, *Ros, *O, *Oos, *S;
};
struct OpenTriplesMixedTargets {
  double *Y, *Yos, *P, *Pos, *PO, *POos, *PS;
};
struct OpenTriplesMixedK {  // slices of the spin-o index K, so blocks
  double *T, *R, *O, *S;
};
struct OpenTriplesMixedTargetsK {
  double *Y, *P, *PO, *PS;
};
struct OpenTriplesRecords {  // Rvvoo_ss null: no singles
  const char *Rvvoo_ss, *Rvvoo_so, *Rvvvo_ss, *Rvvvo_so, *Rvvvo_os, *Rvooo_ss, *Rvooo_so,
      *Rvooo_os, *t_s, *t_o, *T_ss, *T_so, *T_os, *eo_s, *eo_o, *ev_s, *ev_o, *Pvvoo_ss,
      *Pvvoo_so, *Pvvvo_ss, *Pvvvo_so, *Pvvvo_os, *Pvooo_ss, *Pvooo_so, *Pvooo_os, *Y1_s, *Y1_o,
      *Y_ss, *Y_so, *Y_os, *d_o_s, *d_o_o, *d_v_s, *d_v_o;
};
struct OpenTriplesEnergies {
  double D_same = 0, D_mixed = 0, T1_same = 0, T1_mixed = 0;
};

// Collective: E_same, E_mixed of the doubles.
void cc_triples_open(const char* Rvvvo_ss, const char* Rvvvo_so, const char* Rvvvo_os,
                     const char* Rvooo_ss, const char* Rvooo_so, const char* Rvooo_os,
                     const char* T_ss, const char* T_so, const char* T_os, const char* eo_s,
                     const char* eo_o, const char* ev_s, const char* ev_o, const char* Pvvvo_ss,
                     const char* Pvvvo_so, const char* Pvvvo_os, const char* Pvooo_ss,
                     const char* Pvooo_so, const char* Pvooo_os, const char* Y_ss,
                     const char* Y_so, const char* Y_os, const char* d_o_s, const char* d_o_o,
                     const char* d_v_s, const char* d_v_o, double* E_same, double* E_mixed,
                     int32_t No_s, int32_t No_o, int32_t Nv_s, int32_t Nv_o);
// Collective: the doubles parts E_D and the singles parts E_T1 (the
// disconnected singles quantity Z of t_s, t_o and the (vv|oo) integrals).
void cc_triples_open_singles(
    const char* Rvvoo_ss, const char* Rvvoo_so, const char* Rvvvo_ss, const char* Rvvvo_so,
    const char* Rvvvo_os, const char* Rvooo_ss, const char* Rvooo_so, const char* Rvooo_os,
    const char* t_s, const char* t_o, const char* T_ss, const char* T_so, const char* T_os,
    const char* eo_s, const char* eo_o, const char* ev_s, const char* ev_o, const char* Pvvoo_ss,
    const char* Pvvoo_so, const char* Pvvvo_ss, const char* Pvvvo_so, const char* Pvvvo_os,
    const char* Pvooo_ss, const char* Pvooo_so, const char* Pvooo_os, const char* Y1_s,
    const char* Y1_o, const char* Y_ss, const char* Y_so, const char* Y_os, const char* d_o_s,
    const char* d_o_o, const char* d_v_s, const char* d_v_o, double* E_T1_same,
    double* E_T1_mixed, double* E_D_same, double* E_D_mixed, int32_t No_s, int32_t No_o,
    int32_t Nv_s, int32_t Nv_o);
// The sweep both drivers run.
void cc_triples_open_sweep(const OpenTriplesRecords& r, const OpenTriplesSizes& z,
                           OpenTriplesEnergies* E);

// Per-triple kernels (local; scratch: 2 Nv^3 doubles same spin, 4 Nv_s^2
// Nv_o mixed).
void cc_triples_build_w_same(double* W, double* scratch, const OpenTriplesSameSlice& sj,
                             const OpenTriplesSameSlice& si, const OpenTriplesSameSlice& sk,
                             int32_t j, int32_t i, int32_t k, int32_t No, int32_t Nv);
void cc_triples_gradient_same(const double* V, double* scratch, const OpenTriplesSameSlice& sj,
                              const OpenTriplesSameSlice& si, const OpenTriplesSameSlice& sk,
                              const OpenTriplesSameTargets& gj, const OpenTriplesSameTargets& gi,
                              const OpenTriplesSameTargets& gk, int32_t j, int32_t i, int32_t k,
                              int32_t No, int32_t Nv);
void cc_triples_build_z_same(double* Z, double* scratch, const double* Sj, const double* Si,
                             const double* Sk, const double* t, int32_t j, int32_t i, int32_t k,
                             int32_t Nv);
void cc_triples_gradient_singles_same(const double* VZ, double* scratch, const double* Sj,
                                      const double* Si, const double* Sk, const double* t,
                                      double* PSj, double* PSi, double* PSk, double* Y1, int32_t j,
                                      int32_t i, int32_t k, int32_t Nv);
void cc_triples_build_w_mixed(double* W, double* scratch, const OpenTriplesMixedRole& sj,
                              const OpenTriplesMixedRole& si, const OpenTriplesMixedK& kk,
                              int32_t j, int32_t i, int32_t k, const OpenTriplesSizes& z);
void cc_triples_gradient_mixed(const double* V, double* scratch, const OpenTriplesMixedRole& sj,
                               const OpenTriplesMixedRole& si, const OpenTriplesMixedK& kk,
                               const OpenTriplesMixedTargets& gj,
                               const OpenTriplesMixedTargets& gi,
                               const OpenTriplesMixedTargetsK& gk, int32_t j, int32_t i,
                               int32_t k, const OpenTriplesSizes& z);
void cc_triples_build_z_mixed(double* Z, const double* Si, const double* Sk, const double* ts,
                              const double* to, int32_t j, int32_t i, int32_t k,
                              const OpenTriplesSizes& z);
void cc_triples_gradient_singles_mixed(const double* VZ, const double* Si, const double* Sk,
                                       const double* ts, const double* to, double* PSi,
                                       double* PSk, double* Y1s, double* Y1o, int32_t j,
                                       int32_t i, int32_t k, const OpenTriplesSizes& z);
// The triple's energy parts E_D += W^2/(nD), E_T1 += W Z/(nD) (Z null: no
// singles), VW := (Z + 2W)/(nD), VZ := W/(nD); x = (W Z + W^2)/(nD^2) added
// to d_ab(a), d_ab(b), d_c(c) and, summed, to *d_ijk.  n: 6 same spin, 2
// mixed.
void cc_triples_energy_open(const double* W, const double* Z, double* VW, double* VZ, double eo_ijk,
                            const double* ev_ab, const double* ev_c, double* d_ab, double* d_c,
                            double* d_ijk, double* E_D, double* E_T1, int32_t n_ab, int32_t n_c,
                            double n);

}  // namespace kelvane
