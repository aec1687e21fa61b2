// Post-SCF orbital tools.
#include "scf/post_scf.h"

#include <cmath>
#include <cstdio>

#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/index.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

void scf_natural_orbitals(const char* density, const char* density_beta, const char* overlap,
                          const char* reference, const char* orbitals_out, const char* occupations_out,
                          int32_t n) {
  const bool master = run_state.master != 0;
  const int64_t np = scf_packed_size(n), n2 = static_cast<int64_t>(n) * n;
  double *D = nullptr, *S = nullptr, *C = nullptr, *X = nullptr, *Y = nullptr, *e = nullptr;
  if (master) {
    D = mem_take(2 * np + 3 * n2 + n);
    S = D + np;
    C = S + np;
    X = C + n2;
    Y = X + n2;
    e = Y + n2;
    scf_read_doubles(density, 0, D, np);
    if (density_beta != nullptr) {
      scf_read_doubles(density_beta, 0, S, np);
      vec_axpy(D, S, 1.0, np);
    }
    scf_read_doubles(overlap, 0, S, np);
    scf_read_doubles(reference, 0, C, n2);
  }
  // X rows S c_i, Y rows D S c_i, D' = (S c_i) . (D S c_j) into S.
  la_matrix_multiply(S, C, X, n, n, n, 0, 1, 1, 1.0, 0.0);
  la_matrix_multiply(D, X, Y, n, n, n, 0, 1, 1, 1.0, 0.0);
  la_matrix_multiply(X, Y, S, n, n, n, -1, 1, 0, 1.0, 0.0);
  la_diagonalize(S, X, e, n);
  if (master) la_sort_eigenpairs(X, e, n, n, -1);
  la_matrix_multiply(C, X, Y, n, n, n, 1, 1, 1, 1.0, 0.0);
  if (master) {
    scf_write_doubles(orbitals_out, 0, Y, n2);
    scf_write_doubles(occupations_out, 0, e, n);
    mem_release(D);
  }
}

void scf_overlap_square_roots(const char* overlap, const char* out, int32_t n) {
  const bool master = run_state.master != 0;
  const int64_t np = scf_packed_size(n), n2 = static_cast<int64_t>(n) * n;
  double *S = nullptr, *R = nullptr, *V = nullptr, *e = nullptr;
  if (master) {
    S = mem_take(3 * np + n2 + n);
    R = S + np;  // S^(1/2), then S^(-1/2)
    V = R + 2 * np;
    e = V + n2;
    scf_read_doubles(overlap, 0, S, np);
  }
  la_diagonalize(S, V, e, n);
  if (master) {
    if (n > 0) std::printf(" s=%7.1e\n", e[0]);
    for (int32_t i = 0; i < n; ++i) vec_scale(V + static_cast<int64_t>(n) * i, std::pow(std::fabs(e[i]), -0.25), n);
    scf_read_doubles(overlap, 0, S, np);
  }
  la_matrix_multiply(V, V, master ? R + np : nullptr, n, n, n, 1, -1, 0, 1.0, 0.0);
  la_matrix_multiply(S, master ? R + np : nullptr, R, n, n, n, 0, 0, 0, 1.0, 0.0);
  if (master) {
    scf_write_doubles(out, 0, R, 2 * np);
    mem_release(S);
  }
}

void scf_expectation_values(const char* density, const char* operators, double* out, int32_t k, int32_t m,
                            int32_t n) {
  if (!run_state.master) return;
  const int64_t np = scf_packed_size(n);
  double* D = mem_take(2 * np);
  double* X = D + np;
  scf_read_doubles(density, k * np, D, np);
  for (int32_t i = 0; i < m; ++i) {
    scf_read_doubles(operators, i * np, X, np);
    out[i] = vec_trace_product(D, X, n, 0, 0);
  }
  mem_release(D);
}

void scf_reorder_core_orbitals(const char* overlap, const char* core, const char* orbitals,
                               const char* energies, int32_t n, int32_t ncore, int32_t norb) {
  if (ncore > norb) run_fatal_stop();
  if (ncore <= 0) return;
  const bool master = run_state.master != 0;
  const int64_t np = scf_packed_size(n), nk = static_cast<int64_t>(n) * ncore,
                no = static_cast<int64_t>(n) * norb;
  double *S = nullptr, *K = nullptr, *C = nullptr, *X = nullptr, *P = nullptr, *e = nullptr;
  if (master) {
    S = mem_take(np + nk + 3 * no + static_cast<int64_t>(ncore) * norb + 2 * static_cast<int64_t>(norb));
    K = S + np;
    C = K + nk;
    X = C + no;
    P = X + 2 * no;
    e = P + static_cast<int64_t>(ncore) * norb;
    scf_read_doubles(overlap, 0, S, np);
    scf_read_doubles(core, 0, K, nk);
    scf_read_doubles(orbitals, 0, C, no);
    scf_read_doubles(energies, 0, e, norb);
  }
  // X rows S c_j; P (ncore x norb) = core_k . S c_j.
  la_matrix_multiply(S, C, X, n, n, norb, 0, 1, 1, 1.0, 0.0);
  la_matrix_multiply(K, X, P, ncore, n, norb, -1, 1, -1, 1.0, 0.0);
  if (!master) return;
  double* p = e + norb;
  for (int32_t j = 0; j < norb; ++j) {
    double sum = 0;
    for (int32_t k = 0; k < ncore; ++k) sum += P[static_cast<int64_t>(k) * norb + j] * P[static_cast<int64_t>(k) * norb + j];
    p[j] = sum;
  }
  // Marks the ncore largest projections (first of equal values first).
  int32_t* order = mem_take<int32_t>(2 * static_cast<int64_t>(norb));
  int32_t* marked = order + norb;
  vec_fill_int(marked, 0, norb);
  for (int32_t t = 0; t < ncore; ++t) {
    int32_t best = -1;
    for (int32_t j = 0; j < norb; ++j)
      if (!marked[j] && (best < 0 || p[j] > p[best])) best = j;
    marked[best] = 1;
  }
  int32_t next = 0;
  for (int pass = 1; pass >= 0; --pass)
    for (int32_t j = 0; j < norb; ++j)
      if (marked[j] == pass) order[next++] = j;
  // New orbitals into X, new energies into P (both free now).
  for (int32_t j = 0; j < norb; ++j) {
    vec_copy(X + static_cast<int64_t>(n) * j, C + static_cast<int64_t>(n) * order[j], n);
    P[j] = e[order[j]];
  }
  scf_write_doubles(orbitals, 0, X, no);
  scf_write_doubles(energies, 0, P, norb);
  mem_release(S);
}

void scf_fock_from_orbitals(const char* fock, const char* overlap, const char* orbitals,
                            const char* energies, int32_t n) {
  const bool master = run_state.master != 0;
  const int64_t np = scf_packed_size(n), n2 = static_cast<int64_t>(n) * n;
  double *S = nullptr, *C = nullptr, *X = nullptr, *e = nullptr;
  if (master) {
    S = mem_take(np + 2 * n2 + n);
    C = S + np;
    X = C + n2;
    e = X + n2;
    scf_read_doubles(overlap, 0, S, np);
    scf_read_doubles(orbitals, 0, C, n2);
    scf_read_doubles(energies, 0, e, n);
  }
  // X rows S c_i; C rows e_i S c_i; F = sum_i e_i (S c_i)(S c_i)^T into S.
  la_matrix_multiply(S, C, X, n, n, n, 0, 1, 1, 1.0, 0.0);
  if (master)
    for (int32_t i = 0; i < n; ++i) {
      vec_copy(C + static_cast<int64_t>(n) * i, X + static_cast<int64_t>(n) * i, n);
      vec_scale(C + static_cast<int64_t>(n) * i, e[i], n);
    }
  la_matrix_multiply(X, C, S, n, n, n, 1, -1, 0, 1.0, 0.0);
  if (master) {
    scf_write_doubles(fock, 0, S, np);
    mem_release(S);
  }
}

}  // namespace kelvane
