// The exchange-correlation integration of naphthalene in cc-pVDZ (180
// functions) on the grid the adaptive construction builds at the default
// settings (NEW partition, accuracy 1e-8, 64 / 56 radial shells, Slater
// exchange of a made-up density): the whole energy and matrix driver for
// B3LYP and for Slater exchange ("points/s"), the adaptive construction at
// two accuracies, and the driver's steps on its
// own blocks of points (ordered in space, 32 to 64 points each): the panel
// basis values of each form beside the values of the per-point layout, and,
// on one block of typical size, the panel densities, the potential rows,
// the transposes, the gather of D and the scatter into V.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "grid/bench/bench_molecules.h"
#include "grid/grid_basis_values.h"
#include "grid/grid_dense_dots.h"
#include "grid/grid_panels.h"
#include "grid/grid_record.h"
#include "grid/xc_dm.h"
#include "grid/xc_dm_points.h"
#include "grid/xc_dm_walk.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"
#include "xc/functional.h"

namespace kelvane {
namespace {


struct Setup {
  Basis* basis = nullptr;
  Grid* grid = nullptr;
  std::vector<double> D, weights, dense;
  int64_t M = 0;
  // The driver's blocks: points (3 per point), their first point and atom
  // lists (ended by -1, natoms + 1 entries each).
  std::vector<double> points;
  std::vector<int32_t> starts, lists;
  Setup() {
    int32_t numbers[18];
    double xyz[54];
    bench_naphthalene(numbers, xyz);
    basis = bench_molecule_basis(numbers, xyz, 18, int64_t{1} << 30);
    const int64_t n = basis->nfunc;
    M = n * (n + 1) / 2;
    D = bench_density(n, 34);
    dense.assign(n * n, 0.0);
    grid_unpack_symmetric(dense.data(), D.data(), static_cast<int32_t>(n));
    std::vector<int32_t> shells(18);
    for (int32_t a = 0; a < 18; ++a) shells[a] = a < 10 ? 64 : 56;
    grid = bench_grid(shells, 1e-8, 1e-5, 1e-10, 1e-7);
    weights = bench_adaptive_weights(basis, grid, D.data());
    // The blocks as the driver cuts them (all points in one chunk).
    const int64_t total = grid->npoints[0];
    std::vector<double> all(3 * total);
    grid_point_coordinates(all.data(), mol_read(1, "Molecule"), grid, 1);
    std::vector<GridPointKey> keys(2 * total);
    std::vector<int32_t> counts(1025), list(19);
    grid_order_points_in_space(keys.data(), keys.data() + total, counts.data(), all.data(), total);
    bas_compute_extents(basis, grid->cutoff[0]);
    for (int64_t start = 0, end; start < total; start = end) {
      end = grid_cut_point_block(keys.data(), start, total, 32, 64);
      starts.push_back(static_cast<int32_t>(points.size() / 3));
      for (int64_t k = start; k < end; ++k)
        for (int c = 0; c < 3; ++c) points.push_back(all[3 * keys[k].index + c]);
      grid_list_atoms_near_box(list.data(), &points[3 * starts.back()], static_cast<int32_t>(end - start),
                               basis->xyz, basis->atom_extent, 18);
      lists.insert(lists.end(), list.begin(), list.end());
    }
    starts.push_back(static_cast<int32_t>(points.size() / 3));
  }
  int32_t blocks() const { return static_cast<int32_t>(starts.size()) - 1; }
};

Setup& setup() {
  static Setup s;
  return s;
}

void energy_matrix(benchmark::State& state, const char* name) {
  Setup& s = setup();
  const FunctionalDescriptor f = bench_descriptor(name);
  std::vector<double> V(s.M);
  double ex, ec;
  for (auto _ : state) {
    grid_xc_energy_matrix(&ex, &ec, V.data(), V.data(), s.D.data(), nullptr, s.basis, s.grid, s.weights.data(), &f,
                          1, 1);
    benchmark::DoNotOptimize(ex);
  }
  state.counters["points/s"] =
      benchmark::Counter(static_cast<double>(s.grid->npoints[0]), benchmark::Counter::kIsIterationInvariantRate);
}
void BM_NaphthaleneXcEnergyMatrix_B3LYP(benchmark::State& state) { energy_matrix(state, "B3LYP"); }
void BM_NaphthaleneXcEnergyMatrix_S(benchmark::State& state) { energy_matrix(state, "S"); }

// Panel values of order 1 on every block (form -1: the chosen one; 0 ...
// 2 by number), and (-2) the values of the per-point layout of the same
// blocks.
void BM_NaphthalenePanelValues(benchmark::State& state) {
  Setup& s = setup();
  const auto form = static_cast<int32_t>(state.range(0));
  const int32_t nbf = s.basis->nfunc;
  std::vector<double> values(4 * int64_t{nbf} * 64);
  std::vector<int32_t> functions(64 * nbf), offsets(64 * 19), point_offsets(65);
  double* planes[4];
  for (int c = 0; c < 4; ++c) planes[c] = values.data() + c * int64_t{nbf} * 64;
  double stored = 0;
  for (auto _ : state) {
    stored = 0;
    for (int32_t k = 0; k < s.blocks(); ++k) {
      const int32_t np = s.starts[k + 1] - s.starts[k];
      const double* p = &s.points[3 * s.starts[k]];
      const int32_t* list = &s.lists[19 * k];
      int32_t n;
      if (form == -2)
        n = grid_basis_values_block(1, s.basis, p, np, list, values.data(), functions.data(), offsets.data(),
                                    point_offsets.data());
      else if (form == -1)
        n = grid_basis_panels(1, s.basis, p, np, list, planes, 64, 64, functions.data());
      else
        n = grid_basis_panels_form(form, 1, s.basis, p, np, list, planes, 64, 64, functions.data());
      if (n < 0) {
        state.SkipWithError("form not available on this processor");
        return;
      }
      stored += n;
    }
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["points/s"] =
      benchmark::Counter(static_cast<double>(s.starts.back()), benchmark::Counter::kIsIterationInvariantRate);
  state.counters[form == -2 ? "functions/point" : "functions/block"] =
      stored / (form == -2 ? s.starts.back() : s.blocks());
}

// One block of the grid with the most functions near the mean: its panels,
// the products Q = D_sub Phi, the potential coefficients.
struct Block {
  int32_t np = 0, npp = 0, Kb = 0, Kp = 0, nruns = 0;
  std::vector<double> values, Q, a, dsub;
  std::vector<int32_t> functions, runs;
  const double* planes[4];
  Block() {
    Setup& s = setup();
    const int32_t nbf = s.basis->nfunc;
    values.assign(4 * int64_t{nbf} * 64, 0.0);
    functions.assign(nbf, 0);
    double* out[4];
    for (int c = 0; c < 4; ++c) planes[c] = out[c] = values.data() + c * int64_t{nbf} * 64;
    // The block whose function count is nearest 114 (the mean of the job).
    int32_t best = 0, best_gap = 1 << 30;
    for (int32_t k = 0; k < s.blocks(); ++k) {
      const int32_t n = s.starts[k + 1] - s.starts[k];
      const int32_t Kk = grid_basis_panels(1, s.basis, &s.points[3 * s.starts[k]], n, &s.lists[19 * k], out, 64,
                                           64, functions.data());
      if (n >= 44 && std::abs(Kk - 114) < best_gap) {
        best_gap = std::abs(Kk - 114);
        best = k;
      }
    }
    np = s.starts[best + 1] - s.starts[best];
    npp = (np + 3) & ~3;
    for (int c = 0; c < 4; ++c) out[c] = values.data() + c * int64_t{nbf} * npp;
    Kb = grid_basis_panels(1, s.basis, &s.points[3 * s.starts[best]], np, &s.lists[19 * best], out, npp, npp,
                           functions.data());
    for (int c = 0; c < 4; ++c) planes[c] = out[c];
    Kp = (Kb + 3) & ~3;
    runs.assign(Kb + 1, 0);
    nruns = grid_block_runs(runs.data(), functions.data(), Kb);
    dsub.assign(int64_t{Kp} * Kp, 0.0);
    grid_gather_panel_density(dsub.data(), s.dense.data(), s.basis->nfunc, functions.data(), runs.data(), nruns, Kb,
                              Kp, false);
    Q.assign(int64_t{Kb} * npp, 0.0);
    grid_fma_products(dsub.data(), Kp, planes[0], npp, Q.data(), npp, Kb, npp, Kb);
    a.assign(4 * npp, 0.0);
    for (int32_t p = 0; p < np; ++p)
      for (int c = 0; c < 4; ++c) a[c * npp + p] = 1e-3 * (1 + c + p % 7);
  }
};

Block& block() {
  static Block b;
  return b;
}

void counters(benchmark::State& state, const Block& b, double madds) {
  state.counters["Kb"] = b.Kb;
  state.counters["np"] = b.np;
  state.counters["runs"] = b.nruns;
  if (madds > 0) state.counters["madd/s"] = benchmark::Counter(madds, benchmark::Counter::kIsIterationInvariantRate);
}

// A kernel whose form is the benchmark's argument: run(form) into out,
// false where the processor lacks the form.
template <class Run>
void each_form(benchmark::State& state, const Block& b, double madds, std::vector<double>& out, Run&& run) {
  for (auto _ : state) {
    if (!run(static_cast<int32_t>(state.range(0)))) {
      state.SkipWithError("form not available on this processor");
      return;
    }
    benchmark::DoNotOptimize(out.data());
  }
  counters(state, b, madds);
}

// The densities with their gradients (form by number: 0 plain, 1 AVX2).
void BM_PanelDensities(benchmark::State& state) {
  Block& b = block();
  std::vector<double> out(4 * b.npp);
  each_form(state, b, 4.0 * b.Kb * b.npp, out, [&](int32_t form) {
    return grid_panel_densities_form(form, out.data(), b.planes, b.npp, b.Q.data(), b.npp, b.Kb, b.npp, true);
  });
}

void BM_PanelPotentialRows(benchmark::State& state) {
  Block& b = block();
  std::vector<double> r(int64_t{b.Kb} * b.npp);
  for (auto _ : state) {
    grid_panel_potential_rows(r.data(), b.npp, b.planes, b.npp, b.a.data(), b.Kb, b.npp, true);
    benchmark::DoNotOptimize(r.data());
  }
  counters(state, b, 4.0 * b.Kb * b.npp);
}

// The transpose of the value rows (form by number: 0 plain, 1 AVX2).
void BM_PanelTranspose(benchmark::State& state) {
  Block& b = block();
  std::vector<double> out(int64_t{b.npp} * b.Kp);
  each_form(state, b, 0, out, [&](int32_t form) {
    return grid_panel_transpose_form(form, out.data(), b.Kp, b.planes[0], b.npp, b.Kb, b.Kp, b.npp);
  });
}

// The gather of D over the block's functions: square (0) or the lower
// triangle doubled of the local density (1).
void BM_PanelGatherDensity(benchmark::State& state) {
  Block& b = block();
  Setup& s = setup();
  std::vector<double> dsub(int64_t{b.Kp} * b.Kp);
  for (auto _ : state) {
    grid_gather_panel_density(dsub.data(), s.dense.data(), s.basis->nfunc, b.functions.data(), b.runs.data(),
                              b.nruns, b.Kb, b.Kp, state.range(0) != 0);
    benchmark::DoNotOptimize(dsub.data());
  }
  counters(state, b, 0);
}

void BM_PanelScatterLower(benchmark::State& state) {
  Block& b = block();
  Setup& s = setup();
  std::vector<double> V(s.M), M(int64_t{b.Kb} * b.Kp, 1e-9);
  for (auto _ : state) {
    grid_scatter_panel_lower(V.data(), M.data(), b.Kp, b.functions.data(), b.runs.data(), b.nruns, b.Kb);
    benchmark::DoNotOptimize(V.data());
  }
  counters(state, b, 0);
}

// The block's products: Q = D_sub Phi (0), the local form with the lower
// triangle of D_sub (1), and the matrix update as the driver forms it, the
// lower triangle of [R | Phi] [Phi^T ; R^T] over 2 npp terms (2).
void BM_PanelProducts(benchmark::State& state) {
  Block& b = block();
  const auto which = state.range(0);
  const int32_t len = 2 * b.npp;
  std::vector<double> Q(int64_t{b.Kb} * b.npp), A(int64_t{b.Kb} * len), B(int64_t{len} * b.Kp),
      M(int64_t{b.Kb} * b.Kp);
  for (int32_t j = 0; j < b.Kb; ++j)
    for (int32_t p = 0; p < b.npp; ++p) A[j * len + p] = A[j * len + b.npp + p] = b.planes[0][j * b.npp + p];
  grid_panel_transpose(B.data(), b.Kp, A.data(), len, b.Kb, b.Kp, len);
  for (auto _ : state) {
    if (which == 2)
      grid_fma_products(A.data(), len, B.data(), b.Kp, M.data(), b.Kp, b.Kb, b.Kp, len, false, kProductsLowerC);
    else
      grid_fma_products(b.dsub.data(), b.Kp, b.planes[0], b.npp, Q.data(), b.npp, b.Kb, b.npp, b.Kb, false,
                        which == 1 ? kProductsLowerA : kProductsFull);
    benchmark::DoNotOptimize(Q.data());
    benchmark::DoNotOptimize(M.data());
  }
  counters(state, b, (which == 1 ? 0.5 : 1.0) * b.Kb * b.Kb * b.npp);
}

// The adaptive construction of the setup's grid (Slater exchange of D) at
// accuracy 10^-arg, grid 2 at 1e-5, the default radial shells ("points":
// those of grid 1).
void BM_NaphthaleneAdaptiveGrid(benchmark::State& state) {
  Setup& s = setup();
  const double accuracy = std::pow(10.0, -static_cast<double>(state.range(0)));
  Grid* g = bench_grid(std::vector<int32_t>(s.grid->shell_count, s.grid->shell_count + 18), accuracy, 1e-5,
                       0.01 * accuracy, 1e-7);
  std::FILE* saved = stdout;
  stdout = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    FunctionalDescriptor f = bench_descriptor("S");
    grid_construct_adaptive(s.basis, g, s.D.data(), nullptr, &f, 1, 1);
    benchmark::DoNotOptimize(g->npoints[0]);
  }
  std::fclose(stdout);
  stdout = saved;
  state.counters["points"] = static_cast<double>(g->npoints[0]);
  mem_release(g);
}

BENCHMARK(BM_NaphthaleneXcEnergyMatrix_B3LYP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaphthaleneXcEnergyMatrix_S)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaphthaleneAdaptiveGrid)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NaphthalenePanelValues)->DenseRange(-2, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelDensities)->DenseRange(0, 1);
BENCHMARK(BM_PanelPotentialRows);
BENCHMARK(BM_PanelTranspose)->DenseRange(0, 1);
BENCHMARK(BM_PanelGatherDensity)->DenseRange(0, 1);
BENCHMARK(BM_PanelScatterLower);
BENCHMARK(BM_PanelProducts)->DenseRange(0, 2);

}  // namespace
}  // namespace kelvane
