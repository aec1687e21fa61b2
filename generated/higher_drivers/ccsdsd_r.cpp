// Closed-shell CCSD excited states, CCSDSD.
#include "generated/higher_drivers/ccsdsd_r.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/cc_kernels/cc_r2_x2y2_mm.h"
#include "generated/higher_drivers/frame.h"
#include "generated/higher_drivers/state_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/closed_shell_matrix_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Cap on the right and on the left iteration separately. Reaching it is handled by gen_stop_at_cap
// for the right vector but only by a warning for the left.
constexpr int32_t kPasses = 128;
// History length of StateDiis. The pool request and both StateDiis objects must use the same
// value, because the request is sized from it.
constexpr int32_t kPairs = 16;

// Lengths of the two parts of a vector: singles first, doubles from offset n1. With no = 2 and nv
// = 3, n1 = 6 and n2 = 36, so a vector has 42 elements. The product is widened to 64 bits before
// multiplying.
struct Counts {
  int64_t n1, n2;
  explicit Counts(const RExcitedBlocks& b) : n1(int64_t{b.no} * b.nv), n2(n1 * n1) {}
};

// The closed-shell metric of singles-doubles pairs.
double r_dot(const RExcitedBlocks& b, const double* x, const double* y) {
  const int64_t n1 = int64_t{b.no} * b.nv;
  return gen_r_dot1(x, y, b.no, b.nv) + gen_r_dot2(x + n1, y + n1, b.no, b.nv);
}

// The four configuration-interaction terms of (X1, X2), added to (S1, S2);
// X2 pair-symmetric (the doubles-doubles term by matrix products).
void ci_terms(const RExcitedBlocks& b, const double* X1, const double* X2, double* S1, double* S2) {
  const int32_t no = b.no, nv = b.nv;
  gk_r_ci_r1_t1(S1, X1, b.Foo, b.Fvv, b.Rvovo, b.Rvvoo, no, nv);
  gk_r_ci_r1_t2(S1, X2, b.Fvo, b.Rvooo, b.Rvvvo, no, nv);
  gk_r_ci_r2_t1(S2, X1, b.Fvo, b.Rvooo, b.Rvvvo, no, nv);
  gk_r_ci_r2_t2_mm(S2, X2, b.Foo, b.Fvv, b.Roooo, b.Rvovo, b.Rvvoo, b.Rvvvv, no, nv);
}

// W2 = C2 + 2 s T1 T1.
void dressed_doubles(const RExcitedBlocks& b, double* W2, double s) {
  vec_copy(W2, b.C2, Counts(b).n2);
  gk_r_cc_tau_t1t1(W2, b.T1, b.T1, s, b.no, b.nv);
}

// The element count of block k.
int64_t block_size(const RExcitedBlocks& b, int k) {
  int64_t size9[kG9Count];
  gen_block9_sizes(b.no, b.nv, size9);
  return size9[k];
}

// The reference projection <ref|H|X> of a direction of the coefficients.
double reference_projection(const RExcitedBlocks& b, const double* X) {
  const int64_t n1 = Counts(b).n1;
  return gen_r_dot1(b.Fvo, X, b.no, b.nv) + gen_r_dot2(b.Rvvoo, X + n1, b.no, b.nv);
}

}  // namespace

// The sigma before the reference term is removed. X is a direction of the determinant coefficients
// themselves, so X2 already includes the T1 X1 product and none is added here, unlike in the
// spin-orbital row. The matching correction to the triples sits in W2, which replaces C2 beside
// X1. W2 is scratch of n2 doubles and is overwritten.
void r_ee_projected_sigma(const RExcitedBlocks& b, const double* X, double* S, double* W2) {
  const int32_t no = b.no, nv = b.nv;
  const Counts c(b);
  const double *X1 = X, *X2 = X + c.n1;
  double *S1 = S, *S2 = S + c.n1;
  vec_fill(S, 0.0, c.n1 + c.n2);
  dressed_doubles(b, W2, -1.0);
  ci_terms(b, X1, X2, S1, S2);
  gk_r_cc_r1_t1x2(S1, X1, W2, b.Rvvoo, 1.0, no, nv);
  gk_r_cc_r1_t1x2(S1, b.T1, X2, b.Rvvoo, 1.0, no, nv);
  gk_r_cc_r2_t1x2(S2, X1, W2, b.Fvo, b.Rvooo, b.Rvvvo, 1.0, no, nv);
  gk_r_cc_r2_t1x2(S2, b.T1, X2, b.Fvo, b.Rvooo, b.Rvvvo, 1.0, no, nv);
  // Linearising the product C2 C2 gives two terms, one with X2 in each position, hence the pair of
  // calls.
  gk_r_cc_r2_x2y2_mm(S2, b.C2, X2, b.Rvvoo, 1.0, no, nv);
  gk_r_cc_r2_x2y2_mm(S2, X2, b.C2, b.Rvvoo, 1.0, no, nv);
  gk_r_cc_r2_t1pow(S2, b.T1, X1, b.Rvvoo, -1.0 / 3.0, no, nv);
  gk_r_amp_t2_symmetrize(S2, no, nv);
}

// At an eigenvector S = E X. The projected sigma clears S on entry, so the reference term can be
// subtracted only after that call. That term is h0 times the ground-state vector (T1, C2), with h0
// linear in X, which keeps the whole map linear.
void r_ee_right_sigma(const RExcitedBlocks& b, const double* X, double* S, double* W2) {
  const Counts c(b);
  r_ee_projected_sigma(b, X, S, W2);
  const double h0 = reference_projection(b, X);
  vec_axpy(S, b.T1, -h0, c.n1);
  vec_axpy(S + c.n1, b.C2, -h0, c.n2);
}

// Transpose of r_ee_right_sigma in the closed-shell metric: <L, right(X)> = <left(L), X>. The
// configuration-interaction terms are symmetric and are reused as they stand; the product terms
// need kernels with the roles of L and the integrals exchanged. A change to a term of the right
// sigma needs its counterpart here, in r_ee_densities and in r_ee_response_rhs.
void r_ee_left_sigma(const RExcitedBlocks& b, const double* L, double* S, double* W2) {
  const int32_t no = b.no, nv = b.nv;
  const Counts c(b);
  const double *L1 = L, *L2 = L + c.n1;
  double *S1 = S, *S2 = S + c.n1;
  // The transpose of the reference term: -<L,(T1,C2)> (Fvo, Rvvoo).
  const double zt = gen_r_dot1(L1, b.T1, no, nv) + gen_r_dot2(L2, b.C2, no, nv);
  vec_fill(S, 0.0, c.n1 + c.n2);
  vec_axpy(S1, b.Fvo, -zt, c.n1);
  vec_axpy(S2, b.Rvvoo, -zt, c.n2);
  ci_terms(b, L1, L2, S1, S2);
  dressed_doubles(b, W2, -1.0);
  gk_r_cc_r12_t1t2x1(S1, S2, b.T1, W2, L1, b.Rvvoo, 1.0, no, nv);
  gk_r_cc_r12_t1t2x2(S1, S2, b.T1, W2, L2, b.Fvo, b.Rvooo, b.Rvvvo, 1.0, no, nv);
  gk_r_cc_r2_x2y2_mm(S2, b.Rvvoo, L2, b.C2, 1.0, no, nv);
  gk_r_cc_r2_x2y2_mm(S2, L2, b.Rvvoo, b.C2, 1.0, no, nv);
  gk_r_cc_r1_t1t1x2y2(S1, b.T1, b.T1, L2, b.Rvvoo, -1.0 / 3.0, no, nv);
  gk_r_cc_r1_t1t1x2y2(S1, b.T1, b.T1, b.Rvvoo, L2, -1.0 / 3.0, no, nv);
  gk_r_amp_t2_symmetrize(S2, no, nv);
}

// Collects what multiplies each integral block in <L, right(X)>, following the terms of the right
// sigma one by one. The kernels accumulate, so the nine pieces are cleared first. W2 and R2 are
// scratch of n2 doubles each, and both are overwritten.
void r_ee_densities(const RExcitedBlocks& b, const double* X, const double* L, double* const D[9], double* W2,
                    double* R2) {
  const int32_t no = b.no, nv = b.nv;
  const Counts c(b);
  const int64_t n1 = c.n1;
  const double *X1 = X, *X2 = X + n1, *L1 = L, *L2 = L + n1, *T1 = b.T1, *C2 = b.C2;
  double *Doo = D[kG9oo], *Dvo = D[kG9vo], *Dvv = D[kG9vv], *Poooo = D[kG9oooo], *Pvooo = D[kG9vooo],
         *Pvvoo = D[kG9vvoo], *Pvovo = D[kG9vovo], *Pvvvo = D[kG9vvvo], *Pvvvv = D[kG9vvvv];
  for (int k = 0; k < kG9Count; ++k) vec_fill(D[k], 0.0, block_size(b, k));
  dressed_doubles(b, W2, -1.0);
  gk_r_dens_d_z1t1(L1, X1, Doo, Dvv, Pvovo, Pvvoo, no, nv);
  gk_r_dens_d_z1t2(L1, X2, Dvo, Pvooo, Pvvvo, no, nv);
  // The singles-doubles coupling is symmetric, so the same kernel serves with X1 and L2 exchanged
  // for L1 and X2.
  gk_r_dens_d_z1t2(X1, L2, Dvo, Pvooo, Pvvvo, no, nv);
  gk_r_dens_d_z2t2(L2, X2, Doo, Dvv, Poooo, Pvovo, Pvvoo, Pvvvv, no, nv);
  gk_r_dens_pvvoo_z1t1t2(L1, X1, W2, Pvvoo, 1.0, no, nv);
  gk_r_dens_pvvoo_z1t1t2(L1, T1, X2, Pvvoo, 1.0, no, nv);
  gk_r_dens_d_z2t1t2(L2, X1, W2, Dvo, Pvooo, Pvvvo, 1.0, no, nv);
  gk_r_dens_d_z2t1t2(L2, T1, X2, Dvo, Pvooo, Pvvvo, 1.0, no, nv);
  vec_fill(R2, 0.0, c.n2);
  // L2 takes the argument that Rvvoo fills in the sigma, so R2 gathers the factor of Rvvoo from
  // the quadruples terms before it is spin-adapted into Pvvoo.
  gk_r_cc_r2_x2y2(R2, X2, C2, L2, 1.0, no, nv);
  gk_r_cc_r2_x2y2(R2, C2, X2, L2, 1.0, no, nv);
  gk_r_cc_r2_t1pow(R2, T1, X1, L2, -1.0 / 3.0, no, nv);
  gk_r_amp_t2_spin_adapt(R2, Pvvoo, 1.0, no, nv);
  // The reference term -<ref|H|X> <L,(T1,C2)>.
  const double zt = gen_r_dot1(L1, T1, no, nv) + gen_r_dot2(L2, C2, no, nv);
  // The reference projection contains only Fvo and Rvvoo, so only Dvo and Pvvoo receive this term.
  gk_r_dens_dvo_t1(X1, Dvo, -zt, no, nv);
  gk_r_amp_t2_spin_adapt(X2, Pvvoo, -zt, no, nv);
}

// Derivative of <L, right(X)> with respect to the ground-state coefficients (T1, C2), with X and L
// held fixed. Y1 is the part for T1 and Y2 the part for C2.
void r_ee_response_rhs(const RExcitedBlocks& b, const double* X, const double* L, double* Y) {
  const int32_t no = b.no, nv = b.nv;
  const Counts c(b);
  const int64_t n1 = c.n1, K = c.n1 + c.n2;
  const double *X1 = X, *X2 = X + n1, *L1 = L, *L2 = L + n1, *T1 = b.T1;
  double *Y1 = Y, *Y2 = Y + n1;
  vec_fill(Y, 0.0, K);
  gk_r_cc_r12_t1t2x1(Y1, Y2, X1, X2, L1, b.Rvvoo, 1.0, no, nv);
  gk_r_cc_r12_t1t2x2(Y1, Y2, X1, X2, L2, b.Fvo, b.Rvooo, b.Rvvvo, 1.0, no, nv);
  // Chain rule through W2, which depends on T1 as well as C2. At this point Y2 holds just the
  // terms that reach C2 by way of W2, so this must run before the C2 X2 products are added to Y2.
  gk_r_cc_r1_x2t1(Y1, T1, Y2, -2.0, no, nv);
  gk_r_cc_r2_x2y2(Y2, b.Rvvoo, L2, X2, 1.0, no, nv);
  gk_r_cc_r2_x2y2(Y2, L2, b.Rvvoo, X2, 1.0, no, nv);
  // The quartic term is cubic in T1 with factor -1/3; its derivative brings down a 3, and 3 *
  // (-1/3) = -1.
  gk_r_cc_r1_t1t1x2y2(Y1, T1, X1, L2, b.Rvvoo, -1.0, no, nv);
  gk_r_cc_r1_t1t1x2y2(Y1, T1, X1, b.Rvvoo, L2, -1.0, no, nv);
  // Differentiating -h0 <L, (T1, C2)> leaves -h0 L, since h0 depends on X and not on T.
  vec_axpy(Y, L, -reference_projection(b, X), K);
}

// Solves for the single state ie: right vector, left vector at the same eigenvalue, then densities
// and response right-hand side, in that order since each stage uses the ones before. tvvoo is used
// as C2, the determinant doubles. e0 enters only the printed E - E0.
void gen_r_ccsdsd(const char* const blocks[9], const char* tvo, const char* tvvoo, const char* const densities[9],
                  const char* yvo, const char* yvvoo, double* energy, double e0, int32_t no, int32_t nv, int32_t ne,
                  int32_t ie, double threshold) {
  const char* const label = "CCSDSD";
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1, K = n1 + n2;
  if (ie < 1 || ie > n1)
    run_fatal_stop_printf("%s: state %d is not an excited state: state k (1 to %lld) starts from singlet CIS root "
                          "k - 1\n",
                          label, ie, static_cast<long long>(n1));
  gen_frame_header(label);

  // First block: the nine blocks, the nine density pieces, Y, T, X, L, R
  // and a doubles work array.
  int64_t size9[kG9Count];
  gen_block9_sizes(no, nv, size9);
  int64_t bare = 0;
  for (int k = 0; k < kG9Count; ++k) bare += size9[k];
  GenPoolCarver pool = gen_frame_take(2 * bare + 5 * K + n2, label);
  double* B[kG9Count];
  gen_carve(pool.take(bare), size9, kG9Count, B);
  gen_read_consecutive(blocks, size9, kG9Count, B[0]);
  double* Dbase = pool.take(bare);
  double* Y = pool.take(K);
  double* T = pool.take(K);
  double* X = pool.take(K);
  double* L = pool.take(K);
  double* R = pool.take(K);
  double* W2 = pool.take(n2);
  gen_read_array(tvo, T, n1);
  gen_read_array(tvvoo, T + n1, n2);
  const RExcitedBlocks b{B[kG9oo],   B[kG9vo],   B[kG9vv],   B[kG9oooo], B[kG9vooo], B[kG9vvoo],
                         B[kG9vovo], B[kG9vvvo], B[kG9vvvv], T,          T + n1,     no,
                         nv};
  auto dot = [&](const double* x, const double* y) { return r_dot(b, x, y); };
  const double *Foo = b.Foo, *Fvv = b.Fvv;

  // Guess: singlet CIS root IE - 1, halved in the closed-shell metric.
  GenPoolCarver guess = gen_frame_take(n1 * n1 + n1 + n1 * (n1 + 1) / 2, label);
  double* V = guess.take(n1 * n1);
  double* e = guess.take(n1);
  double* P = guess.take(n1 * (n1 + 1) / 2);
  gk_r_cis_matrix(P, Foo, Fvv, b.Rvovo, b.Rvvoo, no, nv, 0);
  la_jacobi_eigen(P, V, e, static_cast<int32_t>(n1), 0);
  std::puts(" E1:");
  // ne limits this printout and nothing else here; the state solved for is chosen by ie.
  vec_print_matrix(e, 1, ne - 1, 0);
  std::printf(" State %2d:\n", ie);
  std::fflush(stdout);
  vec_fill(X, 0.0, K);
  vec_axpy(X, V + n1 * (ie - 1), 0.7071067811865476, n1);
  gen_frame_release(guess);
  GenPoolCarver sub = gen_frame_take(StateDiis::doubles(kPairs, K), label);

  // First doubles from the singles, then unit length.
  vec_fill(R, 0.0, K);
  // R serves as scratch here: the singles coupled to the doubles give a residual, and one Jacobi
  // step from zero doubles turns it into X2. The first sigma call clears R again.
  gk_r_ci_r2_t1(R + n1, X, b.Fvo, b.Rvooo, b.Rvvvo, no, nv);
  gk_r_amp_t2_symmetrize(R + n1, no, nv);
  gk_r_amp_t2_update(X + n1, R + n1, Foo, Fvv, 0.0, no, nv);
  vec_scale(X, std::sqrt(1.0 / dot(X, X)), K);

  // Right eigenvector.
  StateDiis right(sub, kPairs, K);
  double E = 0.0, g = 0.0;
  bool converged = false;
  for (int32_t pass = 0; pass < kPasses; ++pass) {
    r_ee_right_sigma(b, X, R, W2);
    // X is itself the coefficient vector, so it is passed where the spin-orbital driver passes C.
    // The test precedes the update, so on convergence X is still the vector that E and g belong
    // to, at unit length.
    if ((g = residual_step(X, R, K, dot, pass, &E)) <= threshold) {
      converged = true;
      break;
    }
    right.step(X, R, dot, "w: ");
    gk_r_amp_t1_update(X, R, Foo, Fvv, 0.0, no, nv);
    gk_r_amp_t2_update(X + n1, R + n1, Foo, Fvv, 0.0, no, nv);
    vec_scale(X, std::sqrt(1.0 / dot(X, X)), K);
  }
  if (!converged) gen_stop_at_cap(label, kPasses, g, threshold);
  *energy = E;
  std::printf(" St. %2d: E=%11.8lf,E-E0=%11.8lf, T1=%10.8lf, T2=%10.8lf\n", ie, E, E - e0,
              std::sqrt(gen_r_dot1(X, X, no, nv)), std::sqrt(gen_r_dot2(X + n1, X + n1, no, nv)));
  std::fflush(stdout);

  // Left eigenvector at the right eigenvalue, from the right vector.
  vec_copy(L, X, K);
  // Rewinds the carver so that the left history reuses the storage of the right one; the right
  // object must not be stepped after this.
  sub.next = sub.base;
  StateDiis left(sub, kPairs, K);
  converged = false;
  for (int32_t pass = 0; pass < kPasses; ++pass) {
    r_ee_left_sigma(b, L, R, W2);
    // With <X,L> = 1, p tends to E, because <X, left(L)> = <right(X), L> = E <X,L>. It is printed
    // as a check, while the residual below uses the fixed E from the right vector.
    const double p = dot(X, R);
    vec_axpy(R, L, -E, K);
    g = std::sqrt(dot(R, R));
    std::printf(" iter=%2d: E=%12.9lf, g=%10.8lf\n", pass, p, g);
    std::fflush(stdout);
    if (g <= threshold) {
      converged = true;
      break;
    }
    left.step(L, R, dot, "w: ");
    gk_r_amp_t1_update(L, R, Foo, Fvv, 0.0, no, nv);
    gk_r_amp_t2_update(L + n1, R + n1, Foo, Fvv, 0.0, no, nv);
    // L is scaled against X rather than to unit length, giving <X,L> = 1, the normalisation in
    // which the densities are then formed.
    vec_scale(L, 1.0 / dot(X, L), K);
  }
  // The left-hand vector feeds the densities only: at its cap it warns.
  if (!converged) gen_warn_not_converged((std::string(label) + " left-hand vector").c_str(), kPasses, g, threshold);

  double* D[kG9Count];
  gen_carve(Dbase, size9, kG9Count, D);
  // The residual is no longer needed, so the doubles part of R is lent as the scratch array R2.
  r_ee_densities(b, X, L, D, W2, R + n1);
  r_ee_response_rhs(b, X, L, Y);
  for (int k = 0; k < kG9Count; ++k) gen_write_array(densities[k], D[k], size9[k]);
  gen_write_array(yvo, Y, n1);
  gen_write_array(yvvoo, Y + n1, n2);
  gen_frame_release(sub);
  gen_frame_release(pool);
}

}  // namespace kelvane
