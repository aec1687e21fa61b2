// A fixture for the tests of the rigid-body tasks: the pool and the record
// store, a fresh folder of its own as the working directory, and a runner
// that gives a task its input on standard input and catches its stop.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "runtime/runtime.h"

namespace kelvane {

struct FatalStop {};
inline void throw_fatal_stop() { throw FatalStop{}; }

class RigidTaskTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool created = false;
    if (!created) mem_hook(nullptr, 32LL << 20, 0), created = true;
    run_fatal_stop_hook = throw_fatal_stop;
  }
  void SetUp() override {
    rec_open_store("", -64);
    const char* tmp = std::getenv("TMPDIR");
    dir_ = std::string(tmp ? tmp : "/tmp") + "/kelvane_rigid_test." + std::to_string(static_cast<long long>(::getpid()));
    std::filesystem::create_directories(dir_);
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    rec_close_store();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // Writes text (unless empty) to "input" and runs the task with it as
  // standard input; the captured output, *stopped when the run stopped.
  std::string run_task(const std::string& text, const std::function<void()>& task, bool* stopped) {
    if (!text.empty()) {
      std::FILE* f = std::fopen("input", "w");
      std::fputs(text.c_str(), f);
      std::fclose(f);
    }
    EXPECT_NE(std::freopen("input", "r", stdin), nullptr);
    testing::internal::CaptureStdout();
    *stopped = false;
    try {
      task();
    } catch (const FatalStop&) {
      *stopped = true;
    }
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
  std::string dir_;
};

}  // namespace kelvane
