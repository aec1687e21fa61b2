// Speed of the closed-shell triples at No = 10, Nv = 100 on random records
// (one pair also at the benzene sizes No = 15, Nv = 93),
// next to the blocked multiply on a 1024 x 1024 x 1024 product.  Reports
// millions of multiply-adds per second as "MMA/s".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "correlation/residuals/triples.h"
#include "correlation/residuals/triples_elements.h"
#include "correlation/tensor/records.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

constexpr int32_t kNo = 10, kNv = 100;
constexpr double kNv4 = 1e8, kNoNv3 = 1e7;

std::vector<double> values(int64_t n, int32_t seed) {
  std::vector<double> v(n);
  for (int64_t e = 0; e < n; ++e) v[e] = 1.0 / static_cast<double>((e * 7 + seed) % 97 + 1) - 0.02;
  return v;
}

void fill(const char* name, int64_t n, int32_t seed) {
  const std::vector<double> v = values(n, seed);
  rec_write(name, 0, v.data(), 8 * n);
}

// Declares and fills the records of the doubles sweep at No, Nv, each name
// with the prefix: T, Rvvvo, Rvooo and the orbital energies; the outputs G,
// Pvvvo, Pvooo, do and dv.
void doubles_records(const std::string& prefix, int32_t No, int32_t Nv) {
  auto n = [&](const char* name) { return prefix + name; };
  const int64_t t = int64_t{Nv} * Nv * No * No, r = int64_t{Nv} * Nv * Nv * No,
                o = int64_t{Nv} * No * No * No;
  for (const char* name : {"T", "G"}) ten_size_record(n(name).c_str(), Nv, Nv, No, No, 1);
  for (const char* name : {"Rvvvo", "Pvvvo"}) ten_size_record(n(name).c_str(), Nv, Nv, Nv, No, 1);
  for (const char* name : {"Rvooo", "Pvooo"}) ten_size_record(n(name).c_str(), Nv, No, No, No, 1);
  for (const char* name : {"eo", "do"}) ten_size_record(n(name).c_str(), No, 1, 0, 0, 1);
  for (const char* name : {"ev", "dv"}) ten_size_record(n(name).c_str(), Nv, 1, 0, 0, 1);
  fill(n("T").c_str(), t, 1);
  fill(n("Rvvvo").c_str(), r, 3);
  fill(n("Rvooo").c_str(), o, 4);
  std::vector<double> eo(No), ev(Nv);
  for (int32_t i = 0; i < No; ++i) eo[i] = -1.0 - 0.1 * i;
  for (int32_t a = 0; a < Nv; ++a) ev[a] = 0.3 + 0.05 * a;
  rec_write(n("eo").c_str(), 0, eo.data(), 8 * No);
  rec_write(n("ev").c_str(), 0, ev.data(), 8 * Nv);
}

void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  mem_hook(nullptr, int64_t{768} << 20, 0);
  rec_open_store("", -1100);
  doubles_records("", kNo, kNv);
  const int64_t t = int64_t{kNv} * kNv * kNo * kNo;
  for (const char* name : {"Rvvoo", "Pvvoo"}) ten_size_record(name, kNv, kNv, kNo, kNo, 1);
  ten_size_record("t", kNv, kNo, 0, 0, 1);
  ten_size_record("Y1", kNv, kNo, 0, 0, 1);
  fill("Rvvoo", t, 2);
  fill("t", int64_t{kNv} * kNo, 5);
}

void report(benchmark::State& state, double mad) {
  state.counters["MMA/s"] =
      benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

// The slices of one triple (i, j, k) = (2, 1, 0), filled as the driver fills them.
struct OneTriple {
  std::vector<double> T[3], Tt[3], R[3], X[3], O[3];
  std::vector<double> G[3], Gt[3], P[3], PX[3], PO[3];
  std::vector<double> W, V, dL, dQ, eo, ev, d_o, d_v;
  TriplesSlice s[3];
  TriplesTargets g[3];
  OneTriple() {
    const int64_t t = int64_t{kNv} * kNv * kNo, r = int64_t{kNv} * kNv * kNv,
                  o = int64_t{kNv} * kNo * kNo;
    for (int m = 0; m < 3; ++m) {
      T[m] = values(t, m + 1);
      Tt[m] = values(t, m + 11);
      R[m] = values(r, m + 21);
      X[m] = values(r, m + 31);
      O[m] = values(o, m + 41);
      G[m].assign(t, 0.0);
      Gt[m].assign(t, 0.0);
      P[m].assign(r, 0.0);
      PX[m].assign(r, 0.0);
      PO[m].assign(o, 0.0);
      s[m] = {T[m].data(), Tt[m].data(), R[m].data(), X[m].data(), O[m].data(), nullptr};
      g[m] = {G[m].data(), Gt[m].data(), P[m].data(), PX[m].data(), PO[m].data(), nullptr};
    }
    W.assign(r, 0.0);
    V = values(r, 51);
    dL.assign(int64_t{kNv} * kNv, 0.0);
    dQ.assign(int64_t{kNv} * kNo, 0.0);
    eo.assign(kNo, -1.0);
    for (int32_t a = 0; a < kNv; ++a) ev.push_back(0.3 + 0.05 * a);
    d_o.assign(kNo, 0.0);
    d_v.assign(kNv, 0.0);
  }
};

void BM_TriplesBuildW(benchmark::State& state) {
  setup();
  OneTriple x;
  for (auto _ : state) cc_triples_build_w(x.W.data(), x.s[1], x.s[2], x.s[0], 1, 2, 0, kNo, kNv);
  report(state, 5 * kNv4 + 5 * kNoNv3);
}

// The operand panels of one triple as the sweep lays them out, with the
// slices of j, i and k pointing into them.
struct Panels {
  std::vector<double> pa, pb;
  TriplesSlice s[3];
  explicit Panels(const OneTriple& x) {
    const int64_t t = int64_t{kNv} * kNv * kNo, r = int64_t{kNv} * kNv * kNv;
    pa = values(2 * r + 2 * t, 71);
    pb = values(3 * r + 3 * t, 72);
    s[1] = {pa.data() + 2 * r, pb.data() + 3 * r + t, pa.data(), nullptr, x.O[1].data(), nullptr};
    s[2] = {pa.data() + 2 * r + t, pb.data() + 3 * r + 2 * t, pa.data() + r, nullptr,
            x.O[2].data(), nullptr};
    s[0] = {pb.data() + 3 * r, nullptr, pb.data() + 2 * r, nullptr, x.O[0].data(), nullptr};
  }
};

// The same W from the two panel products of the sweep, beside the ten
// block products above.
void BM_TriplesBuildWPanels(benchmark::State& state) {
  setup();
  OneTriple x;
  const Panels p(x);
  for (auto _ : state)
    cc_triples_build_w_panels(x.W.data(), p.pa.data(), p.pb.data(), p.s[1], p.s[2], p.s[0], 1, 2,
                              0, kNo, kNv);
  report(state, 5 * kNv4 + 5 * kNoNv3);
}

void BM_TriplesEnergy(benchmark::State& state) {
  setup();
  OneTriple x;
  cc_triples_build_w(x.W.data(), x.s[1], x.s[2], x.s[0], 1, 2, 0, kNo, kNv);
  double es = 0.0, ew = 0.0;
  for (auto _ : state)
    cc_triples_energy(x.W.data(), x.V.data(), x.eo.data(), x.ev.data(), x.d_o.data(),
                      x.d_v.data(), &es, &ew, 1, 2, 0, kNv);
  state.counters["elements/s"] =
      benchmark::Counter(1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TriplesGradient(benchmark::State& state) {
  setup();
  OneTriple x;
  for (auto _ : state)
    cc_triples_gradient(x.V.data(), x.s[1], x.s[2], x.s[0], x.g[1], x.g[2], x.g[0], x.dL.data(),
                        x.dQ.data(), 1, 2, 0, kNo, kNv);
  report(state, 10 * kNv4 + 10 * kNoNv3);
}

// The same derivatives in six products over the panels, beside the twenty
// reference products above.
void BM_TriplesGradientPanels(benchmark::State& state) {
  setup();
  OneTriple x;
  const Panels p(x);
  const int64_t t = int64_t{kNv} * kNv * kNo, r = int64_t{kNv} * kNv * kNv;
  std::vector<double> pp(2 * r, 0.0), px(3 * r, 0.0), gji(2 * t, 0.0), gkt(3 * t, 0.0);
  const TriplesGradientPanels gp{pp.data(), px.data(), gji.data(), gkt.data()};
  TriplesTargets g[3] = {x.g[0], x.g[1], x.g[2]};
  for (int m = 1; m < 3; ++m) {
    g[m].P = pp.data() + (m - 1) * r;
    g[m].PX = px.data() + (m - 1) * r;
    g[m].G = gji.data() + (m - 1) * t;
    g[m].Gt = gkt.data() + m * t;
  }
  g[0].P = px.data() + 2 * r;
  g[0].G = gkt.data();
  for (auto _ : state)
    cc_triples_gradient_panels(x.V.data(), p.pa.data(), p.pb.data(), p.s[1], p.s[2], p.s[0], g[1],
                               g[2], g[0], gp, x.dL.data(), x.dQ.data(), 1, 2, 0, kNo, kNv);
  report(state, 10 * kNv4 + 10 * kNoNv3);
}

// What the singles add per triple: Z, the energy with both parts and the
// derivatives through Z (element loops over Nv^3).
void BM_TriplesSinglesKernels(benchmark::State& state) {
  setup();
  OneTriple x;
  const int64_t t = int64_t{kNv} * kNv * kNo;
  std::vector<double> S[3] = {values(t, 61), values(t, 62), values(t, 63)};
  std::vector<double> PS[3] = {std::vector<double>(t), std::vector<double>(t), std::vector<double>(t)};
  std::vector<double> Z(x.W.size()), VZ(x.W.size()), t1 = values(int64_t{kNv} * kNo, 64),
      Y1(int64_t{kNv} * kNo, 0.0);
  cc_triples_build_w(x.W.data(), x.s[1], x.s[2], x.s[0], 1, 2, 0, kNo, kNv);
  double e[4] = {0, 0, 0, 0};
  for (auto _ : state) {
    cc_triples_build_z(Z.data(), S[1].data(), S[2].data(), S[0].data(), t1.data(), 1, 2, 0, kNo, kNv);
    cc_triples_energy_singles(x.W.data(), Z.data(), x.V.data(), VZ.data(), x.eo.data(), x.ev.data(),
                              x.d_o.data(), x.d_v.data(), e, e + 1, e + 2, e + 3, 1, 2, 0, kNv);
    cc_triples_gradient_singles(VZ.data(), S[1].data(), S[2].data(), S[0].data(), t1.data(),
                                PS[1].data(), PS[2].data(), PS[0].data(), Y1.data(), 1, 2, 0, kNo, kNv);
  }
  state.counters["elements/s"] =
      benchmark::Counter(1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// The whole sweep, arg 1 over the pairs (No (No - 1) / 2 pairs times No
// triples, 15 products of Nv^3 (Nv + No) multiply-adds each), arg 2 over
// the ordered triples i >= j >= k (No (No - 1) (No - 2) / 6 with three
// different indices, 18 such products each, and No (No - 1) with two equal
// ones, 9 each).
double sweep_multiply_adds(int32_t order) {
  if (order == 1) return kNo * (kNo - 1) / 2 * kNo * (15 * kNv4 + 15 * kNoNv3);
  const double units = kNo * (kNo - 1) * (kNo - 2) / 6 * 18 + kNo * (kNo - 1) * 9;
  return units * (kNv4 + kNoNv3);
}

void BM_TriplesSweep(benchmark::State& state) {
  setup();
  const auto order = static_cast<int32_t>(state.range(0));
  cc_triples_select_order(order);
  double E = 0.0;
  for (auto _ : state)
    cc_triples_closed("Rvvvo", "Rvooo", "T", "eo", "ev", "Pvvvo", "Pvooo", "G", "do", "dv", &E,
                      kNo, kNv);
  cc_triples_select_order(0);
  report(state, sweep_multiply_adds(order));
}

void BM_TriplesSinglesSweep(benchmark::State& state) {
  setup();
  const auto order = static_cast<int32_t>(state.range(0));
  cc_triples_select_order(order);
  double E = 0.0, E1 = 0.0;
  for (auto _ : state)
    cc_triples_closed_singles("Rvvoo", "Rvvvo", "Rvooo", "t", "T", "eo", "ev", "Pvvoo", "Pvvvo",
                              "Pvooo", "Y1", "G", "do", "dv", &E, &E1, kNo, kNv);
  cc_triples_select_order(0);
  report(state, sweep_multiply_adds(order));
}

// One occupied pair (its 15 triples) at the benzene sizes No = 15, Nv = 93,
// with derivatives: arg 0 the batched course (the first products of four k
// at once), 1 one triple at a time.
void BM_TriplesPairSweep(benchmark::State& state) {
  setup();
  constexpr int32_t No = 15, Nv = 93;
  static bool filled = false;
  if (!filled) doubles_records("b.", No, Nv);
  filled = true;
  cc_triples_select_order(1);
  cc_triples_select_sweep(static_cast<int32_t>(state.range(0)), 1);
  double E = 0.0;
  for (auto _ : state)
    cc_triples_closed("b.Rvvvo", "b.Rvooo", "b.T", "b.eo", "b.ev", "b.Pvvvo", "b.Pvooo", "b.G",
                      "b.do", "b.dv", &E, No, Nv);
  cc_triples_select_sweep(0);
  cc_triples_select_order(0);
  const double nv3 = double{Nv} * Nv * Nv;
  report(state, No * 15.0 * nv3 * (Nv + No));
}

// The first pairs (i, j) of the ordered sweep at the benzene sizes (the
// argument: how many), against the 15 triples of one pair above: 10 pairs
// hold 16 ordered triples, 12 of them with two equal indices (which take
// half the products); 36 pairs hold 56 triples with three different indices
// and 56 with two equal ones, nearer the mix of the whole sweep; 120 pairs
// are the whole sweep.  Second argument 1: with derivatives (a third of the
// multiply-adds are the products of W, the rest their adjoints); 0 the
// energies alone.
void BM_TriplesOrderedBenzene(benchmark::State& state) {
  setup();
  constexpr int32_t No = 15, Nv = 93;
  static bool filled = false;
  if (!filled) doubles_records("o.", No, Nv);
  filled = true;
  const auto pairs = static_cast<int32_t>(state.range(0));
  const bool derivatives = state.range(1) != 0;
  auto o = [derivatives](const char* name) { return derivatives ? name : nullptr; };
  double units = 0.0;  // products of Nv^3 (Nv + No) multiply-adds
  for (int32_t i = 0, p = 0; i < No && p < pairs; ++i)
    for (int32_t j = 0; j <= i && p < pairs; ++j, ++p)
      for (int32_t k = 0; k <= j; ++k)
        if (k != i) units += i == j || j == k ? 9.0 : 18.0;
  double E = 0.0, E1 = 0.0;
  for (auto _ : state)
    cc_triples_closed_ordered(nullptr, "o.Rvvvo", "o.Rvooo", nullptr, "o.T", "o.eo", "o.ev", nullptr,
                              o("o.Pvvvo"), o("o.Pvooo"), nullptr, o("o.G"), o("o.do"), o("o.dv"), &E,
                              &E1, No, Nv, pairs);
  const double nv3 = double{Nv} * Nv * Nv;
  report(state, units * nv3 * (Nv + No) / (derivatives ? 1.0 : 3.0));
}

// The products of one ordered triple at the benzene sizes, by their shape:
// (m, k, n, code A, code B) as the sweep calls them.
void BM_TriplesOrderedProduct(benchmark::State& state) {
  constexpr int32_t No = 15, Nv = 93, K = Nv + No, Nv2 = Nv * Nv;
  struct Shape {
    int32_t m, k, n, ca, cb;
  };
  const Shape shapes[] = {
      {Nv2, K, 2 * Nv, 1, 1},   // L_i [B1 | B2]
      {Nv2, K, Nv, 1, 1},       // Rb_j B1', Rb_k B2'
      {Nv, K, Nv2, 1, -1},      // A3 L_j^T, A3' Rb_k^T
      {Nv2, 2 * Nv, K, 1, -1},  // dL_i += Vcat [B1 | B2]^T
      {K, Nv2, 2 * Nv, -1, 1},  // d[B1 | B2] = L_i^T Vcat
      {Nv2, Nv, K, 1, -1},      // dRb_j += V B1'^T, dRb_k += Vp B2'^T
      {K, Nv2, Nv, -1, 1},      // dB1' = Rb_j^T V, dB2' = Rb_k^T Vp
      {Nv, Nv2, K, 1, 1},       // dA3 = V L_j, dA3' = V Rb_k
      {Nv2, Nv, K, -1, 1},      // dL_j += V^T A3, dRb_k += V^T A3'
      {Nv, 2 * K, Nv2, 1, -1},  // [A3 | A3'] [L_j | Rb_k]^T
      {Nv, Nv2, 2 * K, 1, 1},   // [dA3 | dA3'] = V [L_j | Rb_k]
      {Nv2, Nv, 2 * K, -1, 1},  // [dL_j | dRb_k] += V^T [A3 | A3']
  };
  const Shape z = shapes[state.range(0)];
  const std::vector<double> a = values(int64_t{z.m} * z.k, 81), b = values(int64_t{z.k} * z.n, 82);
  std::vector<double> c(static_cast<size_t>(z.m) * z.n);
  for (auto _ : state) {
    la_multiply_blocked(a.data(), b.data(), c.data(), z.m, z.k, z.n, z.ca, z.cb, 1, 1.0, 1.0);
    benchmark::DoNotOptimize(c.data());
  }
  report(state, static_cast<double>(z.m) * z.k * z.n);
}

// The element passes of one triple in one form (arg 0 the pass: 0 the
// cyclic sum, 1 the antisymmetrised copy, 2 the swapped copy, 3 the ordered
// sweep's whole energy pass with singles, which runs the first three twice
// each; arg 1 the form: 1 plain, 2 AVX2, 3 AVX-512; arg 2 Nv: 93 the
// benzene size, whose arrays of 6.4 MB each stream from memory, 40 one
// whose pass runs in the caches). Reports the Nv^3 elements per second.
void BM_TriplesElementPass(benchmark::State& state) {
  const auto Nv = static_cast<int32_t>(state.range(2));
  const int64_t n1 = Nv, n3 = n1 * n1 * n1;
  const auto pass = state.range(0);
  if (!cc_triples_select_element_form(static_cast<int32_t>(state.range(1)))) {
    state.SkipWithError("form not available on this processor or kernel setting");
    return;
  }
  const int32_t form = triples_elements::element_form();
  const std::vector<double> Y = values(n3, 91), U = values(n3, 92), eo = {-1.0, -1.1, -1.2};
  std::vector<double> ev(Nv), out(n3), scratch(6 * n3), V(n3), VU(n3), row(6 * n1), dvb(n1 * n1),
      d_o(3, 0.0), d_v(Nv, 0.0);
  for (int32_t a = 0; a < Nv; ++a) ev[a] = 0.3 + 0.05 * a;
  double acc[4] = {0.0, 0.0, 0.0, 0.0};
  double* x = scratch.data();
  for (auto _ : state) {
    if (pass == 0)
      triples_elements::cyclic_sum_one_pass(Y.data(), out.data(), Nv, form);
    else if (pass == 1)
      triples_elements::antisymmetrized_copy(Y.data(), out.data(), Nv, form);
    else if (pass == 2)
      triples_elements::swap_outer_copy(Y.data(), out.data(), Nv, form);
    else
      triples_elements::ordered_triple_energy(true, Y.data(), U.data(), x, x + n3, x + 2 * n3,
                                              x + 3 * n3, x + 4 * n3, x + 5 * n3, V.data(),
                                              VU.data(), eo.data(), ev.data(), d_o.data(),
                                              d_v.data(), acc, row.data(), dvb.data(), 1, 2, 0,
                                              1.0, Nv);
    benchmark::DoNotOptimize(out.data());
    benchmark::DoNotOptimize(V.data());
  }
  cc_triples_select_element_form(0);
  state.counters["elements/s"] =
      benchmark::Counter(static_cast<double>(n3), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Multiply1024(benchmark::State& state) {
  const int32_t n = 1024;
  std::vector<double> a(static_cast<size_t>(n) * n), b(a.size()), c(a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = 1.0 / static_cast<double>(i % 97 + 1);
    b[i] = 1.0 / static_cast<double>(i % 89 + 2);
  }
  for (auto _ : state) {
    la_multiply_blocked(a.data(), b.data(), c.data(), n, n, n, 1, 1, 1, 1.0, 0.0);
    benchmark::DoNotOptimize(c.data());
  }
  report(state, static_cast<double>(n) * n * n);
}

}  // namespace

BENCHMARK(BM_Multiply1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriplesBuildW)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriplesBuildWPanels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriplesEnergy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriplesGradient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriplesGradientPanels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriplesSinglesKernels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriplesElementPass)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 2, 3}, {40, 93}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriplesPairSweep)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_TriplesOrderedProduct)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriplesOrderedBenzene)
    ->Args({10, 1})
    ->Args({36, 1})
    ->Args({36, 0})
    ->Args({120, 0})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK(BM_TriplesSweep)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_TriplesSinglesSweep)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1);
