// Walk order and sizes of the two-electron lists: the two-atom set-1 order,
// one atom, atoms without set-2 functions, and the closed size sums.
#include <gtest/gtest.h>

#include <vector>

#include "qmmodel/eri_classes.h"

namespace kelvane {
namespace {

// 2N+1 offsets from per-atom set-1 and set-2 counts.
std::vector<int32_t> offsets_eri_classes(const std::vector<int32_t>& n1, const std::vector<int32_t>& n2) {
  const int32_t n = static_cast<int32_t>(n1.size());
  // The last set-1 offset o[n] is also the first set-2 offset, so the set-1 loop must finish
  // first. Counts {4, 1} and {4, 0} give 0, 4, 5, 9, 9; an atom without set-2 functions repeats
  // its offset.
  std::vector<int32_t> o(2 * n + 1, 0);
  for (int32_t a = 0; a < n; ++a) o[a + 1] = o[a] + n1[a];
  for (int32_t a = 0; a < n; ++a) o[n + a + 1] = o[n + a] + n2[a];
  return o;
}

std::vector<QmEriClassEntry> classes_eri_classes(const std::vector<int32_t>& o, int32_t n, int32_t region, int32_t level) {
  // A null output only returns the entry count, which sizes the vector for the filling call with
  // the same arguments.
  std::vector<QmEriClassEntry> e(qm_list_eri_classes(nullptr, o.data(), n, region, level));
  qm_list_eri_classes(e.data(), o.data(), n, region, level);
  return e;
}

TEST(QmEriClasses, OrderOfTwoAtomsAndOneAtom) {
  const std::vector<int32_t> o = offsets_eri_classes({4, 1}, {4, 0});
  const auto e = classes_eri_classes(o, 2, 1, 4);
  const int32_t want[6] = {kQmIiIi, kQmIiJj, kQmIiIj, kQmJjIj, kQmIjIj, kQmIiIi};
  // In the pair classes i is the later atom, with one function: (ii|ij) has 1 * 4 = 4 entries,
  // (jj|ij) 10 * 4 = 40.
  const int64_t size[6] = {55, 10, 4, 40, 10, 1};  // P = 10 and 1, g = 4
  ASSERT_EQ(e.size(), 6u);
  int64_t at = 0;
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(e[k].kind, want[k]) << k;
    EXPECT_EQ(e[k].size, size[k]) << k;
    // Positions are running sums of the sizes, so the classes lie without gaps.
    EXPECT_EQ(e[k].position, at) << k;
    at += e[k].size;
  }
  EXPECT_EQ(e[0].i, 0);
  EXPECT_EQ(e[1].i, 1);
  EXPECT_EQ(e[1].j, 0);
  EXPECT_EQ(e[5].i, 1);
  // One atom: its (ii|ii) class alone.
  const std::vector<int32_t> one = offsets_eri_classes({9}, {0});
  const auto e1 = classes_eri_classes(one, 1, 1, 4);
  ASSERT_EQ(e1.size(), 1u);
  EXPECT_EQ(e1[0].size, 45 * 46 / 2);
}

TEST(QmEriClasses, SizesMatchTheClosedSums) {
  const std::vector<int32_t> n1 = {4, 1, 9, 4, 1}, n2 = {4, 0, 1, 0, 9};
  const std::vector<int32_t> o = offsets_eri_classes(n1, n2);
  const int32_t n = 5;
  for (int32_t level : {1, 2, 4}) {
    int64_t s1 = 0, s2 = 0;
    for (int32_t i = 0; i < n; ++i) {
      // P and Q count unordered pairs within set 1 and set 2, c the mixed pairs on one atom.
      const int64_t Pi = n1[i] * (n1[i] + 1) / 2, Qi = n2[i] * (n2[i] + 1) / 2, ci = n1[i] * n2[i];
      for (int32_t j = 0; j < i; ++j) {
        const int64_t Pj = n1[j] * (n1[j] + 1) / 2, Qj = n2[j] * (n2[j] + 1) / 2, cj = n1[j] * n2[j];
        const int64_t g = n1[i] * n1[j];
        s1 += Pi * Pj + Pi * g + Pj * g + g * (g + 1) / 2;
        // Levels 2 and 4 expect the same size. For i = 1, j = 0 the term is 16 at level 1 and 26
        // above.
        s2 += level < 2 ? Pi * cj + Pj * ci : (cj + Qj) * Pi + (ci + Qi) * (Pj + cj + Qj);
      }
      s1 += Pi * (Pi + 1) / 2;
      s2 += level < 2 ? Pi * ci : ci * Qi + Qi * (Qi + 1) / 2 + Pi * (ci + Qi) + ci * (ci + 1) / 2;
    }
    int32_t a, b;
    qm_size_eri_tensors(&a, &b, o.data(), n, level);
    EXPECT_EQ(a, s1) << level;
    EXPECT_EQ(b, s2) << level;
    // Atoms without set-2 functions keep their (empty) classes in the walk.
    const auto e = classes_eri_classes(o, n, 2, level);
    int64_t empty = 0;
    for (const auto& c : e) empty += c.size == 0;
    EXPECT_GT(empty, 0);
    // The end of the last class, even an empty one, must equal the region's total size.
    EXPECT_EQ(e.back().position + e.back().size, b);
  }
}

}  // namespace
}  // namespace kelvane
