// Speed of the open-shell triples kernels and of one open-shell CCSD
// residual at Noa = 10, Nob = 9, Nv = 100 on random records (compare with
// BM_Multiply1024 of the triples benchmark).  Reports millions of
// multiply-adds per second as "MMA/s".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "correlation/residuals/residuals.h"
#include "correlation/residuals/triples.h"
#include "correlation/tensor/records.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

constexpr int32_t kNoa = 10, kNob = 9, kNv = 100;
constexpr double kN4 = 1e8, kN3 = 1e6;

std::vector<double> values(int64_t n, int32_t seed, double scale = 1.0) {
  std::vector<double> v(n);
  for (int64_t e = 0; e < n; ++e) v[e] = scale * (1.0 / static_cast<double>((e * 7 + seed) % 97 + 1) - 0.02);
  return v;
}

void report(benchmark::State& state, double mad) {
  state.counters["MMA/s"] = benchmark::Counter(mad * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

// The slices of one same-spin triple and one mixed triple (alpha own spin).
struct Triple {
  const int64_t n = kNv, n2 = n * n, n3 = n2 * n;
  std::vector<double> in[3][7], out[3][7], kin[4], kout[4], W, V, work;
  OpenTriplesSameSlice s[3];
  OpenTriplesSameTargets g[3];
  OpenTriplesMixedRole r[3];
  OpenTriplesMixedTargets rg[3];
  OpenTriplesMixedK k;
  OpenTriplesMixedTargetsK kg;
  const OpenTriplesSizes z{kNoa, kNob, kNv, kNv};
  Triple() {
    // Per spin-alpha index: T_ss, T_os, R_ss, R_os, O_ss, O_os, S_ss.
    const int64_t sizes[7] = {n2 * kNoa, n2 * kNob, n3, n3, n * kNoa * kNoa, n * kNoa * kNob, n2 * kNoa};
    for (int m = 0; m < 3; ++m)
      for (int q = 0; q < 7; ++q) {
        in[m][q] = values(sizes[q], 10 * m + q + 1, 0.1);
        out[m][q].assign(sizes[q], 0.0);
      }
    const int64_t ks[4] = {n2 * kNoa, n3, n * kNob * kNoa, n2 * kNoa};
    for (int q = 0; q < 4; ++q) {
      kin[q] = values(ks[q], 50 + q, 0.1);
      kout[q].assign(ks[q], 0.0);
    }
    for (int m = 0; m < 3; ++m) {
      s[m] = {in[m][0].data(), in[m][2].data(), in[m][4].data()};
      g[m] = {out[m][0].data(), out[m][2].data(), out[m][4].data()};
      r[m] = {in[m][0].data(), in[m][1].data(), in[m][2].data(), in[m][3].data(),
              in[m][4].data(), in[m][5].data(), in[m][6].data()};
      rg[m] = {out[m][0].data(), out[m][1].data(), out[m][2].data(), out[m][3].data(),
               out[m][4].data(), out[m][5].data(), out[m][6].data()};
    }
    k = {kin[0].data(), kin[1].data(), kin[2].data(), kin[3].data()};
    kg = {kout[0].data(), kout[1].data(), kout[2].data(), kout[3].data()};
    W.assign(n3, 0.0);
    V = values(n3, 99, 0.01);
    work.assign(4 * n3, 0.0);
  }
};

void BM_OpenTriplesBuildWSame(benchmark::State& state) {
  Triple x;
  for (auto _ : state) cc_triples_build_w_same(x.W.data(), x.work.data(), x.s[1], x.s[2], x.s[0], 1, 2, 0, kNoa, kNv);
  report(state, 3 * kN4 + 3 * kN3 * kNoa);
}

void BM_OpenTriplesGradientSame(benchmark::State& state) {
  Triple x;
  for (auto _ : state)
    cc_triples_gradient_same(x.V.data(), x.work.data(), x.s[1], x.s[2], x.s[0], x.g[1], x.g[2], x.g[0], 1, 2, 0,
                             kNoa, kNv);
  report(state, 6 * kN4 + 6 * kN3 * kNoa);
}

void BM_OpenTriplesBuildWMixed(benchmark::State& state) {
  Triple x;
  for (auto _ : state) cc_triples_build_w_mixed(x.W.data(), x.work.data(), x.r[1], x.r[2], x.k, 1, 2, 0, x.z);
  report(state, 5 * kN4 + kN3 * (3 * kNoa + 2 * kNob));
}

void BM_OpenTriplesGradientMixed(benchmark::State& state) {
  Triple x;
  for (auto _ : state)
    cc_triples_gradient_mixed(x.V.data(), x.work.data(), x.r[1], x.r[2], x.k, x.rg[1], x.rg[2], x.kg, 1, 2, 0, x.z);
  report(state, 10 * kN4 + kN3 * (6 * kNoa + 4 * kNob));
}

// The energy terms and derivative weights of one mixed triple with singles
// (W and Z given): elements per second as "elements/s".
void BM_OpenTriplesEnergy(benchmark::State& state) {
  Triple x;
  const std::vector<double> ev = values(kNv, 7, -1.0), Z = values(x.n3, 31, 0.01);
  std::vector<double> VZ(x.n3), d_ab(kNv), d_c(kNv);
  double d = 0, ed = 0, et = 0;
  for (auto _ : state)
    cc_triples_energy_open(x.V.data(), Z.data(), x.W.data(), VZ.data(), -3.0, ev.data(), ev.data(), d_ab.data(),
                           d_c.data(), &d, &ed, &et, kNv, kNv, 2.0);
  benchmark::DoNotOptimize(ed);
  state.counters["elements/s"] =
      benchmark::Counter(static_cast<double>(x.n3), benchmark::Counter::kIsIterationInvariantRate);
}

// ------------------------------------------------------------ whole calls
const char* const kSpin[2] = {"a", "b"};
std::string blk(int x, int y) { return std::string(kSpin[x]) + kSpin[y]; }

void fill(const std::string& name, int32_t a, int32_t b, int32_t c, int32_t d, int32_t seed, double scale) {
  ten_size_record(name.c_str(), a, b, c, d, 1);
  const int64_t n = int64_t{a} * (b > 0 ? b : 1) * (c > 0 ? c : 1) * (d > 0 ? d : 1);
  const std::vector<double> v = values(n, seed, scale);
  rec_write(name.c_str(), 0, v.data(), 8 * n);
}

void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  mem_hook(nullptr, int64_t{3} << 30, 0);
  rec_open_store("", -4000);
  const int32_t No[2] = {kNoa, kNob}, Nv = kNv;
  for (int x = 0; x < 2; ++x) {
    std::vector<double> eo(No[x]), ev(Nv);
    for (int32_t i = 0; i < No[x]; ++i) eo[i] = -1.0 - 0.1 * i;
    for (int32_t a = 0; a < Nv; ++a) ev[a] = 0.2 + 0.05 * a;
    ten_size_record(("ci.eo" + std::string(kSpin[x])).c_str(), No[x], 1, 0, 0, 1);
    ten_size_record(("ci.ev" + std::string(kSpin[x])).c_str(), Nv, 1, 0, 0, 1);
    rec_write(("ci.eo" + std::string(kSpin[x])).c_str(), 0, eo.data(), 8 * No[x]);
    rec_write(("ci.ev" + std::string(kSpin[x])).c_str(), 0, ev.data(), 8 * Nv);
    for (const char* r : {"ci.Fvo", "ci.Tvo", "ci.Gvo", "ci.Qvo", "ci.Yvo", "ci.Zvo"}) fill(r + std::string(kSpin[x]), Nv, No[x], 0, 0, x + 1, 0.01);
    fill("ci.Qoo" + std::string(kSpin[x]), No[x], No[x], 0, 0, 3, 0.0);
    fill("ci.Qvv" + std::string(kSpin[x]), Nv, Nv, 0, 0, 3, 0.0);
    fill("ci.do" + std::string(kSpin[x]), No[x], 1, 0, 0, 3, 0.0);
    fill("ci.dv" + std::string(kSpin[x]), Nv, 1, 0, 0, 3, 0.0);
  }
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) {
      const std::string b = blk(x, y);
      const int32_t ox = No[x], oy = No[y];
      for (const char* r : {"ci.Rvvoo", "ci.Tvvoo", "ci.Gvvoo", "ci.Avvoo", "ci.Yvvoo", "ci.Pvvoo", "ci.Zvvoo", "ci.Uvvoo"})
        fill(r + b, Nv, Nv, ox, oy, 5 + x + 2 * y, 0.05);
      fill("ci.Rvovo" + b, Nv, Nv, x == y ? ox : oy, oy, 7, 0.05);
      for (const char* r : {"ci.Rvvvo", "ci.Pvvvo"}) fill(r + b, Nv, Nv, Nv, oy, 9, 0.1);
      for (const char* r : {"ci.Rvooo", "ci.Pvooo", "ci.Qvooo"}) fill(r + b, Nv, oy, ox, oy, 11, 0.1);
      fill("ci.Roooo" + b, ox, oy, ox, oy, 13, 0.1);
      fill("ci.Qoooo" + b, ox, oy, ox, oy, 13, 0.0);
      fill("ci.Qvovo" + blk(x, x) + blk(y, y), Nv, Nv, ox, oy, 15, 0.0);
    }
  fill("ci.Qvovoabab", Nv, Nv, kNob, kNob, 15, 0.0);
  fill("ci.Qvovobaba", Nv, Nv, kNoa, kNoa, 15, 0.0);
}

void BM_OpenCcsdResidual(benchmark::State& state) {
  setup();
  for (auto _ : state)
    cc_residual_ccsd_open("ci.eoa", "ci.eob", "ci.eva", "ci.evb", "ci.Fvoa", "ci.Fvob", "ci.Rooooaa", "ci.Roooobb",
                          "ci.Rooooab", "ci.Rvoooaa", "ci.Rvooobb", "ci.Rvoooba", "ci.Rvoooab", "ci.Rvvooaa",
                          "ci.Rvvoobb", "ci.Rvvooab", "ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoba", "ci.Rvovoab",
                          "ci.Rvvvoaa", "ci.Rvvvobb", "ci.Rvvvoba", "ci.Rvvvoab", nullptr, nullptr, nullptr, "ci.Tvoa",
                          "ci.Tvob", "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba", "ci.Gvoa", "ci.Gvob",
                          "ci.Gvvooaa", "ci.Gvvoobb", "ci.Gvvooab", "ci.Avvooaa", "ci.Avvoobb", "ci.Avvooab",
                          "ci.Avvooba", "ci.Qooooaa", "ci.Qoooobb", "ci.Qooooab", "ci.Qvoooaa", "ci.Qvooobb",
                          "ci.Qvoooba", "ci.Qvoooab", "ci.Qvovoaaaa", "ci.Qvovobbbb", "ci.Qvovoaabb", "ci.Qvovobbaa",
                          "ci.Qvovoabab", "ci.Qvovobaba", "ci.Qooa", "ci.Qoob", "ci.Qvva", "ci.Qvvb", "ci.Qvoa",
                          "ci.Qvob", kNoa, kNob, kNv, kNv, 0);
  // The vvvo terms dominate: about 12 Nv^3 No^2 multiply-adds over the blocks.
  report(state, 12.0 * kNv * kNv * kNv * kNoa * kNoa);
}

void BM_OpenCcsdResponse(benchmark::State& state) {
  setup();
  for (auto _ : state)
    cc_residual_ccsd_response_open(
        "ci.eoa", "ci.eob", "ci.eva", "ci.evb", "ci.Fvoa", "ci.Fvob", "ci.Rooooaa", "ci.Roooobb", "ci.Rooooab",
        "ci.Rvoooaa", "ci.Rvooobb", "ci.Rvoooba", "ci.Rvoooab", "ci.Rvvooaa", "ci.Rvvoobb", "ci.Rvvooab", "ci.Rvvooba",
        "ci.Rvovoaa", "ci.Rvovobb", "ci.Rvovoba", "ci.Rvovoab", "ci.Rvvvoaa", "ci.Rvvvobb", "ci.Rvvvoba", "ci.Rvvvoab",
        nullptr, nullptr, nullptr, "ci.Tvoa", "ci.Tvob", "ci.Tvvooaa", "ci.Tvvoobb", "ci.Tvvooab", "ci.Tvvooba",
        "ci.Zvoa", "ci.Zvob", "ci.Zvvooaa", "ci.Zvvoobb", "ci.Zvvooab", "ci.Zvvooba", "ci.Gvoa", "ci.Gvob",
        "ci.Gvvooaa", "ci.Gvvoobb", "ci.Gvvooab", "ci.Avvooaa", "ci.Avvoobb", "ci.Avvooab", "ci.Avvooba",
        "ci.Uvvooaa", "ci.Uvvoobb", "ci.Uvvooab", "ci.Qooooaa", "ci.Qoooobb", "ci.Qooooab", "ci.Qvoooaa",
        "ci.Qvooobb", "ci.Qvoooba", "ci.Qvoooab", "ci.Qvovoaaaa", "ci.Qvovobbbb", "ci.Qvovoaabb", "ci.Qvovobbaa",
        "ci.Qvovoabab", "ci.Qvovobaba", "ci.Qooa", "ci.Qoob", "ci.Qvva", "ci.Qvvb", "ci.Qvoa", "ci.Qvob", kNoa, kNob,
        kNv, kNv, 0);
  report(state, 12.0 * kNv * kNv * kNv * kNoa * kNoa);
}

void BM_OpenTriplesSweep(benchmark::State& state) {
  setup();
  for (auto _ : state)
    for (int x = 0; x < 2; ++x) {
      const int y = 1 - x;
      const std::string ss = blk(x, x), so = blk(x, y), os = blk(y, x), S = kSpin[x], O = kSpin[y];
      double e[2];
      cc_triples_open(("ci.Rvvvo" + ss).c_str(), ("ci.Rvvvo" + so).c_str(), ("ci.Rvvvo" + os).c_str(),
                      ("ci.Rvooo" + ss).c_str(), ("ci.Rvooo" + so).c_str(), ("ci.Rvooo" + os).c_str(),
                      ("ci.Tvvoo" + ss).c_str(), ("ci.Tvvoo" + so).c_str(), ("ci.Tvvoo" + os).c_str(),
                      ("ci.eo" + S).c_str(), ("ci.eo" + O).c_str(), ("ci.ev" + S).c_str(), ("ci.ev" + O).c_str(),
                      ("ci.Pvvvo" + ss).c_str(), ("ci.Pvvvo" + so).c_str(), ("ci.Pvvvo" + os).c_str(),
                      ("ci.Pvooo" + ss).c_str(), ("ci.Pvooo" + so).c_str(), ("ci.Pvooo" + os).c_str(),
                      ("ci.Yvvoo" + ss).c_str(), ("ci.Yvvoo" + so).c_str(), ("ci.Yvvoo" + os).c_str(),
                      ("ci.do" + S).c_str(), ("ci.do" + O).c_str(), ("ci.dv" + S).c_str(), ("ci.dv" + O).c_str(),
                      &e[0], &e[1], kNoa - x, kNoa - y, kNv, kNv);
    }
  // Same spin: C(No,3) triples of 9 Nv^4; mixed: C(No,2) No_o triples of 15 Nv^4.
  const double same = (10.0 * 9 * 8 + 9.0 * 8 * 7) / 6, mixed = 45.0 * 9 + 36.0 * 10;
  report(state, same * 9 * kN4 + mixed * 15 * kN4);
}

}  // namespace

BENCHMARK(BM_OpenTriplesBuildWSame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTriplesGradientSame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTriplesBuildWMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTriplesGradientMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTriplesEnergy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCcsdResidual)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_OpenCcsdResponse)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_OpenTriplesSweep)->Unit(benchmark::kSecond)->Iterations(1);
