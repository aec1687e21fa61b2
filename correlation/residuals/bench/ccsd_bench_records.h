// Random closed-shell CCSD records at No = 10, Nv = 100 on one node for the
// benchmarks of the residual builders and the amplitude iteration: orbital
// energies with gaps of at least 1.2 Eh, small amplitudes and integrals, and
// every work record of the CCSD builders (no (vv|vv) record).
#pragma once

#include <cstdint>
#include <vector>

#include "correlation/tensor/records.h"
#include "runtime/runtime.h"

namespace kelvane::ccsd_bench {

constexpr int32_t kNo = 10, kNv = 100;

inline void fill(const char* name, int64_t n, int32_t seed, double scale) {
  std::vector<double> v(n);
  for (int64_t e = 0; e < n; ++e) v[e] = scale * (1.0 / static_cast<double>((e * 7 + seed) % 97 + 1) - 0.02);
  rec_write(name, 0, v.data(), 8 * n);
}

inline void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  mem_hook(nullptr, int64_t{512} << 20, 0);
  rec_open_store("", -1100);
  const int64_t o = kNo, v = kNv;
  ten_size_record("ci.eo", kNo, 1, 0, 0, 1);
  ten_size_record("ci.ev", kNv, 1, 0, 0, 1);
  std::vector<double> eo(kNo), ev(kNv);
  for (int32_t i = 0; i < kNo; ++i) eo[i] = -1.0 - 0.1 * i;
  for (int32_t a = 0; a < kNv; ++a) ev[a] = 0.2 + 0.05 * a;
  rec_write("ci.eo", 0, eo.data(), 8 * kNo);
  rec_write("ci.ev", 0, ev.data(), 8 * kNv);
  for (const char* r : {"ci.Fvo", "ci.Tvo", "ci.Zvo", "ci.Gvo", "ci.Qvo"}) {
    ten_size_record(r, kNv, kNo, 0, 0, 1);
    fill(r, v * o, r[4], 0.01);
  }
  ten_size_record("ci.Qoo", kNo, kNo, 0, 0, 1);
  ten_size_record("ci.Qvv", kNv, kNv, 0, 0, 1);
  ten_size_record("ci.Roooo", kNo, kNo, kNo, kNo, 1);
  fill("ci.Roooo", o * o * o * o, 3, 0.1);
  ten_size_record("ci.Qoooo", kNo, kNo, kNo, kNo, 1);
  for (const char* r : {"ci.Rvooo", "ci.Qvooo"}) {
    ten_size_record(r, kNv, kNo, kNo, kNo, 1);
    fill(r, v * o * o * o, 5, 0.1);
  }
  for (const char* r : {"ci.Rvvoo", "ci.Rvovo", "ci.Tvvoo", "ci.Zvvoo", "ci.Gvvoo", "ci.Qvvoo", "ci.Avvoo", "ci.Bvvoo"}) {
    ten_size_record(r, kNv, kNv, kNo, kNo, 1);
    fill(r, v * v * o * o, r[4] + r[5], 0.05);
  }
  ten_size_record("ci.Rvvvo", kNv, kNv, kNv, kNo, 1);
  fill("ci.Rvvvo", v * v * v * o, 11, 0.1);
}

}  // namespace kelvane::ccsd_bench
