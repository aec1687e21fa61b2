// Rate of one DIIS step of the four-index Kohn-Sham SCF (scf/diis_steps.h) on
// one node: the commutator error of a Fock matrix, its inner products with
// a full history of eight, the weights and the diagonalisation of the
// extrapolated Fock matrix in the current orbitals, for n = 120 and 240
// basis functions (a fifth of them occupied), as in benzene and caffeine.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "runtime/runtime.h"
#include "scf/diis_steps.h"
#include "scf/bench/bench_records.h"
#include "scf/scf_records.h"

namespace kelvane {
namespace {

std::vector<double> random_values(int64_t count, uint64_t seed) {
  return bench_random_values(count, seed, 1e-8, 0.01);
}

void write(const char* name, const std::vector<double>& v) { bench_write_record(name, v); }

void BM_DiisStep(benchmark::State& state) {
  static bool pool = false;
  if (!pool) {
    mem_hook(nullptr, int64_t{512} << 20, 0);
    pool = true;
  }
  rec_open_store("", -600);
  const int32_t n = static_cast<int32_t>(state.range(0)), na = n / 5;
  const int64_t np = scf_packed_size(n);
  // unit overlap, a Fock matrix with spread diagonal, the unit orbitals
  std::vector<double> S(np, 0.0), F = random_values(np, 7), C(int64_t{n} * n, 0.0);
  for (int64_t i = 0; i < n; ++i) {
    S[i * (i + 1) / 2 + i] = 1.0;
    F[i * (i + 1) / 2 + i] = -2.0 + 0.05 * i;
    C[i * n + i] = 1.0;
  }
  write("S", S);
  write("Fa", F);
  write("Ca", C);
  write("ea", std::vector<double>(n, 0.0));
  ScfDiisSteps d;
  scf_diis_steps_begin(&d, "Ca", "Ca", n, na, na, 1);
  double mixing = 0;
  // a full history first
  for (int k = 0; k < ScfDiisSteps::kSlots; ++k)
    scf_diis_steps_take(&d, "S", "Fa", "Fa", "Ca", "Ca", "ea", "ea", &mixing);
  for (auto _ : state) scf_diis_steps_take(&d, "S", "Fa", "Fa", "Ca", "Ca", "ea", "ea", &mixing);
  benchmark::DoNotOptimize(mixing);
  scf_diis_steps_end(d);
}

BENCHMARK(BM_DiisStep)->Arg(120)->Arg(240)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane
