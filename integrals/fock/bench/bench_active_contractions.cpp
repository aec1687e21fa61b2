// Rate of the active-space contractions of the MCSCF step on one node: the
// active Fock matrix (na^2 packed and square n x n items summed with the
// one-particle density) and the active gradient rows (na^2 products of
// n x na by na x na), n = 120 basis functions and na = 4, 8, 12 active
// orbitals, random records in the memory store.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "integrals/fock/active_contractions.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

constexpr int32_t kN = 120;

std::vector<double> random_values(int64_t count, uint64_t seed) {
  std::vector<double> v(count);
  for (double& e : v) {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    e = static_cast<double>(seed % 2000001) * 1e-6 - 1.0;
  }
  return v;
}

void write(const char* name, const std::vector<double>& v) {
  rec_allocate(name, 8 * static_cast<int64_t>(v.size()));
  rec_write(name, 0, v.data(), 8 * static_cast<int64_t>(v.size()));
}

// Records of na active orbitals, declared once per size on a fresh store.
void setup(int32_t na) {
  static bool pool = false;
  if (!pool) {
    mem_hook(nullptr, int64_t{1024} << 20, 0);
    pool = true;
  }
  rec_open_store("", -1200);
  const int64_t np = int64_t{kN} * (kN + 1) / 2, nn = int64_t{kN} * kN, pa = int64_t{na} * (na + 1) / 2;
  write("Rnnoo", random_values(na * na * np, 1));
  write("Rnono", random_values(na * na * nn, 2));
  write("Rnooo", random_values(int64_t{na} * na * na * kN, 3));
  write("Poooo", random_values(na * na * pa, 4));
  write("ci.Dw", random_values(pa, 5));
  write("mc.Fo", std::vector<double>(np, 0.0));
  write("mc.Gno", std::vector<double>(nn, 0.0));
}

void BM_ActiveFock(benchmark::State& state) {
  const int32_t na = static_cast<int32_t>(state.range(0));
  setup(na);
  for (auto _ : state) jk_build_active_fock("mc.Fo", "Rnnoo", "Rnono", "ci.Dw", kN, na);
  // one multiply-add per element of every item
  state.SetItemsProcessed(state.iterations() * int64_t{na} * na * (int64_t{kN} * (kN + 1) / 2 + int64_t{kN} * kN));
}

void BM_ActiveGradientRows(benchmark::State& state) {
  const int32_t na = static_cast<int32_t>(state.range(0));
  setup(na);
  for (auto _ : state) jk_build_active_gradient_rows("mc.Gno", "Rnooo", "Poooo", kN, 2, na);
  state.SetItemsProcessed(state.iterations() * int64_t{na} * na * na * na * kN);
}

BENCHMARK(BM_ActiveFock)->Arg(4)->Arg(8)->Arg(12);
BENCHMARK(BM_ActiveGradientRows)->Arg(4)->Arg(8)->Arg(12);

}  // namespace
}  // namespace kelvane
