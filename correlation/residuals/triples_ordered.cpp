// Closed-shell perturbative triples over the ordered occupied triples
// i >= j >= k, with the same energy and derivatives as the pair sweep of
// triples.cpp (which visits the pairs j < i with every k).
//
// For one ordered triple the sweep forms the connected quantity Y(a,b,c) =
// sum over the six simultaneous permutations of (a,i), (b,j), (c,k) of
// sum_d (bd|ai) t_kj^cd - sum_l (ck|jl) t_il^ab; the pair sweep's W of the
// three pairs that the triple holds are Y(a,b,c) - Y(b,a,c), Y(a,c,b) -
// Y(b,c,a) and Y(c,a,b) - Y(c,b,a) (with the pairs' W-like singles quantity
// likewise from U = t_i^a (jb|kc) + t_j^b (ia|kc) + t_k^c (ia|jb)), so that
// the triple's energy is
//
//   w sum_abc [(Y - Y_bac)^2 + (Y - Y_cba)^2 + (Y - Y_acb)^2 + A^2/3] / D,
//
// A the fully antisymmetrised Y and w = 1/2 when two of i, j, k are equal
// (their pair sweep holds one of the three pairs; i = j = k holds none).
// The twelve terms of Y are six products over the index slices: with L_m =
// [XT_m | Tt_m] and Rb_m = [R_m | T_m] (Nv^2 rows, Nv + No columns; XT and
// Tt the slices with their first two indices swapped),
//
//   Y[(ab),c]  = L_i B1 + Rb_j B1'          Yp[(ac),b] = L_i B2 + Rb_k B2'
//   Y[a,(bc)] += A3 L_j^T + A3' Rb_k^T      Y += Yp with its last two swapped,
//
// the small factors B, A gathered from the T and Rvooo slices.  The
// derivatives are the adjoints of the same six products.  Against the pair
// sweep this is about half the multiply-adds; the integral derivatives it
// gives are those of the same energy, but on the pairs of integral elements
// that are equal by symmetry ((ac|bm) = (ca|bm), (an|lm) = (an|ml), (al|bm)
// = (bm|al)) it can split a derivative differently between the two: their
// sums are the same.
//
// The energy and its derivatives with respect to Y and U come from one
// element pass per triple that sums Y against its permutations (the
// permutation form below), not from the squared differences themselves.
// The derivatives of the slices of k gather for the whole sweep where the
// pool has room and reach the records once at the end.  Without derivative
// records (the caller names none) the sweep forms the energies alone: the
// six products of Y and the pass, a third of the multiply-adds.
#include <cstring>

#include "correlation/residuals/triples.h"
#include "correlation/residuals/triples_elements.h"
#include "correlation/tensor/frame.h"

namespace kelvane {

using tensor::gemm;
using namespace triples_elements;

namespace {

// Doubles of the sizes of one sweep.
struct Dims {
  int32_t No, Nv, K, Nv2;
  int64_t n1, n2, n3, nt, nvo, no, nL;
  Dims(int32_t No_, int32_t Nv_)
      : No(No_), Nv(Nv_), K(Nv_ + No_), Nv2(Nv_ * Nv_), n1(Nv_), n2(n1 * n1), n3(n2 * n1),
        nt(n2 * No_), nvo(n1 * No_), no(nvo * No_), nL(n3 + nt) {}
};

// The small factors of one triple and their derivatives: B12 = [B1 | B2]
// (K x 2 Nv), B1', B2' (K x Nv), A3, A3' (Nv x K, A3' right after A3), first
// index fastest.
struct Factors {
  double *B12, *B1p, *B2p, *A3, *A3p;
};

// V(a,b,c) into Vp(a,c,b).
void swap_last_two(const double* V, double* Vp, int64_t n1) {
  const int64_t n2 = n1 * n1;
  for (int64_t c = 0; c < n1; ++c)
    for (int64_t b = 0; b < n1; ++b) std::memcpy(Vp + n1 * c + n2 * b, V + n1 * b + n2 * c, 8 * n1);
}

// Which two indices of an ordered triple are equal.  With i = j, Y(a,b,c) =
// Y(b,a,c): Y is the half H of its twelve terms that the products L_i [B1 |
// B2] and Rb_k B2' give, plus H(b,a,c).  With j = k, Y(a,b,c) = Y(a,c,b):
// the half L_i B1 + Rb_j B1' + A3 L_j^T, plus H(a,c,b).  Each takes half the
// products (and half the adjoints).
enum class Equal { kNone, kIJ, kJK };

// X(a,b,c) := X(a,b,c) + X(b,a,c), every slab B := B + B^T.
void add_swapped_first_two(double* X, int64_t n1) {
  const int64_t n2 = n1 * n1;
  for (int64_t c = 0; c < n1; ++c) {
    double* B = X + n2 * c;
    for (int64_t b = 0; b < n1; ++b) {
      B[b + n1 * b] += B[b + n1 * b];
      for (int64_t a = b + 1; a < n1; ++a) {
        const double x = B[a + n1 * b] + B[b + n1 * a];
        B[a + n1 * b] = x;
        B[b + n1 * a] = x;
      }
    }
  }
}

// X(a,b,c) := X(a,b,c) + X(a,c,b), rows along a.
void add_swapped_last_two(double* X, int64_t n1) {
  const int64_t n2 = n1 * n1;
  for (int64_t c = 0; c < n1; ++c)
    for (int64_t b = 0; b <= c; ++b) {
      double* x = X + n1 * b + n2 * c;
      double* y = X + n1 * c + n2 * b;
      for (int64_t a = 0; a < n1; ++a) {
        const double v = x[a] + y[a];
        x[a] = v;
        y[a] = v;
      }
    }
}

// Y(a,b,c) += Yp(a,c,b).
void add_last_two_of(double* Y, const double* Yp, int64_t n1) {
  const int64_t n2 = n1 * n1;
  for (int64_t c = 0; c < n1; ++c)
    for (int64_t b = 0; b < n1; ++b) {
      double* y = Y + n1 * b + n2 * c;
      const double* p = Yp + n1 * c + n2 * b;
      for (int64_t a = 0; a < n1; ++a) y[a] += p[a];
    }
}

// Y of the triple (i, j, k) into Ycat = [Y | Yp] (Yp folded into Y).
// Ti, Oi, Tj, Oj, Tk, Ok: the T and Rvooo slices of the three indices.
void build_y(double* Ycat, const Factors& f, const double* Li, const double* Lj,
             const double* Rbj, const double* Rbk, const double* Ti, const double* Oi,
             const double* Tj, const double* Oj, const double* Tk, const double* Ok, int32_t j,
             int32_t i, int32_t k, Equal eq, const Dims& z) {
  const int64_t n1 = z.n1, n2 = z.n2, n3 = z.n3, nvo = z.nvo, K = z.K;
  // B1[d,c] = T(c,d,k,j), B1[Nv+l,c] = -Rvooo(c,l,k,j); B2[d,b] = T(b,d,j,k),
  // B2[Nv+l,b] = -Rvooo(b,l,j,k); B1' and B2' likewise from the slice of i.
  auto fill_b = [&](double* B, const double* T, const double* O, int32_t blk) {
    const double* t = T + n2 * blk;
    const double* o = O + nvo * blk;
    for (int64_t c = 0; c < n1; ++c) {
      double* col = B + K * c;
      for (int64_t d = 0; d < n1; ++d) col[d] = t[c + n1 * d];
      for (int64_t l = 0; l < z.No; ++l) col[n1 + l] = -o[c + n1 * l];
    }
  };
  fill_b(f.B12, Tj, Oj, k);
  fill_b(f.B12 + K * n1, Tk, Ok, j);
  fill_b(f.B1p, Ti, Oi, k);
  fill_b(f.B2p, Ti, Oi, j);
  // A3 = [T(.,.,i,k) | -Rvooo(.,.,i,k)], A3' = [T(.,.,i,j) | -Rvooo(.,.,i,j)].
  auto fill_a = [&](double* A, const double* T, const double* O) {
    std::memcpy(A, T + n2 * i, 8 * n2);
    const double* o = O + nvo * i;
    for (int64_t e = 0; e < nvo; ++e) A[n2 + e] = -o[e];
  };
  fill_a(f.A3, Tk, Ok);
  fill_a(f.A3p, Tj, Oj);
  double* Y = Ycat;
  double* Yp = Ycat + n3;
  if (eq == Equal::kJK) {
    gemm(Li, f.B12, Y, z.Nv2, z.K, z.Nv, 1, 1, 1, 1.0, 0.0);
    gemm(Rbj, f.B1p, Y, z.Nv2, z.K, z.Nv, 1, 1, 1, 1.0);
    gemm(f.A3, Lj, Y, z.Nv, z.K, z.Nv2, 1, -1, 1, 1.0);
    add_swapped_last_two(Y, n1);
    return;
  }
  gemm(Li, f.B12, Ycat, z.Nv2, z.K, 2 * z.Nv, 1, 1, 1, 1.0, 0.0);
  if (eq == Equal::kNone) gemm(Rbj, f.B1p, Y, z.Nv2, z.K, z.Nv, 1, 1, 1, 1.0);
  gemm(Rbk, f.B2p, Yp, z.Nv2, z.K, z.Nv, 1, 1, 1, 1.0);
  // [A3 | A3'] [L_j | Rb_k]^T: A3' follows A3 and Rb_k follows L_j in
  // memory, so the two terms are one product of depth 2K.
  if (eq == Equal::kNone) gemm(f.A3, Lj, Y, z.Nv, 2 * z.K, z.Nv2, 1, -1, 1, 1.0);
  add_last_two_of(Y, Yp, n1);
  if (eq == Equal::kIJ) add_swapped_first_two(Y, n1);
}

// The derivative accumulators the gradient of one triple adds to: dLi, dLj
// (the layout of L), dRbj, dRbk (the layout of Rb: the Rvvvo part, then the
// T part), dTi (a T slice), dOi, dOj, dOk (Rvooo slices).
struct Targets {
  double *dLi, *dLj, *dRbj, *dRbk, *dTi, *dOi, *dOj, *dOk;
};

// The adjoints of build_y's products applied to V = dE/dY in the first half
// of Vcat (the second half is scratch, with three different indices already
// V with its last two indices swapped; V is overwritten); df receives the
// derivatives of the small factors, which are then added to the slices they
// came from.
void gradient_y(double* Vcat, const Factors& f, const Factors& df, const double* Li,
                const double* Lj, const double* Rbj, const double* Rbk, const Targets& g,
                int32_t j, int32_t i, int32_t k, Equal eq, const Dims& z) {
  const int64_t n1 = z.n1, n2 = z.n2, n3 = z.n3, nvo = z.nvo, K = z.K;
  double* V = Vcat;
  double* Vp = Vcat + n3;
  // The derivative with respect to the half that was formed.
  if (eq == Equal::kIJ) add_swapped_first_two(V, n1);
  if (eq == Equal::kJK) add_swapped_last_two(V, n1);
  if (eq == Equal::kIJ) swap_last_two(V, Vp, n1);
  // The small factors back into their slices (the adjoint of build_y's
  // gathers): T parts added, Rvooo parts subtracted.
  auto spread_b = [&](const double* dB, double* dT, double* dO, int32_t blk) {
    double* t = dT + n2 * blk;
    double* o = dO + nvo * blk;
    for (int64_t c = 0; c < n1; ++c) {
      const double* col = dB + K * c;
      for (int64_t d = 0; d < n1; ++d) t[c + n1 * d] += col[d];
      for (int64_t l = 0; l < z.No; ++l) o[c + n1 * l] -= col[n1 + l];
    }
  };
  auto spread_a = [&](const double* dA, double* dT, double* dO) {
    double* t = dT + n2 * i;
    double* o = dO + nvo * i;
    for (int64_t e = 0; e < n2; ++e) t[e] += dA[e];
    for (int64_t e = 0; e < nvo; ++e) o[e] -= dA[n2 + e];
  };
  if (eq == Equal::kJK) {
    gemm(V, f.B12, g.dLi, z.Nv2, z.Nv, z.K, 1, -1, 1, 1.0);
    gemm(Li, V, df.B12, z.K, z.Nv2, z.Nv, -1, 1, 1, 1.0, 0.0);
    gemm(V, f.B1p, g.dRbj, z.Nv2, z.Nv, z.K, 1, -1, 1, 1.0);
    gemm(Rbj, V, df.B1p, z.K, z.Nv2, z.Nv, -1, 1, 1, 1.0, 0.0);
    gemm(V, Lj, df.A3, z.Nv, z.Nv2, z.K, 1, 1, 1, 1.0, 0.0);
    gemm(V, f.A3, g.dLj, z.Nv2, z.Nv, z.K, -1, 1, 1, 1.0);
    spread_b(df.B12, g.dRbj + n3, g.dOj, k);
    spread_b(df.B1p, g.dTi, g.dOi, k);
    spread_a(df.A3, g.dRbk + n3, g.dOk);
    return;
  }
  gemm(Vcat, f.B12, g.dLi, z.Nv2, 2 * z.Nv, z.K, 1, -1, 1, 1.0);
  gemm(Li, Vcat, df.B12, z.K, z.Nv2, 2 * z.Nv, -1, 1, 1, 1.0, 0.0);
  gemm(Vp, f.B2p, g.dRbk, z.Nv2, z.Nv, z.K, 1, -1, 1, 1.0);
  gemm(Rbk, Vp, df.B2p, z.K, z.Nv2, z.Nv, -1, 1, 1, 1.0, 0.0);
  spread_b(df.B12, g.dRbj + n3, g.dOj, k);
  spread_b(df.B12 + K * n1, g.dRbk + n3, g.dOk, j);
  spread_b(df.B2p, g.dTi, g.dOi, j);
  if (eq == Equal::kIJ) return;
  gemm(V, f.B1p, g.dRbj, z.Nv2, z.Nv, z.K, 1, -1, 1, 1.0);
  gemm(Rbj, V, df.B1p, z.K, z.Nv2, z.Nv, -1, 1, 1, 1.0, 0.0);
  // [dA3 | dA3'] = V [L_j | Rb_k] (side by side in memory), dL_j += V^T A3
  // and dRb_k += V^T A3' (dRb_k wherever the sweep keeps it; every element
  // the sum it has in one product over both).
  gemm(V, Lj, df.A3, z.Nv, z.Nv2, 2 * z.K, 1, 1, 1, 1.0, 0.0);
  gemm(V, f.A3, g.dLj, z.Nv2, z.Nv, z.K, -1, 1, 1, 1.0);
  gemm(V, f.A3p, g.dRbk, z.Nv2, z.Nv, z.K, -1, 1, 1, 1.0);
  spread_b(df.B1p, g.dTi, g.dOi, k);
  spread_a(df.A3, g.dRbk + n3, g.dOk);
  spread_a(df.A3p, g.dRbj + n3, g.dOj);
}

// The singles and (vv|oo) blocks of one triple: t_i, t_j, t_k and S_jk(b,c)
// = Rvvoo(b,c,j,k), S_ik(a,c) = Rvvoo(a,c,i,k), S_ij(a,b) = Rvvoo(a,b,i,j)
// (S_jk and S_ik in the slice of k, S_ij in that of j).
struct SinglesBlocks {
  const double *ti, *tj, *tk, *Sjk, *Sik, *Sij;
  SinglesBlocks(const double* Sj, const double* Sk, const double* t, int32_t j, int32_t i,
                int32_t k, const Dims& z)
      : ti(t + z.n1 * i), tj(t + z.n1 * j), tk(t + z.n1 * k), Sjk(Sk + z.n2 * j),
        Sik(Sk + z.n2 * i), Sij(Sj + z.n2 * i) {}
};

// The derivatives through U: Y1 += dE/dt (whole; halved by the driver),
// dSj, dSk the Rvvoo slices' derivatives.
void gradient_u(const double* VU, const double* Sj, const double* Sk, const double* t,
                double* dSj, double* dSk, double* Y1, int32_t j, int32_t i, int32_t k,
                const Dims& z) {
  const int64_t n1 = z.n1, n2 = z.n2;
  const SinglesBlocks q(Sj, Sk, t, j, i, k, z);
  const double *ti = q.ti, *tj = q.tj, *tk = q.tk, *Sjk = q.Sjk, *Sik = q.Sik, *Sij = q.Sij;
  double* dSjk = dSk + n2 * j;
  double* dSik = dSk + n2 * i;
  double* dSij = dSj + n2 * i;
  tensor::Scratch scratch({n1});
  double* yi = scratch.take(n1);
  vec_fill(yi, 0.0, n1);
  for (int64_t c = 0; c < n1; ++c)
    for (int64_t b = 0; b < n1; ++b) {
      const double* v = VU + n1 * b + n2 * c;
      vec_axpy(yi, v, Sjk[b + n1 * c], n1);
      Y1[b + n1 * j] += vec_dot(v, Sik + n1 * c, n1);
      Y1[c + n1 * k] += vec_dot(v, Sij + n1 * b, n1);
      dSjk[b + n1 * c] += vec_dot(v, ti, n1);
      vec_axpy(dSik + n1 * c, v, tj[b], n1);
      vec_axpy(dSij + n1 * b, v, tk[c], n1);
    }
  vec_axpy(Y1 + n1 * i, yi, 1.0, n1);
}

// One row (b, c fixed) of the energy loop over a.  y: Y, w1: Y - Y_bac, y13:
// Y_cba, y23: Y_acb, s: A; with singles the same of U.  Per-element
// accumulators, so that the loop vectorises.
template <bool kSingles>
[[gnu::always_inline]] inline void ordered_row(
    int64_t n, double eijk, double eb, double ec, double w, const double* __restrict ev,
    const double* __restrict y, const double* __restrict w1, const double* __restrict y13,
    const double* __restrict y23, const double* __restrict s, const double* __restrict u,
    const double* __restrict z1, const double* __restrict u13, const double* __restrict u23,
    const double* __restrict sz, double* __restrict v, double* __restrict vu,
    double* __restrict eq, double* __restrict ep, double* __restrict es, double* __restrict er,
    double* __restrict dva, double* __restrict xb, double* __restrict dvc) {
  const double w3 = w / 3.0, w2 = 2.0 * w, w4 = 4.0 * w;
  for (int64_t a = 0; a < n; ++a) {
    const double id = 1.0 / (eijk - ev[a] - eb - ec);
    const double p1 = w1[a], p2 = y[a] - y13[a], p3 = y[a] - y23[a], sa = s[a];
    const double q = w * (p1 * p1 + p2 * p2 + p3 * p3) * id, p = w3 * sa * sa * id;
    eq[a] += q;
    ep[a] += p;
    const double g = (p1 + p2) + (p3 + sa);
    if constexpr (kSingles) {
      const double r1 = z1[a], r2 = u[a] - u13[a], r3 = u[a] - u23[a], ra = sz[a];
      const double r = w * (p1 * r1 + p2 * r2 + p3 * r3) * id, t = w3 * sa * ra * id;
      es[a] += r;
      er[a] += t;
      const double x = (q + p + (r + t)) * id;
      dva[a] += x;
      xb[a] += x;
      dvc[a] += x;
      v[a] = w2 * (2.0 * g + ((r1 + r2) + (r3 + ra))) * id;
      vu[a] = w2 * g * id;
    } else {
      const double x = (q + p) * id;
      dva[a] += x;
      xb[a] += x;
      dvc[a] += x;
      v[a] = w4 * g * id;
    }
  }
}

// The energy of one ordered triple: acc[0..3] += E_q (the squared pair
// differences), E_p (A^2/3), E_s and E_r (their singles counterparts); V
// (and VU) := the derivatives with respect to Y (and U); the orbital-energy
// derivatives added to d_o and d_v.  Y13, A, W1 (and their U counterparts)
// are scratch of Nv^3 each.
template <bool kSingles>
[[gnu::always_inline]] inline void ordered_energy_body(
    const double* Y, const double* U, double* W1, double* A, double* Y13, double* Wz, double* Az,
    double* U13, double* V, double* VU, const double* eo, const double* ev, double* d_o,
    double* d_v, double* acc, double* row, double* dvb, int32_t j, int32_t i, int32_t k,
    double w, int32_t Nv, int32_t form) {
  const int64_t n1 = Nv, n2 = n1 * n1;
  antisymmetrized_copy(Y, W1, Nv, form);
  cyclic_sum_one_pass(W1, A, Nv, form);
  swap_outer_copy(Y, Y13, Nv, form);
  if constexpr (kSingles) {
    antisymmetrized_copy(U, Wz, Nv, form);
    cyclic_sum_one_pass(Wz, Az, Nv, form);
    swap_outer_copy(U, U13, Nv, form);
  }
  const TripleRows r(row, n1);
  double *eq = r.eq, *ep = r.ep, *es = r.es, *er = r.er, *dva = r.dva, *dvc = r.dvc;
  vec_fill(dvb, 0.0, n2);
  const double eijk = eo[i] + eo[j] + eo[k];
  double x_total = 0.0;
  for (int64_t c = 0; c < n1; ++c) {
    vec_fill(dvc, 0.0, n1);
    for (int64_t b = 0; b < n1; ++b) {
      const int64_t o = n1 * b + n2 * c, o23 = n1 * c + n2 * b;
      ordered_row<kSingles>(n1, eijk, ev[b], ev[c], w, ev, Y + o, W1 + o, Y13 + o, Y + o23, A + o,
                            kSingles ? U + o : nullptr, kSingles ? Wz + o : nullptr,
                            kSingles ? U13 + o : nullptr, kSingles ? U + o23 : nullptr,
                            kSingles ? Az + o : nullptr, V + o, kSingles ? VU + o : nullptr, eq,
                            ep, es, er, dva, dvb + n1 * b, dvc);
    }
    const double xc = sum_of(dvc, n1);
    d_v[c] += xc;
    x_total += xc;
  }
  finish_triple_sums(r, dvb, x_total, j, i, k, n1, kSingles, d_o, d_v, acc);
}

#define ORDERED_ENERGY_ARGS                                                                    \
  const double *Y, const double *U, double *W1, double *A, double *Y13, double *Wz, double *Az, \
      double *U13, double *V, double *VU, const double *eo, const double *ev, double *d_o,    \
      double *d_v, double *acc, double *row, double *dvb, int32_t j, int32_t i, int32_t k,     \
      double w, int32_t Nv

// The energy loops compiled for AVX-512, AVX2 and the baseline: the same
// operations on every element, so the same values.
template <bool kSingles>
[[gnu::target("avx512f")]] void ordered_energy_avx512(ORDERED_ENERGY_ARGS) {
  ordered_energy_body<kSingles>(Y, U, W1, A, Y13, Wz, Az, U13, V, VU, eo, ev, d_o, d_v, acc, row,
                                dvb, j, i, k, w, Nv, 2);
}

template <bool kSingles>
[[gnu::target("avx2")]] void ordered_energy_avx2(ORDERED_ENERGY_ARGS) {
  ordered_energy_body<kSingles>(Y, U, W1, A, Y13, Wz, Az, U13, V, VU, eo, ev, d_o, d_v, acc, row,
                                dvb, j, i, k, w, Nv, 1);
}

template <bool kSingles>
void ordered_energy_plain(ORDERED_ENERGY_ARGS) {
  ordered_energy_body<kSingles>(Y, U, W1, A, Y13, Wz, Az, U13, V, VU, eo, ev, d_o, d_v, acc, row,
                                dvb, j, i, k, w, Nv, 0);
}

template <bool kSingles>
void ordered_energy(ORDERED_ENERGY_ARGS) {
  switch (element_form()) {
    case 2:
      ordered_energy_avx512<kSingles>(Y, U, W1, A, Y13, Wz, Az, U13, V, VU, eo, ev, d_o, d_v, acc,
                                      row, dvb, j, i, k, w, Nv);
      break;
    case 1:
      ordered_energy_avx2<kSingles>(Y, U, W1, A, Y13, Wz, Az, U13, V, VU, eo, ev, d_o, d_v, acc,
                                    row, dvb, j, i, k, w, Nv);
      break;
    default:
      ordered_energy_plain<kSingles>(Y, U, W1, A, Y13, Wz, Az, U13, V, VU, eo, ev, d_o, d_v, acc,
                                     row, dvb, j, i, k, w, Nv);
  }
}

// ------------------------------------------------ the permutation form
// The energy of a triple needs only the products of Y with its
// permutations: with S0 = sum Y^2/D, S1 = sum Y (Y_bac + Y_cba + Y_acb)/D
// and S2 = sum Y Y_bca/D (= sum Y Y_cab/D; the sums run over every (a,b,c)
// and D is symmetric), the squared pair differences give w (6 S0 - 2 S1)
// and A^2/3 gives 2 w (S0 - S1 + 2 S2).  With the linear map
//
//   G(X) = 8X - 4 (X_bac + X_cba + X_acb) + 2 (X_bca + X_cab)
//
// this is E_D = w sum Y G(Y)/D, and likewise E_T1 = w sum Y G(U)/D; so
// V = dE/dY = w (2 G(Y) + G(U))/D and VU = dE/dU = w G(Y)/D.  U being three
// outer products of the singles with the (vv|oo) blocks, Z = G(U) is formed
// row by row from six matrices and three singles vectors.  The pointwise
// terms differ from those of the squared differences, but by terms that
// cancel against every symmetric weight, so the orbital-energy derivatives
// (weights 1/D^2) are those of the same energy.  One swapped copy X(a,b,c)
// = Y(c,b,a) puts Y_cba and Y_bca in rows along a; Y_bac and Y_cab come from
// transposed slabs of Y and X.

// The matrices of Z's rows of one triple (Nv x Nv, first index fastest) and
// the singles: row (b,c) of Z = t_i[b] Jc(.,c) + t_j[b] Kc(.,c) + t_k[b]
// Lc(.,c) + t_i[c] Jb(.,b) + t_j[c] Kb(.,b) + t_k[c] Lb(.,b) + t_i alpha(b,c)
// + t_j beta(b,c) + t_k gamma(b,c), the last three with the scalars of the
// blocks S_jk, S_ik, S_ij at (b,c) and (c,b).
struct ZRows {
  const double *Jc, *Kc, *Lc, *Jb, *Kb, *Lb, *Sjk, *Sik, *Sij, *ti, *tj, *tk;
};

// Fills the six matrices (6 Nv^2 doubles from m) of the triple's Z rows.
ZRows z_rows(double* m, const SinglesBlocks& q, int64_t n1) {
  const int64_t n2 = n1 * n1;
  double *Jc = m, *Kc = m + n2, *Lc = m + 2 * n2, *Jb = m + 3 * n2, *Kb = m + 4 * n2,
         *Lb = m + 5 * n2;
  for (int64_t x = 0; x < n1; ++x)
    for (int64_t a = 0; a < n1; ++a) {
      const int64_t e = a + n1 * x, et = x + n1 * a;
      Jc[e] = -4.0 * q.Sjk[e] + 2.0 * q.Sjk[et];
      Kc[e] = 8.0 * q.Sik[e] - 4.0 * q.Sik[et];
      Lc[e] = -4.0 * q.Sij[e] + 2.0 * q.Sij[et];
      Jb[e] = 2.0 * q.Sjk[e] - 4.0 * q.Sjk[et];
      Kb[e] = -4.0 * q.Sik[e] + 2.0 * q.Sik[et];
      Lb[e] = 8.0 * q.Sij[e] - 4.0 * q.Sij[et];
    }
  return {Jc, Kc, Lc, Jb, Kb, Lb, q.Sjk, q.Sik, q.Sij, q.ti, q.tj, q.tk};
}

// Every n x n block of `count` transposed into out (add: added), in the
// form of the element passes (the same values in every form).
void blocks_transposed(const double* in, double* out, int32_t n, int64_t count, bool add) {
  const int64_t nn = int64_t{n} * n;
  const int32_t form = element_form();
  for (int64_t l = 0; l < count; ++l) transpose_strided(in + l * nn, out + l * nn, n, n, add, form);
}

// The rows of one (b, c) that the permutation pass reads: y = Y, yt = Y_bac,
// x = Y_cba, y23 = Y_acb, x23 = Y_bca, xt = Y_cab.
struct PermRows {
  const double *y, *yt, *x, *y23, *x23, *xt;
};

// One row (b, c fixed) over a: ed[a] += w Y G(Y)/D and, with singles, et[a]
// += w Y Z/D; with derivatives V (and VU) := dE/dY (and dE/dU) and x = (the
// element's energy)/D added to dva[a], xb[a] and dvc[a]; kSwapped: V also
// into vp, the row (c, b) of V with its last two indices swapped.
template <bool kSingles, bool kDerivatives, bool kSwapped = false>
[[gnu::always_inline]] inline void perm_row(int64_t n, double eijk, double w,
                                            const double* __restrict ev, const PermRows& r,
                                            const ZRows& zr, int64_t b, int64_t c,
                                            double* __restrict ed, double* __restrict et,
                                            double* __restrict v, double* __restrict vp,
                                            double* __restrict vu, double* __restrict dva,
                                            double* __restrict xb, double* __restrict dvc) {
  const double* __restrict y = r.y;
  const double* __restrict yt = r.yt;
  const double* __restrict x = r.x;
  const double* __restrict y23 = r.y23;
  const double* __restrict x23 = r.x23;
  const double* __restrict xt = r.xt;
  const double ebc = ev[b] + ev[c];
  const int64_t ob = n * b, oc = n * c;
  double tb_i = 0, tb_j = 0, tb_k = 0, tc_i = 0, tc_j = 0, tc_k = 0, al = 0, be = 0, ga = 0;
  if constexpr (kSingles) {
    tb_i = zr.ti[b], tb_j = zr.tj[b], tb_k = zr.tk[b];
    tc_i = zr.ti[c], tc_j = zr.tj[c], tc_k = zr.tk[c];
    al = 8.0 * zr.Sjk[b + oc] - 4.0 * zr.Sjk[c + ob];
    be = -4.0 * zr.Sik[b + oc] + 2.0 * zr.Sik[c + ob];
    ga = -4.0 * zr.Sij[c + ob] + 2.0 * zr.Sij[b + oc];
  }
  for (int64_t a = 0; a < n; ++a) {
    const double id = 1.0 / (eijk - ev[a] - ebc);
    const double ya = y[a];
    const double g = (8.0 * ya - 4.0 * ((yt[a] + x[a]) + y23[a])) + 2.0 * (x23[a] + xt[a]);
    const double q = w * ya * g * id;
    ed[a] += q;
    double z = 0.0, e = q;
    if constexpr (kSingles) {
      z = ((tb_i * zr.Jc[a + oc] + tb_j * zr.Kc[a + oc]) + tb_k * zr.Lc[a + oc]) +
          ((tc_i * zr.Jb[a + ob] + tc_j * zr.Kb[a + ob]) + tc_k * zr.Lb[a + ob]) +
          ((zr.ti[a] * al + zr.tj[a] * be) + zr.tk[a] * ga);
      const double s = w * ya * z * id;
      et[a] += s;
      e = q + s;
    }
    if constexpr (kDerivatives) {
      const double xe = e * id;
      dva[a] += xe;
      xb[a] += xe;
      dvc[a] += xe;
      const double va = w * (2.0 * g + z) * id;
      v[a] = va;
      if constexpr (kSwapped) vp[a] = va;
      if constexpr (kSingles) vu[a] = w * g * id;
    }
  }
}

// The permutation pass of one ordered triple of weight w: acc[0] += E_D
// and, with singles, acc[2] += E_T1; with derivatives V (and VU) :=
// dE/dY (and dE/dU) and the orbital-energy derivatives added to d_o and
// d_v; Vp not null: V with its last two indices swapped there too, in the
// same pass (no copy of V afterwards).  X scratch of Nv^3, slabs of 2 Nv^2,
// row of 6 Nv, dvb of Nv^2 doubles.
template <bool kSingles, bool kDerivatives>
[[gnu::always_inline]] inline void perm_body(const double* Y, double* X, double* slabs,
                                             const ZRows& zr, double* V, double* Vp, double* VU,
                                             const double* eo, const double* ev, double* d_o,
                                             double* d_v, double* acc, double* row, double* dvb,
                                             int32_t j, int32_t i, int32_t k, double w, int32_t Nv,
                                             int32_t form) {
  const int64_t n1 = Nv, n2 = n1 * n1;
  swap_outer_copy(Y, X, Nv, form);
  const TripleRows r(row, n1);
  if constexpr (kDerivatives) vec_fill(dvb, 0.0, n2);
  double* yt = slabs;
  double* xt = slabs + n2;
  const double eijk = eo[i] + eo[j] + eo[k];
  double x_total = 0.0;
  for (int64_t c = 0; c < n1; ++c) {
    transpose_strided(Y + n2 * c, yt, Nv, n1, false, form);
    transpose_strided(X + n2 * c, xt, Nv, n1, false, form);
    if constexpr (kDerivatives) vec_fill(r.dvc, 0.0, n1);
    for (int64_t b = 0; b < n1; ++b) {
      const int64_t o = n1 * b + n2 * c, o23 = n1 * c + n2 * b;
      const PermRows p{Y + o, yt + n1 * b, X + o, Y + o23, X + o23, xt + n1 * b};
      double* vu = kSingles ? VU + o : nullptr;
      if (kDerivatives && Vp != nullptr)
        perm_row<kSingles, kDerivatives, true>(n1, eijk, w, ev, p, zr, b, c, r.eq, r.es, V + o,
                                               Vp + o23, vu, r.dva, dvb + n1 * b, r.dvc);
      else
        perm_row<kSingles, kDerivatives>(n1, eijk, w, ev, p, zr, b, c, r.eq, r.es, V + o, nullptr,
                                         vu, r.dva, dvb + n1 * b, r.dvc);
    }
    if constexpr (kDerivatives) {
      const double xc = sum_of(r.dvc, n1);
      d_v[c] += xc;
      x_total += xc;
    }
  }
  if constexpr (kDerivatives) {
    finish_triple_sums(r, dvb, x_total, j, i, k, n1, kSingles, d_o, d_v, acc);
  } else {
    acc[0] += sum_of(r.eq, n1);
    if constexpr (kSingles) acc[2] += sum_of(r.es, n1);
  }
}

#define PERM_ARGS                                                                               \
  const double *Y, double *X, double *slabs, const ZRows &zr, double *V, double *Vp,           \
      double *VU,                                                                              \
      const double *eo, const double *ev, double *d_o, double *d_v, double *acc, double *row,  \
      double *dvb, int32_t j, int32_t i, int32_t k, double w, int32_t Nv
#define PERM_PASS Y, X, slabs, zr, V, Vp, VU, eo, ev, d_o, d_v, acc, row, dvb, j, i, k, w, Nv

// Compiled for AVX-512, AVX2 and the baseline: the same operations on every
// element, so the same values.
template <bool kSingles, bool kDerivatives>
[[gnu::target("avx512f")]] void perm_avx512(PERM_ARGS) {
  perm_body<kSingles, kDerivatives>(PERM_PASS, 2);
}
template <bool kSingles, bool kDerivatives>
[[gnu::target("avx2")]] void perm_avx2(PERM_ARGS) {
  perm_body<kSingles, kDerivatives>(PERM_PASS, 1);
}
template <bool kSingles, bool kDerivatives>
void perm_plain(PERM_ARGS) {
  perm_body<kSingles, kDerivatives>(PERM_PASS, 0);
}

template <bool kSingles, bool kDerivatives>
void permutation_pass(PERM_ARGS) {
  switch (element_form()) {
    case 2: perm_avx512<kSingles, kDerivatives>(PERM_PASS); break;
    case 1: perm_avx2<kSingles, kDerivatives>(PERM_PASS); break;
    default: perm_plain<kSingles, kDerivatives>(PERM_PASS);
  }
}

#undef PERM_PASS
#undef PERM_ARGS

}  // namespace

void triples_elements::ordered_triple_energy(bool singles, ORDERED_ENERGY_ARGS) {
  if (singles)
    ordered_energy<true>(Y, U, W1, A, Y13, Wz, Az, U13, V, VU, eo, ev, d_o, d_v, acc, row, dvb, j,
                         i, k, w, Nv);
  else
    ordered_energy<false>(Y, nullptr, W1, A, Y13, nullptr, nullptr, nullptr, V, nullptr, eo, ev,
                          d_o, d_v, acc, row, dvb, j, i, k, w, Nv);
}

namespace {

#undef ORDERED_ENERGY_ARGS

// The record names of one sweep (Rvvoo null: no singles).
struct Names {
  const char *T, *Rvvvo, *Rvooo, *Rvvoo, *t, *G, *Pvvvo, *Pvooo, *Pvvoo;
};

// The slices of one occupied index: T, Rvooo (and Rvvoo) as read, L = [XT |
// Tt] and Rb = [R | T] where the role needs them.
struct Slices {
  double *L = nullptr, *Rb = nullptr, *T = nullptr, *O = nullptr, *S = nullptr;
};

// Reads (owner) and broadcasts the slices of m, and forms L and Rb; the T of
// Rb doubles as the slice's T.  `tmp` holds one Rvvvo slice when L is
// formed without Rb.
void load_slices(Slices& s, const Names& r, int32_t m, const Dims& z, double* tmp) {
  const int32_t root = tensor::owner(m);
  double* R = s.Rb != nullptr ? s.Rb : tmp;
  double* T = s.Rb != nullptr ? s.Rb + z.n3 : s.T;
  if (tensor::owns(m)) {
    tensor::read_slice(r.Rvvvo, R, z.n3, m);
    tensor::read_slice(r.T, T, z.nt, m);
    tensor::read_slice(r.Rvooo, s.O, z.no, m);
    if (s.S != nullptr) tensor::read_slice(r.Rvvoo, s.S, z.nt, m);
  }
  tensor::broadcast(R, z.n3, root);
  tensor::broadcast(T, z.nt, root);
  tensor::broadcast(s.O, z.no, root);
  if (s.S != nullptr) tensor::broadcast(s.S, z.nt, root);
  s.T = T;
  if (s.L != nullptr) {
    blocks_transposed(R, s.L, z.Nv, z.Nv, false);
    blocks_transposed(T, s.L + z.n3, z.Nv, z.No, false);
  }
}

// Sums an accumulator onto the owner of m, which adds it to slice m of the
// record (`count` doubles from double `first` of a slice of S doubles).
void add_to_owner(const char* name, double* acc, int64_t S, int32_t m, double* buf) {
  const int32_t root = tensor::owner(m);
  tensor::sum_onto(acc, S, root);
  if (!tensor::owns(m)) return;
  tensor::read_slice(name, buf, S, m);
  vec_axpy(buf, acc, 1.0, S);
  tensor::write_slice(name, buf, S, m);
}

}  // namespace

int64_t cc_triples_ordered_doubles(int32_t No, int32_t Nv, bool singles) {
  const Dims z(No, Nv);
  auto r8 = [](int64_t n) { return tensor::Scratch::rounded(n); };
  const int64_t small = r8(z.K * 2 * z.n1) + 2 * r8(z.K * z.n1) + r8(2 * z.n1 * z.K);
  // Roles: L_i, dL_i, dT_i, T_i, O_i, dO_i; [L_j | Rb_k], Rb_j, [dL_j |
  // dRb_k], dRb_j, O_j, dO_j (S_j, dS_j); O_k, dO_k (S_k, dS_k).
  const int64_t roles = 4 * r8(z.nL) + 2 * r8(2 * z.nL) + 2 * r8(z.nt) + 6 * r8(z.no) +
                        (singles ? 4 * r8(z.nt) : 0);
  // Ycat, Vcat, X, two slabs (VU).
  const int64_t triple = 5 * r8(z.n3) + r8(2 * z.n2) + (singles ? r8(z.n3) : 0);
  const int64_t rest = r8(z.n2) + r8(6 * z.n1) + 2 * r8(z.No) + 2 * r8(z.n1) + 2 * r8(z.nvo) +
                       r8(z.nL > z.no ? z.nL : z.no) + (singles ? r8(6 * z.n2) : 0);
  return 2 * small + roles + triple + rest;
}

void cc_triples_closed_ordered(const char* Rvvoo, const char* Rvvvo, const char* Rvooo,
                               const char* t_name, const char* T, const char* e_o,
                               const char* e_v, const char* Pvvoo, const char* Pvvvo,
                               const char* Pvooo, const char* Y1_name, const char* G,
                               const char* d_o_name, const char* d_v_name, double* E_D,
                               double* E_T1, int32_t No, int32_t Nv, int32_t pair_limit) {
  tensor::Timed timed("Evvvooo", "vvvvooo terms");
  const bool singles = Rvvoo != nullptr;
  // G null: the energies alone (no derivative is formed or written).
  const bool derivatives = G != nullptr;
  const Names r{T, Rvvvo, Rvooo, Rvvoo, t_name, G, Pvvvo, Pvooo, Pvvoo};
  const Dims z(No, Nv);
  const int64_t n1 = z.n1, n2 = z.n2, n3 = z.n3, nt = z.nt, no = z.no, nL = z.nL, nvo = z.nvo;
  tensor::Scratch s(cc_triples_ordered_doubles(No, Nv, singles));
  auto factors = [&] {
    Factors f;
    f.B12 = s.take(z.K * 2 * n1);
    f.B1p = s.take(z.K * n1);
    f.B2p = s.take(z.K * n1);
    f.A3 = s.take(2 * n1 * z.K);
    f.A3p = f.A3 + n1 * z.K;
    return f;
  };
  const Factors f = factors(), df = factors();
  Slices si, sj, sk;
  si.L = s.take(nL);
  double* dLi = s.take(nL);
  double* dTi = s.take(nt);
  si.T = s.take(nt);
  si.O = s.take(no);
  double* dOi = s.take(no);
  // L_j and Rb_k side by side, and so their derivatives, for the products
  // over both.
  sj.L = s.take(2 * nL);
  sk.Rb = sj.L + nL;
  sj.Rb = s.take(nL);
  double* dLj = s.take(2 * nL);
  double* dRbk = dLj + nL;
  double* dRbj = s.take(nL);
  sj.O = s.take(no);
  double* dOj = s.take(no);
  sj.S = singles ? s.take(nt) : nullptr;
  double* dSj = singles ? s.take(nt) : nullptr;
  sk.O = s.take(no);
  double* dOk = s.take(no);
  sk.S = singles ? s.take(nt) : nullptr;
  double* dSk = singles ? s.take(nt) : nullptr;
  double* Ycat = s.take(2 * n3);
  double* Vcat = s.take(2 * n3);
  double* X = s.take(n3);
  double* slabs = s.take(2 * n2);
  double* VU = singles ? s.take(n3) : nullptr;
  double* dvb = s.take(n2);
  double* row = s.take(6 * n1);
  double* eo = s.take(No);
  double* ev = s.take(n1);
  double* d_o = s.take(No);
  double* d_v = s.take(n1);
  double* t = s.take(nvo);
  double* Y1 = s.take(nvo);
  double* buf = s.take(nL > no ? nL : no);
  double* zm = singles ? s.take(6 * n2) : nullptr;

  tensor::read_broadcast(e_o, eo, No);
  tensor::read_broadcast(e_v, ev, n1);
  if (singles) tensor::read_broadcast(t_name, t, nvo);
  vec_fill(d_o, 0.0, No);
  vec_fill(d_v, 0.0, n1);
  vec_fill(Y1, 0.0, nvo);
  double acc[4] = {0.0, 0.0, 0.0, 0.0};  // E_q, E_p, E_s, E_r
  vec_fill(buf, 0.0, nL > no ? nL : no);
  for (int32_t m = 0; m < No && derivatives; ++m) {
    if (!tensor::owns(m)) continue;
    tensor::write_slice(G, buf, nt, m);
    if (singles) tensor::write_slice(Pvvoo, buf, nt, m);
    tensor::write_slice(Pvvvo, buf, n3, m);
    tensor::write_slice(Pvooo, buf, no, m);
  }

  Targets g{dLi, dLj, dRbj, dRbk, dTi, dOi, dOj, dOk};
  // With room, the derivatives of role k gather for every owned k through
  // the whole sweep ([dRvvvo | dT], dRvooo, dRvvoo per k) and reach the
  // records once at the end, in place of a read and a write of the k slices
  // of every output for every triple.
  auto r8 = [](int64_t n) { return tensor::Scratch::rounded(n); };
  const int64_t per_k = r8(nL) + r8(no) + (singles ? r8(nt) : 0);
  const int64_t nk_acc = per_k * tensor::local_count(No);
  const bool gather_k = derivatives && tensor::every_node_has_room(nk_acc > 0 ? nk_acc : 1);
  tensor::Scratch ks(gather_k ? nk_acc : 0);
  double* kacc = gather_k ? ks.take(nk_acc) : nullptr;
  if (gather_k) vec_fill(kacc, 0.0, nk_acc);
  auto k_slot = [&](int32_t k) { return kacc + per_k * (k / tensor::nodes()); };
  int32_t pairs = 0;
  auto pairs_left = [&] { return pair_limit < 0 || pairs < pair_limit; };
  for (int32_t i = 0; i < No && pairs_left(); ++i) {
    load_slices(si, r, i, z, Ycat);
    if (derivatives) {
      vec_fill(dLi, 0.0, nL);
      vec_fill(dTi, 0.0, nt);
      vec_fill(dOi, 0.0, no);
    }
    for (int32_t j = 0; j <= i && pairs_left(); ++j, ++pairs) {
      load_slices(sj, r, j, z, nullptr);
      if (derivatives) {
        vec_fill(dLj, 0.0, nL);
        vec_fill(dRbj, 0.0, nL);
        vec_fill(dOj, 0.0, no);
        if (singles) vec_fill(dSj, 0.0, nt);
      }
      for (int32_t k = 0; k <= j; ++k) {
        if (k == i || !tensor::owns(k)) continue;  // k == i: i = j = k
        const double w = i == j || j == k ? 0.5 : 1.0;
        tensor::read_slice(Rvvvo, sk.Rb, n3, k);
        tensor::read_slice(T, sk.Rb + n3, nt, k);
        // The Rvooo and Rvvoo slices of k where they lie (the Rvvvo and T
        // slices go into the panel beside L_j, for the product over both).
        const double* Ok = tensor::view_slice(Rvooo, sk.O, no, k);
        const double* Sk = singles ? tensor::view_slice(Rvvoo, sk.S, nt, k) : nullptr;
        if (gather_k) {
          g.dRbk = k_slot(k);
          g.dOk = g.dRbk + r8(nL);
          if (singles) dSk = g.dOk + r8(no);
        } else if (derivatives) {
          tensor::read_slice(Pvvvo, dRbk, n3, k);
          tensor::read_slice(G, dRbk + n3, nt, k);
          tensor::read_slice(Pvooo, dOk, no, k);
          if (singles) tensor::read_slice(Pvvoo, dSk, nt, k);
        }
        const double* Tk = sk.Rb + n3;
        const Equal eq = i == j ? Equal::kIJ : j == k ? Equal::kJK : Equal::kNone;
        build_y(Ycat, f, si.L, sj.L, sj.Rb, sk.Rb, si.T, si.O, sj.T, sj.O, Tk, Ok, j, i, k, eq, z);
        const ZRows zr = singles ? z_rows(zm, SinglesBlocks(sj.S, Sk, t, j, i, k, z), n1) : ZRows{};
        // Three different indices: the energy pass writes V's swapped copy
        // beside it (with two equal ones V is first folded, then swapped).
        double* Vp = eq == Equal::kNone ? Vcat + n3 : nullptr;
        if (!derivatives) {
          if (singles)
            permutation_pass<true, false>(Ycat, X, slabs, zr, nullptr, nullptr, nullptr, eo, ev,
                                          d_o, d_v,
                                          acc, row, dvb, j, i, k, w, Nv);
          else
            permutation_pass<false, false>(Ycat, X, slabs, zr, nullptr, nullptr, nullptr, eo, ev,
                                           d_o, d_v,
                                           acc, row, dvb, j, i, k, w, Nv);
          continue;
        }
        if (singles) {
          permutation_pass<true, true>(Ycat, X, slabs, zr, Vcat, Vp, VU, eo, ev, d_o, d_v, acc, row,
                                       dvb, j, i, k, w, Nv);
          gradient_u(VU, sj.S, Sk, t, dSj, dSk, Y1, j, i, k, z);
        } else {
          permutation_pass<false, true>(Ycat, X, slabs, zr, Vcat, Vp, nullptr, eo, ev, d_o, d_v, acc,
                                        row, dvb, j, i, k, w, Nv);
        }
        gradient_y(Vcat, f, df, si.L, sj.L, sj.Rb, sk.Rb, g, j, i, k, eq, z);
        if (gather_k) continue;
        tensor::write_slice(Pvvvo, dRbk, n3, k);
        tensor::write_slice(G, dRbk + n3, nt, k);
        tensor::write_slice(Pvooo, dOk, no, k);
        if (singles) tensor::write_slice(Pvvoo, dSk, nt, k);
      }
      if (!derivatives) continue;
      // Role j: the L derivatives folded into the Rb layout, then onto the
      // owner of j.
      blocks_transposed(dLj, dRbj, Nv, Nv, true);
      blocks_transposed(dLj + n3, dRbj + n3, Nv, No, true);
      add_to_owner(Pvvvo, dRbj, n3, j, buf);
      add_to_owner(G, dRbj + n3, nt, j, buf);
      add_to_owner(Pvooo, dOj, no, j, buf);
      if (singles) add_to_owner(Pvvoo, dSj, nt, j, buf);
    }
    if (!derivatives) continue;
    // Role i: dL_i = [dXT_i | dTt_i] into the record layouts.
    vec_fill(dRbj, 0.0, n3);
    blocks_transposed(dLi, dRbj, Nv, Nv, true);
    blocks_transposed(dLi + n3, dTi, Nv, No, true);
    add_to_owner(Pvvvo, dRbj, n3, i, buf);
    add_to_owner(G, dTi, nt, i, buf);
    add_to_owner(Pvooo, dOi, no, i, buf);
  }

  for (int32_t k = 0; k < No && gather_k; ++k) {
    if (!tensor::owns(k)) continue;
    const double* a = k_slot(k);
    auto add = [&](const char* name, const double* x, int64_t n) {
      tensor::read_slice(name, buf, n, k);
      vec_axpy(buf, x, 1.0, n);
      tensor::write_slice(name, buf, n, k);
    };
    add(Pvvvo, a, n3);
    add(G, a + n3, nt);
    add(Pvooo, a + r8(nL), no);
    if (singles) add(Pvvoo, a + r8(nL) + r8(no), nt);
  }
  // The amplitude derivatives into the contravariant form, block by block.
  for (int32_t m = 0; m < No && derivatives; ++m) {
    if (!tensor::owns(m)) continue;
    tensor::read_slice(G, buf, nt, m);
    for (int32_t l = 0; l < No; ++l) vec_add_transposed(buf + n2 * l, buf + n2 * l, 2.0 / 3.0, 1.0 / 3.0, Nv);
    tensor::write_slice(G, buf, nt, m);
  }
  tensor::sum_onto(acc, 4, 0);
  if (derivatives) {
    tensor::sum_onto(d_o, No, 0);
    tensor::sum_onto(d_v, n1, 0);
    if (singles) tensor::sum_onto(Y1, nvo, 0);
  }
  if (tensor::master()) {
    *E_D = acc[1] + acc[0];
    if (singles) *E_T1 = acc[3] + acc[2];
    if (derivatives) {
      if (singles) {
        vec_scale(Y1, 0.5, nvo);
        tensor::write_all(Y1_name, Y1, nvo);
      }
      tensor::write_all(d_o_name, d_o, No);
      tensor::write_all(d_v_name, d_v, n1);
    }
  }
}

}  // namespace kelvane
