// The multi-state CI solver around its sigma: one spin-orbital CISDT solve
// (one state) on blocks of a random system with No = 6, Nv = 8 spin orbitals,
// in an in-memory store so that the slots are read in place. Counters:
// "ms/iteration" of the solve, "ms/sigma" of the kernels of one sigma vector
// alone, and "outside" = the share of an iteration spent outside the
// kernels (reads of the blocks, record traffic, subspace products and
// collapse). Read beside BM_multiply_blocked of the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "generated/higher_drivers/bench/bench_higher.h"
#include "generated/higher_drivers/cisdt.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

const char* const kNames[9] = {"ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Roooo", "ci_Rvooo",
                               "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv"};

void BM_s_cisdt_solver(benchmark::State& state) {
  mem_hook(nullptr, int64_t{256} << 20, 0);
  rec_open_store("", -256);
  const MoBlockSet b = block_fixture::s_blocks(block_fixture::make_system({3, 3, 4, 4}, 7));
  const std::vector<double>* v[9] = {&b.foo, &b.fvo, &b.fvv, &b.roooo, &b.rvooo, &b.rvvoo, &b.rvovo, &b.rvvvo, &b.rvvvv};
  for (int k = 0; k < 9; ++k) rec_write(kNames[k], 0, v[k]->data(), static_cast<int64_t>(8 * v[k]->size()));

  // One sigma vector's kernels on a random trial vector.
  const int32_t no = b.no, nv = b.nv;
  const double sigma_ms = bench_higher::s_cisdt_sigma_ms(b, 5);

  int iterations = 0;
  double energy = 0.0, solve_ms = 0.0;
  for (auto _ : state) {
    const bench_higher::TimedLines t =
        bench_higher::timed_lines([&] { gen_s_cisdt(kNames, &energy, no, nv, 1, 0); }, " g:");
    iterations += t.lines;
    solve_ms += t.ms;
  }
  const double per_iteration = iterations > 0 ? solve_ms / iterations : 0.0;
  state.counters["iterations"] = static_cast<double>(iterations) / static_cast<double>(state.iterations());
  state.counters["ms/sigma"] = sigma_ms;
  state.counters["ms/iteration"] = per_iteration;
  // One new vector per iteration with one state: one sigma each.
  state.counters["outside"] = per_iteration > 0.0 ? 1.0 - sigma_ms / per_iteration : 0.0;
  rec_close_store();
}
BENCHMARK(BM_s_cisdt_solver)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_multiply_blocked_1024(benchmark::State& state) { bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked_1024)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

