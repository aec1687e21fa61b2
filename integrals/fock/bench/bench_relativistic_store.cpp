// Rate of the stored two-electron integrals of water in cc-pVDZ (H, O) with
// small-component coefficients (the shipped level-1 library): the plain list
// against the scalar-relativistic one, whose function-pair densities reach
// Hermite order 2 l + 2 per side; and the centre derivatives of the
// scalar-relativistic (O O | O O) atom quartet. Counters: stored integrals
// (or derivative integrals) per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "integrals/drivers/four_index_list.h"
#include "integrals/fock/stored_integrals.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "runtime/source_tree.h"

namespace kelvane {
namespace {

Basis* water() {
  static Basis* bas = nullptr;
  if (bas != nullptr) return bas;
  mem_hook(nullptr, int64_t{1} << 30, 0);
  rec_open_store("/tmp", -64);
  const double atoms[3][4] = {{8, 0.0, -0.143225816552, 0.0}, {1, 1.638036840407, 1.136548822547, 0.0},
                              {1, -1.638036840407, 1.136548822547, 0.0}};
  auto* entries = mem_take<MoleculeInputAtom>(3);
  std::memset(entries, 0, sizeof(MoleculeInputAtom) * 3);
  for (int32_t i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) entries[i].xyz[k] = atoms[i][k + 1];
    entries[i].atomic_number = static_cast<int32_t>(atoms[i][0]);
    entries[i].frag_mult = 1;
    for (int k = 0; k < 32; ++k) entries[i].conn_index[k] = -1;
  }
  Molecule* built = mol_build_record(entries, 3, 3);
  for (int32_t i = 0; i < 3; ++i) built->charge[i] = atoms[i][0];
  mol_write("Molecule", built);
  mem_release(entries);
  const std::string library = source_tree_file(__FILE__, "/integrals/", "basis/h2o-cc-pvdz-level1.bas");
  bas_read_basis_sets(library.c_str(), "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr, 137.0359895, 1, 0,
                      0, 0);
  Molecule* mol = mol_read(1, "Molecule");
  bas = bas_read(1, "Basis", mol);
  return bas;
}

// mode 0 plain, 1 scalar-relativistic; the segmented member for both.
void BM_StoreWater(benchmark::State& state) {
  water();
  const int32_t mode = static_cast<int32_t>(state.range(0));
  int64_t stored = 0;
  for (auto _ : state) {
    intd_ao_integral_records("Molecule", "Basis", "QNN", "VNNNN", nullptr, mode, 1, 0, 1e-10);
    int64_t head[2];
    rec_read("VNNNN", 0, head, 16);
    stored += head[1];
    rec_free("VNNNN");
  }
  state.counters["integrals/s"] = benchmark::Counter(static_cast<double>(stored), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StoreWater)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ScalarRelativisticOxygenQuartetDerivatives(benchmark::State& state) {
  Basis* bas = water();
  const int64_t n = bas->blocks[0]->nfunc, size = n * n * n * n;
  std::vector<double> out(12 * size);
  int64_t done = 0;
  for (auto _ : state) {
    jk_relativistic_atom_quartet_derivatives(out.data(), bas, 0, 0, 0, 0, 1e-12);
    benchmark::DoNotOptimize(out.data());
    done += 12 * size;
  }
  state.counters["integrals/s"] = benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScalarRelativisticOxygenQuartetDerivatives)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane

