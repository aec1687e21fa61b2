// Throughput of the contracted shell-quartet kernels: (ss|ss), (pp|pp) and
// (dd|dd) quartets of three-primitive shells on four centres, reported as
// contracted integrals per second, and the gradient kernel of (pp|pp).
#include <benchmark/benchmark.h>

#include <vector>

#include "integrals/one_electron/tests/basis_builder.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/quartet_derivatives.h"
#include "integrals/two_electron/quartets.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using testing_basis::Shell;

struct QuartetBench {
  std::unique_ptr<testing_basis::OwnedBasis> basis;
  double centre[4][3] = {{0, 0, 0}, {1.4, 0.2, -0.3}, {-0.6, 1.3, 0.4}, {0.5, -0.8, 1.2}};
  PrimitivePair *bra = nullptr, *ket = nullptr;
  int32_t nb = 0, nk = 0;
  int l;

  QuartetBench(int l_, int extra, int sets) : l(l_) {
    static bool pool = false;
    if (!pool) mem_hook(nullptr, int64_t{256} << 20, 0);
    pool = true;
    basis = testing_basis::build({Shell{l, {0.35, 1.4, 5.2}, {0.45, 0.5, 0.2}}});
    const AtomBasis* b = &basis->block;
    eri_shell_pair_primitives(&bra, &nb, b, b, centre[0], centre[1], l, l, extra, sets, 0.0);
    eri_shell_pair_primitives(&ket, &nk, b, b, centre[2], centre[3], l, l, extra, sets, 0.0);
    auto fill = extra == 0 ? eri_shell_pair_hermite : eri_shell_pair_hermite_deriv;
    fill(bra, b, b, centre[0], centre[1], nb, l, l);
    fill(ket, b, b, centre[2], centre[3], nk, l, l);
  }
  ~QuartetBench() {
    mem_release(ket);
    mem_release(bra);
  }
  int64_t integrals() const {
    const int64_t n = 2 * l + 1;
    return n * n * n * n;
  }
};

void BM_ShellQuartet(benchmark::State& state) {
  QuartetBench q(static_cast<int>(state.range(0)), 0, 1);
  const AtomBasis* b = &q.basis->block;
  std::vector<double> out(q.integrals());
  for (auto _ : state) {
    eri_shell_quartet(out.data(), nullptr, q.bra, q.ket, b, b, b, b, q.nb, q.nk, q.l, q.l, q.l, q.l, 1e-14);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["integrals"] =
      benchmark::Counter(static_cast<double>(q.integrals()), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["primitive_quartets"] =
      benchmark::Counter(static_cast<double>(q.nb) * q.nk, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ShellQuartet)->Arg(0)->Arg(1)->Arg(2);

void BM_ShellQuartetGradient(benchmark::State& state) {
  QuartetBench q(static_cast<int>(state.range(0)), 1, 7);
  const AtomBasis* b = &q.basis->block;
  std::vector<double> density(q.integrals(), 0.01), grad(12);
  for (auto _ : state) {
    eri_shell_quartet_deriv(density.data(), grad.data(), nullptr, q.bra, q.ket, b, b, b, b, q.nb, q.nk, q.l, q.l,
                            q.l, q.l, 1e-14);
    benchmark::DoNotOptimize(grad.data());
  }
  state.counters["integrals"] =
      benchmark::Counter(static_cast<double>(q.integrals()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ShellQuartetGradient)->Arg(1)->Arg(2);

}  // namespace
}  // namespace kelvane
