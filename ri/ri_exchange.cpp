/*
 * Builds fitted exchange quantities from half-transformed three-index records and the inverse
 * metric. Two internal routines serve the plain matrix and column entry points: they gather
 * orbitals below nb and the remaining ones in separate accumulators, and add the two at the end
 * for the first spin. There and in the magnetic routine a node holds the rows of its own
 * functions, a sum over nodes completes the intermediate of each orbital, and the master writes
 * the result. Rebuilding a matrix from columns runs on the master alone, while the last two
 * routines work on dense blocks dealt out in turn to the nodes.
 */
#include "ri/ri_exchange.h"

#include <algorithm>
#include <cstdio>

#include "integrals/drivers/fit_stored_coulomb.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "integrals/drivers/ri_records.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The exchange matrices of orbitals o < na, the first nb into the both-spins
// result; two == false writes that result alone.
void exchange_matrices(const char* out_a, const char* out_b, const char* mno, const char* metric, int32_t na,
                       int32_t nb, int32_t add, bool two) {
  // Each orbital adds -K_o to rows of full width N for this node's t functions. A sum over nodes
  // sits inside the orbital loop, so every node must pass through the same orbitals in the same
  // order, even one with t = 0, whose scratch sizes are then raised to 1.
  RiHead h(mno);
  const int64_t N = h.N, M = h.M, t = h.t, nn = N * (N + 1) / 2;
  int32_t* index = mem_take<int32_t>(std::max<int64_t>(1, t));
  ri_local_functions(index, h);
  // K_o = (X_o F)(X_o F)^T with F F^T = V^-1: a sum of squares, free of
  // the cancellation of X_o V^-1 X_o^T. A matrix without such a factor is
  // used as it is: K_o = X_o (X_o V^-1)^T.
  double* F = mem_take(std::max<int64_t>(1, M * M + M * (M + 1) / 2));
  // A result of 0 or more is the column count of F, whose rows are then that long. A negative one
  // makes the next line load the full M x M inverse into F, with the M(M+1)/2 doubles behind it as
  // work space.
  const int64_t factor = ri_read_inverse_metric_factor(F, metric, M);
  if (factor < 0) ri_read_inverse_metric(F, F + M * M, metric, M);
  const int64_t r = factor < 0 ? M : factor;
  double* R = mem_take(std::max<int64_t>(1, 2 * t * N));
  double* R1 = R + t * N;  // first spin only
  vec_fill(R, 0.0, 2 * t * N);
  double* Y = mem_take(std::max<int64_t>(1, t * r));
  double* Yfull = mem_take(std::max<int64_t>(1, N * r));
  double* block = mem_take(std::max<int64_t>(1, int64_t{na} * M));
  const int32_t b = ri_batch_size(t * M, na);
  double* slabs = mem_take(std::max<int64_t>(1, b * t * M));
  for (int32_t o0 = 0; o0 < na; o0 += b) {
    const int32_t nbatch = std::min(b, na - o0);
    ri_fill_slabs(slabs, mno, h, block, na, o0, nbatch);
    for (int32_t o = o0; o < o0 + nbatch; ++o) {
      const double* X = slabs + (o - o0) * t * M;
      ri_multiply(X, F, Y, t, M, r, -1, -1, 1.0, 0.0);
      // Only the rows of this node's functions are filled and the rest stay zero, so the sum over
      // nodes yields the complete N x r array. A function held by two nodes would be counted
      // twice.
      vec_fill(Yfull, 0.0, N * r);
      for (int64_t j = 0; j < t; ++j) vec_copy(Yfull + index[j] * r, Y + j * r, r);
      ri_sum_and_broadcast(Yfull, N * r);
      // With a factor both sides are X F; without one Yfull already contains V^-1, so the left
      // side must be the bare X. The weight -1 gives the stored matrices their sign.
      ri_multiply(factor < 0 ? X : Y, Yfull, o < nb ? R : R1, t, r, N, -1, 1, -1.0, 1.0);
    }
  }
  double* T = mem_take(std::max<int64_t>(1, 2 * nn));
  vec_fill(T, 0.0, 2 * nn);
  // Row n of the packed lower triangle starts at n(n+1)/2 and has n + 1 elements: n = 3 fills
  // positions 6 to 9. Rows of functions held elsewhere stay zero until the sum on the master.
  for (int64_t j = 0; j < t; ++j) {
    const int64_t n = index[j];
    vec_copy(T + n * (n + 1) / 2, R + j * N, n + 1);
    vec_copy(T + nn + n * (n + 1) / 2, R1 + j * N, n + 1);
  }
  if (nn) intd_sum_doubles_onto_master(T, 2 * nn);
  if (run_state.master && nn) {
    // T: orbitals of both spins, T + nn: first spin only.
    double* old = mem_take(nn);
    // This must come before old contents are added to T below: the first spin needs the new
    // both-spins part, not what was stored in out_b.
    vec_axpy(T + nn, T, 1.0, nn);
    if (add) {
      rec_read(out_a, 0, old, 8 * nn);
      vec_axpy(T + nn, old, 1.0, nn);
    }
    rec_write(out_a, 0, T + nn, 8 * nn);
    if (two) {
      if (add) {
        rec_read(out_b, 0, old, 8 * nn);
        vec_axpy(T, old, 1.0, nn);
      }
      rec_write(out_b, 0, T, 8 * nn);
    }
  }
  h.release();
}

// The exchange columns of the first ncol orbitals from orbitals o < na, the
// first nb into the both-spins result.
void exchange_columns(const char* out_a, const char* out_b, const char* coefficients, const char* mno,
                      const char* metric, int32_t ncol, int32_t na, int32_t nb, int32_t add, bool two) {
  // For each orbital o, T(k, m) = sum over n of C(k, n) (n o|m), W = T V^-1, and Q(k, n) loses sum
  // over m of W(k, m) (n o|m). No N x N matrix is formed, so the work arrays grow with ncol
  // instead.
  RiHead h(mno);
  const int64_t N = h.N, M = h.M, t = h.t;
  // The integer divisions give adjoining ranges that cover 0 .. M - 1 without overlap: M = 10 on 3
  // nodes gives 0-2, 3-5 and 6-9. A range is empty when r0 equals r1.
  const int64_t r0 = run_state.node * M / run_state.nodes, r1 = (run_state.node + 1) * M / run_state.nodes;
  int32_t* index = mem_take<int32_t>(std::max<int64_t>(1, t));
  ri_local_functions(index, h);
  // T V^-1 = (T F) F^T with F F^T = V^-1: the elements of F are those of
  // V^-1 to the power 1/2, so much less cancels than in T V^-1 itself. A
  // matrix without such a factor is used as it is.
  double* F = mem_take(std::max<int64_t>(1, M * M + M * (M + 1) / 2));
  const int64_t factor = ri_read_inverse_metric_factor(F, metric, M);
  if (factor < 0) ri_read_inverse_metric(F, F + M * M, metric, M);
  const int64_t r = factor < 0 ? M : factor;
  // Row r0 of F. In the fallback F is V^-1 itself, and its rows can stand for columns because it
  // is symmetric.
  const double* Frows = F + r0 * r;
  double* C = mem_take(std::max<int64_t>(1, int64_t{ncol} * N));
  ri_read_orbitals(C, coefficients, 0, ncol, N);
  double* Cl = mem_take(std::max<int64_t>(1, int64_t{ncol} * t));
  // Picks the coefficients of the local functions in slab order, so that Cl and X share the index
  // j in the product below.
  for (int64_t k = 0; k < ncol; ++k)
    for (int64_t j = 0; j < t; ++j) Cl[k * t + j] = C[k * N + index[j]];
  double* Q = mem_take(std::max<int64_t>(1, 2 * int64_t{ncol} * t));
  double* Q1 = Q + int64_t{ncol} * t;
  vec_fill(Q, 0.0, 2 * int64_t{ncol} * t);
  double* T = mem_take(std::max<int64_t>(1, int64_t{ncol} * M));
  double* W = mem_take(std::max<int64_t>(1, int64_t{ncol} * M));
  double* Wp = mem_take(std::max<int64_t>(1, int64_t{ncol} * M));
  double* U = mem_take(std::max<int64_t>(1, int64_t{ncol} * r));
  double* block = mem_take(std::max<int64_t>(1, int64_t{na} * M));
  const int32_t b = ri_batch_size(t * M, na);
  double* slabs = mem_take(std::max<int64_t>(1, b * t * M));
  const bool split = run_state.nodes > 1;
  for (int32_t o0 = 0; o0 < na; o0 += b) {
    const int32_t nbatch = std::min(b, na - o0);
    ri_fill_slabs(slabs, mno, h, block, na, o0, nbatch);
    for (int32_t o = o0; o < o0 + nbatch; ++o) {
      const double* X = slabs + (o - o0) * t * M;
      ri_multiply(Cl, X, T, ncol, t, M, -1, -1, 1.0, 0.0);
      ri_sum_and_broadcast(T, int64_t{ncol} * M);
      if (factor < 0) {
        // Each node forms its columns r0 .. r1 - 1 of T V^-1.
        ri_multiply(T, Frows, Wp, ncol, M, r1 - r0, -1, 1, 1.0, 0.0);
        vec_fill(W, 0.0, int64_t{ncol} * M);
        for (int64_t k = 0; k < ncol; ++k) vec_copy(W + k * M + r0, Wp + k * (r1 - r0), r1 - r0);
        ri_sum_and_broadcast(W, int64_t{ncol} * M);
      } else if (split) {
        // Each node takes the rows r0 .. r1 - 1 of F: its part of T F, then,
        // with T F summed, its columns r0 .. r1 - 1 of (T F) F^T.
        for (int64_t k = 0; k < ncol; ++k) vec_copy(Wp + k * (r1 - r0), T + k * M + r0, r1 - r0);
        ri_multiply(Wp, Frows, U, ncol, r1 - r0, r, -1, -1, 1.0, 0.0);
        // The second product needs the complete T F: summing only after it would be right too, but
        // would need all M columns on each node instead of r1 - r0.
        ri_sum_and_broadcast(U, int64_t{ncol} * r);
        ri_multiply(U, Frows, Wp, ncol, r, r1 - r0, -1, 1, 1.0, 0.0);
        vec_fill(W, 0.0, int64_t{ncol} * M);
        for (int64_t k = 0; k < ncol; ++k) vec_copy(W + k * M + r0, Wp + k * (r1 - r0), r1 - r0);
        ri_sum_and_broadcast(W, int64_t{ncol} * M);
      } else {
        ri_multiply(T, F, U, ncol, M, r, -1, -1, 1.0, 0.0);
        ri_multiply(U, F, W, ncol, r, M, -1, 1, 1.0, 0.0);
      }
      // W is complete on every node here, while X has local rows only, so each node obtains the
      // columns of Q for its own functions.
      ri_multiply(W, X, o < nb ? Q : Q1, ncol, M, t, -1, 1, -1.0, 1.0);
    }
  }
  const int64_t cn = int64_t{ncol} * N;
  double* out = mem_take(std::max<int64_t>(1, 2 * cn));
  vec_fill(out, 0.0, 2 * cn);
  for (int64_t k = 0; k < ncol; ++k)
    for (int64_t j = 0; j < t; ++j) {
      out[k * N + index[j]] = Q[k * t + j];
      out[cn + k * N + index[j]] = Q1[k * t + j];
    }
  if (cn) intd_sum_doubles_onto_master(out, 2 * cn);
  if (run_state.master && cn) {
    vec_axpy(out + cn, out, 1.0, cn);  // first spin: both + first only
    // The two-set branch overwrites both records and does not look at add; its one caller passes
    // 0.
    if (two) {
      rec_write(out_a, 0, out + cn, 8 * cn);
      rec_write(out_b, 0, out, 8 * cn);
    } else {
      // The first half of out is already contained in the second, so it can serve as the buffer
      // for the old rows.
      if (add) {
        rec_read(out_a, 0, out, 8 * cn);
        vec_axpy(out + cn, out, 1.0, cn);
      }
      rec_write(out_a, 0, out + cn, 8 * cn);
    }
  }
  h.release();
}

}  // namespace

// Contracts the derivative integrals with W = X V^-1 from the undifferentiated ones. One W per
// orbital serves all ncomp components, and each component is then summed, symmetrized or
// antisymmetrized, and written as its own packed triangle.
void ri_magnetic_exchange_matrix(const char* out, const char* mno, const char* derivative, const char* metric,
                                 int32_t nocc, int32_t ncomp, int32_t sign) {
  RiHead h(mno);
  const int64_t N = h.N, M = h.M, t = h.t, nn = N * (N + 1) / 2, tM = t * M;
  int32_t* index = mem_take<int32_t>(std::max<int64_t>(1, t));
  ri_local_functions(index, h);
  double* Vinv = mem_take(std::max<int64_t>(1, M * M + M * (M + 1) / 2));
  ri_read_inverse_metric(Vinv, Vinv + M * M, metric, M);
  double* R = mem_take(std::max<int64_t>(1, ncomp * t * N));
  vec_fill(R, 0.0, ncomp * t * N);
  double* W = mem_take(std::max<int64_t>(1, tM));
  double* Wfull = mem_take(std::max<int64_t>(1, N * M));
  double* B = mem_take(std::max<int64_t>(1, N * N + nn));
  double* packed = B + N * N;
  double* block = mem_take(std::max<int64_t>(1, int64_t{nocc} * M));
  // One orbital needs its plain slab and ncomp derivative slabs at once, hence the factor ncomp +
  // 1.
  const int32_t b = ri_batch_size(tM * (ncomp + 1), nocc);
  double* X = mem_take(std::max<int64_t>(1, b * tM));
  double* Y = mem_take(std::max<int64_t>(1, int64_t{b} * ncomp * tM));
  for (int32_t o0 = 0; o0 < nocc; o0 += b) {
    const int32_t nb = std::min(b, nocc - o0);
    ri_fill_slabs(X, mno, h, block, nocc, o0, nb);
    ri_fill_slabs(Y, derivative, h, block, nocc, o0, nb, ncomp);
    for (int32_t o = 0; o < nb; ++o) {
      ri_multiply(X + o * tM, Vinv, W, t, M, M, -1, -1, 1.0, 0.0);
      vec_fill(Wfull, 0.0, N * M);
      for (int64_t j = 0; j < t; ++j) vec_copy(Wfull + index[j] * M, W + j * M, M);
      ri_sum_and_broadcast(Wfull, N * M);
      for (int32_t c = 0; c < ncomp; ++c)
        ri_multiply(Y + (int64_t{o} * ncomp + c) * tM, Wfull, R + c * t * N, t, M, N, -1, 1, 1.0, 1.0);
    }
  }
  if (run_state.master) rec_allocate(out, 8 * ncomp * nn);
  for (int32_t c = 0; c < ncomp; ++c) {
    // The whole square is collected, not just a triangle, because a single component is not
    // symmetric and both (i, q) and (q, i) enter the result.
    vec_fill(B, 0.0, N * N);
    for (int64_t j = 0; j < t; ++j) vec_copy(B + index[j] * N, R + (c * t + j) * N, N);
    if (N) intd_sum_doubles_onto_master(B, N * N);
    // The other nodes leave only after joining the sum; they must still go through all components.
    if (!run_state.master) continue;
    // B' = B^T +- B; position (i, k), i >= k, takes B'(k, i); then times -1.
    for (int64_t i = 0, k = 0; i < N; ++i)
      for (int64_t q = 0; q <= i; ++q, ++k) {
        // With B(1, 0) = 3 and B(0, 1) = 1, sign >= 0 stores -4 at position 1. For sign < 0 the
        // diagonal vanishes.
        const double bt = B[i * N + q], bb = B[q * N + i];  // B^T(q, i) = B(i, q)
        packed[k] = -(sign >= 0 ? bt + bb : bt - bb);
      }
    std::printf("FK:\n");
    vec_print_matrix(packed, static_cast<int32_t>(N), 0, 8);
    if (nn) rec_write(out, 8 * c * nn, packed, 8 * nn);
  }
  h.release();
}

// Passing nocc for both na and nb leaves the first-spin-only accumulator at zero, so out receives
// the both-spins sum.
void ri_exchange_matrix(const char* out, const char* mno, const char* metric, int32_t nocc, int32_t add) {
  exchange_matrices(out, nullptr, mno, metric, nocc, nocc, add, false);
}

void ri_exchange_matrix_two_sets(const char* out_a, const char* out_b, const char* mno, const char* metric,
                                 int32_t na, int32_t nb, int32_t add) {
  exchange_matrices(out_a, out_b, mno, metric, na, nb, add, true);
}

void ri_exchange_mo_columns(const char* out, const char* coefficients, const char* mno, const char* metric,
                            int32_t ncol, int32_t nocc, int32_t add) {
  exchange_columns(out, nullptr, coefficients, mno, metric, ncol, nocc, nocc, add, false);
}

// The columns wanted are the na occupied orbitals themselves, so na serves as both ncol and the
// orbital count.
void ri_exchange_mo_columns_two_sets(const char* out_a, const char* out_b, const char* coefficients,
                                     const char* mno, const char* metric, int32_t na, int32_t nb) {
  exchange_columns(out_a, out_b, coefficients, mno, metric, na, na, nb, 0, true);
}

void ri_exchange_from_mo_columns(const char* out, const char* overlap, const char* columns,
                                 const char* coefficients, int32_t N, int32_t nocc) {
  if (!run_state.master) return;
  const int64_t n = N, o = nocc, nn = n * (n + 1) / 2;
  // One block holds all arrays. S is a packed triangle, which is why its product below carries the
  // flag 0, where full matrices have -1 or 1 for transposed.
  double* S = mem_take(std::max<int64_t>(1, nn + 3 * n * o + o * o + n * n));
  double* X = S + nn;  // nocc rows of N
  double* C = X + n * o;
  double* P = C + n * o;  // nocc rows of N: P row k = S C_k
  double* T = P + n * o;  // nocc x nocc
  double* Z = T + o * o;  // N x N
  if (nn) rec_read(overlap, 0, S, 8 * nn);
  if (n * o != 0) {
    rec_read(columns, 0, X, 8 * n * o);
    rec_read(coefficients, 0, C, 8 * n * o);
  }
  // P^T (nocc x N) = C^T S; T = C^T X.
  ri_multiply(C, S, P, o, n, n, -1, 0, 1.0, 0.0);
  // T(l, k) = C_l . X_k. Half of the P T term is taken from X, because adding Z and its transpose
  // brings it in twice.
  ri_multiply(C, X, T, o, n, o, -1, 1, 1.0, 0.0);
  // X' = X - 0.5 P T (as rows: X'_k = X_k - 0.5 sum_l T(l, k) P_l).
  ri_multiply(T, P, X, o, o, n, 1, -1, -0.5, 1.0);
  // Z = X' P^T (N x N), out = Z + Z^T packed.
  ri_multiply(X, P, Z, n, o, n, 1, -1, 1.0, 0.0);
  // With no orbitals the product has nothing to sum; clearing Z makes the result a zero matrix.
  if (o == 0) vec_fill(Z, 0.0, n * n);
  // The overlap is no longer needed once P exists, so its storage takes the result, of the same
  // packed length.
  for (int64_t r = 0, k = 0; r < n; ++r)
    for (int64_t c = 0; c <= r; ++c) S[k++] = Z[r * n + c] + Z[c * n + r];
  if (nn) rec_write(out, 0, S, 8 * nn);
  mem_release(S);
}

// Each node treats its own blocks and gathers acc and e locally; these are summed before the
// master applies the factor a and adds them to *energy and pmm. Rows nx .. stride - 1 of a block
// are neither read nor written.
void ri_exchange_from_three_index(const char* B, const char* metric, const char* P, const char* pmm,
                                  double* energy, double a, int32_t add, int32_t form, int32_t nx, int32_t nblocks,
                                  int32_t stride, int64_t M) {
  const int64_t mm = M * (M + 1) / 2, rows = nx;
  double* Vinv = mem_take(std::max<int64_t>(1, M * M + mm));
  ri_read_inverse_metric(Vinv, Vinv + M * M, metric, M);
  double* acc = mem_take(std::max<int64_t>(1, mm));
  double* Bx = mem_take(std::max<int64_t>(1, 3 * rows * M));
  double* G = Bx + rows * M;
  double* old = G + rows * M;
  vec_fill(acc, 0.0, mm);
  double e = 0;
  if (!add) ri_declare_dense(P, nblocks, stride, M);
  const int32_t nodes = run_state.nodes;
  for (int32_t o = run_state.node; o < nblocks; o += nodes) {
    // Block o lies on node o % nodes at local place o / nodes: with 3 nodes, block 7 is the third
    // block of node 1.
    const int64_t at = 8 * (o / nodes) * int64_t{stride} * M;
    if (rows * M == 0) continue;
    rec_read(B, at, Bx, 8 * rows * M);
    ri_multiply(Bx, Vinv, G, rows, M, M, -1, -1, -1.0, 0.0);
    if (form == 0) la_multiply_blocked(Bx, Bx, acc, M, nx, M, 1, -1, 0, -0.5, 1.0);
    else la_multiply_blocked(G, G, acc, M, nx, M, 1, -1, 0, 0.5, 1.0);
    e += 0.5 * vec_dot(Bx, G, rows * M);
    // Scaling has to wait until acc and e have used G. They get their factor a at the end, and
    // would otherwise carry it more than once.
    vec_scale(G, a, rows * M);
    if (add) {
      rec_read(P, at, old, 8 * rows * M);
      vec_axpy(G, old, 1.0, rows * M);
    }
    rec_write(P, at, G, 8 * rows * M);
  }
  if (nodes > 1) {
    msg_transfer(&e, 1, 2, 0, '+');
    if (mm) intd_sum_doubles_onto_master(acc, mm);
  }
  if (run_state.master) {
    *energy += a * e;
    vec_scale(acc, a, mm);
    if (mm) {
      // The old matrix is read whatever add says, so pmm must already hold mm doubles. Vinv is
      // finished with and serves as the buffer.
      rec_read(pmm, 0, Vinv, 8 * mm);
      vec_axpy(acc, Vinv, 1.0, mm);
      rec_write(pmm, 0, acc, 8 * mm);
    }
  }
  mem_release(Vinv);
}

void ri_add_scaled_vector_rank_update(const char* P, const char* pmm, const char* u, const char* v, const char* w,
                                      double a, int32_t nblocks, int32_t rows, int64_t M, int32_t add_matrix,
                                      int32_t add_blocks) {
  const int64_t mm = M * (M + 1) / 2;
  double* U = mem_take(std::max<int64_t>(1, 3 * M + mm + int64_t{rows} * M));
  double* Vv = U + M;
  double* Wv = Vv + M;
  double* A = Wv + M;
  double* block = A + mm;
  if (run_state.master && M) {
    rec_read(u, 0, U, 8 * M);
    rec_read(v, 0, Vv, 8 * M);
    rec_read(w, 0, Wv, 8 * M);
  }
  // Only w goes to all nodes, for the blocks; u and v enter just the two-index matrix, which the
  // master forms.
  if (M) intd_broadcast_doubles(Wv, M);
  if (!add_blocks) ri_declare_dense(P, nblocks, rows, M);
  const int32_t nodes = run_state.nodes;
  for (int32_t i = run_state.node; i < nblocks; i += nodes) {
    const int64_t at = 8 * (i / nodes) * int64_t{rows} * M;
    if (add_blocks) rec_read(P, at, block, 8 * rows * M);
    else vec_fill(block, 0.0, rows * M);
    // Block i changes in its row i alone, so nblocks must not exceed rows.
    vec_axpy(block + i * M, Wv, a, M);
    rec_write(P, at, block, 8 * rows * M);
  }
  if (run_state.master && mm) {
    if (add_matrix) rec_read(pmm, 0, A, 8 * mm);
    else vec_fill(A, 0.0, mm);
    // The update is symmetric, so the lower triangle suffices. For M = 1, a = 1, u = 2, v = 3, w =
    // 5 it subtracts 1 + 0.5 (9 + 9) = 10.
    for (int64_t r = 0, k = 0; r < M; ++r)
      for (int64_t c = 0; c <= r; ++c, ++k)
        A[k] -= 0.25 * a * U[r] * U[c] +
                0.5 * a * ((Wv[r] - U[r]) * Vv[c] + Vv[r] * (Wv[c] - U[c]));
    rec_write(pmm, 0, A, 8 * mm);
  }
  mem_release(U);
}

}  // namespace kelvane
