// Speed of the block-sparse product on a chain of atoms (4 functions each,
// as with l <= 1; 10 bohr apart, every atom paired with its three nearest
// neighbours on each side): C += A B at the atom level and through parts of
// 8 atoms (32 functions), one node. Reports multiply-adds per second as
// "MA/s", next to la_multiply_blocked on 32 x 32 blocks; the cost must grow
// linearly with the chain (2000 atoms at most 2.2 x 1000).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "linalg/matrix.h"
#include "qmmodel/qm_movmm1/operations.h"
#include "qmmodel/qm_movmm1/products.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

// Eight atoms of 4 functions make the 32-function parts that Dense32 matches. The band must not
// exceed kPartAtoms: the part pattern in Chain holds only a part and its two direct neighbours,
// and with a band of 3 no atom pair reaches further.
constexpr int32_t kFun = 4, kBand = 3, kPartAtoms = 8;

// One complete test problem. A, B and C share a single pattern, and pa, pb and pc point into the
// storage of a, b and c, so those vectors must not be resized once the constructor has run.
struct Chain {
  int32_t n, k;
  std::vector<int32_t> off, cols, starts, owners, part_of, members, part_starts, inpart, part_off;
  std::vector<int32_t> part_cols, part_row_starts, part_owners;
  std::vector<double> a, b, c;
  std::vector<double*> pa, pb, pc;
  // Multiply-adds of one product C += A B. An atom far from both ends has 37 block triples (7 + 2
  // (6 + 5 + 4) over the distances of i and j) of 4 x 4 x 4, which makes 2368 per atom.
  double multiply_adds = 0;
  // The part count rounds up: 1000 atoms give 125 parts, 1001 would give 126 with a single atom in
  // the last.
  explicit Chain(int32_t atoms) : n(atoms), k((atoms + kPartAtoms - 1) / kPartAtoms) {
    // The static initialiser runs mem_hook once per process, on the first Chain and ahead of its
    // library calls; the comma expression only supplies a value for the flag.
    static bool pool = (mem_hook(nullptr, int64_t{1} << 31, 0), true);
    (void)pool;
    for (int32_t i = 0; i <= n; ++i) off.push_back(kFun * i);
    starts.push_back(0);
    for (int32_t i = 0; i < n; ++i) {
      // Columns come out ascending, as the pattern rules demand, and are clipped at the chain
      // ends. Atom 0 gets 4 entries and an inner atom 7, so 1000 atoms have 7000 - 12 = 6988
      // entries.
      for (int32_t j = std::max(0, i - kBand); j <= std::min(n - 1, i + kBand); ++j) cols.push_back(j);
      starts.push_back(static_cast<int32_t>(cols.size()));
    }
    // Every block belongs to node 0, the one node of this run.
    owners.assign(cols.size(), 0);
    for (int32_t i = 0; i < n; ++i) part_of.push_back(i / kPartAtoms), members.push_back(i);
    // The clip to n closes a last part that is not full.
    for (int32_t p = 0; p <= k; ++p) part_starts.push_back(std::min(n, p * kPartAtoms));
    inpart.resize(n);
    part_off.resize(k + 1);
    // Atom 9, for example, is the second atom of part 1: its offset inside the part is 4, and the
    // part itself starts at function 32.
    qm_group_offsets(inpart.data(), part_off.data(), off.data(), members.data(), part_starts.data(), k);
    part_row_starts.push_back(0);
    // Block-tridiagonal pattern of the parts, wide enough because the atom band is shorter than a
    // part.
    for (int32_t p = 0; p < k; ++p) {
      for (int32_t q = std::max(0, p - 1); q <= std::min(k - 1, p + 1); ++q) part_cols.push_back(q);
      part_row_starts.push_back(static_cast<int32_t>(part_cols.size()));
    }
    part_owners.assign(part_cols.size(), 0);
    // First pass with a null pointer array: it only returns the number of doubles, 6988 x 16 =
    // 111808 for 1000 atoms.
    const int64_t size = qm_bsm_set_layout(nullptr, off.data(), off.data(), cols.data(), starts.data(), n, 0);
    for (auto* m : {&a, &b, &c}) {
      m->resize(size);
      for (int64_t x = 0; x < size; ++x) (*m)[x] = std::sin(0.1 * x);
    }
    for (auto [m, p] : {std::pair{&a, &pa}, std::pair{&b, &pb}, std::pair{&c, &pc}}) {
      // Element 0 must hold the start of the storage before the second layout pass, which derives
      // every other pointer from it.
      p->assign(cols.size(), nullptr);
      (*p)[0] = m->data();
      qm_bsm_set_layout(p->data(), off.data(), off.data(), cols.data(), starts.data(), n, 0);
    }
    // block products that meet a C block: (i, m) (m, j) with |i-m|, |m-j|, |i-j| <= band
    for (int32_t i = 0; i < n; ++i)
      for (int32_t m = std::max(0, i - kBand); m <= std::min(n - 1, i + kBand); ++m)
        for (int32_t j = std::max(0, m - kBand); j <= std::min(n - 1, m + kBand); ++j)
          if (std::abs(i - j) <= kBand) multiply_adds += double(kFun) * kFun * kFun;
  }
};

// The problem is built outside the timed loop. C is not reset between iterations, so each product
// adds to the result of the one before.
void AtomLevel(benchmark::State& state) {
  Chain ch(static_cast<int32_t>(state.range(0)));
  for (auto _ : state)
    qm_bsm_multiply_redistributed(ch.pb.data(), ch.pa.data(), ch.pc.data(), ch.off.data(), ch.off.data(),
                                  ch.off.data(), ch.cols.data(), ch.cols.data(), ch.cols.data(), ch.starts.data(),
                                  ch.starts.data(), ch.starts.data(), ch.cols.data(), ch.cols.data(),
                                  ch.owners.data(), ch.owners.data(), ch.starts.data(), ch.starts.data(), 1e-3,
                                  ch.n, 1, 1);
  // The count is for one iteration; the flag multiplies it by the iterations and divides by the
  // time. PartLevel uses the same count, so the two rates compare directly.
  state.counters["MA/s"] = benchmark::Counter(ch.multiply_adds, benchmark::Counter::kIsIterationInvariantRate);
}

void PartLevel(benchmark::State& state) {
  Chain ch(static_cast<int32_t>(state.range(0)));
  // The view only borrows pointers into ch, so ch has to outlive the product. All three matrices
  // get the same atom and part patterns and differ in their block pointers alone.
  auto grouped = [&](std::vector<double*>& p) {
    return BsmGroupedMatrix{p.data(),           ch.cols.data(),         ch.starts.data(),
                            ch.part_cols.data(), ch.part_row_starts.data(), ch.part_cols.data(),
                            ch.part_owners.data(), ch.part_row_starts.data(), 1};
  };
  // The same offsets serve rows, columns and the summed index, since all three matrices are square
  // over the same atoms.
  const BsmGrouping g{ch.off.data(),    ch.off.data(),      ch.off.data(),      ch.inpart.data(),
                      ch.inpart.data(), ch.inpart.data(),   ch.part_off.data(), ch.part_off.data(),
                      ch.part_off.data(), ch.part_of.data(), ch.n,             ch.k};
  for (auto _ : state) qm_bsm_multiply(grouped(ch.pb), grouped(ch.pa), grouped(ch.pc), g, 1e-3);
  state.counters["MA/s"] = benchmark::Counter(ch.multiply_adds, benchmark::Counter::kIsIterationInvariantRate);
}

// Reference rate for one dense product the size of a full part block, 32768 multiply-adds per
// iteration.
void Dense32(benchmark::State& state) {
  std::vector<double> A(32 * 32, 0.5), B(32 * 32, 0.25), C(32 * 32, 0.0);
  for (auto _ : state) la_multiply_blocked(A.data(), B.data(), C.data(), 32, 32, 32, -1, -1, -1, 1.0, 1.0);
  state.counters["MA/s"] = benchmark::Counter(32.0 * 32 * 32, benchmark::Counter::kIsIterationInvariantRate);
}

// The distributed operations on one node: Y += X and the dot product (the
// exchange finds every block at home), the squared norm and the Gershgorin
// bounds. Reports matrix elements per second.
void Operations(benchmark::State& state) {
  Chain ch(static_cast<int32_t>(state.range(0)));
  // The second benchmark argument picks the operation: 0 axpy, 1 dot, 2 squared norm, and every
  // other value the Gershgorin bounds.
  const int32_t op = static_cast<int32_t>(state.range(1));
  double result = 0, lower = 0, upper = 0;
  for (auto _ : state) {
    if (op == 0)
      qm_bsm_axpy_distributed(ch.pc.data(), ch.pa.data(), ch.off.data(), ch.off.data(), ch.cols.data(),
                              ch.cols.data(), ch.starts.data(), ch.starts.data(), ch.cols.data(), ch.owners.data(),
                              ch.starts.data(), 1e-3, ch.n, 1);
    else if (op == 1)
      qm_bsm_dot_distributed(&result, ch.pc.data(), ch.pa.data(), ch.off.data(), ch.off.data(), ch.cols.data(),
                             ch.cols.data(), ch.starts.data(), ch.starts.data(), ch.cols.data(), ch.owners.data(),
                             ch.starts.data(), ch.n, 1);
    else if (op == 2)
      qm_bsm_compute_norm2(&result, ch.pa.data(), ch.off.data(), ch.cols.data(), ch.starts.data(), ch.n);
    else
      qm_bsm_gershgorin_bounds(&lower, &upper, ch.pa.data(), ch.off.data(), ch.cols.data(), ch.starts.data(), ch.n);
    // Marks the results as used, so that the work behind them cannot be dropped as dead code.
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(upper);
  }
  state.SetLabel(op == 0 ? "axpy" : op == 1 ? "dot" : op == 2 ? "norm2" : "gershgorin");
  // Counts the elements of one matrix, also for axpy and dot, which take two.
  state.counters["elements/s"] =
      benchmark::Counter(static_cast<double>(ch.a.size()), benchmark::Counter::kIsIterationInvariantRate);
}

// The product of the lists gives 8 runs: two chain lengths by four operations.
BENCHMARK(Operations)->ArgsProduct({{1000, 2000}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);
BENCHMARK(AtomLevel)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(PartLevel)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(Dense32);

}  // namespace

