#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "basis_builder.h"
#include "integrals/one_electron/function_integrals.h"
#include "integrals/one_electron/three_centre_overlap.h"
#include "kernel_test_support.h"

namespace kelvane {
namespace {

using testing_kernels::PoolTest;
class ThreeCentreOverlap : public PoolTest {};

// Numbers of the block printed after the last "Q:" line.
std::vector<double> last_q_block(const std::string& text) {
  const size_t at = text.rfind("Q:\n");
  std::istringstream in(text.substr(at + 3));
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

// An s-only orbital basis and a fitting set with every sum of two orbital
// exponents spans all products: the fit misses nothing.
TEST_F(ThreeCentreOverlap, SpanningFitLeavesNoResidualCharge) {
  const std::vector<double> e = {0.3, 2.0};
  auto orbital = testing_basis::build({{0, {e[0]}, {0.6}}, {0, {e[1]}, {1.0}}});
  std::vector<testing_basis::Shell> fit_shells;
  for (int i = 0; i < 2; ++i)
    for (int j = i; j < 2; ++j) fit_shells.push_back({0, {e[i] + e[j]}, {1.0}});
  auto fit = testing_basis::build(fit_shells);
  const double C[3] = {0.2, -0.1, 0.3};
  const int n = orbital->block.nfunc, H = fit->block.nfunc;
  std::vector<double> coef(n * n * H);
  testing::internal::CaptureStdout();
  oei_test_fit_charges_atom(C, &orbital->block, &fit->block, coef.data(), 1e-12);
  const std::string text = testing::internal::GetCapturedStdout();
  EXPECT_NE(text.find("P:\n"), std::string::npos);
  const std::vector<double> residual = last_q_block(text);
  ASSERT_EQ(static_cast<int>(residual.size()), n * n);
  for (double r : residual) EXPECT_EQ(r, 0.0);
  // the printed residuals carry 8 decimals: recompute them from the returned
  // coefficients, Q - C N, at full precision
  std::vector<double> Q(n * n), N(H);
  oei_kernel_overlap(Q.data(), &orbital->block, &orbital->block, C, C, 1e-12);
  oei_basis_function_integrals(&fit->block, N.data());
  for (int p = 0; p < n * n; ++p) {
    double fitted = 0;
    for (int k = 0; k < H; ++k) fitted += coef[p * H + k] * N[k];
    EXPECT_NEAR(Q[p] - fitted, 0.0, 1e-12);
    EXPECT_GT(std::fabs(Q[p]), 0.01);
  }
  // the pair test of two such atoms with both atoms' fitting sets: printed,
  // one line per function of the first atom, and residuals below the charges
  const double D[3] = {0.2, 0.4, 1.5};
  std::vector<double> pc((2 * H) * n * n);
  testing::internal::CaptureStdout();
  oei_test_fit_charges_pair(C, D, &orbital->block, &orbital->block, &fit->block, &fit->block, pc.data(), 1e-12);
  const std::string pair_text = testing::internal::GetCapturedStdout();
  EXPECT_EQ(pair_text.find("P:"), std::string::npos);
  EXPECT_EQ(static_cast<int>(last_q_block(pair_text).size()), n * n);
}

TEST_F(ThreeCentreOverlap, FunctionIntegralsAndOrientations) {
  auto p_only = testing_basis::build({{1, {0.5, 2.0}, {0.4, 0.7}}, {1, {1.2}, {1.0}}});
  std::vector<double> q(p_only->block.nfunc, 5.0);
  oei_basis_function_integrals(&p_only->block, q.data());
  for (double x : q) EXPECT_EQ(x, 0.0);

  auto a = testing_basis::build({{0, {0.4, 1.5}, {0.5, 0.6}}, {1, {0.8}, {1.0}}, {2, {1.1}, {1.0}}});
  auto b = testing_basis::build({{0, {0.7}, {1.0}}, {1, {0.6, 2.2}, {0.5, 0.5}}});
  auto fit = testing_basis::build({{0, {1.3}, {1.0}}, {1, {0.9}, {1.0}}, {2, {1.7}, {1.0}}});
  const double A[3] = {0.0, 0.2, -0.1}, B[3] = {0.7, -0.4, 0.9};
  const int nA = a->block.nfunc, nB = b->block.nfunc, nK = fit->block.nfunc;
  std::vector<double> plus(nA * nB * nK), minus(nA * nB * nK);
  oei_kernel_three_centre_overlap(A, B, &a->block, &b->block, &fit->block, plus.data(), 1, 0.0);
  oei_kernel_three_centre_overlap(A, B, &a->block, &b->block, &fit->block, minus.data(), -1, 0.0);
  double largest = 0;
  for (int ib = 0; ib < nB; ++ib)
    for (int ia = 0; ia < nA; ++ia)
      for (int k = 0; k < nK; ++k) {
        EXPECT_EQ(plus[(ib * nA + ia) * nK + k], minus[(ia * nB + ib) * nK + k]);
        largest = std::fmax(largest, std::fabs(plus[(ib * nA + ia) * nK + k]));
      }
  EXPECT_GT(largest, 1e-2);
  // an s fitting function of exponent 0 would be the plain overlap: with a
  // tiny exponent the overlaps approach those of the two functions
  auto flat = testing_basis::build({{0, {1e-9}, {1.0}}}, false);
  std::vector<double> t(nA * nB), s(nA * nB);
  oei_kernel_three_centre_overlap(A, B, &a->block, &b->block, &flat->block, t.data(), 1, 0.0);
  oei_kernel_overlap(s.data(), &a->block, &b->block, A, B, 0.0);
  for (int k = 0; k < nA * nB; ++k) EXPECT_NEAR(t[k], s[k], 1e-7);
}

}  // namespace
}  // namespace kelvane
