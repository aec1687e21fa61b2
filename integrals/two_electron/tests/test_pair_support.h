// Test support for the pair-list kernels: the driver helpers and a fixture
// that gives every suite a fresh memory pool.
#pragma once

#include <gtest/gtest.h>

#include "test_pair_driver.h"

namespace kelvane::pair_testing {

struct FatalStop {};
inline void throw_fatal_stop() { throw FatalStop{}; }

// Every suite starts from a fresh pool (no block lives between suites).
class PairKernelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { mem_hook(nullptr, int64_t{256} << 20, 0); }
};

}  // namespace kelvane::pair_testing
