// Orbital-class printers (exact layout, empty classes, line filling) and
// the pair kernels: gap quotients with degenerate pairs and the merge order
// of occupied-virtual pairs against a plain sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "scf/orbital_classes.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using namespace scf_test;

TEST(OrbitalClasses, EnergiesFourALineByClass) {
  fresh_store();
  declare("e", 6);
  put("e", {-20.5, -1.25, -0.5, -0.25, -0.125, 0.75});
  // nc = 1, no = 5 (four fill a line, the fifth starts one), nv = 0.
  const std::string out = printed([] { scf_print_orbital_energies_by_class("e", 1, 5, 0); });
  EXPECT_EQ(out,
            " nc=   1:\n   1   -20.50000000\n"
            " no=   5:\n   2    -1.25000000    3    -0.50000000    4    -0.25000000    5    -0.12500000\n"
            "   6     0.75000000\n"
            " nv=   0:\n");
}

TEST(OrbitalClasses, OccupationsFiveALineWithSums) {
  fresh_store();
  declare("on", 7);
  put("on", {2.0, 1.99, 1.98, 1.97, 1.96, 0.03, 0.02});
  const std::string out = printed([] { scf_print_occupation_numbers("on", 0, 6, 1); });
  EXPECT_EQ(out,
            " nc=   0: sum=  0.00000000\n"
            " no=   6: sum=  9.93000000\n"
            "   1  2.00000000    2  1.99000000    3  1.98000000    4  1.97000000    5  1.96000000\n"
            "   6  0.03000000\n"
            " nv=   1: sum=  0.02000000\n   7  0.02000000\n");
}

TEST(OrbitalClasses, PairGapQuotientsSkipDegeneratePairs) {
  const int n = 4;
  const std::vector<double> e = {-1.0, -1.0 + 1e-9, 0.5, 2.0};
  const std::vector<double> Q = random_values(n * n, 9);
  std::vector<double> out(10, 99.0);
  scf_pair_gap_quotients(out.data(), Q.data(), e.data(), n, 1e-6);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j) {
      const double v = out[i * (i + 1) / 2 + j];
      if (i == j || (i == 1 && j == 0)) {
        EXPECT_EQ(v, 0.0) << i << "," << j;
      } else {
        EXPECT_DOUBLE_EQ(v, -(Q[i * n + j] - Q[j * n + i]) / (2 * (e[j] - e[i]))) << i << "," << j;
      }
    }
}

TEST(OrbitalClasses, ExcitationsMergeInGapOrder) {
  // One occupied orbital: the virtual orbitals in their order.
  {
    const double eo[1] = {-1.0}, ev[3] = {0.1, 0.2, 0.3};
    std::vector<int32_t> pairs(6, -1);
    scf_order_excitations_by_gap(pairs.data(), eo, ev, 1, 3);
    EXPECT_EQ(pairs, (std::vector<int32_t>{0, 0, 1, 0, 2, 0}));
  }
  // Integer energies make many equal gaps: the order is that of the sort by
  // (gap, occupied, virtual).
  const int no = 4, nv = 5;
  const double eo[no] = {-3, -2, -2, -1}, ev[nv] = {0, 1, 1, 2, 4};
  std::vector<int32_t> pairs(2 * no * nv, -1);
  scf_order_excitations_by_gap(pairs.data(), eo, ev, no, nv);
  std::vector<std::tuple<double, int, int>> sorted;
  for (int j = 0; j < no; ++j)
    for (int a = 0; a < nv; ++a) sorted.emplace_back(ev[a] - eo[j], j, a);
  std::sort(sorted.begin(), sorted.end());
  for (int k = 0; k < no * nv; ++k) {
    EXPECT_EQ(pairs[2 * k], std::get<2>(sorted[k])) << k;
    EXPECT_EQ(pairs[2 * k + 1], std::get<1>(sorted[k])) << k;
  }
}

}  // namespace
}  // namespace kelvane
