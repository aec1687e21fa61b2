// Speed of the self-consistent QM models on CH2 chains (model 3, set 2 on
// carbon folded in with the normalised folding, exchange on): energy and
// gradient from converged start orbitals (as in an optimisation) and from
// the one-electron orbitals (the whole SCF), plus one Fock assembly and one
// orbital Hessian product of the SCF alone (model 4 layout, set 1).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "linalg/eigen.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/bench/bench_support.h"
#include "qmmodel/eri_lists.h"
#include "qmmodel/evaluator.h"
#include "qmmodel/hamiltonian.h"
#include "qmmodel/params/qm_params.h"
#include "qmmodel/scf_solver.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

QmData* parameters(int32_t model) {
  QmData* d = qm_bench_parameters("model1.qmdata");
  qm_set_head_int(d, qm_head::kModel, model);
  qm_set_head_int(d, qm_head::kKFlag, 1);
  return d;
}

// A CH2 chain of `units` units with the gradient, orbital and flag outputs
// of one evaluation.
struct Chain {
  std::vector<int32_t> z;
  std::vector<double> x, g, orbitals;
  int32_t flag = 0;
  QmEvalOutputs out;
  QmEvalRequest in;
  Chain(QmData* d, int units) {
    qm_bench_chain(units, z, x);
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
  in.print = 1;  // the iteration lines of the first evaluation
  double e = qm_evaluate_dense(out, in, d);
  std::fflush(stdout);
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
  mem_release(d);
}
BENCHMARK(BM_QmModel3EnergyGradient)->Args({10, 0})->Args({20, 0})->Args({10, 1})->Args({20, 1})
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

}  // namespace

// Second derivatives of model 3 (Hessian, dipole derivatives,
// polarizability) from converged start orbitals; argument: units. The
// response lines (one per perturbation) of the first evaluation show the
// conjugate-gradient steps.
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
  for (int32_t k = 0; k < 4 && flag != 0; ++k) e = qm_evaluate_dense(out, in, d);  // converge first
  out.hessian = h.data();
  out.dipole_derivatives = mux.data();
  out.polarizability = alpha.data();
  std::vector<double> start = orbitals;
  in.print = 1;
  for (auto _ : state) {
    orbitals = start;
    e = qm_evaluate_dense(out, in, d);
    benchmark::DoNotOptimize(e);
    in.print = 0;
  }
  std::fflush(stdout);
  state.counters["atoms"] = n;
  state.counters["not_converged"] = flag;
  mem_release(d);
}
BENCHMARK(BM_QmModel3Hessian)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);
