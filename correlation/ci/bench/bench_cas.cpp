// Speed of the full-CAS CI: one sigma vector of water in 6-31G with all 13
// orbitals active (10 electrons, 1,656,369 determinants) on random integrals
// of molecular shape, the same for CAS(8,8) (arg 0 the kernel of the
// default arithmetic, the string-replacement scheme; arg 1 the reference
// form by target rows; arg 2 the default kernel on a vector symmetric under
// the exchange of the spins, as the iterative CI of singlets takes it), and the explicit CAS(8,8)
// (4900 determinants: Hamiltonian, all eigenpairs, spin ordering and the
// densities; the full diagonalisation takes nearly all of its time) and
// the explicit CAS(6,6); the water shape within one irrep of C2v; S^2 on
// one vector of the water space.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "correlation/ci/cas_kernels.h"
#include "correlation/ci/cas_solvers.h"
#include "correlation/ci/tests/determinant_oracle.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

void ensure_runtime() {
  static bool ready = false;
  if (ready) return;
  mem_hook(nullptr, int64_t{3} << 30, 0);
  rec_open_store("", -1024);
  ready = true;
}

void sigma(benchmark::State& state, int32_t na, int32_t nb, int32_t no) {
  ensure_runtime();
  const ci_oracle::Integrals x = ci_oracle::random_integrals(no, 17);
  const int64_t g = dci_cas_size(na, nb, no);
  std::vector<double> c(g), y(g);
  ci_oracle::Random r(5);
  for (double& z : c) z = r.next();
  // A vector symmetric under the exchange of the spins for arg 2.
  const int64_t ca = dci_cas_size(na, 0, no);
  if (state.range(0) == 2)
    for (int64_t i = 0; i < g; ++i) c[i] = c[(i % ca) * ca + i / ca] = c[i];
  for (auto _ : state) {
    std::fill(y.begin(), y.end(), 0.0);
    if (state.range(0) == 2)
      dci_cas_sigma_exchange_symmetric(y.data(), c.data(), x.h.data(), x.v.data(), na, no);
    else if (state.range(0))
      dci_cas_sigma_gathered_reference(y.data(), c.data(), x.h.data(), x.v.data(), na, nb, no);
    else
      dci_cas_sigma(y.data(), c.data(), x.h.data(), x.v.data(), na, nb, no);
    benchmark::DoNotOptimize(y.data());
  }
  state.counters["sigma/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["determinants"] = static_cast<double>(g);
}

void BM_CasSigmaWater631G(benchmark::State& state) { sigma(state, 5, 5, 13); }
void BM_CasSigmaCas88(benchmark::State& state) { sigma(state, 4, 4, 8); }

void explicit_ci(benchmark::State& state, int32_t n) {
  ensure_runtime();
  const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 23);
  const int32_t na = n / 2;
  const int64_t N = dci_cas_size(na, na, n), l = n * (n + 1) / 2;
  rec_write("b.h", 0, x.h.data(), 8 * l);
  rec_write("b.v", 0, x.v.data(), 8 * static_cast<int64_t>(x.v.size()));
  rec_allocate("b.E", 8 * N);
  rec_allocate("b.C", 8 * N * N);
  rec_allocate("b.D1", 8 * l);
  rec_allocate("b.D2", 8 * l * (l + 1) / 2);
  const double e0 = 0.0, w = 1.0;
  for (auto _ : state)
    dci_solve_explicit("b.h", "b.v", "b.D1", "b.D2", "b.E", "b.C", &e0, &w, na, na, n, -1, 1, -1, -1, 0);
  for (const char* name : {"b.D2", "b.D1", "b.C", "b.E", "b.v", "b.h"}) rec_free(name);
  state.counters["determinants"] = static_cast<double>(N);
}

void BM_CasExplicitCas66(benchmark::State& state) { explicit_ci(state, 6); }
void BM_CasExplicitCas88(benchmark::State& state) { explicit_ci(state, 8); }

// The Hamiltonian and the densities of a CI-space matrix on the CAS(6,6)
// walk (400 determinants), tabled (arg 0) or recomputed (arg 1).
void BM_CasWalkHamiltonian66(benchmark::State& state) {
  ensure_runtime();
  const ci_oracle::Integrals x = ci_oracle::random_integrals(6, 29);
  const int64_t N = dci_cas_size(3, 3, 6);
  std::vector<double> H(N * (N + 1) / 2);
  for (auto _ : state) {
    if (state.range(0))
      dci_cas_hamiltonian_reference(H.data(), x.h.data(), x.v.data(), 3, 3, 6);
    else
      dci_cas_hamiltonian(H.data(), x.h.data(), x.v.data(), 3, 3, 6);
    benchmark::DoNotOptimize(H.data());
  }
}
void BM_CasWalkDensityFromMatrix66(benchmark::State& state) {
  ensure_runtime();
  const int64_t N = dci_cas_size(3, 3, 6), l = 21;
  std::vector<double> A(N * (N + 1) / 2), d1(l), d2(l * (l + 1) / 2);
  ci_oracle::Random r(7);
  for (double& z : A) z = r.next();
  for (auto _ : state) {
    if (state.range(0))
      dci_cas_density_from_matrix_reference(A.data(), d1.data(), d2.data(), 3, 3, 6);
    else
      dci_cas_density_from_matrix(A.data(), d1.data(), d2.data(), 3, 3, 6);
    benchmark::DoNotOptimize(d2.data());
  }
}

// One sigma vector and one transition density of N2's CAS(10,8) shape
// (3,136 determinants, random integrals): by target rows and on the kept
// visit groups (arg 0) or the source-by-source walk (arg 1); the sigma
// vector also by target rows with each own row scattered source by source
// (arg 2).
void BM_CasSigmaRows108(benchmark::State& state) {
  ensure_runtime();
  const ci_oracle::Integrals x = ci_oracle::random_integrals(8, 17);
  const int64_t g = dci_cas_size(5, 5, 8);
  std::vector<double> c(g), y(g);
  ci_oracle::Random r(5);
  for (double& z : c) z = r.next();
  for (auto _ : state) {
    std::fill(y.begin(), y.end(), 0.0);
    if (state.range(0) == 2)
      dci_cas_sigma_rows_reference(y.data(), c.data(), x.h.data(), x.v.data(), 5, 5, 8);
    else if (state.range(0))
      dci_cas_sigma_reference(y.data(), c.data(), x.h.data(), x.v.data(), 5, 5, 8);
    else
      dci_cas_sigma(y.data(), c.data(), x.h.data(), x.v.data(), 5, 5, 8);
    benchmark::DoNotOptimize(y.data());
  }
}
void BM_CasTransitionDensity108(benchmark::State& state) {
  ensure_runtime();
  const int64_t g = dci_cas_size(5, 5, 8), l = 36;
  std::vector<double> c1(g), c2(g), d1(l), d2(l * (l + 1) / 2);
  ci_oracle::Random r(9);
  for (double& z : c1) z = r.next();
  for (double& z : c2) z = r.next();
  for (auto _ : state) {
    if (state.range(0))
      dci_cas_density_reference(c1.data(), c2.data(), d1.data(), d2.data(), 5, 5, 8);
    else
      dci_cas_density(c1.data(), c2.data(), d1.data(), d2.data(), 5, 5, 8);
    benchmark::DoNotOptimize(d2.data());
  }
}

// The density of one vector of the water full-CI shape (1,656,369
// determinants), as the iterative CI forms it once per solve: arg 0 the
// string scheme of the default arithmetic, arg 1 the reference walk's
// grouped visits, arg 2 the string scheme on a vector symmetric under the
// exchange of the spins (the singlets' form).
void BM_CasDensityWater631G(benchmark::State& state) {
  ensure_runtime();
  const int32_t na = 5, no = 13;
  const int64_t g = dci_cas_size(na, na, no), ca = dci_cas_size(na, 0, no), l = int64_t{no} * (no + 1) / 2;
  std::vector<double> c(g), d1(l), d2(l * (l + 1) / 2);
  ci_oracle::Random r(9);
  for (double& z : c) z = r.next();
  if (state.range(0) == 2)
    for (int64_t i = 0; i < g; ++i) c[i] = c[(i % ca) * ca + i / ca] = c[i];
  for (auto _ : state) {
    if (state.range(0) == 2)
      dci_cas_density_exchange_symmetric(c.data(), c.data(), d1.data(), d2.data(), na, no);
    else if (state.range(0))
      dci_cas_density_gathered_reference(c.data(), c.data(), d1.data(), d2.data(), na, na, no);
    else
      dci_cas_density(c.data(), c.data(), d1.data(), d2.data(), na, na, no);
    benchmark::DoNotOptimize(d2.data());
  }
}

// The water full-CI shape within the A1 determinants of C2v (the irreps of
// water's 6-31G orbitals, 414,441 determinants) on random integrals that
// vanish by that symmetry: arg 0 one sigma vector, arg 1 one density, arg 2
// one sigma vector of a vector symmetric under the exchange of the spins.
void BM_CasSymmetryWater631G(benchmark::State& state) {
  ensure_runtime();
  const int32_t na = 5, no = 13;
  const int32_t irreps[13] = {0, 0, 2, 0, 1, 0, 2, 2, 0, 1, 0, 2, 0};
  ci_oracle::Integrals x = ci_oracle::random_integrals(no, 17);
  for (int p = 0; p < no; ++p)
    for (int q = 0; q <= p; ++q) {
      if (irreps[p] != irreps[q]) x.h[ci_oracle::packed(p, q)] = 0.0;
      for (int r = 0; r < no; ++r)
        for (int t = 0; t <= r; ++t)
          if ((irreps[p] ^ irreps[q] ^ irreps[r] ^ irreps[t]) != 0)
            x.v[ci_oracle::packed(ci_oracle::packed(p, q), ci_oracle::packed(r, t))] = 0.0;
    }
  const CasSymmetrySpace s = dci_cas_symmetry_space(na, na, no, irreps, 0);
  const int64_t l = int64_t{no} * (no + 1) / 2;
  std::vector<double> c(s.size), y(s.size), d1(l), d2(l * (l + 1) / 2);
  ci_oracle::Random r(5);
  for (double& z : c) z = r.next();
  if (state.range(0) == 2) {
    // Symmetric under the exchange of the spins, as the singlets' vectors.
    const int64_t g = dci_cas_size(na, na, no), ca = dci_cas_size(na, 0, no);
    std::vector<double> full(g);
    dci_cas_symmetry_unpack(s, c.data(), full.data());
    for (int64_t i = 0; i < g; ++i) full[i] = full[(i % ca) * ca + i / ca] = full[i];
    dci_cas_symmetry_pack(s, full.data(), c.data());
  }
  for (auto _ : state) {
    if (state.range(0) == 1) {
      dci_cas_density_symmetry(s, c.data(), c.data(), d1.data(), d2.data());
      benchmark::DoNotOptimize(d2.data());
    } else {
      std::fill(y.begin(), y.end(), 0.0);
      dci_cas_sigma_symmetry(s, y.data(), c.data(), x.h.data(), x.v.data(), state.range(0) == 2);
      benchmark::DoNotOptimize(y.data());
    }
  }
  state.counters["determinants"] = static_cast<double>(s.size);
}

// S^2 on one vector of water 6-31G (all 13 orbitals active), as the
// iterative CI projects its vectors onto one total spin and checks its roots'
// spins.
void BM_CasSpinSquareWater631G(benchmark::State& state) {
  const int64_t g = dci_cas_size(5, 5, 13);
  std::vector<double> c(g), y(g);
  ci_oracle::Random r(7);
  for (double& z : c) z = r.next();
  for (auto _ : state) {
    dci_cas_apply_spin_square(y.data(), c.data(), 5, 5, 13);
    benchmark::DoNotOptimize(y.data());
  }
}

BENCHMARK(BM_CasSpinSquareWater631G)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CasSymmetryWater631G)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CasSigmaRows108)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CasTransitionDensity108)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CasWalkHamiltonian66)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CasWalkDensityFromMatrix66)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CasDensityWater631G)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CasSigmaWater631G)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CasSigmaCas88)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CasExplicitCas66)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CasExplicitCas88)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
