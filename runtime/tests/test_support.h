// Helpers of the run-time unit tests: the fatal stop becomes an exception
// and standard output is captured to check the printed messages.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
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
// name later): removed when the test program ends, also when it ends on a
// signal (a crash, an abort, a stop from outside). Only the process that
// registered a file removes it, not the children of death tests.
namespace at_exit_files {
constexpr int kMax = 4096;
constexpr int kPathBytes = 512;
inline char paths[kMax][kPathBytes];
inline volatile int count = 0;
inline pid_t owner = 0;
inline constexpr int kSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTERM, SIGINT, SIGHUP};
inline struct sigaction previous[sizeof kSignals / sizeof kSignals[0]];

inline void remove_all() {
  if (::getpid() != owner) return;
  for (int i = 0; i < count; ++i) ::unlink(paths[i]);
}

// Removes the files, then hands the signal to the handler that was there
// before (a sanitizer's, or the default action).
inline void on_signal(int sig) {
  remove_all();
  for (size_t k = 0; k < sizeof kSignals / sizeof kSignals[0]; ++k)
    if (kSignals[k] == sig) sigaction(sig, &previous[k], nullptr);
  ::raise(sig);
}

inline void install() {
  owner = ::getpid();
  std::atexit(remove_all);
  struct sigaction action = {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  for (size_t k = 0; k < sizeof kSignals / sizeof kSignals[0]; ++k) sigaction(kSignals[k], &action, &previous[k]);
}
}  // namespace at_exit_files

inline void remove_at_exit(const std::string& path) {
  namespace f = at_exit_files;
  if (f::owner == 0) f::install();
  if (f::count >= f::kMax || path.size() >= static_cast<size_t>(f::kPathBytes)) {
    ADD_FAILURE() << "too many or too long temporary files to remove at exit: " << path;
    return;
  }
  std::snprintf(f::paths[f::count], f::kPathBytes, "%s", path.c_str());
  f::count = f::count + 1;
}

}  // namespace kelvane::testing_support
