// CCSD excited states on blocks of a random system with No = 10, Nv = 16
// spin orbitals (five and eight of each spin), one excited state: "ms/iter"
// per state iteration (the driver with one state less the driver with none,
// over its " iter=" lines), "ms/row" of the excited-state row alone and
// "outside" = the share of an iteration spent elsewhere (copies, products,
// subspace, DIIS, Jacobi step). The alpha/beta driver's "ms/iter" on the
// same system. Read beside BM_multiply_blocked_1024 of the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "generated/higher_drivers/bench/bench_higher.h"
#include "generated/higher_drivers/ccsd_excited_row.h"
#include "generated/higher_drivers/ccsdsd.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

const char* const kNames[9] = {"ci_Foo",   "ci_Fvo",   "ci_Fvv",   "ci_Roooo", "ci_Rvooo",
                               "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv"};

block_fixture::SpinOrbitalSystem bench_system() { return block_fixture::make_system({5, 5, 8, 8}, 29); }

// Per state iteration from a driver call with one state and one without.
template <class Driver>
void per_iteration(benchmark::State& state, Driver&& driver, double row_ms) {
  double iter_ms = 0.0;
  for (auto _ : state) {
    const bench_higher::TimedLines one = bench_higher::timed_lines([&] { driver(2); }, " iter=");
    const bench_higher::TimedLines none = bench_higher::timed_lines([&] { driver(1); }, " iter=");
    iter_ms += one.lines > 0 ? (one.ms - none.ms) / one.lines : 0.0;
  }
  const double per = iter_ms / static_cast<double>(state.iterations());
  state.counters["ms/iter"] = per;
  if (row_ms < 0.0) return;
  state.counters["ms/row"] = row_ms;
  state.counters["outside"] = per > 0.0 ? 1.0 - row_ms / per : 0.0;
}

void BM_s_ccsdsd_state_iteration(benchmark::State& state) {
  mem_hook(nullptr, int64_t{512} << 20, 0);
  rec_open_store("", -256);
  MoBlockSet b = block_fixture::s_blocks(bench_system());
  std::vector<double>* v[9] = {&b.foo, &b.fvo, &b.fvv, &b.roooo, &b.rvooo, &b.rvvoo, &b.rvovo, &b.rvvvo, &b.rvvvv};
  const double* blk[9];
  for (int k = 0; k < 9; ++k) {
    rec_write(kNames[k], 0, v[k]->data(), static_cast<int64_t>(8 * v[k]->size()));
    blk[k] = v[k]->data();
  }
  const int32_t no = b.no, nv = b.nv;
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1;
  std::vector<double> t1 = bench_support::random_array(n1, 1), t2 = bench_support::random_array(n2, 2);
  const std::vector<double> x1 = bench_support::random_array(n1, 3), x2 = bench_support::random_array(n2, 4);
  for (double& t : t1) t *= 0.02;
  for (double& t : t2) t *= 0.01;
  std::vector<double> s1(n1), s2(n2), c1(n1), c2(n2);
  auto row = [&] {
    s_ccsd_excited_row(s1.data(), s2.data(), c1.data(), c2.data(), x1.data(), x2.data(), t1.data(), t2.data(), blk,
                       no, nv);
    benchmark::DoNotOptimize(s2.data());
  };
  row();
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < 5; ++k) row();
  const double row_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 5;
  per_iteration(state, [&](int ne) { gen_s_ccsdsd(kNames, no, nv, ne, 0); }, row_ms);
  rec_close_store();
}
BENCHMARK(BM_s_ccsdsd_state_iteration)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_u_ccsdsd_state_iteration(benchmark::State& state) {
  mem_hook(nullptr, int64_t{512} << 20, 0);
  rec_open_store("", -256);
  MoBlockSetU u = block_fixture::u_blocks(bench_system());
  std::vector<std::vector<double>*> v = {&u.foo[0], &u.foo[1], &u.fvo[0], &u.fvo[1], &u.fvv[0], &u.fvv[1]};
  const int kAa = 0, kBa = 1, kBb = 2, kAb = 3;
  std::vector<std::string> names = {"ci_Fooa", "ci_Foob", "ci_Fvoa", "ci_Fvob", "ci_Fvva", "ci_Fvvb"};
  for (int c = 0; c < 6; ++c) {
    const bool four = c == 1 || c == 3 || c == 4;
    const char* const spins[4] = {"aa", "bb", "ab", "ba"};
    const int pairs[4] = {kAa, kBb, kAb, kBa};
    for (int k = 0; k < 4; ++k)
      if (four || pairs[k] != kBa) {
        v.push_back(&u.r[c][pairs[k]]);
        names.push_back(std::string("ci_R") + kMoClassNames[c] + spins[k]);
      }
  }
  std::vector<const char*> p;
  for (size_t k = 0; k < v.size(); ++k) {
    rec_write(names[k].c_str(), 0, v[k]->data(), static_cast<int64_t>(8 * v[k]->size()));
    p.push_back(names[k].c_str());
  }
  double e = 0.0;
  per_iteration(state, [&](int ne) { gen_u_ccsdsd(p.data(), &e, u.noa, u.nob, u.nva, u.nvb, ne, 0); }, -1.0);
  rec_close_store();
}
BENCHMARK(BM_u_ccsdsd_state_iteration)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_multiply_blocked_1024_ccsdsd(benchmark::State& state) { bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked_1024_ccsdsd)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
