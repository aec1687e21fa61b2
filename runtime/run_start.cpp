// Start-up and end of a run: redirection of the standard streams, signal
// handling, group "system", the node host names and the end-of-run report.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ctime>
#include <string>

#include "runtime/build_options.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kHostBytes = 256;
constexpr int32_t kPathBytes = 1024;
constexpr int64_t kMegabyte = 1048576;

// Points descriptor `target` at `name` opened with `flags`; false (and the
// descriptor unchanged) when the file cannot be opened.
bool redirect(int target, const char* name, int flags, bool regular_only = false) {
  int fd = open(name, flags | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st{};
  if (regular_only && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    return false;
  }
  if (target == STDOUT_FILENO) std::fflush(stdout);
  bool ok = dup2(fd, target) >= 0;
  close(fd);
  return ok;
}

// Whether `a` and `b` name one existing file (the same device and inode, so
// also through a link or another path).
bool same_file(const char* a, const char* b) {
  struct stat sa{}, sb{};
  return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void redirect_to_null(int target) { redirect(target, "/dev/null", target == STDIN_FILENO ? O_RDONLY : O_WRONLY); }

// Appends the decimal form of `value` (signal-safe).
char* append_int(char* out, int value) {
  char digits[12];
  int n = 0;
  unsigned v = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do digits[n++] = static_cast<char>('0' + v % 10), v /= 10;
  while (v);
  if (value < 0) *out++ = '-';
  while (n) *out++ = digits[--n];
  return out;
}

char* append_text(char* out, const char* text) {
  while (*text) *out++ = *text++;
  return out;
}

void write_all(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, data, length);
    if (n <= 0) return;
    data += n;
    length -= static_cast<size_t>(n);
  }
}

}  // namespace

void run_hold_standard_descriptors() {
  // A run started with standard output closed would otherwise write its
  // output into the next file it opens (a scratch file, say). Held open for
  // reading, the descriptor refuses every write, and the failure is reported.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = open("/dev/null", O_RDONLY);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

void run_redirect_streams(char** args, int count) {
  int32_t node = run_state.node;
  // A kernel setting the program does not know would otherwise run the
  // default arithmetic under a name the user meant as another.
  if (const char* wrong = rt_kernels_setting_error()) {
    if (run_state.master) {
      std::fputs(wrong, stderr);
      std::fflush(stderr);
    }
    run_fatal_stop();
  }
  const char* input = count >= 1 ? args[0] : std::getenv("input");
  if (run_state.master) {
    if (!input) {
      std::fprintf(stderr, " no input file: name it on the command line or in the variable 'input'\n");
      std::fflush(stderr);
      run_fatal_stop();
    }
    // The input is read again and again from its start, so it must be an
    // ordinary file (a device or pipe such as /dev/zero never ends).
    if (fname_not_ordinary(input)) {
      std::fprintf(stderr, " input file '%s' is not an ordinary file\n", input);
      std::fflush(stderr);
      run_fatal_stop();
    }
    if (!redirect(STDIN_FILENO, input, O_RDONLY, true)) {
      std::fprintf(stderr, " input file '%s'?.\n", input);
      std::fflush(stderr);
      run_fatal_stop();
    }
  } else {
    redirect_to_null(STDIN_FILENO);
  }

  const char* output = nullptr;
  std::string expanded;
  if (count == run_state.nodes + 1) {
    output = args[node + 1];
  } else {
    output = count >= 2 ? args[1] : std::getenv("output");
    if (!output) return;
    const char* mark = std::strstr(output, "###");
    if (mark) {
      char number[16];
      std::snprintf(number, sizeof number, "%03d", node);
      expanded.assign(output, mark);
      expanded += number;
      expanded += mark + 3;
      if (expanded.size() > static_cast<size_t>(kPathBytes)) {
        std::fprintf(stderr, "%d: output file '%s'?\n", node, expanded.c_str());
        std::fflush(stderr);
        run_fatal_stop();
      }
      output = expanded.c_str();
    } else if (!run_state.master) {
      // Standard output of the other nodes goes nowhere, but stays a valid
      // stream so that a late message cannot land in a reused descriptor.
      redirect_to_null(STDOUT_FILENO);
      return;
    }
  }
  if (!output[0]) return;
  // Opening the output truncates it: the input must never be that file.
  if (input && same_file(input, output)) {
    std::fprintf(stderr,
                 "%d: output file '%s' is the input file '%s': name another output file"
                 " (the input is left unchanged)\n",
                 node, output, input);
    std::fflush(stderr);
    run_fatal_stop();
  }
  if (!redirect(STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC)) {
    const int error = errno;
    std::fprintf(stderr, "%d: output file '%s'?\n", node, output);
    std::fprintf(stderr, " the output file '%s' cannot be opened for writing (%s): name a file in an existing, "
                 "writable folder\n", output, std::strerror(error));
    std::fflush(stderr);
    run_fatal_stop();
  }
}

// The signal line on both streams, the scratch files removed, status 1.
// Only async-signal-safe calls: the handler may interrupt anything.
void run_on_signal(int signal) {
  char line[64];
  char* end = append_text(line, "\n  process ");
  end = append_int(end, run_state.node);
  end = append_text(end, " got signal ");
  end = append_int(end, signal);
  end = append_text(end, "\n");
  // The scratch files go first: a launcher that ends a whole run sends its
  // other processes a termination signal and kills them a moment later, and
  // on a busy machine that moment may come before the lines are written.
  rec_remove_scratch_files_on_signal();
  write_all(STDERR_FILENO, line, static_cast<size_t>(end - line));
  write_all(STDOUT_FILENO, line, static_cast<size_t>(end - line));
  _exit(1);
}

void run_install_signal_handlers() {
  // SIGXCPU and SIGXFSZ are the batch limits on CPU time and file size: a
  // run they end removes its scratch files like any other.
  static const int kSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGABRT, SIGFPE,
                                 SIGSEGV, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ};
  struct sigaction action{};
  action.sa_handler = run_on_signal;
  sigfillset(&action.sa_mask);
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

void run_system_defaults(int32_t* memory, int32_t* disk, char* path) {
  memory[0] = 256;
  memory[1] = -1;
  disk[0] = -512;
  disk[1] = 0;
  path[0] = 0;
}

void run_read_system_group() {
  SystemSettings s{};
  if (run_state.master) {
    run_system_defaults(s.memory, s.disk, s.path);
    // A second memory value that the input does not give is the first one;
    // one that it gives must be a size, like the first.
    constexpr int32_t kNotGiven = std::numeric_limits<int32_t>::min();
    s.memory[1] = kNotGiven;
    int32_t result = inp_read_group(stdin, "system",
                                    {{"memory", 1, 2, s.memory},
                                     {"disk", 1, 2, s.disk},
                                     {"path", 0, kPathBytes, s.path}});
    if (result != 0) run_fatal_stop();
    for (int k = 0; k < 2; ++k)
      if (s.memory[k] < 1 && !(k == 1 && s.memory[k] == kNotGiven)) {
        std::printf("*** error in '$system' : value %d of 'memory' is outside its range 1 to %lld\n", s.memory[k],
                    static_cast<long long>(kInputIntegerLimit));
        std::printf(" memory= gives the megabytes of the memory pool of the master (a second value those of the "
                    "other nodes): give a positive size such as memory=256\n");
        run_fatal_stop();
      }
    if (s.memory[1] == kNotGiven) s.memory[1] = s.memory[0];
    if (s.disk[1] == 0 || (s.disk[1] < 0) != (s.disk[0] < 0)) s.disk[1] = s.disk[0];
  }
  msg_transfer(s.memory, 2, 1, 0, 'b');
  msg_transfer(s.disk, 2, 1, 0, 'b');
  msg_transfer(s.path, kPathBytes, 0, 0, 'b');
  s.path[kPathBytes - 1] = 0;
  if (!s.path[0]) {
    const char* tmpdir = std::getenv("TMPDIR");
    std::snprintf(s.path, sizeof s.path, "%s", tmpdir ? tmpdir : "/tmp");
  }
  if (run_state.master) {
    if (s.disk[0] <= 0)
      std::printf("\n Memory: %dm + %dm (%dm + %dm)\n\n", s.memory[0], -s.disk[0], s.memory[1],
                  -s.disk[1]);
    else
      std::printf("\n Memory: %dm (%dm)\n Disk:   %dg '%s'\n\n", s.memory[0], s.memory[1],
                  s.disk[0], s.path);
  }
  int i = run_state.master ? 0 : 1;
  mem_hook(nullptr, static_cast<int64_t>(s.memory[i]) * kMegabyte, 0);
  rec_open_store(s.path, s.disk[i]);
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(rec_close_store);
  }
}

void run_print_node_hosts() {
  char host[kHostBytes] = {};
  gethostname(host, kHostBytes);
  host[kHostBytes - 1] = 0;
  if (!run_state.master) {
    msg_transfer(host, kHostBytes, 0, 0, 's');
    return;
  }
  std::printf(" node %3d: '%s'\n", 0, host);
  std::fflush(stdout);
  for (int32_t node = 1; node < run_state.nodes; ++node) {
    msg_transfer(host, kHostBytes, 0, node, 'r');
    host[kHostBytes - 1] = 0;
    std::printf(" node %3d: '%s'\n", node, host);
    std::fflush(stdout);
  }
}

void mem_print_usage() {
  int64_t peak = 0;
  mem_hook(&peak, 0, 'u');
  int32_t kb = static_cast<int32_t>(peak / 1024);
  if (!run_state.master) {
    msg_transfer(&kb, 1, 1, 0, 's');
    return;
  }
  std::printf(" Memory used = %8d KB\n", kb);
  for (int32_t node = 1; node < run_state.nodes; ++node) {
    msg_transfer(&kb, 1, 1, node, 'r');
    std::printf(" Memory used = %8d KB\n", kb);
  }
}

void run_print_statistics() {
  int32_t n = run_state.nodes;
  if (run_state.master) std::printf("\n ============================================================\n\n");
  mem_print_usage();
  rec_print_usage();
  msg_print_statistics();

  double* cpu = mem_take<double>(n + 1);
  for (int32_t i = 0; i <= n; ++i) cpu[i] = 0;
  cpu[run_state.node] = tim_cpu_seconds();
  msg_transfer(cpu, n, 2, 0, '+');
  double sum = 0;
  for (int32_t i = 0; i < n; ++i) sum += cpu[i];
  cpu[n] = sum;
  double wall = tim_wall_seconds();
  if (run_state.master) {
    // A run shorter than the clock's resolution takes the percentages
    // relative to one second.
    double base = wall > 0 ? wall : 1;
    for (int32_t i = 0; i < n; ++i) {
      double t = cpu[i];
      std::printf("\n CPU  time =%8.2lf sec =%6.2lf min =%5.2lf hr =%8.2lf%%", t, t / 60, t / 3600,
                  100 * t / base);
    }
    std::printf("\n REAL time =%8.2lf sec =%6.2lf min =%5.2lf hr\n ratio     =%8.2lf%%\n", wall,
                wall / 60, wall / 3600, 100 * cpu[n] / base);
    std::time_t now = std::time(nullptr);
    std::printf("\n date: %s\n", std::ctime(&now));
  }
  mem_release(cpu);
  tim_section(nullptr, 'r');
}

void run_check_output() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
  const int error = errno;
  std::fprintf(stderr, "%d: the output could not be written (%s)\n", run_state.node, std::strerror(error));
  std::fflush(stderr);
  std::exit(1);
}

void run_finish_early() {
  run_print_statistics();
  msg_release_buffers();
  run_check_output();
  std::exit(0);
}

}  // namespace kelvane
