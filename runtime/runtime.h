// Run-time services: start-up and end of the run, the memory pool, the named
// record store, message passing between nodes, timer sections, the fatal stop
// and the reader of input groups.
//
// Every node is one single-threaded process; these services are process-wide.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>

namespace kelvane {

// ---------------------------------------------------------------- run state
// Set once by msg_init and never changed during a run.
struct RunState {
  int32_t nodes = 1;        // node count
  int32_t node = 0;         // own node number
  int32_t master = 1;       // 1 on node 0
  int32_t per_host = 1;     // processes per host (msg_processes_per_host)
  double wall_start = -1;   // whole seconds of the transport clock at msg_init; <0: not yet
};
extern RunState run_state;

// ---------------------------------------------------------------- start-up
// The steps of a run in their fixed order around the program's own two:
// `banner` prints its banner, `task` runs the task of the input (main hands
// in the task driver, so that the run frame needs nothing above it).
int run_main(int argc, char** argv, void (*banner)(), void (*task)());
void run_redirect_streams(char** args, int count);
// Puts /dev/null, open for reading, on a standard descriptor (0, 1, 2) that
// the run was started without, so that no file opened later takes its number.
void run_hold_standard_descriptors();
void run_install_signal_handlers();
void run_on_signal(int signal);
struct SystemSettings {
  int32_t memory[2];
  int32_t disk[2];
  char path[1024];
};
void run_system_defaults(int32_t* memory, int32_t* disk, char* path);
void run_read_system_group();
void run_print_node_hosts();
void run_print_statistics();
[[noreturn]] void run_finish_early();
// Flushes standard output; when anything printed could not be written (a
// full disk, /dev/full) says so on standard error and ends with status 1.
void run_check_output();
void mem_print_usage();
// The line after a refused request for `bytes` of memory for `what` ("memory
// pool", a `noun` "pool") sized by `setting` ("$system memory=MB"): the limit
// of this process that refused it, else the memory of the machine.
void mem_explain_refusal(int64_t bytes, const char* what, const char* noun, const char* setting);
// Advice on the whole 4 KB pages inside [first, first + bytes) of the pool:
// small pages (`small`) where a block is touched only here and there, so that
// one touched entry does not set up a whole 2 MB page; huge pages again
// otherwise (advice only: the memory serves either way).
void mem_advise_pages(void* first, int64_t bytes, bool small);

// ---------------------------------------------------------------- fatal stop
// Flushes standard output and aborts the run; the signal handler prints
// "\n  process %d got signal 6\n" on both streams and the process exits with 1.
[[noreturn]] void run_fatal_stop();
// Prints the message on the master (printf-like), then run_fatal_stop on
// every node that calls it.
[[noreturn]] void run_fatal_stop_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Unit tests may install a hook that is called by run_fatal_stop before the
// abort (for example one that throws); production code never sets it.
using FatalStopHook = void (*)();
extern FatalStopHook run_fatal_stop_hook;

// ---------------------------------------------------------------- memory pool
// MemoryOp codes: 0 create, 1 allocate/resize newest, -1 release (and all newer),
// 'm' bytes free, 'u' peak bytes, 'z' list blocks.
using MemoryHookFn = void* (*)(void* block, int64_t bytes, int32_t op);
extern MemoryHookFn mem_hook;
void* mem_stack_allocator(void* block, int64_t bytes, int32_t op);

// Typed shorthands for the two common calls of the hook.
template <class T = double>
inline T* mem_take(int64_t count) {
  return static_cast<T*>(mem_hook(nullptr, count * static_cast<int64_t>(sizeof(T)), 1));
}
inline void mem_release(void* block) { mem_hook(block, 0, -1); }

// ---------------------------------------------------------------- record store
void rec_write(const char* name, int64_t offset, const void* buffer, int64_t length);
void rec_read(const char* name, int64_t offset, void* buffer, int64_t length);
// Where `length` bytes of record `name` from byte `offset` lie when the store
// is held in memory, for reading large records in place; nullptr when the
// store is a set of files (read a copy then).  Checked like rec_read and
// counted as read; valid until the store is closed.
const void* rec_view(const char* name, int64_t offset, int64_t length);
// The same for a run of doubles: the view only when it also starts on a
// double boundary (records follow one another at any byte offset), else
// nullptr, checked but not counted (read a copy then).
const double* rec_view_doubles(const char* name, int64_t offset, int64_t length);
void rec_allocate(const char* name, int64_t bytes);
void rec_free(const char* name);
int32_t rec_exists(const char* name);
// Bytes that a new record could still take (the store's capacity beyond its
// end).
int64_t rec_free_space();
// Declares that the job writes `bytes` of further records while record
// `name` stands (a later call replaces the figure; 0 withdraws it): the
// advice after "out of disk space" for that record counts them, so that the
// size it names lets the job run on.
void rec_note_later_records(const char* name, int64_t bytes);
void rec_skip(const char* name, int64_t offset, int64_t length);
void rec_copy(const char* destination, const char* source, int64_t destination_offset,
              int64_t source_offset, int64_t length);
void rec_open_store(const char* path, int32_t disk);
void rec_close_store();
void rec_print_usage();
void rec_operate(const char* name, int64_t offset, void* buffer, int64_t length, int32_t op);
// Size of one scratch file in file mode, taken at the next rec_open_store;
// 0 restores the normal 1 GiB. Only tests change it.
void rec_set_scratch_file_size(int64_t bytes);
// Removes the scratch files by their stored names; async-signal-safe (used
// by the signal handler).
void rec_remove_scratch_files_on_signal();

// ---------------------------------------------------------------- messages
// MessageType: 0 bytes, 1 int32, 2 double, 3 int64.
// MessageOp: 's' send, 'r' receive, 'b' broadcast from partner, '+' sum onto
// partner, '<' '>' min/max onto the master, 'i' statistics, 0 set sizes, -1 release.
void msg_transfer(void* buffer, int32_t count, int32_t type, int32_t partner, int32_t op);
void msg_init(int* argc, char*** argv);
void msg_default_buffer_sizes(int32_t* sizes);
void msg_release_buffers();
void msg_barrier();
void msg_print_statistics();
int32_t msg_processes_per_host();
struct MessageStatistics {
  int32_t sent, received, kb_sent, kb_received;
  double seconds_sending, seconds_receiving;
};

// The transport underneath msg_transfer (serial in the default build).
void msg_transport_init(int* argc, char*** argv);
int32_t msg_transport_node_count();
int32_t msg_transport_node_id();
// Point-to-point channels: the program's own sends and receives, and the
// exchanges inside the exact int64 sum; a message of one channel never
// matches a receive of the other.
constexpr int32_t kMsgChannelProgram = 0;
constexpr int32_t kMsgChannelReduction = 1;
void msg_transport_send(const void* buffer, int32_t count, int32_t type, int32_t node,
                        int32_t channel = kMsgChannelProgram);
void msg_transport_receive(void* buffer, int32_t count, int32_t type, int32_t node,
                           int32_t channel = kMsgChannelProgram);
void msg_transport_broadcast(void* buffer, int32_t count, int32_t type, int32_t root);
void msg_transport_reduce(const void* source, void* result, int32_t count, int32_t type,
                          int32_t op, int32_t root);
void msg_transport_barrier();
void msg_transport_finalize();
[[noreturn]] void msg_transport_abort();
double msg_transport_wall_clock();
int32_t msg_transport_initialized();

// ---------------------------------------------------------------- clocks, timers
double tim_cpu_seconds();
double tim_wall_seconds();
// TimerCode: '-' start, '+' stop, '0' reset, 'r' report, 'T' wall seconds.
double tim_section(const char* label, int32_t code);
// The same on one node alone (no communication): for work that only the
// master does, such as the optimiser's algebra. Other nodes' columns stay 0.
double tim_section_local(const char* label, int32_t code);
void tim_print_line(const char* label, const double* accumulator);
// Number of registered sections; forgetting all of them. For tests.
int32_t tim_section_count();
void tim_clear_sections();

// ---------------------------------------------------------------- input groups
// Numbers are checked as they are read: a value that is not finite (1e309,
// 1/0, 0/0) is refused, and so is one outside [low, high]. Integers are kept
// within +-kInputIntegerLimit whatever the bounds say, so that no count or
// index read from the input can overflow the arithmetic done with it.
constexpr double kInputUnbounded = 1.0e308;
constexpr int32_t kInputIntegerLimit = 1000000000;
struct InputVariable {
  const char* name;   // lower case
  int32_t type;       // 0 string, 1 int32, 2 double
  int32_t count;      // elements (string: buffer size with terminator)
  void* destination;  // null: parse and discard
  double low = -kInputUnbounded;  // valid range of every element (numbers)
  double high = kInputUnbounded;
};
// Result: 0 read (or absent), -1 unknown name, -2 unreadable, missing,
// non-finite or out-of-range value, -3 no "$end".
int32_t inp_read_group(std::FILE* file, const char* group, int32_t n, const InputVariable* vars);
inline int32_t inp_read_group(std::FILE* file, const char* group,
                              std::initializer_list<InputVariable> vars) {
  return inp_read_group(file, group, static_cast<int32_t>(vars.size()), vars.begin());
}
int32_t inp_match_group(std::FILE* file, const char* name, int32_t search);
void inp_to_upper(char* text);
void inp_to_lower(char* text);

}  // namespace kelvane
