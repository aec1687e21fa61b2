// Speed of the self-consistent QM models on CH2 chains (model 3, set 2 on
// carbon folded in with the normalised folding, exchange on): energy and
// gradient from converged start orbitals (as in an optimisation) and from
// the one-electron orbitals (the whole SCF), plus one Fock assembly and one
// orbital Hessian product of the SCF alone (model 4 layout, set 1).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "linalg/eigen.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/bench/bench_support.h"
#include "qmmodel/eri_batch.h"
#include "qmmodel/eri_builds.h"
#include "qmmodel/eri_lists.h"
#include "qmmodel/folding.h"
#include "qmmodel/evaluator.h"
#include "qmmodel/hamiltonian.h"
#include "qmmodel/params/qm_params.h"
#include "qmmodel/scf_solver.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

// Runs f with standard output going to a scratch file and returns what it
// printed (the iteration and response lines of one evaluation).
template <class F>
std::string printed(F f) {
  std::fflush(stdout);
  std::FILE* tmp = std::tmpfile();
  const int saved = dup(fileno(stdout));
  dup2(fileno(tmp), fileno(stdout));
  f();
  std::fflush(stdout);
  dup2(saved, fileno(stdout));
  close(saved);
  std::string text;
  std::rewind(tmp);
  for (int c; (c = std::fgetc(tmp)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(tmp);
  return text;
}

int64_t count_of(const std::string& text, const std::string& what) {
  int64_t k = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++k;
  return k;
}

QmData* parameters(int32_t model) {
  QmData* d = qm_bench_parameters("model1.qmdata");
  qm_set_head_int(d, qm_head::kModel, model);
  qm_set_head_int(d, qm_head::kKFlag, 1);
  return d;
}

// Molecules on a grid four wide, 6 bohr apart: three CH2O (carbon carries
// set 2) and one water in every row, blocks of 15 atoms. Unlike the CH2
// chains, whose SCF stalls, these converge.
void molecule_grid(int blocks, std::vector<int32_t>& z, std::vector<double>& x) {
  const int32_t zf[4] = {6, 8, 1, 1}, zw[3] = {8, 1, 1};
  const double xf[12] = {0.0, 0.0, 0.0, 0.1, 0.05, 2.3, 1.75, 0.0, -1.05, -1.7, 0.2, -1.1};
  const double xw[9] = {0.0, 0.1, 0.0, 1.45, 0.0, 1.1, -1.5, 0.1, 1.0};
  z.clear();
  x.clear();
  for (int m = 0; m < 4 * blocks; ++m) {
    const bool water = m % 4 == 3;
    const double o[3] = {6.0 * (m % 4), 6.0 * (m / 4), 0.3 * (m % 3)};
    const int32_t count = water ? 3 : 4;
    for (int32_t a = 0; a < count; ++a) {
      z.push_back(water ? zw[a] : zf[a]);
      for (int c = 0; c < 3; ++c) x.push_back(o[c] + (water ? xw : xf)[3 * a + c]);
    }
  }
}

// A CH2 chain of `units` units (or, negative, -units blocks of the
// molecule grid) with the gradient, orbital and flag outputs of one
// evaluation.
struct Chain {
  std::vector<int32_t> z;
  std::vector<double> x, g, orbitals;
  int32_t flag = 0;
  QmEvalOutputs out;
  QmEvalRequest in;
  Chain(QmData* d, int units) {
    if (units > 0)
      qm_bench_chain(units, z, x);
    else
      molecule_grid(-units, z, x);
    const int32_t n = static_cast<int32_t>(z.size());
    const int32_t n1 = qm_count_orbital_functions(z.data(), d, n);
    g.assign(3 * n, 0.0);
    orbitals.assign(int64_t{n1} * (n1 + 1), 0.0);
    out.gradient = g.data();
    out.orbitals = orbitals.data();
    out.not_converged = &flag;
    in.xyz = x.data();
    in.z = z.data();
    in.n = n;
  }
};

// Arguments: units, from scratch (1) or from converged orbitals (0).
void BM_QmModel3EnergyGradient(benchmark::State& state) {
  QmData* d = parameters(3);
  Chain c(d, static_cast<int>(state.range(0)));
  const int32_t n = c.in.n;
  std::vector<double>& orbitals = c.orbitals;
  int32_t& flag = c.flag;
  QmEvalOutputs& out = c.out;
  QmEvalRequest& in = c.in;
  in.print = 1;  // the iteration lines of the first evaluation, counted
  double e = 0.0;
  const int64_t iterations = count_of(printed([&] { e = qm_evaluate_dense(out, in, d); }), " it=");
  in.print = 0;
  in.start = state.range(1) != 0 ? nullptr : orbitals.data();
  std::vector<double> start = orbitals;
  for (auto _ : state) {
    if (state.range(1) == 0) orbitals = start;
    e = qm_evaluate_dense(out, in, d);
    benchmark::DoNotOptimize(e);
  }
  state.counters["atoms"] = n;
  state.counters["not_converged"] = flag;
  state.counters["scf_iterations"] = static_cast<double>(iterations);
  mem_release(d);
}
BENCHMARK(BM_QmModel3EnergyGradient)->Args({10, 0})->Args({20, 0})->Args({10, 1})->Args({20, 1})
    ->Args({-2, 1})->Args({-4, 1})
    ->Unit(benchmark::kMillisecond);

// Arguments: units, part (0 one Fock assembly, 1 assembly + gradient +
// one orbital Hessian product).
void BM_QmScfSteps(benchmark::State& state) {
  QmData* d = parameters(4);
  std::vector<int32_t> z;
  std::vector<double> x;
  qm_bench_chain(static_cast<int>(state.range(0)), z, x);
  const int32_t N = static_cast<int32_t>(z.size());
  std::vector<int32_t> offsets(2 * N + 1), shells(4 * N + 1);
  int32_t n1 = 0, n2 = 0, ne = 0;
  qm_lay_out_basis(offsets.data(), nullptr, nullptr, nullptr, &n1, &n2, nullptr, &ne, z.data(), d, N);
  qm_list_shell_sizes(shells.data(), z.data(), d, N);
  const int32_t m = n1 + n2;
  std::vector<double> H(int64_t{m} * (m + 1) / 2), w(m, 0.0);
  qm_build_h(H.data(), x.data(), z.data(), d, N, 0);
  qm_fill_reference_occupations(w.data(), z.data(), d, N);
  int32_t e1, e2, o1, o2, t3 = 0;
  qm_size_eri_tensors(&e1, &e2, offsets.data(), N, 4);
  qm_size_onecentre_tensors(&o1, &o2, offsets.data(), N);
  qm_size_three_body_tensors(&t3, offsets.data(), N);
  std::vector<double> list(e1 + e2 + 1), one(o1 + o2 + 1), three(t3 + 1);
  qm_build_eri_tensors(list.data(), x.data(), z.data(), d, N, 4, 0);
  qm_build_onecentre_tensors(one.data(), x.data(), z.data(), d, N);
  qm_build_three_body_tensors(three.data(), x.data(), z.data(), d, N);
  QmScfModel sm;
  sm.H = H.data(), sm.pair = list.data(), sm.onecentre = one.data(), sm.three = three.data(), sm.w = w.data();
  sm.offsets = offsets.data(), sm.shells = shells.data();
  sm.na = sm.nb = ne / 2, sm.n = n1, sm.natoms = N, sm.exchange = 1, sm.restricted = 1;
  std::vector<double> C(int64_t{n1} * n1), e(n1), A(H.begin(), H.begin() + int64_t{n1} * (n1 + 1) / 2);
  la_jacobi_eigen(A.data(), C.data(), e.data(), n1, 0);
  const int64_t Y = qm_rotation_length(sm);
  std::vector<double> g(Y), s(Y), t(Y, 1e-3);
  for (auto _ : state) {
    if (state.range(1) == 0) {
      benchmark::DoNotOptimize(qm_scf_energy(C.data(), sm));
    } else {
      qm_scf_gradient_and_product(g.data(), s.data(), t.data(), C.data(), e.data(), sm);
      benchmark::DoNotOptimize(s.data());
    }
  }
  state.counters["functions"] = n1;
  mem_release(d);
}
BENCHMARK(BM_QmScfSteps)->Args({10, 0})->Args({20, 0})->Args({10, 1})->Args({20, 1})->Unit(benchmark::kMillisecond);

// The Coulomb and exchange builds of B densities over the list of a CH2
// chain: B = 0 the one-density builds once (qm_add_coulomb and
// qm_add_exchange, each walking the packed list), else one batched walk
// over the cached class blocks for B densities; B = -1 the preparation of
// the cache alone (once per SCF or response solve). Arguments: units, B;
// the counter "per_matrix" is the time per density.
void BM_QmCoulombExchangeBatch(benchmark::State& state) {
  QmData* d = parameters(4);
  std::vector<int32_t> z;
  std::vector<double> x;
  qm_bench_chain(static_cast<int>(state.range(0)), z, x);
  const int32_t N = static_cast<int32_t>(z.size());
  std::vector<int32_t> offsets(2 * N + 1);
  int32_t n1 = 0;
  qm_lay_out_basis(offsets.data(), nullptr, nullptr, nullptr, &n1, nullptr, nullptr, nullptr, z.data(), d, N);
  int32_t e1, e2;
  qm_size_eri_tensors(&e1, &e2, offsets.data(), N, 4);
  std::vector<double> list(e1 + e2 + 1);
  qm_build_eri_tensors(list.data(), x.data(), z.data(), d, N, 4, 0);
  const int32_t B = static_cast<int32_t>(state.range(1)), width = B > 0 ? B : 1;
  const int64_t pn = int64_t{n1} * (n1 + 1) / 2;
  std::vector<double> D(pn * width), F(pn * width), j(width, 1.0), xs(width, -0.5);
  for (int64_t k = 0; k < pn * width; ++k) D[k] = 0.01 * std::sin(0.37 * k);
  QmEriCache cache;
  if (B > 0) qm_make_eri_cache(&cache, list.data(), offsets.data(), N, 1, 4, B);
  for (auto _ : state) {
    if (B < 0) {
      qm_make_eri_cache(&cache, list.data(), offsets.data(), N, 1, 4, 64);
      qm_free_eri_cache(&cache);
    } else if (B > 0) {
      qm_add_coulomb_exchange_batch(F.data(), D.data(), j.data(), xs.data(), B, cache);
    } else {
      qm_add_coulomb_set1(F.data(), D.data(), list.data(), offsets.data(), N);
      qm_add_exchange_set1(F.data(), D.data(), list.data(), offsets.data(), N, -0.5);
    }
    benchmark::DoNotOptimize(F.data());
  }
  if (B > 0) qm_free_eri_cache(&cache);
  state.counters["functions"] = n1;
  state.counters["per_matrix"] =
      benchmark::Counter(static_cast<double>(width), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  mem_release(d);
}
BENCHMARK(BM_QmCoulombExchangeBatch)->Args({20, -1})->Args({20, 0})->Args({20, 1})->Args({20, 8})->Args({20, 32})
    ->Unit(benchmark::kMicrosecond);

// The normalised folding responses of a batch of perturbations (with
// first-order densities) at the sizes of the 60-atom molecule grid: 144
// set-1 functions on 36 four-function atoms, twelve set-2 atoms of four
// functions. Arguments: the batch width and the couplings: 0 dense, 1 local
// (each set-2 atom reaching the ten atoms about its own, as the couplings
// of a spread-out structure vanish beyond a distance). "per_matrix" is the
// time per perturbation.
void BM_QmFoldingResponseBatch(benchmark::State& state) {
  mem_release(parameters(3));  // the pool
  const int32_t n1 = 144, n2 = 48, count = static_cast<int32_t>(state.range(0));
  const bool local = state.range(1) != 0;
  const int64_t pn = int64_t{n1} * (n1 + 1) / 2, size = int64_t{n1} * n2;
  std::vector<int32_t> shells(n1 / 4 + 1, 4);
  shells.back() = 0;
  std::vector<double> e(n1 + n2), D(pn), D1(count * pn), V(size, 0.0), V1(count * size, 0.0), Y(size), T(size);
  for (int32_t i = 0; i < n1; ++i) e[i] = -1.0 + 0.5 * i / n1;
  for (int32_t a = 0; a < n2; ++a) e[n1 + a] = 0.2 + 0.4 * a / n2;
  for (int64_t k = 0; k < pn; ++k) D[k] = 0.1 * std::sin(0.37 * k);
  for (int64_t k = 0; k < count * pn; ++k) D1[k] = 0.01 * std::cos(0.53 * k);
  for (int32_t i = 0; i < n1; ++i)
    for (int32_t a = 0; a < n2; ++a) {
      const int32_t atom = i / 4, centre = 3 * (a / 4) + 1;
      if (local && std::abs(atom - centre) > 5) continue;
      V[i * n2 + a] = 0.05 * std::sin(0.71 * (i * n2 + a));
      for (int32_t k = 0; k < count; ++k) V1[k * size + i * n2 + a] = 0.01 * std::cos(0.29 * (k * size + i * n2 + a));
    }
  std::vector<double> P(count * pn), h(count * size);
  qm_fold_set2_normalised(nullptr, nullptr, Y.data(), T.data(), D.data(), V.data(), shells.data(), e.data(), 0.0, n1,
                          n2);
  for (auto _ : state) {
    qm_fold_set2_normalised_response_batch(P.data(), h.data(), Y.data(), T.data(), D.data(), D1.data(), V.data(),
                                           V1.data(), shells.data(), e.data(), 0.0, n1, n2, count);
    benchmark::DoNotOptimize(P.data());
  }
  state.counters["per_matrix"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QmFoldingResponseBatch)->ArgsProduct({{1, 32}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

// Second derivatives of model 3 (Hessian, dipole derivatives,
// polarizability) from converged start orbitals. Arguments: blocks of the
// molecule grid (negative: 2 and 4 blocks, 30 and 60 atoms), and the
// response: 0 none (the fixed-orbital part alone: no iterations), 1 one
// perturbation after the other, w perturbations sharing each Hessian-product
// assembly. "steps" counts the conjugate-gradient steps of all
// perturbations (the dots of the response lines), so the time per step is
// the difference to the run without response over the steps; "start_flag"
// is the not-converged flag of the start orbitals.
void BM_QmModel3Hessian(benchmark::State& state) {
  QmData* d = parameters(3);
  Chain c(d, static_cast<int>(state.range(0)));
  const int32_t n = c.in.n, n3 = 3 * n;
  std::vector<double> h(int64_t{n3} * (n3 + 1) / 2), mux(3 * int64_t{n3}), alpha(6);
  std::vector<double>& orbitals = c.orbitals;
  int32_t& flag = c.flag;
  QmEvalOutputs& out = c.out;
  QmEvalRequest& in = c.in;
  double e = qm_evaluate_dense(out, in, d);
  in.start = orbitals.data();
  int32_t restarts = 0;
  for (; restarts < 4 && flag != 0; ++restarts) e = qm_evaluate_dense(out, in, d);  // converge first
  const int32_t start_flag = flag;
  // The timed runs take at most four SCF iterations (the grid of 60 atoms
  // stalls near its solution), so that the time is that of the second
  // derivatives.
  QmCtrl ctrl{};
  qm_default_controls(&ctrl);
  ctrl.iterations[0] = 4;
  in.controls = &ctrl;
  out.hessian = h.data();
  out.dipole_derivatives = mux.data();
  out.polarizability = alpha.data();
  const int32_t width = static_cast<int32_t>(state.range(1));
  in.iterate = width > 0 ? 1 : 0;
  in.response_batch = width;
  std::vector<double> start = orbitals;
  in.print = 1;
  const int64_t steps = count_of(printed([&] { e = qm_evaluate_dense(out, in, d); }), ".");
  in.print = 0;
  for (auto _ : state) {
    orbitals = start;
    e = qm_evaluate_dense(out, in, d);
    benchmark::DoNotOptimize(e);
  }
  state.counters["atoms"] = n;
  state.counters["not_converged"] = flag;
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["start_flag"] = start_flag;
  state.counters["restarts"] = restarts;
  mem_release(d);
}
BENCHMARK(BM_QmModel3Hessian)
    ->Args({-2, 0})->Args({-2, 1})->Args({-2, 32})->Args({-4, 0})->Args({-4, 1})->Args({-4, 32})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
