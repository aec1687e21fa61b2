// Kelvane: entry point. Everything happens in run_main.
#include "job/job.h"
#include "runtime/runtime.h"

int main(int argc, char** argv) {
  return kelvane::run_main(argc, argv, kelvane::job_print_banner, kelvane::job_run_task);
}
