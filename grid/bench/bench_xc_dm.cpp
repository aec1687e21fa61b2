// Throughput of the density-matrix exchange-correlation drivers on eight
// water molecules (24 atoms, cc-pVDZ, 192 functions) with the grid the
// adaptive construction builds at the default settings (NEW partition,
// accuracy 1e-8, 40 / 30 radial shells): the blocked energy and matrix
// driver for Slater exchange ("S") and PBE, the same point loop done point
// by point with the point kernels (the unblocked form, for comparison), and
// the PBE nuclear gradient, and the adaptive construction of the grid.
// Reports grid points per second as "points/s".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "grid/bench/bench_molecules.h"
#include "xc/functional.h"
#include "grid/grid_basis_values.h"
#include "grid/grid_record.h"
#include "grid/xc_dm.h"
#include "grid/xc_dm_points.h"
#include "grid/xc_dm_walk.h"
#include "xc/xc_evaluate.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {


struct Setup {
  Basis* basis = nullptr;
  Grid* grid = nullptr;
  std::vector<double> D, weights;
  int64_t M = 0;
  Setup() {
    const int32_t natoms = 24;
    double xyz[24][3];
    for (int32_t w = 0; w < 8; ++w) {
      const double o[3] = {5.4 * (w % 2), 5.2 * ((w / 2) % 2), 5.6 * (w / 4)};
      const double at[3][3] = {{0.0, 0.0, 0.0}, {1.43, 1.11, 0.1 * w}, {-1.43, 1.11, -0.05 * w}};
      for (int32_t a = 0; a < 3; ++a)
        for (int c = 0; c < 3; ++c) xyz[3 * w + a][c] = o[c] + at[a][c];
    }
    basis = bench_water_basis(xyz, 8, int64_t{1} << 30);
    const int64_t n = basis->nfunc;
    M = n * (n + 1) / 2;
    D = bench_density(n, 40);
    std::vector<int32_t> shells(natoms);
    for (int32_t a = 0; a < natoms; ++a) shells[a] = a % 3 == 0 ? 40 : 30;
    grid = bench_grid(shells, 1e-8, 1e-6, 1e-10, 1e-8);
    weights = bench_adaptive_weights(basis, grid, D.data());
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

// The driver; with `keep`, its block basis values kept from the previous
// pass (the SCF iterations after the first).
void energy_matrix(benchmark::State& state, const char* name, bool keep = false) {
  Setup& s = setup();
  const FunctionalDescriptor f = bench_descriptor(name);
  std::vector<double> V(s.M);
  double ex, ec;
  auto pass = [&] {
    grid_xc_energy_matrix(&ex, &ec, V.data(), V.data(), s.D.data(), nullptr, s.basis, s.grid, s.weights.data(), &f,
                          1, 1);
  };
  if (keep) {
    grid_xc_keep_block_values(int64_t{1} << 29);
    pass();
  }
  for (auto _ : state) {
    pass();
    benchmark::DoNotOptimize(ex);
  }
  state.counters["points/s"] =
      benchmark::Counter(static_cast<double>(s.grid->npoints[0]), benchmark::Counter::kIsIterationInvariantRate);
  if (keep) state.counters["kept MB"] = static_cast<double>(grid_xc_kept_block_value_bytes()) / (1 << 20);
  grid_xc_forget_block_values();
}

// The same point loop point by point: basis values, density and matrix
// kernels of one point at a time, over the shell's atom list.
double point_by_point_pass(Setup& s, const FunctionalDescriptor& f, double* V) {
  const int32_t t = f.functional_type, h = t == 0 ? 1 : 4;
  const int32_t N = s.basis->natom, nbf = s.basis->nfunc;
  std::vector<double> values(int64_t{nbf} * h), sphere(kGridSphereBufferBytes / 8);
  std::vector<int32_t> list(N + 1), offsets(N + 1), index(nbf);
  bas_compute_extents(s.basis, s.grid->cutoff[0]);
  double energy = 0;
  grid_walk_shells(s.grid, s.basis->xyz, s.basis->atom_extent, N, 1, sphere.data(), list.data(),
                   [&](const GridShell& sh) {
                     for (int32_t i = 0; i < sh.count; ++i) {
                       const double* p = sh.points + 3 * i;
                       const int32_t K = t == 0 ? grid_basis_values(s.basis, p, list.data(), values.data(),
                                                                    index.data(), offsets.data())
                                                : grid_basis_values_d1(s.basis, p, list.data(), values.data(),
                                                                       index.data(), offsets.data());
                       double r[8] = {}, ex, ec, fa[4], fb[4];
                       if (t == 0)
                         grid_point_density(r, s.D.data(), values.data(), index.data(), h, K);
                       else
                         grid_point_density_gradient(r, s.D.data(), values.data(), index.data(), h, K);
                       xc_evaluate(&ex, &ec, fa, fb, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   reinterpret_cast<XcPointDensity*>(r), reinterpret_cast<XcPointDensity*>(r), &f, 1);
                       const double w = s.weights[sh.offset + i];
                       energy += w * (ex + ec);
                       if (t == 0)
                         grid_point_matrix(V, fa, values.data(), index.data(), w, h, K);
                       else
                         grid_point_matrix_gradient(V, fa, values.data(), index.data(), w, h, K);
                     }
                   });
  return energy;
}

void point_by_point(benchmark::State& state, const char* name) {
  Setup& s = setup();
  const FunctionalDescriptor f = bench_descriptor(name);
  std::vector<double> V(s.M);
  for (auto _ : state) benchmark::DoNotOptimize(point_by_point_pass(s, f, V.data()));
  state.counters["points/s"] =
      benchmark::Counter(static_cast<double>(s.grid->npoints[0]), benchmark::Counter::kIsIterationInvariantRate);
}

// The basis values of the same points alone (order 1, blocks of one
// sphere), the floor under every driver of the point loop; also the mean
// number of significant functions per point.
void BM_XcBasisValuesOnly(benchmark::State& state) {
  Setup& s = setup();
  const int32_t N = s.basis->natom, nbf = s.basis->nfunc;
  std::vector<double> values(int64_t{nbf} * 4 * 128), sphere(kGridSphereBufferBytes / 8);
  std::vector<int32_t> list(N + 1), offsets(128 * (N + 1)), index(nbf * 128), point_offsets(129);
  double functions = 0;
  for (auto _ : state) {
    bas_compute_extents(s.basis, s.grid->cutoff[0]);
    functions = 0;
    grid_walk_shells(s.grid, s.basis->xyz, s.basis->atom_extent, N, 1, sphere.data(), list.data(),
                     [&](const GridShell& sh) {
                       for (int32_t i = 0; i < sh.count; i += 128) {
                         const int32_t np = sh.count - i < 128 ? sh.count - i : 128;
                         functions += grid_basis_values_block(1, s.basis, sh.points + 3 * i, np, list.data(),
                                                              values.data(), index.data(), offsets.data(),
                                                              point_offsets.data());
                       }
                     });
  }
  state.counters["points/s"] =
      benchmark::Counter(static_cast<double>(s.grid->npoints[0]), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["functions/point"] = functions / s.grid->npoints[0];
}

// Blocked against point by point in the same iterations, each pass timed in
// the thread's CPU time: "ratio" is the point-by-point time over the blocked
// time, summed over the iterations; "median ratio" the median of the
// iterations' own ratios (steadier on a loaded machine).
void ratio(benchmark::State& state, const char* name) {
  Setup& s = setup();
  const FunctionalDescriptor f = bench_descriptor(name);
  std::vector<double> V(s.M), ratios;
  double blocked = 0, pointwise = 0;
  for (auto _ : state) {
    double t0 = bench_thread_seconds(), ex, ec;
    grid_xc_energy_matrix(&ex, &ec, V.data(), V.data(), s.D.data(), nullptr, s.basis, s.grid, s.weights.data(), &f,
                          1, 1);
    const double tb = bench_thread_seconds() - t0;
    t0 = bench_thread_seconds();
    point_by_point_pass(s, f, V.data());
    const double tp = bench_thread_seconds() - t0;
    blocked += tb;
    pointwise += tp;
    ratios.push_back(tp / tb);
    benchmark::DoNotOptimize(ex);
  }
  std::sort(ratios.begin(), ratios.end());
  const size_t n = ratios.size();
  state.counters["ratio"] = pointwise / blocked;
  state.counters["median ratio"] = n % 2 ? ratios[n / 2] : 0.5 * (ratios[n / 2 - 1] + ratios[n / 2]);
  state.counters["blocked points/s"] = s.grid->npoints[0] * state.iterations() / blocked;
}
void BM_BlockedOverPointwise_S(benchmark::State& state) { ratio(state, "S"); }
void BM_BlockedOverPointwise_PBE(benchmark::State& state) { ratio(state, "PBE"); }

void BM_XcEnergyMatrix_S(benchmark::State& state) { energy_matrix(state, "S"); }
void BM_XcEnergyMatrix_PBE(benchmark::State& state) { energy_matrix(state, "PBE"); }
void BM_XcEnergyMatrixKept_S(benchmark::State& state) { energy_matrix(state, "S", true); }
void BM_XcEnergyMatrixKept_PBE(benchmark::State& state) { energy_matrix(state, "PBE", true); }
void BM_XcEnergyMatrix_B3LYP(benchmark::State& state) { energy_matrix(state, "B3LYP"); }
void BM_XcEnergyMatrixKept_B3LYP(benchmark::State& state) { energy_matrix(state, "B3LYP", true); }
void BM_XcPointByPoint_S(benchmark::State& state) { point_by_point(state, "S"); }
void BM_XcPointByPoint_PBE(benchmark::State& state) { point_by_point(state, "PBE"); }

void BM_XcGradient_PBE(benchmark::State& state) {
  Setup& s = setup();
  const FunctionalDescriptor f = bench_descriptor("PBE");
  std::vector<double> g(3 * s.basis->natom);
  for (auto _ : state) {
    grid_xc_gradient(g.data(), s.D.data(), nullptr, s.basis, s.grid, &f, 1);
    benchmark::DoNotOptimize(g.data());
  }
  state.counters["points/s"] =
      benchmark::Counter(static_cast<double>(s.grid->npoints[0]), benchmark::Counter::kIsIterationInvariantRate);
}

// The adaptive construction of the setup's grid (Slater exchange of D, the
// default accuracies) with the shells' values from blocks of sphere points
// (/0) and point by point with the point kernels (/1).
void BM_AdaptiveGrid(benchmark::State& state) {
  Setup& s = setup();
  const int32_t was = grid_construct_adaptive_pointwise(static_cast<int32_t>(state.range(0)));
  Grid* g = grid_allocate(s.grid->natoms, s.grid->nshells);
  std::FILE* saved = stdout;
  stdout = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    std::memcpy(g->accuracy, s.grid->accuracy, sizeof g->accuracy);
    std::memcpy(g->cutoff, s.grid->cutoff, sizeof g->cutoff);
    g->partition = s.grid->partition;
    g->use43 = 1;
    for (int32_t a = 0; a < g->natoms; ++a) {
      g->shell_count[a] = s.grid->shell_count[a];
      g->radial_scale[a] = s.grid->radial_scale[a];
    }
    grid_set_atom_codes(g);
    FunctionalDescriptor f = bench_descriptor("S");
    grid_construct_adaptive(s.basis, g, s.D.data(), nullptr, &f, 1, 1);
    benchmark::DoNotOptimize(g->npoints[0]);
  }
  std::fclose(stdout);
  stdout = saved;
  grid_construct_adaptive_pointwise(was);
  state.counters["points"] = static_cast<double>(g->npoints[0]);
}

BENCHMARK(BM_AdaptiveGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_XcBasisValuesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockedOverPointwise_S)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_BlockedOverPointwise_PBE)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_XcEnergyMatrix_S)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XcEnergyMatrix_PBE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XcEnergyMatrix_B3LYP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XcEnergyMatrixKept_S)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XcEnergyMatrixKept_PBE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XcEnergyMatrixKept_B3LYP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XcPointByPoint_S)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XcPointByPoint_PBE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XcGradient_PBE)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane
