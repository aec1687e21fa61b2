// DIMER's evaluations over the 1176 starting poses of order 5 for two water
// molecules with the FREP engine: the energy, gradient and Hessian of every
// pose and of the rigid-force objective (analytic variant, with the two
// displaced engine Hessians of the third-derivative term). The counter
// "outside_engine" is the share of the time spent outside the engine calls
// (placement, motion vectors with their derivative arrays, chain rule).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "geometry/frep/frep.h"
#include "geometry/rigid/dimer.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

// Measures two workloads with the benchmark library: complete dimer evaluations over a list of
// starting poses, and the bare pair sum on a fixed lattice of atoms. In the first, the engine is
// passed as the callback timed_frep, which adds its run time to this shared total; the benchmark
// subtracts that from its own wall time to get the share spent elsewhere. The total must therefore
// be reset just before the timed loop.
double engine_seconds = 0.0;

void timed_frep(int32_t level) {
  const auto t0 = std::chrono::steady_clock::now();
  frep_evaluate("Energy", "Gradient", "Hessian", "Molecule", "frep", level);
  engine_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_DimerStartsFrep(benchmark::State& state) {
  static bool pool = false;
  // The library may call this function several times while it settles the number of iterations;
  // the pool is set up only once per process, whereas the record store is opened and closed on
  // every call.
  if (!pool) mem_hook(nullptr, 64LL << 20, 0), pool = true;
  rec_open_store("", -64);
  FrepParameters p{};
  p.p[1] = 2.0;
  p.p[8] = 2.8;
  rec_write("frep", 0, p.p, sizeof p.p);
  // The process number keeps simultaneous runs from overwriting each other's input file.
  const std::string name = "/tmp/kelvane_bench_dimer." + std::to_string(static_cast<long long>(::getpid()));
  std::FILE* f = std::fopen(name.c_str(), "w");
  std::fputs("$molecule un=b cart\n 8 0 0 0\n 1 1.43 1.1 0\n 1 -1.43 1.1 0\n/\n"
             " 8 0.3 0.2 6.0\n 1 1.5 -0.6 7.0\n 1 -0.9 -0.5 7.3\n$end\n",
             f);
  std::fclose(f);
  Molecule* mol = mol_read_input(name.c_str(), "molecule", 1, 0);
  std::remove(name.c_str());
  mol_write("Molecule", mol);
  const int32_t N1 = 3, N2 = 3;
  std::vector<double> body(18), poses;
  double pose[7], r1, r2;
  int32_t nt, nr;
  std::FILE* keep = stdout;
  // Silences the set-up's printing. This relies on stdout being assignable, as in glibc, and it
  // must be restored before the benchmark reports.
  stdout = std::fopen("/dev/null", "w");
  rig_dimer_set_up(mol->xyz, body.data(), pose, &r1, &r2, &nt, &nr, N1, N2);
  const int32_t Nu = rig_dimer_starting_poses(&poses, 5, nt, nr, r1 + r2 + 3.0, 0.25, 0);
  std::fclose(stdout);
  stdout = keep;
  const double steps[2] = {1e-4, 1e-4};
  int64_t evaluations = 0;
  double total = 0.0;
  engine_seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < Nu; ++i) {
      double B[16], t[6], E, G[6], H[21], F, FG[6], FH[21];
      // Each pose takes seven numbers, and the second body's coordinates start after the 3*N1 of
      // the first.
      rig_dimer_transform(nullptr, nullptr, nullptr, body.data() + 3 * N1, poses.data() + 7 * i, B, t, nt, nr, -1);
      const int32_t r = rig_dimer_evaluate(&E, G, H, &F, FG, FH, t, B, body.data(), steps, mol, N1, N2, nt, nr, 1,
                                           timed_frep);
      // Poses with a negative return code are left out of the rate, though their time still
      // counts.
      evaluations += r >= 0 ? 1 : 0;
      benchmark::DoNotOptimize(FH);
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["starts"] = Nu;
  state.counters["evaluations/s"] = benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
  // With 10 s in total and 4 s in the engine this is 0.6.
  state.counters["outside_engine"] = total > 0.0 ? (total - engine_seconds) / total : 0.0;
  mem_release(mol);
  rec_close_store();
}
BENCHMARK(BM_DimerStartsFrep)->Unit(benchmark::kMillisecond);

// FREP's pair sum with its Hessian for two 64-atom fragments.
void BM_FrepPairSum(benchmark::State& state) {
  const int32_t n = 128;
  // The Hessian is a packed triangle: 384 coordinates need 384*385/2 = 73920 elements.
  std::vector<double> xyz(3 * n), g(3 * n), H(3 * n * (3 * n + 1) / 2);
  std::vector<int32_t> Z(n), frag(n);
  FrepParameters p{};
  p.p[1] = 2.0;
  p.p[6] = 3.0;
  for (int32_t i = 0; i < n; ++i) {
    xyz[3 * i] = 1.3 * (i % 4);
    xyz[3 * i + 1] = 1.3 * ((i / 4) % 4);
    // Layers of 16 atoms lie 1.3 apart; the extra 2.0 from atom 64 on leaves a gap of 3.3 between
    // the fragments.
    xyz[3 * i + 2] = 1.3 * (i / 16) + (i >= 64 ? 2.0 : 0.0);
    Z[i] = i % 3 == 0 ? 6 : 1;
    frag[i] = i < 64 ? 0 : 1;
  }
  const int32_t level = static_cast<int32_t>(state.range(0));
  double E = 0.0;
  for (auto _ : state) {
    frep_pair_sum(&E, g.data(), H.data(), xyz.data(), Z.data(), frag.data(), p.p, n, level);
    benchmark::DoNotOptimize(E);
  }
  state.counters["pairs/s"] =
      benchmark::Counter(static_cast<double>(n) * (n - 1) / 2 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrepPairSum)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
