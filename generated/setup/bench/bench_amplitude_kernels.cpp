// The amplitude kernels at water cc-pVTZ sizes (closed shell No = 4,
// Nv = 53; spin orbitals twice that): the doubles Jacobi steps and the
// closed-shell energy form in elements per second, the triples and
// quadruples steps of the spin-orbital flavour on small spaces, and the
// two closed-shell solvers on rotated Fock blocks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "generated/setup/amplitude_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_solvers.h"
#include "generated/setup/amplitude_triples.h"
#include "generated/setup/bench/bench_pool.h"
#include "generated/term_kernels/gathered_product.h"
#include "linalg/vector.h"

namespace {

using namespace kelvane;

std::vector<double> filled(int64_t n, double scale) {
  std::vector<double> v(n);
  for (int64_t k = 0; k < n; ++k) v[k] = scale * std::sin(0.37 * static_cast<double>(k) + 0.1);
  return v;
}

// A Fock block with diagonal first + step k and small couplings.
std::vector<double> fock(int n, double first, double step, double coupling) {
  std::vector<double> F(int64_t{n} * n);
  for (int b = 0; b < n; ++b)
    for (int a = 0; a < n; ++a)
      F[a + int64_t{n} * b] = a == b ? first + step * a : coupling / (1.0 + std::abs(a - b));
  return F;
}

void elements(benchmark::State& state, int64_t n) {
  state.counters["elements/s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DoublesUpdate(benchmark::State& state) {
  const int flavour = static_cast<int>(state.range(0));  // 0 closed shell, 1 spin orbitals
  const int no = flavour == 0 ? 4 : 8, nv = flavour == 0 ? 53 : 106;
  const int64_t n = int64_t{nv} * nv * no * no;
  const std::vector<double> Foo = fock(no, -1.0, 0.1, 0.0), Fvv = fock(nv, 0.3, 0.05, 0.0), R = filled(n, 1e-2);
  std::vector<double> T(n, 0.0);
  for (auto _ : state) {
    if (flavour == 0)
      gk_r_amp_t2_update(T.data(), R.data(), Foo.data(), Fvv.data(), 0.0, no, nv);
    else
      gk_s_amp_t2_update(T.data(), R.data(), Foo.data(), Fvv.data(), 0.0, no, nv);
    benchmark::DoNotOptimize(T.data());
  }
  elements(state, n);
}

void BM_ClosedShellEnergy(benchmark::State& state) {
  const int no = 4, nv = 53;
  const int64_t n = int64_t{nv} * nv * no * no;
  const std::vector<double> X = filled(n, 1.0), Y = filled(n, 0.5);
  double e = 0;
  for (auto _ : state) {
    gk_r_amp_t2_energy(X.data(), Y.data(), &e, no, nv);
    benchmark::DoNotOptimize(e);
  }
  elements(state, n);
}

void BM_SpinOrbitalHigherUpdate(benchmark::State& state) {
  const int rank = static_cast<int>(state.range(0)), no = static_cast<int>(state.range(1)),
            nv = static_cast<int>(state.range(2));
  int64_t n = 1;
  for (int k = 0; k < rank; ++k) n *= int64_t{no} * nv;
  const std::vector<double> Foo = fock(no, -1.0, 0.1, 0.0), Fvv = fock(nv, 0.3, 0.05, 0.0), R = filled(n, 1e-3);
  std::vector<double> T(n, 0.0);
  for (auto _ : state) {
    if (rank == 3)
      gk_s_amp_t3_update(T.data(), R.data(), Foo.data(), Fvv.data(), 0.0, no, nv);
    else
      gk_s_amp_t4_update(T.data(), R.data(), Foo.data(), Fvv.data(), 0.0, no, nv);
    benchmark::DoNotOptimize(T.data());
  }
  elements(state, n);
}

// The triples Jacobi step of a DIIS iteration at the spin-orbital water
// 6-31G size (No = 10, Nv = 16) in its two forms, each ending with the full
// array written: 0, the step on the full array, then its distinct elements
// gathered for the history and scattered back by the extrapolation; 1, the
// step on the distinct elements, then the scatter alone. And 2, 3: the
// weighted norm of a triples array over the full array and over its
// distinct elements. 4, 5: forms 1 and 3 under the closed-shell spin split
// (5 alpha occupied, 8 alpha virtual), on the distinct elements that
// conserve Ms alone. 6: the scatter alone under the split (CCSDT's spread of
// its packed amplitudes at each residual); 7: the same as CCSDT now spreads
// them, the canonical elements placed and then filled part by part.
void BM_SpinOrbitalTriplesStep(benchmark::State& state) {
  const int form = static_cast<int>(state.range(0)), no = 10, nv = 16;
  const int32_t noa = form >= 4 ? no / 2 : -1, nva = form >= 4 ? nv / 2 : -1;
  const bool scatter_only = form == 6, placed = form == 7;
  const int64_t n = int64_t{no} * nv * no * nv * no * nv, m = gen_s_distinct_count(3, no, nv, noa, nva);
  const std::vector<double> Foo = fock(no, -1.0, 0.1, 0.0), Fvv = fock(nv, 0.3, 0.05, 0.0), R = filled(n, 1e-3);
  std::vector<double> T(n, 0.0), packed(m, 0.0);
  double norm = 0.0;
  for (auto _ : state) {
    if (form == 0) {
      gk_s_amp_t3_update(T.data(), R.data(), Foo.data(), Fvv.data(), 0.0, no, nv);
      gen_s_gather_distinct(3, T.data(), packed.data(), no, nv);
      gen_s_scatter_distinct(3, packed.data(), T.data(), no, nv);
    } else if (form == 1 || form == 4 || scatter_only) {
      if (!scatter_only)
        gen_s_jacobi_distinct(3, packed.data(), R.data(), Foo.data(), Fvv.data(), 0.0, no, nv, noa, nva);
      gen_s_scatter_distinct(3, packed.data(), T.data(), no, nv, noa, nva);
    } else if (placed) {
      gk_declare_spin_split(noa, nva);
      gen_s_place_distinct(3, packed.data(), 1.0, T.data(), no, nv, noa, nva);
      gk_fill_triples_canonical(T.data(), no, nv);
      gk_clear_spin_split();
    } else if (form == 2) {
      norm = vec_dot(R.data(), R.data(), n) / 36;
    } else {
      norm = gen_s_distinct_dot(3, R.data(), R.data(), no, nv, noa, nva);
    }
    benchmark::DoNotOptimize(T.data());
    benchmark::DoNotOptimize(norm);
  }
  elements(state, form < 2 || form == 4 || scatter_only || placed ? m : n);
}

void BM_ClosedShellSolvers(benchmark::State& state) {
  bench_pool();
  const int direct = static_cast<int>(state.range(0));
  const int no = 4, nv = 53;
  const int64_t n = int64_t{nv} * nv * no * no;
  const std::vector<double> Foo = fock(no, -1.0, 0.1, 0.05), Fvv = fock(nv, 0.3, 0.05, 0.05);
  std::vector<double> B = filled(n, 1e-2);
  gk_r_amp_t2_symmetrize(B.data(), no, nv);
  std::vector<double> T(n);
  for (auto _ : state) {
    if (direct)
      gk_r_amp_t2_divide_fock(T.data(), B.data(), Foo.data(), Fvv.data(), no, nv);
    else
      gk_r_amp_t2_solve(T.data(), B.data(), Foo.data(), Fvv.data(), no, nv);
    benchmark::DoNotOptimize(T.data());
  }
  elements(state, n);
}

BENCHMARK(BM_DoublesUpdate)->Arg(0)->Arg(1);
BENCHMARK(BM_ClosedShellEnergy);
BENCHMARK(BM_SpinOrbitalHigherUpdate)->Args({3, 8, 20})->Args({4, 6, 8});
BENCHMARK(BM_SpinOrbitalTriplesStep)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosedShellSolvers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
