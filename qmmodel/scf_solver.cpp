// Fock-type assembly, orbital-rotation algebra and the second-order SCF of
// the QM models.
#include "qmmodel/scf_solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/ortho.h"
#include "linalg/packed.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "qmmodel/eri_batch.h"
#include "qmmodel/eri_builds.h"
#include "qmmodel/folding.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

int64_t packed(int64_t n) { return n * (n + 1) / 2; }

// Perturbations whose conjugate-gradient steps share one Hessian-product
// assembly.
constexpr int32_t kResponseBatch = 32;

// Orbital blocks of the model.
struct Blocks {
  int32_t n = 0, d = 0, o = 0, v = 0;  // restricted: doubly, open, virtual
  int32_t occ[2] = {0, 0};             // unrestricted: occupied per spin
  bool restricted = true, spin = false;
  int64_t Y = 0;
  explicit Blocks(const QmScfModel& m) : n(m.n), restricted(m.restricted != 0) {
    if (restricted) {
      d = std::min(m.na, m.nb);
      o = std::abs(m.na - m.nb);
      v = n - d - o;
      spin = o > 0;
      Y = int64_t{d} * o + int64_t{d} * v + int64_t{o} * v;
    } else {
      occ[0] = m.na;
      occ[1] = m.nb;
      spin = true;
      Y = int64_t{m.na} * (n - m.na) + int64_t{m.nb} * (n - m.nb);
    }
  }
};

// The state of the last assembly and the scratch of the response assembly
// (one pool block).
struct Fock {
  const QmScfModel& m;
  Blocks b;
  int64_t pn = 0, nL = 0;
  double *P, *d, *Da, *Db, *dP, *F, *Fs, *G, *Gs, *T, *Pc[2], *D0[2];
  double *Veff, *Vs, *c, *cs, *h[2], *amp[2], *tm[2], *Vsp;
  double *F1, *F1s, *V1, *V1s, *c1, *c1s, *P1[2], *h1[2], *Vw;
  double *in2, *out2;  // two interleaved matrices (charge, spin) in and out
  double* block = nullptr;
  // The list classes with their kept dense blocks: set-1 region, set-2
  // region (mode > 0) and mixed list (mode < 0), one walk per build.
  QmEriCache pair1, pair2, mixed;

  explicit Fock(const QmScfModel& model) : m(model), b(model) {
    pn = packed(m.n);
    nL = m.mode < 0 ? int64_t{m.n} * m.L : 0;
    const int64_t wide = std::max(pn, nL);
    block = mem_take<double>(18 * pn + 20 * nL + 4 * wide + 1);
    double* p = block;
    auto take = [&p](int64_t k) {
      double* q = p;
      p += k;
      return q;
    };
    P = take(pn), d = take(pn), Da = take(pn), Db = take(pn), dP = take(pn), F = take(pn), Fs = take(pn);
    G = take(pn), Gs = take(pn), T = take(pn), Pc[0] = take(pn), Pc[1] = take(pn), D0[0] = take(pn),
    D0[1] = take(pn);
    F1 = take(pn), F1s = take(pn), P1[0] = take(pn), P1[1] = take(pn);
    Veff = take(nL), Vs = take(nL), c = take(nL), cs = take(nL), h[0] = take(nL), h[1] = take(nL);
    amp[0] = take(nL), amp[1] = take(nL), tm[0] = take(nL), tm[1] = take(nL), Vsp = take(nL);
    V1 = take(nL), V1s = take(nL), c1 = take(nL), c1s = take(nL), h1[0] = take(nL), h1[1] = take(nL);
    Vw = take(nL);
    in2 = take(2 * wide), out2 = take(2 * wide);
    if (m.pair != nullptr) {
      qm_make_eri_cache(&pair1, m.pair, m.offsets, m.natoms, 1, 4, 2 * kResponseBatch);
      if (m.mode > 0) qm_make_eri_cache(&pair2, m.pair + pair1.length, m.offsets, m.natoms, 2, 4, 2 * kResponseBatch);
    }
    if (m.mode < 0 && m.L > 0 && m.mixed != nullptr)
      qm_make_eri_cache(&mixed, m.mixed, m.offsets, m.natoms, 2, 1, 2 * kResponseBatch);
  }
  ~Fock() {
    qm_free_eri_cache(&mixed);
    qm_free_eri_cache(&pair2);
    qm_free_eri_cache(&pair1);
    mem_release(block);
  }
};

// The pair-list builds of one density D and one spin density Ds (null:
// none) in one walk: F += J(D) + x K(D), Fs += x K(Ds), x = -0.5 with
// exchange, else 0 (then Ds is not walked).
void pair_builds(Fock& f, double* F, double* Fs, const double* D, const double* Ds) {
  const double x = f.m.exchange != 0 ? -0.5 : 0.0;
  const int32_t B = Ds != nullptr && x != 0.0 ? 2 : 1;
  const double j[2] = {1.0, 0.0}, xs[2] = {x, x};
  const int64_t pn = f.pn;
  for (int64_t e = 0; e < pn; ++e) f.in2[e * B] = D[e];
  if (B == 2)
    for (int64_t e = 0; e < pn; ++e) f.in2[2 * e + 1] = Ds[e];
  vec_fill(f.out2, 0.0, B * pn);
  qm_add_coulomb_exchange_batch(f.out2, f.in2, j, xs, B, f.pair1);
  if (f.m.mode > 0) qm_add_coulomb_exchange_batch(f.out2, f.in2, j, xs, B, f.pair2);
  for (int64_t e = 0; e < pn; ++e) F[e] += f.out2[e * B];
  if (B == 2)
    for (int64_t e = 0; e < pn; ++e) Fs[e] += f.out2[2 * e + 1];
}

// The mixed list in one walk: forward (back = false) V += Coulomb(D) + x
// exchange(D), Vs += x exchange(Ds) into the couplings, or back F += 2
// Coulomb^T(D) + x exchange^T(D), Fs += x exchange^T(Ds) from couplings D,
// Ds into the set-1 matrices.
void mixed_builds(Fock& f, double* out, double* outs, const double* D, const double* Ds, bool back) {
  const double x = f.m.exchange != 0 ? -0.5 : 0.0;
  const int32_t B = Ds != nullptr && x != 0.0 ? 2 : 1;
  const double j[2] = {1.0, 0.0}, xs[2] = {x, x};
  const int64_t in = back ? f.nL : f.pn, size = back ? f.pn : f.nL;
  for (int64_t e = 0; e < in; ++e) f.in2[e * B] = D[e];
  if (B == 2)
    for (int64_t e = 0; e < in; ++e) f.in2[2 * e + 1] = Ds[e];
  vec_fill(f.out2, 0.0, B * size);
  if (back)
    qm_add_mixed_back_batch(f.out2, f.in2, j, xs, B, f.mixed);
  else
    qm_add_mixed_batch(f.out2, f.in2, j, xs, B, f.mixed);
  for (int64_t e = 0; e < size; ++e) out[e] += f.out2[e * B];
  if (B == 2)
    for (int64_t e = 0; e < size; ++e) outs[e] += f.out2[2 * e + 1];
}

// Densities of the orbitals: D_alpha, D_beta, P, d, dP.
void densities(Fock& f, const double* C) {
  const QmScfModel& m = f.m;
  const int32_t n = m.n;
  const int64_t pn = f.pn;
  if (f.b.restricted) {
    const int32_t d = f.b.d, o = f.b.o;
    vec_fill(f.P, 0.0, pn);
    vec_fill(f.d, 0.0, pn);
    if (d > 0) la_multiply_blocked(C, C, f.P, n, d, n, 1, -1, 0, 2.0, 0.0);
    if (o > 0) {
      const double* Co = C + int64_t{d} * n;
      la_multiply_blocked(Co, Co, f.d, n, o, n, 1, -1, 0, 1.0, 0.0);
      vec_axpy(f.P, f.d, 1.0, pn);
    }
    for (int64_t k = 0; k < pn; ++k) {
      f.Da[k] = 0.5 * f.P[k] + 0.5 * f.d[k];
      f.Db[k] = 0.5 * f.P[k] - 0.5 * f.d[k];
    }
  } else {
    const int64_t nn = int64_t{n} * n;
    vec_fill(f.Da, 0.0, pn);
    vec_fill(f.Db, 0.0, pn);
    if (m.na > 0) la_multiply_blocked(C, C, f.Da, n, m.na, n, 1, -1, 0, 1.0, 0.0);
    if (m.nb > 0) la_multiply_blocked(C + nn, C + nn, f.Db, n, m.nb, n, 1, -1, 0, 1.0, 0.0);
    for (int64_t k = 0; k < pn; ++k) {
      f.P[k] = f.Da[k] + f.Db[k];
      f.d[k] = f.Da[k] - f.Db[k];
    }
  }
  vec_copy(f.dP, f.P, pn);
  vec_add_to_diagonal(f.dP, m.w, -1.0, 0, n, 0);
}

// One folding call of spin s with density D and coupling V: Pc[s], h[s] and
// the amplitudes.
void fold(Fock& f, int32_t s, const double* D, const double* V) {
  const QmScfModel& m = f.m;
  if (m.normalised != 0)
    qm_fold_set2_normalised(f.Pc[s], f.h[s], f.amp[s], f.tm[s], D, V, m.shells, m.diag, m.shift, m.n, m.L);
  else
    qm_fold_set2(f.Pc[s], f.h[s], f.amp[s], D, V, m.diag, m.shift, m.n, m.L);
}

void fold_response(Fock& f, int32_t s, const double* D, const double* D1, const double* V, const double* V1) {
  const QmScfModel& m = f.m;
  if (m.normalised != 0)
    qm_fold_set2_normalised_response(f.P1[s], f.h1[s], f.amp[s], f.tm[s], D, D1, V, V1, m.shells, m.diag, m.shift,
                                     m.n, m.L);
  else
    qm_fold_set2_response(f.P1[s], f.h1[s], f.amp[s], D, D1, V, V1, m.diag, m.shift, m.n, m.L);
}

// Back builds of a coupling derivative into F (charge) and Fs (spin).
void couple_back(Fock& f, double* F, double* Fs, const double* c, const double* cs) {
  mixed_builds(f, F, Fs, c, f.b.spin ? cs : nullptr, true);
}

// The densities, F, Fs (and the couplings) of the orbitals; returns the
// electronic energy.
double assemble(Fock& f, const double* C) {
  const QmScfModel& m = f.m;
  const int32_t n = m.n, N = m.natoms;
  const int64_t pn = f.pn, nL = f.nL;
  const bool spin = f.b.spin, K = m.exchange != 0;
  densities(f, C);
  const double E1 = vec_trace_product(m.H, f.P, n, 0, 0);
  double EJ = 0.0, ES = 0.0, EG = 0.0, ET = 0.0, E2 = 0.0;
  vec_fill(f.F, 0.0, pn);
  vec_fill(f.Fs, 0.0, pn);
  vec_fill(f.T, 0.0, pn);
  if (m.mode < 0) {
    vec_fill(f.G, 0.0, pn);
    vec_fill(f.Gs, 0.0, pn);
    pair_builds(f, f.F, f.Fs, f.dP, spin ? f.d : nullptr);
    qm_add_onecentre_coulomb_set1(f.Fs, f.d, m.onecentre, m.offsets, N);
    qm_add_diagonal_coupling(f.G, f.P, m.R, n);
    if (K) {
      qm_add_elementwise_coupling(f.G, f.P, m.R, n, -0.5);
      if (spin) qm_add_elementwise_coupling(f.Gs, f.d, m.R, n, -0.5);
    }
    qm_add_three_body(f.T, f.dP, f.dP, m.three, m.offsets, N);
    EJ = 0.5 * vec_trace_product(f.F, f.dP, n, 0, 0);
    ES = 0.5 * vec_trace_product(f.Fs, f.d, n, 0, 0);
    EG = 0.5 * vec_trace_product(f.G, f.P, n, 0, 0) + 0.5 * vec_trace_product(f.Gs, f.d, n, 0, 0);
    vec_axpy(f.F, f.G, 1.0, pn);
    vec_axpy(f.Fs, f.Gs, 1.0, pn);
    ET = vec_trace_product(f.T, f.dP, n, 0, 0) / 6.0;
    vec_axpy(f.F, f.T, 0.5, pn);
    if (m.L > 0) {
      vec_copy(f.Veff, m.V0, nL);
      vec_fill(f.Vs, 0.0, nL);
      mixed_builds(f, f.Veff, f.Vs, f.dP, spin ? f.d : nullptr, false);
      if (spin) {
        for (int64_t k = 0; k < nL; ++k) f.Vsp[k] = f.Veff[k] + f.Vs[k];
        fold(f, 0, f.Da, f.Vsp);
        for (int64_t k = 0; k < nL; ++k) f.Vsp[k] = f.Veff[k] - f.Vs[k];
        fold(f, 1, f.Db, f.Vsp);
        for (int64_t k = 0; k < pn; ++k) {
          const double a = f.Pc[0][k], bb = f.Pc[1][k];
          f.Pc[0][k] = 0.5 * (a + bb);
          f.Pc[1][k] = 0.5 * (a - bb);
        }
        for (int64_t k = 0; k < nL; ++k) {
          f.c[k] = f.h[0][k] + f.h[1][k];
          f.cs[k] = f.h[0][k] - f.h[1][k];
        }
      } else {
        fold(f, 0, f.Da, f.Veff);
        vec_fill(f.Pc[1], 0.0, pn);
        for (int64_t k = 0; k < nL; ++k) f.c[k] = 2.0 * f.h[0][k];
        vec_fill(f.cs, 0.0, nL);
      }
      E2 = vec_trace_product(f.Pc[0], f.P, n, 0, 0) + vec_trace_product(f.Pc[1], f.d, n, 0, 0);
      vec_axpy(f.F, f.Pc[0], 1.0, pn);
      vec_axpy(f.Fs, f.Pc[1], 1.0, pn);
      couple_back(f, f.F, f.Fs, f.c, f.cs);
    }
  } else {
    pair_builds(f, f.F, f.Fs, f.dP, spin ? f.d : nullptr);
    qm_add_onecentre_coulomb(f.Fs, f.d, m.onecentre, m.offsets, N, m.mode);
    qm_add_three_body(f.T, f.dP, f.dP, m.three, m.offsets, N);
    EJ = 0.5 * vec_trace_product(f.F, f.dP, n, 0, 0);
    ES = 0.5 * vec_trace_product(f.Fs, f.d, n, 0, 0);
    ET = vec_trace_product(f.T, f.dP, n, 0, 0) / 6.0;
    vec_axpy(f.F, f.T, 0.5, pn);
  }
  vec_axpy(f.F, m.H, 1.0, pn);
  if (m.penalty > 0.0) {
    const double p = 0.5 * m.penalty;
    for (int64_t k = 0; k < pn; ++k) {
      const double a = f.Da[k] - f.D0[0][k], bb = f.Db[k] - f.D0[1][k];
      f.F[k] += p * a + p * bb;
      f.Fs[k] += p * a - p * bb;
    }
  }
  return ((((E1 + EJ) + ES) + EG) + ET) + E2;
}

// The terms of the response assembly that read no pair-pair or mixed list:
// the one-centre, coupling and three-body parts of F1, F1s.
void local_response_terms(Fock& f, double* F1, double* F1s, const double* dP1, const double* dd1) {
  const QmScfModel& m = f.m;
  const int32_t n = m.n, N = m.natoms;
  const bool spin = f.b.spin, K = m.exchange != 0;
  if (m.mode < 0) {
    qm_add_diagonal_coupling(F1, dP1, m.R, n);
    if (spin) qm_add_onecentre_coulomb_set1(F1s, dd1, m.onecentre, m.offsets, N);
    if (K) {
      qm_add_elementwise_coupling(F1, dP1, m.R, n, -0.5);
      if (spin) qm_add_elementwise_coupling(F1s, dd1, m.R, n, -0.5);
    }
  } else {
    qm_add_onecentre_coulomb(F1s, dd1, m.onecentre, m.offsets, N, m.mode);
  }
  qm_add_three_body(F1, dP1, f.dP, m.three, m.offsets, N);
}

// The folding response to the first-order couplings V1, V1s (and the
// first-order spin densities dDa1, dDb1) of `count` perturbations (stride
// pn or nL in every argument), each spin's in one batch: F1, F1s gain the
// change of the correction matrices, c1, c1s the change of the coupling
// derivatives. P1, h1: scratch of 2 count pn and 2 count nL, Vw of count nL.
void fold_response_terms(Fock& f, double* F1, double* F1s, double* c1, double* c1s, const double* V1,
                               const double* V1s, const double* dDa1, const double* dDb1, int32_t count,
                               double* P1, double* h1, double* Vw) {
  const QmScfModel& m = f.m;
  const int64_t pn = f.pn, nL = f.nL;
  auto fold = [&](int32_t s, const double* D, const double* D1, const double* V, const double* V1k) {
    double* P = P1 + s * count * pn;
    double* h = h1 + s * count * nL;
    if (m.normalised != 0)
      qm_fold_set2_normalised_response_batch(P, h, f.amp[s], f.tm[s], D, D1, V, V1k, m.shells, m.diag, m.shift, m.n,
                                             m.L, count);
    else
      qm_fold_set2_response_batch(P, h, f.amp[s], D, D1, V, V1k, m.diag, m.shift, m.n, m.L, count);
  };
  if (!f.b.spin) {
    fold(0, f.Da, dDa1, f.Veff, V1);
    vec_axpy(F1, P1, 1.0, count * pn);
    for (int64_t k = 0; k < count * nL; ++k) c1[k] = 2.0 * h1[k];
    vec_fill(c1s, 0.0, count * nL);
    return;
  }
  for (int32_t s = 0; s < 2; ++s) {
    const double sg = s == 0 ? 1.0 : -1.0;
    for (int64_t k = 0; k < nL; ++k) f.Vsp[k] = f.Veff[k] + sg * f.Vs[k];
    for (int64_t k = 0; k < count * nL; ++k) Vw[k] = V1[k] + sg * V1s[k];
    fold(s, s == 0 ? f.Da : f.Db, s == 0 ? dDa1 : dDb1, f.Vsp, Vw);
  }
  const double* Pa = P1;
  const double* Pb = P1 + count * pn;
  for (int64_t k = 0; k < count * pn; ++k) {
    F1[k] += 0.5 * (Pa[k] + Pb[k]);
    F1s[k] += 0.5 * (Pa[k] - Pb[k]);
  }
  const double* ha = h1;
  const double* hb = h1 + count * nL;
  for (int64_t k = 0; k < count * nL; ++k) {
    c1[k] = ha[k] + hb[k];
    c1s[k] = ha[k] - hb[k];
  }
}

// F1, F1s of the first-order densities (dP1, dd1, dDa1, dDb1).
void assemble_response(Fock& f, const double* dP1, const double* dd1, const double* dDa1, const double* dDb1,
                       bool penalty) {
  const QmScfModel& m = f.m;
  const int64_t pn = f.pn, nL = f.nL;
  const bool spin = f.b.spin;
  vec_fill(f.F1, 0.0, pn);
  vec_fill(f.F1s, 0.0, pn);
  pair_builds(f, f.F1, f.F1s, dP1, spin ? dd1 : nullptr);
  local_response_terms(f, f.F1, f.F1s, dP1, dd1);
  if (m.mode < 0 && m.L > 0) {
    vec_fill(f.V1, 0.0, nL);
    vec_fill(f.V1s, 0.0, nL);
    mixed_builds(f, f.V1, f.V1s, dP1, spin ? dd1 : nullptr, false);
    fold_response_terms(f, f.F1, f.F1s, f.c1, f.c1s, f.V1, f.V1s, dDa1, dDb1, 1, f.P1[0], f.h1[0], f.Vw);
    couple_back(f, f.F1, f.F1s, f.c1, f.c1s);
  }
  if (penalty && m.penalty > 0.0) {
    const double p = 0.5 * m.penalty;
    for (int64_t k = 0; k < pn; ++k) {
      f.F1[k] += p * (dDa1[k] + dDb1[k]);
      f.F1s[k] += p * (dDa1[k] - dDb1[k]);
    }
  }
}

// ------------------------------------------------------ rotation algebra

// Matrices in the orbital basis (dense n x n, element [p][q] = c_p M c_q),
// one set per spin (restricted: charge A0 = F, spin A1 = Fs).
struct Orbital {
  int32_t n;
  double *A0, *A1, *work, *part;
  double* block;
  explicit Orbital(int32_t size) : n(size) {
    const int64_t nn = int64_t{n} * n;
    block = mem_take<double>(4 * nn + 1);
    A0 = block, A1 = A0 + nn, work = A1 + nn, part = work + nn;
  }
  // The rows from r0 on and the columns before c1 of C M C^T (packed M),
  // at their places in out (n x n); the rest of out is not written.
  // The cheaper order: (C_r M) C_c^T when the rows are fewer than the
  // columns, else C_r (M C_c^T).
  void transform_block(double* out, const double* M, const double* C, int32_t r0, int32_t c1) const {
    const int32_t rows = n - r0;
    if (rows < 1 || c1 < 1) return;
    const double* Cr = C + int64_t{r0} * n;
    if (rows < c1) {
      la_multiply_blocked(Cr, M, work, rows, n, n, -1, 0, -1, 1.0, 0.0);
      la_multiply_blocked(work, C, part, rows, n, c1, -1, 1, -1, 1.0, 0.0);
    } else {
      la_multiply_blocked(M, C, work, n, n, c1, 0, 1, -1, 1.0, 0.0);
      la_multiply_blocked(Cr, work, part, rows, n, c1, -1, -1, -1, 1.0, 0.0);
    }
    for (int32_t p = 0; p < rows; ++p) vec_copy(out + int64_t{r0 + p} * n, part + int64_t{p} * c1, c1);
  }
  ~Orbital() { mem_release(block); }
  // out = C M C^T for packed M.
  void transform(double* out, const double* M, const double* C) const {
    if (n < 1) return;
    la_multiply_blocked(M, C, work, n, n, n, 0, 1, -1, 1.0, 0.0);
    la_multiply_blocked(C, work, out, n, n, n, -1, -1, -1, 1.0, 0.0);
  }
};

// Diagonalises M over the rows [first, first + count) of C (packed block of
// C M C^T), turning the rows to the eigenvectors and writing the energies.
void canonical_block(double* C, double* e, const double* Mo, int32_t first, int32_t count, int32_t n) {
  if (count < 1) return;
  double* A = mem_take<double>(packed(count));
  for (int32_t i = 0; i < count; ++i)
    for (int32_t j = 0; j <= i; ++j) A[packed(i) + j] = Mo[int64_t{first + i} * n + first + j];
  la_jacobi_eigen(A, C + int64_t{first} * n, e + first, count, n);
  mem_release(A);
}

// Block canonicalisation (C and e null: none, the orbitals as they are);
// leaves the orbital-basis matrices of the orbitals in o (restricted: F and
// Fs; unrestricted: F+Fs and F-Fs).
void orbital_matrices(double* C, double* e, const double* F, const double* Fs, const Blocks& b, Orbital& o,
                      bool canonical) {
  const int32_t n = b.n;
  const int64_t pn = packed(n), nn = int64_t{n} * n;
  if (b.restricted) {
    if (canonical) {
      o.transform(o.A0, F, C);
      canonical_block(C, e, o.A0, 0, b.d, n);
      canonical_block(C, e, o.A0, b.d, b.o, n);
      canonical_block(C, e, o.A0, b.d + b.o, b.v, n);
    }
    o.transform(o.A0, F, C);
    o.transform(o.A1, Fs, C);
    return;
  }
  double* M = mem_take<double>(pn);
  for (int32_t s = 0; s < 2; ++s) {
    const double sg = s == 0 ? 1.0 : -1.0;
    for (int64_t k = 0; k < pn; ++k) M[k] = F[k] + sg * Fs[k];
    double* Cs = C + s * nn;
    double* Ao = s == 0 ? o.A0 : o.A1;
    if (canonical) {
      double* es = e + int64_t{s} * n;
      o.transform(Ao, M, Cs);
      canonical_block(Cs, es, Ao, 0, b.occ[s], n);
      canonical_block(Cs, es, Ao, b.occ[s], n - b.occ[s], n);
    }
    o.transform(Ao, M, Cs);
  }
  mem_release(M);
}

void canonicalise(double* C, double* e, const double* F, const double* Fs, const Blocks& b, Orbital& o) {
  orbital_matrices(C, e, F, Fs, b, o, true);
}

// Gradient formula over orbital-basis matrices: restricted A = F, B = Fs;
// unrestricted A = F_alpha, B = F_beta (each in its own orbitals).
void gradient_formula(double* g, const double* A, const double* B, const Blocks& b) {
  const int32_t n = b.n;
  auto at = [n](const double* M, int32_t p, int32_t q) { return M[int64_t{p} * n + q]; };
  if (b.restricted) {
    const int32_t d = b.d, o = b.o, v = b.v;
    double* K1 = g;
    double* K2 = K1 + int64_t{d} * o;
    double* K3 = K2 + int64_t{d} * v;
    for (int32_t i = 0; i < d; ++i) {
      for (int32_t t = 0; t < o; ++t) K1[int64_t{i} * o + t] = at(A, d + t, i) - at(B, d + t, i);
      for (int32_t a = 0; a < v; ++a) K2[int64_t{i} * v + a] = 2.0 * at(A, d + o + a, i);
    }
    for (int32_t t = 0; t < o; ++t)
      for (int32_t a = 0; a < v; ++a) K3[int64_t{t} * v + a] = at(A, d + o + a, d + t) + at(B, d + o + a, d + t);
    return;
  }
  double* out = g;
  for (int32_t s = 0; s < 2; ++s) {
    const double* M = s == 0 ? A : B;
    const int32_t k = b.occ[s];
    for (int32_t i = 0; i < k; ++i)
      for (int32_t a = k; a < n; ++a) *out++ = at(M, a, i);
  }
}

// The rotation blocks (lower, upper row ranges) in vector order.
struct Range {
  int32_t p0, np, q0, nq, spin;
};
int32_t rotation_ranges(Range* r, const Blocks& b) {
  if (b.restricted) {
    r[0] = Range{0, b.d, b.d, b.o, 0};
    r[1] = Range{0, b.d, b.d + b.o, b.v, 0};
    r[2] = Range{b.d, b.o, b.d + b.o, b.v, 0};
    return 3;
  }
  r[0] = Range{0, b.occ[0], b.occ[0], b.n - b.occ[0], 0};
  r[1] = Range{0, b.occ[1], b.occ[1], b.n - b.occ[1], 1};
  return 2;
}

// The first pair of orbitals (p, q; from 1 within their spin, with the
// energy of p) whose rotation the response divides by a gap of zero; 0 when
// every gap is open.
int32_t closed_response_gap(int32_t* p_out, int32_t* q_out, double* e_out, const double* e, const Blocks& b) {
  Range rg[3];
  const int32_t count = rotation_ranges(rg, b);
  for (int32_t x = 0; x < count; ++x) {
    const Range& R = rg[x];
    const double* es = e + int64_t{R.spin} * b.n;
    for (int32_t p = 0; p < R.np; ++p)
      for (int32_t q = 0; q < R.nq; ++q)
        if (!(std::fabs(es[R.q0 + q] - es[R.p0 + p]) > 1e-12)) {
          *p_out = R.p0 + p + 1;
          *q_out = R.q0 + q + 1;
          *e_out = es[R.p0 + p];
          return 1;
        }
  }
  return 0;
}

// z = r / (e_q - e_p + shift); SCF shifts keep every block gap >= 0.1;
// restricted: the doubly-virtual block halved. The response solver checks
// beforehand that no response gap is zero (closed_response_gap).
void precondition(double* z, const double* r, const double* e, const Blocks& b, bool scf) {
  Range rg[3];
  const int32_t count = rotation_ranges(rg, b);
  int64_t k = 0;
  for (int32_t x = 0; x < count; ++x) {
    const Range& R = rg[x];
    const double* es = e + int64_t{R.spin} * b.n;
    if (R.np == 0 || R.nq == 0) continue;
    double shift = 0.0;
    if (scf) shift = std::max(0.0, 0.1 - (es[R.q0] - es[R.p0 + R.np - 1]));
    const double half = b.restricted && x == 1 ? 0.5 : 1.0;
    for (int32_t p = 0; p < R.np; ++p)
      for (int32_t q = 0; q < R.nq; ++q, ++k) {
        const double gap = es[R.q0 + q] - es[R.p0 + p] + shift;
        // The response takes the size of the gap: a level below an occupied
        // one (a non-aufbau solution) must not turn the preconditioner
        // indefinite, which would end the conjugate gradients at once.
        z[k] = half * (r[k] / (scf ? gap : std::fabs(gap)));
      }
  }
}

// The spin densities of the first-order charge and spin densities.
void spin_densities(double* dDa, double* dDb, const double* dP1, const double* dd1, int64_t pn) {
  for (int64_t k = 0; k < pn; ++k) {
    dDa[k] = 0.5 * (dP1[k] + dd1[k]);
    dDb[k] = 0.5 * (dP1[k] - dd1[k]);
  }
}

// First-order densities of a trial rotation x; restricted with `virtuals`
// false: without the doubly occupied-virtual part of dP1 (added by the
// batch) and without dDa, dDb.
void rotation_density(double* dP1, double* dd1, double* dDa, double* dDb, const double* x, const double* C,
                      const Blocks& b, bool virtuals = true) {
  const int32_t n = b.n;
  const int64_t pn = packed(n), nn = int64_t{n} * n;
  vec_fill(dP1, 0.0, pn);
  vec_fill(dd1, 0.0, pn);
  if (b.restricted) {
    const int32_t d = b.d, o = b.o, v = b.v;
    const double* K1 = x;
    const double* K2 = K1 + int64_t{d} * o;
    const double* K3 = K2 + int64_t{d} * v;
    const double* Cd = C;
    const double* Co = C + int64_t{d} * n;
    const double* Cv = Co + int64_t{o} * n;
    double* dCo = mem_take<double>(int64_t{o} * n + int64_t{n} * std::max(o, v) + 1);
    double* Z = dCo + int64_t{o} * n;
    vec_fill(dCo, 0.0, int64_t{o} * n);
    if (o > 0 && d > 0) la_multiply_blocked(K1, Cd, dCo, o, d, n, 1, -1, -1, -1.0, 1.0);
    if (o > 0 && v > 0) la_multiply_blocked(K3, Cv, dCo, o, v, n, -1, -1, -1, 1.0, 1.0);
    // The doubly occupied part 2 (Cd^T dCd + dCd^T Cd) with dCd = K1 Co + K2
    // Cv, formed as Z Cu + (Z Cu)^T with Z = Cd^T K (n x u) for the open
    // (u = o) and virtual (u = v) blocks: cheaper than forming dCd when the
    // doubly occupied orbitals outnumber the others.
    for (int32_t block = 0; block < (virtuals ? 2 : 1) && d > 0; ++block) {
      const int32_t u = block == 0 ? o : v;
      const double* K = block == 0 ? K1 : K2;
      const double* Cu = block == 0 ? Co : Cv;
      if (u < 1) continue;
      la_multiply_blocked(Cd, K, Z, n, d, u, 1, -1, -1, 1.0, 0.0);
      la_multiply_blocked(Z, Cu, dP1, n, u, n, -1, -1, 0, 2.0, 1.0);
      la_multiply_blocked(Cu, Z, dP1, n, u, n, 1, 1, 0, 2.0, 1.0);
    }
    if (o > 0) {
      la_multiply_blocked(Co, dCo, dd1, n, o, n, 1, -1, 0, 1.0, 1.0);
      la_multiply_blocked(dCo, Co, dd1, n, o, n, 1, -1, 0, 1.0, 1.0);
      vec_axpy(dP1, dd1, 1.0, pn);
    }
    mem_release(dCo);
    if (virtuals) spin_densities(dDa, dDb, dP1, dd1, pn);
    return;
  }
  const double* xs = x;
  double* dD[2] = {dDa, dDb};
  double* dC = mem_take<double>(nn + 1);
  for (int32_t s = 0; s < 2; ++s) {
    const int32_t k = b.occ[s], v = n - k;
    const double* Cs = C + s * nn;
    vec_fill(dD[s], 0.0, pn);
    if (k > 0 && v > 0) {
      la_multiply_blocked(xs, Cs + int64_t{k} * n, dC, k, v, n, -1, -1, -1, 1.0, 0.0);
      la_multiply_blocked(Cs, dC, dD[s], n, k, n, 1, -1, 0, 1.0, 1.0);
      la_multiply_blocked(dC, Cs, dD[s], n, k, n, 1, -1, 0, 1.0, 1.0);
    }
    xs += int64_t{k} * v;
  }
  mem_release(dC);
  for (int64_t k = 0; k < pn; ++k) {
    dP1[k] = dDa[k] + dDb[k];
    dd1[k] = dDa[k] - dDb[k];
  }
}

// s = the orbital Hessian times x, given the first-order matrices of x in
// the orbital basis (restricted: F1 in W0, F1s in W1; unrestricted: F1 +
// F1s over the alpha and F1 - F1s over the beta orbitals).
// The doubly occupied and virtual diagonal blocks of F in the orbital
// basis (d x d, then v x v) in out.
void diagonal_blocks(double* out, const double* F, const Blocks& b) {
  const int32_t n = b.n, d = b.d, v = b.v, v0 = b.d + b.o;
  for (int32_t i = 0; i < d; ++i) vec_copy(out + int64_t{i} * d, F + int64_t{i} * n, d);
  for (int32_t a = 0; a < v; ++a) vec_copy(out + int64_t{d} * d + int64_t{a} * v, F + int64_t{v0 + a} * n + v0, v);
}

// core: null, or the restricted 2 (K2 F_vv - F_dd K2) of x (d x v).
void hessian_formula(double* s, const double* x, const double* W0, const double* W1, const double* e,
                     const Orbital& o, const Blocks& b, const double* core = nullptr) {
  const int32_t n = b.n;
  auto at = [n](const double* M, int32_t p, int32_t q) { return M[int64_t{p} * n + q]; };
  if (!b.restricted) {
    int64_t k = 0;
    for (int32_t sp = 0; sp < 2; ++sp) {
      const double* W = sp == 0 ? W0 : W1;
      const double* es = e + int64_t{sp} * n;
      const int32_t occ = b.occ[sp];
      for (int32_t i = 0; i < occ; ++i)
        for (int32_t a = occ; a < n; ++a, ++k) s[k] = (es[a] - es[i]) * x[k] + at(W, a, i);
    }
    return;
  }
  const int32_t d = b.d, nO = b.o, v = b.v, o0 = d, v0 = d + nO;
  const double* F = o.A0;
  const double* Fs = o.A1;
  const double* K1 = x;
  const double* K2 = K1 + int64_t{d} * nO;
  const double* K3 = K2 + int64_t{d} * v;
  double* s1 = s;
  double* s2 = s1 + int64_t{d} * nO;
  double* s3 = s2 + int64_t{d} * v;
  auto k1 = [&](int32_t i, int32_t t) { return K1[int64_t{i} * nO + t]; };
  auto k2 = [&](int32_t i, int32_t a) { return K2[int64_t{i} * v + a]; };
  auto k3 = [&](int32_t t, int32_t a) { return K3[int64_t{t} * v + a]; };
  auto G = [&](int32_t p, int32_t q) { return at(F, p, q) - at(Fs, p, q); };
  auto A = [&](int32_t p, int32_t q) { return at(F, p, q) + at(Fs, p, q); };
  for (int32_t i = 0; i < d; ++i)
    for (int32_t t = 0; t < nO; ++t) {
      double sum = at(W0, o0 + t, i) - at(W1, o0 + t, i);
      for (int32_t u = 0; u < nO; ++u) sum += k1(i, u) * G(o0 + u, o0 + t);
      for (int32_t j = 0; j < d; ++j) sum -= G(i, j) * k1(j, t);
      for (int32_t a = 0; a < v; ++a)
        sum += 1.5 * k2(i, a) * at(F, v0 + a, o0 + t) - 0.5 * k2(i, a) * at(Fs, v0 + a, o0 + t) -
               k3(t, a) * at(Fs, v0 + a, i);
      s1[int64_t{i} * nO + t] = sum;
    }
  // s2 starts from 2 (K2 F_vv - F_dd K2), the products of order n^3.
  if (core != nullptr) {
    vec_copy(s2, core, int64_t{d} * v);
  } else if (d > 0 && v > 0) {
    double* Fdd = mem_take<double>(int64_t{v} * v + int64_t{d} * d);
    diagonal_blocks(Fdd, F, b);
    la_multiply_blocked(K2, Fdd + int64_t{d} * d, s2, d, v, v, -1, -1, -1, 2.0, 0.0);
    la_multiply_blocked(Fdd, K2, s2, d, d, v, -1, -1, -1, -2.0, 1.0);
    mem_release(Fdd);
  }
  for (int32_t i = 0; i < d; ++i)
    for (int32_t a = 0; a < v; ++a) {
      double sum = 2.0 * at(W0, v0 + a, i) + s2[int64_t{i} * v + a];
      for (int32_t t = 0; t < nO; ++t)
        sum += 1.5 * k1(i, t) * at(F, v0 + a, o0 + t) - 0.5 * k1(i, t) * at(Fs, v0 + a, o0 + t) -
               1.5 * k3(t, a) * at(F, o0 + t, i) - 0.5 * k3(t, a) * at(Fs, o0 + t, i);
      s2[int64_t{i} * v + a] = sum;
    }
  for (int32_t t = 0; t < nO; ++t)
    for (int32_t a = 0; a < v; ++a) {
      double sum = at(W0, v0 + a, o0 + t) + at(W1, v0 + a, o0 + t);
      for (int32_t bb = 0; bb < v; ++bb) sum += k3(t, bb) * A(v0 + bb, v0 + a);
      for (int32_t u = 0; u < nO; ++u) sum -= A(o0 + t, o0 + u) * k3(u, a);
      for (int32_t i = 0; i < d; ++i)
        sum += -at(Fs, v0 + a, i) * k1(i, t) - 1.5 * k2(i, a) * at(F, o0 + t, i) -
               0.5 * k2(i, a) * at(Fs, o0 + t, i);
      s3[int64_t{t} * v + a] = sum;
    }
}

// The first-order matrices F1, F1s of a trial rotation in the orbital basis
// (the blocks the Hessian formula reads: rows of the open and virtual
// orbitals, columns of the occupied ones); M: packed scratch.
void orbital_first_order(double* W0, double* W1, double* M, const double* F1, const double* F1s, const double* C,
                         const Orbital& o, const Blocks& b) {
  const int64_t pn = packed(b.n), nn = int64_t{b.n} * b.n;
  if (b.restricted) {
    o.transform_block(W0, F1, C, b.d, b.d + b.o);
    // Without open orbitals the formula reads no spin matrix.
    if (b.o > 0) o.transform_block(W1, F1s, C, b.d, b.d + b.o);
    return;
  }
  for (int64_t k = 0; k < pn; ++k) M[k] = F1[k] + F1s[k];
  o.transform_block(W0, M, C, b.occ[0], b.occ[0]);
  for (int64_t k = 0; k < pn; ++k) M[k] = F1[k] - F1s[k];
  o.transform_block(W1, M, C + nn, b.occ[1], b.occ[1]);
}

// The Hessian product of a trial rotation at the orbitals C.
struct Product {
  Fock& f;
  Orbital& o;
  double *dP1, *dd1, *dDa, *dDb, *W0, *W1, *M;
  double* block;
  Product(Fock& fock, Orbital& orb) : f(fock), o(orb) {
    const int64_t pn = f.pn, nn = int64_t{f.m.n} * f.m.n;
    block = mem_take<double>(5 * pn + 2 * nn + 1);
    dP1 = block, dd1 = dP1 + pn, dDa = dd1 + pn, dDb = dDa + pn, M = dDb + pn, W0 = M + pn, W1 = W0 + nn;
  }
  ~Product() { mem_release(block); }
  void operator()(double* s, const double* x, const double* C, const double* e, bool penalty) {
    const Blocks& b = f.b;
    rotation_density(dP1, dd1, dDa, dDb, x, C, b);
    assemble_response(f, dP1, dd1, dDa, dDb, penalty);
    orbital_first_order(W0, W1, M, f.F1, f.F1s, C, o, b);
    hessian_formula(s, x, W0, W1, e, o, b);
  }
};

// Hessian products of up to `width` trial rotations at once: their
// first-order densities share one walk over each list (the class blocks
// kept in caches), each keeping its own matrices; the one-centre, coupling
// and folding terms and the Hessian formula follow rotation by rotation.
struct ProductBatch {
  Fock& f;
  Orbital& o;
  int32_t width;
  double *dP1, *dd1, *dDa, *dDb, *F1, *F1s, *V1, *V1s, *c1, *c1s;
  double *Db, *Fb, *Vb, *j, *x, *W0, *W1, *M;
  double* block;
  ProductBatch(Fock& fock, Orbital& orb, int32_t w) : f(fock), o(orb), width(std::max(w, 1)) {
    const QmScfModel& m = f.m;
    const int64_t pn = f.pn, nL = f.nL, nn = int64_t{m.n} * m.n, W = width;
    block = mem_take<double>(W * (6 * pn + 5 * nL) + 2 * W * (2 * pn + 2 * nL + 2) + 2 * nn + pn + 1);
    double* p = block;
    auto take = [&p](int64_t k) {
      double* q = p;
      p += k;
      return q;
    };
    dP1 = take(W * pn), dd1 = take(W * pn), dDa = take(W * pn), dDb = take(W * pn), F1 = take(W * pn),
    F1s = take(W * pn);
    V1 = take(W * nL), V1s = take(W * nL), c1 = take(W * nL), c1s = take(W * nL);
    Db = take(2 * W * pn), Fb = take(2 * W * pn), Vb = take(3 * W * nL);
    j = take(2 * W), x = take(2 * W);
    W0 = take(nn), W1 = take(nn), M = take(pn);
  }
  ~ProductBatch() { mem_release(block); }
  // Restricted: the 2 (K2 F_vv - F_dd K2) of the Hessian formula for every
  // rotation (d x v each, in Fb) in two multiplies over the batch; null
  // otherwise.
  const double* hessian_cores(const double* X, int32_t count) const {
    const Blocks& b = f.b;
    const int32_t d = b.d, v = b.v;
    if (!b.restricted || d < 1 || v < 1) return nullptr;
    const int64_t dv = int64_t{d} * v, cv = int64_t{count} * v, Y = b.Y;
    double* out = Fb;
    double* Fdd = mem_take<double>(int64_t{d} * d + int64_t{v} * v + 2 * count * dv + 1);
    double* Ks = Fdd + int64_t{d} * d + int64_t{v} * v;
    double* P = Ks + count * dv;
    diagonal_blocks(Fdd, o.A0, b);
    for (int32_t k = 0; k < count; ++k) vec_copy(Ks + k * dv, X + k * Y + int64_t{d} * b.o, dv);
    la_multiply_blocked(Ks, Fdd + int64_t{d} * d, out, count * d, v, v, -1, -1, -1, 2.0, 0.0);
    // F_dd [K2_1 .. K2_c], the K2 laid side by side.
    for (int32_t i = 0; i < d; ++i)
      for (int32_t k = 0; k < count; ++k) vec_copy(P + i * cv + k * v, Ks + k * dv + int64_t{i} * v, v);
    la_multiply_blocked(Fdd, P, Ks, d, d, static_cast<int32_t>(cv), -1, -1, -1, 1.0, 0.0);
    for (int32_t k = 0; k < count; ++k)
      for (int32_t i = 0; i < d; ++i) vec_axpy(out + k * dv + int64_t{i} * v, Ks + i * cv + k * v, -2.0, v);
    mem_release(Fdd);
    return out;
  }
  // Restricted: dP1_k += the doubly occupied-virtual part 2 (Z Cv + (Z
  // Cv)^T), Z = Cd^T K2, of every rotation in two wide multiplies.
  void add_virtual_densities(const double* X, int32_t count, const double* C) const {
    const Blocks& b = f.b;
    const int32_t n = b.n, d = b.d, v = b.v;
    if (d < 1 || v < 1) return;
    const int64_t pn = f.pn, nn = int64_t{n} * n, Y = b.Y, cv = int64_t{count} * v;
    double* Kw = mem_take<double>(cv * d + 2 * cv * n + count * nn + 1);
    double* Zw = Kw + cv * d;
    double* Zs = Zw + cv * n;
    double* Wd = Zs + cv * n;
    for (int32_t i = 0; i < d; ++i)
      for (int32_t k = 0; k < count; ++k)
        vec_copy(Kw + i * cv + k * v, X + k * Y + int64_t{d} * b.o + int64_t{i} * v, v);
    la_multiply_blocked(C, Kw, Zw, n, d, static_cast<int32_t>(cv), 1, -1, -1, 1.0, 0.0);
    for (int32_t k = 0; k < count; ++k)
      for (int32_t p = 0; p < n; ++p) vec_copy(Zs + (int64_t{k} * n + p) * v, Zw + p * cv + k * v, v);
    la_multiply_blocked(Zs, C + int64_t{d + b.o} * n, Wd, count * n, v, n, -1, -1, -1, 1.0, 0.0);
    for (int32_t k = 0; k < count; ++k) vec_add_symmetric_converted(dP1 + k * pn, Wd + k * nn, 4.0, n, 0);
    mem_release(Kw);
  }
  // Interleaved batch of the count charge matrices a (stride k) and, with
  // spin, the count spin matrices b behind them; returns the width.
  int32_t interleave(double* out, const double* a, const double* b, int64_t size, int32_t count) const {
    const int32_t B = f.b.spin ? 2 * count : count;
    for (int32_t k = 0; k < count; ++k)
      for (int64_t e = 0; e < size; ++e) out[e * B + k] = a[k * size + e];
    if (f.b.spin)
      for (int32_t k = 0; k < count; ++k)
        for (int64_t e = 0; e < size; ++e) out[e * B + count + k] = b[k * size + e];
    return B;
  }
  // a_k += charge part of the batch, b_k += spin part.
  void add_back(double* a, double* b, const double* in, int64_t size, int32_t count) const {
    const int32_t B = f.b.spin ? 2 * count : count;
    for (int32_t k = 0; k < count; ++k)
      for (int64_t e = 0; e < size; ++e) a[k * size + e] += in[e * B + k];
    if (f.b.spin)
      for (int32_t k = 0; k < count; ++k)
        for (int64_t e = 0; e < size; ++e) b[k * size + e] += in[e * B + count + k];
  }
  // S (count rows of Y) = the Hessian products of the trial rotations X.
  void operator()(double* S, const double* X, int32_t count, const double* C, const double* e) {
    const QmScfModel& m = f.m;
    const Blocks& b = f.b;
    const int64_t pn = f.pn, nL = f.nL, Y = b.Y;
    for (int32_t k = 0; k < count; ++k)
      rotation_density(dP1 + k * pn, dd1 + k * pn, dDa + k * pn, dDb + k * pn, X + k * Y, C, b, !b.restricted);
    if (b.restricted) {
      add_virtual_densities(X, count, C);
      spin_densities(dDa, dDb, dP1, dd1, count * pn);
    }
    const int32_t B = interleave(Db, dP1, dd1, pn, count);
    for (int32_t k = 0; k < B; ++k) {
      j[k] = k < count ? 1.0 : 0.0;
      x[k] = m.exchange != 0 ? -0.5 : 0.0;
    }
    vec_fill(F1, 0.0, count * pn);
    vec_fill(F1s, 0.0, count * pn);
    vec_fill(Fb, 0.0, B * pn);
    qm_add_coulomb_exchange_batch(Fb, Db, j, x, B, f.pair1);
    if (m.mode > 0) qm_add_coulomb_exchange_batch(Fb, Db, j, x, B, f.pair2);
    add_back(F1, F1s, Fb, pn, count);
    for (int32_t k = 0; k < count; ++k) local_response_terms(f, F1 + k * pn, F1s + k * pn, dP1 + k * pn, dd1 + k * pn);
    if (m.mode < 0 && m.L > 0) {
      vec_fill(Vb, 0.0, B * nL);
      qm_add_mixed_batch(Vb, Db, j, x, B, f.mixed);
      vec_fill(V1, 0.0, count * nL);
      vec_fill(V1s, 0.0, count * nL);
      add_back(V1, V1s, Vb, nL, count);
      fold_response_terms(f, F1, F1s, c1, c1s, V1, V1s, dDa, dDb, count, Fb, Vb, Vb + 2 * width * nL);
      interleave(Vb, c1, c1s, nL, count);
      vec_fill(Fb, 0.0, B * pn);
      qm_add_mixed_back_batch(Fb, Vb, j, x, B, f.mixed);
      add_back(F1, F1s, Fb, pn, count);
    }
    const double* cores = hessian_cores(X, count);
    for (int32_t k = 0; k < count; ++k) {
      orbital_first_order(W0, W1, M, F1 + k * pn, F1s + k * pn, C, o, b);
      hessian_formula(S + k * Y, X + k * Y, W0, W1, e, o, b,
                      cores != nullptr ? cores + k * int64_t{b.d} * b.v : nullptr);
    }
  }
};

void rotate_pair(double* cp, double* cq, double theta, int32_t n) {
  const double c = std::cos(theta), s = std::sin(theta);
  for (int32_t k = 0; k < n; ++k) {
    const double a = cp[k], bq = cq[k];
    cp[k] = c * a + s * bq;
    cq[k] = c * bq - s * a;
  }
}

void print_line(int32_t it, double E, double g, double x, int32_t nvec) {
  std::printf(" it=%2d: E=%15.10lf g=%12.10lf x=%12.10lf n=%d\n", it, E, g, x, nvec);
  std::fflush(stdout);
}

}  // namespace

int64_t qm_rotation_length(const QmScfModel& model) { return Blocks(model).Y; }

namespace {

void apply_rotation(double* C, const double* x, const QmScfModel& model, bool inverse) {
  const Blocks b(model);
  const int32_t n = b.n;
  Range rg[3];
  const int32_t count = rotation_ranges(rg, b);
  // Pair k of the vector: block r, lower row p, upper row q.
  auto turn = [&](int32_t r, int32_t p, int32_t q, int64_t k) {
    if (x[k] == 0.0) return;
    double* Cs = C + int64_t{rg[r].spin} * n * n;
    rotate_pair(Cs + int64_t{rg[r].p0 + p} * n, Cs + int64_t{rg[r].q0 + q} * n, inverse ? -x[k] : x[k], n);
  };
  if (!inverse) {
    int64_t k = 0;
    for (int32_t r = 0; r < count; ++r)
      for (int32_t p = 0; p < rg[r].np; ++p)
        for (int32_t q = 0; q < rg[r].nq; ++q, ++k) turn(r, p, q, k);
    return;
  }
  int64_t k = b.Y;
  for (int32_t r = count - 1; r >= 0; --r)
    for (int32_t p = rg[r].np - 1; p >= 0; --p)
      for (int32_t q = rg[r].nq - 1; q >= 0; --q) turn(r, p, q, --k);
}

}  // namespace

void qm_apply_rotation(double* C, const double* x, const QmScfModel& model) { apply_rotation(C, x, model, false); }

void qm_apply_rotation_inverse(double* C, const double* x, const QmScfModel& model) {
  apply_rotation(C, x, model, true);
}

double qm_scf_energy(const double* C, const QmScfModel& model) {
  QmScfModel m = model;
  m.penalty = 0.0;
  Fock f(m);
  return assemble(f, C);
}

void qm_scf_gradient_and_product(double* g, double* s, const double* x, double* C, double* e,
                                 const QmScfModel& model) {
  QmScfModel m = model;
  m.penalty = 0.0;
  Fock f(m);
  Orbital o(m.n);
  assemble(f, C);
  canonicalise(C, e, f.F, f.Fs, f.b, o);
  gradient_formula(g, o.A0, o.A1, f.b);
  if (s != nullptr) {
    Product product(f, o);
    product(s, x, C, e, false);
  }
}

namespace {

// One assembly at fixed orbitals (no penalty, no canonicalisation) with the
// orbital-basis matrices of its Fock-type matrices.
struct AtOrbitals {
  QmScfModel m;
  Fock f;
  Orbital o;
  AtOrbitals(const QmScfModel& model, const double* C) : m(model), f((m.penalty = 0.0, m)), o(m.n) {
    assemble(f, C);
    orbital_matrices(const_cast<double*>(C), nullptr, f.F, f.Fs, f.b, o, false);
  }
};

}  // namespace

void qm_scf_orbital_gradient(double* g, const double* C, const QmScfModel& model) {
  AtOrbitals a(model, C);
  gradient_formula(g, a.o.A0, a.o.A1, a.f.b);
}

namespace {

// The conjugate gradients of qm_solve_response at the assembly a, each
// perturbation with its own scalars; `width` perturbations at a time share
// one Hessian-product assembly (1: one perturbation after the other). The
// steps of every perturbation are those of a solve on its own.
int32_t solve_response(AtOrbitals& a, double* out, const double* G, const double* C, const double* e, int32_t v,
                       double threshold, int32_t limit, int32_t print, int32_t width, bool soft) {
  Fock& f = a.f;
  const int64_t Y = f.b.Y;
  if (limit > 0 && v > 0) {
    int32_t p = 0, q = 0;
    double level = 0.0;
    if (closed_response_gap(&p, &q, &level, e, f.b) != 0) {
      if (soft) return -1;
      run_fatal_stop_printf("\n QM model: orbitals %d and %d have one energy (%.8f Eh): the orbital response "
                            "of this structure is undefined\n",
                            p, q, level);
    }
  }
  width = std::max(1, std::min(std::min(width, v), kResponseBatch));
  // The batch's matrices take at most half of the free pool.
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  // Per perturbation: its matrices, the wide operands of the batched dense
  // products and the conjugate-gradient vectors.
  const int64_t per = static_cast<int64_t>(sizeof(double)) *
                      (10 * f.pn + 23 * f.nL + 6 * int64_t{f.m.n} * f.m.n + 2 * Y + 4);
  width = static_cast<int32_t>(std::max<int64_t>(1, std::min<int64_t>(width, free_bytes / 2 / std::max<int64_t>(per, 1))));
  double* S = mem_take<double>(4 * int64_t{v} * Y + 2 * int64_t{width} * Y + Y + 2 * int64_t{v} + width + 1);
  double* R = S + int64_t{v} * Y;
  double* PP = R + int64_t{v} * Y;
  double* QP = PP + int64_t{v} * Y;
  double* Z = QP + int64_t{v} * Y;
  double* Q = Z + int64_t{width} * Y;
  double* z = Q + int64_t{width} * Y;
  double* pr = z + Y;
  double* steps = pr + v;  // conjugate-gradient steps taken
  double* slot = steps + v;
  int32_t* state = mem_take<int32_t>(v);  // 0 running, 1 converged, 2 stopped
  vec_fill(S, 0.0, int64_t{v} * Y);
  vec_copy(R, G, int64_t{v} * Y);
  vec_fill(steps, 0.0, v);
  std::fill(state, state + v, 0);
  const double t2 = threshold * threshold;
  {
    // One at a time: the single-density builds; in batches: the shared walks.
    std::optional<Product> single;
    std::optional<ProductBatch> batch;
    if (width == 1)
      single.emplace(f, a.o);
    else
      batch.emplace(f, a.o, width);
    auto product = [&](double* out, const double* X, int32_t count) {
      if (single)
        (*single)(out, X, C, e, false);
      else
        (*batch)(out, X, count, C, e);
    };
    for (bool running = limit > 0; running;) {
      running = false;
      for (int32_t first = 0; first < v;) {
        int32_t count = 0;
        for (; first < v && count < width; ++first) {
          if (state[first] != 0) continue;
          double* r = R + int64_t{first} * Y;
          double* zk = Z + int64_t{count} * Y;
          precondition(zk, r, e, f.b, false);
          if (steps[first] > 0.0) {
            const double* pp = PP + int64_t{first} * Y;
            vec_axpy(zk, pp, -vec_dot(zk, QP + int64_t{first} * Y, Y) / vec_dot(pp, QP + int64_t{first} * Y, Y), Y);
          }
          pr[first] = vec_dot(zk, r, Y);
          if (t2 >= pr[first]) {
            state[first] = 1;
            continue;
          }
          slot[count++] = first;
        }
        if (count == 0) continue;
        product(Q, Z, count);
        for (int32_t k = 0; k < count; ++k) {
          const int32_t x = static_cast<int32_t>(slot[k]);
          const double* zk = Z + int64_t{k} * Y;
          const double* qk = Q + int64_t{k} * Y;
          double* r = R + int64_t{x} * Y;
          const double w = -pr[x] / vec_dot(zk, qk, Y);
          vec_axpy(S + int64_t{x} * Y, zk, w, Y);
          vec_axpy(r, qk, w, Y);
          vec_copy(PP + int64_t{x} * Y, zk, Y);
          vec_copy(QP + int64_t{x} * Y, qk, Y);
          steps[x] += 1.0;
          if (steps[x] >= limit) {
            precondition(z, r, e, f.b, false);
            state[x] = t2 >= vec_dot(z, r, Y) ? 1 : 2;
          } else {
            running = true;
          }
        }
      }
    }
  }
  int32_t failed = 0;
  for (int32_t x = 0; x < v; ++x) {
    if (limit > 0 && state[x] != 1) ++failed;
    if (print != 0 && limit > 0) {
      for (int32_t k = 0; k < static_cast<int32_t>(steps[x]); ++k) std::fputs(".", stdout);
      std::fputs(state[x] == 1 ? "*\n" : "\n", stdout);
    }
  }
  if (print != 0) std::fflush(stdout);
  if (Y > 0) {
    la_multiply_blocked(S, G, out, v, static_cast<int32_t>(Y), v, -1, 1, 0, 1.0, 1.0);
    la_multiply_blocked(G, S, out, v, static_cast<int32_t>(Y), v, -1, 1, 0, 1.0, 1.0);
  }
  mem_release(state);
  mem_release(S);
  return failed;
}

// Completes F^i, Fs^i of every perturbation with the folding response to its
// first-order couplings V^i, Vs^i and adds the explicit second derivatives
// of the folding energy f (V^j . c1^i + Vs^j . c1s^i), f = 2 for j = i.
void complete_folding(Fock& f, double* out, double* Fx, double* Fsx, const double* Vx, const double* Vsx, int32_t v) {
  const int64_t pn = f.pn, nL = f.nL;
  const bool spin = f.b.spin;
  for (int32_t i = 0; i < v; ++i) {
    double* Fi = Fx + i * pn;
    double* Fsi = Fsx + i * pn;
    const double* Vi = Vx + i * nL;
    if (spin) {
      const double* Vsi = Vsx + i * nL;
      for (int32_t s = 0; s < 2; ++s) {
        const double sg = s == 0 ? 1.0 : -1.0;
        for (int64_t k = 0; k < nL; ++k) {
          f.Vsp[k] = f.Veff[k] + sg * f.Vs[k];
          f.Vw[k] = Vi[k] + sg * Vsi[k];
        }
        fold_response(f, s, s == 0 ? f.Da : f.Db, nullptr, f.Vsp, f.Vw);
      }
      for (int64_t k = 0; k < pn; ++k) {
        Fi[k] += 0.5 * (f.P1[0][k] + f.P1[1][k]);
        Fsi[k] += 0.5 * (f.P1[0][k] - f.P1[1][k]);
      }
      for (int64_t k = 0; k < nL; ++k) {
        f.c1[k] = f.h1[0][k] + f.h1[1][k];
        f.c1s[k] = f.h1[0][k] - f.h1[1][k];
      }
    } else {
      fold_response(f, 0, f.Da, nullptr, f.Veff, Vi);
      vec_axpy(Fi, f.P1[0], 1.0, pn);
      for (int64_t k = 0; k < nL; ++k) f.c1[k] = 2.0 * f.h1[0][k];
      vec_fill(f.c1s, 0.0, nL);
    }
    for (int32_t j = 0; j < v; ++j) {
      double t = vec_dot(Vx + j * nL, f.c1, nL);
      if (spin) t += vec_dot(Vsx + j * nL, f.c1s, nL);
      out[packed(std::max(i, j)) + std::min(i, j)] += (j == i ? 2.0 : 1.0) * t;
    }
    couple_back(f, Fi, Fsi, f.c1, f.c1s);
  }
}

}  // namespace

int32_t qm_solve_response(double* out, const double* G, const double* C, const double* e, const QmScfModel& model,
                          int32_t v, double threshold, int32_t limit, int32_t print) {
  if (v < 1 || limit < 1) return 0;
  AtOrbitals a(model, C);
  return solve_response(a, out, G, C, e, v, threshold, limit, print, kResponseBatch, model.soft_response != 0);
}

int32_t qm_solve_response_matrices(double* out, double* Fx, double* Fsx, const double* Vx, const double* Vsx,
                                   const double* C, const double* e, const QmScfModel& model, int32_t v,
                                   double threshold, int32_t limit, int32_t print, int32_t batch) {
  if (v < 1) return 0;
  AtOrbitals a(model, C);
  Fock& f = a.f;
  if (model.mode < 0 && f.nL > 0) complete_folding(f, out, Fx, Fsx, Vx, Vsx, v);
  if (limit < 1) return 0;
  const int64_t Y = f.b.Y, pn = f.pn;
  double* G = mem_take<double>(int64_t{v} * Y + 1);
  {
    // Only the blocks the gradient formula reads (those of the Hessian
    // formula's first-order matrices).
    Orbital o(model.n);
    double* M = mem_take<double>(pn + 1);
    for (int32_t x = 0; x < v; ++x) {
      orbital_first_order(o.A0, o.A1, M, Fx + x * pn, Fsx + x * pn, C, o, f.b);
      gradient_formula(G + x * Y, o.A0, o.A1, f.b);
    }
    mem_release(M);
  }
  const int32_t failed = solve_response(a, out, G, C, e, v, threshold, limit, print, batch, model.soft_response != 0);
  mem_release(G);
  return failed;
}

int32_t qm_solve_scf(double* energy, const QmScfResult& out, const QmScfModel& model, const QmScfLimits& limits) {
  const Blocks b(model);
  const int32_t n = model.n, spins = b.restricted ? 1 : 2;
  const int64_t pn = packed(n), nn = int64_t{n} * n, Y = b.Y;
  double* C = out.C;
  double* e = out.e;
  for (int32_t s = 0; s < spins; ++s) la_gram_schmidt(nullptr, C + s * nn, n);
  Fock f(model);
  if (model.penalty > 0.0) {
    const QmScfModel& m = model;
    vec_fill(f.D0[0], 0.0, pn);
    vec_fill(f.D0[1], 0.0, pn);
    const double* Cb = b.restricted ? C : C + nn;
    if (m.na > 0) la_multiply_blocked(C, C, f.D0[0], n, m.na, n, 1, -1, 0, 1.0, 0.0);
    if (m.nb > 0) la_multiply_blocked(Cb, Cb, f.D0[1], n, m.nb, n, 1, -1, 0, 1.0, 0.0);
  }
  Orbital o(n);
  Product product(f, o);
  const int32_t msub = std::max(limits.subspace, 1);
  double* work = mem_take<double>(3 * Y + 2 * int64_t{msub} * Y + packed(msub) + int64_t{msub} * msub + 5 * msub + 1);
  double* g = work;
  double* z = g + Y;
  double* r = z + Y;
  double* Bv = r + Y;
  double* Sv = Bv + int64_t{msub} * Y;
  double* A = Sv + int64_t{msub} * Y;
  double* U = A + packed(msub);
  double* q = U + int64_t{msub} * msub;
  double* lambda = q + msub;
  double* qe = lambda + msub;
  double* y = qe + msub;
  double* tmp = y + msub;
  const double E0 = *energy;
  bool converged = false;
  const double t2 = limits.threshold * limits.threshold;
  for (int32_t it = 0;; ) {
    const double E = E0 + assemble(f, C);
    *energy = E;
    canonicalise(C, e, f.F, f.Fs, b, o);
    gradient_formula(g, o.A0, o.A1, b);
    const double gnorm = std::sqrt(vec_dot(g, g, Y));
    if (limits.iterations < 1) {
      converged = true;
      if (limits.print != 0) {
        std::printf("  E=%15.10lf g=%12.10lf\n", E, gnorm);
        std::fflush(stdout);
      }
      break;
    }
    vec_copy(r, g, Y);
    if (limits.subspace < 1) {
      if (limits.print != 0) print_line(it, E, gnorm, 0.0, 0);
      break;
    }
    int32_t nv = 0;
    bool stop = false, rotate = true;
    vec_fill(y, 0.0, msub);
    for (;;) {
      precondition(z, r, e, b, true);
      if (t2 >= vec_dot(z, r, Y)) break;
      if (it + 1 >= limits.iterations) {
        if (limits.print != 0) print_line(it, E, gnorm, 0.0, -1);
        stop = true;
        rotate = false;
        break;
      }
      vec_scale(z, 1.0 / std::sqrt(vec_dot(z, r, Y)), Y);
      if (nv > 0) {
        vec_matrix_vector(Bv, z, tmp, nv, static_cast<int32_t>(Y), -1, 1.0, 0.0);
        vec_matrix_vector(Bv, tmp, z, static_cast<int32_t>(Y), nv, 1, -1.0, 1.0);
      }
      if (t2 >= vec_dot(z, z, Y)) break;
      vec_scale(z, 1.0 / std::sqrt(vec_dot(z, z, Y)), Y);
      product(Sv + int64_t{nv} * Y, z, C, e, true);
      vec_copy(Bv + int64_t{nv} * Y, z, Y);
      ++nv;
      for (int32_t i = 0; i < nv; ++i) {
        for (int32_t j = 0; j <= i; ++j) A[packed(i) + j] = vec_dot(Bv + int64_t{i} * Y, Sv + int64_t{j} * Y, Y);
        q[i] = vec_dot(Bv + int64_t{i} * Y, g, Y);
      }
      la_jacobi_eigen(A, U, lambda, nv, 0);
      vec_matrix_vector(U, q, qe, nv, nv, -1, 1.0, 0.0);
      double mu = 0.0;
      la_trust_region_step_blocks(y, tmp, qe, lambda, U, &mu, 0.125, nv, nv, 1);
      vec_copy(r, g, Y);
      for (int32_t j = 0; j < nv; ++j) {
        vec_axpy(r, Sv + int64_t{j} * Y, y[j], Y);
        vec_axpy(r, Bv + int64_t{j} * Y, mu * y[j], Y);
      }
      if (nv == msub) break;
    }
    if (stop) break;
    converged = nv == 0;
    vec_fill(z, 0.0, Y);
    for (int32_t j = 0; j < nv; ++j) vec_axpy(z, Bv + int64_t{j} * Y, y[j], Y);
    if (limits.print != 0) print_line(it, E, gnorm, std::sqrt(vec_dot(z, z, Y)), nv);
    if (nv == 0 || !rotate) break;
    qm_apply_rotation(C, z, model);
    ++it;
    if (it >= limits.iterations) break;
  }
  mem_release(work);
  if (b.restricted && out.eps != nullptr) {
    double* Ce = mem_take<double>(nn + 1);
    vec_scale_rows(Ce, C, e, n, n);
    la_multiply_blocked(Ce, C, out.eps, n, n, n, 1, -1, 0, 1.0, 0.0);
    mem_release(Ce);
  }
  vec_copy(out.F, f.F, pn);
  vec_copy(out.Fs, f.Fs, pn);
  vec_copy(out.P, f.P, pn);
  vec_copy(out.d, f.d, pn);
  if (model.mode < 0 && f.nL > 0) {
    if (out.Veff != nullptr) vec_copy(out.Veff, f.Veff, f.nL);
    if (out.Vs != nullptr) vec_copy(out.Vs, f.Vs, f.nL);
    if (out.c != nullptr) vec_copy(out.c, f.c, f.nL);
    if (out.cs != nullptr) vec_copy(out.cs, f.cs, f.nL);
  }
  return converged ? 0 : 1;
}

}  // namespace kelvane
