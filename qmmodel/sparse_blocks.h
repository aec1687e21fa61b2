// Small holders for the sparse QM paths: a node-local atom-pair list and a
// block-sparse matrix with its own storage.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kelvane {

// A node-local atom-pair list (CSR over atoms).
struct QmPairList {
  std::vector<int32_t> columns, starts;
  // Both passes of a selection `fill(columns or null, starts)` over n rows.
  template <class Fill>
  static QmPairList select(int32_t n, Fill&& fill) {
    QmPairList p;
    p.starts.assign(static_cast<size_t>(n) + 1, 0);
    p.columns.assign(static_cast<size_t>(fill(nullptr, p.starts.data())) + 1, 0);
    fill(p.columns.data(), p.starts.data());
    return p;
  }
};

// One block-sparse matrix: its storage and one pointer per block.
struct QmBlocks {
  std::vector<double> storage;
  std::vector<double*> ptr;
  // Sizes with `layout` (a two-pass layout call taking the pointer array),
  // then sets the pointers into zeroed storage; returns the doubles.
  template <class Layout>
  int64_t lay_out(size_t count, Layout&& layout) {
    const int64_t size = layout(nullptr);
    storage.assign(static_cast<size_t>(size) + 1, 0.0);
    ptr.assign(count + 1, nullptr);
    ptr[0] = storage.data();
    layout(ptr.data());
    return size;
  }
  void zero() { std::fill(storage.begin(), storage.end(), 0.0); }
  void scale(double a) {
    for (double& v : storage) v *= a;
  }
  double** p() { return ptr.data(); }
};

}  // namespace kelvane
