// Speed of the dot product and the axpy at the lengths of the eigensolver's
// reflectors and of CI vectors: the vector-lane forms against the
// one-element references (range(1) 1), in multiply-adds per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "linalg/vector.h"

namespace {

using namespace kelvane;

std::vector<double> numbers(int64_t n, double scale) {
  std::vector<double> x(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) x[i] = scale * static_cast<double>((i * 7919) % 1009) / 1009.0 - 0.5;
  return x;
}

void BM_Dot(benchmark::State& state) {
  const int64_t n = state.range(0);
  const bool reference = state.range(1) != 0;
  const std::vector<double> x = numbers(n, 1.0), y = numbers(n, 2.0);
  double s = 0.0;
  for (auto _ : state) {
    s += reference ? vec_dot_reference(x.data(), y.data(), n) : vec_dot(x.data(), y.data(), n);
    benchmark::DoNotOptimize(s);
  }
  state.counters["madds"] = benchmark::Counter(static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_Axpy(benchmark::State& state) {
  const int64_t n = state.range(0);
  const bool reference = state.range(1) != 0;
  const std::vector<double> x = numbers(n, 1.0);
  std::vector<double> y = numbers(n, 2.0);
  for (auto _ : state) {
    if (reference) {
      vec_axpy_reference(y.data(), x.data(), 1e-9, n);
    } else {
      vec_axpy(y.data(), x.data(), 1e-9, n);
    }
    benchmark::DoNotOptimize(y.data());
  }
  state.counters["madds"] = benchmark::Counter(static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_Dot)->ArgsProduct({{21, 400, 3136}, {0, 1}});
BENCHMARK(BM_Axpy)->ArgsProduct({{21, 400, 3136}, {0, 1}});
