/*
 * Runs subspace iterations for the lowest eigenpairs of a symmetric matrix and for linear systems
 * with several right-hand sides, with the vectors kept in named records and the algebra done on
 * the master. A step takes the products of the newest basis vectors, extends the stored projected
 * matrix, solves the small problem and appends preconditioned, orthonormalised residuals to the
 * basis. Between steps the caller has to form the products of the nnew added vectors; nsub and
 * nnew carry that state and are broadcast at the end of each step. The start-vector routines fill
 * the first basis, and a separate search looks for roots the subspace has missed once the
 * residuals give no new direction. The remaining functions update a response solution and report
 * how an iteration ended.
 */
#include "correlation/solvers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/products.h"
#include "linalg/eigen.h"
#include "linalg/solve.h"
#include "linalg/sort.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Estimates or Ritz values closer than this are taken as one degenerate
// level (partners of a symmetry that the orbitals and the grid keep to about
// this).
constexpr double kDegenerate = 1e-6;

// Vectors of equal length lie back to back, so slot 3 with len = 10 starts at byte 240. An empty
// vector causes no record access.
void read_vec(const char* name, int64_t slot, int64_t len, double* x) {
  if (len > 0) rec_read(name, 8 * slot * len, x, 8 * len);
}
void write_vec(const char* name, int64_t slot, int64_t len, const double* x) {
  if (len > 0) rec_write(name, 8 * slot * len, x, 8 * len);
}

// One buffer serves all the vectors: the 1 is cleared after each write, which avoids refilling len
// zeros.
void write_unit_vectors(const char* vectors, const int64_t* index, int32_t nvec, int64_t len) {
  std::vector<double> v(len, 0.0);
  for (int32_t k = 0; k < nvec; ++k) {
    v[index[k]] = 1.0;
    write_vec(vectors, k, len, v.data());
    v[index[k]] = 0.0;
  }
}

// The counters are set on the master alone, and the nodes need the same values to take the same
// next step.
void broadcast_counters(int32_t* nsub, int32_t* nnew) {
  msg_transfer(nsub, 1, 1, 0, 'b');
  msg_transfer(nnew, 1, 1, 0, 'b');
}

// S(k, i) = b_i . (A b_k) for the new k = nsub .. N-1 and i <= k; the new
// products are read in groups of at most `group`.
void extend_subspace(double* S, const char* basis, const char* products, int64_t nsub, int64_t nnew, int64_t len,
                     int64_t group) {
  std::vector<double> Y(std::max<int64_t>(group, 1) * len), b(len);
  // The loop advances by group, so group must be at least 1; the last group may be shorter.
  for (int64_t g0 = nsub; g0 < nsub + nnew; g0 += group) {
    const int64_t m = std::min(group, nsub + nnew - g0);
    for (int64_t j = 0; j < m; ++j) read_vec(products, g0 + j, len, Y.data() + j * len);
    // Each basis vector is read once per group and paired with all products of that group. The
    // range reaches the last k of the group, so the test k >= i drops pairs above the diagonal.
    for (int64_t i = 0; i < g0 + m; ++i) {
      read_vec(basis, i, len, b.data());
      for (int64_t j = 0; j < m; ++j) {
        const int64_t k = g0 + j;
        // Packed lower triangle by rows: k = 2, i = 1 lands at 3 + 1 = 4. Rows below nsub are left
        // as they were read.
        if (k >= i) S[k * (k + 1) / 2 + i] = vec_dot(b.data(), Y.data() + j * len, len);
      }
    }
  }
}

}  // namespace

// Removes the stored basis from the candidates, then orthonormalises them among themselves in
// order, and returns how many survive at the front of cand. The stored vectors must already be
// orthonormal, since the overlap is not divided by their norm. work needs room for len doubles.
int32_t corr_orthonormalise_candidates(double* cand, int32_t count, const char* basis, int64_t nbasis,
                                       int64_t len, double threshold, bool strict, double* work) {
  for (int64_t i = 0; i < nbasis && count > 0; ++i) {
    read_vec(basis, i, len, work);
    for (int32_t j = 0; j < count; ++j) vec_axpy(cand + j * len, work, -vec_dot(work, cand + j * len, len), len);
  }
  int32_t kept = 0;
  for (int32_t j = 0; j < count; ++j) {
    double* x = cand + j * len;
    // Overlaps are taken with the current x, after the earlier subtractions, which limits the loss
    // of orthogonality through rounding.
    for (int32_t k = 0; k < kept; ++k) vec_axpy(x, cand + k * len, -vec_dot(cand + k * len, x, len), len);
    const double norm = std::sqrt(vec_dot(x, x, len));
    // At norm equal to threshold, strict drops the vector and the other form keeps it. The negated
    // comparison also drops a NaN norm, and with a threshold of zero it drops a null vector before
    // the division.
    if (strict ? !(norm > threshold) : threshold > norm) continue;
    vec_scale(x, 1.0 / norm, len);
    // kept never exceeds j, so moving a survivor forward cannot overwrite a candidate still to be
    // processed.
    if (kept != j) vec_copy(cand + kept * len, x, len);
    ++kept;
  }
  return kept;
}

// Gathers up to room directions from two sources, residuals of further Ritz pairs first and unit
// vectors second, and orthonormalises them against the basis. d serves as the estimate of the
// matrix diagonal and p as the divisor of the residuals. A result of 0 means that nothing was
// found to add.
int32_t corr_davidson_missing_directions(double* out, int32_t room, const MissingRootSubspace& sub,
                                         const double* d, const double* p, int64_t len, double threshold,
                                         double* work) {
  const int64_t N = sub.nbasis;
  const int32_t nr = sub.nroots;
  if (room <= 0 || len <= 0 || nr <= 0) return 0;
  constexpr double kUnit = 1 - 1e-12;
  std::vector<double> weight(len, 0.0);
  // The margin: how far the estimate may lie above the matrix diagonal,
  // measured on the basis vectors that are unit vectors (the start
  // vectors), and how far a root lies below the estimate of its leading
  // configuration. Without a unit vector (a restart from earlier roots)
  // there is no measure and nothing is added.
  double margin = 0;
  bool measured = false;
  for (int64_t k = 0; k < N; ++k) {
    read_vec(sub.basis, k, len, work);
    int64_t top = 0;
    for (int64_t t = 0; t < len; ++t) {
      // For an orthonormal basis the sum of squares at t is the part of unit vector t that lies in
      // the subspace, between 0 and 1 up to rounding.
      weight[t] += work[t] * work[t];
      if (std::fabs(work[t]) > std::fabs(work[top])) top = t;
    }
    if (work[top] * work[top] > kUnit) {
      // For a unit vector the diagonal element of S is the true matrix diagonal: an estimate of
      // 0.50 against S = 0.42 gives an excess of 0.08.
      const double excess = d[top] - sub.S[k * (k + 1) / 2 + k];
      // The first measurement replaces the initial zero, so a negative excess is not hidden by it.
      margin = measured ? std::max(margin, excess) : excess;
      measured = true;
    }
  }
  if (!measured) return 0;
  std::vector<double> x(len), y(len);
  // Builds Ritz vector k in x and its matrix product in y from the stored records; eigenvector k
  // occupies V[k * N] onwards.
  auto ritz_pair = [&](int32_t k) {
    vec_fill(x.data(), 0.0, len);
    vec_fill(y.data(), 0.0, len);
    for (int64_t i = 0; i < N; ++i) {
      read_vec(sub.basis, i, len, work);
      vec_axpy(x.data(), work, sub.V[k * N + i], len);
      read_vec(sub.products, i, len, work);
      vec_axpy(y.data(), work, sub.V[k * N + i], len);
    }
  };
  for (int32_t r = 0; r < nr; ++r) {
    ritz_pair(r);
    // The largest component names the leading configuration of the root: an estimate of 0.50 for a
    // root at 0.38 raises the margin to at least 0.12.
    margin = std::max(margin, d[vec_index_max_abs(x.data(), len)] - sub.e[r]);
  }
  const double highest = sub.e[nr - 1];
  int32_t count = 0;
  // The residual directions of the further Ritz pairs that may converge
  // below the highest root: a configuration added below brings its own.
  for (int32_t k = nr; k < N && count < room && sub.e[k] - margin < highest; ++k) {
    ritz_pair(k);
    double* r = out + count * len;
    for (int64_t t = 0; t < len; ++t) r[t] = y[t] - sub.e[k] * x[t];
    // A skipped pair leaves count alone, so the next pair reuses the same place in out.
    if (!(std::sqrt(vec_dot(r, r, len)) > threshold)) continue;
    for (int64_t t = 0; t < len; ++t) r[t] /= p[t];
    // Scaling to unit length makes the 1e-6 cutoff of the final orthonormalisation a relative one,
    // whatever the size of the residual.
    vec_scale(r, 1.0 / std::sqrt(vec_dot(r, r, len)), len);
    ++count;
  }
  // Unit vectors on configurations the subspace does not hold.
  std::vector<int64_t> chosen(room - count);
  // The unit vectors get the room that the residuals left over, and they are judged by the same
  // margin and highest root.
  const int32_t units = corr_missing_root_configurations(chosen.data(), room - count, d, weight.data(), len, margin,
                                                         highest);
  for (int32_t k = 0; k < units; ++k, ++count) {
    vec_fill(out + count * len, 0.0, len);
    out[count * len + chosen[k]] = 1.0;
  }
  // Orthonormalisation may drop directions that the basis or an earlier candidate already spans,
  // so the result can be smaller than count.
  return corr_orthonormalise_candidates(out, count, sub.basis, N, len, 1e-6, true, work);
}

// Picks configurations whose lowered estimate falls below the highest root and which the subspace
// does not hold. With margin 0.12 and highest 0.40, an estimate of 0.50 qualifies (0.38) and one
// of 0.53 does not (0.41).
int32_t corr_missing_root_configurations(int64_t* chosen, int32_t room, const double* d, const double* weight,
                                         int64_t count, double margin, double highest) {
  // A unit vector is taken as held by the subspace when at least 90% of its
  // square lies in it: a root several configurations share can be missed
  // even where each of them has half its weight in the subspace.
  constexpr double kHeld = 0.9;
  std::vector<int64_t> cand;
  for (int64_t t = 0; t < count; ++t)
    if (weight[t] < kHeld && d[t] - margin < highest) cand.push_back(t);
  // The stable sort keeps equal estimates in index order, so the choice is reproducible.
  std::stable_sort(cand.begin(), cand.end(), [d](int64_t a, int64_t b) { return d[a] < d[b]; });
  // Whole groups of near-degenerate estimates unless the first alone is too
  // large.
  int32_t n = 0;
  for (size_t i = 0; i < cand.size() && n < room;) {
    size_t j = i + 1;
    while (j < cand.size() && d[cand[j]] - d[cand[i]] <= kDegenerate) ++j;
    // With room = 3 and two groups of two, the first group is taken and the second would make
    // four, so the result is 2. A first group of five is cut to three instead.
    if (n > 0 && n + static_cast<int64_t>(j - i) > room) break;
    for (size_t k = i; k < j && n < room; ++k) chosen[n++] = cand[k];
    i = j;
  }
  return n;
}

// Writes the orbital-energy differences as the diagonal and unit vectors on the nvec smallest of
// them as start vectors. The work is the master's; other nodes return at once.
void corr_cis_initial_vectors(const char* vectors, const char* diagonal, const char* alpha_energies,
                              const char* beta_energies, int32_t ncore, int32_t noa, int32_t nob, int32_t nva,
                              int32_t nvb, int32_t closed, int32_t nvec, int32_t print) {
  if (!run_state.master) return;
  // An open-shell vector holds the alpha block followed by the beta block: 3 x 4 alpha and 2 x 5
  // beta pairs give La = 12 and len = 22. A closed shell has the alpha block alone.
  const int64_t La = int64_t{noa} * nva, len = La + (closed != 0 ? 0 : int64_t{nob} * nvb);
  std::vector<double> ea(ncore + noa + nva), eb(ncore + nob + nvb), d(std::max<int64_t>(len, 1));
  rec_read(alpha_energies, 0, ea.data(), 8 * int64_t(ea.size()));
  rec_read(beta_energies, 0, eb.data(), 8 * int64_t(eb.size()));
  // The virtual index runs fastest, so pair (i, a) sits at i * nva + a; the printed labels below
  // are decoded from this order.
  for (int64_t i = 0; i < noa; ++i)
    for (int64_t a = 0; a < nva; ++a) d[i * nva + a] = ea[ncore + noa + a] - ea[ncore + i];
  if (closed == 0)
    for (int64_t i = 0; i < nob; ++i)
      for (int64_t a = 0; a < nvb; ++a) d[La + i * nvb + a] = eb[ncore + nob + a] - eb[ncore + i];
  // The diagonal must be stored before the selection loop, which overwrites the chosen elements of
  // d.
  write_vec(diagonal, 0, len, d.data());
  std::vector<int64_t> chosen(std::max(nvec, 1));
  if (print != 0) std::printf(" initial vectors:\n");
  for (int32_t k = 0; k < nvec; ++k) {
    const int64_t at = vec_index_min(d.data(), len);
    chosen[k] = at;
    if (print != 0) {
      const bool beta = at >= La;
      // Turns the position back into one-based orbital numbers: at = 7 with nva = 4, ncore = 1 and
      // noa = 3 gives J / nv = 1 and J % nv = 3, printed as 3 -> 8.
      const int64_t J = beta ? at - La : at, nv = beta ? nvb : nva, no = beta ? nob : noa;
      const long long i = ncore + J / nv + 1, a = ncore + no + J % nv + 1;
      if (closed != 0)
        std::printf(" %3lld  -> %4lld   e = %10.7lf\n", i, a, d[at]);
      else
        std::printf(" %3lld%c -> %4lld%c  e = %10.7lf\n", i, beta ? 'b' : 'a', a, beta ? 'b' : 'a', d[at]);
    }
    // Takes the chosen element out of the next minimum search. The scheme relies on nvec not
    // exceeding len and on real differences staying below 1e8.
    d[at] = 1e8;
  }
  if (print != 0) std::fflush(stdout);
  write_unit_vectors(vectors, chosen.data(), nvec, len);
}

// Raises nvec until it no longer cuts through a degenerate level: for the values 0.3, 0.5, 0.5,
// 0.7 a request for 2 becomes 3.
int32_t corr_whole_degenerate_count(const double* d, int64_t len, int32_t nvec) {
  // A request of zero or less gives 0, and one that reaches len gives len; neither needs the sort.
  if (nvec <= 0 || len <= nvec) return static_cast<int32_t>(std::min<int64_t>(std::max(nvec, 0), len));
  std::vector<double> sorted(d, d + len);
  std::sort(sorted.begin(), sorted.end());
  int64_t count = nvec;
  while (count < len && sorted[count] - sorted[count - 1] <= kDegenerate) ++count;
  return static_cast<int32_t>(count);
}

// Takes the first nvec positions in the sort order of the stored diagonal; nvec must not exceed
// len. Unlike the CIS start, it reads a diagonal that already exists and leaves it unchanged.
void corr_unit_start_vectors(const char* vectors, const char* diagonal, int32_t len, int32_t nvec) {
  if (!run_state.master) return;
  std::vector<double> d(std::max(len, 1));
  std::vector<int32_t> order(std::max(len, 1)), work(std::max(len, 1));
  read_vec(diagonal, 0, len, d.data());
  vec_argsort(d.data(), order.data(), work.data(), len);
  std::vector<int64_t> chosen(std::max(nvec, 1));
  for (int32_t k = 0; k < nvec; ++k) chosen[k] = order[k];
  write_unit_vectors(vectors, chosen.data(), nvec, len);
}

// Starts from twice the requested roots and widens through near-equal values up to three times:
// nroots = 3 and nbasis = 20 give 6, and at most 9 if the values beyond are degenerate. It cannot
// exceed nbasis.
int32_t corr_davidson_block(const double* e, int32_t nroots, int64_t nbasis) {
  int64_t block = std::min<int64_t>(2 * int64_t{nroots}, nbasis);
  while (block < nbasis && block < 3 * int64_t{nroots} && e[block] - e[block - 1] <= kDegenerate) ++block;
  return static_cast<int32_t>(block);
}

// One Davidson step: on entry the basis holds nsub + nnew vectors with their products, on return
// nsub counts all of these and nnew the directions just appended. The threshold decides both when
// a root is converged and when a candidate is too small to keep.
void corr_davidson_step(const char* roots, const char* basis, const char* products, const char* diagonal,
                        const char* subspace, double* eigenvalues, double* residual_norms, const double* threshold,
                        int32_t* nsub, int32_t* nnew, int32_t len, int32_t nroots, int32_t batch, int32_t mode) {
  if (run_state.master) {
    const int64_t N = int64_t{*nsub} + *nnew, L = len, ns = *nsub;
    // The group size bounds the memory for Ritz vectors and residuals, at the price of reading the
    // basis and products again for each group.
    const int64_t group = std::max(1, std::min(batch, nroots));
    std::vector<double> S(N * (N + 1) / 2 + 1), Sc(S.size()), V(N * N + 1), e(N + 1);
    // Packing by rows makes the old triangle a prefix of the new one: ns = 3 reads 6 numbers, and
    // N = 5 later writes 15 with those 6 in place.
    if (ns > 0) rec_read(subspace, 0, S.data(), 8 * (ns * (ns + 1) / 2));
    extend_subspace(S.data(), basis, products, ns, *nnew, L, group);
    rec_write(subspace, 0, S.data(), 8 * (N * (N + 1) / 2));
    // The eigenvalue routine gets a copy, because S itself is still needed if the missing-root
    // search runs.
    vec_copy(Sc.data(), S.data(), N * (N + 1) / 2);
    la_eigen_symmetric(Sc.data(), V.data(), e.data(), static_cast<int32_t>(N));
    const int32_t nr = static_cast<int32_t>(std::min<int64_t>(nroots, N));
    for (int32_t k = 0; k < nr; ++k) eigenvalues[k] = e[k];
    // The block of Ritz pairs that get directions: the requested roots and
    // the further pairs of corr_davidson_block, which may still fall below
    // the highest root. A further pair takes part while its value lowered
    // by its residual norm lies below the highest root.
    const int32_t nw = nr > 0 ? corr_davidson_block(e.data(), nr, N) : 0;
    const double highest = nr > 0 ? e[nr - 1] : 0.0;
    std::vector<double> d(L), X(group * L), R(group * L), b(L);
    read_vec(diagonal, 0, L, d.data());
    // In mode 2 the stored diagonal is squared before use, both as divisor of the residuals and as
    // estimate in the missing-root search.
    if (mode == 2)
      for (double& x : d) x *= x;
    int32_t count = 0;
    for (int32_t h = 0; h < nw; h += static_cast<int32_t>(group)) {
      const int32_t m = static_cast<int32_t>(std::min<int64_t>(group, nw - h));
      vec_fill(X.data(), 0.0, m * L);
      vec_fill(R.data(), 0.0, m * L);
      // The sum stops at N, not N + count: vectors appended by an earlier group have no products
      // yet and wait for the next step.
      for (int64_t i = 0; i < N; ++i) {
        read_vec(basis, i, L, b.data());
        for (int32_t j = 0; j < m; ++j) vec_axpy(X.data() + j * L, b.data(), V[(h + j) * N + i], L);
      }
      // Ritz vectors beyond the requested roots serve to form residuals and are not written.
      for (int32_t j = 0; j < m && h + j < nr; ++j) write_vec(roots, h + j, L, X.data() + j * L);
      for (int64_t i = 0; i < N; ++i) {
        read_vec(products, i, L, b.data());
        for (int32_t j = 0; j < m; ++j) vec_axpy(R.data() + j * L, b.data(), V[(h + j) * N + i], L);
      }
      // Residuals; the converged roots give no candidate.
      int32_t cands = 0;
      for (int32_t j = 0; j < m; ++j) {
        double* r = R.data() + j * L;
        vec_axpy(r, X.data() + j * L, -e[h + j], L);
        const double norm = std::sqrt(vec_dot(r, r, L));
        if (h + j < nr) residual_norms[h + j] = norm;
        // With the highest root at 0.40, a further pair at 0.45 with norm 0.08 takes part (0.37),
        // while one with norm 0.03 does not (0.42).
        if (*threshold >= norm || (h + j >= nr && !(e[h + j] - norm < highest))) continue;
        // The divisor is the diagonal without a shift by the Ritz value, so its elements have to
        // be nonzero.
        for (int64_t t = 0; t < L; ++t) r[t] /= d[t];
        if (cands != j) vec_copy(R.data() + cands * L, r, L);
        ++cands;
      }
      // Projects against N + count vectors, including those appended by earlier groups, which is
      // why each group is written to the basis before the next one starts.
      const int32_t kept = corr_orthonormalise_candidates(R.data(), cands, basis, N + count, L, *threshold, true,
                                                          b.data());
      for (int32_t j = 0; j < kept; ++j) write_vec(basis, N + count + j, L, R.data() + j * L);
      count += kept;
    }
    // Small residuals show that the Ritz pairs are eigenpairs, not that they are the lowest ones.
    // The search therefore runs when no direction is left; if it also finds none, nnew becomes 0.
    if (count == 0) {
      std::vector<double> P(int64_t{nroots} * L);
      // The struct receives pointers into the local arrays, which have to stay alive and unchanged
      // during the call.
      const MissingRootSubspace sub = {basis, products, N, S.data(), V.data(), e.data(), nr};
      count = corr_davidson_missing_directions(P.data(), nroots, sub, d.data(), d.data(), L, *threshold, b.data());
      for (int32_t j = 0; j < count; ++j) write_vec(basis, N + j, L, P.data() + j * L);
    }
    *nsub = static_cast<int32_t>(N);
    *nnew = count;
  }
  // Eigenvalues and residual norms are not sent along; this function fills them on the master
  // alone.
  broadcast_counters(nsub, nnew);
}

// One step for A x = -rhs, the sign following from the residual rhs + A x formed below. With an
// empty basis it just creates start vectors; otherwise it solves in the subspace and extends it.
// The preconditioner multiplies the residual here, whereas the Davidson step divides by its
// diagonal.
void corr_subspace_linear_step(const char* solutions, const char* rhs, const char* basis, const char* products,
                               const char* preconditioner, const char* subspace, const char* projections,
                               double* solution_norms, double* residual_norms, const double* threshold,
                               const double* trust_radius, int32_t* nsub, int32_t* nnew, int32_t nrhs,
                               int32_t len, double* model_changes) {
  if (run_state.master) {
    const int64_t L = len, ns = *nsub, N = ns + *nnew;
    std::vector<double> p(L), F(std::max(nrhs, 1) * L), b(L);
    read_vec(preconditioner, 0, L, p.data());
    for (int32_t r = 0; r < nrhs; ++r) read_vec(rhs, r, L, F.data() + r * L);
    if (N == 0) {
      // The start vectors omit the minus sign of the solution, as the span alone matters.
      // Dependent right-hand sides are dropped, so nnew can be below nrhs.
      std::vector<double> C(F);
      for (int32_t r = 0; r < nrhs; ++r)
        for (int64_t t = 0; t < L; ++t) C[r * L + t] *= p[t];
      const int32_t kept = corr_orthonormalise_candidates(C.data(), nrhs, basis, 0, L, *threshold, true, b.data());
      for (int32_t j = 0; j < kept; ++j) write_vec(basis, j, L, C.data() + j * L);
      *nsub = 0;
      *nnew = kept;
    } else {
      std::vector<double> S(N * (N + 1) / 2 + 1), P(nrhs * N + 1, 0.0);
      if (ns > 0) {
        rec_read(subspace, 0, S.data(), 8 * (ns * (ns + 1) / 2));
        // The projections are stored with stride ns and must be spread to stride N: for ns = 2 and
        // N = 3, the first element of the second right-hand side moves from index 2 to index 3.
        std::vector<double> old(nrhs * ns);
        rec_read(projections, 0, old.data(), 8 * nrhs * ns);
        for (int32_t r = 0; r < nrhs; ++r)
          for (int64_t k = 0; k < ns; ++k) P[r * N + k] = old[r * ns + k];
      }
      extend_subspace(S.data(), basis, products, ns, *nnew, L, std::max<int64_t>(*nnew, 1));
      for (int64_t k = ns; k < N; ++k) {
        // Old projections stay valid because neither the right-hand sides nor the earlier basis
        // vectors change, so just the new rows are computed.
        read_vec(basis, k, L, b.data());
        for (int32_t r = 0; r < nrhs; ++r) P[r * N + k] = vec_dot(b.data(), F.data() + r * L, L);
      }
      rec_write(subspace, 0, S.data(), 8 * (N * (N + 1) / 2));
      rec_write(projections, 0, P.data(), 8 * nrhs * N);
      std::vector<double> Sc(S), V(N * N), e(N), c(nrhs * N, 0.0), y(N), g(N), shift(std::max(nrhs, 1), 0.0);
      la_eigen_symmetric(Sc.data(), V.data(), e.data(), static_cast<int32_t>(N));
      for (int32_t r = 0; r < nrhs; ++r) {
        // Expresses the projected right-hand side in the eigenvectors of the subspace matrix,
        // where the solution separates into one number per eigenvalue.
        for (int64_t i = 0; i < N; ++i) g[i] = vec_dot(V.data() + i * N, P.data() + r * N, N);
        if (trust_radius != nullptr) {
          // The step is limited to the trust radius separately for each right-hand side, and the
          // level shift found is kept for the residual. Without a radius the shift stays zero.
          la_trust_region_step(y.data(), g.data(), e.data(), &shift[r], nullptr, *trust_radius,
                               static_cast<int32_t>(N));
        } else {
          // A vanishing eigenvalue leaves its direction out of the step.
          for (int64_t i = 0; i < N; ++i) y[i] = e[i] != 0.0 ? -g[i] / e[i] : 0.0;
        }
        // Turns the step from the eigenbasis back into coefficients of the basis vectors.
        for (int64_t i = 0; i < N; ++i) vec_axpy(c.data() + r * N, V.data() + i * N, y[i], N);
        if (model_changes != nullptr) {
          // g . y + 1/2 y . e y in the eigenbasis of the subspace matrix.
          double change = 0.0;
          // For g = -0.2, e = 2 and y = 0.1 the term is 0.1 * (-0.2 + 0.1) = -0.01, a predicted
          // decrease.
          for (int64_t i = 0; i < N; ++i) change += y[i] * (g[i] + 0.5 * e[i] * y[i]);
          model_changes[r] = change;
        }
      }
      std::vector<double> X(nrhs * L, 0.0), R(nrhs * L, 0.0);
      for (int64_t k = 0; k < N; ++k) {
        read_vec(basis, k, L, b.data());
        for (int32_t r = 0; r < nrhs; ++r) vec_axpy(X.data() + r * L, b.data(), c[r * N + k], L);
      }
      for (int32_t r = 0; r < nrhs; ++r) {
        if (solution_norms != nullptr) solution_norms[r] = std::sqrt(vec_dot(X.data() + r * L, X.data() + r * L, L));
        write_vec(solutions, r, L, X.data() + r * L);
        vec_copy(R.data() + r * L, F.data() + r * L, L);
        // The residual is rhs + shift * x + A x; without the shift term a step held back by the
        // radius would not count as converged.
        vec_axpy(R.data() + r * L, X.data() + r * L, shift[r], L);
      }
      for (int64_t k = 0; k < N; ++k) {
        read_vec(products, k, L, b.data());
        for (int32_t r = 0; r < nrhs; ++r) vec_axpy(R.data() + r * L, b.data(), c[r * N + k], L);
      }
      int32_t cands = 0;
      for (int32_t r = 0; r < nrhs; ++r) {
        double* x = R.data() + r * L;
        // The norm is taken before preconditioning and reported for converged systems too, which
        // then give no candidate.
        residual_norms[r] = std::sqrt(vec_dot(x, x, L));
        if (!(residual_norms[r] > *threshold)) continue;
        for (int64_t t = 0; t < L; ++t) x[t] *= p[t];
        if (cands != r) vec_copy(R.data() + cands * L, x, L);
        ++cands;
      }
      const int32_t kept = corr_orthonormalise_candidates(R.data(), cands, basis, N, L, *threshold, true, b.data());
      for (int32_t j = 0; j < kept; ++j) write_vec(basis, N + j, L, R.data() + j * L);
      *nsub = static_cast<int32_t>(N);
      *nnew = kept;
    }
  }
  // Solutions are in their record, but the norms and model changes filled above exist on the
  // master alone.
  broadcast_counters(nsub, nnew);
}

// Moves x along p and lowers the residual r by the matching multiple of q, the product of the
// matrix with p: p.r = 0.5 and p.q = 2 give a step of 0.25. A zero p.q leaves both unchanged.
// Returns the largest residual element and hands p.q back through pq; format must accept an
// integer and then a double.
double corr_response_update(const double* p, const double* q, double* r, double* x, int64_t len, int32_t it,
                            const char* format, double* pq) {
  *pq = vec_dot(p, q, len);
  const double step = *pq != 0.0 ? vec_dot(p, r, len) / *pq : 0.0;
  vec_axpy(r, q, -step, len);
  vec_axpy(x, p, step, len);
  const double g = len > 0 ? vec_max_abs(r, len) : 0.0;
  std::printf(format, it, g);
  std::fflush(stdout);
  return g;
}

// Compares the curvature along a direction with that of the diagonal: pDp = 4 makes the direction
// flat when |pAp| is at most 4e-6. A pDp of zero or less gives false, as there is no scale to
// compare with.
bool corr_response_direction_is_flat(double pAp, double pDp) {
  // Real directions keep a good part of the gap curvature (the gaps
  // dominate the orbital Hessian); flat ones fall to rounding level.
  constexpr double kFlatCurvature = 1e-6;
  return pDp > 0.0 && std::fabs(pAp) <= kFlatCurvature * pDp;
}

// Prints the notice and returns, so leaving the iteration is up to the caller.
void corr_response_flat_stop(const char* what, int32_t iterations, double g) {
  std::printf(" %s stopped after %d iterations: the remaining residual lies along a rotation without "
              "curvature (g = %.3e); the solution of the smallest residual is used\n",
              what, iterations, g);
  std::fflush(stdout);
}

// The converged flag alone decides; norm and threshold just fill the message.
void corr_stop_unless_converged(bool converged, const char* name, int64_t iterations, double norm, double threshold,
                                const char* measure) {
  if (converged) return;
  run_fatal_stop_printf("\n %s not converged: %s is still %.3e, above %.3e, after %lld iterations; no energy is"
                        " reported\n",
                        name, measure, norm, threshold, static_cast<long long>(iterations));
}

// Unlike the fatal stop above, this lets the calculation go on with the unconverged result.
void corr_warn_not_converged(const char* name, int64_t iterations, double norm, double threshold) {
  std::printf(" warning: %s is not converged after %lld iterations (residual norm %.3e, threshold %.3e)\n", name,
              static_cast<long long>(iterations), norm, threshold);
  std::fflush(stdout);
}

void corr_response_limit_warning(int32_t limit, double g, double threshold) {
  std::printf(" warning: the MP2 orbital response reached %d iterations with g = %.3e above %.3e; "
              "the last solution is used\n",
              limit, g, threshold);
  std::fflush(stdout);
}

}  // namespace kelvane
