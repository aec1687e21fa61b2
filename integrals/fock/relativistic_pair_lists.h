// Scalar-relativistic shell-pair lists of the atom pairs of a basis, built
// at their first use: one list per (la of X, lb of Y), X first, with the two
// products (or their centre derivatives) of the kinetically balanced pairs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "integrals/two_electron/four_component.h"
#include "integrals/two_electron/pair_list.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

class ScalarRelativisticPairLists {
 public:
  // derivative: the gradient form (extra order 3, 14 sets).
  ScalarRelativisticPairLists(const Basis* basis, double threshold, bool derivative)
      : basis_(basis), threshold_(threshold), derivative_(derivative), stride_(basis->lmax + 1) {
    const size_t n = static_cast<size_t>(index(basis->natom, 0)) * stride_ * stride_;
    lists_.assign(n, nullptr);
    counts_.assign(n, -1);
  }
  // The lists go back to the pool in the reverse order of their making.
  ~ScalarRelativisticPairLists() {
    for (auto k = made_.rbegin(); k != made_.rend(); ++k) mem_release(lists_[*k]);
  }
  ScalarRelativisticPairLists(const ScalarRelativisticPairLists&) = delete;
  ScalarRelativisticPairLists& operator=(const ScalarRelativisticPairLists&) = delete;

  // The list of (X la, Y lb), X >= Y, and its record count.
  const PrimitivePair* get(int32_t X, int32_t Y, int32_t la, int32_t lb, int32_t* count) {
    const size_t k = (static_cast<size_t>(index(X, Y)) * stride_ + la) * stride_ + lb;
    if (counts_[k] < 0) {
      const AtomBasis *bx = basis_->blocks[X], *by = basis_->blocks[Y];
      const double *cx = basis_->xyz + 3 * X, *cy = basis_->xyz + 3 * Y;
      int32_t n = 0;
      eri_shell_pair_primitives_spinor(&lists_[k], &n, bx, by, cx, cy, la, lb, derivative_ ? 3 : 2,
                                       derivative_ ? 14 : 2, threshold_);
      if (n > 0 && derivative_) eri_shell_pair_hermite_deriv_dirac(lists_[k], bx, by, cx, cy, n, la, lb);
      else if (n > 0) eri_shell_pair_hermite_dirac(lists_[k], bx, by, cx, cy, n, la, lb);
      counts_[k] = n;
      if (lists_[k]) made_.push_back(k);
    }
    *count = counts_[k];
    return lists_[k];
  }

 private:
  static int64_t index(int64_t x, int64_t y) { return x * (x + 1) / 2 + y; }
  const Basis* basis_;
  double threshold_;
  bool derivative_;
  int32_t stride_;
  std::vector<PrimitivePair*> lists_;
  std::vector<int32_t> counts_;
  std::vector<size_t> made_;
};

}  // namespace kelvane
