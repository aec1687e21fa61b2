/*
 * Differentiates energies and potentials numerically by writing a perturbation into a record,
 * calling the engine at level 0 and reading back what it left. One task takes forward differences
 * over a step index; the other two share a central-difference loop and a common finish that
 * symmetrises and packs the response. Engine calls are collective, so the loop count is broadcast
 * first and every node makes the same sequence of calls, while records, scratch memory and
 * printing stay on the master. Intermediate results pass between evaluations through records.
 */
#include "job/finite_difference.h"

#include <cstdio>
#include <cstdlib>

#include "job/engine.h"
#include "linalg/print.h"
#include "properties/matrix_groups.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Type code handed to msg_transfer for int32_t counts; the engine uses 0 for its byte buffers.
constexpr int32_t kInt32 = 1;
// The 64-bit type widens size and offset products that begin with it: for n = 20000, 8 * n * n is
// 3.2e9, beyond the int32_t range.
constexpr int64_t kDoubleBytes = 8;

// Yields 0 away from the master, so the result is meaningful there only after the caller's
// broadcast.
int32_t read_count(const char* name) {
  int32_t n = 0;
  if (run_state.master) rec_read(name, 0, &n, 4);
  return n;
}

// Must run before the next evaluation replaces "Energy"; called on the master only.
double read_energy() {
  double e = 0.0;
  rec_read("Energy", 0, &e, kDoubleBytes);
  return e;
}

// Writes `values` zeros with `value` at slot `at` (none when at < 0).
void write_perturbation(const char* name, double* scratch, int32_t n, int32_t at, double value) {
  // Clearing every slot also removes the previous slot's step, so the loop needs no separate reset
  // between slots.
  for (int32_t k = 0; k < n; ++k) scratch[k] = 0.0;
  if (at >= 0) scratch[at] = value;
  rec_write(name, 0, scratch, kDoubleBytes * n);
}

// A = (A + A^T) / 2 packed in place into the first n(n+1)/2 doubles.
// The lower triangle is made symmetric first: packing then only moves
// elements forward, never over one still to be read.
void symmetrise_and_pack(double* A, int32_t n) {
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < i; ++j) A[i * n + j] = 0.5 * A[i * n + j] + 0.5 * A[j * n + i];
  // Element (i, j) moves from i * n + j to i(i+1)/2 + j, which is never larger. For n = 2 the
  // slots 0, 2, 3 move to 0, 1, 2.
  int64_t k = 0;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j) A[k++] = A[i * n + j];
}

// The perturbation loop shared by POTENTIAL and FUNCTIONAL: reference with
// all perturbations zero, then +step and -step at every slot. `line` prints
// the discrepancy line of slot i.
struct ResponseRecords {
  const char* perturbation;  // written before each evaluation
  const char* potential;     // left by each evaluation
  const char* reference;     // copy of the reference potential
  const char* response;      // n x n, row i the derivative for slot i
  double step;
};

// Makes 2n + 1 evaluations, 7 for n = 3. On the master `scratch` holds 3n doubles: the
// perturbation, the reference potential `u1` and the latest potential `v`. `reference` and `line`
// are called on the master only.
template <class Reference, class Line>
void response_differences(const ResponseRecords& r, int32_t n, double* scratch, Reference&& reference,
                          Line&& line) {
  const bool master = run_state.master != 0;
  double* u1 = scratch + n;
  double* v = u1 + n;
  if (master) write_perturbation(r.perturbation, scratch, n, -1, 0.0);
  job_evaluate_energy(0);
  if (master) {
    rec_read(r.potential, 0, u1, kDoubleBytes * n);
    rec_write(r.reference, 0, u1, kDoubleBytes * n);
    reference(u1);
  }
  for (int32_t i = 0; i < n; ++i) {
    if (master) write_perturbation(r.perturbation, scratch, n, i, r.step);
    job_evaluate_energy(0);
    double e_plus = 0.0;
    if (master) {
      e_plus = read_energy();
      rec_read(r.potential, 0, v, kDoubleBytes * n);
      // The +step potential waits in row i of the response record, because `scratch` and `v` are
      // both overwritten before the difference is taken.
      rec_write(r.response, kDoubleBytes * n * i, v, kDoubleBytes * n);
      write_perturbation(r.perturbation, scratch, n, i, -r.step);
    }
    job_evaluate_energy(0);
    if (master) {
      const double e_minus = read_energy();
      double* plus = scratch;  // the perturbation is written; reuse its room
      rec_read(r.response, kDoubleBytes * n * i, plus, kDoubleBytes * n);
      rec_read(r.potential, 0, v, kDoubleBytes * n);
      // Central difference: with step 0.1, potentials 1.03 and 0.99 give 0.04 / 0.2 = 0.2.
      for (int32_t k = 0; k < n; ++k) plus[k] = (plus[k] - v[k]) / (2 * r.step);
      rec_write(r.response, kDoubleBytes * n * i, plus, kDoubleBytes * n);
      // Compares the reference potential at slot i with the central energy difference for the same
      // slot; a value near zero means that energy and potential are consistent.
      line(i, u1[i], u1[i] - (e_plus - e_minus) / (2 * r.step));
      std::fflush(stdout);
    }
  }
}

// Reads the n x n response, prints the unsymmetrised matrix under `raw` when
// given, symmetrises, prints it packed under " V:" and writes it packed.
void finish_response(const char* response, int32_t n, const char* raw) {
  const int64_t nn = static_cast<int64_t>(n) * n;
  double* A = mem_take<double>(nn > 0 ? nn : 1);
  rec_read(response, 0, A, kDoubleBytes * nn);
  if (raw) {
    std::printf("%s\n", raw);
    vec_print_matrix(A, n, n, 8);
  }
  symmetrise_and_pack(A, n);
  std::printf(" V:\n");
  vec_print_matrix(A, n, 0, 8);
  // The packed triangle takes the front of the n x n record, so later readers must read n(n+1)/2
  // doubles, not n * n.
  rec_write(response, 0, A, kDoubleBytes * n * (n + 1) / 2);
  mem_release(A);
}

// The "$esp" block: points, weights, potentials and the packed response.
void write_esp_block(const char* points, const char* values, const char* matrix, int32_t n) {
  // One allocation holds three parts: 3n coordinates followed by n weights, then n potentials,
  // then the packed triangle. For n = 2 these are 8, 2 and 3 doubles; the extra one keeps the size
  // above zero when n is 0.
  double* p = mem_take<double>(4 * static_cast<int64_t>(n) + n + static_cast<int64_t>(n) * (n + 1) / 2 + 1);
  double* v = p + 4 * n;
  double* U = v + n;
  rec_read(points, 0, p, kDoubleBytes * 4 * n);
  rec_read(values, 0, v, kDoubleBytes * n);
  if (matrix) rec_read(matrix, 0, U, kDoubleBytes * n * (n + 1) / 2);
  std::printf("\nesp>$esp\nesp> N=%d\nesp> r=\n", n);
  for (int32_t i = 0; i < n; ++i) std::printf("esp> %16.9e %16.9e %16.9e\n", p[3 * i], p[3 * i + 1], p[3 * i + 2]);
  std::printf("esp> w=\n");
  for (int32_t i = 0; i < n; ++i) std::printf("esp> %16.9e\n", p[3 * n + i]);
  std::printf("esp> v=\n");
  for (int32_t i = 0; i < n; ++i) std::printf("esp> %16.9e\n", v[i]);
  if (matrix) {
    std::printf("esp> U=\n");
    for (int64_t i = 0, k = 0; i < n; ++i) {
      std::printf("esp>");
      for (int64_t j = 0; j <= i; ++j) std::printf(" %16.9e", U[k++]);
      std::printf("\n");
    }
  }
  std::printf("esp>$end\n");
  std::fflush(stdout);
  mem_release(p);
}

}  // namespace

// Forward differences: step -1 is the reference and steps 0 to n - 1 follow, n + 1 evaluations in
// all. Row i + 1 of both result records belongs to step i, so row 0 is the reference.
void job_task_nss_num() {
  constexpr double h = 0.001;
  const bool master = run_state.master != 0;
  int32_t n = read_count("ns_n");
  const int64_t n1 = static_cast<int64_t>(n) + 1;
  if (master) {
    const int32_t start = -1;
    rec_write("ns_i", 0, &start, 4);
    rec_write("ns_d", 0, &h, kDoubleBytes);
    rec_allocate("ns_e1", kDoubleBytes * n1);
    rec_allocate("ns_v1", kDoubleBytes * n1 * n);
  }
  // Without this broadcast the other nodes would keep n = 0 and leave the loop after the
  // reference, while the master went on calling the collective engine.
  msg_transfer(&n, 1, kInt32, 0, 'b');
  double* v = master ? mem_take<double>(n > 0 ? n : 1) : nullptr;
  for (int32_t i = -1; i < n; ++i) {
    if (master) rec_write("ns_i", 0, &i, 4);
    job_evaluate_energy(0);
    if (!master) continue;
    const double e = read_energy();
    rec_write("ns_e1", kDoubleBytes * (i + 1), &e, kDoubleBytes);
    rec_read("ns_v", 0, v, kDoubleBytes * n);
    rec_write("ns_v1", kDoubleBytes * n * (i + 1), v, kDoubleBytes * n);
  }
  if (!master) return;
  mem_release(v);
  double* E = mem_take<double>(n1 + n1 * n + 2 * static_cast<int64_t>(n) + 1);
  double* V = E + n1;        // row d + 1: "ns_v" after step d
  double* q = V + n1 * n;    // v_ref[d], q_d per line
  rec_read("ns_e1", 0, E, kDoubleBytes * n1);
  rec_read("ns_v1", 0, V, kDoubleBytes * n1 * n);
  for (int32_t d = 0; d < n; ++d) {
    q[2 * d] = V[d];
    q[2 * d + 1] = (E[d + 1] - E[0]) / h;
    // Overwrites rows 1 to n in place; row 0 must stay intact because every row subtracts it.
    for (int32_t k = 0; k < n; ++k) V[static_cast<int64_t>(n) * (d + 1) + k] = (V[static_cast<int64_t>(n) * (d + 1) + k] - V[k]) / h;
  }
  std::printf("q:\n");
  vec_print_matrix(q, n, -2, 6);
  std::printf("ss:\n");
  // Skips the reference row.
  vec_print_matrix(V + n, n, n, 6);  // line j: component j of s_0 .. s_(n-1)
  std::fflush(stdout);
  mem_release(E);
}

void job_task_potential() {
  const bool master = run_state.master != 0;
  // The sign of "esp_n" is dropped; only its magnitude counts points here.
  int32_t n = std::abs(read_count("esp_n"));
  if (master) {
    rec_allocate("esp_u1", kDoubleBytes * n);
    rec_allocate("esp_u2", kDoubleBytes * n * n);
  }
  msg_transfer(&n, 1, kInt32, 0, 'b');
  double* scratch = master ? mem_take<double>(3 * static_cast<int64_t>(n) + 1) : nullptr;
  response_differences({"esp_q", "esp_v", "esp_u1", "esp_u2", 0.1}, n, scratch, [](const double*) {},
                       [](int32_t, double u, double discrepancy) {
                         std::printf(" v=%13.10lf (%13.10lf)\n", u, discrepancy);
                       });
  if (!master) return;
  mem_release(scratch);
  finish_response("esp_u2", n, nullptr);
  // Has to follow finish_response, since it reads "esp_u2" in packed form.
  write_esp_block("esp_rwg", "esp_u1", "esp_u2", n);
}

// Same loop as the point-charge task, with a step of 0.001 instead of 0.1 and the reference
// potentials printed before the first perturbed evaluation.
void job_task_functional() {
  const bool master = run_state.master != 0;
  int32_t n = read_count("esp_na");
  if (master) {
    for (const char* name : {"esp_qa", "esp_va", "esp_U1"}) rec_allocate(name, kDoubleBytes * n);
    rec_allocate("esp_U2", kDoubleBytes * n * n);
    rec_allocate("esp_V", kDoubleBytes * n * (n + 1) / 2);
  }
  msg_transfer(&n, 1, kInt32, 0, 'b');
  double* scratch = master ? mem_take<double>(3 * static_cast<int64_t>(n) + 1) : nullptr;
  response_differences({"esp_qa", "esp_va", "esp_U1", "esp_U2", 0.001}, n, scratch,
                       [n](const double* u1) {
                         std::printf("\n U1:\n");
                         vec_print_matrix(u1, n, -1, 8);
                       },
                       [](int32_t i, double u, double discrepancy) {
                         std::printf("\n V(%3d)=%13.10lf (%13.10lf)\n", i, u, discrepancy);
                       });
  if (!master) return;
  mem_release(scratch);
  // Passing a heading prints the full matrix before symmetrisation, which shows how far the two
  // triangles differ.
  finish_response("esp_U2", n, "V:");
  prop_write_basis_group("Molecule", "Basis3", "ndf", "sdf", "df>");
  prop_write_matrix_group("esp_V", "dfit", "A", "N", "df>", nullptr, 0.0, 0, n, 0);
  prop_write_matrix_group("esp_U1", "dfit", "v", "N", "df>", nullptr, 0.0, 0, n, 1);
  prop_write_matrix_group("esp_U2", "dfit", "W", "N", "df>", nullptr, 0.0, 0, n, 0);
}

}  // namespace kelvane
