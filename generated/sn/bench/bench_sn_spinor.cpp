// Speed of the spinor path's hot loops at N = 48 (water cc-pVDZ as spinors,
// No 8, Nv 38): the complex Fock build (one SCF iteration's integral work),
// one antisymmetrised block of the virtual-virtual-occupied-occupied kind,
// and one CISD doubles residual, beside the complex multiply rate at 512.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/cc_kernels/bench/bench_support.h"
#include "generated/sn/sn_spinor.h"
#include "linalg/matrix.h"

namespace {

using kelvane::bench_support::random_array;

constexpr int32_t kN = 48, kNo = 8, kNv = 38;

const std::vector<double>& integrals() {
  static const std::vector<double> V = random_array(2 * int64_t{kN} * kN * kN * kN, 1);
  return V;
}

void BM_SpinorFockBuild(benchmark::State& state) {
  const std::vector<double>& V = integrals();
  const std::vector<double> D = random_array(2 * kN * kN, 2);
  std::vector<double> F(2 * kN * kN, 0.0);
  for (auto _ : state) {
    kelvane::oo_build_coulomb_complex(F.data(), D.data(), V.data(), kN);
    kelvane::oo_build_exchange_complex(F.data(), D.data(), V.data(), kN);
    benchmark::DoNotOptimize(F.data());
  }
}

void BM_SpinorBlockVvoo(benchmark::State& state) {
  const std::vector<double>& V = integrals();
  const std::vector<double> C = random_array(2 * kN * kN, 3);
  std::vector<double> W(2 * int64_t{kNv} * kNv * kNo * kNo);
  kelvane::mem_hook(nullptr, int64_t{64} << 20, 0);
  const double* Co = C.data();
  const double* Cv = C.data() + 2 * kNo * kN;
  for (auto _ : state) {
    kelvane::oo_transform_four_index_antisym_complex(W.data(), V.data(), Cv, Cv, Co, Co, kN, kNv, kNv, kNo, kNo);
    benchmark::DoNotOptimize(W.data());
  }
}

void BM_SpinorCisdDoubles(benchmark::State& state) {
  const int64_t nd = int64_t{kNv} * kNv * kNo * kNo;
  const std::vector<double> T = random_array(2 * nd, 4), Foo = random_array(2 * kNo * kNo, 5),
                            Fvv = random_array(2 * kNv * kNv, 6), Woooo = random_array(2 * kNo * kNo * kNo * kNo, 7),
                            Wvovo = random_array(2 * nd, 8), Wvvvv = random_array(2 * int64_t{kNv} * kNv * kNv * kNv, 9);
  std::vector<double> R(2 * nd, 0.0);
  for (auto _ : state) {
    kelvane::oo_cisd_doubles_from_doubles(R.data(), T.data(), Foo.data(), Fvv.data(), Woooo.data(), Wvovo.data(),
                                          Wvvvv.data(), kNo, kNv);
    benchmark::DoNotOptimize(R.data());
  }
}

// n x n complex times n x n, complex multiply-adds per second.
void BM_MultiplyComplexRate(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const std::vector<double> A = random_array(2 * int64_t{n} * n, 10), B = random_array(2 * int64_t{n} * n, 11);
  std::vector<double> C(2 * static_cast<size_t>(n) * n);
  const double one[2] = {1.0, 0.0}, zero[2] = {0.0, 0.0};
  kelvane::mem_hook(nullptr, int64_t{64} << 20, 0);
  for (auto _ : state) {
    kelvane::la_multiply_complex(A.data(), B.data(), C.data(), n, n, n, -1, -1, -1, one, zero);
    benchmark::DoNotOptimize(C.data());
  }
  state.counters["madds"] = benchmark::Counter(double(n) * n * n, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_SpinorFockBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpinorBlockVvoo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpinorCisdDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplyComplexRate)->Arg(512)->Unit(benchmark::kMillisecond);
