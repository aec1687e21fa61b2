// Pieces shared by the benchmarks of the multi-state CI drivers: lines
// counted in what a driver prints, and the kernels of one spin-orbital
// CISDT sigma vector timed on their own.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "generated/setup/mo_block_set.h"
#include "generated/term_kernels/bench/bench_support.h"
#include "generated/term_kernels/term_kernels.h"

namespace kelvane::bench_higher {

// Runs `call` with standard output sent to an anonymous temporary file;
// returns the number of lines starting with `key`.
template <class Call>
int count_printed(Call&& call, const char* key) {
  std::fflush(stdout);
  std::FILE* sink = std::tmpfile();
  const int saved = dup(fileno(stdout));
  dup2(fileno(sink), fileno(stdout));
  call();
  std::fflush(stdout);
  dup2(saved, fileno(stdout));
  close(saved);
  std::rewind(sink);
  int count = 0;
  char line[512];
  while (std::fgets(line, sizeof line, sink))
    if (std::strncmp(line, key, std::strlen(key)) == 0) ++count;
  std::fclose(sink);
  return count;
}

// The wall time of `call` in milliseconds and its count of printed lines
// starting with `key`.
struct TimedLines {
  double ms = 0.0;
  int lines = 0;
};
template <class Call>
TimedLines timed_lines(Call&& call, const char* key) {
  const auto t0 = std::chrono::steady_clock::now();
  TimedLines r;
  r.lines = count_printed(call, key);
  r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return r;
}

// Milliseconds of the nine kernels of one spin-orbital CISDT sigma vector
// on random singles, doubles and triples, the mean of `repeats` calls after
// one untimed call.
inline double s_cisdt_sigma_ms(const MoBlockSet& b, int repeats) {
  const int32_t no = b.no, nv = b.nv;
  const int64_t n1 = int64_t{no} * nv, n2 = n1 * n1, n3 = n2 * n1;
  const std::vector<double> x1 = bench_support::random_array(n1, 1), x2 = bench_support::random_array(n2, 2),
                            x3 = bench_support::random_array(n3, 3);
  std::vector<double> g1(n1), g2(n2), g3(n3);
  auto sigma = [&] {
    gk_s_ci_r1_t1(g1.data(), x1.data(), b.foo.data(), b.fvv.data(), b.rvovo.data(), no, nv);
    gk_s_ci_r1_t2(g1.data(), x2.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv);
    gk_s_trip_r1_t3(g1.data(), x3.data(), b.rvvoo.data(), no, nv);
    gk_s_ci_r2_t1(g2.data(), x1.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv);
    gk_s_ci_r2_t2(g2.data(), x2.data(), b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(), b.rvvvv.data(), no,
                  nv);
    gk_s_trip_r2_t3(g2.data(), x3.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv);
    gk_s_trip_r3_t1(g3.data(), x1.data(), b.rvvoo.data(), no, nv);
    gk_s_trip_r3_t2(g3.data(), x2.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv);
    gk_s_trip_r3_t3(g3.data(), x3.data(), b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(), b.rvvvv.data(),
                    no, nv);
    benchmark::DoNotOptimize(g3.data());
  };
  sigma();
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < repeats; ++k) sigma();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / repeats;
}

}  // namespace kelvane::bench_higher
