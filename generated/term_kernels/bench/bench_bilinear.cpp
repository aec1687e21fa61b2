// The bilinear singles-and-doubles kernels at the size of water in a
// double-zeta basis (No = 5, Nv = 19 spatial orbitals; spin orbitals No = 10,
// Nv = 38), to be read beside BM_multiply_blocked of the same run. Counter
// "Mmadd/s": million multiply-adds per second over the kernel's leading
// operation count.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/term_kernels/bilinear_kernels.h"
#include "generated/term_kernels/cc_singles_products.h"
#include "generated/term_kernels/cis2_matrix.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

std::vector<double> filled(int64_t n, uint64_t seed) {
  std::vector<double> x(static_cast<size_t>(n));
  for (double& v : x) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    v = static_cast<double>(seed >> 11) * (0.2 / 9007199254740992.0) - 0.1;
  }
  return x;
}

// Leading multiply-adds of the overlap kernel: the oo, vv and vo
// intermediates of the singles part and the doubles update.
double overlap_madds(double no, double nv) {
  return 2.0 * no * no * nv * nv * (no + nv) + 2.0 * no * no * nv * nv + no * no * nv * nv * (2.0 * no + 2.0 * nv);
}

// Argument 0: spin-orbital at No = 10, Nv = 38; argument 1: closed shell at
// No = 5, Nv = 19 (the closed-shell steps count twice).
void BM_sr_ci_r12_bilinear(benchmark::State& state) {
  const bool closed = state.range(0) != 0;
  const int32_t No = closed ? 5 : 10, Nv = closed ? 19 : 38;
  const int64_t n1 = int64_t{No} * Nv, n2 = n1 * n1;
  mem_hook(nullptr, int64_t{64} << 20, 0);
  const std::vector<double> X1 = filled(n1, 1), X2 = filled(n2, 2), T1 = filled(n1, 3), T2 = filled(n2, 4);
  std::vector<double> R1(n1), R2(n2);
  auto* kernel = closed ? gk_r_ci_r12_bilinear : gk_s_ci_r12_bilinear;
  for (auto _ : state) {
    kernel(R1.data(), R2.data(), X1.data(), X2.data(), T1.data(), T2.data(), No, Nv);
    benchmark::DoNotOptimize(R2.data());
  }
  state.counters["Mmadd/s"] = benchmark::Counter((closed ? 2.0 : 1.0) * overlap_madds(No, Nv) * 1e-6 *
                                                     double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_sr_ci_r12_bilinear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_u_ci_r12_bilinear(benchmark::State& state) {
  const int32_t No = 5, Nv = 19;
  const int64_t n1 = int64_t{No} * Nv, n2 = n1 * n1;
  mem_hook(nullptr, int64_t{64} << 20, 0);
  const std::vector<double> X1 = filled(n1, 1), X2 = filled(n2, 2), T1 = filled(n1, 3), T2 = filled(n2, 4);
  std::vector<double> R1a(n1), R1b(n1), R2aa(n2), R2bb(n2), R2ab(n2);
  const double* x1 = X1.data();
  const double* x2 = X2.data();
  const double* t1 = T1.data();
  const double* t2 = T2.data();
  for (auto _ : state) {
    gk_u_ci_r12_bilinear(R1a.data(), R1b.data(), R2aa.data(), R2bb.data(), R2ab.data(), x1, x1, x2, x2, x2, t1, t1, t2,
                         t2, t2, No, No, Nv, Nv);
    benchmark::DoNotOptimize(R2ab.data());
  }
  state.counters["Mmadd/s"] = benchmark::Counter(4.0 * overlap_madds(No, Nv) * 1e-6 * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_u_ci_r12_bilinear)->Unit(benchmark::kMillisecond);

// The Hamiltonian terms, argument 0 spin-orbital at No = 10, Nv = 38,
// argument 1 closed shell at No = 5, Nv = 19; the count is the Rvvvv ladder
// (No^2 Nv^4, half of it in the spin-orbital kernel) and ten No^3 Nv^3 steps.
void BM_sr_ci_r12_bilinear_h(benchmark::State& state) {
  const bool closed = state.range(0) != 0;
  const int32_t No = closed ? 5 : 10, Nv = closed ? 19 : 38;
  const int64_t no = No, nv = Nv, n1 = no * nv, n2 = n1 * n1;
  mem_hook(nullptr, int64_t{256} << 20, 0);
  const std::vector<double> X1 = filled(n1, 1), X2 = filled(n2, 2), Y1 = filled(n1, 3), Y2 = filled(n2, 4);
  const std::vector<double> Foo = filled(no * no, 5), Fvv = filled(nv * nv, 6), Roooo = filled(no * no * no * no, 7);
  const std::vector<double> Rvovo = filled(n2, 8), Rvvvv = filled(nv * nv * nv * nv, 9), Rvvoo = filled(n2, 10);
  std::vector<double> R1(n1), R2(n2);
  for (auto _ : state) {
    if (closed)
      gk_r_ci_r12_bilinear_h(R1.data(), R2.data(), X1.data(), X2.data(), Y1.data(), Y2.data(), Foo.data(),
                             Fvv.data(), Roooo.data(), Rvovo.data(), Rvvoo.data(), Rvvvv.data(), No, Nv);
    else
      gk_s_ci_r12_bilinear_h(R1.data(), R2.data(), X1.data(), X2.data(), Y1.data(), Y2.data(), Foo.data(),
                             Fvv.data(), Roooo.data(), Rvovo.data(), Rvvvv.data(), No, Nv);
    benchmark::DoNotOptimize(R2.data());
  }
  const double madds = (closed ? 1.0 : 0.5) * no * no * nv * nv * nv * nv + 10.0 * no * no * no * nv * nv * nv;
  state.counters["Mmadd/s"] = benchmark::Counter(madds * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_sr_ci_r12_bilinear_h)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The unrestricted Hamiltonian terms at No = 5, Nv = 19 per spin; the count
// is the three vvvv ladders of the sigma vectors (Nv^4 No^2 each) and the
// twenty Nv^3 No^3 steps of the products and outputs.
void BM_u_ci_r12_bilinear_h(benchmark::State& state) {
  const int32_t No = 5, Nv = 19;
  const int64_t no = No, nv = Nv, n1 = no * nv, n2 = n1 * n1, o4 = no * no * no * no, v4 = nv * nv * nv * nv;
  mem_hook(nullptr, int64_t{256} << 20, 0);
  const std::vector<double> X1 = filled(n1, 1), X2 = filled(n2, 2), Y1 = filled(n1, 3), Y2 = filled(n2, 4);
  const std::vector<double> Foo = filled(no * no, 5), Fvv = filled(nv * nv, 6), Roooo = filled(o4, 7);
  const std::vector<double> Rvovo = filled(n2, 8), Rvvvv = filled(v4, 9), Rvvoo = filled(n2, 10);
  std::vector<double> R1a(n1), R1b(n1), R2aa(n2), R2bb(n2), R2ab(n2);
  const double *x1 = X1.data(), *x2 = X2.data(), *y1 = Y1.data(), *y2 = Y2.data(), *fo = Foo.data();
  const double *fv = Fvv.data(), *oooo = Roooo.data(), *vovo = Rvovo.data(), *vvvv = Rvvvv.data();
  for (auto _ : state) {
    gk_u_ci_r12_bilinear_h(R1a.data(), R1b.data(), R2aa.data(), R2bb.data(), R2ab.data(), x1, x1, x2, x2, x2, y1, y1,
                           y2, y2, y2, fo, fo, fv, fv, oooo, oooo, oooo, vovo, vovo, vovo, vovo, Rvvoo.data(), vvvv,
                           vvvv, vvvv, No, No, Nv, Nv);
    benchmark::DoNotOptimize(R2ab.data());
  }
  const double madds = 3.0 * no * no * nv * nv * nv * nv + 20.0 * no * no * no * nv * nv * nv;
  state.counters["Mmadd/s"] = benchmark::Counter(madds * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_u_ci_r12_bilinear_h)->Unit(benchmark::kMillisecond);

// The coupled-cluster singles products at No = 10, Nv = 38 (spin orbitals);
// the count is the V step of the cubic kernel (No^2 Nv^3, two products each)
// and the Q step of the quadratic one (No Nv^3).
void BM_s_cc_r1_singles_products(benchmark::State& state) {
  const int32_t No = 10, Nv = 38;
  const int64_t no = No, nv = Nv, n1 = no * nv;
  mem_hook(nullptr, int64_t{64} << 20, 0);
  const std::vector<double> T1 = filled(n1, 1), Fvo = filled(n1, 2), Rvooo = filled(nv * no * no * no, 3);
  const std::vector<double> Rvvvo = filled(nv * nv * nv * no, 4), Rvvoo = filled(n1 * n1, 5);
  std::vector<double> R1(n1);
  for (auto _ : state) {
    gk_s_cc_r1_t1t1(R1.data(), T1.data(), T1.data(), Fvo.data(), Rvooo.data(), Rvvvo.data(), 1.0, No, Nv);
    gk_s_cc_r1_t1t1t1(R1.data(), T1.data(), T1.data(), T1.data(), Rvvoo.data(), 1.0 / 3.0, No, Nv);
    benchmark::DoNotOptimize(R1.data());
  }
  const double madds = 2.0 * no * no * nv * nv * nv + no * nv * nv * nv;
  state.counters["Mmadd/s"] = benchmark::Counter(madds * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_s_cc_r1_singles_products)->Unit(benchmark::kMillisecond);

// The second-order CIS matrix at No = 10, Nv = 38 (spin orbitals); the count
// is the per-single pass (No Nv singles, each through the No^2 Nv^2 doubles
// it generates, three sweeps) and the W step (No^3 Nv^3, two products).
void BM_s_cis2_matrix(benchmark::State& state) {
  const int32_t No = 10, Nv = 38;
  const int64_t no = No, nv = Nv, n1 = no * nv, n = n1 + 1;
  mem_hook(nullptr, int64_t{64} << 20, 0);
  std::vector<double> Foo = filled(no * no, 1), Fvv = filled(nv * nv, 2);
  for (int64_t i = 0; i < no; ++i) Foo[i + no * i] = -1.0 - 0.1 * double(i);
  for (int64_t a = 0; a < nv; ++a) Fvv[a + nv * a] = 0.5 + 0.1 * double(a);
  const std::vector<double> Fvo = filled(n1, 3), Rvooo = filled(nv * no * no * no, 4), Rvovo = filled(n1 * n1, 5);
  const std::vector<double> Rvvoo = filled(n1 * n1, 6), Rvvvo = filled(nv * nv * nv * no, 7);
  std::vector<double> M(n * (n + 1) / 2);
  for (auto _ : state) {
    gk_s_cis2_matrix(M.data(), Foo.data(), Fvo.data(), Fvv.data(), Rvooo.data(), Rvovo.data(), Rvvoo.data(),
                     Rvvvo.data(), No, Nv);
    benchmark::DoNotOptimize(M.data());
  }
  const double madds = 3.0 * n1 * n1 * n1 + 2.0 * n1 * n1 * n1;
  state.counters["Mmadd/s"] = benchmark::Counter(madds * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_s_cis2_matrix)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The blocked multiply at 1024 x 1024 x 1024, the rate the products above are
// measured against.
void BM_multiply_blocked_1024(benchmark::State& state) { kelvane::bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked_1024)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
