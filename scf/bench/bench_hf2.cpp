// Rate of the HF2 kernels on one node with synthetic matrices: the
// second-order terms of the outer orbitals (blocks, two Sylvester solves,
// the derivatives) and the Fock part of the valence-rotation Hessian, for
// n = 60 and 120 basis functions (a tenth core, a third minimal valence).
// The solver prints its iteration lines; the rates go to --benchmark_out.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "runtime/runtime.h"
#include "scf/hf2.h"
#include "scf/bench/bench_records.h"
#include "scf/scf_records.h"

namespace kelvane {
namespace {

std::vector<double> random_values(int64_t count, uint64_t seed) {
  return bench_random_values(count, seed, 1e-7, 0.1);
}

void write(const char* name, const std::vector<double>& v) { bench_write_record(name, v); }

struct Sizes {
  int32_t n, nc, no, nd, ns, nu;
};

// Fock matrices with well separated diagonals, orbitals near the identity.
Sizes setup(int32_t n) {
  static bool pool = false;
  if (!pool) {
    mem_hook(nullptr, int64_t{512} << 20, 0);
    pool = true;
  }
  rec_open_store("", -600);
  const Sizes s{n, n / 10, n / 3, n / 3 - n / 10 - 4, 2, 2};
  std::vector<double> fa = random_values(scf_packed_size(n), 7), fb = random_values(scf_packed_size(n), 8);
  for (int64_t i = 0; i < n; ++i) {
    fa[i * (i + 1) / 2 + i] = -2.0 + 0.05 * i;
    fb[i * (i + 1) / 2 + i] = -1.9 + 0.05 * i;
  }
  write("Fa", fa);
  write("Fb", fb);
  std::vector<double> c = random_values(int64_t{n} * n, 9);
  for (int64_t i = 0; i < n; ++i) c[i * n + i] += 1.0;
  write("C", c);
  for (const char* name : {"D1a", "D1b"}) write(name, std::vector<double>(scf_packed_size(n), 0.0));
  write("Y", std::vector<double>(int64_t{n} * n, 0.0));
  const int64_t nrot = int64_t{s.nd} * s.ns + int64_t{s.nd} * s.nu + int64_t{s.ns} * s.nu;
  write("X", random_values(nrot, 10));
  write("Z", std::vector<double>(nrot, 0.0));
  return s;
}

void BM_Hf2SecondOrderTerms(benchmark::State& state) {
  const Sizes s = setup(static_cast<int32_t>(state.range(0)));
  double e2a = 0, e2b = 0;
  for (auto _ : state)
    scf_hf2_second_order_terms("Fa", "Fb", "C", "D1a", "D1b", "Y", &e2a, &e2b, s.n, s.nc, s.no, s.nd, s.ns);
  benchmark::DoNotOptimize(e2a + e2b);
}

void BM_Hf2RotationHessianFock(benchmark::State& state) {
  const Sizes s = setup(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) scf_rohf_hessian_fock("Z", "X", "Fa", "Fb", "C", s.n, s.nc, s.nd, s.ns, s.nu);
}

BENCHMARK(BM_Hf2SecondOrderTerms)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hf2RotationHessianFock)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane
