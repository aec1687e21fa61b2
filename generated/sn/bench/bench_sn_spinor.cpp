// Speed of the spinor path's hot loops at N = 48 (water cc-pVDZ as spinors,
// No 8, Nv 38): the complex Fock build (one SCF iteration's integral work),
// the antisymmetrised blocks of the virtual-virtual-occupied-occupied and
// all-virtual kinds, and the CISD doubles-from-doubles terms, each by its
// matrix-product form and its loop form, beside the complex multiply rate at
// 512. Counters give complex multiply-adds per second of the leading terms.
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
  // Two passes over the N^4 integrals, one multiply-add per element each.
  const double n2 = double(kN) * kN;
  state.counters["madds"] = benchmark::Counter(2 * n2 * n2, benchmark::Counter::kIsIterationInvariantRate);
}

// Leading count of the transformation: m4 N^4 (the first index) plus
// m3 m4 N^3 (the second).
double transform_madds(int64_t m3, int64_t m4) {
  const double n = kN;
  return double(m4) * n * n * n * n + double(m3) * double(m4) * n * n * n;
}

template <bool kLoops>
void BM_SpinorBlock(benchmark::State& state) {
  const int32_t m1 = static_cast<int32_t>(state.range(0)), m3 = static_cast<int32_t>(state.range(1));
  const std::vector<double>& V = integrals();
  const std::vector<double> C = random_array(2 * kN * kN, 3);
  std::vector<double> W(2 * int64_t{m1} * m1 * m3 * m3);
  kelvane::mem_hook(nullptr, int64_t{256} << 20, 0);
  const double* Co = C.data();
  const double* Cv = C.data() + 2 * kNo * kN;
  const double* C3 = m3 == kNo ? Co : Cv;
  for (auto _ : state) {
    if (kLoops)
      kelvane::oo_transform_four_index_antisym_complex_loops(W.data(), V.data(), Cv, Cv, C3, C3, kN, m1, m1, m3, m3);
    else
      kelvane::oo_transform_four_index_antisym_complex(W.data(), V.data(), Cv, Cv, C3, C3, kN, m1, m1, m3, m3);
    benchmark::DoNotOptimize(W.data());
  }
  state.counters["madds"] = benchmark::Counter(transform_madds(m3, m3), benchmark::Counter::kIsIterationInvariantRate);
}

template <bool kLoops>
void BM_SpinorCisdDoubles(benchmark::State& state) {
  const int64_t nd = int64_t{kNv} * kNv * kNo * kNo;
  const std::vector<double> T = random_array(2 * nd, 4), Foo = random_array(2 * kNo * kNo, 5),
                            Fvv = random_array(2 * kNv * kNv, 6), Woooo = random_array(2 * kNo * kNo * kNo * kNo, 7),
                            Wvovo = random_array(2 * nd, 8), Wvvvv = random_array(2 * int64_t{kNv} * kNv * kNv * kNv, 9);
  std::vector<double> R(2 * nd, 0.0);
  kelvane::mem_hook(nullptr, int64_t{64} << 20, 0);
  for (auto _ : state) {
    if (kLoops)
      kelvane::oo_cisd_doubles_from_doubles_loops(R.data(), T.data(), Foo.data(), Fvv.data(), Woooo.data(),
                                                  Wvovo.data(), Wvvvv.data(), kNo, kNv);
    else
      kelvane::oo_cisd_doubles_from_doubles(R.data(), T.data(), Foo.data(), Fvv.data(), Woooo.data(), Wvovo.data(),
                                            Wvvvv.data(), kNo, kNv);
    benchmark::DoNotOptimize(R.data());
  }
  // Ladders (nv^2 + no^2) and the ring intermediate (no nv) per amplitude.
  const double per = double(kNv) * kNv + double(kNo) * kNo + double(kNo) * kNv;
  state.counters["madds"] = benchmark::Counter(double(nd) * per, benchmark::Counter::kIsIterationInvariantRate);
}

// One CISD iteration's residual: the four term kernels (the driver's
// vector updates and dot products are negligible beside them).
void BM_SpinorCisdIteration(benchmark::State& state) {
  const int64_t nd = int64_t{kNv} * kNv * kNo * kNo, ov = int64_t{kNo} * kNv;
  const std::vector<double> T1 = random_array(2 * ov, 12), T2 = random_array(2 * nd, 4),
                            Fov = random_array(2 * ov, 13), Foo = random_array(2 * kNo * kNo, 5),
                            Fvv = random_array(2 * kNv * kNv, 6), Woooo = random_array(2 * kNo * kNo * kNo * kNo, 7),
                            Wvovo = random_array(2 * nd, 8), Wvvvv = random_array(2 * int64_t{kNv} * kNv * kNv * kNv, 9),
                            Wvooo = random_array(2 * ov * kNo * kNo, 14), Wvvvo = random_array(2 * ov * kNv * kNv, 15);
  std::vector<double> R1(2 * ov, 0.0), R2(2 * nd, 0.0);
  kelvane::mem_hook(nullptr, int64_t{64} << 20, 0);
  for (auto _ : state) {
    kelvane::oo_cisd_singles_from_singles(R1.data(), T1.data(), Foo.data(), Fvv.data(), Wvovo.data(), kNo, kNv);
    kelvane::oo_cisd_singles_from_doubles(R1.data(), T2.data(), Fov.data(), Wvooo.data(), Wvvvo.data(), kNo, kNv);
    kelvane::oo_cisd_doubles_from_singles(R2.data(), T1.data(), Fov.data(), Wvooo.data(), Wvvvo.data(), kNo, kNv);
    kelvane::oo_cisd_doubles_from_doubles(R2.data(), T2.data(), Foo.data(), Fvv.data(), Woooo.data(), Wvovo.data(),
                                          Wvvvv.data(), kNo, kNv);
    benchmark::DoNotOptimize(R2.data());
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
BENCHMARK(BM_SpinorBlock<false>)->Name("BM_SpinorBlockProducts")->Args({kNv, kNo})->Args({kNv, kNv})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpinorBlock<true>)->Name("BM_SpinorBlockLoops")->Args({kNv, kNo})->Args({kNv, kNv})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpinorCisdDoubles<false>)->Name("BM_SpinorCisdDoublesProducts")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpinorCisdDoubles<true>)->Name("BM_SpinorCisdDoublesLoops")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpinorCisdIteration)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplyComplexRate)->Arg(512)->Unit(benchmark::kMillisecond);
