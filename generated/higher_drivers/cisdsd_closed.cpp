// Closed-shell CISDSD_T: a subspace solution of the CISD ground state, then
// the singlet product states by a subspace iteration of at most 4 NE
// vectors, the generalised eigenproblem by canonical orthogonalisation
// (the directions of a singular overlap dropped).
#include "generated/higher_drivers/cisdsd_closed.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/higher_drivers/canonical_orthogonalisation.h"
#include "generated/higher_drivers/cis2_common.h"
#include "generated/higher_drivers/frame.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/bilinear_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Caps the ground-state loop and the excited-state loop separately; either one that uses up its
// iterations ends in gen_stop_at_cap.
constexpr int32_t kMaxIterations = 64;
// Both thresholds are compared with a residual norm taken in the metric of `dot`. The ground state
// has the tighter one, and its T1 and T2 enter every m and h built afterwards.
constexpr double kGroundThreshold = 1e-8;
constexpr double kResidualThreshold = 1e-6;

}  // namespace

// The state index comes before the state count here, the reverse of the last two arguments of
// gen_r_cisdt. Both solutions share B and Hs, so the ground-state amplitudes must be copied out to
// T1 and T2 before the guess overwrites B.
void gen_r_cisdsd_t(const char* const blocks[9], const char* const densities[9], double* energy, int32_t no,
                    int32_t nv, int32_t ie, int32_t ne) {
  (void)densities;
  // M is the basis capacity: at most 3 NE vectors kept after a rotation, plus one correction per
  // state. No = 2, Nv = 3, NE = 2 gives n1 = 6, n2 = 36, len = 43, R = 7 and M = 8.
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1, len = 1 + n1 + n2, R = n1 + 1, M = 4 * int64_t{ne};
  if (ne < 1 || ne > R || ie < 0 || ie >= ne)
    run_fatal_stop_printf("CISDSD_T: %d states with state %d selected: the guess has the reference and %lld singlet "
                          "singles (1 to %lld states) and the selected state lies below their number\n",
                          ne, ie, static_cast<long long>(n1), static_cast<long long>(R));
  std::printf("\n CISDSD: N1=%lld N2=%lld\n", static_cast<long long>(n1), static_cast<long long>(n2));
  std::fflush(stdout);
  // The records name Rvovo before Rvvoo; the arrays keep the usual order.
  const char* const names[9] = {blocks[0], blocks[1], blocks[2], blocks[3], blocks[4],
                                blocks[6], blocks[5], blocks[7], blocks[8]};
  int64_t size[kG9Count], blocks_total = 0;
  gen_block9_sizes(no, nv, size);
  for (int64_t z : size) blocks_total += z;
  // The sum has a term for each array taken from the pool below; an array added or resized there
  // needs the same change here.
  GenPoolCarver pool = gen_frame_take(blocks_total + R * (R + 1) / 2 + R * R + R + n1 * (n1 + 1) / 2 + n1 + n2 +
                                          3 * len + 4 * len * M + 3 * M * M + 2 * M + 2 * M * M + M * (M + 1),
                                      "CISDSD_T");
  double* F[kG9Count];
  pool.next = gen_carve(pool.next, size, kG9Count, F);
  gen_read_consecutive(names, size, kG9Count, F[0]);
  double *A = pool.take(R * (R + 1) / 2), *U = pool.take(R * R), *u = pool.take(R), *cis = pool.take(n1 * (n1 + 1) / 2);
  double *T1 = pool.take(n1), *T2 = pool.take(n2), *q = pool.take(len), *p = pool.take(len), *x = pool.take(len);
  double *B = pool.take(len * M), *Hs = pool.take(len * M), *Ms = pool.take(len * M), *W = pool.take(len * M);
  double *S = pool.take(M * M), *H = pool.take(M * M), *C = pool.take(M * M), *e = pool.take(M), *rho = pool.take(M);
  double *work = pool.take(2 * M * M), *Sp = pool.take(M * (M + 1) / 2), *Hp = pool.take(M * (M + 1) / 2);
  const double *Foo = F[kG9oo], *Fvo = F[kG9vo], *Fvv = F[kG9vv], *Roooo = F[kG9oooo], *Rvooo = F[kG9vooo],
               *Rvvoo = F[kG9vvoo], *Rvovo = F[kG9vovo], *Rvvvo = F[kG9vvvo], *Rvvvv = F[kG9vvvv];
  auto dot = [&](const double* a, const double* b) {
    return a[0] * b[0] + gen_r_dot1(a + 1, b + 1, no, nv) + gen_r_dot2(a + 1 + n1, b + 1 + n1, no, nv);
  };
  // Overlap and Hamiltonian of the n vectors, S(k,l) = b_k . m_l, H(k,l) =
  // b_k . h_l; the eigenproblem on their lower triangles; b, h and m rotated
  // to the kept eigenvectors. Returns the number kept; fewer than `needed`
  // stops.
  auto solve_subspace = [&](int64_t n, double* metric, bool print, int32_t needed) {
    const int32_t ni = static_cast<int32_t>(n);
    for (int64_t k = 0; k < n; ++k)
      for (int64_t l = 0; l < n; ++l)
        S[n * k + l] = dot(B + k * len, metric + l * len), H[n * k + l] = dot(B + k * len, Hs + l * len);
    if (print) gen_print_subspace_matrices(S, H, ni);
    // Row r, column c <= r goes to slot c + r (r + 1) / 2, so element (2,1) lands in slot 4.
    for (int64_t r = 0; r < n; ++r)
      for (int64_t c = 0; c <= r; ++c) Sp[c + r * (r + 1) / 2] = S[n * r + c], Hp[c + r * (r + 1) / 2] = H[n * r + c];
    const int32_t kept = gen_canonical_orthogonalise(Sp, Hp, C, e, ni, work);
    if (kept < needed)
      run_fatal_stop_printf("CISDSD_T: the overlap of the %d basis vectors keeps %d independent directions, fewer "
                            "than the %d states\n",
                            ni, kept, needed);
    if (print) {
      std::puts(" E:");
      vec_print_matrix(e, 1, ne, 0);
      std::puts(" C:");
      vec_print_matrix(C, ni, ne, 0);
    }
    // Row k of C holds the coefficients of new vector k over the ni old ones. The product goes
    // through W because every new vector needs all the old ones. Applying the same C to B, Hs and
    // the metric keeps h_k and m_k the images of b_k, so they need not be rebuilt.
    auto rotate = [&](double* set) {
      la_multiply_blocked(C, set, W, kept, ni, static_cast<int32_t>(len), -1, -1, -1, 1.0, 0.0);
      vec_copy(set, W, kept * len);
    };
    rotate(B);
    rotate(Hs);
    if (metric != B) rotate(metric);  // the ground state's metric is the basis itself
    return static_cast<int64_t>(kept);
  };
  // Residual r = h - e m of one vector into x, its norm, and the
  // normalised correction appended at b_n.
  auto correct = [&](const double* hk, const double* mk, double ek, int64_t n) {
    vec_copy(x, hk, len);
    vec_axpy(x, mk, -ek, len);
    const double norm = std::sqrt(dot(x, x));
    double* c = B + n * len;
    vec_fill(c, 0.0, len);
    gk_r_amp_t1_update(c + 1, x + 1, Foo, Fvv, 0.0, no, nv);
    gk_r_amp_t2_update(c + 1 + n1, x + 1 + n1, Foo, Fvv, 0.0, no, nv);
    vec_scale(c, 1.0 / std::sqrt(dot(c, c)), len);
    return norm;
  };

  // Ground state: the lowest root over the reference, singles and doubles.
  vec_fill(B, 0.0, len);
  B[0] = 1.0;
  int64_t n = 1;
  // Only the newest vector needs its H image, as the older ones were rotated along. In the first
  // pass b = (1, 0, 0) gives h = (0, Fvo, Rvvoo), hence e = 0: energies are relative to the
  // reference.
  for (int32_t it = 0; it < kMaxIterations; ++it) {
    const double* y = B + (n - 1) * len;
    double* s = Hs + (n - 1) * len;
    s[0] = gen_r_dot1(Fvo, y + 1, no, nv) + gen_r_dot2(Rvvoo, y + 1 + n1, no, nv);
    vec_copy(s + 1, Fvo, n1);
    vec_scale(s + 1, y[0], n1);
    gk_r_ci_r1_t1(s + 1, y + 1, Foo, Fvv, Rvovo, Rvvoo, no, nv);
    gk_r_ci_r1_t2(s + 1, y + 1 + n1, Fvo, Rvooo, Rvvvo, no, nv);
    vec_copy(s + 1 + n1, Rvvoo, n2);
    vec_scale(s + 1 + n1, y[0], n2);
    gk_r_ci_r2_t1(s + 1 + n1, y + 1, Fvo, Rvooo, Rvvvo, no, nv);
    gk_r_ci_r2_t2(s + 1 + n1, y + 1 + n1, Foo, Fvv, Roooo, Rvovo, Rvvoo, Rvvvv, no, nv);
    // Keeps one slot free for the correction. With NE = 1, M is 4: the basis grows 1, 2, 3, 4, and
    // from then on the highest of four rotated vectors is dropped in each pass.
    n = std::min(solve_subspace(n, B, false, 1), M - 1);
    const double g = correct(Hs, B, e[0], n);
    std::printf(" E=%12.8lf g=%12.8lf\n", e[0], g);
    std::fflush(stdout);
    if (g < kGroundThreshold) break;
    ++n;
    if (it + 1 == kMaxIterations) gen_stop_at_cap("CISDSD_T ground state", kMaxIterations, g, kGroundThreshold);
  }
  vec_copy(T1, B + 1, n1);
  vec_copy(T2, B + 1 + n1, n2);
  // Division by the reference coefficient gives the form 1 + T1 + T2 that `vectors` assumes, and
  // also removes the arbitrary sign of the eigenvector.
  vec_scale(T1, 1.0 / B[0], n1);
  vec_scale(T2, 1.0 / B[0], n2);
  std::printf(" C=%10.8lf,%10.8lf\n", std::sqrt(gen_r_dot1(T1, T1, no, nv)), std::sqrt(gen_r_dot2(T2, T2, no, nv)));

  // Guess: the NE lowest singlet states of the bordered CIS matrix.
  gk_r_cis_matrix(cis, Foo, Fvv, Rvovo, Rvvoo, no, nv, 0);
  gen_cis_bordered_zeroth_order(cis, A, U, u, n1);
  std::puts(" E1:");
  vec_print_matrix(u, 1, ne, 0);
  std::puts(" C1:");
  vec_print_matrix(U, static_cast<int32_t>(R), ne, 0);
  std::fflush(stdout);
  vec_fill(B, 0.0, len * ne);
  for (int32_t k = 0; k < ne; ++k) {
    vec_copy(B + k * len, U + k * R, R);
    // The closed-shell product counts singles twice, so a factor sqrt(1/2) on them gives back the
    // plain norm: 2 * 0.5 = 1. The reference entry counts once and is not scaled.
    vec_scale(B + k * len + 1, 0.7071067811865476, n1);
  }

  // m = (1 + T)^+ (1 + T) x and h = (1 + T)^+ H (1 + T) x on reference,
  // singles and doubles, triples through the pair kernels.
  auto vectors = [&](const double* xv, double* m, double* h) {
    const double *X1 = xv + 1, *X2 = xv + 1 + n1;
    double *Q1 = q + 1, *Q2 = q + 1 + n1, *P1 = p + 1, *P2 = p + 1 + n1;
    q[0] = xv[0];
    vec_copy(Q1, X1, n1);
    vec_axpy(Q1, T1, xv[0], n1);
    vec_copy(Q2, X2, n2);
    vec_axpy(Q2, T2, xv[0], n2);
    // T1 X1 is itself a double excitation, so it belongs in Q2 beside X2 and x0 T2.
    gk_r_cc_tau_t1t1(Q2, T1, X1, 1.0, no, nv);
    m[0] = q[0] + gen_r_dot1(T1, Q1, no, nv) + gen_r_dot2(T2, Q2, no, nv);
    vec_copy(m + 1, Q1, n1);
    vec_copy(m + 1 + n1, Q2, n2);
    gk_r_cc_r1_x2t1(m + 1, T1, Q2, 1.0, no, nv);
    // The triples of (1 + T) x are X1 T2 + T1 X2 and are never stored. Each contraction with them
    // is thus a pair of calls, one per product; dropping one call of a pair loses half of the
    // triples.
    gk_r_ci_r12_bilinear(m + 1, m + 1 + n1, T1, T2, X1, T2, no, nv);
    gk_r_ci_r12_bilinear(m + 1, m + 1 + n1, T1, T2, T1, X2, no, nv);
    p[0] = gen_r_dot1(Fvo, Q1, no, nv) + gen_r_dot2(Rvvoo, Q2, no, nv);
    vec_copy(P1, Fvo, n1);
    vec_scale(P1, q[0], n1);
    gk_r_ci_r1_t1(P1, Q1, Foo, Fvv, Rvovo, Rvvoo, no, nv);
    gk_r_ci_r1_t2(P1, Q2, Fvo, Rvooo, Rvvvo, no, nv);
    gk_r_cc_r1_t1x2(P1, X1, T2, Rvvoo, 1.0, no, nv);
    gk_r_cc_r1_t1x2(P1, T1, X2, Rvvoo, 1.0, no, nv);
    vec_copy(P2, Rvvoo, n2);
    vec_scale(P2, q[0], n2);
    gk_r_ci_r2_t1(P2, Q1, Fvo, Rvooo, Rvvvo, no, nv);
    gk_r_ci_r2_t2(P2, Q2, Foo, Fvv, Roooo, Rvovo, Rvvoo, Rvvvv, no, nv);
    gk_r_cc_r2_t1x2(P2, X1, T2, Fvo, Rvooo, Rvvvo, 1.0, no, nv);
    gk_r_cc_r2_t1x2(P2, T1, X2, Fvo, Rvooo, Rvvvo, 1.0, no, nv);
    double *H1 = h + 1, *H2 = h + 1 + n1;
    h[0] = p[0] + gen_r_dot1(P1, T1, no, nv) + gen_r_dot2(P2, T2, no, nv);
    vec_copy(H1, P1, n1);
    vec_copy(H2, P2, n2);
    gk_r_cc_r1_x2t1(H1, T1, P2, 1.0, no, nv);
    // These calls take the triples T1 T2 of the left-hand (1 + T)^+ against H acting on Q1, on Q2
    // and, in the last two, on the triples of (1 + T) x.
    gk_r_cc_r12_t1t2x1(H1, H2, T1, T2, Q1, Rvvoo, 1.0, no, nv);
    gk_r_cc_r12_t1t2x2(H1, H2, T1, T2, Q2, Fvo, Rvooo, Rvvvo, 1.0, no, nv);
    gk_r_ci_r12_bilinear_h(H1, H2, T1, T2, X1, T2, Foo, Fvv, Roooo, Rvovo, Rvvoo, Rvvvv, no, nv);
    gk_r_ci_r12_bilinear_h(H1, H2, T1, T2, T1, X2, Foo, Fvv, Roooo, Rvovo, Rvvoo, Rvvvv, no, nv);
  };

  n = ne;
  int64_t start = 0;
  for (int32_t it = 0; it < kMaxIterations; ++it) {
    for (int64_t k = start; k < n; ++k) vectors(B + k * len, Ms + k * len, Hs + k * len);
    n = std::min(solve_subspace(n, Ms, true, ne), 3 * int64_t{ne});
    start = n;
    // A converged state leaves n alone, so the next state overwrites its slot. With NE = 3 and n =
    // 9, if only state 0 has converged, states 1 and 2 fill slots 9 and 10 and n becomes 11.
    for (int32_t k = 0; k < ne; ++k) {
      rho[k] = correct(Hs + k * len, Ms + k * len, e[k], n);
      if (rho[k] >= kResidualThreshold) ++n;
    }
    std::puts(" E:");
    vec_print_matrix(e, 1, ne, 0);
    std::puts(" g:");
    vec_print_matrix(rho, 1, ne, 0);
    std::fflush(stdout);
    // No correction was added, so every state is converged, and B and e still hold the rotated
    // vectors and energies of this pass.
    if (n == start) break;
    if (it + 1 == kMaxIterations)
      gen_stop_at_cap("CISDSD_T", kMaxIterations, *std::max_element(rho, rho + ne), kResidualThreshold);
  }
  for (int32_t k = 0; k < ne; ++k) {
    const double* b = B + k * len;
    // EE is measured from the lowest state of this subspace, not from the separate ground-state
    // solution. The T values are norms of x0, X1 and X2, not of the product (1 + T) x.
    std::printf(" St. %d: E=%11.8lf EE=%10.8lf T=%10.8lf,%10.8lf,%10.8lf\n", k, e[k], e[k] - e[0], std::fabs(b[0]),
                std::sqrt(gen_r_dot1(b + 1, b + 1, no, nv)), std::sqrt(gen_r_dot2(b + 1 + n1, b + 1 + n1, no, nv)));
  }
  std::fflush(stdout);
  *energy = e[ie];
  gen_frame_release(pool);
}

}  // namespace kelvane
