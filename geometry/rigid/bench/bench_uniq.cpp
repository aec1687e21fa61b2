// UNIQ's classification of 10,000 structures of 20 atoms: runs of slightly
// shaken, turned and shifted copies of eight conformers (a trajectory), each
// new structure compared with the representatives from the newest back.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/rigid/rigid.h"
#include "linalg/special.h"
#include "runtime/runtime.h"

namespace {

// The 200 runs of 50 snapshots cycle through the eight conformers, so a conformer comes back after
// 400 snapshots.
constexpr int kAtoms = 20, kStructures = 10000, kConformers = 8;

std::vector<double> trajectory(std::vector<int32_t>* types) {
  kelvane::vec_random_uniform(17);
  std::vector<double> base(kConformers * 3 * kAtoms);
  for (double& v : base) v = 6.0 * kelvane::vec_random_uniform(0) - 3.0;
  types->assign(kAtoms, 1);
  for (int a = 0; a < kAtoms; a += 3) (*types)[a] = 6;
  std::vector<double> X;
  for (int m = 0; m < kStructures; ++m) {
    const int c = (m / 50) % kConformers;  // runs of 50 snapshots
    const double t = 0.37 * m, ct = std::cos(t), st = std::sin(t);
    for (int a = 0; a < kAtoms; ++a) {
      const double* p = &base[(c * kAtoms + a) * 3];
      // One shake per atom, added to x and taken from z after the turn, so y stays unshaken. The
      // turn about z and the shift along x keep all interatomic distances; this term alone changes
      // the shape.
      const double jiggle = 1e-4 * (kelvane::vec_random_uniform(0) - 0.5);
      X.push_back(ct * p[0] - st * p[1] + 0.1 * m + jiggle);
      X.push_back(st * p[0] + ct * p[1]);
      X.push_back(p[2] - jiggle);
    }
  }
  return X;
}

void BM_UniqClassify(benchmark::State& state) {
  static bool pool = false;
  // The library may enter this function several times while it settles the iteration count, and
  // the static flag keeps the hook to one call.
  if (!pool) kelvane::mem_hook(nullptr, 64LL << 20, 0), pool = true;
  std::vector<int32_t> types;
  const std::vector<double> X = trajectory(&types);
  // Room for the case where each structure founds a class of its own.
  std::vector<int32_t> cls(kStructures), reps(kStructures);
  std::vector<double> dist(kStructures);
  int32_t u = 0;
  for (auto _ : state) {
    u = kelvane::rig_classify_structures(cls.data(), reps.data(), dist.data(), X.data(), types.data(), kAtoms,
                                         kStructures, 0.01, 0);
    benchmark::DoNotOptimize(u);
  }
  state.counters["classes"] = u;
  // kIsRate divides by the elapsed time, so the count has to cover all iterations.
  state.counters["structures/s"] =
      benchmark::Counter(static_cast<double>(kStructures) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UniqClassify)->Unit(benchmark::kMillisecond);

}  // namespace
