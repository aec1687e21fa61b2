// CAS-SCF of water in cc-pVDZ (N = 24) on the program's own stored
// integrals: the one-pass active-space transformation (core Fock part,
// Coulomb- and exchange-type integrals of all active pairs) for 8 active
// orbitals, in stored values per second (two passes, the Coulomb-type and
// the exchange-type sets, four sets per vector operation; and the reference
// pass, one at a time); a whole CAS(4,4) run; one CI step
// of a CAS(8,8) with the explicit CI (4900 determinants).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "correlation/casscf/active_integrals.h"
#include "correlation/casscf/casscf.h"
#include "correlation/casscf/casscf_support.h"
#include "correlation/list_stream.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/one_electron_records.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/tests/basis_test_support.h"
#include "scf/canonical.h"
#include "scf/scf_records.h"

namespace {

using namespace kelvane;

int32_t N = 0;
int64_t stored_values = 0;
double nuclear = 0.0;

void declare(const char* name, int64_t doubles) { rec_allocate(name, 8 * doubles); }

void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  mem_hook(nullptr, int64_t{1536} << 20, 0);
  rec_open_store("", -2500);
  basis_test::write_molecule(
      {{8, 0.0, 0.0, 0.0}, {1, 0.0, 1.430428809173, 1.107157044534}, {1, 0.0, -1.430428809173, 1.107157044534}});
  bas_read_basis_sets(KELVANE_BASIS_DIR "/cc-pvdz.bas", "basis", "Basis", "Molecule", "Nbasis", nullptr, nullptr,
                      137.0359895, 0, 0, 0, 0);
  Molecule* mol = mol_read(1, "Molecule");
  N = bas_read(1, "Basis", mol)->nfunc;
  mem_release(mol);
  intd_stv_records("Molecule", nullptr, "Basis", "S", "H", "T", nullptr, nullptr, nullptr, nullptr, nullptr,
                   &nuclear, nullptr, nullptr, 0, 0.0);
  intd_two_electron_setup("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, 1, 1e-12);
  const int64_t v = int64_t{N} * (N + 1) / 2;
  declare("Ca", int64_t{N} * N);
  declare("C0", int64_t{N} * N);
  declare("ea", N);
  declare("D", v);
  declare("W", v);
  std::vector<double> identity(int64_t{N} * N, 0.0);
  for (int i = 0; i < N; ++i) identity[int64_t{i} * N + i] = 1;
  rec_write("Ca", 0, identity.data(), 8 * int64_t{N} * N);
  scf_orthonormalize_orbitals("S", "Ca", N);
  scf_canonicalize_block("H", "Ca", nullptr, "ea", N, 0, N);
  rec_copy("C0", "Ca", 0, 0, 8 * int64_t{N} * N);
  IntegralListHead head = corr_read_list_head("VNNNN");
  stored_values = head.values;
  mem_release(head.bounds);
}

void BM_ActiveTransform(benchmark::State& state) {
  setup();
  const int32_t Nc = 1, na = 8, np = na * (na + 1) / 2;
  const int64_t v = int64_t{N} * (N + 1) / 2;
  declare("b.F", v);
  declare("b.J", np * v);
  declare("b.K", int64_t{np} * N * N);
  scf_density_from_orbitals("D", nullptr, "Ca", N, Nc);
  const auto transform = state.range(0) != 0 ? ten_ao_active_transform_reference : ten_ao_active_transform;
  for (auto _ : state) transform("b.F", "b.J", "b.K", "D", "Ca", "VNNNN", N, Nc, na);
  state.counters["values/s"] = benchmark::Counter(static_cast<double>(stored_values) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
  for (const char* r : {"b.K", "b.J", "b.F"}) rec_free(r);
}
// Argument 1: the reference pass (the sets one element at a time).
BENCHMARK(BM_ActiveTransform)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The response step's exchange-type sums of N2 cc-pVDZ's shape (28 basis
// functions, 8 active orbitals: 36 pairs x 8), four mu at a time (arg 0) or
// the reference (arg 1).
void BM_ExchangePairRows(benchmark::State& state) {
  const int32_t n = 28, no = 8;
  const int64_t nn = int64_t{n} * n, K = int64_t{no} * (no + 1) / 2;
  std::vector<double> X(K * nn), XT(K * nn), C(int64_t{no} * n), r(n, 0.0);
  for (size_t i = 0; i < X.size(); ++i) X[i] = std::sin(0.37 * static_cast<double>(i));
  for (size_t i = 0; i < C.size(); ++i) C[i] = std::cos(0.11 * static_cast<double>(i));
  for (auto _ : state) {
    if (!state.range(0)) casscf::transpose_pair_blocks(XT.data(), X.data(), K, n);
    for (int32_t k = 0; k < no; ++k)
      for (int32_t l = 0; l <= k; ++l)
        for (int32_t w = 0; w < no; ++w) {
          if (state.range(0))
            casscf::exchange_pair_rows_reference(r.data(), X.data(), C.data() + k * n, C.data() + l * n, w, l, k, n);
          else
            casscf::exchange_pair_rows(r.data(), X.data(), XT.data(), C.data() + k * n, C.data() + l * n, w, l, k, n);
        }
    benchmark::DoNotOptimize(r.data());
  }
}
BENCHMARK(BM_ExchangePairRows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CasscfRun44(benchmark::State& state) {
  setup();
  const double w = 1.0;
  double E = 0.0;
  for (auto _ : state) {
    rec_copy("Ca", "C0", 0, 0, 8 * int64_t{N} * N);
    casscf_run("S", "H", "VNNNN", "Ca", "ea", "D", "W", &E, &w, nuclear, N, 3, 4, 2, 2, 4, 1, 0, 0, 0, 1, 0, 64,
               1e-6);
  }
  state.counters["E"] = E;
}
BENCHMARK(BM_CasscfRun44)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CiStepExplicit88(benchmark::State& state) {
  setup();
  const double w = 1.0;
  const CasscfSpaces s = casscf_spaces(N, 1, 8, 4, 4, 1, 8, 0, 1);
  rec_copy("Ca", "C0", 0, 0, 8 * int64_t{N} * N);
  casscf_create_records(s);
  for (auto _ : state)
    casscf_ci_step("H", "VNNNN", "Ca", "mc.G0no", "mc.Hoo", "mc.Roooo", "mc.D0oo", "mc.P0oooo", "mc.TCI", "mc.ECI",
                   "mc.Fnnc", "mc.F0nno", "mc.Dnnc", "mc.Rnnoo", "mc.Rnono", "mc.Rnooo", &w, nuclear, 1e-8, N, 1, 8,
                   4, 4, 8, 1, -1, -1, 0, 1, 0, 0);
  casscf_remove_records();
}
BENCHMARK(BM_CiStepExplicit88)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
