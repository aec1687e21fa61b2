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

constexpr const char* kTrials = "ci_TN";
constexpr const char* kProducts = "ci_GN";
// The roots converge to a residual norm rather than its square: at least
// this many iterations are allowed.
constexpr int32_t kRootIterations = 64;

int64_t subspace_doubles(int32_t ne) {
  const int64_t c = 2 * int64_t{ne};
  return c * (c + 1) / 2 + c * c + 2 * c;
}

// Slot k of a record, read in place when the store is in memory and the
// slot starts on a double boundary, else copied into buf.
const double* slot(const char* record, int32_t k, int64_t h, double* buf) {
  if (const double* p = rec_view_doubles(record, 8 * h * k, 8 * h)) return p;
  rec_read(record, 8 * h * k, buf, 8 * h);
  return buf;
}

void write_slot(const char* record, int32_t k, const double* x, int64_t h) { rec_write(record, 8 * h * k, x, 8 * h); }

}  // namespace

void gen_ci_write_trial(int32_t slot_index, const double* x, int64_t h) { write_slot(kTrials, slot_index, x, h); }
void gen_ci_read_trial(int32_t slot_index, double* x, int64_t h) { rec_read(kTrials, 8 * h * slot_index, x, 8 * h); }

void gen_ci_check_space(const GenCiMethod& method, const GenCiSettings& s) {
  const int64_t h = method.vector_doubles();
  const int64_t record_bytes = 24 * int64_t{s.ne} * h;
  const int64_t free_store = rec_free_space();
  if (2 * record_bytes > free_store)
    run_fatal_stop_printf("%s: the %d states need two scratch records of %lld MB, the record store has %lld MB free\n",
                          s.label, s.ne, static_cast<long long>(record_bytes >> 20),
                          static_cast<long long>(free_store >> 20));
  const int64_t iterate = subspace_doubles(s.ne) + method.iteration_doubles() + 2 * h;
  const int64_t guess = method.guess_doubles();
  const int64_t need = iterate > guess ? iterate : guess;
  int64_t free_pool = 0;
  mem_hook(&free_pool, 0, 'm');
  if (need > free_pool / 8)
    run_fatal_stop_printf("%s: the %d states need %lld MB of memory, the pool has %lld MB free\n", s.label, s.ne,
                          static_cast<long long>((8 * need) >> 20), static_cast<long long>(free_pool >> 20));
}

int32_t gen_ci_solve(GenCiMethod& method, const GenCiSettings& s) {
  const int64_t h = method.vector_doubles();
  const int32_t ne = s.ne;
  rec_allocate(kTrials, 24 * int64_t{ne} * h);
  rec_allocate(kProducts, 24 * int64_t{ne} * h);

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
    double* blocks = mem_take(method.iteration_doubles() + 2 * h);
    double* J = blocks + method.iteration_doubles();
    double* K = J + h;
    method.read_blocks(blocks);

    // Products of the vectors that have none yet.
    for (int32_t k = it == 0 ? 0 : ne; k < n; ++k) {
      const double* t = slot(kTrials, k, h, J);
      vec_fill(K, 0.0, h);
      method.sigma(blocks, t, K);
      write_slot(kProducts, k, K, h);
    }

    // Subspace matrix and its eigenpairs.
    for (int32_t k = 0; k < n; ++k) {
      const double* g = slot(kProducts, k, h, K);
      for (int32_t l = 0; l <= k; ++l) M[l + int64_t{k} * (k + 1) / 2] = method.metric(slot(kTrials, l, h, J), g);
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
      const double* v = V + int64_t{n} * k;
      vec_fill(J, 0.0, h);
      for (int32_t l = 0; l < n; ++l) vec_axpy(J, slot(kTrials, l, h, K), v[l], h);
      write_slot(kTrials, 2 * ne + k, J, h);
      vec_fill(J, 0.0, h);
      for (int32_t l = 0; l < n; ++l) vec_axpy(J, slot(kProducts, l, h, K), v[l], h);
      write_slot(kProducts, 2 * ne + k, J, h);
    }
    for (int32_t k = 0; k < ne; ++k) {
      write_slot(kTrials, k, slot(kTrials, 2 * ne + k, h, J), h);
      write_slot(kProducts, k, slot(kProducts, 2 * ne + k, h, J), h);
    }

    // One correction per state that is not converged.
    n = ne;
    int32_t settled = 0;
    for (int32_t k = 0; k < ne; ++k) {
      const double* y = slot(kProducts, k, h, K);
      if (y != K) vec_copy(K, y, h);
      vec_axpy(K, slot(kTrials, k, h, J), -lambda[k], h);
      const double squared = method.metric(K, K), norm = std::sqrt(squared);
      r[k] = s.per_state_test || s.residual_norm ? norm : squared;
      if (getenv("GEN_DEBUG")) fprintf(stderr, "it %d k %d norm %.3e n %d\n", it, k, norm, n);
      if (norm <= conv.residual) {
        ++settled;
        if (s.per_state_test) continue;
      }
      vec_fill(J, 0.0, h);
      method.precondition(blocks, K, J);
      for (int32_t l = 0; l < n; ++l) {
        const double* t = slot(kTrials, l, h, K);
        vec_axpy(J, t, -method.metric(t, J), h);
      }
      const double size = std::sqrt(method.metric(J, J));
      if (size > 0.1 * conv.residual) {
        vec_scale(J, 1.0 / size, h);
        write_slot(kTrials, n, J, h);
        ++n;
      }
    }
    std::puts(" g:");
    vec_print_matrix(r, 1, ne, 0);
    if (s.print_subspace_size) std::printf(" L=%2d\n", n);
    std::fflush(stdout);
    mem_release(blocks);

    if (settled == ne || n == ne) break;
    if (it + 1 == cap) gen_frame_cap_warning(s.label, cap);
  }

  double* x = mem_take(h);
  for (int32_t k = 0; k < ne; ++k) method.report(k, lambda[k], slot(kTrials, k, h, x));
  std::fflush(stdout);
  mem_release(x);
  mem_release(M);
  method.finish();
  rec_free(kProducts);
  rec_free(kTrials);
  return iterations;
}

}  // namespace kelvane
