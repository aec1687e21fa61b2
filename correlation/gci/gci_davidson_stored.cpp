// The Davidson solver of the general CI on the listed Hamiltonian and the
// three readers of the listing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/gci/gci_ci_matrix.h"
#include "correlation/gci/gci_davidson.h"
#include "correlation/gci/gci_transfer.h"
#include "linalg/eigen.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Streams the node's own listing in batches of at most max(n, 1024) entries;
// `visit` returns false to stop early.
template <class Visit>
void stream_listing(const char* HI, int64_t n, Visit visit) {
  int64_t count = 0;
  rec_read(HI, 0, &count, 8);
  const int64_t batch = std::min<int64_t>(std::max<int64_t>(n, 1024), std::max<int64_t>(count, 1));
  GciMatrixEntry* entries = mem_take<GciMatrixEntry>(batch);
  for (int64_t done = 0; done < count;) {
    const int64_t len = std::min(batch, count - done);
    rec_read(HI, -1, entries, 16 * len);
    done += len;
    bool more = true;
    for (int64_t e = 0; e < len && more; ++e) more = visit(entries[e]);
    if (!more) break;
  }
  mem_release(entries);
}

}  // namespace

void gci_stored_reference_block(const char* HI, double* P, int32_t NT0) {
  const int64_t p = int64_t{NT0} * (NT0 + 1) / 2;
  vec_fill(P, 0.0, p);
  stream_listing(HI, NT0, [P, NT0](const GciMatrixEntry& e) {
    if (e.column >= NT0 || e.row >= NT0) return false;
    P[int64_t{e.row} * (e.row + 1) / 2 + e.column] = e.value;
    return true;
  });
  gci_sum_onto_master(P, p);
}

void gci_stored_diagonal(const char* HI, const char* A, int64_t n) {
  double* d = mem_take<double>(n + 1);
  vec_fill(d, 0.0, n);
  stream_listing(HI, n, [d](const GciMatrixEntry& e) {
    if (e.column == e.row) d[e.row] = e.value;
    return true;
  });
  gci_sum_onto_master(d, n);
  if (run_state.master) rec_write(A, 0, d, 8 * n);
  mem_release(d);
}

void gci_stored_sigma(const char* HI, const char* X, const char* Y, int64_t first, int32_t count, int64_t n) {
  const int64_t size = n * count;
  double* in = mem_take<double>(2 * size + n + 1);
  double* out = in + size;
  double* row = out + size;
  if (run_state.master)
    for (int32_t i = 0; i < count; ++i) {
      rec_read(X, 8 * (first + i) * n, row, 8 * n);
      for (int64_t k = 0; k < n; ++k) in[k * count + i] = row[k];
    }
  // Every node applies its elements to the whole block of trial vectors.
  for (int64_t done = 0; done < size;) {
    const int32_t len = static_cast<int32_t>(std::min<int64_t>(size - done, int64_t{1} << 28));
    msg_transfer(in + done, len, 2, 0, 'b');
    done += len;
  }
  vec_fill(out, 0.0, size);
  stream_listing(HI, n, [in, out, count](const GciMatrixEntry& e) {
    // A diagonal element is halved: its two symmetric updates add it once.
    const double v = e.column == e.row ? 0.5 * e.value : e.value;
    double* oc = out + int64_t{e.column} * count;
    double* orow = out + int64_t{e.row} * count;
    const double* ic = in + int64_t{e.column} * count;
    const double* ir = in + int64_t{e.row} * count;
    for (int32_t i = 0; i < count; ++i) oc[i] += v * ir[i];
    for (int32_t i = 0; i < count; ++i) orow[i] += v * ic[i];
    return true;
  });
  gci_sum_onto_master(out, size);
  if (run_state.master)
    for (int32_t i = 0; i < count; ++i) {
      for (int64_t k = 0; k < n; ++k) row[k] = out[k * count + i];
      rec_write(Y, 8 * (first + i) * n, row, 8 * n);
    }
  mem_release(in);
}

void gci_davidson_stored(const char* HI, const char* T, const char* E, const char* X, const char* Y, const char* A,
                         double E0, int32_t nroots, int64_t NT, int64_t NT0, double threshold) {
  const bool master = run_state.master != 0;
  if (nroots < 1 || nroots > NT0)
    run_fatal_stop_printf("\n general CI: %d roots asked, the reference space has %lld configurations\n", nroots,
                          static_cast<long long>(NT0));
  // Start vectors: the eigenvectors of the reference block.
  {
    const int64_t p = NT0 * (NT0 + 1) / 2;
    double* h = mem_take<double>(p);
    gci_stored_reference_block(HI, h, static_cast<int32_t>(NT0));
    if (master) gci_write_reference_roots(h, T, E, NT0, NT, nroots, E0);
    mem_release(h);
  }
  if (NT == NT0) return;
  const int64_t D = std::min<int64_t>(NT, 32 * int64_t{nroots});
  if (master) {
    rec_allocate(X, 8 * D * NT);
    rec_allocate(Y, 8 * D * NT);
    rec_allocate(A, 8 * NT);
    double* row = mem_take<double>(NT);
    for (int32_t r = 0; r < nroots; ++r) {
      rec_read(T, 8 * r * NT, row, 8 * NT);
      rec_write(X, 8 * r * NT, row, 8 * NT);
    }
    mem_release(row);
  }
  gci_stored_diagonal(HI, A, NT);

  // Master: packed subspace matrix and copy, eigenvectors, eigenvalues,
  // residual norms; the Ritz vectors (then the corrections), their sigma
  // vectors (then the residuals) and one row buffer.
  const int64_t dp = D * (D + 1) / 2;
  double* sub = master ? mem_take<double>(2 * dp + D * D + 2 * D + (2 * int64_t{nroots} + 2) * NT) : nullptr;
  double* copy = master ? sub + dp : nullptr;
  double* vec = master ? copy + dp : nullptr;
  double* lam = master ? vec + D * D : nullptr;
  double* gnorm = master ? lam + D : nullptr;
  double* ritz = master ? gnorm + D : nullptr;
  double* sigma = master ? ritz + int64_t{nroots} * NT : nullptr;
  double* row = master ? sigma + int64_t{nroots} * NT : nullptr;
  double* diag = master ? row + NT : nullptr;
  int64_t N = 0;
  int32_t M = nroots, passes = 0, unconverged_end = 0;
  double largest = 0.0;
  for (int32_t k = 0;; ++k) {
    passes = k + 1;
    gci_stored_sigma(HI, X, Y, N, M, NT);
    const int64_t R = N + M;
    int32_t selected = 0;
    if (master) {
      // New rows of the subspace matrix.
      for (int64_t j = 0; j < R; ++j) {
        rec_read(X, 8 * j * NT, row, 8 * NT);
        for (int64_t l = std::max(N, j); l < R; ++l) {
          rec_read(Y, 8 * l * NT, diag, 8 * NT);
          sub[l * (l + 1) / 2 + j] = vec_dot(row, diag, NT);
        }
      }
      for (int64_t e = 0; e < R * (R + 1) / 2; ++e) copy[e] = sub[e];
      la_eigen_symmetric(copy, vec, lam, static_cast<int32_t>(R));
      // Ritz vectors and their sigma vectors.
      vec_fill(ritz, 0.0, int64_t{nroots} * NT);
      vec_fill(sigma, 0.0, int64_t{nroots} * NT);
      for (int64_t j = 0; j < R; ++j) {
        rec_read(Y, 8 * j * NT, row, 8 * NT);
        for (int32_t r = 0; r < nroots; ++r) vec_axpy(sigma + r * NT, row, vec[r * R + j], NT);
      }
      for (int64_t j = 0; j < R; ++j) {
        rec_read(X, 8 * j * NT, row, 8 * NT);
        for (int32_t r = 0; r < nroots; ++r) vec_axpy(ritz + r * NT, row, vec[r * R + j], NT);
      }
      for (int32_t r = 0; r < nroots; ++r) rec_write(T, 8 * r * NT, ritz + r * NT, 8 * NT);
      rec_read(A, 0, diag, 8 * NT);
      // Residuals and the normalised corrections, which replace the Ritz
      // vectors in memory.
      for (int32_t r = 0; r < nroots; ++r) {
        double* rho = sigma + r * NT;
        double* delta = ritz + r * NT;
        vec_axpy(rho, delta, -lam[r], NT);
        gnorm[r] = std::sqrt(vec_dot(rho, rho, NT));
        vec_divide_shifted(delta, rho, diag, 0.01 - lam[r], NT);
        const double norm = std::sqrt(vec_dot(delta, delta, NT));
        if (norm > 0.0) vec_scale(delta, 1.0 / norm, NT);
      }
      // Projections on the trial vectors removed one vector at a time;
      // twice, as in the direct solver, so that the basis stays orthonormal
      // near convergence.
      for (int pass = 0; pass < 2; ++pass)
        for (int64_t j = 0; j < R; ++j) {
          rec_read(X, 8 * j * NT, row, 8 * NT);
          for (int32_t r = 0; r < nroots; ++r)
            vec_axpy(ritz + r * NT, row, -vec_dot(row, ritz + r * NT, NT), NT);
        }
      // Selection, roots in order: a converged root adds nothing, a
      // correction that is left with too little norm is dropped.
      std::vector<const double*> chosen;
      for (int32_t r = 0; r < nroots; ++r) {
        if (gnorm[r] <= threshold) continue;
        double* delta = ritz + r * NT;
        for (int pass = 0; pass < 2; ++pass)
          for (const double* c : chosen) vec_axpy(delta, c, -vec_dot(c, delta, NT), NT);
        const double nu = std::sqrt(vec_dot(delta, delta, NT));
        if (nu < 0.1 * threshold) continue;
        vec_scale(delta, 1.0 / nu, NT);
        rec_write(X, 8 * (R + static_cast<int64_t>(chosen.size())) * NT, delta, 8 * NT);
        chosen.push_back(delta);
      }
      selected = static_cast<int32_t>(chosen.size());
      for (int32_t r = 0; r < nroots; ++r) lam[r] += E0;
      rec_write(E, 0, lam, 8 * int64_t{nroots});
      const bool end = selected == 0 || R + selected + nroots > D;
      gci_print_iteration(k, R, lam, gnorm, nroots);
      largest = vec_max_abs(gnorm, nroots);
      unconverged_end = end && largest > threshold ? 1 : 0;
    }
    msg_transfer(&selected, 1, 1, 0, 'b');
    if (selected == 0 || R + selected + nroots > D) break;
    N = R;
    M = selected;
  }
  if (master) {
    mem_release(sub);
    for (const char* name : {A, Y, X}) rec_free(name);
  }
  gci_stop_unless_converged(unconverged_end, passes, largest, threshold);
}

}  // namespace kelvane
