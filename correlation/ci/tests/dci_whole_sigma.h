// One whole determinant-CI sigma vector over the block kernels, as the
// sigma driver visits the block pairs, for the speed runs: random integrals
// of water 6-31G's shape (13 orbitals, 5 alpha and 5 beta electrons).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "correlation/ci/dci_kernels.h"
#include "correlation/ci/tests/dci_test_support.h"

namespace kelvane::dci_test {

constexpr int kNa = 5, kNb = 5, kN = 13;

struct BlockSpace {
  struct Block {
    int a, b;
    int64_t offset, size;
  };
  std::vector<Block> blocks;
  int64_t total = 0;
  explicit BlockSpace(int K) {
    for (int t = 0; t <= K; ++t)
      for (int b = 0; b <= t; ++b) {
        const int64_t size = block_size(kNa, kNb, kN, t - b, b);
        if (size == 0) continue;
        blocks.push_back({t - b, b, total, size});
        total += size;
      }
  }
};

// Calls `visit(class da, db, sigma block, C block, ka, kb)` for every block
// pair the Hamiltonian couples, as the sigma driver visits them.
template <class Visit>
void each_pair(const BlockSpace& sp, Visit&& visit) {
  for (const BlockSpace::Block& c : sp.blocks)
    for (const BlockSpace::Block& s : sp.blocks) {
      const int da = s.a - c.a, db = s.b - c.b;
      if (std::abs(da) + std::abs(db) > 2 || (da * db > 0 && (std::abs(da) > 1)) ||
          (da == 2 && db != 0) || (db == 2 && da != 0))
        continue;
      if ((da == 1 && db == -1) || (da == -1 && db == 1) || (da == 0 && db == 0)) {
        visit(da, db, s, c, c.a, c.b);
      } else if (da + db < 0 || (da < 0 && db <= 0)) {
        visit(da, db, s, c, c.a, c.b);  // down: the levels of the C block
      } else {
        visit(da, db, s, c, s.a, s.b);  // up: the levels of the sigma block
      }
    }
}

inline void whole_sigma(const BlockSpace& sp, double* sigma, const double* C, const double* Fa, const double* Fb,
                 const double* V) {
  each_pair(sp, [&](int da, int db, const BlockSpace::Block& s, const BlockSpace::Block& c, int ka, int kb) {
    double* o = sigma + s.offset;
    const double* i = C + c.offset;
    if (da == 0 && db == 0) dci_sigma_same_block(o, i, Fa, Fb, V, kNa, kNb, kN, ka, kb);
    else if (da == 1 && db == -1) dci_sigma_shift_down(o, i, V, kNa, kNb, kN, ka, kb);
    else if (da == -1 && db == 1) dci_sigma_shift_up(o, i, V, kNa, kNb, kN, ka, kb);
    else if (da == -1 && db == 0) dci_sigma_alpha_down(o, i, Fa, V, kNa, kNb, kN, ka, kb);
    else if (da == 1 && db == 0) dci_sigma_alpha_up(o, i, Fa, V, kNa, kNb, kN, ka, kb);
    else if (da == 0 && db == -1) dci_sigma_beta_down(o, i, Fb, V, kNa, kNb, kN, ka, kb);
    else if (da == 0 && db == 1) dci_sigma_beta_up(o, i, Fb, V, kNa, kNb, kN, ka, kb);
    else if (da == -2 && db == 0) dci_sigma_alpha_down2(o, i, V, kNa, kNb, kN, ka, kb);
    else if (da == 2 && db == 0) dci_sigma_alpha_up2(o, i, V, kNa, kNb, kN, ka, kb);
    else if (da == 0 && db == -2) dci_sigma_beta_down2(o, i, V, kNa, kNb, kN, ka, kb);
    else if (da == 0 && db == 2) dci_sigma_beta_up2(o, i, V, kNa, kNb, kN, ka, kb);
    else if (da == -1 && db == -1) dci_sigma_both_down(o, i, V, kNa, kNb, kN, ka, kb);
    else if (da == 1 && db == 1) dci_sigma_both_up(o, i, V, kNa, kNb, kN, ka, kb);
  });
}

}  // namespace kelvane::dci_test
