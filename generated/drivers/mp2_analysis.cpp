// Closed-shell MP2 analyses: orbital-specific virtuals on localised
// orbitals, eigenvalue spectra of the amplitudes over (virtual, occupied)
// pairs, and the energies of their low-rank truncations, all evaluated with
// the Hylleraas functional E(T) = <T, 2 R + A T>.
#include "generated/drivers/mp2_analysis.h"

#include <cmath>
#include <cstdio>

#include "generated/drivers/mp2.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_solvers.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/lmp2_analysis.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr double kOrbitalVirtualThreshold = 1e-5;
constexpr double kAmplitudeRankThreshold = 0.001;
constexpr double kPairRankThreshold = 1e-5;

// The Fock blocks and the integrals, read into the front of a pool block.
struct Mp2Inputs {
  double* Foo;
  double* Fvv;
  double* R;
};

void read_inputs(const char* foo, const char* fvv, const char* rvvoo, const Mp2Inputs& in, int64_t o, int64_t v) {
  rec_read(foo, 0, in.Foo, 8 * o * o);
  rec_read(fvv, 0, in.Fvv, 8 * v * v);
  rec_read(rvvoo, 0, in.R, 8 * v * v * o * o);
}

// T solves A T = -R with the whole Fock blocks; returns E2 = <R, T>.
double solve_doubles(double* T, const Mp2Inputs& in, int32_t no, int32_t nv) {
  vec_fill(T, 0.0, int64_t{nv} * nv * no * no);
  gk_r_amp_t2_solve(T, in.R, in.Foo, in.Fvv, no, nv);
  double e2 = 0.0;
  gk_r_amp_t2_energy(in.R, T, &e2, no, nv);
  return e2;
}

// G = R + A T; returns <R, T> + <G, T>.
double hylleraas_with_residual(const Mp2Inputs& in, const double* T, double* G, int32_t no, int32_t nv) {
  vec_copy(G, in.R, int64_t{nv} * nv * no * no);
  gk_r_ci_r2_fock(G, T, in.Foo, in.Fvv, 1.0, no, nv);
  double a = 0.0, b = 0.0;
  gk_r_amp_t2_energy(in.R, T, &a, no, nv);
  gk_r_amp_t2_energy(G, T, &b, no, nv);
  return a + b;
}

}  // namespace

void gen_r_olmp2_hylleraas(const double* Foo, const double* Fvv, const double* R, const double* T, double* out,
                           int32_t No, int32_t Nv) {
  const int64_t n = int64_t{Nv} * Nv * No * No;
  double* G = mem_take(n);
  const Mp2Inputs in{const_cast<double*>(Foo), const_cast<double*>(Fvv), const_cast<double*>(R)};
  *out = hylleraas_with_residual(in, T, G, No, Nv);
  mem_release(G);
}

void gen_r_olmp2(const char* foo, const char* fvv, const char* rvvoo, const char* doo, const char* dvv,
                 const char* pvvoo, double* energy, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, n = v * v * o * o;
  int32_t* counts = mem_take<int32_t>(o > 0 ? o : 1);
  double* Foo = mem_take(2 * (o * o + v * v) + 3 * n + o * v * v + o * v);
  double* Fvv = Foo + o * o;
  double* Doo = Fvv + v * v;
  double* Dvv = Doo + o * o;
  double* R = Dvv + v * v;
  double* T = R + n;
  double* P = T + n;
  double* C = P + n;
  double* w = C + o * v * v;
  const Mp2Inputs in{Foo, Fvv, R};
  read_inputs(foo, fvv, rvvoo, in, o, v);

  std::puts("Foo:");
  vec_print_matrix(Foo, no, no, 0);
  std::puts("Fvv:");
  vec_print_matrix(Fvv, nv, nv, 0);
  gk_r_lmp2_pno_analysis(Foo, Fvv, R, C, w, counts, no, nv, kOrbitalVirtualThreshold);
  std::puts("nv:");
  vec_print_int_matrix(counts, no, 1);

  // Diagonal denominators, evaluated with the whole Fock blocks.
  vec_fill(T, 0.0, n);
  gk_r_amp_t2_update(T, R, Foo, Fvv, 0.0, no, nv);
  double e_diagonal = 0.0;
  gen_r_olmp2_hylleraas(Foo, Fvv, R, T, &e_diagonal, no, nv);
  std::printf("\n E2=%12.8lf\n\n", e_diagonal);
  std::fflush(stdout);

  const double e2 = solve_doubles(T, in, no, nv);
  *energy = e2;
  std::printf("\n E2=%12.8lf\n\n", e2);
  std::fflush(stdout);

  gen_r_mp2_write_densities(T, Doo, Dvv, P, doo, dvv, pvvoo, no, nv);
  gk_r_lmp2_osv_occupations(T, no, nv);
  mem_release(Foo);
  mem_release(counts);
}

void gen_r_mp2_diag(const char* foo, const char* fvv, const char* rvvoo, double* energy, int32_t no,
                    int32_t nv) {
  const int64_t o = no, v = nv, n = v * v * o * o, N = o * v;
  double* Foo = mem_take(o * o + v * v + 3 * n);
  double* Fvv = Foo + o * o;
  double* R = Fvv + v * v;
  double* T = R + n;
  double* G = T + n;
  const Mp2Inputs in{Foo, Fvv, R};
  read_inputs(foo, fvv, rvvoo, in, o, v);
  const double e2 = solve_doubles(T, in, no, nv);
  *energy = e2;
  std::printf("\n E2=%12.8lf\n", e2);
  std::fflush(stdout);

  double* M = mem_take(2 * N * N + 2 * N + 1);
  double* V = M + N * N;
  double* lambda = V + N * N;  // followed by the saved spectrum of R
  double* saved = lambda + N;
  const int32_t order = static_cast<int32_t>(N);

  // Spectrum of R, descending.
  gk_r_amp_t2_pack(M, R, no, nv);
  vec_scale(M, -1.0, N * (N + 1) / 2);
  la_eigen_symmetric(M, V, lambda, order);
  for (int64_t k = 0; k < N; ++k) saved[k] = -lambda[k];

  // Eigenvalues of -T, descending, with the eigenvectors of T alike.
  gk_r_amp_t2_pack(M, T, no, nv);
  la_eigen_symmetric(M, V, lambda, order);
  vec_scale(lambda, -1.0, N);
  std::puts("a:");
  vec_print_matrix(lambda, order, 2, 0);

  // A value that is not a number stops the count.
  int32_t kept = 0;
  while (kept < order && lambda[kept] > kAmplitudeRankThreshold) ++kept;
  std::printf(" M=%d\n", kept);

  // The rank-M truncation T = -sum_k lambda_k v_k v_k^T.
  for (int32_t k = 0; k < kept; ++k) vec_scale(V + N * k, std::sqrt(lambda[k]), N);
  vec_fill(M, 0.0, N * (N + 1) / 2);
  if (kept > 0) la_multiply_blocked(V, V, M, order, kept, order, 1, -1, 0, -1.0, 0.0);
  gk_r_amp_t2_unpack(T, M, no, nv);
  const double e = hylleraas_with_residual(in, T, G, no, nv);
  std::printf(" E2=%12.8lf\n", e);
  std::fflush(stdout);
  mem_release(M);
  mem_release(Foo);
}

void gen_r_poooo(const char* foo, const char* fvv, const char* rvvoo, int32_t no, int32_t nv) {
  const int64_t o = no, v = nv, n = v * v * o * o, pairs = o * o, vv = v * v;
  const int32_t order = static_cast<int32_t>(pairs);
  double* Foo = mem_take(o * o + 2 * vv + 4 * n + pairs * (pairs + 1) / 2 + pairs * pairs + pairs);
  double* Fvv = Foo + o * o;
  double* W = Fvv + vv;
  double* R = W + vv;
  double* T = R + n;
  double* TM = T + n;
  double* G = TM + n;
  double* P = G + n;
  double* V = P + pairs * (pairs + 1) / 2;
  double* p = V + pairs * pairs;
  const Mp2Inputs in{Foo, Fvv, R};
  read_inputs(foo, fvv, rvvoo, in, o, v);
  const double e2 = solve_doubles(T, in, no, nv);
  std::printf("\n E2=%12.8lf\n", e2);
  std::fflush(stdout);

  // P(ij, kl) = sum_ab T(ab,ij) T(ab,kl), descending spectrum.
  if (order > 0) {
    la_multiply_blocked(T, T, P, order, static_cast<int32_t>(vv), order, -1, 1, 0, 1.0, 0.0);
    la_eigen_symmetric(P, V, p, order);
    la_sort_eigenpairs(V, p, order, order, -1);
  }
  std::puts("p:");
  vec_print_matrix(p, order, 1, 0);

  // Values that are not numbers count as kept.
  int32_t kept = 0;
  while (kept < order && !(p[kept] < kPairRankThreshold)) {
    std::printf("p=%10.8lf\n", p[kept]);
    vec_print_matrix(V + pairs * kept, no, no, 0);
    ++kept;
  }
  std::printf(" M=%d\n", kept);

  vec_fill(TM, 0.0, n);
  for (int32_t m = 0; m < kept; ++m) {
    const double* vm = V + pairs * m;
    vec_matrix_vector(T, vm, W, static_cast<int32_t>(vv), order, 1, 1.0, 0.0);
    vec_rank_update(TM, W, vm, static_cast<int32_t>(vv), order, 1, 1.0, 1.0);
    const double e = hylleraas_with_residual(in, TM, G, no, nv);
    double c = 0.0;
    gk_r_amp_t2_energy(G, G, &c, no, nv);
    std::printf(" M=%3d E=%12.8lf dE=%10.8lf g=%10.8lf\n", m, e, e - e2, std::sqrt(c));
    std::fflush(stdout);
  }
  vec_print_magnitude_histogram(p, order, 1);
  mem_release(Foo);
}

}  // namespace kelvane
