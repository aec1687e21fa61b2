// Coupled-cluster excited states, CCSDSD, in spin orbitals and alpha/beta
// blocks.
#include "generated/higher_drivers/ccsdsd.h"

#include <cmath>
#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/higher_drivers/ccsd_excited_row.h"
#include "generated/higher_drivers/frame.h"
#include "generated/higher_drivers/state_diis.h"
#include "generated/quad_kernels/quad_kernels.h"
#include "generated/setup/amplitude_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"

namespace kelvane {

namespace {

constexpr int32_t kGroundPasses = 128;
constexpr double kGroundThreshold = 1e-8;
// The states converge by gen_root_convergence.
constexpr int32_t kStatePasses = 64;
// The DIIS pairs of each state. With five the slow states (the third of
// the hydroxyl radical in 6-31G, mostly doubles) used 59 of the 64 passes
// and stalled near g = 4e-8 under another rounding; with eight they take 35.
constexpr int32_t kHistory = 8;
const char* const kLabel = "CCSDSD";

// One excited state from the singles guess already in X (doubles zero):
// the row R and coefficients C of X, E = <C,R>/<C,C>, R -= E C, the
// iteration line, then DIIS, the Jacobi step and (unless explicit) the
// normalisation. Returns the last E. The explicit form also prints the
// subspace matrix and leaves the vector unnormalised.
template <class Row, class Dot, class Jacobi>
double solve_state(double* X, double* R, double* C, int64_t K, GenPoolCarver& subspace, Row&& row, Dot&& dot,
                   Jacobi&& jacobi, bool explicit_form = false) {
  subspace.next = subspace.base;  // each state starts an empty history
  StateDiis h(subspace, kHistory, K);
  double E = 0.0, g = 0.0;
  bool converged = false;
  GenRootWatch root;
  for (int32_t pass = 0; pass < kStatePasses; ++pass) {
    row(X, R, C);
    g = residual_step(C, R, K, dot, pass, &E);
    if (root.converged(g, E)) {
      converged = true;
      break;
    }
    h.step(X, R, dot, "w:\n", explicit_form);
    jacobi(X, R);
    if (!explicit_form) vec_scale(X, std::sqrt(1.0 / dot(X, X)), K);
  }
  if (!converged) gen_stop_at_cap(kLabel, kStatePasses, g, gen_root_convergence().residual);
  return E;
}

// The CIS roots of order n from the packed matrix P: eigenvectors in the
// rows of V, ascending eigenvalues e; the NE - 1 lowest printed.
void cis_guess(double* P, double* V, double* e, int32_t n, int32_t ne) {
  la_jacobi_eigen(P, V, e, n, 0);
  std::puts(" E1:");
  vec_print_matrix(e, 1, ne - 1, 0);
  std::puts(" T1:");
  vec_print_matrix(V, n, ne - 1, 0);
  std::fflush(stdout);
}

// The spin-orbital weighted product: singles 1, doubles 1/4.
double s_dot(const double* x, const double* y, int64_t n1, int64_t n2) {
  return vec_dot(x, y, n1) + 0.25 * vec_dot(x + n1, y + n1, n2);
}

}  // namespace

namespace {

// The spin-orbital drivers; explicit: the products of the amplitudes and
// of the excitation with them held as full triples and quadruples arrays.
void s_ccsdsd(const char* const blocks[9], int32_t no, int32_t nv, int32_t ne, bool explicit_form) {
  gen_frame_header(kLabel);
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1, n3 = n2 * n1, n4 = n2 * n2, K = n1 + n2;
  if (explicit_form)
    std::printf(" N1=%2d, N2=%4d, N3=%6d, N4=%8d\n", static_cast<int>(n1), static_cast<int>(n2), static_cast<int>(n3),
                static_cast<int>(n4));
  else
    std::printf(" N1=%2d, N2=%4d\n", static_cast<int>(n1), static_cast<int>(n2));

  // First block: the nine blocks, T1, T2, X, C and R; explicitly also a
  // doubles work array and the triples and quadruples coefficients.
  int64_t size9[kG9Count];
  gen_block9_sizes(no, nv, size9);
  int64_t bare = 0;
  for (int64_t s : size9) bare += s;
  GenPoolCarver pool = gen_frame_take(bare + n1 + n2 + 3 * K + (explicit_form ? n2 + n3 + n4 : 0), kLabel);
  double* B[kG9Count];
  gen_carve(pool.take(bare), size9, kG9Count, B);
  gen_read_consecutive(blocks, size9, kG9Count, B[0]);
  const double *Foo = B[kG9oo], *Fvo = B[kG9vo], *Fvv = B[kG9vv], *Roooo = B[kG9oooo], *Rvooo = B[kG9vooo],
               *Rvvoo = B[kG9vvoo], *Rvovo = B[kG9vovo], *Rvvvo = B[kG9vvvo], *Rvvvv = B[kG9vvvv];
  double* T1 = pool.take(n1);
  double* T2 = pool.take(n2);
  double* X = pool.take(K);
  double* C = pool.take(K);
  double* R = pool.take(K);
  double* Q2 = explicit_form ? pool.take(n2) : nullptr;
  double* C3 = explicit_form ? pool.take(n3) : nullptr;
  double* C4 = explicit_form ? pool.take(n4) : nullptr;
  double *C1 = C, *C2 = C + n1, *R1 = R, *R2 = R + n1;
  auto dot = [&](const double* x, const double* y) { return s_dot(x, y, n1, n2); };

  // The configuration-interaction rows of (C1, C2) and, explicitly, of C3
  // and C4, added to (R1, R2).
  auto ci_rows = [&]() {
    gk_s_ci_r1_t1(R1, C1, Foo, Fvv, Rvovo, no, nv);
    gk_s_ci_r1_t2(R1, C2, Fvo, Rvooo, Rvvvo, no, nv);
    gk_s_ci_r2_t1(R2, C1, Fvo, Rvooo, Rvvvo, no, nv);
    if (explicit_form) gk_s_trip_r1_t3(R1, C3, Rvvoo, no, nv);
    gk_s_ci_r2_t2(R2, C2, Foo, Fvv, Roooo, Rvovo, Rvvvv, no, nv);
    if (explicit_form) {
      gk_s_trip_r2_t3(R2, C3, Fvo, Rvooo, Rvvvo, no, nv);
      gk_s_quad_r2_t4(R2, C4, Rvvoo, no, nv);
    }
  };

  // First-order guess.
  vec_fill(T1, 0.0, n1 + n2);
  gk_s_amp_t1_update(T1, Fvo, Foo, Fvv, 0.0, no, nv);
  gk_s_amp_t2_update(T2, Rvvoo, Foo, Fvv, 0.0, no, nv);
  std::printf(" E2=%12.8lf, T2=%12.8lf\n", vec_dot(Fvo, T1, n1) + 0.25 * vec_dot(Rvvoo, T2, n2),
              std::sqrt(dot(T1, T1)));
  std::fflush(stdout);

  // Ground state: T2 holds the determinant coefficients, the cluster doubles
  // plus the antisymmetrised product of the singles.
  double E0 = 0.0, G = 0.0;
  bool converged = false;
  GenAmplitudeWatch watch(kLabel, kGroundPasses);
  const GenDiisPart parts[2] = {{T1, n1}, {T2, n2, 2, no, nv}};
  GenAmplitudeDiis diis(parts, 2, gen_diis_depth());
  for (int32_t pass = 0; pass < watch.limit(); ++pass) {
    vec_copy(R1, Fvo, n1);
    vec_copy(R2, Rvvoo, n2);
    if (explicit_form) {
      // The triples and quadruples coefficients of exp(T).
      vec_copy(C1, T1, n1);
      vec_fill(C2, 0.0, n2);
      gk_s_cc_tau_t1t1(C2, T1, T1, 0.5, no, nv);
      vec_fill(C3, 0.0, n3);
      gk_s_trip_x3_t1t2(C3, T1, T2, 1.0, no, nv);
      gk_s_trip_x3_t1t2(C3, T1, C2, -2.0 / 3, no, nv);
      vec_fill(C4, 0.0, n4);
      gk_s_quad_x4_t2t2(C4, T2, T2, 0.5, no, nv);
      gk_s_quad_x4_t2t2(C4, C2, C2, -1.0 / 3, no, nv);
      vec_copy(C2, T2, n2);
      ci_rows();
    } else {
      vec_copy(C1, T1, n1);
      vec_copy(C2, T2, n2);
      ci_rows();
      vec_fill(C2, 0.0, n2);
      gk_s_cc_tau_t1t1(C2, T1, T1, 1.0, no, nv);
      gk_s_cc_r1_t1x2(R1, T1, T2, Rvvoo, 1.0, no, nv);
      gk_s_cc_r1_t1x2(R1, T1, C2, Rvvoo, -1.0 / 3, no, nv);
      gk_s_cc_r2_t1x2(R2, T1, T2, Fvo, Rvooo, Rvvvo, 1.0, no, nv);
      gk_s_cc_r2_t1x2(R2, T1, C2, Fvo, Rvooo, Rvvvo, -1.0 / 3, no, nv);
      gk_s_cc_r2_x2y2(R2, T2, T2, Rvvoo, 1.0, no, nv);
      gk_s_cc_r2_x2y2(R2, C2, C2, Rvvoo, -1.0 / 6, no, nv);
    }
    const double tt = dot(T1, T1);
    E0 = (vec_dot(Fvo, T1, n1) + 0.25 * vec_dot(Rvvoo, T2, n2) + dot(R, T1)) / (1.0 + tt);
    vec_axpy(R1, T1, -E0, n1);
    vec_axpy(R2, T2, -E0, n2);
    G = std::sqrt(dot(R, R));
    std::printf(" E =%12.8lf, T =%12.8lf, G =%12.8lf\n", E0, std::sqrt(tt), G);
    std::fflush(stdout);
    watch.check(G, E0);
    if (G <= kGroundThreshold) {
      converged = true;
      break;
    }
    diis.save();
    gk_s_amp_t1_update(T1, R1, Foo, Fvv, 0.0, no, nv);
    gk_s_amp_t2_update(T2, R2, Foo, Fvv, 0.0, no, nv);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(converged, G, kGroundThreshold);

  GenPoolCarver guess = gen_frame_take(n1 * n1 + n1 + n1 * (n1 + 1) / 2, kLabel);
  double* V = guess.take(n1 * n1);
  double* e = guess.take(n1);
  double* P = guess.take(n1 * (n1 + 1) / 2);
  gk_s_cis_matrix(P, Foo, Fvv, Rvovo, no, nv);
  cis_guess(P, V, e, static_cast<int32_t>(n1), ne);
  GenPoolCarver sub = gen_frame_take(StateDiis::doubles(kHistory, K), kLabel);

  const double* const blk[kG9Count] = {Foo, Fvo, Fvv, Roooo, Rvooo, Rvvoo, Rvovo, Rvvvo, Rvvvv};
  int32_t state = 0;
  // The explicit row: the coefficients of exp(T) X up to quadruples, their
  // norms, the configuration-interaction rows and the reference part.
  auto explicit_row = [&](const double* x, double* r, double* c) {
    const double *X1 = x, *X2 = x + n1;
    vec_copy(c, x, K);
    gk_s_cc_tau_t1t1(C2, T1, X1, 1.0, no, nv);
    vec_fill(C3, 0.0, n3);
    gk_s_trip_x3_t1t2(C3, T1, X2, 1.0, no, nv);
    gk_s_trip_x3_t1t2(C3, X1, T2, 1.0, no, nv);
    vec_fill(C4, 0.0, n4);
    gk_s_quad_x4_t2t2(C4, T2, C2, 1.0, no, nv);
    vec_fill(R2, 0.0, n2);  // work array until the rows are formed
    gk_s_cc_tau_t1t1(R2, T1, T1, 1.0, no, nv);
    vec_fill(Q2, 0.0, n2);
    gk_s_cc_tau_t1t1(Q2, T1, X1, 1.0, no, nv);
    gk_s_quad_x4_t2t2(C4, R2, Q2, -1.0 / 3, no, nv);
    const double x1 = std::sqrt(vec_dot(C1, C1, n1)), x2 = std::sqrt(vec_dot(C2, C2, n2) / 4),
                 x3 = std::sqrt(vec_dot(C3, C3, n3) / 36), x4 = std::sqrt(vec_dot(C4, C4, n4) / 576);
    std::printf("n=%2d: X1=%8.6lf,X2=%8.6lf,X3=%8.6lf,X4=%8.6lf\n", state, x1, x2, x3, x4);
    std::printf("x=%10.8lf\n", std::sqrt(x1 * x1 + x2 * x2 + x3 * x3 + x4 * x4));
    vec_fill(r, 0.0, K);
    ci_rows();
    const double g0 = vec_dot(Fvo, C1, n1) + 0.25 * vec_dot(Rvvoo, C2, n2);
    vec_axpy(r, T1, -g0, K);
  };
  auto row = [&](const double* x, double* r, double* c) {
    if (explicit_form)
      explicit_row(x, r, c);
    else
      s_ccsd_excited_row(r, r + n1, c, c + n1, x, x + n1, T1, T2, blk, no, nv);
  };
  auto jacobi = [&](double* x, const double* r) {
    gk_s_amp_t1_update(x, r, Foo, Fvv, 0.0, no, nv);
    gk_s_amp_t2_update(x + n1, r + n1, Foo, Fvv, 0.0, no, nv);
  };
  for (state = 1; state < ne; ++state) {
    std::printf(" State %2d:\n", state);
    vec_fill(X, 0.0, K);
    vec_copy(X, V + n1 * (state - 1), n1);
    const double E = solve_state(X, R, C, K, sub, row, dot, jacobi, explicit_form);
    const double t1 = std::sqrt(vec_dot(X, X, n1)), t2 = std::sqrt(0.25 * vec_dot(X + n1, X + n1, n2));
    if (explicit_form)
      std::printf(" St. %2d: E=%11.8lf, T1=%10.8lf, T2=%10.8lf\n", state, E, t1, t2);
    else
      std::printf(" St. %2d: E=%11.8lf,E-E0=%11.8lf, T1=%10.8lf, T2=%10.8lf\n", state, E, E - E0, t1, t2);
    std::fflush(stdout);
  }
  gen_frame_release(sub);
  gen_frame_release(guess);
  gen_frame_release(pool);
}

}  // namespace

void gen_s_ccsdsd(const char* const blocks[9], int32_t no, int32_t nv, int32_t ne, int32_t ie) {
  (void)ie;
  s_ccsdsd(blocks, no, nv, ne, false);
}

void gen_s_ccsdsd_n8(const char* const blocks[9], int32_t no, int32_t nv, int32_t ne, int32_t ie) {
  (void)ie;
  s_ccsdsd(blocks, no, nv, ne, true);
}

double gen_s_ccsdsd_n8_doubles(int64_t no, int64_t nv) {
  const double m = static_cast<double>(no) * static_cast<double>(nv);
  int64_t size9[kG9Count];
  gen_block9_sizes(static_cast<int32_t>(no), static_cast<int32_t>(nv), size9);
  double bare = 0.0;
  for (int64_t s : size9) bare += static_cast<double>(s);
  // The first block (nine blocks, T, X, C, R, a doubles array, triples and
  // quadruples), the guess and the subspace.
  return bare + 4 * (m + m * m) + m * m + m * m * m + m * m * m * m + 2 * m * m + m +
         static_cast<double>(StateDiis::doubles(kHistory, static_cast<int64_t>(m + m * m)));
}

void gen_u_ccsdsd(const char* const blocks[27], double* energy, int32_t noa, int32_t nob, int32_t nva, int32_t nvb,
                  int32_t ne, int32_t ie) {
  gen_frame_header(kLabel);
  const int64_t oa = noa, ob = nob, va = nva, vb = nvb;
  // A vector: 1a, 1b, 2aa, 2bb, 2ab.
  const int64_t n[5] = {va * oa, vb * ob, va * va * oa * oa, vb * vb * ob * ob, va * vb * oa * ob};
  const int64_t ns = n[0] + n[1], nd = n[2] + n[3] + n[4], K = ns + nd;
  const double kW[5] = {1.0, 1.0, 0.25, 0.25, 1.0};
  auto dot = [&](const double* x, const double* y) {
    double sum = 0.0;
    for (int k = 0; k < 5; ++k) sum += kW[k] * vec_dot(x, y, n[k]), x += n[k], y += n[k];
    return sum;
  };
  int64_t size27[kU27Count];
  gen_block27_sizes(noa, nob, nva, nvb, size27);
  int64_t bare = 0;
  for (int64_t s : size27) bare += s;

  // First block: the 27 blocks, T, X, C, R and two doubles work arrays.
  GenPoolCarver pool = gen_frame_take(bare + 4 * K + 2 * nd, kLabel);
  double* U[kU27Count];
  gen_carve(pool.take(bare), size27, kU27Count, U);
  gen_read_consecutive(blocks, size27, kU27Count, U[0]);
  double* T = pool.take(K);
  double* X = pool.take(K);
  double* C = pool.take(K);
  double* R = pool.take(K);
  double* Q = pool.take(nd);
  double* P = pool.take(nd);
  // The blocks of a vector v: 1a, 1b, 2aa, 2bb, 2ab.
  auto at = [&](double* v, int blk) {
    for (int k = 0; k < blk; ++k) v += n[k];
    return v;
  };
  auto d2 = [&](double* v) { return v - ns; };  // doubles-only arrays Q, P addressed like a vector
  const double *Fooa = U[kU27ooa], *Foob = U[kU27oob], *Fvoa = U[kU27voa], *Fvob = U[kU27vob], *Fvva = U[kU27vva],
               *Fvvb = U[kU27vvb];
  const double* const* Rv4 = U + kU27voooaa;
  const double* const* Rvvvo4 = U + kU27vvvoaa;
  const double* const* Rvvoo3 = U + kU27vvooaa;
  const double* const* Rvovo4 = U + kU27vovoaa;
  const double* const* Roooo3 = U + kU27ooooaa;
  const double* const* Rvvvv3 = U + kU27vvvvaa;

  auto ci_terms = [&](double* r, double* c) {
    gk_u_ci_r1_t1(at(r, 0), at(r, 1), at(c, 0), at(c, 1), Fooa, Foob, Fvva, Fvvb, Rvovo4[0], Rvovo4[1], Rvvoo3[2],
                  noa, nob, nva, nvb);
    gk_u_ci_r1_t2(at(r, 0), at(r, 1), at(c, 2), at(c, 3), at(c, 4), Fvoa, Fvob, Rv4[0], Rv4[1], Rv4[2], Rv4[3],
                  Rvvvo4[0], Rvvvo4[1], Rvvvo4[2], Rvvvo4[3], noa, nob, nva, nvb);
    gk_u_ci_r2_t1(at(r, 2), at(r, 3), at(r, 4), at(c, 0), at(c, 1), Fvoa, Fvob, Rv4[0], Rv4[1], Rv4[2], Rv4[3],
                  Rvvvo4[0], Rvvvo4[1], Rvvvo4[2], Rvvvo4[3], noa, nob, nva, nvb);
    gk_u_ci_r2_t2(at(r, 2), at(r, 3), at(r, 4), at(c, 2), at(c, 3), at(c, 4), Fooa, Foob, Fvva, Fvvb, Roooo3[0],
                  Roooo3[1], Roooo3[2], Rvovo4[0], Rvovo4[1], Rvovo4[2], Rvovo4[3], Rvvoo3[2], Rvvvv3[0], Rvvvv3[1],
                  Rvvvv3[2], noa, nob, nva, nvb);
  };
  auto r1_t1x2 = [&](double* r, double* t, double* x, double s) {
    gk_u_cc_r1_t1x2(at(r, 0), at(r, 1), at(t, 0), at(t, 1), at(x, 2), at(x, 3), at(x, 4), Rvvoo3[0], Rvvoo3[1],
                    Rvvoo3[2], s, noa, nob, nva, nvb);
  };
  auto r2_t1x2 = [&](double* r, double* t, double* x, double s) {
    gk_u_cc_r2_t1x2(at(r, 2), at(r, 3), at(r, 4), at(t, 0), at(t, 1), at(x, 2), at(x, 3), at(x, 4), Fvoa, Fvob,
                    Rv4[0], Rv4[1], Rv4[2], Rv4[3], Rvvvo4[0], Rvvvo4[1], Rvvvo4[2], Rvvvo4[3], s, noa, nob, nva,
                    nvb);
  };
  auto r2_x2y2 = [&](double* r, double* x, double* y, double s) {
    gk_u_cc_r2_x2y2(at(r, 2), at(r, 3), at(r, 4), at(x, 2), at(x, 3), at(x, 4), at(y, 2), at(y, 3), at(y, 4),
                    Rvvoo3[0], Rvvoo3[1], Rvvoo3[2], s, noa, nob, nva, nvb);
  };
  auto tau = [&](double* x, double* t, double* u, double s) {
    gk_u_cc_tau_t1t1(at(x, 2), at(x, 3), at(x, 4), at(t, 0), at(t, 1), at(u, 0), at(u, 1), s, noa, nob, nva, nvb);
  };
  auto jacobi = [&](double* x, const double* r) {
    gk_u_amp_t1_update(x, x + n[0], r, r + n[0], Fooa, Foob, Fvva, Fvvb, 0.0, noa, nob, nva, nvb);
    gk_u_amp_t2_update(x + ns, x + ns + n[2], x + ns + n[2] + n[3], r + ns, r + ns + n[2], r + ns + n[2] + n[3],
                       Fooa, Foob, Fvva, Fvvb, 0.0, noa, nob, nva, nvb);
  };
  // <F,T1> + <Rvvoo3,T2> in the weighted product.
  auto linear_energy = [&](double* t) {
    return vec_dot(Fvoa, t, n[0]) + vec_dot(Fvob, at(t, 1), n[1]) + 0.25 * vec_dot(Rvvoo3[0], at(t, 2), n[2]) +
           0.25 * vec_dot(Rvvoo3[1], at(t, 3), n[3]) + vec_dot(Rvvoo3[2], at(t, 4), n[4]);
  };
  // R = (F, Rvvoo3).
  auto first_rows = [&](double* r) {
    vec_copy(r, Fvoa, n[0]);
    vec_copy(at(r, 1), Fvob, n[1]);
    for (int k = 0; k < 3; ++k) vec_copy(at(r, 2 + k), Rvvoo3[k], n[2 + k]);
  };

  // First-order guess.
  vec_fill(T, 0.0, K);
  vec_fill(R, 0.0, K);
  first_rows(R);
  jacobi(T, R);
  std::printf(" E2=%12.8lf, T2=%10.8lf\n", linear_energy(T), std::sqrt(dot(T, T)));
  std::fflush(stdout);

  // Ground state on the determinant coefficients.
  double E0 = 0.0, G = 0.0;
  bool converged = false;
  GenAmplitudeWatch watch(kLabel, kGroundPasses);
  const GenDiisPart parts[1] = {{T, K}};
  GenAmplitudeDiis diis(parts, 1, gen_diis_depth());
  for (int32_t pass = 0; pass < watch.limit(); ++pass) {
    first_rows(R);
    ci_terms(R, T);
    vec_fill(Q, 0.0, nd);
    tau(d2(Q), T, T, 1.0);
    r1_t1x2(R, T, T, 1.0);
    r1_t1x2(R, T, d2(Q), -1.0 / 3);
    r2_t1x2(R, T, T, 1.0);
    r2_t1x2(R, T, d2(Q), -1.0 / 3);
    r2_x2y2(R, T, T, 1.0);
    r2_x2y2(R, d2(Q), d2(Q), -1.0 / 6);
    const double tt = dot(T, T);
    E0 = (linear_energy(T) + dot(R, T)) / (1.0 + tt);
    vec_axpy(R, T, -E0, K);
    G = std::sqrt(dot(R, R));
    std::printf(" E =%12.8lf, T =%10.8lf, G =%10.8lf\n", E0, std::sqrt(tt), G);
    std::fflush(stdout);
    watch.check(G, E0);
    if (G <= kGroundThreshold) {
      converged = true;
      break;
    }
    diis.save();
    jacobi(T, R);
    diis.extrapolate();
  }
  diis.release();
  watch.finish(converged, G, kGroundThreshold);
  if (ie == 0) *energy = E0;

  GenPoolCarver guess = gen_frame_take(ns * ns + ns + ns * (ns + 1) / 2, kLabel);
  double* V = guess.take(ns * ns);
  double* e = guess.take(ns);
  double* A = guess.take(ns * (ns + 1) / 2);
  gk_u_cis_matrix(A, Fooa, Foob, Fvva, Fvvb, Rvovo4[0], Rvovo4[1], Rvvoo3[2], noa, nob, nva, nvb);
  cis_guess(A, V, e, static_cast<int32_t>(ns), ne);
  GenPoolCarver sub = gen_frame_take(StateDiis::doubles(kHistory, K), kLabel);

  // The excited-state row of the spin-orbital driver on the alpha/beta
  // blocks; the quartic singles term as two products of singles pairs.
  auto row = [&](double* x, double* r, double* c) {
    vec_fill(r, 0.0, K);
    vec_copy(c, x, K);
    tau(c, T, x, 1.0);
    ci_terms(r, c);
    r1_t1x2(r, T, x, 1.0);
    r1_t1x2(r, x, T, 1.0);
    r2_t1x2(r, T, x, 1.0);
    r2_t1x2(r, x, T, 1.0);
    r2_x2y2(r, T, c, 1.0);
    r2_x2y2(r, c, T, 1.0);
    vec_fill(Q, 0.0, nd);
    tau(d2(Q), T, T, 1.0);
    vec_fill(P, 0.0, nd);
    tau(d2(P), T, x, 1.0);
    r2_x2y2(r, d2(Q), d2(P), -1.0 / 3);
    r2_x2y2(r, d2(P), d2(Q), -1.0 / 3);
    vec_axpy(r, T, -linear_energy(c), K);
  };
  for (int32_t s = 1; s < ne; ++s) {
    std::printf(" State %2d:\n", s);
    vec_fill(X, 0.0, K);
    vec_copy(X, V + ns * (s - 1), ns);
    const double E = solve_state(X, R, C, K, sub, row, dot, jacobi);
    if (s == ie) *energy = E;
    const double t1 = vec_dot(X, X, ns);
    const double t2 = 0.25 * vec_dot(at(X, 2), at(X, 2), n[2] + n[3]) + vec_dot(at(X, 4), at(X, 4), n[4]);
    std::printf(" St. %2d: E=%11.8lf,E-E0=%11.8lf, T1=%10.8lf, T2=%10.8lf\n", s, E, E - E0, std::sqrt(t1),
                std::sqrt(t2));
    std::fflush(stdout);
  }
  gen_frame_release(sub);
  gen_frame_release(guess);
  gen_frame_release(pool);
}

}  // namespace kelvane
