// Speed of one closed-shell CCSDI sigma call on random records at No = 5,
// Nv = 20 (water in a double-zeta basis with polarisation), one node.  The
// call forms the T1-dressed integrals over all orbitals and the doubles
// terms in memory, so it is sized for small molecules.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "correlation/residuals/residuals.h"
#include "correlation/tensor/records.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

constexpr int32_t kNo = 5, kNv = 20;

void fill(const char* name, int64_t n, int32_t seed, double scale) {
  std::vector<double> v(n);
  for (int64_t e = 0; e < n; ++e) v[e] = scale * (1.0 / static_cast<double>((e * 7 + seed) % 97 + 1) - 0.02);
  rec_write(name, 0, v.data(), 8 * n);
}

// A fresh store on every run (the other benchmarks of this program open
// stores of their own).
void setup() {
  mem_hook(nullptr, int64_t{64} << 20, 0);
  rec_open_store("", -64);
  const int64_t o = kNo, v = kNv;
  const struct {
    const char* name;
    int32_t a, b, c, d;
    double scale;
  } records[] = {{"ci.eo", kNo, 1, 0, 0, 0.0},         {"ci.ev", kNv, 1, 0, 0, 0.0},
                 {"ci.Fvo", kNv, kNo, 0, 0, 0.01},      {"ci.Tvo", kNv, kNo, 0, 0, 0.01},
                 {"ci.Xo", kNo, 1, 0, 0, 1.0},          {"ci.Go", kNo, 1, 0, 0, 0.0},
                 {"ci.Qo", kNo, 1, 0, 0, 0.0},          {"ci.Qv", kNv, 1, 0, 0, 0.0},
                 {"ci.Qoo", kNo, kNo, 0, 0, 0.0},       {"ci.Qvv", kNv, kNv, 0, 0, 0.0},
                 {"ci.Qvo", kNv, kNo, 0, 0, 0.0},       {"ci.Xvoo", kNv, kNo, 1, kNo, 1.0},
                 {"ci.Gvoo", kNv, kNo, 1, kNo, 0.0},    {"ci.Roooo", kNo, kNo, kNo, kNo, 0.1},
                 {"ci.Rvooo", kNv, kNo, kNo, kNo, 0.1}, {"ci.Rvvoo", kNv, kNv, kNo, kNo, 0.05},
                 {"ci.Rvovo", kNv, kNv, kNo, kNo, 0.05}, {"ci.Tvvoo", kNv, kNv, kNo, kNo, 0.01},
                 {"ci.Qvvoo", kNv, kNv, kNo, kNo, 0.0}, {"ci.Avvoo", kNv, kNv, kNo, kNo, 0.0},
                 {"ci.Rvvvo", kNv, kNv, kNv, kNo, 0.1}};
  int32_t seed = 1;
  for (const auto& r : records) {
    ten_size_record(r.name, r.a, r.b, r.c, r.d, 1);
    const int64_t n = int64_t{r.a} * r.b * (r.c > 0 ? r.c : 1) * (r.d > 0 ? r.d : 1);
    fill(r.name, n, seed++, r.scale);
  }
  std::vector<double> eo(o), ev(v);
  for (int32_t i = 0; i < kNo; ++i) eo[i] = -1.0 - 0.1 * i;
  for (int32_t a = 0; a < kNv; ++a) ev[a] = 0.2 + 0.05 * a;
  rec_write("ci.eo", 0, eo.data(), 8 * o);
  rec_write("ci.ev", 0, ev.data(), 8 * v);
}

void BM_CcsdiSigma(benchmark::State& state) {
  setup();
  // The call prints its intermediates: standard output goes to /dev/null
  // while it runs.
  std::fflush(stdout);
  const int saved = dup(1), null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  for (auto _ : state)
    cc_residual_ccsdi("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", "ci.Tvo",
                      "ci.Tvvoo", "ci.Xo", "ci.Xvoo", "ci.Go", "ci.Gvoo", "ci.Avvoo", "ci.Qo", "ci.Qv", "ci.Qoo",
                      "ci.Qvv", "ci.Qvo", "ci.Qvvoo", kNo, kNv);
  std::fflush(stdout);
  dup2(saved, 1);
  close(null);
  close(saved);
}

}  // namespace

BENCHMARK(BM_CcsdiSigma)->Unit(benchmark::kMillisecond);
