// The whole OCID run on the water trimer in cc-pVDZ (72 functions, 3 frozen
// core and 12 correlated occupied orbitals, 12 kept virtuals, the other 45
// discarded), one process: every macro cycle with its transformations, CI
// solution, densities, Lagrangian and Newton step, from the SCF orbitals.
#include <benchmark/benchmark.h>

#include <vector>

#include "correlation/bench/water_trimer.h"
#include "correlation/ocid.h"
#include "integrals/fock/tests/fock_test_support.h"
#include "runtime/runtime.h"
#include "scf/tests/gradient_test_support.h"

namespace {

using namespace kelvane;

void BM_OcidDriverTrimer(benchmark::State& state) {
  basis_test::store_megabytes() = 256;
  gradient_test::System s;
  s.load(bench::water_trimer(), 1, "cc-pvdz.bas");
  const double scf = s.scf(15, 15, 1);
  const int32_t nc = 3, no = 12, nv = 12, N = s.n;
  const int64_t NN = int64_t{N} * N;
  const std::vector<double> C = gradient_test::get("Ca", NN), e = gradient_test::get("ea", N);
  double energy = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rec_write("Ca", 0, C.data(), 8 * NN);
    rec_write("ea", 0, e.data(), 8 * int64_t{N});
    energy = scf;
    state.ResumeTiming();
    testing_support::printed([&] { corr_ocid("VNNNN", "Fa", "Ca", "ea", &energy, nc, no, nc + no + nv, N, 50, 1e-6); });
    benchmark::DoNotOptimize(energy);
  }
  state.counters["E"] = energy;
}
BENCHMARK(BM_OcidDriverTrimer)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
