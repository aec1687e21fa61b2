// The closed-shell perturbation series MP3, MP4DQ and MP4SDQ, and PT4SDQ with
// a zeroth-order operator of its own.
#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/drivers/closed_shell_iteration.h"
#include "generated/drivers/perturbation.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_solvers.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The doubles terms linear in X without the Fock terms (those belong to the
// zeroth-order operator).
void add_linear(double* R, const double* X, const double* Roooo, const double* Rvovo, const double* Rvvoo,
                const double* Rvvvv, int32_t no, int32_t nv) {
  gk_r_ci_r2_t2(R, X, nullptr, nullptr, Roooo, Rvovo, Rvvoo, Rvvvv, no, nv);
}

// One-particle pieces of the pair (X, Y).
struct PairDensity {
  double *Doo, *Dvv;
  int32_t no, nv;
  void one(const double* X, const double* Y) const {
    gk_r_dens_d_z2t2(X, Y, Doo, Dvv, nullptr, nullptr, nullptr, nullptr, no, nv);
  }
};

// A zeroth-order operator other than the Fock blocks: Hoo and Hvv read from
// records, or Hoo = Foo and Hvv = diag(ev) with ev the first Nv values of
// its record. The one-particle density pieces that belong to the
// zeroth-order operator go to Xoo and Xvv (with Hoo = Foo to Doo), those of
// the Fock operator to Doo and Dvv.
struct ZerothOrder {
  const char *hoo, *hvv, *ev;  // hoo, hvv null when ev is given
  const char *xoo, *xvv;       // xoo null when ev is given
};

// Inputs in the order Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo,
// Rvvvv; outputs Doo, Dvo, Dvv, Poooo, Pvooo, Pvvoo, Pvovo, Pvvvo, Pvvvv.
// Without singles the Fvo, Rvooo, Rvvvo, Dvo, Pvooo and Pvvvo names are not
// used and their arrays are empty. Without a zeroth-order operator `z` the
// whole Fock blocks are the zeroth-order operator.
void mp4_series(const char* header, const char* const in[9], const char* const out[9], double* energy,
                int32_t no, int32_t nv, bool singles, const ZerothOrder* z = nullptr) {
  const int64_t o = no, v = nv, m = v * v * o * o, s = singles ? o * v : 0;
  std::puts(header);
  std::fflush(stdout);
  // Foo, Fvo, Fvv | Doo, Dvo, Dvv | Hoo, Hvv, ev | Xoo, Xvv | Roooo .. Rvvvv | Poooo .. Pvvvv | S1, U1 |
  // 13 doubles arrays.
  const int64_t one[3] = {o * o, s, v * v};
  const int64_t two[6] = {o * o * o * o, singles ? o * o * o * v : 0, m, m, singles ? o * v * v * v : 0,
                          v * v * v * v};
  const bool split_occupied = z != nullptr && z->xoo != nullptr;
  const int64_t zeroth[3] = {z != nullptr && z->hoo != nullptr ? o * o : 0, z != nullptr ? v * v : 0,
                             z != nullptr && z->ev != nullptr ? v : 0};
  const int64_t split[2] = {split_occupied ? o * o : 0, z != nullptr ? v * v : 0};
  int64_t total = 2 * (one[0] + one[1] + one[2]) + 2 * s + 13 * m;
  for (int64_t n : two) total += 2 * n;
  for (int64_t n : zeroth) total += n;
  for (int64_t n : split) total += n;
  double* const block = mem_take(total);
  double* F[3];
  double* D[3];
  double* H[3];
  double* X[2];
  double* R[6];
  double* P[6];
  double* p = block;
  for (double** to : {F, D})
    for (int k = 0; k < 3; ++k) {
      to[k] = p;
      p += one[k];
    }
  for (int k = 0; k < 3; ++k) {
    H[k] = p;
    p += zeroth[k];
  }
  for (int k = 0; k < 2; ++k) {
    X[k] = p;
    p += split[k];
  }
  for (double** to : {R, P})
    for (int k = 0; k < 6; ++k) {
      to[k] = p;
      p += two[k];
    }
  double* S1 = p;
  double* U1 = S1 + s;
  double* W = U1 + s;
  double *T1 = W, *W2 = W + m, *T2 = W + 2 * m, *W3 = W + 3 * m, *T3 = W + 4 * m, *Q = W + 5 * m,
         *QT = W + 6 * m, *B = W + 7 * m, *BT = W + 8 * m, *C = W + 9 * m, *RT = W + 10 * m;
  const double *Foo = F[0], *Fvo = F[1], *Fvv = F[2];
  const double *Roooo = R[0], *Rvooo = R[1], *Rvvoo = R[2], *Rvovo = R[3], *Rvvvo = R[4], *Rvvvv = R[5];
  if (z != nullptr) {
    const char* const names[3] = {z->hoo, z->hvv, z->ev};
    for (int k : {2, 0, 1})
      if (zeroth[k] > 0 && names[k] != nullptr) rec_read(names[k], 0, H[k], 8 * zeroth[k]);
  }
  for (int k = 0; k < 3; ++k)
    if (one[k] > 0) rec_read(in[k], 0, F[k], 8 * one[k]);
  for (int k = 0; k < 6; ++k)
    if (two[k] > 0) rec_read(in[3 + k], 0, R[k], 8 * two[k]);
  if (z != nullptr && z->ev != nullptr) {
    std::puts("ev:");
    vec_print_matrix(H[2], 1, nv, 0);
    std::puts("Fvv:");
    vec_print_matrix(Fvv, nv, nv, 0);
    vec_fill(H[1], 0.0, v * v);
    for (int64_t a = 0; a < v; ++a) H[1][a * (v + 1)] = H[2][a];
  } else if (z != nullptr) {
    const char* const titles[4] = {"Foo:", "Hoo:", "Fvv:", "Hvv:"};
    const double* const blocks[4] = {Foo, H[0], Fvv, H[1]};
    for (int k = 0; k < 4; ++k) {
      std::puts(titles[k]);
      vec_print_matrix(blocks[k], k < 2 ? no : nv, k < 2 ? no : nv, 0);
    }
  }
  std::fflush(stdout);
  // The zeroth-order blocks of the solves.
  const double* const Hoo = z != nullptr && z->hoo != nullptr ? H[0] : Foo;
  const double* const Hvv = z != nullptr ? H[1] : Fvv;
  // The terms of X linear in T: two-electron terms plus (F - H) T.
  auto linear = [&](double* Y, const double* T) {
    if (z == nullptr) {
      add_linear(Y, T, Roooo, Rvovo, Rvvoo, Rvvvv, no, nv);
      return;
    }
    gk_r_ci_r2_t2(Y, T, Foo, Fvv, Roooo, Rvovo, Rvvoo, Rvvvv, no, nv);
    gk_r_ci_r2_fock(Y, T, Hoo, Hvv, -1.0, no, nv);
  };

  double e2 = 0.0, e3 = 0.0, e41 = 0.0, e42 = 0.0, e44 = 0.0, N = 0.0;
  gk_r_amp_t2_solve(T1, Rvvoo, Hoo, Hvv, no, nv);
  gk_r_amp_t2_energy(Rvvoo, T1, &e2, no, nv);
  std::printf(" E(2) =%14.10lf\n", e2);
  std::fflush(stdout);
  vec_fill(W2, 0.0, m);
  linear(W2, T1);
  gk_r_amp_t2_energy(W2, T1, &e3, no, nv);
  std::printf(" E(3) =%14.10lf\n", e3);
  std::fflush(stdout);
  if (singles) {
    vec_fill(S1, 0.0, s);
    gk_r_ci_r1_t2(S1, T1, Fvo, Rvooo, Rvvvo, no, nv);
    gk_r_amp_t1_solve(U1, S1, Hoo, Hvv, no, nv);
  }
  gk_r_amp_t2_solve(T2, W2, Hoo, Hvv, no, nv);
  if (singles) gk_r_amp_t1_dot(S1, U1, &e41, no, nv);
  gk_r_amp_t2_energy(W2, T2, &e42, no, nv);
  if (singles) std::printf(" E(4)1=%14.10lf\n", e41);
  std::printf(" E(4)2=%14.10lf\n", e42);
  std::fflush(stdout);
  vec_fill(Q, 0.0, m);
  gk_r_cc_r2_x2y2(Q, T1, T1, Rvvoo, 1.0, no, nv);
  gk_r_amp_t2_energy(Q, T1, &e44, no, nv);
  gk_r_amp_t2_solve(QT, Q, Hoo, Hvv, no, nv);
  std::printf(" E(4)4=%14.10lf\n", e44);
  gk_r_amp_t2_energy(T1, T1, &N, no, nv);
  const double e4r = -e2 * N;
  std::printf(" E(4)r=%14.10lf\n", e4r);
  const double e4 = singles ? ((e42 + e41) + e44) + e4r : (e44 + e42) + e4r;
  std::printf(" E(4) =%14.10lf\n", e4);
  *energy = (e3 + e2) + e4;
  std::printf(" E(c) =%14.10lf\n", *energy);
  std::fflush(stdout);

  // The density pieces of the series. Without a zeroth-order operator of
  // its own every one-particle piece goes to Doo and Dvv; with one, the
  // pieces of the zeroth-order operator go to (Xo, Xv), and the Fock parts of
  // the first-order pairs to (Do, Dv) with their negatives to (Zo, Zv).
  vec_fill(D[0], 0.0, one[0] + one[1] + one[2]);
  vec_fill(X[0], 0.0, split[0] + split[1]);
  for (int k = 0; k < 6; ++k) vec_fill(P[k], 0.0, two[k]);
  double* const Xo = split_occupied ? X[0] : D[0];
  double* const Xv = z != nullptr ? X[1] : D[2];
  double* const Do = split_occupied ? D[0] : nullptr;
  double* const Dv = z != nullptr ? D[2] : nullptr;
  double* const Zo = split_occupied ? X[0] : nullptr;
  double* const Zv = z != nullptr ? X[1] : nullptr;
  const PairDensity d{Xo, Xv, no, nv};
  // The two-particle pieces of the pair (A, Bp) and, with a zeroth-order
  // operator of its own, the one-particle pieces in (Do, Dv) and their
  // negatives in (Zo, Zv).
  auto fock_pair = [&](const double* A, const double* Bp) {
    gk_r_dens_d_z2t2(A, Bp, Do, Dv, P[0], P[3], P[2], P[5], no, nv);
    if (z != nullptr) gk_r_dens_d_z2t2_scaled(A, Bp, Zo, Zv, -1.0, no, nv);
  };
  double* const Pvvoo = P[2];
  vec_fill(W3, 0.0, m);
  if (singles) gk_r_ci_r2_t1(W3, U1, Fvo, Rvooo, Rvvvo, no, nv);
  linear(W3, T2);
  gk_r_amp_t2_solve(T3, W3, Hoo, Hvv, no, nv);
  vec_fill(B, 0.0, m);
  gk_r_cc_r2_x2y2(B, Rvvoo, T1, T1, 1.0, no, nv);
  gk_r_cc_r2_x2y2(B, T1, Rvvoo, T1, 1.0, no, nv);
  gk_r_amp_t2_solve(BT, B, Hoo, Hvv, no, nv);
  gk_r_amp_t2_solve(RT, T1, Hoo, Hvv, no, nv);
  vec_scale(RT, -e2, m);
  vec_axpy(RT, T1, -N, m);

  gk_r_amp_t2_spin_adapt(T1, Pvvoo, 2.0, no, nv);
  d.one(T1, T1);
  gk_r_amp_t2_spin_adapt(T2, Pvvoo, 2.0, no, nv);
  d.one(T1, T2);
  d.one(T2, T1);
  fock_pair(T1, T1);
  gk_r_amp_t2_spin_adapt(T3, Pvvoo, 2.0, no, nv);
  d.one(T1, T3);
  d.one(T3, T1);
  d.one(T2, T2);
  if (singles) gk_r_dens_d_z1t1(U1, U1, Xo, Xv, nullptr, nullptr, no, nv);
  fock_pair(T1, T2);
  fock_pair(T2, T1);
  if (singles)
    for (int k = 0; k < 2; ++k) gk_r_dens_d_z1t2(U1, T1, nullptr, P[1], P[4], no, nv);
  vec_fill(C, 0.0, m);
  gk_r_cc_r2_x2y2(C, T1, T1, T1, 1.0, no, nv);
  gk_r_amp_t2_spin_adapt(QT, Pvvoo, 1.0, no, nv);
  gk_r_amp_t2_spin_adapt(BT, Pvvoo, 1.0, no, nv);
  gk_r_amp_t2_spin_adapt(C, Pvvoo, 1.0, no, nv);
  d.one(T1, QT);
  d.one(T1, BT);
  gk_r_amp_t2_spin_adapt(RT, Pvvoo, 2.0, no, nv);
  vec_scale(RT, 2.0, m);
  vec_axpy(RT, T1, N, m);
  d.one(T1, RT);

  for (int k = 0; k < 3; ++k)
    if (one[k] > 0) rec_write(out[k], 0, D[k], 8 * one[k]);
  if (z != nullptr) {
    const char* const names[2] = {z->xoo, z->xvv};
    for (int k = 0; k < 2; ++k)
      if (split[k] > 0) rec_write(names[k], 0, X[k], 8 * split[k]);
  }
  for (int k = 0; k < 6; ++k)
    if (two[k] > 0) rec_write(out[3 + k], 0, P[k], 8 * two[k]);
  mem_release(block);
}

}  // namespace

void gen_r_mp3(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
               const char* rvvvv, const char* doo, const char* dvv, const char* poooo, const char* pvvoo,
               const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv) {
  std::puts("\n MP3:");
  std::fflush(stdout);
  const char* const inputs[6] = {foo, fvv, roooo, rvvoo, rvovo, rvvvv};
  const GenR2Block b = gen_r2_block_take(inputs, no, nv);
  const int64_t m = b.m;
  double *T1 = b.T, *W2 = b.R, *T2 = b.W;
  double e2 = 0.0, e3 = 0.0;
  gk_r_amp_t2_solve(T1, b.V, b.Foo, b.Fvv, no, nv);
  gk_r_amp_t2_energy(b.V, T1, &e2, no, nv);
  std::printf(" E(2) =%14.10lf\n", e2);
  std::fflush(stdout);
  vec_fill(W2, 0.0, m);
  add_linear(W2, T1, b.Roooo, b.Rvovo, b.V, b.Rvvvv, no, nv);
  gk_r_amp_t2_energy(W2, T1, &e3, no, nv);
  std::printf(" E(3) =%14.10lf\n", e3);
  std::fflush(stdout);
  *energy = e3 + e2;

  gen_r2_block_clear_densities(b);
  gk_r_amp_t2_solve(T2, W2, b.Foo, b.Fvv, no, nv);
  gk_r_amp_t2_spin_adapt(T1, b.Pvvoo, 2.0, no, nv);
  gk_r_amp_t2_spin_adapt(T2, b.Pvvoo, 2.0, no, nv);
  gk_r_dens_d_z2t2(T1, T1, b.Doo, b.Dvv, b.Poooo, b.Pvovo, b.Pvvoo, b.Pvvvv, no, nv);
  const PairDensity d{b.Doo, b.Dvv, no, nv};
  d.one(T1, T2);
  d.one(T2, T1);
  const char* const outputs[6] = {doo, dvv, poooo, pvvoo, pvovo, pvvvv};
  gen_r2_block_write_densities(b, outputs);
  mem_release(b.Foo);
}

void gen_r_mp4dq(const char* foo, const char* fvv, const char* roooo, const char* rvvoo, const char* rvovo,
                 const char* rvvvv, const char* doo, const char* dvv, const char* poooo, const char* pvvoo,
                 const char* pvovo, const char* pvvvv, double* energy, int32_t no, int32_t nv) {
  const char* const in[9] = {foo, nullptr, fvv, roooo, nullptr, rvvoo, rvovo, nullptr, rvvvv};
  const char* const out[9] = {doo, nullptr, dvv, poooo, nullptr, pvvoo, pvovo, nullptr, pvvvv};
  mp4_series("\n MP4DQ:", in, out, energy, no, nv, false);
}

void gen_r_mp4sdq(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                  const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* doo,
                  const char* dvo, const char* dvv, const char* poooo, const char* pvooo, const char* pvvoo,
                  const char* pvovo, const char* pvvvo, const char* pvvvv, double* energy, int32_t no, int32_t nv) {
  const char* const in[9] = {foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv};
  const char* const out[9] = {doo, dvo, dvv, poooo, pvooo, pvvoo, pvovo, pvvvo, pvvvv};
  mp4_series("\n MP4SDQ:", in, out, energy, no, nv, true);
}

void gen_r_pt4sdq(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                  const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* hoo,
                  const char* hvv, const char* doo, const char* dvo, const char* dvv, const char* poooo,
                  const char* pvooo, const char* pvvoo, const char* pvovo, const char* pvvvo, const char* pvvvv,
                  const char* xoo, const char* xvv, double* energy, int32_t no, int32_t nv) {
  const char* const in[9] = {foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv};
  const char* const out[9] = {doo, dvo, dvv, poooo, pvooo, pvvoo, pvovo, pvvvo, pvvvv};
  const ZerothOrder z{hoo, hvv, nullptr, xoo, xvv};
  mp4_series("\n PT4SDQ:", in, out, energy, no, nv, true, &z);
}

void gen_r_pt4sdq_v(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                    const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* ev,
                    const char* doo, const char* dvo, const char* dvv, const char* xvv, const char* poooo,
                    const char* pvooo, const char* pvvoo, const char* pvovo, const char* pvvvo, const char* pvvvv,
                    double* energy, int32_t no, int32_t nv) {
  const char* const in[9] = {foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv};
  const char* const out[9] = {doo, dvo, dvv, poooo, pvooo, pvvoo, pvovo, pvvvo, pvvvv};
  const ZerothOrder z{nullptr, nullptr, ev, nullptr, xvv};
  mp4_series("\n PT4SDQ:", in, out, energy, no, nv, true, &z);
}

}  // namespace kelvane
