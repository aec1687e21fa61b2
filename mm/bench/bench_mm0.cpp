// Speed of the MM0 variants: the general model (induced dipoles on H and O;
// gradient; Hessian with the dipole derivatives and polarizability) at 50,
// 100 and 200 atoms, the
// harmonic model Hessian at 20, 50 and 100 atoms, and the two dense steps of
// the general model on their own: the Jacobi eigensolver of the N x N charge
// matrix and the (3N+3) x N by N x N product through la_multiply_blocked.
// Structures: loose random clusters of H, C and O at liquid-like density.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "mm/mm0.h"
#include "mm/mm0_data.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

// The Householder eigensolver of the large charge matrices takes its scratch
// from the memory pool.
void ensure_pool() { static bool pool = (mem_hook(nullptr, int64_t{1} << 28, 0), true); (void)pool; }

std::unique_ptr<Mm0Data> model(int32_t eq) {
  ensure_pool();
  auto d = std::make_unique<Mm0Data>();
  std::FILE* f = std::tmpfile();
  std::fputs("$mm0data\ntype\n H = @1\n C = @6\n O = @8\n$end\n", f);
  mm0_read_data_group(f, "mm0data", d.get());
  std::fclose(f);
  d->eq = eq;
  d->nv = 2;
  d->vmm = 2;
  const int G = d->type_count;
  for (int t = 0; t < 3; ++t) {
    double* r = d->atom[t];
    r[0] = -0.5 - t, r[5] = 0.1 * t, r[6] = 0.9 + 0.3 * t, r[7] = 0.02 * t, r[10] = 1.2 + 0.3 * t;
    r[2] = 1.0, r[11] = 0.9, r[12] = 0.8;
    if (eq == kMm0HarmonicModel) r[14] = 0.5, r[15] = 0.4, r[16] = 0.3;
    else if (t != 1) r[14] = 0.9, r[11] = 1.1;  // induced dipoles on H and O
    r[22] = 2.0 + 0.3 * t, r[23] = 6.0;
  }
  d->r0[0] = 1.0, d->r0[1] = 0.5, d->r0[2] = 0.0;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      double* p = d->pair[G * b + a];
      p[0] = 0.9, p[1] = 0.7, p[2] = 0.02 * (a - b), p[3] = 0.03;
      p[4] = 0.02, p[7] = 2.0, p[10] = 0.05, p[13] = 0.03, p[19] = 1.8;  // c1 d1 bh1 ch1 dh1
    }
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b <= a; ++b) {
      double* r = d->bond[a * (a + 1) / 2 + b];
      r[9] = 2.3, r[6] = 2.5, r[7] = 0.9;  // rq0, roo, aoo
    }
  return d;
}

void cluster(int32_t n, std::vector<double>* x, std::vector<int32_t>* z) {
  std::mt19937_64 rng(11);
  const double edge = 3.0 * std::cbrt(static_cast<double>(n));
  std::uniform_real_distribution<double> u(0.0, edge);
  const int32_t elements[3] = {1, 6, 8};
  while (static_cast<int32_t>(z->size()) < n) {
    const double p[3] = {u(rng), u(rng), u(rng)};
    bool clear = true;
    for (size_t i = 0; i < z->size() && clear; ++i) {
      double r2 = 0.0;
      for (int c = 0; c < 3; ++c) r2 += ((*x)[3 * i + c] - p[c]) * ((*x)[3 * i + c] - p[c]);
      clear = r2 > 2.0 * 2.0;
    }
    if (!clear) continue;
    for (int c = 0; c < 3; ++c) x->push_back(p[c]);
    z->push_back(elements[z->size() % 3]);
  }
}

void run(benchmark::State& state, int32_t eq, bool hessian) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const auto d = model(eq);
  std::vector<double> x;
  std::vector<int32_t> z;
  cluster(n, &x, &z);
  const int64_t n3 = 3 * static_cast<int64_t>(n);
  std::vector<double> g(n3), h(hessian ? n3 * (n3 + 1) / 2 : 1), dx(3 * n3);
  double e, mu[3], polar[6];
  const double field[3] = {0.001, 0.0, -0.002};
  for (auto _ : state) {
    mm0_evaluate(&e, mu, g.data(), hessian ? polar : nullptr, hessian ? dx.data() : nullptr,
                 hessian ? h.data() : nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, field, x.data(),
                 z.data(), nullptr, nullptr, nullptr, d.get(), 0, 0, n, 0, 0);
    benchmark::DoNotOptimize(e);
  }
}

void BM_Mm0GeneralGradient(benchmark::State& state) { run(state, 0, false); }
void BM_Mm0GeneralHessian(benchmark::State& state) { run(state, 0, true); }
void BM_Mm0HarmonicHessian(benchmark::State& state) { run(state, kMm0HarmonicModel, true); }

void BM_Mm0JacobiEigen(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::mt19937_64 rng(3);
  std::uniform_real_distribution<double> u(-0.1, 0.1);
  std::vector<double> A(static_cast<size_t>(n) * (n + 1) / 2), W(A.size()), V(static_cast<size_t>(n) * n), e(n);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) A[static_cast<size_t>(i) * (i + 1) / 2 + j] = i == j ? 1.0 + 0.01 * i : u(rng);
  for (auto _ : state) {
    W = A;
    la_jacobi_eigen(W.data(), V.data(), e.data(), n, 0);
    benchmark::DoNotOptimize(e.data());
  }
}

void BM_Mm0RowsTimesPacked(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0)), rows = 3 * n + 3;
  std::vector<double> A(static_cast<size_t>(rows) * n, 0.3), P(static_cast<size_t>(n) * (n + 1) / 2, 0.1),
      C(static_cast<size_t>(rows) * n);
  for (auto _ : state) {
    la_multiply_blocked(A.data(), P.data(), C.data(), rows, n, n, -1, 0, -1, -1.0, 0.0);
    benchmark::DoNotOptimize(C.data());
  }
}

BENCHMARK(BM_Mm0GeneralGradient)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mm0GeneralHessian)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mm0HarmonicHessian)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mm0JacobiEigen)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mm0RowsTimesPacked)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
