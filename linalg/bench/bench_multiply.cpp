// Speed of the blocked multiply: 1024 x 1024 x 1024 in the common storage
// codes by the default arithmetic (la_multiply_fma) and the reference one,
// and the shapes of the correlated codes.  Reports millions of multiply-adds
// per second as "MMA/s".  (bench/multiply/versus_openblas.sh sets the same
// products beside the serial OpenBLAS dgemm.)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/scratch.h"
#include "linalg/vector.h"

namespace {

// The multiply a benchmark times.
enum Arithmetic : int32_t {
  kDefault = 0,        // la_multiply_fma
  kReference = 1,      // la_multiply_blocked_reference
  kRegisterTiles = 2,  // the reference without its lane tiles
};

void multiply(int32_t arithmetic, const double* A, const double* B, double* C, int32_t m,
              int32_t k, int32_t n, int32_t ca, int32_t cb, int32_t cc, double alpha, double beta) {
  if (arithmetic == kDefault)
    kelvane::la_multiply_fma(A, B, C, m, k, n, ca, cb, cc, alpha, beta);
  else if (arithmetic == kReference)
    kelvane::la_multiply_blocked_reference(A, B, C, m, k, n, ca, cb, cc, alpha, beta);
  else
    kelvane::la_multiply_blocked_register_tiles(A, B, C, m, k, n, ca, cb, cc, alpha, beta);
}

void run(benchmark::State& state, int32_t code_a, int32_t code_b, int32_t arithmetic) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::vector<double> a(static_cast<size_t>(n) * n), b(a.size()), c(a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = 1.0 / static_cast<double>(i % 97 + 1);
    b[i] = 1.0 / static_cast<double>(i % 89 + 2);
  }
  for (auto _ : state) {
    multiply(arithmetic, a.data(), b.data(), c.data(), n, n, n, code_a, code_b, -1, 1.0, 0.0);
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
  const double mad = static_cast<double>(n) * n * n;
  state.counters["MMA/s"] =
      benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MultiplyAsWritten(benchmark::State& state) { run(state, -1, -1, kDefault); }
void BM_MultiplyTransposed(benchmark::State& state) { run(state, 1, 1, kDefault); }
void BM_MultiplyAsWrittenReference(benchmark::State& state) { run(state, -1, -1, kReference); }
void BM_MultiplyTransposedReference(benchmark::State& state) { run(state, 1, 1, kReference); }
// The reference multiply by its register tile alone and by its portable
// kernel (the same bits).
void BM_MultiplyAsWrittenRegisterTiles(benchmark::State& state) {
  run(state, -1, -1, kRegisterTiles);
}
void BM_MultiplyAsWrittenPortableKernel(benchmark::State& state) {
  kelvane::la_multiply_select_kernel(1);
  run(state, -1, -1, kReference);
  kelvane::la_multiply_select_kernel(0);
}
// The default arithmetic in its plain form (processors without AVX2, and
// KELVANE_KERNELS=plain).
void BM_MultiplyAsWrittenPlainForm(benchmark::State& state) {
  kelvane::la_multiply_fma_select_form(1);
  run(state, -1, -1, kDefault);
  kelvane::la_multiply_fma_select_form(0);
}

// The product of the shape in arguments 0 .. 5 (m, k, n and the storage
// codes) by one arithmetic and path of the reference multiply; the
// operands on huge pages where asked (as the programs' memory pool keeps
// them), else where the allocator puts them.
void time_shape(benchmark::State& state, int32_t arithmetic, int32_t path, bool huge = false) {
  const int32_t m = static_cast<int32_t>(state.range(0)), k = static_cast<int32_t>(state.range(1)),
                n = static_cast<int32_t>(state.range(2));
  const int32_t ca = static_cast<int32_t>(state.range(3)), cb = static_cast<int32_t>(state.range(4)),
                cc = static_cast<int32_t>(state.range(5));
  const int64_t na = int64_t{m} * k, nb = int64_t{k} * n, nc = int64_t{m} * n;
  std::vector<double> plain;
  kelvane::KeptBuffer pages;
  double* a = huge ? pages.take(na + nb + nc) : (plain.resize(na + nb + nc), plain.data());
  double* b = a + na;
  double* c = b + nb;
  for (int64_t i = 0; i < na; ++i) a[i] = 1.0 / static_cast<double>(i % 97 + 1);
  for (int64_t i = 0; i < nb; ++i) b[i] = 1.0 / static_cast<double>(i % 89 + 2);
  for (int64_t i = 0; i < nc; ++i) c[i] = 0.5;
  kelvane::la_multiply_select_path(path);
  for (auto _ : state) {
    multiply(arithmetic, a, b, c, m, k, n, ca, cb, cc, 1.0, 1.0);
    benchmark::DoNotOptimize(c);
    benchmark::ClobberMemory();
  }
  kelvane::la_multiply_select_path(0);
  pages.trim(0);
  state.counters["MMA/s"] = benchmark::Counter(static_cast<double>(m) * k * n * 1e-6,
                                               benchmark::Counter::kIsIterationInvariantRate);
}

// Shapes of the correlated codes, large results of small depth: arguments m,
// k, n, the three storage codes and the path (0 C and operands in place where
// their layout allows, 1 every C block through the buffer, operands packed,
// 2 as 0 by the reference register tiles, all three the reference
// arithmetic; 3 the default arithmetic).
void BM_MultiplyShape(benchmark::State& state) {
  const int32_t path = static_cast<int32_t>(state.range(6));
  time_shape(state, path == 3 ? kDefault : path == 2 ? kRegisterTiles : kReference,
             path == 1 ? 1 : 0);
}

void shape_args(benchmark::internal::Benchmark* b) {
  const int64_t shapes[][3] = {{3000, 20, 3000}, {8000, 57, 57},   {8000, 56, 57},
                               {1000, 128, 1000}, {1000, 256, 1000}, {1024, 1024, 1024},
                               {8649, 225, 225}, {200, 200, 200},  {50, 50, 50},
                               {20, 20, 20}};
  const int64_t codes[][3] = {{1, 1, 1}, {-1, -1, -1}, {-1, 1, 1}};
  for (const auto& s : shapes)
    for (const auto& c : codes)
      for (int64_t path : {1, 0, 3}) b->Args({s[0], s[1], s[2], c[0], c[1], c[2], path});
  // Packed results and operands (symmetric C of an SCF density, an
  // antisymmetric operand).
  for (int64_t path : {0, 3}) {
    b->Args({500, 500, 500, -1, 1, 0, path});
    b->Args({500, 500, 500, 0, -1, 1, path});
    b->Args({500, 500, 500, 2, 1, -1, path});
  }
}

BENCHMARK(BM_MultiplyShape)->Apply(shape_args)->Unit(benchmark::kMillisecond);

// The CCSD(T) triples' products of one triple with their storage codes (the
// two builds of W, the two adjoints and the four derivative products) at
// benzene cc-pVDZ size with a frozen core (Nv = 93, No = 15) and at the
// water trimer's (Nv = 57, No = 12).
void triples_args(benchmark::internal::Benchmark* b) {
  for (const int64_t nv : {93, 57}) {
    const int64_t no = nv == 93 ? 15 : 12, n2 = nv * nv, ka = 2 * nv + 2 * no, kb = 3 * nv + 3 * no;
    const int64_t shapes[][6] = {{n2, ka, nv, 1, 1, 1},         {nv, kb, n2, 1, -1, 1},
                                 {ka, n2, nv, -1, 1, 1},        {nv, n2, kb, 1, 1, 1},
                                 {n2, nv, 2 * nv, 1, 1, 1},     {n2, nv, 3 * nv, -1, 1, 1},
                                 {n2, nv, 2 * no, 1, 1, 1},     {n2, nv, 3 * no, -1, 1, 1}};
    for (const auto& s : shapes)
      for (int64_t path : {0, 2, 3}) b->Args({s[0], s[1], s[2], s[3], s[4], s[5], path});
  }
}

BENCHMARK(BM_MultiplyShape)->Name("BM_MultiplyTriples")->Apply(triples_args)->Unit(benchmark::kMillisecond);

// Products of few rows in the CCSD iterations and response at benzene
// 6-31G size with a frozen core (No = 15, Nv = 45), the default arithmetic:
// the column operand stored by rows (code 1 of B, column-major C) and by
// positions (code -1), and the skinny shapes of the cc-pVDZ job.
void few_rows_args(benchmark::internal::Benchmark* b) {
  const int64_t shapes[][6] = {{15, 2025, 225, -1, 1, 1}, {45, 2025, 225, -1, 1, 1},
                               {60, 2025, 45, -1, 1, 1},  {30, 675, 675, 1, 1, 1},
                               {45, 45, 15, 1, 1, 1},     {15, 2025, 225, -1, -1, 1},
                               {160, 5400, 160, -1, 1, 1}, {120, 2247, 252, 1, 1, 1}};
  for (const auto& s : shapes) b->Args({s[0], s[1], s[2], s[3], s[4], s[5], 3});
}

BENCHMARK(BM_MultiplyShape)->Name("BM_MultiplyFewRows")->Apply(few_rows_args)->Unit(benchmark::kMicrosecond);

// The products of the benzene CCSD(T) job (cc-pVDZ, frozen core: No = 15,
// Nv = 93) that take most of its multiply time, by the default arithmetic:
// the batched ring (1395 = No Nv), the triples' products of one triple
// (8649 = Nv^2, depths 108, 186 and 216 of concatenated terms) and the
// small depth No of the iterations. The last argument is the course of
// the column-stored rows (0 by the shape, 1 packed, 2 where they lie).
void BM_MultiplyCoupledCluster(benchmark::State& state) {
  kelvane::la_multiply_fma_select_rows(static_cast<int32_t>(state.range(6)));
  time_shape(state, kDefault, 0, true);
  kelvane::la_multiply_fma_select_rows(0);
}

void coupled_cluster_args(benchmark::internal::Benchmark* b) {
  const int64_t shapes[][6] = {
      {1395, 1395, 1395, 1, 1, 1}, {8649, 108, 93, 1, 1, 1},   {8649, 93, 108, 1, -1, 1},
      {108, 8649, 93, -1, 1, 1},   {93, 216, 8649, 1, -1, 1},  {8649, 186, 108, 1, -1, 1},
      {8649, 93, 225, 1, 1, 1},    {8649, 225, 225, 1, 1, 1},  {93, 93, 15, 1, 1, 1},
      {93, 15, 93, 1, -1, 1},      {15, 8649, 225, -1, 1, 1},  {93, 8649, 15, 1, 1, 1},
      {8649, 93, 15, 1, 1, 1},     {8649, 15, 15, 1, 1, 1},    {6669, 256, 105, 1, -1, -1},
      // the allyl radical's UHF-CCSD(T) rings (Nv = 55, No = 9) and triples
      {495, 495, 440, 1, 1, 1},    {3025, 55, 56, 1, 1, 1},    {55, 9, 3025, 1, -1, 1}};
  for (const auto& s : shapes)
    for (int64_t course : {1, 2, 0}) b->Args({s[0], s[1], s[2], s[3], s[4], s[5], course});
}

BENCHMARK(BM_MultiplyCoupledCluster)->Apply(coupled_cluster_args)->Unit(benchmark::kMillisecond);

// Times la_multiply_fma_mapped of an A read through its tables (B and C
// dense), the calls taking A in turn from `bases` bases `apart` doubles
// apart; multiply-adds per second.
void time_mapped(benchmark::State& state, const std::vector<double>& A, int64_t bases, int64_t apart,
                 const std::vector<int64_t>& a_rows, const std::vector<int64_t>& a_depth, const std::vector<double>& B,
                 const std::vector<int64_t>& b_depth, const std::vector<int64_t>& b_columns, std::vector<double>& C) {
  const int32_t m = static_cast<int32_t>(a_rows.size()), k = static_cast<int32_t>(a_depth.size());
  const int32_t n = static_cast<int32_t>(b_columns.size());
  int64_t call = 0;
  for (auto _ : state) {
    const double* const base = A.data() + apart * (call++ % bases);
    kelvane::la_multiply_fma_mapped(base, a_rows.data(), a_depth.data(), B.data(), b_depth.data(),
                                    b_columns.data(), C.data(), m, k, n, 1, 1.0, 0.0);
    benchmark::DoNotOptimize(C.data());
    benchmark::ClobberMemory();
  }
  const double mad = static_cast<double>(m) * k * n;
  state.counters["MMA/s"] = benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

// A product whose first operand lies scattered over an array the size of
// the water 6-31G triples amplitudes (Nv = 16, No = 10: 33 MB), read through
// tables as the spin-blocked triples products read it: runs of the eight
// alpha values of the fastest index along the array, the rest of the rows
// and the positions far apart (600 rows, depth 460, the argument's columns:
// shapes of the water CCSDT job). The job's products read lines that
// other products have long since pushed out of the caches: with a second
// argument of 16 the calls take the operand in turn from 16 bases one line
// apart, 16 sets of 2.2 MB of lines that share none, 35 MB in all; with 1
// every call reads the same lines (from the caches).
void BM_MultiplyMappedScattered(benchmark::State& state) {
  const int32_t m = 600, k = 460, n = static_cast<int32_t>(state.range(0));
  const int64_t bases = state.range(1);
  const int64_t size = int64_t{16 * 16 * 16} * 1000;
  std::vector<double> A(static_cast<size_t>(size)), B(static_cast<size_t>(k) * n), C(static_cast<size_t>(m) * n);
  for (size_t i = 0; i < A.size(); ++i) A[i] = 1.0 / static_cast<double>(i % 97 + 1);
  for (size_t i = 0; i < B.size(); ++i) B[i] = 1.0 / static_cast<double>(i % 89 + 2);
  std::vector<int64_t> a_rows(m), a_depth(k), b_depth(k), b_columns(n);
  for (int32_t i = 0; i < m; ++i) a_rows[i] = i % 8 + int64_t{i / 8} * 40960;
  for (int32_t l = 0; l < k; ++l) a_depth[l] = int64_t{l % 20} * 256 + int64_t{l / 20} * 4096, b_depth[l] = l;
  for (int32_t j = 0; j < n; ++j) b_columns[j] = int64_t{j} * k;
  time_mapped(state, A, bases, 8, a_rows, a_depth, B, b_depth, b_columns, C);
}

BENCHMARK(BM_MultiplyMappedScattered)->ArgsProduct({{5, 16}, {1, 16}})->Unit(benchmark::kMicrosecond);

// A factor read through tables at the shape of the water cc-pVDZ CCSDT
// products that contract a spin block of the triples with a small one: the
// rows in runs of the 19 alpha values of the triples' fastest index, the
// runs far apart over a 440 MB array, the positions 38 and 1444 doubles
// apart (1425 x 2660 by the argument's columns). Successive calls read
// four sets of lines 2 MB apart (120 MB in all), as out of the caches as
// the job's.
void BM_MultiplyMappedTriples(benchmark::State& state) {
  const int32_t m = 1425, k = 2660, n = static_cast<int32_t>(state.range(0));
  const int64_t spread = 731000, size = spread * (m / 19) + 4 * (int64_t{1} << 18) + 1444 * (k / 19);
  std::vector<double> A(static_cast<size_t>(size)), B(static_cast<size_t>(k) * n), C(static_cast<size_t>(m) * n);
  for (size_t i = 0; i < A.size(); i += 512) A[i] = 1.0 / static_cast<double>(i % 97 + 1);
  for (size_t i = 0; i < B.size(); ++i) B[i] = 1.0 / static_cast<double>(i % 89 + 2);
  std::vector<int64_t> a_rows(m), a_depth(k), b_depth(k), b_columns(n);
  for (int32_t i = 0; i < m; ++i) a_rows[i] = i % 19 + int64_t{i / 19} * spread;
  for (int32_t l = 0; l < k; ++l) a_depth[l] = int64_t{l % 19} * 38 + int64_t{l / 19} * 1444, b_depth[l] = l;
  for (int32_t j = 0; j < n; ++j) b_columns[j] = int64_t{j} * k;
  time_mapped(state, A, 4, int64_t{1} << 18, a_rows, a_depth, B, b_depth, b_columns, C);
}

BENCHMARK(BM_MultiplyMappedTriples)->Arg(5)->Arg(19)->Unit(benchmark::kMillisecond);

// A product written into an array the size of the water 6-31G triples
// amplitudes (33 MB) at the positions of a spin block of the triples
// products: runs of the eight alpha values of the fastest index, the rest
// far apart (600 x 5 x 960 and 960 x 8 x 600, shapes of the water CCSDT
// job, whose outputs are long out of the caches), successive calls 16
// bases one line apart. Second argument 0: the product into a dense
// buffer, then copied to the positions; 1: written there through the
// tables (la_multiply_fma_mapped_to).
void BM_MultiplyMappedResult(benchmark::State& state) {
  const bool wide = state.range(0) == 1;
  const int32_t m = wide ? 960 : 600, k = wide ? 8 : 5, n = wide ? 600 : 960;
  const bool through_tables = state.range(1) == 1;
  const int64_t size = int64_t{16 * 16 * 16} * 1000;
  std::vector<double> A(static_cast<size_t>(m) * k), B(static_cast<size_t>(k) * n), C(static_cast<size_t>(size));
  std::vector<double> out(static_cast<size_t>(m) * n);
  for (size_t i = 0; i < A.size(); ++i) A[i] = 1.0 / static_cast<double>(i % 97 + 1);
  for (size_t i = 0; i < B.size(); ++i) B[i] = 1.0 / static_cast<double>(i % 89 + 2);
  std::vector<int64_t> a_rows(m), a_depth(k), b_depth(k), b_columns(n), c_rows(m), c_columns(n);
  for (int32_t i = 0; i < m; ++i) a_rows[i] = i, c_rows[i] = i % 8 + int64_t{i / 8} * 256;
  for (int32_t l = 0; l < k; ++l) a_depth[l] = int64_t{l} * m, b_depth[l] = l;
  for (int32_t j = 0; j < n; ++j) b_columns[j] = int64_t{j} * k, c_columns[j] = int64_t{j % 16} * 16 + int64_t{j / 16} * 61440;
  const int64_t span = c_rows[m - 1] + c_columns[n - 1] + 1;
  if (span + 8 * 16 > size) {
    state.SkipWithError("the positions pass the array");
    return;
  }
  int64_t call = 0;
  for (auto _ : state) {
    double* const base = C.data() + 8 * (call++ % 16);
    if (through_tables) {
      kelvane::la_multiply_fma_mapped_to(A.data(), a_rows.data(), a_depth.data(), B.data(), b_depth.data(),
                                         b_columns.data(), base, c_rows.data(), c_columns.data(), m, k, n, 1, 1.0,
                                         0.0);
    } else {
      kelvane::la_multiply_fma_mapped(A.data(), a_rows.data(), a_depth.data(), B.data(), b_depth.data(),
                                      b_columns.data(), out.data(), m, k, n, 1, 1.0, 0.0);
      const double* o = out.data();
      for (int32_t j = 0; j < n; ++j, o += m)
        for (int32_t i = 0; i < m; ++i) base[c_rows[i] + c_columns[j]] = o[i];
    }
    benchmark::DoNotOptimize(C.data());
    benchmark::ClobberMemory();
  }
  const double mad = static_cast<double>(m) * k * n;
  state.counters["MMA/s"] = benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_MultiplyMappedResult)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The packed symmetric product summed in twice the precision (the fit
// solve with an inverse metric), one vector of n = 600.
void BM_PackedTimesVectorCompensated(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::vector<double> a(static_cast<size_t>(n) * (n + 1) / 2), x(n), y(n);
  for (size_t i = 0; i < a.size(); ++i) a[i] = 1.0 / static_cast<double>(i % 97 + 1);
  for (int32_t i = 0; i < n; ++i) x[i] = 1.0 / static_cast<double>(i % 89 + 2);
  for (auto _ : state) {
    kelvane::vec_packed_times_vectors_compensated(a.data(), x.data(), y.data(), n, 1);
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.counters["MMA/s"] =
      benchmark::Counter(static_cast<double>(n) * n * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_PackedTimesVectorCompensated)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MultiplyAsWritten)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplyTransposed)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplyAsWrittenReference)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplyTransposedReference)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplyAsWrittenRegisterTiles)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplyAsWrittenPortableKernel)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiplyAsWrittenPlainForm)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The 64 x 64 C block copies of the multiply (storage code -1, a power-of-two
// column stride): read into the block buffer and written back.
void BM_BlockCopyTransposed(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::vector<double> m(static_cast<size_t>(n) * n, 1.0), block(64 * 64);
  for (auto _ : state) {
    for (int32_t j0 = 0; j0 < n; j0 += 64)
      for (int32_t i0 = 0; i0 < n; i0 += 64) {
        kelvane::vec_block_copy(m.data(), block.data(), n, n, -1, i0, j0, 64, 64, 1);
        kelvane::vec_block_copy(m.data(), block.data(), n, n, -1, i0, j0, 64, 64, 0);
      }
    benchmark::DoNotOptimize(m.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * n * n * 8);
}

BENCHMARK(BM_BlockCopyTransposed)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The kernel alone on one k block of 64 held in the first-level cache: h A
// rows against w B rows (arguments h, w and the depth, 0 for 64), C added to
// in a buffer of h x w; the rows start on 64-byte boundaries as the packed
// panels do.
void BM_MultiplyMicroKernel(benchmark::State& state) {
  const int32_t h = static_cast<int32_t>(state.range(0)), w = static_cast<int32_t>(state.range(1));
  const int32_t p = state.range(2) ? static_cast<int32_t>(state.range(2)) : 64;
  std::vector<double> store(static_cast<size_t>(h + w) * p + static_cast<size_t>(h) * w + 8, 0.0);
  double* a = store.data() + (8 - (reinterpret_cast<uintptr_t>(store.data()) / 8) % 8) % 8;
  double* b = a + static_cast<size_t>(h) * p;
  double* c = b + static_cast<size_t>(w) * p;
  for (int64_t i = 0; i < int64_t{h} * p; ++i) a[i] = 1.0 / static_cast<double>(i % 97 + 1);
  for (int64_t i = 0; i < int64_t{w} * p; ++i) b[i] = 1.0 / static_cast<double>(i % 89 + 2);
  for (auto _ : state) {
    kelvane::la_multiply_micro_kernel(a, b, c, h, p, w);
    benchmark::DoNotOptimize(c);
    benchmark::ClobberMemory();
  }
  state.counters["MMA/s"] = benchmark::Counter(static_cast<double>(h) * w * p * 1e-6,
                                               benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_MultiplyMicroKernel)
    ->Args({16, 24, 0})
    ->Args({64, 63, 0})
    ->Args({60, 64, 0})
    ->Args({4, 3, 1024})
    ->Args({6, 2, 1024})
    ->Args({12, 16, 0})
    ->Args({6, 2, 256});

}  // namespace
