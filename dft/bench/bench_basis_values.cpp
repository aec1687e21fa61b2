// Throughput of the basis values on grid points: three water molecules in
// cc-pVDZ (72 functions), 20 radial shells of 302 points around the middle
// oxygen, atom lists per shell, values of order 0, 1 and 2 in blocks of one
// shell. Reports points per second as "points/s".
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "dft/grid_basis_values.h"
#include "dft/grid_rules.h"
#include "dft/grid_sphere.h"
#include "dft/radial_map.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Built once and shared by the three benchmarks. The order in the constructor matters: the pool
// comes before the first mem_take, the record store before the first record is written, and the
// "Molecule" record before the basis reader, which is given that record by name.
struct Setup {
  Basis* basis = nullptr;
  int32_t natoms = 0;
  Setup() {
    mem_hook(nullptr, int64_t{256} << 20, 0);
    rec_open_store("", -64);
    const double waters[3][3][3] = {{{0.0, 0.0, 0.0}, {1.43, 1.11, 0.0}, {-1.43, 1.11, 0.0}},
                                    {{5.2, 0.4, 0.3}, {6.6, 1.5, 0.2}, {5.4, -1.3, 0.9}},
                                    {{-4.8, -2.1, 1.0}, {-3.5, -1.2, 1.9}, {-6.2, -1.1, 0.6}}};
    natoms = 9;
    auto* entries = mem_take<MoleculeInputAtom>(natoms);
    std::memset(entries, 0, sizeof(MoleculeInputAtom) * natoms);
    for (int32_t w = 0; w < 3; ++w)
      for (int32_t a = 0; a < 3; ++a) {
        // Atoms run O H H water by water, so the oxygens are atoms 0, 3 and 6; atom 0, at the
        // origin, is the centre that run takes.
        MoleculeInputAtom& e = entries[3 * w + a];
        for (int c = 0; c < 3; ++c) e.xyz[c] = waters[w][a][c];
        e.atomic_number = a == 0 ? 8 : 1;
        e.frag_mult = 1;
        for (int32_t& k : e.conn_index) k = -1;
      }
    Molecule* mol = mol_build_record(entries, natoms, natoms);
    // Must precede mol_write, so that the stored record carries the charges when it is read back
    // below.
    for (int32_t i = 0; i < natoms; ++i) mol->charge[i] = entries[i].atomic_number;
    mol_write("Molecule", mol);
    std::string path = __FILE__;
    // Cuts the compile-time path at its last "/dft/": /src/dft/bench/x.cpp gives
    // /src/basis/cc-pvdz.bas. The source tree must therefore still be in place at run time.
    path = path.substr(0, path.rfind("/dft/")) + "/basis/cc-pvdz.bas";
    bas_read_basis_sets(path.c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr, 137.0359895, 0, 0, 0, 0);
    Molecule* read = mol_read(1, "Molecule");
    basis = bas_read(1, "Basis", read);
    bas_compute_extents(basis, 1e-10);
  }
};

// The static is constructed on the first call only, so the pool and store are opened once however
// often the library re-enters run, and outside the timed loop.
Setup& setup() {
  static Setup s;
  return s;
}

void run(benchmark::State& state, int32_t order) {
  Setup& s = setup();
  const Basis* b = s.basis;
  const int32_t shells = 20, count = 302, own = 0;
  double frame[9];
  grid_atom_frame(frame, b->xyz, own, s.natoms);
  std::vector<double> points(3 * static_cast<size_t>(kLebedevMaxPoints)), weights(kLebedevMaxPoints);
  const int32_t K = grid_values_per_function(order);
  // Room for the worst case, all functions present at all points: 302 * 72 = 21744 entries for
  // each of the K values.
  std::vector<double> values(static_cast<size_t>(count) * b->nfunc * K);
  std::vector<int32_t> index(static_cast<size_t>(count) * b->nfunc), offsets(count * (s.natoms + 1)), starts(count + 1),
      list(s.natoms + 1);
  int64_t stored = 0;
  for (auto _ : state) {
    // Placing the sphere and listing the atoms are timed together with the values.
    for (int32_t i = 0; i < shells; ++i) {
      double r, w;
      grid_radial_point(&r, &w, 5.0, shells, i);
      grid_place_sphere(points.data(), weights.data(), b->xyz + 3 * own, frame, r, r * r * w, count);
      int32_t position;
      grid_list_atoms_near_sphere(list.data(), &position, b->xyz, b->atom_extent, r, own, s.natoms);
      stored += grid_basis_values_block(order, b, points.data(), count, list.data(), values.data(), index.data(),
                                        offsets.data(), starts.data());
    }
    benchmark::DoNotOptimize(values.data());
  }
  // Points of one iteration, 20 * 302 = 6040; the flag multiplies by the iterations and divides by
  // the time, so 2 ms per iteration reads as 3.02 million points/s.
  state.counters["points/s"] = benchmark::Counter(static_cast<double>(shells) * count,
                                                  benchmark::Counter::kIsIterationInvariantRate);
  // stored grows over all iterations and shells, hence the division by all three factors.
  state.counters["functions/point"] = static_cast<double>(stored) / (static_cast<double>(state.iterations()) * shells * count);
}

void BM_BasisValues(benchmark::State& state) { run(state, 0); }
void BM_BasisValuesD1(benchmark::State& state) { run(state, 1); }
void BM_BasisValuesD2(benchmark::State& state) { run(state, 2); }
BENCHMARK(BM_BasisValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BasisValuesD1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BasisValuesD2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane
