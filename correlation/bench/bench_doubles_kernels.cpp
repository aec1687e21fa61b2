// Kernels of the unrestricted doubles path and of OMP2 on random models:
// one spin-orbital doubles residual (coupled-cluster and CI forms) and, for
// the optimised virtual space, the second-order terms (amplitudes, density,
// Lagrangian rows) and one Hessian product.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "correlation/doubles.h"
#include "correlation/omp2.h"
#include "correlation/tests/doubles_test_support.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

// Google Benchmark may enter a benchmark function several times while it settles the iteration
// count, and each benchmark here calls this first; the static flag keeps the pool set-up to one
// call.
void ensure_pool() {
  static bool done = false;
  if (done) return;
  done = true;
  mem_hook(nullptr, int64_t{256} << 20, 0);
}

// O = noa + nob occupied, V = nva + nvb virtual spin orbitals, each its own
// spatial vector of a random integral set.
struct SpinCase {
  SpinDoublesIntegrals I;
  std::vector<double> t, ladder, G, eo, ev;
};

// Builds a reproducible model from fixed seeds. Orbitals run occupied first, then virtual from
// offset O, and within both groups spin 0 comes before spin 1.
SpinCase spin_case(int32_t noa, int32_t nob, int32_t nva, int32_t nvb) {
  SpinCase c;
  const int32_t O = noa + nob, V = nva + nvb, M = O + V;
  const std::vector<double> eri = doubles_random_eri(M, 5);
  // Flat index with the last orbital fastest: for M = 50, g(1, 2, 3, 4) reads element ((1 * 50 +
  // 2) * 50 + 3) * 50 + 4 = 130154.
  auto g = [&](int p, int q, int r, int s) { return eri[((int64_t{p} * M + q) * M + r) * M + s]; };
  c.I.O = O;
  c.I.V = V;
  for (int p = 0; p < O; ++p) c.I.so.push_back(p < noa ? 0 : 1);
  for (int a = 0; a < V; ++a) c.I.sv.push_back(a < nva ? 0 : 1);
  const int ov = O * V;
  c.I.K.resize(int64_t{ov} * ov);
  c.I.Oo.resize(int64_t{O} * O * O * O);
  c.I.Jm.resize(int64_t{O} * O * V * V);
  for (int i = 0; i < O; ++i)
    for (int a = 0; a < V; ++a)
      for (int j = 0; j < O; ++j)
        for (int b = 0; b < V; ++b) {
          // K is a square matrix over compound indices i * V + a, here 9 * 41 = 369 wide. Jm runs
          // over i, j, b, a with a fastest, so the two blocks order their virtuals differently.
          c.I.K[int64_t{i * V + a} * ov + j * V + b] = g(i, O + a, j, O + b);
          c.I.Jm[((int64_t{i} * O + j) * V + b) * V + a] = g(i, j, O + b, O + a);
        }
  for (int p = 0; p < O; ++p)
    for (int q = 0; q < O; ++q)
      for (int r = 0; r < O; ++r)
        for (int s = 0; s < O; ++s) c.I.Oo[((int64_t{p} * O + q) * O + r) * O + s] = g(p, q, r, s);
  const int64_t nt = int64_t{O} * O * V * V;
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> u(-0.01, 0.01);
  c.t.resize(nt);
  c.ladder.resize(nt);
  c.G.resize(nt);
  for (auto& x : c.t) x = u(rng);
  for (auto& x : c.ladder) x = u(rng);
  // The gap keeps the doubles denominators well away from zero: with 9 occupied orbitals the
  // highest lies at -0.6 and the lowest virtual at 0.3, so the smallest is 2 * 0.3 + 2 * 0.6 =
  // 1.8.
  for (int i = 0; i < O; ++i) c.eo.push_back(-1.0 + 0.05 * i);
  for (int a = 0; a < V; ++a) c.ev.push_back(0.3 + 0.05 * a);
  return c;
}

void BM_SpinResidual(benchmark::State& state) {
  ensure_pool();
  SpinCase c = spin_case(5, 4, 20, 21);
  // 1 selects the coupled-cluster form with the quadratic terms, 0 the CI form.
  const int32_t quadratic = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    corr_ccd_spin_residual(c.G.data(), c.t.data(), c.ladder.data(), c.I, c.eo.data(), c.ev.data(), quadratic);
    benchmark::DoNotOptimize(c.G.data());
  }
}
BENCHMARK(BM_SpinResidual)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Model space of no occupied, nv kept and nu discarded virtuals, in that order. Unit coefficients
// and a diagonal Fock matrix equal to the energies make the orbitals canonical from the start.
Omp2Space omp2_space(int32_t no, int32_t nv, int32_t nu) {
  Omp2Space s;
  const int32_t N = no + nv + nu;
  s.N = N;
  s.no = no;
  s.nv = nv;
  s.nu = nu;
  s.C.assign(int64_t{N} * N, 0.0);
  s.F.assign(int64_t{N} * N, 0.0);
  s.e.assign(N, 0.0);
  for (int p = 0; p < N; ++p) {
    s.C[int64_t{p} * N + p] = 1.0;
    s.F[int64_t{p} * N + p] = s.e[p] = p < no ? -1.0 + 0.05 * p : 0.3 + 0.02 * (p - no);
  }
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-0.1, 0.1);
  s.B.resize(int64_t{no} * no * N * N);
  // Only pairs j <= i are drawn; the second write fills pair (j, i) with the transposed block, the
  // exchange symmetry of real integrals. For i == j both writes hit the same block: the draw at m
  // = 1, g = 0 replaces both elements set at m = 0, g = 1, so the block still ends up symmetric.
  for (int i = 0; i < no; ++i)
    for (int j = 0; j <= i; ++j)
      for (int m = 0; m < N; ++m)
        for (int g = 0; g < N; ++g) {
          const double v = u(rng);
          s.B[((int64_t{i} * no + j) * N + m) * N + g] = v;
          s.B[((int64_t{j} * no + i) * N + g) * N + m] = v;
        }
  return s;
}

void BM_Omp2Terms(benchmark::State& state) {
  ensure_pool();
  const Omp2Space s = omp2_space(5, 10, 60);
  for (auto _ : state) {
    // The terms are built anew in each pass, so their allocation is timed too.
    Omp2Terms w = corr_omp2_terms(s);
    benchmark::DoNotOptimize(w.Z.data());
  }
}
BENCHMARK(BM_Omp2Terms)->Unit(benchmark::kMillisecond);

void BM_Omp2HessianProduct(benchmark::State& state) {
  ensure_pool();
  const Omp2Space s = omp2_space(5, 10, 60);
  // The second-order terms are prepared once outside the loop, so the timing covers the Hessian
  // product alone. Trial vector and product hold one element per kept-discarded pair, 10 * 60 =
  // 600.
  const Omp2Terms w = corr_omp2_terms(s);
  std::vector<double> x(int64_t{s.nv} * s.nu, 0.01), sigma(x.size());
  for (auto _ : state) {
    corr_ovs_hessian_apply(s, w, x.data(), sigma.data());
    benchmark::DoNotOptimize(sigma.data());
  }
}
BENCHMARK(BM_Omp2HessianProduct)->Unit(benchmark::kMillisecond);

}  // namespace
