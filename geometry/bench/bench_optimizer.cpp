// Speed of the geometry optimiser's pieces: the model-Hessian build for
// 1000 and 2000 atoms (it should grow about linearly), and one internal-
// coordinate step of a 147-atom cluster split into the coordinate set, the
// metric diagonalisation (step basis) and the Hessian transport.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "geometry/coordinate_sets.h"
#include "geometry/internal.h"
#include "geometry/model_hessian.h"
#include "geometry/transforms.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

void ensure_pool() {
  // The initialiser of a function-local static runs once, so every benchmark can call this first
  // and any subset of them can be run alone.
  static bool created = (mem_hook(nullptr, int64_t{1} << 30, 0), true);
  (void)created;
}

// A hydrocarbon-like slab: carbons on a cubic lattice of 2.9 bohr with
// every fourth site a hydrogen, nx x 10 x 10 sites.
void slab(int nx, std::vector<double>* x, std::vector<int32_t>* z) {
  // The fixed seed gives the same noise on each run, which keeps timings comparable. Sites are
  // appended, so x and z must come in empty.
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> u(-0.15, 0.15);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < 10; ++j)
      for (int k = 0; k < 10; ++k) {
        x->push_back(2.9 * i + u(rng));
        x->push_back(2.9 * j + u(rng));
        x->push_back(2.9 * k + u(rng));
        z->push_back((i + j + k) % 4 == 0 ? 1 : 6);
      }
}

void BM_ModelHessianBuild(benchmark::State& state) {
  ensure_pool();
  std::vector<double> x;
  std::vector<int32_t> z;
  // Each unit of nx adds 100 sites, so the argument must be a multiple of 100: 1000 gives nx = 10,
  // 2000 gives nx = 20.
  slab(static_cast<int>(state.range(0)) / 100, &x, &z);
  const int32_t natom = static_cast<int32_t>(z.size());
  const int64_t n3 = 3 * static_cast<int64_t>(natom);
  // Packed lower triangle, which grows with the square of the size: 4501500 numbers for 1000 atoms
  // and 18003000 for 2000. It is allocated outside the timed loop.
  std::vector<double> H(n3 * (n3 + 1) / 2);
  for (auto _ : state) {
    opt_build_model_hessian(H.data(), x.data(), z.data(), natom);
    benchmark::DoNotOptimize(H.data());
  }
  state.counters["atoms"] = natom;
}
BENCHMARK(BM_ModelHessianBuild)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// 147 atoms of a slightly perturbed face-centred cubic ball, nearest
// neighbours 1.1 bohr apart (the 6-12 cluster of the optimiser benchmark).
struct Cluster {
  std::vector<double> x;
  std::vector<int32_t> z;
  std::vector<InternalCoordinate> list;
  // For each coordinate one value in q, 12 first derivatives in B (four atoms times three
  // components), the 12 * 13 / 2 = 78 packed second derivatives in C, and one weight in w.
  std::vector<double> q, B, C, w;
  int32_t n = 0;
  Cluster() {
    // Neighbours in this lattice are a / sqrt(2) apart, which gives the 1.1 bohr.
    const double a = 1.1 * std::sqrt(2.0);
    std::vector<std::vector<double>> pts;
    for (int i = -5; i <= 5; ++i)
      for (int j = -5; j <= 5; ++j)
        for (int k = -5; k <= 5; ++k)
          for (const double* b : {(const double[]){0, 0, 0}, (const double[]){0.5, 0.5, 0},
                                  (const double[]){0.5, 0, 0.5}, (const double[]){0, 0.5, 0.5}})
            pts.push_back({(i + b[0]) * a, (j + b[1]) * a, (k + b[2]) * a});
    // Rounding makes sites of one shell compare equal despite rounding noise, and the stable sort
    // keeps them in order of creation. This matters because 141 sites fill the shells up to the
    // eighth and the last six are picked from the 36 of the ninth.
    std::stable_sort(pts.begin(), pts.end(), [](const auto& p, const auto& r) {
      return std::round(1e9 * (p[0] * p[0] + p[1] * p[1] + p[2] * p[2])) <
             std::round(1e9 * (r[0] * r[0] + r[1] * r[1] + r[2] * r[2]));
    });
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(-0.02, 0.02);
    for (int p = 0; p < 147; ++p) {
      for (int c = 0; c < 3; ++c) x.push_back(pts[p][c] + u(rng));
      z.push_back(2);
    }
  }
  void build() {
    const int32_t n3 = 441;
    // The entry beyond the limit passed below keeps its type 0 and atoms -1; icoord_evaluate and
    // icoord_fill_by_type get no count and must find the end from the list itself.
    list.assign(1024 * n3 + 1, {0, -1, -1, -1, -1});
    n = icoord_build_redundant_set_for_geometry(list.data(), x.data(), z.data(), 147, 1024 * n3);
    // The arrays can be sized only now that n is known; repeated builds reuse their storage.
    q.resize(n);
    B.resize(12 * static_cast<size_t>(n));
    C.resize(78 * static_cast<size_t>(n));
    w.resize(n);
    icoord_evaluate(q.data(), B.data(), C.data(), x.data(), list.data());
    icoord_fill_by_type(list.data(), w.data(), 1.0, 0.5, 0.125);
  }
};

Cluster& cluster() {
  // Built on first use and shared, so the later benchmarks work on the coordinates the first one
  // left behind.
  static Cluster c;
  return c;
}

void BM_StepCoordinateSet(benchmark::State& state) {
  ensure_pool();
  Cluster& c = cluster();
  // Times the whole of build, including the refill of the long list.
  for (auto _ : state) c.build();
  state.counters["coordinates"] = c.n;
}
BENCHMARK(BM_StepCoordinateSet)->Unit(benchmark::kMillisecond);

void BM_StepMetricDiagonalisation(benchmark::State& state) {
  ensure_pool();
  Cluster& c = cluster();
  // Covers a run in which the coordinate set benchmark was filtered out; the build then stays
  // outside the timed loop.
  if (c.n == 0) c.build();
  // Room for 441 rows of 441 = 3 * 147 components, the most independent directions there can be.
  std::vector<double> rows(441 * 441);
  int32_t m = 0;
  for (auto _ : state) {
    icoord_constrained_step_basis(rows.data(), c.B.data(), c.w.data(), nullptr, c.list.data(), &m,
                                  441, c.n, 0);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["independent"] = m;
}
BENCHMARK(BM_StepMetricDiagonalisation)->Unit(benchmark::kMillisecond);

void BM_StepHessianTransport(benchmark::State& state) {
  ensure_pool();
  Cluster& c = cluster();
  if (c.n == 0) c.build();
  const int32_t n3 = 441;
  const size_t packed = static_cast<size_t>(n3) * (n3 + 1) / 2;
  std::vector<double> X(packed, 0.0), P(packed, 0.0), O(packed), v(n3, 0.01);
  // Sets diagonal matrices in packed storage, where element (r, r) sits at r(r + 1) / 2 + r, for
  // example 5 for r = 2.
  for (int32_t r = 0; r < n3; ++r) {
    X[static_cast<size_t>(r) * (r + 1) / 2 + r] = 0.5;
    P[static_cast<size_t>(r) * (r + 1) / 2 + r] = 1.0;
  }
  for (auto _ : state) {
    // The same q, B and C are passed for both geometries, so this measures the cost of the
    // transport and not a real step.
    icoord_transport_cartesian_hessian(O.data(), X.data(), v.data(), P.data(), c.q.data(), c.B.data(),
                                       c.C.data(), c.q.data(), c.B.data(), c.C.data(), c.w.data(),
                                       c.list.data(), n3, c.n);
    benchmark::DoNotOptimize(O.data());
  }
}
BENCHMARK(BM_StepHessianTransport)->Unit(benchmark::kMillisecond);

}  // namespace
