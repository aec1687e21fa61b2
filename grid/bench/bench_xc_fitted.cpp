// Throughput of the fitted-density exchange-correlation passes on octane
// (26 atoms) with def2-SVP and its fitting set, on the default grid (NEW
// partition, 56 shells for H and 64 for C, accuracies 1e-8 and 1e-6) built
// by the adaptive construction: the energy-and-potential pass (blocked and
// point by point) and the gradient pass for "S" and "PBE", and the two
// shares of the energy pass, basis values alone (in blocks, and point by
// point as the grid construction took them) and the functional alone; the
// shell energies of the adaptive construction over every shell of grid 1 at
// its code, in blocks and point by point ("ratio" as below, "S" the
// construction's Slater exchange).
// Reports points per second ("points/s") and the points of grids 1 and 2.
#include <benchmark/benchmark.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "grid/bench/bench_molecules.h"
#include "xc/functional.h"
#include "grid/grid_record.h"
#include "grid/grid_sphere.h"
#include "xc/tests/xc_descriptor.h"
#include "xc/xc_evaluate.h"
#include "grid/xc_fitted.h"
#include "grid/xc_fitted_support.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

FunctionalDescriptor descriptor(const char* name) {
  int32_t parsed;
  return xc_job_descriptor(name, &parsed);
}

struct Setup {
  Molecule* mol = nullptr;
  Basis* fit = nullptr;
  Grid* grid = nullptr;
  std::vector<double> density, weights;
  Setup() {
    // Octane, a zigzag chain in the xy plane (angstrom, then bohr).
    std::vector<std::array<double, 4>> atoms;
    const double dx = 1.261, dy = 0.433;
    for (int i = 0; i < 8; ++i) {
      const double x = i * dx, y = (i % 2 ? dy : -dy), out = i % 2 ? 1.0 : -1.0;
      atoms.push_back({6, x, y, 0});
      atoms.push_back({1, x, y + 0.63 * out, 0.89});
      atoms.push_back({1, x, y + 0.63 * out, -0.89});
      if (i == 0) atoms.push_back({1, x - 1.03, y - 0.36, 0});
      if (i == 7) atoms.push_back({1, x + 1.03, y + 0.36, 0});
    }
    const int32_t n = static_cast<int32_t>(atoms.size());
    std::vector<int32_t> numbers(n);
    std::vector<double> xyz(3 * n);
    for (int32_t a = 0; a < n; ++a) {
      numbers[a] = static_cast<int32_t>(atoms[a][0]);
      for (int c = 0; c < 3; ++c) xyz[3 * a + c] = atoms[a][1 + c] / 0.52917721092;
    }
    bench_write_molecule(numbers.data(), xyz.data(), n, int64_t{512} << 20);
    const std::string path = bench_basis_path("def2-svp.bas");
    bas_read_basis_sets(path.c_str(), "basis2", "Basis2", "Molecule", "Nfit", nullptr, nullptr, 0.0, 0, 0, 1, 0);
    mol = mol_read(1, "Molecule");
    fit = bas_read(1, "Basis2", mol);
    // A model density: each atom's electrons (half per spin) over its s
    // shells, shares falling as the inverse square root of the shell's
    // smallest exponent; shells whose primitives cancel in the integral are
    // left out.
    density.assign(fit->nfunc, 0.0);
    bas_compute_extents(fit, 1e-14);
    for (int32_t a = 0; a < n; ++a) {
      const AtomBasis* b = fit->blocks[a];
      std::vector<double> integral(b->nshell, 0.0), share(b->nshell, 0.0);
      double total = 0;
      for (int32_t s = 0; s < b->nshell; ++s) {
        if (b->shell_l[s] != 0) continue;
        double sum = 0, size = 0, smallest = 1e300;
        for (int32_t p = 0; p < b->nprim; ++p) {
          const double c = b->coef1[p * b->nshell + s];
          if (c == 0) continue;
          const double g = std::pow(M_PI / b->exponents[p], 1.5);
          sum += c * g;
          size += std::fabs(c) * g;
          smallest = std::min(smallest, b->exponents[p]);
        }
        if (sum <= 0.5 * size) continue;
        integral[s] = sum;
        share[s] = 1.0 / std::sqrt(smallest);
        total += share[s];
      }
      for (int32_t s = 0; s < b->nshell; ++s)
        if (share[s] > 0)
          density[fit->atom_function_offset[a] + b->shell_offset[s]] =
              0.5 * mol->atomic_number[a] * share[s] / (total * integral[s]);
    }
    std::vector<int32_t> shells(n);
    for (int32_t a = 0; a < n; ++a) shells[a] = mol->atomic_number[a] == 1 ? 56 : 64;
    grid = bench_grid(shells, 1e-8, 1e-6, 1e-10, 1e-8);
    FunctionalDescriptor f = descriptor("PBE");
    grid_construct_adaptive_fitted(mol, fit, grid, density.data(), density.data(), density.data(), &f, 1, 1);
    weights.assign(grid->npoints[0], 0.0);
    grid_point_weights_fitted(mol, fit, grid, weights.data(), nullptr, density.data(), 1);
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

void counters(benchmark::State& state) {
  Setup& s = setup();
  state.counters["points/s"] =
      benchmark::Counter(s.grid->npoints[0], benchmark::Counter::kIsIterationInvariantRate);
  state.counters["grid1"] = s.grid->npoints[0];
  state.counters["grid2"] = s.grid->npoints[1];
  state.counters["nfit"] = s.fit->nfunc;
}

void energy(benchmark::State& state, const char* name, bool blocked) {
  Setup& s = setup();
  const FunctionalDescriptor f = descriptor(name);
  std::vector<double> Va(s.fit->nfunc), Vb(s.fit->nfunc);
  double Ex, Ec;
  auto* driver = blocked ? grid_xc_energy_potential_fitted : grid_xc_energy_potential_fitted_pointwise;
  for (auto _ : state) {
    driver(s.mol, s.fit, s.grid, s.weights.data(), s.density.data(), s.density.data(), Va.data(), Vb.data(), &Ex,
           &Ec, &f, 1, 1, 1);
    benchmark::DoNotOptimize(Ex);
  }
  counters(state);
  state.counters["Exc"] = Ex + Ec;
}

// Blocked against point by point in the same iterations, each call timed in
// the thread's CPU time: "ratio" is the point-by-point time over the blocked
// time, summed over the iterations (on a shared machine the two see the
// same load).
void ratio(benchmark::State& state, const char* name) {
  Setup& s = setup();
  const FunctionalDescriptor f = descriptor(name);
  std::vector<double> Va(s.fit->nfunc), Vb(s.fit->nfunc);
  double Ex, Ec, blocked = 0, pointwise = 0;
  for (auto _ : state) {
    for (int32_t k = 0; k < 2; ++k) {
      const double t0 = bench_thread_seconds();
      (k ? grid_xc_energy_potential_fitted_pointwise : grid_xc_energy_potential_fitted)(
          s.mol, s.fit, s.grid, s.weights.data(), s.density.data(), s.density.data(), Va.data(), Vb.data(), &Ex,
          &Ec, &f, 1, 1, 1);
      (k ? pointwise : blocked) += bench_thread_seconds() - t0;
    }
    benchmark::DoNotOptimize(Ex);
  }
  state.counters["ratio"] = pointwise / blocked;
  state.counters["blocked points/s"] = s.grid->npoints[0] * state.iterations() / blocked;
}

void gradient(benchmark::State& state, const char* name) {
  Setup& s = setup();
  const FunctionalDescriptor f = descriptor(name);
  std::vector<double> G(3 * s.mol->natom);
  for (auto _ : state) {
    grid_xc_gradient_fitted(s.mol, s.fit, s.grid, s.density.data(), s.density.data(), s.density.data(), G.data(), &f,
                            1, 1);
    benchmark::DoNotOptimize(G.data());
  }
  counters(state);
}

// Every radial shell of grid 1 placed in turn; `points(code)` then reads
// the shell's code points from work.sphere.
template <class F>
void each_shell(Setup& s, FittedWork& work, F points) {
  const int32_t natoms = s.mol->natom;
  for (int32_t a = 0; a < natoms; ++a)
    for (int32_t j = 0; j < s.grid->shell_count[a]; ++j) {
      const int32_t code = s.grid->atom_codes[a][2 * j];
      int32_t own;
      fitted_place_shell(work, &own, s.fit, s.grid, s.mol->xyz, natoms, a, j, code);
      points(code);
    }
}

// The basis-value share: block values of order 0 or 1 over all points.
void values_only(benchmark::State& state, int32_t order) {
  Setup& s = setup();
  const int32_t natoms = s.mol->natom;
  bas_compute_extents(s.fit, s.grid->cutoff[0]);
  FittedWork work = fitted_take_work(s.fit, natoms, 4);
  const int64_t B = kFittedBlockPoints;
  std::vector<double> values(s.fit->nfunc * 4 * B), scratch(fitted_block_scratch(s.fit, order, B));
  std::vector<int32_t> index(s.fit->nfunc), runs(s.fit->nfunc), slots(5 * natoms), positions(natoms * B);
  FittedBlock block{values.data(), index.data(), runs.data(), slots.data(), positions.data(), 0, 0};
  int64_t functions = 0;
  for (auto _ : state) {
    each_shell(s, work, [&](int32_t code) {
      for (int32_t start = 0; start < code; start += B) {
        const int32_t P = code - start < B ? code - start : static_cast<int32_t>(B);
        functions += fitted_block_values(order, s.fit, work.sphere + 3 * start, P, work.list, &block, scratch.data());
      }
    });
    benchmark::DoNotOptimize(values.data());
  }
  fitted_release_work(work);
  counters(state);
}

// The single-point routine at every point (the form the grid construction
// and the partition weights use), order 0 or 1.
void point_values_only(benchmark::State& state, int32_t order) {
  Setup& s = setup();
  const int32_t natoms = s.mol->natom;
  bas_compute_extents(s.fit, s.grid->cutoff[0]);
  FittedWork work = fitted_take_work(s.fit, natoms, 4);
  int64_t functions = 0;
  for (auto _ : state) {
    each_shell(s, work, [&](int32_t code) {
      for (int32_t p = 0; p < code; ++p) functions += fitted_point_values(work, s.fit, work.sphere + 3 * p, order);
    });
    benchmark::DoNotOptimize(work.values);
  }
  fitted_release_work(work);
  counters(state);
  state.counters["functions/point"] =
      static_cast<double>(functions) / (static_cast<double>(state.iterations()) * s.grid->npoints[0]);
}

// The functional share: xc_evaluate at as many points as the grid holds.
void functional_only(benchmark::State& state, const char* name) {
  Setup& s = setup();
  const FunctionalDescriptor f = descriptor(name);
  double sum = 0;
  for (auto _ : state) {
    for (int32_t p = 0; p < s.grid->npoints[0]; ++p) {
      const double r = 1e-3 + 1e-5 * (p % 1000);
      XcPointDensity d{r, 0.3 * r, -0.2 * r, 0.1 * r};
      double ex, ec, d1a[4], d1b[4];
      xc_evaluate(&ex, &ec, d1a, d1b, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &d, &d, &f, 1);
      sum += ex + ec + d1a[0];
    }
    benchmark::DoNotOptimize(sum);
  }
  counters(state);
}

// The construction's shell energies, every shell of grid 1 placed at its
// code: blocked (the default arithmetic) against point by point (the
// reference), each pass timed in the thread's CPU time.
void shell_energies(benchmark::State& state, const char* name) {
  Setup& s = setup();
  const FunctionalDescriptor f = descriptor(name);
  const int32_t natoms = s.mol->natom, h = f.functional_type > 0 ? 4 : 1;
  bas_compute_extents(s.fit, s.grid->cutoff[0]);
  FittedWork work = fitted_take_work(s.fit, natoms, h);
  fitted_partition_scales(work, s.fit, s.grid);
  FittedShellBlocks* blocks = fitted_take_shell_blocks(s.fit, natoms, h);
  double sums[2] = {0, 0}, seconds[2] = {0, 0};
  for (auto _ : state) {
    for (int32_t k = 0; k < 2; ++k) {
      const double t0 = bench_thread_seconds();
      for (int32_t a = 0; a < natoms; ++a)
        for (int32_t j = 0; j < s.grid->shell_count[a]; ++j) {
          const int32_t code = s.grid->atom_codes[a][2 * j];
          int32_t own;
          const int32_t n = fitted_place_shell(work, &own, s.fit, s.grid, s.mol->xyz, natoms, a, j, code);
          const double* d = s.density.data();
          sums[k] += k ? fitted_shell_energy_pointwise(work, s.fit, s.grid, s.mol->xyz, d, d, d, &f, 1, own, n, code)
                       : fitted_shell_energy(blocks, work, s.fit, s.grid, s.mol->xyz, d, d, d, &f, 1, a, own, n, code);
        }
      seconds[k] += bench_thread_seconds() - t0;
    }
    benchmark::DoNotOptimize(sums);
  }
  fitted_release_shell_blocks(blocks);
  fitted_release_work(work);
  state.counters["ratio"] = seconds[1] / seconds[0];
  state.counters["blocked points/s"] = s.grid->npoints[0] * state.iterations() / seconds[0];
}

void BM_EnergyPotentialS(benchmark::State& state) { energy(state, "S", true); }
void BM_EnergyPotentialPBE(benchmark::State& state) { energy(state, "PBE", true); }
void BM_EnergyPotentialPointwiseS(benchmark::State& state) { energy(state, "S", false); }
void BM_EnergyPotentialPointwisePBE(benchmark::State& state) { energy(state, "PBE", false); }
void BM_GradientS(benchmark::State& state) { gradient(state, "S"); }
void BM_GradientPBE(benchmark::State& state) { gradient(state, "PBE"); }
void BM_BlockValuesOrder0(benchmark::State& state) { values_only(state, 0); }
void BM_BlockValuesOrder1(benchmark::State& state) { values_only(state, 1); }
void BM_PointValuesOrder0(benchmark::State& state) { point_values_only(state, 0); }
void BM_PointValuesOrder1(benchmark::State& state) { point_values_only(state, 1); }
void BM_FunctionalS(benchmark::State& state) { functional_only(state, "S"); }
void BM_FunctionalPBE(benchmark::State& state) { functional_only(state, "PBE"); }
void BM_BlockedOverPointwiseS(benchmark::State& state) { ratio(state, "S"); }
void BM_BlockedOverPointwisePBE(benchmark::State& state) { ratio(state, "PBE"); }
void BM_ShellEnergiesS(benchmark::State& state) { shell_energies(state, "S"); }
void BM_ShellEnergiesPBE(benchmark::State& state) { shell_energies(state, "PBE"); }
BENCHMARK(BM_ShellEnergiesS)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShellEnergiesPBE)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BlockedOverPointwiseS)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_BlockedOverPointwisePBE)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_EnergyPotentialS)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EnergyPotentialPBE)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EnergyPotentialPointwiseS)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_EnergyPotentialPointwisePBE)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GradientS)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GradientPBE)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BlockValuesOrder0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BlockValuesOrder1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PointValuesOrder0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PointValuesOrder1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FunctionalS)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FunctionalPBE)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kelvane
