// The banner printed at the start of every run.
#include <cstdio>
#include <ctime>

#include "job/job.h"
#include "runtime/runtime.h"

#ifndef KELVANE_VERSION
#error "KELVANE_VERSION must be defined by the build (the project version)"
#endif

namespace kelvane {

namespace {
// Release date of this version, year.month.day.
constexpr const char* kReleaseDate = "2026.12.16";
}  // namespace

void job_print_banner() {
  if (!run_state.master) return;
  std::printf(" Kelvane %s (%s)\n\n", KELVANE_VERSION, kReleaseDate);
  std::time_t now = std::time(nullptr);
  // ctime's text ends in a newline, so an empty line follows the date.
  std::printf(" date: %s\n", std::ctime(&now));
  if (run_state.nodes > 1) {
    if (run_state.per_host == 1) {
      std::printf(" parallel on %d processors\n", run_state.nodes);
    } else {
      std::printf(" parallel on %d (%d*%d) processors\n", run_state.nodes, run_state.per_host,
                  run_state.nodes / run_state.per_host);
    }
  }
  std::fflush(stdout);
}

}  // namespace kelvane
