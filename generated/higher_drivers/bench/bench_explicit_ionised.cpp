// One pass of the spin-orbital coupled-cluster ionised sigma through the
// explicit coefficients of exp(T) R (coefficients to four holes, then the
// configuration-interaction sigma on them) beside one similarity-transformed
// sigma on dressed blocks of the same system, at No = 8, Nv = 16 and No = 10,
// Nv = 20 spin orbitals. Read beside BM_multiply_blocked_1024 of the same
// run.
#include <benchmark/benchmark.h>

#include <vector>

#include "generated/higher_drivers/ccsdsdi.h"
#include "generated/higher_drivers/frame.h"
#include "generated/ionised_kernels/ccsd_ionised_row.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;
using Vec = std::vector<double>;

void ionised_pass(benchmark::State& state, bool explicit_coefficients) {
  mem_hook(nullptr, int64_t{1} << 30, 0);
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const MoBlockSet b = block_fixture::s_blocks(block_fixture::make_system({no / 2, no / 2, nv / 2, nv / 2}, 29));
  const int64_t o = no, v = nv, m2 = v * o * o, L = o + m2;
  const Vec t1 = bench_support::random_array(v * o, 1), t2 = bench_support::random_array(v * v * o * o, 2),
            X = bench_support::random_array(L, 3);
  Vec S(L), C(L), c3(v * m2 * o), c4(v * v * m2 * o * o), Q2(v * m2), P2(m2);
  const double* B9[kG9Count] = {b.foo.data(),   b.fvo.data(),   b.fvv.data(),   b.roooo.data(), b.rvooo.data(),
                                b.rvvoo.data(), b.rvovo.data(), b.rvvvo.data(), nullptr};
  Vec store(s_ip_dressed_size(no, nv));
  const SIpDressed d = s_ip_dress(store.data(), t1.data(), b.foo.data(), b.fvo.data(), b.fvv.data(), b.roooo.data(),
                                  b.rvooo.data(), b.rvvoo.data(), b.rvovo.data(), b.rvvvo.data(), no, nv);
  for (auto _ : state) {
    if (explicit_coefficients) {
      s_ip_explicit_coefficients(C.data(), c3.data(), c4.data(), Q2.data(), P2.data(), X.data(), t1.data(),
                                 t2.data(), no, nv);
      s_ip_explicit_sigma(S.data(), C.data(), c3.data(), c4.data(), B9, no, nv);
    } else {
      s_ip_ccsd_sigma(S.data(), S.data() + no, X.data(), X.data() + no, d, t2.data(), b.rvvoo.data(), no, nv);
    }
    benchmark::DoNotOptimize(S.data());
  }
}

void BM_s_ccsdsdi_explicit_pass(benchmark::State& state) { ionised_pass(state, true); }
void BM_s_ccsdsdi_dressed_pass(benchmark::State& state) { ionised_pass(state, false); }
BENCHMARK(BM_s_ccsdsdi_explicit_pass)->Args({8, 16})->Args({10, 20})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_s_ccsdsdi_dressed_pass)->Args({8, 16})->Args({10, 20})->Unit(benchmark::kMillisecond);

}  // namespace
