// The program's entry: the steps of a run in their fixed order.
#include "runtime/runtime.h"

namespace kelvane {

int run_main(int argc, char** argv, void (*banner)(), void (*task)()) {
  run_hold_standard_descriptors();
  msg_init(&argc, &argv);
  run_install_signal_handlers();
  run_redirect_streams(argv + 1, argc - 1);
  banner();
  run_print_node_hosts();
  run_read_system_group();
  task();
  run_print_statistics();
  msg_release_buffers();
  run_check_output();
  return 0;
}

}  // namespace kelvane
