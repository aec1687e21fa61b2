#include "scf/scf_diis.h"

#include <cmath>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

void unpack(double* full, const double* packed, int64_t n) {
  for (int64_t r = 0, k = 0; r < n; ++r)
    for (int64_t c = 0; c <= r; ++c, ++k) full[r * n + c] = full[c * n + r] = packed[k];
}

void read_packed_full(const char* name, double* full, double* scratch, int64_t n, int64_t slot = 0) {
  const int64_t nn = n * (n + 1) / 2;
  rec_read(name, 8 * slot * nn, scratch, 8 * nn);
  unpack(full, scratch, n);
}

void mul(const double* A, const double* B, double* C, int64_t m, int64_t k, int64_t n, int32_t ca, int32_t cb) {
  la_multiply_blocked(A, B, C, static_cast<int32_t>(m), static_cast<int32_t>(k), static_cast<int32_t>(n), ca, cb, -1,
                      1.0, 0.0);
}

}  // namespace

void scf_diis_error_vector(const char* errors, const char* fock, const char* overlap, const char* orbitals,
                           const char* transformation, double* overlaps, int32_t occupied, int32_t n, int32_t slot,
                           int32_t slots) {
  if (!run_state.master || n == 0) return;
  const int64_t N = n, nn = N * (N + 1) / 2, o = occupied;
  double* S = mem_take(6 * N * N + 2 * nn);
  double* F = S + N * N;
  double* C = F + N * N;  // orbitals as rows
  double* X = C + N * N;
  double* A = X + N * N;
  double* B = A + N * N;
  double* e = B + N * N;
  double* ek = e + nn;
  read_packed_full(overlap, S, e, N);
  read_packed_full(fock, F, e, N);
  rec_read(orbitals, 0, C, 8 * N * N);
  rec_read(transformation, 0, X, 8 * N * N);
  // A = S D F: B = C_o S (o x N, rows), A = B^T (C_o F).
  vec_fill(A, 0.0, N * N);
  if (o > 0) {
    mul(C, S, B, o, N, N, -1, -1);          // B = C_o S
    mul(C, F, B + o * N, o, N, N, -1, -1);  // C_o F
    mul(B, B + o * N, A, N, o, N, 1, -1);   // A = (C_o S)^T (C_o F) = S D F
  }
  // B = A - A^T, then e = X B X^T.
  for (int64_t i = 0; i < N; ++i)
    for (int64_t j = 0; j < N; ++j) B[i * N + j] = A[i * N + j] - A[j * N + i];
  mul(X, B, A, N, N, N, -1, -1);
  mul(A, X, B, N, N, N, -1, 1);
  for (int64_t i = 0, k = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j) e[k++] = B[i * N + j];
  rec_write(errors, 8 * slot * nn, e, 8 * nn);
  for (int32_t k = 0; k < slots; ++k) {
    rec_read(errors, 8 * k * nn, ek, 8 * nn);
    overlaps[k] = vec_dot(ek, e, nn);
  }
  mem_release(S);
}

void scf_diagonalize_extrapolated_fock(const char* history, const char* orbitals, const char* energies,
                                       const double* weights, int32_t a, int32_t b, int32_t n, int32_t slots,
                                       double* mixing) {
  if (!run_state.master || n == 0) return;
  const int64_t N = n, nn = N * (N + 1) / 2;
  double* Fp = mem_take(2 * nn + 4 * N * N + N);
  double* Fk = Fp + nn;
  double* F = Fk + nn;
  double* C = F + N * N;
  double* T = C + N * N;
  double* V = T + N * N;
  double* e = V + N * N;
  vec_fill(Fp, 0.0, nn);
  for (int32_t k = 0; k < slots; ++k) {
    if (weights[k] == 0.0) continue;
    rec_read(history, 8 * k * nn, Fk, 8 * nn);
    vec_axpy(Fp, Fk, weights[k], nn);
  }
  unpack(F, Fp, N);
  rec_read(orbitals, 0, C, 8 * N * N);
  mul(C, F, T, N, N, N, -1, -1);  // T = C F
  mul(T, C, F, N, N, N, -1, 1);   // F' = C F C^T
  for (int64_t i = 0, k = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j) Fp[k++] = 0.5 * (F[i * N + j] + F[j * N + i]);
  la_jacobi_eigen(Fp, V, e, n, 0);
  la_sort_eigenpairs(V, e, n, n, 0);
  const int32_t starts[3] = {0, a, a + b}, ends[3] = {a, a + b, n};
  for (int k = 0; k < 3; ++k)
    if (ends[k] - starts[k] > 1)
      la_sort_eigenpairs(V + int64_t{starts[k]} * N, e + starts[k], n, ends[k] - starts[k], 5);
  if (mixing != nullptr) {
    double largest = 0;
    for (int k = 0; k < 3; ++k)
      for (int64_t i = starts[k]; i < ends[k]; ++i)
        for (int64_t j = 0; j < N; ++j)
          if ((j < starts[k] || j >= ends[k]) && std::fabs(V[i * N + j]) > largest) largest = std::fabs(V[i * N + j]);
    *mixing = largest;
  }
  mul(V, C, T, N, N, N, -1, -1);  // new orbital k = sum_j V[k][j] C_j
  rec_write(orbitals, 0, T, 8 * N * N);
  rec_write(energies, 0, e, 8 * N);
  mem_release(Fp);
}

void scf_rohf_effective_fock(const char* out, const char* fa, const char* fb, const char* overlap,
                             const char* orbitals, int32_t nd, int32_t ns, int32_t n) {
  if (!run_state.master || n == 0) return;
  const int64_t N = n, nn = N * (N + 1) / 2;
  double* A = mem_take(6 * N * N + nn);
  double* Bm = A + N * N;
  double* C = Bm + N * N;
  double* T = C + N * N;
  double* Fa = T + N * N;
  double* Fb = Fa + N * N;
  double* p = Fb + N * N;
  read_packed_full(fa, Fa, p, N);
  read_packed_full(fb, Fb, p, N);
  rec_read(orbitals, 0, C, 8 * N * N);
  // MO matrices of Fa and Fb (rows = orbitals).
  mul(C, Fa, T, N, N, N, -1, -1);
  mul(T, C, A, N, N, N, -1, 1);
  mul(C, Fb, T, N, N, N, -1, -1);
  mul(T, C, Bm, N, N, N, -1, 1);
  // F_MO = (A + B)/2, (d, s) from Fb, (s, x) from Fa, kept symmetric.
  double* Fm = Fa;
  for (int64_t i = 0; i < N; ++i)
    for (int64_t j = 0; j < N; ++j) Fm[i * N + j] = 0.5 * (A[i * N + j] + Bm[i * N + j]);
  for (int64_t s = nd; s < nd + ns; ++s) {
    for (int64_t d = 0; d < nd; ++d) Fm[s * N + d] = Fm[d * N + s] = 0.5 * (Bm[s * N + d] + Bm[d * N + s]);
    for (int64_t x = nd + ns; x < N; ++x) Fm[x * N + s] = Fm[s * N + x] = 0.5 * (A[x * N + s] + A[s * N + x]);
  }
  // P = S C^T (column k = S c_k): P^T = C S (rows); F_AO = P F_MO P^T.
  read_packed_full(overlap, Fb, p, N);
  mul(C, Fb, A, N, N, N, -1, -1);  // A = C S (row k = (S c_k)^T)
  mul(Fm, A, T, N, N, N, -1, -1);  // T = F_MO (C S)
  mul(A, T, Bm, N, N, N, 1, -1);   // (C S)^T F_MO (C S)
  for (int64_t i = 0, k = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j) p[k++] = 0.5 * (Bm[i * N + j] + Bm[j * N + i]);
  rec_write(out, 0, p, 8 * nn);
  mem_release(A);
}

}  // namespace kelvane
