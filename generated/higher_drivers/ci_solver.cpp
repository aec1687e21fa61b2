// The block Davidson solver of the multi-state CI drivers.
#include "generated/higher_drivers/ci_solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "generated/higher_drivers/frame.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Each record has 3NE slots of one stored vector, and slot k of the products is H applied to slot
// k of the trials. Slots 0 to 2NE-1 hold the subspace.
constexpr const char* kTrials = "ci_TN";
constexpr const char* kProducts = "ci_GN";
// The roots converge to a residual norm rather than its square: at least
// this many iterations are allowed.
constexpr int32_t kRootIterations = 64;

// Room for the packed matrix, the eigenvectors, the eigenvalues and the printed residuals at the
// largest subspace, 2NE. For ne = 2, c = 4 and the sum is 10 + 16 + 8 = 34.
int64_t subspace_doubles(int32_t ne) {
  const int64_t c = 2 * int64_t{ne};
  return c * (c + 1) / 2 + c * c + 2 * c;
}

// Slot k of a record, read in place when the store is in memory and the
// slot starts on a double boundary, else copied into buf.
const double* slot(const char* record, int32_t k, int64_t h, double* buf) {
  // The result may point into the store instead of buf, so callers treat it as read-only and use
  // the returned pointer.
  if (const double* p = rec_view_doubles(record, 8 * h * k, 8 * h)) return p;
  rec_read(record, 8 * h * k, buf, 8 * h);
  return buf;
}

void write_slot(const char* record, int32_t k, const double* x, int64_t h) { rec_write(record, 8 * h * k, x, 8 * h); }

}  // namespace

// The offset is slot_index times h, so h must be the stored length by which the solver spaces its
// slots.
void gen_ci_write_trial(int32_t slot_index, const double* x, int64_t h) { write_slot(kTrials, slot_index, x, h); }
void gen_ci_read_trial(int32_t slot_index, double* x, int64_t h) { rec_read(kTrials, 8 * h * slot_index, x, 8 * h); }

void gen_ci_check_space(const GenCiMethod& method, const GenCiSettings& s) {
  const int64_t h = method.vector_doubles(), hs = method.stored_doubles();
  const int64_t record_bytes = 24 * int64_t{s.ne} * hs;
  const int64_t free_store = rec_free_space();
  if (2 * record_bytes > free_store)
    run_fatal_stop_printf("%s: the %d states need two scratch records of %lld MB, the record store has %lld MB free: "
                          "give a store at least %lld MB larger (\"disk\" of \"$system\": disk=-N keeps N MB in "
                          "memory, disk=N puts N GB in files under path=)\n",
                          s.label, s.ne, static_cast<long long>(record_bytes >> 20),
                          static_cast<long long>(free_store >> 20),
                          static_cast<long long>(((2 * record_bytes - free_store) >> 20) + 1));
  const int64_t iterate = subspace_doubles(s.ne) + method.iteration_doubles() + 2 * h +
                          (method.packs() ? 2 * hs : 0);
  const int64_t guess = method.guess_doubles();
  // The guess buffer is released before the iteration arrays are taken, so the larger of the two
  // decides, not their sum.
  const int64_t need = iterate > guess ? iterate : guess;
  int64_t free_pool = 0;
  mem_hook(&free_pool, 0, 'm');
  if (need > free_pool / 8)
    run_fatal_stop_printf("%s: the %d states need %lld MB of memory, the pool has %lld MB free: raise \"memory\" of "
                          "\"$system\" (MB) by at least %lld\n",
                          s.label, s.ne, static_cast<long long>((8 * need) >> 20),
                          static_cast<long long>(free_pool >> 20),
                          static_cast<long long>(((8 * need - free_pool) >> 20) + 1));
}

int32_t gen_ci_solve(GenCiMethod& method, const GenCiSettings& s) {
  // The records keep the vectors in the method's stored form (hs doubles);
  // H and the preconditioner act on whole vectors (h doubles).
  const int64_t h = method.vector_doubles(), hs = method.stored_doubles();
  const bool packs = method.packs();
  const int32_t ne = s.ne;
  rec_allocate(kTrials, 24 * int64_t{ne} * hs);
  rec_allocate(kProducts, 24 * int64_t{ne} * hs);

  // The first iteration reads slots 0 to NE-1, so the guess must leave NE trials there. They must
  // be orthonormal, because the subspace problem is solved without an overlap matrix.
  double* guess = mem_take(method.guess_doubles());
  method.guess(guess);
  mem_release(guess);

  const int64_t c = 2 * int64_t{ne};
  double* M = mem_take(subspace_doubles(ne));
  double* V = M + c * (c + 1) / 2;
  double* lambda = V + c * c;
  double* r = lambda + c;

  const GenRootConvergence conv = gen_root_convergence();
  int32_t n = ne, iterations = 0;
  const int32_t cap = std::max(s.max_iterations, kRootIterations);
  for (int32_t it = 0; it < cap; ++it) {
    iterations = it + 1;
    double* blocks = mem_take(method.iteration_doubles() + 2 * h + (packs ? 2 * hs : 0));
    // J, K whole vectors; P, Q stored ones (the same buffers when the
    // stored form is the whole vector).
    double* J = blocks + method.iteration_doubles();
    double* K = J + h;
    double* P = packs ? K + h : J;
    double* Q = packs ? P + hs : K;
    method.read_blocks(blocks);

    // Products of the vectors that have none yet.
    for (int32_t k = it == 0 ? 0 : ne; k < n; ++k) {
      const double* t = slot(kTrials, k, hs, P);
      // Packed, t moves to the unpacked copy in J; otherwise it already points to a whole vector.
      if (packs) method.load(t, J), t = J;
      vec_fill(K, 0.0, h);
      method.sigma(blocks, t, K);
      if (packs) method.store(K, Q);
      write_slot(kProducts, k, Q, hs);
    }

    // Subspace matrix and its eigenpairs.
    for (int32_t k = 0; k < n; ++k) {
      // Column k of the upper triangle, packed: l = 1, k = 2 lands at 1 + 3 = 4. Both vectors are
      // in use at once, hence the separate buffers Q and P.
      const double* g = slot(kProducts, k, hs, Q);
      for (int32_t l = 0; l <= k; ++l)
        M[l + int64_t{k} * (k + 1) / 2] = method.stored_metric(slot(kTrials, l, hs, P), g);
    }
    if (s.jacobi_subspace)
      la_jacobi_eigen(M, V, lambda, n, 0);
    else
      la_eigen_symmetric(M, V, lambda, n);
    if (s.energy != nullptr) *s.energy = lambda[s.ie];
    std::puts(" E:");
    vec_print_matrix(lambda, 1, ne, 0);

    // Collapse onto the Ritz vectors, staged in slots 2NE .. 3NE-1.
    for (int32_t k = 0; k < ne; ++k) {
      // The eigenvectors are packed with stride n, the current size, not the capacity c.
      const double* v = V + int64_t{n} * k;
      vec_fill(P, 0.0, hs);
      for (int32_t l = 0; l < n; ++l) vec_axpy(P, slot(kTrials, l, hs, Q), v[l], hs);
      write_slot(kTrials, 2 * ne + k, P, hs);
      // H is linear, so the same combination of the old products gives the product of the new
      // vector without another call of sigma.
      vec_fill(P, 0.0, hs);
      for (int32_t l = 0; l < n; ++l) vec_axpy(P, slot(kProducts, l, hs, Q), v[l], hs);
      write_slot(kProducts, 2 * ne + k, P, hs);
    }
    // Copied down only now, since every combination above reads the old slots 0 to n-1.
    for (int32_t k = 0; k < ne; ++k) {
      write_slot(kTrials, k, slot(kTrials, 2 * ne + k, hs, P), hs);
      write_slot(kProducts, k, slot(kProducts, 2 * ne + k, hs, P), hs);
    }

    // One correction per state that is not converged.
    n = ne;
    int32_t settled = 0;
    double worst = 0.0;
    for (int32_t k = 0; k < ne; ++k) {
      const double* y = slot(kProducts, k, hs, Q);
      // A view into the store must be copied first, or the update below would change the record
      // itself.
      if (y != Q) vec_copy(Q, y, hs);
      vec_axpy(Q, slot(kTrials, k, hs, P), -lambda[k], hs);
      const double squared = method.stored_metric(Q, Q), norm = std::sqrt(squared);
      // Only the printed value varies with the settings; convergence is tested on the norm.
      r[k] = s.per_state_test || s.residual_norm ? norm : squared;
      worst = std::max(worst, norm);
      if (norm <= conv.residual) {
        ++settled;
        // Without the per-state test a settled state still contributes a correction, until all are
        // settled.
        if (s.per_state_test) continue;
      }
      // The residual is in K from here on (unpacked, K is Q itself), and once preconditioned Q is
      // free to buffer slots.
      if (packs) method.load(Q, K);
      vec_fill(J, 0.0, h);
      method.precondition(blocks, K, J);
      if (packs) method.store(J, P);
      // n counts the corrections already accepted in this pass, so the new one is made orthogonal
      // to them as well.
      for (int32_t l = 0; l < n; ++l) {
        const double* t = slot(kTrials, l, hs, Q);
        vec_axpy(P, t, -method.stored_metric(t, P), hs);
      }
      const double size = std::sqrt(method.stored_metric(P, P));
      // A correction almost inside the span is dropped, as scaling it up would mostly amplify
      // rounding error.
      if (size > 0.1 * conv.residual) {
        vec_scale(P, 1.0 / size, hs);
        write_slot(kTrials, n, P, hs);
        // At most NE corrections are added, so n stays within 2NE and below the staging slots.
        ++n;
      }
    }
    std::puts(" g:");
    vec_print_matrix(r, 1, ne, 0);
    if (s.print_subspace_size) std::printf(" L=%2d\n", n);
    std::fflush(stdout);
    mem_release(blocks);

    // With no new vector the next subspace would be the same one, so the loop ends then too.
    if (settled == ne || n == ne) break;
    if (it + 1 == cap) gen_stop_at_cap(s.label, cap, worst, conv.residual);
  }

  double* x = mem_take(h + (packs ? hs : 0));
  for (int32_t k = 0; k < ne; ++k) {
    const double* t = slot(kTrials, k, hs, packs ? x + h : x);
    if (packs) method.load(t, x), t = x;
    method.report(k, lambda[k], t);
  }
  std::fflush(stdout);
  mem_release(x);
  // M also holds lambda, which the reports read, so it is released after them.
  mem_release(M);
  method.finish();
  rec_free(kProducts);
  rec_free(kTrials);
  return iterations;
}

}  // namespace kelvane
