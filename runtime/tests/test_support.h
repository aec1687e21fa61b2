// Helpers of the run-time unit tests: the fatal stop becomes an exception
// and standard output is captured to check the printed messages.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/runtime.h"

namespace kelvane::testing_support {

struct FatalStop {};

inline void throw_fatal_stop() { throw FatalStop{}; }

// Installs the throwing hook (idempotent); call from every fixture.
inline void install_fatal_hook() { run_fatal_stop_hook = throw_fatal_stop; }

// Runs `action`, which must end in a fatal stop; returns what it printed.
template <class Action>
std::string fatal_output(Action&& action) {
  install_fatal_hook();
  testing::internal::CaptureStdout();
  bool stopped = false;
  try {
    action();
  } catch (const FatalStop&) {
    stopped = true;
  }
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(stopped) << "no fatal stop; printed: " << out;
  return out;
}

// Runs `action` and returns what it printed on standard output.
template <class Action>
std::string printed(Action&& action) {
  testing::internal::CaptureStdout();
  action();
  return testing::internal::GetCapturedStdout();
}

}  // namespace kelvane::testing_support
