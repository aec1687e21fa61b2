// The DIIS extrapolation over several parameter blocks at once (replicated
// matrices and closed-shell doubles), for the iterations whose parameters
// are not the plain singles and doubles of one space.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "correlation/tensor/algebra.h"
#include "correlation/tensor/records.h"
#include "linalg/diis.h"
#include "runtime/runtime.h"

namespace kelvane {

// Closed-shell scalar products of one slot each (singles 2 sum X Y over a
// rows x cols block, doubles the spin-adapted form), on the master.
inline double cc_dot_singles(const char* X, const char* Y, int32_t rows, int32_t cols) {
  double v = 0.0;
  ten_dot_replicated_slots(X, Y, &v, 0, 0, 1, rows, cols);
  return v;
}
inline double cc_dot_doubles(const char* X, const char* Y, int32_t No, int32_t Nv) {
  double v = 0.0;
  ten_dot_vvoo_slots(X, Y, &v, 0, 0, 1, No, Nv);
  return v;
}

// One block of the DIIS parameter set: its parameter and gradient records,
// the two history records and the shape (rows x cols replicated, or the
// closed-shell doubles when doubles is set).
struct DiisBlock {
  const char* x;
  const char* g;
  const char* xh;
  const char* gh;
  int32_t rows, cols;
  bool doubles;
};

// A circular DIIS history over several blocks; the overlap of two stored
// gradient sets is the sum of the block overlaps.
class BlockDiis {
 public:
  BlockDiis(std::vector<DiisBlock> blocks, int32_t depth, int32_t No, int32_t Nv)
      : blocks_(std::move(blocks)), depth_(depth), No_(No), Nv_(Nv) {
    for (const DiisBlock& b : blocks_) {
      if (b.doubles) {
        ten_size_record(b.xh, Nv, Nv, No, No, depth);
        ten_size_record(b.gh, Nv, Nv, No, No, depth);
      } else {
        ten_size_record(b.xh, b.rows, b.cols, 0, 0, depth);
        ten_size_record(b.gh, b.rows, b.cols, 0, 0, depth);
      }
    }
    if (run_state.master) B_.assign(static_cast<size_t>(depth) * (depth + 1) / 2, 0.0);
    row_.assign(depth, 0.0);
    part_.assign(depth, 0.0);
  }
  ~BlockDiis() {
    for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) {
      rec_free(it->gh);
      rec_free(it->xh);
    }
  }

  // Stores (X, G) of every block in the current slot and replaces them by
  // the extrapolated sets; prints the weights.
  void step() {
    const double one = 1.0;
    const int32_t s = slot_;
    for (const DiisBlock& b : blocks_) store(b.xh, b.x, b, s, &one);
    for (const DiisBlock& b : blocks_) store(b.gh, b.g, b, s, &one);
    filled_ = std::min(filled_ + 1, depth_);
    const int32_t n = filled_;
    std::fill(row_.begin(), row_.end(), 0.0);
    for (const DiisBlock& b : blocks_) {
      if (b.doubles) ten_dot_vvoo_slots(b.gh, b.gh, part_.data(), 0, s, n, No_, Nv_);
      else ten_dot_replicated_slots(b.gh, b.gh, part_.data(), 0, s, n, b.rows, b.cols);
      if (run_state.master)
        for (int32_t l = 0; l < n; ++l) row_[l] += part_[l];
    }
    if (run_state.master) {
      for (int32_t l = 0; l < n; ++l) {
        const int32_t i = std::max(l, s), j = std::min(l, s);
        B_[static_cast<size_t>(i) * (i + 1) / 2 + j] = row_[l];
      }
      la_diis_coefficients(B_.data(), row_.data(), n);
      la_print_diis_coefficients(row_.data(), s, n);
      std::fflush(stdout);
    }
    for (const DiisBlock& b : blocks_) combine(b.x, b.xh, b, n);
    for (const DiisBlock& b : blocks_) combine(b.g, b.gh, b, n);
    slot_ = s + 1 == depth_ ? 0 : s + 1;
  }

 private:
  void store(const char* history, const char* from, const DiisBlock& b, int32_t s, const double* one) const {
    if (b.doubles) ten_combine_vvoo_slots(history, from, one, 0.0, s, 0, 1, No_, Nv_, 0);
    else ten_combine_replicated_slots(history, from, one, 0.0, s, 0, 1, b.rows, b.cols);
  }
  void combine(const char* to, const char* history, const DiisBlock& b, int32_t n) const {
    if (b.doubles) ten_combine_vvoo_slots(to, history, row_.data(), 0.0, 0, 0, n, No_, Nv_, 0);
    else ten_combine_replicated_slots(to, history, row_.data(), 0.0, 0, 0, n, b.rows, b.cols);
  }

  std::vector<DiisBlock> blocks_;
  int32_t depth_, No_, Nv_;
  int32_t slot_ = 0, filled_ = 0;
  std::vector<double> B_, row_, part_;
};

}  // namespace kelvane
