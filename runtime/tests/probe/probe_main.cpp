// A stand-in program for the exit-path tests: run_main with a banner and a
// task of its own. The task is chosen by the environment variable
// KELVANE_PROBE: "normal", "early", "fatal" or "wait" (blocks until a
// signal arrives).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/runtime.h"

namespace kelvane {

void job_print_banner() { std::printf(" probe banner\n"); }

void job_run_task() {
  const char* mode = std::getenv("KELVANE_PROBE");
  if (!mode) mode = "normal";
  double values[4] = {1, 2, 3, 4};
  rec_write("probe", 0, values, sizeof values);
  double* block = mem_take(1000);
  tim_section("probe section", '-');
  tim_section("probe section", '+');
  mem_release(block);
  if (std::strcmp(mode, "fatal") == 0) {
    std::printf(" probe stops\n");
    run_fatal_stop();
  }
  if (std::strcmp(mode, "early") == 0) run_finish_early();
  if (std::strcmp(mode, "wait") == 0) {
    std::printf(" probe waits\n");
    std::fflush(stdout);
    for (;;) pause();
  }
  std::printf(" probe task done\n");
}

}  // namespace kelvane

int main(int argc, char** argv) {
  return kelvane::run_main(argc, argv, kelvane::job_print_banner, kelvane::job_run_task);
}
