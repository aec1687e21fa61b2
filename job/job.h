// Job control: banner, task driver, group "control" and the job records,
// theory classes.
#pragma once

#include <cstdint>

namespace kelvane {

void job_print_banner();
void job_run_task();

}  // namespace kelvane
