// The pair walk of the multipole tree, shared by the tree sum and its list
// form. Node m of level k is number 2^k - 1 + m; level k's bounds start at
// entry k + 2^k - 1 of the bound array.
#pragma once

#include <cstdint>

namespace kelvane {

// Visits the node pairs of a tree of `levels` levels from the root with
// itself. A node with itself descends into its children (each with itself,
// then the two together) and on the leaf level goes to near(k, A, A). Two
// different nodes go to far(k, A, B), which returns true when it takes the
// pair; otherwise they descend into their four child pairs, or on the leaf
// level go to near(k, A, B).
template <class Far, class Near>
void mm0_tree_visit_pairs(int32_t levels, Far&& far, Near&& near) {
  const int32_t leaf = levels - 1;
  auto walk = [&](auto&& self, int32_t k, int32_t A, int32_t B) -> void {
    if (A == B) {
      if (k == leaf) return near(k, A, B);
      self(self, k + 1, 2 * A, 2 * A);
      self(self, k + 1, 2 * A + 1, 2 * A + 1);
      self(self, k + 1, 2 * A, 2 * A + 1);
      return;
    }
    if (far(k, A, B)) return;
    if (k == leaf) return near(k, A, B);
    self(self, k + 1, 2 * A, 2 * B);
    self(self, k + 1, 2 * A + 1, 2 * B);
    self(self, k + 1, 2 * A, 2 * B + 1);
    self(self, k + 1, 2 * A + 1, 2 * B + 1);
  };
  if (levels > 0) walk(walk, 0, 0, 0);
}

}  // namespace kelvane
