// Speed of the contraction kernels at No = 10, Nv = 100 on one node, next to
// the blocked multiply on a 1024 x 1024 x 1024 product.  Reports millions of
// multiply-adds per second as "MMA/s".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "correlation/tensor/domains.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/pair_analysis.h"
#include "correlation/tensor/quarter.h"
#include "correlation/tensor/records.h"
#include "linalg/localization.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

constexpr int32_t kNo = 10, kNv = 100;

void fill(const char* name, int64_t n, int32_t seed) {
  std::vector<double> v(n);
  for (int64_t e = 0; e < n; ++e) v[e] = 1.0 / static_cast<double>((e * 7 + seed) % 97 + 1) - 0.02;
  rec_write(name, 0, v.data(), 8 * n);
}

// The store holds the records of one family of benchmarks at a time.
enum class Store { kNone, kKernels, kQuarter, kCis, kLocal };
Store current = Store::kNone;

// One store and pool for the program: the doubles records and the vvvv record.
void setup() {
  if (current == Store::kKernels) return;
  if (current == Store::kNone) mem_hook(nullptr, int64_t{512} << 20, 0);
  current = Store::kKernels;
  rec_open_store("", -1100);
  const int64_t d = int64_t{kNo} * kNo * kNv * kNv, v = int64_t{kNv} * kNv * kNv * kNv;
  for (const char* name : {"X", "Y", "Z"}) {
    ten_size_record(name, kNv, kNv, kNo, kNo, 1);
    fill(name, d, name[0]);
  }
  ten_size_record("O", kNo, kNo, kNo, kNo, 1);
  fill("O", int64_t{kNo} * kNo * kNo * kNo, 3);
  ten_size_record("V", kNv, kNv, kNv, kNv, 1);
  fill("V", v, 5);
}

void report(benchmark::State& state, double mad) {
  state.counters["MMA/s"] = benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

const double kRing = static_cast<double>(kNo) * kNo * kNo * kNv * kNv * kNv;

// Argument: 0 the batched course, 1 the block-by-block reference course.
void BM_Ring(benchmark::State& state) {
  setup();
  ten_ring_select_course(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) ten_contract_vvvooo_acik_cbkj("Z", "X", "Y", 1.0, 0.0, kNo, kNv, 1, 2, 2);
  report(state, kRing);
}

void BM_RingOpen(benchmark::State& state) {
  setup();
  ten_ring_select_course(static_cast<int32_t>(state.range(0)));
  for (auto _ : state)
    ten_contract_vvvooo_acik_cbkj_open("Z", "X", "Y", 1.0, 1.0, kNo, kNo, kNo, kNv, kNv, kNv, -1, -1, -1);
  report(state, kRing);
}

void BM_RingPair(benchmark::State& state) {
  setup();
  ten_ring_select_course(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) ten_contract_vvvooo_acik_cbkj_pair("Z", "X", "Y", 1.0, 1.0, kNo, kNv, 2);
  report(state, 2 * kRing);
}

// One ring product added in both orientations of the virtual pair (the
// contraction of the joined quadratic block's second intermediate).
void BM_RingBoth(benchmark::State& state) {
  setup();
  ten_ring_select_course(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) ten_contract_vvvooo_acik_cbkj_both("Z", "X", "Y", 1.0, 2.0, 1.0, kNo, kNv, 1, -1);
  report(state, kRing);
}

// The X(c,a,k,i) ring ("XcakiYcbkj", Y pre-operation 2B - B^T): argument
// 0 one product per i and k over a batch of j, 1 one product per i, j, k.
void BM_RingCaki(benchmark::State& state) {
  setup();
  ten_ring_select_course(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) ten_contract_vvvooo_caki_cbkj("Z", "X", "Y", 1.0, 1.0, kNo, kNv, 1, 1, 2);
  ten_ring_select_course(0);
  report(state, kRing);
}

// The open-shell X(c,a,k,i) ring at the allyl radical's UHF-CCSD(T) size
// (No = 9, Nv = 55, the records "Xa", "Ya", "Za" beside the kernels'
// store): argument 0 one product per i and k over a batch of j, 1 one
// product per i, j and k.
void BM_RingCakiOpen(benchmark::State& state) {
  setup();
  constexpr int32_t no = 9, nv = 55;
  if (!rec_exists("Xa"))
    for (const char* name : {"Xa", "Ya", "Za"}) {
      ten_size_record(name, nv, nv, no, no, 1);
      fill(name, int64_t{no} * no * nv * nv, name[0]);
    }
  ten_ring_select_course(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) ten_contract_vvvooo_caki_cbkj_open("Za", "Xa", "Ya", 1.0, 1.0, no, no, no, nv, nv, nv, 1, 1, 1);
  ten_ring_select_course(0);
  report(state, static_cast<double>(no) * no * no * nv * nv * nv);
}

// The singles records "S" and "G" beside the kernels' store.
void singles_records() {
  if (rec_exists("S")) return;
  ten_size_record("S", kNv, kNo, 0, 0, 1);
  ten_size_record("G", kNv, kNo, 0, 0, 1);
  fill("S", int64_t{kNv} * kNo, 7);
  fill("G", int64_t{kNv} * kNo, 9);
}

// The four views with singles of a ring (Y pre-operation 2B - B^T), which
// the folded CCSD response takes in place of three XcakiYcbkj rings; MMA
// counts the No^3 Nv^2 products of the two triple-occupied views.
void BM_RingViews(benchmark::State& state) {
  setup();
  singles_records();
  const double w[4] = {2.0, 2.0, -1.0, -1.0};
  for (auto _ : state) ten_ring_views_bj("G", "X", "Y", "S", 1.0, w, 1, 2, kNo, kNv);
  report(state, 4.0 * kNo * kNo * kNo * kNv * kNv);
}

// The pair ring with Y the product of two singles (type 2, as the CCSD
// response's first quadratic block takes it), which stands for two ring
// products; MMA counts its No^3 Nv^2 products of the W intermediate and
// its contraction, per X code.
void BM_RingSingles(benchmark::State& state) {
  setup();
  singles_records();
  for (auto _ : state) ten_contract_vvvooo_acik_ck_bj_pair("Z", "X", "S", 1.0, 1.0, kNo, kNv, 2);
  report(state, 4.0 * kNo * kNo * kNo * kNv * kNv);
}

// "XbcakYcbij", Z(a,k,i,j) = sum_bc X(b,c,a,k) Y(b,c,i,j): argument 0 one
// product per k over a batch of j, 1 one product per j and k.
void BM_Bcak(benchmark::State& state) {
  setup();
  ten_bcak_select_course(static_cast<int32_t>(state.range(0)));
  // The vvvv record serves as X (No slices of Nv^3 doubles).
  for (auto _ : state) ten_contract_vvvooo_bcak_bcij("Z", "V", "Y", 1.0, kNo, kNv);
  ten_bcak_select_course(0);
  report(state, kRing);
}

// "XabckYckij", Z(a,b,i,j) += sum_ck X(a,b,c,k) Y(c,k,i,j): argument 0 one
// product per k over a batch of j, 1 one product per j and k.
void BM_Abck(benchmark::State& state) {
  setup();
  ten_ring_select_course(static_cast<int32_t>(state.range(0)));
  // The vvvv record serves as X (No slices of Nv^3 doubles), a doubles
  // record as Y.
  for (auto _ : state) ten_contract_vvvooo_abck_ckij("Z", "V", "X", 1.0, kNo, kNv);
  ten_ring_select_course(0);
  report(state, kRing);
}

// "XabklYabij", Z(k,l,i,j) = sum_ab X(a,b,k,l) Y(a,b,i,j): argument 0 one
// product per l over a batch of j, 1 one product per j and l.
void BM_Abkl(benchmark::State& state) {
  setup();
  ten_abkl_select_course(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) ten_contract_vvoooo_abkl_abij("O", "X", "Y", 1.0, 0.0, kNo, kNv, 1);
  ten_abkl_select_course(0);
  report(state, static_cast<double>(kNo) * kNo * kNo * kNo * kNv * kNv);
}

// Pair energies E(j,i) = sum_ab X(a,b,j,i) (2 Y(a,b,j,i) - Y(b,a,j,i)).
void BM_PairEnergies(benchmark::State& state) {
  setup();
  if (rec_exists("E") == 0) rec_allocate("E", 8 * int64_t{kNo} * kNo);
  for (auto _ : state) ten_pair_energies("X", "Y", "E", kNo, kNv);
  report(state, static_cast<double>(kNo) * kNo * kNv * kNv);
}

// Hole ladder Z(a,b,i,j) += sum_kl X(i,j,k,l) Y(a,b,k,l).
void BM_HoleLadder(benchmark::State& state) {
  setup();
  for (auto _ : state) ten_contract_vvoooo_ijkl_abkl("Z", "O", "Y", kNo, kNv);
  report(state, static_cast<double>(kNo) * kNo * kNo * kNo * kNv * kNv);
}

void BM_HoleLadderBroadcast(benchmark::State& state) {
  setup();
  for (auto _ : state) ten_contract_vvoooo_klij_abkl("Z", "O", "Y", 1.0, kNo, kNv);
  report(state, static_cast<double>(kNo) * kNo * kNo * kNo * kNv * kNv);
}

// Particle ladder over the vvvv record: No(No+1)/2 pairs.
void BM_ParticleLadder(benchmark::State& state) {
  setup();
  for (auto _ : state) ten_contract_vvvvoo_abcd_cdij("Z", "V", "Y", kNo, kNv);
  report(state, static_cast<double>(kNo) * (kNo + 1) / 2 * kNv * kNv * kNv * kNv);
}

void BM_Multiply1024(benchmark::State& state) {
  const int32_t n = 1024;
  std::vector<double> a(static_cast<size_t>(n) * n), b(a.size()), c(a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = 1.0 / static_cast<double>(i % 97 + 1);
    b[i] = 1.0 / static_cast<double>(i % 89 + 2);
  }
  for (auto _ : state) {
    la_multiply_blocked(a.data(), b.data(), c.data(), n, n, n, 1, 1, 1, 1.0, 0.0);
    benchmark::DoNotOptimize(c.data());
  }
  report(state, static_cast<double>(n) * n * n);
}

// ------------------------------------------------------------ quarter steps
// A benzene cc-pVDZ sized transformation: N = 114, No = 21, Nv = 93.
constexpr int32_t kN = 114, kQo = 21, kQv = 93;
constexpr int64_t kP = int64_t{kN} * (kN + 1) / 2;

void setup_quarter() {
  if (current == Store::kQuarter) return;
  if (current == Store::kNone) mem_hook(nullptr, int64_t{512} << 20, 0);
  current = Store::kQuarter;
  rec_open_store("", -1100);
  ten_size_record("C", kN, kN, 0, 0, 1);
  fill("C", int64_t{kN} * kN, 11);
  ten_size_record("Rnnno", kN, -1, kN, kQo, 1);  // (nn|no)
  fill("Rnnno", kP * kN * kQo, 13);
  ten_size_record("Rnnoo", kN, kN, kQo, kQo, 1);
  fill("Rnnoo", int64_t{kN} * kN * kQo * kQo, 17);
  ten_size_record("Rnvoo", kN, kQv, kQo, kQo, 1);
  fill("Rnvoo", int64_t{kN} * kQv * kQo * kQo, 19);
  ten_size_record("Rvvoo", kQv, kQv, kQo, kQo, 1);
  fill("Rvvoo", int64_t{kQv} * kQv * kQo * kQo, 23);
  ten_size_record("Rnvno", kN, -1, kQv, kQo, 1);
  fill("Rnvno", kP * kQv * kQo, 29);
}

// (nn|no) -> (no|no): packed blocks times the occupied columns.
void BM_QuarterPackedPair(benchmark::State& state) {
  setup_quarter();
  for (auto _ : state) ten_transform_packed_pair_index("Rnnoo", "Rnnno", "C", kN, 0, kQo, kQo);
  report(state, static_cast<double>(kN) * kN * kN * kQo * kQo);
}
// (nn|no) -> (nn|vo): one product per slice over the packed pairs.
void BM_QuarterPairRecord(benchmark::State& state) {
  setup_quarter();
  for (auto _ : state) ten_transform_pair_record_index("Rnvno", "Rnnno", "C", kN, kQo, kQv, kQo);
  report(state, static_cast<double>(kP) * kN * kQv * kQo);
}
// (no|no) -> (no|vo) block by block.
void BM_QuarterSecondIndex(benchmark::State& state) {
  setup_quarter();
  for (auto _ : state) ten_transform_block_second_index("Rnvoo", "Rnnoo", "C", kN, kQo, kQv, kQo, kQo);
  report(state, static_cast<double>(kN) * kN * kQv * kQo * kQo);
}
// (no|vo) -> (vo|vo): one product per slice.
void BM_QuarterFirstIndex(benchmark::State& state) {
  setup_quarter();
  for (auto _ : state) ten_transform_block_first_index("Rvvoo", "Rnvoo", "C", kN, kQo, kQv, kQv, kQo, kQo);
  report(state, static_cast<double>(kN) * kQv * kQv * kQo * kQo);
}
// The reverse steps and the coefficient derivative of the pair-record step.
void BM_BackFirstIndex(benchmark::State& state) {
  setup_quarter();
  for (auto _ : state) ten_backtransform_block_first_index("Rvvoo", "Rnvoo", "C", kN, kQo, kQv, kQv, kQo, kQo, 0);
  report(state, static_cast<double>(kN) * kQv * kQv * kQo * kQo);
}
void BM_BackPackedPair(benchmark::State& state) {
  setup_quarter();
  for (auto _ : state) ten_backtransform_packed_pair_index("Rnnoo", "Rnnno", "C", kN, 0, kQo, kQo, 0);
  // Two half products into the packed triangle per block.
  report(state, static_cast<double>(kN) * (kN + 1) * kQo * kN * kQo);
}
void BM_BackPairRecord(benchmark::State& state) {
  setup_quarter();
  for (auto _ : state) ten_backtransform_pair_record_index("Rnvno", "Rnnno", "C", kN, kQo, kQv, kQo, 0);
  report(state, static_cast<double>(kP) * kN * kQv * kQo);
}
void BM_GradientPairRecord(benchmark::State& state) {
  setup_quarter();
  for (auto _ : state) ten_gradient_pair_record_index("Rnvno", "Rnnno", "C", kN, kQo, kQv, kQo);
  report(state, static_cast<double>(kP) * kN * kQv * kQo);
}

// CIS sigma vectors of a 130-function molecule (No = 20, Nv = 110) for a
// batch of 20 trial vectors: every (vv|oo) and exchange slice read once per
// batch, one Nv x Nv by Nv x 20 product per block.
constexpr int32_t kCisNo = 20, kCisNv = 110, kCisBatch = 20;

void setup_cis() {
  if (current == Store::kCis) return;
  if (current == Store::kNone) mem_hook(nullptr, int64_t{512} << 20, 0);
  current = Store::kCis;
  rec_open_store("", -1100);
  const int64_t d = int64_t{kCisNo} * kCisNo * kCisNv * kCisNv, n = int64_t{kCisNo} * kCisNv;
  for (const char* name : {"Rvvoo", "Rvovo"}) {
    ten_size_record(name, kCisNv, kCisNv, kCisNo, kCisNo, 1);
    fill(name, d, name[2]);
  }
  ten_size_record("eo", kCisNo, 1, 0, 0, 1);
  fill("eo", kCisNo, 31);
  ten_size_record("ev", kCisNv, 1, 0, 0, 1);
  fill("ev", kCisNv, 37);
  ten_size_record("TK", kCisNv, kCisNo, 0, 0, kCisBatch);
  fill("TK", n * kCisBatch, 41);
  ten_size_record("GK", kCisNv, kCisNo, 0, 0, kCisBatch);
}

void BM_CisSigmaVectors(benchmark::State& state) {
  setup_cis();
  for (auto _ : state) ten_cis_sigma_vectors("Rvvoo", "Rvovo", "eo", "ev", "TK", "GK", 0, kCisBatch, kCisNo, kCisNv);
  report(state, static_cast<double>(kCisNo) * kCisNo * kCisNv * kCisNv * kCisBatch);
}

// ------------------------------------------------------------ local methods
// The pair-domain mask of a doubles record (No = 10, Nv = 100, every pair
// domain half the virtual space) and the localisation Hessian product over
// 40 orbitals.  Both report elements (or C terms) per second as "MMA/s".
void setup_local() {
  if (current == Store::kLocal) return;
  if (current == Store::kNone) mem_hook(nullptr, int64_t{512} << 20, 0);
  current = Store::kLocal;
  rec_open_store("", -1100);
  ten_size_record("D", kNv, kNv, kNo, kNo, 1);
  fill("D", int64_t{kNo} * kNo * kNv * kNv, 43);
  const int64_t pairs = int64_t{kNo} * kNo;
  std::vector<int32_t> K(static_cast<size_t>(pairs * (kNv + 1)), 0);
  for (int64_t p = 0; p < pairs; ++p) {
    K[p] = kNv / 2;
    for (int32_t s = 0; s < kNv / 2; ++s) K[pairs + p * kNv + s] = 2 * s + static_cast<int32_t>(p % 2);
  }
  rec_allocate("Kvoo", 4 * static_cast<int64_t>(K.size()));
  rec_write("Kvoo", 0, K.data(), 4 * static_cast<int64_t>(K.size()));
}

void BM_MaskPairDomains(benchmark::State& state) {
  setup_local();
  for (auto _ : state) ten_mask_pair_domains("D", "Kvoo", kNo, kNv);
  report(state, static_cast<double>(kNo) * kNo * kNv * kNv);
}

void BM_LocalizationHessianProduct(benchmark::State& state) {
  constexpr int32_t n = 40;
  const int64_t np = int64_t{n} * (n + 1) / 2, b = int64_t{n} * (n - 1) / 2;
  std::vector<double> O(3 * np), x(b), y(b);
  for (int64_t e = 0; e < 3 * np; ++e) O[e] = 1.0 / static_cast<double>((e * 7) % 97 + 1);
  for (int64_t e = 0; e < b; ++e) x[e] = 1.0 / static_cast<double>((e * 5) % 89 + 1);
  for (auto _ : state) {
    ten_localization_hessian_product(y.data(), x.data(), O.data(), n);
    benchmark::DoNotOptimize(y.data());
  }
  report(state, static_cast<double>(b) * 2 * n);
}

BENCHMARK(BM_MaskPairDomains)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairEnergies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalizationHessianProduct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CisSigmaVectors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterPackedPair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterPairRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterSecondIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterFirstIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackFirstIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackPackedPair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackPairRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradientPairRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Multiply1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ring)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingPair)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingBoth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingSingles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingCaki)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RingCakiOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bcak)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Abck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Abkl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoleLadder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoleLadderBroadcast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleLadder)->Unit(benchmark::kMillisecond);

}  // namespace
