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

// Two molecule types of the IM model (water with two site kinds, an ion)
// without pair blocks.
inline const char* kImTwoTypes = R"($imdata
@ water
  8 0.0 0.0 0.2 O
  1 1.4 0.0 -0.9 H
  1 -1.4 0.0 -0.9 H
x
  1 0.0 0.0 0.2
  2 1.4 0.0 -0.9
  2 -1.4 0.0 -0.9
e -76.0 h 0.5 q 0
c
 -0.8 1.0 2.0 3.0
  0.3 0.5 1.5 0.7
@ ion
 11 0.0 0.0 0.0 Na
x
  1 0.0 0.0 0.0
e -162.0 h 0.1 q 1
c
  0.9 2.0 1.0 5.0
)";

}  // namespace mm_test
}  // namespace kelvane
