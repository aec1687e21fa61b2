// Timing of the per-atom-pair angular work of the model codes: the bond frame
// with its derivatives, the rotation matrices of degrees 0..3 and a coupling
// block lookup.
#include <benchmark/benchmark.h>

#include <vector>

#include "integrals/angular/axial_coulomb.h"
#include "integrals/angular/coupling.h"
#include "integrals/angular/frames.h"

namespace kelvane {
namespace {

void BM_AxisFrame(benchmark::State& state) {
  const int order = static_cast<int>(state.range(0));
  double v[3] = {0.8, -0.35, 1.2}, out[90];
  for (auto _ : state) {
    ang_axis_frame(out, v, order);
    benchmark::DoNotOptimize(out);
    // Changes the input on each pass so that no result can be reused; v_x only grows, so y, the
    // smallest component, stays the auxiliary axis.
    v[0] += 1e-12;
  }
}
BENCHMARK(BM_AxisFrame)->Arg(0)->Arg(1)->Arg(2);

void BM_RotationMatrices(benchmark::State& state) {
  const int order = static_cast<int>(state.range(0));
  double v[3] = {0.8, -0.35, 1.2}, frame[90];
  // Built once at order 2, outside the timed loop, so the derivative frames are filled for each
  // order measured.
  ang_axis_frame(frame, v, 2);
  std::vector<double> store(840);
  // Ten blocks of (2l+1)^2 doubles per degree, 10 + 90 + 250 + 490 = 840, give these offsets.
  double* out[4] = {store.data(), store.data() + 10, store.data() + 100, store.data() + 350};
  for (auto _ : state) {
    ang_rotation_matrices(out, frame, 3, order);
    benchmark::DoNotOptimize(store.data());
  }
}
BENCHMARK(BM_RotationMatrices)->Arg(0)->Arg(1)->Arg(2);

void BM_CouplingBlock(benchmark::State& state) {
  const int l = static_cast<int>(state.range(0));
  // The timing includes clearing all (2l+1)^3 entries on each pass, 4913 at l = 8.
  std::vector<double> out((2 * l + 1) * (2 * l + 1) * (2 * l + 1));
  for (auto _ : state) {
    ang_coupling_block(out.data(), l, l, l);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_CouplingBlock)->Arg(2)->Arg(4)->Arg(8);

void BM_AxialCoulombTensor(benchmark::State& state) {
  const int L = static_cast<int>(state.range(0));
  // Static, so the runs share one allocation; 68921 is 41 cubed, 41 being the scratch length.
  static std::vector<double> table(68921);
  double scratch[41];
  for (auto _ : state) {
    ang_axial_coulomb_tensor(table.data(), scratch, L);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_AxialCoulombTensor)->Arg(4)->Arg(8)->Arg(12);

}  // namespace
}  // namespace kelvane
