// Potentials and fields of a density at many points, as the polarizable-gas
// model and the Hartree-Fock residual use them: water in cc-pVDZ, a random
// symmetric density, 4096 points of a 16^3 lattice box beside the molecule
// (one batch of the gas model) and the same points for the potential alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "integrals/drivers/grid_potentials.h"
#include "integrals/drivers/potential_properties.h"
#include "molecule/basis.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "runtime/source_tree.h"

namespace kelvane {
namespace {

struct Water {
  Molecule* mol = nullptr;
  Basis* basis = nullptr;
  std::vector<double> D, points;
};

Water& water() {
  static Water w;
  if (w.mol) return w;
  mem_hook(nullptr, int64_t{1} << 30, 0);
  rec_open_store("/tmp", -2048);
  const double xyz[3][3] = {{0, 0, -0.1294}, {0, 1.4941, 1.0274}, {0, -1.4941, 1.0274}};
  const int32_t Z[3] = {8, 1, 1};
  auto* in = mem_take<MoleculeInputAtom>(3);
  std::memset(in, 0, sizeof(MoleculeInputAtom) * 3);
  for (int32_t i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) in[i].xyz[k] = xyz[i][k];
    in[i].atomic_number = Z[i];
    in[i].frag_mult = 1;
    for (int k = 0; k < 32; ++k) in[i].conn_index[k] = -1;
  }
  Molecule* built = mol_build_record(in, 3, 3);
  mol_write("Molecule", built);
  mem_release(in);
  const std::string library = source_tree_file(__FILE__, "/integrals/", "basis/cc-pvdz.bas");
  bas_read_basis_sets(library.c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr, 137.0359895, 0, 0,
                      0, 0);
  w.mol = mol_read(1, "Molecule");
  w.basis = bas_read(1, "Basis", w.mol);
  const int64_t np = static_cast<int64_t>(w.basis->nfunc) * (w.basis->nfunc + 1) / 2;
  w.D.resize(np);
  unsigned x = 11;
  for (double& v : w.D) {
    x = x * 1664525u + 1013904223u;
    v = (static_cast<double>(x >> 8) / 16777216.0 - 0.5) * 1e-1;
  }
  for (int iz = 0; iz < 16; ++iz)
    for (int iy = 0; iy < 16; ++iy)
      for (int ix = 0; ix < 16; ++ix) {
        w.points.push_back(-3.0 + 0.4 * ix);
        w.points.push_back(-3.0 + 0.4 * iy);
        w.points.push_back(1.5 + 0.4 * iz);
      }
  return w;
}

// Potential and field (order 1) at the 4096 points.
void BM_DensityFieldAtPoints(benchmark::State& state) {
  Water& w = water();
  const int32_t P = static_cast<int32_t>(w.points.size() / 3);
  const int32_t order = static_cast<int32_t>(state.range(0));
  std::vector<double> R(static_cast<size_t>(P) * intd_field_values(order));
  for (auto _ : state) {
    std::fill(R.begin(), R.end(), 0.0);
    intd_density_field_at_points_serial(R.data(), w.points.data(), w.D.data(), w.basis, order, P, 0, 1e-12);
    benchmark::DoNotOptimize(R.data());
  }
  state.counters["points/s"] = benchmark::Counter(static_cast<double>(P), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DensityFieldAtPoints)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The potential alone, one density.
void BM_DensityPotentialAtPoints(benchmark::State& state) {
  Water& w = water();
  const int32_t P = static_cast<int32_t>(w.points.size() / 3);
  std::vector<double> R(P);
  for (auto _ : state) {
    std::fill(R.begin(), R.end(), 0.0);
    intd_density_potential_at_points(R.data(), w.D.data(), w.points.data(), w.basis, P, 1, 1e-12);
    benchmark::DoNotOptimize(R.data());
  }
  state.counters["points/s"] = benchmark::Counter(static_cast<double>(P), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DensityPotentialAtPoints)->Unit(benchmark::kMillisecond);

// The point contraction out(p) += V(p) in(p) of one grid-side set at 512 of
// the points: Arg 0 the plain basis, Arg 1 the kinetically balanced one
// (scalar-relativistic cc-pVDZ, both products of every pair).
void BM_PointPotentialContraction(benchmark::State& state) {
  Water& w = water();
  const int32_t relativistic = static_cast<int32_t>(state.range(0));
  static Basis* balanced = nullptr;
  if (relativistic && !balanced) {
    const std::string library = source_tree_file(__FILE__, "/integrals/", "basis/h2o-cc-pvdz-level1.bas");
    bas_read_basis_sets(library.c_str(), "basis", "BasisK", "Molecule", "NbasisK", nullptr, nullptr, 137.0359895, 1,
                        0, 0, 0);
    balanced = bas_read(1, "BasisK", w.mol);
  }
  const Basis* basis = relativistic ? balanced : w.basis;
  const int32_t P = 512, n = basis->nfunc;
  std::vector<double> in(static_cast<size_t>(n) * P, 0.01), out(in.size());
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0.0);
    intd_point_potential_contraction(out.data(), in.data(), w.points.data(), basis, P, 1, relativistic, 1e-12);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["points/s"] = benchmark::Counter(static_cast<double>(P), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PointPotentialContraction)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane
