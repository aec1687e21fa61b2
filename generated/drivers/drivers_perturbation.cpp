// The closed-shell perturbation series MP3, MP4DQ and MP4SDQ.
#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/drivers/closed_shell_iteration.h"
#include "generated/drivers/perturbation.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_solvers.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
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

// One-particle pieces of the pair (X, Y), or only its two-particle pieces.
struct PairDensity {
  double *Doo, *Dvv, *Poooo, *Pvovo, *Pvvoo, *Pvvvv;
  int32_t no, nv;
  void one(const double* X, const double* Y) const {
    gk_r_dens_d_z2t2(X, Y, Doo, Dvv, nullptr, nullptr, nullptr, nullptr, no, nv);
  }
  void two(const double* X, const double* Y) const {
    gk_r_dens_d_z2t2(X, Y, nullptr, nullptr, Poooo, Pvovo, Pvvoo, Pvvvv, no, nv);
  }
};

// Inputs in the order Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo,
// Rvvvv; outputs Doo, Dvo, Dvv, Poooo, Pvooo, Pvvoo, Pvovo, Pvvvo, Pvvvv.
// Without singles the Fvo, Rvooo, Rvvvo, Dvo, Pvooo and Pvvvo names are not
// used and their arrays are empty.
void mp4_series(const char* header, const char* const in[9], const char* const out[9], double* energy,
                int32_t no, int32_t nv, bool singles) {
  const int64_t o = no, v = nv, m = v * v * o * o, s = singles ? o * v : 0;
  std::puts(header);
  std::fflush(stdout);
  // Foo, Fvo, Fvv | Doo, Dvo, Dvv | Roooo .. Rvvvv | Poooo .. Pvvvv | S1, U1 | 13 doubles arrays.
  const int64_t one[3] = {o * o, s, v * v};
  const int64_t two[6] = {o * o * o * o, singles ? o * o * o * v : 0, m, m, singles ? o * v * v * v : 0,
                          v * v * v * v};
  int64_t total = 2 * (one[0] + one[1] + one[2]) + 2 * s + 13 * m;
  for (int64_t n : two) total += 2 * n;
  double* const block = mem_take(total);
  double* F[3];
  double* D[3];
  double* R[6];
  double* P[6];
  double* p = block;
  for (double** to : {F, D})
    for (int k = 0; k < 3; ++k) {
      to[k] = p;
      p += one[k];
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
  for (int k = 0; k < 3; ++k)
    if (one[k] > 0) rec_read(in[k], 0, F[k], 8 * one[k]);
  for (int k = 0; k < 6; ++k)
    if (two[k] > 0) rec_read(in[3 + k], 0, R[k], 8 * two[k]);

  double e2 = 0.0, e3 = 0.0, e41 = 0.0, e42 = 0.0, e44 = 0.0, N = 0.0;
  gk_r_amp_t2_solve(T1, Rvvoo, Foo, Fvv, no, nv);
  gk_r_amp_t2_energy(Rvvoo, T1, &e2, no, nv);
  std::printf(" E(2) =%14.10lf\n", e2);
  std::fflush(stdout);
  vec_fill(W2, 0.0, m);
  add_linear(W2, T1, Roooo, Rvovo, Rvvoo, Rvvvv, no, nv);
  gk_r_amp_t2_energy(W2, T1, &e3, no, nv);
  std::printf(" E(3) =%14.10lf\n", e3);
  std::fflush(stdout);
  if (singles) {
    vec_fill(S1, 0.0, s);
    gk_r_ci_r1_t2(S1, T1, Fvo, Rvooo, Rvvvo, no, nv);
    gk_r_amp_t1_solve(U1, S1, Foo, Fvv, no, nv);
  }
  gk_r_amp_t2_solve(T2, W2, Foo, Fvv, no, nv);
  if (singles) gk_r_amp_t1_dot(S1, U1, &e41, no, nv);
  gk_r_amp_t2_energy(W2, T2, &e42, no, nv);
  if (singles) std::printf(" E(4)1=%14.10lf\n", e41);
  std::printf(" E(4)2=%14.10lf\n", e42);
  std::fflush(stdout);
  vec_fill(Q, 0.0, m);
  gk_r_cc_r2_x2y2(Q, T1, T1, Rvvoo, 1.0, no, nv);
  gk_r_amp_t2_energy(Q, T1, &e44, no, nv);
  gk_r_amp_t2_solve(QT, Q, Foo, Fvv, no, nv);
  std::printf(" E(4)4=%14.10lf\n", e44);
  gk_r_amp_t2_energy(T1, T1, &N, no, nv);
  const double e4r = -e2 * N;
  std::printf(" E(4)r=%14.10lf\n", e4r);
  const double e4 = singles ? ((e42 + e41) + e44) + e4r : (e44 + e42) + e4r;
  std::printf(" E(4) =%14.10lf\n", e4);
  *energy = (e3 + e2) + e4;
  std::printf(" E(c) =%14.10lf\n", *energy);
  std::fflush(stdout);

  // The density pieces of the series.
  vec_fill(D[0], 0.0, one[0] + one[1] + one[2]);
  for (int k = 0; k < 6; ++k) vec_fill(P[k], 0.0, two[k]);
  const PairDensity d{D[0], D[2], P[0], P[3], P[2], P[5], no, nv};
  double* const Pvvoo = P[2];
  vec_fill(W3, 0.0, m);
  if (singles) gk_r_ci_r2_t1(W3, U1, Fvo, Rvooo, Rvvvo, no, nv);
  add_linear(W3, T2, Roooo, Rvovo, Rvvoo, Rvvvv, no, nv);
  gk_r_amp_t2_solve(T3, W3, Foo, Fvv, no, nv);
  vec_fill(B, 0.0, m);
  gk_r_cc_r2_x2y2(B, Rvvoo, T1, T1, 1.0, no, nv);
  gk_r_cc_r2_x2y2(B, T1, Rvvoo, T1, 1.0, no, nv);
  gk_r_amp_t2_solve(BT, B, Foo, Fvv, no, nv);
  gk_r_amp_t2_solve(RT, T1, Foo, Fvv, no, nv);
  vec_scale(RT, -e2, m);
  vec_axpy(RT, T1, -N, m);

  gk_r_amp_t2_spin_adapt(T1, Pvvoo, 2.0, no, nv);
  d.one(T1, T1);
  gk_r_amp_t2_spin_adapt(T2, Pvvoo, 2.0, no, nv);
  d.one(T1, T2);
  d.one(T2, T1);
  d.two(T1, T1);
  gk_r_amp_t2_spin_adapt(T3, Pvvoo, 2.0, no, nv);
  d.one(T1, T3);
  d.one(T3, T1);
  d.one(T2, T2);
  if (singles) gk_r_dens_d_z1t1(U1, U1, D[0], D[2], nullptr, nullptr, no, nv);
  d.two(T1, T2);
  d.two(T2, T1);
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
  const PairDensity d{b.Doo, b.Dvv, b.Poooo, b.Pvovo, b.Pvvoo, b.Pvvvv, no, nv};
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

}  // namespace kelvane
