// Spin-orbital CIS2I on blocks of a random system with No = 10, Nv = 30 spin
// orbitals: "ms/call" of the driver, "ms/vector" per zeroth-order state,
// "ms/kernels" of one state's sigma kernels alone (the two-hole-one-particle
// sigma and update, the one-hole sigma of it and the two pair-correlation
// products) and "outside" = the share of a state spent elsewhere (block
// reads, pair amplitudes, copies, projections and diagonalisations). Read
// beside BM_multiply_blocked_1024 of the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "generated/higher_drivers/bench/bench_higher.h"
#include "generated/higher_drivers/cis2i.h"
#include "generated/ionised_kernels/ionised_kernels.h"
#include "generated/ionised_kernels/ionised_updates.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

void BM_s_cis2i(benchmark::State& state) {
  mem_hook(nullptr, int64_t{256} << 20, 0);
  rec_open_store("", -256);
  const MoBlockSet b = block_fixture::s_blocks(block_fixture::make_system({5, 5, 15, 15}, 23));
  const char* const names[7] = {"ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo"};
  const std::vector<double>* v[7] = {&b.foo, &b.fvo, &b.fvv, &b.rvooo, &b.rvvoo, &b.rvovo, &b.rvvvo};
  for (int k = 0; k < 7; ++k) rec_write(names[k], 0, v[k]->data(), static_cast<int64_t>(8 * v[k]->size()));

  const int32_t no = b.no, nv = b.nv;
  const int64_t n2 = b.rvvoo.size(), n3 = int64_t{nv} * no * no;
  std::vector<double> T2(n2, 0.0), x1 = bench_support::random_array(no, 1), s1(no), g2(n3), x2(n3);
  gk_s_amp_t2_update(T2.data(), b.rvvoo.data(), b.foo.data(), b.fvv.data(), 0.0, no, nv);
  auto kernels = [&] {
    gk_s_ip_s1_x1(s1.data(), x1.data(), b.foo.data(), no);
    gk_s_ip_s2_x1(g2.data(), x1.data(), b.fvo.data(), b.rvooo.data(), no, nv);
    gk_s_ip_x2_update(x2.data(), g2.data(), b.foo.data(), b.fvv.data(), 0.0, no, nv);
    gk_s_ip_s1_x2(s1.data(), x2.data(), b.fvo.data(), b.rvooo.data(), no, nv);
    gk_s_ip_s1_x1t2(s1.data(), T2.data(), x1.data(), b.rvvoo.data(), 0.5, no, nv);
    gk_s_ip_s1_x1t2(s1.data(), b.rvvoo.data(), x1.data(), T2.data(), 0.5, no, nv);
    benchmark::DoNotOptimize(s1.data());
  };
  kernels();
  const auto k0 = std::chrono::steady_clock::now();
  for (int k = 0; k < 20; ++k) kernels();
  const double kernel_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - k0).count() / 20;

  double driver_ms = 0.0;
  for (auto _ : state)
    driver_ms += bench_higher::timed_lines([&] { gen_s_cis2i(names, no, nv, 1); }, "E:").ms;
  const double per_call = driver_ms / static_cast<double>(state.iterations()), per_vector = per_call / no;
  state.counters["ms/call"] = per_call;
  state.counters["ms/vector"] = per_vector;
  state.counters["ms/kernels"] = kernel_ms;
  state.counters["outside"] = per_vector > 0.0 ? 1.0 - kernel_ms / per_vector : 0.0;
  rec_close_store();
}
BENCHMARK(BM_s_cis2i)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
