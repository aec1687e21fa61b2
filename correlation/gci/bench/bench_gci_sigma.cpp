// Speed of one direct sigma vector of the general CI on random integrals of
// molecular shape: 3 inactive, 4 active (2 + 2 electrons) and 15 or 24
// virtual orbitals, excitation level 2 (the "GCI2" classes).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/gci_sigma.h"
#include "correlation/gci/gci_space.h"
#include "correlation/gci/bench/gci_bench_support.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

using gci_bench::ensure_runtime;
using gci_bench::put;

void sigma(benchmark::State& state) {
  ensure_runtime();
  // The internal orbitals number c = 7, so the two registered sizes give n = 22 and n = 31.
  const int no = 3, nf = 4, nv = static_cast<int>(state.range(0)), c = no + nf, n = c + nv;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 9);
  const GciSpace s = gci_make_space(no, nf, 2, 2, nv, 2);
  const int w = s.wa() + s.wb();
  std::vector<int32_t> ko(s.nto() * w);
  GciSpace t;
  // The first table is passed as null because the sigma build reads only ko. Sizes and offsets
  // come from s, so t is a throwaway receiver for the remaining outputs.
  gci_setup_space(nullptr, ko.data(), t.nt_offset, t.nto_offset, t.ntf_offset, t.classes, &t.nclass, no, nf, 2, 2,
                  nv, 2);
  std::vector<double> v(s.nt(), 0.01);
  put("b.h", x.h);
  put("b.r", x.v);
  put("b.k", ko);
  put("b.x", v);
  put("b.y", v);
  std::FILE* saved = stdout;
  // Opened and closed outside the loop, so only the sigma calls are timed, with their printing
  // discarded.
  stdout = std::fopen("/dev/null", "w");
  for (auto _ : state)
    gci_sigma_class_pairs("b.y", "b.x", "b.h", "b.r", "b.k", s.nto_offset, s.classes, n, s.wa(), s.wb(), c,
                          s.nclass, 0, 0);
  std::fclose(stdout);
  stdout = saved;
  state.counters["NT"] = static_cast<double>(s.nt());
  // The record names are fixed, so they are released here before the next size writes its own data
  // under them.
  for (const char* name : {"b.y", "b.x", "b.k", "b.r", "b.h"}) rec_free(name);
}

BENCHMARK(sigma)->Arg(15)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace
