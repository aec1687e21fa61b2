// Preparation of the molecular-orbital blocks on water: the closed-shell and
// alpha/beta flavours at cc-pVTZ (N = 58), the spin-orbital one at cc-pVDZ
// (N = 24), one frozen core orbital, orbitals from the core Hamiltonian.
// Besides the whole preparations, the parts apart: the two quarter steps,
// the slice products (rate against la_multiply_blocked on the same shapes in
// the same run: "ratio") and the assembly of the blocks from the
// transformed array, in gigabytes of blocks written per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "correlation/transform.h"
#include "generated/setup/bench/bench_pool.h"
#include "generated/setup/mo_block_add.h"
#include "generated/setup/mo_block_prepare.h"
#include "generated/setup/mo_block_set.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/one_electron_records.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "molecule/basis_library.h"
#include "molecule/basis_record.h"
#include "molecule/tests/basis_test_support.h"
#include "scf/canonical.h"
#include "scf/scf_records.h"

namespace {

using namespace kelvane;

constexpr int32_t kNf = 1, kNo = 4;  // frozen core and active occupied orbitals of water
int32_t N = 0;
std::string loaded;

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::vector<basis_test::TestAtom> water() {
  return {{8, 0, -0.143225816552, 0}, {1, 1.638036840407, 1.136548822547, 0}, {1, -1.638036840407, 1.136548822547, 0}};
}

// A fresh store with water in the given basis: "S", "H", the stored list
// "VNNNN", orbitals "Ca" from the core Hamiltonian and "Fa" = "H".
void setup(const char* library) {
  if (loaded == library) return;
  bench_pool();
  if (!loaded.empty()) rec_close_store();
  loaded = library;
  rec_open_store("", -2000);
  basis_test::write_molecule(water());
  bas_read_basis_sets((std::string(KELVANE_BASIS_DIR "/") + library).c_str(), "basis", "Basis", "Molecule", "Nbasis",
                      nullptr, nullptr, 137.0359895, 0, 0, 0, 0);
  Molecule* mol = mol_read(1, "Molecule");
  N = bas_read(1, "Basis", mol)->nfunc;
  mem_release(mol);
  double nuclear = 0;
  intd_stv_records("Molecule", nullptr, "Basis", "S", "H", "T", nullptr, nullptr, nullptr, nullptr, nullptr, &nuclear,
                   nullptr, nullptr, 0, 0.0);
  intd_two_electron_setup("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, 1, 1e-12);
  const int64_t n = N, d = n * (n + 1) / 2;
  rec_allocate("Ca", 8 * n * n);
  rec_allocate("ea", 8 * n);
  std::vector<double> identity(n * n, 0.0);
  for (int64_t i = 0; i < n; ++i) identity[i * n + i] = 1;
  rec_write("Ca", 0, identity.data(), 8 * n * n);
  scf_orthonormalize_orbitals("S", "Ca", N);
  scf_canonicalize_block("H", "Ca", nullptr, "ea", N, 0, N);
  std::vector<double> H(d);
  rec_read("H", 0, H.data(), 8 * d);
  rec_write("Fa", 0, H.data(), 8 * d);
}

int64_t class_size(const char* cls, int64_t no, int64_t nv) {
  int64_t s = 1;
  for (int k = 0; k < 4; ++k) s *= cls[k] == 'o' ? no : nv;
  return s;
}

void BM_PrepareRestrictedWaterTZ(benchmark::State& state) {
  setup("cc-pvtz.bas");
  const int64_t no = kNo, nv = N - kNf - kNo;
  rec_allocate(kMoOverlapRecord, 8 * nv * nv);
  rec_allocate("ci_Foo", 32 * no * no);
  rec_allocate("ci_Fvo", 32 * nv * no);
  rec_allocate("ci_Fvv", 32 * nv * nv);
  for (int c = 0; c < 6; ++c) rec_allocate(kMoIntegralRecords[c], 8 * class_size(kMoClassNames[c], no, nv));
  for (auto _ : state)
    gen_prepare_blocks_restricted("ci_Foo", "ci_Fvo", "ci_Fvv", kMoOverlapRecord, "ci_Roooo", "ci_Rvooo", "ci_Rvvoo",
                                  "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv", "Ca", nullptr, "S", "Fa", "VNNNN", nullptr, N,
                                  kNf, kNo, 0);
  for (int c = 5; c >= 0; --c) rec_free(kMoIntegralRecords[c]);
  for (const char* name : {"ci_Fvv", "ci_Fvo", "ci_Foo", kMoOverlapRecord}) rec_free(name);
}

std::vector<std::string> unrestricted_names() {
  std::vector<std::string> names(kMoFockRecordsU, kMoFockRecordsU + 6);
  for (const char* cls : kMoClassNames)
    for (const char* pair : kMoSpinPairNames) names.push_back(std::string("ci_R") + cls + pair);
  return names;
}

void BM_PrepareUnrestrictedWaterTZ(benchmark::State& state) {
  setup("cc-pvtz.bas");
  const std::vector<std::string> names = unrestricted_names();
  const char* out[kMoUnrestrictedRecordCount];
  for (int k = 0; k < kMoUnrestrictedRecordCount; ++k) out[k] = names[k].c_str();
  for (auto _ : state) {
    gen_prepare_blocks_unrestricted(out, "Ca", "Ca", "Fa", "Fa", "VNNNN", N, kNf, kNo, kNo);
    state.PauseTiming();
    for (int c = 5; c >= 0; --c)
      for (int pair : {kBb, kAb, kBa, kAa}) rec_free(out[6 + 4 * c + pair]);
    for (int k = 5; k >= 0; --k) rec_free(out[k]);
    state.ResumeTiming();
  }
}

void BM_PrepareSpinOrbitalWaterDZ(benchmark::State& state) {
  setup("cc-pvdz.bas");
  const int64_t no = 2 * kNo, nv = 2 * (N - kNf - kNo);
  rec_allocate("ci_Foo", 8 * no * no);
  rec_allocate("ci_Fvo", 8 * nv * no);
  rec_allocate("ci_Fvv", 8 * nv * nv);
  for (int c = 0; c < 6; ++c) rec_allocate(kMoIntegralRecords[c], 8 * class_size(kMoClassNames[c], no, nv));
  for (auto _ : state)
    gen_prepare_blocks_spin_orbital("ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Roooo", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo",
                                    "ci_Rvvvo", "ci_Rvvvv", "Ca", "Ca", "Fa", "Fa", "VNNNN", N, kNf, kNo, kNo);
  for (int c = 5; c >= 0; --c) rec_free(kMoIntegralRecords[c]);
  for (const char* name : {"ci_Fvv", "ci_Fvo", "ci_Foo"}) rec_free(name);
}

// The two quarter steps of the closed-shell flavour over its 57 active
// orbitals, and then the slice products against the plain multiply.
void BM_TransformWaterTZ(benchmark::State& state) {
  setup("cc-pvtz.bas");
  const int32_t m = N - kNf;
  const int64_t n = N, mm = m;
  double quarter = 0, slices = 0, plain = 0;
  std::vector<double> C(n * mm);
  rec_read("Ca", 8 * n * kNf, C.data(), 8 * n * mm);
  rec_write("ci_Cno_tmp", 0, C.data(), 8 * n * mm);
  double* A = mem_take(mm * mm * mm * mm);
  double* slice = mem_take(n * n);
  double* work = mem_take(n * mm);
  std::vector<double> X(n * n);
  for (int64_t k = 0; k < n * n; ++k) X[k] = 1.0 / static_cast<double>(k % 37 + 1);
  for (auto _ : state) {
    double t = now();
    corr_transform_first_index("ci_Rnnno", "VNNNN", "ci_Cno_tmp", N, 0, m);
    corr_transform_second_index("ci_Rnono", nullptr, "ci_Rnnno", "ci_Cno_tmp", N, 0, m);
    quarter += now() - t;
    t = now();
    gen_transform_slices("ci_Rnono", C.data(), C.data(), A, slice, work, N, m);
    slices += now() - t;
    // The same products on one buffer that stays in the cache.
    t = now();
    for (int64_t s = 0; s < mm * mm; ++s) {
      la_multiply_blocked(X.data(), C.data(), work, N, N, m, 1, 1, 1, 1.0, 0.0);
      la_multiply_blocked(C.data(), work, A + s * mm * mm, m, N, m, -1, 1, 1, 1.0, 0.0);
    }
    plain += now() - t;
    benchmark::DoNotOptimize(A);
    rec_free("ci_Rnono");
    rec_free("ci_Rnnno");
  }
  mem_release(A);
  rec_free("ci_Cno_tmp");
  const double it = static_cast<double>(state.iterations());
  const double mad = static_cast<double>(mm * mm) * static_cast<double>(n * mm) * static_cast<double>(n + mm);
  state.counters["quarter_s"] = quarter / it;
  state.counters["slices_s"] = slices / it;
  state.counters["slice_GMA/s"] = mad * it / slices * 1e-9;
  state.counters["multiply_GMA/s"] = mad * it / plain * 1e-9;
  state.counters["ratio"] = plain / slices;
}

// Assembly of the closed-shell blocks (direct windows) and of the aa blocks
// of the alpha/beta flavour (antisymmetrised windows) from one array:
// clear, add, write; the rate is block bytes written per second, for the
// largest block (vvvv) and for all six.
void assemble(benchmark::State& state, int mode) {
  setup("cc-pvtz.bas");
  const int32_t m = N - kNf;
  const int64_t mm = m, no = kNo, nv = m - kNo;
  double* A = mem_take(mm * mm * mm * mm);
  for (int64_t k = 0; k < mm * mm * mm * mm; ++k) A[k] = 1.0 / static_cast<double>(k % 101 + 1);
  double* B = mem_take(nv * nv * nv * nv);
  for (int c = 0; c < 6; ++c) rec_allocate(kMoIntegralRecords[c], 8 * class_size(kMoClassNames[c], no, nv));
  double all = 0, largest = 0;
  int64_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (int c = 0; c < 6; ++c) {
      const char* cls = kMoClassNames[c];
      int ext[4], src[4];
      for (int k = 0; k < 4; ++k) {
        ext[k] = cls[k] == 'o' ? kNo : static_cast<int>(nv);
        src[k] = cls[k] == 'o' ? 0 : kNo;
      }
      const int64_t size = class_size(cls, no, nv);
      const double t = now();
      vec_fill(B, 0.0, size);
      gk_mo_block_add(B, A, src[0], src[1], src[2], src[3], ext[0], ext[1], ext[2], ext[3], 0, 0, 0, 0, ext[0], ext[1],
                      ext[2], ext[3], m, mode);
      rec_write(kMoIntegralRecords[c], 0, B, 8 * size);
      const double dt = now() - t;
      all += dt;
      if (c == 5) largest += dt;
      bytes += 8 * size;
    }
  }
  for (int c = 5; c >= 0; --c) rec_free(kMoIntegralRecords[c]);
  mem_release(A);
  const double it = static_cast<double>(state.iterations());
  state.counters["all_GB/s"] = static_cast<double>(bytes) * it / all * 1e-9;
  state.counters["vvvv_GB/s"] = 8.0 * static_cast<double>(nv * nv * nv * nv) * it / largest * 1e-9;
}

void BM_AssembleDirectWaterTZ(benchmark::State& state) { assemble(state, 1); }
void BM_AssembleAntisymmetrisedWaterTZ(benchmark::State& state) { assemble(state, 0); }

BENCHMARK(BM_PrepareRestrictedWaterTZ)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrepareUnrestrictedWaterTZ)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TransformWaterTZ)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AssembleDirectWaterTZ)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AssembleAntisymmetrisedWaterTZ)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PrepareSpinOrbitalWaterDZ)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
