// The Davidson drivers of the spin-orbital CI: CISD (sixteen roots from the
// reference and the CIS states) and CI(n) (the space grown one excitation
// level at a time, each level started from a first-order extension).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "correlation/incore/spin_orbital/spin_orbital_ci.h"
#include "correlation/solvers.h"
#include "input/theory_class.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Finds the lowest states of a spin-orbital Hamiltonian by projecting it onto a small set of trial
// vectors, diagonalising there and enlarging the set with corrections built from the residuals.
// Both solvers keep pairs X and S = H X and apply identical linear operations to the two, so a
// product with H is computed just for new trial vectors. Energies inside are relative to the
// reference, and *E is added for printing and for the return value. The CISD solver has a fixed
// number of roots and collapses on each pass; the CI(n) solver carries its roots from one
// excitation level to the next. icci_check_spin_orbital_method holds the input conditions both
// depend on.
struct Integrals {
  const double *Foo, *Fvv, *Fov, *Woooo, *Woovv, *Wovov, *Wvvvv, *Wooov, *Wovvv;
  int32_t No, Nv;
};

double norm(const double* x, int64_t n) { return std::sqrt(vec_dot(x, x, n)); }

// Subtracts from x its projections on the t vectors of X (stride L), in turn.
void orthogonalise(double* x, const double* X, int64_t L, int32_t t, int64_t len) {
  // Each coefficient is taken from the x already reduced by the earlier projections, which loses
  // less orthogonality to rounding than using the initial x. The t vectors must have unit length.
  for (int32_t b = 0; b < t; ++b) vec_axpy(x, X + b * L, -vec_dot(X + b * L, x, len), len);
}

}  // namespace

// ------------------------------------------------------------------ CISD

double icci_solve_cisd(const double* E, const double* Foo, const double* Fvv, const double* Fov, const double* Woooo,
                     const double* Woovv, const double* Wovov, const double* Wvvvv, const double* Wooov,
                     const double* Wovvv, int32_t No, int32_t Nv) {
  // The 48 slots are three groups of 16: the Ritz vectors, at most 16 corrections, and room for
  // the collapse. With m at its maximum of 32, the collapse writes slots 32 to 47.
  constexpr int32_t kRoots = 16, kSlots = 48, kPasses = 256;
  constexpr double kThreshold = 1e-8;
  // A vector is laid out as reference, singles, doubles. For No = 4 and Nv = 6 that is 1 + 24 + 6
  // * 15 = 115 elements.
  const int64_t u = int64_t{No} * Nv;
  const int64_t nd = int64_t{No} * (No - 1) / 2 * (int64_t{Nv} * (Nv - 1) / 2);
  const int64_t L = 1 + u + nd;
  double* X = mem_take(2 * kSlots * L + kSlots * (kSlots + 1) / 2 + kSlots * kSlots + kSlots + No + Nv);
  double* S = X + kSlots * L;
  double* M = S + kSlots * L;
  double* U = M + kSlots * (kSlots + 1) / 2;
  double* l = U + kSlots * kSlots;
  double* d = l + kSlots;
  double* e = d + No;
  // i(i+3)/2 is the diagonal position in a packed triangle, the same as i(i+1)/2 + i: element
  // (2,2) is at 5.
  for (int32_t i = 0; i < No; ++i) d[i] = Foo[int64_t{i} * (i + 3) / 2];
  for (int32_t a = 0; a < Nv; ++a) e[a] = Fvv[int64_t{a} * (a + 3) / 2];
  for (int32_t i = 0; i < No; ++i)
    for (int32_t a = 0; a < Nv; ++a)
      if (!(d[i] - e[a] < 0.0))
        run_fatal_stop_printf("\n CISD: the orbital-energy difference of occupied %d and virtual %d is not negative\n",
                              i, a);

  // Start: the reference and the 15 lowest CIS states.
  {
    double* A = mem_take(u * (u + 1) / 2 + u * u + u);
    double* V = A + u * (u + 1) / 2;
    double* w = V + u * u;
    icci_build_cis_matrix(A, V, Foo, Fvv, Wovov, No, Nv);
    la_eigen_symmetric(A, V, w, static_cast<int32_t>(u));
    // The reference vector has no singles and the CIS vectors no reference part, so the start is
    // orthonormal and the projected problem needs no overlap matrix.
    vec_fill(X, 0.0, kRoots * L);
    X[0] = 1.0;
    // Reads rows 0 to 14 of V, hence the need for at least 15 singles.
    for (int32_t k = 1; k < kRoots; ++k) {
      vec_copy(X + k * L + 1, V + (k - 1) * u, u);
      std::printf(" E = %11.8lf:\n", *E + w[k - 1]);
      icci_print_amplitudes(X + k * L + 1, No, Nv, 1, 0.01);
    }
    mem_release(A);
  }

  // Computes S_v = H X_v. The contributions are added up, so s must be cleared first; the offsets
  // 0, 1 and 1 + u select the reference, singles and doubles blocks.
  auto sigma = [&](int32_t v) {
    const double* x = X + v * L;
    double* s = S + v * L;
    vec_fill(s, 0.0, L);
    icci_add_reference_from_singles(s, Fov, x + 1, No, Nv);
    icci_add_singles_from_reference(s + 1, Fov, x, No, Nv);
    icci_add_level_foo(s + 1, Foo, x + 1, No, Nv, 1);
    icci_add_level_fvv(s + 1, Fvv, x + 1, No, Nv, 1);
    icci_add_level_ovov(s + 1, Wovov, x + 1, No, Nv, 1);
    icci_add_reference_from_doubles(s, Woovv, x + 1 + u, No, Nv);
    icci_add_doubles_from_reference(s + 1 + u, Woovv, x, No, Nv);
    icci_add_singles_from_doubles_fov(s + 1, Fov, x + 1 + u, No, Nv);
    icci_add_doubles_from_singles_fov(s + 1 + u, Fov, x + 1, No, Nv);
    icci_add_down_ooov(s + 1, Wooov, x + 1 + u, No, Nv, 2);
    icci_add_up_ooov(s + 1 + u, Wooov, x + 1, No, Nv, 2);
    icci_add_down_ovvv(s + 1, Wovvv, x + 1 + u, No, Nv, 2);
    icci_add_up_ovvv(s + 1 + u, Wovvv, x + 1, No, Nv, 2);
    icci_add_doubles_fvv(s + 1 + u, Fvv, x + 1 + u, No, Nv);
    icci_add_doubles_foo(s + 1 + u, Foo, x + 1 + u, No, Nv);
    icci_add_level_oooo(s + 1 + u, Woooo, x + 1 + u, No, Nv, 2);
    icci_add_level_ovov(s + 1 + u, Wovov, x + 1 + u, No, Nv, 2);
    icci_add_level_vvvv(s + 1 + u, Wvvvv, x + 1 + u, No, Nv, 2);
    std::printf("T:\n");
    icci_print_amplitudes(x, No, Nv, 0, 0.01);
    icci_print_amplitudes(x + 1, No, Nv, 1, 0.01);
    icci_print_amplitudes(x + 1 + u, No, Nv, 2, 0.01);
    std::printf("G:\n");
    icci_print_amplitudes(s, No, Nv, 0, 0.01);
    icci_print_amplitudes(s + 1, No, Nv, 1, 0.01);
    icci_print_amplitudes(s + 1 + u, No, Nv, 2, 0.01);
  };

  int32_t m = kRoots;
  bool converged = false;
  for (int32_t it = 0; it < kPasses; ++it) {
    std::printf("\nITERATION %3d:\n", it);
    // On the first pass the 16 starting vectors need products. Later, slots 0 to 15 already carry
    // rotated products, and just the corrections behind them are new.
    for (int32_t v = it == 0 ? 0 : kRoots; v < m; ++v) sigma(v);
    // The Hamiltonian is symmetric, so the lower triangle is enough.
    for (int32_t a = 0; a < m; ++a)
      for (int32_t b = 0; b <= a; ++b) M[a * (a + 1) / 2 + b] = vec_dot(X + b * L, S + a * L, L);
    std::printf("H:\n");
    vec_print_matrix(M, m, 0, 0);
    la_eigen_symmetric(M, U, l, m);
    out_print_matrix_columns(U, l, m, m);
    // Collapse onto the 16 Ritz vectors.
    for (int32_t r = 0; r < kRoots; ++r) {
      // The new vectors are built behind the m old ones because each root reads the complete old
      // set; writing over slot 0 at once would spoil the input of root 1.
      double* x = X + (m + r) * L;
      double* s = S + (m + r) * L;
      vec_fill(x, 0.0, L);
      vec_fill(s, 0.0, L);
      for (int32_t b = 0; b < m; ++b) {
        // Rotating S with the same coefficients as X keeps S = H X by linearity, without another
        // sigma call.
        vec_axpy(x, X + b * L, U[r * m + b], L);
        vec_axpy(s, S + b * L, U[r * m + b], L);
      }
    }
    vec_copy(X, X + m * L, kRoots * L);
    vec_copy(S, S + m * L, kRoots * L);
    int32_t accepted = 0;
    for (int32_t r = 0; r < kRoots; ++r) {
      // Slot t follows the accepted corrections. A skipped or rejected root does not advance the
      // counter, so the next root reuses the slot and the set stays contiguous.
      const int32_t t = kRoots + accepted;
      double* st = S + t * L;
      double* xt = X + t * L;
      // The residual H x - l x is held in the S slot as scratch; sigma overwrites it with the real
      // product on the next pass.
      vec_copy(st, S + r * L, L);
      vec_axpy(st, X + r * L, -l[r], L);
      const double g = norm(st, L);
      std::printf(" g=%10.8lf\n", g);
      if (g < kThreshold) continue;
      // The updates below write singles and doubles, so this leaves the reference element of the
      // correction at zero.
      vec_fill(xt, 0.0, L);
      icci_update_singles(xt + 1, st + 1, d, e, No, Nv);
      icci_update_doubles(xt + 1 + u, st + 1 + u, d, e, No, Nv);
      orthogonalise(xt, X, L, t, L);
      const double q = norm(xt, L);
      // A correction with almost nothing left outside the current space is dropped, since scaling
      // it to unit length would mostly amplify rounding noise.
      if (q >= kThreshold) {
        vec_scale(xt, 1.0 / q, L);
        ++accepted;
      }
    }
    std::fflush(stdout);
    // Reached when the residuals are small or no correction adds a new direction. The loop would
    // otherwise repeat the same subspace.
    if (accepted == 0) {
      converged = true;
      break;
    }
    m = kRoots + accepted;
  }
  // The sixteen roots are solved together; where the upper ones are
  // degenerate their residuals stall near 1e-7 (energies converged to
  // rounding), which the pass limit ends: a warning, not a stop.
  if (!converged) std::printf(" warning: CISD did not converge in %d passes\n", kPasses);
  // Slots 0 to 15 and l come from the last collapse, also when the pass limit ended the loop, so
  // vectors and energies belong together.
  for (int32_t r = 0; r < kRoots; ++r) {
    std::printf(" E = %15.10lf\n", *E + l[r]);
    icci_print_amplitudes(X + r * L, No, Nv, 0, 0.01);
    icci_print_amplitudes(X + r * L + 1, No, Nv, 1, 0.01);
    icci_print_amplitudes(X + r * L + 1 + u, No, Nv, 2, 0.01);
  }
  std::fflush(stdout);
  // l lies inside the block that starts at X, so the energy is read before the release.
  const double ground = *E + l[0];
  mem_release(X);
  return ground;
}

// ------------------------------------------------------------------ CI(n)

namespace {

// Storage for w trial vectors and their products at the full length NT, cut into excitation levels
// by off. Since lower levels come first, the space truncated at level L is simply the first
// off[L+1] elements of each vector, and growing it moves no data.
struct CiSpace {
  Integrals in;
  // The solver writes up to off[n + 1], so n may reach 64. A space that passes the INT32_MAX limit
  // has n of at most 16, because its length is at least the binomial of 2n over n.
  int64_t off[66];  // block offsets; off[k] .. off[k+1] is block k
  int64_t NT;       // length of every stored vector
  double* X;        // w vectors
  double* S;        // w vectors
  // Start of block k of vector v; with k = 0 it is also the start of the whole vector.
  double* x(int32_t v, int32_t k) const { return X + v * NT + off[k]; }
  double* s(int32_t v, int32_t k) const { return S + v * NT + off[k]; }

  // S_v = H X_v over the levels 0 .. L.
  void sigma(int32_t v, int32_t L) const {
    icci_ci_sigma(S + v * NT, X + v * NT, in.Foo, in.Fvv, in.Fov, in.Woooo, in.Woovv, in.Wovov, in.Wvvvv, in.Wooov,
                  in.Wovvv, in.No, in.Nv, L);
  }
};

// Rotates the m vectors of X and S (length len, stride NT) in place into
// sum_b U_ab X_b, by Gauss-Jordan elimination on U with column pivoting.
void rotate_in_place(double* X, double* S, double* U, int32_t m, int64_t NT, int64_t len) {
  // Works in place because the trial set may fill all w slots, leaving no room for a copy as in
  // the CISD collapse. On return U has been reduced to the identity and its eigenvectors are gone.
  const int32_t n = static_cast<int32_t>(len);
  for (int32_t a = 0; a < m; ++a) {
    // Picks the largest remaining entry of row a as pivot. Swapping two vectors together with the
    // matching columns of U leaves the product unchanged, and a nonsingular U guarantees a nonzero
    // pivot.
    const int32_t c = a + static_cast<int32_t>(vec_index_max_abs(U + a * m + a, m - a));
    if (c != a) {
      vec_swap(X + a * NT, X + c * NT, n);
      vec_swap(S + a * NT, S + c * NT, n);
      for (int32_t r = 0; r < m; ++r) std::swap(U[r * m + a], U[r * m + c]);
    }
    const double pivot = U[a * m + a];
    // From here row a is built as U_aa X_a plus the other U_ab X_b, overwriting the old X_a.
    vec_scale(X + a * NT, pivot, len);
    vec_scale(S + a * NT, pivot, len);
    // Rows still to come refer to the old X_a, so they are rewritten in terms of the new one:
    // their column a is divided by the pivot, and the rest of row a is subtracted below. For U =
    // ((0,1),(-1,0)) the swap gives pivots 1 and -1 and the result (X_1, -X_0).
    for (int32_t r = 0; r < m; ++r)
      if (r != a) U[r * m + a] /= pivot;
    U[a * m + a] = 1.0;
    for (int32_t b = 0; b < m; ++b) {
      if (b == a) continue;
      const double uab = U[a * m + b];
      vec_axpy(X + a * NT, X + b * NT, uab, len);
      vec_axpy(S + a * NT, S + b * NT, uab, len);
      for (int32_t r = 0; r < m; ++r)
        if (r != a) U[r * m + b] -= U[r * m + a] * uab;
      U[a * m + b] = 0.0;
    }
  }
}

}  // namespace

// Applies the Hamiltonian within levels 0 to L and overwrites S there. One- and two-body terms
// change the excitation level by at most two, so block k collects from k-2 to k+2, with sources
// above L left out. For L = 3, block 2 takes from levels 0 to 3 and level 4 is dropped.
void icci_ci_sigma(double* S, const double* X, const double* Foo, const double* Fvv, const double* Fov,
                   const double* Woooo, const double* Woovv, const double* Wovov, const double* Wvvvv,
                   const double* Wooov, const double* Wovvv, int32_t No, int32_t Nv, int32_t L) {
  int64_t off[68];
  off[0] = 0;
  for (int32_t k = 0; k <= L + 1; ++k) off[k + 1] = off[k] + icci_binomial(No, k) * icci_binomial(Nv, k);
  vec_fill(S, 0.0, off[L + 1]);
  for (int32_t k = 0; k <= L; ++k) {
    double* t = S + off[k];
    const double* xk = X + off[k];
    icci_add_level_foo(t, Foo, xk, No, Nv, k);
    icci_add_level_fvv(t, Fvv, xk, No, Nv, k);
    icci_add_level_oooo(t, Woooo, xk, No, Nv, k);
    icci_add_level_ovov(t, Wovov, xk, No, Nv, k);
    icci_add_level_vvvv(t, Wvvvv, xk, No, Nv, k);
    if (k >= 1) {
      icci_add_up_fov(t, Fov, X + off[k - 1], No, Nv, k);
      icci_add_up_ooov(t, Wooov, X + off[k - 1], No, Nv, k);
      icci_add_up_ovvv(t, Wovvv, X + off[k - 1], No, Nv, k);
    }
    if (k >= 2) icci_add_up_two_oovv(t, Woovv, X + off[k - 2], No, Nv, k);
    // Called with the source level k + 1, not the target, unlike the upward terms, which are given
    // the target k.
    if (k < L) {
      icci_add_down_fov(t, Fov, X + off[k + 1], No, Nv, k + 1);
      icci_add_down_ooov(t, Wooov, X + off[k + 1], No, Nv, k + 1);
      icci_add_down_ovvv(t, Wovvv, X + off[k + 1], No, Nv, k + 1);
    }
    if (k < L - 1) icci_add_down_two_oovv(t, Woovv, X + off[k + 2], No, Nv, k + 2);
  }
}

// Stops the run on input the solvers cannot handle and returns silently otherwise. Theories other
// than CI(...) and CISD pass through untouched.
void icci_check_spin_orbital_method(const char* theory, int32_t No, int32_t Nv, int32_t roots) {
  if (std::strncmp(theory, "CI(", 3) == 0) {
    int32_t level = 0;
    if (!job_theory_level(theory, "CI(", &level))
      run_fatal_stop_printf("\n theory %s: the excitation level after \"CI(\" must be a whole number of 1 or more\n",
                            theory);
    // Exciting more electrons than there are occupied or virtual spin orbitals is impossible, so
    // CI(4) with No = 2 is treated as level 2. icci_solve_ci makes the same cut.
    const int32_t n = std::min({level, No, Nv});
    if (n < 1)
      run_fatal_stop_printf(
          "\n theory %s: the CI level is %d after the cut to min(level, No, Nv) with No = %d and Nv = %d; it must be "
          "at least 1\n",
          theory, n, No, Nv);
    if (roots < 1)
      run_fatal_stop_printf("\n theory %s: \"state\" is %d, so no root would be followed; give at least 1\n", theory,
                            roots);
    // The solver narrows vector lengths to int32 when it swaps vectors, so a longer space must not
    // get through.
    if (icci_ci_length(No, Nv, n) > INT32_MAX)
      run_fatal_stop_printf("\n theory %s: the CI space of %lld determinants is beyond the int32 addressing\n", theory,
                            static_cast<long long>(icci_ci_length(No, Nv, n)));
  }
  // Fifteen CIS states join the reference in the start; No = 3 with Nv = 5 just meets this.
  if (std::strcmp(theory, "CISD") == 0 && int64_t{No} * Nv < 15)
    run_fatal_stop_printf(
        "\n theory CISD: the sixteen-root start needs at least 15 singles, but No*Nv = %d*%d = %lld\n", No, Nv,
        static_cast<long long>(int64_t{No} * Nv));
}

// Solves reference plus singles exactly, then adds one level at a time, extending the converged
// roots to first order and iterating on them. With level 1 the loop is not entered and the CIS
// energy is returned. *E comes back unchanged when there is no excitation or no root to follow.
double icci_solve_ci(const double* E, const double* Foo, const double* Fvv, const double* Fov, const double* Woooo,
                   const double* Woovv, const double* Wovov, const double* Wvvvv, const double* Wooov,
                   const double* Wovvv, int32_t No, int32_t Nv, int32_t level, int32_t roots) {
  constexpr double kResidual = 1e-4;
  constexpr int32_t kPasses = 64;
  const int32_t n = std::min({level, No, Nv});
  const int64_t u = int64_t{No} * Nv;
  // The start offers u + 1 states, so no more roots than that can be followed: No = 2, Nv = 3 and
  // 10 requested roots give R = 7 and w = 28.
  const int32_t R = static_cast<int32_t>(std::min<int64_t>(roots, u + 1));
  const int32_t w = 4 * R;
  if (n < 1 || R < 1) return *E;

  CiSpace sp;
  sp.in = {Foo, Fvv, Fov, Woooo, Woovv, Wovov, Wvvvv, Wooov, Wovvv, No, Nv};
  sp.off[0] = 0;
  std::printf("\n Configuration Interaction:\n");
  for (int32_t k = 0; k <= n; ++k) {
    const int64_t cI = icci_binomial(No, k), cA = icci_binomial(Nv, k);
    sp.off[k + 1] = sp.off[k] + cI * cA;
    if (k >= 1)
      std::printf(" N = %2d: No = %4lld, Nv = %4lld, No*Nv = %8lld\n", k, static_cast<long long>(cI),
                  static_cast<long long>(cA), static_cast<long long>(cI * cA));
  }
  sp.NT = sp.off[n + 1];
  std::printf("         NT = %8lld\n", static_cast<long long>(sp.NT));
  sp.X = mem_take(2 * w * sp.NT);
  sp.S = sp.X + w * sp.NT;
  vec_fill(sp.X, 0.0, 2 * w * sp.NT);

  // Reference plus singles, exactly.
  {
    const int64_t D = u + 1;
    double* H = mem_take(D * (D + 1) / 2 + D * D + D);
    double* V = H + D * (D + 1) / 2;
    double* ev = V + D * D;
    // unit and column borrow the first 2D elements of V, which fit its D * D because u >= 1 makes
    // D at least 2. The diagonaliser writes V only after the last column is finished.
    double* unit = V;      // D doubles of V, before the diagonalisation
    double* column = V + D;
    vec_fill(unit, 0.0, D);
    // The reference is the zero of energy here; *E is added on output.
    H[0] = 0.0;
    for (int64_t j = 1; j <= u; ++j) {
      unit[j] = 1.0;
      vec_fill(column, 0.0, D);
      icci_add_down_fov(column, Fov, unit + 1, No, Nv, 1);
      icci_add_level_foo(column + 1, Foo, unit + 1, No, Nv, 1);
      icci_add_level_fvv(column + 1, Fvv, unit + 1, No, Nv, 1);
      icci_add_level_ovov(column + 1, Wovov, unit + 1, No, Nv, 1);
      // Applying H to unit vector j yields column j; by symmetry its first j + 1 elements are row
      // j of the packed lower triangle.
      vec_copy(H + j * (j + 1) / 2, column, j + 1);
      unit[j] = 0.0;
    }
    la_eigen_symmetric(H, V, ev, static_cast<int32_t>(D));
    std::printf(" E(CIS):\n");
    vec_print_matrix(ev, 1, 1, 0);
    vec_print_matrix(ev + 1, Nv, No, 0);
    for (int32_t r = 0; r < R; ++r) {
      // For exact eigenvectors H x = ev x, so the products follow by scaling and need no sigma
      // call. D equals off[2], the length of levels 0 and 1.
      vec_copy(sp.x(r, 0), V + r * D, D);
      vec_copy(sp.s(r, 0), V + r * D, D);
      vec_scale(sp.s(r, 0), ev[r], D);
      std::printf("  E(%2d) = %12.8lf\n", r, ev[r]);
      icci_print_amplitudes(sp.x(r, 0), No, Nv, 0, 0.03);
      icci_print_amplitudes(sp.x(r, 1), No, Nv, 1, 0.03);
    }
    mem_release(H);
  }
  double* M = mem_take(int64_t{w} * (w + 1) / 2 + int64_t{w} * w + 4 * w);
  double* U = M + w * (w + 1) / 2;
  double* En = U + w * w;
  double* E0 = En + w;
  double* E2 = E0 + w;
  double* g = E2 + w;
  for (int32_t r = 0; r < R; ++r) En[r] = vec_dot(sp.x(r, 0), sp.s(r, 0), sp.off[2]);
  std::fflush(stdout);

  for (int32_t L = 2; L <= n; ++L) {
    std::printf("\n excitation level = %2d\n", L);
    const int64_t len = sp.off[L + 1];
    // First-order extension of every root.
    for (int32_t r = 0; r < R; ++r) {
      // Keeps the energy from the level below for the table, since En is replaced at the end of
      // this pass.
      E0[r] = En[r];
      double* sL = sp.s(r, L);
      double* xL = sp.x(r, L);
      const int64_t nb = sp.off[L + 1] - sp.off[L];
      // First collects the coupling of the converged lower levels into level L. The amplitudes xL
      // follow from it, and xL . sL is the second-order energy estimate.
      vec_fill(sL, 0.0, nb);
      icci_add_up_two_oovv(sL, Woovv, sp.x(r, L - 2), No, Nv, L);
      icci_add_up_fov(sL, Fov, sp.x(r, L - 1), No, Nv, L);
      icci_add_up_ooov(sL, Wooov, sp.x(r, L - 1), No, Nv, L);
      icci_add_up_ovvv(sL, Wovvv, sp.x(r, L - 1), No, Nv, L);
      vec_fill(xL, 0.0, nb);
      icci_update_level(xL, sL, Foo, Fvv, En[r], No, Nv, L);
      E2[r] = vec_dot(xL, sL, nb);
      // The lower part has unit length, so the extended vector has squared norm 1 + |xL|^2. For
      // |xL|^2 = 0.21 the factor is 1 / 1.1 = 0.909.
      const double c = 1.0 / std::sqrt(1.0 + vec_dot(xL, xL, nb));
      vec_scale(sp.x(r, 0), c, len);
      vec_scale(sp.s(r, 0), c, len);
      // Completes S = H X for the extended vector by adding just what xL contributes, to levels
      // L-2, L-1 and L. The scaling must come first: the existing products then match the scaled
      // x, and the additions use the scaled xL.
      icci_add_down_two_oovv(sp.s(r, L - 2), Woovv, xL, No, Nv, L);
      icci_add_down_fov(sp.s(r, L - 1), Fov, xL, No, Nv, L);
      icci_add_down_ooov(sp.s(r, L - 1), Wooov, xL, No, Nv, L);
      icci_add_down_ovvv(sp.s(r, L - 1), Wovvv, xL, No, Nv, L);
      icci_add_level_foo(sL, Foo, xL, No, Nv, L);
      icci_add_level_fvv(sL, Fvv, xL, No, Nv, L);
      icci_add_level_oooo(sL, Woooo, xL, No, Nv, L);
      icci_add_level_ovov(sL, Wovov, xL, No, Nv, L);
      icci_add_level_vvvv(sL, Wvvvv, xL, No, Nv, L);
      En[r] = vec_dot(sp.x(r, 0), sp.s(r, 0), len);
    }
    std::printf(
        "    E0          E2          E0+ E2      E          dE0         dE2         dE0+dE2     dE       \n");
    for (int32_t r = 0; r < R; ++r)
      std::printf("%12.8lf%12.8lf%12.8lf%12.8lf%12.8lf%12.8lf%12.8lf%12.8lf\n", E0[r], E2[r], E0[r] + E2[r], En[r],
                  E0[r] - E0[0], E2[r] - E2[0], (E0[r] - E0[0]) + E2[r] - E2[0], En[r] - En[0]);
    // Orthonormalise the roots (modified Gram-Schmidt).
    for (int32_t r = 0; r < R; ++r) {
      const double q = norm(sp.x(r, 0), len);
      // S receives the same scaling and projections as X so that it remains H X. Root r is
      // normalised before root r + 1 is projected on it, as the coefficients assume unit length.
      vec_scale(sp.x(r, 0), 1.0 / q, len);
      vec_scale(sp.s(r, 0), 1.0 / q, len);
      if (r + 1 < R)
        for (int32_t q2 = 0; q2 <= r; ++q2) {
          const double c = vec_dot(sp.x(q2, 0), sp.x(r + 1, 0), len);
          vec_axpy(sp.x(r + 1, 0), sp.x(q2, 0), -c, len);
          vec_axpy(sp.s(r + 1, 0), sp.s(q2, 0), -c, len);
        }
    }
    std::printf(" iteration %2d:\n", 0);
    vec_copy(E0, En, R);
    int32_t m = R;
    for (int32_t p = 0;; ++p) {
      for (int32_t a = 0; a < m; ++a)
        for (int32_t b = 0; b <= a; ++b)
          M[a * (a + 1) / 2 + b] = vec_dot(sp.x(b, 0), sp.s(a, 0), len);
      la_eigen_symmetric(M, U, En, m);
      rotate_in_place(sp.X, sp.S, U, m, sp.NT, len);
      // Reserves R slots for corrections. With R = 2 and w = 8, a full set of 8 is cut to 6, while
      // a set of 6 is kept whole. After the rotation the vectors follow the order of the
      // eigenvalues, so the last ones are dropped.
      const int32_t kept = m + R > w ? w - R : m;
      int32_t accepted = 0;
      for (int32_t r = 0; r < R; ++r) {
        const int32_t t = kept + accepted;
        double* st = sp.s(t, 0);
        double* xt = sp.x(t, 0);
        vec_copy(st, sp.s(r, 0), len);
        vec_axpy(st, sp.x(r, 0), -En[r], len);
        // Recorded before the skip, as the table and the non-convergence message read g for each
        // root.
        g[r] = norm(st, len);
        if (g[r] < kResidual) continue;
        vec_fill(xt, 0.0, len);
        // Starts at level 1, so the reference element of the correction stays zero.
        for (int32_t k = 1; k <= L; ++k) icci_update_level(sp.x(t, k), sp.s(t, k), Foo, Fvv, En[r], No, Nv, k);
        const double q0 = norm(xt, len);
        if (!(q0 > 0.0)) continue;
        // Scaling to unit length before the projection makes q the fraction of the direction that
        // lies outside the present space, independent of how small the correction was.
        vec_scale(xt, 1.0 / q0, len);
        orthogonalise(xt, sp.X, sp.NT, t, len);
        const double q = norm(xt, len);
        if (q >= kResidual) {
          vec_scale(xt, 1.0 / q, len);
          ++accepted;
        }
      }
      std::printf("    E          dE           g       \n");
      for (int32_t r = 0; r < R; ++r) std::printf("%12.8lf%12.8lf%12.8lf\n", En[r], En[r] - E0[r], g[r]);
      std::fflush(stdout);
      if (accepted == 0) break;
      // Tested after the convergence exit, so a level that settles on the final pass is still
      // accepted.
      if (p == kPasses - 1) {
        double worst = 0.0;
        for (int32_t r = 0; r < R; ++r) worst = std::max(worst, g[r]);
        corr_stop_unless_converged(false, ("CI level " + std::to_string(L)).c_str(), kPasses, worst, kResidual);
      }
      std::printf(" iteration %2d:\n", p + 1);
      // E0 now serves as the energies of the previous pass for the dE column.
      vec_copy(E0, En, R);
      // Kept vectors had their products rotated along with them; this replaces the residuals left
      // in the new S slots by real products.
      for (int32_t v = kept; v < kept + accepted; ++v) sp.sigma(v, L);
      m = kept + accepted;
    }
    // Slots 0 to R-1 hold the rotated lowest vectors with their products, which is also the state
    // the next level extends.
    for (int32_t r = 0; r < R; ++r) {
      std::printf("   E = %15.10lf, dE = %13.10lf\n", *E + En[r], En[r] - En[0]);
      for (int32_t k = 0; k <= L; ++k) icci_print_amplitudes(sp.x(r, k), No, Nv, k, 0.03);
    }
    std::fflush(stdout);
  }
  const double ground = *E + En[0];
  mem_release(sp.X);
  return ground;
}

}  // namespace kelvane
