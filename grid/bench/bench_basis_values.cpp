// Throughput of the per-point grid work on three water molecules in cc-pVDZ
// (72 functions): basis values of order 0 ... 3 (the chosen form, the
// reference and each vector form by number) on 20 radial shells of
// 302 points around the first oxygen (atom lists per shell, one block per
// shell), the partition weights of the nine atoms at those points, and the
// gradient-corrected point density with its nuclear derivatives; the
// exponential of the default arithmetic on 64 arguments of a primitive's
// range (arg 0 the vector form, 1 the plain form, 2 the library's; and
// each form by number).
// Reports points per second as "points/s" (exponentials: "exp/s").
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "grid/bench/bench_molecules.h"
#include "grid/grid_basis_values.h"
#include "grid/grid_exp.h"
#include "grid/grid_partition.h"
#include "grid/grid_point_nuclear.h"
#include "grid/grid_rules.h"
#include "grid/grid_sphere.h"
#include "grid/radial_map.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// The molecule shared by the grid benchmarks. Atoms come in threes, one water after another, with
// atom 0 at the origin; the shells are centred on that atom. The extents are computed here, once,
// so their cost stays out of the timed loops.
struct Setup {
  Basis* basis = nullptr;
  int32_t natoms = 9;
  Setup() {
    const double waters[9][3] = {{0.0, 0.0, 0.0}, {1.43, 1.11, 0.0}, {-1.43, 1.11, 0.0},
                                 {5.2, 0.4, 0.3}, {6.6, 1.5, 0.2},  {5.4, -1.3, 0.9},
                                 {-4.8, -2.1, 1.0}, {-3.5, -1.2, 1.9}, {-6.2, -1.1, 0.6}};
    basis = bench_water_basis(waters, 3, int64_t{256} << 20);
    bas_compute_extents(basis, 1e-10);
  }
};

// The static is built on the first call and shared afterwards. Callers fetch it before their timed
// loop, which keeps the construction out of the measurement.
Setup& setup() {
  static Setup s;
  return s;
}

// form: -1 the chosen form, -2 the reference, 0 ... 2 the form of that
// number (without extensions, AVX2, AVX-512).
void run(benchmark::State& state, int32_t order, int32_t form = -1) {
  // Each iteration walks all shells: radial point, sphere, atom list, then basis values. The rate
  // therefore includes placing the points and listing the atoms, not the basis values alone.
  Setup& s = setup();
  const Basis* b = s.basis;
  const int32_t shells = 20, count = 302, own = 0;
  double frame[9];
  grid_atom_frame(frame, b->xyz, own, s.natoms);
  std::vector<double> points(3 * static_cast<size_t>(kLebedevMaxPoints)), weights(kLebedevMaxPoints);
  const int32_t K = grid_values_per_function(order);
  // Sized for the worst case, every function stored at every point with K values each, so the
  // buffers are allocated once and never grow inside the timed loop.
  std::vector<double> values(static_cast<size_t>(count) * b->nfunc * K);
  std::vector<int32_t> index(static_cast<size_t>(count) * b->nfunc), offsets(count * (s.natoms + 1)), starts(count + 1),
      list(s.natoms + 1);
  int64_t stored = 0;
  for (auto _ : state) {
    for (int32_t i = 0; i < shells; ++i) {
      double r, w;
      grid_radial_point(&r, &w, 5.0, shells, i);
      // r * r * w carries the radial volume element into the weights of the sphere.
      grid_place_sphere(points.data(), weights.data(), b->xyz + 3 * own, frame, r, r * r * w, count);
      int32_t position;
      // The list depends on the radius, so it is rebuilt for each shell before the values are
      // computed from it.
      grid_list_atoms_near_sphere(list.data(), &position, b->xyz, b->atom_extent, r, own, s.natoms);
      int32_t n;
      if (form == -1)
        n = grid_basis_values_block(order, b, points.data(), count, list.data(), values.data(), index.data(),
                                    offsets.data(), starts.data());
      else if (form == -2)
        n = grid_basis_values_block_reference(order, b, points.data(), count, list.data(), values.data(),
                                              index.data(), offsets.data(), starts.data());
      else
        n = grid_basis_values_block_form(form, order, b, points.data(), count, list.data(), values.data(),
                                         index.data(), offsets.data(), starts.data());
      // A negative count means that the requested form cannot run here. The benchmark is then
      // reported as an error, and the function must leave the loop at once.
      if (n < 0) {
        state.SkipWithError("form not available on this processor");
        return;
      }
      stored += n;
    }
    benchmark::DoNotOptimize(values.data());
  }
  // The counter is given per iteration, 20 * 302 = 6040 points; the library multiplies by the
  // iterations and divides by the time.
  state.counters["points/s"] = benchmark::Counter(static_cast<double>(shells) * count,
                                                  benchmark::Counter::kIsIterationInvariantRate);
  // `stored` grows over all iterations, so it is divided by them too: 3 iterations storing 906000
  // functions in total give 906000 / (3 * 6040) = 50 per point.
  state.counters["functions/point"] = static_cast<double>(stored) / (static_cast<double>(state.iterations()) * shells * count);
}

// The 6040 points of the 20 shells.
std::vector<double> shell_points() {
  // Repeats the shells of run() with the same frame and radial rule, so the other benchmarks see
  // the same points. The result holds x, y, z per point, shell after shell (point p of shell i
  // starts at 3 * (302 * i + p)); the weights are dropped.
  const Basis* b = setup().basis;
  double frame[9];
  grid_atom_frame(frame, b->xyz, 0, setup().natoms);
  std::vector<double> all, points(3 * 302), weights(302);
  for (int32_t i = 0; i < 20; ++i) {
    double r, w;
    grid_radial_point(&r, &w, 5.0, 20, i);
    grid_place_sphere(points.data(), weights.data(), b->xyz, frame, r, r * r * w, 302);
    all.insert(all.end(), points.begin(), points.end());
  }
  return all;
}

// Weighs every point for atom 0, the centre of the shells, against all nine atoms. The sum is
// handed to DoNotOptimize so that the calls cannot be discarded as unused.
void BM_FuzzyCellWeight(benchmark::State& state) {
  const std::vector<double> points = shell_points();
  const int32_t n = static_cast<int32_t>(points.size() / 3);
  const Basis* b = setup().basis;
  double sum = 0;
  for (auto _ : state) {
    for (int32_t p = 0; p < n; ++p) {
      double w;
      grid_fuzzy_cell_weight(&w, &points[3 * p], b->xyz, 4, 0, setup().natoms);
      sum += w;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["points/s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
}

// The argument is the order passed to the weight function, 0 to 2. Gradient and second-derivative
// buffers have full size at every order (27 and 729 values for nine atoms), so only the work
// inside the call differs.
void BM_DecayPartition(benchmark::State& state) {
  const int32_t order = static_cast<int32_t>(state.range(0));
  const std::vector<double> points = shell_points();
  const int32_t n = static_cast<int32_t>(points.size() / 3), atoms = setup().natoms;
  Basis* b = setup().basis;
  std::vector<double> t(atoms), g(3 * atoms), H(9 * atoms * atoms);
  bas_smallest_exponents(t.data(), b);
  // Works in place: the exponents in t are replaced by the scales, which the timed loop then
  // reads.
  grid_decay_partition_scales(t.data(), t.data(), 1e-8, atoms);
  std::vector<int32_t> list(atoms);
  // All atoms are listed, without the distance screening that run() applies.
  for (int32_t a = 0; a < atoms; ++a) list[a] = a;
  double sum = 0;
  for (auto _ : state) {
    for (int32_t p = 0; p < n; ++p) {
      double w = 1.0;
      grid_decay_partition_weight(&w, g.data(), H.data(), t.data(), &points[3 * p], b->xyz, list.data(), 0, atoms, order);
      sum += w;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["points/s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
}

// Times the density step alone: the basis values of one block are computed before the loop and
// reused for all points.
void BM_PointDensityGradientNuc1(benchmark::State& state) {
  Setup& s = setup();
  const Basis* b = s.basis;
  const std::vector<double> points = shell_points();
  const int32_t n = static_cast<int32_t>(points.size() / 3);
  std::vector<int32_t> list(s.natoms + 1);
  for (int32_t a = 0; a < s.natoms; ++a) list[a] = a;
  // The list has one entry more than there are atoms, and -1 closes it.
  list[s.natoms] = -1;
  const int64_t nbf = b->nfunc;
  std::vector<double> D(nbf * (nbf + 1) / 2);
  // An artificial packed density: 72 functions give 2628 elements, which cycle through 1/3 to 1/33
  // with period 31.
  for (size_t k = 0; k < D.size(); ++k) D[k] = 1.0 / static_cast<double>(k % 31 + 3);
  // Values of the first shell's points, reused for every point.
  const int32_t block = 302;
  std::vector<double> values(static_cast<size_t>(block) * nbf * 10);
  std::vector<int32_t> index(static_cast<size_t>(block) * nbf), offsets(block * (s.natoms + 1)), starts(block + 1);
  // The block starts at point 3020, the shell with index 10 of 0 to 19. Order 2 yields 10 values
  // per function, which fixes the factor 10 in the buffer size and in the call below.
  grid_basis_values_block(2, b, &points[3 * 302 * 10], block, list.data(), values.data(), index.data(), offsets.data(),
                          starts.data());
  std::vector<double> derivatives(24 * s.natoms);
  double record[8], sum = 0;
  for (auto _ : state) {
    for (int32_t p = 0; p < n; ++p) {
      // Maps any point to one of the 302 prepared ones: p = 302 gives q = 0 and p = 6039 gives q =
      // 301. starts[q] is the first stored function of q, and starts[q + 1] - starts[q] their
      // number.
      const int32_t q = p % block;
      grid_point_density_gradient_nuc1(record, derivatives.data(), D.data(), &values[static_cast<size_t>(starts[q]) * 10],
                                       &index[starts[q]], &offsets[q * (s.natoms + 1)], 10, starts[q + 1] - starts[q],
                                       s.natoms);
      sum += record[0];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["points/s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
  // The last entry of `starts` is the number of functions stored for the whole block.
  state.counters["functions/point"] = static_cast<double>(starts[block]) / block;
}

void BM_GridExp(benchmark::State& state) {
  std::vector<double> x(64), y(64);
  // The arguments fall evenly from -0.001 to about -22.64 in steps of 23/64.
  for (int32_t k = 0; k < 64; ++k) x[k] = -23.0 * k / 64.0 - 1e-3;
  const int64_t form = state.range(0);
  for (auto _ : state) {
    if (form == 0) grid_exp(y.data(), x.data(), 64);
    else if (form == 1) grid_exp_plain(y.data(), x.data(), 64);
    else
      for (int32_t k = 0; k < 64; ++k) y[k] = std::exp(x[k]);
    benchmark::DoNotOptimize(y.data());
    // Makes the compiler treat the results in y as observed, so the stores of each iteration are
    // kept.
    benchmark::ClobberMemory();
  }
  state.counters["exp/s"] = benchmark::Counter(64, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BasisValues(benchmark::State& state) { run(state, 0); }
void BM_BasisValuesD1(benchmark::State& state) { run(state, 1); }
void BM_BasisValuesD2(benchmark::State& state) { run(state, 2); }
void BM_BasisValuesD3(benchmark::State& state) { run(state, 3); }
// The reference form (each point's products written one point at a time).
void BM_BasisValuesReference(benchmark::State& state) { run(state, static_cast<int32_t>(state.range(0)), -2); }
// Each form by number (second argument: 0 without extensions, 1 AVX2, 2
// AVX-512) at each order.
void BM_BasisValuesForm(benchmark::State& state) {
  run(state, static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
}

// The exponential's forms by number (0 plain, 1 AVX2, 2 AVX-512).
void BM_GridExpForm(benchmark::State& state) {
  std::vector<double> x(64), y(64);
  // Same arguments as in BM_GridExp, so the rates of the two benchmarks can be compared directly.
  for (int32_t k = 0; k < 64; ++k) x[k] = -23.0 * k / 64.0 - 1e-3;
  const auto form = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    // A false return means that this form is not available, and no rate is reported for it.
    if (!grid_exp_form(form, y.data(), x.data(), 64)) {
      state.SkipWithError("form not available on this processor");
      return;
    }
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.counters["exp/s"] = benchmark::Counter(64, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BasisValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BasisValuesD1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BasisValuesD2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BasisValuesD3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BasisValuesReference)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FuzzyCellWeight)->Unit(benchmark::kMillisecond);
// The product runs all 12 pairs, orders 0 to 3 with forms 0 to 2.
BENCHMARK(BM_BasisValuesForm)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridExp)->DenseRange(0, 2);
BENCHMARK(BM_GridExpForm)->DenseRange(0, 2);
BENCHMARK(BM_DecayPartition)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointDensityGradientNuc1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane
