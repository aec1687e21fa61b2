// The whole integral transformation and density back-transformation of
// benzene cc-pVDZ (N = 114; No = 15 correlated occupied orbitals with the
// six carbon 1s frozen, Nv = 93), the level of an MP2 gradient (no singles,
// no three- or four-virtual classes), on the program's own stored
// integrals.  Every step's seconds come from its timer section; the
// multiply-add rates of the quarter steps are reported beside them.  The
// AO pair contraction (the particle ladder from the stored list) is timed
// over all No(No+1)/2 pairs of one pass, in vector element updates per
// second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "correlation/integral_transform.h"
#include "correlation/list_kernels.h"
#include "correlation/list_stream.h"
#include "correlation/tensor/records.h"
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

constexpr int32_t kNc = 6, kNo = 15;
int32_t N = 0, Nv = 0;
int64_t stored_values = 0;

std::vector<basis_test::TestAtom> benzene() {
  const double rc = 2.63995, rh = 4.68835;  // bohr: C-C 1.397, C-H 1.084 angstrom
  std::vector<basis_test::TestAtom> atoms;
  for (int k = 0; k < 6; ++k) {
    const double a = k * M_PI / 3;
    atoms.push_back({6, rc * std::cos(a), rc * std::sin(a), 0});
  }
  for (int k = 0; k < 6; ++k) {
    const double a = k * M_PI / 3;
    atoms.push_back({1, rh * std::cos(a), rh * std::sin(a), 0});
  }
  return atoms;
}

void declare(const char* name, int64_t doubles) { rec_allocate(name, 8 * doubles); }

// Molecule, basis, one-electron records, the stored list, orbitals from the
// core Hamiltonian (orthonormal), the Fock matrix taken as H, and the
// transformation's records.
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
  Nv = N - kNc - kNo;
  const int64_t np = int64_t{N} * (N + 1) / 2;
  double nuclear = 0;
  intd_stv_records("Molecule", nullptr, "Basis", "S", "H", "T", nullptr, nullptr, nullptr, nullptr, nullptr,
                   &nuclear, nullptr, nullptr, 0, 0.0);
  intd_two_electron_setup("Molecule", "Basis", "QNN", "VNNNN", nullptr, 0, 1, 1, 1e-12);
  declare("Ca", int64_t{N} * N);
  declare("ea", N);
  std::vector<double> identity(int64_t{N} * N, 0.0);
  for (int i = 0; i < N; ++i) identity[int64_t{i} * N + i] = 1;
  rec_write("Ca", 0, identity.data(), 8 * int64_t{N} * N);
  scf_orthonormalize_orbitals("S", "Ca", N);
  scf_canonicalize_block("H", "Ca", nullptr, "ea", N, 0, N);
  IntegralListHead head = corr_read_list_head("VNNNN");
  stored_values = head.values;
  mem_release(head.bounds);

  const ClosedTransformNames r;
  const int32_t No = kNo;
  for (auto [name, n] : {std::pair{r.Fno, int64_t{N} * No}, {r.Fnv, int64_t{N} * Nv}, {r.Foo, int64_t{No} * No},
                         {r.Fvv, int64_t{Nv} * Nv}, {r.eo, int64_t{No}}, {r.ev, int64_t{Nv}}})
    declare(name, n);
  ten_size_record(r.Rnnno, N, -1, N, No, 1);
  ten_size_record(r.Rnnoo, N, N, No, No, 1);
  ten_size_record(r.Rnono, N, -1, No, No, 1);
  ten_size_record(r.Rnooo, N, No, No, No, 1);
  ten_size_record(r.Rnvoo, N, Nv, No, No, 1);
  ten_size_record(r.Rnovo, N, Nv, No, No, 1);
  ten_size_record(r.Roooo, No, No, No, No, 1);
  ten_size_record(r.Rvvoo, Nv, Nv, No, No, 1);
  ten_size_record(r.Rvovo, Nv, Nv, No, No, 1);
  declare("ci.Wno", int64_t{N} * N);
  ten_size_record("Xpairs", N, N, No, No, 1);
  ten_size_record("Zpairs", N, N, No, No, 1);
  (void)np;
}

const char* const kSteps[] = {"(nn|no)", "(no|no)", "(nn|oo)", "(no|oo)", "(no|vo)",
                              "(nv|oo)", "(oo|oo)", "(vo|vo)", "(vv|oo)"};

// Multiply-adds of each step at level 2.  A packed pair index turned by the
// coefficients (the (no|no) step) serves every element twice, as (mu nu) and
// as (nu mu): its product is the full N x N block times the columns.
double step_work(const std::string& cls) {
  const double n = N, o = kNo, v = Nv, p = n * (n + 1) / 2;
  if (cls == "(no|no)") return n * n * n * o * o;
  if (cls == "(nn|oo)") return p * n * o * o;
  if (cls == "(no|oo)") return n * n * o * o * o;
  if (cls == "(no|vo)") return n * n * v * o * o;
  if (cls == "(nv|oo)") return p * v * o * o;
  if (cls == "(oo|oo)") return n * o * o * o * o;
  if (cls == "(vo|vo)") return n * v * v * o * o;
  if (cls == "(vv|oo)") return n * v * v * o * o;
  return 0;
}

void BM_TransformIntegralsBenzene(benchmark::State& state) {
  setup();
  for (auto _ : state) {
    for (const char* s : kSteps) tim_section((std::string("integral transformation ") + s).c_str(), '0');
    ten_transform_integrals("VNNNN", "H", "Ca", ClosedTransformNames{}, N, kNc, kNo, Nv, 0, 2, 0);
  }
  double quarter_seconds = 0, quarter_work = 0;
  for (const char* s : kSteps) {
    const double t = tim_section((std::string("integral transformation ") + s).c_str(), 'c');
    state.counters[std::string("s") + s] = t;
    if (step_work(s) > 0) {
      state.counters[std::string("MMA/s") + s] = step_work(s) / t * 1e-6;
      quarter_seconds += t;
      quarter_work += step_work(s);
    }
  }
  state.counters["MMA/s quarter steps"] = quarter_work / quarter_seconds * 1e-6;
  state.counters["s total"] = tim_section("integral transformation", 'c');
}

void BM_BacktransformDensityBenzene(benchmark::State& state) {
  setup();
  for (auto _ : state) {
    state.PauseTiming();
    // Fresh intermediates; the integrals of the final classes serve as pieces.
    ten_transform_integrals("VNNNN", "H", "Ca", ClosedTransformNames{}, N, kNc, kNo, Nv, 0, 2, 0);
    state.ResumeTiming();
    ten_backtransform_density("VNNNN", "Ca", "ci.Wno", ClosedTransformNames{}, nullptr, nullptr, nullptr,
                              ClosedDensityPieces{}, N, kNc, kNo, Nv, 0, 2);
  }
}

// The three-index contraction onto the occupied rows alone (stage 7).
void BM_ContractNnnoBenzene(benchmark::State& state) {
  setup();
  ten_transform_integrals("VNNNN", "H", "Ca", ClosedTransformNames{}, N, kNc, kNo, Nv, 0, 2, 0);
  for (auto _ : state) ten_ao_contract_nnno("ci.Rnnno", "VNNNN", "ci.Wno", N, kNc, kNo);
  state.counters["updates/s"] = benchmark::Counter(4.0 * stored_values * kNo, benchmark::Counter::kIsIterationInvariantRate);
}

// The pair matrices of the AO pair exchange benchmarks; the rate counter.
void write_pairs() {
  const int64_t n = int64_t{N} * N * kNo * kNo;
  std::vector<double> x(n);
  for (int64_t e = 0; e < n; ++e) x[e] = 1.0 / static_cast<double>((e * 7) % 97 + 1) - 0.02;
  rec_write("Xpairs", 0, x.data(), 8 * n);
}

void count_pair_updates(benchmark::State& state) {
  const double pairs = kNo * (kNo + 1) / 2.0;
  state.counters["updates/s"] = benchmark::Counter(8.0 * stored_values * pairs, benchmark::Counter::kIsIterationInvariantRate);
}

// The AO pair exchange contraction over the No(No+1)/2 symmetric pairs.
void BM_AoPairExchangeBenzene(benchmark::State& state) {
  setup();
  write_pairs();
  for (auto _ : state) ten_ao_pair_exchange_contract("Zpairs", "Xpairs", "VNNNN", kNo, kNo, 1);
  count_pair_updates(state);
}

// The same as an iteration after the first sees it: the operator panels
// kept in the store, filled by an untimed first call.
void BM_AoPairExchangeKeptBenzene(benchmark::State& state) {
  setup();
  write_pairs();
  const int64_t kept = ten_ao_pair_exchange_keep("Kpanels", "VNNNN");
  if (kept == 0) {
    state.SkipWithError("no kept panels (the reference arithmetic, or no room in the store)");
    return;
  }
  ten_ao_pair_exchange_contract("Zpairs", "Xpairs", "VNNNN", kNo, kNo, 1);
  for (auto _ : state) ten_ao_pair_exchange_contract("Zpairs", "Xpairs", "VNNNN", kNo, kNo, 1);
  ten_ao_pair_exchange_keep_end();
  count_pair_updates(state);
  state.counters["MB kept"] = static_cast<double>(kept) / 1048576.0;
}

BENCHMARK(BM_TransformIntegralsBenzene)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BacktransformDensityBenzene)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ContractNnnoBenzene)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AoPairExchangeBenzene)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AoPairExchangeKeptBenzene)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
