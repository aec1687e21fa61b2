// Speed of the local-MP2 natural-orbital analysis at water cc-pVTZ (No 5,
// Nv 53) and a larger molecule (No 20, Nv 100), its output sent to
// /dev/null; the matrix-multiply rate of the same run is registered in
// bench_density_pieces.cpp.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "generated/cc_kernels/bench/bench_support.h"
#include "generated/variant_kernels/lmp2_analysis.h"

namespace {

using kelvane::bench_support::random_array;

// Symmetric matrix with a spread diagonal.
std::vector<double> symmetric(int32_t n, double shift, uint64_t seed) {
  std::vector<double> A = random_array(int64_t{n} * n, seed);
  // The chained assignment runs right to left: the element below the diagonal is scaled by 0.1,
  // then copied to its mirror, so both halves stay equal.
  for (int32_t r = 0; r < n; ++r)
    for (int32_t s = 0; s < r; ++s) A[int64_t{s} * n + r] = A[int64_t{r} * n + s] *= 0.1;
  // Overwrites the random diagonal; n = 5 with shift -1.0 gives -1.0, -0.9, up to -0.6.
  for (int32_t r = 0; r < n; ++r) A[int64_t{r} * n + r] = shift + 0.1 * r;
  return A;
}

struct Quiet {
  // Initialised before the constructor body runs, so it holds the stream that was current before
  // the swap.
  FILE* saved = stdout;
  Quiet() { stdout = std::fopen("/dev/null", "w"); }
  ~Quiet() {
    // Close first: once stdout is restored, no pointer to the /dev/null stream remains.
    std::fclose(stdout);
    stdout = saved;
  }
};

void BM_PairNaturalOrbitals(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const std::vector<double> Foo = symmetric(no, -1.0, 1), Fvv = symmetric(nv, 0.5, 2);
  std::vector<double> V = random_array(int64_t{nv} * nv * no * no, 3);
  for (int32_t i = 0; i < no; ++i) {
    // Start of the Nv by Nv block for the equal pair (i, i), which is block i + No*i; with No = 5,
    // i = 2 gives block 12. Only these diagonal blocks are made symmetric.
    double* B = V.data() + int64_t{nv} * nv * (no + 1) * i;
    for (int32_t a = 0; a < nv; ++a)
      for (int32_t b = 0; b < a; ++b) B[int64_t{b} * nv + a] = B[int64_t{a} * nv + b];
  }
  std::vector<double> C(static_cast<size_t>(no) * nv * nv), w(static_cast<size_t>(no) * nv);
  std::vector<int32_t> kept(static_cast<size_t>(no));
  kelvane::mem_hook(nullptr, int64_t{64} << 20, 0);
  // Lives until the function returns, so output is discarded for the whole timed loop and stdout
  // is restored afterwards.
  Quiet quiet;
  for (auto _ : state) {
    kelvane::gk_r_lmp2_pno_analysis(Foo.data(), Fvv.data(), V.data(), C.data(), w.data(), kept.data(), no,
                                    nv, 1e-5);
    benchmark::DoNotOptimize(C.data());
  }
}

// T stays fully random, without the symmetrising done for V above. At No 5, Nv 53 the counter adds
// 25 * 148877 = 3721925 per iteration.
void BM_VirtualOccupations(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const std::vector<double> T = random_array(int64_t{nv} * nv * no * no, 4);
  kelvane::mem_hook(nullptr, int64_t{64} << 20, 0);
  Quiet quiet;
  for (auto _ : state) kelvane::gk_r_lmp2_osv_occupations(T.data(), no, nv);
  // The density products: two multiply-adds per term, No^2 Nv^3 terms.
  state.counters["madds"] = benchmark::Counter(double(no) * no * nv * nv * nv,
                                               benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

// Args are {No, Nv}; the larger case makes V 4,000,000 doubles, about 32 MB.
BENCHMARK(BM_PairNaturalOrbitals)->Args({5, 53})->Args({20, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VirtualOccupations)->Args({5, 53})->Args({20, 100})->Unit(benchmark::kMillisecond);
