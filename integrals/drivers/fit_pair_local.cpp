/*
 * Fits products of basis functions on two atoms with the fitting functions of those same atoms,
 * under optional linear constraints, and differentiates that fit. For a pair, three-centre
 * integrals form the right-hand sides, the metric and the constraint rows are assembled beside
 * them, and a dense solver returns the coefficients. The fit driver walks the pairs owned by a
 * node and writes coefficients and an index record; the gradient driver reads that index back and
 * contracts weights, stored in the same pair order, with coefficient derivatives. Derivatives are
 * taken with respect to atom j, and atom i receives the opposite by translation.
 */
#include "integrals/drivers/fit_pair_local.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/fit_three_centre_store.h"
#include "integrals/one_electron/multipoles.h"
#include "integrals/one_electron/overlap_derivatives.h"
#include "integrals/one_electron/overlap_kinetic.h"
#include "integrals/two_electron/fit_metric.h"
#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/four_component.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/pair_potential.h"
#include "integrals/two_electron/three_centre.h"
#include "linalg/eigen.h"
#include "linalg/index.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

[[noreturn]] void stop_relativistic(const char* what) {
  std::printf("\n the relativistic pair-local fit: %s is not available in this build\n", what);
  run_fatal_stop();
}

// Moment rows m and constraint rows l of a mode; false for an unknown mode.
bool mode_rows(int32_t mode, bool same, int32_t* m, int32_t* l) {
  switch (mode) {
    case 0: *m = 0, *l = 0; return true;
    case 1: *m = 1, *l = 1; return true;
    // One charge row plus the potential at each distinct centre: two atoms give l = 1 + 2 = 3, one
    // atom gives l = 1 + 1 = 2.
    case 3: *m = 1, *l = same ? 2 : 3; return true;
    case 4: *m = 4, *l = 4; return true;
    default: return false;
  }
}

// Index into a packed lower triangle that accepts either order of its arguments: tri(2, 1) and
// tri(1, 2) both give 2 * 3 / 2 + 1 = 4.
inline int64_t tri(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

// Full n x n pseudo-inverse of the packed matrix A (eigenvalues below the
// cut dropped; all dropped: zero). work: n(n+1)/2 + n^2 + n doubles.
void pseudo_inverse(double* M, const double* A, int32_t n, double cut, double* work) {
  const int64_t nn = int64_t{n} * (n + 1) / 2;
  double* a = work;
  double* V = a + nn;
  double* e = V + int64_t{n} * n;
  // The diagonalisation gets a copy, so the caller's packed matrix stays intact.
  vec_copy(a, A, nn);
  la_jacobi_eigen(a, V, e, n, 0);
  // Stopping at the first eigenvalue that reaches the cut relies on ascending order: with cut 1e-6
  // and e = (1e-9, 1e-3, 2), k0 becomes 1 and two vectors are kept.
  int32_t k0 = 0;
  while (k0 < n && e[k0] < cut) ++k0;
  // The loop below uses each kept row twice in an outer product, so the sum is the inverse if a
  // row carries e^-1/2 here: an eigenvalue of 4 needs a factor 1/2, which gives 1/4.
  vec_scale_rows_power(V + int64_t{k0} * n, e + k0, n, n - k0, 1);
  vec_fill(M, 0.0, int64_t{n} * n);
  for (int32_t k = k0; k < n; ++k) {
    const double* v = V + int64_t{k} * n;
    for (int32_t r = 0; r < n; ++r) {
      const double f = v[r];
      double* row = M + int64_t{r} * n;
      for (int32_t c = 0; c < n; ++c) row[c] += f * v[c];
    }
  }
}

// Y (n rows of l) = M F^T, G (packed) = F Y and its pseudo-inverse Gp
// (l x l; for l = 1 the reciprocal, zero when G is below the cut).
void constraint_inverse(double* Y, double* G, double* Gp, const double* M, const double* F, int32_t n, int32_t l,
                        double cut, double* work) {
  const int64_t N = n, L = l;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t q = 0; q < l; ++q) Y[i * L + q] = vec_dot(M + i * N, F + q * N, n);
  // G is symmetric because M is, so the lower triangle s <= q is enough.
  for (int32_t q = 0; q < l; ++q)
    for (int32_t s = 0; s <= q; ++s) {
      double g = 0;
      for (int32_t i = 0; i < n; ++i) g += F[q * N + i] * Y[i * L + s];
      G[tri(q, s)] = g;
    }
  // A zero reciprocal makes the multiplier zero in the solvers, so a constraint that the fitting
  // functions cannot express is dropped instead of dividing by a tiny number.
  if (l == 1)
    Gp[0] = G[0] < cut ? 0.0 : 1.0 / G[0];
  else
    pseudo_inverse(Gp, G, l, cut, work);
}

// Per-L lists of one fitting atom (released by the caller with table[0]).
void fit_lists(PrimitivePair** table, int32_t* counts, const AtomBasis* fit, const double* centre) {
  // The second call works on the lists that the first one sets up, so the order is fixed.
  eri_fit_atom_shell_lists(table, counts, fit, centre, 1);
  eri_fit_atom_hermite(table, counts, fit, centre);
}

}  // namespace

// Metric between the fitting functions of two atoms, stored with the functions of b as rows and
// those of a as columns. With order >= 1 three more planes follow, the derivatives with respect to
// atom a, so out must then hold four planes.
void intd_fit_metric_pair_block(double* out, const AtomBasis* fit_a, const AtomBasis* fit_b,
                                const double* centre_a, const double* centre_b, int32_t order) {
  // Each atom gets lmax + 2 list pointers but lmax + 1 counts. For lmax 2 and 3 that is 4 + 5 = 9
  // pointers and 3 + 4 = 7 counts.
  PrimitivePair** ta = mem_take<PrimitivePair*>(int64_t{fit_a->lmax} + fit_b->lmax + 4);
  PrimitivePair** tb = ta + fit_a->lmax + 2;
  int32_t* ca = mem_take<int32_t>(int64_t{fit_a->lmax} + fit_b->lmax + 2);
  int32_t* cb = ca + fit_a->lmax + 1;
  fit_lists(ta, ca, fit_a, centre_a);
  fit_lists(tb, cb, fit_b, centre_b);
  const int64_t plane = int64_t{fit_a->nfunc} * fit_b->nfunc;
  // The zero threshold asks for the metric without a screening cut, unlike the three-centre
  // integrals.
  intd_fit_metric_atom_block(out, fit_a, fit_b, ta, tb, ca, cb, 0.0);
  if (order >= 1) intd_fit_metric_atom_block_gradient(out + plane, fit_a, fit_b, ta, tb, ca, cb, 0.0);
  mem_release(ta[0]);
  mem_release(ca);
  mem_release(ta);
}

namespace {

// The three-centre and potential integrals of a pair (see the two public
// forms below); with derivatives (j != i only) also their derivatives with
// respect to atom j: p four planes, potentials 8w doubles. With `dirac`
// the pair densities are the scalar-relativistic ones, large plus a quarter
// of the small-component products.
void pair_integrals(double* p, double* potentials, const AtomBasis* basis_j, const AtomBasis* basis_i,
                    const AtomBasis* fit_j, const AtomBasis* fit_i, const double* centre_j, const double* centre_i,
                    double threshold, bool derivatives, bool dirac = false) {
  // One atom is recognised by pointer identity, not by comparing coordinates. A caller must pass
  // the same pointer for both centres when j equals i; equal coordinates at two addresses are
  // treated as two atoms.
  const bool same = centre_j == centre_i;
  const int32_t nj = basis_j->nfunc, ni = basis_i->nfunc;
  // A row of p has n columns, the u functions of atom j first and then those of atom i. On one
  // atom the second group is left out, as it would duplicate the first.
  const int32_t u = fit_j->nfunc, n = u + (same ? 0 : fit_i->nfunc);
  const int64_t w = int64_t{nj} * ni, plane = w * n;
  // A kernel with derivatives holds seven parts: the value, three for atom j and three for atom i.
  // Four planes are kept, the value and the derivatives with respect to atom j.
  const int32_t atoms = same ? 1 : 2, parts = derivatives ? 7 : 1, planes = derivatives ? 4 : 1;
  vec_fill(p, 0.0, planes * plane);
  if (potentials) vec_fill(potentials, 0.0, (derivatives ? 8 : atoms) * w);
  const AtomBasis* fits[2] = {fit_j, fit_i};
  const double* centres[2] = {centre_j, centre_i};
  const int32_t columns[2] = {0, u};
  // Largest shell counts and angular momenta over both atoms, used to size the kernel buffer. fmax
  // starts at 1 because the point potentials pass through the same buffer as a single function
  // with L = 0.
  int32_t gmax = 0, fmax = 1, lmax = 0, Lmax = 0;
  for (const AtomBasis* b : {basis_j, basis_i}) {
    lmax = std::max(lmax, b->lmax);
    for (int32_t l = 0; l <= b->lmax; ++l) gmax = std::max(gmax, b->shells_per_l[l]);
  }
  for (int32_t s = 0; s < atoms; ++s) {
    Lmax = std::max(Lmax, fits[s]->lmax);
    for (int32_t L = 0; L <= fits[s]->lmax; ++L) fmax = std::max(fmax, fits[s]->shells_per_l[L]);
  }
  // Room for the largest shell triple. With lmax = 1, Lmax = 2, gmax = 2, fmax = 3 and derivatives
  // this is 7 * 3 * 3 * 5 * 2 * 2 * 3 + 1 = 3781 doubles.
  double* kernel =
      mem_take(parts * int64_t{2 * lmax + 1} * (2 * lmax + 1) * (2 * Lmax + 1) * gmax * gmax * fmax + 1);
  for (int32_t L = 0; L <= basis_i->lmax; ++L) {
    int fi, gi;
    eri_shell_group(basis_i, L, &fi, &gi);
    if (gi == 0) continue;
    for (int32_t Lj = 0; Lj <= basis_j->lmax; ++Lj) {
      int fj, gj;
      eri_shell_group(basis_j, Lj, &fj, &gj);
      if (gj == 0) continue;
      PrimitivePair* list = nullptr;
      int32_t count = 0;
      // relativistic lists: two products (with 6 derivatives each: 14 sets)
      const int32_t extra = (dirac ? 2 : 0) + (derivatives ? 1 : 0), sets = dirac ? 2 * parts : parts;
      eri_shell_pair_primitives(&list, &count, basis_j, basis_i, centre_j, centre_i, Lj, L, extra, sets, threshold);
      // A null list leaves nothing to release, whereas a list with no surviving primitives skips
      // the work and is still released at the end of the loop.
      if (list == nullptr) continue;
      if (count > 0) {
        // The flags dirac and derivatives choose the list layout above, the expansion here and the
        // two kernels below. These choices have to agree, so a new variant must be added to all of
        // them.
        if (dirac && derivatives)
          eri_shell_pair_hermite_deriv_dirac(list, basis_j, basis_i, centre_j, centre_i, count, Lj, L);
        else if (dirac)
          eri_shell_pair_hermite_dirac(list, basis_j, basis_i, centre_j, centre_i, count, Lj, L);
        else if (derivatives)
          eri_shell_pair_hermite_deriv(list, basis_j, basis_i, centre_j, centre_i, count, Lj, L);
        else
          eri_shell_pair_hermite(list, basis_j, basis_i, centre_j, centre_i, count, Lj, L);
        const int32_t first_j = basis_j->shell_offset[fj], first_i = basis_i->shell_offset[fi];
        // The product list is built once and serves both centres: s = 0 is atom j, s = 1 is atom
        // i.
        for (int32_t s = 0; s < atoms; ++s) {
          // parts 1-3: d/d(atom j), 4-6: d/d(atom i); a function or point on
          // atom j takes the atom-i derivatives, negated at the end
          const int32_t first_part = s == 0 ? 4 : 1;
          if (potentials) {
            if (dirac && derivatives)
              eri_shell_pair_point_potential_with_deriv_dirac(kernel, centres[s], list, basis_j, basis_i, count, Lj,
                                                              L, threshold);
            else if (dirac)
              eri_shell_pair_point_potential_dirac(kernel, centres[s], list, basis_j, basis_i, count, Lj, L,
                                                   threshold);
            else if (derivatives)
              eri_shell_pair_point_potential_with_deriv(kernel, centres[s], list, basis_j, basis_i, count, Lj, L,
                                                        threshold);
            else
              eri_shell_pair_point_potential(kernel, centres[s], list, basis_j, basis_i, count, Lj, L, threshold);
            // Planes 0 and 1 of the potentials are the values at j and i, planes 2 to 4 the
            // derivatives of the first and 5 to 7 those of the second. For s = 1 and d = 2 the
            // target is plane 2 + 3 + 1 = 6, filled from kernel part 2. The kernel is reused for
            // the fitting shells, so it has to be emptied into place here.
            for (int32_t d = 0; d < planes; ++d)
              intd_place_shell_triple_part(potentials + (d ? 2 + 3 * s + d - 1 : s) * w, kernel, parts,
                                           d ? first_part + d - 1 : 0, nj, 1, 0, first_i, first_j, 1, 2 * L + 1,
                                           2 * Lj + 1, 1, gi, gj, threshold);
          }
          const AtomBasis* f = fits[s];
          for (int32_t Lf = 0; Lf <= f->lmax; ++Lf) {
            int ff, gf;
            eri_shell_group(f, Lf, &ff, &gf);
            if (gf == 0) continue;
            PrimitivePair* fl = nullptr;
            int32_t fc = 0;
            eri_fit_shell_list(&fl, &fc, f, centres[s], Lf, 1);
            eri_fit_shell_hermite(fl, fc, f, centres[s], Lf);
            if (dirac && derivatives)
              eri_three_centre_shell_triple_with_deriv_dirac(kernel, fl, list, f, basis_j, basis_i, fc, count, Lf,
                                                             Lj, L, threshold);
            else if (dirac)
              eri_three_centre_shell_triple_dirac(kernel, fl, list, f, basis_j, basis_i, fc, count, Lf, Lj, L,
                                                  threshold);
            else if (derivatives)
              eri_three_centre_shell_triple_with_deriv(kernel, fl, list, f, basis_j, basis_i, fc, count, Lf, Lj, L,
                                                       threshold);
            else
              eri_three_centre_shell_triple(kernel, fl, list, f, basis_j, basis_i, fc, count, Lf, Lj, L, threshold);
            mem_release(fl);
            // The strides put function f of atom i and g of atom j in row f * nj + g: with nj = 5,
            // f = 2 and g = 3 give row 13. Within a row, columns[s] moves the functions of atom i
            // behind the u functions of atom j.
            for (int32_t d = 0; d < planes; ++d)
              intd_place_shell_triple_part(p + d * plane, kernel, parts, d ? first_part + d - 1 : 0,
                                           int64_t{nj} * n, n, columns[s] + f->shell_offset[ff], first_i, first_j,
                                           2 * Lf + 1, 2 * L + 1, 2 * Lj + 1, gf, gi, gj, threshold);
          }
        }
      }
      mem_release(list);
    }
  }
  mem_release(kernel);
  if (!derivatives) return;
  // Moving both atoms together changes no integral. When the third function sits on atom j, the
  // derivative with respect to j is therefore minus the one with respect to i stored so far. The
  // first u columns are such functions; the rest already hold derivatives with respect to j.
  for (int32_t d = 1; d < 4; ++d)
    for (int64_t r = 0; r < w; ++r) vec_scale(p + d * plane + r * n, -1.0, u);
  // The same sign change for the potential at centre j, planes 2 to 4; the planes for centre i
  // stay as they are.
  if (potentials) vec_scale(potentials + 2 * w, -1.0, 3 * w);
}

}  // namespace

void intd_pair_three_centre_integrals(double* p, double* potentials, const AtomBasis* basis_j,
                                      const AtomBasis* basis_i, const AtomBasis* fit_j, const AtomBasis* fit_i,
                                      const double* centre_j, const double* centre_i, int32_t relativistic,
                                      double threshold) {
  // Level 1 selects the scalar-relativistic densities and anything above it ends the run.
  if (relativistic > 1) stop_relativistic("the four-component pair densities");
  pair_integrals(p, potentials, basis_j, basis_i, fit_j, fit_i, centre_j, centre_i, threshold, false,
                 relativistic == 1);
}

// Solves D c = b for each of the w rows b of p, subject to F c = e, by Lagrange multipliers: c = M
// b + Y lambda with lambda = Gp (e - F M b). C and p hold w rows of n, E holds l rows of w and F
// holds l rows of n. With D = 2, b = 4, F = 1, e = 3: M b = 2, Y = G = 0.5, Gp = 2, the residual
// is 1, lambda = 2 and c = 2 + 0.5 * 2 = 3. C must not overlap p.
void intd_solve_constrained_fit(double* C, const double* p, const double* D, const double* E, const double* F,
                                int32_t n, int32_t w, int32_t l, double eigenvalue_cut) {
  const int64_t N = n, L = l;
  // The scratch is shared by the inversions of D (n x n) and G (l x l), so it is sized for the
  // larger one.
  const int32_t big = std::max(n, l);
  double* M = mem_take(N * N + L * L + N * L + L * (L + 1) / 2 + 2 * L +
                       int64_t{big} * (big + 1) / 2 + int64_t{big} * big + big);
  double* Gp = M + N * N;      // l x l pseudo-inverse of G
  double* Y = Gp + L * L;      // n rows of l: M+ F^T
  double* G = Y + N * L;       // packed l x l
  double* r = G + L * (L + 1) / 2;
  double* lambda = r + L;
  double* work = lambda + L;
  pseudo_inverse(M, D, n, eigenvalue_cut, work);
  for (int32_t k = 0; k < w; ++k) {
    const double* b = p + int64_t{k} * n;
    double* c = C + int64_t{k} * n;
    for (int32_t i = 0; i < n; ++i) c[i] = vec_dot(M + i * N, b, n);
  }
  // Without constraints the plain fit is final, and E and F are not read.
  if (l == 0) {
    mem_release(M);
    return;
  }
  constraint_inverse(Y, G, Gp, M, F, n, l, eigenvalue_cut, work);
  for (int32_t k = 0; k < w; ++k) {
    double* c = C + int64_t{k} * n;
    // The residual uses the unconstrained c, so r must be complete before the correction below
    // changes c.
    for (int32_t q = 0; q < l; ++q) r[q] = E[q * int64_t{w} + k] - vec_dot(F + q * N, c, n);
    for (int32_t q = 0; q < l; ++q) lambda[q] = vec_dot(Gp + q * L, r, l);
    // If constraint rows depend linearly on each other, the dropped eigenvalues of G keep lambda
    // finite, and the correction acts in the remaining directions.
    for (int32_t i = 0; i < n; ++i) c[i] += vec_dot(Y + i * L, lambda, l);
  }
  mem_release(M);
}

namespace {

// The sizes of one pair's fit.
struct PairShape {
  // Both centres are the same pointer, hence one set of fitting functions.
  bool same;
  // m moment rows out of l constraint rows; u fitting functions on atom j, t on atom i (0 for one
  // atom) and n = u + t.
  int32_t m, l, u, t, n;
  // Number of basis function products, in 64 bits because it is multiplied further by n and l.
  int64_t w;
};

// Checks the request and derives the sizes. It runs before anything is allocated for the pair, so
// an unknown mode or an unsupported relativistic level stops the run before sizes are taken from
// it.
PairShape pair_shape(int32_t mode, int32_t relativistic, const AtomBasis* basis_j, const AtomBasis* basis_i,
                     const AtomBasis* fit_j, const AtomBasis* fit_i, const double* centre_j, const double* centre_i) {
  PairShape s;
  s.same = centre_j == centre_i;
  if (!mode_rows(mode, s.same, &s.m, &s.l)) {
    std::printf("\n pair-local fit: constraint mode %d is not known\n", mode);
    run_fatal_stop();
  }
  // the scalar-relativistic fit has the charge constraint of modes 0 and 1
  // and the potentials of mode 3; the moment constraints of mode 4 are
  // not built for it
  if (relativistic > 1) stop_relativistic("the four-component pair densities");
  // More than one moment row occurs in mode 4, so this test rejects just that mode.
  if (relativistic == 1 && s.m > 1) stop_relativistic("the moment constraints of mode 4");
  s.u = fit_j->nfunc;
  s.t = s.same ? 0 : fit_i->nfunc;
  s.n = s.u + s.t;
  s.w = int64_t{basis_j->nfunc} * basis_i->nfunc;
  return s;
}

// The packed metric D of the pair's fitting functions (those of j first)
// and, with dD (three packed planes, or null), its derivatives with respect
// to atom j: only the block of i's rows and j's columns moves.
void pair_metric(double* D, double* dD, const PairShape& s, const AtomBasis* fit_j, const AtomBasis* fit_i,
                 const double* centre_j, const double* centre_i) {
  const int32_t u = s.u, t = s.t;
  const int64_t nn = int64_t{s.n} * (s.n + 1) / 2;
  // Four square planes cover the largest request, the mixed block with its three derivatives.
  double* block = mem_take(4 * int64_t{std::max(u, t)} * std::max(u, t));
  intd_fit_metric_pair_block(block, fit_j, fit_j, centre_j, centre_j, 0);
  for (int32_t r = 0; r < u; ++r)
    for (int32_t c = 0; c <= r; ++c) D[tri(r, c)] = block[int64_t{r} * u + c];
  // Blocks within one atom do not change when that atom moves, so their derivatives stay at this
  // zero.
  if (dD) vec_fill(dD, 0.0, 3 * nn);
  if (!s.same) {
    // The functions of atom i follow those of atom j, hence the shift by u in both indices.
    intd_fit_metric_pair_block(block, fit_i, fit_i, centre_i, centre_i, 0);
    for (int32_t r = 0; r < t; ++r)
      for (int32_t c = 0; c <= r; ++c) D[tri(u + r, u + c)] = block[int64_t{r} * t + c];
    intd_fit_metric_pair_block(block, fit_j, fit_i, centre_j, centre_i, dD ? 1 : 0);
    const int64_t plane = int64_t{t} * u;
    for (int32_t r = 0; r < t; ++r)
      for (int32_t c = 0; c < u; ++c) {
        // Row u + r lies below every column of atom j, so the mixed block falls into the lower
        // triangle: u = 3, r = 1, c = 2 gives tri(4, 2) = 10 + 2 = 12.
        D[tri(u + r, c)] = block[int64_t{r} * u + c];
        if (dD)
          for (int32_t d = 0; d < 3; ++d) dD[d * nn + tri(u + r, c)] = block[(d + 1) * plane + int64_t{r} * u + c];
      }
  }
  mem_release(block);
}

// Rows 0 .. m-1 of E (products: overlap, then moments about centre j) and
// of F (fitting functions: integral and moments about centre j), and in
// mode 3 rows 1 (and 2) of F (potentials at centre j, then at centre i);
// with dE, dF (three planes each, or null) their derivatives with respect
// to atom j. Rows of E from the potentials are left to the caller.
void pair_constraints(double* E, double* F, double* dE, double* dF, const PairShape& s, int32_t mode,
                      const AtomBasis* basis_j, const AtomBasis* basis_i, const AtomBasis* fit_j,
                      const AtomBasis* fit_i, const double* centre_j, const double* centre_i, double threshold,
                      bool dirac = false) {
  const int32_t m = s.m, l = s.l, u = s.u, t = s.t;
  const int64_t w = s.w, N = s.n;
  // The branches below fill just the rows they know to be nonzero and rely on this clearing, which
  // also wipes rows a caller may have set beforehand.
  if (dE) vec_fill(dE, 0.0, 3 * l * w);
  if (dF) vec_fill(dF, 0.0, 3 * l * N);
  if (m == 0) return;
  // 16w covers four moments of the products as values and three derivative sets; the second size
  // covers four moments of the fitting functions of one atom.
  double* moments = mem_take(std::max<int64_t>(16 * w, 4 * int64_t{std::max(u, t)}));
  if (dirac) {
    // the charge of a scalar-relativistic pair density: the overlap plus a
    // quarter of grad a . grad b with the small-component coefficients, that
    // is half their kinetic-energy integral
    oei_kernel_overlap(E, basis_j, basis_i, centre_j, centre_i, threshold);
    // Shallow copies whose coefficient pointers are turned to coef2, so that the kinetic-energy
    // kernel works with the small component while the callers' basis stays unchanged.
    AtomBasis small_j = *basis_j, small_i = *basis_i;
    small_j.coef1 = small_j.coef1_alias = basis_j->coef2;
    small_i.coef1 = small_i.coef1_alias = basis_i->coef2;
    oei_kernel_kinetic(centre_j, centre_i, &small_j, &small_i, moments, threshold);
    vec_axpy(E, moments, 0.5, w);
    if (dE) {
      // their derivatives with respect to atom j: three blocks of w each
      oei_kernel_overlap_deriv(moments, basis_j, basis_i, centre_j, centre_i, threshold);
      // Just row 0 of each direction is written: pair_shape lets the scalar-relativistic fit have
      // at most one moment row.
      for (int32_t d = 0; d < 3; ++d) vec_copy(dE + d * l * w, moments + d * w, w);
      oei_kernel_kinetic_deriv(centre_j, centre_i, &small_j, &small_i, moments, threshold);
      for (int32_t d = 0; d < 3; ++d) vec_axpy(dE + d * l * w, moments + d * w, 0.5, w);
    }
  } else if (dE) {
    // overlap and moments about centre j, then their derivatives (the moment
    // function moving with atom j)
    oei_kernel_moment_deriv(moments, basis_j, basis_i, centre_j, centre_i, threshold);
    // The kernel returns groups of four planes, first the values and then one group per direction.
    // Row k of direction d lands in row d * l + k of dE: with l = 4, d = 2, k = 3 that is row 11,
    // read from plane 4 * 3 + 3 = 15.
    for (int32_t k = 0; k < m; ++k) {
      vec_copy(E + k * w, moments + k * w, w);
      for (int32_t d = 0; d < 3; ++d) vec_copy(dE + (d * l + k) * w, moments + (4 * (d + 1) + k) * w, w);
    }
  } else if (m == 1) {
    oei_kernel_overlap(E, basis_j, basis_i, centre_j, centre_i, threshold);
  } else {
    oei_kernel_dipole(E, basis_j, basis_i, centre_j, centre_i, threshold);
  }
  // The moments are taken about the atom's own centre, which for atom j is the required origin, so
  // they are copied without a shift.
  oei_basis_function_moments(moments, fit_j);
  for (int32_t k = 0; k < m; ++k) vec_copy(F + k * N, moments + k * u, u);
  if (!s.same) {
    oei_basis_function_moments(moments, fit_i);
    for (int32_t k = 0; k < m; ++k)
      for (int32_t f = 0; f < t; ++f) {
        // Moves the origin from centre i to centre j by adding the distance times the integral of
        // the function. With an own moment 0.25, an integral 2 and a distance 1.5 the result is
        // 0.25 + 3 = 3.25. The integral itself, k = 0, needs no shift.
        F[k * N + u + f] = moments[k * t + f] + (k ? (centre_i[k - 1] - centre_j[k - 1]) * moments[f] : 0.0);
        // The shift depends on centre j with factor -1, and moment k responds only to direction k
        // - 1. Functions on atom j move along with the origin, so their entries stay zero.
        if (dF && k) dF[((k - 1) * l + k) * N + u + f] = -moments[f];
      }
  }
  mem_release(moments);
  if (mode != 3) return;
  const double* centres[2] = {centre_j, centre_i};
  // Mode 3 has one moment row, so the potentials start at row 1. One atom has a single potential
  // row, matching l = 2.
  for (int32_t q = 0; q < (s.same ? 1 : 2); ++q) {
    double* row = F + (1 + q) * N;
    eri_fit_atom_point_potential(row, fit_j, centre_j, centres[q]);
    if (!s.same) eri_fit_atom_point_potential(row + u, fit_i, centre_i, centres[q]);
  }
  if (dF && !s.same) {
    // moving atom j moves the point of row 1 and the functions of row 2
    double* field = mem_take(3 * int64_t{std::max(u, t)});
    // The field is used as the derivative with respect to the centre of the functions. In row 1
    // the point moves instead, which gives the opposite sign; in row 2 the functions of atom j
    // move and the sign stays. The other entries have function and point on the same atom and do
    // not change.
    eri_fit_atom_point_field(field, fit_i, centre_i, centre_j);
    for (int32_t d = 0; d < 3; ++d)
      for (int32_t f = 0; f < t; ++f) dF[(d * l + 1) * N + u + f] = -field[d * t + f];
    eri_fit_atom_point_field(field, fit_j, centre_j, centre_i);
    for (int32_t d = 0; d < 3; ++d)
      for (int32_t f = 0; f < u; ++f) dF[(d * l + 2) * N + f] = field[d * u + f];
    mem_release(field);
  }
}

}  // namespace

// Fits one pair: block_a receives the coefficients on the functions of atom j as w rows of u,
// block_b those on atom i as w rows of t. For one atom block_b is not touched.
void intd_fit_atom_pair(double* block_a, double* block_b, const AtomBasis* basis_j, const AtomBasis* basis_i,
                        const AtomBasis* fit_j, const AtomBasis* fit_i, const double* centre_j,
                        const double* centre_i, int32_t mode, int32_t relativistic, double threshold,
                        double eigenvalue_cut) {
  const PairShape s = pair_shape(mode, relativistic, basis_j, basis_i, fit_j, fit_i, centre_j, centre_i);
  const int32_t u = s.u, t = s.t, l = s.l;
  const int64_t w = s.w, N = s.n;
  // One allocation carved into C, p, D, E, F and the potentials in this order; a change to any
  // size has to be made here and in the pointers below.
  double* C = mem_take(2 * w * N + N * (N + 1) / 2 + l * w + l * N + 2 * w);
  double* p = C + w * N;
  double* D = p + w * N;
  double* E = D + N * (N + 1) / 2;
  double* F = E + l * w;
  double* potentials = F + l * N;
  intd_pair_three_centre_integrals(p, mode == 3 ? potentials : nullptr, basis_j, basis_i, fit_j, fit_i, centre_j,
                                   centre_i, relativistic, threshold);
  // The values at j, and for two atoms at i, become rows 1 and 2 of E, the targets matching rows 1
  // and 2 of F. pair_constraints writes row 0 of E in mode 3 and leaves these rows alone.
  if (mode == 3) vec_copy(E + w, potentials, (s.same ? 1 : 2) * w);
  pair_metric(D, nullptr, s, fit_j, fit_i, centre_j, centre_i);
  pair_constraints(E, F, nullptr, nullptr, s, mode, basis_j, basis_i, fit_j, fit_i, centre_j, centre_i, threshold,
                   relativistic == 1);
  intd_solve_constrained_fit(C, p, D, E, F, s.n, static_cast<int32_t>(w), l, eigenvalue_cut);
  // Splits each solution row at column u: with u = 3 and t = 2, entries 0 to 2 go to block_a and 3
  // to 4 to block_b.
  for (int64_t k = 0; k < w; ++k) {
    vec_copy(block_a + k * u, C + k * N, u);
    if (!s.same) vec_copy(block_b + k * t, C + k * N + u, t);
  }
  mem_release(C);
}

// Fits the pairs of the atoms this node owns and writes them in the order of the owned atoms and,
// within one, of its partner row. That order is the only description of where a block lies in the
// record.
void intd_pair_local_fit(const char* coefficients, const char* index, const Basis* basis, const Basis* fit,
                         const int32_t* owners, const int32_t* partners, int32_t mode, int32_t relativistic,
                         double integral_cut, double eigenvalue_cut) {
  tim_section("Two-Center Fit", '-');
  const int32_t N = basis->natom;
  int32_t* owned = mem_take<int32_t>(N + 1);
  // Unused places stay -1, so the index record has the same length whatever number of atoms the
  // node owns.
  vec_fill_int(owned, -1, N);
  int32_t nown = 0;
  for (int32_t a = 0; a < N; ++a)
    if (owners[a] == run_state.node) owned[nown++] = a;
  // counted in 64 bits: the product of three function counts over all pairs
  int64_t total = 0;
  auto nfun = [&](int32_t a) { return int64_t{basis->blocks[a]->nfunc}; };
  auto nfit = [&](int32_t a) { return int64_t{fit->blocks[a]->nfunc}; };
  for (int32_t k = 0; k < nown; ++k) {
    const int32_t i = owned[k];
    // A partner row ends at its first negative entry, or after N entries when it is full.
    for (int32_t q = 0; q < N && partners[int64_t{i} * N + q] >= 0; ++q) {
      const int32_t j = partners[int64_t{i} * N + q];
      // Counts both blocks of a pair, but one for j = i. With 5 and 4 basis functions and 20 and
      // 15 fitting functions this adds 5 * 4 * 35 = 700 doubles.
      total += nfun(i) * nfun(j) * (nfit(j) + (j != i ? nfit(i) : 0));
    }
  }
  // Buffers sized by the largest atoms serve all pairs; the lower bound of 1 avoids an empty
  // request.
  const int64_t maxfun = basis->max_atom_functions, maxfit = fit->max_atom_functions;
  double* block_a = mem_take(std::max<int64_t>(1, 2 * maxfun * maxfun * maxfit));
  double* block_b = block_a + maxfun * maxfun * maxfit;
  rec_allocate(index, 4 * intd_pair_fit_index_words(N));
  rec_allocate(coefficients, 8 * total);
  // The gradient reads this record by position: nown at byte 4 and the owned atoms after both
  // offset tables. For N = 3 these start at byte 4 * (2 + 2 * 4) = 40, so a change of order here
  // needs the same change there.
  rec_write(index, 0, &N, 4);
  rec_write(index, -1, &nown, 4);
  rec_write(index, -1, basis->atom_function_offset, 4 * (int64_t{N} + 1));
  rec_write(index, -1, fit->atom_function_offset, 4 * (int64_t{N} + 1));
  rec_write(index, -1, owned, 4 * int64_t{N});
  rec_write(index, -1, partners, 4 * int64_t{N} * N);
  rec_skip(coefficients, 0, 0);
  // Integrals are screened a thousand times tighter than the requested cut: 1e-10 becomes 1e-13.
  // The gradient applies the same factor, so both see the same screening.
  const double threshold = 1e-3 * integral_cut;
  for (int32_t k = 0; k < nown; ++k) {
    const int32_t i = owned[k];
    for (int32_t q = 0; q < N && partners[int64_t{i} * N + q] >= 0; ++q) {
      const int32_t j = partners[int64_t{i} * N + q];
      intd_fit_atom_pair(block_a, block_b, basis->blocks[j], basis->blocks[i], fit->blocks[j], fit->blocks[i],
                         basis->xyz + 3 * j, basis->xyz + 3 * i, mode, relativistic, threshold, eigenvalue_cut);
      // Block a goes before block b, and b is left out for j = i; the weights read by the gradient
      // follow this same sequence.
      rec_write(coefficients, -1, block_a, 8 * nfun(i) * nfun(j) * nfit(j));
      if (j != i) rec_write(coefficients, -1, block_b, 8 * nfun(i) * nfun(j) * nfit(i));
    }
  }
  mem_release(owned);
  tim_section("Two-Center Fit", '+');
}

// ---- derivatives with respect to atom j --------------------------------------

void intd_pair_three_centre_integrals_derivative(double* p, double* potentials, const AtomBasis* basis_j,
                                                 const AtomBasis* basis_i, const AtomBasis* fit_j,
                                                 const AtomBasis* fit_i, const double* centre_j,
                                                 const double* centre_i, int32_t relativistic, double threshold) {
  if (relativistic > 1) stop_relativistic("the four-component pair densities");
  const bool dirac = relativistic == 1;
  // With two atoms p returns four planes and the potentials eight, as laid out by pair_integrals.
  if (centre_j != centre_i) {
    pair_integrals(p, potentials, basis_j, basis_i, fit_j, fit_i, centre_j, centre_i, threshold, true, dirac);
    return;
  }
  // one atom: values only, every derivative zero
  const int64_t w = int64_t{basis_j->nfunc} * basis_i->nfunc, plane = w * fit_j->nfunc;
  // Here the potentials take four planes, one value and three zero derivatives, since there is
  // only one centre.
  pair_integrals(p, potentials, basis_j, basis_i, fit_j, fit_i, centre_j, centre_i, threshold, false, dirac);
  vec_fill(p + plane, 0.0, 3 * plane);
  if (potentials) vec_fill(potentials + w, 0.0, 3 * w);
}

namespace {

// C = A B for n x n row-major matrices (C cleared first).
void multiply(double* C, const double* A, const double* B, int32_t n) {
  // C is cleared before A and B are read, so it must not overlap either of them.
  vec_fill(C, 0.0, int64_t{n} * n);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < n; ++k) {
      const double a = A[int64_t{i} * n + k];
      // Skipping zeros pays off for the metric derivative, whose blocks within one atom are zero.
      if (a == 0.0) continue;
      const double* b = B + int64_t{k} * n;
      double* c = C + int64_t{i} * n;
      for (int32_t j = 0; j < n; ++j) c[j] += a * b[j];
    }
}

// dX = -X dA X for the full n x n X and the packed dA (scratch: 2 n^2).
void pseudo_inverse_derivative(double* dX, const double* X, const double* dA, int32_t n, double* scratch) {
  // Follows from differentiating X A = 1, so it is the full derivative when no eigenvalue was
  // dropped. For A = 2 and dA = 1, X = 0.5 and dX = -0.25, the derivative of 1/A.
  double* full = scratch;
  double* T = scratch + int64_t{n} * n;
  for (int32_t r = 0; r < n; ++r)
    for (int32_t c = 0; c < n; ++c) full[int64_t{r} * n + c] = dA[tri(r, c)];
  multiply(T, full, X, n);
  multiply(dX, X, T, n);
  vec_scale(dX, -1.0, int64_t{n} * n);
}

}  // namespace

// Applies the product rule to c = M b + Y lambda and returns only the derivatives, not c itself.
// Inputs are stored direction by direction: dp and dC as w rows of n, dE as l rows of w, dF as l
// rows of n and dD as packed triangles. The same eigenvalue cut as in the fit must be used, or the
// derivative belongs to another solution.
void intd_solve_constrained_fit_derivative(double* dC, const double* p, const double* dp, const double* D,
                                           const double* dD, const double* E, const double* dE, const double* F,
                                           const double* dF, int32_t n, int32_t w, int32_t l, int32_t directions,
                                           double eigenvalue_cut) {
  const int64_t N = n, L = l, nn = N * (N + 1) / 2, ll = L * (L + 1) / 2, W = w;
  const int32_t big = std::max(n, l);
  const int64_t B = big;
  double* M = mem_take(N * N * (1 + directions) + 2 * N * N + (1 + directions) * N * L +
                       (2 + 2 * directions) * L * L + ll + 4 * L + B * (B + 1) / 2 + B * B + B + 2 * B * B);
  double* dM = M + N * N;
  double* scratch = dM + directions * N * N;  // 2 n^2
  double* Y = scratch + 2 * N * N;            // n rows of l
  double* dY = Y + N * L;                     // directions x n rows of l
  double* Gp = dY + directions * N * L;       // l x l
  double* G = Gp + L * L;                     // packed
  double* dG = G + ll;                        // directions x l x l
  double* dGp = dG + directions * L * L;      // directions x l x l
  double* Lt = dGp + directions * L * L;      // l x l scratch
  double* r = Lt + L * L;
  double* lambda = r + L;
  double* dr = lambda + L;
  double* dlambda = dr + L;
  double* work = dlambda + L;
  pseudo_inverse(M, D, n, eigenvalue_cut, work);
  // The inverse is formed once, and each direction then costs two matrix products instead of a new
  // diagonalisation.
  for (int32_t d = 0; d < directions; ++d) pseudo_inverse_derivative(dM + d * N * N, M, dD + d * nn, n, scratch);
  for (int32_t d = 0; d < directions; ++d)
    for (int64_t k = 0; k < W; ++k) {
      const double* b = p + k * N;
      const double* db = dp + (d * W + k) * N;
      double* c = dC + (d * W + k) * N;
      // Both ways the unconstrained part changes: moving integrals through M and the moving metric
      // through dM.
      for (int32_t i = 0; i < n; ++i) c[i] = vec_dot(M + i * N, db, n) + vec_dot(dM + (d * N + i) * N, b, n);
    }
  // The unconstrained derivative is complete here; the constraint arrays are not read when l is
  // zero.
  if (l == 0) {
    mem_release(M);
    return;
  }
  // Y = M F^T, G = F Y; dY = M dF^T + dM F^T, dG = dF Y + F dY
  constraint_inverse(Y, G, Gp, M, F, n, l, eigenvalue_cut, work);
  for (int32_t d = 0; d < directions; ++d) {
    const double* dFd = dF + d * L * N;
    double* dYd = dY + d * N * L;
    // Held as a full square, unlike the packed G, so that the products with Gp below need no index
    // mapping.
    double* dGd = dG + d * L * L;
    for (int32_t i = 0; i < n; ++i)
      for (int32_t q = 0; q < l; ++q)
        dYd[i * L + q] = vec_dot(M + i * N, dFd + q * N, n) + vec_dot(dM + (d * N + i) * N, F + q * N, n);
    for (int32_t q = 0; q < l; ++q)
      for (int32_t s = 0; s < l; ++s) {
        double g = 0;
        for (int32_t i = 0; i < n; ++i) g += dFd[q * N + i] * Y[i * L + s] + F[q * N + i] * dYd[i * L + s];
        dGd[q * L + s] = g;
      }
    // dG+ = -G+ dG G+
    double* dGpd = dGp + d * L * L;
    // First half of the product, dG Gp, kept in Lt. If a single G was below the cut, Gp is zero
    // and dGp with it, so the constraint drops out of the derivative as it does from the fit.
    for (int32_t q = 0; q < l; ++q)
      for (int32_t s = 0; s < l; ++s) {
        double t = 0;
        for (int32_t k = 0; k < l; ++k) t += dGd[q * L + k] * Gp[k * L + s];
        Lt[q * L + s] = t;
      }
    for (int32_t q = 0; q < l; ++q)
      for (int32_t s = 0; s < l; ++s) {
        double t = 0;
        for (int32_t k = 0; k < l; ++k) t += Gp[q * L + k] * Lt[k * L + s];
        dGpd[q * L + s] = -t;
      }
  }
  for (int64_t k = 0; k < W; ++k) {
    const double* b = p + k * N;
    for (int32_t q = 0; q < l; ++q) {
      double by = 0;
      for (int32_t i = 0; i < n; ++i) by += b[i] * Y[i * L + q];
      // b Y equals F M b because M is symmetric, so the residual is found without computing the
      // undifferentiated coefficients.
      r[q] = E[q * W + k] - by;
    }
    for (int32_t q = 0; q < l; ++q) lambda[q] = vec_dot(Gp + q * L, r, l);
    for (int32_t d = 0; d < directions; ++d) {
      const double* db = dp + (d * W + k) * N;
      const double* dYd = dY + d * N * L;
      for (int32_t q = 0; q < l; ++q) {
        double t = dE[(d * L + q) * W + k];
        // The residual changes through the integrals (db Y) and through the metric and constraint
        // rows (b dY).
        for (int32_t i = 0; i < n; ++i) t -= db[i] * Y[i * L + q] + b[i] * dYd[i * L + q];
        dr[q] = t;
      }
      for (int32_t q = 0; q < l; ++q) dlambda[q] = vec_dot(Gp + q * L, dr, l) + vec_dot(dGp + (d * L + q) * L, r, l);
      double* c = dC + (d * W + k) * N;
      // Adds dY lambda + Y dlambda. In the example D = 2, b = 4, F = 1, e = 3 with db = 1 and
      // nothing else moving, lambda = 2, dr = -0.5 and dlambda = -1. This adds -0.5 to the 0.5
      // already in c, giving 0: the constraint alone fixes a single coefficient.
      for (int32_t i = 0; i < n; ++i) c[i] += vec_dot(dYd + i * L, lambda, l) + vec_dot(Y + i * L, dlambda, l);
    }
  }
  mem_release(M);
}

void intd_fit_atom_pair_derivative(double* da, double* db, const AtomBasis* basis_j, const AtomBasis* basis_i,
                                   const AtomBasis* fit_j, const AtomBasis* fit_i, const double* centre_j,
                                   const double* centre_i, int32_t mode, int32_t relativistic, double threshold,
                                   double eigenvalue_cut) {
  // Moving a single atom carries its basis and fitting functions along, so its coefficients do not
  // change. db is not written in this case.
  if (centre_j == centre_i) {
    vec_fill(da, 0.0, 3 * int64_t{basis_j->nfunc} * basis_i->nfunc * fit_j->nfunc);
    return;
  }
  const PairShape s = pair_shape(mode, relativistic, basis_j, basis_i, fit_j, fit_i, centre_j, centre_i);
  const int32_t u = s.u, t = s.t, l = s.l;
  const int64_t w = s.w, N = s.n, nn = N * (N + 1) / 2;
  // Holds dC with three directions, values and three derivatives for p, D, E and F, and eight
  // planes of potentials.
  double* dC = mem_take(3 * w * N + 4 * w * N + 4 * nn + 4 * l * w + 4 * l * N + 8 * w);
  double* p = dC + 3 * w * N;
  double* D = p + 4 * w * N;
  double* dD = D + nn;
  double* E = dD + 3 * nn;
  double* dE = E + l * w;
  double* F = dE + 3 * l * w;
  double* dF = F + l * N;
  double* potentials = dF + 3 * l * N;
  intd_pair_three_centre_integrals_derivative(p, mode == 3 ? potentials : nullptr, basis_j, basis_i, fit_j, fit_i,
                                              centre_j, centre_i, relativistic, threshold);
  pair_metric(D, dD, s, fit_j, fit_i, centre_j, centre_i);
  pair_constraints(E, F, dE, dF, s, mode, basis_j, basis_i, fit_j, fit_i, centre_j, centre_i, threshold,
                   relativistic == 1);
  if (mode == 3) {
    // This must follow pair_constraints, which clears the whole of dE when it is given
    // derivatives.
    vec_copy(E + w, potentials, 2 * w);
    for (int32_t d = 0; d < 3; ++d) {
      // Planes 2 to 4 of the potentials belong to centre j and 5 to 7 to centre i. With l = 3 and
      // d = 2 they go to rows 7 and 8 of dE.
      vec_copy(dE + (d * l + 1) * w, potentials + (2 + d) * w, w);
      vec_copy(dE + (d * l + 2) * w, potentials + (5 + d) * w, w);
    }
  }
  // Plane 0 of p holds the integrals and the next three their derivatives, so the derivative
  // argument starts w * N further on.
  intd_solve_constrained_fit_derivative(dC, p, p + w * N, D, dD, E, dE, F, dF, s.n, static_cast<int32_t>(w), l, 3,
                                        eigenvalue_cut);
  for (int32_t d = 0; d < 3; ++d)
    for (int64_t k = 0; k < w; ++k) {
      // Each row is cut at column u as in the fit, here for three directions in turn.
      vec_copy(da + (d * w + k) * u, dC + (d * w + k) * N, u);
      vec_copy(db + (d * w + k) * t, dC + (d * w + k) * N + u, t);
    }
  mem_release(dC);
}

// Adds the contraction of the stored weights with the coefficient derivatives to the gradient on
// the master. The mode, relativistic level and cuts should be those of the fit, since the index
// record does not hold them.
void intd_pair_local_fit_gradient(const char* weights, const char* index, const Basis* basis, const Basis* fit,
                                  double* gradient, int32_t mode, int32_t relativistic, double integral_cut,
                                  double eigenvalue_cut) {
  tim_section("Two-Center Fit Gradient", '-');
  const int32_t N = basis->natom;
  // The master adds straight into the caller's array, so earlier contributions are kept. Other
  // nodes start from zero in a buffer of their own, otherwise the sum over nodes would pick up
  // foreign values.
  double* G = gradient;
  double* own = nullptr;
  if (!run_state.master) {
    own = G = mem_take(3 * int64_t{N});
    vec_fill(G, 0.0, 3 * int64_t{N});
  }
  int32_t* owned = mem_take<int32_t>(int64_t{N} * N + N);
  int32_t* partners = owned + N;
  int32_t nown = 0;
  // Atoms and partners come from the index rather than from arguments, so a node walks the same
  // pairs in the same order as when it wrote them.
  rec_read(index, 4, &nown, 4);
  rec_read(index, 4 * (2 + 2 * (int64_t{N} + 1)), owned, 4 * int64_t{N});
  rec_read(index, -1, partners, 4 * int64_t{N} * N);
  const int64_t maxfun = basis->max_atom_functions, maxfit = fit->max_atom_functions;
  const int64_t big = std::max<int64_t>(1, maxfun * maxfun * maxfit);
  double* da = mem_take(8 * big);
  double* db = da + 3 * big;
  double* wa = db + 3 * big;
  double* wb = wa + big;
  rec_skip(weights, 0, 0);
  for (int32_t k = 0; k < nown; ++k) {
    const int32_t i = owned[k];
    const AtomBasis* bi = basis->blocks[i];
    for (int32_t q = 0; q < N && partners[int64_t{i} * N + q] >= 0; ++q) {
      const int32_t j = partners[int64_t{i} * N + q];
      const AtomBasis* bj = basis->blocks[j];
      const int64_t w = int64_t{bi->nfunc} * bj->nfunc, u = fit->blocks[j]->nfunc, t = fit->blocks[i]->nfunc;
      // Read even for j = i, although that pair contributes nothing, because the read moves the
      // record on to the next pair.
      rec_read(weights, -1, wa, 8 * w * u);
      if (j == i) continue;
      rec_read(weights, -1, wb, 8 * w * t);
      intd_fit_atom_pair_derivative(da, db, bj, bi, fit->blocks[j], fit->blocks[i], basis->xyz + 3 * j,
                                    basis->xyz + 3 * i, mode, relativistic, 1e-3 * integral_cut, eigenvalue_cut);
      for (int32_t d = 0; d < 3; ++d) {
        // Sum over both coefficient blocks of weight times derivative for one direction of atom j.
        // The pair depends on the difference of the two centres alone, so atom i takes the
        // opposite amount.
        const double g = vec_dot(wa, da + d * w * u, w * u) + vec_dot(wb, db + d * w * t, w * t);
        G[3 * j + d] += g;
        G[3 * i + d] -= g;
      }
    }
  }
  mem_release(owned);
  msg_transfer(G, 3 * N, 2, 0, '+');
  if (own) mem_release(own);
  tim_section("Two-Center Fit Gradient", '+');
}

}  // namespace kelvane
