// The virtual ranges of the canonical triples loops under a declared spin
// split visit exactly the canonical elements (a < b < c, i < j < k) that
// conserve Ms, each once and in the order of the full loops; undeclared,
// they are the full loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "generated/term_kernels/gathered_product.h"

namespace kelvane {
namespace {

struct TriplesElement {
  int64_t a, b, c, i, j, k;
  bool operator==(const TriplesElement&) const = default;
};

// The canonical elements in the order of the full loops, those with as many
// alpha virtuals as alpha occupieds alone when `conserving` (alpha first in
// each class).
std::vector<TriplesElement> brute_force(int64_t no, int64_t nv, int64_t noa, int64_t nva, bool conserving) {
  std::vector<TriplesElement> out;
  for (int64_t k = 0; k < no; ++k)
    for (int64_t j = 0; j < k; ++j)
      for (int64_t i = 0; i < j; ++i)
        for (int64_t c = 0; c < nv; ++c)
          for (int64_t b = 0; b < c; ++b)
            for (int64_t a = 0; a < b; ++a) {
              const int occ = (i < noa) + (j < noa) + (k < noa), vir = (a < nva) + (b < nva) + (c < nva);
              if (!conserving || occ == vir) out.push_back({a, b, c, i, j, k});
            }
  return out;
}

// The loops as the generated kernels write them.
std::vector<TriplesElement> ranged(int64_t no, int64_t nv) {
  std::vector<TriplesElement> out;
  for (int64_t k = 0; k < no; ++k)
    for (int64_t j = 0; j < k; ++j)
      for (int64_t i = 0; i < j; ++i) {
        const GkTriplesRange sr = gk_triples_range(i, j, k, nv);
        for (int64_t c = sr.c0; c < sr.c1; ++c)
          for (int64_t b = sr.b0; b < std::min(sr.b1, c); ++b)
            for (int64_t a = sr.a0; a < std::min(sr.a1, b); ++a) out.push_back({a, b, c, i, j, k});
      }
  return out;
}

TEST(TriplesSpinRange, VisitsTheMsConservingCanonicalElements) {
  struct Case {
    int32_t noa, nob, nva, nvb;
  };
  // closed shell, high spin either way, an empty class of one spin, fewer
  // than three orbitals of a spin
  const Case cases[] = {{5, 5, 8, 8}, {3, 3, 4, 4}, {4, 2, 3, 5}, {2, 4, 5, 3}, {3, 0, 3, 6},
                        {0, 3, 4, 2}, {1, 4, 2, 2}, {4, 1, 0, 5}, {3, 2, 6, 0}, {2, 1, 1, 1}};
  for (const Case& c : cases) {
    const int64_t no = c.noa + c.nob, nv = c.nva + c.nvb;
    gk_declare_spin_split(c.noa, c.nva);
    const std::vector<TriplesElement> got = ranged(no, nv);
    gk_clear_spin_split();
    const std::vector<TriplesElement> want = brute_force(no, nv, c.noa, c.nva, true);
    EXPECT_EQ(got, want) << c.noa << " " << c.nob << " " << c.nva << " " << c.nvb;
    EXPECT_EQ(ranged(no, nv), brute_force(no, nv, c.noa, c.nva, false));
  }
  // water 6-31G, all electrons: 23,520 of the 67,200 canonical elements
  gk_declare_spin_split(5, 8);
  EXPECT_EQ(ranged(10, 16).size(), 23520u);
  gk_clear_spin_split();
  EXPECT_EQ(ranged(10, 16).size(), 67200u);
  // a split of -1 is none
  gk_declare_spin_split(-1, 8);
  EXPECT_EQ(gk_spin_split.noa, -1);
  EXPECT_EQ(ranged(10, 16).size(), 67200u);
  gk_clear_spin_split();
}

}  // namespace
}  // namespace kelvane
