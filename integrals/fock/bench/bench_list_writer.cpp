// Rate of the integral-list writer: blocks screened, scaled, labelled and
// appended to a record in the memory store, as the stored-integral members
// hand them over. Shells of 1, 3 and 5 functions, blocks (s L | s J) with s
// the shell of 3 functions (arg 1: blocks of 9 to 81 values) or of 5 (arg 5:
// 25 to 625 values); every fourth block below the threshold. Counter:
// values offered per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "integrals/fock/stored_integrals.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// The pool and the memory store, unless an earlier benchmark left room.
void ensure_store() {
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  if (free_bytes < (int64_t{64} << 20)) mem_hook(nullptr, int64_t{256} << 20, 0);
  if (rec_free_space() < (int64_t{32} << 20)) rec_open_store("/tmp", -64);
}

void BM_ListWriterStore(benchmark::State& state) {
  ensure_store();
  const int32_t bounds[4] = {0, 1, 4, 9};  // shells of 1, 3 and 5 functions
  const int32_t shell = state.range(0) == 5 ? 2 : 1;
  const int32_t s = bounds[shell + 1] - bounds[shell];
  constexpr int32_t kBlocks = 4000;
  std::vector<double> values(s * s * s * s), small(s * s * s * s, 1e-13);
  for (size_t k = 0; k < values.size(); ++k) values[k] = std::sin(0.37 * static_cast<double>(k) + 0.1) * 1e-2;
  int64_t offered = 0;
  for (auto _ : state) {
    IntegralListWriter w;
    jk_list_writer_open(&w, "Vbench", bounds, 3, s * s * s * s, 0, int64_t{kBlocks} * s * s * s * s, 1e-10, 0);
    for (int32_t n = 0; n < kBlocks; ++n) {
      const int32_t L = n % (shell + 1), J = (n / (shell + 1)) % (shell + 1);
      jk_list_writer_store(&w, n % 4 == 3 ? small.data() : values.data(), shell, L, shell, J, 0.25);
      offered += int64_t{s} * s * (bounds[L + 1] - bounds[L]) * (bounds[J + 1] - bounds[J]);
    }
    int64_t integrals[2] = {0, 0}, blocks[2] = {0, 0};
    jk_list_writer_close(&w, integrals, blocks);
    benchmark::DoNotOptimize(integrals);
    rec_free("Vbench");
  }
  state.counters["values/s"] = benchmark::Counter(static_cast<double>(offered), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListWriterStore)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvane
