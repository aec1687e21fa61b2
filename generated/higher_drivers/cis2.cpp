// CIS2 with alpha and beta blocks: the zeroth-order bordered CIS matrix,
// then the second-order sigma of each of its eigenvectors, projected.
#include "generated/higher_drivers/cis2.h"

#include <cstdio>

#include "generated/higher_drivers/frame.h"
#include "generated/higher_drivers/singles_blocks.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/cc_kernels/cc_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// H0 (m = n + 1, packed, reference first) = the packed CIS matrix A of the
// n singles bordered by a zero reference row and column.
void bordered(const double* A, double* H0, int64_t n) {
  const int64_t m = n + 1;
  vec_fill(H0, 0.0, m * (m + 1) / 2);
  for (int64_t r = 1; r < m; ++r) vec_copy(H0 + r * (r + 1) / 2 + 1, A + (r - 1) * r / 2, r);
}

}  // namespace

void gen_u_cis2(const char* const blocks[21], double* energy, int32_t noa, int32_t nob, int32_t nva, int32_t nvb,
                int32_t ne, int32_t ie) {
  (void)ne;
  int64_t size[kU21Count];
  const int64_t blocks_total = gen_block21_sizes(noa, nob, nva, nvb, size);

  const int64_t na = int64_t{noa} * nva, nb = int64_t{nob} * nvb, n = na + nb, m = n + 1;
  if (ie < 0 || ie > n)
    run_fatal_stop_printf("CIS2: the selected state %d is out of range: there are %lld states (0 to %lld)\n", ie,
                          static_cast<long long>(m), static_cast<long long>(n));
  const int64_t d[3] = {na * na, nb * nb, na * nb};

  GenPoolCarver pool = gen_frame_take(blocks_total + 3 * (d[0] + d[1] + d[2]) + 2 * m + 3 * m * m + m, "CIS2");
  double* F[21];
  pool.next = gen_carve(pool.next, size, 21, F);
  gen_read_consecutive(blocks, size, 21, F[0]);
  double *T2[3], *U2[3], *R2[3];
  for (double** p : {T2, U2, R2})
    for (int b = 0; b < 3; ++b) p[b] = pool.take(d[b]);
  double *x = pool.take(m), *sigma = pool.take(m), *H = pool.take(m * m), *V = pool.take(m * m), *e = pool.take(m),
         *S = pool.take(m * m);

  // Zeroth order; the packed CIS matrix is built in S first.
  gk_u_cis_matrix(S, F[kU21ooa], F[kU21oob], F[kU21vva], F[kU21vvb], F[kU21vovoaa], F[kU21vovobb], F[kU21vvooab], noa,
                  nob, nva, nvb);
  bordered(S, H, n);
  la_jacobi_eigen(H, V, e, static_cast<int32_t>(m), 0);
  std::puts("E0:");
  vec_print_matrix(e, 1, static_cast<int32_t>(m), 0);
  std::fflush(stdout);

  const double* Rvvoo[3] = {F[kU21vvooaa], F[kU21vvoobb], F[kU21vvooab]};
  for (int b = 0; b < 3; ++b) vec_fill(T2[b], 0.0, d[b]);
  gk_u_amp_t2_update(T2[0], T2[1], T2[2], Rvvoo[0], Rvvoo[1], Rvvoo[2], F[kU21ooa], F[kU21oob], F[kU21vva],
                     F[kU21vvb], 0.0, noa, nob, nva, nvb);
  for (int64_t k = 0; k < m; ++k) {
    vec_copy(x, V + k * m, m);
    const double c0 = x[0];
    const double *ca = x + 1, *cb = ca + na;
    double *sa = sigma + 1, *sb = sa + na;
    vec_fill(sigma, 0.0, m);
    sigma[0] += vec_dot(F[kU21voa], ca, na) + vec_dot(F[kU21vob], cb, nb);
    vec_axpy(sa, F[kU21voa], c0, na);
    vec_axpy(sb, F[kU21vob], c0, nb);
    gk_u_ci_r1_t1(sa, sb, ca, cb, F[kU21ooa], F[kU21oob], F[kU21vva], F[kU21vvb], F[kU21vovoaa], F[kU21vovobb],
                  F[kU21vvooab], noa, nob, nva, nvb);
    for (int b = 0; b < 3; ++b) vec_fill(R2[b], 0.0, d[b]), vec_axpy(R2[b], Rvvoo[b], c0, d[b]);
    gk_u_ci_r2_t1(R2[0], R2[1], R2[2], ca, cb, F[kU21voa], F[kU21vob], F[kU21voooaa], F[kU21vooobb], F[kU21voooab],
                  F[kU21voooba], F[kU21vvvoaa], F[kU21vvvobb], F[kU21vvvoab], F[kU21vvvoba], noa, nob, nva, nvb);
    for (int b = 0; b < 3; ++b) vec_fill(U2[b], 0.0, d[b]);
    gk_u_amp_t2_update(U2[0], U2[1], U2[2], R2[0], R2[1], R2[2], F[kU21ooa], F[kU21oob], F[kU21vva], F[kU21vvb], 0.0,
                       noa, nob, nva, nvb);
    sigma[0] += vec_dot(Rvvoo[0], U2[0], d[0]) / 4 + vec_dot(Rvvoo[1], U2[1], d[1]) / 4 +
                vec_dot(Rvvoo[2], U2[2], d[2]);
    gk_u_ci_r1_t2(sa, sb, U2[0], U2[1], U2[2], F[kU21voa], F[kU21vob], F[kU21voooaa], F[kU21vooobb], F[kU21voooab],
                  F[kU21voooba], F[kU21vvvoaa], F[kU21vvvobb], F[kU21vvvoab], F[kU21vvvoba], noa, nob, nva, nvb);
    gk_u_cc_r1_t1x2(sa, sb, ca, cb, T2[0], T2[1], T2[2], Rvvoo[0], Rvvoo[1], Rvvoo[2], 0.5, noa, nob, nva, nvb);
    gk_u_cc_r1_t1x2(sa, sb, ca, cb, Rvvoo[0], Rvvoo[1], Rvvoo[2], T2[0], T2[1], T2[2], 0.5, noa, nob, nva, nvb);
    vec_copy(S + k * m, sigma, m);
    std::putchar('.');
    std::fflush(stdout);
  }
  const int32_t mi = static_cast<int32_t>(m);
  la_multiply_blocked(V, S, H, mi, mi, mi, -1, 1, 0, 1.0, 0);
  la_jacobi_eigen(H, S, e, mi, 0);
  std::puts("E:");
  vec_print_matrix(e, 1, mi, 0);
  std::fflush(stdout);
  *energy = e[ie];
  gen_frame_release(pool);
}

}  // namespace kelvane
