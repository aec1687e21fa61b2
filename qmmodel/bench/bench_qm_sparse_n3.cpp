// Speed of the sparse QM theories on chains of CH2 units (shared-term model-3
// set): one QM_N3 evaluation (10 orbital iterations, energy and gradient),
// the QM_N2 set-up (partition, pair lists, owners, selections, sizes) and one
// QM_N2 evaluation (energy and gradient, six outer iterations, on the set
// with the one-centre levels raised by 0.5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "qmmodel/basis_layout.h"
#include "qmmodel/bench/bench_support.h"
#include "qmmodel/sparse_energy_layout.h"
#include "qmmodel/sparse_n2_engine.h"
#include "qmmodel/sparse_scf_n3.h"

namespace {

using namespace kelvane;

// Times three calls of the sparse QM code on CH2 chains: a full N3 evaluation, the N2 layout alone
// and a full N2 evaluation. Each benchmark builds its parameters, chain and controls before the
// loop, so only the call itself is timed. The request and output structs carry addresses of local
// variables, which therefore have to live until the loop ends. Standard output is silenced from
// just before the loop until the function returns, so the benchmark report still appears.
void BM_QmN3EnergyGradient(benchmark::State& state) {
  QmData* d = qm_bench_parameters("model3_shared.qmdata");
  std::vector<int32_t> z;
  std::vector<double> x;
  qm_bench_chain(static_cast<int>(state.range(0)), z, x);
  const int32_t n = static_cast<int32_t>(z.size());
  const int32_t nbf = qm_count_orbital_functions(z.data(), d, n);
  QmCtrl c;
  qm_default_controls(&c);
  c.iterations[0] = 10;
  c.convergence[0] = 1e-12;
  // The product is formed in 64 bits; in 32 bits it would overflow from nbf = 46341.
  std::vector<double> orbitals(int64_t{nbf} * nbf + nbf), gradient(3 * n);
  const double field[3] = {0.0, 0.0, 0.0};
  double energy = 0.0, dipole[3];
  QmN3Outputs out;
  out.energy = &energy;
  out.gradient = gradient.data();
  out.dipole = dipole;
  out.orbitals = orbitals.data();
  QmN3Request in;
  in.xyz = x.data();
  in.field = field;
  in.z = z.data();
  in.controls = &c;
  in.n = n;
  QmQuietOutput quiet;
  for (auto _ : state) {
    qm_scf_sparse_n3(out, in, d);
    benchmark::DoNotOptimize(energy);
  }
  state.counters["functions"] = nbf;
}
// Three atoms per unit make these chains of 24 and 48 atoms.
BENCHMARK(BM_QmN3EnergyGradient)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_QmN2LayOut(benchmark::State& state) {
  QmData* d = qm_bench_parameters("model3_shared.qmdata");
  std::vector<int32_t> z;
  std::vector<double> x;
  qm_bench_chain(static_cast<int>(state.range(0)), z, x);
  QmCtrl c;
  qm_default_controls(&c);
  c.distance[0] = 12.0;
  c.distance[1] = 2.0;
  c.direct = 1;
  // Declared outside the loop, so each pass after the first is handed the layout that the previous
  // pass filled.
  QmN2Layout l;
  QmQuietOutput quiet;
  for (auto _ : state) {
    qm_n2_lay_out(&l, x.data(), z.data(), d, static_cast<int32_t>(z.size()), c);
    benchmark::DoNotOptimize(l.doubles);
  }
  state.counters["atoms"] = static_cast<double>(z.size());
}
BENCHMARK(BM_QmN2LayOut)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_QmN2EnergyGradient(benchmark::State& state) {
  // The shift rewrites the fa and f2a lines of the parameter text before parsing: a level of -0.25
  // is read as 0.25.
  QmData* d = qm_bench_parameters("model3_shared.qmdata", 0.5);
  std::vector<int32_t> z;
  std::vector<double> x;
  qm_bench_chain(static_cast<int>(state.range(0)), z, x);
  const int32_t n = static_cast<int32_t>(z.size());
  QmCtrl c;
  qm_default_controls(&c);
  c.distance[0] = 8.0;
  c.distance[1] = 2.0;
  c.iterations[0] = 6;
  c.convergence[0] = 1e-7;
  // The cast widens n before the multiplication, so the size is not computed in 32 bits.
  std::vector<double> gradient(3 * static_cast<size_t>(n));
  double energy = 0.0, dipole[3];
  QmN2Outputs out;
  out.energy = &energy;
  out.gradient = gradient.data();
  out.dipole = dipole;
  QmN2Request in;
  in.xyz = x.data();
  in.z = z.data();
  in.controls = &c;
  in.n = n;
  QmQuietOutput quiet;
  for (auto _ : state) {
    qm_evaluate_sparse_n2(out, in, d);
    benchmark::DoNotOptimize(energy);
  }
  state.counters["atoms"] = n;
}
// These are 201 and 402 atoms.
BENCHMARK(BM_QmN2EnergyGradient)->Arg(67)->Arg(134)->Unit(benchmark::kMillisecond);

}  // namespace
