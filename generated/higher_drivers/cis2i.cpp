// CIS2I: zeroth order the one-hole block -Foo; second order the couplings
// through first-order two-hole-one-particle amplitudes and the ground-state
// pair correlation, applied to each zeroth-order state and projected.
#include "generated/higher_drivers/cis2i.h"

#include <cstdio>

#include "generated/higher_drivers/cis2_common.h"
#include "generated/higher_drivers/frame.h"
#include "generated/ionised_kernels/ionised_kernels.h"
#include "generated/ionised_kernels/ionised_updates.h"
#include "generated/setup/amplitude_kernels.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"

namespace kelvane {

void gen_s_cis2i(const char* const blocks[7], int32_t no, int32_t nv, int32_t ne) {
  (void)ne;
  const int64_t o = no, n2 = o * o * nv * nv, n3 = int64_t{nv} * o * o;
  GenPoolCarver pool = gen_frame_take(gen_blocks7_doubles(no, nv) + n2 + 2 * n3 + 2 * o + 3 * o * o + o, "CIS2I");
  double* F[7];
  gen_take_blocks7(pool, blocks, no, nv, F);
  double *T2 = pool.take(n2), *x2 = pool.take(n3), *g2 = pool.take(n3), *x1 = pool.take(o), *s1 = pool.take(o);
  double *H = pool.take(o * o), *V = pool.take(o * o), *e = pool.take(o), *S = pool.take(o * o);
  const double *Foo = F[kG7oo], *Fvo = F[kG7vo], *Fvv = F[kG7vv], *Rvooo = F[kG7vooo], *Rvvoo = F[kG7vvoo];

  gk_s_ip_h11_pack(H, Foo, no);
  la_jacobi_eigen(H, V, e, no, 0);
  std::puts("E0:");
  vec_print_matrix(e, 1, no, 0);
  std::fflush(stdout);

  vec_fill(T2, 0.0, n2);
  gk_s_amp_t2_update(T2, Rvvoo, Foo, Fvv, 0.0, no, nv);
  for (int64_t k = 0; k < o; ++k) {
    vec_copy(x1, V + k * o, o);
    vec_fill(s1, 0.0, o);
    gk_s_ip_s1_x1(s1, x1, Foo, no);
    vec_fill(g2, 0.0, n3);
    gk_s_ip_s2_x1(g2, x1, Fvo, Rvooo, no, nv);
    vec_fill(x2, 0.0, n3);
    gk_s_ip_x2_update(x2, g2, Foo, Fvv, 0.0, no, nv);
    gk_s_ip_s1_x2(s1, x2, Fvo, Rvooo, no, nv);
    // The pair correlation, half with each order of T2 and Rvvoo.
    gk_s_ip_s1_x1t2(s1, T2, x1, Rvvoo, 0.5, no, nv);
    gk_s_ip_s1_x1t2(s1, Rvvoo, x1, T2, 0.5, no, nv);
    vec_copy(S + k * o, s1, o);
    std::putchar('.');
    std::fflush(stdout);
  }
  std::putchar('\n');

  // M = V S^T in full: its antisymmetric part measures how far the
  // projected operator is from symmetric; the roots use its lower triangle.
  la_multiply_blocked(V, S, H, no, no, no, -1, 1, 1, 1.0, 0.0);
  vec_add_transposed(H, H, 0.5, -0.5, no);
  std::printf("a=%17.15lf\n", vec_max_abs(H, o * o));
  la_multiply_blocked(V, S, H, no, no, no, -1, 1, 0, 1.0, 0.0);
  std::puts("H:");
  vec_print_matrix(H, no, 0, 0);
  la_jacobi_eigen(H, S, e, no, 0);
  std::puts("E:");
  vec_print_matrix(e, 1, no, 0);
  std::puts("C:");
  vec_print_matrix(S, no, no, 0);
  std::fflush(stdout);
  gen_frame_release(pool);
}

}  // namespace kelvane
