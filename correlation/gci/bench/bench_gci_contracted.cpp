// Speed of one iteration's maps of "CCI2" against its sigma build, on
// random integrals of the shape of water in 6-31G with the O 1s orbital
// frozen and a CAS(4,4): 2 inactive, 4 active (2 + 2 electrons) and 6
// virtual orbitals, the 26 classes of excitation level 2. One iteration
// takes one forward map and two backward maps; together they should cost
// less than the sigma build.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/bench/gci_bench_support.h"
#include "correlation/gci/gci_contracted.h"
#include "correlation/gci/gci_sigma.h"
#include "correlation/gci/gci_space.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;
using gci_bench::ensure_runtime;
using gci_bench::put;

constexpr int kNo = 2, kNf = 4, kNv = 6, kN = kNo + kNf + kNv;

struct Space {
  GciSpace s;
  int64_t L = 0;
};

Space prepare() {
  Space sp;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(kN, 9);
  sp.s = gci_make_space(kNo, kNf, 2, 2, kNv, 2);
  const GciSpace& s = sp.s;
  std::vector<int32_t> ko(s.nto() * (s.wa() + s.wb()));
  GciSpace t;
  gci_setup_space(nullptr, ko.data(), t.nt_offset, t.nto_offset, t.ntf_offset, t.classes, &t.nclass, kNo, kNf, 2, 2,
                  kNv, 2);
  for (int i = 0; i < s.nclass; ++i) sp.L += gci_contracted_class_length(s.classes[i], kNo, kNf, kNv);
  ci_oracle::Random g(4);
  std::vector<double> c0(s.nt_offset[1]), y(sp.L), v(s.nt());
  for (double& e : c0) e = g.next();
  for (double& e : y) e = g.next();
  for (double& e : v) e = g.next();
  put("b.h", x.h);
  put("b.r", x.v);
  put("b.ko", ko);
  put("b.c0", c0);
  put("b.y", y);
  put("b.x", v);
  put("b.g", v);
  return sp;
}

void release() {
  for (const char* name : {"b.g", "b.x", "b.y", "b.c0", "b.ko", "b.r", "b.h"}) rec_free(name);
}

void three_maps(benchmark::State& state) {
  ensure_runtime();
  const Space sp = prepare();
  const GciSpace& s = sp.s;
  for (auto _ : state)
    for (int direction : {1, -1, -1})
      gci_transform_contracted("b.x", "b.y", "b.c0", "b.ko", s.nto_offset, s.classes, kN, kNo, kNf, s.wa(), s.wb(),
                               s.nclass, 0, 0, 0, direction);
  state.counters["L"] = static_cast<double>(sp.L);
  state.counters["NT"] = static_cast<double>(s.nt());
  release();
}

void sigma(benchmark::State& state) {
  ensure_runtime();
  const Space sp = prepare();
  const GciSpace& s = sp.s;
  std::FILE* saved = stdout;
  stdout = std::fopen("/dev/null", "w");
  for (auto _ : state)
    gci_sigma_class_pairs("b.g", "b.x", "b.h", "b.r", "b.ko", s.nto_offset, s.classes, kN, s.wa(), s.wb(), kNo + kNf,
                          s.nclass, 0, 0);
  std::fclose(stdout);
  stdout = saved;
  state.counters["NT"] = static_cast<double>(s.nt());
  release();
}

BENCHMARK(three_maps)->Unit(benchmark::kMillisecond);
BENCHMARK(sigma)->Unit(benchmark::kMillisecond);

}  // namespace
