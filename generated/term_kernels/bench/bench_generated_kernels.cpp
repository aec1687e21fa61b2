// The heaviest generated kernels at working sizes, each beside the blocked
// matrix multiply of the same run: the linear doubles kernel (restricted at
// No = 10, Nv = 80, spin-orbital at No = 20, Nv = 60) and the MP4 triples
// energies at the size of water in a double-zeta basis (No = 5, Nv = 19
// spatial orbitals; spin orbitals twice that). Counter "Mmadd/s": million
// multiply-adds per second, the kernel's count of products over its time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <vector>

#include "generated/term_kernels/bench/bench_support.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

using bench::random_array;
using bench::set_rate;

void BM_multiply_blocked(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::vector<double> A = random_array(int64_t{n} * n, 1), B = random_array(int64_t{n} * n, 2),
                      C(static_cast<size_t>(n) * n);
  mem_hook(nullptr, int64_t{64} << 20, 0);
  for (auto _ : state) {
    la_multiply_blocked(A.data(), B.data(), C.data(), n, n, n, 1, 1, 1, 1.0, 0.0);
    benchmark::DoNotOptimize(C.data());
  }
  set_rate(state, double(n) * n * n);
}
BENCHMARK(BM_multiply_blocked)->Arg(400)->Unit(benchmark::kMillisecond);

struct Doubles {
  int32_t No, Nv;
  std::vector<double> R2, T2, Foo, Fvv, Roooo, Rvovo, Rvvoo, Rvvvv;
  Doubles(int32_t no, int32_t nv) : No(no), Nv(nv) {
    const int64_t o = no, v = nv;
    R2.assign(static_cast<size_t>(v * v * o * o), 0.0);
    T2 = random_array(v * v * o * o, 3);
    Foo = random_array(o * o, 4);
    Fvv = random_array(v * v, 5);
    Roooo = random_array(o * o * o * o, 6);
    Rvovo = random_array(v * o * v * o, 7);
    Rvvoo = random_array(v * v * o * o, 8);
    Rvvvv = random_array(v * v * v * v, 9);
  }
};

// Products of the restricted kernel: Fock 2 No^2 Nv^2 (No + Nv), ladder
// No^2 Nv^4, rings 8 No^3 Nv^3, hole ladder No^4 Nv^2.
double r2_t2_madds(double o, double v, double quarter) {
  return quarter * (2 * o * o * v * v * (o + v) + o * o * v * v * v * v + 8 * o * o * o * v * v * v +
                    o * o * o * o * v * v);
}

void BM_r_ci_r2_t2(benchmark::State& state) {
  Doubles d(10, 80);
  for (auto _ : state) {
    gk_r_ci_r2_t2(d.R2.data(), d.T2.data(), d.Foo.data(), d.Fvv.data(), d.Roooo.data(), d.Rvovo.data(),
                  d.Rvvoo.data(), d.Rvvvv.data(), d.No, d.Nv);
    benchmark::DoNotOptimize(d.R2.data());
  }
  set_rate(state, r2_t2_madds(d.No, d.Nv, 1.0));
}
BENCHMARK(BM_r_ci_r2_t2)->Unit(benchmark::kMillisecond);

void BM_s_ci_r2_t2(benchmark::State& state) {
  Doubles d(20, 60);
  for (auto _ : state) {
    gk_s_ci_r2_t2(d.R2.data(), d.T2.data(), d.Foo.data(), d.Fvv.data(), d.Roooo.data(), d.Rvovo.data(),
                  d.Rvvvv.data(), d.No, d.Nv);
    benchmark::DoNotOptimize(d.R2.data());
  }
  // the canonical quarter: Fock 4/2 of the restricted count per element,
  // ladder 1, rings 4 (against 8), hole ladder 1
  const double o = d.No, v = d.Nv;
  set_rate(state, 0.25 * (2 * o * o * v * v * (o + v) + o * o * v * v * v * v + 4 * o * o * o * v * v * v +
                          o * o * o * o * v * v));
}
BENCHMARK(BM_s_ci_r2_t2)->Unit(benchmark::kMillisecond);

// The U_ and R_ energies print their spin cases on every call: standard
// output goes to /dev/null while they run.
struct Quiet {
  int saved, null_fd;
  Quiet() {
    std::fflush(stdout);
    saved = dup(1);
    null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 1);
  }
  ~Quiet() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    close(null_fd);
  }
};

struct Triples {
  int32_t No, Nv;
  std::vector<double> T1, T2, Fvo, Foo, Fvv, Rvvoo, Rvooo, Rvvvo;
  Triples(int32_t no, int32_t nv) : No(no), Nv(nv) {
    const int64_t o = no, v = nv;
    T1 = random_array(v * o, 11);
    T2 = random_array(v * v * o * o, 12);
    Fvo = random_array(v * o, 13);
    Foo = random_array(o * o, 14);
    Fvv = random_array(v * v, 15);
    for (int64_t i = 0; i < o; ++i) Foo[i * (o + 1)] = -1.0;
    for (int64_t a = 0; a < v; ++a) Fvv[a * (v + 1)] = 1.0;
    Rvvoo = random_array(v * v * o * o, 16);
    Rvooo = random_array(v * o * o * o, 17);
    Rvvvo = random_array(v * v * v * o, 18);
  }
};

void BM_s_mp4_t3_energy(benchmark::State& state) {
  Triples t(10, 38);
  double e = 0.0;
  for (auto _ : state) {
    gk_s_mp4_t3_energy(t.T1.data(), t.T2.data(), t.Fvo.data(), t.Foo.data(), t.Fvv.data(),
                       t.Rvvoo.data(), t.Rvooo.data(), t.Rvvvo.data(), &e, t.No, t.Nv);
    benchmark::DoNotOptimize(e);
  }
  const double o = t.No, v = t.Nv;
  set_rate(state, o * o * o * v * v * v * 9 * (v + o));
}
BENCHMARK(BM_s_mp4_t3_energy)->Unit(benchmark::kMillisecond);

void BM_r_mp4_t3_energy(benchmark::State& state) {
  Triples t(5, 19);
  double e = 0.0;
  mem_hook(nullptr, int64_t{64} << 20, 0);
  Quiet quiet;
  for (auto _ : state) {
    gk_r_mp4_t3_energy(t.T1.data(), t.T2.data(), t.Fvo.data(), t.Foo.data(), t.Fvv.data(),
                       t.Rvvoo.data(), t.Rvooo.data(), t.Rvvvo.data(), &e, t.No, t.Nv);
    benchmark::DoNotOptimize(e);
  }
  // numerators for i <= j and a <= b: 12 products per d, 12 per l
  const double o = t.No, v = t.Nv;
  set_rate(state, o * o * (o + 1) / 2 * v * v * (v + 1) / 2 * 12 * (v + o));
}
BENCHMARK(BM_r_mp4_t3_energy)->Unit(benchmark::kMillisecond);

void BM_u_mp4_t3_energy(benchmark::State& state) {
  Triples t(5, 19);  // the same arrays serve every spin block
  const double* T1 = t.T1.data();
  const double* T2 = t.T2.data();
  const double* Fvo = t.Fvo.data();
  const double* Foo = t.Foo.data();
  const double* Fvv = t.Fvv.data();
  const double* Ro = t.Rvooo.data();
  const double* Rv = t.Rvvvo.data();
  const double* Rw = t.Rvvoo.data();
  double e = 0.0;
  Quiet quiet;
  for (auto _ : state) {
    gk_u_mp4_t3_energy(T1, T1, T2, T2, T2, Fvo, Fvo, Foo, Foo, Fvv, Fvv, Rw, Rw, Rw, Ro, Ro, Ro, Ro, Rv, Rv,
                       Rv, Rv, &e, t.No, t.No, t.Nv, t.Nv);
    benchmark::DoNotOptimize(e);
  }
  // same-spin cases 9 products per d and per l, mixed cases 8
  const double o = t.No, v = t.Nv;
  set_rate(state, o * o * o * v * v * v * (2 * 9 + 2 * 8) * (v + o));
}
BENCHMARK(BM_u_mp4_t3_energy)->Unit(benchmark::kMillisecond);

}  // namespace
