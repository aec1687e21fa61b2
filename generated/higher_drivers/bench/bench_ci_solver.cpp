// The multi-state CI solver around its sigma: one spin-orbital CISDT solve
// (one state) on blocks of a random system with No = 6, Nv = 8 spin orbitals,
// in an in-memory store so that the slots are read in place. Counters:
// "ms/iteration" of the solve, "ms/sigma" of the kernels of one sigma vector
// alone, and "outside" = the share of an iteration spent outside the
// kernels (reads of the blocks, record traffic, subspace products and
// collapse). Read beside BM_multiply_blocked of the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "generated/higher_drivers/cisdt.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

const char* const kNames[9] = {"ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Roooo", "ci_Rvooo",
                               "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv"};

// Runs `call` with standard output sent to an anonymous temporary file;
// returns the number of lines starting with `key`.
template <class Call>
int count_printed(Call&& call, const char* key) {
  std::fflush(stdout);
  std::FILE* sink = std::tmpfile();
  const int saved = dup(fileno(stdout));
  dup2(fileno(sink), fileno(stdout));
  call();
  std::fflush(stdout);
  dup2(saved, fileno(stdout));
  close(saved);
  std::rewind(sink);
  int count = 0;
  char line[512];
  while (std::fgets(line, sizeof line, sink))
    if (std::strncmp(line, key, std::strlen(key)) == 0) ++count;
  std::fclose(sink);
  return count;
}

void BM_s_cisdt_solver(benchmark::State& state) {
  mem_hook(nullptr, int64_t{256} << 20, 0);
  rec_open_store("", -256);
  const MoBlockSet b = block_fixture::s_blocks(block_fixture::make_system({3, 3, 4, 4}, 7));
  const std::vector<double>* v[9] = {&b.foo, &b.fvo, &b.fvv, &b.roooo, &b.rvooo, &b.rvvoo, &b.rvovo, &b.rvvvo, &b.rvvvv};
  for (int k = 0; k < 9; ++k) rec_write(kNames[k], 0, v[k]->data(), static_cast<int64_t>(8 * v[k]->size()));

  // One sigma vector's kernels on a random trial vector.
  const int32_t no = b.no, nv = b.nv;
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1, n3 = n2 * n1;
  std::vector<double> x1 = bench::random_array(n1, 1), x2 = bench::random_array(n2, 2), x3 = bench::random_array(n3, 3);
  std::vector<double> g1(n1), g2(n2), g3(n3);
  auto sigma = [&] {
    gk_s_ci_r1_t1(g1.data(), x1.data(), b.foo.data(), b.fvv.data(), b.rvovo.data(), no, nv);
    gk_s_ci_r1_t2(g1.data(), x2.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv);
    gk_s_trip_r1_t3(g1.data(), x3.data(), b.rvvoo.data(), no, nv);
    gk_s_ci_r2_t1(g2.data(), x1.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv);
    gk_s_ci_r2_t2(g2.data(), x2.data(), b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(), b.rvvvv.data(), no, nv);
    gk_s_trip_r2_t3(g2.data(), x3.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv);
    gk_s_trip_r3_t1(g3.data(), x1.data(), b.rvvoo.data(), no, nv);
    gk_s_trip_r3_t2(g3.data(), x2.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv);
    gk_s_trip_r3_t3(g3.data(), x3.data(), b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(), b.rvvvv.data(), no, nv);
    benchmark::DoNotOptimize(g3.data());
  };
  sigma();
  const auto s0 = std::chrono::steady_clock::now();
  for (int k = 0; k < 5; ++k) sigma();
  const double sigma_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s0).count() / 5;

  int iterations = 0;
  double energy = 0.0, solve_ms = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    iterations += count_printed([&] { gen_s_cisdt(kNames, &energy, no, nv, 1, 0); }, " g:");
    solve_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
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

