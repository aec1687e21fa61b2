// CIS(DT) in spin orbitals on blocks of a random system with No = 6, Nv = 8
// spin orbitals, three corrected roots. Counters: "ms/root" of the driver,
// "ms/kernels" of one root's four kernels alone, and "outside" = the share
// of a root spent elsewhere (block reads, the CIS diagonalisation shared
// by the roots, copies, clears, dots). The alpha/beta CIS2 driver on the
// same system: "ms/vector" per zeroth-order state and "outside" beside the
// two products that cost most of a sigma (gk_u_ci_r2_t1 and one
// gk_u_cc_r1_t1x2, counted twice). The spin-orbital CIS2 driver (one
// matrix kernel) beside that kernel alone; the closed-shell CIS2 driver
// (seven passes over the vectors: the energy, six differences) as
// "ms/pass" and "outside" beside the passes' sigma vectors; closed-shell
// CIS3 in both forms per vector of a pass. Read beside BM_multiply_blocked
// of the same run. CIS+SD through pair kernels and through explicit
// triples, four states: "ms/iteration" per subspace solution; CISDSD the
// same, without and with the quadruple terms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/higher_drivers/cis2.h"
#include "generated/higher_drivers/cis2_common.h"
#include "generated/higher_drivers/cis2dt.h"
#include "generated/higher_drivers/cis3.h"
#include "generated/higher_drivers/cisdsd.h"
#include "generated/higher_drivers/cissd.h"
#include "generated/setup/amplitude_solvers.h"
#include "generated/term_kernels/cis2_matrix.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_triples.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "runtime/runtime.h"

namespace {

using namespace kelvane;

const char* const kSeven[7] = {"ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo"};

// Runs `call` with standard output sent to /dev/null; returns milliseconds.
template <class Call>
double silent_ms(Call&& call) {
  std::fflush(stdout);
  const int saved = dup(fileno(stdout)), sink = open("/dev/null", O_WRONLY);
  dup2(sink, fileno(stdout));
  const auto t0 = std::chrono::steady_clock::now();
  call();
  std::fflush(stdout);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  dup2(saved, fileno(stdout));
  close(sink);
  close(saved);
  return ms;
}

void BM_s_cis2dt(benchmark::State& state) {
  constexpr int32_t kNe = 4;
  mem_hook(nullptr, int64_t{256} << 20, 0);
  rec_open_store("", -256);
  const MoBlockSet b = block_fixture::s_blocks(block_fixture::make_system({3, 3, 4, 4}, 11));
  const std::vector<double>* v[7] = {&b.foo, &b.fvo, &b.fvv, &b.rvooo, &b.rvvoo, &b.rvovo, &b.rvvvo};
  for (int k = 0; k < 7; ++k) rec_write(kSeven[k], 0, v[k]->data(), static_cast<int64_t>(8 * v[k]->size()));

  const int32_t no = b.no, nv = b.nv;
  const int64_t n = int64_t{no} * nv, n2 = n * n, n3 = n2 * n;
  std::vector<double> c = bench::random_array(n, 1), r2(n2), r3(n3), t2(n2), t3(n3);
  auto kernels = [&] {
    gk_s_ci_r2_t1(r2.data(), c.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv);
    gk_s_trip_r3_t1(r3.data(), c.data(), b.rvvoo.data(), no, nv);
    gk_s_amp_t2_update(t2.data(), r2.data(), b.foo.data(), b.fvv.data(), 0.5, no, nv);
    gk_s_amp_t3_update(t3.data(), r3.data(), b.foo.data(), b.fvv.data(), 0.5, no, nv);
    benchmark::DoNotOptimize(t3.data());
  };
  kernels();
  const auto k0 = std::chrono::steady_clock::now();
  for (int k = 0; k < 5; ++k) kernels();
  const double kernel_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - k0).count() / 5;

  double driver_ms = 0.0;
  for (auto _ : state) driver_ms += silent_ms([&] { gen_s_cis2dt(kSeven, no, nv, kNe); });
  const double per_root = driver_ms / static_cast<double>(state.iterations()) / (kNe - 1);
  state.counters["ms/root"] = per_root;
  state.counters["ms/kernels"] = kernel_ms;
  state.counters["outside"] = per_root > 0.0 ? 1.0 - kernel_ms / per_root : 0.0;
  rec_close_store();
}
BENCHMARK(BM_s_cis2dt)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_u_cis2(benchmark::State& state) {
  namespace ht = higher_test;
  mem_hook(nullptr, int64_t{256} << 20, 0);
  rec_open_store("", -256);
  const block_fixture::Shape sh{3, 3, 4, 4};
  MoBlockSetU u = block_fixture::u_blocks(block_fixture::make_system(sh, 11));
  const std::vector<std::string> names = ht::u_names('F', 'R');
  ht::write_u_blocks(u, names);
  std::vector<const char*> p;
  for (int k = 0; k < 6; ++k) p.push_back(names[k].c_str());
  for (int k = 9; k < 24; ++k) p.push_back(names[k].c_str());

  const int64_t na = int64_t{sh.noa} * sh.nva, m = 2 * na + 1;
  std::vector<double> ca = bench::random_array(na, 1), cb = bench::random_array(na, 2), sa(na), sb(na);
  std::vector<double> r2[3] = {std::vector<double>(na * na), std::vector<double>(na * na), std::vector<double>(na * na)};
  auto kernels = [&] {
    gk_u_ci_r2_t1(r2[0].data(), r2[1].data(), r2[2].data(), ca.data(), cb.data(), u.fvo[0].data(), u.fvo[1].data(),
                  u.r[1][0].data(), u.r[1][2].data(), u.r[1][3].data(), u.r[1][1].data(), u.r[4][0].data(),
                  u.r[4][2].data(), u.r[4][3].data(), u.r[4][1].data(), sh.noa, sh.nob, sh.nva, sh.nvb);
    gk_u_cc_r1_t1x2(sa.data(), sb.data(), ca.data(), cb.data(), r2[0].data(), r2[1].data(), r2[2].data(),
                    u.r[2][0].data(), u.r[2][2].data(), u.r[2][3].data(), 0.5, sh.noa, sh.nob, sh.nva, sh.nvb);
    benchmark::DoNotOptimize(sa.data());
  };
  kernels();
  const auto k0 = std::chrono::steady_clock::now();
  for (int k = 0; k < 5; ++k) kernels();
  const double kernel_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - k0).count() / 5 * 2;
  double energy = 0.0, driver_ms = 0.0;
  for (auto _ : state)
    driver_ms += silent_ms([&] { gen_u_cis2(p.data(), &energy, sh.noa, sh.nob, sh.nva, sh.nvb, 1, 0); });
  const double per_vector = driver_ms / static_cast<double>(state.iterations()) / static_cast<double>(m);
  state.counters["ms/vector"] = per_vector;
  state.counters["ms/kernels"] = kernel_ms;
  state.counters["outside"] = per_vector > 0.0 ? 1.0 - kernel_ms / per_vector : 0.0;
  rec_close_store();
}
BENCHMARK(BM_u_cis2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_s_cis2(benchmark::State& state) {
  mem_hook(nullptr, int64_t{256} << 20, 0);
  rec_open_store("", -256);
  const MoBlockSet b = block_fixture::s_blocks(block_fixture::make_system({3, 3, 5, 5}, 13));
  const std::vector<double>* v[7] = {&b.foo, &b.fvo, &b.fvv, &b.rvooo, &b.rvvoo, &b.rvovo, &b.rvvvo};
  for (int k = 0; k < 7; ++k) rec_write(kSeven[k], 0, v[k]->data(), static_cast<int64_t>(8 * v[k]->size()));
  const int64_t m = int64_t{b.no} * b.nv + 1;
  std::vector<double> H(m * (m + 1) / 2);
  const auto k0 = std::chrono::steady_clock::now();
  gk_s_cis2_matrix(H.data(), b.foo.data(), b.fvo.data(), b.fvv.data(), b.rvooo.data(), b.rvovo.data(),
                   b.rvvoo.data(), b.rvvvo.data(), b.no, b.nv);
  const double kernel_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - k0).count();
  double driver_ms = 0.0;
  for (auto _ : state) driver_ms += silent_ms([&] { gen_s_cis2(kSeven, b.no, b.nv, 1); });
  const double per_call = driver_ms / static_cast<double>(state.iterations());
  state.counters["ms/kernel"] = kernel_ms;
  state.counters["outside"] = per_call > 0.0 ? 1.0 - kernel_ms / per_call : 0.0;
  rec_close_store();
}
BENCHMARK(BM_s_cis2)->Unit(benchmark::kMillisecond)->Iterations(3);

// Closed-shell blocks of one system as records, each Fock record with three
// perturbation blocks after its own; the nine names in the drivers' order.
const char* const kNineClosed[9] = {"ci_Foo",   "ci_Fvo",   "ci_Fvv",   "ci_Roooo", "ci_Rvooo",
                                    "ci_Rvovo", "ci_Rvvoo", "ci_Rvvvo", "ci_Rvvvv"};
const char* const kDensityNames[9] = {"ci_Doo",   "ci_Dvo",   "ci_Dvv",   "ci_Poooo", "ci_Pvooo",
                                      "ci_Pvovo", "ci_Pvvoo", "ci_Pvvvo", "ci_Pvvvv"};

MoBlockSet closed_records() {
  MoBlockSet b = block_fixture::r_blocks(block_fixture::make_system({4, 4, 6, 6}, 17, true));
  std::vector<double>* v[9] = {&b.foo, &b.fvo, &b.fvv, &b.roooo, &b.rvooo, &b.rvovo, &b.rvvoo, &b.rvvvo, &b.rvvvv};
  for (int k = 0; k < 9; ++k) {
    std::vector<double> rec = *v[k];
    if (k < 3) rec.resize(4 * rec.size(), 0.01);
    rec_write(kNineClosed[k], 0, rec.data(), static_cast<int64_t>(8 * rec.size()));
  }
  return b;
}

// Milliseconds of one closed-shell second-order sigma vector.
double closed_sigma_ms(const MoBlockSet& b) {
  const int32_t no = b.no, nv = b.nv;
  const int64_t m = int64_t{no} * nv + 1, n2 = (m - 1) * (m - 1);
  std::vector<double> T2(n2), U2(n2), R2(n2), x = bench::random_array(m, 3), sigma(m);
  gk_r_amp_t2_solve(T2.data(), b.rvvoo.data(), b.foo.data(), b.fvv.data(), no, nv);
  const GenCis2ClosedBlocks cb{b.foo.data(),   b.fvo.data(),   b.fvv.data(),  b.rvooo.data(),
                               b.rvvoo.data(), b.rvovo.data(), b.rvvvo.data()};
  const auto k0 = std::chrono::steady_clock::now();
  for (int k = 0; k < 5; ++k) {
    gen_cis2_closed_sigma(sigma.data(), x.data(), cb, T2.data(), U2.data(), R2.data(), true, no, nv);
    gen_cis2_closed_sigma_finish(sigma.data(), no, nv);
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - k0).count() / 5;
}

void BM_r_cis2(benchmark::State& state) {
  mem_hook(nullptr, int64_t{256} << 20, 0);
  rec_open_store("", -256);
  const MoBlockSet b = closed_records();
  const int64_t m = int64_t{b.no} * b.nv + 1;
  const double sigma_ms = closed_sigma_ms(b);
  double energy = 0.0, driver_ms = 0.0;
  const char* const blocks[7] = {"ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Rvooo", "ci_Rvovo", "ci_Rvvoo", "ci_Rvvvo"};
  const char* const densities[7] = {"ci_Doo", "ci_Dvo", "ci_Dvv", "ci_Pvooo", "ci_Pvovo", "ci_Pvvoo", "ci_Pvvvo"};
  for (auto _ : state) driver_ms += silent_ms([&] { gen_r_cis2(blocks, densities, &energy, b.no, b.nv, 1); });
  const double per_pass = driver_ms / static_cast<double>(state.iterations()) / 7;
  state.counters["ms/pass"] = per_pass;
  state.counters["ms/sigma"] = sigma_ms;
  state.counters["outside"] = per_pass > 0.0 ? 1.0 - sigma_ms * static_cast<double>(m) / per_pass : 0.0;
  rec_close_store();
}
BENCHMARK(BM_r_cis2)->Unit(benchmark::kMillisecond)->Iterations(2);

template <void (*Driver)(const char* const*, const char* const*, double*, int32_t, int32_t, int32_t)>
void BM_r_cis3(benchmark::State& state) {
  mem_hook(nullptr, int64_t{256} << 20, 0);
  rec_open_store("", -256);
  const MoBlockSet b = closed_records();
  const int64_t m = int64_t{b.no} * b.nv + 1;
  double energy = 0.0, driver_ms = 0.0;
  for (auto _ : state) driver_ms += silent_ms([&] { Driver(kNineClosed, kDensityNames, &energy, b.no, b.nv, 0); });
  state.counters["ms/vector"] = driver_ms / static_cast<double>(state.iterations()) / static_cast<double>(2 * m);
  rec_close_store();
}
BENCHMARK(BM_r_cis3<gen_r_cis3>)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_r_cis3<gen_r_cis3_n8>)->Unit(benchmark::kMillisecond)->Iterations(2);

// Runs `call` with standard output in an anonymous temporary file; returns
// milliseconds and the number of lines equal to `line`.
template <class Call>
double counted_ms(Call&& call, const char* line, int* count) {
  std::fflush(stdout);
  std::FILE* sink = std::tmpfile();
  const int saved = dup(fileno(stdout));
  dup2(fileno(sink), fileno(stdout));
  const auto t0 = std::chrono::steady_clock::now();
  call();
  std::fflush(stdout);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  dup2(saved, fileno(stdout));
  close(saved);
  std::rewind(sink);
  char buffer[4096];
  *count = 0;
  while (std::fgets(buffer, sizeof buffer, sink))
    if (std::string(buffer) == std::string(line) + "\n") ++*count;
  std::fclose(sink);
  return ms;
}

// A spin-orbital multi-state driver on a canonical fixture, (No, Nv) =
// (6, 8), or (10, 16) with `larger`: milliseconds per iteration, iterations
// counted by the lines `key` the driver prints once per iteration.
template <class Run>
void counted_driver(benchmark::State& state, const char* key, Run&& run, bool larger = false) {
  mem_hook(nullptr, int64_t{1536} << 20, 0);
  rec_open_store("", -512);
  const block_fixture::Shape shape = larger ? block_fixture::Shape{5, 5, 8, 8} : block_fixture::Shape{3, 3, 4, 4};
  MoBlockSet b = block_fixture::s_blocks(block_fixture::make_system(shape, 19, false, true));
  const char* const names[9] = {"ci_Foo",   "ci_Fvo",   "ci_Fvv",   "ci_Roooo", "ci_Rvooo",
                                "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo", "ci_Rvvvv"};
  std::vector<double>* v[9] = {&b.foo, &b.fvo, &b.fvv, &b.roooo, &b.rvooo, &b.rvvoo, &b.rvovo, &b.rvvvo, &b.rvvvv};
  for (int k = 0; k < 9; ++k) rec_write(names[k], 0, v[k]->data(), static_cast<int64_t>(8 * v[k]->size()));
  double ms = 0.0;
  int iterations = 0, count = 0;
  for (auto _ : state) ms += counted_ms([&] { run(names, b.no, b.nv); }, key, &count), iterations += count;
  state.counters["ms/iteration"] = iterations > 0 ? ms / iterations : 0.0;
  state.counters["iterations"] = static_cast<double>(count);
  rec_close_store();
}

template <void (*Driver)(const char* const*, double*, int32_t, int32_t, int32_t, int32_t)>
void BM_s_cissd(benchmark::State& state) {
  double energy = 0.0;
  counted_driver(
      state, " E:",
      [&](const char* const* names, int32_t no, int32_t nv) { Driver(names, &energy, no, nv, 4, 0); },
      state.range(0) != 0);
}
BENCHMARK(BM_s_cissd<gen_s_cissd>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_s_cissd<gen_s_cissd_n8>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// CISDSD, four states, without (argument 0) and with (1) the quadruple
// terms: the factorised form (doubles-sized contractions) and the explicit
// triples and quadruples arrays.
template <void (*Driver)(const char* const*, double*, int32_t, int32_t, int32_t, int32_t, int32_t)>
void BM_s_cisdsd(benchmark::State& state) {
  double energy = 0.0;
  const int32_t flag = static_cast<int32_t>(state.range(0));
  counted_driver(state, " g:", [&](const char* const* names, int32_t no, int32_t nv) {
    Driver(names, &energy, no, nv, flag, 4, 0);
  });
}
BENCHMARK(BM_s_cisdsd<gen_s_cisdsd>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_s_cisdsd<gen_s_cisdsd_n10>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_multiply_blocked_1024(benchmark::State& state) { bench_support::multiply_blocked(state); }
BENCHMARK(BM_multiply_blocked_1024)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
