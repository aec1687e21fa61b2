// The pair-local fit: a product that the fitting set holds exactly is fitted
// exactly with and without constraints; every fitted product keeps its
// charge and its potential at the nuclei of its pair; a metric cut above
// every eigenvalue gives zero coefficients; the record layout of a node with
// and without atoms; an unknown mode stops.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/drivers/dirac_one_electron.h"
#include "integrals/drivers/fit_pair_local.h"
#include "integrals/drivers/tests/fit_test_support.h"
#include "integrals/one_electron/multipoles.h"
#include "integrals/one_electron/overlap_kinetic.h"
#include "integrals/two_electron/fit_metric.h"
#include "molecule/basis.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using namespace fit_test;

// Fits every pair of the system (one node owns every row, every atom the
// partner of every atom) and returns the coefficient record.
std::vector<double> fit_all(const FitSystem& s, int32_t mode, double eigenvalue_cut, const char* tag,
                            int32_t owner = 0) {
  std::vector<int32_t> owners(s.N, owner), partners(int64_t{s.N} * s.N);
  for (int32_t a = 0; a < s.N; ++a)
    for (int32_t b = 0; b < s.N; ++b) partners[a * s.N + b] = b;
  const std::string C = std::string("C") + tag, I = std::string("I") + tag;
  printed([&] {
    intd_pair_local_fit(C.c_str(), I.c_str(), s.bas, s.fit, owners.data(), partners.data(), mode, 0, 1e-12,
                        eigenvalue_cut);
  });
  int64_t total = 0;
  for (int32_t i = 0; i < s.N && owner == 0; ++i)
    for (int32_t j = 0; j < s.N; ++j)
      total += int64_t{s.bas->blocks[i]->nfunc} * s.bas->blocks[j]->nfunc *
               (s.fit->blocks[j]->nfunc + (i != j ? s.fit->blocks[i]->nfunc : 0));
  std::vector<double> c(total);
  if (total) rec_read(C.c_str(), 0, c.data(), 8 * total);
  return c;
}

TEST(PairLocalFit, AProductHeldByTheFittingSetIsFittedExactlyInEveryMode) {
  // one s primitive of exponent 0.4 per atom; its square is the first
  // fitting function (exponent 0.8) of the same atom
  FitSystem s;
  s.load_both({{1, 0.0, 0.0, 0.0}, {1, 0.3, 1.2, -0.4}},
              basis_test::write_library("$basis\n1 1\n0 1\n 0.4 1.0\n$end\n"
                                        "$basis2\n1 3\n0 1\n 0.8 1.0\n0 1\n 2.5 1.0\n1 1\n 1.1 1.0\n$end\n"));
  const double* x = s.bas->xyz;
  ASSERT_EQ(s.fit->blocks[0]->nfunc, 5);
  std::vector<double> a0(5), a(5), b(5);
  for (int32_t mode : {0, 1, 3, 4}) {
    SCOPED_TRACE(mode);
    intd_fit_atom_pair(a.data(), b.data(), s.bas->blocks[0], s.bas->blocks[0], s.fit->blocks[0],
                       s.fit->blocks[0], x, x, mode, 0, 1e-15, 1e-12);
    if (mode == 0) a0 = a;
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(a[k], a0[k], 1e-10) << k;
    for (int k = 1; k < 5; ++k) EXPECT_NEAR(a[k], 0.0, 1e-10) << k;
  }
  EXPECT_GT(std::fabs(a0[0]), 0.1);
}

// Per pair (i, j): charge sum_P c_P int P = S and, in mode 3, the potential
// of the fitted product at the nuclei of i and j equal to the product's own
// (a fitting set with several s functions per atom, so that charge and
// potential at the own nucleus are independent constraints).
TEST(PairLocalFit, FittedProductsKeepTheirChargeAndNuclearPotentials) {
  FitSystem s;
  s.load_water_dz();
  const std::vector<double> c = fit_all(s, 3, 1e-12, "pl3");
  const double* x = s.bas->xyz;
  int64_t at = 0;
  double worst_charge = 0, worst_potential = 0;
  for (int32_t i = 0; i < s.N; ++i)
    for (int32_t j = 0; j < s.N; ++j) {
      const AtomBasis *bi = s.bas->blocks[i], *bj = s.bas->blocks[j];
      const int32_t w = bi->nfunc * bj->nfunc, u = s.fit->blocks[j]->nfunc, t = s.fit->blocks[i]->nfunc;
      std::vector<double> S(w), mj(4 * u), mi(4 * t), pot(w);
      oei_kernel_overlap(S.data(), bj, bi, x + 3 * j, x + 3 * i, 0.0);
      oei_basis_function_moments(mj.data(), s.fit->blocks[j]);
      oei_basis_function_moments(mi.data(), s.fit->blocks[i]);
      const double* A = c.data() + at;
      const double* B = A + int64_t{w} * u;
      for (int32_t r = 0; r < w; ++r) {
        double q = 0;
        for (int32_t P = 0; P < u; ++P) q += A[r * u + P] * mj[P];
        if (i != j)
          for (int32_t P = 0; P < t; ++P) q += B[r * t + P] * mi[P];
        worst_charge = std::fmax(worst_charge, std::fabs(q - S[r]));
      }
      // potentials of the fitted products at each nucleus of the pair
      for (int32_t k : {j, i}) {
        std::vector<double> vj(u), vi(t);
        eri_fit_atom_point_potential(vj.data(), s.fit->blocks[j], x + 3 * j, x + 3 * k);
        eri_fit_atom_point_potential(vi.data(), s.fit->blocks[i], x + 3 * i, x + 3 * k);
        // the product's own potential integrals at the nuclei of the pair
        std::vector<double> p(int64_t{w} * (u + (i != j ? t : 0))), pots(2 * int64_t{w});
        intd_pair_three_centre_integrals(p.data(), pots.data(), bj, bi, s.fit->blocks[j], s.fit->blocks[i],
                                         x + 3 * j, i == j ? x + 3 * j : x + 3 * i, 0, 1e-15);
        const double* exact = pots.data() + (k == j ? 0 : w);
        for (int32_t r = 0; r < w; ++r) {
          double v = 0;
          for (int32_t P = 0; P < u; ++P) v += A[r * u + P] * vj[P];
          if (i != j)
            for (int32_t P = 0; P < t; ++P) v += B[r * t + P] * vi[P];
          worst_potential = std::fmax(worst_potential, std::fabs(v - exact[r]));
        }
        if (i == j) break;
      }
      at += int64_t{w} * (u + (i != j ? t : 0));
    }
  EXPECT_EQ(at, static_cast<int64_t>(c.size()));
  EXPECT_LT(worst_charge, 1e-10);
  EXPECT_LT(worst_potential, 1e-10);
}

// At the scalar-relativistic level the fitted products keep the charge of
// the large plus small pair densities: the relativistic overlap, which
// differs from the plain one.
TEST(PairLocalFit, ScalarRelativisticProductsKeepTheirCharge) {
  FitSystem s;
  s.load_both(distorted_water(), shipped_library("h2o-cc-pvdz-level1.bas"), 1);
  const int64_t n = s.bas->nfunc;
  std::vector<double> Srel(n * n);
  intd_mixed_overlap_dirac(s.bas, s.bas, Srel.data(), 1, 0.0);
  const double* x = s.bas->xyz;
  double worst = 0, shift = 0;
  for (int32_t i = 0; i < s.N; ++i)
    for (int32_t j = 0; j < s.N; ++j) {
      const AtomBasis *bi = s.bas->blocks[i], *bj = s.bas->blocks[j];
      const int32_t w = bi->nfunc * bj->nfunc, u = s.fit->blocks[j]->nfunc, t = s.fit->blocks[i]->nfunc;
      std::vector<double> A(int64_t{w} * u), B(int64_t{w} * t), S(w), mj(4 * u), mi(4 * t);
      intd_fit_atom_pair(A.data(), B.data(), bj, bi, s.fit->blocks[j], s.fit->blocks[i], x + 3 * j,
                         i == j ? x + 3 * j : x + 3 * i, 1, 1, 1e-15, 1e-12);
      oei_kernel_overlap(S.data(), bj, bi, x + 3 * j, x + 3 * i, 0.0);
      oei_basis_function_moments(mj.data(), s.fit->blocks[j]);
      oei_basis_function_moments(mi.data(), s.fit->blocks[i]);
      for (int32_t mu = 0; mu < bi->nfunc; ++mu)
        for (int32_t nu = 0; nu < bj->nfunc; ++nu) {
          const int32_t r = mu * bj->nfunc + nu;
          double q = 0;
          for (int32_t P = 0; P < u; ++P) q += A[int64_t{r} * u + P] * mj[P];
          if (i != j)
            for (int32_t P = 0; P < t; ++P) q += B[int64_t{r} * t + P] * mi[P];
          const double e = Srel[(s.bas->atom_function_offset[i] + mu) * n + s.bas->atom_function_offset[j] + nu];
          worst = std::fmax(worst, std::fabs(q - e));
          shift = std::fmax(shift, std::fabs(e - S[r]));
        }
    }
  EXPECT_LT(worst, 1e-10);
  EXPECT_GT(shift, 1e-4);
}

TEST(PairLocalFit, AMetricCutAboveEveryEigenvalueGivesZeroCoefficients) {
  FitSystem s;
  s.load_small_water();
  const std::vector<double> c = fit_all(s, 3, 1e30, "plz");
  ASSERT_FALSE(c.empty());
  for (double v : c) ASSERT_EQ(v, 0.0);
}

TEST(PairLocalFit, IndexRecordOfNodesWithAndWithoutAtoms) {
  FitSystem s;
  s.load_small_water();
  for (int32_t owner : {0, -1}) {
    const std::string tag = owner == 0 ? "pli0" : "pli1";
    fit_all(s, 3, 1e-12, tag.c_str(), owner);
    const int32_t N = s.N;
    std::vector<int32_t> ix(int64_t{N} * N + 3 * N + 4);
    rec_read(("I" + tag).c_str(), 0, ix.data(), 4 * static_cast<int64_t>(ix.size()));
    EXPECT_EQ(ix[0], N);
    EXPECT_EQ(ix[1], owner == 0 ? N : 0);
    EXPECT_EQ(ix[2 + N], s.n);
    EXPECT_EQ(ix[3 + 2 * N], s.nfit);
    for (int32_t a = 0; a < N; ++a) EXPECT_EQ(ix[4 + 2 * N + a], owner == 0 ? a : -1);
    EXPECT_EQ(ix[4 + 3 * N + N + 2], 2);  // partner row 1, third entry
  }
}

TEST(PairLocalFit, AnUnknownModeStops) {
  FitSystem s;
  s.load_small_water();
  std::vector<double> a(10000), b(10000);
  const double* x = s.bas->xyz;
  const std::string out = testing_support::fatal_output([&] {
    intd_fit_atom_pair(a.data(), b.data(), s.bas->blocks[0], s.bas->blocks[1], s.fit->blocks[0], s.fit->blocks[1],
                       x, x + 3, 2, 0, 1e-15, 1e-12);
  });
  EXPECT_NE(out.find("constraint mode 2 is not known"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane

namespace kelvane {
namespace {

using namespace fit_test;

// Random weights over the coefficients: the gradient of sum W.C against
// central differences of the refitted coefficients (every coordinate in the
// mode the set-up uses, those of one atom in the others); the contributions
// sum to zero over the atoms.
void check_fit_gradient(FitSystem& s, int32_t level, std::initializer_list<int32_t> modes) {
  std::vector<int32_t> owners(s.N, 0), partners(int64_t{s.N} * s.N);
  for (int32_t a = 0; a < s.N; ++a)
    for (int32_t b = 0; b < s.N; ++b) partners[a * s.N + b] = b;
  auto fit = [&](int32_t mode) {
    printed([&] {
      intd_pair_local_fit("Cplg", "Iplg", s.bas, s.fit, owners.data(), partners.data(), mode, level, 1e-12, 1e-12);
    });
  };
  int64_t size = 0;
  for (int32_t i = 0; i < s.N; ++i)
    for (int32_t j = 0; j < s.N; ++j)
      size += int64_t{s.bas->blocks[i]->nfunc} * s.bas->blocks[j]->nfunc *
              (s.fit->blocks[j]->nfunc + (i != j ? s.fit->blocks[i]->nfunc : 0));
  const std::vector<double> W = random_vector(size, 17);
  rec_write("Wplg", 0, W.data(), 8 * size);
  for (int32_t mode : modes) {
    SCOPED_TRACE(mode);
    auto energy = [&] {
      fit(mode);
      std::vector<double> c(size);
      rec_read("Cplg", 0, c.data(), 8 * size);
      return dot(W, c);
    };
    energy();  // the index record of this layout
    std::vector<double> G(3 * s.N, 0.5);
    printed([&] { intd_pair_local_fit_gradient("Wplg", "Iplg", s.bas, s.fit, G.data(), mode, level, 1e-12, 1e-12); });
    double sum[3] = {0, 0, 0};
    for (int32_t c = 0; c < 3 * s.N; ++c) {
      sum[c % 3] += G[c] - 0.5;
      if (mode != 3 && c / 3 != 1) continue;
      const double fd = difference(s.mol->xyz, c, energy);
      EXPECT_NEAR(G[c] - 0.5, fd, 1e-7 * std::fmax(1.0, std::fabs(fd))) << c;
    }
    for (double v : sum) EXPECT_NEAR(v, 0.0, 1e-10);
  }
}

TEST(PairLocalFitGradient, MatchesCentralDifferencesInEveryMode) {
  FitSystem s;
  s.load_small_water();
  check_fit_gradient(s, 0, {3, 0, 1, 4});
}

// Water with small-component coefficients unlike the large ones and c = 3,
// so that the small-component products carry a large share of every pair
// density, with the small library's fitting set.
void load_level_one_water(FitSystem& s) {
  const std::string fit_part = std::string(kSmallLibrary).substr(std::string(kSmallLibrary).find("$basis2"));
  s.load_both(distorted_water(), basis_test::write_library(level_one_water_library(1.2) + fit_part), 1, 3.0);
}

// The scalar-relativistic fit: the derivatives of its three-centre
// integrals, point potentials and charge constraint enter the same way.
TEST(PairLocalFitGradient, ScalarRelativisticMatchesCentralDifferences) {
  FitSystem s;
  load_level_one_water(s);
  check_fit_gradient(s, 1, {3, 1, 0});
}

// The derivative pieces of one scalar-relativistic pair (oxygen j, hydrogen
// i): three-centre integrals and potentials at both nuclei against central
// differences of the values as atom j moves.
TEST(PairLocalFitGradient, ScalarRelativisticPairIntegralDerivatives) {
  FitSystem s;
  load_level_one_water(s);
  const AtomBasis *bj = s.bas->blocks[0], *bi = s.bas->blocks[1];
  const AtomBasis *fj = s.fit->blocks[0], *fi = s.fit->blocks[1];
  const int64_t w = int64_t{bj->nfunc} * bi->nfunc, n = fj->nfunc + fi->nfunc, plane = w * n;
  double xj[3] = {s.bas->xyz[0], s.bas->xyz[1], s.bas->xyz[2]};
  const double* xi = s.bas->xyz + 3;
  std::vector<double> p(4 * plane), pots(8 * w);
  intd_pair_three_centre_integrals_derivative(p.data(), pots.data(), bj, bi, fj, fi, xj, xi, 1, 1e-15);
  auto values = [&] {
    std::vector<double> v(plane + 2 * w);
    intd_pair_three_centre_integrals(v.data(), v.data() + plane, bj, bi, fj, fi, xj, xi, 1, 1e-15);
    return v;
  };
  const std::vector<double> v0 = values();
  double scale = 0, small = 0;
  for (int64_t k = 0; k < plane; ++k) scale = std::fmax(scale, std::fabs(p[plane + k]));
  for (int32_t d = 0; d < 3; ++d) {
    SCOPED_TRACE(d);
    const std::vector<double> fd = difference_vector(xj, d, values);
    double worst = 0;
    for (int64_t k = 0; k < plane; ++k) worst = std::fmax(worst, std::fabs(p[(1 + d) * plane + k] - fd[k]));
    for (int32_t q = 0; q < 2; ++q)
      for (int64_t k = 0; k < w; ++k)
        worst = std::fmax(worst, std::fabs(pots[(2 + 3 * q + d) * w + k] - fd[plane + q * w + k]));
    EXPECT_LT(worst, 1e-7);
  }
  for (int64_t k = 0; k < plane + 2 * w; ++k) {
    const double expected = k < plane ? p[k] : pots[k - plane];
    small = std::fmax(small, std::fabs(v0[k] - expected));
  }
  EXPECT_LT(small, 1e-13);  // the value planes are those of the plain call
  EXPECT_GT(scale, 1e-2);
}

}  // namespace
}  // namespace kelvane
