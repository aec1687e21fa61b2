// OCID on a model with random integrals: the orbital gradient against
// central differences of the converged CI energy in the kept space under a
// rotation of one pair, and the Hessian products at fixed densities against
// differences of the gradient.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "correlation/ocid.h"
#include "correlation/tests/ovs_test_support.h"

namespace kelvane {
namespace {

// The half-transformed blocks of the kept virtuals (and A of the occupied
// ones) at the orbitals of s, straight from the integrals.
OcidBlocks model_blocks(const Omp2Space& s, const std::vector<double>& eri) {
  const int N = s.N, no = s.no, nv = s.nv;
  auto I = [&](int p, int q, int r, int t) { return eri[((static_cast<size_t>(p) * N + q) * N + r) * N + t]; };
  // H[x][k][l][m] = sum_p C(x, p) (p k|l m) for the occupied and kept rows
  const int nx = no + nv;
  const double* Co = &s.C[static_cast<size_t>(s.nc) * N];
  std::vector<double> H(static_cast<size_t>(nx) * N * N * N, 0.0);
  for (int x = 0; x < nx; ++x)
    for (int p = 0; p < N; ++p) {
      const double c = Co[x * N + p];
      if (c == 0) continue;
      for (int k = 0; k < N; ++k)
        for (int l = 0; l < N; ++l)
          for (int m = 0; m < N; ++m) H[((static_cast<size_t>(x) * N + k) * N + l) * N + m] += c * I(p, k, l, m);
    }
  auto h = [&](int x, int k, int l, int m) { return H[((static_cast<size_t>(x) * N + k) * N + l) * N + m]; };
  OcidBlocks b;
  const size_t NN = static_cast<size_t>(N) * N;
  b.A.assign(static_cast<size_t>(no) * no * NN, 0.0);
  b.Bv.assign(static_cast<size_t>(nv) * nv * NN, 0.0);
  b.Av.assign(b.Bv.size(), 0.0);
  for (int i = 0; i < no; ++i)
    for (int j = 0; j < no; ++j)
      for (int m = 0; m < N; ++m)
        for (int n = 0; n < N; ++n) {
          double a = 0;  // (ij|mn) = sum_k C(j,k) (i k|m n)
          for (int k = 0; k < N; ++k) a += Co[j * N + k] * h(i, k, m, n);
          b.A[(static_cast<size_t>(i) * no + j) * NN + m * N + n] = a;
        }
  for (int q = 0; q < nv; ++q)
    for (int r = 0; r < nv; ++r)
      for (int m = 0; m < N; ++m)
        for (int n = 0; n < N; ++n) {
          double bv = 0, av = 0;  // (q m|r n), (m n|q r)
          for (int k = 0; k < N; ++k) {
            bv += Co[(no + r) * N + k] * h(no + q, m, k, n);
            av += Co[(no + r) * N + k] * h(no + q, k, m, n);
          }
          b.Bv[(static_cast<size_t>(q) * nv + r) * NN + m * N + n] = bv;
          b.Av[(static_cast<size_t>(q) * nv + r) * NN + m * N + n] = av;
        }
  return b;
}

double kept_ci_energy(Omp2Space s, const std::vector<double>& eri, const std::vector<double>& x) {
  corr_ovs_rotate_space(s, x.data());
  corr_ovs_canonicalize(s);
  return corr_ocid_terms(s, model_blocks(s, eri), nullptr, 200, 1e-12).e_ci;
}

TEST(Ocid, GradientEqualsDifferencesOfTheCiEnergy) {
  std::vector<double> eri;
  const Omp2Space s = model_space(1, 2, 3, 3, 37, &eri);
  const int32_t L = s.nv * s.nu;
  const OcidTerms w = corr_ocid_terms(s, model_blocks(s, eri), nullptr, 200, 1e-12);
  ASSERT_TRUE(w.converged);
  std::vector<double> G(L);
  corr_ovs_gradient_rows(s, w, G.data());
  const double h = 1e-4;
  double gmax = 0;
  for (int k = 0; k < L; ++k) {
    std::vector<double> x(L, 0.0);
    x[k] = h;
    const double ep = kept_ci_energy(s, eri, x);
    x[k] = -h;
    const double em = kept_ci_energy(s, eri, x);
    EXPECT_NEAR(G[k], (ep - em) / (2 * h), 1e-8) << "angle " << k;
    gmax = std::max(gmax, std::fabs(G[k]));
  }
  EXPECT_GT(gmax, 1e-4);
}

TEST(Ocid, HessianProductsEqualDifferencesOfTheGradientAtFixedDensities) {
  std::vector<double> eri;
  const Omp2Space s = model_space(0, 2, 3, 2, 41, &eri);
  const int32_t L = s.nv * s.nu;
  const OcidTerms w = corr_ocid_terms(s, model_blocks(s, eri), nullptr, 200, 1e-12);
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> x(L), sigma(L);
  for (auto& v : x) v = u(rng);
  corr_ocid_hessian_apply(s, model_blocks(s, eri), w, x.data(), sigma.data());
  const double h = 1e-5;
  auto gradient_at = [&](double step) {
    Omp2Space r = s;
    std::vector<double> y(L);
    for (int k = 0; k < L; ++k) y[k] = step * x[k];
    corr_ovs_rotate_space(r, y.data());
    OcidTerms v = w;  // densities fixed
    corr_ocid_z_rows(r, model_blocks(r, eri), &v);
    std::vector<double> G(L);
    corr_ovs_gradient_rows(r, v, G.data());
    return G;
  };
  const std::vector<double> gp = gradient_at(h), gm = gradient_at(-h);
  for (int k = 0; k < L; ++k) EXPECT_NEAR(sigma[k], (gp[k] - gm[k]) / (2 * h), 1e-7) << k;
}

}  // namespace
}  // namespace kelvane
