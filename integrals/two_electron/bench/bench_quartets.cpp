// Throughput of the contracted shell-quartet kernels on four carbon-like
// centres with cc-pVDZ-like general contractions (s: two contractions of eight
// primitives and one diffuse primitive, p: one of three and one diffuse, one
// d and one f primitive), reported as contracted integrals per second:
// (ss|ss), (pp|pp), (dd|dd), (ff|ff) and mixed classes, and the gradient
// kernel (contracted integrals differentiated per second, 12 derivatives
// each) with its reference path and with the plain form of its inner loops.
// BM_SmallListPass: the Hermite Coulomb pass over two lists of one record
// (or a ket of three) each, the shape of most passes of the integral-direct
// loops with cc-pVDZ (their s and p shells of one primitive): its fixed cost
// per pass; with a ket of nine (carbon's 1s), the Boys values of orders 0
// and 1 of nine kept records an outer record. BM_QuartetBatch: 128 such quartets of one class one pass at a
// time (range(5) = 0) or in one batch (1), a ket of one, three or nine
// records (range(4)), as quartets per second and the
// G multiply-adds per second of their gathers and dots (against the core's
// peak, BM_CorePeakMultiplyAdds in the fock benchmarks: 25.3 G/s on one
// Zen 3 core with AVX2).
#include <benchmark/benchmark.h>

#include <vector>

#include "integrals/one_electron/tests/basis_builder.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/hermite_coulomb_hessian.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/quartet_derivatives.h"
#include "integrals/two_electron/quartets.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using testing_basis::Shell;

const std::vector<double> kS = {6665.0, 1000.0, 228.0, 64.71, 21.06, 7.495, 2.797, 0.5215};

std::unique_ptr<testing_basis::OwnedBasis> carbon_like() {
  return testing_basis::build({Shell{0, kS, {0.000692, 0.005329, 0.027077, 0.101718, 0.27474, 0.448564, 0.285074, 0.015204}},
                               Shell{0, kS, {-0.000146, -0.001154, -0.005725, -0.023312, -0.063955, -0.149981, -0.127262, 0.544529}},
                               Shell{0, {0.1596}, {1.0}},
                               Shell{1, {9.439, 2.002, 0.5456}, {0.038109, 0.20948, 0.508557}},
                               Shell{1, {0.1517}, {1.0}},
                               Shell{2, {0.55}, {1.0}},
                               Shell{3, {0.76}, {1.0}}});
}

struct QuartetBench {
  std::unique_ptr<testing_basis::OwnedBasis> basis;
  double centre[4][3] = {{0, 0, 0}, {2.6, 0.2, -0.3}, {-1.1, 2.4, 0.4}, {0.9, -1.5, 2.2}};
  PrimitivePair *bra = nullptr, *ket = nullptr;
  int32_t nb = 0, nk = 0;
  int l[4];

  // derivative 0: plain lists, 1: the first-derivative form, 2: the second
  QuartetBench(const benchmark::State& state, int derivative) {
    static bool pool = false;
    if (!pool) mem_hook(nullptr, int64_t{256} << 20, 0);
    pool = true;
    for (int k = 0; k < 4; ++k) l[k] = static_cast<int>(state.range(k));
    basis = carbon_like();
    const AtomBasis* b = &basis->block;
    const int extra = derivative, sets = derivative == 2 ? 28 : derivative ? 7 : 1;
    eri_shell_pair_primitives(&bra, &nb, b, b, centre[0], centre[1], l[0], l[1], extra, sets, 1e-14);
    eri_shell_pair_primitives(&ket, &nk, b, b, centre[2], centre[3], l[2], l[3], extra, sets, 1e-14);
    auto fill = derivative == 2 ? eri_shell_pair_hermite_deriv2
                : derivative    ? eri_shell_pair_hermite_deriv
                                : eri_shell_pair_hermite;
    fill(bra, b, b, centre[0], centre[1], nb, l[0], l[1]);
    fill(ket, b, b, centre[2], centre[3], nk, l[2], l[3]);
  }
  ~QuartetBench() {
    mem_release(ket);
    mem_release(bra);
  }
  int64_t integrals() const {
    int64_t n = 1;
    for (int k = 0; k < 4; ++k) n *= basis->block.shells_per_l[l[k]] * (2 * l[k] + 1);
    return n;
  }
  void count(benchmark::State& state) const {
    state.counters["integrals"] =
        benchmark::Counter(static_cast<double>(integrals()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["primitive_quartets"] =
        benchmark::Counter(static_cast<double>(nb) * nk, benchmark::Counter::kIsIterationInvariantRate);
  }
};

void classes(benchmark::internal::Benchmark* b) {
  for (int l = 0; l <= 3; ++l) b->Args({l, l, l, l});
  b->Args({1, 0, 0, 0})->Args({1, 0, 1, 0})->Args({2, 0, 1, 0})->Args({2, 1, 2, 0})->Args({2, 2, 1, 1});
  b->Args({3, 0, 2, 1});
  b->Args({1, 1, 0, 0})->Args({0, 0, 2, 0});  // one side of Hermite order 0
}

void BM_ShellQuartet(benchmark::State& state) {
  QuartetBench q(state, false);
  const AtomBasis* b = &q.basis->block;
  std::vector<double> out(q.integrals());
  for (auto _ : state) {
    eri_shell_quartet(out.data(), nullptr, q.bra, q.ket, b, b, b, b, q.nb, q.nk, q.l[0], q.l[1], q.l[2], q.l[3],
                      1e-14);
    benchmark::DoNotOptimize(out.data());
  }
  q.count(state);
}
BENCHMARK(BM_ShellQuartet)->Apply(classes);

template <bool reference>
void gradient(benchmark::State& state) {
  QuartetBench q(state, true);
  const AtomBasis* b = &q.basis->block;
  std::vector<double> density(q.integrals(), 0.01), grad(12);
  auto kernel = reference ? eri_shell_quartet_deriv_reference : eri_shell_quartet_deriv;
  for (auto _ : state) {
    kernel(density.data(), grad.data(), nullptr, q.bra, q.ket, b, b, b, b, q.nb, q.nk, q.l[0], q.l[1], q.l[2],
           q.l[3], 1e-14);
    benchmark::DoNotOptimize(grad.data());
  }
  q.count(state);
}
void BM_ShellQuartetGradient(benchmark::State& state) { gradient<false>(state); }
void BM_ShellQuartetGradientReference(benchmark::State& state) { gradient<true>(state); }
// the gradient kernel with the inner loops of the plain build, beside the
// machine's vector form above
void BM_ShellQuartetGradientPlain(benchmark::State& state) {
  eri_deriv_select_form(0);
  gradient<false>(state);
  eri_deriv_select_form(-1);
}
BENCHMARK(BM_ShellQuartetGradient)->Apply(classes);
BENCHMARK(BM_ShellQuartetGradientReference)->Apply(classes);
BENCHMARK(BM_ShellQuartetGradientPlain)->Apply(classes);

// The 78 second derivatives of a quartet contracted with a density: the
// class kernel of the reference path (the density taken back to every
// primitive quartet, one gather per component and derivative vector)
// against the list pass of the screened exchange Hessian (the density
// applied to the records' vectors, three gathers a record pair), on the
// same second-derivative lists.
template <bool reference>
void hessian(benchmark::State& state) {
  QuartetBench q(state, 2);
  const AtomBasis* b = &q.basis->block;
  const int32_t bra_sets = (2 * q.l[0] + 1) * (2 * q.l[1] + 1), ket_sets = (2 * q.l[2] + 1) * (2 * q.l[3] + 1);
  std::vector<double> density(static_cast<size_t>(reference ? q.integrals() : int64_t{bra_sets} * ket_sets), 0.01),
      out(kQuartetHessianSize);
  for (auto _ : state) {
    if (reference)
      eri_shell_quartet_deriv2(density.data(), out.data(), nullptr, q.bra, q.ket, b, b, b, b, q.nb, q.nk, q.l[0],
                               q.l[1], q.l[2], q.l[3], 1e-14);
    else
      eri_four_centre_hermite_hessian(out.data(), density.data(), nullptr, q.bra, q.ket, q.nb, q.nk, bra_sets,
                                      ket_sets, 1e-14);
    benchmark::DoNotOptimize(out.data());
  }
  q.count(state);
}
void BM_QuartetHessianReference(benchmark::State& state) { hessian<true>(state); }
void BM_QuartetHessianLists(benchmark::State& state) { hessian<false>(state); }
BENCHMARK(BM_QuartetHessianReference)->Apply(classes);
BENCHMARK(BM_QuartetHessianLists)->Apply(classes);

// One shell per l of one primitive, and for the ket's first centre with
// range(4) = 3 one s and one p of three primitives.
// The bases of the pass and batch benchmarks: one primitive per shell on
// the bra side; on the ket side the same, three records, or carbon's
// cc-pVDZ 1s and 2p contractions (nine and four records a ket).
const AtomBasis* bench_bra_basis() {
  static const auto one =
      testing_basis::build({Shell{0, {0.1596}, {1.0}}, Shell{1, {0.1517}, {1.0}}, Shell{2, {0.55}, {1.0}}});
  return &one->block;
}

const AtomBasis* bench_ket_basis(int records) {
  static const auto three = testing_basis::build({Shell{0, {4.2, 0.9, 0.1596}, {0.2, 0.5, 0.4}},
                                                  Shell{1, {9.439, 2.002, 0.5456}, {0.038109, 0.20948, 0.508557}},
                                                  Shell{2, {0.55}, {1.0}}});
  static const auto nine = testing_basis::build(
      {Shell{0, {6665.0, 1000.0, 228.0, 64.71, 21.06, 7.495, 2.797, 0.5215, 0.1596},
             {0.000692, 0.005329, 0.027077, 0.101718, 0.27474, 0.448564, 0.285074, 0.015204, -0.003191}},
       Shell{1, {9.439, 2.002, 0.5456, 0.1517}, {0.038109, 0.20948, 0.508557, 0.468842}}, Shell{2, {0.55}, {1.0}}});
  return records == 3 ? &three->block : records == 9 ? &nine->block : bench_bra_basis();
}

void BM_SmallListPass(benchmark::State& state) {
  static bool pool = false;
  if (!pool) mem_hook(nullptr, int64_t{256} << 20, 0);
  pool = true;
  const int l[4] = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                    static_cast<int>(state.range(2)), static_cast<int>(state.range(3))};
  const AtomBasis* b = bench_bra_basis();
  const AtomBasis* c = bench_ket_basis(static_cast<int>(state.range(4)));
  const double centre[4][3] = {{0, 0, 0}, {2.6, 0.2, -0.3}, {-1.1, 2.4, 0.4}, {0.9, -1.5, 2.2}};
  PrimitivePair *bra = nullptr, *ket = nullptr;
  int32_t nb = 0, nk = 0;
  eri_shell_pair_primitives(&bra, &nb, b, b, centre[0], centre[1], l[0], l[1], 0, 1, 1e-14);
  eri_shell_pair_primitives(&ket, &nk, c, b, centre[2], centre[3], l[2], l[3], 0, 1, 1e-14);
  eri_shell_pair_hermite(bra, b, b, centre[0], centre[1], nb, l[0], l[1]);
  eri_shell_pair_hermite(ket, c, b, centre[2], centre[3], nk, l[2], l[3]);
  const auto components = [](int k) { return (k + 1) * (k + 2) / 2; };
  const int32_t bra_sets = components(l[0]) * components(l[1]), ket_sets = components(l[2]) * components(l[3]);
  std::vector<double> out(static_cast<size_t>(bra_sets) * ket_sets);
  for (auto _ : state) {
    eri_four_centre_hermite(out.data(), bra, ket, nb, nk, bra_sets, ket_sets, 1e-14);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["passes"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["record_pairs"] =
      benchmark::Counter(static_cast<double>(nb) * nk, benchmark::Counter::kIsIterationInvariantRate);
  mem_release(ket);
  mem_release(bra);
}
BENCHMARK(BM_SmallListPass)
    ->Args({0, 0, 0, 0, 1})
    ->Args({1, 0, 0, 0, 1})
    ->Args({1, 0, 1, 0, 1})
    ->Args({1, 1, 1, 1, 1})
    ->Args({2, 0, 1, 0, 1})
    ->Args({0, 0, 0, 0, 3})
    ->Args({1, 0, 1, 0, 3})
    ->Args({0, 0, 0, 0, 9})
    ->Args({1, 0, 0, 0, 9});

// The record columns of a list (eri_group_record_columns) but for the
// smallest member prefactors, which a list of one member does not read.
std::vector<double> record_columns(const PrimitivePair* list, int32_t count) {
  const int64_t stride = eri_record_column_stride(count);
  std::vector<double> out(static_cast<size_t>(6 * stride), 0.0);
  for (int32_t k = 0; k < count; ++k) {
    out[k] = list[k].exponent_sum;
    out[stride + k] = list[k].prefactor;
    for (int a = 0; a < 3; ++a) out[(2 + a) * stride + k] = list[k].centre[a];
  }
  return out;
}

void BM_QuartetBatch(benchmark::State& state) {
  static bool pool = false;
  if (!pool) mem_hook(nullptr, int64_t{256} << 20, 0);
  pool = true;
  constexpr int32_t kQuartets = 128;
  const int l[4] = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                    static_cast<int>(state.range(2)), static_cast<int>(state.range(3))};
  const AtomBasis* b = bench_bra_basis();
  const AtomBasis* c = bench_ket_basis(static_cast<int>(state.range(4)));
  // the quartets on centres that move a little from one to the next
  const auto components = [](int k) { return (k + 1) * (k + 2) / 2; };
  const int32_t bra_sets = components(l[0]) * components(l[1]), ket_sets = components(l[2]) * components(l[3]);
  std::vector<PrimitivePair*> bras(kQuartets), kets(kQuartets);
  std::vector<std::vector<double>> columns;
  std::vector<HermiteBatchQuartet> batch(kQuartets);
  std::vector<double> out(static_cast<size_t>(kQuartets) * bra_sets * ket_sets);
  double madds = 0.0;
  for (int32_t q = 0; q < kQuartets; ++q) {
    const double t = 0.01 * q;
    const double centre[4][3] = {{t, 0, 0}, {2.6, 0.2 + t, -0.3}, {-1.1, 2.4, 0.4 - t}, {0.9, -1.5 + t, 2.2}};
    int32_t nb = 0, nk = 0;
    eri_shell_pair_primitives(&bras[q], &nb, b, b, centre[0], centre[1], l[0], l[1], 0, 1, 1e-14);
    eri_shell_pair_primitives(&kets[q], &nk, c, b, centre[2], centre[3], l[2], l[3], 0, 1, 1e-14);
    eri_shell_pair_hermite(bras[q], b, b, centre[0], centre[1], nb, l[0], l[1]);
    eri_shell_pair_hermite(kets[q], c, b, centre[2], centre[3], nk, l[2], l[3]);
    columns.push_back(record_columns(bras[q], nb));
    columns.push_back(record_columns(kets[q], nk));
    batch[q] = {bras[q], kets[q], columns[2 * q].data(), columns[2 * q + 1].data(), nb, nk,
                out.data() + static_cast<size_t>(q) * bra_sets * ket_sets};
    // the gathers (inner sets x outer terms x inner terms a record pair) and
    // the dots (outer sets x inner sets x outer terms an outer record)
    const bool ket_outer = nk < nb;
    const int no = prim_hermite_length(l[ket_outer ? 2 : 0] + l[ket_outer ? 3 : 1]);
    const int ni = prim_hermite_length(l[ket_outer ? 0 : 2] + l[ket_outer ? 1 : 3]);
    const int32_t so = ket_outer ? ket_sets : bra_sets, si = ket_outer ? bra_sets : ket_sets;
    madds += static_cast<double>(nb) * nk * si * no * ni + static_cast<double>(ket_outer ? nk : nb) * so * si * no;
  }
  const bool batched = state.range(5) != 0;
  for (auto _ : state) {
    if (batched) {
      eri_four_centre_hermite_batch(batch.data(), kQuartets, bra_sets, ket_sets, 1e-14);
    } else {
      for (const HermiteBatchQuartet& q : batch)
        eri_four_centre_hermite_groups(q.out, q.bra, q.ket, q.bra_count, q.ket_count,
                                       {1, bra_sets, 0, 1, q.bra_columns}, {1, ket_sets, 0, 1, q.ket_columns},
                                       1e-14);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["quartets"] = benchmark::Counter(kQuartets, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["Gmadd"] = benchmark::Counter(madds * 1e-9, benchmark::Counter::kIsIterationInvariantRate);
  for (int32_t q = kQuartets - 1; q >= 0; --q) {
    mem_release(kets[q]);
    mem_release(bras[q]);
  }
}
BENCHMARK(BM_QuartetBatch)
    ->ArgsProduct({{0}, {0}, {0}, {0}, {1, 3, 9}, {0, 1}})
    ->ArgsProduct({{1}, {0}, {0}, {0}, {1, 3, 9}, {0, 1}})
    ->ArgsProduct({{1}, {0}, {1}, {0}, {1, 3}, {0, 1}})
    ->ArgsProduct({{1}, {1}, {0}, {0}, {1, 3}, {0, 1}})
    ->ArgsProduct({{1}, {1}, {1}, {1}, {1, 3}, {0, 1}})
    ->ArgsProduct({{2}, {0}, {1}, {0}, {1, 3}, {0, 1}});

}  // namespace
}  // namespace kelvane
