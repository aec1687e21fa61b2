// Shared helpers of the tensor library.
#include "correlation/tensor/frame.h"

#include <algorithm>

namespace kelvane::tensor {

namespace {
// 2^28 doubles are 2^31 bytes, and the element count of a piece stays well inside 32 bits.
constexpr int64_t kPiece = int64_t{1} << 28;
}

void broadcast(double* buf, int64_t n, int32_t root) {
  if (run_state.nodes == 1) return;
  // A buffer of 2^28 + 5 doubles goes as two transfers, 2^28 and then 5, so the nodes must pass
  // the same n to make matching calls.
  for (int64_t f = 0; f < n; f += kPiece)
    msg_transfer(buf + f, static_cast<int32_t>(n - f < kPiece ? n - f : kPiece), 2, root, 'b');
}

void sum_onto(double* buf, int64_t n, int32_t root) {
  if (run_state.nodes == 1) return;
  for (int64_t f = 0; f < n; f += kPiece)
    msg_transfer(buf + f, static_cast<int32_t>(n - f < kPiece ? n - f : kPiece), 2, root, '+');
}

void broadcast_scalar(double* x) { broadcast(x, 1, 0); }

int32_t agree_min(int32_t value) {
  if (run_state.nodes == 1) return value;
  msg_transfer(&value, 1, 1, 0, '<');
  msg_transfer(&value, 1, 1, 0, 'b');
  return value;
}

bool every_node_has_room(int64_t doubles) {
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  return agree_min(8 * doubles <= free_bytes ? 1 : 0) == 1;
}

int32_t batch_from_pool(int64_t fixed, int64_t per, int32_t count) {
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  // The 24 extra doubles per slot allow for rounding. With room = 1000 and per = 100 a slot is
  // 124, so 8 slices fit, cut down to count if that is smaller.
  const int64_t room = free_bytes / 8 - fixed - 64, slot = per + 24;
  return agree_min(static_cast<int32_t>(per <= 0 || room < 2 * slot ? 1 : std::min<int64_t>(room / slot, count)));
}

void start_slice(const char* name, double* buf, int64_t S, int32_t j, double beta) {
  if (owns(j) && beta != 0.0) {
    read_slice(name, buf, S, j);
    if (beta != 1.0) vec_scale(buf, beta, S);
  } else {
    vec_fill(buf, 0.0, S);
  }
}

// Collective: a node that added nothing to slice s must still call this with a zeroed buffer, or
// the sum has no partner.
void finish_slice(const char* name, double* buf, int64_t S, int32_t s) {
  sum_onto(buf, S, owner(s));
  if (owns(s)) write_slice(name, buf, S, s);
}

void start_replicated(const char* name, double* buf, int64_t n, double beta) {
  if (master() && beta != 0.0) {
    read_all(name, buf, n);
    if (beta != 1.0) vec_scale(buf, beta, n);
  } else {
    vec_fill(buf, 0.0, n);
  }
}

void read_broadcast(const char* name, double* buf, int64_t n) {
  if (master()) read_all(name, buf, n);
  broadcast(buf, n, 0);
}

// An empty request still reserves 8 doubles, so the pool is not asked for a zero-length block.
Scratch::Scratch(int64_t doubles) : size_(rounded(doubles > 0 ? doubles : 1)) {
  base_ = mem_take<double>(size_);
}

Scratch::~Scratch() { mem_release(base_); }

// Buffers follow one another in call order: take(10) advances used_ by 16. The pointers die with
// the Scratch object, which releases the whole block at once.
double* Scratch::take(int64_t doubles) {
  double* p = base_ + used_;
  used_ += rounded(doubles);
  if (used_ > size_) run_fatal_stop();  // a sizing fault of the caller
  return p;
}

}  // namespace kelvane::tensor
