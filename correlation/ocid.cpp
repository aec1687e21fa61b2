// OCID: CI doubles with an optimised virtual space (closed shell). The
// driver works on distributed doubles records; the whole-array functions
// before it are the reference arithmetic its tests compare against.
#include "correlation/ocid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "correlation/doubles_records.h"
#include "correlation/doubles_records_density.h"
#include "correlation/ocid_records.h"
#include "correlation/transform.h"
#include "correlation/virtual_rotation.h"
#include "linalg/diis.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using Vec = std::vector<double>;

// Argument order as used throughout: left factor, right factor, result, rows, summed dimension,
// columns, transpose flags, factor of the product, factor of the old result. A last factor of 0
// overwrites and 1 accumulates.
constexpr auto& mul = corr_ovs_multiply;

// Coefficients are stored one orbital per row: core, correlated occupied, kept virtual, then
// dropped virtual. With nc = 1, no = 4 and N = 20 the kept rows begin at element 100.
const double* kept(const Omp2Space& s) { return s.C.data() + int64_t{s.nc + s.no} * s.N; }

}  // namespace

// Element W[(e f), (a b)] is v_a Bv_ef v_b, so the array has nv^4 elements (10000 for nv = 10) and
// the amplitudes of all pairs can be multiplied by it in one matrix product.
Vec corr_ocid_vvvv_integrals(const Omp2Space& s, const OcidBlocks& b) {
  const int32_t N = s.N, nv = s.nv;
  const int64_t vv = int64_t{nv} * nv;
  // The zero start matters: each node fills only its own e, and the sum over nodes at the end
  // merges the pieces.
  Vec W(static_cast<size_t>(vv * vv), 0.0), H(static_cast<size_t>(int64_t{nv} * N));
  // Rows are dealt out in turn: with two nodes and nv = 5, node 0 takes e = 0, 2, 4 and node 1
  // takes 1, 3.
  for (int32_t e = run_state.node; e < nv; e += run_state.nodes)
    for (int32_t f = 0; f < nv; ++f) {
      mul(kept(s), corr_ovs_pair_block(b.Bv, e, f, nv, N), H.data(), nv, N, N, false, false, 1.0, 0.0);
      mul(H.data(), kept(s), &W[(int64_t{e} * nv + f) * vv], nv, N, nv, false, true, 1.0, 0.0);
    }
  corr_doubles_sum_everywhere(W.data(), vv * vv);
  return W;
}

namespace {

// out_a += sum over the density blocks of the rows X (nv x N) as in Z_a;
// the four-virtual term with weight vv_scale.
void density_rows(const Omp2Space& s, const OcidBlocks& b, const OcidTerms& w, const double* X, double vv_scale,
                  double* out) {
  const int32_t N = s.N, no = s.no, nv = s.nv, ov = no * nv;
  const int64_t vv = int64_t{nv} * nv;
  // part collects this node's share separately, so that the node sum never touches what the caller
  // already has in out.
  Vec M(static_cast<size_t>(vv)), W(static_cast<size_t>(int64_t{nv} * N)), part(static_cast<size_t>(int64_t{nv} * N), 0.0);
  for (int32_t i = run_state.node; i < no; i += run_state.nodes)
    for (int32_t j = 0; j < no; ++j) {
      // 2 PK[(ia),(jb)] with B_ij, PJ'(ia,jb) with A_ij
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t c = 0; c < nv; ++c) M[a * nv + c] = 2 * w.PK[int64_t{i * nv + a} * ov + j * nv + c];
      mul(M.data(), X, W.data(), nv, nv, N, false, false, 1.0, 0.0);
      mul(W.data(), corr_ovs_pair_block(s.B, i, j, no, N), part.data(), nv, N, N, false, true, 1.0, 1.0);
      // PJ is stored unsymmetrised, so its partner with a and c exchanged is added here.
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t c = 0; c < nv; ++c)
          M[a * nv + c] = w.PJ[int64_t{i * nv + a} * ov + j * nv + c] + w.PJ[int64_t{i * nv + c} * ov + j * nv + a];
      mul(M.data(), X, W.data(), nv, nv, N, false, false, 1.0, 0.0);
      mul(W.data(), corr_ovs_pair_block(b.A, i, j, no, N), part.data(), nv, N, N, false, true, 1.0, 1.0);
    }
  // 4 PW(aq|rs) Bv_qr X_s
  for (int32_t q = run_state.node; q < nv; q += run_state.nodes)
    for (int32_t r = 0; r < nv; ++r) {
      // M depends on a and the summed row index c for fixed q and r. The weight vv_scale is 1 for
      // Z itself and 2 in the Hessian product.
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t c = 0; c < nv; ++c) M[a * nv + c] = 4 * vv_scale * w.PW[((a * vv) + q * nv + r) * nv + c];
      mul(M.data(), X, W.data(), nv, nv, N, false, false, 1.0, 0.0);
      mul(W.data(), corr_ovs_pair_block(b.Bv, q, r, nv, N), part.data(), nv, N, N, false, true, 1.0, 1.0);
    }
  // Summed before it is added to out; summing out instead would multiply its earlier content by
  // the number of nodes.
  corr_doubles_sum_everywhere(part.data(), int64_t{nv} * N);
  for (int64_t k = 0; k < int64_t{nv} * N; ++k) out[k] += part[k];
  // 2 D(a,b) F X_b
  mul(X, s.F.data(), W.data(), nv, N, N, false, false, 1.0, 0.0);
  // Every node computes this term in full, so it has to stay after the node sum.
  mul(w.D.data(), W.data(), out, nv, nv, N, false, false, 2.0, 1.0);
}

}  // namespace

ClosedDoublesIntegrals corr_ocid_integrals(const Omp2Space& s, const OcidBlocks& b) {
  const int32_t N = s.N, no = s.no, nv = s.nv, ov = no * nv;
  ClosedDoublesIntegrals I;
  I.no = no;
  I.nv = nv;
  I.K.assign(static_cast<size_t>(int64_t{ov} * ov), 0.0);
  I.J.assign(I.K.size(), 0.0);
  I.O.assign(static_cast<size_t>(int64_t{no} * no * no * no), 0.0);
  // Skips the core rows. Occupied and kept virtual rows are adjacent, which lets one product with
  // nx rows serve both K and O; the dropped virtuals are left out.
  const double* Co = s.C.data() + int64_t{s.nc} * N;
  const int32_t nx = no + nv;  // occupied, then kept virtual rows of Co
  Vec H(static_cast<size_t>(int64_t{nx} * N)), X(static_cast<size_t>(int64_t{nx} * nx));
  for (int32_t i = run_state.node; i < no; i += run_state.nodes)
    for (int32_t j = 0; j < no; ++j) {
      // X(x, y) = x B_ij y
      mul(Co, corr_ovs_pair_block(s.B, i, j, no, N), H.data(), nx, N, N, false, false, 1.0, 0.0);
      mul(H.data(), Co, X.data(), nx, N, nx, false, true, 1.0, 0.0);
      // K[(ia), (jc)] comes from the virtual-virtual corner of X, offset by no in both directions.
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t c = 0; c < nv; ++c) I.K[int64_t{i * nv + a} * ov + j * nv + c] = X[(no + a) * nx + no + c];
      // The occupied corner of the same X, stored with k directly behind i, so the element order
      // is i, k, j, l.
      for (int32_t k = 0; k < no; ++k)
        for (int32_t l = 0; l < no; ++l) I.O[((int64_t{i} * no + k) * no + j) * no + l] = X[k * nx + l];
      // (ij|be) = v_b A_ij v_e = J[(i e),(j b)]
      mul(kept(s), corr_ovs_pair_block(b.A, i, j, no, N), H.data(), nv, N, N, false, false, 1.0, 0.0);
      // X is reused with row width nv instead of nx; K and O must already have been copied out of
      // it.
      mul(H.data(), kept(s), X.data(), nv, N, nv, false, true, 1.0, 0.0);
      // Rows of X belong to the orbital paired with j and columns to the one paired with i, so the
      // indices swap on the way into J.
      for (int32_t c = 0; c < nv; ++c)
        for (int32_t e = 0; e < nv; ++e) I.J[int64_t{i * nv + e} * ov + j * nv + c] = X[c * nv + e];
    }
  // Each node filled only its own values of i; after these sums all nodes hold the complete
  // blocks.
  corr_doubles_sum_everywhere(I.K.data(), static_cast<int64_t>(I.K.size()));
  corr_doubles_sum_everywhere(I.J.data(), static_cast<int64_t>(I.J.size()));
  corr_doubles_sum_everywhere(I.O.data(), static_cast<int64_t>(I.O.size()));
  return I;
}

// Solves the CI doubles equations first, then condenses the amplitudes into the weights PK, PJ, PW
// and D and finally the rows Z. A non-null start must hold no * no * nv * nv amplitudes in the
// order of at(); it replaces the first-order guess and suppresses the second-order printout.
OcidTerms corr_ocid_terms(const Omp2Space& s, const OcidBlocks& b, const double* start, int32_t iterations,
                          double threshold) {
  const int32_t no = s.no, nv = s.nv, ov = no * nv;
  const int64_t vv = int64_t{nv} * nv, nt = int64_t{no} * no * vv;
  const ClosedDoublesIntegrals I = corr_ocid_integrals(s, b);
  const double* eo = s.e.data() + s.nc;
  const double* ev = eo + no;
  auto at = [&](int32_t i, int32_t j, int32_t a, int32_t c) { return ((int64_t{i} * no + j) * nv + a) * nv + c; };
  OcidTerms w;
  Vec R(static_cast<size_t>(nt)), Dn(static_cast<size_t>(nt));
  w.t.assign(static_cast<size_t>(nt), 0.0);
  for (int32_t i = 0; i < no; ++i)
    for (int32_t j = 0; j < no; ++j)
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t c = 0; c < nv; ++c) {
          // An integral of 0.06 over a denominator of 1.5 gives the amplitude -0.04. The test
          // before the division rejects zero, negative and NaN denominators.
          const int64_t p = at(i, j, a, c);
          R[p] = I.K[int64_t{i * nv + a} * ov + j * nv + c];
          Dn[p] = ev[a] + ev[c] - eo[i] - eo[j];
          if (!(Dn[p] > 0))
            run_fatal_stop_printf("\n OCID: vanishing orbital-energy denominator (occupied %d and %d, kept virtuals"
                                  " %d and %d)\n", s.nc + i + 1, s.nc + j + 1, s.nc + no + a + 1, s.nc + no + c + 1);
          w.t[p] = -R[p] / Dn[p];
        }
  // R and Dn are still needed by the solver, so the loop above runs even when its amplitudes are
  // replaced.
  if (start != nullptr) {
    std::copy(start, start + nt, w.t.begin());
  } else {
    double es = 0, eop = 0, ts = 0, to = 0;
    corr_doubles_dots(R.data(), w.t.data(), no, nv, &es, &eop);
    corr_doubles_dots(w.t.data(), w.t.data(), no, nv, &ts, &to);
    // The same-spin value appears twice, for the two equal spin cases of a closed shell.
    const double Eb[3] = {es, es, eop}, Nb[3] = {ts, ts, to};
    if (run_state.master) corr_doubles_print_second_order(Eb, Nb);
  }
  // Built once, because the orbitals are fixed during the solve; the solver then applies it to all
  // pairs in one product per call.
  const Vec Wm = corr_ocid_vvvv_integrals(s, b);
  const DoublesSolve r = corr_doubles_closed_solve(
      w.t.data(), R.data(), Dn.data(), I, eo, ev,
      [&](double* V, const double* t) { mul(t, Wm.data(), V, no * no, static_cast<int32_t>(vv),
                                            static_cast<int32_t>(vv), false, false, 1.0, 0.0); },
      false, "OCID", " iteration", iterations, threshold);
  w.e_ci = r.energy;
  w.norm = r.norm;
  w.converged = r.converged;
  // The amplitudes are normalised to a reference weight of 1, so all densities carry this factor:
  // a doubles norm of 0.25 gives 0.8.
  const double n1 = 1.0 / (1.0 + r.norm);
  corr_doubles_dots(R.data(), w.t.data(), no, nv, &w.e_same, &w.e_opposite);
  corr_doubles_dots(w.t.data(), w.t.data(), no, nv, &w.t_same, &w.t_opposite);

  // Tt = 2 t - t^T per pair; the matrices Q[(ia),(jb)] = Tt_ij(a,b), Q2[(ja),(ib)]
  // = Tt_ij(a,b), Tm[(ia),(me)] = t(i,m,a,e), U = Tm - t(i,m,e,a), S = t(i,m,e,a).
  const int64_t n2 = int64_t{ov} * ov;
  Vec Tt(static_cast<size_t>(nt)), Q(n2), Q2(n2), Tm(n2), U(n2), S(n2);
  for (int32_t i = 0; i < no; ++i)
    for (int32_t j = 0; j < no; ++j)
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t c = 0; c < nv; ++c) {
          // With t(a, b) = 0.05 and t(b, a) = 0.02 this gives 0.08. Q and Q2 hold the same number
          // and differ only in which occupied index goes with a.
          const double tt = 2 * w.t[at(i, j, a, c)] - w.t[at(i, j, c, a)];
          Tt[at(i, j, a, c)] = tt;
          Q[int64_t{i * nv + a} * ov + j * nv + c] = tt;
          Q2[int64_t{j * nv + a} * ov + i * nv + c] = tt;
          const int64_t rr = int64_t{i * nv + a} * ov + j * nv + c;
          Tm[rr] = w.t[at(i, j, a, c)];
          S[rr] = w.t[at(i, j, c, a)];
          U[rr] = Tm[rr] - S[rr];
        }
  // PK = 2 Q + 2 (U + Tm)^T Q, PJ = -2 Tm^T Q - 2 S^T Q2, symmetrised and scaled
  Vec PK(Q), PJ(n2, 0.0), UT(n2);
  // Works out to 2 t(a, b) - t(b, a), the same combination as Q: for 0.05 and 0.02, U is 0.03 and
  // the sum 0.08.
  for (int64_t p = 0; p < n2; ++p) UT[p] = U[p] + Tm[p];
  // PK starts as a copy of Q, so the factor 2 on the old content supplies the term 2 Q.
  mul(UT.data(), Q.data(), PK.data(), ov, ov, ov, true, false, 2.0, 2.0);
  mul(Tm.data(), Q.data(), PJ.data(), ov, ov, ov, true, false, -2.0, 0.0);
  // Accumulates on the previous product, which had overwritten PJ; the two lines cannot change
  // places.
  mul(S.data(), Q2.data(), PJ.data(), ov, ov, ov, true, false, -2.0, 1.0);
  w.PK.assign(static_cast<size_t>(n2), 0.0);
  w.PJ.assign(static_cast<size_t>(n2), 0.0);
  for (int32_t r1 = 0; r1 < ov; ++r1)
    for (int32_t c1 = 0; c1 < ov; ++c1) {
      // Averaging with the transpose makes PK symmetric in its compound indices. PJ is only
      // scaled, since density_rows adds the exchanged partner itself.
      w.PK[int64_t{r1} * ov + c1] = 0.5 * n1 * (PK[int64_t{r1} * ov + c1] + PK[int64_t{c1} * ov + r1]);
      w.PJ[int64_t{r1} * ov + c1] = n1 * PJ[int64_t{r1} * ov + c1];
    }
  // PW: the coefficient of (ae|bf) is sum_ij t_ij(e,f) Tt_ij(a,b), symmetrised
  // over the eight index permutations of a real integral.
  Vec G4(static_cast<size_t>(vv * vv));
  // The normalisation n1 goes in here, so PW must not be scaled again below.
  mul(w.t.data(), Tt.data(), G4.data(), static_cast<int32_t>(vv), no * no, static_cast<int32_t>(vv), true, false,
      n1, 0.0);  // G4[(e f),(a b)]
  w.PW.assign(static_cast<size_t>(vv * vv), 0.0);
  // Reads G4 in the index order of the integral: a and e form one side, c and f the other, while
  // G4 itself is stored by amplitude pairs.
  auto g = [&](int32_t a, int32_t e, int32_t c, int32_t f) { return G4[(int64_t{e} * nv + f) * vv + a * nv + c]; };
  for (int32_t p = 0; p < nv; ++p)
    for (int32_t q = 0; q < nv; ++q)
      for (int32_t r1 = 0; r1 < nv; ++r1)
        for (int32_t t = 0; t < nv; ++t)
          w.PW[((int64_t{p} * nv + q) * nv + r1) * nv + t] =
              0.125 * (g(p, q, r1, t) + g(q, p, r1, t) + g(p, q, t, r1) + g(q, p, t, r1) + g(r1, t, p, q) +
                       g(t, r1, p, q) + g(r1, t, q, p) + g(t, r1, q, p));
  // D(a,e) = 2 sum_ijb Tt_ij(a,b) t_ij(e,b), symmetrised and scaled
  Vec D(static_cast<size_t>(vv), 0.0);
  // Adds one product Tt_ij t_ij^T per occupied pair; n1 and the averaging with the transpose
  // follow below.
  for (int64_t ij = 0; ij < int64_t{no} * no; ++ij)
    mul(&Tt[ij * vv], &w.t[ij * vv], D.data(), nv, nv, nv, false, true, 2.0, 1.0);
  w.D.assign(static_cast<size_t>(vv), 0.0);
  for (int32_t a = 0; a < nv; ++a)
    for (int32_t c = 0; c < nv; ++c) w.D[a * nv + c] = 0.5 * n1 * (D[a * nv + c] + D[c * nv + a]);
  // Has to come last, because it reads PK, PJ, PW and D from w.
  corr_ocid_z_rows(s, b, &w);
  return w;
}

// Recomputes Z from the weights already in w, without solving for amplitudes again; earlier
// content of Z is discarded.
void corr_ocid_z_rows(const Omp2Space& s, const OcidBlocks& b, OcidTerms* w) {
  w->Z.assign(static_cast<size_t>(int64_t{s.nv} * s.N), 0.0);
  density_rows(s, b, *w, kept(s), 1.0, w->Z.data());
}

// x and sigma are nv x nu, kept by dropped virtuals. The product is the first-order change of Z
// projected on the dropped orbitals, with amplitudes and weights held fixed; it therefore needs a
// filled w.Z.
void corr_ocid_hessian_apply(const Omp2Space& s, const OcidBlocks& b, const OcidTerms& w, const double* x,
                             double* sigma) {
  const int32_t N = s.N, nv = s.nv, nu = s.nu;
  const int64_t vv = int64_t{nv} * nv;
  const double* u = s.C.data() + int64_t{s.nc + s.no + nv} * N;
  Vec c1(static_cast<size_t>(int64_t{nv} * N)), c1u(static_cast<size_t>(int64_t{nu} * N)),
      Z1(static_cast<size_t>(int64_t{nv} * N), 0.0), M(static_cast<size_t>(vv)),
      W(static_cast<size_t>(int64_t{nv} * N));
  // Changes of the kept rows, c1 = x u, and of the dropped rows, c1u = -x^T v. The opposite signs
  // keep the two sets orthogonal to first order: for one pair with x = 0.1, v + 0.1 u and u - 0.1
  // v overlap by 0.1 - 0.1 = 0.
  mul(x, u, c1.data(), nv, nu, N, false, false, 1.0, 0.0);
  mul(x, kept(s), c1u.data(), nu, nv, N, true, false, -1.0, 0.0);
  // the terms linear in the changed row, the four-virtual one for its two ket
  // positions (the bra position of Bv_qr changes too: through Av)
  density_rows(s, b, w, c1.data(), 2.0, Z1.data());
  // Third position of the four-virtual term, where the changed row sits inside the integral block.
  // It is contracted with Av instead of Bv and with the plain factor 4.
  Vec part(static_cast<size_t>(int64_t{nv} * N), 0.0);
  for (int32_t r = run_state.node; r < nv; r += run_state.nodes)
    for (int32_t t = 0; t < nv; ++t) {
      for (int32_t a = 0; a < nv; ++a)
        for (int32_t q = 0; q < nv; ++q) M[a * nv + q] = 4 * w.PW[((int64_t{a} * nv + q) * nv + r) * nv + t];
      mul(M.data(), c1.data(), W.data(), nv, nv, N, false, false, 1.0, 0.0);
      mul(W.data(), corr_ovs_pair_block(b.Av, r, t, nv, N), part.data(), nv, N, N, false, true, 1.0, 1.0);
    }
  corr_doubles_sum_everywhere(part.data(), int64_t{nv} * N);
  for (int64_t k = 0; k < int64_t{nv} * N; ++k) Z1[k] += part[k];
  // Overwrites sigma with the changed Z on the old dropped rows; the next line adds the old Z on
  // the changed dropped rows.
  mul(Z1.data(), u, sigma, nv, N, nu, false, true, 1.0, 0.0);
  mul(w.Z.data(), c1u.data(), sigma, nv, N, nu, false, true, 1.0, 1.0);
}

namespace {

using Flag = int32_t;

void broadcast_flag(Flag* flag) {
  // Passes the value held by node 0 to the others; a run with one node needs no message.
  if (run_state.nodes > 1) msg_transfer(flag, 1, 1, 0, 'b');
}

// One section under its own timer, reported after it (or only summed when
// `report` is false).
template <class Work>
void timed(const char* name, bool report, Work work) {
  // The timer is cleared first, so the report covers this call alone and not earlier cycles.
  tim_section(name, '0');
  tim_section(name, '-');
  work();
  tim_section(name, '+');
  if (report) tim_section(name, 'r');
}

// These strings identify the timers, so the clearing, starting, stopping and reporting calls have
// to use the same constants.
constexpr const char* kLadderOcc = "CI contributions <ij||kl>";
constexpr const char* kRing = "CI contributions <ac||ik>";
constexpr const char* kLadderVir = "CI contributions <ab||cd>";

// The private record of the one-particle density blocks (the caller's
// densities are left as they are).
constexpr const char* kDensity = "Dovsp";

struct CiSolution {
  double energy = 0, norm = 0;  // E of the normalised wave function, 2 t_ss + t_os
  int32_t converged = 0;
};

// The CI doubles equations of the kept space on the records "Tvovopq" (the
// start: second-order amplitudes with `restart`, else as left by the last
// cycle), "Gvovopq" and the integral blocks; DIIS over four slots.
CiSolution solve_ci(const char* ea, int32_t nc, int32_t no, int32_t nv, int32_t iterations, double threshold,
                    bool restart, bool first_cycle) {
  // Cleared once per solve, so the times add up over the iterations until the report after the
  // loop.
  for (const char* t : {kLadderOcc, kRing, kLadderVir}) tim_section(t, '0');
  // Without a restart the iteration continues from whatever the record of amplitudes holds.
  if (restart) corr_doubles_first_order_amplitudes(ea, nc, no, nv);
  // One record for amplitude vectors and one for residual vectors, four slots each; both last for
  // this solve only and are freed in reverse order.
  corr_doubles_size_record("TpqK", no, nv, 4);
  corr_doubles_size_record("GpqK", no, nv, 4);
  // Ten elements are the packed lower triangle of the 4 x 4 DIIS matrix, 4 * 5 / 2.
  double B[10] = {0}, w[4] = {0};
  int32_t slot = 0, count = 0;
  CiSolution out;
  for (int32_t it = 0; it < iterations; ++it) {
    if (run_state.master) {
      std::printf(" iteration %2d:\n", it);
      std::fflush(stdout);
    }
    const bool report = first_cycle && it == 0;
    // Copies the integrals into G, discarding the previous residual; the denominator, ladder and
    // ring terms are then added to it.
    corr_doubles_record_axpby("Gvovopq", "Rvovopq", 0.0, 1.0, 0, 0, no, nv, 0);
    corr_doubles_apply_denominator("Gvovopq", "Tvovopq", ea, 1.0, 1.0, nc, no, nv, 1);
    tim_section(kLadderOcc, '-');
    corr_doubles_ladder_occupied("Gvovopq", "Tvovopq", "Roooopq", no, nv);
    tim_section(kLadderOcc, '+');
    if (report) tim_section(kLadderOcc, 'r');
    tim_section(kRing, '-');
    corr_doubles_ring("Gvovopq", "Tvovopq", "Rvvoopq", "Rvovopq", no, nv);
    tim_section(kRing, '+');
    if (report) tim_section(kRing, 'r');
    tim_section(kLadderVir, '-');
    corr_doubles_ladder_virtual("Gvovopq", "Tvovopq", "Rvvvvpq", no, nv);
    // Comes after all contributions, since the dot products below need the finished pairs.
    corr_doubles_complete_pairs("Gvovopq", no, nv);
    tim_section(kLadderVir, '+');
    if (report) tim_section(kLadderVir, 'r');
    double ts = 0, to = 0, es = 0, eo = 0, hs = 0, ho = 0, gs = 0, go = 0;
    corr_doubles_record_dots("Tvovopq", "Tvovopq", &ts, &to, 0, 0, no, nv);
    corr_doubles_record_dots("Rvovopq", "Tvovopq", &es, &eo, 0, 0, no, nv);
    corr_doubles_record_dots("Gvovopq", "Tvovopq", &hs, &ho, 0, 0, no, nv);
    // G already contains the integrals once, and 2 es + eo adds the second coupling with the
    // reference. With G.T = -0.10, R.T = -0.20 and a norm of 0.25 the energy is -0.30 / 1.25 =
    // -0.24. Same-spin parts count twice for the two spin cases.
    double E = (2 * hs + ho + 2 * es + eo) / (1 + 2 * ts + to);
    // Turns G into the residual by taking off E T. The products for E must be formed before this,
    // and the norm gs, go after it.
    corr_doubles_record_axpby("Gvovopq", "Tvovopq", 1.0, -E, 0, 0, no, nv, 0);
    corr_doubles_record_dots("Gvovopq", "Gvovopq", &gs, &go, 0, 0, no, nv);
    const double Eb[3] = {es, es, eo}, Nb[3] = {ts, ts, to}, Zb[3] = {gs, gs, go};
    corr_doubles_print_iteration(Eb, Nb, Zb, E);
    // Other nodes need energy and norm as well, because the normalisation weight is formed from
    // them on all nodes.
    double shared[2] = {E, 2 * ts + to};
    if (run_state.nodes > 1) msg_transfer(shared, 2, 2, 0, 'b');
    out.energy = shared[0];
    out.norm = shared[1];
    out.converged = corr_doubles_converged(std::sqrt(2 * gs + go), E, threshold, "OCID", it);
    // Leaving before the extrapolation and update keeps in the record the very amplitudes that the
    // returned energy and norm belong to.
    if (out.converged || it == iterations - 1) break;
    corr_doubles_record_diis_extrapolate(B, w, &slot, &count, true, no, nv);
    // The update T = T - G / D; the last argument -1 divides by the denominators, where 1
    // multiplied by them above.
    corr_doubles_apply_denominator("Tvovopq", "Gvovopq", ea, 1.0, -1.0, nc, no, nv, -1);
  }
  for (const char* t : {kLadderOcc, kRing, kLadderVir}) tim_section(t, 'r');
  rec_free("GpqK");
  rec_free("TpqK");
  return out;
}

// The four-virtual share of the first-order Lagrangian, added after the
// occupied-index share in every Hessian product of the Newton step.
struct VirtualResponse {
  // Dimensions handed through the untyped context pointer of the Newton step; the object must live
  // as long as that step can call back.
  int32_t N, nocc, nv;
};

void add_virtual_response(void* context) {
  // The context has to point to a VirtualResponse, as set up in corr_ocid; nothing checks the
  // type.
  const auto* r = static_cast<const VirtualResponse*>(context);
  corr_ovs_lagrangian_response_virtual("Pvvvvpq", "Rnvnvpq", "Rnnvvpq", "C1p", "Y1p", r->N, r->nocc, r->nv);
}

// The doubles records of the driver, in the order of declaration.
constexpr const char* kRecords[] = {"Roooopq", "Rvovopq", "Rvvoopq", "Rvvvvpq", "Tvovopq", "Gvovopq",
                                    "Svovopq", "Poooopq", "Pvovopq", "Pvvoopq", "Pvvvvpq"};

}  // namespace

void corr_ocid_declare_records(int32_t no, int32_t nv) {
  for (const char* name : kRecords) {
    // The names decide the shape: pairs and block indices are both occupied for the oooo records,
    // both virtual for the vvvv records, and otherwise occupied pairs carry virtual blocks.
    const bool oooo = std::strcmp(name, "Roooopq") == 0 || std::strcmp(name, "Poooopq") == 0;
    const bool vvvv = std::strcmp(name, "Rvvvvpq") == 0 || std::strcmp(name, "Pvvvvpq") == 0;
    corr_doubles_size_record(name, vvvv ? nv : no, oooo ? no : nv, 1);
  }
}

void corr_ocid_release_records() {
  // Counts down with a signed index, as an unsigned one could never fall below zero and end the
  // loop.
  for (int32_t k = static_cast<int32_t>(std::size(kRecords)) - 1; k >= 0; --k) rec_free(kRecords[k]);
}

// Alternates between solving the CI equations in the current kept virtuals and one Newton step
// that mixes kept with dropped ones. Once the gradient passes the threshold, or the cycles run
// out, one more cycle evaluates the energy without rotating again. On entry *energy is the
// reference energy on the master; on return it includes the correlation energy.
void corr_ocid(const char* list, const char* fock, const char* Ca, const char* ea, double* energy, int32_t nc,
               int32_t no, int32_t b, int32_t N, int32_t iterations, double threshold) {
  // b counts core, occupied and kept orbitals: N = 30, b = 20, nc = 1, no = 4 give nocc = 5, nv =
  // 15, nu = 10. With nu = 0 nothing can be optimised, and the steps that need dropped orbitals
  // are skipped.
  const int32_t nocc = nc + no, nv = b - nocc, nu = N - b;
  if (no < 1) run_fatal_stop_printf("\n OCID needs at least one correlated occupied orbital\n");
  if (nv < 1)
    run_fatal_stop_printf("\n OCID needs a kept virtual orbital: the correlated space of %d orbitals (\"Nactive\")"
                          " holds only the %d core and occupied ones\n", b, nocc);
  if (nu < 0)
    run_fatal_stop_printf("\n OCID: the correlated space of %d orbitals (\"Nactive\") exceeds the %d basis functions\n",
                          b, N);
  if (iterations < 1) run_fatal_stop_printf("\n OCID needs an iteration limit of at least 1\n");
  if (run_state.master) {
    std::printf("\n\n Configuration Interaction with Double Substitutions:\n Nc= %2d, Noa= %2d, Nob= %2d, Nva= %3d,"
                " Nvb= %3d, NT= %d\n", nc, no, no, nv, nv, (nv * no) * (nv * no));
    std::fflush(stdout);
  }
  const char* timer = "Configuration Interaction";
  tim_section(timer, '0');
  tim_section(timer, '-');
  // Saved because *energy is rewritten in each cycle; adding to *energy itself would pile up the
  // correlation energies.
  const double reference = run_state.master ? *energy : 0.0;
  if (run_state.master) {
    rec_allocate("Ynop", 8 * int64_t{N} * N);
    rec_allocate(kDensity, 8 * (int64_t{b} * (b + 1) / 2));
  }
  corr_ocid_declare_records(no, nv);
  // the occupied orbitals never change: their transformations once
  timed("integral transformation (nn|no)", true, [&] { corr_transform_first_index("Rnnnop", list, Ca, N, nc, no); });
  timed("integral transformation (no|no)", true,
        [&] { corr_transform_second_index("Rnonopq", "Rnnoopq", "Rnnnop", Ca, N, nc, no); });
  // Declared outside the loop, because step keeps its address for the callback in all cycles.
  VirtualResponse response{N, nocc, nv};
  const OvsStepInput step{"Ynop", Ca, ea, kDensity, fock, "Pvovopq", "Pvvoopq", "Rnonopq", "Rnnoopq",
                          N, nc, no, nv, add_virtual_response, &response};
  // at most 16 cycles: the one with index 14 forces the last
  constexpr int32_t kCycles = 16;
  // The first cycle has no amplitudes to carry over, so restart begins at 1. Unlike conv, met is
  // never reset, and it decides about the warning at the end.
  Flag last = 0, restart = 1, conv = 0, met = 0;  // met: some cycle passed the gradient test
  for (int32_t cycle = 0; cycle < kCycles; ++cycle) {
    // Comes first in the cycle, as the denominators, transformations and CI equations below all
    // read Ca and ea.
    corr_ovs_canonicalize_virtuals(Ca, ea, fock, nocc, nv, N, restart != 0 ? 0 : 1);
    corr_ovs_check_denominators(ea, nc, no, nv, "OCID");
    timed("integral transformation (nn|nv)", true,
          [&] { corr_transform_first_index("Rnnnvp", list, Ca, N, nocc, nv); });
    timed("integral transformation (nv|nv)", true,
          [&] { corr_transform_second_index("Rnvnvpq", "Rnnvvpq", "Rnnnvp", Ca, N, nocc, nv); });
    timed("integral transformation (vo|vo)", true, [&] {
      corr_doubles_integral_blocks("Rvovopq", "Rvvoopq", "Roooopq", "Rnonopq", "Rnnoopq", Ca, N, nc, no, nv);
    });
    timed("integral transformation (vv|vv)", true,
          [&] { corr_doubles_integrals_vvvv("Rvvvvpq", "Rnvnvpq", Ca, N, nocc, nv); });
    const CiSolution ci = solve_ci(ea, nc, no, nv, iterations, threshold, restart != 0, cycle == 0);
    // The squared reference coefficient. A norm of 0.21 gives 1 / 1.21 = 0.8264, and T0 prints as
    // its root, 0.9091.
    const double weight = 1.0 / (1.0 + ci.norm);
    if (run_state.master) {
      *energy = reference + ci.energy;
      if (!ci.converged)
        std::printf(" Warning: the CI doubles equations did not converge in %d iterations\n", iterations);
      std::printf(" T0  = %12.8lf\n Total Energy = %16.10lf\n", std::sqrt(weight), *energy);
      std::fflush(stdout);
    }
    double g = 0, x = 0;
    const char* t = "Linear Equations";
    if (nu > 0) {
      // S is T times the weight. The density routines take one factor from S and one from T, so
      // the normalisation enters exactly once.
      corr_doubles_record_axpby("Svovopq", "Tvovopq", 0.0, weight, 0, 0, no, nv, 0);
      corr_doubles_density_blocks("Svovopq", "Tvovopq", kDensity, nc, no, nv);
      corr_doubles_density_occupied("Svovopq", "Tvovopq", "Poooopq", no, nv);
      // Pvovopq starts from 2 S and Pvvoopq is cleared next; both have to be ready before the ring
      // terms are added to them.
      corr_doubles_record_axpby("Pvovopq", "Svovopq", 0.0, 2.0, 0, 0, no, nv, 1);
      corr_doubles_record_axpby("Pvvoopq", "Svovopq", 0.0, 0.0, 0, 0, no, nv, 0);
      corr_doubles_density_ring("Svovopq", "Tvovopq", "Pvvoopq", "Pvovopq", no, nv);
      corr_doubles_density_virtual("Svovopq", "Tvovopq", "Pvvvvpq", no, nv);
      // The occupied-index and four-virtual shares both go to Ynop, which the Newton step reads,
      // so both calls must precede it.
      corr_doubles_density_back_transform("Pvovopq", "Pvvoopq", "Poooopq", "Pnonopq", "Pnnoopq", "Rnonopq",
                                          "Rnnoopq", Ca, "Ynop", N, nc, no, nv);
      corr_doubles_density_virtual_back_transform("Pvvvvpq", "Pnvnvpq", "Rnvnvpq", Ca, "Ynop", N, nocc, nv);
      tim_section(t, '0');
      tim_section(t, '-');
      corr_ovs_declare_step_records(nv, nu, N);
      const OvsStepResult r = corr_ovs_newton_step_records(step, threshold);
      g = r.gradient_norm;
      x = r.step_norm;
    }
    // Only the master tests the numbers; the others keep 1 until the broadcast, after which all
    // nodes stop together.
    Flag finite = 1;
    if (run_state.master) {
      // A strict comparison, false for a NaN gradient. Without dropped orbitals g stays 0, so any
      // positive threshold passes at once.
      conv = threshold > g ? 1 : 0;
      met = met != 0 || conv != 0 ? 1 : 0;
      finite = std::isfinite(g) && std::isfinite(*energy) ? 1 : 0;
      std::printf(" Cycle    %2d: g = %11.8lf, x = %11.8lf\n", cycle, g, x);
      if (conv && last) std::printf(" converged!\n");
      std::fflush(stdout);
    }
    broadcast_flag(&finite);
    if (finite == 0) run_fatal_stop_printf("\n OCID: the orbital gradient is not finite in cycle %d\n", cycle);
    broadcast_flag(&conv);
    if (nu > 0) {
      // The last cycle skips the rotation, so Ca stays in step with the energy just printed.
      if (last == 0) corr_ovs_rotate("Xuv", Ca, nocc, nv, N);
      corr_ovs_release_step_records();
      tim_section(t, '+');
      tim_section(t, 'r');
    }
    if (last != 0) break;
    if (run_state.master) {
      // Cycle 14 satisfies 14 + 2 >= 16 and so announces cycle 15 as the last even without
      // convergence. The orbitals were still rotated in the announcing cycle, so the final one
      // starts from fresh first-order amplitudes.
      if (conv != 0 || cycle + 2 >= kCycles) {
        last = 1;
        restart = 1;
      } else {
        // After a large step the old amplitudes are dropped: x = 0.2 exceeds the limit of 0.125
        // and restarts, x = 0.05 continues from them.
        restart = x >= 0.25 * 0.5 ? 1 : 0;
      }
    }
    // Both flags are decided on the master but steer the loop on all nodes, which must run the
    // same number of cycles.
    broadcast_flag(&last);
    broadcast_flag(&restart);
  }
  if (run_state.master && met == 0) std::printf(" Warning: OCID did not converge in %d cycles\n", kCycles);
  if (nu > 0) {
    double evv = 0, evu = 0, euu = 0;
    // Covers the whole virtual space of N - nocc orbitals, split after the first nv. It reads
    // Rnonopq, so it has to run before the records are freed.
    corr_mp2_energy_split_virtual("Rnonopq", Ca, ea, &evv, &evu, &euu, N, nc, no, N - nocc, nv);
    if (run_state.master)
      std::printf("  E2vv = %12.8lf\n  E2vu = %12.8lf\n  E2uu = %12.8lf\n  E2   = %12.8lf\n", evv, evu, euu,
                  evv + evu + euu);
  }
  if (run_state.master) std::fflush(stdout);
  // the records of the cycles, newest first
  for (const char* name : {"Pnvnvpq", "Pnnoopq", "Pnonopq", "Rnnvvpq", "Rnvnvpq", "Rnnnvp", "Rnnoopq", "Rnonopq",
                           "Rnnnop"})
    if (rec_exists(name)) rec_free(name);
  // Declared before the transformation records of the cycles and therefore released after them.
  // Among those, the back-transformed P records arise only with dropped orbitals, which is why the
  // loop above tests for existence.
  corr_ocid_release_records();
  if (run_state.master) {
    rec_free(kDensity);
    rec_free("Ynop");
  }
  tim_section(timer, '+');
  tim_section(timer, 'r');
}

}  // namespace kelvane
