// The driver of the fitted-integral test path: the in-memory records, the
// method dispatch and the methods "HF", "CIS" and "CIS2". Every method
// prints its matrices and eigenvalues; nothing is stored.
#include <cstdio>
#include <cstring>

#include "generated/sn/ri_r.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "ri/ri_coulomb.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr double kHalfRoot = 0.7071067811865476;  // 1/sqrt 2
constexpr double kRoot = 1.4142135623730951;      // sqrt 2

// The arrays every method works on, in one pool block.
struct MethodArrays {
  double* C;  // N x N orbitals
  double* F;  // N x N, the core Hamiltonian, then the Fock matrix
  double* R;  // N^2 x M
  double* A;  // M x M
};

// Reads the orbitals, the core Hamiltonian and the fitted arrays, and builds
// F = H + 2J - K of the first nocc orbitals. `extra` doubles follow A in the
// block (returned by the second argument).
MethodArrays read_method_arrays(const char* hnn, const char* rmnn, const char* amm, const char* orbitals,
                                int32_t M, int32_t N, int32_t nocc, int64_t extra, double** rest) {
  const int64_t nn = int64_t{N} * N;
  MethodArrays a{};
  a.C = mem_take(2 * nn + nn * M + int64_t{M} * M + extra);
  a.F = a.C + nn;
  a.R = a.F + nn;
  a.A = a.R + nn * M;
  *rest = a.A + int64_t{M} * M;
  if (nn) {
    rec_read(orbitals, 0, a.C, 8 * nn);
    rec_read(hnn, 0, a.F, 8 * nn);
  }
  if (nn * M > 0) rec_read(rmnn, 0, a.R, 8 * nn * M);
  if (M) rec_read(amm, 0, a.A, 8 * int64_t{M} * M);
  oo_ri_r_add_coulomb(a.F, a.C, a.R, a.A, M, N, nocc);
  oo_ri_r_add_coulomb(a.F, a.C, a.R, a.A, M, N, nocc);
  oo_ri_r_subtract_exchange(a.F, a.C, a.R, a.A, M, N, nocc);
  return a;
}

// Packs a dense n x n matrix whose row k holds column k of the operator:
// packed (r, c), c < r, takes row c, column r; the diagonal stays.
void pack_columns(const double* X, double* P, int32_t n) {
  int64_t k = 0;
  for (int32_t r = 0; r < n; ++r)
    for (int32_t c = 0; c <= r; ++c) P[k++] = X[int64_t{c} * n + r];
}

// Packs the dense matrix built by columns (through V, then back into its
// own place), diagonalises it and prints "E:" and "C:".
void print_eigenpairs(double* X, double* V, double* e, int32_t n) {
  pack_columns(X, V, n);
  vec_copy(X, V, int64_t{n} * (n + 1) / 2);
  la_jacobi_eigen(X, V, e, n, 0);
  std::puts("E:");
  if (n > 0) vec_print_matrix(e, 1, n, 0);
  std::puts("C:");
  if (n > 0) vec_print_matrix(V, n, n, 0);
  std::fflush(stdout);
}

void progress_dot() {
  std::putchar('.');
  std::fflush(stdout);
}

}  // namespace

void oo_build_ri_r_records(const char* hnn, const char* rnnm, const char* rmnn, const char* amm,
                           const char* hcore, const char* values, const char* layout, const char* metric,
                           int32_t M, int32_t N) {
  const int64_t nn = int64_t{N} * N, P = int64_t{N} * (N + 1) / 2, mm = int64_t{M} * (M + 1) / 2;
  rec_allocate(hnn, 8 * nn);
  rec_allocate(rnnm, 8 * int64_t{M} * P);
  rec_allocate(rmnn, 8 * int64_t{M} * nn);
  ten_unpack_three_centre(layout, values, rnnm);

  double* H = mem_take(P + nn);
  double* X = H + P;
  if (P) rec_read(hcore, 0, H, 8 * P);
  for (int32_t p = 0; p < N; ++p)
    for (int32_t q = 0; q <= p; ++q) X[int64_t{p} * N + q] = X[int64_t{q} * N + p] = H[int64_t{p} * (p + 1) / 2 + q];
  if (nn) rec_write(hnn, 0, X, 8 * nn);
  mem_release(H);

  // Pair-major (pq|m) in, the M triangles and the square N^2 x M array out.
  double* Rp = mem_take(P * M + nn * M);
  double* Rs = Rp + P * M;
  if (P * M > 0) rec_read(rnnm, 0, Rp, 8 * P * M);
  for (int32_t p = 0; p < N; ++p)
    for (int32_t q = 0; q <= p; ++q) {
      const double* row = Rp + (int64_t{p} * (p + 1) / 2 + q) * M;
      vec_copy(Rs + (int64_t{p} * N + q) * M, row, M);
      vec_copy(Rs + (int64_t{q} * N + p) * M, row, M);
    }
  if (nn * M > 0) rec_write(rmnn, 0, Rs, 8 * nn * M);
  for (int64_t pq = 0; pq < P; ++pq)
    for (int32_t m = 0; m < M; ++m) Rs[m * P + pq] = Rp[pq * M + m];
  if (P * M > 0) rec_write(rnnm, 0, Rs, 8 * P * M);
  mem_release(Rp);

  double* Ap = mem_take(mm + int64_t{M} * M);
  double* Af = Ap + mm;
  if (mm) rec_read(metric, 0, Ap, 8 * mm);
  for (int32_t m = 0; m < M; ++m)
    for (int32_t n = 0; n <= m; ++n) Af[int64_t{m} * M + n] = Af[int64_t{n} * M + m] = Ap[int64_t{m} * (m + 1) / 2 + n];
  rec_write(amm, 0, Af, 8 * int64_t{M} * M);
  mem_release(Ap);
}

void oo_ri_r_hf(const char* hnn, const char* rmnn, const char* amm, const char* orbitals, int32_t M, int32_t N,
                int32_t Nocc) {
  const int64_t nn = int64_t{N} * N;
  double* rest = nullptr;
  const MethodArrays a = read_method_arrays(hnn, rmnn, amm, orbitals, M, N, Nocc, nn + nn, &rest);
  double* X = rest;
  double* Fmo = X + nn;
  if (N > 0) {
    la_multiply_blocked(a.C, a.F, X, N, N, N, -1, -1, -1, 1.0, 0.0);
    la_multiply_blocked(a.C, X, Fmo, N, N, N, -1, 1, 0, 1.0, 0.0);
  }
  std::puts("F:");
  if (N > 0) vec_print_matrix(Fmo, N, 0, 0);
  std::fflush(stdout);
  mem_release(a.C);
}

namespace {

// The matrix of dimension n built column by column: column k is the product
// `column` (sigma, x, arrays) of the unit vector k; printed with a progress
// dot per column, made symmetric when asked, packed, diagonalised and
// printed.
template <class Column>
void matrix_by_columns(const char* hnn, const char* rmnn, const char* amm, const char* orbitals, int32_t M,
                       int32_t N, int32_t Nocc, int32_t n, bool symmetrise, Column&& column) {
  const int64_t big = int64_t{n} * n;
  double* rest = nullptr;
  const MethodArrays a = read_method_arrays(hnn, rmnn, amm, orbitals, M, N, Nocc, 2 * big + 2 * int64_t{n}, &rest);
  double* Mat = rest;
  double* V = Mat + big;
  double* x = V + big;
  double* e = x + n;
  for (int32_t k = 0; k < n; ++k) {
    vec_fill(x, 0.0, n);
    x[k] = 1.0;
    double* sigma = Mat + int64_t{k} * n;
    vec_fill(sigma, 0.0, n);
    column(sigma, x, a);
    progress_dot();
  }
  std::putchar('\n');
  if (symmetrise) vec_add_transposed(Mat, Mat, 0.5, 0.5, n);
  print_eigenpairs(Mat, V, e, n);
  mem_release(a.C);
}

}  // namespace

void oo_ri_r_cis(const char* hnn, const char* rmnn, const char* amm, const char* orbitals, int32_t M, int32_t N,
                 int32_t Nc, int32_t No) {
  const int32_t Nocc = Nc + No, Nv = N - Nocc;
  matrix_by_columns(hnn, rmnn, amm, orbitals, M, N, Nocc, No * Nv, false,
                    [&](double* sigma, const double* x, const MethodArrays& a) {
                      oo_ri_r_cis_sigma(sigma, x, a.C + int64_t{Nc} * N, a.C + int64_t{Nocc} * N, a.F, a.R, a.A, M,
                                        N, No, Nv);
                    });
}

void oo_ri_r_cis2(const char* hnn, const char* rmnn, const char* amm, const char* orbitals, int32_t M, int32_t N,
                  int32_t Nc, int32_t No) {
  const int32_t Nocc = Nc + No, Nv = N - Nocc, Nov = No * Nv;
  // Element 0 is the reference, elements 1 .. Nov the singles; the singles
  // of the trial vector are scaled by 1/sqrt 2 and those of the product by
  // sqrt 2.
  matrix_by_columns(hnn, rmnn, amm, orbitals, M, N, Nocc, 1 + Nov, true,
                    [&](double* sigma, double* x, const MethodArrays& a) {
                      const double* Co = a.C + int64_t{Nc} * N;
                      const double* Cv = a.C + int64_t{Nocc} * N;
                      vec_scale(x + 1, kHalfRoot, Nov);
                      oo_ri_r_cis_sigma(sigma + 1, x + 1, Co, Cv, a.F, a.R, a.A, M, N, No, Nv);
                      oo_ri_r_cis2_doubles_coupling(sigma, sigma + 1, x[0], x + 1, Co, Cv, a.F, a.R, a.A, M, N, No,
                                                    Nv);
                      oo_ri_r_cis2_second_order(sigma + 1, x + 1, Co, Cv, a.F, a.R, a.A, M, N, No, Nv);
                      vec_scale(sigma + 1, kRoot, Nov);
                    });
}

void oo_dispatch_ri_r_method(const char* hnn, const char* rmnn, const char* amm, const char* orbitals,
                             const char* word, int32_t M, int32_t N, int32_t Nc, int32_t No) {
  if (std::strcmp(word, "HF") == 0) oo_ri_r_hf(hnn, rmnn, amm, orbitals, M, N, Nc + No);
  if (std::strcmp(word, "CIS") == 0) oo_ri_r_cis(hnn, rmnn, amm, orbitals, M, N, Nc, No);
  if (std::strcmp(word, "CIS2") == 0) oo_ri_r_cis2(hnn, rmnn, amm, orbitals, M, N, Nc, No);
}

void oo_run_ri_r_theory(const char* orbitals, const char* overlap, const char* hcore, const char* moments,
                        const char* values, const char* layout, const char* metric, const char* fit_moments,
                        const char* word, int32_t natom, int32_t M, int32_t N, int32_t Nc, int32_t No) {
  if (run_state.nodes != 1) run_fatal_stop();
  std::printf("\n M=%d N=%d Nc=%d No=%d Nv=%d\n", M, N, Nc, No, N - Nc - No);
  oo_build_ri_r_records("ri_Hnn", "ri_Rnnm", "ri_Rmnn", "ri_Amm", hcore, values, layout, metric, M, N);
  if (std::strcmp(word, "TEST") == 0)
    oo_ri_r_test_fits(orbitals, overlap, hcore, moments, "ri_Rnnm", metric, fit_moments, "n_fit", "n_basis", natom, M,
                      N, Nc + No);
  if (std::strcmp(word, "DECOMP") == 0) oo_ri_r_decompose("ri_Rnnm", M, N, 16 * M, 1e-6);
  oo_dispatch_ri_r_method("ri_Hnn", "ri_Rmnn", "ri_Amm", orbitals, word, M, N, Nc, No);
  rec_free("ri_Amm");
  rec_free("ri_Rmnn");
  rec_free("ri_Rnnm");
  rec_free("ri_Hnn");
}

}  // namespace kelvane
