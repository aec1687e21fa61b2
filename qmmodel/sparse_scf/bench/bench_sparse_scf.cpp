// Speed of the kernels of the "QM_N3" diagnostic runs on synthetic chains
// (two functions per atom, couplings decaying with the distance): the
// canonical purification, the density response of the potential search,
// one orbital-domain computation with its self-consistent centre, the domain
// functional with one Hessian-vector product, and the pair mixing terms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/diag.h"
#include "qmmodel/bench/bench_support.h"
#include "qmmodel/sparse_scf/density.h"
#include "qmmodel/sparse_scf/domain_change.h"
#include "qmmodel/sparse_scf/domains.h"
#include "qmmodel/sparse_scf/orbitals.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

struct Chain {
  std::vector<double> xyz, H;
  std::vector<int32_t> offsets;
  int32_t natom, n;
  explicit Chain(int32_t atoms) : natom(atoms), n(2 * atoms) {
    static bool pool = (mem_hook(nullptr, int64_t{1} << 30, 0), true);
    (void)pool;
    for (int32_t a = 0; a < atoms; ++a) {
      xyz.insert(xyz.end(), {1.6 * a, a % 2 ? 0.7 : 0.0, 0.0});
      offsets.push_back(2 * a);
    }
    offsets.push_back(n);
    H.assign(static_cast<size_t>(n) * (n + 1) / 2, 0.0);
    for (int32_t r = 0; r < n; ++r)
      for (int32_t s = 0; s <= r; ++s) {
        const double d = 1.6 * (r / 2 - s / 2);
        H[static_cast<size_t>(r) * (r + 1) / 2 + s] =
            r == s ? -1.0 + 0.37 * (r % 3) : -0.45 * std::exp(-0.35 * d * d) * (1.0 + 0.1 * ((r + 2 * s) % 5));
      }
  }
};

void BM_QmPurifyDensity(benchmark::State& state) {
  const Chain c(static_cast<int32_t>(state.range(0)));
  std::vector<double> M(c.H.size()), D(c.H.size());
  qm_build_distance_mask(M.data(), c.xyz.data(), c.offsets.data(), 8.0, 0.0, c.natom);
  QmQuietOutput quiet;
  for (auto _ : state) {
    qm_purify_density_canonical(D.data(), c.H.data(), M.data(), 0.0, 1.0, c.n, c.n / 2);
    benchmark::DoNotOptimize(D.data());
  }
}
BENCHMARK(BM_QmPurifyDensity)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_QmDensityResponse(benchmark::State& state) {
  const Chain c(20);
  std::vector<double> A(c.H), C(static_cast<size_t>(c.n) * c.n), e(c.n);
  la_diagonalize(A.data(), C.data(), e.data(), c.n);
  const int32_t L = static_cast<int32_t>(state.range(0));
  std::vector<int32_t> list(L);
  for (int32_t k = 0; k < L; ++k) list[k] = 7 * k + 1;  // positions of the lower triangle
  std::vector<double> R(static_cast<size_t>(L) * (L + 1) / 2);
  for (auto _ : state) {
    qm_build_density_response(R.data(), C.data(), e.data(), list.data(), L, c.n, c.n / 2);
    benchmark::DoNotOptimize(R.data());
  }
  state.counters["pair terms/s"] =
      benchmark::Counter(static_cast<double>(c.n / 2) * (c.n / 2) * L * (L + 1) / 2, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_QmDensityResponse)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_QmOrbitalDomains(benchmark::State& state) {
  const Chain c(static_cast<int32_t>(state.range(0)));
  std::vector<double> coefficient(c.n);
  for (int32_t m = 0; m < c.n; ++m) coefficient[m] = std::exp(-0.05 * (m - c.n / 2) * (m - c.n / 2));
  QmDomainFull full(c.n);
  double start[3] = {1.6 * c.natom / 2, 0.3, 0.0};
  for (auto _ : state) {
    double centre[3] = {start[0], start[1], start[2]};
    qm_compute_orbital_domains(full.arrays(), coefficient.data(), centre, c.xyz.data(), c.offsets.data(), 6.0, 2.0,
                               c.natom, 0);
    benchmark::DoNotOptimize(full.storage.data());
  }
}
BENCHMARK(BM_QmOrbitalDomains)->Arg(20)->Arg(80)->Unit(benchmark::kMicrosecond);

// One value and gradient, then one Hessian-vector product, of h = n orbitals.
void BM_QmDomainFunctional(benchmark::State& state) {
  const Chain c(static_cast<int32_t>(state.range(0)));
  const int32_t n = c.n;
  std::vector<double> C(static_cast<size_t>(n) * n, 0.0), G(C.size()), O(C.size()), N(C.size(), 0.01);
  for (int32_t i = 0; i < n; ++i) {
    C[static_cast<size_t>(i) * n + i] = 0.95;
    if (i + 1 < n) C[static_cast<size_t>(i) * n + i + 1] = 0.3;
  }
  QmQuietOutput quiet;
  for (auto _ : state) {
    double omega = 0.0;
    qm_eval_domain_functional(&omega, G.data(), c.H.data(), C.data(), nullptr, c.xyz.data(), c.offsets.data(), nullptr,
                              5.0, 1.5, 0.0, 1.0, 1.0, 0.5, n, n, c.natom);
    qm_domain_orbital_functional_hessian(O.data(), c.H.data(), C.data(), N.data(), nullptr, c.xyz.data(),
                                         c.offsets.data(), nullptr, 5.0, 1.5, 0.0, 1.0, 1.0, 0.5, n, n, c.natom);
    benchmark::DoNotOptimize(O.data());
  }
}
BENCHMARK(BM_QmDomainFunctional)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_QmPairMixingTerms(benchmark::State& state) {
  const Chain c(static_cast<int32_t>(state.range(0)));
  const int32_t n = c.n, h = n;
  std::vector<double> C(static_cast<size_t>(h) * n, 0.0), w(C.size()), Dw(3 * C.size()), Dr(3 * C.size());
  for (int32_t i = 0; i < h; ++i) {
    C[static_cast<size_t>(i) * n + i] = 0.95;
    if (i + 1 < n) C[static_cast<size_t>(i) * n + i + 1] = 0.3;
    qm_compute_orbital_domains_first(&w[static_cast<size_t>(i) * n], &Dw[3 * static_cast<size_t>(i) * n],
                                     &Dr[3 * static_cast<size_t>(i) * n], &C[static_cast<size_t>(i) * n], nullptr,
                                     c.xyz.data(), c.offsets.data(), 5.0, 1.5, c.natom);
  }
  std::vector<double> first(static_cast<size_t>(h) * h), second(first.size());
  for (auto _ : state) {
    double omega = 0.0;
    qm_eval_pair_mixing_terms(&omega, first.data(), second.data(), c.H.data(), C.data(), w.data(), Dw.data(), Dr.data(),
                              1.0, n, h);
    benchmark::DoNotOptimize(second.data());
  }
  state.counters["pairs/s"] =
      benchmark::Counter(static_cast<double>(h) * (h - 1) / 2, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_QmPairMixingTerms)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
