// Local MP2 and the MP4 triples study beside la_multiply_blocked's rate in
// the same run: seconds per local MP2 solver step at the size of water in
// cc-pVDZ over the whole basis (No = 5, Nv = 24; No^2 pair eigenproblems a
// step), the pair preconditioner alone, and the explicit-triples functional
// at No = Nv = 6. The values are random: the work does not depend on them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/drivers/bench/bench_values.h"
#include "generated/drivers/lmp2.h"
#include "generated/drivers/mp4t.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace {

using bench_values::ensure_pool;
using bench_values::values;

void BM_la_multiply_blocked_512(benchmark::State& state) {
  const int32_t n = 512;
  const std::vector<double> A = values(int64_t{n} * n, 1), B = values(int64_t{n} * n, 2);
  std::vector<double> C(int64_t{n} * n);
  for (auto _ : state) kelvane::la_multiply_blocked(A.data(), B.data(), C.data(), n, n, n, 1, 1, 1, 1.0, 0.0);
  state.counters["madds/s"] = benchmark::Counter(double(n) * n * n, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_la_multiply_blocked_512)->Unit(benchmark::kMillisecond);

struct PairProblem {
  int32_t no = 5, nv = 24;
  std::vector<double> foo, f, s, k, mask, t;
  PairProblem() {
    const int64_t o = no, v = nv, n = v * v * o * o;
    foo = values(o * o, 3, 0.02), f = values(v * v, 4, 0.02), s = values(v * v, 5, 0.02);
    for (int64_t i = 0; i < o; ++i) foo[i * (o + 1)] = -1.0 - 0.1 * i;
    for (int64_t a = 0; a < v; ++a) f[a * (v + 1)] = 0.5 + 0.1 * a, s[a * (v + 1)] = 1.0;
    for (int64_t a = 0; a < v; ++a)
      for (int64_t b = 0; b < a; ++b) f[b + v * a] = f[a + v * b], s[b + v * a] = s[a + v * b];
    k = values(n, 6), mask.assign(n, 1.0), t.assign(n, 0.0);
  }
};

void BM_lmp2_precondition(benchmark::State& state) {
  ensure_pool();
  PairProblem p;
  for (auto _ : state)
    kelvane::gk_r_lmp2_precondition(p.t.data(), p.k.data(), p.mask.data(), p.foo.data(), p.f.data(), p.s.data(),
                                    p.no, p.nv);
}
BENCHMARK(BM_lmp2_precondition)->Unit(benchmark::kMillisecond);

// Eight solver steps (the cap); the printed step lines go to stdout.
void BM_lmp2_solve_eight_steps(benchmark::State& state) {
  ensure_pool();
  PairProblem p;
  for (auto _ : state)
    kelvane::gk_r_lmp2_solve(p.t.data(), p.k.data(), p.foo.data(), p.f.data(), p.s.data(), p.mask.data(), p.no,
                             p.nv);
}
BENCHMARK(BM_lmp2_solve_eight_steps)->Unit(benchmark::kMillisecond);

void BM_mp4t_functional_6(benchmark::State& state) {
  ensure_pool();
  const int32_t no = 6, nv = 6;
  const int64_t o = no, v = nv;
  const std::vector<double> foo = values(o * o, 1), fvv = values(v * v, 2), w = values(v * v * v * o * o * o, 3),
                            t2 = values(v * v * o * o, 4), avooo = values(v * o * o * o, 5),
                            avvvo = values(v * v * v * o, 6);
  for (auto _ : state)
    benchmark::DoNotOptimize(kelvane::gen_s_mp4t_functional(foo.data(), fvv.data(), w.data(), t2.data(),
                                                            avooo.data(), avvvo.data(), no, nv));
}
BENCHMARK(BM_mp4t_functional_6)->Unit(benchmark::kMillisecond);

}  // namespace
