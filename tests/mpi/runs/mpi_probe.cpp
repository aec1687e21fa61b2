// A stand-in program for the multi-process tests: run_main with a banner and
// a task of its own, started under mpirun. The task is chosen by the
// environment variable KELVANE_MPI_PROBE:
//   "checks" the message layer and the distributed linear algebra, checked on
//            every node; each node prints "FAIL: ..." lines for what is wrong
//            and " checks: %d passed, %d failed" at the end;
//   "fatal"  the last node stops the run while the others wait for it;
//   "early"  every node ends through run_finish_early.
//
// The MPI calls of the transport are observed through the profiling
// interface: the wrappers below log the element counts, types and tags while
// logging is switched on, and pass every call on to the library.
#include <mpi.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "linalg/diag.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace {

struct LoggedCall {
  char kind;  // 'b' broadcast, 'R' reduce, 's' send, 'r' receive
  int count;
  MPI_Datatype type;
  int tag;
};
bool logging = false;
std::vector<LoggedCall> logged;

void log_call(char kind, int count, MPI_Datatype type, int tag) {
  if (logging) logged.push_back({kind, count, type, tag});
}

}  // namespace

extern "C" {
int MPI_Bcast(void* buffer, int count, MPI_Datatype type, int root, MPI_Comm comm) {
  log_call('b', count, type, -1);
  return PMPI_Bcast(buffer, count, type, root, comm);
}
int MPI_Reduce(const void* send, void* receive, int count, MPI_Datatype type, MPI_Op op, int root,
               MPI_Comm comm) {
  log_call('R', count, type, -1);
  return PMPI_Reduce(send, receive, count, type, op, root, comm);
}
int MPI_Send(const void* buffer, int count, MPI_Datatype type, int node, int tag, MPI_Comm comm) {
  log_call('s', count, type, tag);
  return PMPI_Send(buffer, count, type, node, tag, comm);
}
int MPI_Recv(void* buffer, int count, MPI_Datatype type, int node, int tag, MPI_Comm comm,
             MPI_Status* status) {
  log_call('r', count, type, tag);
  return PMPI_Recv(buffer, count, type, node, tag, comm, status);
}
}

namespace kelvane {

namespace {

int passed = 0, failed = 0;

void check(bool ok, const char* what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAIL: node %d: %s\n", run_state.node, what);
  }
}

// Runs `action` with the MPI calls logged and returns the log.
template <class Action>
std::vector<LoggedCall> logged_calls(Action&& action) {
  logged.clear();
  logging = true;
  action();
  logging = false;
  return logged;
}

// The element counts of the calls of one kind, in order.
std::vector<int> counts_of(const std::vector<LoggedCall>& calls, char kind) {
  std::vector<int> counts;
  for (const LoggedCall& c : calls)
    if (c.kind == kind) counts.push_back(c.count);
  return counts;
}

bool all_typed(const std::vector<LoggedCall>& calls, MPI_Datatype type) {
  for (const LoggedCall& c : calls)
    if (c.type != type) return false;
  return true;
}

MessageStatistics statistics() {
  MessageStatistics s{};
  msg_transfer(&s, 0, 0, 0, 'i');
  return s;
}

// One collective call counts as one message: sent on `sender`, received on
// every other node (or the other way round for the reductions).
void check_one_message(const MessageStatistics& before, int32_t sender_side, const char* what) {
  MessageStatistics after = statistics();
  int sent = after.sent - before.sent, received = after.received - before.received;
  char text[160];
  std::snprintf(text, sizeof text, "%s counts as one message (sent %d, received %d)", what, sent,
                received);
  check(sender_side ? (sent == 1 && received == 0) : (sent == 0 && received == 1), text);
}

void check_broadcast_pieces() {
  const int32_t n = 40000;
  std::vector<double> v(n, 0.0);
  if (run_state.master)
    for (int32_t i = 0; i < n; ++i) v[i] = 0.5 * i - 7;
  MessageStatistics before = statistics();
  auto calls = logged_calls([&] { msg_transfer(v.data(), n, 2, 0, 'b'); });
  check(counts_of(calls, 'b') == std::vector<int>{16384, 16384, 7232} && all_typed(calls, MPI_DOUBLE),
        "broadcast of 40000 doubles goes in pieces of 16384, 16384 and 7232");
  check_one_message(before, run_state.master, "broadcast");
  bool same = true;
  for (int32_t i = 0; i < n; ++i) same = same && v[i] == 0.5 * i - 7;
  check(same, "broadcast delivers the master's doubles to every node");
}

void check_double_sum() {
  const int32_t n = 10000, nodes = run_state.nodes;
  std::vector<double> v(n);
  for (int32_t i = 0; i < n; ++i) v[i] = (run_state.node + 1) * (i + 0.25);
  std::vector<double> own = v;
  MessageStatistics before = statistics();
  auto calls = logged_calls([&] { msg_transfer(v.data(), n, 2, 0, '+'); });
  check(counts_of(calls, 'R') == std::vector<int>{4096, 4096, 1808} && all_typed(calls, MPI_DOUBLE),
        "sum of 10000 doubles goes in pieces of 4096, 4096 and 1808");
  check_one_message(before, !run_state.master, "sum");
  if (run_state.master) {
    bool exact = true;
    for (int32_t i = 0; i < n; ++i) exact = exact && v[i] == nodes * (nodes + 1) / 2 * (i + 0.25);
    check(exact, "sum of doubles lands on the master");
  } else {
    check(v == own, "sum leaves the other nodes' doubles unchanged");
  }
}

// Sums onto the last node, for int32 and for bytes (which need a wire type
// that supports sums).
void check_sums_onto_other_node() {
  const int32_t last = run_state.nodes - 1, nodes = run_state.nodes;
  std::vector<int32_t> ints(5, 0);
  std::vector<unsigned char> bytes(300, 0);
  for (int32_t i = 0; i < 5; ++i) ints[i] = (run_state.node + 1) * (i - 2) * 1000003;
  for (int32_t i = 0; i < 300; ++i) bytes[i] = static_cast<unsigned char>(run_state.node + 1 + i % 7);
  std::vector<int32_t> own_ints = ints;
  std::vector<unsigned char> own_bytes = bytes;
  msg_transfer(ints.data(), 5, 1, last, '+');
  msg_transfer(bytes.data(), 300, 0, last, '+');
  if (run_state.node == last) {
    bool ok = true;
    for (int32_t i = 0; i < 5; ++i) ok = ok && ints[i] == nodes * (nodes + 1) / 2 * (i - 2) * 1000003;
    check(ok, "int32 sum lands on the partner");
    ok = true;
    for (int32_t i = 0; i < 300; ++i) ok = ok && bytes[i] == nodes * (nodes + 1) / 2 + nodes * (i % 7);
    check(ok, "byte sum lands on the partner");
  } else {
    check(ints == own_ints && bytes == own_bytes, "sum onto another node leaves this node's data");
  }
}

// 64-bit sums are exact beyond 2^53 and travel point to point on a channel of
// their own: a program message sent before the sum by node 1 and received by
// the master only after it must not be taken for a piece of the sum.
void check_int64_sum() {
  const int32_t n = 5000, nodes = run_state.nodes;
  const int64_t big = (int64_t{1} << 53) + 1;
  std::vector<int64_t> v(n);
  for (int32_t i = 0; i < n; ++i) v[i] = big + run_state.node * 3 + i * (i % 2 ? -1 : 1);
  std::vector<int64_t> own = v;
  int64_t note[2] = {-11, -12};
  if (run_state.node == 1) msg_transfer(note, 2, 3, 0, 's');
  MessageStatistics before = statistics();
  auto calls = logged_calls([&] { msg_transfer(v.data(), n, 3, 0, '+'); });
  check_one_message(before, !run_state.master, "int64 sum");
  if (run_state.master) {
    int64_t received[2] = {0, 0};
    msg_transfer(received, 2, 3, 1, 'r');
    check(received[0] == -11 && received[1] == -12,
          "a program message is not mixed up with the pieces of an int64 sum");
    bool exact = true;
    for (int32_t i = 0; i < n; ++i) {
      int64_t expected = nodes * big + 3 * (nodes * (nodes - 1) / 2) + nodes * i * (i % 2 ? -1 : 1);
      exact = exact && v[i] == expected;
    }
    check(exact, "int64 sum beyond 2^53 is exact");
    std::vector<int> expected_pieces;
    for (int32_t other = 1; other < nodes; ++other) expected_pieces.push_back(4096);
    for (int32_t other = 1; other < nodes; ++other) expected_pieces.push_back(904);
    check(counts_of(calls, 'r') == expected_pieces && all_typed(calls, MPI_INT64_T),
          "int64 sum: the master receives pieces of 4096 and 904 from each other node");
  } else {
    check(v == own, "int64 sum leaves the other nodes' values unchanged");
    check(counts_of(calls, 's') == std::vector<int>{4096, 904}, "int64 sum sends two pieces");
  }
  int tag = -1;
  bool one_tag = true;
  for (const LoggedCall& c : calls) {
    if (tag < 0) tag = c.tag;
    one_tag = one_tag && c.tag == tag;
  }
  int program_tag = -2;
  auto program = logged_calls([&] {
    if (run_state.node == 1) msg_transfer(note, 2, 3, 0, 's');
    if (run_state.master) msg_transfer(note, 2, 3, 1, 'r');
  });
  if (!program.empty()) program_tag = program[0].tag;
  if (run_state.master || run_state.node == 1)
    check(one_tag && tag != program_tag, "int64 sum uses a tag apart from the program's messages");
}

// '<' and '>' leave the result on the master; the other nodes keep theirs.
void check_minimum_maximum() {
  const int32_t nodes = run_state.nodes, node = run_state.node;
  double d[3] = {1.0 * node, -2.5 * node, node == 1 ? 1e300 : -1e300};
  int32_t k[3] = {node, -node, node == nodes - 1 ? 7 : 9};
  double own_d[3];
  int32_t own_k[3];
  std::memcpy(own_d, d, sizeof d);
  std::memcpy(own_k, k, sizeof k);
  double dmax[3];
  std::memcpy(dmax, d, sizeof d);
  int32_t kmin[3];
  std::memcpy(kmin, k, sizeof k);
  MessageStatistics before = statistics();
  msg_transfer(dmax, 3, 2, 0, '>');
  check_one_message(before, !run_state.master, "maximum");
  msg_transfer(kmin, 3, 1, 0, '<');
  msg_transfer(d, 3, 2, 0, '<');
  msg_transfer(k, 3, 1, 0, '>');
  if (run_state.master) {
    check(dmax[0] == nodes - 1 && dmax[1] == 0 && dmax[2] == 1e300, "double maximum on the master");
    check(kmin[0] == 0 && kmin[1] == -(nodes - 1) && kmin[2] == 7, "int32 minimum on the master");
    check(d[0] == 0 && d[1] == -2.5 * (nodes - 1) && d[2] == -1e300, "double minimum on the master");
    check(k[0] == nodes - 1 && k[1] == 0 && k[2] == 9, "int32 maximum on the master");
  } else {
    check(std::memcmp(d, own_d, sizeof d) == 0 && std::memcmp(dmax, own_d, sizeof d) == 0 &&
              std::memcmp(k, own_k, sizeof k) == 0 && std::memcmp(kmin, own_k, sizeof k) == 0,
          "minimum and maximum leave the other nodes' values unchanged");
  }
}

// Largest difference relative to the largest magnitude of the reference.
double relative_difference(const double* a, const double* b, int64_t n) {
  double diff = 0, scale = 0;
  for (int64_t i = 0; i < n; ++i) {
    diff = std::fmax(diff, std::fabs(a[i] - b[i]));
    scale = std::fmax(scale, std::fabs(b[i]));
  }
  return scale > 0 ? diff / scale : diff;
}

int64_t c_length(int32_t m, int32_t n, int32_t code_c) {
  if (code_c == 0 || code_c == 2) return int64_t{n} * (n + 1) / 2;
  if (code_c == 3) return int64_t{n} * (n - 1) / 2;
  return int64_t{m} * n;
}

// The shared multiply gives the one-node product (the blocked multiply of the
// master alone) to 1e-12, for slabs dealt in one and in several passes.
void check_matrix_multiply() {
  struct Case {
    int32_t m, k, n, code_a, code_b, code_c;
    double alpha, beta;
  };
  const Case cases[] = {
      {70, 200, 90, 1, 1, 1, 1.0, 0.0},      // one pass
      {40, 1100, 50, -1, 1, -1, 0.5, 2.0},   // several passes, C kept
      {60, 1001, 60, 1, -1, 0, -1.5, 0.25},  // packed result, a cut last slab
      {33, 97, 45, -1, -1, 1, 2.0, -1.0},    // k just above the slab threshold
  };
  for (const Case& c : cases) {
    const int64_t na = int64_t{c.m} * c.k, nb = int64_t{c.k} * c.n, nc = c_length(c.m, c.n, c.code_c);
    std::vector<double> a(na), b(nb), out(nc), reference(nc);
    for (int64_t i = 0; i < na; ++i) a[i] = std::sin(0.37 * i + 1) / (1 + i % 13);
    for (int64_t i = 0; i < nb; ++i) b[i] = std::cos(0.11 * i) - 0.3 * (i % 5);
    for (int64_t i = 0; i < nc; ++i) out[i] = reference[i] = 0.01 * (i % 17) - 0.05;
    auto calls = logged_calls([&] {
      la_matrix_multiply(a.data(), b.data(), out.data(), c.m, c.k, c.n, c.code_a, c.code_b,
                         c.code_c, c.alpha, c.beta);
    });
    check(!counts_of(calls, 'R').empty(), "multiply takes the shared slab path");
    if (!run_state.master) continue;
    la_multiply_blocked(a.data(), b.data(), reference.data(), c.m, c.k, c.n, c.code_a, c.code_b,
                        c.code_c, c.alpha, c.beta);
    char text[160];
    double diff = relative_difference(out.data(), reference.data(), nc);
    std::snprintf(text, sizeof text, "multiply m=%d k=%d n=%d codes %d %d %d: difference %.3g",
                  c.m, c.k, c.n, c.code_a, c.code_b, c.code_c, diff);
    check(diff <= 1e-12, text);
  }
}

// The distributed diagonalisation gives the eigenpairs of the one-node
// solver. The matrix H D H, H a Householder reflection and D the
// eigenvalues 1, 2, ..., n, is dense and has well separated eigenvalues, so
// that its eigenvectors are fixed to rounding.
void check_diagonalize(int32_t n) {
  const int64_t packed = int64_t{n} * (n + 1) / 2;
  std::vector<double> u(n), du(n);
  double uu = 0, udu = 0;
  for (int32_t i = 0; i < n; ++i) {
    u[i] = std::sin(0.9 * i + 0.3) + 0.2;
    du[i] = (i + 1) * u[i];
    uu += u[i] * u[i];
    udu += u[i] * du[i];
  }
  std::vector<double> a(packed), v(int64_t{n} * n, 0.0), e(n, 0.0);
  for (int32_t i = 0, p = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j, ++p)
      a[p] = (i == j ? i + 1.0 : 0.0) - 2 * (u[i] * du[j] + du[i] * u[j]) / uu +
             4 * udu * u[i] * u[j] / (uu * uu);
  std::vector<double> a_serial = a, v_serial(v.size(), 0.0), e_serial(n, 0.0);
  auto calls = logged_calls([&] { la_diagonalize(a.data(), v.data(), e.data(), n); });
  check(counts_of(calls, 'b').size() >= static_cast<size_t>(n - 2),
        "diagonalize takes the distributed path");
  if (!run_state.master) return;
  la_eigen_symmetric(a_serial.data(), v_serial.data(), e_serial.data(), n);
  std::vector<double> exact(int64_t{n} * n);
  for (int32_t k = 0; k < n; ++k) {
    double sign = 0, big = 0;
    for (int32_t j = 0; j < n; ++j) {
      double x = (j == k ? 1.0 : 0.0) - 2 * u[j] * u[k] / uu;
      exact[int64_t{k} * n + j] = x;
      if (std::fabs(x) > big) big = std::fabs(x), sign = x > 0 ? 1 : -1;
    }
    for (int32_t j = 0; j < n; ++j) exact[int64_t{k} * n + j] *= sign;
  }
  // The eigenvalues agree to 1e-12. The inverse iteration of the one-node
  // solver fixes these eigenvectors only to a few 1e-10 (it stops on a small
  // residual), and amplifies the rounding differences of the shared reduction
  // to about 1e-11: the eigenvectors are compared to 1e-10, and both to the
  // exact ones.
  char text[200];
  double de = relative_difference(e.data(), e_serial.data(), n);
  double dv = relative_difference(v.data(), v_serial.data(), int64_t{n} * n);
  double dx = relative_difference(v.data(), exact.data(), int64_t{n} * n);
  std::snprintf(text, sizeof text,
                "diagonalize n=%d: eigenvalues %.3g and eigenvectors %.3g from one node's, "
                "eigenvectors %.3g from the exact ones", n, de, dv, dx);
  check(de <= 1e-12 && dv <= 1e-10 && dx <= 1e-8, text);
  check(std::fabs(e[0] - 1) < 1e-12 && std::fabs(e[n - 1] - n) < 1e-12 * n,
        "diagonalize: the eigenvalues 1 .. n");
}

void run_checks() {
  check(run_state.nodes >= 2 && run_state.master == (run_state.node == 0), "run state of several nodes");
  check_broadcast_pieces();
  check_double_sum();
  check_sums_onto_other_node();
  check_int64_sum();
  check_minimum_maximum();
  check_matrix_multiply();
  check_diagonalize(200);  // 100 and 66 rows per node with two and three nodes
  check_diagonalize(263);
  std::printf(" checks: %d passed, %d failed\n", passed, failed);
  std::fflush(stdout);
}

}  // namespace

void job_print_banner() {
  if (run_state.master) std::printf(" mpi probe on %d nodes\n", run_state.nodes);
}

void job_run_task() {
  const char* mode = std::getenv("KELVANE_MPI_PROBE");
  if (!mode) mode = "checks";
  // Something in the record store, so that its scratch files are in use.
  double values[4] = {1, 2, 3, 4};
  rec_write("probe", 0, values, sizeof values);
  if (std::strcmp(mode, "checks") == 0) {
    run_checks();
  } else if (std::strcmp(mode, "fatal") == 0) {
    const int32_t last = run_state.nodes - 1;
    if (run_state.node == last) {
      std::printf(" probe stops\n");
      run_fatal_stop();
    }
    // The others wait for a message that never comes.
    int32_t never = 0;
    if (run_state.master) msg_transfer(&never, 1, 1, last, 'r');
    else msg_barrier();
  } else if (std::strcmp(mode, "early") == 0) {
    run_finish_early();
  }
  std::printf(" probe task done\n");
}

}  // namespace kelvane

int main(int argc, char** argv) {
  return kelvane::run_main(argc, argv, kelvane::job_print_banner, kelvane::job_run_task);
}
