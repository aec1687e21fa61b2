// Speed of the QM model's model 0 on CH2 chains: the whole energy and
// gradient evaluation and its parts (reference terms with the three-centre
// term, the H build, the diagonalisation, the gradient of D.H), and the
// analytic Hessian of short chains.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "linalg/eigen.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/bench/bench_support.h"
#include "qmmodel/evaluator.h"
#include "qmmodel/hamiltonian.h"
#include "qmmodel/params/qm_params.h"
#include "qmmodel/reference_energy.h"
#include "qmmodel/reference_terms.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

// The third-set data as model 0: the "eo" three-centre reference term and
// the f-mode 2, u-mode 1 one-electron families when `modes`, none otherwise.
QmData* parameters(bool modes) {
  QmData* d = qm_bench_parameters("third_set.qmdata");
  qm_set_head_int(d, qm_head::kModel, 0);
  qm_set_head_int(d, qm_head::kEMode, 1);
  qm_set_head_int(d, qm_head::kFMode, modes ? 2 : 0);
  qm_set_head_int(d, qm_head::kUMode, modes ? 1 : 0);
  return d;
}

struct Chain {
  std::vector<int32_t> z;
  std::vector<double> x;
  int32_t n = 0, functions = 0;
};

Chain chain(QmData* d, int units) {
  Chain c;
  qm_bench_chain(units, c.z, c.x);
  c.n = static_cast<int32_t>(c.z.size());
  int32_t n1 = 0, n2 = 0;
  qm_lay_out_basis(nullptr, nullptr, nullptr, nullptr, &n1, &n2, nullptr, nullptr, c.z.data(), d, c.n);
  c.functions = n1 + n2;
  return c;
}

// Arguments: units, modes. Energy and gradient, orbitals carried from the
// previous iteration as in an optimisation.
void BM_QmModel0EnergyGradient(benchmark::State& state) {
  QmData* d = parameters(state.range(1) != 0);
  const Chain c = chain(d, static_cast<int>(state.range(0)));
  int32_t n1 = qm_count_orbital_functions(c.z.data(), d, c.n);
  std::vector<double> g(3 * c.n), orbitals(int64_t{n1} * (n1 + 1));
  QmEvalOutputs out;
  out.gradient = g.data();
  out.orbitals = orbitals.data();
  QmEvalRequest in;
  in.xyz = c.x.data();
  in.z = c.z.data();
  in.n = c.n;
  double e = qm_evaluate_dense(out, in, d);
  in.start = orbitals.data();
  for (auto _ : state) {
    e = qm_evaluate_dense(out, in, d);
    benchmark::DoNotOptimize(e);
  }
  state.counters["functions"] = c.functions;
  mem_release(d);
}
BENCHMARK(BM_QmModel0EnergyGradient)
    ->Args({50, 0})->Args({100, 0})->Args({200, 0})->Args({50, 1})
    ->Unit(benchmark::kMillisecond);

// Arguments: units, part (0 reference energy and gradient with the
// three-centre term, 1 H, 2 diagonalisation, 3 gradient of D.H).
void BM_QmModel0Parts(benchmark::State& state) {
  QmData* d = parameters(false);
  const Chain c = chain(d, static_cast<int>(state.range(0)));
  const int part = static_cast<int>(state.range(1));
  const int64_t m = c.functions, packed = m * (m + 1) / 2;
  std::vector<double> H(packed), A(part == 2 ? packed : 0), V(part == 2 ? m * m : 0), e(m), g(3 * c.n);
  std::vector<double> D(packed, 0.01);
  qm_build_h(H.data(), c.x.data(), c.z.data(), d, c.n, 0);
  for (auto _ : state) {
    if (part == 0) {
      double energy = 0.0;
      qm_eval_reference_energy(&energy, c.x.data(), c.z.data(), d, c.n, 0);
      qm_eval_reference_gradient(g.data(), c.x.data(), c.z.data(), d, c.n);
      benchmark::DoNotOptimize(energy);
    } else if (part == 1) {
      qm_build_h(H.data(), c.x.data(), c.z.data(), d, c.n, 0);
    } else if (part == 2) {
      A = H;
      if (m > 300)
        la_eigen_symmetric(A.data(), V.data(), e.data(), static_cast<int32_t>(m));
      else
        la_jacobi_eigen(A.data(), V.data(), e.data(), static_cast<int32_t>(m), 0);
    } else {
      qm_add_h_gradient(g.data(), D.data(), c.x.data(), c.z.data(), d, c.n);
    }
    benchmark::ClobberMemory();
  }
  state.counters["functions"] = static_cast<double>(m);
  mem_release(d);
}
BENCHMARK(BM_QmModel0Parts)
    ->ArgsProduct({{50, 100, 200}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// Analytic Hessian (with the orbital relaxation) of short chains.
void BM_QmModel0Hessian(benchmark::State& state) {
  QmData* d = parameters(false);
  const Chain c = chain(d, static_cast<int>(state.range(0)));
  const int64_t n3 = 3 * c.n;
  std::vector<double> g(n3), hessian(n3 * (n3 + 1) / 2);
  QmEvalOutputs out;
  out.gradient = g.data();
  out.hessian = hessian.data();
  QmEvalRequest in;
  in.xyz = c.x.data();
  in.z = c.z.data();
  in.n = c.n;
  for (auto _ : state) benchmark::DoNotOptimize(qm_evaluate_dense(out, in, d));
  state.counters["functions"] = c.functions;
  mem_release(d);
}
BENCHMARK(BM_QmModel0Hessian)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
