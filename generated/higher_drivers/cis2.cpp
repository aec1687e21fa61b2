// CIS2 in the three flavours: the zeroth-order bordered CIS matrix, then
// the second-order operator over the reference and the singles, built
// whole (spin orbitals) or applied to each zeroth-order state and projected
// (alpha/beta and closed-shell blocks). The closed-shell driver also writes
// the densities of the selected state and differentiates the projected
// operator by the three perturbation blocks.
#include "generated/higher_drivers/cis2.h"

#include <cstdio>

#include "generated/higher_drivers/cis2_common.h"
#include "generated/higher_drivers/frame.h"
#include "generated/higher_drivers/singles_blocks.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_solvers.h"
#include "generated/term_kernels/cis2_matrix.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "generated/cc_kernels/cc_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// Each zeroth-order state is pushed through the second-order operator as one row of S, and the
// rows are then projected back on the states in V. S serves three times: packed CIS matrix, sigma
// rows, then eigenvectors of the final diagonalisation.
void gen_u_cis2(const char* const blocks[21], double* energy, int32_t noa, int32_t nob, int32_t nva, int32_t nvb,
                int32_t ne, int32_t ie) {
  (void)ne;
  int64_t size[kU21Count];
  const int64_t blocks_total = gen_block21_sizes(noa, nob, nva, nvb, size);

  // A vector is laid out as reference, alpha singles, beta singles. With na = 6 and nb = 3, m =
  // 10, the alpha part is elements 1 to 6 and the beta part 7 to 9; the doubles arrays have 36, 9
  // and 18 elements.
  const int64_t na = int64_t{noa} * nva, nb = int64_t{nob} * nvb, n = na + nb, m = n + 1;
  gen_cis2_check_state("CIS2", ie, n);
  const int64_t d[3] = {na * na, nb * nb, na * nb};

  GenPoolCarver pool = gen_frame_take(blocks_total + 3 * (d[0] + d[1] + d[2]) + 2 * m + 3 * m * m + m, "CIS2");
  double* F[21];
  // The blocks are carved back to back, which the single read starting at F[0] relies on.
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
  gen_cis_bordered_zeroth_order(S, H, V, e, n);
  std::puts("E0:");
  vec_print_matrix(e, 1, static_cast<int32_t>(m), 0);
  std::fflush(stdout);

  const double* Rvvoo[3] = {F[kU21vvooaa], F[kU21vvoobb], F[kU21vvooab]};
  // T2 are the first-order pair amplitudes of the reference. They do not depend on the state, so
  // one set serves the whole loop.
  for (int b = 0; b < 3; ++b) vec_fill(T2[b], 0.0, d[b]);
  gk_u_amp_t2_update(T2[0], T2[1], T2[2], Rvvoo[0], Rvvoo[1], Rvvoo[2], F[kU21ooa], F[kU21oob], F[kU21vva],
                     F[kU21vvb], 0.0, noa, nob, nva, nvb);
  for (int64_t k = 0; k < m; ++k) {
    vec_copy(x, V + k * m, m);
    const double c0 = x[0];
    const double *ca = x + 1, *cb = ca + na;
    double *sa = sigma + 1, *sb = sa + na;
    vec_fill(sigma, 0.0, m);
    // The reference couples to the singles through Fvo in both directions: into sigma[0] here and,
    // weighted by c0, into the singles below.
    sigma[0] += vec_dot(F[kU21voa], ca, na) + vec_dot(F[kU21vob], cb, nb);
    vec_axpy(sa, F[kU21voa], c0, na);
    vec_axpy(sb, F[kU21vob], c0, nb);
    gk_u_ci_r1_t1(sa, sb, ca, cb, F[kU21ooa], F[kU21oob], F[kU21vva], F[kU21vvb], F[kU21vovoaa], F[kU21vovobb],
                  F[kU21vvooab], noa, nob, nva, nvb);
    // R2 = c0 Rvvoo + H c, the doubles that the state couples to. It is rebuilt from zero for each
    // state because the kernels add to it.
    for (int b = 0; b < 3; ++b) vec_fill(R2[b], 0.0, d[b]), vec_axpy(R2[b], Rvvoo[b], c0, d[b]);
    gk_u_ci_r2_t1(R2[0], R2[1], R2[2], ca, cb, F[kU21voa], F[kU21vob], F[kU21voooaa], F[kU21vooobb], F[kU21voooab],
                  F[kU21voooba], F[kU21vvvoaa], F[kU21vvvobb], F[kU21vvvoab], F[kU21vvvoba], noa, nob, nva, nvb);
    // U2 is the first-order doubles response to R2; without the clearing it would carry over the
    // doubles of the previous state.
    for (int b = 0; b < 3; ++b) vec_fill(U2[b], 0.0, d[b]);
    gk_u_amp_t2_update(U2[0], U2[1], U2[2], R2[0], R2[1], R2[2], F[kU21ooa], F[kU21oob], F[kU21vva], F[kU21vvb], 0.0,
                       noa, nob, nva, nvb);
    // The same-spin arrays hold each distinct double four times, hence the division by 4; the
    // mixed-spin array holds it once.
    sigma[0] += vec_dot(Rvvoo[0], U2[0], d[0]) / 4 + vec_dot(Rvvoo[1], U2[1], d[1]) / 4 +
                vec_dot(Rvvoo[2], U2[2], d[2]);
    gk_u_ci_r1_t2(sa, sb, U2[0], U2[1], U2[2], F[kU21voa], F[kU21vob], F[kU21voooaa], F[kU21vooobb], F[kU21voooab],
                  F[kU21voooba], F[kU21vvvoaa], F[kU21vvvobb], F[kU21vvvoab], F[kU21vvvoba], noa, nob, nva, nvb);
    // T2 and Rvvoo change places between the two calls, each at half weight. This treats both
    // factors alike, which matters because the projection forms just one triangle of the matrix.
    gk_u_cc_r1_t1x2(sa, sb, ca, cb, T2[0], T2[1], T2[2], Rvvoo[0], Rvvoo[1], Rvvoo[2], 0.5, noa, nob, nva, nvb);
    gk_u_cc_r1_t1x2(sa, sb, ca, cb, Rvvoo[0], Rvvoo[1], Rvvoo[2], T2[0], T2[1], T2[2], 0.5, noa, nob, nva, nvb);
    vec_copy(S + k * m, sigma, m);
    std::putchar('.');
    std::fflush(stdout);
  }
  const int32_t mi = static_cast<int32_t>(m);
  gen_cis_project(V, S, H, m, 1.0, 0.0);
  // The eigenvectors go to S, whose sigma rows are used up by the projection; this driver needs
  // just the eigenvalues in e.
  la_jacobi_eigen(H, S, e, mi, 0);
  std::puts("E:");
  vec_print_matrix(e, 1, mi, 0);
  std::fflush(stdout);
  *energy = e[ie];
  gen_frame_release(pool);
}

namespace {

void print_list(const char* title, const double* e, int64_t m) {
  std::puts(title);
  vec_print_matrix(e, 1, static_cast<int32_t>(m), 0);
  std::fflush(stdout);
}

}  // namespace

// The zeroth-order states serve here as an orthonormal basis for the second-order matrix, so the
// change of basis leaves its eigenvalues unaltered. Q first holds the packed CIS matrix, then the
// half-transformed product, then is handed to the eigensolver.
void gen_s_cis2(const char* const blocks[7], int32_t no, int32_t nv, int32_t ne) {
  (void)ne;
  const int64_t n = int64_t{no} * nv, m = n + 1;
  GenPoolCarver pool = gen_frame_take(gen_blocks7_doubles(no, nv) + 3 * m * m + m, "CIS2");
  double* F[7];
  gen_take_blocks7(pool, blocks, no, nv, F);
  double *H = pool.take(m * m), *V = pool.take(m * m), *e = pool.take(m), *Q = pool.take(m * m);

  gk_s_cis_matrix(Q, F[kG7oo], F[kG7vv], F[kG7vovo], no, nv);
  gen_cis_bordered_zeroth_order(Q, H, V, e, n);
  print_list("E0:", e, m);

  gk_s_cis2_matrix(H, F[kG7oo], F[kG7vo], F[kG7vv], F[kG7vooo], F[kG7vovo], F[kG7vvoo], F[kG7vvvo], no, nv);
  const int32_t mi = static_cast<int32_t>(m);
  // Q receives the matrix applied to the states, row k belonging to state k. The next product is
  // then the same one gen_cis_project makes with alpha 1 and beta 0, and it overwrites H.
  la_multiply_blocked(H, V, Q, mi, mi, mi, 0, 1, 1, 1.0, 0.0);
  la_multiply_blocked(V, Q, H, mi, mi, mi, -1, 1, 0, 1.0, 0.0);
  la_eigen_symmetric(H, Q, e, mi);
  print_list("E:", e, m);
  gen_frame_release(pool);
}

// Runs in three stages that share storage: the second-order states, the densities of state ie,
// then six displaced solves. V keeps the second-order states from the diagonalisation to the end,
// while the integral arrays are overwritten by densities and later read again.
void gen_r_cis2(const char* const blocks[7], const char* const densities[7], double* energy, int32_t no, int32_t nv,
                int32_t ie) {
  const int64_t n = int64_t{no} * nv, m = n + 1, n2 = n * n;
  const int64_t fock[3] = {int64_t{no} * no, n, int64_t{nv} * nv};
  gen_cis2_check_state("CIS2", ie, n);

  // The records name Rvovo before Rvvoo; the arrays keep the usual order.
  const char* const names[7] = {blocks[0], blocks[1], blocks[2], blocks[3], blocks[5], blocks[4], blocks[6]};
  GenPoolCarver pool =
      gen_frame_take(gen_blocks7_doubles(no, nv) + fock[0] + fock[1] + fock[2] + 4 * n2 + 2 * m + 3 * m * m + m, "CIS2");
  double* F[7];
  gen_take_blocks7(pool, names, no, nv, F);
  double* D[3];  // the copies of the Fock blocks: densities, then perturbations
  for (int k = 0; k < 3; ++k) D[k] = pool.take(fock[k]);
  double *T2 = pool.take(n2), *U2 = pool.take(n2), *R2 = pool.take(n2), *Z2 = pool.take(n2);
  double *x = pool.take(m), *sigma = pool.take(m), *H = pool.take(m * m), *V = pool.take(m * m), *e = pool.take(m),
         *S = pool.take(m * m);
  // b holds pointers to the arrays of F, not copies, so whatever is later written or read into F
  // is what the solves and sigma_rows see.
  const GenCis2ClosedBlocks b{F[kG7oo], F[kG7vo], F[kG7vv], F[kG7vooo], F[kG7vvoo], F[kG7vovo], F[kG7vvvo]};
  const int32_t mi = static_cast<int32_t>(m);

  gk_r_cis_matrix(S, b.Foo, b.Fvv, b.Rvovo, b.Rvvoo, no, nv, 0);
  gen_cis_bordered_zeroth_order(S, H, V, e, n);

  // S row k = the second-order sigma of row k of V, one dot per vector.
  auto sigma_rows = [&] {
    // Expects T2 to match the blocks now in F. Row k is copied to x because gen_cis2_closed_sigma
    // scales the singles of its input in place, which would spoil V. U2 and R2 are left holding
    // the values of the last row.
    for (int64_t k = 0; k < m; ++k) {
      vec_copy(x, V + k * m, m);
      gen_cis2_closed_sigma(sigma, x, b, T2, U2, R2, true, no, nv);
      gen_cis2_closed_sigma_finish(sigma, no, nv);
      vec_copy(S + k * m, sigma, m);
      std::putchar('.');
      std::fflush(stdout);
    }
    std::putchar('\n');
    std::fflush(stdout);
  };
  gk_r_amp_t2_solve(T2, b.Rvvoo, b.Foo, b.Fvv, no, nv);
  sigma_rows();
  gen_cis_project(V, S, H, m, 1.0, 0.0);
  // V enters with the zeroth-order states and leaves with the second-order ones, still expressed
  // over the reference and the singles; the densities and the differences below read it in that
  // form.
  la_jacobi_eigen(H, V, e, mi, mi);
  print_list("E:", e, m);
  std::puts("C:");
  vec_print_matrix(V, mi, mi, 0);
  std::fflush(stdout);
  *energy = e[ie];

  // Densities of state IE: the first-order doubles U2 of its vector and the
  // response Z2 of the pair amplitudes to it.
  vec_copy(x, V + ie * m, m);
  const double c0 = x[0];
  double* c = x + 1;
  // The same 1/sqrt 2 scaling as in gen_cis2_closed_sigma; c0 stays as it is. A singles
  // coefficient of 0.6 becomes 0.424264.
  vec_scale(c, 0.7071067811865476, n);
  // sigma_rows left U2 with the doubles of the last state, so they are formed again for state ie.
  vec_copy(R2, b.Rvvoo, n2);
  vec_scale(R2, c0, n2);
  gk_r_ci_r2_t1(R2, c, b.Fvo, b.Rvooo, b.Rvvvo, no, nv);
  gk_r_amp_t2_solve(U2, R2, b.Foo, b.Fvv, no, nv);
  vec_fill(R2, 0.0, n2);
  // Here just R2 is wanted. The singles output goes to sigma as scratch, which the next sigma_rows
  // clears.
  gk_r_cc_r12_t1t2x1(sigma + 1, R2, c, T2, c, b.Rvvoo, 1.0, no, nv);
  gk_r_amp_t2_solve(Z2, R2, b.Foo, b.Fvv, no, nv);

  // The two-particle pieces take the storage of the integral blocks, which
  // the finite differences read again.
  double *Doo = D[0], *Dvo = D[1], *Dvv = D[2];
  // These alias the two-particle arrays in F, and b with them. The solves for U2 and Z2 that read
  // the integrals must therefore come before the clearing below.
  double *Pvooo = F[kG7vooo], *Pvvoo = F[kG7vvoo], *Pvovo = F[kG7vovo], *Pvvvo = F[kG7vvvo];
  for (int k = 0; k < 3; ++k) vec_fill(D[k], 0.0, fock[k]);
  int64_t size9[kG9Count];
  gen_block9_sizes(no, nv, size9);
  vec_fill(Pvooo, 0.0, size9[kG9vooo]);
  vec_fill(Pvvoo, 0.0, n2);
  vec_fill(Pvovo, 0.0, n2);
  vec_fill(Pvvvo, 0.0, size9[kG9vvvo]);
  // The density kernels add to their targets, so running one twice gives weight 2. Products of two
  // different parts of the state, such as reference with singles, occur twice in an expectation
  // value; products of a part with itself are added once.
  for (int twice = 0; twice < 2; ++twice) gk_r_dens_dvo_t1(c, Dvo, c0, no, nv);
  gk_r_dens_d_z1t1(c, c, Doo, Dvv, Pvovo, Pvvoo, no, nv);
  for (int twice = 0; twice < 2; ++twice) gk_r_amp_t2_spin_adapt(U2, Pvvoo, c0, no, nv);
  gk_r_amp_t2_spin_adapt(Z2, Pvvoo, 1.0, no, nv);
  // With null for the four remaining arguments, Doo and Dvv are the outputs supplied.
  gk_r_dens_d_z2t2(U2, U2, Doo, Dvv, nullptr, nullptr, nullptr, nullptr, no, nv);
  gk_r_dens_d_z2t2(Z2, T2, Doo, Dvv, nullptr, nullptr, nullptr, nullptr, no, nv);
  for (int twice = 0; twice < 2; ++twice) gk_r_dens_d_z1t2(c, U2, Dvo, Pvooo, Pvvvo, no, nv);
  gk_r_dens_pvvoo_z1t1t2(c, c, T2, Pvvoo, 1.0, no, nv);
  // Follows the order of the densities argument, with Pvovo before Pvvoo. Both have n2 elements,
  // so exchanging them would not show in the sizes.
  const double* written[7] = {Doo, Dvo, Dvv, Pvooo, Pvovo, Pvvoo, Pvvvo};
  const int64_t written_size[7] = {fock[0], fock[1], fock[2], size9[kG9vooo], n2, n2, size9[kG9vvvo]};
  for (int k = 0; k < 7; ++k) gen_write_array(densities[k], written[k], written_size[k]);

  // Central differences of the projected operator along each perturbation
  // block w = 1, 2, 3 (x, y, z) of the Fock records, in the basis of the
  // second-order states.
  constexpr double kStep = 0.0001;
  // Steps come in pairs, plus then minus, for each direction: s = 3 gives w = 2 and h = -0.0001.
  for (int32_t s = 0; s < 6; ++s) {
    const int32_t w = s / 2 + 1;
    const bool odd = s % 2 != 0;
    const double h = odd ? -kStep : kStep;
    // Starts each step from the unperturbed blocks. On the first pass this replaces the densities
    // in F, later it removes the previous displacement.
    gen_read_blocks7(names, no, nv, F);
    for (int k = 0; k < 3; ++k) {
      // Block w of a Fock record lies w blocks in, counted in bytes: with no = 5, Foo has 25
      // doubles and w = 2 starts at byte 400. D may be reused because the densities are already
      // written.
      rec_read(blocks[k], 8 * w * fock[k], D[k], 8 * fock[k]);
      vec_axpy(F[k], D[k], h, fock[k]);
    }
    // The pair amplitudes depend on the displaced Fock blocks, so they are solved again; their
    // response thus enters the derivative.
    gk_r_amp_t2_solve(T2, b.Rvvoo, b.Foo, b.Fvv, no, nv);
    sigma_rows();
    // The plus step overwrites H with 5000 times its projection, and the minus step subtracts 5000
    // times its own. Elements 0.3002 and 0.2998 give 1501 - 1499 = 2, which is 0.0004 / 0.0002.
    gen_cis_project(V, S, H, m, odd ? -0.5 / kStep : 0.5 / kStep, odd ? 1.0 : 0.0);
    if (odd) {
      // Character codes 120, 121 and 122 are x, y and z.
      std::printf("H%c:\n", 120 + s / 2);
      vec_print_matrix(H, mi, 0, 0);
      std::fflush(stdout);
    }
  }
  gen_frame_release(pool);
}

}  // namespace kelvane
