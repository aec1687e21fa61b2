// Speed of the listed Hamiltonian of "GCI_DISK" on random integrals of the
// shape of water in 6-31G with the O 1s orbital frozen and a CAS(4,4): 2
// inactive, 4 active (2 + 2 electrons) and 6 virtual orbitals, all 36
// classes. The listing reports elements listed per second and its size; the
// sigma reports listed elements applied per second to one vector.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/gci_ci_matrix.h"
#include "correlation/gci/gci_davidson.h"
#include "correlation/gci/gci_space.h"
#include "correlation/gci/bench/gci_bench_support.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

constexpr int kNo = 2, kNf = 4, kNv = 6, kN = kNo + kNf + kNv;

using gci_bench::ensure_runtime;
using gci_bench::put;

// Writes the four input records that build_listing names. The returned s supplies sizes, offsets
// and classes, while t only receives the same kind of output from the setup call that fills kn and
// ko, and is then dropped.
GciSpace lists() {
  const ci_oracle::Integrals x = ci_oracle::random_integrals(kN, 9);
  const GciSpace s = gci_make_space(kNo, kNf, 2, 2, kNv, 4);
  const int w = s.wa() + s.wb();
  std::vector<int32_t> kn(s.nt() * w), ko(s.nto() * w);
  GciSpace t;
  gci_setup_space(kn.data(), ko.data(), t.nt_offset, t.nto_offset, t.ntf_offset, t.classes, &t.nclass, kNo, kNf, 2,
                  2, kNv, 4);
  put("b.h", x.h);
  put("b.r", x.v);
  put("b.kn", kn);
  put("b.ko", ko);
  return s;
}

// Creates the record b.hi, which the caller has to free.
void build_listing(const GciSpace& s) {
  gci_build_ci_matrix("b.hi", "b.h", "b.r", "b.kn", "b.ko", s.nt_offset, s.nto_offset, s.classes, kN, s.wa(), s.wb(),
                      s.nv, s.nclass);
}

// Takes the element count from the start of the listing record, where it is held as a 64-bit
// integer.
int64_t listed(const char* name) {
  int64_t count = 0;
  rec_read(name, 0, &count, 8);
  return count;
}

void listing(benchmark::State& state) {
  ensure_runtime();
  const GciSpace s = lists();
  // The library's printing is diverted by swapping the stdout pointer, either to the file named in
  // the environment or to nowhere. The pointer is restored before the function returns so that the
  // benchmark report still reaches the console.
  std::FILE* saved = stdout;
  stdout = std::fopen(std::getenv("KELVANE_BENCH_LOG") ? std::getenv("KELVANE_BENCH_LOG") : "/dev/null", "w");
  int64_t count = 0;
  for (auto _ : state) {
    build_listing(s);
    count = listed("b.hi");
    // Freed inside the loop so that every iteration builds the listing anew under the same name.
    // The count has to be read before this, and the release is part of the measured time.
    rec_free("b.hi");
  }
  std::fclose(stdout);
  stdout = saved;
  state.counters["NT"] = static_cast<double>(s.nt());
  state.counters["NH"] = static_cast<double>(count);
  // This counter flag multiplies the value by the iteration count and divides by the time, so
  // count stays the figure for one build: 1000 elements, 50 iterations and 2 s would give 25000
  // per second.
  state.counters["elements/s"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
  for (const char* name : {"b.ko", "b.kn", "b.r", "b.h"}) rec_free(name);
}

void stored_sigma(benchmark::State& state) {
  ensure_runtime();
  const GciSpace s = lists();
  std::FILE* saved = stdout;
  stdout = std::fopen(std::getenv("KELVANE_BENCH_LOG") ? std::getenv("KELVANE_BENCH_LOG") : "/dev/null", "w");
  // Built once ahead of the timed loop, so the rate below covers only the application of the
  // listing.
  build_listing(s);
  std::fclose(stdout);
  stdout = saved;
  const int64_t count = listed("b.hi");
  std::vector<double> v(s.nt(), 0.01);
  put("b.x", v);
  put("b.y", v);
  for (auto _ : state) gci_stored_sigma("b.hi", "b.x", "b.y", 0, 1, s.nt());
  state.counters["NH"] = static_cast<double>(count);
  state.counters["elements/s"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
  for (const char* name : {"b.y", "b.x", "b.hi", "b.ko", "b.kn", "b.r", "b.h"}) rec_free(name);
}

BENCHMARK(listing)->Unit(benchmark::kMillisecond);
BENCHMARK(stored_sigma)->Unit(benchmark::kMillisecond);

}  // namespace
