// Message layer over the transport: run state, msg_transfer with its pieces
// and counters, statistics, processes per host, clocks and the fatal stop.
#include <cstdarg>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane {

RunState run_state;
FatalStopHook run_fatal_stop_hook = nullptr;

namespace {

constexpr int32_t kSendPiece = 131072;
// How long a node other than the master waits at a fatal stop for the
// master's end (see run_fatal_stop).
constexpr unsigned kWorkerStopWaitSeconds = 10;
constexpr int32_t kReducePiece = 32768;

struct MessageLayer {
  int32_t send_piece = kSendPiece;
  int32_t reduce_piece = kReducePiece;
  std::vector<unsigned char> reduce_buffer;
  int32_t sent = 0, received = 0;
  int64_t bytes_sent = 0, bytes_received = 0;
  double seconds_sending = 0, seconds_receiving = 0;

  void zero_counters() {
    sent = received = 0;
    bytes_sent = bytes_received = 0;
    seconds_sending = seconds_receiving = 0;
  }
  void set_sizes(int32_t send, int32_t reduce) {
    send_piece = send;
    reduce_piece = reduce;
    reduce_buffer.assign(static_cast<size_t>(reduce > 0 ? reduce : 0), 0);
    zero_counters();
  }
  void count_sent(int64_t bytes, double seconds) {
    ++sent;
    bytes_sent += bytes;
    seconds_sending += seconds;
  }
  void count_received(int64_t bytes, double seconds) {
    ++received;
    bytes_received += bytes;
    seconds_receiving += seconds;
  }
};
MessageLayer layer;

int32_t element_size(int32_t type) {
  switch (type) {
    case 1: return 4;
    case 2:
    case 3: return 8;
    default: return 1;
  }
}

// Elements per piece for a piece size in bytes (at least one element).
int32_t piece_elements(int32_t piece_bytes, int32_t size) {
  int32_t n = piece_bytes / size;
  return n > 0 ? n : 1;
}

MessageStatistics current_statistics() {
  MessageStatistics s{};
  s.sent = layer.sent;
  s.received = layer.received;
  s.kb_sent = static_cast<int32_t>(layer.bytes_sent / 1024);
  s.kb_received = static_cast<int32_t>(layer.bytes_received / 1024);
  s.seconds_sending = layer.seconds_sending;
  s.seconds_receiving = layer.seconds_receiving;
  return s;
}

void print_statistics_line(int32_t node, const MessageStatistics& s) {
  std::printf(" %4d  %10d %7d %7.1lf  %10d %7d %7.1lf\n", node, s.kb_sent, s.sent,
              s.seconds_sending, s.kb_received, s.received, s.seconds_receiving);
}

// Element-wise reduction of one collective call, piece after piece through
// the reduction buffer. The result lands on `root`.
void reduce_pieces(unsigned char* data, int32_t count, int32_t type, int32_t size,
                   int32_t op, int32_t root) {
  int32_t piece = piece_elements(layer.reduce_piece, size);
  if (layer.reduce_buffer.size() < static_cast<size_t>(piece) * size)
    layer.reduce_buffer.assign(static_cast<size_t>(piece) * size, 0);
  unsigned char* buffer = layer.reduce_buffer.data();
  for (int32_t first = 0; first < count; first += piece) {
    int32_t n = count - first < piece ? count - first : piece;
    unsigned char* part = data + static_cast<int64_t>(first) * size;
    if (op == '+' && type == 3) {
      // 64-bit integers are summed exactly, node after node, on the root.
      if (run_state.node == root) {
        for (int32_t other = 0; other < run_state.nodes; ++other) {
          if (other == root) continue;
          msg_transport_receive(buffer, n, type, other, kMsgChannelReduction);
          for (int32_t i = 0; i < n; ++i) {
            int64_t a, b;
            std::memcpy(&a, part + 8 * i, 8);
            std::memcpy(&b, buffer + 8 * i, 8);
            a = static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
            std::memcpy(part + 8 * i, &a, 8);
          }
        }
      } else {
        msg_transport_send(part, n, type, root, kMsgChannelReduction);
      }
      continue;
    }
    msg_transport_reduce(part, buffer, n, type, op, root);
    if (run_state.node == root) std::memcpy(part, buffer, static_cast<size_t>(n) * size);
  }
}

}  // namespace

// ---------------------------------------------------------------- clocks
double tim_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  double user = static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec * 1e-6;
  double system = static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec * 1e-6;
  return user + system;
}

double tim_wall_seconds() {
  if (run_state.wall_start < 0) {
    run_state.wall_start = msg_transport_wall_clock();
    return 0;
  }
  return msg_transport_wall_clock() - run_state.wall_start;
}

// ---------------------------------------------------------------- fatal stop
void run_fatal_stop_printf(const char* format, ...) {
  if (run_state.master) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
  }
  run_fatal_stop();
}

void run_fatal_stop() {
  // The text still waiting in the buffer of standard output ends with the
  // stop's message. When standard output cannot take it (a full disk,
  // /dev/full, a stream open for reading only), it goes to standard error,
  // so that the reason for the stop is never lost.
  // (A fixed buffer: the stop may be one for want of memory.)
  static char pending[65536];
  size_t length = 0;
#if defined(__GLIBC__)
  if (stdout->_IO_write_ptr > stdout->_IO_write_base) {
    length = static_cast<size_t>(stdout->_IO_write_ptr - stdout->_IO_write_base);
    if (length > sizeof pending) length = sizeof pending;
    std::memcpy(pending, stdout->_IO_write_ptr - length, length);
  }
#endif
  const bool failed = std::fflush(stdout) != 0;
  const int error = errno;
  if (failed || std::ferror(stdout)) {
    std::fprintf(stderr, "%d: the output could not be written (%s)%s\n", run_state.node,
                 failed ? std::strerror(error) : "an earlier write failed",
                 length > 0 ? "; its last lines:" : "");
    std::fwrite(pending, 1, length, stderr);
    if (length > 0 && pending[length - 1] != '\n') std::fputc('\n', stderr);
    std::fflush(stderr);
  }
  if (run_fatal_stop_hook) run_fatal_stop_hook();
  // A stop that every node meets is announced by the master alone. The
  // other nodes often get there first (they print nothing on the way), and
  // their end makes the launcher end the master too, before it has printed
  // why: they wait for the master's end instead (its launcher's signal ends
  // the wait), and stop by themselves only after a while, for a stop that
  // only they meet.
  if (run_state.nodes > 1 && !run_state.master) {
    unsigned left = kWorkerStopWaitSeconds;
    while (left > 0) left = sleep(left);
  }
  msg_transport_abort();
}

// ---------------------------------------------------------------- layer
void msg_default_buffer_sizes(int32_t* sizes) {
  sizes[0] = kSendPiece;
  sizes[1] = kReducePiece;
}

void msg_init(int* argc, char*** argv) {
  msg_transport_init(argc, argv);
  run_state.nodes = msg_transport_node_count();
  run_state.node = msg_transport_node_id();
  run_state.master = run_state.node == 0 ? 1 : 0;
  if (run_state.wall_start < 0) run_state.wall_start = msg_transport_wall_clock();
  int32_t sizes[2];
  msg_default_buffer_sizes(sizes);
  if (run_state.nodes != 1) layer.set_sizes(sizes[0], sizes[1]);
  run_state.per_host = msg_processes_per_host();
}

void msg_transfer(void* buffer, int32_t count, int32_t type, int32_t partner, int32_t op) {
  if (run_state.nodes == 1) return;
  int32_t size = element_size(type);
  int32_t wire_type = (type >= 0 && type <= 3) ? type : 0;
  auto* data = static_cast<unsigned char*>(buffer);
  int64_t bytes = static_cast<int64_t>(size) * (count > 0 ? count : 0);
  bool is_partner = run_state.node == partner;
  double start = tim_cpu_seconds();
  auto elapsed = [&] { return tim_cpu_seconds() - start; };
  auto point_to_point = [&](auto&& move) {
    int32_t piece = piece_elements(layer.send_piece, size);
    for (int32_t first = 0; first < count; first += piece) {
      int32_t n = count - first < piece ? count - first : piece;
      move(data + static_cast<int64_t>(first) * size, n);
    }
  };
  switch (op) {
    case 's':
      point_to_point([&](unsigned char* p, int32_t n) { msg_transport_send(p, n, wire_type, partner); });
      layer.count_sent(bytes, elapsed());
      break;
    case 'r':
      point_to_point([&](unsigned char* p, int32_t n) { msg_transport_receive(p, n, wire_type, partner); });
      layer.count_received(bytes, elapsed());
      break;
    case 'b':
      point_to_point([&](unsigned char* p, int32_t n) { msg_transport_broadcast(p, n, wire_type, partner); });
      if (is_partner) layer.count_sent(bytes, elapsed());
      else layer.count_received(bytes, elapsed());
      break;
    case '+':
      reduce_pieces(data, count, wire_type, size, op, partner);
      if (is_partner) layer.count_received(bytes, elapsed());
      else layer.count_sent(bytes, elapsed());
      break;
    case '<':
    case '>':
      reduce_pieces(data, count, wire_type, size, op, 0);
      if (run_state.master) layer.count_received(bytes, elapsed());
      else layer.count_sent(bytes, elapsed());
      break;
    case 'i': {
      MessageStatistics s = current_statistics();
      std::memcpy(buffer, &s, sizeof s);
      break;
    }
    case 0: {
      int32_t sizes[2];
      std::memcpy(sizes, buffer, sizeof sizes);
      layer.set_sizes(sizes[0], sizes[1]);
      break;
    }
    case -1:
      layer.reduce_buffer.clear();
      layer.reduce_buffer.shrink_to_fit();
      break;
    default:
      break;
  }
}

void msg_release_buffers() {
  if (run_state.nodes != 1) {
    layer.reduce_buffer.clear();
    layer.reduce_buffer.shrink_to_fit();
  }
  msg_transport_finalize();
}

void msg_barrier() {
  if (run_state.nodes == 1) return;
  msg_transport_barrier();
}

void msg_print_statistics() {
  if (run_state.nodes == 1) return;
  MessageStatistics own = current_statistics();
  if (run_state.master) {
    std::printf(" Message passing statistics:\n"
                " node     sent KB   # msg    time          received      time\n");
    print_statistics_line(0, own);
    for (int32_t node = 1; node < run_state.nodes; ++node) {
      MessageStatistics other{};
      msg_transport_receive(&other, static_cast<int32_t>(sizeof other), 0, node);
      print_statistics_line(node, other);
    }
  } else {
    msg_transport_send(&own, static_cast<int32_t>(sizeof own), 0, 0);
  }
}

int32_t msg_processes_per_host() {
  constexpr int32_t kName = 256;
  char own[kName] = {};
  gethostname(own, kName);
  own[kName - 1] = 0;
  int32_t result = 1;
  if (run_state.nodes > 1) {
    if (run_state.master) {
      std::vector<char> names(static_cast<size_t>(run_state.nodes) * kName, 0);
      std::memcpy(names.data(), own, kName);
      for (int32_t node = 1; node < run_state.nodes; ++node)
        msg_transfer(&names[static_cast<size_t>(node) * kName], kName, 0, node, 'r');
      auto name = [&](int32_t i) { return &names[static_cast<size_t>(i) * kName]; };
      int32_t run_length = 0, run_begin = 0;
      bool irregular = false;
      for (int32_t i = 1; i < run_state.nodes; ++i) {
        if (std::strncmp(name(i), name(i - 1), kName) == 0) continue;
        int32_t length = i - run_begin;
        if (run_length == 0) run_length = length;
        else if (length != run_length) irregular = true;
        run_begin = i;
      }
      if (run_length > 0 && !irregular && run_state.nodes - run_begin == run_length)
        result = run_length;
    } else {
      msg_transfer(own, kName, 0, 0, 's');
    }
    msg_transfer(&result, 1, 1, 0, 'b');
  }
  return result;
}

}  // namespace kelvane
