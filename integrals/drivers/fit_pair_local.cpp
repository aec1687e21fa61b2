#include "integrals/drivers/fit_pair_local.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/fit_three_centre_store.h"
#include "integrals/one_electron/multipoles.h"
#include "integrals/one_electron/overlap_kinetic.h"
#include "integrals/two_electron/fit_metric.h"
#include "integrals/two_electron/fit_one_centre.h"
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

[[noreturn]] void stop_relativistic() {
  std::printf("\n the relativistic pair-local fit is not available in this build\n");
  run_fatal_stop();
}

// Moment rows m and constraint rows l of a mode; false for an unknown mode.
bool mode_rows(int32_t mode, bool same, int32_t* m, int32_t* l) {
  switch (mode) {
    case 0: *m = 0, *l = 0; return true;
    case 1: *m = 1, *l = 1; return true;
    case 3: *m = 1, *l = same ? 2 : 3; return true;
    case 4: *m = 4, *l = 4; return true;
    default: return false;
  }
}

inline int64_t tri(int64_t r, int64_t c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

// Full n x n pseudo-inverse of the packed matrix A (eigenvalues below the
// cut dropped; all dropped: zero). work: n(n+1)/2 + n^2 + n doubles.
void pseudo_inverse(double* M, const double* A, int32_t n, double cut, double* work) {
  const int64_t nn = int64_t{n} * (n + 1) / 2;
  double* a = work;
  double* V = a + nn;
  double* e = V + int64_t{n} * n;
  vec_copy(a, A, nn);
  la_jacobi_eigen(a, V, e, n, 0);
  int32_t k0 = 0;
  while (k0 < n && e[k0] < cut) ++k0;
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

// Per-L lists of one fitting atom (released by the caller with table[0]).
void fit_lists(PrimitivePair** table, int32_t* counts, const AtomBasis* fit, const double* centre) {
  eri_fit_atom_shell_lists(table, counts, fit, centre, 1);
  eri_fit_atom_hermite(table, counts, fit, centre);
}

}  // namespace

void intd_fit_metric_pair_block(double* out, const AtomBasis* fit_a, const AtomBasis* fit_b,
                                const double* centre_a, const double* centre_b, int32_t order) {
  PrimitivePair** ta = mem_take<PrimitivePair*>(int64_t{fit_a->lmax} + fit_b->lmax + 4);
  PrimitivePair** tb = ta + fit_a->lmax + 2;
  int32_t* ca = mem_take<int32_t>(int64_t{fit_a->lmax} + fit_b->lmax + 2);
  int32_t* cb = ca + fit_a->lmax + 1;
  fit_lists(ta, ca, fit_a, centre_a);
  fit_lists(tb, cb, fit_b, centre_b);
  const int64_t plane = int64_t{fit_a->nfunc} * fit_b->nfunc;
  intd_fit_metric_atom_block(out, fit_a, fit_b, ta, tb, ca, cb, 0.0);
  if (order >= 1) intd_fit_metric_atom_block_gradient(out + plane, fit_a, fit_b, ta, tb, ca, cb, 0.0);
  mem_release(ta[0]);
  mem_release(ca);
  mem_release(ta);
}

void intd_pair_three_centre_integrals(double* p, double* potentials, const AtomBasis* basis_j,
                                      const AtomBasis* basis_i, const AtomBasis* fit_j, const AtomBasis* fit_i,
                                      const double* centre_j, const double* centre_i, int32_t relativistic,
                                      double threshold) {
  if (relativistic) stop_relativistic();
  const bool same = centre_j == centre_i;
  const int32_t nj = basis_j->nfunc, ni = basis_i->nfunc;
  const int32_t u = fit_j->nfunc, n = u + (same ? 0 : fit_i->nfunc);
  const int64_t w = int64_t{nj} * ni;
  const int32_t atoms = same ? 1 : 2;
  vec_fill(p, 0.0, w * n);
  if (potentials) vec_fill(potentials, 0.0, atoms * w);
  const AtomBasis* fits[2] = {fit_j, fit_i};
  const double* centres[2] = {centre_j, centre_i};
  const int32_t columns[2] = {0, u};
  int32_t gmax = 0, fmax = 0, lmax = 0;
  for (const AtomBasis* b : {basis_j, basis_i})
    for (int32_t l = 0; l <= b->lmax; ++l) gmax = std::max(gmax, b->shells_per_l[l]), lmax = std::max(lmax, b->lmax);
  int32_t Lmax = 0;
  for (int32_t s = 0; s < atoms; ++s) {
    Lmax = std::max(Lmax, fits[s]->lmax);
    for (int32_t L = 0; L <= fits[s]->lmax; ++L) fmax = std::max(fmax, fits[s]->shells_per_l[L]);
  }
  double* kernel = mem_take(std::max<int64_t>(1, int64_t{2 * lmax + 1} * (2 * lmax + 1) * (2 * Lmax + 1) * gmax *
                                                     gmax * std::max(fmax, 1)));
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
      eri_shell_pair_primitives(&list, &count, basis_j, basis_i, centre_j, centre_i, Lj, L, 0, 1, threshold);
      if (list == nullptr) continue;
      if (count > 0) {
        eri_shell_pair_hermite(list, basis_j, basis_i, centre_j, centre_i, count, Lj, L);
        const int32_t first_j = basis_j->shell_offset[fj], first_i = basis_i->shell_offset[fi];
        for (int32_t s = 0; s < atoms; ++s) {
          const AtomBasis* f = fits[s];
          if (potentials) {
            eri_shell_pair_point_potential(kernel, centres[s], list, basis_j, basis_i, count, Lj, L, threshold);
            intd_scatter_screened_triples(potentials + s * w, kernel, 1, nj, ni, 0, first_j, first_i, 1, 2 * Lj + 1,
                                          2 * L + 1, 1, gj, gi, threshold);
          }
          for (int32_t Lf = 0; Lf <= f->lmax; ++Lf) {
            int ff, gf;
            eri_shell_group(f, Lf, &ff, &gf);
            if (gf == 0) continue;
            PrimitivePair* fl = nullptr;
            int32_t fc = 0;
            eri_fit_shell_list(&fl, &fc, f, centres[s], Lf, 1);
            eri_fit_shell_hermite(fl, fc, f, centres[s], Lf);
            eri_three_centre_shell_triple(kernel, fl, list, f, basis_j, basis_i, fc, count, Lf, Lj, L, threshold);
            mem_release(fl);
            intd_scatter_screened_triples(p, kernel, n, nj, ni, columns[s] + f->shell_offset[ff], first_j, first_i,
                                          2 * Lf + 1, 2 * Lj + 1, 2 * L + 1, gf, gj, gi, threshold);
          }
        }
      }
      mem_release(list);
    }
  }
  mem_release(kernel);
}

void intd_solve_constrained_fit(double* C, const double* p, const double* D, const double* E, const double* F,
                                int32_t n, int32_t w, int32_t l, double eigenvalue_cut) {
  const int64_t N = n, L = l;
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
  if (l == 0) {
    mem_release(M);
    return;
  }
  for (int32_t i = 0; i < n; ++i)
    for (int32_t q = 0; q < l; ++q) Y[i * L + q] = vec_dot(M + i * N, F + q * N, n);
  for (int32_t q = 0; q < l; ++q)
    for (int32_t s = 0; s <= q; ++s) {
      double g = 0;
      for (int32_t i = 0; i < n; ++i) g += F[q * N + i] * Y[i * L + s];
      G[tri(q, s)] = g;
    }
  if (l == 1)
    Gp[0] = G[0] < eigenvalue_cut ? 0.0 : 1.0 / G[0];
  else
    pseudo_inverse(Gp, G, l, eigenvalue_cut, work);
  for (int32_t k = 0; k < w; ++k) {
    double* c = C + int64_t{k} * n;
    for (int32_t q = 0; q < l; ++q) r[q] = E[q * int64_t{w} + k] - vec_dot(F + q * N, c, n);
    for (int32_t q = 0; q < l; ++q) lambda[q] = vec_dot(Gp + q * L, r, l);
    for (int32_t i = 0; i < n; ++i) c[i] += vec_dot(Y + i * L, lambda, l);
  }
  mem_release(M);
}

void intd_fit_atom_pair(double* block_a, double* block_b, const AtomBasis* basis_j, const AtomBasis* basis_i,
                        const AtomBasis* fit_j, const AtomBasis* fit_i, const double* centre_j,
                        const double* centre_i, int32_t mode, int32_t relativistic, double threshold,
                        double eigenvalue_cut) {
  const bool same = centre_j == centre_i;
  int32_t m = 0, l = 0;
  if (!mode_rows(mode, same, &m, &l)) {
    std::printf("\n pair-local fit: constraint mode %d is not known\n", mode);
    run_fatal_stop();
  }
  if (relativistic) stop_relativistic();
  const int32_t u = fit_j->nfunc, t = same ? 0 : fit_i->nfunc, n = u + t;
  const int64_t w = int64_t{basis_j->nfunc} * basis_i->nfunc, N = n;
  double* C = mem_take(2 * w * N + N * (N + 1) / 2 + l * w + l * N + 4 * w +
                       4 * int64_t{std::max(u, t)});
  double* p = C + w * N;
  double* D = p + w * N;
  double* E = D + N * (N + 1) / 2;
  double* F = E + l * w;
  double* scratch = F + l * N;  // 4w: potentials or moment blocks; then function moments
  double* moments = scratch + 4 * w;
  intd_pair_three_centre_integrals(p, mode == 3 ? scratch : nullptr, basis_j, basis_i, fit_j, fit_i, centre_j,
                                   centre_i, relativistic, threshold);
  if (mode == 3) vec_copy(E + w, scratch, (same ? 1 : 2) * w);

  // metric: (j, j), then (i, i) and (rows i, columns j)
  double* block = mem_take(int64_t{std::max(u, t)} * std::max(u, t));
  intd_fit_metric_pair_block(block, fit_j, fit_j, centre_j, centre_j, 0);
  for (int32_t r = 0; r < u; ++r)
    for (int32_t c = 0; c <= r; ++c) D[tri(r, c)] = block[int64_t{r} * u + c];
  if (!same) {
    intd_fit_metric_pair_block(block, fit_i, fit_i, centre_i, centre_i, 0);
    for (int32_t r = 0; r < t; ++r)
      for (int32_t c = 0; c <= r; ++c) D[tri(u + r, u + c)] = block[int64_t{r} * t + c];
    intd_fit_metric_pair_block(block, fit_j, fit_i, centre_j, centre_i, 0);
    for (int32_t r = 0; r < t; ++r)
      for (int32_t c = 0; c < u; ++c) D[tri(u + r, c)] = block[int64_t{r} * u + c];
  }
  mem_release(block);

  if (m > 0) {
    // products: overlap (and its moments about centre j); index nu nfun(j) + mu
    if (m == 1)
      oei_kernel_overlap(E, basis_j, basis_i, centre_j, centre_i, threshold);
    else
      oei_kernel_dipole(E, basis_j, basis_i, centre_j, centre_i, threshold);
    // fitting functions: integral and moments, those of i moved to centre j
    oei_basis_function_moments(moments, fit_j);
    for (int32_t k = 0; k < m; ++k) vec_copy(F + k * N, moments + k * u, u);
    if (!same) {
      oei_basis_function_moments(moments, fit_i);
      for (int32_t k = 0; k < m; ++k)
        for (int32_t f = 0; f < t; ++f)
          F[k * N + u + f] = moments[k * t + f] + (k ? (centre_i[k - 1] - centre_j[k - 1]) * moments[f] : 0.0);
    }
  }
  if (mode == 3) {
    const double* centres[2] = {centre_j, centre_i};
    for (int32_t q = 0; q < (same ? 1 : 2); ++q) {
      double* row = F + (1 + q) * N;
      eri_fit_atom_point_potential(row, fit_j, centre_j, centres[q]);
      if (!same) eri_fit_atom_point_potential(row + u, fit_i, centre_i, centres[q]);
    }
  }
  intd_solve_constrained_fit(C, p, D, E, F, n, static_cast<int32_t>(w), l, eigenvalue_cut);
  for (int64_t k = 0; k < w; ++k) {
    vec_copy(block_a + k * u, C + k * N, u);
    if (!same) vec_copy(block_b + k * t, C + k * N + u, t);
  }
  mem_release(C);
}

void intd_pair_local_fit(const char* coefficients, const char* index, const Basis* basis, const Basis* fit,
                         const int32_t* owners, const int32_t* partners, int32_t mode, int32_t relativistic,
                         double integral_cut, double eigenvalue_cut) {
  tim_section("Two-Center Fit", '-');
  const int32_t N = basis->natom;
  int32_t* owned = mem_take<int32_t>(N + 1);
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
    for (int32_t q = 0; q < N && partners[int64_t{i} * N + q] >= 0; ++q) {
      const int32_t j = partners[int64_t{i} * N + q];
      total += nfun(i) * nfun(j) * (nfit(j) + (j != i ? nfit(i) : 0));
    }
  }
  const int64_t maxfun = basis->max_atom_functions, maxfit = fit->max_atom_functions;
  double* block_a = mem_take(std::max<int64_t>(1, 2 * maxfun * maxfun * maxfit));
  double* block_b = block_a + maxfun * maxfun * maxfit;
  rec_allocate(index, 4 * intd_pair_fit_index_words(N));
  rec_allocate(coefficients, 8 * total);
  rec_write(index, 0, &N, 4);
  rec_write(index, -1, &nown, 4);
  rec_write(index, -1, basis->atom_function_offset, 4 * (int64_t{N} + 1));
  rec_write(index, -1, fit->atom_function_offset, 4 * (int64_t{N} + 1));
  rec_write(index, -1, owned, 4 * int64_t{N});
  rec_write(index, -1, partners, 4 * int64_t{N} * N);
  rec_skip(coefficients, 0, 0);
  const double threshold = 1e-3 * integral_cut;
  for (int32_t k = 0; k < nown; ++k) {
    const int32_t i = owned[k];
    for (int32_t q = 0; q < N && partners[int64_t{i} * N + q] >= 0; ++q) {
      const int32_t j = partners[int64_t{i} * N + q];
      intd_fit_atom_pair(block_a, block_b, basis->blocks[j], basis->blocks[i], fit->blocks[j], fit->blocks[i],
                         basis->xyz + 3 * j, basis->xyz + 3 * i, mode, relativistic, threshold, eigenvalue_cut);
      rec_write(coefficients, -1, block_a, 8 * nfun(i) * nfun(j) * nfit(j));
      if (j != i) rec_write(coefficients, -1, block_b, 8 * nfun(i) * nfun(j) * nfit(i));
    }
  }
  mem_release(owned);
  tim_section("Two-Center Fit", '+');
}

}  // namespace kelvane
