// Parameter sets and test structures of the QM model benchmarks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "qmmodel/params/qm_params.h"
#include "runtime/runtime.h"

namespace kelvane {

// Standard output to /dev/null while alive (the evaluations print).
struct QmQuietOutput {
  int saved;
  QmQuietOutput() {
    std::fflush(stdout);
    saved = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~QmQuietOutput() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
};

// A file of the shared test data folder (tests/data/qm) in the pool, with
// every one-centre level ("fa", "f2a") raised by `level_shift`.
inline QmData* qm_bench_parameters(const char* name, double level_shift = 0.0) {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 28, 0), true);
  (void)pool;
  std::ifstream in(std::string(KELVANE_QM_DATA_DIR) + "/" + name);
  std::string text, line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key, element, l;
    double value = 0.0;
    if (level_shift != 0.0 && words >> key >> element >> l >> value && (key == "fa" || key == "f2a")) {
      char shifted[96];
      std::snprintf(shifted, sizeof shifted, "%s %s %s %.7f", key.c_str(), element.c_str(), l.c_str(),
                    value + level_shift);
      line = shifted;
    }
    text += line + "\n";
  }
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  std::rewind(f);
  QmData* d = qm_parse_parameter_group(f, "qmdata", 0);
  std::fclose(f);
  return d;
}

// A zig-zag chain of CH2 units, 2.9 bohr apart.
inline void qm_bench_chain(int units, std::vector<int32_t>& z, std::vector<double>& x) {
  z.clear();
  x.clear();
  for (int i = 0; i < units; ++i) {
    const double cx = 2.9 * i, cy = (i % 2) * 1.2;
    const double at[3][3] = {{cx, cy, 0.0}, {cx, cy + (i % 2 ? 1.1 : -1.1), 1.6}, {cx, cy + (i % 2 ? 1.1 : -1.1), -1.6}};
    const int32_t zz[3] = {6, 1, 1};
    for (int k = 0; k < 3; ++k) {
      z.push_back(zz[k]);
      for (int c = 0; c < 3; ++c) x.push_back(at[k][c]);
    }
  }
}

}  // namespace kelvane
