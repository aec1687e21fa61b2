// Task "MPITEST": measures the broadcast and reduction rates of the message
// layer.
#include <cstdio>

#include "job/job.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Largest block count (in units of 2^20 doubles) whose element count still
// fits the int32 count of a message.
constexpr int32_t kMaxMegaDoubles = 2047;

// Times m transfers of the block under one timer section and prints the rate
// in whole MB per wall second.
void time_transfers(const char* label, double* block, int32_t n, int32_t m, int32_t op) {
  tim_section(label, '0');
  tim_section(label, '-');
  for (int32_t i = 0; i < m; ++i) msg_transfer(block, n, 2, 0, op);
  tim_section(label, '+');
  const double seconds = tim_section(label, 'T');
  tim_section(label, 'r');
  if (run_state.master) {
    const long long megabytes = static_cast<long long>(n) * m * 8 / 1048576;
    // Transfers shorter than a whole second of the wall clock give an
    // infinite rate, printed as "inf".
    std::printf(" %-10s: %8.1lf MB/s\n", label, static_cast<double>(megabytes) / seconds);
    std::fflush(stdout);
  }
}

}  // namespace

void job_task_mpitest() {
  int32_t sizes[2] = {1, 128};  // n (units of 2^20 doubles), m (repetitions)
  if (run_state.master) {
    if (inp_read_group(stdin, "mpitest", {{"n", 1, 1, &sizes[0]}, {"m", 1, 1, &sizes[1]}}) != 0)
      run_fatal_stop();
    if (sizes[0] < 0 || sizes[0] > kMaxMegaDoubles || sizes[1] < 0) {
      std::printf("\n MPI performance test: n=%d m=%d? n must lie in 0 to %d, m must not be"
                  " negative\n",
                  sizes[0], sizes[1], kMaxMegaDoubles);
      run_fatal_stop();
    }
    sizes[0] *= 1048576;
    std::printf("\n MPI performance test: N=%d M=%d, %lld bytes\n", sizes[0], sizes[1],
                static_cast<long long>(sizes[0]) * sizes[1] * 8);
  }
  msg_transfer(&sizes[0], 1, 1, 0, 'b');
  msg_transfer(&sizes[1], 1, 1, 0, 'b');
  const int32_t n = sizes[0];
  const int32_t m = sizes[1];

  double* block = mem_take<double>(n);
  const double fill = run_state.master ? 1.0 : 0.0;
  for (int32_t i = 0; i < n; ++i) block[i] = fill;

  time_transfers("distribute", block, n, m, 'b');
  time_transfers("reduce", block, n, m, '+');

  mem_release(block);
}

}  // namespace kelvane
