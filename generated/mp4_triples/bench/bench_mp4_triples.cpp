// The factorised-triples kernels at No = Nv = 6 spin orbitals, beside the
// blocked matrix multiply of the same run. Counter "Mmadd/s": million
// products per second, the kernel's count of products over its time.
#include <benchmark/benchmark.h>

#include <vector>

#include "generated/mp4_triples/mp4_triples.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

using bench_support::random_array;
using bench_support::set_rate;

// Forwards to the shared body in bench_support, so this baseline is timed under the same flags and
// in the same process as the kernels below.
void BM_multiply_blocked(benchmark::State& state) { bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked)->Arg(400)->Unit(benchmark::kMillisecond);

// Owns every tensor the kernels here take, sized from No and Nv. The G arrays start at zero and
// are the outputs; the rest hold random values, each from its own seed so that no two inputs
// repeat. All are allocated even when a benchmark passes only some of them.
struct Pair {
  int32_t No, Nv;
  std::vector<double> Gvooo, Gvvvo, Xvooo, Xvvvo, T2, Foo, Fvv, Roooo, Rvovo, Rvvvv, Rvooo, Rvvvo;
  Pair(int32_t no, int32_t nv) : No(no), Nv(nv) {
    const int64_t o = no, v = nv;
    Gvooo.assign(static_cast<size_t>(v * o * o * o), 0.0);
    Gvvvo.assign(static_cast<size_t>(v * v * v * o), 0.0);
    Xvooo = random_array(v * o * o * o, 3);
    Xvvvo = random_array(v * v * v * o, 4);
    T2 = random_array(v * v * o * o, 5);
    Foo = random_array(o * o, 6);
    Fvv = random_array(v * v, 7);
    Roooo = random_array(o * o * o * o, 8);
    Rvovo = random_array(v * o * v * o, 9);
    Rvvvv = random_array(v * v * v * v, 10);
    Rvooo = random_array(v * o * o * o, 11);
    Rvvvo = random_array(v * v * v * o, 12);
    // Called from the constructor, so its cost falls before the timed loop. The int64_t operand
    // keeps the shift in 64 bits; the value is 67108864.
    mem_hook(nullptr, int64_t{64} << 20, 0);
  }
  // canonical elements of the two halves
  double vooo_elements() const { return double(Nv) * No * No * (No + 1) / 2; }
  // Counts one triangle, diagonal included, of the two Nv indices: Nv = 6, No = 6 gives 6 * 6 * 6
  // * 7 / 2 = 756. The leading double keeps the whole product in floating point.
  double vvvo_elements() const { return double(No) * Nv * Nv * (Nv + 1) / 2; }
};

// Setup stays outside the loop, and the G buffers are reused between iterations without being
// cleared here.
void BM_mp4_ring_vovo(benchmark::State& state) {
  Pair p(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    gk_s_mp4_ring_vovo(p.Gvooo.data(), p.Gvvvo.data(), p.Xvooo.data(), p.Xvvvo.data(), p.T2.data(), p.Rvovo.data(),
                       p.No, p.Nv);
    benchmark::DoNotOptimize(p.Gvooo.data());
  }
  const double o = p.No, v = p.Nv;
  // Products for one pass, not for the whole run. At No = Nv = 6 both element counts are 756 and
  // the sum is 9915333120. It must be changed together with the kernel's contractions.
  set_rate(state, p.vooo_elements() * (40 * o * o * v * v + 37 * o * o * o * v * v * v + 81 * o * o * v * v * v * v) +
                      p.vvvo_elements() * (81 * o * o * o * o * v * v + 81 * o * o * o * v * v * v));
}
BENCHMARK(BM_mp4_ring_vovo)->Args({6, 6})->Unit(benchmark::kMillisecond);

void BM_mp4_ladders(benchmark::State& state) {
  Pair p(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    // Both ladders share one timed iteration and the same G buffers, so the rate has to use the
    // sum of their counts.
    gk_s_mp4_ladder_oooo(p.Gvooo.data(), p.Gvvvo.data(), p.Xvooo.data(), p.Xvvvo.data(), p.T2.data(),
                         p.Roooo.data(), p.No, p.Nv);
    gk_s_mp4_ladder_vvvv(p.Gvooo.data(), p.Gvvvo.data(), p.Xvooo.data(), p.Xvvvo.data(), p.T2.data(),
                         p.Rvvvv.data(), p.No, p.Nv);
    benchmark::DoNotOptimize(p.Gvooo.data());
  }
  const double o = p.No, v = p.Nv;
  const double oooo = p.vooo_elements() * 27 * (o * o * o * o * v * v + o * o * o * v * v * v) +
                      p.vvvo_elements() * 27 * (o * o * o * o * o * v + o * o * o * o * v * v);
  // Mirrors the oooo count with the roles of o and v exchanged inside the brackets; at 6, 6 the
  // two are equal, 3809369088 each.
  const double vvvv = p.vooo_elements() * 27 * (o * o * v * v * v * v + o * v * v * v * v * v) +
                      p.vvvo_elements() * 27 * (o * o * o * v * v * v + o * o * v * v * v * v);
  set_rate(state, oooo + vvvv);
}
BENCHMARK(BM_mp4_ladders)->Args({6, 6})->Unit(benchmark::kMillisecond);

void BM_mp4_fock_apply(benchmark::State& state) {
  Pair p(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    gk_s_mp4_fock_apply(p.Gvooo.data(), p.Gvvvo.data(), p.Xvooo.data(), p.Xvvvo.data(), p.T2.data(), p.Foo.data(),
                        p.Fvv.data(), p.No, p.Nv);
    benchmark::DoNotOptimize(p.Gvooo.data());
  }
}
// Args are No, then Nv. No rate is set, so these sizes compare by time alone.
BENCHMARK(BM_mp4_fock_apply)->Args({6, 6})->Args({10, 16})->Unit(benchmark::kMillisecond);

// Builds from T2 and the two R blocks only; the X arrays are not passed.
void BM_mp4_rhs(benchmark::State& state) {
  Pair p(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    gk_s_mp4_rhs(p.Gvooo.data(), p.Gvvvo.data(), p.T2.data(), p.Rvooo.data(), p.Rvvvo.data(), p.No, p.Nv);
    benchmark::DoNotOptimize(p.Gvooo.data());
  }
}
BENCHMARK(BM_mp4_rhs)->Args({6, 6})->Args({10, 16})->Unit(benchmark::kMillisecond);

}  // namespace

