// CISDSD in spin orbitals, factorised: the CISD ground state in
// intermediate normalisation, then the states (1 + T1 + T2)(x0 + X1 + X2)
// by a subspace iteration over the reference, singles and doubles
// coefficients, with the metric and Hamiltonian vectors of each basis
// vector formed through doubles-sized contractions.
#include "generated/higher_drivers/cisdsd.h"

#include <cmath>
#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/higher_drivers/canonical_orthogonalisation.h"
#include "generated/higher_drivers/cis2_common.h"
#include "generated/higher_drivers/frame.h"
#include "generated/quad_kernels/quad_kernels.h"
#include "generated/quad_kernels/quad_products.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/bilinear_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kGroundIterations = 128;
constexpr int32_t kSubspaceIterations = 32;
constexpr int32_t kVectorsPerState = 32;
constexpr double kGroundThreshold = 1e-8;
constexpr double kResidualThreshold = 1e-6;

// The spin-orbital CISDSD drivers: the products through pair kernels (no
// triples array), through the explicit triples of (1 + T) x and of H acting
// on them, or state by state without the reference and the projection.
enum class Form { kPairs, kExplicit, kStateByState };

void solve(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t flag, int32_t ne, int32_t ie,
           Form form) {
  const bool explicit_triples = form != Form::kPairs, quads = flag != 0;
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1, n3 = n2 * n1, n4 = quads ? n2 * n2 : 0, len = 1 + n1 + n2;
  if (ne < 1 || ne > n1 + 1 || ie < 0 || ie >= ne)
    run_fatal_stop_printf("CISDSD: %d states with state %d selected: the guess has the reference and %lld singles "
                          "(1 to %lld states) and the selected state lies below their number\n",
                          ne, ie, static_cast<long long>(n1), static_cast<long long>(n1 + 1));
  gen_frame_header("CISDSD");
  std::printf(" N1=%2lld, N2=%4lld, N3=%6lld, N4=%8lld\n", static_cast<long long>(n1), static_cast<long long>(n2),
              static_cast<long long>(n3), static_cast<long long>(n4));

  int64_t size[kG9Count], blocks_total = 0;
  gen_block9_sizes(no, nv, size);
  for (int64_t z : size) blocks_total += z;
  // Triples Q3 and P3 (state by state: Q3 only; the pair kernels need them
  // only for the quadruple terms); quadruples Q4 and P4 in the explicit
  // form, Q4 state by state, none in the pair form.
  const int64_t n3_held = explicit_triples || quads ? n3 : 0;
  const int64_t p3_held = form == Form::kStateByState ? 0 : n3_held;
  const int64_t q4_held = form == Form::kPairs ? 0 : n4, p4_held = form == Form::kExplicit ? n4 : 0;
  GenPoolCarver pool =
      gen_frame_take(blocks_total + n1 + n2 + 5 * len + n3_held + p3_held + q4_held + p4_held, "CISDSD");
  double* F[kG9Count];
  pool.next = gen_carve(pool.next, size, kG9Count, F);
  gen_read_consecutive(blocks, size, kG9Count, F[0]);
  double *T1 = pool.take(n1), *T2 = pool.take(n2), *x = pool.take(len), *g = pool.take(len), *h = pool.take(len),
         *p = pool.take(len), *q = pool.take(len), *P3 = pool.take(p3_held), *Q3 = pool.take(n3_held),
         *P4 = pool.take(p4_held), *Q4 = pool.take(q4_held);
  const double *Foo = F[kG9oo], *Fvo = F[kG9vo], *Fvv = F[kG9vv], *Roooo = F[kG9oooo], *Rvooo = F[kG9vooo],
               *Rvvoo = F[kG9vvoo], *Rvovo = F[kG9vovo], *Rvvvo = F[kG9vvvo], *Rvvvv = F[kG9vvvv];
  // The triples of (1 + T) x, T1 X2 + X1 T2 into Q3.
  auto product_triples = [&](const double* X1, const double* X2) {
    vec_fill(Q3, 0.0, n3);
    gk_s_trip_x3_t1t2(Q3, T1, X2, 1.0, no, nv);
    gk_s_trip_x3_t1t2(Q3, X1, T2, 1.0, no, nv);
  };
  // Its quadruples T2 X2 into Q4 and their weighted squared norm (0 without
  // the quadruple terms).
  auto product_quadruples = [&](const double* X2) -> double {
    if (!quads) return 0.0;
    vec_fill(Q4, 0.0, n4);
    gk_s_quad_x4_t2t2(Q4, T2, X2, 1.0, no, nv);
    return vec_dot(Q4, Q4, n4) / 576;
  };
  auto dot = [&](const double* a, const double* b) {
    return a[0] * b[0] + vec_dot(a + 1, b + 1, n1) + 0.25 * vec_dot(a + 1 + n1, b + 1 + n1, n2);
  };

  // Ground state: CISD in intermediate normalisation (residuals in p).
  vec_fill(T1, 0.0, n1);
  vec_fill(T2, 0.0, n2);
  gk_s_amp_t1_update(T1, Fvo, Foo, Fvv, 0.0, no, nv);
  gk_s_amp_t2_update(T2, Rvvoo, Foo, Fvv, 0.0, no, nv);
  std::printf(" E2=%12.8lf, T2=%12.8lf\n", vec_dot(Fvo, T1, n1) + 0.25 * vec_dot(Rvvoo, T2, n2),
              std::sqrt(vec_dot(T1, T1, n1) + 0.25 * vec_dot(T2, T2, n2)));
  std::fflush(stdout);
  double *R1 = p + 1, *R2 = p + 1 + n1;
  double ground = 0.0, gnorm = 0.0;
  bool converged = false;
  GenAmplitudeWatch watch("CISDSD ground state", kGroundIterations);
  for (int32_t it = 0; it < watch.limit(); ++it) {
    vec_copy(R1, Fvo, n1);
    vec_copy(R2, Rvvoo, n2);
    gk_s_ci_r1_t1(R1, T1, Foo, Fvv, Rvovo, no, nv);
    gk_s_ci_r1_t2(R1, T2, Fvo, Rvooo, Rvvvo, no, nv);
    gk_s_ci_r2_t1(R2, T1, Fvo, Rvooo, Rvvvo, no, nv);
    gk_s_ci_r2_t2(R2, T2, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
    const double norm = vec_dot(T1, T1, n1) + 0.25 * vec_dot(T2, T2, n2);
    const double e = (vec_dot(Fvo, T1, n1) + 0.25 * vec_dot(Rvvoo, T2, n2) + vec_dot(R1, T1, n1) +
                      0.25 * vec_dot(R2, T2, n2)) /
                     (1.0 + norm);
    vec_axpy(R1, T1, -e, n1);
    vec_axpy(R2, T2, -e, n2);
    gnorm = std::sqrt(vec_dot(R1, R1, n1) + 0.25 * vec_dot(R2, R2, n2));
    std::printf(" E =%12.8lf, T =%12.8lf, G =%12.8lf\n", e, std::sqrt(norm), gnorm);
    std::fflush(stdout);
    ground = e;
    watch.check(gnorm, e);
    if ((converged = gnorm <= kGroundThreshold)) break;
    gk_s_amp_t1_update(T1, R1, Foo, Fvv, 0.0, no, nv);
    gk_s_amp_t2_update(T2, R2, Foo, Fvv, 0.0, no, nv);
  }
  watch.finish(converged, gnorm, kGroundThreshold);

  if (form == Form::kStateByState) {
    // Each excited state alone: X = (X1, X2) from CIS root s - 1, until the
    // singles and doubles of (H - E)(1 + T) X vanish.
    GenPoolCarver guess = gen_frame_take(n1 * (n1 + 1) / 2 + n1 * n1 + n1, "CISDSD");
    double *A = guess.take(n1 * (n1 + 1) / 2), *U = guess.take(n1 * n1), *u = guess.take(n1);
    gk_s_cis_matrix(A, Foo, Fvv, Rvovo, no, nv);
    la_jacobi_eigen(A, U, u, static_cast<int32_t>(n1), 0);
    std::puts(" E1:");
    vec_print_matrix(u, 1, ne - 1, 0);
    std::puts(" T1:");
    vec_print_matrix(U, static_cast<int32_t>(n1), ne - 1, 0);
    std::fflush(stdout);
    double *X1 = x + 1, *X2 = x + 1 + n1, *Q1 = q + 1, *Q2 = q + 1 + n1, *P1 = p + 1, *P2 = p + 1 + n1;
    *energy = ground;
    for (int32_t st = 1; st < ne; ++st) {
      std::printf(" State %2d:\n", st);
      vec_copy(X1, U + (st - 1) * n1, n1);
      vec_fill(X2, 0.0, n2);
      double e = 0.0;
      for (int32_t it = 0; it < kSubspaceIterations; ++it) {
        vec_copy(Q1, X1, n1);
        vec_copy(Q2, X2, n2);
        gk_s_cc_tau_t1t1(Q2, T1, X1, 1.0, no, nv);
        product_triples(X1, X2);
        const double q4 = product_quadruples(X2);
        const double q1 = vec_dot(Q1, Q1, n1), q2 = 0.25 * vec_dot(Q2, Q2, n2), q3 = vec_dot(Q3, Q3, n3) / 36;
        std::printf("n=%2d: X1=%8.6lf,X2=%8.6lf,X3=%8.6lf,X4=%8.6lf\n", st, std::sqrt(q1), std::sqrt(q2),
                    std::sqrt(q3), std::sqrt(q4));
        std::printf("x=%10.8lf\n", std::sqrt(q1 + q2 + q3 + q4));
        vec_fill(P1, 0.0, n1);
        gk_s_ci_r1_t1(P1, Q1, Foo, Fvv, Rvovo, no, nv);
        gk_s_ci_r1_t2(P1, Q2, Fvo, Rvooo, Rvvvo, no, nv);
        gk_s_trip_r1_t3(P1, Q3, Rvvoo, no, nv);
        vec_fill(P2, 0.0, n2);
        gk_s_ci_r2_t1(P2, Q1, Fvo, Rvooo, Rvvvo, no, nv);
        gk_s_ci_r2_t2(P2, Q2, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
        gk_s_trip_r2_t3(P2, Q3, Fvo, Rvooo, Rvvvo, no, nv);
        if (quads) gk_s_quad_r2_t4(P2, Q4, Rvvoo, no, nv);
        e = (vec_dot(Q1, P1, n1) + 0.25 * vec_dot(Q2, P2, n2)) / (q1 + q2);
        vec_axpy(P1, Q1, -e, n1);
        vec_axpy(P2, Q2, -e, n2);
        const double gnorm = std::sqrt(vec_dot(P1, P1, n1) + 0.25 * vec_dot(P2, P2, n2));
        std::printf(" iter=%2d: E=%12.9lf, g=%10.8lf\n", it, e, gnorm);
        std::fflush(stdout);
        if (gnorm <= kResidualThreshold) break;
        gk_s_amp_t1_update(X1, P1, Foo, Fvv, 0.0, no, nv);
        gk_s_amp_t2_update(X2, P2, Foo, Fvv, 0.0, no, nv);
        if (it + 1 == kSubspaceIterations)
          gen_stop_at_cap("CISDSD state", kSubspaceIterations, gnorm, kResidualThreshold);
      }
      std::printf(" St. %2d: E=%11.8lf, T1=%10.8lf, T2=%10.8lf\n", st, e, std::sqrt(vec_dot(X1, X1, n1)),
                  std::sqrt(0.25 * vec_dot(X2, X2, n2)));
      std::fflush(stdout);
      if (st == ie) *energy = e;
    }
    gen_frame_release(guess);
    gen_frame_release(pool);
    return;
  }

  // The subspace: basis b, metric vectors g, Hamiltonian vectors h, a
  // scratch set; S, H, C; e; w (overlap eigenvalues, residual norms); the
  // work of the orthogonalisation.
  const int64_t M = int64_t{kVectorsPerState} * ne;
  GenPoolCarver sub = gen_frame_take(4 * len * M + 3 * M * M + 2 * M + 2 * M * M + M * (M + 1), "CISDSD");
  double *B = sub.take(len * M), *Gs = sub.take(len * M), *Hs = sub.take(len * M), *W = sub.take(len * M);
  double *S = sub.take(M * M), *H = sub.take(M * M), *C = sub.take(M * M), *e = sub.take(M), *w = sub.take(M);
  double *work = sub.take(2 * M * M), *Sp = sub.take(M * (M + 1) / 2), *Hp = sub.take(M * (M + 1) / 2);

  {  // Guess: the NE lowest states of the bordered CIS matrix.
    const int64_t R = n1 + 1;
    GenPoolCarver guess = gen_frame_take(R * (R + 1) / 2 + R * R + R + n1 * (n1 + 1) / 2, "CISDSD");
    double *A = guess.take(R * (R + 1) / 2), *U = guess.take(R * R), *u = guess.take(R),
           *cis = guess.take(n1 * (n1 + 1) / 2);
    gk_s_cis_matrix(cis, Foo, Fvv, Rvovo, no, nv);
    gen_cis_bordered_zeroth_order(cis, A, U, u, n1);
    std::puts(" E1:");
    vec_print_matrix(u, 1, ne, 0);
    std::puts(" T1:");
    vec_print_matrix(U, static_cast<int32_t>(R), ne, 0);
    std::fflush(stdout);
    vec_fill(B, 0.0, len * ne);
    for (int32_t k = 0; k < ne; ++k) vec_copy(B + k * len, U + k * R, R);
    gen_frame_release(guess);
  }

  // The product vector q = (1 + T) x up to doubles, and the reference,
  // singles and doubles of H acting on it (into p).
  auto product = [&](const double* xv) {
    q[0] = xv[0];
    vec_copy(q + 1, xv + 1, n1);
    vec_axpy(q + 1, T1, xv[0], n1);
    vec_copy(q + 1 + n1, xv + 1 + n1, n2);
    vec_axpy(q + 1 + n1, T2, xv[0], n2);
    gk_s_cc_tau_t1t1(q + 1 + n1, T1, xv + 1, 1.0, no, nv);
  };
  auto hamiltonian_singles = [&] {
    const double *Q1 = q + 1, *Q2 = q + 1 + n1;
    double* P1 = p + 1;
    p[0] = vec_dot(Fvo, Q1, n1) + 0.25 * vec_dot(Rvvoo, Q2, n2);
    vec_copy(P1, Fvo, n1);
    vec_scale(P1, q[0], n1);
    gk_s_ci_r1_t1(P1, Q1, Foo, Fvv, Rvovo, no, nv);
    gk_s_ci_r1_t2(P1, Q2, Fvo, Rvooo, Rvvvo, no, nv);
  };
  auto hamiltonian_doubles = [&] {
    const double *Q1 = q + 1, *Q2 = q + 1 + n1;
    double* P2 = p + 1 + n1;
    vec_copy(P2, Rvvoo, n2);
    vec_scale(P2, q[0], n2);
    gk_s_ci_r2_t1(P2, Q1, Fvo, Rvooo, Rvvvo, no, nv);
    gk_s_ci_r2_t2(P2, Q2, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
  };

  // The metric and Hamiltonian vectors of x = b_k: the product vector q =
  // (1 + T) x, the metric g = (1 + T)^+ q and h = (1 + T)^+ H q, all
  // projected on the reference, singles and doubles; triples enter through
  // the pair kernels.
  auto vectors = [&](const double* xv) {
    const double *X1 = xv + 1, *X2 = xv + 1 + n1;
    double *Q1 = q + 1, *Q2 = q + 1 + n1, *G1 = g + 1, *G2 = g + 1 + n1;
    double *P1 = p + 1, *P2 = p + 1 + n1, *H1 = h + 1, *H2 = h + 1 + n1;
    product(xv);
    if (quads) product_triples(X1, X2);
    g[0] = q[0] + vec_dot(T1, Q1, n1) + 0.25 * vec_dot(T2, Q2, n2);
    vec_copy(G1, Q1, n1);
    vec_copy(G2, Q2, n2);
    gk_s_cc_r1_x2t1(G1, T1, Q2, 1.0, no, nv);
    gk_s_ci_r12_bilinear(G1, G2, T1, T2, X1, T2, no, nv);
    gk_s_ci_r12_bilinear(G1, G2, T1, T2, T1, X2, no, nv);
    if (quads) {  // T2^+ acting on the quadruples T2 X2
      gk_s_quad_r2_x2y2z2(G2, T2, T2, X2, 0.5, no, nv);
      gk_s_quad_r2_x2y2z2(G2, T2, X2, T2, 0.5, no, nv);
    }
    std::printf("TA=%10.8lf\n", std::sqrt(dot(xv, g)));
    hamiltonian_singles();
    gk_s_cc_r1_t1x2(P1, X1, T2, Rvvoo, 1.0, no, nv);
    gk_s_cc_r1_t1x2(P1, T1, X2, Rvvoo, 1.0, no, nv);
    hamiltonian_doubles();
    gk_s_cc_r2_t1x2(P2, T1, X2, Fvo, Rvooo, Rvvvo, 1.0, no, nv);
    gk_s_cc_r2_t1x2(P2, X1, T2, Fvo, Rvooo, Rvvvo, 1.0, no, nv);
    if (quads) {  // doubles of H on the quadruples T2 X2
      gk_s_cc_r2_x2y2(P2, T2, X2, Rvvoo, 1.0, no, nv);
      gk_s_cc_r2_x2y2(P2, X2, T2, Rvvoo, 1.0, no, nv);
    }
    h[0] = p[0] + vec_dot(T1, P1, n1) + 0.25 * vec_dot(T2, P2, n2);
    vec_copy(H1, P1, n1);
    vec_copy(H2, P2, n2);
    gk_s_cc_r1_x2t1(H1, T1, P2, 1.0, no, nv);
    gk_s_cc_r12_t1t2x1(H1, H2, T1, T2, Q1, Rvvoo, 1.0, no, nv);
    if (quads) {  // triples of H on the quadruples, de-excited by T
      vec_fill(P3, 0.0, n3);
      gk_s_trip_r3_x2y2(P3, T2, X2, Fvo, Rvooo, Rvvvo, 0.5, no, nv);
      gk_s_trip_r3_x2y2(P3, X2, T2, Fvo, Rvooo, Rvvvo, 0.5, no, nv);
      gk_s_trip_r1_t3_scaled(H1, T2, P3, 1.0, no, nv);
      gk_s_trip_r2_x3t1(H2, T1, P3, 1.0, no, nv);
    }
    gk_s_cc_r12_t1t2x2(H1, H2, T1, T2, Q2, Fvo, Rvooo, Rvvvo, 1.0, no, nv);
    gk_s_ci_r12_bilinear_h(H1, H2, T1, T2, T1, X2, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
    gk_s_ci_r12_bilinear_h(H1, H2, T1, T2, X1, T2, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
    if (quads) {  // the quadruples of H q, de-excited by T2
      gk_s_cc_r2_x2y2(H2, Rvvoo, Q2, T2, 1.0, no, nv);
      gk_s_cc_r2_x2y2(H2, Q2, Rvvoo, T2, 1.0, no, nv);
      gk_s_quad_r2_x2y2_h(H2, T2, T2, X2, Foo, Fvv, Roooo, Rvovo, Rvvvv, 0.5, no, nv);
      gk_s_quad_r2_x2y2_h(H2, T2, X2, T2, Foo, Fvv, Roooo, Rvovo, Rvvvv, 0.5, no, nv);
      gk_s_quad_r2_x2x3_h(H2, T2, Q3, Fvo, Rvooo, Rvvvo, 1.0, no, nv);
    }
    std::printf("TG=%11.8lf\n", dot(xv, h));
  };

  // The same vectors through the explicit triples Q3 of (1 + T) x and P3 of
  // H acting on (q, Q3), with the de-excitations by T back to doubles.
  auto vectors_explicit = [&](const double* xv) {
    const double *X1 = xv + 1, *X2 = xv + 1 + n1;
    double *Q1 = q + 1, *Q2 = q + 1 + n1, *G1 = g + 1, *G2 = g + 1 + n1;
    double *P1 = p + 1, *P2 = p + 1 + n1, *H1 = h + 1, *H2 = h + 1 + n1;
    product(xv);
    product_triples(X1, X2);
    const double q4 = product_quadruples(X2);
    const double q1 = vec_dot(Q1, Q1, n1), q2 = 0.25 * vec_dot(Q2, Q2, n2), q3 = vec_dot(Q3, Q3, n3) / 36;
    std::printf("n=%2d: X0=%8.6lf,X1=%8.6lf,X2=%8.6lf,X3=%8.6lf,X4=%8.6lf\n", static_cast<int>((xv - B) / len),
                std::fabs(q[0]), std::sqrt(q1), std::sqrt(q2), std::sqrt(q3), std::sqrt(q4));
    std::printf("xx=%10.8lf\n", std::sqrt(q[0] * q[0] + q1 + q2 + q3 + q4));
    g[0] = q[0] + vec_dot(T1, Q1, n1) + 0.25 * vec_dot(T2, Q2, n2);
    vec_copy(G1, Q1, n1);
    gk_s_cc_r1_x2t1(G1, T1, Q2, 1.0, no, nv);
    gk_s_trip_r1_t3_scaled(G1, T2, Q3, 1.0, no, nv);
    vec_copy(G2, Q2, n2);
    gk_s_trip_r2_x3t1(G2, T1, Q3, 1.0, no, nv);
    if (quads) gk_s_quad_r2_t4_scaled(G2, T2, Q4, 1.0, no, nv);
    std::printf("TA=%10.8lf\n", std::sqrt(dot(xv, g)));
    hamiltonian_singles();
    gk_s_trip_r1_t3(P1, Q3, Rvvoo, no, nv);
    hamiltonian_doubles();
    gk_s_trip_r2_t3(P2, Q3, Fvo, Rvooo, Rvvvo, no, nv);
    if (quads) gk_s_quad_r2_t4(P2, Q4, Rvvoo, no, nv);
    vec_fill(P3, 0.0, n3);
    gk_s_trip_r3_t1_unfilled(P3, Q1, Rvvoo, no, nv);
    gk_s_trip_r3_t2_unfilled(P3, Q2, Fvo, Rvooo, Rvvvo, no, nv);
    gk_s_trip_r3_t3(P3, Q3, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
    if (quads) {
      gk_s_quad_r3_t4(P3, Q4, Fvo, Rvooo, Rvvvo, no, nv);
      vec_fill(P4, 0.0, n4);
      gk_s_quad_r4_t2(P4, Q2, Rvvoo, no, nv);
      gk_s_quad_r4_t3(P4, Q3, Fvo, Rvooo, Rvvvo, no, nv);
      gk_s_quad_r4_t4(P4, Q4, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
    }
    std::printf("XY=%11.8lf\n", q[0] * p[0] + vec_dot(Q1, P1, n1) + 0.25 * vec_dot(Q2, P2, n2) +
                                     vec_dot(Q3, P3, n3) / 36 + vec_dot(Q4, P4, p4_held) / 576);
    h[0] = p[0] + vec_dot(T1, P1, n1) + 0.25 * vec_dot(T2, P2, n2);
    vec_copy(H1, P1, n1);
    gk_s_cc_r1_x2t1(H1, T1, P2, 1.0, no, nv);
    gk_s_trip_r1_t3_scaled(H1, T2, P3, 1.0, no, nv);
    vec_copy(H2, P2, n2);
    gk_s_trip_r2_x3t1(H2, T1, P3, 1.0, no, nv);
    if (quads) gk_s_quad_r2_t4_scaled(H2, T2, P4, 1.0, no, nv);
    std::printf("TG=%11.8lf\n", dot(xv, h));
  };

  int64_t n = ne, start = 0;
  int32_t kept = 0;
  for (int32_t it = 0; it < kSubspaceIterations; ++it) {
    for (int64_t k = start; k < n; ++k) {
      if (explicit_triples) vectors_explicit(B + k * len);
      else vectors(B + k * len);
      vec_copy(Gs + k * len, g, len);
      vec_copy(Hs + k * len, h, len);
    }
    const int32_t ni = static_cast<int32_t>(n);
    for (int64_t k = 0; k < n; ++k)
      for (int64_t l = 0; l < n; ++l) S[l + n * k] = dot(B + l * len, Gs + k * len), H[l + n * k] = dot(B + l * len, Hs + k * len);
    gen_print_subspace_matrices(S, H, ni);
    for (int64_t r = 0; r < n; ++r)
      for (int64_t c = 0; c <= r; ++c)
        Sp[c + r * (r + 1) / 2] = S[r + n * c], Hp[c + r * (r + 1) / 2] = 0.5 * (H[r + n * c] + H[c + n * r]);
    kept = gen_canonical_orthogonalise(Sp, Hp, C, e, ni, work, w);
    std::puts(" s:");
    vec_print_matrix(w, 1, ni, 0);
    if (kept < ne)
      run_fatal_stop_printf("CISDSD: the overlap of the %d basis vectors keeps %d independent directions, fewer "
                            "than the %d states\n",
                            ni, kept, ne);
    std::puts(" E:");
    vec_print_matrix(e, 1, kept, 0);
    std::puts(" V:");
    vec_print_matrix(C, ni, kept, 0);
    // The basis rotated to the kept eigenvectors (the dropped directions go).
    for (double* set : {B, Gs, Hs}) {
      la_multiply_blocked(C, set, W, kept, ni, static_cast<int32_t>(len), -1, -1, -1, 1.0, 0.0);
      vec_copy(set, W, kept * len);
    }
    n = kept;
    start = n;
    for (int32_t k = 0; k < ne; ++k) {
      vec_copy(x, Hs + k * len, len);
      vec_axpy(x, Gs + k * len, -e[k], len);
      w[k] = std::sqrt(dot(x, x));
      if (w[k] < kResidualThreshold || n >= M) continue;
      double* c = B + n * len;
      vec_fill(c, 0.0, len);
      gk_s_amp_t1_update(c + 1, x + 1, Foo, Fvv, 0.0, no, nv);
      gk_s_amp_t2_update(c + 1 + n1, x + 1 + n1, Foo, Fvv, 0.0, no, nv);
      vec_scale(c, 1.0 / std::sqrt(dot(c, c)), len);
      ++n;
    }
    std::puts(" E:");
    vec_print_matrix(e, 1, ne, 0);
    std::puts(" g:");
    vec_print_matrix(w, 1, ne, 0);
    std::fflush(stdout);
    if (n == start) break;
  }
  for (int32_t k = 0; k < ne; ++k) {
    const double* b = B + k * len;
    std::printf(" St. %2d: E=%11.8lf, T0=%10.8lf, T1=%10.8lf, T2=%10.8lf\n", k, e[k], std::fabs(b[0]),
                std::sqrt(vec_dot(b + 1, b + 1, n1)), std::sqrt(0.25 * vec_dot(b + 1 + n1, b + 1 + n1, n2)));
  }
  std::fflush(stdout);
  *energy = e[ie];
  gen_frame_release(sub);
  gen_frame_release(pool);
}

}  // namespace

void gen_s_cisdsd(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t flag, int32_t ne,
                  int32_t ie) {
  solve(blocks, energy, no, nv, flag, ne, ie, Form::kPairs);
}

void gen_s_cisdsd_n10(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t flag, int32_t ne,
                      int32_t ie) {
  solve(blocks, energy, no, nv, flag, ne, ie, Form::kExplicit);
}

void gen_s_cisdsd_p(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t flag, int32_t ne,
                    int32_t ie) {
  solve(blocks, energy, no, nv, flag, ne, ie, Form::kStateByState);
}

}  // namespace kelvane
