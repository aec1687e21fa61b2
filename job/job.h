// Job control: banner, task driver, group "control" and the job records;
// the theory classes and name tests come with input/theory_class.h.
#pragma once

#include <cstdint>

#include "input/theory_class.h"

namespace kelvane {

// ---------------------------------------------------------------- banner, task driver
// Program name, version and release date line, the date and, with more than
// one node, the processor count; master only.
void job_print_banner();

// Reads group "control", broadcasts the task name and runs its handler
// (after the job set-up for every task outside the first block of the task
// table). Returns when the task is done; test tasks end the process.
void job_run_task();

// Hook for task names beginning with "TEST" (other than "TEST_V"): runs the
// numerical gradient check for "TEST_V44BBA", then ends the process with
// exit status 0 without the end-of-run statistics.
[[noreturn]] void job_run_test_task(const char* name);

// Task "MPITEST": broadcast and reduction rates of the message layer.
void job_task_mpitest();

// One row of the task table. A row whose handler is not built yet has a null
// handler and names what is missing in `missing`; running it stops the run
// with a message (job_stop_unavailable).
struct JobTask {
  const char* name;     // exact task name, upper case
  bool set_up;          // the job set-up runs before the handler
  void (*handler)();    // null: not available in this build
  const char* missing;  // what the user lacks when handler is null
};

// The row of the task table with exactly this name; null for none (names
// beginning with "TEST" other than "TEST_V" and unknown names have no row).
const JobTask* job_find_task(const char* name);

// Whether the task of record "task" is `name` (upper case), on every node
// alike (collective; false without the record).
bool job_task_is(const char* name);

// ---------------------------------------------------------------- job set-up
// Prepares the molecule, basis sets and method options as records before a
// task handler runs. Every node calls it.
void job_set_up();

// ---------------------------------------------------------------- group "control"
// Reads groups "control" (and "d2edr2" for numerical second derivatives) from
// standard input and writes the job records; master only (other nodes return
// at once, nothing is broadcast).
void job_read_control_group();

}  // namespace kelvane
