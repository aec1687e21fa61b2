// Speed of the spin-orbital general CI pieces on random integrals of
// molecular shape: one sigma vector (3 inactive, 3 active orbitals with 2
// electrons, 6 or 10 virtual orbitals: 6, 6 and 12 or 20 spin orbitals) and
// one expansion and one projection of the excitation-operator fit on the
// same space.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/bench/gci_bench_support.h"
#include "correlation/gci/gci_excitation_fit.h"
#include "correlation/gci/gci_sigma.h"
#include "correlation/gci/gci_space.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

using gci_bench::ensure_runtime;
using gci_bench::put;

// Spin-orbital space for nv virtual spatial orbitals, which become sv = 2 nv spin orbitals. The
// tables have ten entries for up to nine classes, and entry 9 is read as the total.
struct Space {
  int so = 6, sf = 6, ne = 2, sv = 0, w = 8;
  int64_t nt[10], nto[10], ntf[10];
  GciSpinClass classes[9];
  int32_t nclass = 0;
  std::vector<int32_t> ko;
  explicit Space(int nv) : sv(2 * nv) {
    // With a null table this call only fills the offsets and classes. Its nto[9] is needed to size
    // ko before the second call writes the strings.
    gci_setup_spin_orbital_space(nullptr, nt, nto, ntf, classes, &nclass, so, sf, ne, sv);
    ko.resize(nto[9] * w);
    gci_setup_spin_orbital_space(ko.data(), nt, nto, ntf, classes, &nclass, so, sf, ne, sv);
  }
};

void gsci_sigma(benchmark::State& state) {
  ensure_runtime();
  const Space s(static_cast<int>(state.range(0)));
  // c = 12 here, so 12 or 20 virtual spin orbitals give n = 24 or 32, and the random integrals run
  // over spin orbitals.
  const int c = s.so + s.sf, n = c + s.sv;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 9);
  std::vector<double> v(s.nt[9], 0.01);
  put("b.h", x.h);
  put("b.r", x.v);
  put("b.k", s.ko);
  put("b.x", v);
  put("b.y", v);
  std::FILE* saved = stdout;
  stdout = std::fopen("/dev/null", "w");
  for (auto _ : state)
    gci_gsci_sigma_class_pairs("b.y", "b.x", "b.h", "b.r", "b.k", s.nto, s.classes, s.nclass, n, c, s.w, 0, 0);
  std::fclose(stdout);
  stdout = saved;
  state.counters["NT"] = static_cast<double>(s.nt[9]);
  for (const char* name : {"b.y", "b.x", "b.k", "b.r", "b.h"}) rec_free(name);
}

void gsci_fit_maps(benchmark::State& state) {
  ensure_runtime();
  const Space s(static_cast<int>(state.range(0)));
  const int a = s.so + s.sf;
  // N spans the whole space and NT0 only the first class, so the reference vector c0 is much
  // shorter than C. A has one value per excitation amplitude.
  const int64_t N = s.nt[9], M = gci_excitation_amplitude_count(a, s.sv), NT0 = s.nt[1];
  ci_oracle::Random rnd(3);
  std::vector<double> c0(NT0), C(N), A(M);
  for (double& e : c0) e = rnd.next();
  for (double& e : C) e = rnd.next();
  for (double& e : A) e = rnd.next();
  put("b.k", s.ko);
  put("b.r0", c0);
  put("b.c", C);
  put("b.a", A);
  for (auto _ : state) {
    // The two calls differ only in the last argument, the direction: +1 expands the amplitudes
    // into b.c and -1 projects back onto b.a.
    gci_apply_excitations("b.c", "b.a", "b.r0", "b.k", s.nto, s.classes, s.nclass, a, s.sv, s.w, 0, 0, 0, +1);
    gci_apply_excitations("b.c", "b.a", "b.r0", "b.k", s.nto, s.classes, s.nclass, a, s.sv, s.w, 0, 0, 0, -1);
  }
  state.counters["NT"] = static_cast<double>(N);
  // kIsRate divides by time alone, so the iteration count is multiplied in by hand. The factor 2
  // stands for the two maps, each counted as nto[9] * NT0 pairs.
  state.counters["pairs/s"] =
      benchmark::Counter(2.0 * static_cast<double>(s.nto[9]) * NT0 * state.iterations(), benchmark::Counter::kIsRate);
  for (const char* name : {"b.a", "b.c", "b.r0", "b.k"}) rec_free(name);
}

BENCHMARK(gsci_sigma)->Arg(6)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(gsci_fit_maps)->Arg(6)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
