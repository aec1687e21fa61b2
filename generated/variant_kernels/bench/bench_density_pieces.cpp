// Speed of the density pieces of the MP2 and CIS drivers on random arrays:
// the closed-shell one-particle doubles pieces (the MP2 density), the
// spin adaptation, and the singles pieces of a CIS root, at sizes of
// water cc-pVTZ (No 5, Nv 53) and a larger molecule (No 20, Nv 100); the
// closed-shell doubles-doubles pieces next to the matrix-multiply rate; the
// tau product and the singles contraction; the unrestricted doubles pieces;
// the closed-shell lambda pieces with singles.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generated/cc_kernels/bench/bench_support.h"
#include "generated/variant_kernels/variant_kernels.h"

namespace {

using kelvane::bench_support::random_array;

void BM_DoublesOneParticlePieces(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t n = int64_t{nv} * nv * no * no;
  const std::vector<double> T = random_array(n, 1);
  std::vector<double> Doo(static_cast<size_t>(no) * no), Dvv(static_cast<size_t>(nv) * nv);
  for (auto _ : state) {
    kelvane::gk_r_dens_d_z2t2_scaled(T.data(), T.data(), Doo.data(), Dvv.data(), 1.0, no, nv);
    benchmark::DoNotOptimize(Doo.data());
    benchmark::DoNotOptimize(Dvv.data());
  }
  // Two multiply-adds per term of each sum.
  state.counters["flops"] = benchmark::Counter(
      4.0 * static_cast<double>(n) * (no + nv), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SpinAdapt(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t n = int64_t{nv} * nv * no * no;
  const std::vector<double> X = random_array(n, 2);
  std::vector<double> Y(static_cast<size_t>(n), 0.0);
  for (auto _ : state) {
    kelvane::gk_r_amp_t2_spin_adapt(X.data(), Y.data(), 2.0, no, nv);
    benchmark::DoNotOptimize(Y.data());
  }
  state.counters["bytes"] =
      benchmark::Counter(24.0 * static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SinglesPiecesWithPairBlocks(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t n = int64_t{nv} * nv * no * no;
  const std::vector<double> x = random_array(int64_t{nv} * no, 3);
  std::vector<double> Doo(static_cast<size_t>(no) * no), Dvv(static_cast<size_t>(nv) * nv);
  std::vector<double> Pvovo(static_cast<size_t>(n)), Pvvoo(static_cast<size_t>(n));
  for (auto _ : state) {
    kelvane::gk_r_dens_d_z1t1(x.data(), x.data(), Doo.data(), Dvv.data(), Pvovo.data(), Pvvoo.data(), no, nv);
    benchmark::DoNotOptimize(Pvvoo.data());
  }
  state.counters["bytes"] =
      benchmark::Counter(32.0 * static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

// The closed-shell doubles-doubles pieces, all six blocks: multiply-adds of
// the defining sums (the exchange combinations counted once).
void BM_ClosedShellDoublesPieces(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const double o = no, v = nv;
  const int64_t n = int64_t{nv} * nv * no * no;
  const std::vector<double> A = random_array(n, 6), B = random_array(n, 7);
  std::vector<double> Doo(static_cast<size_t>(no) * no), Dvv(static_cast<size_t>(nv) * nv), Poooo(size_t(no) * no * no * no),
      Pvovo(static_cast<size_t>(n)), Pvvoo(static_cast<size_t>(n)), Pvvvv(size_t(nv) * nv * nv * nv);
  for (auto _ : state) {
    kelvane::gk_r_dens_d_z2t2(A.data(), B.data(), Doo.data(), Dvv.data(), Poooo.data(), Pvovo.data(), Pvvoo.data(),
                              Pvvvv.data(), no, nv);
    benchmark::DoNotOptimize(Pvvvv.data());
  }
  const double madds = 2 * o * o * o * v * v + 2 * v * v * v * o * o + 2 * o * o * o * o * v * v +
                       8 * v * v * v * o * o * o + 2 * v * v * v * o * o * o + 2 * v * v * v * v * o * o;
  state.counters["madds"] = benchmark::Counter(madds, benchmark::Counter::kIsIterationInvariantRate);
}

// The spin-orbital tau product and the closed-shell singles contraction.
void BM_TauAndContraction(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t n = int64_t{nv} * nv * no * no;
  const std::vector<double> t1 = random_array(int64_t{nv} * no, 8), X = random_array(n, 9);
  std::vector<double> Y(static_cast<size_t>(n), 0.0), r1(static_cast<size_t>(nv) * no, 0.0);
  for (auto _ : state) {
    kelvane::gk_s_cc_tau_t1t1(Y.data(), t1.data(), t1.data(), 0.5, no, nv);
    kelvane::gk_r_cc_r1_x2t1(r1.data(), t1.data(), X.data(), 1.0, no, nv);
    benchmark::DoNotOptimize(Y.data());
    benchmark::DoNotOptimize(r1.data());
  }
  state.counters["bytes"] =
      benchmark::Counter(40.0 * static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

// The unrestricted doubles-doubles pieces, all fifteen blocks, with equal
// alpha and beta counts.
void BM_UnrestrictedDoublesPieces(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t o = no, v = nv, n = v * v * o * o;
  std::vector<std::vector<double>> in, out;
  for (uint64_t k = 0; k < 6; ++k) in.push_back(random_array(n, 10 + k));
  for (int64_t size : {o * o, o * o, v * v, v * v, o * o * o * o, o * o * o * o, o * o * o * o, n, n, n, n, n,
                       v * v * v * v, v * v * v * v, v * v * v * v})
    out.emplace_back(static_cast<size_t>(size), 0.0);
  for (auto _ : state) {
    kelvane::gk_u_dens_d_z2t2(in[0].data(), in[1].data(), in[2].data(), in[3].data(), in[4].data(), in[5].data(),
                              out[0].data(), out[1].data(), out[2].data(), out[3].data(), out[4].data(), out[5].data(),
                              out[6].data(), out[7].data(), out[8].data(), out[9].data(), out[10].data(), out[11].data(),
                              out[12].data(), out[13].data(), out[14].data(), no, no, nv, nv);
    benchmark::DoNotOptimize(out[14].data());
  }
  // two multiply-adds per term: Pvvvv 3 x 2 v^4 o^2, Pvovo 6 x 2 v^3 o^3,
  // Pvvoo 4 v^3 o^3, Poooo 3 x 2 o^4 v^2, one-particle 6 x 2 (o^3 v^2 + v^3 o^2)
  const double dv = static_cast<double>(v), dq = static_cast<double>(o);
  const double madds = 6 * dv * dv * dv * dv * dq * dq + 16 * dv * dv * dv * dq * dq * dq + 6 * dq * dq * dq * dq * dv * dv +
                       12 * (dq * dq * dq * dv * dv + dv * dv * dv * dq * dq);
  state.counters["madds"] = benchmark::Counter(madds, benchmark::Counter::kIsIterationInvariantRate);
}

// The closed-shell coupled-cluster doubles-lambda pieces with singles: the
// M and N builds and the Pvvvo step carry No^3 Nv^3 multiply-adds each.
void BM_ClosedShellLambdaSinglesPieces(benchmark::State& state) {
  const int32_t no = static_cast<int32_t>(state.range(0)), nv = static_cast<int32_t>(state.range(1));
  const int64_t o = no, v = nv, n = v * v * o * o;
  const std::vector<double> Z = random_array(n, 20), C = random_array(n, 21), T = random_array(v * o, 22);
  std::vector<double> Dvo(static_cast<size_t>(v * o)), Pvooo(static_cast<size_t>(v * o * o * o)),
      Pvvvo(static_cast<size_t>(v * v * v * o));
  kelvane::mem_hook(nullptr, int64_t{256} << 20, 0);
  for (auto _ : state) {
    kelvane::gk_r_dens_d_z2t1t2(Z.data(), T.data(), C.data(), Dvo.data(), Pvooo.data(), Pvvvo.data(), 1.0, no, nv);
    benchmark::DoNotOptimize(Pvvvo.data());
  }
  const double dv = static_cast<double>(v), dq = static_cast<double>(o);
  state.counters["madds"] = benchmark::Counter(5 * dv * dv * dv * dq * dq * dq, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_ClosedShellLambdaSinglesPieces)->Args({5, 30})->Args({10, 80})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnrestrictedDoublesPieces)->Args({5, 30})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TauAndContraction)->Args({20, 120})->Unit(benchmark::kMillisecond);
BENCHMARK(kelvane::bench_support::multiply_blocked_rate)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosedShellDoublesPieces)->Args({5, 30})->Args({10, 80})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoublesOneParticlePieces)->Args({5, 53})->Args({20, 100});
BENCHMARK(BM_SpinAdapt)->Args({5, 53})->Args({20, 100});
BENCHMARK(BM_SinglesPiecesWithPairBlocks)->Args({5, 53})->Args({20, 100});
