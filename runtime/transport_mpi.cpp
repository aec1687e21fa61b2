// Multi-process transport over MPI: one node per MPI process of the world
// communicator. It takes the place of the serial transport in builds with
// KELVANE_MPI switched on; the message layer above it cuts messages into
// pieces and counts them, this file only moves the bytes.
#include <mpi.h>

#include <cstdlib>
#include <ctime>

#include "runtime/msg_chunks.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The program's own communicator (a duplicate of the world), so that no
// message of another library in the process can match one of ours.
MPI_Comm world = MPI_COMM_NULL;

// Tags of the point-to-point channels.
constexpr int kTagProgram = 17;
constexpr int kTagReduction = 18;

int channel_tag(int32_t channel) {
  return channel == kMsgChannelReduction ? kTagReduction : kTagProgram;
}

// Element types of the wire. Bytes travel as unsigned char, which, unlike
// MPI_BYTE, supports the sum, minimum and maximum reductions.
MPI_Datatype wire_type(int32_t type) {
  switch (type) {
    case 1: return MPI_INT32_T;
    case 2: return MPI_DOUBLE;
    case 3: return MPI_INT64_T;
    default: return MPI_UNSIGNED_CHAR;
  }
}

MPI_Op wire_operation(int32_t op) {
  switch (op) {
    case '<': return MPI_MIN;
    case '>': return MPI_MAX;
    default: return MPI_SUM;
  }
}

bool running() {
  int started = 0, finished = 0;
  MPI_Initialized(&started);
  MPI_Finalized(&finished);
  return started && !finished;
}

}  // namespace

void msg_transport_init(int* argc, char*** argv) {
  int started = 0;
  MPI_Initialized(&started);
  if (!started) MPI_Init(argc, argv);
  if (world == MPI_COMM_NULL) {
    MPI_Comm_dup(MPI_COMM_WORLD, &world);
    // A failed transfer ends the whole run with the library's own message.
    MPI_Comm_set_errhandler(world, MPI_ERRORS_ARE_FATAL);
  }
}

int32_t msg_transport_node_count() {
  int size = 1;
  MPI_Comm_size(world, &size);
  return size;
}

int32_t msg_transport_node_id() {
  int rank = 0;
  MPI_Comm_rank(world, &rank);
  return rank;
}

void msg_transport_send(const void* buffer, int32_t count, int32_t type, int32_t node,
                        int32_t channel) {
  MPI_Send(buffer, count, wire_type(type), node, channel_tag(channel), world);
}

void msg_transport_receive(void* buffer, int32_t count, int32_t type, int32_t node,
                           int32_t channel) {
  MPI_Recv(buffer, count, wire_type(type), node, channel_tag(channel), world, MPI_STATUS_IGNORE);
}

void msg_transport_broadcast(void* buffer, int32_t count, int32_t type, int32_t root) {
  MPI_Bcast(buffer, count, wire_type(type), root, world);
}

// The result lands in `result` on the root; the other nodes' `result` is not
// touched. A root that reduces a buffer onto itself does so in place, since
// the send and receive buffers of a reduction must not overlap.
void msg_transport_reduce(const void* source, void* result, int32_t count, int32_t type,
                          int32_t op, int32_t root) {
  const void* send = source;
  if (source == result && msg_transport_node_id() == root) send = MPI_IN_PLACE;
  MPI_Reduce(send, result, count, wire_type(type), wire_operation(op), root, world);
}

void msg_transport_barrier() { MPI_Barrier(world); }

namespace {
// The shared counter: one int64 in a window on node 0, read and advanced by
// an atomic fetch-and-add from any node while every node holds a shared
// lock on the window.
MPI_Win counter_window = MPI_WIN_NULL;
}  // namespace

void msg_transport_counter_open() {
  int rank = 0;
  MPI_Comm_rank(world, &rank);
  int64_t* base = nullptr;
  const MPI_Aint bytes = rank == 0 ? static_cast<MPI_Aint>(sizeof(int64_t)) : 0;
  MPI_Win_allocate(bytes, static_cast<int>(sizeof(int64_t)), MPI_INFO_NULL, world, &base, &counter_window);
  MPI_Win_lock_all(0, counter_window);
  if (rank == 0) {
    const int64_t zero = 0;
    MPI_Put(&zero, 1, MPI_INT64_T, 0, 0, 1, MPI_INT64_T, counter_window);
    MPI_Win_flush(0, counter_window);
  }
  MPI_Barrier(world);  // the counter at 0 before any node takes a number
}

int64_t msg_transport_counter_next() {
  const int64_t one = 1;
  int64_t taken = 0;
  MPI_Fetch_and_op(&one, &taken, MPI_INT64_T, 0, 0, MPI_SUM, counter_window);
  MPI_Win_flush(0, counter_window);
  return taken;
}

void msg_transport_counter_close() {
  MPI_Win_unlock_all(counter_window);
  MPI_Win_free(&counter_window);  // collective: every node has stopped taking numbers
}

void msg_transport_finalize() {
  if (!running()) return;
  if (world != MPI_COMM_NULL) MPI_Comm_free(&world);
  MPI_Finalize();
}

int32_t msg_transport_initialized() {
  int started = 0;
  MPI_Initialized(&started);
  return started ? 1 : 0;
}

// Raises the abort signal: the run's handler prints the signal line, removes
// this node's scratch files and ends the process with status 1. The launcher
// sees a process end without finishing the transport and stops every other
// node of the run (their handlers clean up the same way).
void msg_transport_abort() { std::abort(); }

// Seconds of the calendar clock to the microsecond, the same origin on every
// node.
double msg_transport_wall_clock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

}  // namespace kelvane
