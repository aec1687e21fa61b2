// Path work outside the energy engine for 21 points of a 12-atom chain
// molecule: the elastic-band energy and gradient of task PATH (one per
// pass), the spacing residuals with their Jacobian of task PATH0 (one per
// respacing step), the model Hessian of one structure (IRC), and one curved
// IRC step (the Newton solve of the circle model with a Hessian).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/paths/paths.h"

namespace {

constexpr int kAtoms = 12, kPoints = 21;

// A zig-zag chain that twists a little from point to point.
std::vector<double> chain() {
  std::vector<double> X;
  for (int p = 0; p < kPoints; ++p)
    for (int a = 0; a < kAtoms; ++a) {
      const double twist = 0.02 * p * a;
      X.push_back(1.4 * a);
      X.push_back(0.9 * std::cos(2.1 * a + twist));
      X.push_back(0.9 * std::sin(2.1 * a + twist) + 0.01 * p);
    }
  return X;
}

void BM_BandEnergyAndGradient(benchmark::State& state) {
  const std::vector<double> X = chain();
  std::vector<double> g(X.size());
  for (auto _ : state) {
    double ft = 0.0;
    benchmark::DoNotOptimize(kelvane::path_band_energy(&ft, g.data(), X.data(), nullptr, 0.25, 0.25, kAtoms, kPoints));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BandEnergyAndGradient)->Unit(benchmark::kMicrosecond);

void BM_SpacingResidualsAndJacobian(benchmark::State& state) {
  const std::vector<double> Y = chain();
  std::vector<double> t(kPoints), r(kPoints - 2), J(kPoints * (kPoints - 2));
  for (int k = 0; k < kPoints; ++k) t[k] = k * (kPoints - 1.0) / (kPoints - 1) * 0.999;
  // The base-index line it prints goes to /dev/null meanwhile.
  std::fflush(stdout);
  const int saved = dup(1);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  for (auto _ : state) {
    kelvane::path_spacing_residuals(r.data(), J.data(), t.data(), nullptr, Y.data(), nullptr, kAtoms, kPoints, kPoints);
    benchmark::ClobberMemory();
  }
  std::fflush(stdout);
  dup2(saved, 1);
  close(null);
  close(saved);
}
BENCHMARK(BM_SpacingResidualsAndJacobian)->Unit(benchmark::kMicrosecond);

void BM_ModelHessian(benchmark::State& state) {
  const std::vector<double> X = chain();
  std::vector<int32_t> Z(kAtoms, 6);
  std::vector<double> H(3 * kAtoms * (3 * kAtoms + 1) / 2);
  for (auto _ : state) {
    kelvane::path_model_hessian(H.data(), X.data(), Z.data(), kAtoms);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ModelHessian)->Unit(benchmark::kMicrosecond);

// The circle model's Newton solve as in a curved-step correction of IRC:
// the model Hessian of the first structure, the tangent from the first to
// the second structure, and an end gradient turned by 0.3 rad from it.
void BM_CurvedStepCircle(benchmark::State& state) {
  const std::vector<double> X = chain();
  const int n = 3 * kAtoms;
  std::vector<int32_t> Z(kAtoms, 6);
  std::vector<double> H(n * (n + 1) / 2), P0(n), N(n), G(n), dx(n), P(n);
  kelvane::path_model_hessian(H.data(), X.data(), Z.data(), kAtoms);
  double pp = 0.0, pn = 0.0, nn = 0.0;
  for (int i = 0; i < n; ++i) P0[i] = X[n + i] - X[i], pp += P0[i] * P0[i];
  for (int i = 0; i < n; ++i) P0[i] /= std::sqrt(pp), N[i] = std::sin(0.7 * i);
  for (int i = 0; i < n; ++i) pn += N[i] * P0[i];
  for (int i = 0; i < n; ++i) N[i] -= pn * P0[i], nn += N[i] * N[i];
  for (int i = 0; i < n; ++i) G[i] = -0.02 * (std::cos(0.3) * P0[i] + std::sin(0.3) * N[i] / std::sqrt(nn));
  std::fflush(stdout);
  const int saved = dup(1);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  for (auto _ : state) {
    double kappa = 0.0;
    kelvane::path_curved_step_circle(dx.data(), P.data(), P0.data(), nullptr, &kappa, G.data(), H.data(), 0.0, 0.2,
                                     1e-4, 1e-8, n);
    benchmark::DoNotOptimize(kappa);
  }
  std::fflush(stdout);
  dup2(saved, 1);
  close(null);
  close(saved);
}
BENCHMARK(BM_CurvedStepCircle)->Unit(benchmark::kMicrosecond);

}  // namespace
