// Two-centre parameter functions and their rotated blocks: the evaluators
// and their derivatives, blocks built from the axial values of Gaussian
// overlaps and third-atom potentials reproduce those matrices in any
// orientation, and the derivative self-check.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "nddo/axial_blocks.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "nddo/pair_function_blocks.h"
#include "nddo/tests/nddo_species_util.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

void ensure_pool() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 24, 0), true);
  (void)pool;
}

NddoFunction2 function(int32_t n, double a, std::vector<double> c, double q = 0.0, int32_t m = 0) {
  NddoFunction2 f{};
  f.n = n;
  f.a = a;
  f.q = q;
  f.m = m;
  for (size_t k = 0; k < c.size(); ++k) f.c[k] = c[k];
  return f;
}

TEST(NddoPairFunctions, EvaluatorsAndTheirDerivatives) {
  const NddoFunction2 one = function(1, 0.8, {1.7});
  double f, df;
  nddo_eval_pair_function(&f, &df, &one, 1.3);
  EXPECT_NEAR(f, 1.7 * std::exp(-0.8 * 1.3), 1e-15);
  EXPECT_NEAR(df, -0.8 * f, 1e-15);
  // No coefficients (an unfitted record): zero, without reading c[-1].
  const NddoFunction2 none = function(0, 0.8, {}, 0.0, 0);
  nddo_eval_pair_function(&f, &df, &none, 1.3);
  EXPECT_EQ(f, 0.0);
  EXPECT_EQ(df, 0.0);
  // The tail with m = 1 is q (1 - exp(-a r)) / r; with m = 0 it is absent.
  const NddoFunction2 t1 = function(2, 1.1, {0.3, -0.2}, 0.9, 1), t0 = function(2, 1.1, {0.3, -0.2}, 0.9, 0);
  double plain, g;
  nddo_eval_pair_function(&plain, nullptr, &t1, 2.0);
  nddo_eval_pair_function_with_tail(&f, nullptr, &t1, 2.0);
  EXPECT_NEAR(f - plain, 0.9 * (1.0 - std::exp(-1.1 * 2.0)) / 2.0, 1e-15);
  nddo_eval_pair_function_with_tail(&g, nullptr, &t0, 2.0);
  EXPECT_EQ(g, plain);
  // Every derivative against central differences.
  const NddoFunction2 fs[3] = {function(4, 0.9, {0.5, -0.3, 0.2, 0.05}, 0.7, 3), t1,
                               function(3, 1.4, {-0.2, 0.6, 0.1}, 1.3, 2)};
  using Eval = void (*)(double*, double*, const NddoFunction2*, double);
  const Eval evals[3] = {nddo_eval_pair_function, nddo_eval_pair_function_with_coulomb,
                         nddo_eval_pair_function_with_tail};
  for (const NddoFunction2& fn : fs)
    for (Eval e : evals)
      for (double r : {0.4, 1.7, 4.5}) {
        double fp, fm, d;
        const double h = 1e-5;
        e(&f, &d, &fn, r);
        e(&fp, nullptr, &fn, r + h);
        e(&fm, nullptr, &fn, r - h);
        EXPECT_NEAR(d, (fp - fm) / (2 * h), 1e-8 * std::max(1.0, std::fabs(d)));
      }
}

// Constant functions set to the axial values of a Gaussian block computed on
// the z axis (A - B along +z).
std::vector<NddoFunction2> axial_records(const std::vector<double>& block, int32_t lA, int32_t lB, int32_t mode) {
  const int32_t cols = (lA + 1) * (lA + 1);
  std::vector<NddoFunction2> records;
  for (int32_t l2 = 0; l2 <= lB; ++l2)
    for (int32_t l1 = 0; l1 <= (mode == 0 ? std::min(l2, lA) : lA); ++l1) {
      const int32_t n1 = 2 * l1 + 1, n2 = 2 * l2 + 1;
      std::vector<double> sub(n1 * n2), values(4);
      for (int32_t a = 0; a < n2; ++a)
        for (int32_t b = 0; b < n1; ++b) sub[a * n1 + b] = block[(l2 * l2 + a) * cols + l1 * l1 + b];
      const int32_t count = mode >= 1 ? nddo_axial_coupling_values(values.data(), sub.data(), l1, l2)
                                      : nddo_axial_multipole_weights(values.data(), sub.data(), l1, l2, l1 + l2);
      for (int32_t k = 0; k < count; ++k) records.push_back(function(1, 0.0, {values[k]}));
    }
  return records;
}

TEST(NddoPairFunctions, BlocksReproduceGaussianMatricesInAnyOrientation) {
  ensure_pool();
  species_test::Fixture fx;
  // X: s and p o shells (lA = lB = 1); Y: one s o shell.
  const NddoSpecies* X = fx.X.get();
  const NddoSpecies* Y = fx.Y.get();
  const double A0[3] = {0.0, 0.0, 0.0}, B0[3] = {0.0, 0.0, -2.0};
  std::vector<double> S(16), V(16);
  nddo_overlap_block(S.data(), A0, B0, X, X, 0, 0, 0);
  nddo_third_atom_potential_block(V.data(), A0, A0, B0, X, X, Y, 0.0, 0, 0, 0);
  const std::vector<NddoFunction2> rs = axial_records(S, 1, 1, 1), rv = axial_records(V, 1, 1, 0),
                                   rw = axial_records(V, 1, 1, -1);
  std::mt19937 gen(7);
  std::normal_distribution<double> nd;
  for (int32_t trial = 0; trial < 4; ++trial) {
    double u[3] = {nd(gen), nd(gen), nd(gen)};
    const double norm = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double A[3] = {0.3, -0.1, 0.7};
    const double B[3] = {A[0] - 2.0 * u[0] / norm, A[1] - 2.0 * u[1] / norm, A[2] - 2.0 * u[2] / norm};
    std::vector<double> s(16), v(16), block(16), wblock(16);
    nddo_overlap_block(s.data(), A, B, X, X, 0, 0, 0);
    nddo_third_atom_potential_block(v.data(), A, A, B, X, X, Y, 0.0, 0, 0, 0);
    nddo_two_centre_function_block(block.data(), A, B, rs.data(), 1, 1, 1, 0);
    for (int32_t e = 0; e < 16; ++e) EXPECT_NEAR(block[e], s[e], 1e-10) << trial << " " << e;
    nddo_two_centre_function_block(block.data(), A, B, rv.data(), 1, 1, 0, 0);
    nddo_two_centre_function_block(wblock.data(), A, B, rw.data(), 1, 1, -1, 0);
    for (int32_t e = 0; e < 16; ++e) {
      EXPECT_NEAR(block[e], v[e], 1e-10) << trial << " " << e;
      EXPECT_NEAR(wblock[e], v[e], 1e-10) << trial << " " << e;
    }
  }
  // Along -z the block of shells (l1, l2) is (-1)^(l1+l2) times the axial one.
  const double Bp[3] = {0.0, 0.0, 2.0};
  std::vector<double> flipped(16);
  nddo_two_centre_function_block(flipped.data(), A0, Bp, rs.data(), 1, 1, 1, 0);
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = 0; j < 4; ++j) {
      const double sign = ((i > 0) + (j > 0)) % 2 == 0 ? 1.0 : -1.0;
      EXPECT_NEAR(flipped[4 * i + j], sign * S[4 * i + j], 1e-12);
    }
}

TEST(NddoPairFunctions, DerivativeSelfCheckAgrees) {
  ensure_pool();
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<NddoFunction2> records;
  for (int32_t k = 0; k < 64; ++k)
    records.push_back(function(3, 0.6 + 0.5 * std::fabs(u(gen)), {u(gen), u(gen), 0.2 * u(gen)}));
  double A[3] = {0.4, -0.3, 1.1};
  const double B[3] = {-0.9, 0.8, -0.2};
  for (const auto& [lA, lB, mode] : {std::tuple{3, 2, 1}, std::tuple{3, 3, 0}, std::tuple{2, 3, -1}}) {
    testing::internal::CaptureStdout();
    const double dev = nddo_check_two_centre_function_derivatives(A, B, records.data(), lA, lB, mode);
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_LT(dev, 1e-6) << lA << lB << mode;
    EXPECT_NE(text.find("Fz':"), std::string::npos);
    EXPECT_EQ(A[0], 0.4);
  }
  // Mode 0 with one set: a symmetric matrix.
  std::vector<double> M(16 * 16);
  nddo_two_centre_function_block(M.data(), A, B, records.data(), 3, 3, 0, 0);
  for (int32_t i = 0; i < 16; ++i)
    for (int32_t j = 0; j < i; ++j) EXPECT_NEAR(M[16 * i + j], M[16 * j + i], 1e-14);
}

TEST(NddoPairFunctionsDeathTest, CoincidentCentresStop) {
  const NddoFunction2 f = function(1, 1.0, {1.0});
  const double A[3] = {0.5, 0.5, 0.5};
  double out[1];
  EXPECT_DEATH(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        nddo_two_centre_function_block(out, A, A, &f, 0, 0, 1, 0);
      },
      "coincide");
}

}  // namespace
}  // namespace kelvane
