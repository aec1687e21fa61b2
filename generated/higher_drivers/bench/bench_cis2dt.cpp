// CIS(DT) in spin orbitals on blocks of a random system with No = 6, Nv = 8
// spin orbitals, three corrected roots. Counters: "ms/root" of the driver,
// "ms/kernels" of one root's four kernels alone, and "outside" = the share
// of a root spent elsewhere (block reads, the CIS diagonalisation shared
// by the roots, copies, clears, dots). The alpha/beta CIS2 driver on the
// same system: "ms/vector" per zeroth-order state and "outside" beside the
// two products that cost most of a sigma (gk_u_ci_r2_t1 and one
// gk_u_cc_r1_t1x2, counted twice). Read beside BM_multiply_blocked of the
// same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/higher_drivers/cis2.h"
#include "generated/higher_drivers/cis2dt.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_triples.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

const char* const kSeven[7] = {"ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo"};

// Runs `call` with standard output sent to /dev/null; returns milliseconds.
template <class Call>
double silent_ms(Call&& call) {
  std::fflush(stdout);
  const int saved = dup(fileno(stdout)), sink = open("/dev/null", O_WRONLY);
  dup2(sink, fileno(stdout));
  const auto t0 = std::chrono::steady_clock::now();
  call();
  std::fflush(stdout);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  dup2(saved, fileno(stdout));
  close(sink);
  close(saved);
  return ms;
}

void BM_s_cis2dt(benchmark::State& state) {
  constexpr int32_t kNe = 4;
  mem_hook(nullptr, int64_t{256} << 20, 0);
  rec_open_store("", -256);
  const MoBlockSet b = block_fixture::s_blocks(block_fixture::make_system({3, 3, 4, 4}, 11));
  const std::vector<double>* v[7] = {&b.foo, &b.fvo, &b.fvv, &b.rvooo, &b.rvvoo, &b.rvovo, &b.rvvvo};
  for (int k = 0; k < 7; ++k) rec_write(kSeven[k], 0, v[k]->data(), static_cast<int64_t>(8 * v[k]->size()));

  const int32_t no = b.no, nv = b.nv;
  const int64_t n = int64_t{no} * nv, n2 = n * n, n3 = n2 * n;
  std::vector<double> c = bench::random_array(n, 1), r2(n2), r3(n3), t2(n2), t3(n3);
  auto kernels = [&] {
    gk_s_ci_r2_t1(r2.data(), c.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv);
    gk_s_trip_r3_t1(r3.data(), c.data(), b.rvvoo.data(), no, nv);
    gk_s_amp_t2_update(t2.data(), r2.data(), b.foo.data(), b.fvv.data(), 0.5, no, nv);
    gk_s_amp_t3_update(t3.data(), r3.data(), b.foo.data(), b.fvv.data(), 0.5, no, nv);
    benchmark::DoNotOptimize(t3.data());
  };
  kernels();
  const auto k0 = std::chrono::steady_clock::now();
  for (int k = 0; k < 5; ++k) kernels();
  const double kernel_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - k0).count() / 5;

  double driver_ms = 0.0;
  for (auto _ : state) driver_ms += silent_ms([&] { gen_s_cis2dt(kSeven, no, nv, kNe); });
  const double per_root = driver_ms / static_cast<double>(state.iterations()) / (kNe - 1);
  state.counters["ms/root"] = per_root;
  state.counters["ms/kernels"] = kernel_ms;
  state.counters["outside"] = per_root > 0.0 ? 1.0 - kernel_ms / per_root : 0.0;
  rec_close_store();
}
BENCHMARK(BM_s_cis2dt)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_u_cis2(benchmark::State& state) {
  namespace ht = higher_test;
  mem_hook(nullptr, int64_t{256} << 20, 0);
  rec_open_store("", -256);
  const block_fixture::Shape sh{3, 3, 4, 4};
  MoBlockSetU u = block_fixture::u_blocks(block_fixture::make_system(sh, 11));
  const std::vector<std::string> names = ht::u_names('F', 'R');
  ht::write_u_blocks(u, names);
  std::vector<const char*> p;
  for (int k = 0; k < 6; ++k) p.push_back(names[k].c_str());
  for (int k = 9; k < 24; ++k) p.push_back(names[k].c_str());

  const int64_t na = int64_t{sh.noa} * sh.nva, m = 2 * na + 1;
  std::vector<double> ca = bench::random_array(na, 1), cb = bench::random_array(na, 2), sa(na), sb(na);
  std::vector<double> r2[3] = {std::vector<double>(na * na), std::vector<double>(na * na), std::vector<double>(na * na)};
  auto kernels = [&] {
    gk_u_ci_r2_t1(r2[0].data(), r2[1].data(), r2[2].data(), ca.data(), cb.data(), u.fvo[0].data(), u.fvo[1].data(),
                  u.r[1][0].data(), u.r[1][2].data(), u.r[1][3].data(), u.r[1][1].data(), u.r[4][0].data(),
                  u.r[4][2].data(), u.r[4][3].data(), u.r[4][1].data(), sh.noa, sh.nob, sh.nva, sh.nvb);
    gk_u_cc_r1_t1x2(sa.data(), sb.data(), ca.data(), cb.data(), r2[0].data(), r2[1].data(), r2[2].data(),
                    u.r[2][0].data(), u.r[2][2].data(), u.r[2][3].data(), 0.5, sh.noa, sh.nob, sh.nva, sh.nvb);
    benchmark::DoNotOptimize(sa.data());
  };
  kernels();
  const auto k0 = std::chrono::steady_clock::now();
  for (int k = 0; k < 5; ++k) kernels();
  const double kernel_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - k0).count() / 5 * 2;
  double energy = 0.0, driver_ms = 0.0;
  for (auto _ : state)
    driver_ms += silent_ms([&] { gen_u_cis2(p.data(), &energy, sh.noa, sh.nob, sh.nva, sh.nvb, 1, 0); });
  const double per_vector = driver_ms / static_cast<double>(state.iterations()) / static_cast<double>(m);
  state.counters["ms/vector"] = per_vector;
  state.counters["ms/kernels"] = kernel_ms;
  state.counters["outside"] = per_vector > 0.0 ? 1.0 - kernel_ms / per_vector : 0.0;
  rec_close_store();
}
BENCHMARK(BM_u_cis2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_multiply_blocked_1024(benchmark::State& state) { bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked_1024)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
