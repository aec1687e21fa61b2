#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fock_test_support.h"
#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/incore_three_centre.h"
#include "integrals/drivers/tests/driver_test_support.h"
#include "integrals/drivers/tests/fit_test_support.h"
#include "integrals/fock/fit_parameter_gradient.h"
#include "integrals/fock/incore_integrals.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"

namespace kelvane {
namespace {

using namespace fock_test;
using driver_test::System;

class InCore : public ::testing::Test {
 protected:
  void SetUp() override { ensure_runtime(); }
};

// The packed array holds the plain integrals of the stored list (weights
// removed), one slot per permutation class.
TEST_F(InCore, ArrayEqualsTheStoredIntegrals) {
  {
    System s;
    s.load_text({{1, 0, 0, 0}, {1, 0, 0, 1.4}}, driver_test::kSto3gHydrogen);
    printed([] { intd_ao_integral_records("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, 1, 1e-14); });
    const Tensor T = expand_list(parse_list("VNNNN"));
    std::vector<double> a(6, 9.0);
    const int64_t before = fit_test::pool_free_bytes();
    jk_two_electron_incore(s.bas, a.data(), 1e-16);
    EXPECT_EQ(fit_test::pool_free_bytes(), before);
    // (00|00), (10|00), (10|10), (11|00), (11|10), (11|11)
    const double want[6] = {T(0, 0, 0, 0), T(1, 0, 0, 0), T(1, 0, 1, 0), T(1, 1, 0, 0), T(1, 1, 1, 0), T(1, 1, 1, 1)};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(a[k], want[k], 1e-14) << k;
    EXPECT_NEAR(a[0], 0.7746, 5e-5);
  }
  System s;
  s.load(driver_test::distorted_water(), driver_test::shipped_library("cc-pvdz.bas"));
  printed([] { intd_ao_integral_records("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, 1, 1e-14); });
  const Tensor T = expand_list(parse_list("VNNNN"));
  const int64_t n = s.n, m = s.np;
  std::vector<double> a(m * (m + 1) / 2);
  jk_two_electron_incore(s.bas, a.data(), 1e-16);
  double worst = 0;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j)
      for (int64_t k = 0; k < n; ++k)
        for (int64_t l = 0; l <= k; ++l)
          worst = std::fmax(worst, std::fabs(a[jk_incore_slot(i, j, k, l)] - T(i, j, k, l)));
  EXPECT_LT(worst, 1e-10);
}

TEST(InCoreSlots, SixtyFourBitIndicesAbove303Functions) {
  // n = 400: m = 80200 pairs, m(m+1)/2 above 2^31
  const int64_t last = jk_incore_slot(399, 399, 399, 399);
  EXPECT_EQ(last, int64_t{80200} * 80201 / 2 - 1);
  EXPECT_EQ(jk_incore_slot(1, 0, 0, 0), jk_incore_slot(0, 0, 0, 1));
  EXPECT_EQ(jk_incore_slot(3, 2, 5, 1), jk_incore_slot(1, 5, 2, 3));
}

// Central differences (relative step 1e-5) of a functional of the fitting
// basis against its exponent derivatives, fitting atom after fitting atom.
template <class Energy>
void expect_exponent_derivatives(Basis* fit, const std::vector<double>& gradient, Energy energy) {
  int32_t at = 0;
  for (int32_t f = 0; f < fit->natom; ++f) {
    AtomBasis* b = fit->blocks[f];
    for (int32_t i = 0; i < b->nprim; ++i, ++at) {
      const double keep = b->exponents[i], h = 1e-5 * keep;
      b->exponents[i] = keep + h;
      const double Ep = energy();
      b->exponents[i] = keep - h;
      const double Em = energy();
      b->exponents[i] = keep;
      const double numeric = (Ep - Em) / (2 * h);
      EXPECT_NEAR(gradient[at], numeric, 1e-7 * (1 + std::fabs(numeric))) << "fitting primitive " << at;
    }
  }
}

// Exponent derivatives of sum C(mn, P) (mn|P) against central differences of
// the in-core tensor; sum over a shell's primitives of c dE/dc = E for the
// coefficients of one fitting shell.
TEST_F(InCore, FitParameterGradientAgainstDifferences) {
  fit_test::FitSystem s;
  s.load_small({{8, 0.0, 0.0, 0.0}, {1, 0.0, 0.9, 1.2}});
  const int64_t nfit = s.nfit, m = s.np;
  const std::vector<double> C = fit_test::random_vector(m * nfit, 21);
  int32_t nprim = 0, ncoef = 0;
  for (int32_t f = 0; f < s.fit->natom; ++f) {
    nprim += s.fit->blocks[f]->nprim;
    ncoef += s.fit->blocks[f]->nprim * s.fit->blocks[f]->nshell;
  }
  std::vector<double> ge(nprim, 0.0), gc(ncoef, 0.0);
  jk_fit_parameter_gradient_three_centre(s.bas, s.fit, C.data(), ge.data(), gc.data(), 1e-16);
  auto energy = [&]() {
    std::vector<double> T(m * nfit);
    intd_coulomb_integrals_in_core(s.bas, s.fit, T.data(), 1e-16);
    double E = 0;
    for (int64_t k = 0; k < m * nfit; ++k) E += C[k] * T[k];
    return E;
  };
  const double E0 = energy();
  expect_exponent_derivatives(s.fit, ge, energy);
  // linearity in the coefficients: sum c dE/dc over all coefficients = E
  double sum = 0;
  int32_t k = 0;
  for (int32_t f = 0; f < s.fit->natom; ++f) {
    const AtomBasis* b = s.fit->blocks[f];
    for (int32_t e = 0; e < b->nprim * b->nshell; ++e, ++k) sum += b->coef1[e] * gc[k];
  }
  EXPECT_NEAR(sum, E0, 1e-10 * std::fmax(1.0, std::fabs(E0)));
}

// The two-centre part: derivatives of sum over all P, Q of M(P, Q) (P|Q)
// against central differences of the fitting metric.
TEST_F(InCore, TwoCentreFitParameterGradientAgainstDifferences) {
  fit_test::FitSystem s;
  s.load_small({{8, 0.0, 0.0, 0.0}, {1, 0.0, 0.9, 1.2}});
  const int64_t nfit = s.nfit, mp = nfit * (nfit + 1) / 2;
  const std::vector<double> M = fit_test::random_vector(mp, 8);
  int32_t nprim = 0, ncoef = 0;
  for (int32_t f = 0; f < s.fit->natom; ++f) {
    nprim += s.fit->blocks[f]->nprim;
    ncoef += s.fit->blocks[f]->nprim * s.fit->blocks[f]->nshell;
  }
  std::vector<double> ge(nprim, 0.0), gc(ncoef, 0.0);
  jk_fit_parameter_gradient_two_centre(s.fit, M.data(), ge.data(), gc.data());
  auto energy = [&]() {
    std::vector<double> V(mp);
    intd_fit_metric(V.data(), s.fit, 0.0);
    double E = 0;
    for (int64_t P = 0, k = 0; P < nfit; ++P)
      for (int64_t Q = 0; Q <= P; ++Q, ++k) E += (P == Q ? 1.0 : 2.0) * M[k] * V[k];
    return E;
  };
  const double E0 = energy();
  expect_exponent_derivatives(s.fit, ge, energy);
  // E is quadratic in the coefficients: sum c dE/dc = 2 E
  double sum = 0;
  for (int32_t f = 0, k = 0; f < s.fit->natom; ++f) {
    const AtomBasis* b = s.fit->blocks[f];
    for (int32_t e = 0; e < b->nprim * b->nshell; ++e, ++k) sum += b->coef1[e] * gc[k];
  }
  EXPECT_NEAR(sum, 2 * E0, 1e-10 * std::fmax(1.0, std::fabs(E0)));
}

struct Stopped {};
[[noreturn]] void throw_stop() { throw Stopped(); }

// With more than one process the in-core routines say why and stop before
// any work.
TEST_F(InCore, MoreThanOneProcessStopsWithAMessage) {
  fit_test::FitSystem s;
  s.load_small({{1, 0.0, 0.0, 0.0}, {1, 0.0, 0.0, 1.4}});
  const auto hook = run_fatal_stop_hook;
  run_fatal_stop_hook = throw_stop;
  run_state.nodes = 2;
  std::vector<double> a(s.np * (s.np + 1) / 2, 5.0), T(s.np * s.nfit, 5.0), g(64, 0.0);
  for (int which = 0; which < 3; ++which) {
    testing::internal::CaptureStdout();
    bool stopped = false;
    try {
      if (which == 0) jk_two_electron_incore(s.bas, a.data(), 1e-16);
      if (which == 1) intd_coulomb_integrals_in_core(s.bas, s.fit, T.data(), 1e-16);
      if (which == 2) jk_fit_parameter_gradient_three_centre(s.bas, s.fit, T.data(), g.data(), g.data(), 1e-16);
    } catch (const Stopped&) {
      stopped = true;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(stopped) << which;
    EXPECT_NE(out.find("run on one process only (this run has 2)"), std::string::npos) << out;
  }
  run_state.nodes = 1;
  run_fatal_stop_hook = hook;
  EXPECT_EQ(a[0], 5.0);
  EXPECT_EQ(T[0], 5.0);
  EXPECT_EQ(g[0], 0.0);
}

}  // namespace
}  // namespace kelvane
