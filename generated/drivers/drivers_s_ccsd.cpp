// Spin-orbital CCSD of the generated engines: amplitudes, multipliers and
// densities.
#include "generated/drivers/drivers_s_ccsd.h"

#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/cc_kernels/cc_r2_x2y2_mm.h"
#include "generated/drivers/cc_support.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/cc_singles_products.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Solves for spin-orbital coupled-cluster amplitudes, then for their multipliers, and contracts
// the two into nine density blocks. The residual routine folds powers of the singles into
// doubles-shaped arrays built by tau_of, the expanded routine reaches the same result power by
// power, and the derivative routine differentiates the folded form term by term. gen_s_ccsd
// alternates exact residuals with inner steps driven by that derivative and writes T1 and T2 to
// records. gen_s_ccsd_lambda reads those records back, so it must run afterwards.
constexpr double kThreshold = 1e-10;
constexpr int32_t kOuterPasses = 256;
constexpr int32_t kInnerSteps = 32;
constexpr int32_t kLambdaIterations = 256;

// X = T2 + s P(T1, U1).
void tau_of(double* X, const double* T2, const double* T1, const double* U1, double s, int32_t no, int32_t nv) {
  // The cast comes first so that the whole product is 64-bit: nv = 500 with no = 100 gives 2.5e9
  // elements, beyond the int32_t range.
  const int64_t n2 = int64_t{nv} * nv * no * no;
  // A null T2 leaves the singles product alone in X. Either way X is fully overwritten first,
  // because the kernel below adds to what it finds.
  if (T2 != nullptr)
    vec_copy(X, T2, n2);
  else
    vec_fill(X, 0.0, n2);
  gk_s_cc_tau_t1t1(X, T1, U1, s, no, nv);
}

}  // namespace

// One scratch array is rebuilt with a different singles weight s for each group of terms. P(T1,
// T1) counts the antisymmetrised product T1 T1 twice, so s = 0.5 gives the full tau of the energy.
void gen_s_ccsd_residual(double* energy, double* G1, double* G2, const double* T1, const double* T2,
                         const double* Foo, const double* Fvo, const double* Fvv, const double* Roooo,
                         const double* Rvooo, const double* Rvovo, const double* Rvvoo, const double* Rvvvo,
                         const double* Rvvvv, int32_t No, int32_t Nv) {
  const int64_t n1 = int64_t{Nv} * No, n2 = n1 * n1;
  double* tau = mem_take(n2);
  tau_of(tau, T2, T1, T1, 0.5, No, Nv);
  // Must be taken while tau still has s = 0.5. The division by 4 undoes the repetition in the full
  // arrays, where exchanging a with b or i with j stores the same element again up to sign.
  const double e = vec_dot(Fvo, T1, n1) + vec_dot(Rvvoo, tau, n2) / 4;
  *energy = e;
  vec_copy(G1, Fvo, n1);
  vec_copy(G2, Rvvoo, n2);
  gk_s_ci_r1_t1(G1, T1, Foo, Fvv, Rvovo, No, Nv);
  gk_s_ci_r1_t2(G1, tau, Fvo, Rvooo, Rvvvo, No, Nv);
  gk_s_ci_r2_t1(G2, T1, Fvo, Rvooo, Rvvvo, No, Nv);
  gk_s_ci_r2_t2(G2, tau, Foo, Fvv, Roooo, Rvovo, Rvvvv, No, Nv);
  vec_axpy(G1, T1, -e, n1);
  vec_axpy(G2, tau, -e, n2);

  // The terms cubic in T1 carry a third of the weight of tau: s = 1/6 gives T2 + T1 T1 / 3, which
  // the two kernels below multiply by one more T1.
  tau_of(tau, T2, T1, T1, 1.0 / 6, No, Nv);
  gk_s_cc_r1_t1x2(G1, T1, tau, Rvvoo, 1.0, No, Nv);
  gk_s_cc_r2_t1x2(G2, T1, tau, Fvo, Rvooo, Rvvvo, 1.0, No, Nv);

  // the default arithmetic takes the matrix-product form (its second
  // arrays, T2 and the tau products, are antisymmetric)
  const auto x2y2 = rt_reference_kernels() ? gk_s_cc_r2_x2y2 : gk_s_cc_r2_x2y2_mm;
  tau_of(tau, T2, T1, T1, 1.0, No, Nv);
  // With tau = T2 + W and W = P(T1, T1), the two half-weight calls add up to T2 T2 + (T2 W + W T2)
  // / 2. The W W term is left out here because it needs another weight.
  x2y2(G2, T2, tau, Rvvoo, 0.5, No, Nv);
  x2y2(G2, tau, T2, Rvvoo, 0.5, No, Nv);

  tau_of(tau, nullptr, T1, T1, 1.0, No, Nv);
  // W is twice the antisymmetrised product, so W W / 12 is that product squared times 4 / 12 =
  // 1/3.
  x2y2(G2, tau, tau, Rvvoo, 1.0 / 12, No, Nv);
  mem_release(tau);
}

void gen_s_ccsd_residual_expanded(double* energy, double* G1, double* G2, const double* T1, const double* T2,
                                  const double* Foo, const double* Fvo, const double* Fvv, const double* Roooo,
                                  const double* Rvooo, const double* Rvovo, const double* Rvvoo,
                                  const double* Rvvvo, const double* Rvvvv, int32_t No, int32_t Nv) {
  const int64_t n1 = int64_t{Nv} * No, n2 = n1 * n1;
  // The kernel accumulates into its target, so the singles part of the energy has to start from
  // zero.
  double e11 = 0.0;
  gk_s_cc_e_t1t1(&e11, T1, T1, Rvvoo, 0.5, No, Nv);
  const double e = vec_dot(Fvo, T1, n1) + vec_dot(Rvvoo, T2, n2) / 4 + e11;
  *energy = e;
  vec_copy(G1, Fvo, n1);
  vec_copy(G2, Rvvoo, n2);
  gk_s_ci_r1_t1(G1, T1, Foo, Fvv, Rvovo, No, Nv);
  gk_s_ci_r1_t2(G1, T2, Fvo, Rvooo, Rvvvo, No, Nv);
  gk_s_ci_r2_t1(G2, T1, Fvo, Rvooo, Rvvvo, No, Nv);
  gk_s_ci_r2_t2(G2, T2, Foo, Fvv, Roooo, Rvovo, Rvvvv, No, Nv);
  gk_s_cc_r1_t1t1(G1, T1, T1, Fvo, Rvooo, Rvvvo, 1.0, No, Nv);
  gk_s_cc_r1_t1x2(G1, T1, T2, Rvvoo, 1.0, No, Nv);
  gk_s_cc_r2_t1t1(G2, T1, T1, Foo, Fvv, Roooo, Rvovo, Rvvvv, 0.5, No, Nv);
  // This 1/3 and the 1/24 of the fourth-power kernel below match s = 1/6 and the 1/12 of the tau
  // form; a weight changed in one routine has to change in the other.
  gk_s_cc_r1_t1t1t1(G1, T1, T1, T1, Rvvoo, 1.0 / 3, No, Nv);
  gk_s_cc_r2_t1t1t1(G2, T1, T1, Fvo, Rvooo, Rvvvo, 1.0 / 6, No, Nv);
  gk_s_cc_r2_t1pow(G2, T1, T1, Rvvoo, 1.0 / 24, No, Nv);
  gk_s_cc_r2_t1x2(G2, T1, T2, Fvo, Rvooo, Rvvvo, 1.0, No, Nv);
  gk_s_cc_r2_t1t1x2(G2, T1, T1, T2, Rvvoo, 0.5, No, Nv);
  gk_s_cc_r2_x2y2(G2, T2, T2, Rvvoo, 1.0, No, Nv);
  vec_axpy(G1, T1, -e, n1);
  vec_axpy(G2, T2, -e, n2);
  // Completes -e tau, of which the line above supplied the T2 part. For e = -0.2 the factor is
  // 0.1, and P(T1, T1) doubles it to 0.2 = -e times the antisymmetrised product.
  gk_s_cc_tau_t1t1(G2, T1, T1, -e / 2, No, Nv);
}

// Follows gen_s_ccsd_residual group by group with the product rule, so any change of a term or
// weight there must be repeated here. The constant terms Fvo and Rvvoo drop out, which is why Q1
// and Q2 start from zero.
void gen_s_ccsd_residual_derivative(double* Q1, double* Q2, const double* T1, const double* T2, const double* P1,
                                    const double* P2, const double* Foo, const double* Fvo, const double* Fvv,
                                    const double* Roooo, const double* Rvooo, const double* Rvovo,
                                    const double* Rvvoo, const double* Rvvvo, const double* Rvvvv, int32_t No,
                                    int32_t Nv) {
  const int64_t n1 = int64_t{Nv} * No, n2 = n1 * n1;
  double* A = mem_take(n2);
  double* B = mem_take(n2);
  // A is a product form of the amplitudes, B its derivative along (P1, P2).
  auto pair = [&](const double* t2, const double* p2, double sa) {
    tau_of(A, t2, T1, T1, sa, No, Nv);
    // P is bilinear and symmetric in its two singles, so the derivative of sa P(T1, T1) along P1
    // is 2 sa P(T1, P1).
    tau_of(B, p2, T1, P1, 2 * sa, No, Nv);
  };
  pair(T2, P2, 0.5);
  vec_fill(Q1, 0.0, n1);
  vec_fill(Q2, 0.0, n2);
  gk_s_ci_r1_t1(Q1, P1, Foo, Fvv, Rvovo, No, Nv);
  gk_s_ci_r1_t2(Q1, B, Fvo, Rvooo, Rvvvo, No, Nv);
  gk_s_ci_r2_t1(Q2, P1, Fvo, Rvooo, Rvvvo, No, Nv);
  gk_s_ci_r2_t2(Q2, B, Foo, Fvv, Roooo, Rvovo, Rvvvv, No, Nv);
  // Both the energy and its derivative need A and B at weight 0.5, so they are formed before the
  // next pair call overwrites them. The product -e tau then yields four terms, two with de and two
  // with e.
  const double de = vec_dot(Fvo, P1, n1) + vec_dot(Rvvoo, B, n2) / 4;
  const double e = vec_dot(Fvo, T1, n1) + vec_dot(Rvvoo, A, n2) / 4;
  vec_axpy(Q1, T1, -de, n1);
  vec_axpy(Q2, A, -de, n2);
  vec_axpy(Q1, P1, -e, n1);
  vec_axpy(Q2, B, -e, n2);

  pair(T2, P2, 1.0 / 6);
  // Product rule for T1 times A: first P1 with A unchanged, then T1 with the derivative B.
  gk_s_cc_r1_t1x2(Q1, P1, A, Rvvoo, 1.0, No, Nv);
  gk_s_cc_r2_t1x2(Q2, P1, A, Fvo, Rvooo, Rvvvo, 1.0, No, Nv);
  gk_s_cc_r1_t1x2(Q1, T1, B, Rvvoo, 1.0, No, Nv);
  gk_s_cc_r2_t1x2(Q2, T1, B, Fvo, Rvooo, Rvvvo, 1.0, No, Nv);

  pair(T2, P2, 1.0);
  gk_s_cc_r2_x2y2(Q2, P2, A, Rvvoo, 0.5, No, Nv);
  gk_s_cc_r2_x2y2(Q2, A, P2, Rvvoo, 0.5, No, Nv);
  gk_s_cc_r2_x2y2(Q2, T2, B, Rvvoo, 0.5, No, Nv);
  gk_s_cc_r2_x2y2(Q2, B, T2, Rvvoo, 0.5, No, Nv);

  pair(nullptr, nullptr, 1.0);
  // The square of the pure singles product gives one term for each factor, both at the weight 1/12
  // of the residual.
  gk_s_cc_r2_x2y2(Q2, A, B, Rvvoo, 1.0 / 12, No, Nv);
  gk_s_cc_r2_x2y2(Q2, B, A, Rvvoo, 1.0 / 12, No, Nv);
  mem_release(B);
  mem_release(A);
}

void gen_s_ccsd(const char* const blocks[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
                int32_t nv) {
  std::puts("\n CCSD:");
  std::fflush(stdout);
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1;
  // One allocation holds the nine blocks followed by four singles and doubles pairs. Each singles
  // array lies directly before its doubles, which lets a single fill of n1 + n2 clear a pair.
  double* base = mem_take(gen_nine_blocks_doubles(no, nv) + 4 * (n1 + n2));
  const GenNineBlocks b = gen_read_nine_blocks(base, blocks, no, nv);
  double* T1 = b.end;
  double* T2 = T1 + n1;
  double* G1 = T2 + n2;
  double* G2 = G1 + n1;
  double* P1 = G2 + n2;
  double* P2 = P1 + n1;
  double* Q1 = P2 + n2;
  double* Q2 = Q1 + n1;

  vec_fill(T1, 0.0, n1 + n2);
  // Applying the update to zero amplitudes, with the bare blocks in place of a residual, gives the
  // first-order guess.
  gk_s_amp_t1_update(T1, b.fvo, b.foo, b.fvv, 0.0, no, nv);
  gk_s_amp_t2_update(T2, b.rvvoo, b.foo, b.fvv, 0.0, no, nv);

  double e = 0.0, g = 0.0;
  bool converged = false;
  GenAmplitudeWatch watch("CCSD", kOuterPasses);
  for (int32_t pass = 0; pass < watch.limit() && !converged; ++pass) {
    // Recomputes the exact residual, discarding the drift that the inner steps build up in G1 and
    // G2. Only this residual decides convergence.
    gen_s_ccsd_residual(&e, G1, G2, T1, T2, b.foo, b.fvo, b.fvv, b.roooo, b.rvooo, b.rvovo, b.rvvoo, b.rvvvo,
                        b.rvvvv, no, nv);
    char head[40];
    std::snprintf(head, sizeof head, " E=%15.12lf ", e);
    g = gen_s_print_norms(head, "T", T1, T2, G1, G2, no, nv);
    watch.check(g, e);
    if (g <= kThreshold) {
      converged = true;
      break;
    }
    for (int32_t step = 0; step < kInnerSteps; ++step) {
      vec_fill(P1, 0.0, n1 + n2);
      // The same update kernels applied to a zeroed pair turn the residual into a search direction
      // scaled by the diagonal blocks' data, without touching T1 and T2.
      gk_s_amp_t1_update(P1, G1, b.foo, b.fvv, 0.0, no, nv);
      gk_s_amp_t2_update(P2, G2, b.foo, b.fvv, 0.0, no, nv);
      gen_s_ccsd_residual_derivative(Q1, Q2, T1, T2, P1, P2, b.foo, b.fvo, b.fvv, b.roooo, b.rvooo, b.rvovo,
                                     b.rvvoo, b.rvvvo, b.rvvvv, no, nv);
      const double num = vec_dot(P1, G1, n1) + vec_dot(P2, G2, n2) / 4;
      const double den = vec_dot(P1, Q1, n1) + vec_dot(P2, Q2, n2) / 4;
      // Chosen so that the updated residual has no component along the direction: num = -0.02 and
      // den = 0.04 give alpha = 0.5, and -0.02 + 0.5 * 0.04 = 0.
      const double alpha = -num / den;
      vec_axpy(T1, P1, alpha, n1);
      vec_axpy(T2, P2, alpha, n2);
      // Advances the residual by its linear model instead of evaluating it again; the error is of
      // second order in the step.
      vec_axpy(G1, Q1, alpha, n1);
      vec_axpy(G2, Q2, alpha, n2);
      // A small modelled residual ends only the inner loop; the next outer pass still has to
      // confirm it exactly.
      if (gen_s_print_norms("                   ", "T", T1, T2, G1, G2, no, nv) <= kThreshold) break;
    }
  }
  watch.finish(converged, g, kThreshold);
  *energy = e;
  rec_write(tvo, 0, T1, 8 * n1);
  rec_write(tvvoo, 0, T2, 8 * n2);
  mem_release(base);
}

void gen_s_ccsd_lambda(const char* const blocks[9], const char* tvo, const char* tvvoo, const char* zvo,
                       const char* zvvoo, const char* const dens[9], int32_t no, int32_t nv) {
  const int64_t n1 = int64_t{nv} * no, n2 = n1 * n1, nb = gen_nine_blocks_doubles(no, nv);
  const GenSLambdaArrays L = gen_s_lambda_begin(blocks, tvo, tvvoo, no, nv);
  const GenNineBlocks &b = L.b, &d = L.d;
  double *T1 = L.t1, *T2 = L.t2, *Z1 = L.z1, *Z2 = L.z2, *R1 = L.r1, *R2 = L.r2, *X2 = L.x2, *Y2 = L.y2;

  double et1 = 0.0;
  // The stored T2 excludes the singles product, so its energy share is added separately. T stays
  // fixed from here on, and e with it.
  gk_s_cc_e_t1t1(&et1, T1, T1, b.rvvoo, 0.5, no, nv);
  const double e = vec_dot(b.fvo, T1, n1) + vec_dot(b.rvvoo, T2, n2) / 4 + et1;
  vec_copy(Z1, T1, n1);
  vec_copy(Z2, T2, n2);

  double zt = 0.0, g = 0.0;
  bool converged = false;
  GenAmplitudeWatch watch("CCSD lambda", kLambdaIterations, true);
  for (int32_t it = 0; it < watch.limit(); ++it) {
    double z = 0.0;
    gk_s_cc_e_t1t1(&z, T1, T1, Z2, 0.5, no, nv);
    zt = vec_dot(Z1, T1, n1) + vec_dot(Z2, T2, n2) / 4 + z;
    vec_copy(R1, b.fvo, n1);
    vec_copy(R2, b.rvvoo, n2);
    // Together with the copies above this leaves (1 - zt) times the blocks; zt = 0.2 keeps 0.8 of
    // Fvo and Rvvoo.
    vec_axpy(R1, b.fvo, -zt, n1);
    vec_axpy(R2, b.rvvoo, -zt, n2);
    vec_axpy(R1, Z1, -e, n1);
    vec_axpy(R2, Z2, -e, n2);
    gk_s_ci_r1_t1(R1, Z1, b.foo, b.fvv, b.rvovo, no, nv);
    gk_s_ci_r1_t2(R1, Z2, b.fvo, b.rvooo, b.rvvvo, no, nv);
    gk_s_ci_r2_t1(R2, Z1, b.fvo, b.rvooo, b.rvvvo, no, nv);
    gk_s_ci_r2_t2(R2, Z2, b.foo, b.fvv, b.roooo, b.rvovo, b.rvvvv, no, nv);
    // Tau depends on T1 too, so the doubles residual feeds back into the singles. R2 must hold
    // exactly the terms gathered so far, since the later ones enter with other weights.
    gk_s_cc_r1_x2t1(R1, T1, R2, 1.0, no, nv);

    vec_fill(X2, 0.0, n2);
    gk_s_cc_r12_t1t2x1(R1, X2, T1, T2, Z1, b.rvvoo, 1.0, no, nv);
    gk_s_cc_r12_t1t2x2(R1, X2, T1, T2, Z2, b.fvo, b.rvooo, b.rvvvo, 1.0, no, nv);
    vec_axpy(R2, X2, 1.0, n2);
    // The feedback weight is twice the s of the matching tau: s = 1/6 gives 1/3, where s = 0.5
    // gave the 1.0 used above.
    gk_s_cc_r1_x2t1(R1, T1, X2, 1.0 / 3, no, nv);

    // Only the singles output of this pair is kept: its doubles output does
    // not depend on the doubles argument and was added above already.
    tau_of(Y2, nullptr, T1, T1, 1.0 / 6, no, nv);
    gk_s_cc_r12_t1t2x1(R1, X2, T1, Y2, Z1, b.rvvoo, 1.0, no, nv);
    gk_s_cc_r12_t1t2x2(R1, X2, T1, Y2, Z2, b.fvo, b.rvooo, b.rvvvo, 1.0, no, nv);

    // Clears the doubles output that the previous two calls left behind and that must not reach
    // R2.
    vec_fill(X2, 0.0, n2);
    gk_s_cc_r2_x2y2(X2, b.rvvoo, Z2, T2, 1.0, no, nv);
    gk_s_cc_r2_x2y2(X2, Z2, b.rvvoo, T2, 1.0, no, nv);
    vec_axpy(R2, X2, 1.0, n2);
    gk_s_cc_r1_x2t1(R1, T1, X2, 1.0, no, nv);

    tau_of(Y2, nullptr, T1, T1, 0.5, no, nv);
    gk_s_cc_r2_x2y2(R2, b.rvvoo, Z2, Y2, 1.0, no, nv);
    gk_s_cc_r2_x2y2(R2, Z2, b.rvvoo, Y2, 1.0, no, nv);
    // Derivative of the fourth-power singles term: four times the 1/24 of the expanded residual is
    // 1/6.
    gk_s_cc_r1_t1t1x2y2(R1, T1, T1, Z2, b.rvvoo, 1.0 / 6, no, nv);
    gk_s_cc_r1_t1t1x2y2(R1, T1, T1, b.rvvoo, Z2, 1.0 / 6, no, nv);

    char head[40];
    std::snprintf(head, sizeof head, " ZT=%14.12lf ", zt);
    g = gen_s_print_norms(head, "Z", Z1, Z2, R1, R2, no, nv);
    watch.check(g, zt);
    // Leaving before the update keeps zt consistent with the Z1 and Z2 that enter the densities.
    if (g <= kThreshold) {
      converged = true;
      break;
    }
    gk_s_amp_t1_update(Z1, R1, b.foo, b.fvv, 0.0, no, nv);
    gk_s_amp_t2_update(Z2, R2, b.foo, b.fvv, 0.0, no, nv);
  }
  watch.finish(converged, g, kThreshold);
  rec_write(zvo, 0, Z1, 8 * n1);
  rec_write(zvvoo, 0, Z2, 8 * n2);

  // Densities of the energy from T and Z.
  vec_fill(d.foo, 0.0, nb);
  tau_of(Y2, nullptr, T1, T1, 0.5, no, nv);
  vec_axpy(d.fvo, Z1, 1.0, n1);
  vec_axpy(d.fvo, T1, 1.0 - zt, n1);
  // The factor 0.25 moves the division by 4 into the density, so that a plain contraction with
  // Rvvoo gives the energy.
  vec_axpy(d.rvvoo, Z2, 0.25, n2);
  vec_axpy(d.rvvoo, T2, 0.25 * (1.0 - zt), n2);
  vec_axpy(d.rvvoo, Y2, 0.25 * (1.0 - zt), n2);
  gk_s_dens_d_z1t1(Z1, T1, d.foo, d.fvv, d.rvovo, no, nv);
  gk_s_dens_d_z1t2(Z1, T2, d.fvo, d.rvooo, d.rvvvo, no, nv);
  // These terms are linear in the doubles, so T2 and the singles product Y2 go through separate
  // calls at equal weight.
  gk_s_dens_d_z1t2(Z1, Y2, d.fvo, d.rvooo, d.rvvvo, no, nv);
  gk_s_dens_d_z1t2(T1, Z2, d.fvo, d.rvooo, d.rvvvo, no, nv);
  gk_s_dens_d_z2t2(Z2, T2, d.foo, d.fvv, d.roooo, d.rvovo, d.rvvvv, no, nv);
  gk_s_dens_d_z2t2(Z2, Y2, d.foo, d.fvv, d.roooo, d.rvovo, d.rvvvv, no, nv);
  gk_s_dens_pvvoo_z1t1t2(Z1, T1, T2, d.rvvoo, 1.0, no, nv);
  gk_s_dens_d_z2t1t2(Z2, T1, T2, d.fvo, d.rvooo, d.rvvvo, 1.0, no, nv);
  // The extra T1 makes this cubic in the singles, hence the same 1/3 as in the residual.
  gk_s_dens_pvvoo_z1t1t2(Z1, T1, Y2, d.rvvoo, 1.0 / 3, no, nv);
  gk_s_dens_d_z2t1t2(Z2, T1, Y2, d.fvo, d.rvooo, d.rvvvo, 1.0 / 3, no, nv);
  vec_fill(R2, 0.0, n2);
  gk_s_cc_r2_x2y2(R2, T2, T2, Z2, 1.0, no, nv);
  gk_s_cc_r2_x2y2(R2, Y2, T2, Z2, 1.0, no, nv);
  gk_s_cc_r2_x2y2(R2, T2, Y2, Z2, 1.0, no, nv);
  // The four calls expand the product of T2 + Y2 with itself, except that Y2 Y2 counts 1/3 as in
  // the amplitude equations. R2 is free to serve as scratch by now.
  gk_s_cc_r2_x2y2(R2, Y2, Y2, Z2, 1.0 / 3, no, nv);
  vec_axpy(d.rvvoo, R2, 0.25, n2);

  gen_s_print_densities(L, " HD=%15.12lf\n", no, nv);
  gen_write_nine_blocks(d, dens, no, nv);
  mem_release(L.base);
}

}  // namespace kelvane
