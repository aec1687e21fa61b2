/*
 * Checks the message layer, the clocks, the fatal stop and the section timers in a run of one
 * node. OneNodeTest rebuilds the global run_state before each of its tests, and TimerTest adds an
 * empty section table, since both outlive a single test. The clock and fatal stop tests do without
 * a fixture and set the global state they need themselves.
 */
#include <stdio_ext.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using testing_support::fatal_output;
using testing_support::printed;

class OneNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::install_fatal_hook();
    // Must come before msg_init, which fills in the state; resetting afterwards would wipe the
    // node counts.
    run_state = RunState{};
    int argc = 0;
    char** argv = nullptr;
    msg_init(&argc, &argv);
  }
};

TEST_F(OneNodeTest, InitSetsTheRunStateOfASerialRun) {
  EXPECT_EQ(run_state.nodes, 1);
  EXPECT_EQ(run_state.node, 0);
  EXPECT_EQ(run_state.master, 1);
  EXPECT_EQ(run_state.per_host, 1);
  EXPECT_GE(run_state.wall_start, 0);
  EXPECT_GE(tim_wall_seconds(), 0);
  int32_t sizes[2];
  msg_default_buffer_sizes(sizes);
  EXPECT_EQ(sizes[0], 131072);
  EXPECT_EQ(sizes[1], 32768);
}

TEST_F(OneNodeTest, EveryOperationReturnsAtOnceAndNothingIsCounted) {
  double v[3] = {1.5, -2, 3};
  // 2^53 + 1 has no exact double, so a detour through double would turn it into 2^53 and be
  // noticed.
  int64_t big[2] = {(int64_t{1} << 53) + 1, 7};
  for (int op : {'+', '<', '>', 'b', 's', 'r'}) msg_transfer(v, 3, 2, 0, op);
  msg_transfer(big, 2, 3, 0, '+');
  EXPECT_EQ(v[0], 1.5);
  EXPECT_EQ(v[1], -2);
  EXPECT_EQ(big[0], (int64_t{1} << 53) + 1);
  MessageStatistics s{-1, -1, -1, -1, -1, -1};
  msg_transfer(&s, 1, 0, 0, 'i');
  EXPECT_EQ(s.sent, -1);  // untouched: one node keeps no statistics
  EXPECT_EQ(printed(msg_print_statistics), "");
  msg_barrier();
  msg_release_buffers();
}

TEST(WallClock, FirstCallWithoutStartRecordsItAndReturnsZero) {
  // Drops a start time recorded by an earlier test, so that the next call really is the first.
  run_state = RunState{};
  EXPECT_EQ(tim_wall_seconds(), 0);
  EXPECT_GE(run_state.wall_start, 0);
}

TEST(CpuClock, GrowsWithWork) {
  double t0 = tim_cpu_seconds();
  volatile double x = 0;
  // The volatile x keeps the work from being optimized away. The loop ends after 0.02 s of CPU
  // time or 20000000 rounds.
  for (int i = 0; i < 20000000 && tim_cpu_seconds() - t0 < 0.02; ++i) x = x + std::sqrt(i);
  EXPECT_GT(tim_cpu_seconds(), t0);
}

// The hook leaves by throwing and cannot return a result, so it records it here.
bool stdout_was_flushed = false;
void check_flushed_then_throw() {
  // __fpending counts the bytes still waiting in the buffer of stdout; zero means the flush came
  // before the hook.
  stdout_was_flushed = __fpending(stdout) == 0;
  throw testing_support::FatalStop{};
}

TEST(FatalStop, FlushesStandardOutputBeforeTheHook) {
  testing::internal::CaptureStdout();
  std::printf("message before the stop");
  run_fatal_stop_hook = check_flushed_then_throw;
  EXPECT_THROW(run_fatal_stop(), testing_support::FatalStop);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "message before the stop");
  EXPECT_TRUE(stdout_was_flushed);
  // The hook is global, so the usual one is put back for later tests.
  testing_support::install_fatal_hook();
}

// ---------------------------------------------------------------- timers
class TimerTest : public OneNodeTest {
 protected:
  void SetUp() override {
    OneNodeTest::SetUp();
    tim_clear_sections();
  }
  void TearDown() override { tim_clear_sections(); }
};

TEST_F(TimerTest, ReportLineFormatAndEfficiency) {
  // The first value is the CPU time and the last the wall time: 2.5 / 3.0 gives 83.3%. With a wall
  // time of 0 the line shows 100.0% instead of a quotient.
  const double v[3] = {2.5, 2.5, 3.0};
  EXPECT_EQ(printed([&] { tim_print_line("SCF Equations", v); }),
            " time: SCF Equations                    :     2.5 s CPU  83.3% used     3.0 s wall\n");
  const double zero_wall[3] = {0.4, 0.4, 0.0};
  EXPECT_EQ(printed([&] { tim_print_line("x", zero_wall); }),
            " time: x                                :     0.4 s CPU 100.0% used     0.0 s wall\n");
}

TEST_F(TimerTest, StartStopResetAndReport) {
  // '-' starts the section, '+' stops it and returns its CPU sum, '0' resets that sum and 'r'
  // prints it.
  EXPECT_EQ(tim_section("work", '-'), 0);
  double t0 = tim_cpu_seconds();
  volatile double x = 0;
  while (tim_cpu_seconds() - t0 < 0.02) x = x + 1;
  double cpu = tim_section("work", '+');
  // A little below the 0.02 s spent, to leave room for the steps of the clock.
  EXPECT_GE(cpu, 0.015);
  EXPECT_EQ(tim_section("work", 'x'), cpu);  // other codes: the CPU sum
  std::string line = printed([] { tim_section("work", 'r'); });
  EXPECT_EQ(line.rfind(" time: work                             :", 0), 0u) << line;
  EXPECT_EQ(tim_section("work", '0'), 0);
  EXPECT_EQ(tim_section("work", 'T'), 0);
  EXPECT_EQ(printed([] { EXPECT_EQ(tim_section("work", 'r'), 0); }), "");  // CPU sum 0
  // The end-of-run report still has the whole run.
  std::string report = printed([] { tim_section(nullptr, 'r'); });
  // A null label reports on the whole run, whose sums the '0' above did not clear.
  EXPECT_EQ(report.rfind(" time: work ", 0), 0u) << report;
  EXPECT_EQ(tim_section_count(), 1);
}

TEST_F(TimerTest, LabelsAreSignificantIn32CharactersAndAt127Sections) {
  // Both labels share their first 32 characters, up to the 5, and so count as one section.
  tim_section("abcdefghijklmnopqrstuvwxyz012345-one", '0');
  tim_section("abcdefghijklmnopqrstuvwxyz012345-two", '0');
  EXPECT_EQ(tim_section_count(), 1);
  // Adds 126 labels to the one above, which makes 127.
  for (int i = 1; i < 127; ++i) tim_section(("label " + std::to_string(i)).c_str(), '0');
  EXPECT_EQ(tim_section_count(), 127);
  tim_section("label 5", '0');  // known labels still work
  // One label more is not taken in: nothing is printed and the count stays at 127.
  EXPECT_EQ(fatal_output([] { tim_section("label 127", '0'); }), "");
  EXPECT_EQ(tim_section_count(), 127);
}

}  // namespace
}  // namespace kelvane
