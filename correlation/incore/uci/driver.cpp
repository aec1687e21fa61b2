// UCI(n): the sigma build over whole vectors, the Davidson iterations and
// the driver that grows the space level by level from the exact singles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "correlation/incore/uci/uci.h"
#include "correlation/solvers.h"
#include "input/theory_class.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

// The Davidson iterations of one excitation level: residual norms below
// kDavidsonResidual end them, at most kDavidsonIterations.
constexpr int32_t kDavidsonIterations = 32;
constexpr double kDavidsonResidual = 1e-4;

namespace {

// Bundles what each kernel call needs. The start table has n + 1 entries per total level la + lb,
// indexed within a level by lb, so with n = 3 block (1, 1) begins at start[2 * 4 + 1] = start[9].
// R is held by reference and must outlive the Ctx.
struct Ctx {
  const UciIntegrals& R;
  int32_t noa, nob, nva, nvb, n;
  const int64_t* start;
  double* blk(double* v, int32_t la, int32_t lb) const { return v + start[(la + lb) * (n + 1) + lb]; }
  const double* blk(const double* v, int32_t la, int32_t lb) const { return v + start[(la + lb) * (n + 1) + lb]; }
  // Length of a vector that runs through level L: the offset of that level's last block, (0, L),
  // plus its size. Levels are stored in ascending order, so a vector of a lower level is a prefix
  // of one of a higher level.
  int64_t level_end(int32_t L) const {
    return start[L * (n + 1) + L] + icci_uci_block_size(noa, nob, nva, nvb, 0, L);
  }
};

// The seven same-group kernels on block (la, lb) of s from b.
void same_group(const Ctx& c, double* s, const double* b, int32_t la, int32_t lb) {
  // Writes stay inside block (la, lb), but the last two kernels read its neighbours (la - 1, lb +
  // 1) and (la + 1, lb - 1), which have the same total level. Contributions add to what out
  // already holds, so the caller clears s beforehand.
  const UciIntegrals& R = c.R;
  double* out = c.blk(s, la, lb);
  const double* in = c.blk(b, la, lb);
  icci_sigma_same_hole_fock(out, R.Ha, R.Hb, in, c.noa, c.nob, c.nva, c.nvb, la, lb);
  icci_sigma_same_particle_fock(out, R.Ha, R.Hb, in, c.noa, c.nob, c.nva, c.nvb, la, lb);
  icci_sigma_same_hole_pairs(out, R.Raa, R.Rbb, R.Rab, in, c.noa, c.nob, c.nva, c.nvb, la, lb);
  icci_sigma_same_particle_pairs(out, R.Raa, R.Rbb, R.Rab, in, c.noa, c.nob, c.nva, c.nvb, la, lb);
  icci_sigma_same_hole_particle(out, R.Raa, R.Rbb, R.Rab, in, c.noa, c.nob, c.nva, c.nvb, la, lb);
  if (la >= 1) icci_sigma_beta_to_alpha(out, R.Rab, c.blk(b, la - 1, lb + 1), c.noa, c.nob, c.nva, c.nvb, la - 1, lb + 1);
  if (lb >= 1) icci_sigma_alpha_to_beta(out, R.Rab, c.blk(b, la + 1, lb - 1), c.noa, c.nob, c.nva, c.nvb, la + 1, lb - 1);
}

// The six down-1 kernels from block (la, lb) of b.
void down1(const Ctx& c, double* s, const double* b, int32_t la, int32_t lb) {
  const UciIntegrals& R = c.R;
  // Here (la, lb) names the source and the output goes one level lower, whereas in up1 it names
  // the target. Looping either one over level L therefore handles the coupling between L and L -
  // 1, and nothing above L is touched.
  const double* in = c.blk(b, la, lb);
  if (la >= 1) {
    double* out = c.blk(s, la - 1, lb);
    icci_sigma_alpha_down_fock(out, R.Ha, in, c.noa, c.nob, c.nva, c.nvb, la, lb);
  }
  if (lb >= 1) {
    double* out = c.blk(s, la, lb - 1);
    icci_sigma_beta_down_fock(out, R.Hb, in, c.noa, c.nob, c.nva, c.nvb, la, lb);
  }
  if (la >= 1) icci_sigma_alpha_down_hole(c.blk(s, la - 1, lb), R.Raa, R.Rab, in, c.noa, c.nob, c.nva, c.nvb, la, lb);
  if (lb >= 1) icci_sigma_beta_down_hole(c.blk(s, la, lb - 1), R.Rbb, R.Rab, in, c.noa, c.nob, c.nva, c.nvb, la, lb);
  if (la >= 1)
    icci_sigma_alpha_down_particle(c.blk(s, la - 1, lb), R.Raa, R.Rab, in, c.noa, c.nob, c.nva, c.nvb, la, lb);
  if (lb >= 1)
    icci_sigma_beta_down_particle(c.blk(s, la, lb - 1), R.Rbb, R.Rab, in, c.noa, c.nob, c.nva, c.nvb, la, lb);
}

// The six up-1 kernels into block (la, lb) of s.
void up1(const Ctx& c, double* s, const double* b, int32_t la, int32_t lb) {
  const UciIntegrals& R = c.R;
  double* out = c.blk(s, la, lb);
  if (la >= 1) icci_sigma_alpha_up_fock(out, R.Ha, c.blk(b, la - 1, lb), c.noa, c.nob, c.nva, c.nvb, la, lb);
  if (lb >= 1) icci_sigma_beta_up_fock(out, R.Hb, c.blk(b, la, lb - 1), c.noa, c.nob, c.nva, c.nvb, la, lb);
  if (la >= 1) icci_sigma_alpha_up_hole(out, R.Raa, R.Rab, c.blk(b, la - 1, lb), c.noa, c.nob, c.nva, c.nvb, la, lb);
  if (lb >= 1) icci_sigma_beta_up_hole(out, R.Rbb, R.Rab, c.blk(b, la, lb - 1), c.noa, c.nob, c.nva, c.nvb, la, lb);
  if (la >= 1)
    icci_sigma_alpha_up_particle(out, R.Raa, R.Rab, c.blk(b, la - 1, lb), c.noa, c.nob, c.nva, c.nvb, la, lb);
  if (lb >= 1)
    icci_sigma_beta_up_particle(out, R.Rbb, R.Rab, c.blk(b, la, lb - 1), c.noa, c.nob, c.nva, c.nvb, la, lb);
}

// Raises by two levels into block (la, lb) of s: two alpha, one of each, or two beta excitations.
// The guards drop sources with a negative index; block (2, 0), for instance, receives only from
// (0, 0).
void up2(const Ctx& c, double* s, const double* b, int32_t la, int32_t lb) {
  const UciIntegrals& R = c.R;
  double* out = c.blk(s, la, lb);
  if (la >= 2) icci_sigma_alpha_up_double(out, R.Raa, c.blk(b, la - 2, lb), c.noa, c.nob, c.nva, c.nvb, la, lb);
  if (la >= 1 && lb >= 1)
    icci_sigma_alpha_beta_up_double(out, R.Rab, c.blk(b, la - 1, lb - 1), c.noa, c.nob, c.nva, c.nvb, la, lb);
  if (lb >= 2) icci_sigma_beta_up_double(out, R.Rbb, c.blk(b, la, lb - 2), c.noa, c.nob, c.nva, c.nvb, la, lb);
}

// The reverse of up2: block (la, lb) of b is the source and the three targets lie two levels
// lower. It must see the final, scaled b of the upper level, because it adds straight into lower
// blocks of s that are already filled.
void down2(const Ctx& c, double* s, const double* b, int32_t la, int32_t lb) {
  const UciIntegrals& R = c.R;
  const double* in = c.blk(b, la, lb);
  if (la >= 2) icci_sigma_alpha_down_double(c.blk(s, la - 2, lb), R.Raa, in, c.noa, c.nob, c.nva, c.nvb, la, lb);
  if (la >= 1 && lb >= 1)
    icci_sigma_alpha_beta_down_double(c.blk(s, la - 1, lb - 1), R.Rab, in, c.noa, c.nob, c.nva, c.nvb, la, lb);
  if (lb >= 2) icci_sigma_beta_down_double(c.blk(s, la, lb - 2), R.Rbb, in, c.noa, c.nob, c.nva, c.nvb, la, lb);
}

}  // namespace

// Computes s = H b over levels 0 to L. The kernels accumulate, so s is cleared first and whatever
// it held is discarded. Each coupling between two levels is handled when S is the higher of them,
// upward and downward, so no block beyond L is read. At S = 2, up2 fills (2, 0), (1, 1) and (0, 2)
// from (0, 0), and down2 returns their contributions to (0, 0).
void icci_uci_sigma_build(const double* b, double* s, int32_t L, const UciIntegrals& R, int32_t noa, int32_t nob,
                          int32_t nva, int32_t nvb, const int64_t* start, int32_t n) {
  const Ctx c{R, noa, nob, nva, nvb, n, start};
  vec_fill(s, 0.0, c.level_end(L));
  for (int32_t S = 0; S <= L; ++S) {
    for (int32_t V = 0; V <= S; ++V) same_group(c, s, b, S - V, V);
    if (S >= 1) {
      for (int32_t j = 0; j <= S; ++j) down1(c, s, b, S - j, j);
      for (int32_t j = 0; j <= S; ++j) up1(c, s, b, S - j, j);
    }
    if (S >= 2) {
      for (int32_t j = 0; j <= S; ++j) up2(c, s, b, S - j, j);
      for (int32_t j = 0; j <= S; ++j) down2(c, s, b, S - j, j);
    }
  }
}

// Refines ns states in the space through level L. On entry b[0..ns) must be orthonormal and s[k]
// must equal H b[k]; b and s need 4 * ns slots each. On return the first ns slots hold the Ritz
// vectors with their sigma vectors, E their energies and g their residual norms. The slot pointers
// themselves may have been permuted. Returns 1 when converged, 0 when the iteration limit is
// reached.
int32_t icci_uci_davidson(int32_t L, int32_t ns, double** b, double** s, double* M, double* Y, double* E,
                          double* Eprev, double* g, const UciIntegrals& R, int32_t noa, int32_t nob, int32_t nva,
                          int32_t nvb, const int64_t* start, int32_t n) {
  const Ctx c{R, noa, nob, nva, nvb, n, start};
  const int64_t NL = c.level_end(L);
  const int32_t Cmax = 4 * ns;
  int32_t Q = ns, iter = 0, converged = 0;
  std::printf(" iteration %2d:\n", 0);
  vec_copy(Eprev, E, ns);
  for (;;) {
    // M is the packed lower triangle of b^T H b, with element (V, S) at V(V + 1)/2 + S, so (2, 1)
    // sits at index 4. No overlap matrix is formed, which is why the b vectors must stay
    // orthonormal.
    for (int32_t V = 0; V < Q; ++V)
      for (int32_t S = 0; S <= V; ++S) M[V * (V + 1) / 2 + S] = vec_dot(b[S], s[V], NL);
    la_eigen_symmetric(M, Y, E, Q);
    // Rotate the slots in place into the Ritz vectors (pivoted Gauss-Jordan).
    for (int32_t r = 0; r < Q; ++r) {
      // Row r of Y holds the coefficients of Ritz vector r. The pivot is the largest remaining
      // coefficient of that row, searched from column r onward so that finished slots are never
      // swapped. Swapping pointers together with the columns of Y avoids moving any vector data.
      const int32_t p = r + static_cast<int32_t>(vec_index_max_abs(Y + r * Q + r, Q - r));
      if (p != r) {
        std::swap(b[p], b[r]);
        std::swap(s[p], s[r]);
        for (int32_t a = 0; a < Q; ++a) std::swap(Y[a * Q + p], Y[a * Q + r]);
      }
      // Slot r becomes the new vector, so the other rows must be re-expressed in terms of it. With
      // rows (0.6, 0.8) and (0.8, -0.6), the swap gives (0.8, 0.6) and (-0.6, 0.8); after pivot
      // 0.8 the second row is (-0.75, 1.25), which still yields 0.8 times old b[0] minus 0.6 times
      // old b[1]. Applying the same steps to s keeps s = H b without a rebuild.
      const double piv = Y[r * Q + r];
      vec_scale(b[r], piv, NL);
      vec_scale(s[r], piv, NL);
      for (int32_t a = 0; a < Q; ++a)
        if (a != r) Y[a * Q + r] /= piv;
      Y[r * Q + r] = 1.0;
      for (int32_t U = 0; U < Q; ++U) {
        if (U == r) continue;
        const double y = Y[r * Q + U];
        vec_axpy(b[r], b[U], y, NL);
        vec_axpy(s[r], s[U], y, NL);
        for (int32_t a = 0; a < Q; ++a)
          if (a != r) Y[a * Q + U] -= Y[a * Q + r] * y;
        Y[r * Q + U] = 0.0;
      }
    }
    // Keeps all Q Ritz vectors while ns more fit, otherwise only the first 3 * ns. With ns = 2 and
    // Cmax = 8, Q = 6 stays, but Q = 7 is cut to 6. Because b and s are already rotated, the cut
    // needs no new sigma vectors.
    const int32_t Rk = Q + ns <= Cmax ? Q : 3 * ns;
    Q = Rk;
    for (int32_t k = 0; k < ns; ++k) {
      if (Q >= Cmax) break;
      // The residual H b - E b is formed in the sigma slot of the vector about to be added. That
      // slot is free, and icci_uci_sigma_build overwrites it later; if the state is skipped, Q
      // does not advance and the next state reuses it.
      double* r = s[Q];
      vec_copy(r, s[k], NL);
      vec_axpy(r, b[k], -E[k], NL);
      g[k] = std::sqrt(vec_dot(r, r, NL));
      if (g[k] < kDavidsonResidual) continue;
      double* t = b[Q];
      // The loop below starts at level 1, so this clearing leaves the reference element of the
      // correction at zero.
      vec_fill(t, 0.0, NL);
      for (int32_t lev = 1; lev <= L; ++lev)
        for (int32_t S = 0; S <= lev; ++S)
          icci_apply_denominator(c.blk(t, lev - S, S), c.blk(static_cast<const double*>(r), lev - S, S), R.Ha, R.Hb,
                                 0.0, noa, nob, nva, nvb, lev - S, S);
      double nt = std::sqrt(vec_dot(t, t, NL));
      // A residual confined to the reference element gives a zero correction, which could not be
      // normalized. The negated test also skips a NaN norm.
      if (!(nt > 0.0)) continue;
      vec_scale(t, 1.0 / nt, NL);
      // Projects out one vector at a time, including those added earlier in this pass. As t had
      // unit norm, the new norm is the share of it lying outside the space; below 1e-4 the vector
      // is nearly dependent and is dropped rather than magnified by the rescaling.
      for (int32_t j = 0; j < Q; ++j) vec_axpy(t, b[j], -vec_dot(b[j], t, NL), NL);
      nt = std::sqrt(vec_dot(t, t, NL));
      if (nt < 1e-4) continue;
      vec_scale(t, 1.0 / nt, NL);
      ++Q;
    }
    std::printf("    E          dE           g       \n");
    for (int32_t k = 0; k < ns; ++k) std::printf("%12.8lf%12.8lf%12.8lf\n", E[k], E[k] - Eprev[k], g[k]);
    std::fflush(stdout);
    // No state contributed a new vector, either because its residual was small or because its
    // correction was dropped.
    if (Q == Rk) {
      converged = 1;
      break;
    }
    // Leaves before building sigma vectors that no further diagonalization would use; the first ns
    // slots still hold the latest Ritz vectors.
    if (iter + 1 >= kDavidsonIterations) break;
    ++iter;
    std::printf(" iteration %2d:\n", iter);
    vec_copy(Eprev, E, ns);
    // Only the slots added in this pass need a sigma build, since the kept ones were rotated along
    // with b.
    for (int32_t k = Rk; k < Q; ++k) icci_uci_sigma_build(b[k], s[k], L, R, noa, nob, nva, nvb, start, n);
  }
  return converged;
}

// Yields 0 both for a theory string that does not parse as UCI(n) and for a level that is not
// positive, so callers can test for either with one comparison.
int32_t icci_uci_level(const char* theory) {
  int32_t level = 0;
  return job_theory_level(theory, "UCI(", &level) && level > 0 ? level : 0;
}

void icci_uci_check(const char* theory, int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t nstates) {
  const int32_t n = icci_uci_level(theory);
  if (n < 1)
    run_fatal_stop_printf("\n theory %s: the excitation level of UCI(n) must be a whole number of at least 1\n",
                          theory);
  // The highest total excitation possible: each spin is limited by the smaller of its occupied and
  // virtual counts. With 5 occupied and 2 virtual orbitals per spin it is 4. Levels up to 64 above
  // it pass this test, so n = 68 is accepted and 69 stops, before n sizes an allocation.
  const int32_t top = (noa < nva ? noa : nva) + (nob < nvb ? nob : nvb);
  if (n > top + 64)
    run_fatal_stop_printf("\n theory %s: excitation level %d is beyond the %d levels this system has\n", theory, n,
                          top);
  int64_t* c = mem_take<int64_t>(3 * (static_cast<int64_t>(n) + 1));
  const int64_t NK = icci_uci_counts(c, c + n + 1, c + 2 * (n + 1), noa, nob, nva, nvb, n);
  // The second array starts at c + n + 1, so c[n + 2] is its element 1; both reads rely on n being
  // at least 1. The sum is the dimension of the matrix icci_solve_uci diagonalizes for its
  // starting vectors, hence the limit on states.
  const int64_t singles = 1 + c[1] + c[n + 2];
  mem_release(c);
  if (nstates < 1 || nstates > singles)
    run_fatal_stop_printf("\n theory %s: %d states asked for (state %d), but the reference and its single "
                          "excitations give only %lld\n",
                          theory, nstates, nstates - 1, static_cast<long long>(singles));
  // NK bounds every level count and block offset.
  if (NK > INT32_MAX)
    run_fatal_stop_printf("\n theory %s: %lld determinants are beyond the 2147483647 this program can address\n",
                          theory, static_cast<long long>(NK));
}

// Solves for ns states, each level starting from the converged vectors of the one below. The
// inputs should have passed icci_uci_check first. Energies are relative to the reference
// throughout, including those returned in Estates; *Eref is added only when printing. With n = 1
// the level loop does not run and the singles energies are returned.
void icci_solve_uci(const double* Eref, const double* Ha, const double* Hb, const double* Raa, const double* Rbb,
                    const double* Rab, double* Estates, int32_t noa, int32_t nob, int32_t nva, int32_t nvb, int32_t n,
                    int32_t ns) {
  const UciIntegrals R{Ha, Hb, Raa, Rbb, Rab};
  // A. counts and header
  int64_t* counts = mem_take<int64_t>(3 * (static_cast<int64_t>(n) + 1) + (n + 1) * (n + 1));
  int64_t *NAA = counts, *NBB = counts + n + 1, *NT = counts + 2 * (n + 1), *start = counts + 3 * (n + 1);
  const int64_t NK = icci_uci_counts(NAA, NBB, NT, noa, nob, nva, nvb, n);
  icci_uci_block_offsets(start, noa, nob, nva, nvb, n);
  std::printf("\n Configuration Interaction:\n No = %2d, %2d  Nv = %2d, %2d\n", noa, nob, nva, nvb);
  for (int32_t k = 0; k <= n; ++k)
    std::printf(" K = %2d: NAA = %6d, NBB = %6d, NT = %8d\n", k, static_cast<int>(NAA[k]), static_cast<int>(NBB[k]),
                static_cast<int>(NT[k]));
  std::printf(" NK = %8d\n", static_cast<int>(NK));
  const Ctx c{R, noa, nob, nva, nvb, n, start};
  const int32_t C = 4 * ns;
  // One allocation carries both pointer tables, so releasing b releases s too. The Davidson
  // rotation swaps entries, so after it b[0] need not equal vec, and the vector storage must be
  // released through vec.
  double** b = mem_take<double*>(2 * C);
  double** s = b + C;
  double* vec = mem_take(2 * C * NK);
  vec_fill(vec, 0.0, 2 * C * NK);
  for (int32_t k = 0; k < C; ++k) {
    b[k] = vec + k * NK;
    s[k] = vec + (C + k) * NK;
  }

  // B. singles space
  const int32_t m = static_cast<int32_t>(1 + NAA[1] + NBB[1]);
  // One block holds the packed matrix, the m by m eigenvectors and the m eigenvalues; for m = 3
  // that is 6 + 9 + 3 doubles.
  double* Hc = mem_take(static_cast<int64_t>(m) * (m + 1) / 2 + static_cast<int64_t>(m) * m + m);
  double* V = Hc + static_cast<int64_t>(m) * (m + 1) / 2;
  double* e = V + static_cast<int64_t>(m) * m;
  // The zero diagonal for the reference makes its energy the origin for all the others.
  Hc[0] = 0.0;
  double* u = b[0];
  double* t = s[0];
  double* A0 = c.blk(t, 1, 0);
  double* B0 = c.blk(t, 0, 1);
  const double* Au = c.blk(static_cast<const double*>(u), 1, 0);
  const double* Bu = c.blk(static_cast<const double*>(u), 0, 1);
  // Applies H to one unit vector per column, using b[0] and s[0] as scratch. Column 0 is not
  // needed: its couplings arrive as element 0 of the later columns through the two down kernels.
  // Only t[0..col] is kept, so col = 2 fills packed elements 3, 4 and 5.
  for (int32_t col = 1; col < m; ++col) {
    vec_fill(u, 0.0, m);
    vec_fill(t, 0.0, m);
    u[col] = 1.0;
    icci_sigma_same_hole_fock(A0, Ha, Hb, Au, noa, nob, nva, nvb, 1, 0);
    icci_sigma_same_hole_fock(B0, Ha, Hb, Bu, noa, nob, nva, nvb, 0, 1);
    icci_sigma_same_particle_fock(A0, Ha, Hb, Au, noa, nob, nva, nvb, 1, 0);
    icci_sigma_same_particle_fock(B0, Ha, Hb, Bu, noa, nob, nva, nvb, 0, 1);
    icci_sigma_same_hole_particle(A0, Raa, Rbb, Rab, Au, noa, nob, nva, nvb, 1, 0);
    icci_sigma_same_hole_particle(B0, Raa, Rbb, Rab, Bu, noa, nob, nva, nvb, 0, 1);
    icci_sigma_beta_to_alpha(A0, Rab, Bu, noa, nob, nva, nvb, 0, 1);
    icci_sigma_alpha_to_beta(B0, Rab, Au, noa, nob, nva, nvb, 1, 0);
    icci_sigma_alpha_down_fock(t, Ha, Au, noa, nob, nva, nvb, 1, 0);
    icci_sigma_beta_down_fock(t, Hb, Bu, noa, nob, nva, nvb, 0, 1);
    vec_copy(Hc + static_cast<int64_t>(col) * (col + 1) / 2, t, col + 1);
  }
  vec_fill(u, 0.0, m);
  vec_fill(t, 0.0, m);
  std::printf("H(CIS):\n");
  vec_print_matrix(Hc, m, 0, 0);
  la_eigen_symmetric(Hc, V, e, m);
  std::printf(" E(CIS):\n");
  vec_print_matrix(e, 1, 1, 0);
  if (noa * nva > 0) vec_print_matrix(e + 1, nva, noa, 0);
  if (nob * nvb > 0) vec_print_matrix(e + 1 + noa * nva, nvb, nob, 0);
  for (int32_t k = 0; k < ns; ++k) {
    vec_copy(b[k], V + static_cast<int64_t>(k) * m, m);
    // An eigenvector satisfies H v = e v, so its sigma vector is just the scaled copy. The level
    // loop depends on s being right for the lower space.
    vec_copy(s[k], V + static_cast<int64_t>(k) * m, m);
    vec_scale(s[k], e[k], m);
    Estates[k] = e[k];
    std::printf("  E(%2d) = %12.8lf\n", k, e[k]);
  }
  mem_release(Hc);
  // Sized for the largest subspace of C = 4 * ns vectors: packed M, square Y and four arrays of
  // length C. E needs C entries rather than ns because the eigensolver works on up to C roots. For
  // ns = 1 this is 10 + 16 + 16 doubles.
  double* M = mem_take(static_cast<int64_t>(C) * (C + 1) / 2 + static_cast<int64_t>(C) * C + 4 * C);
  double* Y = M + C * (C + 1) / 2;
  double* E = Y + C * C;
  double* Eprev = E + C;
  double* E2 = Eprev + C;
  double* g = E2 + C;
  for (int32_t k = 0; k < ns; ++k) E[k] = Estates[k];

  // C. levels 2 .. n
  for (int32_t L = 2; L <= n; ++L) {
    const int64_t NL = c.level_end(L);
    std::printf("\n excitation level = %2d, N = %7d\n", L, static_cast<int>(NL));
    const int64_t L0 = start[L * (n + 1)];
    for (int32_t k = 0; k < ns; ++k) {
      Eprev[k] = E[k];
      // Only the part belonging to level L is cleared; the lower part of s[k] is already the sigma
      // vector within the lower space and is reused. The up kernels then give the coupling of the
      // old vector to the new level, from which the denominators make a first guess.
      vec_fill(s[k] + L0, 0.0, NL - L0);
      for (int32_t S = 0; S <= L; ++S) up2(c, s[k], b[k], L - S, S);
      for (int32_t S = 0; S <= L; ++S) up1(c, s[k], b[k], L - S, S);
      vec_fill(b[k] + L0, 0.0, NL - L0);
      for (int32_t S = 0; S <= L; ++S)
        icci_apply_denominator(c.blk(b[k], L - S, S), c.blk(static_cast<const double*>(s[k]), L - S, S), Ha, Hb, E[k],
                               noa, nob, nva, nvb, L - S, S);
      E2[k] = vec_dot(b[k] + L0, s[k] + L0, NL - L0);
      // The lower part has unit norm, so the full squared norm is 1 plus that of the new part; a
      // new part of 0.25 gives f = 1/sqrt(1.25), about 0.894. Both b and s are scaled, since s is
      // linear in b.
      const double f = std::sqrt(1.0 / (vec_dot(b[k] + L0, b[k] + L0, NL - L0) + 1.0));
      vec_scale(b[k], f, NL);
      vec_scale(s[k], f, NL);
      // Adds what s still lacks: the new level acting on the lower levels and on itself. This has
      // to follow the scaling, as it reads the scaled b. Afterwards s = H b through level L,
      // without a full sigma build, and the dot product below is the energy expectation value.
      for (int32_t S = 0; S <= L; ++S) down2(c, s[k], b[k], L - S, S);
      for (int32_t S = 0; S <= L; ++S) down1(c, s[k], b[k], L - S, S);
      for (int32_t V2 = 0; V2 <= L; ++V2) same_group(c, s[k], b[k], L - V2, V2);
      E[k] = vec_dot(b[k], s[k], NL);
    }
    std::printf("    E0          E2          E0+ E2      E          dE0         dE2         dE0+dE2     dE       \n");
    for (int32_t k = 0; k < ns; ++k)
      std::printf("%12.8lf%12.8lf%12.8lf%12.8lf%12.8lf%12.8lf%12.8lf%12.8lf\n", Eprev[k], E2[k], Eprev[k] + E2[k],
                  E[k], Eprev[k] - Eprev[0], E2[k] - E2[0], (Eprev[k] - Eprev[0]) + (E2[k] - E2[0]), E[k] - E[0]);
    // The new-level parts spoil the orthogonality between states that Davidson requires. Each
    // vector is normalized, then the next one is projected against all those before it, with the
    // same operations on s.
    for (int32_t k = 0; k < ns; ++k) {
      const double nb = std::sqrt(vec_dot(b[k], b[k], NL));
      vec_scale(b[k], 1.0 / nb, NL);
      vec_scale(s[k], 1.0 / nb, NL);
      if (k + 1 < ns)
        for (int32_t j = 0; j <= k; ++j) {
          const double tj = vec_dot(b[j], b[k + 1], NL);
          vec_axpy(b[k + 1], b[j], -tj, NL);
          vec_axpy(s[k + 1], s[j], -tj, NL);
        }
    }
    if (!icci_uci_davidson(L, ns, b, s, M, Y, E, Eprev, g, R, noa, nob, nva, nvb, start, n)) {
      // Reports the largest residual norm among the states, as one unconverged state is enough to
      // fail the level.
      double worst = 0.0;
      for (int32_t k = 0; k < ns; ++k) worst = std::max(worst, g[k]);
      corr_stop_unless_converged(false, ("UCI excitation level " + std::to_string(L)).c_str(), kDavidsonIterations,
                                 worst, kDavidsonResidual);
    }
    for (int32_t k = 0; k < ns; ++k) std::printf("   E = %15.10lf, dE = %13.10lf\n", E[k] + *Eref, E[k] - E[0]);
    std::fflush(stdout);
  }
  // E lies inside the block that starts at M, so the energies must be copied out before the
  // release.
  vec_copy(Estates, E, ns);
  mem_release(M);
  mem_release(vec);
  mem_release(b);
  mem_release(counts);
}

}  // namespace kelvane
