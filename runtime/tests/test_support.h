// Helpers of the run-time unit tests: the fatal stop becomes an exception
// and standard output is captured to check the printed messages.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane::testing_support {

struct FatalStop {};

inline void throw_fatal_stop() { throw FatalStop{}; }

// Installs the throwing hook (idempotent); call from every fixture.
inline void install_fatal_hook() { run_fatal_stop_hook = throw_fatal_stop; }

// Ends a capture of standard output where an action threw, and prints what
// was captured.
inline void release_capture() {
  const std::string out = testing::internal::GetCapturedStdout();
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
}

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
  } catch (...) {
    release_capture();
    throw;
  }
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(stopped) << "no fatal stop; printed: " << out;
  return out;
}

// Runs `action` and returns what it printed on standard output.
// An action that throws (a fatal stop) closes the capture and shows what it
// printed before the exception goes on: an open capture would abort the
// program at the next test's capture, far from the test that failed.
template <class Action>
std::string printed(Action&& action) {
  testing::internal::CaptureStdout();
  try {
    action();
  } catch (...) {
    release_capture();
    throw;
  }
  return testing::internal::GetCapturedStdout();
}

// A file of the tests in TMPDIR (default /tmp): `stem`.PID, or
// `stem`PID_N`suffix` for one of several.
inline std::string temporary_path(const std::string& stem, const std::string& suffix = "") {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && dir[0] ? dir : "/tmp") + "/" + stem + std::to_string(static_cast<long long>(::getpid())) +
         suffix;
}

// A template for mkdtemp or mkstemp in TMPDIR (default /tmp):
// TMPDIR/`stem`XXXXXX. The string's buffer is the template to pass.
inline std::string temporary_template(const std::string& stem) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && dir[0] ? dir : "/tmp") + "/" + stem + "XXXXXX";
}

// Points standard input at a file holding `text`. The open stream keeps the
// text; the name goes at once, so that no test, passing or failing, leaves
// the file behind.
inline bool input_from_text(const std::string& stem, const std::string& text) {
  const std::string path = temporary_path(stem + ".");
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fputs(text.c_str(), f);
  std::fclose(f);
  const bool reopened = std::freopen(path.c_str(), "r", stdin) != nullptr;
  std::remove(path.c_str());
  return reopened;
}

// Files that must outlive the test that wrote them (a basis library read by
// name later): removed when the test program ends.
inline void remove_at_exit(const std::string& path) {
  static struct Files {
    std::vector<std::string> paths;
    ~Files() {
      for (const std::string& p : paths) std::remove(p.c_str());
    }
  } files;
  files.paths.push_back(path);
}

}  // namespace kelvane::testing_support
