// Parameter sets of the QM model tests: a "$qmdata" text or one of the
// shared files read into a block in the pool (one pool for the process).
#pragma once

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qmmodel/params/qm_params.h"
#include "runtime/runtime.h"

namespace kelvane {

inline QmData* qm_test_parse(const std::string& text) {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 28, 0), true);
  (void)pool;
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  std::rewind(f);
  QmData* block = qm_parse_parameter_group(f, "qmdata", 0);
  std::fclose(f);
  return block;
}

// A file of the shared test data folder (tests/data/qm).
inline QmData* qm_test_load(const char* name) {
  std::ifstream in(std::string(KELVANE_QM_DATA_DIR) + "/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return qm_test_parse(s.str());
}

// Runs `call`, which must stop the run, and returns what it printed.
inline std::string qm_test_stop_message(const std::function<void()>& call, bool* stopped) {
  struct Stopped {};
  run_fatal_stop_hook = [] { throw Stopped(); };
  testing::internal::CaptureStdout();
  *stopped = false;
  try {
    call();
  } catch (const Stopped&) {
    *stopped = true;
  }
  run_fatal_stop_hook = nullptr;
  return testing::internal::GetCapturedStdout();
}

// Central differences of energy(x) in every coordinate of x0 (n values).
inline std::vector<double> qm_test_central_differences(const std::function<double(const double*)>& energy,
                                                       const double* x0, int n, double h = 1e-4) {
  std::vector<double> g(n), x(x0, x0 + n);
  for (int c = 0; c < n; ++c) {
    x[c] = x0[c] + h;
    const double ep = energy(x.data());
    x[c] = x0[c] - h;
    g[c] = (ep - energy(x.data())) / (2 * h);
    x[c] = x0[c];
  }
  return g;
}

}  // namespace kelvane
