// Helpers of the MM model tests: the memory pool and a "$mmdata" group read
// from text into a record with its tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "mm/mm_data.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace mm_test {

inline void ensure_pool() { static bool pool = (mem_hook(nullptr, int64_t{1} << 24, 0), true); (void)pool; }

// The record of group "$mmdata" in text, or null (a test failure with the
// reader's message).
inline MmData* read_mmdata(const std::string& text) {
  ensure_pool();
  std::FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  std::rewind(f);
  testing::internal::CaptureStdout();
  MmData* d = mm_read_mmdata_group(f, "mmdata");
  if (d) d = mm_build_index_tables(d);
  const std::string log = testing::internal::GetCapturedStdout();
  if (!d) ADD_FAILURE() << log;
  std::fclose(f);
  return d;
}

}  // namespace mm_test
}  // namespace kelvane
