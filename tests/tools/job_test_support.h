// Shared set-up of the job tests: a pool and an in-memory record store for
// the whole test program, an input file on standard input, fatal stops that
// throw, and removal of the job records between tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "job/job.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane::test {

struct FatalStop {};
inline void throw_fatal_stop() { throw FatalStop{}; }

// The job records in the order in which the control-group reader writes them.
inline constexpr const char* kJobRecords[] = {
    "a137",   "fit",     "task",  "theory", "state",   "weight",   "four",    "nuc",
    "dual",   "field",   "num_nd", "num_dx", "num_kd", "nwave",    "wave",    "polariz",
    "PRINT",  "NEval",   "grid",  "magnetic", "scfsave", "nosave", "bfname"};

// Empties the record store: the job records and whatever the set-up and the
// tasks created after them.
inline void free_job_records() { rec_open_store("", -64); }

// Points standard input at a file holding `text` (none is left in TMPDIR).
inline void set_input(const std::string& text) {
  ASSERT_TRUE(testing_support::input_from_text("kelvane_job_test_input", text));
}

inline std::string captured_stdout() {
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

class JobTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool created = false;
    if (!created) {
      mem_hook(nullptr, 64LL << 20, 0);
      rec_open_store("", -64);
      created = true;
    }
    run_fatal_stop_hook = throw_fatal_stop;
  }
  void SetUp() override {
    free_job_records();
    saved_state_ = run_state;
  }
  void TearDown() override {
    run_state = saved_state_;
    free_job_records();
  }

  template <class T>
  T read_value(const char* name, int64_t offset = 0) {
    T value{};
    rec_read(name, offset, &value, sizeof value);
    return value;
  }
  std::string read_text(const char* name, int64_t length) {
    std::string text(static_cast<size_t>(length), '\0');
    rec_read(name, 0, text.data(), length);
    return std::string(text.c_str());
  }
  // The record holds exactly `length` bytes: they can be read, one more cannot.
  void expect_record_length(const char* name, int64_t length) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    EXPECT_NO_THROW(rec_read(name, 0, buffer.data(), length)) << name;
    testing::internal::CaptureStdout();
    EXPECT_THROW(rec_read(name, 0, buffer.data(), length + 1), FatalStop) << name;
    captured_stdout();
  }

 private:
  RunState saved_state_;
};

}  // namespace kelvane::test
