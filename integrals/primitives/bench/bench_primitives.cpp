// Timings of the Boys function, the Hermite coefficient tables, the Hermite
// Coulomb table, the one-dimensional overlap/kinetic tables and the magnetic
// product members.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <iterator>

#include <vector>

#include "integrals/primitives/boys.h"
#include "integrals/primitives/boys_lanes.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/primitives/hermite_derivatives.h"
#include "integrals/primitives/overlap_1d.h"
#include "integrals/primitives/product_assembly.h"

namespace kelvane {
namespace {

// Pseudo-random doubles in [0, 1), the same sequence on every run (xorshift).
struct Uniform {
  uint64_t x = 88172645463325252ull;
  double operator()() {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return static_cast<double>(x >> 11) * 0x1p-53;
  }
};

void BM_BoysFunction(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  double out[41];
  prim_boys_function(out, 1.0, 1.0, 1.0, 0);
  double T = 0.0;
  for (auto _ : state) {
    prim_boys_function(out, T, 1.0, 1.0, m);
    benchmark::DoNotOptimize(out[0]);
    T += 0.37;
    if (T > 120.0) T -= 120.0;  // both branches, all intervals
  }
}
BENCHMARK(BM_BoysFunction)->Arg(0)->Arg(4)->Arg(8)->Arg(16)->Arg(40);

// The same arguments as BM_BoysFunction, 64 (or range 1) at a time: time per argument.
void BM_BoysFunctionBatch(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const int count = state.range(1) > 0 ? static_cast<int>(state.range(1)) : 64;
  static double out[64 * 41];
  double R2[64], s[64], c[64];
  for (int k = 0; k < 64; ++k) {
    R2[k] = std::fmod(0.37 * k * 7, 120.0);
    s[k] = 1.0;
    c[k] = 1.0;
  }
  for (auto _ : state) {
    prim_boys_function_batch(out, 41, R2, s, c, count, m);
    benchmark::DoNotOptimize(out[0]);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BoysFunctionBatch)->ArgsProduct({{0, 4, 8, 16, 40}, {64}})->ArgsProduct({{0, 2, 4}, {1, 2, 3, 5, 7}});

// Calls call(R2, s, c) on the arguments of the pool taken in turn (17 on
// from one call to the next, up to 64 arguments a call); reports the time per
// argument (per_call of them).
template <class Call>
void boys_mixed_loop(benchmark::State& state, int m, double per_call, Call call) {
  constexpr int kPool = 4096, kPast = 64;
  std::vector<double> R2(kPool + kPast), s(kPool + kPast), c(kPool + kPast);
  Uniform next;
  const double edge = 2 * m + 36;
  for (int k = 0; k < kPool + kPast; ++k) {
    s[k] = 0.5 + 4.5 * next();
    const double T = next() < 0.5 ? edge * next() : edge * (1 + 2 * next());
    R2[k] = T / s[k];
    c[k] = 0.25 + next();
  }
  double b[41];
  prim_boys_function(b, 1.0, 1.0, 1.0, 0);
  int at = 0;
  for (auto _ : state) {
    call(R2.data() + at, s.data() + at, c.data() + at);
    benchmark::ClobberMemory();
    at += 17;
    if (at >= kPool) at -= kPool;
  }
  state.counters["per_arg"] = benchmark::Counter(
      per_call, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Batches as the integral-direct list pass makes them: count arguments of
// order m per call, output rows of m + 1 values, taken in turn from a pool
// in which about half the arguments lie beyond the switch to the asymptotic
// form (T >= 2m + 36) in no fixed pattern, with varied exponents and
// factors, through the batch form of range 2 (0 one call per argument, 1
// AVX2, 2 AVX-512, where the machine has it; 3 the entry the callers take,
// prim_boys_function_batch; 4 the default arithmetic's rows of a few
// arguments, prim_boys_vector_rows). Reports the time per argument (count 0:
// eight prim_boys_function calls, for comparison).
void BM_BoysFunctionBatchMixed(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  const int form = static_cast<int>(state.range(2));
  std::vector<double> out(64 * 41);
  boys_mixed_loop(state, m, count == 0 ? 8.0 : count, [&](const double* R2, const double* s, const double* c) {
    if (count == 0) {
      for (int k = 0; k < 8; ++k) prim_boys_function(out.data() + k * (m + 1), R2[k], s[k], c[k], m);
    } else if (form == 3) {
      prim_boys_function_batch(out.data(), m + 1, R2, s, c, count, m);
    } else if (form == 4) {
      prim_boys_vector_rows(out.data(), m + 1, R2, s, c, count, m);
    } else {
      prim_boys_function_batch_form(form, out.data(), m + 1, R2, s, c, count, m);
    }
    benchmark::DoNotOptimize(out.data());
  });
}
BENCHMARK(BM_BoysFunctionBatchMixed)
    ->ArgsProduct({{1, 2, 4, 8}, {0}, {0}})
    ->ArgsProduct({{1, 2, 4, 8}, {1, 2, 3, 4, 5, 8, 16}, {0, 1, 2}})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 4, 8, 32}, {3}})
    ->ArgsProduct({{0, 2, 4, 6, 8}, {1, 2, 3, 4, 5, 8}, {3, 4}});

// The same pool in lane-major blocks of eight (prim_boys_function_lanes_form:
// 0 one call per argument, 1 AVX2, 2 AVX-512 where the machine has it; 3 the
// entry the callers take, prim_boys_function_lanes), as the list passes take
// them for the lane tables; ns per argument.
void BM_BoysFunctionLanesMixed(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  const int form = static_cast<int>(state.range(2));
  std::vector<double> out(8 * 8 * 41);
  boys_mixed_loop(state, m, count, [&](const double* R2, const double* s, const double* c) {
    if (form == 3) prim_boys_function_lanes(out.data(), R2, s, c, count, m);
    else prim_boys_function_lanes_form(form, out.data(), R2, s, c, count, m);
    benchmark::DoNotOptimize(out.data());
  });
}
BENCHMARK(BM_BoysFunctionLanesMixed)
    ->ArgsProduct({{2, 3, 4, 6}, {3, 5, 8, 16}, {0, 1, 2}})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 4, 8, 32}, {3}});

// The same pool through the default arithmetic's lane form
// (prim_boys_vector_lanes: 0 plain, 1 AVX2, 2 AVX-512), as the pair-density
// Coulomb lanes take it; ns per argument.
void BM_BoysVectorLanesMixed(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  const int form = static_cast<int>(state.range(2));
  std::vector<double> out(8 * 8 * 41);
  boys_mixed_loop(state, m, count, [&](const double* R2, const double* s, const double* c) {
    prim_boys_vector_lanes(form, out.data(), R2, s, c, count, m);
    benchmark::DoNotOptimize(out.data());
  });
}
BENCHMARK(BM_BoysVectorLanesMixed)
    ->ArgsProduct({{2, 3, 4, 6}, {3, 5, 8, 16}, {0, 1, 2}})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 4, 8, 32}, {2}});

void BM_BoysTableBuild(benchmark::State& state) {
  static double ep[35], pc[35 * 41 * 13];
  static int32_t ii[1225];
  for (auto _ : state) {
    prim_boys_table_build(ep, pc, ii, 0.1, 35, 12);
    benchmark::DoNotOptimize(pc[0]);
  }
}
BENCHMARK(BM_BoysTableBuild)->Unit(benchmark::kMillisecond);

void BM_HermiteCoeffs(benchmark::State& state) {
  const int l = static_cast<int>(state.range(0));
  std::vector<double> tab(kHermiteCoeffTableSize);
  for (auto _ : state) {
    prim_hermite_coeffs(tab.data(), l, l, 0.3, -0.2, 1.7);
    benchmark::DoNotOptimize(tab[0]);
  }
}
BENCHMARK(BM_HermiteCoeffs)->Arg(1)->Arg(2)->Arg(4);

void BM_HermiteCoulombTable(benchmark::State& state) {
  const int L = static_cast<int>(state.range(0));
  std::vector<double> tab(kHermiteCoulombTableSize);
  double boys[41];
  const double c[3] = {0.3, -0.4, 0.5};
  prim_boys_function(boys, 0.5, 1.0, 1.0, L);
  for (auto _ : state) {
    prim_hermite_coulomb_table(tab.data(), boys, c, L);
    benchmark::DoNotOptimize(tab[0]);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HermiteCoulombTable)->Arg(2)->Arg(3)->Arg(4)->Arg(6)->Arg(8)->Arg(12)->Arg(16);

// One record's Boys values and Coulomb table, as a list pass with a single
// kept record pair makes them (prim_boys_function_batch with one argument,
// then prim_hermite_coulomb_table), the order of each call drawn from 1..range
// 0 in no fixed pattern and about a third of the arguments past the switch to
// the asymptotic form. Items: records.
void BM_OneRecordBoysTables(benchmark::State& state) {
  const int top = static_cast<int>(state.range(0));
  constexpr int kPool = 4096;
  std::vector<double> R2(kPool), s(kPool), c(kPool), centres(3 * kPool);
  std::vector<int> order(kPool);
  Uniform next;
  for (int k = 0; k < kPool; ++k) {
    order[k] = 1 + static_cast<int>(next() * top);
    s[k] = 0.5 + 4.5 * next();
    R2[k] = (next() < 0.67 ? 36.0 * next() : 40.0 + 40.0 * next()) / s[k];
    c[k] = 0.25 + next();
    for (int a = 0; a < 3; ++a) centres[3 * k + a] = next() - 0.5;
  }
  std::vector<double> tab(kHermiteCoulombTableSize);
  double boys[41];
  prim_boys_function(boys, 1.0, 1.0, 1.0, 0);
  int at = 0;
  for (auto _ : state) {
    prim_boys_function_batch(boys, 41, R2.data() + at, s.data() + at, c.data() + at, 1, order[at]);
    prim_hermite_coulomb_table(tab.data(), boys, centres.data() + 3 * at, order[at]);
    benchmark::DoNotOptimize(tab.data());
    benchmark::ClobberMemory();
    if (++at == kPool) at = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneRecordBoysTables)->Arg(2)->Arg(4);

// The Coulomb tables of `count` records at once in vector lanes (items:
// records, to set against BM_HermiteCoulombTable's one record per call).
void BM_HermiteCoulombLanes(benchmark::State& state) {
  const int L = static_cast<int>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  alignas(64) double lanes[kHermiteLanes * 165];
  std::vector<double> boys(kHermiteLanes * (L + 1)), centres(3 * kHermiteLanes);
  for (int r = 0; r < kHermiteLanes; ++r) {
    prim_boys_function(boys.data() + r * (L + 1), 0.5 + 0.1 * r, 1.0, 1.0, L);
    for (int x = 0; x < 3; ++x) centres[3 * r + x] = 0.3 * (x + 1) - 0.05 * r;
  }
  const int32_t records[kHermiteLanes] = {0, 1, 2, 3, 4, 5, 6, 7};
  for (auto _ : state) {
    prim_hermite_coulomb_lanes(lanes, boys.data(), L + 1, centres.data(), records, count, L);
    benchmark::DoNotOptimize(lanes[0]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_HermiteCoulombLanes)
    ->Args({2, 8})->Args({3, 8})->Args({4, 8})->Args({6, 8})->Args({2, 3})->Args({3, 3})->Args({3, 1});

// The same tables from lane-major Boys values and the centres of
// consecutive records (prim_hermite_coulomb_lanes_major).
void BM_HermiteCoulombLanesMajor(benchmark::State& state) {
  const int L = static_cast<int>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  alignas(64) double lanes[kHermiteLanes * 165];
  std::vector<double> row(L + 1), boys(kHermiteLanes * (L + 1), 0.0), centres(3 * kHermiteLanes);
  for (int r = 0; r < count; ++r) {
    prim_boys_function(row.data(), 0.5 + 0.1 * r, 1.0, 1.0, L);
    for (int m = 0; m <= L; ++m) boys[kHermiteLanes * m + r] = row[m];
    for (int x = 0; x < 3; ++x) centres[3 * r + x] = 0.3 * (x + 1) - 0.05 * r;
  }
  for (auto _ : state) {
    prim_hermite_coulomb_lanes_major(lanes, boys.data(), centres.data(), count, L);
    benchmark::DoNotOptimize(lanes[0]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_HermiteCoulombLanesMajor)->Args({2, 8})->Args({3, 8})->Args({4, 8})->Args({6, 8})->Args({3, 3});

// Boys values and lane tables of `count` records of order L, as the list
// passes take them: the batch's rows and prim_hermite_coulomb_lanes (range 2
// = 0), or lane-major values and prim_hermite_coulomb_lanes_major (1). Items:
// records.
void BM_BoysLaneTables(benchmark::State& state) {
  const int L = static_cast<int>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  const bool major = state.range(2) != 0;
  constexpr int kPool = 1024;
  std::vector<double> R2(kPool + 8), s(kPool + 8), c(kPool + 8), centres(3 * (kPool + 8)), boys(8 * (L + 1));
  for (int k = 0; k < kPool + 8; ++k) {
    s[k] = 0.5 + 0.004 * k;
    R2[k] = (k % 7 < 4 ? 3.0 : 30.0) * (1.0 + 0.001 * k) / s[k];
    c[k] = 0.25 + 0.001 * k;
    for (int x = 0; x < 3; ++x) centres[3 * k + x] = 0.3 * (x + 1) - 0.0005 * k;
  }
  alignas(64) double lanes[kHermiteLanes * 165];
  const int32_t records[kHermiteLanes] = {0, 1, 2, 3, 4, 5, 6, 7};
  int at = 0;
  for (auto _ : state) {
    if (major) {
      prim_boys_function_lanes(boys.data(), R2.data() + at, s.data() + at, c.data() + at, count, L);
      prim_hermite_coulomb_lanes_major(lanes, boys.data(), centres.data() + 3 * at, count, L);
    } else {
      prim_boys_function_batch(boys.data(), L + 1, R2.data() + at, s.data() + at, c.data() + at, count, L);
      prim_hermite_coulomb_lanes(lanes, boys.data(), L + 1, centres.data() + 3 * at, records, count, L);
    }
    benchmark::DoNotOptimize(lanes[0]);
    benchmark::ClobberMemory();
    at += 8;
    if (at >= kPool) at = 0;
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BoysLaneTables)->ArgsProduct({{2, 3, 4, 6}, {3, 5, 8}, {0, 1}});

// Tables and fixed-shape gathers of eight records with rows of order Lc and
// terms of order Lt into `sets` accumulators: one table and one gather per
// record (range 3 = 0) or the tables in lanes and one gather call (1).
// Items: records.
void BM_CoulombGatherRecords(benchmark::State& state) {
  const int Lc = static_cast<int>(state.range(0)), Lt = static_cast<int>(state.range(1));
  const int sets = static_cast<int>(state.range(2));
  const bool lanes_path = state.range(3) != 0;
  const int L = Lc + Lt, rows = prim_hermite_length(Lc), terms = prim_hermite_length(Lt);
  const int32_t* hidx = nullptr;
  eri_cartesian_tables(nullptr, nullptr, &hidx);
  std::vector<double> R(kHermiteCoulombTableSize), acc(sets * rows, 0.0), coef(kHermiteLanes * sets * terms);
  for (size_t k = 0; k < coef.size(); ++k) coef[k] = 1.0 / (1.0 + static_cast<double>(k % 13));
  alignas(64) double lanes[kHermiteLanes * 165];
  std::vector<double> boys(kHermiteLanes * (L + 1)), centres(3 * kHermiteLanes);
  const double* vectors[kHermiteLanes];
  for (int r = 0; r < kHermiteLanes; ++r) {
    prim_boys_function(boys.data() + r * (L + 1), 0.5 + 0.1 * r, 1.0, 1.0, L);
    for (int x = 0; x < 3; ++x) centres[3 * r + x] = 0.3 * (x + 1) - 0.05 * r;
    vectors[r] = coef.data() + r * sets * terms;
  }
  const int32_t records[kHermiteLanes] = {0, 1, 2, 3, 4, 5, 6, 7};
  const HermiteGatherKernel fixed = prim_gather_fixed_kernel(hidx, sets, rows, terms, kGatherOddTerms);
  const HermiteLaneGatherKernel lane_gather = prim_gather_lanes_kernel(sets, rows, terms, kGatherOddTerms);
  for (auto _ : state) {
    if (lanes_path) {
      prim_hermite_coulomb_lanes(lanes, boys.data(), L + 1, centres.data(), records, kHermiteLanes, L);
      lane_gather(acc.data(), rows, lanes, vectors, terms, sets, kHermiteLanes);
    } else {
      for (int r = 0; r < kHermiteLanes; ++r) {
        prim_hermite_coulomb_table(R.data(), boys.data() + r * (L + 1), centres.data() + 3 * r, L);
        fixed(acc.data(), rows, R.data(), vectors[r], terms, sets);
      }
    }
    benchmark::DoNotOptimize(acc[0]);
  }
  state.SetItemsProcessed(state.iterations() * kHermiteLanes);
}
BENCHMARK(BM_CoulombGatherRecords)
    ->Args({1, 1, 1, 0})->Args({1, 1, 1, 1})->Args({2, 0, 4, 0})->Args({2, 0, 4, 1})->Args({2, 1, 2, 0})
    ->Args({2, 1, 2, 1})->Args({0, 2, 4, 0})->Args({0, 2, 4, 1})->Args({2, 2, 9, 0})->Args({2, 2, 9, 1})
    ->Args({4, 2, 4, 0})->Args({4, 2, 4, 1});

// The lane gathers alone of the shapes a caffeine integral-direct build
// meets most (rows of order Lc, terms of order Lt, `sets` accumulators,
// odd-row signs as the ket outer takes them) for blocks of `count` records.
// Items: records.
// The shape of a lane-gather benchmark (ranges Lc, Lt, sets, count), its
// kernel and a lane table.
struct LaneGatherCase {
  int rows, terms, sets, count;
  HermiteLaneGatherKernel lane_gather;
  alignas(64) double lanes[kHermiteLanes * 165];
  explicit LaneGatherCase(const benchmark::State& state)
      : rows(prim_hermite_length(static_cast<int>(state.range(0)))),
        terms(prim_hermite_length(static_cast<int>(state.range(1)))),
        sets(static_cast<int>(state.range(2))),
        count(static_cast<int>(state.range(3))),
        lane_gather(prim_gather_lanes_kernel(sets, rows, terms, kGatherOddRows)) {
    for (int i = 0; i < kHermiteLanes * 165; ++i) lanes[i] = 1.0 / (1 + i % 19);
  }
};

void BM_LaneGatherShapes(benchmark::State& state) {
  const LaneGatherCase shape(state);
  const int rows = shape.rows, terms = shape.terms, sets = shape.sets, count = shape.count;
  const double* lanes = shape.lanes;
  std::vector<double> coef(kHermiteLanes * sets * terms), acc(sets * rows, 0.0);
  for (size_t k = 0; k < coef.size(); ++k) coef[k] = 1.0 / (1.0 + static_cast<double>(k % 13));
  const double* vectors[kHermiteLanes];
  for (int r = 0; r < kHermiteLanes; ++r) vectors[r] = coef.data() + r * sets * terms;
  for (auto _ : state) {
    shape.lane_gather(acc.data(), rows, lanes, vectors, terms, sets, count);
    benchmark::DoNotOptimize(acc[0]);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LaneGatherShapes)
    ->ArgsProduct({{1, 2, 3}, {1, 2}, {9}, {2, 3, 5, 8}})
    ->ArgsProduct({{2, 3}, {3}, {9}, {3, 8}})
    ->ArgsProduct({{2}, {1}, {6}, {3, 8}})
    ->ArgsProduct({{1, 2, 3}, {1, 2}, {1, 4}, {2, 3, 4, 6}});

// BM_LaneGatherShapes with the records' coefficient vectors spread over 8 MB
// as a build's pair lists lie: each block takes `count` records in rising
// order from a different place of the pool, so most vectors come from far
// caches or memory. Items: records.
void BM_LaneGatherCold(benchmark::State& state) {
  const LaneGatherCase shape(state);
  const int rows = shape.rows, terms = shape.terms, sets = shape.sets, count = shape.count;
  const int64_t record = static_cast<int64_t>(sets) * terms;
  const int64_t pool_records = (int64_t{1} << 20) / record;
  std::vector<double> coef(pool_records * record), acc(sets * rows, 0.0);
  for (size_t k = 0; k < coef.size(); ++k) coef[k] = 1.0 / (1.0 + static_cast<double>(k % 13));
  constexpr int kBlocks = 4096;
  std::vector<const double*> vectors(kBlocks * kHermiteLanes);
  uint64_t x = 88172645463325252u;
  for (int b = 0; b < kBlocks; ++b) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    int64_t r = static_cast<int64_t>(x % static_cast<uint64_t>(pool_records - 4 * kHermiteLanes));
    for (int j = 0; j < kHermiteLanes; ++j, r += 1 + static_cast<int64_t>((x >> (8 * j)) % 3))
      vectors[b * kHermiteLanes + j] = coef.data() + r * record;
  }
  int b = 0;
  for (auto _ : state) {
    shape.lane_gather(acc.data(), rows, shape.lanes, vectors.data() + b * kHermiteLanes, terms, sets, count);
    benchmark::DoNotOptimize(acc[0]);
    b = (b + 1) & (kBlocks - 1);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LaneGatherCold)
    ->ArgsProduct({{2, 3}, {0, 1, 2, 3}, {3, 9}, {3, 8}})
    ->ArgsProduct({{1, 2, 3}, {1, 2}, {9}, {1, 3, 5, 8}})
    ->ArgsProduct({{2, 3}, {3}, {9}, {3, 8}});

void BM_OverlapKinetic1D(benchmark::State& state) {
  const int l = static_cast<int>(state.range(0));
  double S[kOverlap1DBlock], T[kOverlap1DBlock];
  for (auto _ : state) {
    S[0] = 1.0;
    prim_overlap_1d_table(S, 0.8, 1.3, 0.4, l + 1, l + 1, 0);
    prim_kinetic_1d_table(T, S, 0.8, 1.3, 0, l, l, 0);
    benchmark::DoNotOptimize(T[0]);
  }
}
BENCHMARK(BM_OverlapKinetic1D)->Arg(0)->Arg(2)->Arg(4);

// Hermite gathers of `sets` coefficient vectors of order Lt against a Coulomb
// table, rows of order Lc: one call for all sets (range 3 = 1) or one call
// per set (0). Items are gathered row-term products.
void BM_GatherCombineSets(benchmark::State& state) {
  const int Lc = static_cast<int>(state.range(0)), Lt = static_cast<int>(state.range(1));
  const int sets = static_cast<int>(state.range(2));
  const bool together = state.range(3) != 0;
  const int32_t* index = nullptr;
  eri_cartesian_tables(nullptr, nullptr, &index);
  std::vector<double> R(kHermiteCoulombTableSize);
  for (int i = 0; i < kHermiteCoulombTableSize; ++i) R[i] = 1.0 / (1 + i % 17);
  const int count = prim_hermite_length(Lc), terms = prim_hermite_length(Lt);
  std::vector<double> c(static_cast<size_t>(sets) * terms, 0.5), out(static_cast<size_t>(sets) * count, 0.0);
  for (auto _ : state) {
    if (together) {
      prim_gather_combine_sets(out.data(), count, R.data(), c.data(), terms, sets, index, count, terms);
    } else {
      for (int s = 0; s < sets; ++s)
        prim_gather_combine(out.data() + s * count, R.data(), c.data() + s * terms, index, count, terms);
    }
    benchmark::DoNotOptimize(out[0]);
  }
  state.SetItemsProcessed(state.iterations() * sets * count * terms);
}
BENCHMARK(BM_GatherCombineSets)
    ->ArgsProduct({{0, 1, 2, 4}, {0, 2, 4}, {9}, {0, 1}})
    ->ArgsProduct({{2, 3, 4}, {1, 2, 3}, {1}, {0, 1}})
    ->Args({2, 2, 25, 0})
    ->Args({2, 2, 25, 1})
    ->Args({5, 4, 25, 0})
    ->Args({5, 4, 25, 1})
    ->ArgsProduct({{1, 2, 4}, {0, 1, 3}, {3, 15}, {1}})
    // the shapes of a benzene gradient (fifth-order rows, fourth-order terms)
    ->ArgsProduct({{5}, {1, 2, 3}, {25}, {0, 1}})
    ->ArgsProduct({{1, 2, 3}, {4}, {3, 9, 25}, {0, 1}});

// The magnetic product members for one Cartesian pair with extents l on
// every axis (arg 1: 0 cross moment, 1 cross, 2 tensor), against the plain
// product of the same pair.
void BM_MagneticProducts(benchmark::State& state) {
  const int l = static_cast<int>(state.range(0)), member = static_cast<int>(state.range(1));
  std::vector<double> E(kHermiteCoeffTableSize), dA(kHermiteCoeffTableSize), dB(kHermiteCoeffTableSize);
  prim_hermite_coeffs(E.data(), l + 3, l + 3, 0.3, -0.2, 1.7);
  prim_gauss_deriv_a1(dA.data(), E.data(), l + 1, l + 1, 0.8);
  prim_gauss_deriv_b1(dB.data(), E.data(), l + 1, l + 1, 0.9);
  const double* e = E.data() + 46 * l + 1058 * l;
  const double* ea = e + 46;
  const double* eb = e + 1058;
  const double* a = dA.data() + 46 * l + 1058 * l;
  const double* b = dB.data() + 46 * l + 1058 * l;
  const int32_t* map = nullptr;
  eri_cartesian_tables(nullptr, &map, nullptr);
  const int ext = 2 * l, size = prim_hermite_length(3 * ext + 3);
  std::vector<double> out(9 * size);
  const double C[3] = {0.1, 0.2, -0.3}, D[3] = {-0.5, 0.4, 0.7};
  for (auto _ : state) {
    if (member == 0)
      prim_assemble_products_cross_moment(out.data(), e, e, e, ea, ea, ea, map, C, D, ext, ext, ext, size);
    else if (member == 1)
      prim_assemble_products_cross(out.data(), e, e, e, a, a, a, b, b, b, map, ext, ext, ext, size);
    else if (member == 2)
      prim_assemble_products_tensor(out.data(), e, e, e, a, a, a, b, b, b, ea, ea, ea, eb, eb, eb, a + 46, a + 46,
                                    a + 46, a + 1058, a + 1058, a + 1058, b + 46, b + 46, b + 46, b + 1058, b + 1058,
                                    b + 1058, map, C, D, ext, ext, ext, size);
    else
      prim_assemble_products(out.data(), e, e, e, map, ext, ext, ext, size);
    benchmark::DoNotOptimize(out[0]);
  }
}
BENCHMARK(BM_MagneticProducts)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}});
// Blocks of Hermite dots of order L (rows x cols, adding form, columns
// adjacent as the integral-direct accumulators lie): the block kernel
// (range 3 = 1; vector lanes over the columns or the rows for orders 1 to 6,
// whichever is cheaper for the shape) against one
// single-dot call per element (0). Items are multiply-adds.
void BM_HermiteDotBlock(benchmark::State& state) {
  const int L = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  const int cols = static_cast<int>(state.range(2));
  const bool block = state.range(3) != 0;
  const int n = prim_hermite_length(L);
  std::vector<double> a(static_cast<size_t>(rows) * n), b(static_cast<size_t>(cols) * n);
  for (size_t i = 0; i < a.size(); ++i) a[i] = std::sin(0.1 * static_cast<double>(i));
  for (size_t i = 0; i < b.size(); ++i) b[i] = std::cos(0.2 * static_cast<double>(i));
  std::vector<double> out(static_cast<size_t>(rows) * cols, 0.0);
  const HermiteDotKernel dot = prim_hermite_dot_kernels[L];
  for (auto _ : state) {
    if (block) {
      prim_hermite_dot_add_block_kernels[L](out.data(), cols, 1, a.data(), n, rows, b.data(), n, cols);
    } else {
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) out[r * cols + c] += dot(a.data() + r * n, b.data() + c * n);
    }
    benchmark::DoNotOptimize(out[0]);
  }
  state.SetItemsProcessed(state.iterations() * rows * cols * n);
}
BENCHMARK(BM_HermiteDotBlock)->ArgsProduct({{1, 2, 3, 4, 6}, {1, 2, 3, 5, 9}, {9, 25}, {0, 1}});
// the shapes of the integral-direct build of caffeine (cc-pVDZ): many rows
// (outer sets) against a few columns (inner sets)
BENCHMARK(BM_HermiteDotBlock)->ArgsProduct({{2, 3, 4}, {9, 15}, {2, 3, 6, 9}, {0, 1}});

// The adding dot blocks as the integral-direct build of caffeine (cc-pVDZ)
// calls them: its 89 commonest shapes (nine calls in ten), each as often as
// there (calls per build / 10^4), outer vectors side by side against the
// accumulators, the outputs adjacent along the rows (1) or the columns (0).
// Time per call; range 0 selects one shape (its index + 1) or the mix (0).
struct DotBlockShape {
  int L, rows, cols, rows_adjacent, weight;
};
constexpr DotBlockShape kCaffeineDotShapes[] = {
    {1, 3, 2, 1, 75}, {1, 3, 6, 0, 75}, {1, 3, 3, 1, 71}, {0, 1, 6, 0, 57}, {1, 3, 6, 1, 49}, {0, 1, 2, 1, 47},
    {2, 9, 3, 1, 43}, {1, 3, 2, 0, 42}, {1, 3, 1, 1, 41}, {3, 15, 3, 1, 36}, {1, 3, 3, 0, 35}, {0, 1, 6, 1, 29},
    {2, 5, 2, 1, 29}, {0, 1, 3, 0, 28}, {2, 5, 3, 1, 27}, {2, 9, 2, 1, 26}, {2, 9, 1, 1, 24}, {1, 3, 9, 1, 23},
    {0, 1, 2, 0, 23}, {1, 3, 9, 0, 23}, {2, 9, 6, 0, 22}, {1, 3, 10, 0, 20}, {2, 5, 6, 1, 19},
    {3, 15, 1, 1, 19}, {2, 5, 6, 0, 19}, {2, 9, 6, 1, 19}, {2, 9, 9, 1, 17}, {2, 5, 1, 1, 16},
    {3, 15, 9, 1, 15}, {3, 15, 2, 1, 14}, {1, 3, 5, 1, 14}, {0, 1, 4, 0, 13}, {2, 9, 2, 0, 13},
    {1, 3, 4, 0, 13}, {2, 5, 3, 0, 13}, {0, 1, 9, 0, 12}, {2, 9, 3, 0, 11}, {1, 3, 10, 1, 11},
    {3, 15, 6, 1, 11}, {2, 5, 9, 1, 10}, {2, 9, 9, 0, 10}, {3, 15, 6, 0, 10}, {2, 5, 2, 0, 10}, {2, 5, 9, 0, 9},
    {3, 15, 5, 1, 9}, {0, 2, 2, 1, 9}, {1, 3, 15, 1, 9}, {0, 1, 10, 0, 9}, {1, 6, 2, 1, 8}, {2, 9, 5, 1, 8},
    {2, 5, 5, 1, 8}, {1, 3, 4, 1, 8}, {4, 25, 3, 1, 7}, {2, 9, 10, 0, 7}, {3, 15, 15, 1, 7}, {3, 15, 3, 0, 7},
    {3, 15, 9, 0, 6}, {0, 1, 3, 1, 6}, {2, 9, 15, 1, 6}, {1, 6, 6, 1, 6}, {0, 1, 10, 1, 6}, {1, 3, 15, 0, 6},
    {3, 15, 2, 0, 6}, {0, 2, 6, 1, 5}, {0, 1, 4, 1, 5}, {2, 5, 10, 1, 5}, {2, 5, 15, 1, 5}, {2, 9, 10, 1, 5},
    {2, 5, 10, 0, 5}, {4, 25, 1, 1, 4}, {2, 10, 2, 1, 4}, {3, 15, 10, 0, 4}, {2, 5, 15, 0, 3}, {0, 1, 15, 0, 3},
    {2, 5, 4, 0, 3}, {4, 25, 9, 1, 3}, {0, 2, 1, 1, 3}, {3, 15, 10, 1, 3}, {2, 10, 6, 1, 3}, {1, 3, 5, 0, 3},
    {2, 9, 15, 0, 3}, {1, 6, 1, 1, 3}, {2, 9, 4, 0, 3}, {2, 5, 4, 1, 3}, {3, 15, 15, 0, 3}, {4, 25, 5, 1, 2},
    {0, 2, 9, 0, 2}, {0, 1, 5, 0, 2}, {2, 9, 4, 1, 2},
};
void BM_HermiteDotBlockMix(benchmark::State& state) {
  const int pick = static_cast<int>(state.range(0));
  const int first = pick > 0 ? pick - 1 : 0;
  const int last = pick > 0 ? pick : static_cast<int>(std::size(kCaffeineDotShapes));
  std::vector<double> a(25 * 35), b(15 * 35), out(25 * 15, 0.0);
  for (size_t i = 0; i < a.size(); ++i) a[i] = std::sin(0.1 * static_cast<double>(i));
  for (size_t i = 0; i < b.size(); ++i) b[i] = std::cos(0.2 * static_cast<double>(i));
  int64_t calls = 0;
  for (auto _ : state) {
    for (int k = first; k < last; ++k) {
      const DotBlockShape& t = kCaffeineDotShapes[k];
      const int n = prim_hermite_length(t.L);
      const int64_t rs = t.rows_adjacent ? 1 : t.cols, cs = t.rows_adjacent ? t.rows : 1;
      const HermiteDotBlockKernel dot = prim_hermite_dot_add_block_kernels[t.L];
      const int repeat = pick > 0 ? 1 : t.weight;
      for (int w = 0; w < repeat; ++w) dot(out.data(), rs, cs, a.data(), n, t.rows, b.data(), n, t.cols);
      calls += repeat;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(calls);
}
BENCHMARK(BM_HermiteDotBlockMix)->DenseRange(0, static_cast<int>(std::size(kCaffeineDotShapes)));

}  // namespace
}  // namespace kelvane
