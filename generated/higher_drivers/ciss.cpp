// CISS in spin orbitals: for each CIS state X the singles array T of the
// wave function X + X^T that makes its energy stationary, by preconditioned
// gradient steps from the second-order start.
#include "generated/higher_drivers/ciss.h"

#include <cmath>
#include <cstdio>

#include "generated/higher_drivers/frame.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {
constexpr int32_t kMaxIterations = 32;
constexpr double kGradientThreshold = 1e-6;
}  // namespace

// The doubles vector of a state is U = X^T, linear in T for fixed X, so the energy is a Rayleigh
// quotient over 1 + |U|^2, and each pass needs just its gradient with respect to T.
void gen_s_ciss(const char* const blocks[9], int32_t no, int32_t nv, int32_t n) {
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1;
  if (n > n1)
    run_fatal_stop_printf("CISS: %d excited states asked for (the number of states less one), but there are only "
                          "%lld CIS roots\n",
                          n, static_cast<long long>(n1));
  gen_frame_header("CISS");
  if (n < 1) return;

  // The blocks read: all nine but Rvvoo.
  int64_t size[kG9Count], blocks_total = 0;
  gen_block9_sizes(no, nv, size);
  for (int k = 0; k < kG9Count; ++k)
    if (k != kG9vvoo) blocks_total += size[k];
  // The sum must cover each take below: X, T, G, L, then U, HU, W, then omega and C. F[kG9vvoo]
  // gets no storage and stays null.
  GenPoolCarver pool = gen_frame_take(blocks_total + 4 * n1 + 3 * n2 + n1 + n1 * n1, "CISS");
  double* F[kG9Count] = {};
  for (int k = 0; k < kG9Count; ++k)
    if (k != kG9vvoo) F[k] = pool.take(size[k]), gen_read_array(blocks[k], F[k], size[k]);
  double *X = pool.take(n1), *T = pool.take(n1), *G = pool.take(n1), *L = pool.take(n1);
  double *U = pool.take(n2), *HU = pool.take(n2), *W = pool.take(n2), *omega = pool.take(n1),
         *C = pool.take(n1 * n1);
  const double *Foo = F[kG9oo], *Fvv = F[kG9vv];

  // HU is only borrowed here: its n1 * n1 doubles hold the CIS matrix until the diagonalisation,
  // and the iterations overwrite it later.
  gk_s_cis_matrix(HU, Foo, Fvv, F[kG9vovo], no, nv);
  la_jacobi_eigen(HU, C, omega, static_cast<int32_t>(n1), 0);
  std::puts(" E(CIS):");
  vec_print_matrix(omega, n, 1, 0);

  for (int32_t s = 1; s <= n; ++s) {
    std::printf(" State %2d:\n", s);
    vec_copy(X, C + (s - 1) * n1, n1);
    vec_fill(W, 0.0, n2);
    // W, the coupling of X to the doubles, depends on X alone and must stay intact through all
    // iterations of this state.
    gk_s_ci_r2_t1(W, X, F[kG9vo], F[kG9vooo], F[kG9vvvo], no, nv);
    vec_fill(U, 0.0, n2);
    gk_s_amp_t2_update(U, W, Foo, Fvv, 0.0, no, nv);
    // The weight 0.25 offsets the unrestricted sums, which meet each distinct double four times
    // (i,j and a,b swapped).
    const double e2 = gen_s_dot(W, U, n2, 0.25);
    std::printf(" E2=%12.8lf, E=%12.8lf\n", e2, omega[s - 1] + e2);
    vec_fill(G, 0.0, n1);
    gk_s_cc_r1_x2t1(G, X, W, 1.0, no, nv);
    vec_fill(T, 0.0, n1);
    gk_s_amp_t1_update(T, G, Foo, Fvv, 0.0, no, nv);

    for (int32_t it = 0; it < kMaxIterations; ++it) {
      vec_fill(U, 0.0, n2);
      gk_s_cc_tau_t1t1(U, X, T, 1.0, no, nv);
      vec_fill(L, 0.0, n1);
      gk_s_cc_r1_x2t1(L, X, U, 1.0, no, nv);
      std::printf(" TT=%11.8lf\n", vec_dot(L, T, n1));
      // Starting from W puts the coupling into HU, so q below already contains y once.
      vec_copy(HU, W, n2);
      gk_s_ci_r2_t2(HU, U, Foo, Fvv, F[kG9oooo], F[kG9vovo], F[kG9vvvv], no, nv);
      vec_fill(G, 0.0, n1);
      gk_s_cc_r1_x2t1(G, X, HU, 1.0, no, nv);
      std::printf(" GT=%11.8lf\n", vec_dot(G, T, n1));
      const double norm = gen_s_dot(U, U, n2, 0.25), y = gen_s_dot(W, U, n2, 0.25), q = gen_s_dot(HU, U, n2, 0.25);
      // y + q therefore counts the coupling twice, as the quotient needs: with y = -0.01 and a
      // pure doubles part of 0.03, q = 0.02 and y + q = 0.01.
      const double e = (omega[s - 1] + y + q) / (1.0 + norm);
      // L is the derivative of the norm, G that of the numerator, both halved, so G - e L vanishes
      // at a stationary point.
      vec_axpy(G, L, -e, n1);
      const double g = std::sqrt(vec_dot(G, G, n1));
      std::printf(" YT=%11.8lf, GT=%11.8lf, T=%10.8lf, E=%11.8lf, G=%10.8lf\n", y, q, std::sqrt(norm), e, g);
      std::fflush(stdout);
      if (g < kGradientThreshold) break;
      gk_s_amp_t1_update(T, G, Foo, Fvv, 0.0, no, nv);
      // Reached on the last pass only if g missed the threshold, since convergence breaks out
      // above before T changes.
      if (it + 1 == kMaxIterations) gen_stop_at_cap("CISS", kMaxIterations, g, kGradientThreshold);
    }
  }
  gen_frame_release(pool);
}

}  // namespace kelvane
