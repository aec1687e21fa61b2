// Coupled-cluster drivers at the size of water in cc-pVDZ with the oxygen
// 1s frozen (spin orbitals No = 8, Nv = 38), beside la_multiply_blocked's
// rate at 1024^3 in the same run: seconds per CCSD residual (one outer
// pass), per residual derivative (the work of one inner step), the driver's
// own work of an inner step (Jacobi steps, dots, updates) and the CC2
// residual. The values are random: the work does not depend on them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/drivers/bench/bench_values.h"
#include "generated/drivers/drivers_cc2.h"
#include "generated/drivers/drivers_s_ccsd.h"
#include "generated/setup/amplitude_kernels.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace {

using bench_values::ensure_pool;
using bench_values::values;

// Blocks and amplitudes of one size, with a gapped Fock diagonal.
struct Problem {
  int32_t no, nv;
  std::vector<double> foo, fvo, fvv, roooo, rvooo, rvvoo, rvovo, rvvvo, rvvvv, t1, t2, p1, p2, g1, g2, q1, q2;
  Problem(int32_t o, int32_t v) : no(o), nv(v) {
    const int64_t O = o, V = v, n1 = O * V, n2 = n1 * n1;
    foo = values(O * O, 1), fvo = values(n1, 2), fvv = values(V * V, 3);
    for (int64_t i = 0; i < O; ++i) foo[i * (O + 1)] = -1.0 - 0.1 * i;
    for (int64_t a = 0; a < V; ++a) fvv[a * (V + 1)] = 0.5 + 0.1 * a;
    roooo = values(O * O * O * O, 4), rvooo = values(V * O * O * O, 5), rvvoo = values(n2, 6);
    rvovo = values(n2, 7), rvvvo = values(V * V * V * O, 8), rvvvv = values(V * V * V * V, 9);
    t1 = values(n1, 10), t2 = values(n2, 11), p1 = values(n1, 12), p2 = values(n2, 13);
    g1 = values(n1, 14), g2 = values(n2, 15), q1.assign(n1, 0.0), q2.assign(n2, 0.0);
  }
};

constexpr int32_t kNo = 8, kNv = 38;

void BM_la_multiply_blocked_1024(benchmark::State& state) {
  const int32_t n = 1024;
  const std::vector<double> A = values(int64_t{n} * n, 1), B = values(int64_t{n} * n, 2);
  std::vector<double> C(int64_t{n} * n);
  for (auto _ : state) kelvane::la_multiply_blocked(A.data(), B.data(), C.data(), n, n, n, 1, 1, 1, 1.0, 0.0);
  state.counters["madds/s"] = benchmark::Counter(double(n) * n * n, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_la_multiply_blocked_1024)->Unit(benchmark::kMillisecond);

void BM_s_ccsd_residual(benchmark::State& state) {
  ensure_pool();
  Problem p(kNo, kNv);
  double e = 0.0;
  for (auto _ : state)
    kelvane::gen_s_ccsd_residual(&e, p.g1.data(), p.g2.data(), p.t1.data(), p.t2.data(), p.foo.data(), p.fvo.data(),
                                 p.fvv.data(), p.roooo.data(), p.rvooo.data(), p.rvovo.data(), p.rvvoo.data(),
                                 p.rvvvo.data(), p.rvvvv.data(), kNo, kNv);
  benchmark::DoNotOptimize(e);
}
BENCHMARK(BM_s_ccsd_residual)->Unit(benchmark::kMillisecond);

void BM_s_ccsd_residual_derivative(benchmark::State& state) {
  ensure_pool();
  Problem p(kNo, kNv);
  for (auto _ : state)
    kelvane::gen_s_ccsd_residual_derivative(p.q1.data(), p.q2.data(), p.t1.data(), p.t2.data(), p.p1.data(),
                                            p.p2.data(), p.foo.data(), p.fvo.data(), p.fvv.data(), p.roooo.data(),
                                            p.rvooo.data(), p.rvovo.data(), p.rvvoo.data(), p.rvvvo.data(),
                                            p.rvvvv.data(), kNo, kNv);
}
BENCHMARK(BM_s_ccsd_residual_derivative)->Unit(benchmark::kMillisecond);

// What an inner step adds to its derivative call: the preconditioned
// direction, four dots and four updates (the driver's own share).
void BM_s_ccsd_inner_step_own_work(benchmark::State& state) {
  Problem p(kNo, kNv);
  const int64_t n1 = int64_t{kNo} * kNv, n2 = n1 * n1;
  for (auto _ : state) {
    kelvane::vec_fill(p.p1.data(), 0.0, n1);
    kelvane::vec_fill(p.p2.data(), 0.0, n2);
    kelvane::gk_s_amp_t1_update(p.p1.data(), p.g1.data(), p.foo.data(), p.fvv.data(), 0.0, kNo, kNv);
    kelvane::gk_s_amp_t2_update(p.p2.data(), p.g2.data(), p.foo.data(), p.fvv.data(), 0.0, kNo, kNv);
    const double a = kelvane::vec_dot(p.p1.data(), p.g1.data(), n1) + kelvane::vec_dot(p.p2.data(), p.g2.data(), n2);
    const double b = kelvane::vec_dot(p.p1.data(), p.q1.data(), n1) + kelvane::vec_dot(p.p2.data(), p.q2.data(), n2);
    const double s = 1e-12 * (a + b);
    kelvane::vec_axpy(p.t1.data(), p.p1.data(), s, n1);
    kelvane::vec_axpy(p.t2.data(), p.p2.data(), s, n2);
    kelvane::vec_axpy(p.g1.data(), p.q1.data(), s, n1);
    kelvane::vec_axpy(p.g2.data(), p.q2.data(), s, n2);
    benchmark::DoNotOptimize(p.g2.data());
  }
}
BENCHMARK(BM_s_ccsd_inner_step_own_work)->Unit(benchmark::kMillisecond);

void BM_s_cc2_residual(benchmark::State& state) {
  ensure_pool();
  Problem p(kNo, kNv);
  double e = 0.0;
  for (auto _ : state)
    kelvane::gen_s_cc2_residual(&e, p.g1.data(), p.g2.data(), p.t1.data(), p.t2.data(), p.foo.data(), p.fvo.data(),
                                p.fvv.data(), p.roooo.data(), p.rvooo.data(), p.rvvoo.data(), p.rvovo.data(),
                                p.rvvvo.data(), p.rvvvv.data(), kNo, kNv);
  benchmark::DoNotOptimize(e);
}
BENCHMARK(BM_s_cc2_residual)->Unit(benchmark::kMillisecond);

}  // namespace
