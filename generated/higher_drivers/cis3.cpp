// CIS3 in spin orbitals and closed shells: the bordered CIS problem, the
// second-order operator projected on its states, then the third-order
// operator projected on the second-order states.
#include "generated/higher_drivers/cis3.h"

#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/higher_drivers/cis2_common.h"
#include "generated/higher_drivers/frame.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_solvers.h"
#include "generated/term_kernels/bilinear_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr const char* kLabel = "CIS3";

void print_list(const char* title, const double* e, int64_t m) {
  std::puts(title);
  vec_print_matrix(e, 1, static_cast<int32_t>(m), 0);
  std::fflush(stdout);
}

// The arrays every CIS3 driver carves after its nine blocks.
struct Cis3Work {
  GenPoolCarver pool;
  double* F[kG9Count];
  double *T2, *U2, *R2, *x, *sigma, *H, *V, *S, *e;
  double *X3 = nullptr, *R3 = nullptr;
  int64_t n, m, n2;
  // The nine blocks named in `names` (in the arrays' usual order), then
  // T2, U2, R2, x, sigma, H, V, S, e and, with `triples`, X3 and R3.
  Cis3Work(const char* const names[kG9Count], int32_t no, int32_t nv, bool triples) {
    n = int64_t{no} * nv, m = n + 1, n2 = n * n;
    int64_t size[kG9Count], blocks = 0;
    gen_block9_sizes(no, nv, size);
    for (int64_t s : size) blocks += s;
    const int64_t n3 = triples ? n2 * n : 0;
    pool = gen_frame_take(blocks + 3 * n2 + 2 * m + 3 * m * m + m + 2 * n3, kLabel);
    pool.next = gen_carve(pool.next, size, kG9Count, F);
    gen_read_consecutive(names, size, kG9Count, F[0]);
    T2 = pool.take(n2), U2 = pool.take(n2), R2 = pool.take(n2);
    x = pool.take(m), sigma = pool.take(m), H = pool.take(m * m), V = pool.take(m * m), S = pool.take(m * m);
    e = pool.take(m);
    if (triples) X3 = pool.take(n3), R3 = pool.take(n3);
  }
  // Rows of S = sigma of the rows of V, one dot per vector, then a newline.
  template <class Sigma>
  void sigma_rows(Sigma&& sigma_of) {
    for (int64_t k = 0; k < m; ++k) {
      vec_copy(x, V + k * m, m);
      sigma_of();
      vec_copy(S + k * m, sigma, m);
      std::putchar('.');
      std::fflush(stdout);
    }
    std::putchar('\n');
    std::fflush(stdout);
  }
  // The two passes: second order on the zeroth-order states ("E2:", V
  // rotated to the second-order states), then third order, leaving
  // H = V S^T packed.
  template <class Pairs, class Sigma2, class Sigma3>
  void passes(Pairs&& pair_amplitudes, Sigma2&& sigma2, Sigma3&& sigma3) {
    const int32_t mi = static_cast<int32_t>(m);
    pair_amplitudes();
    sigma_rows(sigma2);
    gen_cis_project(V, S, H, m, 1.0, 0.0);
    la_jacobi_eigen(H, V, e, mi, mi);
    print_list("E2:", e, m);
    pair_amplitudes();
    sigma_rows(sigma3);
    gen_cis_project(V, S, H, m, 1.0, 0.0);
  }
};

// The closed-shell ending: the asymmetry of the third-order matrix, the
// matrix, its roots.
void closed_shell_final(Cis3Work& w, double* energy, int32_t ie) {
  const int32_t mi = static_cast<int32_t>(w.m);
  gen_cis_project(w.S, w.V, w.H, w.m, -1.0, 1.0);
  std::printf("a=%17.15lf\n", vec_max_abs(w.H, w.m * (w.m + 1) / 2));
  gen_cis_project(w.V, w.S, w.H, w.m, 1.0, 0.0);
  std::puts("H:");
  vec_print_matrix(w.H, mi, 0, 0);
  la_jacobi_eigen(w.H, w.V, w.e, mi, mi);
  print_list("E:", w.e, w.m);
  *energy = w.e[ie];
}

// The closed-shell zeroth order (singlet CIS bordered, "E0:"); returns the
// blocks of the second-order sigma, from the nine.
GenCis2ClosedBlocks closed_zeroth_order(Cis3Work& w, int32_t no, int32_t nv) {
  const double* const* F = w.F;
  const GenCis2ClosedBlocks b{F[kG9oo], F[kG9vo], F[kG9vv], F[kG9vooo], F[kG9vvoo], F[kG9vovo], F[kG9vvvo]};
  gk_r_cis_matrix(w.S, b.Foo, b.Fvv, b.Rvovo, b.Rvvoo, no, nv, 0);
  gen_cis_bordered_zeroth_order(w.S, w.H, w.V, w.e, w.n);
  print_list("E0:", w.e, w.m);
  return b;
}

// The records name Rvovo before Rvvoo; the arrays keep the usual order.
struct ClosedNames {
  const char* name[kG9Count];
  explicit ClosedNames(const char* const b[kG9Count])
      : name{b[0], b[1], b[2], b[3], b[4], b[6], b[5], b[7], b[8]} {}
};

// R2 = the third-order doubles source of the singles c and the first-order
// doubles U2; U3 (in U2) its first-order solution; its reference and singles
// terms are added to the sigma. The closed-shell third-order tail shared by
// both closed-shell forms.
void closed_third_order_doubles(Cis3Work& w, const GenCis2ClosedBlocks& b, int32_t no, int32_t nv) {
  gk_r_amp_t2_solve(w.U2, w.R2, b.Foo, b.Fvv, no, nv);
  w.sigma[0] += gen_r_dot2(b.Rvvoo, w.U2, no, nv);
  gk_r_ci_r1_t2(w.sigma + 1, w.U2, b.Fvo, b.Rvooo, b.Rvvvo, no, nv);
}

}  // namespace

void gen_s_cis3(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t ie) {
  const int64_t n = int64_t{no} * nv;
  gen_cis2_check_state(kLabel, ie, n);
  Cis3Work w(blocks, no, nv, false);
  double *const *F = w.F, *T2 = w.T2, *U2 = w.U2, *R2 = w.R2, *x = w.x, *sigma = w.sigma;
  const int64_t n2 = w.n2;
  gk_s_cis_matrix(w.S, F[kG9oo], F[kG9vv], F[kG9vovo], no, nv);
  gen_cis_bordered_zeroth_order(w.S, w.H, w.V, w.e, n);
  print_list("E0:", w.e, w.m);

  auto pairs = [&] {
    vec_fill(T2, 0.0, n2);
    gk_s_amp_t2_update(T2, F[kG9vvoo], F[kG9oo], F[kG9vv], 0.0, no, nv);
  };
  const double* c = x + 1;
  double* ss = sigma + 1;
  auto sigma2 = [&] {
    const double c0 = x[0];
    vec_fill(sigma, 0.0, w.m);
    vec_axpy(ss, F[kG9vo], c0, n);
    sigma[0] += vec_dot(F[kG9vo], c, n);
    gk_s_ci_r1_t1(ss, c, F[kG9oo], F[kG9vv], F[kG9vovo], no, nv);
    vec_copy(R2, F[kG9vvoo], n2);
    vec_scale(R2, c0, n2);
    gk_s_ci_r2_t1(R2, c, F[kG9vo], F[kG9vooo], F[kG9vvvo], no, nv);
    vec_fill(U2, 0.0, n2);
    gk_s_amp_t2_update(U2, R2, F[kG9oo], F[kG9vv], 0.0, no, nv);
    sigma[0] += gen_s_dot(F[kG9vvoo], U2, n2, 0.25);
    gk_s_ci_r1_t2(ss, U2, F[kG9vo], F[kG9vooo], F[kG9vvvo], no, nv);
    gk_s_cc_r1_t1x2(ss, c, T2, F[kG9vvoo], 0.5, no, nv);
    gk_s_cc_r1_t1x2(ss, c, F[kG9vvoo], T2, 0.5, no, nv);
  };
  auto sigma3 = [&] {
    sigma2();
    vec_fill(R2, 0.0, n2);
    gk_s_cc_r12_t1t2x2(ss, R2, c, T2, U2, F[kG9vo], F[kG9vooo], F[kG9vvvo], 1.0, no, nv);
    vec_fill(R2, 0.0, n2);
    gk_s_ci_r2_t2(R2, U2, nullptr, nullptr, F[kG9oooo], F[kG9vovo], F[kG9vvvv], no, nv);
    gk_s_cc_r2_t1x2(R2, c, T2, F[kG9vo], F[kG9vooo], F[kG9vvvo], 1.0, no, nv);
    vec_fill(U2, 0.0, n2);  // U2 now holds the second-order doubles
    gk_s_amp_t2_update(U2, R2, F[kG9oo], F[kG9vv], 0.0, no, nv);
    sigma[0] += gen_s_dot(F[kG9vvoo], U2, n2, 0.25);
    gk_s_ci_r1_t2(ss, U2, F[kG9vo], F[kG9vooo], F[kG9vvvo], no, nv);
    vec_fill(R2, 0.0, n2);
    gk_s_ci_r12_bilinear_h(ss, R2, c, T2, c, T2, nullptr, nullptr, F[kG9oooo], F[kG9vovo], F[kG9vvvv], no, nv);
  };
  w.passes(pairs, sigma2, sigma3);

  const int32_t mi = static_cast<int32_t>(w.m);
  la_jacobi_eigen(w.H, w.V, w.e, mi, mi);
  *energy = w.e[ie];
  print_list("E:", w.e, w.m);
  std::puts("C:");
  vec_print_matrix(w.V, mi, mi, 0);
  std::fflush(stdout);
  gen_frame_release(w.pool);
}

void gen_r_cis3(const char* const blocks[9], const char* const densities[9], double* energy, int32_t no, int32_t nv,
                int32_t ie) {
  (void)densities;
  const int64_t n = int64_t{no} * nv;
  gen_cis2_check_state(kLabel, ie, n);
  Cis3Work w(ClosedNames(blocks).name, no, nv, false);
  double *const *F = w.F, *T2 = w.T2, *U2 = w.U2, *R2 = w.R2;
  const GenCis2ClosedBlocks b = closed_zeroth_order(w, no, nv);
  const int64_t n2 = w.n2;
  auto pairs = [&] { gk_r_amp_t2_solve(T2, b.Rvvoo, b.Foo, b.Fvv, no, nv); };
  const double* c = w.x + 1;
  double* ss = w.sigma + 1;
  auto sigma2 = [&] {
    gen_cis2_closed_sigma(w.sigma, w.x, b, T2, U2, R2, true, no, nv);
    gen_cis2_closed_sigma_finish(w.sigma, no, nv);
  };
  auto sigma3 = [&] {
    gen_cis2_closed_sigma(w.sigma, w.x, b, T2, U2, R2, true, no, nv);
    vec_fill(R2, 0.0, n2);
    gk_r_cc_r12_t1t2x2(ss, R2, c, T2, U2, b.Fvo, b.Rvooo, b.Rvvvo, 1.0, no, nv);
    vec_fill(R2, 0.0, n2);
    gk_r_ci_r2_t2(R2, U2, nullptr, nullptr, F[kG9oooo], b.Rvovo, b.Rvvoo, F[kG9vvvv], no, nv);
    gk_r_cc_r2_t1x2(R2, c, T2, b.Fvo, b.Rvooo, b.Rvvvo, 1.0, no, nv);
    closed_third_order_doubles(w, b, no, nv);
    vec_fill(R2, 0.0, n2);
    gk_r_ci_r12_bilinear_h(ss, R2, c, T2, c, T2, nullptr, nullptr, F[kG9oooo], b.Rvovo, b.Rvvoo, F[kG9vvvv], no,
                           nv);
    gen_cis2_closed_sigma_finish(w.sigma, no, nv);
  };
  w.passes(pairs, sigma2, sigma3);
  closed_shell_final(w, energy, ie);
  gen_frame_release(w.pool);
}

void gen_r_cis3_n8(const char* const blocks[9], const char* const densities[9], double* energy, int32_t no,
                   int32_t nv, int32_t ie) {
  (void)densities;
  const int64_t n = int64_t{no} * nv;
  gen_cis2_check_state("CIS3_N8", ie, n);
  Cis3Work w(ClosedNames(blocks).name, no, nv, true);
  double *const *F = w.F, *T2 = w.T2, *U2 = w.U2, *R2 = w.R2, *X3 = w.X3, *R3 = w.R3;
  const GenCis2ClosedBlocks b = closed_zeroth_order(w, no, nv);
  const int64_t n2 = w.n2, n3 = n2 * n;
  auto pairs = [&] { gk_r_amp_t2_solve(T2, b.Rvvoo, b.Foo, b.Fvv, no, nv); };
  const double* c = w.x + 1;
  double* ss = w.sigma + 1;
  // The second-order sigma with the singles-pair terms through the triples
  // X3 = c T2 / 2 and R3 = c Rvvoo.
  auto sigma2_terms = [&] {
    gen_cis2_closed_sigma(w.sigma, w.x, b, T2, U2, R2, false, no, nv);
    vec_fill(X3, 0.0, n3);
    gk_r_trip_x3_t1t2(X3, c, T2, 0.5, no, nv);
    gk_r_trip_r1_t3(ss, X3, b.Rvvoo, no, nv);
    vec_fill(R3, 0.0, n3);
    gk_r_trip_r3_t1(R3, c, b.Rvvoo, no, nv);
    gk_r_trip_r1_t3_scaled(ss, T2, R3, 0.5, no, nv);
  };
  auto sigma2 = [&] {
    sigma2_terms();
    gen_cis2_closed_sigma_finish(w.sigma, no, nv);
  };
  auto sigma3 = [&] {
    sigma2_terms();
    vec_scale(X3, 2.0, n3);
    vec_fill(R3, 0.0, n3);
    gk_r_trip_r3_t2(R3, U2, b.Fvo, b.Rvooo, b.Rvvvo, no, nv);
    vec_fill(R2, 0.0, n2);
    gk_r_ci_r2_t2(R2, U2, nullptr, nullptr, F[kG9oooo], b.Rvovo, b.Rvvoo, F[kG9vvvv], no, nv);
    gk_r_trip_r2_t3(R2, X3, b.Fvo, b.Rvooo, b.Rvvvo, no, nv);
    closed_third_order_doubles(w, b, no, nv);
    gk_r_trip_r3_t3(R3, X3, nullptr, nullptr, F[kG9oooo], b.Rvovo, b.Rvvoo, F[kG9vvvv], no, nv);
    gk_r_trip_r1_t3_scaled(ss, T2, R3, 1.0, no, nv);
    gen_cis2_closed_sigma_finish(w.sigma, no, nv);
  };
  w.passes(pairs, sigma2, sigma3);
  closed_shell_final(w, energy, ie);
  gen_frame_release(w.pool);
}

}  // namespace kelvane
