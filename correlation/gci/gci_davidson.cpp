/*
 * Finds the lowest roots of a large symmetric matrix without storing it, keeping trial vectors as
 * rows of records and holding column chunks of them in memory. The row routines combine, overlap
 * and precondition such rows, and the solver is built from them. It diagonalises a start block,
 * then repeats: sigma rows for the new trial vectors, a small subspace eigenproblem, residuals,
 * one added direction. The master does the record and subspace work, while the matrix callbacks
 * run on every node, so the flag that ends the loop is broadcast. The two public solvers differ in
 * the callbacks they supply.
 */
#include "correlation/gci/gci_davidson.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "correlation/gci/gci_reference.h"
#include "correlation/gci/gci_sigma.h"
#include "correlation/solvers.h"
#include "linalg/eigen.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Counted in doubles: 2097152 per row, so each row held in memory costs at most 16 MiB.
constexpr int64_t kChunk = int64_t{1} << 21;

// Byte offset of element `first` in a row of n doubles: row 2 with n = 100 and first = 10 starts
// at 8 * 210 = 1680.
int64_t row_byte(int64_t row, int64_t n, int64_t first) { return 8 * (row * n + first); }

}  // namespace

// Memory is dst_rows + 1 chunks whatever src_rows is, because sources pass one at a time through
// `in`. Long sums into few rows are therefore cheap in memory, and many destination rows are not.
void gci_rows_combine(const char* dst, const char* src, const double* P, int64_t dst_first, int64_t src_first,
                      int32_t dst_rows, int32_t src_rows, int64_t n, int32_t acc) {
  // With n = 0 the chunk is still 1, which keeps the loop step positive; the loop then does not
  // run and nothing is written.
  const int64_t chunk = std::min(kChunk, std::max<int64_t>(n, 1));
  double* block = mem_take<double>((int64_t{dst_rows} + 1) * chunk);
  double* in = block + int64_t{dst_rows} * chunk;
  for (int64_t first = 0; first < n; first += chunk) {
    const int64_t len = std::min(chunk, n - first);
    for (int32_t j = 0; j < dst_rows; ++j) {
      double* out = block + j * chunk;
      if (acc) rec_read(dst, row_byte(dst_first + j, n, first), out, 8 * len);
      else vec_fill(out, 0.0, len);
    }
    // Every source row of this chunk is read before any destination row is written. That order is
    // what lets dst and src be the same record with the same rows, as when the solver scales a
    // trial vector in place.
    for (int32_t i = 0; i < src_rows; ++i) {
      rec_read(src, row_byte(src_first + i, n, first), in, 8 * len);
      for (int32_t j = 0; j < dst_rows; ++j) vec_axpy(block + j * chunk, in, P[int64_t{j} * src_rows + i], len);
    }
    for (int32_t j = 0; j < dst_rows; ++j) rec_write(dst, row_byte(dst_first + j, n, first), block + j * chunk, 8 * len);
  }
  mem_release(block);
}

// Rows of A are held together and rows of B are streamed, so the shorter set belongs in A. Each
// chunk adds its partial dot products to M, hence the zero fill at the start.
void gci_rows_overlap(const char* A, const char* B, double* M, int64_t a_first, int64_t b_first, int32_t a_rows,
                      int32_t b_rows, int64_t n) {
  vec_fill(M, 0.0, int64_t{a_rows} * b_rows);
  const int64_t chunk = std::min(kChunk, std::max<int64_t>(n, 1));
  double* block = mem_take<double>((int64_t{a_rows} + 1) * chunk);
  double* in = block + int64_t{a_rows} * chunk;
  for (int64_t first = 0; first < n; first += chunk) {
    const int64_t len = std::min(chunk, n - first);
    for (int32_t j = 0; j < a_rows; ++j) rec_read(A, row_byte(a_first + j, n, first), block + j * chunk, 8 * len);
    for (int32_t i = 0; i < b_rows; ++i) {
      rec_read(B, row_byte(b_first + i, n, first), in, 8 * len);
      for (int32_t j = 0; j < a_rows; ++j) M[int64_t{j} * b_rows + i] += vec_dot(block + j * chunk, in, len);
    }
  }
  mem_release(block);
}

// The whole chunk is in x before the write, so a row may be preconditioned onto itself, as the
// solver does with G. The diagonal is a single row and takes no row offset.
void gci_rows_precondition(const char* dst, const char* src, const char* diag, double shift, int64_t dst_row,
                           int64_t src_row, int64_t n) {
  const int64_t chunk = std::min(kChunk, std::max<int64_t>(n, 1));
  double* x = mem_take<double>(2 * chunk);
  double* d = x + chunk;
  for (int64_t first = 0; first < n; first += chunk) {
    const int64_t len = std::min(chunk, n - first);
    rec_read(src, row_byte(src_row, n, first), x, 8 * len);
    rec_read(diag, 8 * first, d, 8 * len);
    vec_divide_shifted(x, x, d, shift, len);
    rec_write(dst, row_byte(dst_row, n, first), x, 8 * len);
  }
  mem_release(x);
}

// Requires nroots <= NT0, since row r of the eigenvector matrix is read for each root. The one
// buffer holds that matrix, all NT0 eigenvalues and a full row of length NT.
void gci_write_reference_roots(double* h, const char* T, const char* E, int64_t NT0, int64_t NT, int32_t nroots,
                               double E0) {
  double* v = mem_take<double>(NT0 * NT0 + NT0 + NT);
  double* e = v + NT0 * NT0;
  double* row = e + NT0;
  la_eigen_symmetric(h, v, e, static_cast<int32_t>(NT0));
  for (int32_t r = 0; r < nroots; ++r) {
    vec_fill(row, 0.0, NT);
    for (int64_t k = 0; k < NT0; ++k) row[k] = v[r * NT0 + k];
    rec_write(T, 8 * r * NT, row, 8 * NT);
    e[r] += E0;
  }
  rec_write(E, 0, e, 8 * int64_t{nroots});
  mem_release(v);
}

// The flush makes each line appear before the next, possibly long, sigma build begins.
void gci_print_iteration(int32_t k, int64_t n, const double* energies, const double* norms, int32_t nroots) {
  std::printf(" it. %2d, N=%3lld: E=", k, static_cast<long long>(n));
  for (int32_t r = 0; r < nroots; ++r) std::printf(" %13.8lf", energies[r]);
  std::printf(", g=");
  for (int32_t r = 0; r < nroots; ++r) std::printf(" %8.6lf", norms[r]);
  std::printf("\n");
  std::fflush(stdout);
}

// The flag is known on the master alone; broadcasting it first makes every node reach the same
// decision.
void gci_stop_unless_converged(int32_t unconverged_end, int32_t iterations, double norm, double threshold) {
  msg_transfer(&unconverged_end, 1, 1, 0, 'b');
  corr_stop_unless_converged(unconverged_end == 0, "The general CI", iterations, norm, threshold);
}

namespace {

// The direct Davidson scheme over NT configurations, NT0 of them the
// reference space: reference(A, m) fills record A with the packed block of
// the first m reference configurations, diagonal(A) the diagonal, sigma(i) row i of Y from row i of X.
template <class Reference, class Diagonal, class Sigma>
void davidson_direct(const char* T, const char* E, const char* X, const char* Y, const char* G, const char* A,
                     int64_t NT, int64_t NT0, int32_t nroots, double E0, double threshold, Reference&& reference,
                     Diagonal&& diagonal, Sigma&& sigma) {
  const bool master = run_state.master != 0;
  if (nroots < 1 || nroots > NT0)
    run_fatal_stop_printf("\n general CI: %d roots asked, the reference space has %lld configurations\n", nroots,
                          static_cast<long long>(NT0));

  // Start vectors: the eigenvectors of the reference block, or of the block
  // of its first kGciStartBlock configurations when the reference space is
  // larger (its packed matrix and eigenvectors would grow with its square);
  // the iterations then run over the whole reference space as well.
  const int64_t block = std::min<int64_t>(NT0, std::max<int64_t>(kGciStartBlock, nroots));
  // Record A serves twice: here as the packed start block, then freed and allocated again for the
  // diagonal. A block of 1000 needs 500500 doubles, or 4004000 bytes.
  if (master) rec_allocate(A, 8 * (block * (block + 1) / 2));
  reference(A, block);
  if (master) {
    const int64_t p = block * (block + 1) / 2;
    double* h = mem_take<double>(p);
    rec_read(A, 0, h, 8 * p);
    rec_free(A);
    gci_write_reference_roots(h, T, E, block, NT, nroots, E0);
    mem_release(h);
  }
  // T and E are already final only if the diagonalised block was the whole space. With NT = NT0 =
  // 5000 and a start block of 1000 the iterations still have to run.
  if (NT == NT0 && block == NT0) return;

  // Bound on the trial vectors, and so on the rows of X and Y: 2 roots with NT = 10000 give 64.
  const int64_t D = std::min<int64_t>(NT, 32 * int64_t{nroots});
  if (master) {
    rec_allocate(A, 8 * NT);
    rec_allocate(G, 8 * nroots * NT);
    rec_allocate(X, 8 * D * NT);
    rec_allocate(Y, 8 * D * NT);
    // An identity coefficient matrix turns the row combination into a chunked copy of the start
    // vectors from T to X. For 3 roots its ones sit at 0, 4 and 8.
    double* unit = mem_take<double>(int64_t{nroots} * nroots);
    vec_fill(unit, 0.0, int64_t{nroots} * nroots);
    for (int32_t r = 0; r < nroots; ++r) unit[r * (nroots + 1)] = 1.0;
    gci_rows_combine(X, T, unit, 0, 0, nroots, nroots, NT, 0);
    mem_release(unit);
  }
  diagonal(A);

  // Master storage: packed subspace matrix and copy, eigenvectors,
  // eigenvalues, residual norms, overlaps.
  const int64_t dp = D * (D + 1) / 2;
  const int64_t r2 = int64_t{nroots} * nroots;
  // One allocation, released through `sub`. The tail `work` is reused within each iteration: its D
  // * D part covers the overlaps and the Ritz coefficients, and the 3 * r2 + 2 * nroots part
  // covers the small problem that picks the new direction.
  double* sub = master ? mem_take<double>(2 * dp + D * D + 3 * D + D * D + 3 * r2 + 2 * nroots + 1) : nullptr;
  double* copy = master ? sub + dp : nullptr;
  double* vec = master ? copy + dp : nullptr;
  double* lam = master ? vec + D * D : nullptr;
  double* gnorm = master ? lam + D : nullptr;
  double* coef = master ? gnorm + D : nullptr;
  double* work = master ? coef + D : nullptr;

  // Rows below F already have their sigma vectors in Y; the `fresh` rows from F on are the ones
  // still to be multiplied.
  int64_t F = 0;
  int32_t fresh = nroots, passes = 0, unconverged_end = 0;
  double largest = 0.0;
  for (int32_t k = 0;; ++k) {
    passes = k + 1;
    for (int64_t i = F; i < F + fresh; ++i) sigma(i);
    const int64_t Gn = F + fresh;
    int32_t next = 0;
    bool limit = false;
    if (master) {
      // New rows of the subspace matrix: on and below the diagonal, then the
      // elements above it into their mirror slots.
      const int32_t rows = static_cast<int32_t>(Gn - F);
      gci_rows_overlap(Y, X, work, F, 0, rows, static_cast<int32_t>(Gn), NT);
      // Only the first iteration, with several new rows, has elements above the diagonal. There
      // (0,1) lands in slot 1, the same as (1,0), and the second pass decides its value. Later a
      // single row r = F is added, so col <= r throughout.
      for (int pass = 0; pass < 2; ++pass)
        for (int64_t r = F; r < Gn; ++r)
          for (int64_t col = 0; col < Gn; ++col) {
            const double value = work[(r - F) * Gn + col];
            if (pass == 0 && col <= r) sub[r * (r + 1) / 2 + col] = value;
            if (pass == 1 && col > r) sub[col * (col + 1) / 2 + r] = value;
          }
      const int64_t gp = Gn * (Gn + 1) / 2;
      // The eigensolver overwrites its input, while `sub` must survive because later iterations
      // add just their new rows to it.
      for (int64_t e = 0; e < gp; ++e) copy[e] = sub[e];
      la_eigen_symmetric(copy, vec, lam, static_cast<int32_t>(Gn));
      // Ritz vectors into T, their sigma vectors into G.
      double* P = work;
      for (int32_t r = 0; r < nroots; ++r)
        for (int64_t col = 0; col < Gn; ++col) P[r * Gn + col] = vec[r * Gn + col];
      gci_rows_combine(T, X, P, 0, 0, nroots, static_cast<int32_t>(Gn), NT, 0);
      gci_rows_combine(G, Y, P, 0, 0, nroots, static_cast<int32_t>(Gn), NT, 0);
      // Residuals, their norms and the preconditioned corrections.
      for (int32_t r = 0; r < nroots; ++r) {
        // Row r of G goes from sigma vector to residual to correction in place, so the norm has to
        // be taken before the preconditioning. The Ritz values are still without E0 here.
        const double minus = -lam[r];
        gci_rows_combine(G, T, &minus, r, r, 1, 1, NT, 1);
        double g2 = 0.0;
        gci_rows_overlap(G, G, &g2, r, r, 1, 1, NT);
        gnorm[r] = std::sqrt(g2);
        // The divisor is diagonal - lam + 0.01: -1.5 against a Ritz value of -2.0 gives 0.51, and
        // a diagonal element equal to the Ritz value gives 0.01.
        gci_rows_precondition(G, G, A, 0.01 - lam[r], r, r, NT);
      }
      // One new trial vector: the dominant direction of the corrections.
      double* S = work;
      double* Sp = work + int64_t{nroots} * nroots;
      double* Z = Sp + int64_t{nroots} * (nroots + 1) / 2;
      double* z = Z + int64_t{nroots} * nroots;
      gci_rows_overlap(G, G, S, 0, 0, nroots, nroots, NT);
      // The sign is flipped because eigenvalues come lowest first: overlaps diag(4, 1) become -4
      // and -1, so row 0 of Z is the direction of the largest overlap.
      for (int32_t i = 0; i < nroots; ++i)
        for (int32_t j = 0; j <= i; ++j) Sp[int64_t{i} * (i + 1) / 2 + j] = -S[int64_t{i} * nroots + j];
      la_eigen_symmetric(Sp, Z, z, nroots);
      // X has D rows, so row Gn exists only while Gn < D.
      const bool room = Gn < D;
      double norm = 0.0;
      if (room) {
        gci_rows_combine(X, G, Z, Gn, 0, 1, nroots, NT, 0);
        // Orthogonalised twice: near convergence one pass leaves parts of
        // the trial vectors in the correction, and a basis that is not
        // orthonormal gives Ritz values below the eigenvalues.
        for (int pass = 0; pass < 2; ++pass) {
          gci_rows_overlap(X, X, coef, Gn, 0, 1, static_cast<int32_t>(Gn), NT);
          for (int64_t i = 0; i < Gn; ++i) coef[i] = -coef[i];
          gci_rows_combine(X, X, coef, Gn, 0, 1, static_cast<int32_t>(Gn), NT, 1);
        }
        double n2 = 0.0;
        gci_rows_overlap(X, X, &n2, Gn, Gn, 1, 1, NT);
        norm = std::sqrt(n2);
        // A remainder this small is mostly rounding, and scaling it to unit length would magnify
        // that. At a threshold of 1e-5 the cut is 1e-6; below it `next` stays 0 and the loop ends.
        if (norm > 0.1 * threshold) {
          const double scale = 1.0 / norm;
          gci_rows_combine(X, X, &scale, Gn, Gn, 1, 1, NT, 0);
          next = 1;
        }
      }
      largest = vec_max_abs(gnorm, nroots);
      // Convergence overrides a trial vector already written to X; that row is simply not used.
      if (largest <= threshold) next = 0;
      // Mirrors the loop's exit test, so the flag is set exactly when the loop ends above the
      // threshold. With D = 32 and one root, Gn = 31 and next = 1 already stop it, leaving 31
      // vectors in use.
      limit = largest > threshold && (next == 0 || Gn + next >= D);
      // E0 goes in only after the residuals and divisors have used the bare values; the next
      // diagonalisation refills lam.
      for (int32_t r = 0; r < nroots; ++r) lam[r] += E0;
      rec_write(E, 0, lam, 8 * int64_t{nroots});
      gci_print_iteration(k, Gn, lam, gnorm, nroots);
      unconverged_end = limit ? 1 : 0;
    }
    // Nodes other than the master hold next = 0 until this broadcast; all must leave the loop
    // together, as each takes part in the sigma builds.
    msg_transfer(&next, 1, 1, 0, 'b');
    if (next == 0 || Gn + next >= D) break;
    F = Gn;
    fresh = next;
  }
  if (master) {
    mem_release(sub);
    for (const char* name : {Y, X, G, A}) rec_free(name);
  }
  gci_stop_unless_converged(unconverged_end, passes, largest, threshold);
}

}  // namespace

// Class 0 is the reference space, so nt_offset[1] is its size and nt_offset[nclass] the total. The
// lambdas capture by reference, which is sound because the solver calls them only before it
// returns.
void gci_davidson_direct(const char* Fm, const char* Rmm, const char* Ko, const char* T, const char* E, const char* X,
                         const char* Y, const char* G, const char* A, const int64_t* nt_offset,
                         const int64_t* nto_offset, const GciClass* classes, int32_t nclass, int32_t m, int32_t wa,
                         int32_t wb, int32_t no, int32_t nf, int32_t nroots, double E0, double threshold) {
  const int32_t c = no + nf;
  davidson_direct(
      T, E, X, Y, G, A, nt_offset[nclass], nt_offset[1], nroots, E0, threshold,
      [&](const char* out, int64_t count) { gci_build_reference_hamiltonian(out, Fm, Rmm, Ko, c, wa, wb, count); },
      [&](const char* out) { gci_build_diagonal(out, Fm, Rmm, Ko, nto_offset, classes, m, wa, wb, c, nclass); },
      [&](int64_t i) { gci_sigma_class_pairs(Y, X, Fm, Rmm, Ko, nto_offset, classes, m, wa, wb, c, nclass, i, i); });
}

// Takes the internal count c directly, where the orbital version forms it as no + nf.
void gci_davidson_spin_orbital(const char* H, const char* R, const char* Ko, const char* T, const char* E,
                               const char* X, const char* Y, const char* G, const char* A, const int64_t* nt_offset,
                               const int64_t* nto_offset, const GciSpinClass* classes, int32_t nclass, int32_t s,
                               int32_t c, int32_t w, int32_t nroots, double E0, double threshold) {
  davidson_direct(
      T, E, X, Y, G, A, nt_offset[nclass], nt_offset[1], nroots, E0, threshold,
      [&](const char* out, int64_t count) {
        gci_build_reference_hamiltonian_spin_orbital(out, H, R, Ko, c, w, count);
      },
      [&](const char* out) { gci_build_diagonal_spin_orbital(out, H, R, Ko, nto_offset, classes, nclass, s, w, c); },
      [&](int64_t i) { gci_gsci_sigma_class_pairs(Y, X, H, R, Ko, nto_offset, classes, nclass, s, c, w, i, i); });
}

}  // namespace kelvane
