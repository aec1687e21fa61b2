// Helpers shared by the record algebra and the contraction kernels: slice
// input and output at 64-bit offsets, broadcasts and sums of double buffers,
// one pool block per call carved into buffers, timer sections, and the
// in-place block pre-operations.  Internal to the tensor library.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "correlation/tensor/records.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane::tensor {

inline int32_t nodes() { return run_state.nodes; }
inline int32_t node() { return run_state.node; }
inline bool master() { return run_state.master != 0; }
inline bool owns(int32_t i) { return i % run_state.nodes == run_state.node; }
inline int32_t owner(int32_t i) { return i % run_state.nodes; }
inline int32_t local_count(int32_t d) { return ten_local_count(d, run_state.nodes, run_state.node); }

// Slice i (slot s, the node holding h slices per slot) of a record whose
// slices hold S doubles: `count` doubles from double `first` of the slice.
inline int64_t slice_byte(int64_t S, int32_t i, int32_t s = 0, int32_t h = 0) {
  return 8 * ((int64_t{s} * h + i / run_state.nodes) * S);
}
inline void read_slice(const char* name, double* buf, int64_t S, int32_t i, int32_t s = 0,
                       int32_t h = 0) {
  rec_read(name, slice_byte(S, i, s, h), buf, 8 * S);
}
// The slice of read_slice() for reading only: in place when the store is
// held in memory and the slice starts on a double boundary, else read into
// buf.  Counted as read either way; valid until the slice is written.
inline const double* view_slice(const char* name, double* buf, int64_t S, int32_t i, int32_t s = 0,
                                int32_t h = 0) {
  const int64_t byte = slice_byte(S, i, s, h);
  if (const double* p = rec_view_doubles(name, byte, 8 * S)) return p;
  rec_read(name, byte, buf, 8 * S);
  return buf;
}
inline void write_slice(const char* name, const double* buf, int64_t S, int32_t i, int32_t s = 0,
                        int32_t h = 0) {
  rec_write(name, slice_byte(S, i, s, h), buf, 8 * S);
}
inline void read_part(const char* name, double* buf, int64_t S, int32_t i, int64_t first,
                      int64_t count) {
  rec_read(name, slice_byte(S, i) + 8 * first, buf, 8 * count);
}
inline void write_part(const char* name, const double* buf, int64_t S, int32_t i, int64_t first,
                       int64_t count) {
  rec_write(name, slice_byte(S, i) + 8 * first, buf, 8 * count);
}
// Whole replicated record (master).
inline void read_all(const char* name, double* buf, int64_t n, int64_t first = 0) {
  rec_read(name, 8 * first, buf, 8 * n);
}
inline void write_all(const char* name, const double* buf, int64_t n, int64_t first = 0) {
  rec_write(name, 8 * first, buf, 8 * n);
}

// Broadcast from root / sum onto root, in pieces that fit a 32-bit count.
void broadcast(double* buf, int64_t n, int32_t root);
void sum_onto(double* buf, int64_t n, int32_t root);
void broadcast_scalar(double* x);
// The smallest of every node's value, on every node: choices that shape the
// sequence of broadcasts and sums (batch sizes, fused or block by block)
// must be the same on all nodes.
int32_t agree_min(int32_t value);
// Whether the pool of every node holds `doubles` more doubles (the same
// answer on all nodes).
bool every_node_has_room(int64_t doubles);
// How many of `count` slices of `per` doubles each (and their Scratch
// rounding) the pool of every node holds beside `fixed` doubles, at most
// `count`; 1 when it holds fewer than two or a slice is empty.  The same
// answer on all nodes.
int32_t batch_from_pool(int64_t fixed, int64_t per, int32_t count);

// Reads a slice scaled by beta on the owner (zeros when beta is 0, without
// reading) and zeros on every other node: the start of a summed slice.
void start_slice(const char* name, double* buf, int64_t S, int32_t j, double beta);
// Sums a slice buffer onto the owner of slice s, which writes it.
void finish_slice(const char* name, double* buf, int64_t S, int32_t s);
// Master reads the replicated record scaled by beta (zeros for beta 0),
// every other node zeros.
void start_replicated(const char* name, double* buf, int64_t n, double beta);
// The master reads a replicated operand and broadcasts it.
void read_broadcast(const char* name, double* buf, int64_t n);

// One pool block per call; take() carves 64-byte aligned buffers in order.
class Scratch {
 public:
  explicit Scratch(int64_t doubles);
  // One block for buffers of the given sizes, taken afterwards in any order.
  Scratch(std::initializer_list<int64_t> sizes) : Scratch(total(sizes)) {}
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  double* take(int64_t doubles);
  // Doubles a set of buffers takes, with the alignment of take().
  static int64_t rounded(int64_t doubles) { return (doubles + 7) / 8 * 8; }
  static int64_t total(std::initializer_list<int64_t> sizes) {
    int64_t t = 0;
    for (int64_t n : sizes) t += rounded(n);
    return t;
  }

 private:
  double* base_;
  int64_t size_, used_ = 0;
};

// Class and pattern timer sections, started on construction.
class Timed {
 public:
  Timed(const char* cls, const char* pattern) : cls_(cls), pattern_(pattern) {
    if (cls_) tim_section(cls_, '-');
    if (pattern_) tim_section(pattern_, '-');
  }
  ~Timed() {
    if (pattern_) tim_section(pattern_, '+');
    if (cls_) tim_section(cls_, '+');
  }

 private:
  const char* cls_;
  const char* pattern_;
};

// In-place block pre-operation on an n x n block: -1 transpose, 2 2B - B^T,
// -2 -B + 2B^T, anything else nothing.
inline void pre_op(double* B, int32_t n, int32_t code) {
  if (code == -1) vec_add_transposed(B, B, 0.0, 1.0, n);
  else if (code == 2) vec_add_transposed(B, B, 2.0, -1.0, n);
  else if (code == -2) vec_add_transposed(B, B, -1.0, 2.0, n);
}
// The same on `count` consecutive n x n blocks.
inline void pre_op_blocks(double* B, int32_t n, int64_t count, int32_t code) {
  if (code != -1 && code != 2 && code != -2) return;
  const int64_t nn = int64_t{n} * n;
  for (int64_t b = 0; b < count; ++b) pre_op(B + b * nn, n, code);
}
// Transpose of an r x c block (first index fastest) into a c x r block.
inline void transpose_into(double* out, const double* in, int32_t r, int32_t c) {
  for (int32_t q = 0; q < c; ++q)
    for (int32_t p = 0; p < r; ++p) out[q + int64_t{c} * p] = in[p + int64_t{r} * q];
}
// C (m x n, first index fastest) += alpha A B with the given codes.
inline void gemm(const double* A, const double* B, double* C, int32_t m, int32_t k, int32_t n,
                 int32_t ca, int32_t cb, int32_t cc, double alpha, double beta = 1.0) {
  la_multiply_blocked(A, B, C, m, k, n, ca, cb, cc, alpha, beta);
}

}  // namespace kelvane::tensor
