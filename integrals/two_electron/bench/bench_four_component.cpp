// Throughput of the four-component spinor quartet kernel and the
// scalar-relativistic one against the plain one on the same carbon-like shells (contracted generally as in
// bench_quartets.cpp, with small-component and j = l + 1/2 coefficient sets
// added), (pp|pp) and (dd|dd). "integrals" counts the contracted real
// quartets of the class, so the rates compare directly; a spinor quartet
// class holds 32 times as many complex values.
#include <benchmark/benchmark.h>

#include <vector>

#include "integrals/one_electron/tests/basis_builder.h"
#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/four_component.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/pair_potential.h"
#include "integrals/two_electron/quartets.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using testing_basis::Shell;

const std::vector<double> kS = {6665.0, 1000.0, 228.0, 64.71, 21.06, 7.495, 2.797, 0.5215};

struct SpinorCarbon {
  std::unique_ptr<testing_basis::OwnedBasis> owned;
  std::vector<double> c2, c3, c4;
  SpinorCarbon() {
    owned = testing_basis::build(
        {Shell{0, kS, {0.000692, 0.005329, 0.027077, 0.101718, 0.27474, 0.448564, 0.285074, 0.015204}},
         Shell{0, kS, {-0.000146, -0.001154, -0.005725, -0.023312, -0.063955, -0.149981, -0.127262, 0.544529}},
         Shell{0, {0.1596}, {1.0}}, Shell{1, {9.439, 2.002, 0.5456}, {0.038109, 0.20948, 0.508557}},
         Shell{1, {0.1517}, {1.0}}, Shell{2, {0.55}, {1.0}}});
    AtomBasis& a = owned->block;
    const size_t n = static_cast<size_t>(a.nprim) * a.nshell;
    c2.assign(a.coef1, a.coef1 + n);
    c3 = c2;
    c4 = c2;
    for (double& x : c2) x *= 1.0 / 137.036;
    for (double& x : c4) x *= 1.0 / 137.036;
    a.coef2 = a.coef2_alias = c2.data();
    a.coef3 = c3.data();
    a.coef4 = c4.data();
  }
};

struct Bench {
  SpinorCarbon basis;
  double centre[4][3] = {{0, 0, 0}, {2.6, 0.2, -0.3}, {-1.1, 2.4, 0.4}, {0.9, -1.5, 2.2}};
  PrimitivePair *bra = nullptr, *ket = nullptr;
  int32_t nb = 0, nk = 0;
  int l;
  // kind 0 plain, 1 scalar-relativistic, 2 four-component
  // kind 3: the scalar-relativistic gradient lists
  Bench(const benchmark::State& state, int kind) : l(static_cast<int>(state.range(0))) {
    static bool pool = false;
    if (!pool) mem_hook(nullptr, int64_t{512} << 20, 0);
    pool = true;
    const AtomBasis* b = &basis.owned->block;
    if (kind > 0) {
      const int sets = kind == 2 ? 5 : kind == 3 ? 14 : 2, extra = kind == 3 ? 3 : 2;
      auto fill = kind == 2   ? eri_shell_pair_hermite_four_component
                  : kind == 3 ? eri_shell_pair_hermite_deriv_dirac
                              : eri_shell_pair_hermite_dirac;
      eri_shell_pair_primitives_spinor(&bra, &nb, b, b, centre[0], centre[1], l, l, extra, sets, 1e-14);
      eri_shell_pair_primitives_spinor(&ket, &nk, b, b, centre[2], centre[3], l, l, extra, sets, 1e-14);
      fill(bra, b, b, centre[0], centre[1], nb, l, l);
      fill(ket, b, b, centre[2], centre[3], nk, l, l);
    } else {
      eri_shell_pair_primitives(&bra, &nb, b, b, centre[0], centre[1], l, l, 0, 1, 1e-14);
      eri_shell_pair_primitives(&ket, &nk, b, b, centre[2], centre[3], l, l, 0, 1, 1e-14);
      eri_shell_pair_hermite(bra, b, b, centre[0], centre[1], nb, l, l);
      eri_shell_pair_hermite(ket, b, b, centre[2], centre[3], nk, l, l);
    }
  }
  ~Bench() {
    mem_release(ket);
    mem_release(bra);
  }
  int64_t integrals() const {
    const int64_t n = basis.owned->block.shells_per_l[l] * (2 * l + 1);
    return n * n * n * n;
  }
  void count(benchmark::State& state) const {
    state.counters["integrals"] =
        benchmark::Counter(static_cast<double>(integrals()), benchmark::Counter::kIsIterationInvariantRate);
  }
};

void BM_PlainQuartet(benchmark::State& state) {
  Bench x(state, 0);
  const AtomBasis* b = &x.basis.owned->block;
  std::vector<double> out(x.integrals());
  for (auto _ : state) {
    eri_shell_quartet(out.data(), nullptr, x.bra, x.ket, b, b, b, b, x.nb, x.nk, x.l, x.l, x.l, x.l, 1e-14);
    benchmark::DoNotOptimize(out.data());
  }
  x.count(state);
}
BENCHMARK(BM_PlainQuartet)->Arg(1)->Arg(2);

void BM_ScalarRelativisticQuartet(benchmark::State& state) {
  Bench x(state, 1);
  const AtomBasis* b = &x.basis.owned->block;
  std::vector<double> out(x.integrals());
  for (auto _ : state) {
    eri_shell_quartet_dirac(out.data(), x.bra, x.ket, b, b, b, b, x.nb, x.nk, x.l, x.l, x.l, x.l, 1e-14);
    benchmark::DoNotOptimize(out.data());
  }
  x.count(state);
}
BENCHMARK(BM_ScalarRelativisticQuartet)->Arg(1)->Arg(2);

// Gradient of a unit density over the class: contracted derivative
// integrals (12 per integral) per second.
void BM_ScalarRelativisticQuartetGradient(benchmark::State& state) {
  Bench x(state, 3);
  const AtomBasis* b = &x.basis.owned->block;
  std::vector<double> density(x.integrals(), 1.0);
  double out[12];
  for (auto _ : state) {
    eri_shell_quartet_deriv_dirac(density.data(), out, x.bra, x.ket, b, b, b, b, x.nb, x.nk, x.l, x.l, x.l, x.l,
                                  1e-14);
    benchmark::DoNotOptimize(out);
  }
  x.count(state);
}
BENCHMARK(BM_ScalarRelativisticQuartetGradient)->Arg(1)->Arg(2);

void BM_FourComponentQuartet(benchmark::State& state) {
  Bench x(state, 2);
  const AtomBasis* b = &x.basis.owned->block;
  std::vector<double> out(2 * x.integrals() / ((2 * x.l + 1) * (2 * x.l + 1) * (2 * x.l + 1) * (2 * x.l + 1)) *
                          eri_spinor_quartet_values(x.l, x.l, x.l, x.l));
  for (auto _ : state) {
    eri_shell_quartet_four_component(out.data(), x.bra, x.ket, b, b, b, b, x.nb, x.nk, x.l, x.l, x.l, x.l, 1e-14);
    benchmark::DoNotOptimize(out.data());
  }
  x.count(state);
}
BENCHMARK(BM_FourComponentQuartet)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The fill of one relativistic shell-pair list (the spherical blocks of
// every primitive pair): kind 0 scalar-relativistic, 1 its derivative
// lists, 2 four-component, 3 its derivative lists; pairs per second.
void BM_RelativisticPairFill(benchmark::State& state) {
  static bool pool = false;
  if (!pool) mem_hook(nullptr, int64_t{512} << 20, 0);
  pool = true;
  SpinorCarbon basis;
  const AtomBasis* b = &basis.owned->block;
  const double A[3] = {0, 0, 0}, B[3] = {2.6, 0.2, -0.3};
  const int kind = static_cast<int>(state.range(0)), l = static_cast<int>(state.range(1));
  const int sets[4] = {2, 14, 5, 35}, extra[4] = {2, 3, 2, 3};
  auto fill = kind == 0   ? eri_shell_pair_hermite_dirac
              : kind == 1 ? eri_shell_pair_hermite_deriv_dirac
              : kind == 2 ? eri_shell_pair_hermite_four_component
                          : eri_shell_pair_hermite_deriv_four_component;
  PrimitivePair* list = nullptr;
  int32_t n = 0;
  eri_shell_pair_primitives_spinor(&list, &n, b, b, A, B, l, l, extra[kind], sets[kind], 1e-14);
  for (auto _ : state) {
    fill(list, b, b, A, B, n, l, l);
    benchmark::DoNotOptimize(list);
  }
  state.counters["pairs"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
  mem_release(list);
}
BENCHMARK(BM_RelativisticPairFill)->ArgsProduct({{0, 1, 2, 3}, {1, 2}});

// Three-centre spinor integrals of one shell triple group: the fitting
// shells of l on a third carbon-like atom with the (l, l) spinor pairs;
// "integrals" counts the contracted real triples (P|ab) of the group.
void BM_ThreeCentreSpinorTriple(benchmark::State& state) {
  static bool pool = false;
  if (!pool) mem_hook(nullptr, int64_t{512} << 20, 0);
  pool = true;
  SpinorCarbon basis;
  const AtomBasis* b = &basis.owned->block;
  const double A[3] = {0, 0, 0}, B[3] = {2.6, 0.2, -0.3}, C[3] = {-1.1, 2.4, 0.4};
  const int l = static_cast<int>(state.range(0));
  PrimitivePair *pairs = nullptr, *fits = nullptr;
  int32_t np = 0, nf = 0;
  eri_shell_pair_primitives_spinor(&pairs, &np, b, b, A, B, l, l, 2, 5, 1e-14);
  eri_shell_pair_hermite_four_component(pairs, b, b, A, B, np, l, l);
  eri_fit_shell_list(&fits, &nf, b, C, l, 1);
  eri_fit_shell_hermite(fits, nf, b, C, l);
  const int64_t shells = b->shells_per_l[l];
  std::vector<double> out(2 * shells * shells * shells * (4 * l + 2) * (4 * l + 2) * (2 * l + 1));
  for (auto _ : state) {
    eri_three_centre_shell_triple_spinor(out.data(), fits, pairs, b, b, b, nf, np, l, l, l, 1e-14);
    benchmark::DoNotOptimize(out.data());
  }
  const int64_t n = shells * (2 * l + 1);
  state.counters["integrals"] =
      benchmark::Counter(static_cast<double>(n * n * n), benchmark::Counter::kIsIterationInvariantRate);
  mem_release(fits);
  mem_release(pairs);
}
BENCHMARK(BM_ThreeCentreSpinorTriple)->Arg(1)->Arg(2);

// The scalar-relativistic three-centre integrals of one shell triple group
// with their six centre derivatives (arg 1 = 0), and the point potentials of
// the same pairs with theirs (arg 1 = 1), from derivative lists; "integrals"
// counts the contracted values (P|ab) or (a|1/r_C|b) of the group.
void BM_ScalarRelativisticTripleWithDerivatives(benchmark::State& state) {
  static bool pool = false;
  if (!pool) mem_hook(nullptr, int64_t{512} << 20, 0);
  pool = true;
  SpinorCarbon basis;
  const AtomBasis* b = &basis.owned->block;
  const double A[3] = {0, 0, 0}, B[3] = {2.6, 0.2, -0.3}, C[3] = {-1.1, 2.4, 0.4};
  const int l = static_cast<int>(state.range(0));
  const bool potentials = state.range(1) != 0;
  PrimitivePair *pairs = nullptr, *fits = nullptr;
  int32_t np = 0, nf = 0;
  eri_shell_pair_primitives(&pairs, &np, b, b, A, B, l, l, 3, 14, 1e-14);
  eri_shell_pair_hermite_deriv_dirac(pairs, b, b, A, B, np, l, l);
  eri_fit_shell_list(&fits, &nf, b, C, l, 1);
  eri_fit_shell_hermite(fits, nf, b, C, l);
  const int64_t shells = b->shells_per_l[l], n = shells * (2 * l + 1);
  std::vector<double> out(7 * n * n * n);
  for (auto _ : state) {
    if (potentials)
      eri_shell_pair_point_potential_with_deriv_dirac(out.data(), C, pairs, b, b, np, l, l, 1e-14);
    else
      eri_three_centre_shell_triple_with_deriv_dirac(out.data(), fits, pairs, b, b, b, nf, np, l, l, l, 1e-14);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["integrals"] = benchmark::Counter(static_cast<double>(potentials ? n * n : n * n * n),
                                                   benchmark::Counter::kIsIterationInvariantRate);
  mem_release(fits);
  mem_release(pairs);
}
BENCHMARK(BM_ScalarRelativisticTripleWithDerivatives)->ArgsProduct({{1, 2}, {0, 1}});

}  // namespace
}  // namespace kelvane
