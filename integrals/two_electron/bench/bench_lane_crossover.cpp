// The two routes of a list pass's last, partial block of `count` kept
// records of total order L: lane-major Boys values, the lane tables and one
// lane gather (range 2 = 1), or a batch of Boys rows and one table and fixed
// gather per record (0). Rows of order L - L/2, terms of order L/2, four
// accumulator sets, odd-row signs. Items: records. The fewest records for
// which the lanes win is the list passes' kFewestLanes of this order. The
// Boys values of the reference arithmetic (range 3 = 0) or of the default
// one (1: prim_boys_vector_lanes and prim_boys_vector_rows, as the passes
// take them).
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>
#include "integrals/primitives/boys.h"
#include "integrals/primitives/boys_lanes.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"

using namespace kelvane;

namespace {

void BM_PartialBlockRoutes(benchmark::State& state) {
  const int L = static_cast<int>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  const bool lanes_route = state.range(2) != 0;
  const bool vector_boys = state.range(3) != 0;
  const int boys_form = prim_boys_vector_lanes_best_form();
  const int Lt = L / 2, Lc = L - Lt, sets = 4;
  const int rows = prim_hermite_length(Lc), terms = prim_hermite_length(Lt);
  const int32_t* hidx = nullptr;
  eri_cartesian_tables(nullptr, nullptr, &hidx);
  constexpr int kPool = 1024;
  std::vector<double> R2(kPool + 8), s(kPool + 8), c(kPool + 8), centres(3 * (kPool + 8));
  // arguments T = R2 s: two thirds below 36, the others 40 to 80, in a fixed pseudo-random order
  uint64_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(seed >> 11) * 0x1.0p-53;
  };
  for (int k = 0; k < kPool + 8; ++k) {
    s[k] = 0.5 + 4.5 * next();
    R2[k] = (next() < 0.67 ? 36.0 * next() : 40.0 + 40.0 * next()) / s[k];
    c[k] = 0.25 + 0.001 * k;
    for (int x = 0; x < 3; ++x) centres[3 * k + x] = 0.3 * (x + 1) - 0.0005 * k;
  }
  std::vector<double> R(kHermiteCoulombTableSize), acc(sets * rows, 0.0), coef(kHermiteLanes * sets * terms);
  for (size_t k = 0; k < coef.size(); ++k) coef[k] = 1.0 / (1.0 + static_cast<double>(k % 13));
  const double* vectors[kHermiteLanes];
  for (int r = 0; r < kHermiteLanes; ++r) vectors[r] = coef.data() + r * sets * terms;
  alignas(64) double lanes[kHermiteLanes * 165];
  std::vector<double> boys(kHermiteLanes * (L + 1) + 64);
  const HermiteGatherKernel fixed = prim_gather_fixed_kernel(hidx, sets, rows, terms, kGatherOddRows);
  const HermiteLaneGatherKernel lane_gather = prim_gather_lanes_kernel(sets, rows, terms, kGatherOddRows);
  if (fixed == nullptr || lane_gather == nullptr) {
    state.SkipWithError("no fixed gather of this shape");
    return;
  }
  int at = 0;
  for (auto _ : state) {
    if (lanes_route) {
      if (vector_boys)
        prim_boys_vector_lanes(boys_form, boys.data(), R2.data() + at, s.data() + at, c.data() + at, count, L);
      else
        prim_boys_function_lanes(boys.data(), R2.data() + at, s.data() + at, c.data() + at, count, L);
      prim_hermite_coulomb_lanes_major(lanes, boys.data(), centres.data() + 3 * at, count, L);
      lane_gather(acc.data(), rows, lanes, vectors, terms, sets, count);
    } else {
      if (vector_boys)
        prim_boys_vector_rows(boys.data(), L + 1, R2.data() + at, s.data() + at, c.data() + at, count, L);
      else
        prim_boys_function_batch(boys.data(), L + 1, R2.data() + at, s.data() + at, c.data() + at, count, L);
      for (int r = 0; r < count; ++r) {
        prim_hermite_coulomb_table(R.data(), boys.data() + r * (L + 1), centres.data() + 3 * (at + r), L);
        fixed(acc.data(), rows, R.data(), vectors[r], terms, sets);
      }
    }
    benchmark::DoNotOptimize(acc[0]);
    benchmark::ClobberMemory();
    at += 8;
    if (at >= kPool) at = 0;
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PartialBlockRoutes)->ArgsProduct({{2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7}, {0, 1}, {0, 1}});

}  // namespace
