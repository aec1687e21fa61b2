// Fitting-atom lists and their Coulomb coupling with orbital pair lists: the
// projection of pair densities onto fitting functions, the potential of a
// fitted density on the pairs, the centre derivatives, and the fitted Coulomb
// energy against the exact one.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/fit_atoms.h"
#include "integrals/two_electron/fit_coupling.h"
#include "integrals/two_electron/fit_metric.h"
#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/pair_density.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/three_centre.h"
#include "molecule/basis.h"
#include "test_fit_support.h"

namespace kelvane {
namespace {

using fit_test::Atom;
using fit_test::make_atom;
using fit_test::Shell;

using FitCoupling = fit_test::PoolBalancedTest;
using fit_test::fitting;
using fit_test::orbital_a;
using fit_test::orbital_b;

// Symmetric density over the functions of a list of atoms.
struct Density {
  std::vector<int> offset;
  std::vector<double> D;
  int n = 0;
  Density(const std::vector<const Atom*>& atoms, uint64_t seed) {
    offset.push_back(0);
    for (const Atom* a : atoms) offset.push_back(offset.back() + a->b()->nfunc);
    n = offset.back();
    D.assign(static_cast<size_t>(n) * n, 0.0);
    fit_test::Lcg rng;
    rng.state = seed;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j <= i; ++j) D[i * n + j] = D[j * n + i] = rng.next() + (i == j ? 1.0 : 0.0);
  }
  // Block of atoms (x first, y second): element (a of x, b of y) at b nx + a.
  std::vector<double> block(int x, int y) const {
    const int nx = offset[x + 1] - offset[x], ny = offset[y + 1] - offset[y];
    std::vector<double> blk(static_cast<size_t>(nx) * ny);
    for (int b = 0; b < ny; ++b)
      for (int a = 0; a < nx; ++a) blk[b * nx + a] = D[(offset[x] + a) * n + offset[y] + b];
    return blk;
  }
};

// Calls fn(pairs, count) for the pair list of every ordered atom pair, its
// first area holding the Hermite density of the pair's block of D.
template <class Fn>
void for_each_pair_density(const std::vector<const Atom*>& atoms, const Density& dens, Fn&& fn) {
  for (size_t x = 0; x < atoms.size(); ++x)
    for (size_t y = 0; y < atoms.size(); ++y) {
      const Atom& X = *atoms[x];
      const Atom& Y = *atoms[y];
      PrimitivePair* pairs = nullptr;
      int32_t np = 0;
      eri_atom_pair_primitives(&pairs, &np, X.centre, Y.centre, X.b(), Y.b(), 0, 1, 1, 0.0);
      if (!pairs) continue;
      const std::vector<double> blk = dens.block(static_cast<int>(x), static_cast<int>(y));
      eri_pair_density_hermite(pairs, nullptr, X.centre, Y.centre, X.b(), Y.b(), blk.data(), np, 1);
      fn(pairs, np);
      mem_release(pairs);
    }
}

// gamma_P = (P | rho) over every ordered atom pair, through the fitting lists
// of atom f (plain operator unless omega2 > 0).
std::vector<double> project(const std::vector<const Atom*>& atoms, const Density& dens, const Atom& f,
                            double omega2, double threshold) {
  PrimitivePair *fl = nullptr, *sl = nullptr;
  int32_t nf = 0;
  eri_fit_atom_primitives(&fl, &sl, &nf, f.centre, f.b(), nullptr, 1);
  for_each_pair_density(atoms, dens, [&](PrimitivePair* pairs, int32_t np) {
    eri_pairs_to_fit(fl, sl, pairs, nf, np, 1, omega2, threshold);
  });
  std::vector<double> gamma(f.b()->nfunc);
  eri_fit_primitives_to_vector(fl, sl, f.b(), gamma.data(), 1);
  mem_release(fl);
  return gamma;
}

// Coulomb energy of rho with the fitted density c on atom f, from the
// potential that eri_fit_to_pairs puts on the pair lists.
double energy_from_potential(const std::vector<const Atom*>& atoms, const Density& dens, const Atom& f,
                             const std::vector<double>& c, double threshold) {
  PrimitivePair *fl = nullptr, *sl = nullptr;
  int32_t nf = 0;
  eri_fit_atom_primitives(&fl, &sl, &nf, f.centre, f.b(), c.data(), 1);
  double e = 0;
  for_each_pair_density(atoms, dens, [&](PrimitivePair* pairs, int32_t np) {
    // Stale values in the potential storage: the zero flag must clear them.
    for (int r = 0; r < np; ++r)
      for (int k = 0; k < prim_hermite_length(pairs[r].max_order); ++k) pairs[r].second_area[k] = 99.0;
    eri_fit_to_pairs(pairs, fl, sl, np, nf, 1, 1, 0.0, threshold);
    for (int r = 0; r < np; ++r) {
      const int n = prim_hermite_length(pairs[r].max_order);
      for (int k = 0; k < n; ++k) e += pairs[r].first_area[k] * pairs[r].second_area[k];
    }
  });
  mem_release(fl);
  return e;
}

TEST_F(FitCoupling, ListsHoldTheLoadedDensityAndItsSuffixSums) {
  Atom f = make_atom(fitting(), 0.3, -0.1, 0.2);
  const AtomBasis* fb = f.b();
  const int nfn = fb->nfunc, sets = 2;
  std::vector<double> x(static_cast<size_t>(sets) * nfn);
  fit_test::Lcg rng;
  for (double& v : x) v = rng.next();
  PrimitivePair *fl = nullptr, *sl = nullptr;
  int32_t n = 0;
  eri_fit_atom_primitives(&fl, &sl, &n, f.centre, fb, x.data(), sets);
  ASSERT_EQ(n, fb->nprim);
  EXPECT_EQ(sl, fl + n + 1);
  int running = 0;
  for (int k = n - 1; k >= 0; --k) {
    running = std::max(running, fb->prim_lmax[k]);
    EXPECT_EQ(fl[k].max_order, fb->prim_lmax[k]);
    EXPECT_EQ(sl[k].max_order, running);
    EXPECT_EQ(fl[k].first_area, fl[k].second_area);
    EXPECT_EQ(fl[k].prefactor, 1.0);
    const int mlen = prim_hermite_length(running);
    for (int s = 0; s < sets; ++s)
      for (int m = 0; m < mlen; ++m) {
        double sum = 0;
        for (int i = k; i < n; ++i)
          if (m < prim_hermite_length(fl[i].max_order)) sum += fl[i].first_area[s * prim_hermite_length(fl[i].max_order) + m];
        EXPECT_NEAR(sl[k].first_area[s * mlen + m], sum, 1e-14 * (1 + std::fabs(sum)));
      }
  }
  // The contraction is the transpose of the load: <load(x), V> = x . contract(V).
  PrimitivePair *rl = nullptr, *rs = nullptr;
  int32_t rn = 0;
  eri_fit_atom_primitives(&rl, &rs, &rn, f.centre, fb, nullptr, sets);
  double lhs = 0;
  for (int i = 0; i < n; ++i) {
    const int len = sets * prim_hermite_length(rl[i].max_order);
    for (int k = 0; k < len; ++k) {
      EXPECT_EQ(rl[i].second_area[k], 0.0);
      rl[i].second_area[k] = rng.next();
      lhs += fl[i].first_area[k] * rl[i].second_area[k];
    }
  }
  std::vector<double> y(static_cast<size_t>(sets) * nfn, 7.0);
  eri_fit_primitives_to_vector(rl, nullptr, fb, y.data(), sets);
  double rhs = 0;
  for (size_t k = 0; k < y.size(); ++k) rhs += x[k] * y[k];
  EXPECT_NEAR(lhs, rhs, 1e-13 * (1 + std::fabs(rhs)));
  mem_release(fl);
}

TEST_F(FitCoupling, ProjectionAndPotentialMatchShellTriples) {
  Atom a = make_atom(orbital_a(), 0.1, -0.2, 0.3);
  Atom b = make_atom(orbital_b(), 0.9, 0.4, -0.5);
  Atom f = make_atom(fitting(), -0.4, 0.6, 0.2);
  const std::vector<const Atom*> atoms = {&a, &b};
  const Density dens(atoms, 99);
  const std::vector<double> gamma = project(atoms, dens, f, 0.0, 0.0);
  const int nfP = f.b()->nfunc;
  std::vector<double> ref(nfP, 0.0);
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) {
      const std::vector<double> t = fit_test::tensor(*atoms[x], *atoms[y], f, false);
      const std::vector<double> blk = dens.block(x, y);
      for (size_t e = 0; e < blk.size(); ++e)
        for (int P = 0; P < nfP; ++P) ref[P] += blk[e] * t[e * nfP + P];
    }
  for (int P = 0; P < nfP; ++P) EXPECT_NEAR(gamma[P], ref[P], 1e-11 * (1 + std::fabs(ref[P]))) << P;
  // The potential of a fitted density on the pairs is the transpose.
  std::vector<double> c(nfP);
  fit_test::Lcg rng;
  double cg = 0;
  for (int P = 0; P < nfP; ++P) {
    c[P] = rng.next();
    cg += c[P] * gamma[P];
  }
  EXPECT_NEAR(energy_from_potential(atoms, dens, f, c, 0.0), cg, 1e-11 * (1 + std::fabs(cg)));
}

// Largest change of the projection when the far field is allowed.
double far_field_change(const Atom& a, const Atom& b, const Atom& f, double threshold, double* largest_value) {
  const std::vector<const Atom*> atoms = {&a, &b};
  const Density dens(atoms, 7);
  const std::vector<double> exact = project(atoms, dens, f, 0.0, 0.0);
  const std::vector<double> fast = project(atoms, dens, f, 0.0, threshold);
  double change = 0;
  *largest_value = 0;
  for (size_t P = 0; P < exact.size(); ++P) {
    change = std::max(change, std::fabs(fast[P] - exact[P]));
    *largest_value = std::max(*largest_value, std::fabs(exact[P]));
  }
  return change;
}

TEST_F(FitCoupling, FarFieldShortcutStaysWithinItsThreshold) {
  // s functions: the multipole limit of F_0 errs by about exp(-T) / sqrt(pi T).
  double big = 0;
  Atom sa = make_atom({Shell{0, {2.5, 0.6}, {0.4, 0.7}}}, 0.1, -0.2, 0.3);
  Atom sb = make_atom({Shell{0, {1.7, 0.5}, {0.3, 0.8}}}, 0.9, 0.4, -0.5);
  Atom sf = make_atom({Shell{0, {3.0, 0.9}, {0.6, 0.5}}, Shell{0, {0.2}, {1.0}}}, 3.5, 2.0, 4.0);
  const double s_change = far_field_change(sa, sb, sf, 1e-6, &big);
  EXPECT_LT(s_change, 1e-6);
  EXPECT_GT(s_change, 0.0);  // the far branch was taken
  // Up to d orbitals and f fitting functions the higher Boys orders converge
  // more slowly; at the working threshold the change stays below it relative
  // to the largest projection.
  Atom a = make_atom(orbital_a(), 0.1, -0.2, 0.3);
  Atom b = make_atom(orbital_b(), 0.9, 0.4, -0.5);
  Atom f = make_atom(fitting(), 3.5, 2.0, 4.0);
  const double change = far_field_change(a, b, f, 1e-10, &big);
  EXPECT_LT(change, 1e-10 * big);
  EXPECT_GT(change, 0.0);
}

TEST_F(FitCoupling, ShortRangeOperatorOfSFunctions) {
  const double A[3] = {0.1, -0.2, 0.3}, B[3] = {0.9, 0.4, -0.5}, C[3] = {-0.4, 0.6, 0.2};
  Atom a = make_atom({Shell{0, {2.5, 0.6}, {0.4, 0.7}}}, A[0], A[1], A[2]);
  Atom b = make_atom({Shell{0, {1.7, 0.5}, {0.3, 0.8}}}, B[0], B[1], B[2]);
  Atom f = make_atom({Shell{0, {3.0, 0.9}, {0.6, 0.5}}}, C[0], C[1], C[2]);
  const double omega2 = 0.45;
  const std::vector<const Atom*> atoms = {&a, &b};
  Density dens(atoms, 3);
  const std::vector<double> g = project(atoms, dens, f, omega2, 0.0);
  double ref = 0;
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) {
      const Atom& X = *atoms[x];
      const Atom& Y = *atoms[y];
      const double d = dens.D[x * 2 + y];
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
          for (int k = 0; k < 2; ++k) {
            const fit_test::Product q = fit_test::product(X.b()->exponents[i], X.centre, Y.b()->exponents[j], Y.centre);
            ref += d * X.basis->coef[i] * Y.basis->coef[j] * f.basis->coef[k] * q.scale *
                   fit_test::coulomb_ss_erfc(q.p, q.P, f.b()->exponents[k], C, omega2);
          }
    }
  EXPECT_NEAR(g[0], ref, 1e-12 * std::fabs(ref));
  EXPECT_EQ(project(atoms, dens, f, -1.0, 0.0)[0], project(atoms, dens, f, 0.0, 0.0)[0]);
}

// Cholesky solve of a small symmetric positive definite system (in place).
std::vector<double> solve_spd(std::vector<double> M, std::vector<double> b) {
  const int n = static_cast<int>(b.size());
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < j; ++k) M[j * n + j] -= M[j * n + k] * M[j * n + k];
    M[j * n + j] = std::sqrt(M[j * n + j]);
    for (int i = j + 1; i < n; ++i) {
      for (int k = 0; k < j; ++k) M[i * n + j] -= M[i * n + k] * M[j * n + k];
      M[i * n + j] /= M[j * n + j];
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < i; ++k) b[i] -= M[i * n + k] * b[k];
    b[i] /= M[i * n + i];
  }
  for (int i = n - 1; i >= 0; --i) {
    for (int k = i + 1; k < n; ++k) b[i] -= M[k * n + i] * b[k];
    b[i] /= M[i * n + i];
  }
  return b;
}

// E_J - E_J,fit for an s-only orbital basis, the exact E_J by closed forms.
double fit_error(const std::vector<const Atom*>& atoms, const Density& dens, const std::vector<const Atom*>& fits,
                 double* exact) {
  // Exact (rho|rho): every function is one contracted s shell.
  struct Prim { double c, a; const double* A; int f; };
  std::vector<Prim> prims;
  for (size_t x = 0; x < atoms.size(); ++x) {
    const AtomBasis* bx = atoms[x]->b();
    for (int s = 0; s < bx->nshell; ++s)
      for (int i = 0; i < bx->nprim; ++i)
        if (bx->coef1[i * bx->nshell + s] != 0.0)
          prims.push_back({bx->coef1[i * bx->nshell + s], bx->exponents[i], atoms[x]->centre, dens.offset[x] + s});
  }
  double EJ = 0;
  for (const Prim& p : prims)
    for (const Prim& q : prims) {
      const fit_test::Product pq = fit_test::product(p.a, p.A, q.a, q.A);
      for (const Prim& r : prims)
        for (const Prim& s : prims) {
          const fit_test::Product rs = fit_test::product(r.a, r.A, s.a, s.A);
          EJ += dens.D[p.f * dens.n + q.f] * dens.D[r.f * dens.n + s.f] * p.c * q.c * r.c * s.c * pq.scale * rs.scale *
                fit_test::coulomb_ss(pq.p, pq.P, rs.p, rs.P);
        }
    }
  *exact = EJ;
  // Fit: gamma, the metric over all fitting atoms, c = M^-1 gamma.
  std::vector<double> gamma;
  std::vector<int> off(1, 0);
  for (const Atom* f : fits) {
    const std::vector<double> g = project(atoms, dens, *f, 0.0, 0.0);
    gamma.insert(gamma.end(), g.begin(), g.end());
    off.push_back(off.back() + f->b()->nfunc);
  }
  const int n = off.back();
  std::vector<double> M(static_cast<size_t>(n) * n);
  for (size_t i = 0; i < fits.size(); ++i)
    for (size_t j = 0; j < fits.size(); ++j) {
      PrimitivePair *li = nullptr, *lj = nullptr;
      eri_fit_atom_primitives_compact(&li, fits[i]->centre, fits[i]->b());
      eri_fit_atom_primitives_compact(&lj, fits[j]->centre, fits[j]->b());
      std::vector<double> blk(static_cast<size_t>(fits[i]->b()->nfunc) * fits[j]->b()->nfunc);
      eri_fit_metric_atom_pair(blk.data(), li, lj, fits[i]->b(), fits[j]->b());
      mem_release(li);
      for (int q = 0; q < fits[j]->b()->nfunc; ++q)
        for (int p = 0; p < fits[i]->b()->nfunc; ++p) M[(off[j] + q) * n + off[i] + p] = blk[q * fits[i]->b()->nfunc + p];
    }
  const std::vector<double> c = solve_spd(M, gamma);
  double Efit = 0;
  for (int k = 0; k < n; ++k) Efit += c[k] * gamma[k];
  return EJ - Efit;
}

TEST_F(FitCoupling, CoulombFitNeverOverestimatesAndIsExactForCompleteSets) {
  const double A[3] = {0.0, 0.0, 0.0}, B[3] = {0.0, 0.3, 1.4};
  const double ea[2] = {3.0, 0.5}, eb[2] = {2.0, 0.4};
  Atom a = make_atom({Shell{0, {ea[0], ea[1]}, {0.4, 0.7}}, Shell{0, {ea[1]}, {1.0}}}, A[0], A[1], A[2]);
  Atom b = make_atom({Shell{0, {eb[0], eb[1]}, {0.5, 0.6}}}, B[0], B[1], B[2]);
  const std::vector<const Atom*> atoms = {&a, &b};
  const Density dens(atoms, 11);
  double EJ = 0;

  // An incomplete fitting set with s, p and d functions on both atoms.
  Atom fa = make_atom({Shell{0, {4.0}, {1.0}}, Shell{0, {1.0}, {1.0}}, Shell{1, {1.5}, {1.0}}, Shell{2, {1.2}, {1.0}}},
                      A[0], A[1], A[2]);
  Atom fb = make_atom({Shell{0, {3.0}, {1.0}}, Shell{0, {0.9}, {1.0}}, Shell{1, {1.0}, {1.0}}}, B[0], B[1], B[2]);
  const double err = fit_error(atoms, dens, {&fa, &fb}, &EJ);
  EXPECT_GT(EJ, 0.0);
  EXPECT_GT(err, 1e-6 * EJ);

  // The products of the primitives: the same-atom ones at the atoms, each
  // cross product at its own centre.
  auto products_of = [](const double* e) {
    return std::vector<Shell>{Shell{0, {2 * e[0]}, {1.0}}, Shell{0, {e[0] + e[1]}, {1.0}}, Shell{0, {2 * e[1]}, {1.0}}};
  };
  Atom pa = make_atom(products_of(ea), A[0], A[1], A[2]);
  Atom pb = make_atom(products_of(eb), B[0], B[1], B[2]);
  std::vector<Atom> cross;
  for (double x : ea)
    for (double y : eb) {
      const fit_test::Product q = fit_test::product(x, A, y, B);
      cross.push_back(make_atom({Shell{0, {q.p}, {1.0}}}, q.P[0], q.P[1], q.P[2]));
    }
  std::vector<const Atom*> complete = {&pa, &pb};
  for (const Atom& c : cross) complete.push_back(&c);
  const double err_complete = fit_error(atoms, dens, complete, &EJ);
  EXPECT_GE(err_complete, -1e-9 * EJ);
  EXPECT_LT(std::fabs(err_complete), 1e-9 * EJ);
  EXPECT_LT(std::fabs(err_complete), err);
}

// gamma of one ordered atom pair (X first) with density block blk.
std::vector<double> project_pair(const Atom& X, const Atom& Y, const std::vector<double>& blk, const Atom& f) {
  PrimitivePair *fl = nullptr, *sl = nullptr;
  int32_t nf = 0;
  eri_fit_atom_primitives(&fl, &sl, &nf, f.centre, f.b(), nullptr, 1);
  PrimitivePair* pairs = nullptr;
  int32_t np = 0;
  eri_atom_pair_primitives(&pairs, &np, X.centre, Y.centre, X.b(), Y.b(), 0, 1, 1, 0.0);
  eri_pair_density_hermite(pairs, nullptr, X.centre, Y.centre, X.b(), Y.b(), blk.data(), np, 1);
  eri_pairs_to_fit(fl, sl, pairs, nf, np, 1, 0.0, 0.0);
  mem_release(pairs);
  std::vector<double> gamma(f.b()->nfunc);
  eri_fit_primitives_to_vector(fl, sl, f.b(), gamma.data(), 1);
  mem_release(fl);
  return gamma;
}

TEST_F(FitCoupling, CentreDerivativesMatchFiniteDifferences) {
  Atom X = make_atom(orbital_a(), 0.1, -0.2, 0.3);
  Atom Y = make_atom(orbital_b(), 0.9, 0.4, -0.5);
  Atom F = make_atom(fitting(), -0.4, 0.6, 0.2);
  const Density dens({&X, &Y}, 5);
  const std::vector<double> blk = dens.block(0, 1);
  const int nfP = F.b()->nfunc;
  std::vector<double> c(nfP);
  fit_test::Lcg rng;
  for (double& v : c) v = rng.next();

  // Derivative densities of the pair (x, y, z of X, then of Y).
  PrimitivePair* pairs = nullptr;
  int32_t np = 0;
  eri_atom_pair_primitives(&pairs, &np, X.centre, Y.centre, X.b(), Y.b(), 1, 6, 0, 0.0);
  eri_pair_gradient_hermite(pairs, nullptr, X.centre, Y.centre, X.b(), Y.b(), blk.data(), np, 1, 0);
  double grad[6];
  {
    PrimitivePair *fl = nullptr, *sl = nullptr;
    int32_t nf = 0;
    eri_fit_atom_primitives(&fl, &sl, &nf, F.centre, F.b(), c.data(), 1);
    eri_fit_centre_gradient(fl, sl, pairs, grad, nf, np, 1, 6, 0.0, 0.0);
    mem_release(fl);
  }
  // dgamma/d(coordinate q) for the atoms X = 0, Y = 1, F = 2.
  std::vector<double> dgamma(9 * static_cast<size_t>(nfP));
  {
    PrimitivePair *fl = nullptr, *sl = nullptr;
    int32_t nf = 0;
    eri_fit_atom_primitives(&fl, &sl, &nf, F.centre, F.b(), nullptr, 9);
    eri_pairs_to_fit_deriv(fl, sl, pairs, nf, np, 1, 0, 3, 6, 9, 0.0);
    eri_fit_primitives_to_vector(fl, sl, F.b(), dgamma.data(), 9);
    mem_release(fl);
  }
  mem_release(pairs);

  const double h = 1e-4;
  Atom* atoms[3] = {&X, &Y, &F};
  for (int w = 0; w < 3; ++w)
    for (int k = 0; k < 3; ++k) {
      const std::vector<double> dg =
          fit_test::central_difference([&] { return project_pair(X, Y, blk, F); }, atoms[w]->centre + k, h);
      double fd_energy = 0;
      for (int P = 0; P < nfP; ++P) {
        const double fd = dg[P];
        fd_energy += c[P] * fd;
        EXPECT_NEAR(dgamma[(3 * w + k) * nfP + P], fd, 2e-8 * (1 + std::fabs(fd))) << w << " " << k << " " << P;
      }
      const double analytic = w < 2 ? grad[3 * w + k] : -(grad[k] + grad[3 + k]);
      EXPECT_NEAR(analytic, fd_energy, 2e-8 * (1 + std::fabs(fd_energy))) << w << " " << k;
    }
}

}  // namespace
}  // namespace kelvane
