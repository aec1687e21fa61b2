// Shared pieces of the Dirac-Coulomb Hartree-Fock and MP2 codes.
#include "relativistic/spinor/spinor_records.h"

#include <algorithm>
#include <cmath>

#include "relativistic/kohn_sham/dirac_ks_support.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// 2^26 doubles, or 512 MiB, per message, which keeps the element count well inside the int32 that
// msg_transfer is given.
constexpr int64_t kPiece = int64_t{1} << 26;

// 150000000 doubles go as two full pieces and a last one of 15782272; a count of zero sends
// nothing. All nodes must pass the same count, or their sequences of collective calls would no
// longer match.
void transfer(double* x, int64_t count, int32_t root, int32_t op) {
  for (int64_t at = 0; at < count; at += kPiece)
    msg_transfer(x + at, static_cast<int32_t>(std::min(kPiece, count - at)), 2, root, op);
}

}  // namespace

void dc_broadcast_doubles(double* x, int64_t count) { transfer(x, count, 0, 'b'); }
void dc_broadcast_doubles_from(double* x, int64_t count, int32_t root) { transfer(x, count, root, 'b'); }
// The total is meant for root 0 only; a caller that needs it on every node broadcasts afterwards.
void dc_sum_doubles(double* x, int64_t count) { transfer(x, count, 0, '+'); }
void dc_sum_doubles_onto(double* x, int64_t count, int32_t root) { transfer(x, count, root, '+'); }

void dc_require_record_space(const char* record, int64_t bytes, const char* what) {
  const int32_t nodes = run_state.nodes;
  std::vector<double> need(static_cast<size_t>(2 * nodes), 0.0);
  // Each node fills only its own two slots and leaves the rest zero, so the sum acts as a gather.
  // The broadcast then gives all nodes the same table and thus the same verdict. A request that
  // exactly fills the free space passes.
  need[2 * run_state.node] = static_cast<double>(bytes);
  need[2 * run_state.node + 1] = static_cast<double>(rec_free_space());
  dc_sum_doubles(need.data(), 2 * nodes);
  dc_broadcast_doubles(need.data(), 2 * nodes);
  for (int32_t k = 0; k < nodes; ++k)
    if (need[2 * k] > need[2 * k + 1])
      run_fatal_stop_printf("\n %s (record \"%s\") need %.0f bytes on process %d, but its record store has only "
                            "%.0f bytes free: give more record space ($system disk=...) or more processes\n",
                            what, record, need[2 * k], k, need[2 * k + 1]);
}

ComplexMatrix dc_read_hermitian(const char* record, int32_t n) {
  // n(n+1)/2 complex elements are n(n+1) doubles: 12 for n = 3.
  const std::vector<double> p = dc_read(record, 0, static_cast<int64_t>(n) * (n + 1));
  return cm_from_packed_hermitian(p.data(), n);
}

void dc_write_hermitian(const char* record, const ComplexMatrix& M) {
  // The size comes from the rows alone, so M must be square.
  std::vector<double> p(static_cast<size_t>(M.rows) * (M.rows + 1));
  cm_to_packed_hermitian(p.data(), M);
  scf_write_doubles(record, 0, p.data(), static_cast<int64_t>(p.size()));
}

ComplexMatrix dc_read_spinors(const char* record, int32_t n, int32_t first, int32_t count) {
  // Offsets count doubles: with n = 10, spinor 2 starts at 40.
  const std::vector<double> c = dc_read(record, 2 * static_cast<int64_t>(n) * first, 2 * static_cast<int64_t>(n) * count);
  return cm_from_spinor_set(c.data(), n, count);
}

void dc_write_spinors(const char* record, const ComplexMatrix& C, int32_t first) {
  std::vector<double> c(static_cast<size_t>(2) * C.rows * C.cols);
  cm_to_spinor_set(c.data(), C);
  scf_write_doubles(record, 2 * static_cast<int64_t>(C.rows) * first, c.data(), static_cast<int64_t>(c.size()));
}

// Returns an independent copy; first + count must not exceed the columns of C.
ComplexMatrix dc_columns(const ComplexMatrix& C, int32_t first, int32_t count) {
  ComplexMatrix B(C.rows, count);
  for (int32_t i = 0; i < C.rows; ++i)
    for (int32_t k = 0; k < count; ++k) {
      B.re[B.at(i, k)] = C.re[C.at(i, first + k)];
      B.im[B.at(i, k)] = C.im[C.at(i, first + k)];
    }
  return B;
}

void dc_fix_phases(ComplexMatrix& C) {
  for (int32_t k = 0; k < C.cols; ++k) {
    int32_t big = 0;
    double best = -1;
    for (int32_t i = 0; i < C.rows; ++i) {
      const double m = std::hypot(C.re[C.at(i, k)], C.im[C.at(i, k)]);
      if (m > best) best = m, big = i;
    }
    // Skips a column of zeros, which has no phase to fix and would divide by zero.
    if (!(best > 0)) continue;
    // multiply the column by conj(z) / |z|
    const double pr = C.re[C.at(big, k)] / best, pi = -C.im[C.at(big, k)] / best;
    // The factor has modulus one, so norms are kept. For z = 3 + 4i it is 0.6 - 0.8i, and z
    // becomes 5.
    for (int32_t i = 0; i < C.rows; ++i) {
      const double r = C.re[C.at(i, k)], m = C.im[C.at(i, k)];
      C.re[C.at(i, k)] = r * pr - m * pi;
      C.im[C.at(i, k)] = r * pi + m * pr;
    }
    // Rounding can leave a tiny imaginary part, so it is cleared exactly.
    C.im[C.at(big, k)] = 0.0;
  }
}

}  // namespace kelvane
