// CIDS in spin orbitals: variational CID of the ground state, then the
// correlated basis (1 + C) q_i over the zeroth-order states q_i of the
// reference and the singles, every overlap and Hamiltonian element formed
// from the states rebuilt pair by pair (two triples arrays at a time).
#include "generated/higher_drivers/cids.h"

#include <cmath>
#include <cstdio>

#include "generated/higher_drivers/canonical_orthogonalisation.h"
#include "generated/higher_drivers/cis2_common.h"
#include "generated/higher_drivers/frame.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Handed to the watch, whose limit() bounds the CID loop. kThreshold is compared with the residual
// norm itself, not its square, and a norm exactly at it counts as converged.
constexpr int32_t kMaxIterations = 64;
constexpr double kThreshold = 1e-8;

// A basis state: reference weight, singles, doubles, triples.
struct Slot {
  double p;
  double *t1, *t2, *t3;
};

}  // namespace

// Works in two memory phases. The first pool holds the integrals, the CID amplitudes C and two
// full slots; the second, taken after CID has converged, holds the K x K subspace. For no = 2, nv
// = 4: n1 = 8, n2 = 64, n3 = 512 and K = 9, so ne may run from 1 to 9.
void gen_s_cids(const char* const blocks[9], int32_t no, int32_t nv, int32_t ne) {
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1, n3 = n2 * n1, K = n1 + 1;
  if (ne < 1 || ne > K)
    run_fatal_stop_printf("CIDS: %d states asked for, but the reference and the singles give %lld (1 to %lld)\n", ne,
                          static_cast<long long>(K), static_cast<long long>(K));
  gen_frame_header("CIDS");
  int64_t size[kG9Count], blocks_total = 0;
  gen_block9_sizes(no, nv, size);
  for (int64_t z : size) blocks_total += z;
  // The total must equal the sum of the takes below: the nine blocks, n2 for C, and n1 + n2 + n3
  // for each of the two slots.
  GenPoolCarver pool = gen_frame_take(blocks_total + n2 + 2 * (n1 + n2 + n3), "CIDS");
  double* F[kG9Count];
  pool.next = gen_carve(pool.next, size, kG9Count, F);
  gen_read_consecutive(blocks, size, kG9Count, F[0]);
  double* C = pool.take(n2);
  Slot A{0.0, pool.take(n1), pool.take(n2), pool.take(n3)};
  Slot B{0.0, pool.take(n1), pool.take(n2), pool.take(n3)};
  const double *Foo = F[kG9oo], *Fvo = F[kG9vo], *Fvv = F[kG9vv], *Rvvoo = F[kG9vvoo];

  // CID: T2 in slot A's doubles, the residual in slot B's.
  double *T2 = A.t2, *R = B.t2;
  // T2 starts from zero, so the first update leaves the amplitudes driven by Rvvoo alone. The
  // printed E2 is their coupling with the reference.
  vec_fill(T2, 0.0, n2);
  gk_s_amp_t2_update(T2, Rvvoo, Foo, Fvv, 0.0, no, nv);
  std::printf(" E2=%12.8lf, T2=%12.8lf\n", gen_s_dot(Rvvoo, T2, n2, 0.25), std::sqrt(gen_s_dot(T2, T2, n2, 0.25)));
  std::fflush(stdout);
  GenAmplitudeWatch watch("CIDS", kMaxIterations);
  double g = 0.0;
  bool converged = false;
  for (int32_t it = 0; it < watch.limit(); ++it) {
    // R becomes Rvvoo + H T2, and e is the energy quotient of the state 1 + T2, so e has to be
    // formed before e T2 is subtracted from R. With Rvvoo.T2 = -0.10, R.T2 = -0.02 and norm 0.20,
    // e = -0.12 / 1.20 = -0.10.
    vec_copy(R, Rvvoo, n2);
    gk_s_ci_r2_t2(R, T2, Foo, Fvv, F[kG9oooo], F[kG9vovo], F[kG9vvvv], no, nv);
    const double norm = gen_s_dot(T2, T2, n2, 0.25);
    const double e = (gen_s_dot(Rvvoo, T2, n2, 0.25) + gen_s_dot(R, T2, n2, 0.25)) / (1.0 + norm);
    vec_axpy(R, T2, -e, n2);
    g = std::sqrt(gen_s_dot(R, R, n2, 0.25));
    std::printf(" E =%12.8lf, T =%12.8lf, G =%12.8lf\n", e, std::sqrt(norm), g);
    std::fflush(stdout);
    watch.check(g, e);
    // Leaving before the update keeps T2 the very amplitudes whose residual was just measured.
    if ((converged = g <= kThreshold)) break;
    gk_s_amp_t2_update(T2, R, Foo, Fvv, 0.0, no, nv);
  }
  watch.finish(converged, g, kThreshold);
  // C needs its own storage because build() overwrites the doubles of both slots, T2 among them.
  vec_copy(C, T2, n2);

  // The subspace: H, S packed; Q, V; work for the CIS matrix, the
  // orthogonalisation and the back-transformation; the eigenvalues.
  GenPoolCarver pool2 = gen_frame_take(K * (K + 1) + 5 * K * K + K, "CIDS");
  double *H = pool2.take(K * (K + 1) / 2), *S = pool2.take(K * (K + 1) / 2), *Q = pool2.take(K * K),
         *V = pool2.take(K * K), *work = pool2.take(3 * K * K), *e = pool2.take(K);
  // work holds the packed CIS matrix and H the bordered one just for this step; the loop below
  // assigns every element of H anew. The rows of Q are needed to the end.
  gk_s_cis_matrix(work, Foo, Fvv, F[kG9vovo], no, nv);
  gen_cis_bordered_zeroth_order(work, H, Q, e, n1);
  const int32_t Ki = static_cast<int32_t>(K);
  std::puts(" E:");
  vec_print_matrix(e, 1, ne, 0);
  std::puts(" C:");
  vec_print_matrix(Q, Ki, ne, 0);
  std::fflush(stdout);

  // Basis state i of zeroth-order row q_i into a slot.
  auto build = [&](Slot& s, int64_t i) {
    // Applying 1 + C to q gives p and the singles unchanged, doubles p C and triples from the
    // singles times C. The triples kernel takes the unscaled C, since the reference weight belongs
    // to the doubles alone.
    const double* q = Q + i * K;
    s.p = q[0];
    vec_copy(s.t1, q + 1, n1);
    vec_copy(s.t2, C, n2);
    vec_scale(s.t2, s.p, n2);
    vec_fill(s.t3, 0.0, n3);
    gk_s_trip_x3_t1t2(s.t3, s.t1, C, 1.0, no, nv);
  };
  // The full arrays hold each distinct double 4 times and each distinct triple 36 times, hence the
  // weights 1/4 and 1/36. The right-hand vector comes in pieces because the reference part of H
  // Psi is a local number and not a slot field.
  auto inner = [&](const Slot& x, double y0, const double* y1, const double* y2, const double* y3) {
    return x.p * y0 + vec_dot(x.t1, y1, n1) + gen_s_dot(x.t2, y2, n2, 0.25) + gen_s_dot(x.t3, y3, n3, 1.0 / 36);
  };
  // Slot A holds Psi_i until H Psi_i is complete, while B first runs through the partners j and
  // then receives H Psi_i. Only then may A be rebuilt as each Psi_j. This costs 2i + 3 builds per
  // row but keeps the triples storage at two arrays.
  for (int64_t i = 0; i < K; ++i) {
    // Row i of a packed triangle starts at i(i+1)/2: row 3 starts at element 6 and has 4 entries.
    double* Si = S + i * (i + 1) / 2;
    double* Hi = H + i * (i + 1) / 2;
    build(A, i);
    for (int64_t j = 0; j <= i; ++j) {
      build(B, j);
      Si[j] = inner(B, A.p, A.t1, A.t2, A.t3);
    }
    std::fputs("S:", stdout);
    vec_print_matrix(Si, 1, static_cast<int32_t>(i + 1), 0);
    // H Psi_i into slot B.
    double h0 = vec_dot(Fvo, A.t1, n1) + gen_s_dot(Rvvoo, A.t2, n2, 0.25);
    // These names alias slot B, so the overlaps of row i must be finished before this point.
    double *h1 = B.t1, *h2 = B.t2, *h3 = B.t3;
    vec_fill(h1, 0.0, n1);
    vec_axpy(h1, Fvo, A.p, n1);
    gk_s_ci_r1_t1(h1, A.t1, Foo, Fvv, F[kG9vovo], no, nv);
    gk_s_ci_r1_t2(h1, A.t2, Fvo, F[kG9vooo], F[kG9vvvo], no, nv);
    gk_s_trip_r1_t3(h1, A.t3, Rvvoo, no, nv);
    vec_fill(h2, 0.0, n2);
    vec_axpy(h2, Rvvoo, A.p, n2);
    gk_s_ci_r2_t1(h2, A.t1, Fvo, F[kG9vooo], F[kG9vvvo], no, nv);
    gk_s_ci_r2_t2(h2, A.t2, Foo, Fvv, F[kG9oooo], F[kG9vovo], F[kG9vvvv], no, nv);
    gk_s_trip_r2_t3(h2, A.t3, Fvo, F[kG9vooo], F[kG9vvvo], no, nv);
    vec_fill(h3, 0.0, n3);
    gk_s_trip_r3_t1_unfilled(h3, A.t1, Rvvoo, no, nv);
    gk_s_trip_r3_t2_unfilled(h3, A.t2, Fvo, F[kG9vooo], F[kG9vvvo], no, nv);
    gk_s_trip_r3_t3(h3, A.t3, Foo, Fvv, F[kG9oooo], F[kG9vovo], F[kG9vvvv], no, nv);
    for (int64_t j = 0; j <= i; ++j) {
      build(A, j);
      Hi[j] = inner(A, h0, h1, h2, h3);
    }
    std::fputs("H:", stdout);
    vec_print_matrix(Hi, 1, static_cast<int32_t>(i + 1), 0);
    std::fflush(stdout);
  }
  std::puts("S:");
  vec_print_matrix(S, Ki, 0, 0);
  std::puts("H:");
  vec_print_matrix(H, Ki, 0, 0);

  // States that depend linearly on others are dropped here, so V and e may have fewer than K rows;
  // the check below guards the printing of ne roots.
  const int32_t kept = gen_canonical_orthogonalise(S, H, V, e, Ki, work);
  if (kept < ne)
    run_fatal_stop_printf("CIDS: the overlap of the %lld correlated states keeps %d independent directions, fewer "
                          "than the %d states\n",
                          static_cast<long long>(K), kept, ne);
  // The eigenvectors over the zeroth-order space: rows V Q.
  la_multiply_blocked(V, Q, work, kept, Ki, Ki, -1, -1, -1, 1.0, 0.0);
  // The product goes through work because Q is one of its factors. Just the kept rows are
  // replaced.
  vec_copy(Q, work, int64_t{kept} * K);
  std::puts(" E:");
  vec_print_matrix(e, 1, ne, 0);
  std::puts(" C:");
  vec_print_matrix(Q, Ki, ne, 0);
  std::fflush(stdout);
  gen_frame_release(pool2);
  gen_frame_release(pool);
}

}  // namespace kelvane
