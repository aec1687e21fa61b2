// The spin-blocked doubles records of unrestricted CCD_OLD at the size of a
// water trimer cation in cc-pVDZ (72 functions, 3 frozen core, 12 alpha and
// 11 beta correlated occupied orbitals; the closed-shell SCF orbitals serve
// both spins): the integral blocks from the (nn|no) records, and one pass
// of the residual on the records (the particle-particle ladder through the
// stored list, the other linear terms, and the quadratic terms with Arg 1).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "correlation/bench/water_trimer.h"
#include "correlation/doubles_records_open.h"
#include "integrals/fock/tests/fock_test_support.h"
#include "runtime/runtime.h"
#include "scf/tests/gradient_test_support.h"

namespace {

using namespace kelvane;

using bench::water_trimer;

struct Open {
  int32_t n = 0, nc = 3;
  OpenDoublesCounts c;
};

// SCF orbitals, the list "VNNNN", the integral blocks, the first-order
// amplitudes and a residual record stay for all benchmarks.
const Open& open_system() {
  static Open O;
  static bool done = false;
  if (done) return O;
  done = true;
  basis_test::store_megabytes() = 512;
  static gradient_test::System s;
  s.load(water_trimer(), 1, "cc-pvdz.bas");
  s.scf(15, 15, 1);
  O.n = s.n;
  O.c = {12, 11, O.n - O.nc - 12, O.n - O.nc - 11};
  testing_support::printed([&] {
    corr_ccd_unrestricted_setup("VNNNN", "Ca", "Cb", O.n, O.nc, O.c);
    corr_doubles_apply_denominator_unrestricted(kCcdOpenT, kCcdOpenR, "ea", "eb", O.nc, O.c, -1, 0.0, -1.0);
    corr_doubles_record_axpby_unrestricted(kCcdOpenG, kCcdOpenR, 0.0, 1.0, O.c);
  });
  return O;
}

void BM_DoublesOpenIntegralBlocks(benchmark::State& state) {
  const Open& O = open_system();
  const char* blocks[10] = {"Xoooopp", "Xooooqq", "Xoooopq", "Xvovopp", "Xvovoqq",
                            "Xvovopq", "Xvvoopp", "Xvvooqq", "Xvvoopq", "Xvvooqp"};
  const char* order[10] = {"Xoooopp", "Xooooqq", "Xoooopq", "Xvovopp", "Xvovoqq",
                           "Xvovopq", "Xvvoopp", "Xvvooqp", "Xvvooqq", "Xvvoopq"};
  for (auto _ : state) {
    corr_doubles_integral_blocks_unrestricted(blocks, "Rnnnop", "Rnnnoq", "Ca", "Cb", O.n, O.nc, O.c);
    for (int k = 9; k >= 0; --k) rec_free(order[k]);
  }
}
BENCHMARK(BM_DoublesOpenIntegralBlocks)->Unit(benchmark::kMillisecond);

// One residual pass: 1 coupled cluster, 0 CI doubles.
void BM_DoublesOpenResidual(benchmark::State& state) {
  const Open& O = open_system();
  const int32_t coupled = static_cast<int32_t>(state.range(0));
  for (auto _ : state)
    testing_support::printed([&] {
      corr_ccd_unrestricted_residual("VNNNN", "Ca", "Cb", "ea", "eb", O.n, O.nc, O.c, coupled, nullptr);
    });
}
BENCHMARK(BM_DoublesOpenResidual)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The record arithmetic of one iteration: the dots, the shift and the step.
void BM_DoublesOpenArithmetic(benchmark::State& state) {
  const Open& O = open_system();
  double aa = 0, bb = 0, ab = 0;
  for (auto _ : state) {
    corr_doubles_record_dots_unrestricted(kCcdOpenG, kCcdOpenT, &aa, &bb, &ab, O.c);
    corr_doubles_record_axpby_unrestricted(kCcdOpenG, kCcdOpenT, 1.0, -1e-3, O.c);
    corr_doubles_apply_denominator_unrestricted(kCcdOpenG, kCcdOpenT, "ea", "eb", O.nc, O.c, -1, 1.0, -1e-3);
    benchmark::DoNotOptimize(aa);
  }
}
BENCHMARK(BM_DoublesOpenArithmetic)->Unit(benchmark::kMillisecond);

}  // namespace
