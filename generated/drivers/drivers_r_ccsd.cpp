// Closed-shell CCSD, CCSD_1 (with tau = T2 + T1 T1 throughout) and QCISD
// amplitude equations, and VQCISD and VCCSD (the mean of the amplitude and
// the lambda residuals at Z = T): Jacobi steps from the first-order
// amplitudes, no DIIS, no shift.
#include <cmath>
#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/cc_kernels/cc_r2_x2y2_mm.h"
#include "generated/drivers/closed_shell_doubles.h"
#include "generated/drivers/closed_shell_iteration.h"
#include "generated/setup/amplitude_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/bilinear_kernels.h"
#include "generated/term_kernels/closed_shell_matrix_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Passed to the watch in iterate(); the loop there runs to watch.limit().
constexpr int32_t kPasses = 256;

// Views into one allocation that starts at Foo, so releasing Foo frees everything. Copying the
// struct copies pointers, and a const reference still lets the kernels write through them. n1 = nv
// * no and n2 = nv * nv * no * no are lengths in doubles. X2 and W2 are null when the member asked
// for no such scratch.
struct SdArrays {
  double *Foo, *Fvo, *Fvv, *Roooo, *Rvooo, *Rvvoo, *Rvovo, *Rvvvo, *Rvvvv;
  double *T1, *T2, *R1, *R2, *X2, *W2;
  int32_t no, nv;
  int64_t n1, n2;
};

double t1_dot(const SdArrays& a, const double* X, const double* Y) {
  double x = 0.0;
  gk_r_amp_t1_dot(X, Y, &x, a.no, a.nv);
  return x;
}

// The same form gives an energy when X is Rvvoo and a squared norm when X and Y are the same
// array.
double t2_dot(const SdArrays& a, const double* X, const double* Y) {
  double x = 0.0;
  gk_r_amp_t2_energy(X, Y, &x, a.no, a.nv);
  return x;
}

// The four terms linear in (X1, X2), added to (R1, R2). `products`: the
// doubles-doubles terms by matrix products (X2 must be pair-symmetric).
void linear_terms(const SdArrays& a, const double* X1, const double* X2, bool products = false) {
  gk_r_ci_r1_t1(a.R1, X1, a.Foo, a.Fvv, a.Rvovo, a.Rvvoo, a.no, a.nv);
  gk_r_ci_r1_t2(a.R1, X2, a.Fvo, a.Rvooo, a.Rvvvo, a.no, a.nv);
  gk_r_ci_r2_t1(a.R2, X1, a.Fvo, a.Rvooo, a.Rvvvo, a.no, a.nv);
  (products ? gk_r_ci_r2_t2_mm : gk_r_ci_r2_t2)(a.R2, X2, a.Foo, a.Fvv, a.Roooo, a.Rvovo, a.Rvvoo, a.Rvvvv, a.no,
                                               a.nv);
}

// X2 = T2 + 2 s T1 T1 (the symmetric product of the singles).
void tau(const SdArrays& a, double s) {
  vec_copy(a.X2, a.T2, a.n2);
  gk_r_cc_tau_t1t1(a.X2, a.T1, a.T1, s, a.no, a.nv);
}

// Overwrites both residuals, so it has to come before any kernel that adds to them.
void start_residual(const SdArrays& a) {
  vec_copy(a.R1, a.Fvo, a.n1);
  vec_copy(a.R2, a.Rvvoo, a.n2);
}

// The singles part always takes T1. The doubles vector is the caller's choice: T2 in some
// residuals, the tau held in X2 in others.
void subtract_energy(const SdArrays& a, double E, const double* X2) {
  vec_axpy(a.R1, a.T1, -E, a.n1);
  vec_axpy(a.R2, X2, -E, a.n2);
}

// T2 stays pair-symmetric (first-order start, symmetrised residuals), so the
// two heavy doubles terms go through their matrix-product forms.
double ccsd_residual(const SdArrays& a) {
  start_residual(a);
  linear_terms(a, a.T1, a.T2, true);
  tau(a, -1.0 / 3.0);
  gk_r_cc_r1_t1x2(a.R1, a.T1, a.X2, a.Rvvoo, 1.0, a.no, a.nv);
  gk_r_cc_r2_t1x2(a.R2, a.T1, a.X2, a.Fvo, a.Rvooo, a.Rvvvo, 1.0, a.no, a.nv);
  gk_r_cc_r2_x2y2_mm(a.R2, a.T2, a.T2, a.Rvvoo, 1.0, a.no, a.nv);
  gk_r_cc_r2_t1pow(a.R2, a.T1, a.T1, a.Rvvoo, -1.0 / 12.0, a.no, a.nv);
  const double N = t1_dot(a, a.T1, a.T1) + t2_dot(a, a.T2, a.T2);
  const double Ev = t1_dot(a, a.Fvo, a.T1) + t2_dot(a, a.Rvvoo, a.T2);
  // Taken before the energy is subtracted. At convergence R1 and R2 equal E times the amplitudes,
  // so Er = E N and the quotient below reduces to E = Ev.
  const double Er = t1_dot(a, a.R1, a.T1) + t2_dot(a, a.R2, a.T2);
  const double E = (Ev + Er) / (1.0 + N);
  // Subtracts with T2, not with X2, which holds the -1/3 combination at this point.
  subtract_energy(a, E, a.T2);
  gk_r_amp_t2_symmetrize(a.R2, a.no, a.nv);
  return E;
}

// X2 changes meaning along the way: T2 + T1 T1 for the energy and linear terms, the 1/6
// combination for the two T1-X2 kernels, then T2 + T1 T1 again for the quadratic term. Moving a
// kernel across a tau() call changes the equations.
double ccsd_1_residual(const SdArrays& a) {
  tau(a, 0.5);
  const double E = t1_dot(a, a.Fvo, a.T1) + t2_dot(a, a.Rvvoo, a.X2);
  start_residual(a);
  subtract_energy(a, E, a.X2);
  linear_terms(a, a.T1, a.X2);
  tau(a, 1.0 / 6.0);
  gk_r_cc_r1_t1x2(a.R1, a.T1, a.X2, a.Rvvoo, 1.0, a.no, a.nv);
  gk_r_cc_r2_t1x2(a.R2, a.T1, a.X2, a.Fvo, a.Rvooo, a.Rvvvo, 1.0, a.no, a.nv);
  tau(a, 0.5);
  gk_r_cc_r2_x2y2(a.R2, a.X2, a.X2, a.Rvvoo, 1.0, a.no, a.nv);
  gk_r_cc_r2_t1pow(a.R2, a.T1, a.T1, a.Rvvoo, -1.0 / 12.0, a.no, a.nv);
  // E was already subtracted from the residuals, so the two products vanish at convergence and the
  // result is then E.
  return E + t1_dot(a, a.R1, a.T1) + t2_dot(a, a.R2, a.T2);
}

// Works with T2 alone and never touches X2, which is why its driver requests no extra arrays.
double qcisd_residual(const SdArrays& a) {
  start_residual(a);
  linear_terms(a, a.T1, a.T2);
  gk_r_cc_r1_t1x2(a.R1, a.T1, a.T2, a.Rvvoo, 1.0, a.no, a.nv);
  gk_r_cc_r2_x2y2(a.R2, a.T2, a.T2, a.Rvvoo, 1.0, a.no, a.nv);
  const double E = t1_dot(a, a.Fvo, a.T1) + t2_dot(a, a.Rvvoo, a.T2);
  subtract_energy(a, E, a.T2);
  gk_r_amp_t2_symmetrize(a.R2, a.no, a.nv);
  return E;
}

// QCISD's amplitude residual plus its lambda residual at Z = T, halved;
// the energy is E0 plus the product of the amplitude residual with T.
double vqcisd_residual(const SdArrays& a) {
  const double e0 = t1_dot(a, a.Fvo, a.T1) + t2_dot(a, a.Rvvoo, a.T2);
  start_residual(a);
  linear_terms(a, a.T1, a.T2);
  gk_r_cc_r1_t1x2(a.R1, a.T1, a.T2, a.Rvvoo, 1.0, a.no, a.nv);
  gk_r_cc_r2_x2y2(a.R2, a.T2, a.T2, a.Rvvoo, 1.0, a.no, a.nv);
  subtract_energy(a, e0, a.T2);
  // Has to be taken before the lambda terms join R1 and R2. Only the sum of the two residuals goes
  // to zero, so these products can stay finite at convergence.
  const double ev = e0 + t1_dot(a, a.R1, a.T1) + t2_dot(a, a.R2, a.T2);
  const double N = t1_dot(a, a.T1, a.T1) + t2_dot(a, a.T2, a.T2);
  // Source of the lambda residual. With Z = T the overlap is N, so N = 0.04 gives a weight of
  // 0.96.
  vec_axpy(a.R1, a.Fvo, 1.0 - N, a.n1);
  vec_axpy(a.R2, a.Rvvoo, 1.0 - N, a.n2);
  subtract_energy(a, e0, a.T2);
  linear_terms(a, a.T1, a.T2);
  gk_r_cc_r12_t1t2x1(a.R1, a.R2, a.T1, a.T2, a.T1, a.Rvvoo, 1.0, a.no, a.nv);
  // Rvvoo stands in the first slot and then in the second, with T2 filling the others.
  gk_r_cc_r2_x2y2(a.R2, a.Rvvoo, a.T2, a.T2, 1.0, a.no, a.nv);
  gk_r_cc_r2_x2y2(a.R2, a.T2, a.Rvvoo, a.T2, 1.0, a.no, a.nv);
  vec_scale(a.R1, 0.5, a.n1);
  vec_scale(a.R2, 0.5, a.n2);
  gk_r_amp_t2_symmetrize(a.R2, a.no, a.nv);
  return ev;
}

// CCSD_1's amplitude residual plus its lambda residual at Z = T, halved.
double vccsd_residual(const SdArrays& a) {
  const int32_t no = a.no, nv = a.nv;
  tau(a, 0.5);
  const double E = t1_dot(a, a.Fvo, a.T1) + t2_dot(a, a.Rvvoo, a.X2);
  start_residual(a);
  linear_terms(a, a.T1, a.X2);
  tau(a, 1.0 / 6.0);
  gk_r_cc_r1_t1x2(a.R1, a.T1, a.X2, a.Rvvoo, 1.0, no, nv);
  gk_r_cc_r2_t1x2(a.R2, a.T1, a.X2, a.Fvo, a.Rvooo, a.Rvvvo, 1.0, no, nv);
  tau(a, 0.5);
  gk_r_cc_r2_x2y2(a.R2, a.X2, a.X2, a.Rvvoo, 1.0, no, nv);
  gk_r_cc_r2_t1pow(a.R2, a.T1, a.T1, a.Rvvoo, -1.0 / 12.0, no, nv);
  // Relies on X2 still holding T2 + T1 T1 from the last tau() call.
  subtract_energy(a, E, a.X2);
  const double ev = E + t1_dot(a, a.R1, a.T1) + t2_dot(a, a.R2, a.T2);
  // The lambda residual at Z = T (ZT = N).
  tau(a, 0.5);
  // The overlap pairs T2 with tau, so it contains a product of T2 with the singles square that the
  // QCISD form lacks.
  const double N = t1_dot(a, a.T1, a.T1) + t2_dot(a, a.T2, a.X2);
  vec_axpy(a.R1, a.Fvo, 1.0 - N, a.n1);
  vec_copy(a.W2, a.Rvvoo, a.n2);
  vec_scale(a.W2, 1.0 - N, a.n2);
  vec_axpy(a.R1, a.T1, -E, a.n1);
  vec_axpy(a.W2, a.T2, -E, a.n2);
  gk_r_ci_r1_t1(a.R1, a.T1, a.Foo, a.Fvv, a.Rvovo, a.Rvvoo, no, nv);
  gk_r_ci_r1_t2(a.R1, a.T2, a.Fvo, a.Rvooo, a.Rvvvo, no, nv);
  gk_r_ci_r2_t1(a.W2, a.T1, a.Fvo, a.Rvooo, a.Rvvvo, no, nv);
  gk_r_ci_r2_t2(a.W2, a.T2, a.Foo, a.Fvv, a.Roooo, a.Rvovo, a.Rvvoo, a.Rvvvv, no, nv);
  // W2 is used twice: added to R2 as it stands, and contracted with T1 into R1 by the next call.
  vec_axpy(a.R2, a.W2, 1.0, a.n2);
  gk_r_cc_r1_x2t1(a.R1, a.T1, a.W2, 1.0, no, nv);
  // W2 has already been counted, so the next group must start from zero or it would enter twice.
  vec_fill(a.W2, 0.0, a.n2);
  gk_r_cc_r12_t1t2x1(a.R1, a.W2, a.T1, a.T2, a.T1, a.Rvvoo, 1.0, no, nv);
  gk_r_cc_r12_t1t2x2(a.R1, a.W2, a.T1, a.T2, a.T2, a.Fvo, a.Rvooo, a.Rvvvo, 1.0, no, nv);
  vec_axpy(a.R2, a.W2, 1.0, a.n2);
  // This group is contracted into R1 with weight 1/3, while the other two W2 groups use 1.0.
  gk_r_cc_r1_x2t1(a.R1, a.T1, a.W2, 1.0 / 3.0, no, nv);
  // Only the singles part of this pair enters.
  vec_fill(a.X2, 0.0, a.n2);
  gk_r_cc_tau_t1t1(a.X2, a.T1, a.T1, 1.0 / 6.0, no, nv);
  gk_r_cc_r12_t1t2x1(a.R1, a.W2, a.T1, a.X2, a.T1, a.Rvvoo, 1.0, no, nv);
  gk_r_cc_r12_t1t2x2(a.R1, a.W2, a.T1, a.X2, a.T2, a.Fvo, a.Rvooo, a.Rvvvo, 1.0, no, nv);
  vec_fill(a.W2, 0.0, a.n2);
  gk_r_cc_r2_x2y2(a.W2, a.Rvvoo, a.T2, a.T2, 1.0, no, nv);
  gk_r_cc_r2_x2y2(a.W2, a.T2, a.Rvvoo, a.T2, 1.0, no, nv);
  vec_axpy(a.R2, a.W2, 1.0, a.n2);
  gk_r_cc_r1_x2t1(a.R1, a.T1, a.W2, 1.0, no, nv);
  // X2 becomes T1 T1 alone. The two products built with it go straight to R2, bypassing W2 and its
  // contraction into R1.
  vec_fill(a.X2, 0.0, a.n2);
  gk_r_cc_tau_t1t1(a.X2, a.T1, a.T1, 0.5, no, nv);
  gk_r_cc_r2_x2y2(a.R2, a.Rvvoo, a.T2, a.X2, 1.0, no, nv);
  gk_r_cc_r2_x2y2(a.R2, a.T2, a.Rvvoo, a.X2, 1.0, no, nv);
  gk_r_cc_r1_t1t1x2y2(a.R1, a.T1, a.T1, a.T2, a.Rvvoo, 1.0 / 6.0, no, nv);
  gk_r_cc_r1_t1t1x2y2(a.R1, a.T1, a.T1, a.Rvvoo, a.T2, 1.0 / 6.0, no, nv);
  // Halves the sum of both residuals after every term is in. The returned energy was fixed earlier
  // and is not scaled.
  vec_scale(a.R1, 0.5, a.n1);
  vec_scale(a.R2, 0.5, a.n2);
  gk_r_amp_t2_symmetrize(a.R2, no, nv);
  return ev;
}

// SCCSD: the energy functional E_S of (T1, T2) built term by term, each term
// adding beside its energy the matching piece of the residual (R1, R2).
// Scratch: X2 and W2 hold the doubles pieces C2 and D2, the two arrays after
// them the singles pieces C1 and D1. Returns E_S.
double sccsd_residual(const SdArrays& a) {
  const int32_t no = a.no, nv = a.nv;
  const int64_t n1 = a.n1, n2 = a.n2;
  // C1 and D1 each occupy a slot of n2 doubles although n1 are used, so the member must be given
  // four extra arrays. For no = 2 and nv = 3 the slots are 36 long and the singles need 6.
  double *C2 = a.X2, *D2 = a.W2, *C1 = a.W2 + n2, *D1 = C1 + n2;
  double E = 0.0;
  auto clear = [&](double* x, int64_t n) { vec_fill(x, 0.0, n); };
  // The kernels add to C1 and C2, so each new term starts from this.
  auto clear_c = [&] { clear(C1, n1), clear(C2, n2); };
  // E_S += w1 (C1,T1) + w2 (C2,T2); R1 += v1 C1, R2 += v2 C2.
  auto add = [&](double w1, double w2, double v1, double v2) {
    E += w1 * t1_dot(a, C1, a.T1) + w2 * t2_dot(a, C2, a.T2);
    vec_axpy(a.R1, C1, v1, n1);
    vec_axpy(a.R2, C2, v2, n2);
  };
  auto singles_square = [&](double s) {
    clear(D2, n2);
    gk_r_cc_tau_t1t1(D2, a.T1, a.T1, s, no, nv);
  };
  clear(a.R1, n1);
  clear(a.R2, n2);
  // Terms linear in the amplitudes and the singles square.
  const double e1 = t1_dot(a, a.Fvo, a.T1);
  // The derivative of 2 (Fvo,T1) is 2 Fvo, and half of that is the Fvo added to R1.
  E += 2.0 * e1;
  vec_axpy(a.R1, a.Fvo, 1.0, n1);
  const double e2 = t2_dot(a, a.Rvvoo, a.T2);
  E += 2.0 * e2;
  vec_axpy(a.R2, a.Rvvoo, 1.0, n2);
  singles_square(0.5);
  const double e3 = t2_dot(a, a.Rvvoo, D2);
  // D2 is T1 T1 here, so e3 depends on T1 alone and its residual piece goes to R1. e1, e2 and e3
  // are kept for the normalisation terms below.
  E += e3;
  gk_r_cc_r1_x2t1(a.R1, a.T1, a.Rvvoo, 0.5, no, nv);
  // Quadratic terms <T|H - E0|T>.
  clear_c();
  gk_r_ci_r1_t1(C1, a.T1, a.Foo, a.Fvv, a.Rvovo, a.Rvvoo, no, nv);
  // C2 is still zero, so only the singles weights have an effect.
  add(1.0, 1.0, 1.0, 1.0);
  clear_c();
  gk_r_ci_r1_t2_nofock(C1, a.T2, a.Rvooo, a.Rvvvo, no, nv);
  gk_r_ci_r2_t1_nofock(C2, a.T1, a.Rvooo, a.Rvvvo, no, nv);
  add(1.0, 1.0, 1.0, 1.0);
  clear_c();
  gk_r_ci_r2_t2(C2, a.T2, a.Foo, a.Fvv, a.Roooo, a.Rvovo, a.Rvvoo, a.Rvvvv, no, nv);
  add(1.0, 1.0, 1.0, 1.0);
  // A normalisation term: E_S -= q e, R_q -= e X, R_e -= q/2 (dE/dX).
  auto normalise = [&](double q, double e, const double* X, double* Rq, int64_t nq) {
    E -= q * e;
    vec_axpy(Rq, X, -e, nq);
  };
  double q1 = t1_dot(a, a.T1, a.T1);
  normalise(q1, e1, a.T1, a.R1, n1);
  vec_axpy(a.R1, a.Fvo, -0.5 * q1, n1);
  // Cubic terms.
  singles_square(0.5);
  clear_c();
  gk_r_ci_r1_t2(C1, D2, a.Fvo, a.Rvooo, a.Rvvvo, no, nv);
  gk_r_ci_r2_t1(C2, a.T1, a.Fvo, a.Rvooo, a.Rvvvo, no, nv);
  // add() does not fit, since C2 is paired with D2 instead of T2. D2 is built from T1, so the pull
  // of C2 also lands in R1, through the contraction below.
  E += 0.5 * t1_dot(a, C1, a.T1) + 0.5 * t2_dot(a, C2, D2);
  vec_axpy(a.R1, C1, 0.5, n1);
  gk_r_cc_r1_x2t1(a.R1, a.T1, C2, 0.5, no, nv);
  q1 = t1_dot(a, a.T1, a.T1);
  normalise(q1, e2, a.T1, a.R1, n1);
  // e2 depends on T2, so its share goes to R2 although q1 is a singles norm.
  vec_axpy(a.R2, a.Rvvoo, -0.5 * q1, n2);
  clear_c();
  gk_r_cc_r1_t1x2(C1, a.T1, a.T2, a.Rvvoo, 1.0, no, nv);
  gk_r_cc_r12_t1t2x1(C1, C2, a.T1, a.T2, a.T1, a.Rvvoo, 1.0, no, nv);
  add(0.25, 0.5, 0.5, 0.5);
  clear_c();
  clear(D1, n1);
  gk_r_cc_r1_x2t1(D1, a.T1, a.T2, 1.0, no, nv);
  gk_r_cc_r1_x2t1(C1, D1, a.Rvvoo, -1.0, no, nv);
  // D1 is reused for a second intermediate. The C2 product below needs this second one, T1 with
  // Rvvoo, so it cannot move above this clear.
  clear(D1, n1);
  gk_r_cc_r1_x2t1(D1, a.T1, a.Rvvoo, 1.0, no, nv);
  gk_r_cc_r1_x2t1(C1, D1, a.T2, -1.0, no, nv);
  gk_r_cc_tau_t1t1(C2, a.T1, D1, -1.0, no, nv);
  add(0.25, 0.5, 0.5, 0.5);
  double q2 = t2_dot(a, a.T2, a.T2);
  normalise(q2, e1, a.T2, a.R2, n2);
  vec_axpy(a.R1, a.Fvo, -0.5 * q2, n1);
  clear_c();
  gk_r_cc_r2_t1x2(C2, a.T1, a.T2, a.Fvo, a.Rvooo, a.Rvvvo, 1.0, no, nv);
  gk_r_cc_r12_t1t2x2(C1, C2, a.T1, a.T2, a.T2, a.Fvo, a.Rvooo, a.Rvvvo, 1.0, no, nv);
  // Mirror of the earlier weights: these terms are of first degree in T1 and second in T2, so 0.25
  // moves to the doubles.
  add(0.5, 0.25, 0.5, 0.5);
  clear_c();
  clear(D1, n1);
  gk_r_cc_r1_x2t1(D1, a.T1, a.T2, -1.0, no, nv);
  // Consumes the first D1, which is then cleared and refilled from T2 for the two calls at the end
  // of the group.
  gk_r_ci_r2_t1(C2, D1, a.Fvo, a.Rvooo, a.Rvvvo, no, nv);
  clear(D1, n1);
  gk_r_ci_r1_t2(D1, a.T2, a.Fvo, a.Rvooo, a.Rvvvo, no, nv);
  gk_r_cc_r1_x2t1(C1, D1, a.T2, -1.0, no, nv);
  gk_r_cc_tau_t1t1(C2, a.T1, D1, -1.0, no, nv);
  add(0.5, 0.25, 0.5, 0.5);
  // Quartic terms.
  q2 = t2_dot(a, a.T2, a.T2);
  normalise(q2, e2, a.T2, a.R2, n2);
  vec_axpy(a.R2, a.Rvvoo, -0.5 * q2, n2);
  clear_c();
  gk_r_cc_r2_x2y2(C2, a.T2, a.T2, a.Rvvoo, 0.5, no, nv);
  // C1 is zero for both quadratic doubles groups. If E4 is the full term, this group supplies E4 /
  // 2 and the next one the other half.
  add(1.0, 1.0, 1.0, 1.0);
  clear_c();
  gk_r_cc_r2_x2y2(C2, a.Rvvoo, a.T2, a.T2, 0.5, no, nv);
  gk_r_cc_r2_x2y2(C2, a.T2, a.Rvvoo, a.T2, 0.5, no, nv);
  add(0.5, 0.5, 1.0, 1.0);
  q1 = t1_dot(a, a.T1, a.T1);
  normalise(q1, e3, a.T1, a.R1, n1);
  // The e3 term entered with +1 in the energy and 0.5 in R1, so -q1 * e3 brings -0.5 * q1.
  gk_r_cc_r1_x2t1(a.R1, a.T1, a.Rvvoo, -0.5 * q1, no, nv);
  // With s = 1.0, D2 is twice T1 T1, unlike the earlier groups.
  singles_square(1.0);
  clear_c();
  gk_r_cc_r1_t1x2(C1, a.T1, D2, a.Rvvoo, 1.0 / 6.0, no, nv);
  gk_r_cc_r12_t1t2x1(C1, C2, a.T1, D2, a.T1, a.Rvvoo, 0.5, no, nv);
  // Fourth degree in T1: half the derivative against T1 gives twice the term, so v1 = 0.5 goes
  // with w1 = 0.25.
  add(0.25, 0.0, 0.5, 0.0);  // the doubles piece of this term does not enter
  clear_c();
  gk_r_cc_r12_t1t1t2t2(C1, C2, a.T1, a.T2, a.Rvvoo, 0.5, no, nv);
  add(0.5, 0.5, 1.0, 1.0);
  gk_r_amp_t2_symmetrize(a.R2, no, nv);
  return E;
}

// Takes the block (nine blocks, then T1, T2, R1, R2 and `extra` doubles
// arrays X2, W2) and reads the blocks.
SdArrays take_and_read(const char* const names[9], int32_t no, int32_t nv, int32_t extra) {
  const int64_t o = no, v = nv;
  const int64_t sizes[9] = {o * o, v * o, v * v, o * o * o * o, v * o * o * o, v * v * o * o, v * v * o * o,
                            v * v * v * o, v * v * v * v};
  SdArrays a{};
  a.no = no;
  a.nv = nv;
  a.n1 = v * o;
  a.n2 = v * v * o * o;
  int64_t total = 2 * a.n1 + (2 + extra) * a.n2;
  for (int64_t s : sizes) total += s;
  double* at = mem_take(total);
  // Must follow the order of names and sizes, because the loop pairs them by index.
  double** blocks[9] = {&a.Foo, &a.Fvo, &a.Fvv, &a.Roooo, &a.Rvooo, &a.Rvvoo, &a.Rvovo, &a.Rvvvo, &a.Rvvvv};
  for (int k = 0; k < 9; ++k) {
    *blocks[k] = at;
    rec_read(names[k], 0, at, 8 * sizes[k]);
    at += sizes[k];
  }
  a.T1 = at;
  a.T2 = a.T1 + a.n1;
  a.R1 = a.T2 + a.n2;
  // R2 follows R1 directly, which lets one fill of n1 + n2 doubles clear both.
  a.R2 = a.R1 + a.n1;
  a.X2 = extra > 0 ? a.R2 + a.n2 : nullptr;
  // Extra arrays beyond the second get no pointer of their own; they are reached by offset from
  // W2.
  a.W2 = extra > 1 ? a.X2 + a.n2 : nullptr;
  return a;
}

// Writes to the arrays passed in, so it can also rebuild the starting amplitudes elsewhere after
// T1 and T2 have converged.
void first_order(const SdArrays& a, double* T1, double* T2) {
  vec_fill(T1, 0.0, a.n1);
  vec_fill(T2, 0.0, a.n2);
  gk_r_amp_t1_update(T1, a.Fvo, a.Foo, a.Fvv, 0.0, a.no, a.nv);
  gk_r_amp_t2_update(T2, a.Rvvoo, a.Foo, a.Fvv, 0.0, a.no, a.nv);
}

// The loop of every member; returns the energy of its last pass.
// `combined`: the line of VCCSD, with one residual norm.
double iterate(const SdArrays& a, double (*residual)(const SdArrays&), const char* name, double threshold,
               bool combined = false) {
  double E = 0.0, norm = 0.0;
  int32_t pass = 0;
  GenAmplitudeWatch watch(name, kPasses);
  // T1 and T2 form one DIIS problem and are extrapolated together.
  const GenDiisPart parts[2] = {{a.T1, a.n1}, {a.T2, a.n2}};
  GenAmplitudeDiis diis(parts, 2, gen_diis_depth());
  for (; pass < watch.limit(); ++pass) {
    E = residual(a);
    const double g1 = t1_dot(a, a.R1, a.R1), g2 = t2_dot(a, a.R2, a.R2);
    // These n1 and n2 are amplitude norms, not the lengths a.n1 and a.n2.
    const double n1 = std::sqrt(t1_dot(a, a.T1, a.T1)), n2 = std::sqrt(t2_dot(a, a.T2, a.T2));
    if (combined)
      std::printf(" E =%16.12lf T =%16.12lf,%16.12lf G =%16.12lf\n", E, n1, n2, std::sqrt(g1 + g2));
    else
      std::printf(" E=%15.12lf T=%14.12lf,%14.12lf G=%14.12lf,%14.12lf\n", E, n1, n2, std::sqrt(g1), std::sqrt(g2));
    std::fflush(stdout);
    norm = std::sqrt(g1 + g2);
    watch.check(norm, E);
    // Leaves before the step, so T1 and T2 are the amplitudes that gave E. A NaN norm fails this
    // comparison and is not taken as converged.
    if (threshold >= norm) break;
    // The amplitudes are saved before both updates and extrapolated after both, so the two parts
    // stay in step.
    diis.save();
    gk_r_amp_t1_update(a.T1, a.R1, a.Foo, a.Fvv, 0.0, a.no, a.nv);
    gk_r_amp_t2_update(a.T2, a.R2, a.Foo, a.Fvv, 0.0, a.no, a.nv);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(pass < watch.limit(), norm, threshold);
  return E;
}

void store(const SdArrays& a, double E, double* energy, const char* tvo, const char* tvvoo) {
  *energy = E;
  rec_write(tvo, 0, a.T1, 8 * a.n1);
  rec_write(tvvoo, 0, a.T2, 8 * a.n2);
}

// The common driver of the members without a report of their own.
void run_member(const char* const names[9], const char* tvo, const char* tvvoo, double* energy, int32_t no,
                int32_t nv, double threshold, double (*residual)(const SdArrays&), const char* name, int32_t extra) {
  std::puts("\n CCSD:");
  std::fflush(stdout);
  const SdArrays a = take_and_read(names, no, nv, extra);
  first_order(a, a.T1, a.T2);
  // Compares function pointers, so the extra first-order line and the combined format follow from
  // the residual passed in.
  const bool vccsd = residual == vccsd_residual;
  if (vccsd) {
    std::printf(" E2=%16.12lf T2=%16.12lf\n", t1_dot(a, a.Fvo, a.T1) + t2_dot(a, a.Rvvoo, a.T2),
                std::sqrt(t1_dot(a, a.T1, a.T1) + t2_dot(a, a.T2, a.T2)));
    std::fflush(stdout);
  }
  // iterate() runs as an argument, before the body of store(), so the amplitudes written are the
  // iterated ones.
  store(a, iterate(a, residual, name, threshold, vccsd), energy, tvo, tvvoo);
  mem_release(a.Foo);
}

}  // namespace

void gen_r_ccsd(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* tvo,
                const char* tvvoo, double* energy, int32_t no, int32_t nv, double threshold) {
  std::puts("\n CCSD:");
  std::fflush(stdout);
  const char* const names[9] = {foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv};
  const SdArrays a = take_and_read(names, no, nv, 1);
  first_order(a, a.T1, a.T2);
  const double e1 = t1_dot(a, a.Fvo, a.T1), e2 = t2_dot(a, a.Rvvoo, a.T2);
  const double n1 = t1_dot(a, a.T1, a.T1), n2 = t2_dot(a, a.T2, a.T2);
  std::printf(" E1=%14.10lf, T1=%12.8lf\n", e1, std::sqrt(n1));
  std::printf(" E2=%14.10lf, T2=%12.8lf\n", e2, std::sqrt(n2));
  std::printf(" E =%14.10lf, T =%12.8lf\n", e1 + e2, std::sqrt(n1 + n2));
  std::fflush(stdout);
  store(a, iterate(a, ccsd_residual, "CCSD", threshold), energy, tvo, tvvoo);

  // Overlap and Hamiltonian products of the converged amplitudes with the
  // first-order ones. The run goes on afterwards: the energy is stored and
  // the stages behind this driver follow.
  double* M1 = mem_take(a.n1 + a.n2);
  double* M2 = M1 + a.n1;
  first_order(a, M1, M2);
  // R1 and R2 serve as scratch from here on; the amplitudes are already on record. One fill covers
  // both because they are adjacent.
  vec_fill(a.R1, 0.0, a.n1 + a.n2);
  gk_r_ci_r12_bilinear(a.R1, a.R2, M1, M2, a.T1, a.T2, no, nv);
  std::printf("S12T12=%15.12lf\n", t1_dot(a, a.R1, M1));
  std::printf("S12T12=%15.12lf\n", t2_dot(a, a.R2, M2));
  // The overlap products must be cleared before the Hamiltonian kernel reuses the arrays.
  vec_fill(a.R1, 0.0, a.n1 + a.n2);
  gk_r_ci_r12_bilinear_h(a.R1, a.R2, M1, M2, a.T1, a.T2, a.Foo, a.Fvv, a.Roooo, a.Rvovo, a.Rvvoo, a.Rvvvv, no,
                         nv);
  std::printf("E12T12=%15.12lf\n", t1_dot(a, a.R1, M1));
  std::printf("E12T12=%15.12lf\n", t2_dot(a, a.R2, M2));
  std::fflush(stdout);
  mem_release(M1);
  mem_release(a.Foo);
}

void gen_r_ccsd_1(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                  const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* tvo,
                  const char* tvvoo, double* energy, int32_t no, int32_t nv, double threshold) {
  const char* const names[9] = {foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv};
  run_member(names, tvo, tvvoo, energy, no, nv, threshold, ccsd_1_residual, "CCSD_1", 1);
}

void gen_r_qcisd(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                 const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* tvo,
                 const char* tvvoo, double* energy, int32_t no, int32_t nv, double threshold) {
  const char* const names[9] = {foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv};
  run_member(names, tvo, tvvoo, energy, no, nv, threshold, qcisd_residual, "QCISD", 0);
}

void gen_r_vqcisd(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                  const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* tvo,
                  const char* tvvoo, double* energy, int32_t no, int32_t nv, double threshold) {
  const char* const names[9] = {foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv};
  run_member(names, tvo, tvvoo, energy, no, nv, threshold, vqcisd_residual, "VQCISD", 0);
}

void gen_r_vccsd(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                 const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* tvo,
                 const char* tvvoo, double* energy, int32_t no, int32_t nv, double threshold) {
  const char* const names[9] = {foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv};
  run_member(names, tvo, tvvoo, energy, no, nv, threshold, vccsd_residual, "VCCSD", 2);
}

void gen_r_sccsd(const char* foo, const char* fvo, const char* fvv, const char* roooo, const char* rvooo,
                 const char* rvvoo, const char* rvovo, const char* rvvvo, const char* rvvvv, const char* tvo,
                 const char* tvvoo, double* energy, int32_t no, int32_t nv, double threshold) {
  const char* const names[9] = {foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv};
  // Four arrays: X2 and W2 for the doubles pieces, and two more slots that sccsd_residual finds by
  // offset for its singles pieces.
  run_member(names, tvo, tvvoo, energy, no, nv, threshold, sccsd_residual, "SCCSD", 4);
}

}  // namespace kelvane
