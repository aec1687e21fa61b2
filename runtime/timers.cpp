// Timer sections: per label the CPU seconds of every node, their sum and the
// wall seconds, since the last reset and for the whole run.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int32_t kSections = 128;  // tables; at most 127 are used
constexpr int32_t kCacheSlots = 16;
constexpr int32_t kLabelBytes = 32;

using Label = char[kLabelBytes];

// Shared by every function here. Only the master registers labels and keeps totals; the other
// nodes use just the scratch vector. A row holds the CPU seconds of node i at index i, their sum
// at index nodes and the wall seconds at nodes + 1.
struct Timers {
  bool ready = false;
  int32_t nodes = 1;
  int32_t count = 0;
  int32_t cache[kCacheSlots] = {};
  Label labels[kSections] = {};
  int32_t running[kSections] = {};
  // Per section a resettable and a run accumulator of nodes + 2 doubles,
  // then one scratch vector: (nodes + 2) x 257 doubles.
  std::vector<double> block;

  int32_t width() const { return nodes + 2; }
  double* resettable(int32_t s) { return &block[static_cast<size_t>(s) * width()]; }
  double* whole_run(int32_t s) { return &block[static_cast<size_t>(kSections + s) * width()]; }
  double* scratch() { return &block[static_cast<size_t>(2 * kSections) * width()]; }
};
Timers timers;

// Pads with zeros so that whole keys can be compared by memcmp. Labels equal in their first 32
// bytes share a section, and a label that long leaves no terminating zero.
void make_label(const char* label, Label key) {
  std::memset(key, 0, kLabelBytes);
  for (int32_t i = 0; i < kLabelBytes && label[i]; ++i) key[i] = label[i];
}

// Fixes the node count, and with it the row width, at the first section call.
void initialise() {
  timers.ready = true;
  timers.nodes = run_state.nodes;
  std::memset(timers.cache, 0, sizeof timers.cache);
  timers.block.assign(static_cast<size_t>(timers.width()) * (2 * kSections + 1), 0.0);
}

// Section number of `key`, registering a new section when needed.
int32_t find_or_register(const Label key) {
  for (int32_t k = 0; k < kCacheSlots; ++k) {
    int32_t s = timers.cache[k];
    // The bound rejects cache entries when no section is registered, since a zeroed slot names
    // section 0 and labels outlive a clear.
    if (s < timers.count && std::memcmp(timers.labels[s], key, kLabelBytes) == 0) {
      std::memmove(&timers.cache[1], &timers.cache[0], sizeof(int32_t) * k);
      timers.cache[0] = s;
      return s;
    }
  }
  for (int32_t s = 0; s < timers.count; ++s) {
    if (std::memcmp(timers.labels[s], key, kLabelBytes) == 0) {
      // Enters at the last slot; the next look-up of this label moves it to the front.
      timers.cache[kCacheSlots - 1] = s;
      return s;
    }
  }
  if (timers.count == kSections - 1) run_fatal_stop();
  int32_t s = timers.count++;
  std::memcpy(timers.labels[s], key, kLabelBytes);
  // A number reused after a clear still has the old totals in its rows.
  std::fill(timers.resettable(s), timers.resettable(s) + timers.width(), 0.0);
  std::fill(timers.whole_run(s), timers.whole_run(s) + timers.width(), 0.0);
  timers.running[s] = 0;
  return s;
}

void print_stored(int32_t s, const double* values) {
  char text[kLabelBytes + 1] = {};
  std::memcpy(text, timers.labels[s], kLabelBytes);
  tim_print_line(text, values);
}

}  // namespace

int32_t tim_section_count() { return timers.count; }

void tim_clear_sections() {
  timers.count = 0;
  std::memset(timers.cache, 0, sizeof timers.cache);
}

namespace {

double section(const char* label, int32_t code, bool collective) {
  if (!timers.ready) initialise();
  int32_t n = timers.nodes;
  if (!label) {
    if (code == 'r' && run_state.master)
      for (int32_t s = 0; s < timers.count; ++s) print_stored(s, timers.whole_run(s));
    return 0;
  }
  // Collective calls must be made by all nodes in the same order; the barrier lets them start a
  // section together.
  if (code == '-' && collective) msg_barrier();
  int32_t s = -1;
  if (run_state.master) {
    Label key;
    make_label(label, key);
    s = find_or_register(key);
  }
  double* now = timers.scratch();
  std::fill(now, now + n + 2, 0.0);
  // Each node fills only its own entry of a zeroed vector, so an elementwise sum gathers them all.
  // A local call leaves the other entries at 0.
  now[run_state.node] = tim_cpu_seconds();
  if (collective) msg_transfer(now, n, 2, 0, '+');
  double sum = 0;
  for (int32_t i = 0; i < n; ++i) sum += now[i];
  now[n] = sum;
  now[n + 1] = tim_wall_seconds();
  if (!run_state.master) return 0;

  double* reset = timers.resettable(s);
  double* run = timers.whole_run(s);
  switch (code) {
    case '-':
      // Start subtracts the clock and stop adds it: starting at 10.0 and stopping at 12.5 adds
      // 2.5. Each '-' therefore needs its '+'.
      for (int32_t i = 0; i < n + 2; ++i) reset[i] -= now[i], run[i] -= now[i];
      timers.running[s] = 1;
      break;
    case '+':
      for (int32_t i = 0; i < n + 2; ++i) reset[i] += now[i], run[i] += now[i];
      timers.running[s] = 0;
      break;
    case '0':
      std::fill(reset, reset + n + 2, 0.0);
      timers.running[s] = 0;
      break;
    default:
      break;
  }
  // Works on a copy, so that reading a running section adds the time so far without changing its
  // totals.
  std::vector<double> result(reset, reset + n + 2);
  if (timers.running[s])
    for (int32_t i = 0; i < n + 2; ++i) result[i] += now[i];
  if (code == 'r' && result[n] != 0) print_stored(s, result.data());
  return code == 'T' ? result[n + 1] : result[n];
}

}  // namespace

double tim_section(const char* label, int32_t code) { return section(label, code, true); }
double tim_section_local(const char* label, int32_t code) { return section(label, code, false); }

void tim_print_line(const char* label, const double* v) {
  int32_t n = timers.ready ? timers.nodes : run_state.nodes;
  std::printf(" time: %-32s : %7.1lf", label, v[n]);
  if (n > 1) {
    std::printf("  [ ");
    for (int32_t i = 0; i < n; ++i) std::printf("%7.1lf ", v[i]);
    std::printf("]");
  }
  // Processor seconds (summed over the nodes, then each node's), the share
  // of the nodes' wall time they took, and the wall seconds.
  double denominator = n * v[n + 1] + 1e-6;
  // With two nodes, 8 s CPU in 5 s wall gives 8 / 10, or 80%. The small term in the denominator
  // avoids division by zero, and the result is capped at 100.
  double efficiency = v[n] / denominator < 1 ? 100 * v[n] / denominator : 100;
  std::printf(" s CPU %5.1lf%% used %7.1lf s wall\n", efficiency, v[n + 1]);
  std::fflush(stdout);
}

}  // namespace kelvane
