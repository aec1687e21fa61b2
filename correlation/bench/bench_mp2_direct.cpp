// Integral-direct MP2 of benzene cc-pVDZ (N = 114, six carbon 1s frozen, L =
// 15 correlated occupied orbitals, core-Hamiltonian orbitals): the seconds of
// the (ij) stage (half-transformed pair blocks from the four-centre
// integrals), the pair sort and the (ab) stage, one run each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/mp2_direct.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/one_electron_records.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/tests/basis_test_support.h"
#include "runtime/runtime.h"
#include "scf/canonical.h"
#include "scf/scf_records.h"

namespace {

using namespace kelvane;

constexpr int32_t kNc = 6, kL = 15;
int32_t N = 0;

void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  mem_hook(nullptr, int64_t{1536} << 20, 0);
  rec_open_store("", -2500);
  std::vector<basis_test::TestAtom> atoms;
  for (int k = 0; k < 12; ++k) {
    const double a = (k % 6) * M_PI / 3, r = k < 6 ? 2.63995 : 4.68835;  // bohr
    atoms.push_back({k < 6 ? 6 : 1, r * std::cos(a), r * std::sin(a), 0});
  }
  basis_test::write_molecule(atoms);
  bas_read_basis_sets(KELVANE_BASIS_DIR "/cc-pvdz.bas", "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr,
                      137.0359895, 0, 0, 0, 0);
  Molecule* mol = mol_read(1, "Molecule");
  N = bas_read(1, "Basis", mol)->nfunc;
  mem_release(mol);
  double nuclear = 0;
  intd_stv_records("Molecule", nullptr, "Basis", "S", "H", "T", nullptr, nullptr, nullptr, nullptr, nullptr,
                   &nuclear, nullptr, nullptr, 0, 0.0);
  // the estimates "QNN" only: no integral list is kept
  intd_two_electron_setup("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, 1, 1e-12);
  rec_free("VNNNN");
  rec_allocate("Ca", 8 * int64_t{N} * N);
  rec_allocate("ea", 8 * int64_t{N});
  std::vector<double> identity(int64_t{N} * N, 0.0);
  for (int i = 0; i < N; ++i) identity[int64_t{i} * N + i] = 1;
  rec_write("Ca", 0, identity.data(), 8 * int64_t{N} * N);
  scf_orthonormalize_orbitals("S", "Ca", N);
  scf_canonicalize_block("H", "Ca", nullptr, "ea", N, 0, N);
}

void BM_DirectMp2Benzene(benchmark::State& state) {
  setup();
  for (auto _ : state) {
    double energy = 0;
    std::FILE* keep = stdout;
    stdout = std::fopen("/dev/null", "w");
    corr_mp2_direct("Molecule", "Basis", "QNN", "Ca", "ea", &energy, kNc, kL, 1e-10, 0);
    std::fclose(stdout);
    stdout = keep;
    benchmark::DoNotOptimize(energy);
  }
  for (const char* label : {"Integral Transformation (ij)", "Integral Transformation (ab)"})
    state.counters[label] = tim_section(label, 't');
}
BENCHMARK(BM_DirectMp2Benzene)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
