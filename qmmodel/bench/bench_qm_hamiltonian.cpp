// Speed of the QM model one-electron Hamiltonian: the build of H, the
// gradient of D.H and the dH/dR matrices on CH2-like chains, with and
// without the three-centre modulations. Reported per atom pair.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "qmmodel/basis_layout.h"
#include "qmmodel/bench/bench_support.h"
#include "qmmodel/hamiltonian.h"
#include "qmmodel/params/qm_params.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

QmData* parameters(int32_t f_mode, int32_t u_mode) {
  QmData* d = qm_bench_parameters("third_set.qmdata");
  qm_set_head_int(d, qm_head::kFMode, f_mode);
  qm_set_head_int(d, qm_head::kUMode, u_mode);
  return d;
}

// Arguments: units, task (0 H, 1 gradient, 2 dH/dR), modes (0 none, 1 f 2 and u 1).
void BM_QmHamiltonian(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0)), task = static_cast<int>(state.range(1));
  const bool modes = state.range(2) != 0;
  QmData* d = parameters(modes ? 2 : 0, modes ? 1 : 0);
  std::vector<int32_t> z;
  std::vector<double> x;
  qm_bench_chain(units, z, x);
  const int32_t n = static_cast<int32_t>(z.size());
  int32_t n1, n2;
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, &n2, nullptr, nullptr, z.data(), d, n);
  const int64_t dim = n1 + n2, packed = dim * (dim + 1) / 2;
  std::vector<double> H(packed), D(packed, 0.01), g(3 * n);
  std::vector<double> mats(task == 2 ? 3 * n * packed : 0);
  for (auto _ : state) {
    if (task == 0) qm_build_h(H.data(), x.data(), z.data(), d, n, 0);
    if (task == 1) qm_add_h_gradient(g.data(), D.data(), x.data(), z.data(), d, n);
    if (task == 2) qm_build_hamiltonian_derivatives(mats.data(), x.data(), z.data(), d, n);
    benchmark::ClobberMemory();
  }
  const double pairs = 0.5 * n * (n - 1);
  state.counters["pairs"] = pairs;
  state.counters["ns/pair"] =
      benchmark::Counter(pairs * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  mem_release(d);
}
BENCHMARK(BM_QmHamiltonian)
    ->ArgsProduct({{10, 20, 50}, {0, 1}, {0}})
    ->ArgsProduct({{10, 20}, {0, 1, 2}, {1}})
    ->Args({20, 2, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
