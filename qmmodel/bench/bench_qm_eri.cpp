// Speed of the QM model's two-electron lists on CH2-like chains: building
// the pair-pair list (both regions) and the Coulomb and exchange builds over
// it with a dense density.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "qmmodel/basis_layout.h"
#include "qmmodel/bench/bench_support.h"
#include "qmmodel/eri_builds.h"
#include "qmmodel/eri_classes.h"
#include "qmmodel/eri_lists.h"
#include "qmmodel/params/qm_params.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

// Arguments: units, task (0 list build, 1 Coulomb, 2 exchange).
void BM_QmEriBuilds(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0)), task = static_cast<int>(state.range(1));
  QmData* d = qm_bench_parameters("model1.qmdata");
  std::vector<int32_t> z;
  std::vector<double> x;
  qm_bench_chain(units, z, x);
  const int32_t n = static_cast<int32_t>(z.size());
  std::vector<int32_t> offsets(2 * n + 1);
  qm_lay_out_basis(offsets.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, z.data(), d, n);
  int32_t s1, s2;
  qm_size_eri_tensors(&s1, &s2, offsets.data(), n, 4);
  std::vector<double> list(int64_t{s1} + s2);
  qm_build_eri_tensors(list.data(), x.data(), z.data(), d, n, 4, 0);
  const int64_t dim = offsets[2 * n], packed = dim * (dim + 1) / 2;
  std::vector<double> D(packed, 0.01), F(packed, 0.0);
  for (auto _ : state) {
    if (task == 0) qm_build_eri_tensors(list.data(), x.data(), z.data(), d, n, 4, 0);
    if (task == 1) qm_add_coulomb(F.data(), D.data(), list.data(), offsets.data(), n, 4);
    if (task == 2) qm_add_exchange(F.data(), D.data(), list.data(), offsets.data(), n, 4, -0.5);
    benchmark::ClobberMemory();
  }
  state.counters["functions"] = static_cast<double>(dim);
  state.counters["list MB"] = static_cast<double>(list.size()) * 8e-6;
  mem_release(d);
}
BENCHMARK(BM_QmEriBuilds)->ArgsProduct({{10, 20, 50}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace
