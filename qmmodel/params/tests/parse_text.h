// Test helper: a parameter block read from the text of a "$qmdata" group.
#pragma once

#include <cstdio>

#include "qmmodel/params/qm_params.h"
#include "runtime/runtime.h"

namespace kelvane {

inline QmData* qm_block_from_text(const char* text) {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
  std::FILE* f = std::tmpfile();
  std::fputs(text, f);
  QmData* b = qm_parse_parameter_group(f, "qmdata", 0);
  std::fclose(f);
  return b;
}

}  // namespace kelvane
