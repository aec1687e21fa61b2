// Rate of the real-to-spinor transform of one real block through the coupling
// tables and the sparse complex products (both spins), and back, for
// (d|d) and (f|f) blocks: blocks per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "integrals/primitives/spinor_coupling.h"

namespace kelvane {
namespace {

void BM_SpinorRoundTrip(benchmark::State& state) {
  const int l = static_cast<int>(state.range(0)), k = 2 * l + 1;
  const double one[2] = {1.0, 0.0};
  std::vector<double> R(static_cast<size_t>(k) * k), T(4 * k * k), X(8 * k * k), Y(4 * k * k), back(R.size());
  for (size_t i = 0; i < R.size(); ++i) R[i] = std::sin(0.37 * static_cast<double>(i));
  const double *ca, *cb;
  prim_spinor_coupling_tables(&ca, &cb, l);
  for (auto _ : state) {
    for (int sigma = 0; sigma < 2; ++sigma) {
      const double* C = sigma == 0 ? ca : cb;
      prim_cmat_mul_complex_real(R.data(), C, T.data(), k, k, 2 * k, one, 0.0);
      prim_cmat_mul_conj_complex(C, T.data(), X.data(), 2 * k, k, 2 * k, one, sigma == 0 ? 0.0 : 1.0);
    }
    for (int sigma = 0; sigma < 2; ++sigma) {
      const double* C = sigma == 0 ? ca : cb;
      prim_cmat_mul_complex_complex(C, X.data(), Y.data(), k, 2 * k, 2 * k, one, 0.0);
      prim_cmat_mul_real_result(Y.data(), C, back.data(), k, 2 * k, k, one, sigma == 0 ? 0.0 : 1.0);
    }
    benchmark::DoNotOptimize(back.data());
  }
  state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpinorRoundTrip)->Arg(2)->Arg(3);

}  // namespace
}  // namespace kelvane
