// The density at single points, which dominates the critical-point search,
// the isodensity ray searches and the fragment maps: values alone over a
// block of points, and value, gradient and Hessian at one point, for water
// and a 20-atom chain in cc-pVDZ. Reports density evaluations per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "molecule/tests/basis_test_support.h"
#include "properties/atomic_fragments.h"
#include "properties/isodensity.h"

namespace {

using namespace kelvane;

struct System {
  Basis* basis = nullptr;
  std::vector<double> D, points;
  int64_t n = 0;
};

// A density matrix with the decay of a real one (the values do not change
// the work) and points spread over the molecule.
System build(const std::vector<basis_test::TestAtom>& atoms, const char* name) {
  static bool store = false;
  if (!store) {
    mem_hook(nullptr, int64_t{512} << 20, 0);
    rec_open_store("", -2500);
    store = true;
  }
  System s;
  basis_test::write_molecule(atoms, name);
  const std::string basis_name = std::string("B") + name;
  bas_read_basis_sets(KELVANE_BASIS_DIR "/cc-pvdz.bas", "basis", basis_name.c_str(), name, "Nbasis", nullptr,
                      nullptr, 137.0359895, 0, 0, 0, 0);
  Molecule* mol = mol_read(1, name);
  s.basis = bas_read(1, basis_name.c_str(), mol);
  bas_compute_extents(s.basis, 1e-20);
  const int64_t N = s.basis->nfunc;
  s.D.resize(static_cast<size_t>(N * (N + 1) / 2));
  for (int64_t i = 0; i < N; ++i)
    for (int64_t j = 0; j <= i; ++j) s.D[i * (i + 1) / 2 + j] = (i == j ? 1.0 : 0.1) * std::exp(-0.05 * (i - j));
  s.n = 2000;
  for (int64_t k = 0; k < s.n; ++k) {
    const int32_t A = static_cast<int32_t>(k % mol->natom);
    const double t = 0.37 * k, r = 0.2 + 2.5 * (k % 7) / 7.0;
    s.points.push_back(mol->xyz[3 * A] + r * std::sin(t) * std::cos(1.3 * t));
    s.points.push_back(mol->xyz[3 * A + 1] + r * std::sin(t) * std::sin(1.3 * t));
    s.points.push_back(mol->xyz[3 * A + 2] + r * std::cos(t));
  }
  return s;
}

const System& water() {
  static const System s = build(
      {{8, 0.0, 0.0, 0.0}, {1, 0.0, 1.430428809173, 1.107157044534}, {1, 0.0, -1.430428809173, 1.107157044534}},
      "Water");
  return s;
}

// C10H10-like zigzag chain of 20 atoms.
const System& chain() {
  static const System s = [] {
    std::vector<basis_test::TestAtom> atoms;
    for (int k = 0; k < 10; ++k) {
      const double x = 1.3 * k, y = (k % 2) * 0.8;
      atoms.push_back({6, x, y, 0.0});
      atoms.push_back({1, x, y + (k % 2 ? 1.9 : -1.9), 0.5});
    }
    return build(atoms, "Chain");
  }();
  return s;
}

void values_at_points(benchmark::State& state, const System& s) {
  std::vector<double> rho(static_cast<size_t>(s.n));
  for (auto _ : state) {
    prop_density_at_points(rho.data(), s.points.data(), s.D.data(), s.basis, 1e-20, s.n);
    benchmark::DoNotOptimize(rho.data());
  }
  state.counters["evaluations/s"] =
      benchmark::Counter(static_cast<double>(s.n), benchmark::Counter::kIsIterationInvariantRate);
}

void derivatives_at_point(benchmark::State& state, const System& s) {
  double rho, g[3], H[6];
  int64_t k = 0;
  for (auto _ : state) {
    prop_density_at_point(&rho, g, H, s.points.data() + 3 * (k++ % s.n), s.basis, s.D.data(), 0.0);
    benchmark::DoNotOptimize(rho);
  }
  state.counters["evaluations/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DensityValuesWater(benchmark::State& state) { values_at_points(state, water()); }
void BM_DensityValuesChain20(benchmark::State& state) { values_at_points(state, chain()); }
void BM_DensityDerivativesWater(benchmark::State& state) { derivatives_at_point(state, water()); }
void BM_DensityDerivativesChain20(benchmark::State& state) { derivatives_at_point(state, chain()); }

BENCHMARK(BM_DensityValuesWater)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DensityValuesChain20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DensityDerivativesWater)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DensityDerivativesChain20)->Unit(benchmark::kMicrosecond);

}  // namespace
