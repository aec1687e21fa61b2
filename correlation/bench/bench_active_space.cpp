// The active-space chain of one MCSCF pass on benzene cc-pVDZ (N = 114)
// with 18 inactive and 6 active orbitals (the pi space), on the program's
// own stored integrals: the inactive-core Hamiltonian, the four index steps
// and the gather of the (oo|oo) pair matrix; then the scatter of a pair
// density and its back-transformation to the list. The third and fourth
// index steps are reported in multiply-adds per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "correlation/active_space.h"
#include "correlation/transform.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/one_electron_records.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/tests/basis_test_support.h"
#include "scf/canonical.h"
#include "scf/scf_records.h"

namespace {

using namespace kelvane;

constexpr int32_t kNc = 18, kNo = 6;
int32_t N = 0;

std::vector<basis_test::TestAtom> benzene() {
  const double rc = 2.63995, rh = 4.68835;  // bohr: C-C 1.397, C-H 1.084 angstrom
  std::vector<basis_test::TestAtom> atoms;
  for (int k = 0; k < 6; ++k) atoms.push_back({6, rc * std::cos(k * M_PI / 3), rc * std::sin(k * M_PI / 3), 0});
  for (int k = 0; k < 6; ++k) atoms.push_back({1, rh * std::cos(k * M_PI / 3), rh * std::sin(k * M_PI / 3), 0});
  return atoms;
}

// Molecule, basis, one-electron records, the stored list, orbitals from
// the core Hamiltonian, and the driver records.
void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  mem_hook(nullptr, int64_t{1536} << 20, 0);
  rec_open_store("", -2500);
  basis_test::write_molecule(benzene());
  bas_read_basis_sets(KELVANE_BASIS_DIR "/cc-pvdz.bas", "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr,
                      137.0359895, 0, 0, 0, 0);
  Molecule* mol = mol_read(1, "Molecule");
  N = bas_read(1, "Basis", mol)->nfunc;
  mem_release(mol);
  double nuclear = 0;
  intd_stv_records("Molecule", nullptr, "Basis", "S", "H", "T", nullptr, nullptr, nullptr, nullptr, nullptr,
                   &nuclear, nullptr, nullptr, 0, 0.0);
  intd_two_electron_setup("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, 1, 1e-12);
  rec_allocate("Ca", 8 * int64_t{N} * N);
  rec_allocate("ea", 8 * int64_t{N});
  std::vector<double> identity(int64_t{N} * N, 0.0);
  for (int i = 0; i < N; ++i) identity[int64_t{i} * N + i] = 1;
  rec_write("Ca", 0, identity.data(), 8 * int64_t{N} * N);
  scf_orthonormalize_orbitals("S", "Ca", N);
  scf_canonicalize_block("H", "Ca", nullptr, "ea", N, 0, N);
  const int64_t d = int64_t{N} * (N + 1) / 2, P = int64_t{kNo} * (kNo + 1) / 2;
  for (const char* name : {"mc.Fc", "mc.Dc"}) rec_allocate(name, 8 * d);
  rec_allocate("ci.H", 8 * P);
  rec_allocate("ci.R", 8 * P * (P + 1) / 2);
  std::vector<double> density(P * (P + 1) / 2);
  for (size_t k = 0; k < density.size(); ++k) density[k] = 1.0 / static_cast<double>(k % 13 + 1);
  rec_allocate("ci.Pw", 8 * P * (P + 1) / 2);
  rec_write("ci.Pw", 0, density.data(), 8 * P * (P + 1) / 2);
}

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_ActiveSpaceForwardBenzene(benchmark::State& state) {
  setup();
  double third = 0, fourth = 0;
  for (auto _ : state) {
    double core = 0;
    corr_active_core_hamiltonian("ci.H", "mc.Fc", "mc.Dc", "Ca", "H", "VNNNN", &core, N, kNc, kNo);
    corr_transform_first_index("Rnnno", "VNNNN", "Ca", N, kNc, kNo);
    corr_transform_second_index("Rnono", "Rnnoo", "Rnnno", "Ca", N, kNc, kNo);
    double t = now();
    corr_transform_third_index("Rnooo", "Rnnoo", "Ca", N, kNc, kNo);
    third += now() - t;
    t = now();
    corr_transform_fourth_index("Roooo", "Rnooo", "Ca", N, kNc, kNo);
    fourth += now() - t;
    corr_gather_active_integrals("ci.R", "Roooo", kNo);
  }
  const double n = N, o = kNo, it = static_cast<double>(state.iterations());
  // Third index: per (i, w) a packed N x N block turned to No rows; fourth:
  // per (i, w) No rows of N turned to No.
  state.counters["MMA/s third"] = n * n * o * o * o / (third / it) * 1e-6;
  state.counters["MMA/s fourth"] = n * o * o * o * o / (fourth / it) * 1e-6;
}

void BM_ActiveSpaceBackBenzene(benchmark::State& state) {
  setup();
  for (auto _ : state) {
    corr_scatter_active_density("ci.Pw", "Poooo", 0, kNo);
    corr_back_transform_fourth_index("Poooo", "Rnooo", "Ca", N, kNc, kNo);
    corr_back_transform_third_index("Rnooo", "Rnnoo", "Ca", N, kNc, kNo);
    corr_back_transform_second_index("Rnnoo", "Rnnno", "Ca", N, kNc, kNo);
    corr_back_transform_first_index("Rnnno", "VNNNN", "Ca", N, kNc, kNo);
  }
}

BENCHMARK(BM_ActiveSpaceForwardBenzene)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ActiveSpaceBackBenzene)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
