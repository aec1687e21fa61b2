// Speed of the excitation-limited CI drivers on random integrals of water
// 6-31G's shape (13 orbitals, 5 alpha and 5 beta electrons): one sigma
// vector through the record-streaming driver (the work of one Davidson
// iteration per new basis vector) at K = 2, 4 and 10 (the full CI), and the
// explicit block Hamiltonian at K = 2.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "correlation/ci/dci_hamiltonian.h"
#include "correlation/ci/dci_solver.h"
#include "correlation/ci/layout.h"
#include "correlation/ci/tests/determinant_oracle.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

constexpr int kNa = 5, kNb = 5, kN = 13;

void setup() {
  static bool ready = false;
  if (ready) return;
  mem_hook(nullptr, int64_t{1} << 28, 0);
  rec_open_store("", -256);
  const ci_oracle::Integrals x = ci_oracle::random_integrals(kN, 1);
  rec_allocate("b.h", 8 * static_cast<int64_t>(x.h.size()));
  rec_write("b.h", 0, x.h.data(), 8 * static_cast<int64_t>(x.h.size()));
  rec_allocate("b.v", 8 * static_cast<int64_t>(x.v.size()));
  rec_write("b.v", 0, x.v.data(), 8 * static_cast<int64_t>(x.v.size()));
  ready = true;
}

void BM_SigmaVector(benchmark::State& state) {
  setup();
  const int K = static_cast<int>(state.range(0));
  int64_t nk = 0, mt = 0;
  dci_setup_string_blocks(nullptr, nullptr, nullptr, nullptr, &nk, &mt, kNa, kNb, kN, K);
  std::vector<double> c(nk);
  ci_oracle::Random g(3);
  for (double& x : c) x = g.next();
  rec_allocate("b.c", 8 * nk);
  rec_write("b.c", 0, c.data(), 8 * nk);
  rec_allocate("b.s", 8 * nk);
  double E = 0;
  for (auto _ : state) dci_sigma_vector("b.s", "b.c", "b.h", "b.v", &E, 0, kNa, kNb, kN, K);
  rec_free("b.s");
  rec_free("b.c");
  state.counters["determinants"] = static_cast<double>(nk);
  state.counters["sigma/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SigmaVector)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SigmaVector)->Arg(10)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BlockHamiltonian(benchmark::State& state) {
  setup();
  const int K = static_cast<int>(state.range(0));
  const ci_oracle::Integrals x = ci_oracle::random_integrals(kN, 1);
  int64_t nk = 0, mt = 0;
  dci_setup_string_blocks(nullptr, nullptr, nullptr, nullptr, &nk, &mt, kNa, kNb, kN, K);
  std::vector<double> H(nk * (nk + 1) / 2);
  double E = 0;
  for (auto _ : state) {
    dci_build_hamiltonian_blocks(H.data(), &E, x.h.data(), x.v.data(), kNa, kNb, kN, K);
    benchmark::DoNotOptimize(H.data());
  }
  state.counters["determinants"] = static_cast<double>(nk);
}
BENCHMARK(BM_BlockHamiltonian)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

