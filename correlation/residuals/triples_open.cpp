// Open-shell perturbative triples with their derivatives, one own spin s
// per call: the same-spin triples (three occupied and three virtual
// orbitals of spin s, I > J > K) and the mixed ones (I > J of spin s, any K
// of the other spin o).  Every product of W and of its adjoint is one block
// multiply over a whole slice; the other orientations of an intermediate
// are gathered in element loops of the size of W.  The outputs are added to:
// the caller zeroes them before the first of its two calls.
#include <cstring>

#include "correlation/residuals/triples.h"
#include "correlation/tensor/frame.h"

namespace kelvane {

namespace {

using tensor::gemm;

// C (m x n) += alpha op(A) op(B); ta: A stored k x m, tb: B stored n x k.
inline void mm(const double* A, const double* B, double* C, int64_t m, int64_t k, int64_t n,
               bool ta, bool tb, double alpha) {
  // A spin without occupied or virtual orbitals gives products with a zero dimension; these leave
  // C as it is and gemm is not called. The final 1.0 keeps what C already holds, so a caller has
  // to clear or overwrite C before the first product into it.
  if (m == 0 || n == 0 || k == 0) return;
  gemm(A, B, C, static_cast<int32_t>(m), static_cast<int32_t>(k), static_cast<int32_t>(n),
       ta ? -1 : 1, tb ? -1 : 1, 1, alpha, 1.0);
}

// out(a,b,c) = (1/2) sum over the permutations P of sign(P) in(P(a,b,c)),
// n^3 elements, a fastest.  The operator is its own adjoint.
void antisymmetrize3(const double* in, double* out, int64_t n) {
  // The two arrays must not overlap, because one element of out reads six elements of in. With two
  // equal indices the terms cancel in pairs, so out(a,a,c) is zero. An input that is already
  // antisymmetric comes back multiplied by 0.5 * 6 = 3.
  const int64_t n2 = n * n;
  for (int64_t c = 0; c < n; ++c)
    for (int64_t b = 0; b < n; ++b)
      for (int64_t a = 0; a < n; ++a)
        out[a + n * b + n2 * c] =
            0.5 * (in[a + n * b + n2 * c] + in[b + n * c + n2 * a] + in[c + n * a + n2 * b] -
                   in[c + n * b + n2 * a] - in[b + n * a + n2 * c] - in[a + n * c + n2 * b]);
}

}  // namespace

// ------------------------------------------------------------ same spin

void cc_triples_build_w_same(double* W, double* scratch, const OpenTriplesSameSlice& sj,
                             const OpenTriplesSameSlice& si, const OpenTriplesSameSlice& sk,
                             int32_t j, int32_t i, int32_t k, int32_t No, int32_t Nv) {
  // The scratch space must hold two cubes of Nv^3 doubles. Within a slice the last index runs over
  // blocks: T + i * n2 is the Nv x Nv block T(.,.,i,k) of the slice of k, and O + j * vo is the Nv
  // x No block of index j.
  const int64_t n = Nv, n2 = n * n, n3 = n2 * n, vo = n * No;
  double* Y = scratch;
  double* Wp = scratch + n3;
  // Y(b,a,c) = sum_d Rvvvo(b,a,d,.) T(d,c,.,.) of the three roles.
  std::memset(Y, 0, sizeof(double) * n3);
  // The roles rotate through (j,i,k), (i,k,j) and (k,j,i). Rotations are even permutations, so the
  // three products share one sign; the odd ones come from the antisymmetrisation at the end. For i
  // = 2, j = 1, k = 0 this first product takes R of 1 with T(d,c,2,0).
  mm(sj.R, sk.T + i * n2, Y, n2, n, n, false, false, 1.0);
  mm(si.R, sj.T + k * n2, Y, n2, n, n, false, false, 1.0);
  mm(sk.R, si.T + j * n2, Y, n2, n, n, false, false, 1.0);
  // Swaps b and a within each slab of c. This first write replaces the contents of Wp, which is
  // why only Y had to be cleared; the Rvooo products below add to it.
  transpose_blocks(Y, Wp, Nv, Nv, false);
  // - sum_l Rvooo(a,l,.,.) T(b,c,l,.).
  mm(si.O + j * vo, sk.T, Wp, n, No, n2, false, true, -1.0);
  // Wp is read here as an Nv x Nv^2 matrix, a against the joined index (b,c), and T as Nv^2 x No.
  // The whole slice of T takes part, since l runs over all its blocks.
  mm(sk.O + i * vo, sj.T, Wp, n, No, n2, false, true, -1.0);
  mm(sj.O + k * vo, si.T, Wp, n, No, n2, false, true, -1.0);
  // Has to come after the last product, because it combines elements from all over Wp. W is
  // overwritten, so the caller need not clear it.
  antisymmetrize3(Wp, W, n);
}

// Runs cc_triples_build_w_same backwards from V = dE/dW. A product C += A B there becomes two
// here, one adding C' B^T to the target of A and one adding A^T C' to that of B, with C' the
// derivative of C. The roles and j, i, k must be those of the build call, or the contributions
// land in the wrong blocks.
void cc_triples_gradient_same(const double* V, double* scratch, const OpenTriplesSameSlice& sj,
                              const OpenTriplesSameSlice& si, const OpenTriplesSameSlice& sk,
                              const OpenTriplesSameTargets& gj, const OpenTriplesSameTargets& gi,
                              const OpenTriplesSameTargets& gk, int32_t j, int32_t i, int32_t k,
                              int32_t No, int32_t Nv) {
  // Two cubes of scratch again. Nothing left there by the build step is needed, so the same
  // workspace can serve both calls.
  const int64_t n = Nv, n2 = n * n, n3 = n2 * n, vo = n * No;
  double* Gp = scratch;  // dE/dW'
  double* GY = scratch + n3;
  antisymmetrize3(V, Gp, n);
  transpose_blocks(Gp, GY, Nv, Nv, false);
  // The amplitude targets carry four times the derivative.
  mm(GY, sk.T + i * n2, gj.P, n2, n, n, false, true, 1.0);
  // Adjoint of Y += R_j T(.,.,i,k) with respect to T: R transposed against GY gives an Nv x Nv
  // result, added to block i of the target of k. The line above it is the adjoint for R, which
  // takes no factor of four.
  mm(sj.R, GY, gk.Y + i * n2, n, n2, n, true, false, 4.0);
  mm(GY, sj.T + k * n2, gi.P, n2, n, n, false, true, 1.0);
  mm(si.R, GY, gj.Y + k * n2, n, n2, n, true, false, 4.0);
  mm(GY, si.T + j * n2, gk.P, n2, n, n, false, true, 1.0);
  mm(sk.R, GY, gi.Y + j * n2, n, n2, n, true, false, 4.0);
  // From here on the adjoints are those of the Rvooo products, so they start from Gp, not from the
  // swapped GY, and keep the minus sign of the build. Gp counts as Nv x Nv^2, and the result fills
  // block j of the Rvooo target of i.
  mm(Gp, sk.T, gi.PO + j * vo, n, n2, No, false, false, -1.0);
  // Gp transposed gives the rows (b,c), so the product reaches all No blocks of the T target at
  // once, unlike the Rvvvo part, which touches one block.
  mm(Gp, si.O + j * vo, gk.Y, n2, n, No, true, false, -4.0);
  mm(Gp, sj.T, gk.PO + i * vo, n, n2, No, false, false, -1.0);
  mm(Gp, sk.O + i * vo, gj.Y, n2, n, No, true, false, -4.0);
  mm(Gp, si.T, gj.PO + k * vo, n, n2, No, false, false, -1.0);
  mm(Gp, sj.O + k * vo, gi.Y, n2, n, No, true, false, -4.0);
}

// Forms the singles counterpart of W from three outer products of t with an S block. The rotation
// at the end turns them into nine terms. No odd permutation is added, so Z changes sign under
// exchange of two virtual indices only if the S blocks do so in their first two.
void cc_triples_build_z_same(double* Z, double* scratch, const double* Sj, const double* Si,
                             const double* Sk, const double* t, int32_t j, int32_t i, int32_t k,
                             int32_t Nv) {
  const int64_t n = Nv, n2 = n * n;
  // f(a,b,c) = t(a,K) S(b,c,J,I) + t(a,J) S(b,c,I,K) + t(a,I) S(b,c,K,J).
  double* f = scratch;
  const double *tk = t + n * k, *tj = t + n * j, *ti = t + n * i;
  const double *ri = Si + j * n2, *rk = Sk + i * n2, *rj = Sj + k * n2;
  for (int64_t bc = 0; bc < n2; ++bc)
    for (int64_t a = 0; a < n; ++a)
      f[a + n * bc] = tk[a] * ri[bc] + tj[a] * rk[bc] + ti[a] * rj[bc];
  // f must be complete before this loop, as each element of Z reads three distant elements of it.
  // For (a,b,c) = (0,1,2) these are f(0,1,2), f(1,2,0) and f(2,0,1).
  for (int64_t c = 0; c < n; ++c)
    for (int64_t b = 0; b < n; ++b)
      for (int64_t a = 0; a < n; ++a)
        Z[a + n * b + n2 * c] = f[a + n * b + n2 * c] + f[b + n * c + n2 * a] + f[c + n * a + n2 * b];
}

// The adjoint of cc_triples_build_z_same, from VZ = dE/dZ. The PS targets and Y1 are added to
// without an extra factor.
void cc_triples_gradient_singles_same(const double* VZ, double* scratch, const double* Sj,
                                      const double* Si, const double* Sk, const double* t,
                                      double* PSj, double* PSi, double* PSk, double* Y1, int32_t j,
                                      int32_t i, int32_t k, int32_t Nv) {
  const int64_t n = Nv, n2 = n * n;
  // The rotation is its own adjoint: the identity maps to itself and the two other rotations are
  // each other's inverse. So the same sum that made Z from f turns VZ into the derivative of f.
  double* g = scratch;  // the cyclic sum of VZ
  for (int64_t c = 0; c < n; ++c)
    for (int64_t b = 0; b < n; ++b)
      for (int64_t a = 0; a < n; ++a)
        g[a + n * b + n2 * c] = VZ[a + n * b + n2 * c] + VZ[b + n * c + n2 * a] + VZ[c + n * a + n2 * b];
  const double *tk = t + n * k, *tj = t + n * j, *ti = t + n * i;
  const double *ri = Si + j * n2, *rk = Sk + i * n2, *rj = Sj + k * n2;
  double *pi = PSi + j * n2, *pk = PSk + i * n2, *pj = PSj + k * n2;
  double *yk = Y1 + n * k, *yj = Y1 + n * j, *yi = Y1 + n * i;
  // One pass over the rows of g serves both factors of t(a) S(b,c): the dot product of a row with
  // t gives the derivative of S at bc, and the row scaled by S(bc) adds to the derivative of t.
  for (int64_t bc = 0; bc < n2; ++bc) {
    const double* ga = g + n * bc;
    double sk = 0, sj = 0, si = 0;
    for (int64_t a = 0; a < n; ++a) {
      sk += tk[a] * ga[a];
      sj += tj[a] * ga[a];
      si += ti[a] * ga[a];
      yk[a] += ri[bc] * ga[a];
      yj[a] += rk[bc] * ga[a];
      yi[a] += rj[bc] * ga[a];
    }
    // The sums are named after their t vector and the targets after their slice, so the names
    // cross in the same way as in the build: t_k multiplied the block from the slice of I, hence
    // sk goes to pi.
    pi[bc] += sk;
    pk[bc] += sj;
    pj[bc] += si;
  }
}

// ------------------------------------------------------------ mixed spins

void cc_triples_build_w_mixed(double* W, double* scratch, const OpenTriplesMixedRole& sj,
                              const OpenTriplesMixedRole& si, const OpenTriplesMixedK& kk,
                              int32_t j, int32_t i, int32_t k, const OpenTriplesSizes& z) {
  // W and the intermediates have Nv_s^2 Nv_o elements, with a and b of spin s and c of spin o. The
  // scratch space holds four arrays of this size: Y, and M stored in the orders abc, acb and cab.
  // They are cleared together because the products add to them.
  const int64_t ns = z.Nv_s, nv = z.Nv_o, Os = z.No_s, Oo = z.No_o;
  const int64_t n2 = ns * ns, nw = n2 * nv, sv = ns * nv;
  double* Y = scratch;
  double* Mabc = Y + nw;
  double* Macb = Mabc + nw;
  double* Mcab = Macb + nw;
  std::memset(scratch, 0, sizeof(double) * 4 * nw);
  // L: sum_d Rvvvo_ss(b,a,d,.) T_so(d,c,.,K) into Y(b,a,c), then
  // sum_l T_ss(a,b,l,.) Rvooo_os(c,l,K,.) straight into W.
  mm(sj.R, kk.T + i * sv, Y, n2, ns, nv, false, false, 1.0);
  mm(si.R, kk.T + j * sv, Y, n2, ns, nv, false, false, -1.0);
  // Overwrites W, so it must precede the products that add to W directly, and W needs no clearing
  // by the caller.
  transpose_blocks(Y, W, z.Nv_s, nv, false);
  mm(sj.T, si.Oos + k * nv * Os, W, n2, Os, nv, false, true, 1.0);
  mm(si.T, sj.Oos + k * nv * Os, W, n2, Os, nv, false, true, -1.0);
  // M in its three orientations.
  mm(kk.R, si.T + j * n2, Macb, sv, ns, ns, false, false, 1.0);
  // Gives M with the rows (c,a) and the column b: Ros is stored as (c,a) against a virtual of spin
  // o, and the T block as b against that same virtual, hence the transposed second factor.
  mm(sj.Ros, kk.T + i * sv, Mcab, nv * ns, nv, ns, false, true, 1.0);
  mm(si.Ros, kk.T + j * sv, Mcab, nv * ns, nv, ns, false, true, -1.0);
  mm(si.O + j * ns * Os, kk.T, Mabc, ns, Os, sv, false, true, -1.0);
  // Adds to the acb array as the Rvvvo product of k does, but groups the same memory as a against
  // (c,b) instead of (a,c) against b. Both groupings have the same element order, so no copy is
  // needed between them.
  mm(kk.O + i * ns * Oo, sj.Tos, Macb, ns, Oo, nv * ns, false, true, 1.0);
  mm(kk.O + j * ns * Oo, si.Tos, Macb, ns, Oo, nv * ns, false, true, -1.0);
  // Collects the three storage orders in abc. With Nv_s = 3, Nv_o = 2 and (a,b,c) = (0,1,1), the
  // element 12 of Mabc receives element 0 + 3 + 6 = 9 of Macb and element 1 + 0 + 6 = 7 of Mcab.
  for (int64_t c = 0; c < nv; ++c)
    for (int64_t b = 0; b < ns; ++b)
      for (int64_t a = 0; a < ns; ++a)
        Mabc[a + ns * b + n2 * c] += Macb[a + ns * c + sv * b] + Mcab[c + nv * a + nv * ns * b];
  // Antisymmetrises M in a and b while adding it to W. This needs a loop of its own, since the
  // element (b,a,c) must already hold all its terms. The L part is in W by now and is left as it
  // is; for a = b the M part contributes zero.
  for (int64_t c = 0; c < nv; ++c)
    for (int64_t b = 0; b < ns; ++b)
      for (int64_t a = 0; a < ns; ++a)
        W[a + ns * b + n2 * c] += Mabc[a + ns * b + n2 * c] - Mabc[b + ns * a + n2 * c];
}

void cc_triples_gradient_mixed(const double* V, double* scratch, const OpenTriplesMixedRole& sj,
                               const OpenTriplesMixedRole& si, const OpenTriplesMixedK& kk,
                               const OpenTriplesMixedTargets& gj,
                               const OpenTriplesMixedTargets& gi,
                               const OpenTriplesMixedTargetsK& gk, int32_t j, int32_t i,
                               int32_t k, const OpenTriplesSizes& z) {
  const int64_t ns = z.Nv_s, nv = z.Nv_o, Os = z.No_s, Oo = z.No_o;
  const int64_t n2 = ns * ns, nw = n2 * nv, sv = ns * nv;
  double* GY = scratch;
  double* Gabc = GY + nw;
  double* Gacb = Gabc + nw;
  double* Gcab = Gacb + nw;
  // The swapped copy serves only the Rvvvo products of L. The Rvooo products of L went into W
  // without a swap, so their adjoints below read V itself.
  transpose_blocks(V, GY, z.Nv_s, nv, false);
  for (int64_t c = 0; c < nv; ++c)
    for (int64_t b = 0; b < ns; ++b)
      for (int64_t a = 0; a < ns; ++a) {
        // Adjoint of W(a,b,c) += M(a,b,c) - M(b,a,c). The value is then stored in the three orders
        // that the products wrote, which undoes the gather loop, so no M adjoint has to reorder
        // anything.
        const double g = V[a + ns * b + n2 * c] - V[b + ns * a + n2 * c];
        Gabc[a + ns * b + n2 * c] = g;
        Gacb[a + ns * c + sv * b] = g;
        Gcab[c + nv * a + nv * ns * b] = g;
      }
  // L; the same-spin amplitude targets carry four times the derivative.
  mm(GY, kk.T + i * sv, gj.P, n2, nv, ns, false, true, 1.0);
  mm(sj.R, GY, gk.Y + i * sv, ns, n2, nv, true, false, 1.0);
  mm(GY, kk.T + j * sv, gi.P, n2, nv, ns, false, true, -1.0);
  mm(si.R, GY, gk.Y + j * sv, ns, n2, nv, true, false, -1.0);
  mm(V, si.Oos + k * nv * Os, gj.Y, n2, nv, Os, false, false, 4.0);
  mm(V, sj.T, gi.POos + k * nv * Os, nv, n2, Os, true, false, 1.0);
  mm(V, sj.Oos + k * nv * Os, gi.Y, n2, nv, Os, false, false, -4.0);
  mm(V, si.T, gj.POos + k * nv * Os, nv, n2, Os, true, false, -1.0);
  // M.
  mm(Gacb, si.T + j * n2, gk.P, sv, ns, ns, false, true, 1.0);
  mm(kk.R, Gacb, gi.Y + j * n2, ns, sv, ns, true, false, 4.0);
  mm(Gcab, kk.T + i * sv, gj.Pos, nv * ns, ns, nv, false, false, 1.0);
  // In the build T entered transposed, C += A B^T, so its adjoint is C'^T A: the result comes out
  // as (b, virtual of spin o), the order in which T_so is stored.
  mm(Gcab, sj.Ros, gk.Y + i * sv, ns, nv * ns, nv, true, false, 1.0);
  mm(Gcab, kk.T + j * sv, gi.Pos, nv * ns, ns, nv, false, false, -1.0);
  mm(Gcab, si.Ros, gk.Y + j * sv, ns, nv * ns, nv, true, false, -1.0);
  mm(Gabc, kk.T, gi.PO + j * ns * Os, ns, sv, Os, false, false, -1.0);
  mm(Gabc, si.O + j * ns * Os, gk.Y, sv, ns, Os, true, false, -1.0);
  // Gacb is regrouped here as a against (c,b), matching the build. The sign follows the role: plus
  // for block i with the amplitudes of J, minus for block j with those of I.
  mm(Gacb, sj.Tos, gk.PO + i * ns * Oo, ns, nv * ns, Oo, false, false, 1.0);
  mm(Gacb, kk.O + i * ns * Oo, gj.Yos, nv * ns, ns, Oo, true, false, 1.0);
  mm(Gacb, si.Tos, gk.PO + j * ns * Oo, ns, nv * ns, Oo, false, false, -1.0);
  mm(Gacb, kk.O + j * ns * Oo, gi.Yos, nv * ns, ns, Oo, true, false, -1.0);
}

// Sums five outer products directly, without scratch. The four with mixed-spin S blocks are
// antisymmetric in a and b as written and cancel for a = b; the term with tk relies on the
// same-spin block for that symmetry.
void cc_triples_build_z_mixed(double* Z, const double* Si, const double* Sk, const double* ts,
                              const double* to, int32_t j, int32_t i, int32_t k,
                              const OpenTriplesSizes& z) {
  const int64_t ns = z.Nv_s, nv = z.Nv_o, n2 = ns * ns, sv = ns * nv;
  const double *tj = ts + ns * j, *ti = ts + ns * i, *tk = to + nv * k;
  // A same-spin block has Nv_s^2 elements and a mixed one Nv_s * Nv_o, so the strides differ. rI
  // and rJ both lie in the slice of K, and the suffix tells which spin-s block they are.
  const double *rss = Si + j * n2, *rI = Sk + i * sv, *rJ = Sk + j * sv;
  for (int64_t c = 0; c < nv; ++c)
    for (int64_t b = 0; b < ns; ++b)
      for (int64_t a = 0; a < ns; ++a)
        Z[a + ns * b + n2 * c] = tj[a] * rI[b + ns * c] - tj[b] * rI[a + ns * c] +
                                 tk[c] * rss[a + ns * b] + ti[b] * rJ[a + ns * c] -
                                 ti[a] * rJ[b + ns * c];
}

// The adjoint of the five terms of cc_triples_build_z_mixed, element by element. A term t S gives
// v S to the t target and v t to the S target, with the sign it had in Z.
void cc_triples_gradient_singles_mixed(const double* VZ, const double* Si, const double* Sk,
                                       const double* ts, const double* to, double* PSi,
                                       double* PSk, double* Y1s, double* Y1o, int32_t j,
                                       int32_t i, int32_t k, const OpenTriplesSizes& z) {
  const int64_t ns = z.Nv_s, nv = z.Nv_o, n2 = ns * ns, sv = ns * nv;
  const double *tj = ts + ns * j, *ti = ts + ns * i, *tk = to + nv * k;
  const double *rss = Si + j * n2, *rI = Sk + i * sv, *rJ = Sk + j * sv;
  double *pss = PSi + j * n2, *pI = PSk + i * sv, *pJ = PSk + j * sv;
  double *yj = Y1s + ns * j, *yi = Y1s + ns * i, *yk = Y1o + nv * k;
  // The mixed (vv|oo) targets carry one quarter of the derivative.
  for (int64_t c = 0; c < nv; ++c)
    for (int64_t b = 0; b < ns; ++b)
      for (int64_t a = 0; a < ns; ++a) {
        const double v = VZ[a + ns * b + n2 * c];
        // The same-spin block takes the full derivative, unlike the four mixed updates below. The
        // singles targets after them also take it in full.
        pss[a + ns * b] += tk[c] * v;
        pI[b + ns * c] += 0.25 * tj[a] * v;
        pI[a + ns * c] -= 0.25 * tj[b] * v;
        pJ[a + ns * c] += 0.25 * ti[b] * v;
        pJ[b + ns * c] -= 0.25 * ti[a] * v;
        yk[c] += rss[a + ns * b] * v;
        yj[a] += rI[b + ns * c] * v;
        yj[b] -= rI[a + ns * c] * v;
        yi[b] += rJ[a + ns * c] * v;
        yi[a] -= rJ[b + ns * c] * v;
      }
}

// ------------------------------------------------------------ energies

void cc_triples_energy_open(const double* W, const double* Z, double* VW, double* VZ, double eo_ijk,
                            const double* ev_ab, const double* ev_c, double* d_ab, double* d_c,
                            double* d_ijk, double* E_D, double* E_T1, int32_t n_ab, int32_t n_c,
                            double n) {
  // Evaluates E = sum W (W + Z) / (n D) with its derivatives, where D is the sum of the occupied
  // energies minus the three virtual ones. The sum covers all (a,b,c), so the divisor n makes up
  // for repeated permutations: the sweep passes 6 for three equal spins and 2 when only a and b
  // share one.
  const int64_t na = n_ab, n2 = na * na;
  double ed = 0, et = 0, docc = 0;
  for (int64_t c = 0; c < n_c; ++c)
    for (int64_t b = 0; b < na; ++b) {
      const double ebc = eo_ijk - ev_c[c] - ev_ab[b];
      double xb = 0;
      for (int64_t a = 0; a < na; ++a) {
        const int64_t e = a + na * b + n2 * c;
        // With w = 2, zz = 1, n = 2 and D = -1, f is -0.5. The element then adds -2 to the doubles
        // part and -1 to the singles part, x is 3, VW is -2.5 and VZ is -1. A null Z counts as
        // zero, which leaves the W^2 terms alone.
        const double D = ebc - ev_ab[a], w = W[e], zz = Z ? Z[e] : 0.0, f = 1.0 / (n * D);
        ed += w * w * f;
        et += w * zz * f;
        const double x = (w * zz + w * w) * f / D;
        VW[e] = (zz + 2.0 * w) * f;
        if (VZ) VZ[e] = w * f;
        d_ab[a] += x;
        xb += x;
      }
      // x is minus dE/dD. D falls as a virtual energy rises, so the virtual derivatives take +x.
      // The occupied ones need the opposite sign, and the caller applies it to the total. d_ab and
      // d_c may be the same vector, as they are only added to.
      d_ab[b] += xb;
      d_c[c] += xb;
      docc += xb;
    }
  *d_ijk += docc;
  *E_D += ed;
  if (E_T1) *E_T1 += et;
}

// ------------------------------------------------------------ driver
namespace {

int64_t r8(int64_t n) { return tensor::Scratch::rounded(n); }

struct RoleBuffers {
  OpenTriplesMixedRole in;  // slices of spin-s index m (the same-spin ones in T, R, O, S)
  OpenTriplesMixedTargets out;
};

struct SliceSizes {
  int64_t t_ss, t_os, t_so, r_ss, r_os, r_so, o_ss, o_os, o_so;
};

// Only the owner reads, but all processes have to make this call with the same m and n, because
// the broadcast is collective.
void read_bcast(const char* name, double* buf, int64_t n, int32_t m) {
  if (n == 0) return;
  if (tensor::owns(m)) tensor::read_slice(name, buf, n, m);
  tensor::broadcast(buf, n, tensor::owner(m));
}

// The sum must come first, since only the owner goes on to read, add and write. Both work arrays
// change: acc holds the total on the owner, and buf is overwritten by the record.
void add_onto(const char* name, double* acc, double* buf, int64_t n, int32_t m) {
  if (n == 0) return;
  tensor::sum_onto(acc, n, tensor::owner(m));
  if (!tensor::owns(m)) return;
  tensor::read_slice(name, buf, n, m);
  vec_axpy(buf, acc, 1.0, n);
  tensor::write_slice(name, buf, n, m);
}

}  // namespace

void cc_triples_open_sweep(const OpenTriplesRecords& r, const OpenTriplesSizes& z,
                           OpenTriplesEnergies* E) {
  tensor::Timed timed("Evvvooo", "vvvvooo terms");
  // One name decides for the whole call: if it is given, the other singles records must be given
  // too. Without it the S and PS buffers stay null and no singles record is touched.
  const bool singles = r.Rvvoo_ss != nullptr;
  const int32_t Os = z.No_s, Oo = z.No_o;
  const int64_t ns = z.Nv_s, nv = z.Nv_o;
  const SliceSizes q{ns * ns * Os, nv * ns * Oo, ns * nv * Os, ns * ns * ns, nv * ns * nv,
                     ns * nv * ns, ns * Os * Os,  nv * Os * Oo, ns * Oo * Os};
  // W, V, Z and VZ serve both kinds of triples in turn, so they take the larger size. For Nv_s = 3
  // and Nv_o = 5 that is 45, not 27.
  const int64_t n3 = ns * ns * ns, nw = ns * ns * nv, nmax = n3 > nw ? n3 : nw;
  // Counts what make_role takes: inputs and outputs have equal sizes, hence the factor two, and
  // with singles one more t_ss for each of S and PS. A buffer added there needs its term here.
  const int64_t role = 2 * (r8(q.t_ss) + r8(q.t_os) + r8(q.r_ss) + r8(q.r_os) + r8(q.o_ss) +
                            r8(q.o_os) + (singles ? r8(q.t_ss) : 0));
  const int64_t kpart = r8(q.t_ss) + r8(q.r_ss) + r8(q.o_ss) + (singles ? r8(q.t_ss) : 0);
  const int64_t kmix = r8(q.t_so) + r8(q.r_so) + r8(q.o_so) + (singles ? r8(q.t_so) : 0);
  int64_t nbuf = 0;
  for (int64_t x : {q.t_ss, q.t_os, q.t_so, q.r_ss, q.r_os, q.r_so, q.o_ss, q.o_os, q.o_so})
    nbuf = x > nbuf ? x : nbuf;
  // One reservation covers all the takes below. Sizes are rounded one by one, not as a sum, to
  // match the separate takes.
  tensor::Scratch s(4 * r8(nmax) + r8(4 * nmax) + 2 * role + 2 * kpart + 2 * kmix +
                    2 * (r8(Os) + r8(Oo) + r8(ns) + r8(nv)) + 2 * (r8(ns * Os) + r8(nv * Oo)) +
                    r8(nbuf));
  double* W = s.take(nmax);
  double* V = s.take(nmax);
  double* Z = s.take(nmax);
  double* VZ = s.take(nmax);
  double* work = s.take(4 * nmax);
  auto make_role = [&]() {
    RoleBuffers b{};
    b.in.T = s.take(q.t_ss);
    b.in.Tos = s.take(q.t_os);
    b.in.R = s.take(q.r_ss);
    b.in.Ros = s.take(q.r_os);
    b.in.O = s.take(q.o_ss);
    b.in.Oos = s.take(q.o_os);
    b.in.S = singles ? s.take(q.t_ss) : nullptr;
    b.out.Y = s.take(q.t_ss);
    b.out.Yos = s.take(q.t_os);
    b.out.P = s.take(q.r_ss);
    b.out.Pos = s.take(q.r_os);
    b.out.PO = s.take(q.o_ss);
    b.out.POos = s.take(q.o_os);
    b.out.PS = singles ? s.take(q.t_ss) : nullptr;
    return b;
  };
  RoleBuffers ri = make_role(), rj = make_role();
  // Role K of the same-spin triples (inputs and outputs of the ss blocks).
  OpenTriplesSameSlice ks{s.take(q.t_ss), s.take(q.r_ss), s.take(q.o_ss)};
  double* kS = singles ? s.take(q.t_ss) : nullptr;
  OpenTriplesSameTargets kg{s.take(q.t_ss), s.take(q.r_ss), s.take(q.o_ss)};
  double* kPS = singles ? s.take(q.t_ss) : nullptr;
  // Role K of the mixed triples (so blocks).
  OpenTriplesMixedK km{s.take(q.t_so), s.take(q.r_so), s.take(q.o_so), singles ? s.take(q.t_so) : nullptr};
  OpenTriplesMixedTargetsK kmg{s.take(q.t_so), s.take(q.r_so), s.take(q.o_so),
                               singles ? s.take(q.t_so) : nullptr};
  double* eos = s.take(Os);
  double* eoo = s.take(Oo);
  double* evs = s.take(ns);
  double* evo = s.take(nv);
  double* dos = s.take(Os);
  double* doo = s.take(Oo);
  double* dvs = s.take(ns);
  double* dvo = s.take(nv);
  double* ts = s.take(ns * Os);
  double* to = s.take(nv * Oo);
  double* y1s = s.take(ns * Os);
  double* y1o = s.take(nv * Oo);
  double* buf = s.take(nbuf);

  auto bcast_all = [&](const char* name, double* x, int64_t n) {
    if (n > 0) tensor::read_broadcast(name, x, n);
  };
  bcast_all(r.eo_s, eos, Os);
  bcast_all(r.eo_o, eoo, Oo);
  bcast_all(r.ev_s, evs, ns);
  bcast_all(r.ev_o, evo, nv);
  // The derivative vectors (and Y1) start from the records on the master:
  // the call adds to them.
  auto start = [&](const char* name, double* x, int64_t n) {
    if (n > 0) tensor::start_replicated(name, x, n, 1.0);
  };
  start(r.d_o_s, dos, Os);
  start(r.d_o_o, doo, Oo);
  start(r.d_v_s, dvs, ns);
  start(r.d_v_o, dvo, nv);
  if (singles) {
    bcast_all(r.t_s, ts, ns * Os);
    bcast_all(r.t_o, to, nv * Oo);
    start(r.Y1_s, y1s, ns * Os);
    start(r.Y1_o, y1o, nv * Oo);
  }
  double acc[4] = {0, 0, 0, 0};  // E_D same, E_D mixed, E_T1 same, E_T1 mixed

  auto load = [&](RoleBuffers& b, int32_t m) {
    read_bcast(r.T_ss, b.in.T, q.t_ss, m);
    read_bcast(r.T_os, b.in.Tos, q.t_os, m);
    if (singles) read_bcast(r.Rvvoo_ss, b.in.S, q.t_ss, m);
    read_bcast(r.Rvvvo_ss, b.in.R, q.r_ss, m);
    read_bcast(r.Rvvvo_os, b.in.Ros, q.r_os, m);
    read_bcast(r.Rvooo_ss, b.in.O, q.o_ss, m);
    read_bcast(r.Rvooo_os, b.in.Oos, q.o_os, m);
    vec_fill(b.out.Y, 0.0, q.t_ss);
    vec_fill(b.out.Yos, 0.0, q.t_os);
    if (singles) vec_fill(b.out.PS, 0.0, q.t_ss);
    vec_fill(b.out.P, 0.0, q.r_ss);
    vec_fill(b.out.Pos, 0.0, q.r_os);
    vec_fill(b.out.PO, 0.0, q.o_ss);
    vec_fill(b.out.POos, 0.0, q.o_os);
  };
  auto flush = [&](RoleBuffers& b, int32_t m) {
    add_onto(r.Y_ss, b.out.Y, buf, q.t_ss, m);
    add_onto(r.Y_os, b.out.Yos, buf, q.t_os, m);
    if (singles) add_onto(r.Pvvoo_ss, b.out.PS, buf, q.t_ss, m);
    add_onto(r.Pvvvo_ss, b.out.P, buf, q.r_ss, m);
    add_onto(r.Pvvvo_os, b.out.Pos, buf, q.r_os, m);
    add_onto(r.Pvooo_ss, b.out.PO, buf, q.o_ss, m);
    add_onto(r.Pvooo_os, b.out.POos, buf, q.o_os, m);
  };
  // These views share the role's pointers, so the same-spin and the mixed gradients add to the
  // same same-spin accumulators and one flush stores both.
  auto same_roles = [](const RoleBuffers& b) { return OpenTriplesSameSlice{b.in.T, b.in.R, b.in.O}; };
  auto same_targets = [](const RoleBuffers& b) {
    return OpenTriplesSameTargets{b.out.Y, b.out.P, b.out.PO};
  };

  for (int32_t i = 0; i < Os; ++i) {
    load(ri, i);
    for (int32_t j = 0; j < i; ++j) {
      load(rj, j);
      const OpenTriplesSameSlice si = same_roles(ri), sj = same_roles(rj);
      const OpenTriplesSameTargets gi = same_targets(ri), gj = same_targets(rj);
      for (int32_t k = 0; k < j; ++k) {
        if (!tensor::owns(k)) continue;
        tensor::read_slice(r.T_ss, ks.T, q.t_ss, k);
        tensor::read_slice(r.Rvvvo_ss, ks.R, q.r_ss, k);
        tensor::read_slice(r.Rvooo_ss, ks.O, q.o_ss, k);
        // The targets of K are read first because the gradients add to them; they go back to the
        // records after the last gradient of this triple.
        tensor::read_slice(r.Y_ss, kg.Y, q.t_ss, k);
        tensor::read_slice(r.Pvvvo_ss, kg.P, q.r_ss, k);
        tensor::read_slice(r.Pvooo_ss, kg.PO, q.o_ss, k);
        if (singles) {
          tensor::read_slice(r.Rvvoo_ss, kS, q.t_ss, k);
          tensor::read_slice(r.Pvvoo_ss, kPS, q.t_ss, k);
        }
        cc_triples_build_w_same(W, work, sj, si, ks, j, i, k, Os, z.Nv_s);
        if (singles) cc_triples_build_z_same(Z, work, rj.in.S, ri.in.S, kS, ts, j, i, k, z.Nv_s);
        double dsum = 0;
        cc_triples_energy_open(W, singles ? Z : nullptr, V, singles ? VZ : nullptr,
                               eos[i] + eos[j] + eos[k], evs, evs, dvs, dvs, &dsum, &acc[0],
                               &acc[2], z.Nv_s, z.Nv_s, 6.0);
        // Supplies the minus sign left out by cc_triples_energy_open: D rises with each of the
        // three occupied energies, so they share the same derivative.
        dos[i] -= dsum;
        dos[j] -= dsum;
        dos[k] -= dsum;
        cc_triples_gradient_same(V, work, sj, si, ks, gj, gi, kg, j, i, k, Os, z.Nv_s);
        if (singles)
          cc_triples_gradient_singles_same(VZ, work, rj.in.S, ri.in.S, kS, ts, rj.out.PS,
                                           ri.out.PS, kPS, y1s, j, i, k, z.Nv_s);
        tensor::write_slice(r.Y_ss, kg.Y, q.t_ss, k);
        tensor::write_slice(r.Pvvvo_ss, kg.P, q.r_ss, k);
        tensor::write_slice(r.Pvooo_ss, kg.PO, q.o_ss, k);
        if (singles) tensor::write_slice(r.Pvvoo_ss, kPS, q.t_ss, k);
      }
      // K has the other spin, so it is not bounded by J. Without virtuals of spin o, W would be
      // empty, and the loop is skipped along with its reads and writes.
      for (int32_t k = 0; k < Oo && nv > 0; ++k) {
        if (!tensor::owns(k)) continue;
        tensor::read_slice(r.T_so, km.T, q.t_so, k);
        tensor::read_slice(r.Rvvvo_so, km.R, q.r_so, k);
        tensor::read_slice(r.Rvooo_so, km.O, q.o_so, k);
        tensor::read_slice(r.Y_so, kmg.Y, q.t_so, k);
        tensor::read_slice(r.Pvvvo_so, kmg.P, q.r_so, k);
        tensor::read_slice(r.Pvooo_so, kmg.PO, q.o_so, k);
        if (singles) {
          tensor::read_slice(r.Rvvoo_so, km.S, q.t_so, k);
          tensor::read_slice(r.Pvvoo_so, kmg.PS, q.t_so, k);
        }
        cc_triples_build_w_mixed(W, work, rj.in, ri.in, km, j, i, k, z);
        if (singles) cc_triples_build_z_mixed(Z, ri.in.S, km.S, ts, to, j, i, k, z);
        double dsum = 0;
        cc_triples_energy_open(W, singles ? Z : nullptr, V, singles ? VZ : nullptr,
                               eos[i] + eos[j] + eoo[k], evs, evo, dvs, dvo, &dsum, &acc[1],
                               &acc[3], z.Nv_s, z.Nv_o, 2.0);
        dos[i] -= dsum;
        dos[j] -= dsum;
        doo[k] -= dsum;
        cc_triples_gradient_mixed(V, work, rj.in, ri.in, km, rj.out, ri.out, kmg, j, i, k, z);
        if (singles)
          cc_triples_gradient_singles_mixed(VZ, ri.in.S, km.S, ts, to, ri.out.PS, kmg.PS, y1s,
                                            y1o, j, i, k, z);
        tensor::write_slice(r.Y_so, kmg.Y, q.t_so, k);
        tensor::write_slice(r.Pvvvo_so, kmg.P, q.r_so, k);
        tensor::write_slice(r.Pvooo_so, kmg.PO, q.o_so, k);
        if (singles) tensor::write_slice(r.Pvvoo_so, kmg.PS, q.t_so, k);
      }
      // Must wait for both K loops, since both add to the accumulators of J, and must come before
      // the next load, which clears them.
      flush(rj, j);
    }
    flush(ri, i);
  }

  tensor::sum_onto(acc, 4, 0);
  // The start values were placed on the master alone, so the sum holds them once and the record
  // can be overwritten instead of added to.
  auto finish = [&](const char* name, double* x, int64_t n) {
    if (n == 0) return;
    tensor::sum_onto(x, n, 0);
    if (tensor::master()) tensor::write_all(name, x, n);
  };
  finish(r.d_o_s, dos, Os);
  finish(r.d_o_o, doo, Oo);
  finish(r.d_v_s, dvs, ns);
  finish(r.d_v_o, dvo, nv);
  if (singles) {
    finish(r.Y1_s, y1s, ns * Os);
    finish(r.Y1_o, y1o, nv * Oo);
  }
  // E is filled on the master only, which is why the wrappers below read it under the same
  // condition.
  if (tensor::master()) {
    E->D_same = acc[0];
    E->D_mixed = acc[1];
    E->T1_same = acc[2];
    E->T1_mixed = acc[3];
  }
}

void cc_triples_open(const char* Rvvvo_ss, const char* Rvvvo_so, const char* Rvvvo_os,
                     const char* Rvooo_ss, const char* Rvooo_so, const char* Rvooo_os,
                     const char* T_ss, const char* T_so, const char* T_os, const char* eo_s,
                     const char* eo_o, const char* ev_s, const char* ev_o, const char* Pvvvo_ss,
                     const char* Pvvvo_so, const char* Pvvvo_os, const char* Pvooo_ss,
                     const char* Pvooo_so, const char* Pvooo_os, const char* Y_ss,
                     const char* Y_so, const char* Y_os, const char* d_o_s, const char* d_o_o,
                     const char* d_v_s, const char* d_v_o, double* E_same, double* E_mixed,
                     int32_t No_s, int32_t No_o, int32_t Nv_s, int32_t Nv_o) {
  // The empty braces set all names to null. The singles names are not assigned below, so the sweep
  // takes its path without singles and the T1 energies are not passed on.
  OpenTriplesRecords r{};
  r.Rvvvo_ss = Rvvvo_ss;
  r.Rvvvo_so = Rvvvo_so;
  r.Rvvvo_os = Rvvvo_os;
  r.Rvooo_ss = Rvooo_ss;
  r.Rvooo_so = Rvooo_so;
  r.Rvooo_os = Rvooo_os;
  r.T_ss = T_ss;
  r.T_so = T_so;
  r.T_os = T_os;
  r.eo_s = eo_s;
  r.eo_o = eo_o;
  r.ev_s = ev_s;
  r.ev_o = ev_o;
  r.Pvvvo_ss = Pvvvo_ss;
  r.Pvvvo_so = Pvvvo_so;
  r.Pvvvo_os = Pvvvo_os;
  r.Pvooo_ss = Pvooo_ss;
  r.Pvooo_so = Pvooo_so;
  r.Pvooo_os = Pvooo_os;
  r.Y_ss = Y_ss;
  r.Y_so = Y_so;
  r.Y_os = Y_os;
  r.d_o_s = d_o_s;
  r.d_o_o = d_o_o;
  r.d_v_s = d_v_s;
  r.d_v_o = d_v_o;
  OpenTriplesEnergies e;
  cc_triples_open_sweep(r, OpenTriplesSizes{No_s, No_o, Nv_s, Nv_o}, &e);
  if (tensor::master()) {
    *E_same = e.D_same;
    *E_mixed = e.D_mixed;
  }
}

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
    int32_t Nv_s, int32_t Nv_o) {
  // The names are matched by position with the members of OpenTriplesRecords. They all have the
  // same type, so two entries in the wrong order would still compile.
  const OpenTriplesRecords r{Rvvoo_ss, Rvvoo_so, Rvvvo_ss, Rvvvo_so, Rvvvo_os, Rvooo_ss,
                             Rvooo_so, Rvooo_os, t_s,      t_o,      T_ss,     T_so,
                             T_os,     eo_s,     eo_o,     ev_s,     ev_o,     Pvvoo_ss,
                             Pvvoo_so, Pvvvo_ss, Pvvvo_so, Pvvvo_os, Pvooo_ss, Pvooo_so,
                             Pvooo_os, Y1_s,     Y1_o,     Y_ss,     Y_so,     Y_os,
                             d_o_s,    d_o_o,    d_v_s,    d_v_o};
  OpenTriplesEnergies e;
  cc_triples_open_sweep(r, OpenTriplesSizes{No_s, No_o, Nv_s, Nv_o}, &e);
  if (tensor::master()) {
    *E_T1_same = e.T1_same;
    *E_T1_mixed = e.T1_mixed;
    *E_D_same = e.D_same;
    *E_D_mixed = e.D_mixed;
  }
}

}  // namespace kelvane
