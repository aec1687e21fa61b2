// The optimised virtual space of OMP2 on a model with random integrals: the
// gradient against central differences of the second-order energy in the
// kept space under a rotation of one pair, the Hessian products at fixed
// amplitudes against differences of the gradient, and the rotation itself.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "correlation/omp2.h"
#include "correlation/tests/ovs_test_support.h"

namespace kelvane {
namespace {

double kept_energy(Omp2Space s, const std::vector<double>& x) {
  corr_ovs_rotate_space(s, x.data());
  corr_ovs_canonicalize(s);
  return corr_omp2_terms(s).energy();
}

TEST(Omp2, GradientEqualsDifferencesOfTheKeptEnergy) {
  const Omp2Space s = model_space(1, 3, 3, 4, 29);
  const int32_t L = s.nv * s.nu;
  const Omp2Terms w = corr_omp2_terms(s);
  std::vector<double> G(L);
  corr_ovs_gradient_rows(s, w, G.data());
  const double h = 1e-4;
  double gmax = 0;
  for (int k : {0, 5, L - 1}) {
    std::vector<double> x(L, 0.0);
    x[k] = h;
    const double ep = kept_energy(s, x);
    x[k] = -h;
    const double em = kept_energy(s, x);
    EXPECT_NEAR(G[k], (ep - em) / (2 * h), 1e-8) << "angle " << k;
    gmax = std::max(gmax, std::fabs(G[k]));
  }
  EXPECT_GT(gmax, 1e-4);
}

TEST(Omp2, HessianProductsEqualDifferencesOfTheGradientAtFixedAmplitudes) {
  const Omp2Space s = model_space(0, 2, 3, 3, 31);
  const int32_t L = s.nv * s.nu;
  const Omp2Terms w = corr_omp2_terms(s);
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> x(L), sigma(L), zero(L, 0.0), zsigma(L);
  for (auto& v : x) v = u(rng);
  corr_ovs_hessian_apply(s, w, x.data(), sigma.data());
  const double h = 1e-5;
  auto gradient_at = [&](double step) {
    Omp2Space r = s;
    std::vector<double> y(L);
    for (int k = 0; k < L; ++k) y[k] = step * x[k];
    corr_ovs_rotate_space(r, y.data());
    Omp2Terms v = w;  // amplitudes and density fixed
    corr_omp2_z_rows(r, &v);
    std::vector<double> G(L);
    corr_ovs_gradient_rows(r, v, G.data());
    return G;
  };
  const std::vector<double> gp = gradient_at(h), gm = gradient_at(-h);
  for (int k = 0; k < L; ++k) EXPECT_NEAR(sigma[k], (gp[k] - gm[k]) / (2 * h), 1e-7) << k;
  // a zero trial vector gives a zero product
  corr_ovs_hessian_apply(s, w, zero.data(), zsigma.data());
  for (double v : zsigma) EXPECT_EQ(v, 0.0);
}

TEST(Omp2, RotationMixesOnePairAndZeroLeavesTheOrbitals) {
  Omp2Space s = model_space(0, 1, 2, 2, 3);
  const std::vector<double> C0 = s.C;
  std::vector<double> x(4, 0.0);
  corr_ovs_rotate_space(s, x.data());
  EXPECT_EQ(s.C, C0);
  const double th = 0.3;
  x[1 * 2 + 0] = th;  // kept a = 1 with discarded j = 0
  corr_ovs_rotate_space(s, x.data());
  const int N = s.N, va = 1 + 1, uj = 1 + 2 + 0;
  for (int m = 0; m < N; ++m) {
    EXPECT_NEAR(s.C[va * N + m], std::cos(th) * C0[va * N + m] + std::sin(th) * C0[uj * N + m], 1e-15);
    EXPECT_NEAR(s.C[uj * N + m], std::cos(th) * C0[uj * N + m] - std::sin(th) * C0[va * N + m], 1e-15);
  }
  for (int p : {0, 1, 4})
    for (int m = 0; m < N; ++m) EXPECT_EQ(s.C[p * N + m], C0[p * N + m]);
}

}  // namespace
}  // namespace kelvane
