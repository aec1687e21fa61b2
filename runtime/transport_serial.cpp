// Serial transport: a run of one process. Every data movement is a no-op,
// the node count is 1 and the own node number 0. A multi-process transport
// replaces this file with the same operations.
#include <csignal>
#include <cstdlib>
#include <ctime>

#include "runtime/msg_chunks.h"
#include "runtime/runtime.h"

namespace kelvane {

void msg_transport_init(int*, char***) {}
int32_t msg_transport_node_count() { return 1; }
int32_t msg_transport_node_id() { return 0; }
void msg_transport_send(const void*, int32_t, int32_t, int32_t, int32_t) {}
void msg_transport_receive(void*, int32_t, int32_t, int32_t, int32_t) {}
void msg_transport_broadcast(void*, int32_t, int32_t, int32_t) {}
void msg_transport_reduce(const void*, void*, int32_t, int32_t, int32_t, int32_t) {}
void msg_transport_barrier() {}
void msg_transport_finalize() {}
int32_t msg_transport_initialized() { return 1; }

// One node: the counter is the message layer's own.
namespace {
int64_t counter = 0;
}  // namespace
void msg_transport_counter_open() { counter = 0; }
int64_t msg_transport_counter_next() { return counter++; }
void msg_transport_counter_close() {}

// Ends the process through the abort signal, which the run's handler turns
// into the signal line and exit status 1.
void msg_transport_abort() { std::abort(); }

// Seconds of the calendar clock to the microsecond, the same origin on every
// node.
double msg_transport_wall_clock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

}  // namespace kelvane
