// The magnetic three-centre store and the magnetic fitted Coulomb matrix:
// the stored field derivatives contracted with fit coefficients against the
// integral-direct driver (two independent kernels), antisymmetry and the
// zero blocks of one atom, the translation rule against the plain Coulomb
// matrix, the driver's sets, additivity and zero input, and a store that
// outgrows its predicted size.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "integrals/drivers/atom_pairs.h"
#include "integrals/drivers/fit_coulomb_setup.h"
#include "integrals/drivers/fit_magnetic.h"
#include "integrals/drivers/fit_three_centre_store.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/tests/fit_test_support.h"
#include "integrals/fock/estimates.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using namespace fit_test;

// Dense V[((c n + m) n + k) nfit + P] of a one-node store (zero where not
// stored), with the counts it returned.
struct DenseStore {
  std::vector<double> V;
  int64_t integrals = 0, blocks = 0;
  int32_t nlocal = 0;
};

DenseStore store_dense(const FitSystem& s, double threshold, const std::string& tag) {
  const std::string I = "Ih" + tag, Vn = "Vh" + tag;
  int64_t integrals[2] = {-1, -1}, blocks[2] = {-1, -1};
  intd_magnetic_three_centre_store(Vn.c_str(), I.c_str(), nullptr, s.bas, s.fit, integrals, blocks, threshold);
  const int32_t ns1 = s.bas->nshell, ns2 = s.fit->nshell;
  const int32_t* o1 = s.bas->shell_function_offset;
  const int32_t* o2 = s.fit->shell_function_offset;
  DenseStore d;
  d.integrals = integrals[1];
  d.blocks = blocks[1];
  EXPECT_EQ(integrals[0], integrals[1]);
  const int64_t n = s.n, nfit = s.nfit;
  d.V.assign(3 * n * n * nfit, 0.0);
  std::vector<int32_t> head(intd_ri_layout_words(ns1, ns2));
  rec_read(I.c_str(), 0, head.data(), 4 * static_cast<int64_t>(head.size()));
  d.nlocal = head[4 + ns1 + ns2];
  std::vector<int32_t> e(intd_ri_entry_words(ns1, ns2));
  rec_skip(Vn.c_str(), 0, 0);
  int64_t count = 0;
  for (int32_t i = 0; i < d.nlocal; ++i) {
    const int32_t s0 = head[5 + ns1 + ns2 + i];
    rec_read(I.c_str(), -1, e.data(), 4 * static_cast<int64_t>(e.size()));
    const int32_t nA = e[0], nB = e[1 + ns1];
    int64_t X = 0, W = 0;
    for (int32_t k = 0; k < nA; ++k) X += o1[e[1 + k] + 1] - o1[e[1 + k]];
    for (int32_t k = 0; k < nB; ++k) W += o2[e[2 + ns1 + k] + 1] - o2[e[2 + ns1 + k]];
    std::vector<double> block(3 * X * W);
    for (int32_t m = o1[s0]; m < o1[s0 + 1]; ++m) {
      if (block.empty()) continue;
      rec_read(Vn.c_str(), -1, block.data(), 8 * static_cast<int64_t>(block.size()));
      count += static_cast<int64_t>(block.size());
      for (int32_t c = 0; c < 3; ++c) {
        int64_t nu = 0;
        for (int32_t k = 0; k < nA; ++k)
          for (int32_t q = o1[e[1 + k]]; q < o1[e[1 + k] + 1]; ++q, ++nu) {
            int64_t p = 0;
            for (int32_t j = 0; j < nB; ++j)
              for (int32_t P = o2[e[2 + ns1 + j]]; P < o2[e[2 + ns1 + j] + 1]; ++P, ++p)
                d.V[((c * n + m) * n + q) * nfit + P] = block[(c * X + nu) * W + p];
          }
      }
    }
  }
  EXPECT_EQ(count, d.integrals);
  rec_free(Vn.c_str());
  rec_free(I.c_str());
  return d;
}

// Packed (m > n) J_c(m, n) = factor sum_P V_c(m, n, P) c_P, three matrices.
std::vector<double> contract(const FitSystem& s, const DenseStore& d, const std::vector<double>& c, double factor) {
  std::vector<double> J(3 * s.np, 0.0);
  for (int32_t k = 0; k < 3; ++k)
    for (int64_t m = 0, x = 0; m < s.n; ++m)
      for (int64_t n = 0; n <= m; ++n, ++x) {
        double v = 0;
        for (int64_t P = 0; P < s.nfit; ++P) v += d.V[((k * s.n + m) * s.n + n) * s.nfit + P] * c[P];
        J[k * s.np + x] = factor * v;
      }
  return J;
}

std::vector<double> magnetic_coulomb(const FitSystem& s, const std::vector<double>& c, int32_t sets, double t) {
  std::vector<double> J(3 * sets * s.np, 0.0);
  intd_coulomb_from_fit_magnetic(J.data(), c.data(), s.bas, s.fit, sets, t);
  return J;
}

double largest(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::fmax(m, std::fabs(x));
  return m;
}

double largest_difference(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0;
  for (size_t k = 0; k < a.size(); ++k) d = std::fmax(d, std::fabs(a[k] - b[k]));
  return d;
}

// The stored derivatives contracted with fit coefficients are twice the
// integral-direct field derivative (fitted potential on the pairs, then the
// pair kernel); the tensor is antisymmetric in (m, n) and zero within an atom.
TEST(FitMagnetic, StoredDerivativesMatchTheDirectDriver) {
  FitSystem s;
  s.load_small_water();
  const DenseStore d = store_dense(s, 1e-14, "a");
  EXPECT_EQ(d.nlocal, s.bas->nshell);
  EXPECT_GT(d.blocks, 0);
  const int64_t n = s.n, nfit = s.nfit;
  double worst = 0, scale = 0;
  for (int32_t c = 0; c < 3; ++c)
    for (int64_t m = 0; m < n; ++m)
      for (int64_t q = 0; q < n; ++q)
        for (int64_t P = 0; P < nfit; ++P) {
          const double a = d.V[((c * n + m) * n + q) * nfit + P], b = d.V[((c * n + q) * n + m) * nfit + P];
          worst = std::fmax(worst, std::fabs(a + b));
          scale = std::fmax(scale, std::fabs(a));
        }
  EXPECT_GT(scale, 1e-2);
  EXPECT_LT(worst, 1e-13 * scale);
  const int32_t* fo = s.bas->atom_function_offset;
  for (int32_t a = 0; a < s.N; ++a)
    for (int32_t c = 0; c < 3; ++c)
      for (int64_t m = fo[a]; m < fo[a + 1]; ++m)
        for (int64_t q = fo[a]; q < fo[a + 1]; ++q)
          for (int64_t P = 0; P < nfit; ++P) ASSERT_EQ(d.V[((c * n + m) * n + q) * nfit + P], 0.0);
  const std::vector<double> c = random_vector(s.nfit, 7);
  const std::vector<double> stored = contract(s, d, c, 0.5), direct = magnetic_coulomb(s, c, 1, 1e-15);
  EXPECT_GT(largest(direct), 1e-2);
  EXPECT_LT(largest_difference(stored, direct), 1e-11 * largest(direct));
}

// Moving atoms and fitting functions by t against the origin adds
// 1/2 ((R_m - R_n) x t) J_mn, J the plain fitted Coulomb matrix.
TEST(FitMagnetic, TranslationAddsTheLondonTermOfThePlainMatrix) {
  FitSystem s;
  s.load_small_water();
  const std::vector<double> c = random_vector(s.nfit, 11);
  const std::vector<double> before = magnetic_coulomb(s, c, 1, 1e-15);
  std::vector<double> J(s.np, 0.0);
  intd_coulomb_from_fit(J.data(), c.data(), s.bas, s.fit, 1, 0.0, 1e-15);
  const double t[3] = {0.7, -1.3, 2.1};
  std::vector<double> R(3 * s.N);
  for (int32_t a = 0; a < 3 * s.N; ++a) R[a] = s.bas->xyz[a];
  for (int32_t a = 0; a < s.N; ++a)
    for (int k = 0; k < 3; ++k) s.bas->xyz[3 * a + k] += t[k];
  const std::vector<double> after = magnetic_coulomb(s, c, 1, 1e-15);
  const int32_t* fo = s.bas->atom_function_offset;
  auto atom_of = [&](int64_t f) {
    int32_t a = 0;
    while (fo[a + 1] <= f) ++a;
    return a;
  };
  double worst = 0;
  for (int64_t m = 0, x = 0; m < s.n; ++m)
    for (int64_t q = 0; q <= m; ++q, ++x) {
      const double* A = R.data() + 3 * atom_of(m);
      const double* B = R.data() + 3 * atom_of(q);
      const double d[3] = {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
      const double cross[3] = {d[1] * t[2] - d[2] * t[1], d[2] * t[0] - d[0] * t[2], d[0] * t[1] - d[1] * t[0]};
      for (int k = 0; k < 3; ++k)
        worst = std::fmax(worst, std::fabs(after[k * s.np + x] - before[k * s.np + x] - 0.5 * cross[k] * J[x]));
    }
  EXPECT_LT(worst, 1e-11 * largest(J));
}

// Three matrices per set in the order x, y, z; zero coefficients add
// nothing; a second call adds again; diagonal slots stay zero.
TEST(FitMagnetic, DriverSetsAddAndLeaveDiagonalsZero) {
  FitSystem s;
  s.load_small_water();
  std::vector<double> c = random_vector(2 * s.nfit, 3);
  const std::vector<double> one = magnetic_coulomb(s, std::vector<double>(c.begin() + s.nfit, c.end()), 1, 1e-14);
  std::vector<double> two(6 * s.np, 0.0);
  intd_coulomb_from_fit_magnetic(two.data(), c.data(), s.bas, s.fit, 2, 1e-14);
  intd_coulomb_from_fit_magnetic(two.data(), c.data(), s.bas, s.fit, 2, 1e-14);
  for (int64_t k = 0; k < 3 * s.np; ++k) EXPECT_NEAR(two[3 * s.np + k], 2 * one[k], 1e-12) << k;
  for (int32_t k = 0; k < 6; ++k)
    for (int64_t m = 0; m < s.n; ++m) EXPECT_EQ(two[k * s.np + m * (m + 1) / 2 + m], 0.0);
  std::vector<double> zero(3 * s.np, 0.0);
  intd_coulomb_from_fit_magnetic(zero.data(), std::vector<double>(s.nfit, 0.0).data(), s.bas, s.fit, 1, 1e-14);
  EXPECT_EQ(largest(zero), 0.0);
}

// One atom: every block is zero, nothing is stored.
TEST(FitMagnetic, OneAtomStoresNothing) {
  FitSystem s;
  s.load_small({{8, 0.3, -0.2, 0.5}});
  const DenseStore d = store_dense(s, 1e-14, "one");
  EXPECT_EQ(d.integrals, 0);
  EXPECT_EQ(d.blocks, 0);
}

// A cube of hydrogens (one tight s function each) far from the origin: the
// field derivatives grow with the distance, so more partner pairs pass than
// the plain bounds count (3 nfit times the significant function pairs, the
// size first declared); the record grows and the values still reproduce the
// direct driver.
TEST(FitMagnetic, AStoreLargerThanPredictedGrows) {
  FitSystem s;
  std::vector<basis_test::TestAtom> cube;
  const double h = 1.5;
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y)
      for (int z = 0; z < 4; ++z) cube.push_back({1, 1e5 + h * x, 1e5 + h * y, h * z});
  s.load_both(cube, basis_test::write_library("$basis\n1 1\n0 1\n 2.0 1.0\n$end\n"
                                               "$basis2\n1 1\n0 1\n 1.6 1.0\n$end\n"));
  const double t = 1e-10;
  const DenseStore d = store_dense(s, t, "far");
  // the prediction: the plain significant function pairs of the rows
  std::vector<double> bounds(s.bas->nshell * (s.bas->nshell + 1) / 2);
  jk_pair_estimates(s.bas, bounds.data(), t);
  std::vector<int32_t> owners(s.N);
  int64_t blocks[2] = {0, 0}, pairs[2] = {0, 0};
  intd_partition_atom_rows(bounds.data(), s.bas->shell_function_offset, s.bas->atom_shell_offset, owners.data(),
                           blocks, pairs, s.bas->nshell, s.N, t);
  EXPECT_GT(d.integrals, 3 * s.nfit * pairs[0]);
  const std::vector<double> c = random_vector(s.nfit, 5);
  const std::vector<double> stored = contract(s, d, c, 0.5), direct = magnetic_coulomb(s, c, 1, 1e-15);
  EXPECT_LT(largest_difference(stored, direct), 1e-9 * largest(direct));
}

// The set-up stores the magnetic integrals over the rows of the plain store
// and prints their counts; a relativistic level is refused with a message.
TEST(FitMagnetic, TheSetUpStoresAndRefusesRelativisticLevels) {
  FitSystem s;
  s.load_small_water();
  const std::string out = printed([&] {
    intd_coulomb_fit_setup("Molecule", "Basis", "Basis2", "QNNm", "Kprm", "Krrm", nullptr, nullptr, nullptr,
                           nullptr, "IMNNm", "VMNNm", "IhMNNm", "VhMNNm", 0, 0, 1e-12, 0.0);
  });
  size_t first = out.find(" integrals total\n");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find(" integrals total\n", first + 1), std::string::npos) << out;
  std::vector<int32_t> plain(5), magnetic(5);
  rec_read("IMNNm", 0, plain.data(), 8);
  rec_read("IhMNNm", 0, magnetic.data(), 8);
  EXPECT_EQ(plain[0], magnetic[0]);
  for (const char* r : {"VhMNNm", "IhMNNm", "VMNNm", "IMNNm"}) rec_free(r);
  const std::string stop = testing_support::fatal_output([&] {
    intd_coulomb_fit_setup("Molecule", "Basis", "Basis2", "QNNr", "Kprr", "Krrr", nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, "IhMNNr", "VhMNNr", 1, 0, 1e-12, 0.0);
  });
  EXPECT_NE(stop.find("magnetic three-centre integrals are available for the non-relativistic Hamiltonian only"),
            std::string::npos)
      << stop;
}

}  // namespace
}  // namespace kelvane
