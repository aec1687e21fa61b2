// Parameter sets of the QM model tests and benchmarks: a pool for the whole test program,
// "$qmdata" text parsed into a block, and the synthetic sets of
// tests/data/qm read by name.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "qmmodel/params/qm_params.h"
#include "runtime/runtime.h"

namespace kelvane {

// The first call sets the pool's size.
inline void qm_test_ensure_pool(int64_t bytes = int64_t{1} << 27) {
  static bool pool = (mem_hook(nullptr, bytes, 0), true);
  (void)pool;
}

// A new block (pool memory) from the group "$qmdata" of the text.
inline QmData* qm_test_parse(const std::string& text) {
  qm_test_ensure_pool();
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  std::rewind(f);
  QmData* block = qm_parse_parameter_group(f, "qmdata", 0);
  std::fclose(f);
  return block;
}

inline QmData* qm_test_load(const char* name) {
  std::ifstream in(std::string(KELVANE_QM_DATA_DIR) + "/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return qm_test_parse(s.str());
}

}  // namespace kelvane
