// The nuclear part of the electrostatic potential (potential and gradient of
// 20 atoms at 4000 surface points) and the least-squares charge fit of the
// potential at those points. Reports point-atom pairs per second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "properties/esp.h"

namespace {

// Synthetic input shared by both benchmarks: a 5 x 2 x 2 block of alternating charges 6 and 1,
// enclosed by a sphere of 4000 points. Atom 13, for example, sits at (4.2, 0, 1.2). Everything is
// computed from the indices, so each run times the same work.
struct Surface {
  int32_t n = 4000, natoms = 20;
  std::vector<double> atoms, Z, r, w, v;
  Surface() {
    for (int32_t A = 0; A < natoms; ++A) {
      atoms.push_back(1.4 * (A % 5));
      atoms.push_back(1.3 * ((A / 5) % 2));
      atoms.push_back(1.2 * (A / 10));
      Z.push_back(A % 2 == 0 ? 6.0 : 1.0);
    }
    for (int32_t k = 0; k < n; ++k) {
      // Equal steps in the cosine of the polar angle give each point the same area, and the half
      // step keeps points off the poles.
      const double t = std::acos(1.0 - 2.0 * (k + 0.5) / n), p = 2.399963229728653 * k;
      // The sphere is centred on the middle of the block; its radius of 7 exceeds the 2.94 to the
      // farthest atom, so no point comes close to a nucleus.
      r.push_back(2.8 + 7.0 * std::sin(t) * std::cos(p));
      r.push_back(0.65 + 7.0 * std::sin(t) * std::sin(p));
      r.push_back(0.6 + 7.0 * std::cos(t));
      w.push_back(0.15);
      v.push_back(0.01 * std::sin(0.1 * k));
    }
  }
  double pairs() const { return static_cast<double>(n) * natoms; }
};

void BM_NuclearPotentialAtPoints(benchmark::State& state) {
  Surface s;
  // Four doubles per point: the potential and its three gradient components.
  std::vector<double> blocks(4 * static_cast<size_t>(s.n));
  for (auto _ : state) {
    kelvane::prop_nuclear_potential_at_points(blocks.data(), s.r.data(), s.atoms.data(), s.Z.data(), 1, s.n,
                                              s.natoms);
    benchmark::DoNotOptimize(blocks.data());
  }
  state.counters["pairs/s"] = benchmark::Counter(s.pairs(), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FitChargesLeastSquares(benchmark::State& state) {
  Surface s;
  std::vector<double> q(s.natoms), residual(s.n);
  // The fit prints its intermediate results: send them to /dev/null.
  std::fflush(stdout);
  // Redirecting the descriptor, after a flush, keeps earlier buffered text on the real output.
  const int saved = dup(1), null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  for (auto _ : state) {
    kelvane::prop_fit_charges_least_squares(residual.data(), s.v.data(), s.r.data(), s.w.data(), s.atoms.data(),
                                            q.data(), s.n, s.natoms);
    benchmark::DoNotOptimize(q.data());
  }
  // Flush before restoring descriptor 1, or text still buffered from the fit would appear among
  // the benchmark results.
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  close(null);
  state.counters["pairs/s"] = benchmark::Counter(s.pairs(), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_NuclearPotentialAtPoints)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitChargesLeastSquares)->Unit(benchmark::kMillisecond);

}  // namespace
