// The collective frame of the determinant-CI block kernels.
#include "correlation/ci/dci_frame.h"

#include <algorithm>

#include "correlation/ci/layout.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace dci {

Frame::Frame(int32_t Na, int32_t Nb, int32_t n, int32_t R, int32_t slots) {
  // One past the largest orbital count either spin can index: Na = 3, Nb = 2, n = 8 gives 7, so
  // columns 0 to 6 exist.
  M_ = std::max(std::max(Na, Nb), std::max(n - Na, n - Nb)) + 1;
  R_ = std::max(R, 1);
  nodes_ = run_state.nodes;
  node_ = run_state.node;
  workspace_ = static_cast<int32_t*>(mem_hook(nullptr, 4 * (static_cast<int64_t>(M_) * R_ + slots), 1));
  dci_build_binomial_table(workspace_, M_, R_);
}

// The arrays pointer is kept, not copied from, so the caller's array must stay alive until
// finish().
void Frame::share(FrameArray* arrays, int32_t count, const int32_t* broadcast, int32_t nbroadcast) {
  arrays_ = arrays;
  count_ = count;
  if (!run_state.master) {
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i) total += arrays[i].count;
    private_ = static_cast<double*>(mem_hook(nullptr, 8 * total, 1));
    double* p = private_;
    for (int32_t i = 0; i < count; ++i) {
      arrays[i].data = p;
      p += arrays[i].count;
    }
    // Only the private outputs are cleared; whatever the master's output already holds stays in
    // the final sum.
    for (int32_t i = 0; i < count; ++i)
      if (arrays[i].output) vec_fill(arrays[i].data, 0.0, arrays[i].count);
  }
  for (int32_t b = 0; b < nbroadcast; ++b) {
    FrameArray& a = arrays[broadcast[b]];
    msg_transfer(a.data, static_cast<int32_t>(a.count), 2, 0, 'b');
  }
}

void Frame::finish() {
  // The sums must run before the release, since the other nodes' outputs live in private_.
  for (int32_t i = 0; i < count_; ++i)
    if (arrays_[i].output) msg_transfer(arrays_[i].data, static_cast<int32_t>(arrays_[i].count), 2, 0, '+');
  if (private_) mem_hook(private_, 0, -1);
  mem_hook(workspace_, 0, -1);
}

}  // namespace dci
}  // namespace kelvane
