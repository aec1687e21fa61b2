/*
 * The public routines funnel into one template that cuts a large array into consecutive pieces, so
 * all nodes must pass the same count to issue matching messages.
 */
#include "correlation/gci/gci_transfer.h"

#include <algorithm>

#include "runtime/runtime.h"

namespace kelvane {

namespace {

// 2^27 elements are 1 GiB of doubles, so even the byte count of a piece fits in an int32.
constexpr int64_t kPiece = int64_t{1} << 27;

template <class T>
void transfer(T* buffer, int64_t count, int32_t type, int32_t op) {
  if (run_state.nodes <= 1) return;
  for (int64_t first = 0; first < count; first += kPiece)
    msg_transfer(buffer + first, static_cast<int32_t>(std::min(kPiece, count - first)), type, 0, op);
}

}  // namespace

void gci_read_broadcast(const char* name, int64_t offset, double* buffer, int64_t count) {
  if (run_state.master && count > 0) rec_read(name, offset, buffer, 8 * count);
  transfer(buffer, count, 2, 'b');
}

void gci_read_broadcast(const char* name, int64_t offset, int32_t* buffer, int64_t count) {
  if (run_state.master && count > 0) rec_read(name, offset, buffer, 4 * count);
  transfer(buffer, count, 1, 'b');
}

void gci_sum_onto_master(double* buffer, int64_t count) { transfer(buffer, count, 2, '+'); }

}  // namespace kelvane
