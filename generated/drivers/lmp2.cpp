// Local MP2 over atom domains. Domains are masks over the full arrays; the
// per-pair work is dense Nv x Nv algebra through the blocked multiply.
#include "generated/drivers/lmp2.h"

#include <cmath>
#include <cstdio>

#include "generated/drivers/closed_shell_iteration.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/closed_shell_matrix_kernels.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Selects atom domains for each occupied orbital, turns them into pair masks and solves the MP2
// equations inside them by preconditioned descent. The diagonal of the integrals decides the
// domains, so it is extracted before the masks are built, and the masks before any solve. The
// preconditioner solves each pair in its own orthonormal domain basis; the solver corrects for the
// coupling between pairs. Energies come from the amplitudes together with the residual K + A T.
constexpr double kMetricThreshold = 1e-8;
constexpr double kStepThreshold = 1e-16;
constexpr int32_t kSteps = 8;
constexpr double kShareThreshold = 0.25;

// The closed-shell inner product sum (2 X(ab,ij) - X(ba,ij)) Y(ab,ij).
double closed_shell_dot(const double* X, const double* Y, int32_t no, int32_t nv) {
  double s = 0.0;
  gk_r_amp_t2_energy(X, Y, &s, no, nv);
  return s;
}

// G = R + A T; prints the triple and returns E = <T,R> + <T,G>.
double print_energy(const double* T, const double* R, double* G, const double* Foo, const double* F,
                    const double* S, int32_t no, int32_t nv) {
  // The sum returned equals 2 <T,R> + <T,A T>, and reduces to <T,R> once <T,G> vanishes.
  vec_copy(G, R, int64_t{nv} * nv * no * no);
  gk_r_lmp2_r2_pao(G, T, Foo, F, S, no, nv);
  const double rt = closed_shell_dot(T, R, no, nv), gt = closed_shell_dot(T, G, no, nv);
  std::printf("RT=%22.15e\n", rt);
  std::printf("GT=%22.15e\n", gt);
  std::printf("E =%22.15e\n", gt + rt);
  return gt + rt;
}

}  // namespace

void gk_r_amp_t2_extract_diagonal(double* out, const double* X, int32_t No, int32_t Nv) {
  const int64_t v = Nv, o = No;
  // The index selects X(a,a,i,i). With Nv = 3, No = 2 and a = i = 1 it is 4 + 9 * 3 = 31.
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) out[a + v * i] = X[a * (v + 1) + v * v * i * (o + 1)];
}

void gk_r_lmp2_precondition(double* out, const double* R, const double* M, const double* Foo, const double* F,
                            const double* S, int32_t No, int32_t Nv) {
  if (No <= 0 || Nv <= 0) return;
  const int64_t v = Nv, vv = v * v;
  double* W = mem_take(3 * vv + v);  // masked metric, then F Y^T, R Y^T and B Y
  double* Y = W + vv;                // domain functions as rows
  double* B = Y + vv;                // the small matrices
  double* e = B + vv;
  for (int32_t j = 0; j < No; ++j)
    for (int32_t i = 0; i < No; ++i) {
      const int64_t pair = vv * (i + int64_t{No} * j);
      const double* Mij = M + pair;
      // Orthonormal functions of the domain in the S metric.
      vec_multiply_elementwise(B, S, Mij, vv);
      int64_t k = 0;
      for (int64_t r = 0; r < v; ++r)
        for (int64_t c = 0; c <= r; ++c) W[k++] = B[r + v * c];
      la_jacobi_eigen(W, Y, e, Nv, 0);
      la_sort_eigenpairs(Y, e, Nv, Nv, -1);
      // Descending order makes the kept functions the first m rows: eigenvalues 1.4, 0.6 and 0
      // give m = 2. An empty domain leaves the pair's output as it was.
      int32_t m = 0;
      while (m < Nv && !(e[m] < kMetricThreshold)) ++m;
      if (m == 0) continue;
      vec_scale_rows_power(Y, e, Nv, m, 1);
      // Diagonalise F inside the domain, rotating the functions along.
      la_multiply_blocked(F, Y, W, Nv, Nv, m, -1, 1, -1, 1.0, 0.0);
      la_multiply_blocked(Y, W, B, m, Nv, m, -1, -1, 0, 1.0, 0.0);
      // From here e holds the eigenvalues of F inside the domain, no longer those of the metric.
      la_jacobi_eigen(B, Y, e, m, Nv);
      // B = Y R_ij Y^T over the denominators, then out_ij += Y^T B Y.
      la_multiply_blocked(R + pair, Y, W, Nv, Nv, m, 1, 1, -1, 1.0, 0.0);
      la_multiply_blocked(Y, W, B, m, Nv, m, -1, -1, -1, 1.0, 0.0);
      // Only the diagonal of Foo enters; its off-diagonal coupling of pairs is left to the
      // iteration. With fij = -1 and both e at 0.5 the divisor is -2.
      const double fij = Foo[int64_t{i} * (No + 1)] + Foo[int64_t{j} * (No + 1)];
      for (int32_t r = 0; r < m; ++r)
        for (int32_t c = 0; c < m; ++c) B[int64_t{r} * m + c] /= fij - e[r] - e[c];
      la_multiply_blocked(B, Y, W, m, m, Nv, -1, -1, -1, 1.0, 0.0);
      // Adds to out, so callers clear it first.
      la_multiply_blocked(Y, W, out + pair, Nv, m, Nv, 1, -1, 1, 1.0, 1.0);
    }
  mem_release(W);
}

double gk_r_lmp2_solve(double* T, const double* K, const double* Foo, const double* F, const double* S,
                       const double* M, int32_t No, int32_t Nv) {
  const int64_t n = int64_t{Nv} * Nv * No * No;
  double* p = mem_take(3 * n);
  double* q = p + n;
  double* r = q + n;
  vec_fill(T, 0.0, n);
  vec_fill(p, 0.0, n);
  vec_copy(r, K, n);
  double energy = 0.0, xz = 0.0;
  bool stopped = false;
  for (int32_t step = 0; step < kSteps; ++step) {
    vec_fill(p, 0.0, n);
    gk_r_lmp2_precondition(p, r, M, Foo, F, S, No, Nv);
    // Forces exact zeros outside the pair domains, so T, a sum of such steps, stays inside them.
    vec_multiply_elementwise(p, p, M, n);
    vec_fill(q, 0.0, n);
    gk_r_lmp2_r2_pao(q, p, Foo, F, S, No, Nv);
    const double a = closed_shell_dot(p, q, No, Nv);
    xz = closed_shell_dot(p, r, No, Nv);
    // Tested before the division: K = 0 gives xz = 0 and leaves here with T and the energy at
    // zero.
    if (std::fabs(xz) <= kStepThreshold) {
      stopped = true;
      break;
    }
    // This step length makes the new residual orthogonal to p: xz = -0.20 and a = 0.25 give c =
    // 0.8. Moving r by the same c keeps it equal to K + A T without another product.
    const double c = -xz / a;
    vec_axpy(T, p, c, n);
    vec_axpy(r, q, c, n);
    energy = closed_shell_dot(T, K, No, Nv) + closed_shell_dot(T, r, No, Nv);
    std::printf("iter=%2d: E=%15.10e xz=%8.1e c=%7.5lf\n", step, energy, xz, c);
  }
  if (!stopped) gen_warn_not_converged("LMP2", kSteps, std::fabs(xz), kStepThreshold);
  mem_release(p);
  return energy;
}

void gen_r_lmp2_domains(double* q, double* m, const double* d, const int32_t* offsets, int32_t natom, int32_t No,
                        double threshold) {
  // Total function count, used as the stride of d and m. gen_r_lmp2_pair_mask reads m with stride
  // Nv, so the two must agree.
  const int64_t row = offsets[natom];
  for (int64_t i = 0; i < No; ++i) {
    const double* di = d + row * i;
    double s = 0.0;
    for (int64_t a = 0; a < row; ++a) s += di[a];
    for (int32_t A = 0; A < natom; ++A) {
      double part = 0.0;
      for (int64_t a = offsets[A]; a < offsets[A + 1]; ++a) part += di[a];
      const double share = part / s;
      q[A + int64_t{natom} * i] = share;
      // An atom enters with all its functions or none. For nonnegative d the shares sum to 1, so
      // at a threshold of 0.25 at most three atoms pass.
      const double inside = share > threshold ? 1.0 : 0.0;
      for (int64_t a = offsets[A]; a < offsets[A + 1]; ++a) m[a + row * i] = inside;
    }
  }
}

void gen_r_lmp2_pair_mask(double* M, const double* m, int32_t No, int32_t Nv) {
  const int64_t v = Nv;
  for (int64_t j = 0; j < No; ++j)
    for (int64_t i = 0; i < No; ++i) {
      const double* mi = m + v * i;
      const double* mj = m + v * j;
      double* Mij = M + v * v * (i + int64_t{No} * j);
      for (int64_t b = 0; b < v; ++b) {
        // The pair domain is the union of the two orbital domains, and an element is kept when
        // both a and b lie in it. Domains {0} and {2} keep the four elements with a and b in {0,
        // 2}.
        const double wb = std::fmax(mi[b], mj[b]);
        for (int64_t a = 0; a < v; ++a) Mij[a + v * b] = std::fmax(mi[a], mj[a]) * wb;
      }
    }
}

void gen_r_lmp2(const char* foo, const char* fvv, const char* svv, const char* rvvoo, const char* offsets,
                double* energy, int32_t natom, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, n = v * v * o * o;
  int32_t* first = mem_take<int32_t>(int64_t{natom} + 1);
  rec_read(offsets, 0, first, 4 * (int64_t{natom} + 1));
  // The last o * v doubles hold q, which fills natom * o of them, so natom must not exceed nv.
  double* Foo = mem_take(o * o + 2 * v * v + 4 * n + 3 * o * v);
  double* Fvv = Foo + o * o;
  double* Svv = Fvv + v * v;
  double* R = Svv + v * v;
  double* T = R + n;
  double* G = T + n;
  double* M = G + n;
  double* mask = M + n;
  double* d = mask + o * v;
  double* q = d + o * v;
  rec_read(foo, 0, Foo, 8 * o * o);
  rec_read(fvv, 0, Fvv, 8 * v * v);
  rec_read(svv, 0, Svv, 8 * v * v);
  rec_read(rvvoo, 0, R, 8 * n);

  gk_r_amp_t2_extract_diagonal(d, R, no, nv);
  gen_r_lmp2_domains(q, mask, d, first, natom, no, kShareThreshold);
  gen_r_lmp2_pair_mask(M, mask, no, nv);
  std::puts("qro:");
  vec_print_matrix(q, natom, no, 0);

  vec_fill(T, 0.0, n);
  gk_r_lmp2_precondition(T, R, M, Foo, Fvv, Svv, no, nv);
  // Energy after one application of the preconditioner. The solver below clears T and starts over
  // from zero.
  print_energy(T, R, G, Foo, Fvv, Svv, no, nv);

  gk_r_lmp2_solve(T, R, Foo, Fvv, Svv, M, no, nv);
  *energy = print_energy(T, R, G, Foo, Fvv, Svv, no, nv);
  mem_release(Foo);
  mem_release(first);
}

}  // namespace kelvane
